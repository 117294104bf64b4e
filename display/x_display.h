// The world display's shared resources behind lpDISPLAY: the four landscape texture pages
// ("data/gfx/text0.dat" .. "text3.dat"), the shading table ("data/gfx/gouraud.dat": row r,
// column c the palette index showing colour c at shade r), the game palette of a
// brightness level with its colour cycles, the players' remap tables with their glowing
// variants, and the five shading rows the interface darkens and tints with.
#pragma once
#include "framework/zephra-types.h"

class GFX_PALETTE;

constexpr u32 X_DISPLAY_PAGES = 4;
constexpr u32 X_DISPLAY_PAGE_SIZE = 256 * 256;
constexpr u32 X_DISPLAY_SHADES = 33;
constexpr u32 X_DISPLAY_SHADING_SIZE = X_DISPLAY_SHADES * 256;
constexpr u32 X_DISPLAY_PLAYERS = 8;
constexpr u32 X_DISPLAY_EFFECT_ROWS = 5;
// Palette levels "data/gfx/pal0.bbm" .. "pal5.bbm".
constexpr u8 X_DISPLAY_BRIGHTEST = 5;
// The entries a sprite draws in its owner's colours, and the minimap colours of the players.
constexpr u8 X_DISPLAY_OWNER_ENTRY = 24;
constexpr u8 X_DISPLAY_FIRST_MAP_COLOUR = 229;
// The pages and the shading table start on 64 KB boundaries, so that the landscape finds a
// texel or a shaded colour at one base plus a 16-bit offset; the raw blocks have room for it.
constexpr u32 X_DISPLAY_ALIGNMENT = 0x10000;
constexpr u32 X_DISPLAY_TEXTURE_BLOCK = 0x50000;
constexpr u32 X_DISPLAY_SHADING_BLOCK = 0x12100;

// The eight shades of entries 24..31 for each player before a mission sets its own.
extern const u8 X_DISPLAY_PLAYER_DEFAULT_REMAP[X_DISPLAY_PLAYERS][8];
// How far the two glowing variants shift a player's shades.
extern const s32 X_DISPLAY_PLAYER_REMAP_CYCLES[2];

class X_DISPLAY {
public:
    u8* ShadingTable = nullptr;
    u8* TexturePage[X_DISPLAY_PAGES] = {};
    u8* TextureBlock = nullptr;  // as allocated; owned
    u8* ShadingBlock = nullptr;  // as allocated, the player remap tables in its spare room; owned
    u8* PlayerRemap[X_DISPLAY_PLAYERS] = {};
    u8* CycleRemap[X_DISPLAY_PLAYERS][2] = {};  // owned
    u8* EffectRow[X_DISPLAY_EFFECT_ROWS] = {};
    GFX_PALETTE* Palette = nullptr;
    u8 Brightness = 0;

    X_DISPLAY() = default;
    ~X_DISPLAY() { Destruct(); }
    X_DISPLAY(const X_DISPLAY&) = delete;
    X_DISPLAY& operator=(const X_DISPLAY&) = delete;

    // Everything, for a brightness level; a missing file leaves its table zero. Without
    // memory for the tables, which no landscape can be drawn without, that is reported to
    // the framework's abort and the display stays empty.
    void Construct(u8 brightness);
    void Destruct();
    // Forgets everything without freeing.
    void Clear();

    // The palette of the level (above 5 taken as 5) with the game's four colour cycles,
    // entries 0 and 255 yellow and the players' minimap colours; a missing palette file
    // leaves the colours as they were.
    void ChangeGamma(u8 level);
    // Rebuilds the remap tables in place from the players' shades of the state record.
    void UpdatePlayerRemap();
    // Entry 229 + p takes the colour the mission named for player p's minimap.
    void UpdatePlayerMapColors();
    // A missing or short file leaves the table as it was.
    void LoadGouraud();
    // The shading table into "data/gfx/gouraud.dat"; 0 when not every byte was written.
    u32 SaveGouraud() const;
    // A page whose file cannot be read, or is not 256 x 256, keeps what it held.
    void ReloadTexture();
};

extern X_DISPLAY* lpDISPLAY;
