// The 256 colours of the 8-bit display with up to eight colour-cycling ranges, and the
// nearest-colour search.
#pragma once
#include "framework/zephra-types.h"

struct GFX_BOB;

#pragma pack(push, 1)
struct GFX_RGB {
    u8 Red;
    u8 Green;
    u8 Blue;
};
#pragma pack(pop)
static_assert(sizeof(GFX_RGB) == 3);

// Entries First .. First + Count - 1 rotate one step every Delay + 1 updates.
struct GFX_COLOR_CYCLE {
    u16 First;
    u16 Count;
    u16 Delay;
    u16 Countdown;  // updates left before the next step
};

constexpr u16 GFX_PALETTE_MAX_CYCLES = 8;
constexpr u16 GFX_PALETTE_NO_CYCLE = 0xFFFF;
// Palette record in files (little-endian): the entries, all eight cycle records, the number of cycles.
constexpr u32 GFX_PALETTE_RECORD_SIZE = 256 * 3 + GFX_PALETTE_MAX_CYCLES * 8 + 2;

class GFX_PALETTE {
public:
    GFX_RGB Entry[256];
    GFX_COLOR_CYCLE Cycle[GFX_PALETTE_MAX_CYCLES];
    u16 CycleCount;  // records from this one on are not in use

    GFX_PALETTE() { Construct(); }
    GFX_PALETTE(const GFX_PALETTE&) = default;
    GFX_PALETTE& operator=(const GFX_PALETTE&) = default;
    ~GFX_PALETTE() { Destruct(); }

    // All entries black, no cycles.
    void Construct() { Clear(); }
    void Destruct() { Clear(); }
    void Clear();

    void SetRGB(u8 index, u8 red, u8 green, u8 blue) { Entry[index] = {red, green, blue}; }
    void SetRGB(u8 index, const GFX_RGB& rgb) { Entry[index] = rgb; }
    GFX_RGB* GetPtrToRGB(u8 index) { return &Entry[index]; }

    // The nearest of the entries 1..254 that do not cycle (squared distance, the lower index on a tie);
    // 0 when every one of them cycles.
    u8 FindBestColor(u8 red, u8 green, u8 blue) const;
    u8 FindBestColor(const GFX_RGB& rgb) const { return FindBestColor(rgb.Red, rgb.Green, rgb.Blue); }

    // The new cycle's number, or GFX_PALETTE_NO_CYCLE when eight are in use or the range passes entry 254.
    // A new cycle steps at the first update.
    u16 CreateColorCycling(u16 first, u16 count, u16 delay);
    // One timer step of every cycle; 1 when any range rotated.
    u32 UpdateAllColorCycles();
    // Rotates the cycle's range one entry upwards: the last entry's colour comes round to the first.
    void UpdateColorCycling(u16 cycle);
    // 1 when the index lies in a cycle's range or just after it, so that the search keeps off the entry a
    // range rotates into.
    u32 CheckColorForCycling(u16 index) const;

    // Converts a bob drawn for the source palette to this one, every pixel (0 included) to its nearest colour.
    void RemapBob(GFX_BOB* bob, const GFX_PALETTE* source) const;
    // Entries 1..254 move percent of the way towards the target's.
    void MorphPalette(const GFX_PALETTE* target, u8 percent);
    // Entries 1..254: every channel plus delta, clamped.
    void ChangeBrightness(s32 delta);
    // Entries 1..254: every channel moves away from 127 by d * (d / divisor), d its distance; a divisor of 0
    // changes nothing.
    void ChangeContrast(u16 divisor);

    u32 WriteToFile(int* file) const;
    // 1 when the whole record was read, cycles in use and their ranges bounded by the table; a short record
    // changes nothing.
    u32 ReadfromFile(int* file);
    u32 Load(int* file);
};
