// Small tools shared by the painters of the sample data's world pictures: a fixed
// scatter, smooth noise that repeats at a given period (so that tiles join themselves),
// ordered dithering into the game palette's ramps, and the nearest drawable colour of
// the design palette. The same output on every run.
#pragma once
#include "framework/zephra-types.h"
#include "tools/ostvale-data/game-palette.h"

namespace Paint {

// 0 .. 2^32 - 1 from integer coordinates and a salt.
u32 Hash(s32 x, s32 y, u32 salt);
// 0 .. 1.
f32 Random(s32 x, s32 y, u32 salt);
// Smooth value noise 0 .. 1 on a lattice of cell texels that repeats every period texels
// (period a multiple of cell).
f32 Noise(f32 x, f32 y, s32 cell, s32 period, u32 salt);
// Octaves of Noise, cells halving from cell down to 2, weights halving; 0 .. 1.
f32 Fractal(f32 x, f32 y, s32 cell, s32 period, u32 salt);
// The 4 x 4 ordered-dither threshold at a texel, -0.5 .. 0.5.
f32 Bayer(s32 x, s32 y);
// The ramp's shade for a brightness 0 .. 1, dithered at the texel.
u8 Shade(const GamePal::Ramp& ramp, f32 brightness, s32 x, s32 y);

// The design palette (brightness level 1).
const u8* Design();
// Entries the world's pictures never take for a colour of their own: 0, 255, the owner
// and player shades, the cycling ranges and the minimap colours.
bool Reserved(u32 index);
// The nearest entry that is not reserved.
u8 Nearest(f32 red, f32 green, f32 blue);

}  // namespace Paint
