// Music and sound composed for the sample data set.
#pragma once
#include <vector>

#include "framework/zephra-types.h"

// The intro theme: a short medieval tune (mono, 16-bit samples at the given rate).
std::vector<s16> ComposeIntroTheme(u32 rate, u32 milliseconds);

// A complete PCM WAV file image (mono, 8- or 16-bit) of the given samples.
std::vector<u8> MakePcmWav(const std::vector<s16>& samples, u32 rate, u8 bits);
