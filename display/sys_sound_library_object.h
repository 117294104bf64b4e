// An entry of the sound library, the bank's editing side: a sound object with the keywords
// it is found by and a description. The game itself never reads one.
//
// Entry record (little-endian): the 26-byte sound object, 12 u16 keywords (0xFFFF a free
// place), then the description and its terminating NUL; a reader keeps at most
// SYS_SOUND_LIBRARY_DESCRIPTION characters of it.
#pragma once
#include "core/sys_sound_object.h"
#include "framework/zephra-types.h"

constexpr u32 SYS_SOUND_LIBRARY_KEYWORDS = 12;
constexpr u16 SYS_SOUND_LIBRARY_NO_KEYWORD = 0xFFFF;
constexpr u32 SYS_SOUND_LIBRARY_DESCRIPTION = 499;

class SYS_SOUND_LIBRARY_OBJECT {
public:
    SYS_SOUND_OBJECT Sound = {};
    char* Description = nullptr;  // owned; null for none
    u16 Keyword[SYS_SOUND_LIBRARY_KEYWORDS] = {};

    SYS_SOUND_LIBRARY_OBJECT();
    SYS_SOUND_LIBRARY_OBJECT(const SYS_SOUND_LIBRARY_OBJECT& other);
    SYS_SOUND_LIBRARY_OBJECT& operator=(const SYS_SOUND_LIBRARY_OBJECT&) = delete;
    ~SYS_SOUND_LIBRARY_OBJECT();

    // A cleared sound object, no keywords, no description.
    void Clear();

    // Stored in the first free place; 0 when it is there already, no place is free, or it
    // is the mark of a free place.
    u32 AddKeyword(u16 keyword);
    // The first place holding it becomes free.
    void RemoveKeyword(u16 keyword);
    u32 HasKeyword(u16 keyword) const;
    // 1 when any place holds a keyword.
    u32 HasAnyKeyword() const;
    // A copy of a non-empty text; an empty or null one leaves no description.
    void SetDescription(const char* text);

    // The entry at the file's position in place of this one's: 1 when read whole; else 0,
    // this entry as it was, and the file's position undefined.
    u32 ReadFromFile(int* file);
    // The entry record; 0 when not every byte was written. A description longer than a
    // reader keeps is written as far as it keeps it, so that what is saved reads back alike.
    u32 Save(int* file) const;
    // Cleared first, then read; 0, and this entry empty, when it cannot be read whole.
    u32 Load(int* file);
    // The target becomes a copy of this entry, its description an own copy.
    void CopyTo(SYS_SOUND_LIBRARY_OBJECT* target) const;
};
