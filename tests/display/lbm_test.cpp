/*
 * Builds small FORM pictures byte by byte, loads them and compares the pixels and palettes that
 * come back. Bmhd and Cmap make chunk data, Form joins the chunks, Load passes the file through
 * the scratch directory to the loader, and Pixels copies the result out and frees the bob. Lengths
 * can be stated apart from the data, so damaged files come from the same helpers. The last test
 * checks the sample palettes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gfx_bob.h"
#include "display/gfx_palette.h"
#include "display/lbm.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"
#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/ilbm-image.h"

namespace {

void U16BE(ByteImage& out, u16 v) { out.Bytes.insert(out.Bytes.end(), {(u8)(v >> 8), (u8)v}); }

// The pad byte follows the data's real size, not the stated length: three bytes get one 0 whatever
// length is stated.
void Chunk(ByteImage& out, const char* tag, const std::vector<u8>& data, u32 statedLength) {
    out.Text(tag, false);
    out.U32BE(statedLength);
    out.Append(data);
    if (data.size() & 1) out.Bytes.push_back(0);
}

// Width and height fill the first 4 of 20 bytes and resize zeroes the rest, so it must follow
// them. Byte 8 is the bits per pixel, byte 10 the packing: 0 for none, 1 for ByteRun1.
std::vector<u8> Bmhd(u16 w, u16 h, u8 compression) {
    ByteImage b;
    U16BE(b, w);
    U16BE(b, h);
    b.Bytes.resize(20, 0);
    b.Bytes[8] = 8;
    b.Bytes[10] = compression;
    return b.Bytes;
}

// A FORM with the chunks in the given order; a chunk's stated length may differ from its data.
struct Part {
    const char* Tag;
    std::vector<u8> Data;
    // Below zero the data's real size is stated; 64 bits keep that mark apart from every u32
    // length.
    s64 Length = -1;
};
// The body comes first because the FORM length counts the type, chunk headers and pads: a lone
// BMHD gives 4 + 8 + 20 = 32.
std::vector<u8> Form(const std::vector<Part>& parts) {
    ByteImage body;
    body.Text("PBM ", false);
    for (const Part& p : parts) Chunk(body, p.Tag, p.Data, p.Length < 0 ? (u32)p.Data.size() : (u32)p.Length);
    ByteImage file;
    file.Text("FORM", false);
    file.U32BE((u32)body.Bytes.size());
    file.Append(body.Bytes);
    return file.Bytes;
}

// Entry n is the grey (n, n, n), so a colour tells which entry it came from.
std::vector<u8> Cmap() {
    std::vector<u8> c(768);
    for (u32 i = 0; i < 768; i++) c[i] = (u8)(i / 3);
    return c;
}

// Frees the bob, so a caller must read its Width beforehand.
std::vector<u8> Pixels(GFX_BOB* bob) {
    std::vector<u8> p(bob->Pixels, bob->Pixels + bob->Width * bob->Height);
    bob->Destruct();
    delete bob;
    return p;
}

GFX_BOB* Load(const std::vector<u8>& file, u32 scrambled = 0) {
    ScratchDir::Write("pic.bbm", file);
    return LBM_CreateBobFromLBM("pic.bbm", scrambled);
}

TEST(Lbm, ByteRun1Rows) {
    ScratchDir dir;
    struct Case {
        const char* what;
        u16 w, h;
        std::vector<u8> body;
        std::vector<u8> pixels;
    };
    // A control byte n below 128 copies the next n + 1 bytes; above 128 it repeats the next byte
    // 257 - n times, so 0xFE gives 3 copies. In the odd-width case each row unpacks to 4 bytes and
    // loses the fourth. 0xF9 asks for 8 copies in a row of 2, and the next control byte starts the
    // second row.
    const Case cases[] = {
        {"literal and repeat", 6, 1, {0x02, 1, 2, 3, 0xFE, 4}, {1, 2, 3, 4, 4, 4}},
        {"0x80 is skipped", 4, 1, {0x80, 0xFD, 7}, {7, 7, 7, 7}},
        {"odd width: the pad byte is dropped", 3, 2, {0x03, 1, 2, 3, 9, 0xFD, 5}, {1, 2, 3, 5, 5, 5}},
        {"a run past the row's end is cut there", 2, 2, {0xF9, 6, 0x01, 8, 9}, {6, 6, 8, 9}},
        {"a body that ends early leaves 0", 4, 2, {0x01, 1, 2, 0xFE}, {1, 2, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        GFX_BOB* bob = Load(Form({{"BMHD", Bmhd(c.w, c.h, 1)}, {"CMAP", Cmap()}, {"BODY", c.body}}));
        ASSERT_NE(bob, nullptr) << c.what;
        EXPECT_EQ(bob->Width, c.w);
        EXPECT_EQ(Pixels(bob), c.pixels) << c.what;
    }
    // What the tool packs reads back as drawn.
    IlbmPicture picture;
    picture.Width = 37;
    picture.Height = 5;
    // Six 3s alternate with five differing values, so the packer meets repeats and literals; the
    // run from 33 to 38 crosses the first row's end.
    for (u32 i = 0; i < 37 * 5; i++) picture.Pixels.push_back((u8)(i % 11 < 6 ? 3 : i));
    for (bool packed : {false, true}) {
        GFX_BOB* bob = Load(IlbmImage(picture, packed));
        ASSERT_NE(bob, nullptr);
        EXPECT_EQ(Pixels(bob), picture.Pixels) << packed;
    }
}

TEST(Lbm, UncompressedRowsArePaddedAndTheBobTakesTheTopLeft) {
    ScratchDir dir;
    // Width 5: rows of 6 bytes, the sixth not part of the picture.
    std::vector<u8> body = {1, 2, 3, 4, 5, 99, 6, 7, 8, 9, 10, 99};
    const std::vector<u8> file = Form({{"BMHD", Bmhd(5, 2, 0)}, {"CMAP", Cmap()}, {"BODY", body}});
    GFX_BOB* bob = Load(file);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(Pixels(bob), (std::vector<u8>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    ScratchDir::Write("pic.bbm", file);
    GFX_PALETTE palette;
    GFX_BOB small;
    small.Construct(3, 1, nullptr);
    ASSERT_EQ(LBM_LoadLBMToBobAndPalette("pic.bbm", &small, &palette), 1u);
    EXPECT_EQ(std::vector<u8>(small.Pixels, small.Pixels + 3), (std::vector<u8>{1, 2, 3}));
    EXPECT_EQ(palette.Entry[200].Green, 200);
    small.Destruct();
    GFX_BOB wide;
    // Wider and taller than the picture: column 5 is where the pad byte 99 would land if whole
    // file rows were copied.
    wide.Construct(8, 3, nullptr);
    ASSERT_EQ(LBM_LoadLBMToBobAndPalette("pic.bbm", &wide, &palette), 1u);
    EXPECT_EQ(wide.GetColor(5, 0), 0);  // no pad byte
    EXPECT_EQ(wide.GetColor(4, 1), 10);
    wide.Destruct();

    // A scrambled copy reads the same with the key.
    std::vector<u8> scrambled = file;
    for (u8& b : scrambled) b ^= LBM_TEXTURE_SCRAMBLE;
    GFX_BOB* page = Load(scrambled, 1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Pixels(page), (std::vector<u8>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // Without the key the first bytes do not spell FORM.
    EXPECT_EQ(Load(scrambled, 0), nullptr);
}

TEST(Lbm, ChunksAreFoundByWalkingTheList) {
    ScratchDir dir;
    // Colours that spell "BODY" are colours, not a chunk.
    std::vector<u8> cmap = Cmap();
    // Followed by the length 2, the false tag would give the 2 x 1 picture the next bytes, 12 and
    // 13, if the loader searched for BODY instead of stepping by chunk lengths.
    cmap[30] = 'B';
    cmap[31] = 'O';
    cmap[32] = 'D';
    cmap[33] = 'Y';
    cmap[34] = cmap[35] = cmap[36] = 0;
    cmap[37] = 2;
    const std::vector<u8> body = {4, 5};
    GFX_BOB* bob = Load(Form({{"BMHD", Bmhd(2, 1, 0)}, {"CMAP", cmap}, {"BODY", body}}));
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(Pixels(bob), (std::vector<u8>{4, 5}));
    // An odd chunk is followed by its pad byte; unknown chunks are stepped over.
    bob = Load(Form({{"ANNO", {'x', 'y', 'z'}}, {"BMHD", Bmhd(2, 1, 0)}, {"CMAP", cmap}, {"BODY", body}}));
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(Pixels(bob), (std::vector<u8>{4, 5}));

    GFX_PALETTE palette;
    ScratchDir::Write("pal.bbm", Form({{"BMHD", Bmhd(2, 1, 0)}, {"CMAP", cmap}, {"BODY", body}}));
    ASSERT_EQ(LBM_GetPaletteFromLBM("pal.bbm", &palette), 1u);
    EXPECT_EQ(palette.Entry[10].Red, 'B');
    EXPECT_EQ(palette.Entry[255].Blue, 255);

    struct Case {
        const char* what;
        std::vector<u8> file;
    };
    std::vector<u8> noForm = Form({{"BMHD", Bmhd(2, 1, 0)}, {"CMAP", Cmap()}, {"BODY", body}});
    noForm[0] = 'X';
    std::vector<u8> cutHeader = Form({{"BMHD", Bmhd(2, 1, 0)}});
    // The FORM header, the BMHD chunk's header and 6 of its 20 bytes.
    cutHeader.resize(12 + 8 + 6);
    // The huge picture has 3,600,000,000 pixels, while its two BODY bytes can code at most 128.
    // The overlong CMAP length leads past the BODY, which is then not found.
    const Case failures[] = {
        {"no CMAP", Form({{"BMHD", Bmhd(2, 1, 0)}, {"BODY", body}})},
        {"no BODY", Form({{"BMHD", Bmhd(2, 1, 0)}, {"CMAP", Cmap()}})},
        {"no BMHD", Form({{"CMAP", Cmap()}, {"BODY", body}})},
        {"no FORM", noForm},
        {"a length that steps past the rest", Form({{"BMHD", Bmhd(2, 1, 0)}, {"CMAP", Cmap(), 0x7FFFFFF0}, {"BODY", body}})},
        {"BMHD cut short", cutHeader},
        {"a picture larger than its BODY can code", Form({{"BMHD", Bmhd(60000, 60000, 1)}, {"CMAP", Cmap()}, {"BODY", body}})},
        {"an empty picture", Form({{"BMHD", Bmhd(0, 4, 0)}, {"CMAP", Cmap()}, {"BODY", body}})},
        {"an empty file", {}},
    };
    for (const Case& c : failures) EXPECT_EQ(Load(c.file), nullptr) << c.what;
    EXPECT_EQ(LBM_CreateBobFromLBM("no-such.bbm", 0), nullptr);
    EXPECT_EQ(LBM_GetPaletteFromLBM("no-such.bbm", &palette), 0u);

    // A BODY whose stated length passes the end of the file is read up to the end.
    bob = Load(Form({{"BMHD", Bmhd(2, 2, 0)}, {"CMAP", Cmap()}, {"BODY", {7, 8, 9}, 400}}));
    ASSERT_NE(bob, nullptr);
    // The fourth pixel is the 0 that Chunk appended to the odd data.
    EXPECT_EQ(Pixels(bob), (std::vector<u8>{7, 8, 9, 0}));
    // A short CMAP sets the colours it has.
    GFX_PALETTE kept;
    kept.SetRGB(5, 1, 2, 3);
    ScratchDir::Write("short.bbm", Form({{"BMHD", Bmhd(2, 1, 0)}, {"CMAP", {10, 20, 30, 40, 50, 60}}, {"BODY", body}}));
    ASSERT_EQ(LBM_GetPaletteFromLBM("short.bbm", &kept), 1u);
    EXPECT_EQ(kept.Entry[1].Green, 50);
    // Six bytes set entries 0 and 1 only; entry 5 keeps its blue.
    EXPECT_EQ(kept.Entry[5].Blue, 3);
}

TEST(Lbm, SamplePalettesAreOneDesignAtSixBrightnessLevels) {
    u32 previous = 0;
    for (u32 level = 0; level < 6; level++) {
        const std::string name = SampleDataRoot() + "/data/gfx/pal" + std::to_string(level) + ".bbm";
        GFX_PALETTE palette;
        ASSERT_EQ(LBM_GetPaletteFromLBM(name.c_str(), &palette), 1u) << level;
        for (u32 i : {0u, 255u}) {
            EXPECT_EQ(palette.Entry[i].Red, 255);
            EXPECT_EQ(palette.Entry[i].Blue, 0);
        }
        u32 sum = 0;
        // Entries 0 and 255 are left out; their red and blue are the same at each level.
        for (u32 i = 1; i < 255; i++) sum += palette.Entry[i].Red + palette.Entry[i].Green + palette.Entry[i].Blue;
        EXPECT_GT(sum, previous) << level;
        previous = sum;
        // Each player's shades rise from dark to light in a hue of their own.
        for (u8 first : {24, 32, 104, 16, 96, 209}) {
            auto brightness = [&](u32 i) { return palette.Entry[i].Red + palette.Entry[i].Green + palette.Entry[i].Blue; };
            for (u32 j = 1; j < 8; j++) EXPECT_GT(brightness(first + j), brightness(first + j - 1)) << (u32)first;
        }
        // The picture holds every colour as a swatch.
        GFX_BOB* picture = LBM_CreateBobFromLBM(name.c_str(), 0);
        ASSERT_NE(picture, nullptr);
        // Swatches are 8 pixels square, 16 to a row: (59, 117) lies in column 7 of row 14, index
        // 231.
        EXPECT_EQ(picture->GetColor(8 * 7 + 3, 8 * 14 + 5), 14 * 16 + 7);
        picture->Destruct();
        delete picture;
    }
    // The game's cycles leave the nearest-colour search the colours it needs.
    GFX_PALETTE game;
    ASSERT_EQ(LBM_GetPaletteFromLBM((SampleDataRoot() + "/data/gfx/pal1.bbm").c_str(), &game), 1u);
    game.CreateColorCycling(240, 8, 0);
    game.CreateColorCycling(248, 3, 2);
    game.CreateColorCycling(224, 5, 0);
    game.CreateColorCycling(237, 3, 2);
    const GFX_RGB grass = game.Entry[GamePal::Grass[6]];
    EXPECT_EQ(game.FindBestColor(grass), GamePal::Grass[6]);
    const GFX_RGB water = game.Entry[GamePal::Water[2]];
    // Another index with a near colour will do, as long as it does not cycle.
    EXPECT_FALSE(game.CheckColorForCycling(game.FindBestColor(water)));
}

}  // namespace
