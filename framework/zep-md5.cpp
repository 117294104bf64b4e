// MD5 message digest as published in RFC 1321.
#include "framework/zep-md5.h"

#include <cstdio>
#include <cstring>

#include "framework/zephra-endian.h"

namespace {

// Left rotation for each step, one row per round of sixteen steps.
constexpr u32 Shift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The integer part of 2^32 * |sin(i + 1)|.
constexpr u32 Sine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie in 1..31, as shifting a 32-bit value by 32 is undefined; the entries of Shift run
// from 4 to 23.
u32 RotateLeft(u32 x, u32 n) { return x << n | x >> (32 - n); }

}  // namespace

ZepMD5::ZepMD5()
    : State{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476}, Count{0, 0}, Block{}, Digest{}, DigestText{},
      Finished(0) {}

ZepMD5::ZepMD5(const char* text) : ZepMD5() {
    Update((const u8*)text, (u32)std::strlen(text));
    Finalize();
}

// Mixes one 64-byte block into State. The four rounds differ in the function f and in the order g
// in which they take the sixteen words: step 17 uses word (5 * 17 + 1) % 16 = 6.
void ZepMD5::Transform(const u8* block) {
    u32 x[16];
    for (int i = 0; i < 16; i++) x[i] = ZephraEndian::GetLongLSB(block + 4 * i);
    u32 a = State[0], b = State[1], c = State[2], d = State[3];
    for (u32 i = 0; i < 64; i++) {
        u32 f;
        u32 g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        u32 next = b + RotateLeft(a + f + Sine[i] + x[g], Shift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Added to the old state rather than stored over it, so the result depends on every earlier
    // block too.
    State[0] += a;
    State[1] += b;
    State[2] += c;
    State[3] += d;
}

// Continues filling Block where the last call stopped and transforms it each time it is full, so a
// message may arrive in pieces of any length.
void ZepMD5::Update(const u8* data, u32 len) {
    if (Finished) return;
    // Count is in bits: after 70 bytes it is 560, which gives 6 bytes waiting in Block.
    u32 used = (Count[0] >> 3) & 63;
    u32 low = Count[0] + (len << 3);
    // A smaller sum means the low word wrapped, so one is carried. The top three bits of len, lost
    // by the shift above, are added to the high word below.
    if (low < Count[0]) Count[1]++;
    Count[0] = low;
    Count[1] += len >> 29;
    while (len > 0) {
        u32 take = 64 - used < len ? 64 - used : len;
        std::memcpy(Block + used, data, take);
        used += take;
        data += take;
        len -= take;
        if (used == 64) {
            Transform(Block);
            used = 0;
        }
    }
}

void ZepMD5::Finalize() {
    if (Finished) return;
    u8 bits[8];
    // The length is saved before padding, because Update counts the padding bytes as well.
    ZephraEndian::PutLongLSB(bits, Count[0]);
    ZephraEndian::PutLongLSB(bits + 4, Count[1]);
    static const u8 Padding[64] = {0x80};
    u32 used = (Count[0] >> 3) & 63;
    // Pads until 56 bytes of a block are used, leaving 8 for the length. With 3 bytes waiting it
    // adds 53; with 60 it adds 60 and runs into another block.
    Update(Padding, used < 56 ? 56 - used : 120 - used);
    Update(bits, 8);
    for (int i = 0; i < 4; i++) ZephraEndian::PutLongLSB(Digest + 4 * i, State[i]);
    for (int i = 0; i < 16; i++) std::snprintf(DigestText + 2 * i, 3, "%02x", Digest[i]);
    // Set last, since the Update calls above would do nothing once it is 1.
    Finished = 1;
}

const u8* ZepMD5::GetDigest() {
    Finalize();
    return Digest;
}

const char* ZepMD5::GetDigestString() {
    Finalize();
    return DigestText;
}
