// Text scanner: a forward cursor over a text buffer in memory, for the settings
// file and the mission scripts. It never allocates, never owns the buffer and
// looks only at the bytes from start to start + length - 1: loaded files carry
// no terminator.
#pragma once
#include "framework/zephra-types.h"

// Byte classes, indexed by (byte & 127): 1 letter, 2 digit, 4 white.
extern const u8 OstvaleCharType[128];

class PARSER {
public:
    static u8 IsAlpha(u8 c) { return OstvaleCharType[c & 127] & 1; }
    static u8 IsNum(u8 c) { return OstvaleCharType[c & 127] & 2; }
    static u8 IsWhite(u8 c) { return OstvaleCharType[c & 127] & 4; }
    static u8 IsAlNum(u8 c) { return OstvaleCharType[c & 127] & 3; }
    static u32 StrLen(const char* s);

    void Construct(const char* buffer, u32 length);

    // Moves to the next byte equal to c, or of the class; the current byte counts.
    // Null, and the position unchanged, when a NUL or the end comes first.
    const u8* NextChar(char c);
    const u8* NextAlpha();
    // A '-' directly before the digit belongs to the number: the position is the '-'.
    const u8* NextNum();
    const u8* NextAlNum();
    // Finds the next white byte without moving.
    const u8* NextWhite();

    // Reads return 0 and leave the position and the destination alone when nothing
    // is found. Text destinations take their capacity: a longer run is passed over
    // in full and cut to size - 1 characters.
    u32 ReadNum(s32& v);
    u32 ReadFloat(f32& f);
    u32 ReadLabel(char* out, u32 size);
    u32 ReadFilename(char* out, u32 size);
    u32 ReadLine(char* out, u32 size);

    u32 StepForward();
    u32 StepBackward();
    // Moves to the next exact occurrence of s before a NUL or the end.
    u32 GotoString(const char* s);

    const u8* Position() const { return Pos; }

private:
    const u8* Pos = nullptr;
    const u8* SavedPos = nullptr;
    // Moves to the next number (past its sign) or word; false, position kept, when none follows.
    bool StartNumber(bool& negative);
    bool StartWord();
    const u8* Start = nullptr;
    u32 Length = 0;

    const u8* End() const { return Start + Length; }
    // The next byte from the position for which wanted holds, or null.
    template <typename Wanted>
    const u8* Find(Wanted wanted) const;
    u32 ReadRun(char* out, u32 size, bool filename);
};
