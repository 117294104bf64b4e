#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "framework/zephra-file.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"
#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/sprite-files.h"

namespace {

struct Canvas {
    std::vector<u8> Bytes;
    GFX_VIEW View;
    Canvas(u16 w, u16 h) : Bytes((size_t)w * h, 0), View{w, h, w, nullptr} { View.Pixels = Bytes.data(); }
    u8 At(s32 x, s32 y) const { return Bytes[(size_t)y * View.Width + x]; }
};

// Glyphs 'A', 'B', 'C' of width w and height 12, solid in their own colours 1, 2, 3; spacing 1, space 4.
void Fixture(GFX_FONT& font, u16 w) {
    font.Construct(12, 1, 4);
    for (u8 c = 'A'; c <= 'C'; c++) {
        std::vector<u8> pixels((size_t)w * 12, (u8)(c - 'A' + 1));
        GFX_BOB glyph;
        glyph.Construct(w, 12, pixels.data());
        glyph.SetHotShot({5, 5});  // the font keeps no hot spot
        ASSERT_EQ(font.AddCharBob(c, &glyph), 1u);
        glyph.Destruct();
    }
}

TEST(GfxFont, PrintsLinesAndTheSecondColour) {
    GFX_FONT font;
    Fixture(font, 8);
    EXPECT_EQ(font.GetLineFeed(), 16);
    EXPECT_EQ(font.Glyph['A']->HotX, 0);
    {
        Canvas c(64, 64);
        font.Print(&c.View, 10, 20, "A|B");
        EXPECT_EQ(c.At(10, 20), 1);
        EXPECT_EQ(c.At(10, 36), 2);
        EXPECT_EQ(c.At(18, 20), 0);
    }
    struct Case {
        const char* text;
        u8 at10, at19;  // pixels at x 10 and 19 of row 0
    };
    const Case cases[] = {
        {"~A", 9, 0},
        {"A~", 5, 0},
        {"~ A", 9, 9},   // a mark before a space waits for the next glyph
        {"~DA", 9, 0},   // and before a missing one
        {"A~B", 5, 9},
        {"AB", 5, 5},
    };
    for (const Case& k : cases) {
        Canvas c(64, 16);
        font.Print(&c.View, 10, 0, k.text, GFX_COLOR{5}, GFX_COLOR{9}, 0);
        const s32 second = k.text[1] == ' ' || k.text[1] == 'D' ? 10 + (k.text[1] == ' ' ? 4 : 1) : 10;
        EXPECT_EQ(c.At(second, 0), k.at10) << k.text;
        EXPECT_EQ(c.At(19, 0), k.at19) << k.text;
    }
    // Own colours; a second colour of 0 still silhouettes; one line only; null prints nothing.
    Canvas c(64, 40);
    font.Print(&c.View, 0, 0, "AB");
    EXPECT_EQ(c.At(0, 0), 1);
    EXPECT_EQ(c.At(9, 0), 2);
    font.Print(&c.View, 0, 0, "~C", GFX_COLOR{}, GFX_COLOR{}, 0);
    EXPECT_EQ(c.At(0, 0), 0);
    font.Print(&c.View, 20, 0, "C|A", GFX_COLOR{7}, GFX_COLOR{7}, 1);
    EXPECT_EQ(c.At(20, 0), 7);
    EXPECT_EQ(c.At(20, 16), 0);
    font.Print(&c.View, 0, 20, nullptr);
    font.Print(&c.View, 0, 20, nullptr, GFX_COLOR{1});
    EXPECT_EQ(c.At(0, 20), 0);
    // A second byte alone makes the colour set.
    font.Print(&c.View, 40, 20, "A", GFX_COLOR{0, 1}, GFX_COLOR{}, 0);
    EXPECT_EQ(c.At(40, 20), 0);
    EXPECT_EQ(c.At(40, 21), 0);
}

TEST(GfxFont, Measures) {
    GFX_FONT font;
    Fixture(font, 8);
    EXPECT_EQ(font.GetTextWidth("A B"), 8 + 1 + 4 + 8 + 1);
    EXPECT_EQ(font.GetTextWidth("AB|CD"), 18);
    EXPECT_EQ(font.GetTextWidth("~A~"), 9);
    EXPECT_EQ(font.GetTextWidth("AD"), 9 + 1);  // a missing glyph still takes its spacing
    EXPECT_EQ(font.GetTextWidth(""), 0);
    EXPECT_EQ(font.GetTextWidth(nullptr), 0);
    EXPECT_EQ(font.GetCharWidth(' '), 4);
    EXPECT_EQ(font.GetCharWidth('A'), 8);
    EXPECT_EQ(font.GetCharWidth('Z'), 0);

    GFX_FONT narrow;
    Fixture(narrow, 4);
    EXPECT_EQ(narrow.GetCharsToDraw(10, "ABC"), 2);
    EXPECT_EQ(narrow.GetCharsToDraw(100, "AB|CD"), 3);
    EXPECT_EQ(narrow.GetCharsToDraw(100, "AB"), 0xFFFF);
    EXPECT_EQ(narrow.GetCharsToDraw(100, ""), 0xFFFF);
    EXPECT_EQ(narrow.GetCharsToDraw(100, nullptr), 0xFFFF);
    EXPECT_EQ(narrow.GetCharsToDraw(3, "A"), 0);
}

u32 LoadFont(const std::vector<u8>& bytes, GFX_FONT& font) {
    ScratchDir::Write("font.fnt", bytes);
    int* f = ZephraFile::FileOpen("font.fnt", ZEPFILE_READ);
    u32 r = font.Load(f);
    ZephraFile::FileClose(f);
    return r;
}

TEST(GfxFont, FilesAndHostileFiles) {
    ScratchDir dir;
    FontImage image;
    image.CharHeight = 9;
    image.SpaceWidth = 3;
    image.Spacing = -1;
    for (u8 c : {'a', 'b', 'z'}) {
        SpriteImage g(2, 9);
        g.Pixels.assign(18, c);
        image.Glyph[c] = g;
    }
    std::vector<u8> bytes = image.Bytes();
    GFX_FONT font;
    ASSERT_EQ(LoadFont(bytes, font), 1u);
    EXPECT_EQ(font.CharHeight, 9);
    EXPECT_EQ(font.Spacing, -1);
    ASSERT_NE(font.Glyph['z'], nullptr);
    EXPECT_EQ(font.Glyph['z']->GetColor(1, 8), 'z');
    int* out = ZephraFile::FileOpen("again.fnt", ZEPFILE_WRITE);
    ASSERT_EQ(font.WriteToFile(out), 1u);
    ZephraFile::FileClose(out);
    EXPECT_EQ(ScratchDir::Read("again.fnt"), bytes);

    // A presence byte of 2 is no glyph, and no record is read for it.
    std::vector<u8> two = bytes;
    two[8 + 'c'] = 2;
    ASSERT_EQ(LoadFont(two, font), 1u);
    EXPECT_EQ(font.Glyph['c'], nullptr);
    EXPECT_EQ(font.Glyph['z']->GetColor(0, 0), 'z');

    // Short files: the header; a glyph past the end stops the reading with the glyphs before it.
    EXPECT_EQ(LoadFont(std::vector<u8>(bytes.begin(), bytes.begin() + 100), font), 0u);
    EXPECT_EQ(font.Glyph['a'], nullptr);
    EXPECT_EQ(LoadFont(std::vector<u8>(bytes.begin(), bytes.end() - 3), font), 0u);
    EXPECT_NE(font.Glyph['b'], nullptr);
    EXPECT_EQ(font.Glyph['z'], nullptr);
    std::vector<u8> huge = bytes;
    huge[264] = huge[265] = huge[266] = huge[267] = 0xFF;  // the first glyph 65535 x 65535
    EXPECT_EQ(LoadFont(huge, font), 0u);
    GFX_FONT missing("no-such.fnt");
    EXPECT_EQ(missing.CharHeight, 0);
    Canvas c(8, 8);
    missing.Print(&c.View, 0, 0, "abc");
    EXPECT_EQ(missing.GetTextWidth("abc"), 0);
}

TEST(GfxFont, SizesBeyondALineAreRefusedAndNoSumOverflows) {
    ScratchDir dir;
    struct Case {
        const char* what;
        u16 space;
        s32 spacing;
        u16 width;  // of the glyph 'b'; 'a' is 2 wide
        u32 read;
    } cases[] = {
        {"the widest", 1024, 1024, 1024, 1},
        {"the tightest", 0, -1024, 1, 1},
        {"a space beyond", 1025, 0, 2, 0},
        {"a spacing beyond", 3, 1025, 2, 0},
        {"a spacing below", 3, -1025, 2, 0},
        {"the largest spacing", 3, INT32_MAX, 2, 0},
        {"the smallest spacing", 3, INT32_MIN, 2, 0},
        {"a glyph beyond", 3, 1, 1025, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        FontImage image;
        image.CharHeight = 9;
        image.SpaceWidth = k.space;
        image.Spacing = k.spacing;
        image.Glyph['a'] = SpriteImage(2, 9);
        image.Glyph['a']->Pixels.assign(18, 4);
        image.Glyph['b'] = SpriteImage(k.width, 1);
        image.Glyph['b']->Pixels.assign(k.width, 6);
        GFX_FONT font;
        ASSERT_EQ(LoadFont(image.Bytes(), font), k.read);
        if (k.read) {
            EXPECT_EQ(font.SpaceWidth, k.space);
            EXPECT_EQ(font.Spacing, k.spacing);
            ASSERT_NE(font.Glyph['b'], nullptr);
            EXPECT_EQ(font.Glyph['b']->Width, k.width);
        } else if (k.width > GFX_FONT::MaxAdvance) {
            // The glyphs before the wide one are kept.
            EXPECT_NE(font.Glyph['a'], nullptr);
            EXPECT_EQ(font.Glyph['b'], nullptr);
        } else {
            EXPECT_EQ(font.CharHeight, 0);
            EXPECT_EQ(font.Spacing, 0);
            EXPECT_EQ(font.Glyph['a'], nullptr);
        }
    }

    // Widths are held to 0..65535: 32 of the widest glyphs take 65536 pixels.
    GFX_FONT widest;
    FontImage image;
    image.SpaceWidth = 1024;
    image.Spacing = 1024;
    image.Glyph['b'] = SpriteImage(1024, 1);
    ASSERT_EQ(LoadFont(image.Bytes(), widest), 1u);
    const std::string b31(31, 'b'), b32(32, 'b'), tight(40, 'a');
    EXPECT_EQ(widest.GetTextWidth(b31.c_str()), 31 * 2048);
    EXPECT_EQ(widest.GetTextWidth(b32.c_str()), 0xFFFF);
    EXPECT_EQ(widest.GetCharsToDraw(0xFFFF, b32.c_str()), 31);
    GFX_FONT tightest;
    tightest.Construct(9, -1024, 0);
    EXPECT_EQ(tightest.GetTextWidth(tight.c_str()), 0);

    // Sizes no file holds, set by hand: every sum and pen position stays exact, and a glyph
    // whose pen has gone beyond any view is not drawn.
    GFX_FONT extreme;
    extreme.Construct(0xFFFF, INT32_MAX, 0xFFFF);
    std::vector<u8> pixels(0xFFFF, 3);
    GFX_BOB wide;
    wide.Construct(0xFFFF, 1, pixels.data());
    ASSERT_EQ(extreme.AddCharBob('A', &wide), 1u);
    wide.Destruct();
    EXPECT_EQ(extreme.GetTextWidth("A A A"), 0xFFFF);
    EXPECT_EQ(extreme.GetCharsToDraw(0xFFFF, "AA"), 0);
    const std::string lines = std::string(100000, '|') + "A";
    Canvas c(8, 8);
    extreme.Print(&c.View, 0, 0, "AAAA");
    extreme.Print(&c.View, 0, 0, lines.c_str(), GFX_COLOR{5}, GFX_COLOR{9}, 0);
    EXPECT_EQ(c.At(0, 0), 3);
    extreme.Construct(9, INT32_MIN, 0);
    EXPECT_EQ(extreme.GetTextWidth("AAAA"), 0);
    extreme.Print(&c.View, 0, 0, "AAAA");
}

TEST(GfxFont, SampleFontsHoldAsciiAndLatin1) {
    for (const char* name : {"game", "mini", "outline", "grey", "metal", "antiqua", "maina", "mainb", "won", "briefing"}) {
        GFX_FONT font((SampleDataRoot() + "/data/gfx/fonts/" + name + ".fnt").c_str());
        EXPECT_GT(font.CharHeight, 8) << name;
        EXPECT_GT(font.SpaceWidth, 0) << name;
        for (u32 c = 33; c < 256; c++) {
            const bool wanted = (c < 127 && c != '|' && c != '~') || c >= 160;
            EXPECT_EQ(font.Glyph[c] != nullptr, wanted) << name << " " << c;
            // Every glyph is as tall as the font's cell, which fits its lines; the front end's
            // small hand keeps its lines 12 pixels apart and gives a height of 9 for it.
            if (font.Glyph[c]) {
                EXPECT_EQ(font.Glyph[c]->Height, std::string(name) == "mainb" ? 11 : font.CharHeight) << name << " " << c;
                EXPECT_LE(font.Glyph[c]->Height, font.GetLineFeed()) << name << " " << c;
            }
        }
        for (u8 c : {(u8)'O', (u8)'X', (u8)0xE4, (u8)0xDF}) EXPECT_NE(font.Glyph[c]->Pixels, nullptr) << name;
        EXPECT_GT(font.GetTextWidth("Ostvale"), font.GetTextWidth("Ost")) << name;
    }
}

}  // namespace
