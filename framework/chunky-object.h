// A pixel buffer ("chunky"): packed rows with a hotspot, an optional alpha plane
// and a flag that says whether any pixel has the colour key.
#pragma once
#include "zep-col.h"
#include "zephra-types.h"

class ChunkyObject {
public:
    // The transparent colour of every buffer.
    static ZepCol ColourKey;

    ChunkyObject() = default;
    ~ChunkyObject();
    ChunkyObject(const ChunkyObject&) = delete;
    ChunkyObject& operator=(const ChunkyObject&) = delete;

    // Zero-filled pixels of width x height at (bits + 1) / 8 bytes each; false when
    // the allocation fails (the record then holds no pixels).
    bool Init(u16 width, u16 height, u8 bits);
    // A zeroed alpha plane; a buffer without pixels first gets 8-bit ones.
    bool InitAlpha(u16 width, u16 height);
    void Free();
    void FreeAlpha();
    // Recomputes whether any pixel equals the colour key.
    void CheckCookie();
    void SetOffsets(s16 x, s16 y) { HotX = x; HotY = y; }

    s16 HotspotX() const { return HotX; }
    s16 HotspotY() const { return HotY; }
    u16 Width() const { return W; }
    u16 Height() const { return H; }
    u8 ByteDepth() const { return Depth; }
    u8 BitDepth() const { return (u8)(Depth * 8); }
    u8* PixelData() const { return Pixels; }
    u32 DataSize() const { return Size; }
    u8* AlphaData() const { return Alpha; }
    u32 AlphaSize() const { return AlphaBytes; }
    u32 NeedsCookie() const { return HasKey; }

private:
    s16 HotX = 0;
    s16 HotY = 0;
    u16 W = 0;
    u16 H = 0;
    u8 Depth = 0;
    u32 Size = 0;
    u8* Pixels = nullptr;
    u8* Alpha = nullptr;
    u32 AlphaBytes = 0;
    u32 HasKey = 0;
};
