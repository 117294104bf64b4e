/*
 * Fills the table of save names and moves it to and from disk as one raw block, so the layout of
 * Name is the file format.
 */
#include "core/save_name_list.h"

#include "framework/zephra-file.h"
#include "framework/zephra-string.h"

void SAVE_NAME_LIST::SetDefaults(const char* normal, const char* automatic) {
    for (u32 slot = 0; slot < SAVE_NAME_SLOTS; slot++) {
        const char* name = slot == SAVE_NAME_AUTOMATIC_SLOT ? automatic : normal;
        ZephraString::StringCopyZ(Name[slot], SAVE_NAME_SIZE, name ? name : "");
    }
}

u32 SAVE_NAME_LIST::Read(const char* path) {
    int* file = ZephraFile::FileOpen(path, ZEPFILE_READ);
    if (!file) return 0;
    ZephraFile::FileRead(file, Name, sizeof Name, 0);
    ZephraFile::FileClose(file);
    // Bytes from a file may lack a NUL, and this keeps each name a valid string.
    for (char* name : Name) name[SAVE_NAME_SIZE - 1] = 0;
    return 1;
}

u32 SAVE_NAME_LIST::Write(const char* path) const {
    int* file = ZephraFile::FileOpen(path, ZEPFILE_WRITE);
    if (!file) return 0;
    const s32 written = ZephraFile::FileWrite(file, Name, sizeof Name);
    ZephraFile::FileClose(file);
    // A partial write counts as failure.
    return written == (s32)sizeof Name ? 1 : 0;
}
