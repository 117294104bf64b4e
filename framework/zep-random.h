// The RANMAR generator (Marsaglia-Zaman), in IEEE single precision.
#pragma once
#include "zephra-types.h"

struct ZepRandom {
    f32 u[97];
    f32 c;
    f32 cd;
    f32 cm;
    s32 i97;
    s32 j97;

    void Seed(s32 seed);  // folds the seed into 0..32000 first
    // The generator's own seeding by its two numbers; Seed(s) uses ij = s, kl = 32000 - s.
    void SeedPair(s32 ij, s32 kl);
    f32 RanMar();  // one step, a value in [0, 1)
};
