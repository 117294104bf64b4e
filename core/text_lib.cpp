/*
 * Loads, holds and writes back a table of string offsets together with the block they point into.
 * ReadfromFile checks the sizes, has Construct make an empty table, then fills the table and the
 * block; GetString resolves an id through both. Construct and ReadfromFile begin with Destruct, so
 * one object can be loaded repeatedly. The credits buffer lies outside the objects and outlives
 * them.
 */
#include "core/text_lib.h"

#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"

char NewCredits[3000];

namespace {

// Headings end in a colon, '|' breaks a line, an empty line parts the sections.
constexpr char CreditsText[] =
    "OSTVALE||"
    "GAME DESIGN:|Aldric of Northmarch|Wenna Stillbrook||"
    "PROGRAMMING:|Master Corvin Hale|Isolde Farrow|Brother Tam||"
    "GRAPHICS:|Elowen Ashgrove|Piers the Limner|Rowan Kettleby||"
    "MUSIC AND SOUND:|Fenna Lutewright|Oswin Bellhollow||"
    "MISSIONS:|Gareth Millward|Hilde of Larkvane||"
    "VOICES:|The Players of|the Tallowin Guildhall||"
    "TESTING:|The Watch of|Ostvale Keep||"
    "Our thanks to every|serf, builder and|soldier who raised|the realm with us.";
// sizeof counts the terminating 0, so the whole text fits with its end.
static_assert(sizeof(CreditsText) <= sizeof(NewCredits));

}  // namespace

TEXT_LIB::TEXT_LIB(const char* name) {
    int* file = ZephraFile::FileOpen(name, ZEPFILE_READ);
    if (!file) return;
    ReadfromFile(file);
    ZephraFile::FileClose(file);
}

void TEXT_LIB::Construct(u16 count) {
    Destruct();
    ZephraString::StringCopyZ(NewCredits, sizeof(NewCredits), CreditsText);
    if (count == 0) return;
    Offsets = static_cast<u16*>(ZephraMemory::AllocMemory(count * 2u, 0));
    if (!Offsets) return;
    // Set only once the table exists, so after a failed allocation GetString refuses every id.
    EntryCount = count;
    for (u32 i = 0; i < count; i++) Offsets[i] = TEXT_LIB_NO_STRING;
}

u32 TEXT_LIB::ReadfromFile(int* file) {
    Destruct();
    s32 position = ZephraFile::FilePoss(file);
    if (position < 0) return 0;
    u32 available = (u32)(ZephraFile::FileSize(file) - position);
    if (available < 6) return 0;
    u16 count = ZephraEndian::FileReadWordLSB(file);
    // Count and size take the 6 bytes checked above. With count 3 and size 10, another 16 must
    // follow, so 22 in all; the u64 sum cannot wrap for a huge size.
    u32 size = ZephraEndian::FileReadLongLSB(file);
    // The table and the block must lie inside the file before anything is allocated.
    if ((u64)count * 2 + size > available - 6) return 0;
    Construct(count);
    if (count != 0 && !Offsets) return 0;
    ZephraEndian::FileReadWordArrayLSB(file, Offsets, count);
    if (size == 0) return 1;
    Block = static_cast<u8*>(ZephraMemory::AllocMemory(size + 1, 0));
    if (!Block || ZephraFile::FileRead(file, Block, (s32)size, 0) != (s32)size) {
        Destruct();
        return 0;
    }
    // BlockSize stays 0 until the block is read whole, since GetString trusts it as the bound for
    // offsets.
    BlockSize = size;
    return 1;
}

u32 TEXT_LIB::WriteToFile(int* file) const {
    if (!ZephraFile::ValidFile(file)) return 0;
    // The fields go out in the order ReadfromFile takes them: count, size, offsets, block.
    ZephraEndian::FileWriteWordLSB(file, EntryCount);
    ZephraEndian::FileWriteLongLSB(file, BlockSize);
    ZephraEndian::FileWriteWordArrayLSB(file, Offsets, EntryCount);
    if (BlockSize != 0) ZephraFile::FileWrite(file, Block, (s32)BlockSize);
    // Bytes still in the write collector are reported by the caller's FileClose.
    return ZephraFile::FileError(file) ? 0 : 1;
}

const char* TEXT_LIB::GetString(u16 id) const {
    if (id >= EntryCount) return nullptr;
    u16 offset = Offsets[id];
    if (offset == TEXT_LIB_NO_STRING || offset >= BlockSize) return nullptr;
    // Tested after the offset, so the credits appear only when entry 200 has a string inside the
    // block; that string itself is not shown.
    if (id == TEXT_LIB_CREDITS_ID) return NewCredits;
    return reinterpret_cast<const char*>(Block + offset);
}

void TEXT_LIB::Destruct() {
    ZephraMemory::FreeMemory(Offsets);
    ZephraMemory::FreeMemory(Block);
    // Dropping the pointers after freeing lets Destruct run again without freeing the same buffers
    // twice.
    Clear();
}

void TEXT_LIB::Clear() {
    EntryCount = 0;
    BlockSize = 0;
    Offsets = nullptr;
    Block = nullptr;
}
