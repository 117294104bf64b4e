// NUL-terminated 8-bit strings; case rules are ASCII only. Every operation that
// writes a terminated string takes the capacity of its destination.
#pragma once
#include "zephra-types.h"

class ZephraString {
public:
    static u8 ToUpper(u8 c);
    static u8 ToLower(u8 c);
    static void StringToUpper(char* s);
    static void StringToLower(char* s);
    // exact = 0: ASCII case-insensitive; any other value byte for byte.
    static bool StringCompare(const char* s, const char* t, u32 exact);
    // exact = 1: byte for byte; any other value case-insensitive.
    static const char* StringSearch(const char* s, const char* sub, u32 exact);
    // Replaces every occurrence of from; false (s unchanged) when the result does not fit size.
    static bool StringReplace(char* s, u32 size, const char* from, const char* to);
    static void StringLeftPart(const char* s, char* out, u32 size, u8 c);
    static void StringStripLeft(char* s, u32 n);
    static void StringStripRight(char* s, u32 n);
    static void StringStripLead(char* s, u8 c);
    static void StringStripTrail(char* s, u8 c);
    static void StringStripNonPrint(char* s);
    static void StringToPascal(u8* dst, const char* s);
    static void StringToUnicode(u16* dst, const char* s);
    static void UnicodeToString(char* dst, u32 size, const u16* src);
    // Appends t, cut to what fits.
    static void StringAttach(char* s, u32 size, const char* t);
    // Inserts t in front of s, cut to what fits; nothing when s or t is empty.
    static void StringInsert(char* s, u32 size, const char* t);
    // printf-style, cut to size; returns the length written.
    static s32 StringPrint(char* dst, u32 size, const char* format, ...) __attribute__((format(printf, 3, 4)));
    static void StringClear(char* s);
    static u32 StringLength(const char* s);
    // Copies src with its terminator, cut to size - 1 characters.
    static void StringCopyZ(char* dst, u32 size, const char* src);
    // The fixed-field copy: src's characters, then zeros up to n bytes in all; no
    // terminator when src has n or more characters.
    static void StringCopy(char* dst, const char* src, u32 n);
};
