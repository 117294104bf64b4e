/*
 * Holds the unit description tables and moves them between memory and a fixed-size binary block.
 * Loading reads the block into a private buffer, converts its byte order, checks it, and only then
 * copies it over the global tables. Saving runs the other way through a buffer of its own and
 * checks no values. The sideways offset table is not part of the block and stays zero until its
 * own function fills it.
 */
#include "core/l_unit_description.h"

#include <memory>

#include "core/endian_convert.h"
#include "framework/zephra-file.h"

L_UNIT_GENERAL_DESCRIPTION_STRUCT L_UNIT_GENERAL_DESCRIPTION;
L_UNIT_DESCRIPTION_STRUCT L_UNIT_DESCRIPTION[L_UNIT_TYPE_COUNT];
u16 L_UNIT_GENERAL_MOVEMENT_SINUS_TABLE[L_UNIT_SINUS_ENTRIES];

namespace {

#pragma pack(push, 1)
struct UNIT_DESCRIPTION_FILE {
    L_UNIT_GENERAL_DESCRIPTION_STRUCT General;
    L_UNIT_DESCRIPTION_STRUCT Type[L_UNIT_TYPE_COUNT];
};
#pragma pack(pop)
static_assert(sizeof(UNIT_DESCRIPTION_FILE) == L_UNIT_DESCRIPTION_FILE_SIZE);

bool ValidAnimation(const X_ANIMATION& a) { return a.FrameCount >= 1 && a.FrameCount <= X_ANIMATION_MAX_FRAMES; }

bool ValidType(const L_UNIT_DESCRIPTION_STRUCT& d) {
    for (u32 r = 0; r < L_UNIT_ANIMATION_ROWS; r++) {
        for (u32 dir = 0; dir < L_UNIT_DIRECTIONS; dir++) {
            if (!ValidAnimation(d.Animation[r][dir])) return false;
        }
    }
    // HitChance divides by Defence, so zero must not pass. A step of 1 would shrink to 0 on a
    // diagonal, as 1 * 2 / 3 is 0 in whole numbers. With 10 attack frames the blow frame may be 0
    // to 9.
    return d.Defence >= 1 && d.StepPerTick >= 2 && d.BlowFrame < d.Animation[1][0].FrameCount;
}

bool ValidFile(const UNIT_DESCRIPTION_FILE& f) {
    for (u32 w = 0; w < L_UNIT_CARRIED_WARES; w++) {
        for (u32 dir = 0; dir < L_UNIT_DIRECTIONS; dir++) {
            if (!ValidAnimation(f.General.CarriedWare[w][dir])) return false;
        }
    }
    for (const L_UNIT_DESCRIPTION_STRUCT& d : f.Type) {
        if (!ValidType(d)) return false;
    }
    return true;
}

// sin(i × 3.1415926535 / 64) × 9 truncated, i = 0..63; fixed here so that every
// machine holds the same table whatever its libm.
constexpr u16 SINUS_TABLE[L_UNIT_SINUS_ENTRIES] = {
    0, 0, 0, 1, 1, 2, 2, 3, 3, 3, 4, 4, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8,
    9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 7, 7, 7, 6, 6, 6, 6, 5, 5, 5, 4, 4, 3, 3, 3, 2, 2, 1, 1, 0, 0};

}  // namespace

u32 L_UNIT_DESCRIPTION_LOAD(int* file) {
    // Counts the bytes from the current position to the end, so the block may follow other data
    // but nothing may follow it.
    if (!file || ZephraFile::FileSize(file) - ZephraFile::FilePoss(file) != (s32)L_UNIT_DESCRIPTION_FILE_SIZE) return 0;
    // Read and checked aside, so that a bad file leaves the tables of the last world.
    std::unique_ptr<UNIT_DESCRIPTION_FILE> read(new UNIT_DESCRIPTION_FILE());
    if (ZephraFile::FileRead(file, read.get(), (s32)sizeof(UNIT_DESCRIPTION_FILE), 0) !=
        (s32)sizeof(UNIT_DESCRIPTION_FILE))
        return 0;
    // The conversion must come before ValidFile, which compares multi-byte values in machine
    // order.
    EndianConvert_L_UNIT_GENERAL_DESCRIPTION_STRUCT(&read->General);
    for (L_UNIT_DESCRIPTION_STRUCT& d : read->Type) EndianConvert_L_UNIT_DESCRIPTION_STRUCT(&d);
    if (!ValidFile(*read)) return 0;
    L_UNIT_GENERAL_DESCRIPTION = read->General;
    for (u32 t = 0; t < L_UNIT_TYPE_COUNT; t++) L_UNIT_DESCRIPTION[t] = read->Type[t];
    return 1;
}

u32 L_UNIT_DESCRIPTION_SAVE(int* file) {
    if (!file) return 0;
    // Converted in a copy: the tables stay in use in machine order.
    std::unique_ptr<UNIT_DESCRIPTION_FILE> out(new UNIT_DESCRIPTION_FILE());
    out->General = L_UNIT_GENERAL_DESCRIPTION;
    EndianConvert_L_UNIT_GENERAL_DESCRIPTION_STRUCT(&out->General);
    for (u32 t = 0; t < L_UNIT_TYPE_COUNT; t++) {
        out->Type[t] = L_UNIT_DESCRIPTION[t];
        EndianConvert_L_UNIT_DESCRIPTION_STRUCT(&out->Type[t]);
    }
    return ZephraFile::FileWrite(file, out.get(), (s32)sizeof(UNIT_DESCRIPTION_FILE)) ==
           (s32)sizeof(UNIT_DESCRIPTION_FILE);
}

// The offset peaks halfway through a step: 128 remaining gives index 32 and 9 pixels.
void L_UNIT_GENERAL_CREATE_SINUS_TABLE() {
    for (u32 i = 0; i < L_UNIT_SINUS_ENTRIES; i++) L_UNIT_GENERAL_MOVEMENT_SINUS_TABLE[i] = SINUS_TABLE[i];
}
