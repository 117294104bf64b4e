// IFF ILBM pictures of the 8-bit chunky kind ("FORM" of type "PBM "), written from first
// principles: BMHD, CMAP (256 colours) and BODY, in that order; rows padded to an even
// length, raw or coded with ByteRun1.
#pragma once
#include <vector>

#include "framework/zephra-types.h"

struct IlbmPicture {
    u16 Width = 0;
    u16 Height = 0;
    std::vector<u8> Pixels;  // rows top to bottom
    u8 Palette[768] = {};    // red, green, blue
};

std::vector<u8> IlbmImage(const IlbmPicture& picture, bool compressed);
// One row of bytes coded with ByteRun1: literal runs of up to 128 bytes, repeats of 3 to 128.
std::vector<u8> ByteRun1(const std::vector<u8>& row);
