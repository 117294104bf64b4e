// Byte order: 16- and 32-bit values in little-endian (LSB) or big-endian (MSB) order.
#pragma once
#include <bit>

#include "zephra-types.h"

// Moves 16- and 32-bit values between host order and a chosen byte order, in memory and through
// ZephraFile handles. Pointers are used byte by byte, so they need two or four accessible bytes
// but no alignment. The file calls lay out bytes just as the memory calls do, so a value written
// in one order must be read back in the same order. The class holds no changing state.
class ZephraEndian {
public:
    // The host keeps values in LSB order: LSB conversions change nothing.
    static constexpr bool HostIsLSB = std::endian::native == std::endian::little;

    static u16 GetWordMSB(const void* p);
    static u16 GetWordLSB(const void* p);
    static u32 GetLongMSB(const void* p);
    static u32 GetLongLSB(const void* p);
    static void PutWordMSB(void* p, u16 v);
    static void PutWordLSB(void* p, u16 v);
    static void PutLongMSB(void* p, u32 v);
    static void PutLongLSB(void* p, u32 v);
    static void ConvertWordMSB(void* p);
    static void ConvertWordLSB(void* p);
    static void ConvertLongMSB(void* p);
    static void ConvertLongLSB(void* p);

    static s32 FileWriteWordMSB(int* h, u16 v);
    static s32 FileWriteWordLSB(int* h, u16 v);
    static s32 FileWriteLongMSB(int* h, u32 v);
    static s32 FileWriteLongLSB(int* h, u32 v);
    // Bytes the file cannot deliver read as 0 and no error is returned, so test FileEOF first.
    static u16 FileReadWordMSB(int* h);
    static u16 FileReadWordLSB(int* h);
    static u32 FileReadLongMSB(int* h);
    static u32 FileReadLongLSB(int* h);

    static void FileWriteWordArrayLSB(int* h, const u16* a, u32 n);
    static void FileWriteWordArrayMSB(int* h, const u16* a, u32 n);
    static void FileWriteLongArrayLSB(int* h, const u32* a, u32 n);
    static void FileWriteLongArrayMSB(int* h, const u32* a, u32 n);
    static void FileReadWordArrayLSB(int* h, u16* a, u32 n);
    static void FileReadWordArrayMSB(int* h, u16* a, u32 n);
    static void FileReadLongArrayLSB(int* h, u32* a, u32 n);
    static void FileReadLongArrayMSB(int* h, u32* a, u32 n);
};

// In-place LSB conversion of one value.
void ZepEndianFix(f32& v);
void ZepEndianFix(u16& v);
void ZepEndianFix(s16& v);
void ZepEndianFix(u32& v);
void ZepEndianFix(s32& v);
