// Everything the sample data draws with, read back through the game's own readers and
// drawn on one screen: every font, the palette, sprites in player colours, scaled and
// sheared. With OSTVALE_SHOTS set, the screen is written there as TGA pictures, in the
// palette's colours and as the game's display shows them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "display/gfx_palette.h"
#include "display/gfx_view.h"
#include "display/lbm.h"
#include "display/sys_mouse.h"
#include "tests/support/sample-data.h"
#include "tests/support/screen-shot.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/pointer-sprites.h"

namespace {

const char* const FontNames[] = {"game", "mini", "outline", "grey", "metal", "antiqua", "maina", "mainb", "won", "briefing"};

// A heater shield in the owner colours, with a gold rim.
GFX_BOB Shield() {
    const u16 w = 24, h = 28;
    std::vector<u8> pixels(w * h, 0);
    for (s32 y = 0; y < h; y++)
        for (s32 x = 0; x < w; x++) {
            const f32 dx = (x - 11.5f) / 11.5f, dy = (f32)y / (h - 1);
            const f32 halfWidth = dy < 0.5f ? 1.0f : 1.0f - (dy - 0.5f) * 2.0f * (dy - 0.5f) * 2.0f;
            if (std::abs(dx) > halfWidth) continue;
            const bool rim = std::abs(dx) > halfWidth - 0.16f || y < 2;
            const u8 shade = (u8)std::min(7.0f, 7.0f - dy * 5.0f + (dx < 0 ? 1.0f : 0.0f));
            pixels[y * w + x] = rim ? GamePal::Gold[5] : (u8)(GamePal::Owner.First + shade);
        }
    GFX_BOB b;
    b.Construct(w, h, pixels.data());
    b.SetHotShot({-12, -28});
    return b;
}

}  // namespace

TEST(SampleSheet, EveryFontPaletteAndSpriteDrawsOnOneScreen) {
    const std::string gfx = SampleDataRoot() + "/data/gfx/";
    GFX_PALETTE palette;
    ASSERT_EQ(LBM_GetPaletteFromLBM((gfx + "pal1.bbm").c_str(), &palette), 1u);

    const u16 w = 1024, h = 768;
    std::vector<u8> pixels(w * h, GamePal::Timber[1]);
    GFX_VIEW view{w, h, w, pixels.data()};
    SYS_RECT paper;
    paper.Assign(8, 420, 640, 340);
    view.Bar(paper, GFX_COLOR{GamePal::Parchment[5]});
    view.Draw3DFrame(paper, GFX_COLOR{GamePal::Parchment[7]}, GFX_COLOR{GamePal::Parchment[1]});

    // Every font on dark wood, but the briefing's, which is ink for the parchment.
    s32 y = 12;
    for (const char* name : FontNames) {
        if (std::string(name) == "briefing") y = 432 + 7 * 20;
        GFX_FONT font((gfx + "fonts/" + name + ".fnt").c_str());
        ASSERT_NE(font.CharHeight, 0) << name;
        std::string line = std::string(name) + ": The Miller of Ostvale |sends ~X ~O sacks of flour, 12 coins!";
        if (font.CharHeight > 30) line = std::string(name) + ": Victory! ~O~X";
        font.Print(&view, 16, y, line.c_str(), GFX_COLOR{}, GFX_COLOR{GamePal::RefuseRed}, 0);
        y += font.GetLineFeed() * (font.CharHeight > 30 ? 1 : 2);
        EXPECT_GT(font.GetTextWidth(line.c_str()), 0) << name;
    }
    y = 432;
    GFX_FONT book((gfx + "fonts/game.fnt").c_str());
    book.Print(&view, 16, y,
               "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ|0123456789 .,;:!?'\"()[]{}<>/\\@#$%&*+-=_^`|"
               "\xe0\xe1\xe2\xe3\xe4\xe5\xe6\xe7\xe8\xe9\xea\xeb\xec\xed\xee\xef\xf0\xf1\xf2\xf3\xf4\xf5\xf6\xf8\xf9"
               "\xfa\xfb\xfc\xfd\xfe\xff\xdf \xc0\xc1\xc2\xc3\xc4\xc5\xc6\xc7\xc8\xc9\xca\xcb\xcc\xcd\xce\xcf\xd0\xd1"
               "\xd2\xd3\xd4\xd5\xd6\xd8\xd9\xda\xdb\xdc\xdd\xde|\xa1\xa2\xa3\xa4\xa5\xa6\xa7\xa8\xa9\xaa\xab\xac\xad"
               "\xae\xaf\xb0\xb1\xb2\xb3\xb4\xb5\xb6\xb7\xb8\xb9\xba\xbb\xbc\xbd\xbe\xbf\xd7\xf7",
               GFX_COLOR{GamePal::Ink[0]});
    GFX_FONT brief((gfx + "fonts/briefing.fnt").c_str());
    brief.Print(&view, 16, y + 4 * book.GetLineFeed(),
                "My lord, the harvest is in and the granary full.|The smiths of \xd6stv\xe2le ask for iron ore, "
                "and the miller|for more grain. Wolves were seen beyond the ford.");

    // The palette, 16 x 16 swatches.
    for (u32 i = 0; i < 256; i++) {
        SYS_RECT cell;
        cell.Assign(660 + (s32)(i % 16) * 22, 16 + (s32)(i / 16) * 22, 20, 20);
        view.Bar(cell, GFX_COLOR{(u8)i});
    }
    // Shields in the six players' colours, scaled and sheared.
    GFX_BOB shield = Shield();
    const u8 firsts[6] = {24, 32, 104, 16, 96, 209};
    for (u32 p = 0; p < 6; p++) {
        u8 remap[256];
        for (u32 i = 0; i < 256; i++) remap[i] = (u8)i;
        for (u32 j = 0; j < 8; j++) remap[24 + j] = (u8)(firsts[p] + j);
        shield.Put(&view, 680 + (s32)p * 56, 420, remap);
    }
    shield.PutMorphed(&view, 680, 440, 48, 56);
    shield.PutMorphed(&view, 740, 440, 12, 14);
    shield.PutVerAskewed(&view, 780, 450, 10);
    shield.PutVerAskewed(&view, 820, 470, -10);
    shield.PutVerSized(&view, 880, 480, nullptr, 14);
    shield.Destruct();

    // The pointer shapes, each over a cross that marks its position; the normal one through the pointer.
    std::vector<GFX_BOB> pointers;
    for (const SpriteImage& s : PointerSprites()) {
        pointers.emplace_back();
        pointers.back().Construct(s.Width, s.Height, s.Pixels.data());
        pointers.back().SetHotShot({s.HotX, s.HotY});
        // The point of the shape lies on the pointer's position.
        const GFX_BOB& b = pointers.back();
        u32 near = 0;
        for (s32 dy = -1; dy <= 1; dy++)
            for (s32 dx = -1; dx <= 1; dx++) near += b.GetColor((u16)(-b.HotX + dx), (u16)(-b.HotY + dy)) != 0;
        EXPECT_GT(near, 0u) << pointers.size() - 1;
    }
    ASSERT_EQ(pointers.size(), POINTER_SPRITE_COUNT);
    for (u32 i = 1; i < pointers.size(); i++) {
        const s32 px = 690 + (s32)(i - 1) * 40, py = 560;
        view.HorLine((u16)(px - 3), (u16)(px + 4), (u16)py, GFX_COLOR{GamePal::SelectGreen});
        view.VerLine((u16)(py - 3), (u16)(py + 4), (u16)px, GFX_COLOR{GamePal::SelectGreen});
        pointers[i].Put(&view, px, py);
    }
    SYS_MOUSE mouse;
    mouse.Construct(&pointers[0], &paper);
    mouse.SetPosition(600, 700);
    mouse.SaveBob(&view);
    mouse.Display(&view);
    for (GFX_BOB& b : pointers) b.Destruct();

    if (std::getenv("OSTVALE_SHOTS")) {
        WriteShot("sample-sheet.tga", pixels, w, h, palette, false);
        WriteShot("sample-sheet-screen.tga", pixels, w, h, palette, true);
    }
}
