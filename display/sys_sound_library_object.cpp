/*
 * Holds one sound library entry in memory and moves it to and from a little-endian record.
 * Keywords live in fixed places, gaps allowed, while the description is a heap copy that the
 * object frees. ReadFromFile gathers a whole record in locals before it changes the entry; Load
 * clears the entry first and then uses it. Copies go through CopyTo, which gives the target a
 * description of its own.
 */
#include "display/sys_sound_library_object.h"

#include <cstring>

#include "core/endian_convert.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"

namespace {

// The heap copy of the first length characters of a text, NUL-terminated.
char* CopyText(const char* text, u32 length) {
    char* copy = (char*)ZephraMemory::AllocMemory(length + 1, 0);
    if (copy) std::memcpy(copy, text, length);
    return copy;
}

}  // namespace

SYS_SOUND_LIBRARY_OBJECT::SYS_SOUND_LIBRARY_OBJECT() { Clear(); }

SYS_SOUND_LIBRARY_OBJECT::SYS_SOUND_LIBRARY_OBJECT(const SYS_SOUND_LIBRARY_OBJECT& other) {
    Clear();
    other.CopyTo(this);
}

SYS_SOUND_LIBRARY_OBJECT::~SYS_SOUND_LIBRARY_OBJECT() { ZephraMemory::FreeMemory(Description); }

void SYS_SOUND_LIBRARY_OBJECT::Clear() {
    Sound.Clear();
    ZephraMemory::FreeMemory(Description);
    Description = nullptr;
    // The array's initialiser leaves zeros, and 0 is a valid keyword, so the free mark must be
    // written into each place.
    for (u16& k : Keyword) k = SYS_SOUND_LIBRARY_NO_KEYWORD;
}

u32 SYS_SOUND_LIBRARY_OBJECT::AddKeyword(u16 keyword) {
    // The whole array is searched first because removals leave gaps: with 5, free, 9, adding 9
    // would otherwise land in the middle place as well.
    if (keyword == SYS_SOUND_LIBRARY_NO_KEYWORD || HasKeyword(keyword)) return 0;
    for (u16& k : Keyword) {
        if (k != SYS_SOUND_LIBRARY_NO_KEYWORD) continue;
        k = keyword;
        return 1;
    }
    return 0;
}

void SYS_SOUND_LIBRARY_OBJECT::RemoveKeyword(u16 keyword) {
    if (keyword == SYS_SOUND_LIBRARY_NO_KEYWORD) return;
    for (u16& k : Keyword) {
        if (k != keyword) continue;
        k = SYS_SOUND_LIBRARY_NO_KEYWORD;
        return;
    }
}

u32 SYS_SOUND_LIBRARY_OBJECT::HasKeyword(u16 keyword) const {
    if (keyword == SYS_SOUND_LIBRARY_NO_KEYWORD) return 0;
    for (u16 k : Keyword)
        if (k == keyword) return 1;
    return 0;
}

u32 SYS_SOUND_LIBRARY_OBJECT::HasAnyKeyword() const {
    for (u16 k : Keyword)
        if (k != SYS_SOUND_LIBRARY_NO_KEYWORD) return 1;
    return 0;
}

// The old text is freed before the new one is copied, so text must not point into this entry's own
// Description.
void SYS_SOUND_LIBRARY_OBJECT::SetDescription(const char* text) {
    ZephraMemory::FreeMemory(Description);
    Description = text && *text ? CopyText(text, (u32)std::strlen(text)) : nullptr;
}

u32 SYS_SOUND_LIBRARY_OBJECT::ReadFromFile(int* file) {
    if (!file) return 0;
    u8 head[sizeof(SYS_SOUND_OBJECT) + 2 * SYS_SOUND_LIBRARY_KEYWORDS];
    if (ZephraFile::FileRead(file, head, (s32)sizeof head, 0) != (s32)sizeof head) return 0;
    // The description up to its NUL; what lies past the characters kept is passed over,
    // so that the file stands at the next entry.
    char text[SYS_SOUND_LIBRARY_DESCRIPTION + 1] = {};
    u32 length = 0;
    for (;;) {
        char c = 0;
        if (ZephraFile::FileRead(file, &c, 1, 0) != 1) return 0;
        if (c == 0) break;
        if (length < SYS_SOUND_LIBRARY_DESCRIPTION) text[length++] = c;
    }
    char* description = nullptr;
    if (length) {
        description = CopyText(text, length);
        if (!description) return 0;
    }
    // No step from here on returns 0, so the entry is replaced whole or not at all. Sound arrives
    // in file order and is converted in place.
    std::memcpy(&Sound, head, sizeof Sound);
    EndianConvert_SYS_SOUND_OBJECT(&Sound);
    for (u32 i = 0; i < SYS_SOUND_LIBRARY_KEYWORDS; i++)
        Keyword[i] = ZephraEndian::GetWordLSB(head + sizeof(SYS_SOUND_OBJECT) + 2 * i);
    ZephraMemory::FreeMemory(Description);
    Description = description;
    return 1;
}

u32 SYS_SOUND_LIBRARY_OBJECT::Save(int* file) const {
    if (!file) return 0;
    // Converted in a copy, as Sound itself must stay in the machine's order.
    SYS_SOUND_OBJECT sound = Sound;
    EndianConvert_SYS_SOUND_OBJECT(&sound);
    u32 ok = ZephraFile::FileWrite(file, &sound, (s32)sizeof sound) == (s32)sizeof sound;
    // A failed write does not stop the later ones; ok only remembers it.
    for (u16 k : Keyword) ok &= ZephraEndian::FileWriteWordLSB(file, k) == 2;
    u32 length = Description ? (u32)std::strlen(Description) : 0;
    if (length > SYS_SOUND_LIBRARY_DESCRIPTION) length = SYS_SOUND_LIBRARY_DESCRIPTION;
    if (length) ok &= ZephraFile::FileWrite(file, Description, (s32)length) == (s32)length;
    ok &= ZephraFile::FileWriteByte(file, 0) == 1;
    return ok;
}

u32 SYS_SOUND_LIBRARY_OBJECT::Load(int* file) {
    Clear();
    return ReadFromFile(file);
}

void SYS_SOUND_LIBRARY_OBJECT::CopyTo(SYS_SOUND_LIBRARY_OBJECT* target) const {
    // Copying onto itself would free the description and then read it.
    if (!target || target == this) return;
    target->Sound = Sound;
    std::memcpy(target->Keyword, Keyword, sizeof Keyword);
    target->SetDescription(Description);
}
