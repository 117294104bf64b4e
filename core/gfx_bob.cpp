/*
 * Manages a picture that owns its pixels, one byte each in rows without gaps, along with a hot
 * spot. An empty bob has null Pixels and zero sizes, and the methods test Pixels before touching
 * the picture. Construct and ReadfromFile drop the old picture first; the grabs only fill an
 * existing one.
 */
#include "core/gfx_bob.h"

#include <cstring>

#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"

// The source must not lie in this bob's own buffer, which is freed before the copy. If a size is 0
// or memory runs out, the bob stays empty.
void GFX_BOB::Construct(u16 width, u16 height, const u8* pixels) {
    Destruct();
    if (!width || !height) return;
    u32 size = (u32)width * height;
    Pixels = (u8*)ZephraMemory::AllocMemory(size, 0);
    if (!Pixels) return;
    if (pixels) memcpy(Pixels, pixels, size);
    Width = width;
    Height = height;
}

void GFX_BOB::Destruct() {
    if (Pixels) ZephraMemory::FreeMemory(Pixels);
    Clear();
}

void GFX_BOB::Clear() {
    Width = Height = 0;
    HotX = HotY = 0;
    Pixels = nullptr;
}

void GFX_BOB::Grab(const u8* pixels, u16 bytesPerRow) {
    if (!Pixels || !pixels) return;
    // bytesPerRow is the distance between source rows: with Width 10 and bytesPerRow 640, row 2 is
    // copied from offset 1280 to offset 20.
    for (u32 r = 0; r < Height; r++) memcpy(Pixels + r * Width, pixels + r * bytesPerRow, Width);
}

void GFX_BOB::GrabFromBob(const GFX_BOB* source, u16 x, u16 y) {
    if (!Pixels || !source || !source->Pixels) return;
    u32 w = Width, h = Height;
    if ((u32)x + w > source->Width || (u32)y + h > source->Height) {
        ZephraApp::Abort("GFX_BOB::GrabFromBob: %u x %u at (%u, %u) outside the %u x %u source", w, h, x, y,
                         source->Width, source->Height);
        // Should Abort return, the copy is cut to the source: 20 columns from x = 90 of a 100-wide
        // source become 10, and the rest of this bob keeps its pixels.
        if (x >= source->Width || y >= source->Height) return;
        if (x + w > source->Width) w = source->Width - x;
        if (y + h > source->Height) h = source->Height - y;
    }
    for (u32 r = 0; r < h; r++) memcpy(Pixels + r * Width, source->Pixels + (y + r) * source->Width + x, w);
}

u8 GFX_BOB::GetColor(u16 x, u16 y) const {
    if (!Pixels || x >= Width || y >= Height) return 0;
    return Pixels[(u32)y * Width + x];
}

u32 GFX_BOB::WriteToFile(int* file) const {
    if (!file || !Pixels) return 0;
    u8 head[GFX_BOB_HEADER_SIZE];
    ZephraEndian::PutWordLSB(head, Width);
    ZephraEndian::PutWordLSB(head + 2, Height);
    ZephraEndian::PutLongLSB(head + 4, (u32)HotX);
    ZephraEndian::PutLongLSB(head + 8, (u32)HotY);
    s32 size = (s32)((u32)Width * Height);
    return ZephraFile::FileWrite(file, head, GFX_BOB_HEADER_SIZE) == (s32)GFX_BOB_HEADER_SIZE &&
           ZephraFile::FileWrite(file, Pixels, size) == size;
}

u32 GFX_BOB::ReadfromFile(int* file, u32 maxBytes) {
    Destruct();
    u8 head[GFX_BOB_HEADER_SIZE];
    if (!file || ZephraFile::FileRead(file, head, GFX_BOB_HEADER_SIZE, 0) != (s32)GFX_BOB_HEADER_SIZE) return 0;
    u16 width = ZephraEndian::GetWordLSB(head);
    u16 height = ZephraEndian::GetWordLSB(head + 2);
    u32 size = (u32)width * height;
    if (!size) return 1;
    // A record whose pixels the file does not hold (or that is too large for the caller or
    // for memory) is a failure, not a picture filled out with zeros: a cut file would
    // otherwise read as whole and its sprite be drawn and saved as if it were.
    s64 left = (s64)ZephraFile::FileSize(file) - ZephraFile::FilePoss(file);
    if ((s64)size > left) {
        ZephraFile::FileSeek(file, 0, 2);
        return 0;
    }
    if (size <= maxBytes) Construct(width, height, nullptr);
    if (!Pixels) {
        // The file moves past the pixels, so that the caller can go on with the next record after
        // a refused one.
        ZephraFile::FileSeek(file, (s32)size, 1);
        return 0;
    }
    // Set only now because Construct clears the hot spot.
    HotX = (s32)ZephraEndian::GetLongLSB(head + 4);
    HotY = (s32)ZephraEndian::GetLongLSB(head + 8);
    if (ZephraFile::FileRead(file, Pixels, (s32)size, 0) != (s32)size) {
        Destruct();
        return 0;
    }
    return 1;
}
