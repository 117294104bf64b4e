// NUL-terminated 8-bit strings, ASCII case rules.
#include "framework/zephra-string.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Works on single bytes in ASCII only: letters outside a to z, such as accented ones in the range
// 128 to 255, come back unchanged.
u8 ZephraString::ToUpper(u8 c) { return c >= 'a' && c <= 'z' ? (u8)(c - 'a' + 'A') : c; }

u8 ZephraString::ToLower(u8 c) { return c >= 'A' && c <= 'Z' ? (u8)(c - 'A' + 'a') : c; }

void ZephraString::StringToUpper(char* s) {
    if (s == nullptr) return;
    for (; *s != 0; s++) *s = (char)ToUpper((u8)*s);
}

void ZephraString::StringToLower(char* s) {
    if (s == nullptr) return;
    for (; *s != 0; s++) *s = (char)ToLower((u8)*s);
}

namespace {

// Both sides are folded to lower case, so 'A' matches 'a', while bytes above 127 match only
// themselves.
bool SameChar(char a, char b, bool exact) {
    return exact ? a == b : ZephraString::ToLower((u8)a) == ZephraString::ToLower((u8)b);
}

}  // namespace

// The terminators are compared like characters: "ab" and "abc" differ at index 2, so neither
// string is read past its end and testing *s alone is enough to stop.
bool ZephraString::StringCompare(const char* s, const char* t, u32 exact) {
    for (;; s++, t++) {
        if (!SameChar(*s, *t, exact != 0)) return false;
        if (*s == 0) return true;
    }
}

const char* ZephraString::StringSearch(const char* s, const char* sub, u32 exact) {
    // An empty sub matches at once, even in an empty s.
    if (*sub == 0) return s;
    for (; *s != 0; s++) {
        u32 i = 0;
        while (sub[i] != 0 && s[i] != 0 && SameChar(s[i], sub[i], exact == 1)) i++;
        // The inner loop stops at the first difference or at the end of either string; only
        // reaching the end of sub means a match.
        if (sub[i] == 0) return s;
    }
    return nullptr;
}

// Works left to right on bytes with case respected, and inserted text is not searched again, so a
// to that contains from cannot loop. An empty from counts as success and changes nothing.
bool ZephraString::StringReplace(char* s, u32 size, const char* from, const char* to) {
    // The result is built here first, so s stays as it was when it does not fit.
    static constexpr u32 WorkSize = 10000;
    char work[WorkSize];
    u32 limit = size < WorkSize ? size : WorkSize;
    u32 fromLength = StringLength(from);
    u32 toLength = StringLength(to);
    if (fromLength == 0) return true;
    u32 n = 0;
    for (const char* p = s; *p != 0;) {
        if (std::strncmp(p, from, fromLength) == 0) {
            // The >= keeps one byte for the terminator: with a limit of 8 at most 7 characters
            // fit. WorkSize caps the result even when size is larger.
            if (n + toLength >= limit) return false;
            std::memcpy(work + n, to, toLength);
            n += toLength;
            p += fromLength;
        } else {
            if (n + 1 >= limit) return false;
            work[n++] = *p++;
        }
    }
    std::memcpy(s, work, n);
    s[n] = 0;
    return true;
}

// Copies up to the first c, which is left out, or the whole of s when c does not occur; the result
// is cut to size - 1 characters.
void ZephraString::StringLeftPart(const char* s, char* out, u32 size, u8 c) {
    if (size == 0) return;
    u32 n = 0;
    while (s[n] != 0 && (u8)s[n] != c && n + 1 < size) {
        out[n] = s[n];
        n++;
    }
    out[n] = 0;
}

void ZephraString::StringStripLeft(char* s, u32 n) {
    u32 length = StringLength(s);
    if (n >= length) {
        s[0] = 0;
        return;
    }
    // The ranges overlap, hence memmove. The + 1 takes the terminator along: "abcde" with n = 2
    // moves 4 bytes and leaves "cde".
    std::memmove(s, s + n, length - n + 1);
}

void ZephraString::StringStripRight(char* s, u32 n) {
    u32 length = StringLength(s);
    // Comparing first keeps the unsigned subtraction from wrapping when n exceeds the length; the
    // string then becomes empty.
    s[n >= length ? 0 : length - n] = 0;
}

void ZephraString::StringStripLead(char* s, u8 c) {
    u32 n = 0;
    while (s[n] != 0 && (u8)s[n] == c) n++;
    StringStripLeft(s, n);
}

void ZephraString::StringStripTrail(char* s, u8 c) {
    u32 length = StringLength(s);
    while (length > 0 && (u8)s[length - 1] == c) length--;
    s[length] = 0;
}

// Compacts in place; out never passes s, so no unread byte is overwritten. The unsigned comparison
// keeps bytes from 128 up.
void ZephraString::StringStripNonPrint(char* s) {
    char* out = s;
    for (; *s != 0; s++) {
        if ((u8)*s >= 32 || *s == '\t') *out++ = *s;
    }
    *out = 0;
}

// Writes a length byte and then the characters without a terminator, so dst needs up to 256 bytes.
void ZephraString::StringToPascal(u8* dst, const char* s) {
    u32 length = StringLength(s);
    if (length > 255) length = 255;
    dst[0] = (u8)length;
    std::memcpy(dst + 1, s, length);
}

// The loop tests after copying, so the terminator is written too and dst needs length + 1 units.
// Going through u8 turns byte 0xE9 into 0x00E9 instead of a sign-extended value.
void ZephraString::StringToUnicode(u16* dst, const char* s) {
    do {
        *dst++ = (u8)*s;
    } while (*s++ != 0);
}

void ZephraString::UnicodeToString(char* dst, u32 size, const u16* src) {
    if (size == 0) return;
    u32 n = 0;
    // Only the low byte of a unit is looked at, so a unit such as 0x0100 ends the string just as
    // zero does.
    while ((u8)src[n] != 0 && n + 1 < size) {
        dst[n] = (char)(u8)src[n];
        n++;
    }
    dst[n] = 0;
}

void ZephraString::StringAttach(char* s, u32 size, const char* t) {
    // The bounded length means that a buffer without a terminator within size is left as it is.
    u32 length = (u32)strnlen(s, size);
    if (length < size) StringCopyZ(s + length, size - length, t);
}

// t has precedence and the end of s is cut. With size 8, s "world" and t "big ", room is 7, front
// 4 and keep 3, which gives "big wor".
void ZephraString::StringInsert(char* s, u32 size, const char* t) {
    if (s[0] == 0 || t[0] == 0 || size == 0) return;
    u32 room = size - 1;
    u32 front = StringLength(t);
    if (front > room) front = room;
    u32 keep = (u32)strnlen(s, room);
    if (keep > room - front) keep = room - front;
    // The old text has to move before t is copied over its start.
    std::memmove(s + front, s, keep);
    std::memcpy(s, t, front);
    s[front + keep] = 0;
}

s32 ZephraString::StringPrint(char* dst, u32 size, const char* format, ...) {
    if (size == 0) return 0;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(dst, size, format, args);
    va_end(args);
    if (n < 0) {
        dst[0] = 0;
        return 0;
    }
    // vsnprintf returns the length the full text would have had: 12 characters into size 8 give 7
    // here, the number really stored.
    return (u32)n < size ? n : (s32)(size - 1);
}

void ZephraString::StringClear(char* s) { s[0] = 0; }

u32 ZephraString::StringLength(const char* s) { return (u32)std::strlen(s); }

void ZephraString::StringCopyZ(char* dst, u32 size, const char* src) {
    if (size == 0) return;
    u32 n = 0;
    while (src[n] != 0 && n + 1 < size) {
        dst[n] = src[n];
        n++;
    }
    dst[n] = 0;
}

void ZephraString::StringCopy(char* dst, const char* src, u32 n) {
    u32 i = 0;
    for (; i < n && src[i] != 0; i++) dst[i] = src[i];
    for (; i < n; i++) dst[i] = 0;
}
