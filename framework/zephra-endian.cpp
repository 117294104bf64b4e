// Byte order: values are built from their bytes, so the result does not depend
// on the host's order, and any byte pointer may be unaligned.
#include "framework/zephra-endian.h"

#include <cstring>

#include "framework/zephra-file.h"

// Builds 16- and 32-bit values by shifting single bytes and takes them apart the same way; the Get
// and Put functions carry the rest. The Convert functions read a value with Get and store it back
// in host order. The file functions pass a small local byte array between Put or Get and
// ZephraFile, which supplies the buffering, the locking and the handle check. The array functions
// repeat the single-value call for each element, and ZepEndianFix picks a conversion by the type
// of its argument. Nothing here keeps state.
u16 ZephraEndian::GetWordMSB(const void* p) {
    const u8* b = (const u8*)p;
    return (u16)(b[0] << 8 | b[1]);
}

u16 ZephraEndian::GetWordLSB(const void* p) {
    const u8* b = (const u8*)p;
    return (u16)(b[1] << 8 | b[0]);
}

u32 ZephraEndian::GetLongMSB(const void* p) {
    const u8* b = (const u8*)p;
    // Each shifted byte is widened to u32 first: as a promoted int, a top byte of 0x80 or more
    // would be shifted into the sign bit. The bytes 12 34 56 78 give 0x12345678 here and
    // 0x78563412 in GetLongLSB.
    return (u32)b[0] << 24 | (u32)b[1] << 16 | (u32)b[2] << 8 | b[3];
}

u32 ZephraEndian::GetLongLSB(const void* p) {
    const u8* b = (const u8*)p;
    return (u32)b[3] << 24 | (u32)b[2] << 16 | (u32)b[1] << 8 | b[0];
}

void ZephraEndian::PutWordMSB(void* p, u16 v) {
    u8* b = (u8*)p;
    b[0] = (u8)(v >> 8);
    b[1] = (u8)v;
}

void ZephraEndian::PutWordLSB(void* p, u16 v) {
    u8* b = (u8*)p;
    b[0] = (u8)v;
    b[1] = (u8)(v >> 8);
}

void ZephraEndian::PutLongMSB(void* p, u32 v) {
    u8* b = (u8*)p;
    b[0] = (u8)(v >> 24);
    b[1] = (u8)(v >> 16);
    b[2] = (u8)(v >> 8);
    b[3] = (u8)v;
}

void ZephraEndian::PutLongLSB(void* p, u32 v) {
    u8* b = (u8*)p;
    b[0] = (u8)v;
    b[1] = (u8)(v >> 8);
    b[2] = (u8)(v >> 16);
    b[3] = (u8)(v >> 24);
}

// A value in file order becomes the same value in host order; the same step
// also turns host order back into file order.
void ZephraEndian::ConvertWordMSB(void* p) {
    u16 v = GetWordMSB(p);
    // memcpy needs no alignment of p, unlike a u16 assignment. On an LSB host the bytes 12 34
    // become 34 12; on an MSB host they stay.
    std::memcpy(p, &v, 2);
}

void ZephraEndian::ConvertWordLSB(void* p) {
    u16 v = GetWordLSB(p);
    std::memcpy(p, &v, 2);
}

void ZephraEndian::ConvertLongMSB(void* p) {
    u32 v = GetLongMSB(p);
    std::memcpy(p, &v, 4);
}

void ZephraEndian::ConvertLongLSB(void* p) {
    u32 v = GetLongLSB(p);
    std::memcpy(p, &v, 4);
}

s32 ZephraEndian::FileWriteWordMSB(int* h, u16 v) {
    u8 b[2];
    PutWordMSB(b, v);
    return ZephraFile::FileWrite(h, b, 2);
}

s32 ZephraEndian::FileWriteWordLSB(int* h, u16 v) {
    u8 b[2];
    PutWordLSB(b, v);
    return ZephraFile::FileWrite(h, b, 2);
}

s32 ZephraEndian::FileWriteLongMSB(int* h, u32 v) {
    u8 b[4];
    PutLongMSB(b, v);
    return ZephraFile::FileWrite(h, b, 4);
}

s32 ZephraEndian::FileWriteLongLSB(int* h, u32 v) {
    u8 b[4];
    PutLongLSB(b, v);
    return ZephraFile::FileWrite(h, b, 4);
}

// Bytes the file did not deliver stay 0.
u16 ZephraEndian::FileReadWordMSB(int* h) {
    u8 b[2] = {};
    ZephraFile::FileRead(h, b, 2, 0);
    return GetWordMSB(b);
}

u16 ZephraEndian::FileReadWordLSB(int* h) {
    u8 b[2] = {};
    ZephraFile::FileRead(h, b, 2, 0);
    return GetWordLSB(b);
}

u32 ZephraEndian::FileReadLongMSB(int* h) {
    u8 b[4] = {};
    ZephraFile::FileRead(h, b, 4, 0);
    // With only the bytes 12 34 left in the file this gives 0x12340000, where FileReadLongLSB
    // gives 0x00003412.
    return GetLongMSB(b);
}

u32 ZephraEndian::FileReadLongLSB(int* h) {
    u8 b[4] = {};
    ZephraFile::FileRead(h, b, 4, 0);
    return GetLongLSB(b);
}

// The results of the single writes are not returned; a short write is recorded in the file's
// entry, where FileError finds it.
void ZephraEndian::FileWriteWordArrayLSB(int* h, const u16* a, u32 n) {
    for (u32 i = 0; i < n; i++) FileWriteWordLSB(h, a[i]);
}

void ZephraEndian::FileWriteWordArrayMSB(int* h, const u16* a, u32 n) {
    for (u32 i = 0; i < n; i++) FileWriteWordMSB(h, a[i]);
}

void ZephraEndian::FileWriteLongArrayLSB(int* h, const u32* a, u32 n) {
    for (u32 i = 0; i < n; i++) FileWriteLongLSB(h, a[i]);
}

void ZephraEndian::FileWriteLongArrayMSB(int* h, const u32* a, u32 n) {
    for (u32 i = 0; i < n; i++) FileWriteLongMSB(h, a[i]);
}

void ZephraEndian::FileReadWordArrayLSB(int* h, u16* a, u32 n) {
    for (u32 i = 0; i < n; i++) a[i] = FileReadWordLSB(h);
}

void ZephraEndian::FileReadWordArrayMSB(int* h, u16* a, u32 n) {
    for (u32 i = 0; i < n; i++) a[i] = FileReadWordMSB(h);
}

void ZephraEndian::FileReadLongArrayLSB(int* h, u32* a, u32 n) {
    for (u32 i = 0; i < n; i++) a[i] = FileReadLongLSB(h);
}

void ZephraEndian::FileReadLongArrayMSB(int* h, u32* a, u32 n) {
    for (u32 i = 0; i < n; i++) a[i] = FileReadLongMSB(h);
}

// The float is converted as four raw bytes, so no float arithmetic touches a value still in file
// order.
void ZepEndianFix(f32& v) { ZephraEndian::ConvertLongLSB(&v); }
void ZepEndianFix(u16& v) { ZephraEndian::ConvertWordLSB(&v); }
void ZepEndianFix(s16& v) { ZephraEndian::ConvertWordLSB(&v); }
void ZepEndianFix(u32& v) { ZephraEndian::ConvertLongLSB(&v); }
void ZepEndianFix(s32& v) { ZephraEndian::ConvertLongLSB(&v); }
