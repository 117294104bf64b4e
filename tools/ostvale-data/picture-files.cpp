/*
 * Builds complete picture and movie files in memory: small Put helpers append fields to a byte
 * vector in either byte order, so the order of the calls is the file layout. ZPP and ZEPA data
 * first goes through Pack, which runs one of the framework's coders and reports whether it gave a
 * result. ZepaBuilder gathers palette and frame records in Body and keeps the last picture in
 * Previous for the deltas. Bytes() then puts a header with the current frame count in front of
 * them.
 */
#include "tools/ostvale-data/picture-files.h"

#include <cstring>

#include "framework/zephra-compress.h"

namespace {

void Put8(std::vector<u8>& out, u32 v) { out.push_back((u8)v); }
// Takes the low 16 bits and drops the rest, so PutLE32 can pass its value whole: 0x1234 becomes 34
// 12.
void PutLE16(std::vector<u8>& out, u32 v) {
    out.push_back((u8)v);
    out.push_back((u8)(v >> 8));
}
void PutLE32(std::vector<u8>& out, u32 v) {
    PutLE16(out, v);
    PutLE16(out, v >> 16);
}
void PutBE16(std::vector<u8>& out, u32 v) {
    out.push_back((u8)(v >> 8));
    out.push_back((u8)v);
}
void PutBE32(std::vector<u8>& out, u32 v) {
    PutBE16(out, v >> 16);
    PutBE16(out, v);
}
void PutTag(std::vector<u8>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back((u8)tag[i]);
}
// p may be null when n is 0. It must not point into out, because the resize can move that storage
// before the copy.
void PutBytes(std::vector<u8>& out, const u8* p, size_t n) {
    const size_t at = out.size();
    out.resize(at + n);
    if (n) std::memcpy(&out[at], p, n);
}

// Turns red, green, blue triples into blue, green, red ones. With pad each entry gets a fourth
// zero byte, so the table takes 1024 bytes instead of 768.
void PutPaletteBGR(std::vector<u8>& out, const u8* palette, bool pad) {
    for (int i = 0; i < 256; ++i) {
        Put8(out, palette[i * 3 + 2]);
        Put8(out, palette[i * 3 + 1]);
        Put8(out, palette[i * 3]);
        if (pad) Put8(out, 0);
    }
}

// Writes the 18 bytes of a TGA header. The colour map fields are filled only for a non-zero
// map_type; otherwise length and entry size must be 0.
void PutTgaHeader(std::vector<u8>& out, u8 map_type, u8 image_type, u16 width, u16 height, u8 depth) {
    Put8(out, 0);  // no id field
    Put8(out, map_type);
    Put8(out, image_type);
    PutLE16(out, 0);
    PutLE16(out, map_type ? 256 : 0);
    Put8(out, map_type ? 24 : 0);
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, width);
    PutLE16(out, height);
    Put8(out, depth);
    // Descriptor 0 puts the origin at the lower left, which is why both TgaImage functions write
    // the last row first.
    Put8(out, 0);
}

// The framework's packers work in place and may need a few bytes beyond the data.
bool Pack(std::vector<u8>& data, s32 (*packer)(u8*, s32)) {
    // On success data shrinks to the packed size. On failure it returns to its old length with
    // whatever bytes the packer left, so a caller that goes on to store it, as Zpp does, relies on
    // the packer not touching them.
    const s32 n = (s32)data.size();
    data.resize(n + 16);
    const s32 packed = packer(data.data(), n);
    data.resize(packed > 0 ? packed : n);
    return packed > 0;
}

s32 RunTag(u8* p, s32 n) { return ZephraCompress::Compress(p, n); }
s32 Zlib(u8* p, s32 n) { return ZephraCompress::ZCompress(p, n, 9); }
s32 RunTagZlib(u8* p, s32 n) { return ZephraCompress::XCompress(p, n, 9); }

}  // namespace

std::vector<u8> TgaImage(const IndexedPicture& picture) {
    std::vector<u8> out;
    PutTgaHeader(out, 1, 1, picture.Width, picture.Height, 8);
    PutPaletteBGR(out, picture.Palette, false);
    for (int y = picture.Height - 1; y >= 0; --y) PutBytes(out, &picture.Pixels[(size_t)y * picture.Width], picture.Width);
    return out;
}

std::vector<u8> TgaImage(const TrueColourPicture& picture) {
    std::vector<u8> out;
    PutTgaHeader(out, 0, 2, picture.Width, picture.Height, (u8)(picture.Bytes * 8));
    for (int y = picture.Height - 1; y >= 0; --y) {
        const u8* row = &picture.Pixels[(size_t)y * picture.Width * picture.Bytes];
        for (int x = 0; x < picture.Width; ++x, row += picture.Bytes) {
            // Three-byte pixels are swapped to the file's blue, green, red order, while other
            // sizes are copied as they stand.
            if (picture.Bytes == 3) {
                const u8 bgr[3] = {row[2], row[1], row[0]};
                PutBytes(out, bgr, 3);
            } else {
                PutBytes(out, row, picture.Bytes);
            }
        }
    }
    return out;
}

std::vector<u8> BmpImage(const IndexedPicture& picture) {
    const u32 size = (u32)picture.Width * picture.Height;
    std::vector<u8> out;
    Put8(out, 'B');
    Put8(out, 'M');
    // Pixel data starts at 1078: 14 bytes of file header, 40 of info header and 256 * 4 of
    // palette. The same number is the offset field two lines on.
    PutLE32(out, size + 1078);
    PutLE32(out, 0);
    PutLE32(out, 1078);
    PutLE32(out, 40);
    PutLE32(out, picture.Width);
    // A positive height tells the reader that rows run bottom to top, matching the loop below.
    PutLE32(out, picture.Height);
    PutLE16(out, 1);
    PutLE16(out, 8);
    PutLE32(out, 0);
    PutLE32(out, size);
    PutLE32(out, 1000);
    PutLE32(out, 1000);
    PutLE32(out, 256);
    PutLE32(out, 256);
    PutPaletteBGR(out, picture.Palette, true);
    for (int y = picture.Height - 1; y >= 0; --y) PutBytes(out, &picture.Pixels[(size_t)y * picture.Width], picture.Width);
    return out;
}

std::vector<u8> PcxImage(const IndexedPicture& picture) {
    // Rows are coded in an even number of bytes; an odd row is padded with a zero (but for
    // the widest, whose padded length the header cannot hold).
    const u16 line = picture.Width == 0xFFFF ? picture.Width : (u16)((picture.Width + 1u) & ~1u);
    std::vector<u8> out;
    Put8(out, 10);
    Put8(out, 5);
    Put8(out, 1);
    Put8(out, 8);
    PutLE16(out, 0);
    PutLE16(out, 0);
    // PCX stores the last column and row, not the size: a picture 320 wide gives 319.
    PutLE16(out, picture.Width - 1u);
    PutLE16(out, picture.Height - 1u);
    PutLE16(out, 72);
    PutLE16(out, 72);
    out.resize(65);  // the 16-colour palette and the reserved byte stay zero
    Put8(out, 1);    // planes
    PutLE16(out, line);
    PutLE16(out, 1);  // colour palette
    // The PCX header is always 128 bytes, so the unused rest is filled with zeros before the rows
    // begin.
    out.resize(128);
    // Runs stay inside their row and are at most 63 long; a single byte with
    // both top bits set must be written as a run of one.
    std::vector<u8> row(line);
    for (int y = 0; y < picture.Height; ++y) {
        // Only Width bytes are copied, so the pad byte of an odd row keeps the zero that row was
        // created with.
        std::memcpy(row.data(), &picture.Pixels[(size_t)y * picture.Width], picture.Width);
        for (int x = 0; x < line;) {
            int run = 1;
            while (x + run < line && run < 63 && row[x + run] == row[x]) ++run;
            // The top two bits mark a run and the low six hold its length. Five bytes of 7 become
            // C5 07, a lone 7 stays 07, and a lone C0 becomes C1 C0.
            if (run > 1 || row[x] >= 0xC0) Put8(out, 0xC0 | run);
            Put8(out, row[x]);
            x += run;
        }
    }
    // A reader finds the palette by looking for this marker 769 bytes before the end of the file.
    Put8(out, 12);
    PutBytes(out, picture.Palette, 768);
    return out;
}

namespace {

// palette: the 768 bytes an 8-bit picture carries, or null for a 24-bit one.
std::vector<u8> Zpp(u16 width, u16 height, const u8* palette, std::vector<u8> data, s32 (*packer)(u8*, s32)) {
    // Packing comes first because the flag and the size in the header depend on its result. data
    // is this function's own copy, so the caller's pixels stay intact.
    const bool packed = Pack(data, packer);
    std::vector<u8> out;
    PutTag(out, "ZPP1");
    Put8(out, 1);
    Put8(out, palette ? 1 : 0);
    PutBE16(out, width);
    PutBE16(out, height);
    Put8(out, palette ? 8 : 24);
    Put8(out, packed ? 1 : 0);
    // This is the number of bytes stored, packed or raw; the unpacked size has to come from width,
    // height and depth.
    PutBE32(out, (u32)data.size());
    if (palette) PutBytes(out, palette, 768);
    PutBytes(out, data.data(), data.size());
    return out;
}

}  // namespace

std::vector<u8> ZppImage(const IndexedPicture& picture) {
    return Zpp(picture.Width, picture.Height, picture.Palette, picture.Pixels, RunTag);
}

std::vector<u8> ZppImage(const TrueColourPicture& picture) {
    return Zpp(picture.Width, picture.Height, nullptr, picture.Pixels, Zlib);
}

bool PackZepaFrame(std::vector<u8>& data, u8 type) {
    // Each coder serves a pair of types, the even one for key frames and the odd one for deltas.
    // Types outside the pairs stay raw and always succeed.
    switch (type) {
    case 2:
    case 3: return Pack(data, Zlib);
    case 4:
    case 5: return Pack(data, RunTag);
    case 6:
    case 7: return Pack(data, RunTagZlib);
    default: return true;
    }
}

ZepaBuilder::ZepaBuilder(s16 width, s16 height, u32 frame_time, const std::vector<u8>& wav)
    : Previous((size_t)width * height), Width(width), Height(height), FrameTime(frame_time), Wav(wav) {}

// A missing palette still writes a tag, so each record has its palette slot before the frame slot.
void ZepaBuilder::PutPalette(const u8* palette) {
    if (palette) {
        PutTag(Body, "CMAP");
        PutBytes(Body, palette, 768);
    } else {
        PutTag(Body, "none");
    }
}

void ZepaBuilder::PutFrame(u8 type, const std::vector<u8>& data) {
    PutTag(Body, "FRAM");
    Put8(Body, type);
    PutBE32(Body, (u32)data.size());
    PutBytes(Body, data.data(), data.size());
    ++Count;
}

// XOR with Previous turns unchanged pixels into zeros (5 ^ 5 = 0), which pack well, and a second
// XOR restores the picture. A delta picture must not be larger than Previous.
bool ZepaBuilder::Code(const std::vector<u8>& picture, u8 type, std::vector<u8>& data) const {
    data = picture;
    if (type != 2 && type != 4 && type != 6)
        for (size_t i = 0; i < data.size(); ++i) data[i] ^= Previous[i];
    return PackZepaFrame(data, type);
}

bool ZepaBuilder::AddFrame(const std::vector<u8>& picture, const u8* palette, u8 type) {
    std::vector<u8> data;
    // Coding happens before anything is written, so a failure leaves Body, Count and Previous as
    // they were.
    if (!Code(picture, type, data)) return false;
    PutPalette(palette);
    PutFrame(type, data);
    // Key frames update Previous too, since the next delta is taken against whatever picture came
    // last.
    Previous = picture;
    return true;
}

void ZepaBuilder::AddBestFrame(const std::vector<u8>& picture, const u8* palette, bool key) {
    const u8 first = key ? 2 : 3;
    u8 best_type = 1;  // a raw delta when no coder shrinks the frame
    std::vector<u8> best, data;
    // Type 1 has no coder, so this call cannot fail and best always holds a usable frame.
    Code(picture, best_type, best);
    // Steps of two stay within one kind: 2, 4, 6 for a key frame or 3, 5, 7 for a delta. A tie
    // keeps the earlier choice because the size must be strictly smaller.
    for (u8 type = first; type <= 7; type += 2)
        if (Code(picture, type, data) && data.size() < best.size()) {
            best.swap(data);
            best_type = type;
        }
    PutPalette(palette);
    PutFrame(best_type, best);
    Previous = picture;
}

// Previous is left alone, so a later delta still refers to the last real frame.
void ZepaBuilder::AddEmptyRecord(const u8* palette) {
    PutPalette(palette);
    PutTag(Body, "none");
    ++Count;
}

std::vector<u8> ZepaBuilder::Bytes() const {
    std::vector<u8> out;
    PutTag(out, "ZEPA");
    Put8(out, 0);
    PutBE16(out, Count);
    PutBE32(out, FrameTime);
    PutBE16(out, (u16)Width);
    PutBE16(out, (u16)Height);
    if (Wav.empty()) {
        PutTag(out, "mute");
    } else {
        PutTag(out, "WAVE");
        PutBE32(out, (u32)Wav.size());
        PutBytes(out, Wav.data(), Wav.size());
    }
    PutBytes(out, Body.data(), Body.size());
    return out;
}
