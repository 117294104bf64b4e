// In-place packing of byte blocks: the run-tag code, zlib, and both combined.
// Every unpacker is bounded by its input and by the capacity of its output.
#pragma once
#include "zephra-types.h"

class ZephraCompress {
public:
    static u8* CompressBuffer;
    static u32 CompressBufferSize;
    static u8 RunTag[32];

    static s32 Compress(u8* buf, s32 n);
    // Unpacks the n-byte run-tag block in buf into buf (capacity bytes); returns the
    // unpacked size, or -1 for a damaged block (buf then holds no promise).
    static s32 DeCompress(u8* buf, s32 n, s32 capacity);
    static s32 ZCompress(u8* buf, s32 n, s8 level);
    // zlib stream of n bytes into buf (capacity size); unpacked size or -1.
    static s32 ZDeCompress(u8* buf, s32 n, s32 size);
    static s32 XCompress(u8* buf, s32 n, s8 level);
    static s32 XDeCompress(u8* buf, s32 n, s32 size);
    static s8 IsRunTag(u8 value, u8 count);
    static bool LockCompressBuffer(u32 size);
    static void ReleaseCompressBuffer();
};
