#include "core/sys_sound_object.h"

void SYS_SOUND_OBJECT::Clear() {
    *this = SYS_SOUND_OBJECT{};
    Volume = 100;
    Wave = SYS_SOUND_NO_WAVE;
}

s32 SYS_SOUND_OBJECT::GetRealVolume() {
    const u32 stored = Volume;
    if (stored == 0) Volume = 1;
    // Clamped before anything is reckoned with it: a bank's volume far past 100 would
    // otherwise give a value no negation of it survives.
    const u32 v = stored > SYS_SOUND_FULL_VOLUME ? SYS_SOUND_FULL_VOLUME : stored;
    const f64 quiet = (f64)(SYS_SOUND_FULL_VOLUME - v);
    return (s32)(-(quiet * quiet / 2.5));
}
