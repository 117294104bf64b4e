// IFF ILBM pictures of the 8-bit chunky kind (the PBM form): palettes, front-end pictures
// and the landscape texture pages. Fields are big-endian: BMHD width (u16 at 0), height
// (u16 at 2), compression (u8 at 10: 0 none, else ByteRun1); CMAP up to 256 colours of red,
// green, blue; BODY the rows, one byte per pixel, each row padded to an even length.
#pragma once
#include "framework/zephra-types.h"

struct GFX_BOB;
class GFX_PALETTE;

// Every byte of a texture page file is stored xor this value.
constexpr u8 LBM_TEXTURE_SCRAMBLE = 0x5C;

// One loaded file while a loader runs: the file's bytes (owned by the loader) and its three chunks, each
// pointing at the chunk's tag; the data begins 8 bytes further.
struct LBM {
    u8* Data;
    u32 Size;
    u8* Bmhd;
    u8* Body;
    u8* Cmap;
};

// The first chunk of that tag in the FORM's chunk list, or null. The walk steps from chunk to chunk
// (tag, length, data, a pad byte after odd lengths) and stops at the end of the file.
u8* LBM_FindChunk(const LBM* lbm, const char* tag);
// Data bytes of a chunk found by LBM_FindChunk, cut at the end of the file.
u32 LBM_ChunkLength(const LBM* lbm, const u8* chunk);
// Entries 0.. of the palette from the CMAP (at most 256; entries past a short CMAP stay as they were).
void LBM_GetPal(const LBM* lbm, GFX_PALETTE* palette);
// Decodes the BODY into the bob's bitmap: the top-left part of the picture that fits the bob; pixels of a
// BODY that ends early stay as they were.
void LBM_CopyToBob(const LBM* lbm, GFX_BOB* bob);
// A new bob of the picture's size with the picture in it (the caller destructs and deletes it); scrambled files
// are first unscrambled. Null when the file is missing or empty, a chunk is absent, or the picture is empty or
// larger than its BODY can code.
GFX_BOB* LBM_CreateBobFromLBM(const char* fileName, u32 scrambled);
// 1 when the file's CMAP was read into the palette.
u32 LBM_GetPaletteFromLBM(const char* fileName, GFX_PALETTE* palette);
// The palette, and the picture decoded into the given bob (clipped to its size).
u32 LBM_LoadLBMToBobAndPalette(const char* fileName, GFX_BOB* bob, GFX_PALETTE* palette);
