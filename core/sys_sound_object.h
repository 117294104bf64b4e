// One sound object of the sound bank: which wave plays, and how loud.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

constexpr u16 SYS_SOUND_NO_WAVE = 0xFFFF;
// The loudest volume percent the mixer takes; a bank's louder volumes are taken as this.
constexpr u32 SYS_SOUND_FULL_VOLUME = 100;

#pragma pack(push, 1)
// Little-endian in the bank; 26 bytes.
struct SYS_SOUND_OBJECT {
    u32 Reserved0;
    u32 Volume;        // percent; positional sounds take its low 16 bits as signed
    u32 Reserved8;
    u32 RandomVolume;  // non-zero: positional plays vary the volume by the spread
    u16 Reserved16;
    u16 RandomSpread;
    u32 Reserved20;
    u16 Wave;          // the bank's wave slot; SYS_SOUND_NO_WAVE: a free object

    // Volume 100, no wave, every other field 0.
    void Clear();
    // 0 at volume 100 (or above: no more than the mixer's full volume is taken), else
    // -((100 - volume)^2 / 2.5) truncated, -4000 at the quietest; a stored volume of 0
    // becomes 1 (the result is still that of 0).
    s32 GetRealVolume();
};
#pragma pack(pop)

static_assert(sizeof(SYS_SOUND_OBJECT) == 26);
static_assert(offsetof(SYS_SOUND_OBJECT, Volume) == 4);
static_assert(offsetof(SYS_SOUND_OBJECT, RandomVolume) == 12);
static_assert(offsetof(SYS_SOUND_OBJECT, RandomSpread) == 18);
static_assert(offsetof(SYS_SOUND_OBJECT, Reserved20) == 20);
static_assert(offsetof(SYS_SOUND_OBJECT, Wave) == 24);
