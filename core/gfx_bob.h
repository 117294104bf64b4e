// An 8-bit sprite with a hot spot; pixel value 0 is transparent. The record and its file
// form live here, since the game core keeps and saves sprites; drawing into a view is
// the display library's (display/gfx_bob_draw.cpp), so only code linked with it may put.
#pragma once
#include "framework/zephra-types.h"

struct GFX_VIEW;
struct GFX_COLOR;

// Size of the sprite record's header in files: width, height, hot x, hot y.
constexpr u32 GFX_BOB_HEADER_SIZE = 12;

struct GFX_BOB {
    u16 Width = 0;
    u16 Height = 0;
    // Added to the position of every put except PutMorphed.
    s32 HotX = 0;
    s32 HotY = 0;
    u8* Pixels = nullptr;  // Width x Height bytes, row after row; owned

    // Frees what it held, then owns a copy of pixels, or zeroes when pixels is null; empty for a zero size or
    // when memory is short. The hot spot is left 0.
    void Construct(u16 width, u16 height, const u8* pixels);
    void Destruct();
    // Forgets the bitmap without freeing it.
    void Clear();

    u8* GetPtrToBitmap() const { return Pixels; }
    lPoint GetHotShot() const { return {HotX, HotY}; }
    void SetHotShot(const lPoint& hot) {
        HotX = hot.x;
        HotY = hot.y;
    }
    // Copies Width x Height pixels from rows bytesPerRow apart.
    void Grab(const u8* pixels, u16 bytesPerRow);
    // Grab from the source's bitmap at (x, y); a rectangle reaching outside the source is a broken invariant,
    // and only its inside part is copied.
    void GrabFromBob(const GFX_BOB* source, u16 x, u16 y);
    // The pixel, 0 outside.
    u8 GetColor(u16 x, u16 y) const;

    // Width, height, hot spot little-endian, then the pixels; 0 and nothing written
    // without pixels or for a null file.
    u32 WriteToFile(int* file) const;
    // What WriteToFile wrote; a record of size 0 reads as an empty bob. A record whose pixels the file does not
    // hold, that is larger than maxBytes or that cannot be allocated reads as failure with an empty bob, and the
    // file is left after its pixels, so that what follows stays in line.
    u32 ReadfromFile(int* file, u32 maxBytes = 0xFFFFFFFFu);
    u32 Load(int* file) { return ReadfromFile(file); }

    // Drawing (display library). Every put but PutMorphed adds the hot spot and clips to the view; colour 0 is
    // transparent except in PutAbs.
    void Put(GFX_VIEW* view, s32 x, s32 y, const u8* remap = nullptr) const;
    void PutColorized(GFX_VIEW* view, s32 x, s32 y, GFX_COLOR colour) const;
    void PutAbs(GFX_VIEW* view, s32 x, s32 y) const;
    // Scaled to width x height with its top-left at (x, y). Callers keep it inside the view: a part outside
    // is a broken invariant and is left out.
    void PutMorphed(GFX_VIEW* view, s32 x, s32 y, u16 width, u16 height) const;
    // Only the top rows (none when rows <= 0).
    void PutVerSized(GFX_VIEW* view, s32 x, s32 y, const u8* remap, s32 rows) const;
    // Transposed: column c shows row c, sheared so that the strip sinks by skew pixels over its length.
    void PutVerAskewed(GFX_VIEW* view, s32 x, s32 y, s32 skew) const;
    // Clips the rectangle placed at (x, y) to the view; 0 when nothing is left.
    static u32 CheckClipping(const GFX_VIEW* view, s32& x, s32& y, u16& width, u16& height);
    // Copies the view's pixels under the bob placed at (x, y) (no hot spot); pixels outside keep their values.
    void GrabFromView(const GFX_VIEW* view, s32 x, s32 y);
};
