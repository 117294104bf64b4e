/*
 * Walks a cursor forward through a byte buffer and reads numbers, words, file names and lines from
 * it. One search, Find, serves the Next methods, which move the cursor only on a hit. The Read
 * methods first go to the start of a number or word through StartNumber or StartWord, then consume
 * bytes until one no longer fits, so successive reads continue where the last one stopped.
 * Construct must run first, and the buffer must outlive the scanner.
 */
#include "core/parser.h"

#include "framework/zephra-string.h"

// The table has its own idea of some signs: '(' counts as white, ':' and '_' as letters, so "a_b:"
// is one label, colon included. NUL belongs to no class.
const u8 OstvaleCharType[128] = {
    // 0..31: NUL, then control codes (white)
    0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    // 32..63: blank  ! " # $ % & ' ( ) * + , - . /  0..9  : ; < = > ?
    4, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 0, 0, 0, 0, 0,
    // 64..95: @  A..Z  [ \ ] ^ _
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1,
    // 96..127: `  a..z  { | } ~ DEL
    0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};

u32 PARSER::StrLen(const char* s) { return ZephraString::StringLength(s); }

void PARSER::Construct(const char* buffer, u32 length) {
    Start = reinterpret_cast<const u8*>(buffer);
    Length = length;
    Pos = Start;
    SavedPos = Start;
}

template <typename Wanted>
const u8* PARSER::Find(Wanted wanted) const {
    // The match is tested before the NUL, so a search for NUL itself succeeds.
    for (const u8* p = Pos; p < End(); p++) {
        if (wanted(*p)) return p;
        if (*p == 0) return nullptr;
    }
    return nullptr;
}

const u8* PARSER::NextChar(char c) {
    const u8* p = Find([c](u8 b) { return b == (u8)c; });
    if (p) Pos = p;
    return p;
}

const u8* PARSER::NextAlpha() {
    const u8* p = Find(IsAlpha);
    if (p) Pos = p;
    return p;
}

const u8* PARSER::NextNum() {
    const u8* p = Find(IsNum);
    if (!p) return nullptr;
    // After "10" is read from "10-5", the next number is -5, not 5.
    if (p > Start && p[-1] == '-') p--;
    Pos = p;
    return p;
}

const u8* PARSER::NextAlNum() {
    const u8* p = Find(IsAlNum);
    if (p) Pos = p;
    return p;
}

const u8* PARSER::NextWhite() { return Find(IsWhite); }

bool PARSER::StartNumber(bool& negative) {
    SavedPos = Pos;
    if (!NextNum()) {
        Pos = SavedPos;
        return false;
    }
    negative = *Pos == '-';
    if (negative) Pos++;
    return true;
}

bool PARSER::StartWord() {
    SavedPos = Pos;
    if (NextAlNum()) return true;
    Pos = SavedPos;
    return false;
}

u32 PARSER::ReadNum(s32& v) {
    bool negative;
    if (!StartNumber(negative)) return 0;
    // Unsigned arithmetic: an overlong number wraps instead of overflowing.
    u32 value = 0;
    // The low four bits of a digit are its value: '7' is 0x37 and gives 7.
    for (; Pos < End() && IsNum(*Pos); Pos++) value = value * 10 + (*Pos & 15);
    v = (s32)(negative ? 0u - value : value);
    return 1;
}

u32 PARSER::ReadFloat(f32& f) {
    bool negative;
    if (!StartNumber(negative)) return 0;
    f32 value = 0.0f;
    f32 factor = 0.1f;
    bool fraction = false;
    // "-2.75" builds 2, then adds 7 * 0.1 and 5 * 0.01, and takes the sign last.
    for (; Pos < End() && (IsNum(*Pos) || *Pos == '.'); Pos++) {
        if (*Pos == '.') {
            fraction = true;
        } else if (!fraction) {
            value = value * 10.0f + (f32)(*Pos & 15);
        } else {
            value += (f32)(*Pos & 15) * factor;
            factor *= 0.1f;
        }
    }
    // An exponent ("e+003") is passed over and has no effect.
    if (Pos < End() && *Pos == 'e') Pos += (End() - Pos < 5) ? End() - Pos : 5;
    f = negative ? -value : value;
    return 1;
}

u32 PARSER::ReadRun(char* out, u32 size, bool filename) {
    if (!StartWord()) return 0;
    u32 n = 0;
    for (const u8* first = Pos; Pos < End(); Pos++) {
        u8 c = *Pos;
        bool taken = IsAlNum(c) || (filename && Pos > first && (c == '.' || c == '\\'));
        if (!taken) break;
        // Room is kept for the NUL: with size 4, "castle" is stored as "cas", yet the cursor ends
        // behind the 'e'.
        if (n + 1 < size) out[n++] = (char)c;
    }
    if (size) out[n] = 0;
    return 1;
}

u32 PARSER::ReadLabel(char* out, u32 size) { return ReadRun(out, size, false); }

u32 PARSER::ReadFilename(char* out, u32 size) { return ReadRun(out, size, true); }

u32 PARSER::ReadLine(char* out, u32 size) {
    if (!StartWord()) return 0;
    u32 n = 0;
    // The line end is not consumed; the next read skips it while looking for its own start.
    for (; Pos < End() && *Pos != 13 && *Pos != 10 && *Pos != 0; Pos++)
        if (n + 1 < size) out[n++] = (char)*Pos;
    if (size) out[n] = 0;
    return 1;
}

u32 PARSER::StepForward() {
    if (Pos >= End()) return 0;
    Pos++;
    return 1;
}

u32 PARSER::StepBackward() {
    if (Pos <= Start) return 0;
    Pos--;
    return 1;
}

u32 PARSER::GotoString(const char* s) {
    u32 n = StrLen(s);
    // A hit at the cursor counts too, so finding a second occurrence needs a StepForward first.
    for (const u8* p = Pos; p + n <= End(); p++) {
        u32 i = 0;
        while (i < n && p[i] == (u8)s[i]) i++;
        if (i == n) {
            Pos = p;
            return 1;
        }
        // The text ends at its first NUL.
        if (*p == 0) return 0;
    }
    return 0;
}
