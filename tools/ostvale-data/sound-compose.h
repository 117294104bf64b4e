// Music and sound composed for the sample data set.
#pragma once
#include <vector>

#include "framework/zephra-types.h"

// The intro theme: a short medieval tune (mono, 16-bit samples at the given rate),
// the same samples on every run.
std::vector<s16> ComposeIntroTheme(u32 rate, u32 milliseconds);

// A wooden click: a tap of noise and a knock ringing at hz that dies within the
// given time (mono, 16-bit samples at the given rate), the same samples on every run.
std::vector<s16> ComposeWoodClick(u32 rate, double hz, u32 milliseconds);

// An alarm call of the town: a war horn's notes (kind 0), the town bell struck (kind 1)
// or a hand bell rung fast (kind 2); variant 0 or 1 of each. Mono, 16-bit samples at the
// given rate, the same samples on every run.
std::vector<s16> ComposeAlarmCall(u32 rate, u32 kind, u32 variant);

// A herald's call for a briefing: a drum roll that swells, a fanfare on a natural horn
// (variant picks the call and its key) and a last beat of the drum (mono, 16-bit samples at
// the given rate), the same samples on every run.
std::vector<s16> ComposeHeraldCall(u32 rate, u32 variant);

// A complete PCM WAV file image of the given samples: mono, 8-bit when bits is 8,
// else 16-bit; an odd data chunk is followed by its pad byte.
std::vector<u8> MakePcmWav(const std::vector<s16>& samples, u32 rate, u8 bits);
