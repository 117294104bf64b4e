// File images of the framework's picture and movie formats, written from first
// principles (not through the framework's own writers), for the sample data and
// for the readers' tests.
#pragma once
#include <vector>

#include "framework/zephra-types.h"

// An 8-bit palette picture: rows top to bottom, 256 x (red, green, blue).
struct IndexedPicture {
    u16 Width = 0;
    u16 Height = 0;
    std::vector<u8> Pixels;
    u8 Palette[768] = {};
};

// A true-colour picture: rows top to bottom, Bytes per pixel (3: red, green, blue; 4: as stored).
struct TrueColourPicture {
    u16 Width = 0;
    u16 Height = 0;
    u8 Bytes = 3;
    std::vector<u8> Pixels;
};

// Uncompressed colour-mapped TGA (256 x 24-bit colour map), rows bottom to top.
std::vector<u8> TgaImage(const IndexedPicture& picture);
// Uncompressed true-colour TGA of 24 bits (blue, green, red) or 32 bits.
std::vector<u8> TgaImage(const TrueColourPicture& picture);
// 8-bit BMP with its 256-entry table, rows bottom to top and unpadded.
std::vector<u8> BmpImage(const IndexedPicture& picture);
// PCX version 5, 8 bits, run-length coded rows padded to an even length, palette in the last 768 bytes.
std::vector<u8> PcxImage(const IndexedPicture& picture);
// ZPP of an 8-bit picture with its palette; run-tag coded when that is smaller.
std::vector<u8> ZppImage(const IndexedPicture& picture);
// ZPP of a 24-bit picture; zlib coded when that is smaller.
std::vector<u8> ZppImage(const TrueColourPicture& picture);

// ZEPA movie: a header with an optional soundtrack, then frame records.
class ZepaBuilder {
public:
    ZepaBuilder(s16 width, s16 height, u32 frame_time, const std::vector<u8>& wav);

    // A frame of the given stored type (2..7 packed, anything else raw); key types
    // 2, 4 and 6 store the picture, the others its XOR with the previous picture.
    // palette: 768 bytes shown with the frame, or null. False when the packer
    // cannot code this frame in the type asked for.
    bool AddFrame(const std::vector<u8>& picture, const u8* palette, u8 type);
    // The smallest coding of the frame: a key frame when key is set, else a delta.
    void AddBestFrame(const std::vector<u8>& picture, const u8* palette, bool key);
    // A record without a frame (it shows nothing but still counts).
    void AddEmptyRecord(const u8* palette);

    u16 FrameCount() const { return Count; }
    std::vector<u8> Bytes() const;

private:
    std::vector<u8> Body;
    std::vector<u8> Previous;
    s16 Width;
    s16 Height;
    u32 FrameTime;
    std::vector<u8> Wav;
    u16 Count = 0;

    bool Code(const std::vector<u8>& picture, u8 type, std::vector<u8>& data) const;
    void PutPalette(const u8* palette);
    void PutFrame(u8 type, const std::vector<u8>& data);
};

// Packs data with the given frame type's coder (2/3 zlib, 4/5 run-tag, 6/7 both);
// false when that coder does not shrink it.
bool PackZepaFrame(std::vector<u8>& data, u8 type);
