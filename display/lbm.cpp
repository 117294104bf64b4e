/*
 * Reads pictures from chunked FORM files and turns their BODY into bob pixels and their CMAP into
 * palette entries. Open loads the whole file into memory and locates the three chunks, the copying
 * functions work from those pointers, and Close frees the memory. The chunk pointers lead into
 * that one block, so none may be used after Close. Multi-byte numbers in the file are big-endian.
 */
#include "display/lbm.h"

#include <algorithm>
#include <cstring>

#include "core/gfx_bob.h"
#include "display/gfx_palette.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-mem.h"

namespace {

// The last header byte used is the compression byte at offset 10, so 11 bytes must be present.
constexpr u32 BmhdFieldsRead = 11;
// ByteRun1 codes at most 128 pixels in a run of two bytes; a picture larger than that is not the BODY's.
constexpr u64 LargestExpansion = 128;

// Loads the file with its three chunks; false, with nothing held, when one is missing or the header is short.
bool Open(const char* fileName, u32 scrambled, LBM& lbm) {
    lbm = {};
    lbm.Data = (u8*)ZephraMemory::FileToMemory(fileName, nullptr);
    if (!lbm.Data) return false;
    lbm.Size = ZephraMemory::MemorySize(lbm.Data);
    // Has to run before the chunk search, since the tags are scrambled along with the rest.
    if (scrambled)
        for (u32 i = 0; i < lbm.Size; i++) lbm.Data[i] ^= LBM_TEXTURE_SCRAMBLE;
    lbm.Bmhd = LBM_FindChunk(&lbm, "BMHD");
    lbm.Body = LBM_FindChunk(&lbm, "BODY");
    lbm.Cmap = LBM_FindChunk(&lbm, "CMAP");
    if (lbm.Bmhd && lbm.Body && lbm.Cmap && LBM_ChunkLength(&lbm, lbm.Bmhd) >= BmhdFieldsRead) return true;
    ZephraMemory::FreeMemory(lbm.Data);
    lbm = {};
    return false;
}

void Close(LBM& lbm) {
    ZephraMemory::FreeMemory(lbm.Data);
    lbm = {};
}

// A chunk pointer stands at the tag, so its data starts 8 bytes on, after tag and length.
u16 PictureWidth(const LBM* lbm) { return ZephraEndian::GetWordMSB(lbm->Bmhd + 8); }
u16 PictureHeight(const LBM* lbm) { return ZephraEndian::GetWordMSB(lbm->Bmhd + 10); }

}  // namespace

u8* LBM_FindChunk(const LBM* lbm, const char* tag) {
    if (!lbm || !lbm->Data || lbm->Size < 12 || memcmp(lbm->Data, "FORM", 4) != 0) return nullptr;
    // After the FORM header and its form type.
    u64 at = 12;
    // The returned chunk is sure to have its 8-byte header inside the file, but its data may be
    // cut short; LBM_ChunkLength allows for that.
    while (at + 8 <= lbm->Size) {
        u8* chunk = lbm->Data + at;
        if (memcmp(chunk, tag, 4) == 0) return chunk;
        const u64 length = ZephraEndian::GetLongMSB(chunk + 4);
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14. The 64-bit
        // position cannot wrap on a huge length.
        at += 8 + length + (length & 1);
    }
    return nullptr;
}

u32 LBM_ChunkLength(const LBM* lbm, const u8* chunk) {
    const u64 length = ZephraEndian::GetLongMSB(chunk + 4);
    // Cannot go below zero for a chunk found by LBM_FindChunk in the same file, which is what
    // callers must pass.
    const u64 available = lbm->Size - (u64)(chunk + 8 - lbm->Data);
    return (u32)std::min(length, available);
}

void LBM_GetPal(const LBM* lbm, GFX_PALETTE* palette) {
    if (!lbm || !lbm->Cmap || !palette) return;
    const u8* data = lbm->Cmap + 8;
    // Three bytes a colour, so 96 bytes set entries 0 to 31 and the later ones keep their colours.
    const u32 colours = std::min<u32>(LBM_ChunkLength(lbm, lbm->Cmap) / 3, 256);
    for (u32 i = 0; i < colours; i++) palette->SetRGB((u8)i, data[3 * i], data[3 * i + 1], data[3 * i + 2]);
}

void LBM_CopyToBob(const LBM* lbm, GFX_BOB* bob) {
    if (!lbm || !lbm->Bmhd || !lbm->Body || !bob || !bob->Pixels) return;
    const u32 width = PictureWidth(lbm), height = PictureHeight(lbm);
    // Stored rows are padded to an even length: a width of 5 takes 6 bytes, and the pad byte is
    // never drawn.
    const u32 rowLength = width + (width & 1);
    const bool packed = lbm->Bmhd[8 + 10] != 0;
    const u8* body = lbm->Body + 8;
    const u32 length = LBM_ChunkLength(lbm, lbm->Body);
    const u32 rows = std::min<u32>(height, bob->Height), columns = std::min<u32>(width, bob->Width);
    // Drops the pad byte and whatever lies beyond the smaller of picture and bob, so the decoder
    // can keep counting through them.
    auto put = [&](u32 x, u32 y, u8 value) {
        if (x < columns && y < rows) bob->Pixels[y * bob->Width + x] = value;
    };
    if (!packed) {
        for (u32 y = 0; y < rows; y++)
            for (u32 x = 0; x < columns && (u64)y * rowLength + x < length; x++) put(x, y, body[(u64)y * rowLength + x]);
        return;
    }
    u32 at = 0, x = 0, y = 0;
    // When the data ends early, the remaining pixels keep what the bob held.
    while (y < rows && at < length) {
        const u8 n = body[at++];
        // A control byte below 128 is followed by n + 1 literal bytes, and one above it repeats
        // the next byte 257 - n times: 2 copies three bytes, 254 repeats one three times. 128 does
        // nothing.
        if (n < 128) {
            for (u32 i = 0; i <= n && at < length; i++) put(x++, y, body[at++]);
        } else if (n > 128) {
            if (at >= length) break;
            const u8 value = body[at++];
            for (u32 i = 0; i < 257u - n; i++) put(x++, y, value);
        }
        // A run past the row's end is cut there; the next control byte starts the next row.
        if (x >= rowLength) {
            x = 0;
            y++;
        }
    }
}

GFX_BOB* LBM_CreateBobFromLBM(const char* fileName, u32 scrambled) {
    LBM lbm;
    if (!Open(fileName, scrambled, lbm)) return nullptr;
    const u16 width = PictureWidth(&lbm), height = PictureHeight(&lbm);
    GFX_BOB* bob = nullptr;
    // Tested before allocating, so a header claiming 60000 x 60000 over a 1000-byte BODY, where
    // 128000 pixels is the limit, is refused. The caller owns the bob returned.
    if ((u64)width * height <= LargestExpansion * LBM_ChunkLength(&lbm, lbm.Body)) {
        bob = new GFX_BOB();
        bob->Construct(width, height, nullptr);
        if (bob->Pixels) {
            LBM_CopyToBob(&lbm, bob);
        } else {
            delete bob;
            bob = nullptr;
        }
    }
    Close(lbm);
    return bob;
}

u32 LBM_GetPaletteFromLBM(const char* fileName, GFX_PALETTE* palette) {
    LBM lbm;
    // Open wants all three chunks, so a file holding only a palette gives 0.
    if (!Open(fileName, 0, lbm)) return 0;
    LBM_GetPal(&lbm, palette);
    Close(lbm);
    return 1;
}

u32 LBM_LoadLBMToBobAndPalette(const char* fileName, GFX_BOB* bob, GFX_PALETTE* palette) {
    LBM lbm;
    if (!Open(fileName, 0, lbm)) return 0;
    LBM_GetPal(&lbm, palette);
    // The bob must already have its pixels: it is not resized, and a larger picture is cropped to
    // it.
    LBM_CopyToBob(&lbm, bob);
    Close(lbm);
    return 1;
}
