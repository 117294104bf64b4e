// In-place packing of byte blocks: the run-tag code, zlib, and both combined.
//
// Run-tag block: T (the number of tags), the T tags, then items: a byte that is
// no tag stands for itself; tag[k] v (0 < k < T) is k copies of v; tag[0] c v
// is c copies of v; tag[0] 0 is the byte tag[0]. The packer always chooses the
// 32 rarest byte values as tags, rarest first.
#include "framework/zephra-compress.h"

#include <zlib.h>

#include <cstring>

#include "framework/zephra-endian.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"

u8* ZephraCompress::CompressBuffer = nullptr;
u32 ZephraCompress::CompressBufferSize = 0;
u8 ZephraCompress::RunTag[32];

namespace {

constexpr u32 MinWorkSize = 204800;
constexpr u32 KeptWorkSize = 409600;
constexpr s32 TagCount = 32;
constexpr s32 LongestRun = 255;
constexpr s32 ZlibMinimum = 64;

// Index of every byte value among the current tags, -1 for no tag.
void TagIndex(s8 index[256], u8 count) {
    for (u32 v = 0; v < 256; v++) index[v] = ZephraCompress::IsRunTag((u8)v, count);
}

// Packs n (> 0) bytes of in to out; the size when it is below n, else 0.
// out must hold n + 2 * TagCount bytes.
s32 PackRunTags(const u8* in, s32 n, u8* out) {
    u32 counts[256] = {};
    for (s32 i = 0; i < n; i++) counts[in[i]]++;
    bool chosen[256] = {};
    for (s32 slot = 0; slot < TagCount; slot++) {
        s32 best = -1;
        for (s32 v = 0; v < 256; v++) {
            if (!chosen[v] && (best < 0 || counts[v] < counts[best])) best = v;
        }
        chosen[best] = true;
        ZephraCompress::RunTag[slot] = (u8)best;
    }
    s8 index[256];
    TagIndex(index, TagCount);
    const u8* tag = ZephraCompress::RunTag;

    s32 size = 0;
    out[size++] = TagCount;
    std::memcpy(out + size, tag, TagCount);
    size += TagCount;
    s32 pos = 0;
    while (pos < n && size < n) {
        u8 v = in[pos];
        s32 run = 1;
        while (pos + run < n && run < LongestRun && in[pos + run] == v) run++;
        if (run == 1 && index[v] < 0) {
            out[size++] = v;
        } else if (run < TagCount) {
            out[size++] = tag[run];
            out[size++] = v;
        } else {
            out[size++] = tag[0];
            out[size++] = (u8)run;
            out[size++] = v;
        }
        pos += run;
    }
    return pos == n && size < n ? size : 0;
}

// Unpacks the n-byte block in to out (capacity bytes); the size or -1.
s32 UnpackRunTags(const u8* in, s32 n, u8* out, s32 capacity) {
    if (n < 1 || in[0] > TagCount || n < 1 + in[0]) return -1;
    u8 count = in[0];
    std::memcpy(ZephraCompress::RunTag, in + 1, count);
    s8 index[256];
    TagIndex(index, count);

    s32 pos = 1 + count;
    s32 size = 0;
    while (pos < n) {
        u8 b = in[pos++];
        s32 k = index[b];
        s32 copies = 1;
        if (k > 0) {
            if (pos >= n) return -1;
            copies = k;
            b = in[pos++];
        } else if (k == 0) {
            if (pos >= n) return -1;
            copies = in[pos++];
            if (copies == 0) {
                copies = 1;
            } else {
                if (pos >= n) return -1;
                b = in[pos++];
            }
        }
        if (copies > capacity - size) return -1;
        std::memset(out + size, b, copies);
        size += copies;
    }
    return size;
}

}  // namespace

s8 ZephraCompress::IsRunTag(u8 value, u8 count) {
    for (u8 k = 0; k < count && k < TagCount; k++) {
        if (RunTag[k] == value) return (s8)k;
    }
    return -1;
}

bool ZephraCompress::LockCompressBuffer(u32 size) {
    ZephraOS::MutexLock();
    if (CompressBuffer != nullptr && CompressBufferSize >= size) return true;
    ZephraMemory::FreeMemory(CompressBuffer);
    CompressBufferSize = size > MinWorkSize ? size : MinWorkSize;
    CompressBuffer = (u8*)ZephraMemory::AllocMemory(CompressBufferSize, ZEPMEM_PERSISTENT);
    if (CompressBuffer == nullptr) {
        CompressBufferSize = 0;
        ZephraOS::MutexUnLock();
        return false;
    }
    return true;
}

void ZephraCompress::ReleaseCompressBuffer() {
    // A large area is not kept between calls.
    if (CompressBufferSize > KeptWorkSize) {
        ZephraMemory::FreeMemory(CompressBuffer);
        CompressBuffer = nullptr;
        CompressBufferSize = 0;
    }
    ZephraOS::MutexUnLock();
}

s32 ZephraCompress::Compress(u8* buf, s32 n) {
    if (n <= 0 || !LockCompressBuffer((u32)n + 2 * TagCount)) return 0;
    s32 size = PackRunTags(buf, n, CompressBuffer);
    if (size > 0) std::memcpy(buf, CompressBuffer, size);
    ReleaseCompressBuffer();
    return size;
}

s32 ZephraCompress::DeCompress(u8* buf, s32 n, s32 capacity) {
    if (n <= 0 || !LockCompressBuffer((u32)n)) return -1;
    std::memcpy(CompressBuffer, buf, n);
    s32 size = UnpackRunTags(CompressBuffer, n, buf, capacity);
    ReleaseCompressBuffer();
    return size;
}

s32 ZephraCompress::ZCompress(u8* buf, s32 n, s8 level) {
    if (n < ZlibMinimum) return 0;
    uLong bound = compressBound((uLong)n);
    if (bound > 0xFFFFFFFFu || !LockCompressBuffer((u32)bound)) return 0;
    uLongf packed = bound;
    s32 size = 0;
    if (compress2(CompressBuffer, &packed, buf, (uLong)n, level) == Z_OK && packed < (uLongf)n) {
        std::memcpy(buf, CompressBuffer, packed);
        size = (s32)packed;
    }
    ReleaseCompressBuffer();
    return size;
}

s32 ZephraCompress::ZDeCompress(u8* buf, s32 n, s32 size) {
    if (n <= 0 || size < 0 || !LockCompressBuffer((u32)n)) return -1;
    std::memcpy(CompressBuffer, buf, n);
    uLongf unpacked = (uLongf)size;
    int result = uncompress(buf, &unpacked, CompressBuffer, (uLong)n);
    ReleaseCompressBuffer();
    return result == Z_OK ? (s32)unpacked : -1;
}

// The combined block is the zlib stream of [u32 big-endian L][L-byte run-tag block],
// made only when those 4 + L bytes fit in n. The caller's buffer is only written once
// the whole result is known to be smaller.
s32 ZephraCompress::XCompress(u8* buf, s32 n, s8 level) {
    if (n < ZlibMinimum) return 0;
    u64 runArea = 4 + (u64)n + 2 * TagCount;
    uLong bound = compressBound((uLong)n + 4);
    if (runArea + bound > 0xFFFFFFFFu || !LockCompressBuffer((u32)(runArea + bound))) return 0;
    u8* run = CompressBuffer;
    u8* zipped = CompressBuffer + runArea;
    s32 size = 0;
    s32 length = PackRunTags(buf, n, run + 4);
    // The unpacker inflates the length word and the block into the input's place.
    if (length > 0 && length + 4 <= n) {
        ZephraEndian::PutLongMSB(run, (u32)length);
        uLongf packed = bound;
        if (compress2(zipped, &packed, run, (uLong)length + 4, level) == Z_OK && packed <= (uLongf)length) {
            std::memcpy(buf, zipped, packed);
            size = (s32)packed;
        }
    }
    ReleaseCompressBuffer();
    return size;
}

s32 ZephraCompress::XDeCompress(u8* buf, s32 n, s32 size) {
    s32 unpacked = ZDeCompress(buf, n, size);
    if (unpacked < 4) return -1;
    u32 length = ZephraEndian::GetLongMSB(buf);
    if (length > (u32)unpacked - 4) return -1;
    std::memmove(buf, buf + 4, length);
    return DeCompress(buf, (s32)length, size);
}
