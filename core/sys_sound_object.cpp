#include "core/sys_sound_object.h"

void SYS_SOUND_OBJECT::Clear() {
    *this = SYS_SOUND_OBJECT{};
    Volume = 100;
    Wave = SYS_SOUND_NO_WAVE;
}

s32 SYS_SOUND_OBJECT::GetRealVolume() {
    const u32 v = Volume;
    if (v == 0) Volume = 1;
    if (v == 100) return 0;
    const f64 quiet = 100.0 - (f64)v;
    const f64 real = -(quiet * quiet / 2.5);
    // A bank's volume far from 0..100 gives the quietest value there is.
    return real < -2147483648.0 ? -2147483647 - 1 : (s32)real;
}
