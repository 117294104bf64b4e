/*
 * Keeps the map-element table in memory and moves it to and from its file as one block of records.
 * Loading and saving both work on a local copy, so the shared table changes only after a whole
 * load has passed its checks.
 */
#include "core/x_mapelement.h"

#include <cstring>

#include "core/endian_convert.h"
#include "framework/zephra-file.h"

X_MAPELEMENT_STRUCT X_MAPELEMENTS[X_MAPELEMENT_COUNT];

const X_MAPELEMENT_STRUCT* X_MAPELEMENT_Get(u8 element) {
    return element < X_MAPELEMENT_COUNT ? &X_MAPELEMENTS[element] : nullptr;
}

u32 X_MAPELEMENT_LOAD(int* file) {
    X_MAPELEMENT_STRUCT read[X_MAPELEMENT_COUNT];
    if (ZephraFile::FileRead(file, read, (s32)X_MAPELEMENT_FILE_SIZE, 0) != (s32)X_MAPELEMENT_FILE_SIZE) return 0;
    for (X_MAPELEMENT_STRUCT& e : read) {
        // Converted first, because the frame count is compared as a native number.
        EndianConvert_X_MAPELEMENT_STRUCT(&e);
        // The frames are played by number; more than the record holds would read past it.
        if (e.Animation.FrameCount > X_ANIMATION_MAX_FRAMES) return 0;
    }
    std::memcpy(X_MAPELEMENTS, read, sizeof(read));
    return 1;
}

u32 X_MAPELEMENT_SAVE(int* file) {
    X_MAPELEMENT_STRUCT stored[X_MAPELEMENT_COUNT];
    std::memcpy(stored, X_MAPELEMENTS, sizeof(stored));
    // Converting the copy leaves the live table in native order.
    for (X_MAPELEMENT_STRUCT& e : stored) EndianConvert_X_MAPELEMENT_STRUCT(&e);
    return ZephraFile::FileWrite(file, stored, (s32)X_MAPELEMENT_FILE_SIZE) == (s32)X_MAPELEMENT_FILE_SIZE ? 1 : 0;
}
