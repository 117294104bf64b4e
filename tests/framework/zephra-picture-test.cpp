/*
 * Checks that picture files load into the slots of ZephraGFX with the right pixels, size and
 * colours, and that what its writers save can be loaded again. Most tests build a file in memory
 * with the image helpers or take a fixture, damage it where needed, write it to the working folder
 * and load it by name. The palette is one table shared by the slots, so tests blank it, and often
 * free the slot, before a load; otherwise leftovers of an earlier load could pass for a result. A
 * file that is refused must give 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "framework/zephra-gfx.h"
#include "tests/support/fixture-files.h"
#include "tests/support/graphics-fixture.h"
#include "tests/support/sample-data.h"
#include "tools/ostvale-data/picture-files.h"

namespace {

using Pictures = GraphicsFixture;

// A picture with every palette entry distinct and runs as well as noise.
IndexedPicture TestPicture(u16 width, u16 height) {
    IndexedPicture p;
    p.Width = width;
    p.Height = height;
    // The upper half repeats each value four times (row 0 is 0 0 0 0 3 3 3 3), which a run coder
    // can pack. In the lower half neighbours differ by 37, so no runs form. Rows are stored top
    // first.
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x) p.Pixels.push_back((u8)(y < height / 2 ? x / 4 * 3 + y : x * 37 + y * 11));
    // Red alone makes the entries distinct. The other channels follow different rules, so swapped
    // channels show up too: entry 1 is 1, 254, 7. No entry is black, so a palette left blank by
    // ClearPalette cannot match.
    for (u32 i = 0; i < 256; ++i) {
        p.Palette[i * 3] = (u8)i;
        p.Palette[i * 3 + 1] = (u8)(255 - i);
        p.Palette[i * 3 + 2] = (u8)(i * 7);
    }
    return p;
}

TrueColourPicture TestTrueColour(u16 width, u16 height, u8 bytes) {
    TrueColourPicture p;
    p.Width = width;
    p.Height = height;
    p.Bytes = bytes;
    // Neighbouring bytes differ (0, 2, 5, 7, 10, 13), so a swap of channels or a shift by one byte
    // changes the result.
    for (u32 i = 0; i < (u32)width * height * bytes; ++i) p.Pixels.push_back((u8)(i * 13 / 5 + i / 40));
    return p;
}

// Returns a copy, so it stays valid after the slot is freed or loaded again. The slot must hold a
// picture.
std::vector<u8> SlotPixels(u32 id) {
    const u8* p = ZephraGFX::ChunkyAddress(id);
    return std::vector<u8>(p, p + ZephraGFX::Chunky[id].DataSize());
}

// Red, green and blue in the order of IndexedPicture::Palette, so the two compare directly; the
// fourth value of an entry is left out.
std::vector<u8> PaletteBytes() {
    std::vector<u8> out;
    for (const PalEntry& e : ZephraGFX::PalTable) out.insert(out.end(), {e.red, e.green, e.blue});
    return out;
}

void ClearPalette() {
    for (PalEntry& e : ZephraGFX::PalTable) e.Set(0, 0, 0, 0);
}

// Compares the shared palette as well, so the picture must have been loaded with its palette, flag
// 1, and be the last one that was. A failed ASSERT leaves only this function, and the calling test
// goes on.
void ExpectPicture(u32 id, const IndexedPicture& want) {
    ASSERT_EQ(ZephraGFX::ChunkyWidth(id), want.Width);
    ASSERT_EQ(ZephraGFX::ChunkyHeight(id), want.Height);
    ASSERT_EQ(ZephraGFX::ChunkyBitDepth(id), 8);
    EXPECT_EQ(SlotPixels(id), want.Pixels);
    EXPECT_EQ(PaletteBytes(), std::vector<u8>(want.Palette, want.Palette + 768));
}

}  // namespace

TEST_F(Pictures, EightBitFilesRoundTripThroughWritersAndReaders) {
    const IndexedPicture picture = TestPicture(40, 12);
    struct Case {
        const char* name;
        std::function<std::vector<u8>(const IndexedPicture&)> image;
        // Signed and wider than the u8 SaveChunky takes, so that -1 can mark PCX, which can be
        // read but not written.
        s32 save_format;  // the framework's own writer, -1 none
    } cases[] = {
        {"p.tga", [](const IndexedPicture& p) { return TgaImage(p); }, 2},
        {"p.bmp", [](const IndexedPicture& p) { return BmpImage(p); }, 0},
        {"p.zpp", [](const IndexedPicture& p) { return ZppImage(p); }, 1},
        {"p.pcx", [](const IndexedPicture& p) { return PcxImage(p); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.image(picture));
        ClearPalette();
        ASSERT_EQ(ZephraGFX::LoadChunky(3, c.name, 1), 1);
        ExpectPicture(3, picture);
        // The first load checks the reader against the helper's bytes. The rest checks the
        // framework's own writer, and it would prove little had the reader not passed first.
        if (c.save_format < 0) continue;
        // Keeps the extension at the end, since the reader is chosen by name.
        const std::string saved = std::string("saved-") + c.name;
        ASSERT_EQ(ZephraGFX::SaveChunky(3, saved.c_str(), (u8)c.save_format, 0), 1);
        // Without this and the FreeChunky below, a second load that did nothing would still find
        // the right picture.
        ClearPalette();
        ZephraGFX::FreeChunky(3);
        ASSERT_EQ(ZephraGFX::LoadChunky(3, saved.c_str(), 1), 1);
        ExpectPicture(3, picture);
    }
}

TEST_F(Pictures, TrueColourFilesKeepTheirPixels) {
    const TrueColourPicture rgb = TestTrueColour(24, 9, 3);
    struct Case {
        const char* name;
        std::vector<u8> image;
        u8 save_format;
    } cases[] = {{"t.tga", TgaImage(rgb), 2}, {"t.zpp", ZppImage(rgb), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.image);
        // Flag 8 keeps the pixels at 24 bits instead of bringing them down to the palette.
        ASSERT_EQ(ZephraGFX::LoadChunky(4, c.name, 8), 1);
        ASSERT_EQ(ZephraGFX::ChunkyBitDepth(4), 24);
        EXPECT_EQ(SlotPixels(4), rgb.Pixels);
        const std::string saved = std::string("saved-") + c.name;
        // A level of 9 has the zpp writer code the pixels; with level 0 deeper pictures are stored
        // plain, and the packing would go untested.
        ASSERT_EQ(ZephraGFX::SaveChunky(4, saved.c_str(), c.save_format, 9), 1);
        ZephraGFX::FreeChunky(4);
        ASSERT_EQ(ZephraGFX::LoadChunky(4, saved.c_str(), 8), 1);
        EXPECT_EQ(SlotPixels(4), rgb.Pixels);
    }
    // A 32-bit TGA keeps its bytes with flag 32, the right way up.
    const TrueColourPicture argb = TestTrueColour(5, 4, 4);
    WriteFile("q.tga", TgaImage(argb));
    ASSERT_EQ(ZephraGFX::LoadChunky(4, "q.tga", 32), 1);
    EXPECT_EQ(SlotPixels(4), argb.Pixels);
}

// The files are written in lower case and one is asked for in capitals. ".zpp" counts even with
// ".bak" after it, and a name without an extension is read as TGA. photo.jpeg holds valid TGA
// bytes and is still refused, so the content does not decide.
TEST_F(Pictures, TheReaderIsChosenByTheLowerCasedName) {
    const IndexedPicture picture = TestPicture(8, 4);
    WriteFile("mixed.zpp.bak", ZppImage(picture));
    WriteFile("noext", TgaImage(picture));
    WriteFile("photo.jpeg", TgaImage(picture));
    EXPECT_EQ(ZephraGFX::LoadChunky(2, "MIXED.ZPP.BAK", 0), 1);
    EXPECT_EQ(ZephraGFX::LoadChunky(2, "noext", 0), 1);
    EXPECT_EQ(ZephraGFX::LoadChunky(2, "photo.jpeg", 0), 0);
    EXPECT_EQ(ZephraGFX::LoadChunky(2, "missing.tga", 0), 0);
    EXPECT_EQ(ZephraGFX::LoadChunky(2, "", 0), 0);
    // MaxChunkies is one past the last slot. The last case, a name of 300 characters, has to fail
    // like a missing file.
    EXPECT_EQ(ZephraGFX::LoadChunky(ZephraGFX::MaxChunkies, "noext", 0), 0);
    EXPECT_EQ(ZephraGFX::LoadChunky(2, std::string(300, 'a').c_str(), 0), 0);
}

TEST_F(Pictures, DamagedFilesFailCleanly) {
    const IndexedPicture picture = TestPicture(16, 6);
    const std::vector<u8> tga = TgaImage(picture), bmp = BmpImage(picture), pcx = PcxImage(picture),
                          zpp = ZppImage(picture);
    // Takes the bytes by value, so each case damages a fresh copy. The offset must lie inside the
    // file, as nothing checks it here.
    auto With = [](std::vector<u8> v, size_t at, std::initializer_list<u8> bytes) {
        for (u8 b : bytes) v[at++] = b;
        return v;
    };
    // Only for shortening: a larger n would append zeros.
    auto Cut = [](std::vector<u8> v, size_t n) {
        v.resize(n);
        return v;
    };
    // A run-tag block with one tag whose runs unpack far beyond the picture.
    std::vector<u8> expanding = Cut(zpp, 16 + 768);
    for (u8 b : {1, 0xF0, 0xF0, 255, 9, 0xF0, 255, 9, 0xF0, 255, 9}) expanding.push_back(b);
    // Byte 11 says whether the data is coded. Bytes 12 to 15 hold its size, high byte first, here
    // 11, so the header agrees with the block and only the unpacked length is wrong.
    expanding[11] = 1;
    expanding[12] = expanding[13] = expanding[14] = 0;
    expanding[15] = (u8)(expanding.size() - 16 - 768);
    // Just one data byte stands between the header and the 768 palette bytes. It is the one case
    // expected to load: row data that runs out is not an error.
    std::vector<u8> pcx_tail = Cut(pcx, 128);
    pcx_tail.push_back(0xC5);  // a count with no value after it
    pcx_tail.insert(pcx_tail.end(), 768, 0);
    // Some values sit right at a limit. The BMP image size of 95 is one byte below the 96 of six
    // rows; the height FA FF FF FF is -6; an xmax of -1 in negative.pcx makes the width 0.
    // short.pcx keeps 700 bytes after its header, too few for the palette alone.
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        s32 result;
    } cases[] = {
        {"big-size.zpp", With(zpp, 12, {0x7F, 0xFF, 0xFF, 0xFF}), 0},
        {"expanding.zpp", expanding, 0},
        {"short.zpp", Cut(zpp, zpp.size() - 10), 0},
        {"header.zpp", Cut(zpp, 9), 0},
        {"no-width.zpp", With(zpp, 6, {0, 0}), 0},
        {"huge.zpp", With(zpp, 6, {0xFF, 0xFF, 0xFF, 0xFF}), 0},
        {"short.tga", Cut(tga, tga.size() - 1), 0},
        {"no-width.tga", With(tga, 12, {0, 0}), 0},
        {"huge.tga", With(tga, 12, {0xFF, 0xFF, 0xFF, 0xFF}), 0},
        {"map-beyond.tga", With(tga, 5, {0xFF, 0xFF}), 0},
        {"depth-16.tga", With(tga, 16, {16}), 0},
        {"type-9.tga", With(tga, 2, {9}), 0},
        {"size-below-the-rows.bmp", With(bmp, 34, {95, 0, 0, 0}), 0},
        {"header-of-124.bmp", With(bmp, 14, {124}), 0},
        {"negative.bmp", With(bmp, 22, {0xFA, 0xFF, 0xFF, 0xFF}), 0},
        {"size-beyond.bmp", With(bmp, 18, {0xFF, 0xFF, 0, 0}), 0},
        {"short.bmp", Cut(bmp, 40), 0},
        {"short.pcx", Cut(pcx, 128 + 700), 0},
        {"version.pcx", With(pcx, 1, {3}), 0},
        {"three-planes.pcx", With(pcx, 65, {3}), 0},
        {"negative.pcx", With(pcx, 8, {0xFF, 0xFF}), 0},
        {"huge.pcx", With(pcx, 8, {0xFF, 0x7F, 0xFF, 0x7F}), 0},
        {"tail.pcx", pcx_tail, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        EXPECT_EQ(ZephraGFX::LoadChunky(6, c.name, 1), c.result);
    }
}

// Each pixel's colour: through the palette for an 8-bit slot, as stored for a 24-bit one.
std::vector<u8> SlotColours(u32 id) {
    // For 8 bits the result depends on the shared palette, so call it before another load replaces
    // that.
    if (ZephraGFX::ChunkyBitDepth(id) == 24) return SlotPixels(id);
    std::vector<u8> out;
    for (u8 index : SlotPixels(id)) {
        const PalEntry& e = ZephraGFX::PalTable[index];
        out.insert(out.end(), {e.red, e.green, e.blue});
    }
    return out;
}

// Compares colours and not indexes, since another program may number the same colours differently.
TEST_F(Pictures, PicturesOtherProgramsWroteGiveTheColoursTheyDecodeTo) {
    const std::vector<u8> colours = ReadFixture("magick-37x6.rgb");
    // 37 * 6 * 3 = 666 bytes; a missing or cut fixture stops the test here.
    ASSERT_EQ(colours.size(), 37u * 6 * 3);
    std::vector<u8> no_size = ReadFixture("magick-8bit.bmp");
    ASSERT_GT(no_size.size(), 38u);
    // Bytes 34 to 37 are the BMP image size. With 0 there the reader has to work out the row
    // length itself: 37 pixels padded to 40 bytes. The assertion above keeps the fill inside the
    // file.
    std::fill(no_size.begin() + 34, no_size.begin() + 38, 0);
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        u8 flags;
        bool read;
    } cases[] = {
        {"padded.bmp", ReadFixture("magick-8bit.bmp"), 1, true},
        {"no-image-size.bmp", no_size, 1, true},
        {"one-plane.pcx", ReadFixture("magick-8bit.pcx"), 1, true},
        {"top-left.tga", ReadFixture("magick-top-left.tga"), 1, true},
        {"top-left-rgb.tga", ReadFixture("magick-top-left-rgb.tga"), 8, true},
        // Kinds this reader does not know: a longer information header, colours in three planes.
        {"header-of-124.bmp", ReadFixture("magick-8bit-v5.bmp"), 1, false},
        {"three-planes.pcx", ReadFixture("magick-rgb.pcx"), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        WriteFile(c.name, c.bytes);
        ClearPalette();
        ZephraGFX::FreeChunky(3);
        ASSERT_EQ(ZephraGFX::LoadChunky(3, c.name, c.flags), c.read ? 1 : 0);
        // A refused file must leave the blanked palette as it was, which shows that the refusal
        // comes before any colours are stored.
        if (!c.read) {
            EXPECT_EQ(PaletteBytes(), std::vector<u8>(768, 0));  // no palette read from the wrong place
            continue;
        }
        ASSERT_EQ(ZephraGFX::ChunkyWidth(3), 37);
        ASSERT_EQ(ZephraGFX::ChunkyHeight(3), 6);
        EXPECT_EQ(SlotColours(3), colours);
    }
}

TEST_F(Pictures, TheBmpWriterPadsRowsToFourBytes) {
    const IndexedPicture picture = TestPicture(37, 6);
    WriteFile("p.tga", TgaImage(picture));
    ASSERT_EQ(ZephraGFX::LoadChunky(3, "p.tga", 1), 1);
    ASSERT_EQ(ZephraGFX::SaveChunky(3, "p.bmp", 0, 0), 1);
    std::ifstream in("p.bmp", std::ios::binary);
    const std::vector<u8> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 14 and 40 bytes of headers and 256 palette entries of 4 make 1078; a row of 37 pixels takes
    // 40 bytes. The file is 1318 bytes.
    ASSERT_EQ(file.size(), 1078u + 40 * 6);
    auto le32 = [&](size_t at) { return (u32)(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24); };
    EXPECT_EQ(le32(2), file.size());
    EXPECT_EQ(le32(34), 40u * 6);
    for (u32 y = 0; y < 6; ++y) {
        // BMP rows run from the bottom up, so picture row 0 is the last in the file, at 1078 +
        // 200.
        const u8* row = &file[1078 + (5 - y) * 40];
        EXPECT_EQ(std::vector<u8>(row, row + 37), std::vector<u8>(&picture.Pixels[y * 37], &picture.Pixels[y * 37 + 37]));
        EXPECT_EQ(std::vector<u8>(row + 37, row + 40), std::vector<u8>(3, 0));
    }
    // Read back, and unpadded rows where the image size says so, as this framework wrote them before.
    WriteFile("unpadded.bmp", BmpImage(picture));
    // The image size tells the two apart: 240 bytes for six rows means 40 to a row, 222 means 37.
    for (const char* name : {"p.bmp", "unpadded.bmp"}) {
        SCOPED_TRACE(name);
        ClearPalette();
        ZephraGFX::FreeChunky(3);
        ASSERT_EQ(ZephraGFX::LoadChunky(3, name, 1), 1);
        ExpectPicture(3, picture);
    }
}

TEST_F(Pictures, PcxRunsStopAtTheLastPixel) {
    IndexedPicture picture = TestPicture(4, 2);
    std::vector<u8> pcx = PcxImage(picture);
    // Replace the pixel data by one run of 63 bytes of 5: only 8 pixels exist.
    std::vector<u8> file(pcx.begin(), pcx.begin() + 128);
    // The top two bits mark a run and the low six hold its length, so 0xFF is 63. The loader fills
    // the 8 pixels across both rows, drops the other 55 and still succeeds.
    file.insert(file.end(), {0xFF, 5});
    file.insert(file.end(), pcx.end() - 768, pcx.end());
    WriteFile("run.pcx", file);
    ASSERT_EQ(ZephraGFX::LoadChunky(6, "run.pcx", 0), 1);
    EXPECT_EQ(SlotPixels(6), std::vector<u8>(8, 5));
}

// The picture as a PCX whose rows are coded in line bytes (even), the columns past its width
// filled with pad: written as the wider picture, then narrowed in the header.
std::vector<u8> PcxWithLines(const IndexedPicture& picture, u16 line, u8 pad) {
    // line must not be less than the picture's width, or the row copies below would run into the
    // next row and past the end.
    IndexedPicture wide = picture;
    wide.Width = line;
    wide.Pixels.assign((size_t)line * picture.Height, pad);
    for (u32 y = 0; y < picture.Height; ++y)
        std::copy_n(&picture.Pixels[(size_t)y * picture.Width], picture.Width, &wide.Pixels[(size_t)y * line]);
    std::vector<u8> file = PcxImage(wide);
    // Only xmax changes, to width - 1 with xmin at 0. The coded row length in the header stays at
    // line, and that difference is what the reader has to handle.
    file[8] = (u8)(picture.Width - 1);
    file[9] = (u8)((picture.Width - 1) >> 8);
    return file;
}

TEST_F(Pictures, PcxRowsAreReadByTheirCodedLengthAndCutToTheWidth) {
    const IndexedPicture odd = TestPicture(37, 23), small = TestPicture(37, 6);
    // Writes a 16-bit value low byte first. It is taken as s32 so that negative coordinates can be
    // passed.
    auto With16 = [](std::vector<u8> v, size_t at, s32 value) {
        v[at] = (u8)value;
        v[at + 1] = (u8)(value >> 8);
        return v;
    };
    // Two rows of three pixels coded in four bytes each, filled by one run of eight across both.
    IndexedPicture sevens = TestPicture(3, 2);
    sevens.Pixels.assign(6, 7);
    const std::vector<u8> sevens_file = PcxImage(sevens);
    std::vector<u8> across(sevens_file.begin(), sevens_file.begin() + 128);
    // 0xC8 is a run of 8, two rows of 4 bytes. Each row keeps 3 pixels and drops its padding byte,
    // so the run may not be cut at the row's end.
    across.insert(across.end(), {0xC8, 7});
    across.insert(across.end(), sevens_file.end() - 768, sevens_file.end());
    // The writer pads an odd row to an even length.
    ASSERT_EQ(PcxImage(odd)[66], 38);
    ASSERT_EQ(sevens_file[66], 4);
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        // In moved.pcx the width is 41 - 5 + 1 = 37, so xmin has to be subtracted. Lines of 36 or
        // 0 bytes cannot hold 37 pixels. In the last case the height is 32767 + 32768 + 1 = 65536,
        // one more than 16 bits hold, so it must be worked out in a wider type. The padding 0xC7
        // is itself a value that looks like a run count, so it has to be decoded and not skipped
        // byte by byte.
        const IndexedPicture* want;  // null: refused
    } cases[] = {
        {"odd-width.pcx", PcxImage(odd), &odd},
        {"long-lines.pcx", PcxWithLines(small, 44, 0xC7), &small},
        {"moved.pcx", With16(With16(PcxImage(small), 4, 5), 8, 41), &small},  // xmin 5, xmax 41
        {"run-across-rows.pcx", across, &sevens},
        {"short-lines.pcx", With16(PcxImage(small), 66, 36), nullptr},
        {"no-lines.pcx", With16(PcxImage(small), 66, 0), nullptr},
        {"xmin-past-xmax.pcx", With16(PcxImage(small), 4, 37), nullptr},
        {"taller-than-a-slot.pcx", With16(With16(PcxImage(small), 6, -32768), 10, 32767), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(c.name, c.bytes);
        ClearPalette();
        ZephraGFX::FreeChunky(3);
        ASSERT_EQ(ZephraGFX::LoadChunky(3, c.name, 1), c.want ? 1 : 0);
        if (c.want) ExpectPicture(3, *c.want);
    }
}

TEST_F(Pictures, TrueColourDownToThePaletteIsDitheredAroundTheKey) {
    // Palette: 0 black (the colour key), 1 grey 100, 2 grey 120; the rest far away. The
    // picture's grey 112 is not their mean, so an error is still carried when the key comes.
    for (u32 i = 0; i < 256; ++i) ZephraGFX::PalTable[i].Set(255, 0, 255, 0);
    ZephraGFX::PalTable[0].Set(0, 0, 0, 0);
    ZephraGFX::PalTable[1].Set(100, 100, 100, 0);
    ZephraGFX::PalTable[2].Set(120, 120, 120, 0);
    TrueColourPicture flat;
    flat.Width = 12;
    flat.Height = 1;
    for (u32 x = 0; x < 12; ++x) {
        const u8 v = x == 6 ? 0 : 112;
        flat.Pixels.insert(flat.Pixels.end(), {v, v, v});
    }
    WriteFile("flat.tga", TgaImage(flat));
    // Flag 2 brings the picture down to the palette already in PalTable, so the palette has to be
    // set before the load.
    ASSERT_EQ(ZephraGFX::LoadChunky(7, "flat.tga", 2), 1);
    const std::vector<u8> row = SlotPixels(7);
    // The key pixel must come out as exactly 0, whatever error the pixels before it left over.
    EXPECT_EQ(row[6], 0);
    // Both neighbours of the colour appear on each side of the key pixel, and the
    // error restarts after it: the pixel after the key repeats the first pixel.
    for (u32 side : {0u, 7u}) {
        const std::vector<u8> half(row.begin() + side, row.begin() + side + 5);
        EXPECT_NE(std::count(half.begin(), half.end(), 1), 0);
        EXPECT_NE(std::count(half.begin(), half.end(), 2), 0);
    }
    EXPECT_EQ(row[7], row[0]);
}

TEST_F(Pictures, WritersReportWhatTheyCannotWrite) {
    // The slot is valid, so the failures on it below come from the format or the path alone.
    ASSERT_EQ(ZephraGFX::InitChunky(3, 8, 8, 8), 1);
    EXPECT_EQ(ZephraGFX::SaveChunky(3, "x.pcx", 3, 0), 0);
    // The format is refused before a file is created, so no empty file is left behind.
    EXPECT_FALSE(std::filesystem::exists("x.pcx"));
    EXPECT_EQ(ZephraGFX::SaveChunky(3, "x.pic", 7, 0), 0);
    EXPECT_FALSE(std::filesystem::exists("x.pic"));
    EXPECT_EQ(ZephraGFX::SaveChunky(3, "no/such/folder/x.tga", 2, 0), 0);
    // Nothing was loaded into slot 9, so there is no picture to write.
    EXPECT_EQ(ZephraGFX::SaveChunky(9, "empty.tga", 2, 0), 0);
    EXPECT_EQ(ZephraGFX::SaveChunky(3, "", 2, 0), 0);
}

TEST_F(Pictures, ZppCodesEightBitPicturesAlwaysAndDeeperOnesOnlyWithALevel) {
    ASSERT_EQ(ZephraGFX::InitChunky(3, 16, 16, 8), 1);
    ASSERT_EQ(ZephraGFX::InitChunky(4, 16, 16, 16), 1);
    // Both are saved with level 0, so only the depth, 8 bits against 16, can make the difference.
    ASSERT_EQ(ZephraGFX::SaveChunky(3, "a.zpp", 1, 0), 1);
    ASSERT_EQ(ZephraGFX::SaveChunky(4, "b.zpp", 1, 0), 1);
    auto Compression = [&](const char* name) {
        std::ifstream in(name, std::ios::binary);
        char head[12];
        in.read(head, 12);
        // Byte 11 of the header is 1 when the pixels are coded and 0 when they are plain.
        return head[11];
    };
    EXPECT_EQ(Compression("a.zpp"), 1);
    EXPECT_EQ(Compression("b.zpp"), 0);
}

TEST_F(Pictures, TheSplashPictureOfTheSampleData) {
    const std::string splash = SampleDataRoot() + "/data/splash.tga";
    ClearPalette();
    ASSERT_EQ(ZephraGFX::LoadChunky(5, splash.c_str(), 1), 1);
    EXPECT_EQ(ZephraGFX::ChunkyWidth(5), 800);
    EXPECT_EQ(ZephraGFX::ChunkyHeight(5), 600);
    EXPECT_EQ(ZephraGFX::ChunkyBitDepth(5), 8);
    const std::vector<u8> palette = PaletteBytes();
    // Counts channel bytes, not colours: more than 300 of the 768 set means over 100 entries that
    // are not black, so a real palette was loaded after the blanking.
    EXPECT_GT(std::count_if(palette.begin(), palette.end(), [](u8 v) { return v > 0; }), 300);
}
