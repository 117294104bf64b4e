/*
 * Owns a table of heap-allocated sprites and moves it to and from a file. Construct and
 * ReadfromFile both begin by freeing what is held, and Count stays 0 whenever there is no table,
 * so the loops and slot tests bounded by it never index a null pointer.
 */
#include "core/bob_resource.h"

#include "core/gfx_bob.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"

BOB_RESOURCE::BOB_RESOURCE(const char* fileName) {
    int* file = ZephraFile::FileOpen(fileName, ZEPFILE_READ);
    if (!file) return;
    ReadfromFile(file);
    ZephraFile::FileClose(file);
}

// The size is worked out in 64 bits because the allocator takes 32: with 8-byte pointers,
// 0x20000000 slots would wrap to 0 bytes.
void BOB_RESOURCE::Construct(u32 count) {
    Destruct();
    u64 bytes = (u64)count * sizeof(GFX_BOB*);
    if (!count || bytes > 0xFFFFFFFFu) return;
    Table = (GFX_BOB**)ZephraMemory::AllocMemory((u32)bytes, 0);
    if (Table) Count = count;
}

void BOB_RESOURCE::Destruct() {
    for (u32 i = 0; i < Count; i++) {
        if (!Table[i]) continue;
        Table[i]->Destruct();
        delete Table[i];
    }
    if (Table) ZephraMemory::FreeMemory(Table);
    // Resetting the fields makes a repeated call harmless, as when the destructor follows an
    // explicit Destruct.
    Clear();
}

void BOB_RESOURCE::Clear() {
    Table = nullptr;
    Count = 0;
}

u32 BOB_RESOURCE::AddBob(u32 slot, const GFX_BOB* source) {
    if (!source || slot >= Count || Table[slot]) return 0;
    GFX_BOB* bob = new GFX_BOB();
    bob->Construct(source->Width, source->Height, source->Pixels);
    bob->SetHotShot(source->GetHotShot());
    Table[slot] = bob;
    return 1;
}

GFX_BOB* BOB_RESOURCE::GetBob(u32 slot) const { return slot < Count ? Table[slot] : nullptr; }

// Three slots with only the middle one filled give the count 3, the bytes 0 1 0, then one record.
u32 BOB_RESOURCE::WriteToFile(int* file) const {
    if (!file || ZephraEndian::FileWriteLongLSB(file, Count) != 4) return 0;
    for (u32 i = 0; i < Count; i++)
        if (ZephraFile::FileWriteByte(file, Table[i] ? 1 : 0) != 1) return 0;
    for (u32 i = 0; i < Count; i++)
        if (Table[i] && !Table[i]->WriteToFile(file)) return 0;
    return 1;
}

u32 BOB_RESOURCE::ReadfromFile(int* file) {
    Destruct();
    u8 head[4];
    if (!file || ZephraFile::FileRead(file, head, 4, 0) != 4) return 0;
    u32 count = ZephraEndian::GetLongLSB(head);
    // Every slot takes a presence byte, so a count past the file is no resource at all.
    s64 left = (s64)ZephraFile::FileSize(file) - ZephraFile::FilePoss(file);
    // A count of zero is a valid empty resource and returns 1; with 96 bytes left, a count of 97
    // returns 0.
    if (!count || (s64)count > left) return count == 0;
    u8* present = (u8*)ZephraMemory::AllocMemory(count, 0);
    if (!present) return 0;
    Construct(count);
    u32 ok = Table && ZephraFile::FileRead(file, present, (s32)count, 0) == (s32)count;
    for (u32 i = 0; ok && i < count; i++) {
        if (!present[i]) continue;
        GFX_BOB* bob = new GFX_BOB();
        ok = bob->ReadfromFile(file);
        // A sprite enters the table only once read whole; a failed one is deleted here and ends
        // the loop through ok.
        if (ok) {
            Table[i] = bob;
        } else {
            delete bob;
        }
    }
    ZephraMemory::FreeMemory(present);
    return ok;
}
