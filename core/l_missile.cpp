/*
 * Advances one flight by a step, lifting it with an arc table that must be filled beforehand.
 */
#include "core/l_missile.h"

u32 L_MISSILE_SQUAREROOTS[L_MISSILE_ARC_ENTRIES];

void L_MISSILE::WorkOnMissile() {
    const s32 s = ++Step;
    const s32 n = Steps;
    x = StartX + Dx * s / n;
    const s32 arc = (s32)(L_MISSILE_SQUAREROOTS[s * 511 / n] * (u32)n) >> 8;
    y = StartY + Dy * s / n - arc;
    Frame = (u8)(5 * s / (n + 1));
}
