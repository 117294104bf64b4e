// The front end's elements drawn on a desktop without data, probed pixel by pixel: a fixture
// font, a fixture texture, and remap tables that tell which one touched a pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "frontend/z_main_bob_view.h"
#include "frontend/z_main_chat_view.h"
#include "frontend/z_main_scroll_view.h"
#include "frontend/z_main_text_button.h"
#include "frontend/z_main_text_paper_button.h"
#include "gui/gui_style.h"
#include "gui/z_main_text_view.h"
#include "tests/support/frontend-fixture.h"

namespace {

using Elements = FrontEndElementTest;
using namespace FrontEndFixture;

// A button of 60 x 30 at (100, 100) whose label "X" (5 wide with its spacing) is a solid 4 x 6
// block at (27, 12).
TEST_F(Elements, TextButtonStates) {
    auto* b = Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(100, 100, 60, 30), 5, "X", 0, GUI_NO_ACCESS_KEY));
    Draw();
    ASSERT_NE(b->GetTextureX(), 0xFFFF);
    EXPECT_LT(b->GetTextureX(), 80 - 60 - 1);
    EXPECT_LT(b->GetTextureY(), 40 - 30 - 1);
    // Raised: the texture inside, light bevels top and left, dark ones bottom and right.
    EXPECT_EQ(Pixel(110, 110), Texel(b, 10, 10));
    EXPECT_EQ(Pixel(110, 100), Table(2, Texel(b, 10, 0)));
    EXPECT_EQ(Pixel(100, 110), Table(2, Texel(b, 0, 10)));
    EXPECT_EQ(Pixel(110, 129), Table(1, Texel(b, 10, 29)));
    EXPECT_EQ(Pixel(159, 110), Table(1, Texel(b, 59, 10)));
    EXPECT_EQ(Pixel(100, 129), Table(1, Table(2, Texel(b, 0, 29))));
    // The label twice: shadow a pixel to the left in colour 0, then colour 4.
    EXPECT_EQ(Pixel(126, 114), Colour(0, 0));
    EXPECT_EQ(Pixel(130, 114), Colour(0, 4));

    // Under the pointer its inside is highlighted; the part it shows stays.
    const u16 x = b->GetTextureX(), y = b->GetTextureY();
    MoveTo(110, 120);
    Pass();
    EXPECT_EQ(Pixel(110, 120), Table(3, Texel(b, 10, 20)));
    EXPECT_EQ(Pixel(103, 120), Table(3, Texel(b, 3, 20)));
    EXPECT_EQ(Pixel(102, 120), Table(2, Texel(b, 2, 20)));
    EXPECT_EQ(b->GetTextureX(), x);
    EXPECT_EQ(b->GetTextureY(), y);

    // Pressed: the texture 3 pixels right and down, dark bands at top and left over the
    // window's fill, no dark bevel at the bottom and right.
    ZephraOS::MousePressDown(0);
    Pass();
    ASSERT_TRUE(b->CheckState(GUI_STATE_LEFT_PRESSED));
    EXPECT_EQ(Pixel(110, 101), Table(1, WINDOW));
    EXPECT_EQ(Pixel(101, 120), Table(1, WINDOW));
    EXPECT_EQ(Pixel(110, 104), Table(2, Texel(b, 7, 1)));
    EXPECT_EQ(Pixel(110, 120), Table(3, Texel(b, 7, 17)));
    EXPECT_EQ(Pixel(110, 129), Table(3, Texel(b, 7, 26)));
    EXPECT_EQ(Pixel(159, 120), Table(3, Texel(b, 56, 17)));
    ZephraOS::MousePressUp(0);
    Pass();

    // Disabled: darkened whole, and not highlighted under the pointer.
    b->Enable(0);
    Pass();
    EXPECT_EQ(Pixel(110, 120), Table(1, Texel(b, 10, 20)));
    EXPECT_EQ(Pixel(110, 100), Table(1, Table(2, Texel(b, 10, 0))));
}

TEST_F(Elements, TexturesNoLargerThanTwoPixelsMoreThanTheButtonStartAtTheirCorner) {
    // Exactly as large, one pixel larger each way, smaller, and no texture at all.
    const struct {
        u16 Width, Height;
    } sizes[] = {{60, 30}, {61, 31}, {30, 10}, {0, 0}};
    for (const auto& size : sizes) {
        GFX_BOB small;
        std::vector<u8> tex((size_t)size.Width * size.Height, 3);
        small.Construct(size.Width, size.Height, tex.data());
        desktop->GetStyle(2)->Texture = size.Width ? &small : nullptr;
        auto* b = Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(100, 100, 60, 30), 5, "X", 2, GUI_NO_ACCESS_KEY));
        Draw();
        EXPECT_EQ(b->GetTextureX(), 0) << size.Width;
        EXPECT_EQ(b->GetTextureY(), 0) << size.Width;
        EXPECT_EQ(Pixel(110, 110), size.Height > 10 ? 3 : WINDOW) << size.Width;
        desktop->RemoveElement(b);
        small.Destruct();
    }
}

TEST_F(Elements, TwoButtonsShowTheirOwnPartsOfTheTexture) {
    std::srand(5);
    auto* a = Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(100, 100, 20, 10), 5, "", 0, GUI_NO_ACCESS_KEY));
    auto* b = Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(100, 200, 20, 10), 5, "", 0, GUI_NO_ACCESS_KEY));
    Draw();
    std::srand(5);
    const int ax = std::rand() % 59, ay = std::rand() % 29, bx = std::rand() % 59, by = std::rand() % 29;
    EXPECT_EQ(a->GetTextureX(), ax);
    EXPECT_EQ(a->GetTextureY(), ay);
    EXPECT_EQ(b->GetTextureX(), bx);
    EXPECT_EQ(b->GetTextureY(), by);
}

TEST_F(Elements, PaperButtonLightsItsLabelOnlyUnderThePointer) {
    auto* b = Add(new Z_MAIN_TEXT_PAPER_BUTTON(SYS_RECT::Of(200, 200, 40, 20), 45, "X", OWN, GUI_NO_ACCESS_KEY));
    Draw();
    // At ((40 - 5) / 2, (20 - 6) / 2), in the glyph's colour over the untouched background.
    EXPECT_EQ(Pixel(217, 207), GLYPH);
    EXPECT_EQ(Pixel(210, 210), FILL);
    MoveTo(210, 210);
    Pass();
    EXPECT_EQ(Pixel(216, 209), Colour(OWN, 0));
    EXPECT_EQ(Pixel(220, 209), Colour(OWN, 4));
    EXPECT_EQ(b->GetHelpText(), 0);
}

TEST_F(Elements, TextViewAlignmentAndBackground) {
    // "X" is 5 wide with its spacing, "XXXXXX" 30; the views are 20 high. A line from the left
    // keeps off the edge of its darkened box.
    const struct {
        u8 Alignment, Style;
        const char* Text;
        s32 Width;
        s32 X, Y;  // where the first glyph's top-left lies in the view
    } cases[] = {{Z_MAIN_ALIGN_LEFT, 0, "X", 100, Z_MAIN_BOX_INSET, 7},       {Z_MAIN_ALIGN_TOP_LEFT, 0, "X", 100, 0, 0},
                 {Z_MAIN_ALIGN_TOP_LEFT, 1, "X", 100, 2, 2},   {Z_MAIN_ALIGN_CENTRED, 0, "X", 100, 47, 7},
                 {Z_MAIN_ALIGN_CENTRED, 0, "XXXXXX", 20, 0, 7}};
    for (const auto& c : cases) {
        auto* v = new Z_MAIN_TEXT_VIEW();
        v->Construct(SYS_RECT::Of(300, 300, c.Width, 20), c.Text, c.Style, 1, c.Alignment);
        v->SetBGRemap(desktop->GetRemap(0));
        Add(v);
        Draw();
        const u8 ink = c.Style == OWN ? GLYPH : Colour(c.Style, 4);
        EXPECT_EQ(Pixel(300 + c.X, 300 + c.Y), ink) << (int)c.Alignment << " " << c.Text;
        EXPECT_EQ(Pixel(300 + c.X + 3, 300 + c.Y + 5), ink) << (int)c.Alignment;
        EXPECT_EQ(Pixel(300 + c.X + 4, 300 + c.Y), Table(0, FILL)) << (int)c.Alignment;
        EXPECT_EQ(Pixel(300 + c.Width - 1, 319), Table(0, FILL)) << (int)c.Alignment;
        EXPECT_EQ(v->CheckState(GUI_STATE_PASSIVE), GUI_STATE_PASSIVE);
        desktop->RemoveElement(v);
    }
}

TEST_F(Elements, TextViewCursorBox) {
    auto* v = new Z_MAIN_TEXT_VIEW();
    v->Construct(SYS_RECT::Of(300, 300, 100, 20), "XW", 0, 0, Z_MAIN_ALIGN_TOP_LEFT);
    v->SetCursorRemap(desktop->GetRemap(4));
    Add(v);
    const s32 end = font.GetTextWidth("XW");
    // At the end: a space's width after the last character, the view's whole height.
    v->SetCursor(2);
    Draw();
    EXPECT_EQ(Pixel(300 + end, 319), Table(4, FILL));
    EXPECT_EQ(Pixel(300 + end + 2, 300), Table(4, FILL));
    EXPECT_EQ(Pixel(300 + end + 3, 300), FILL);
    EXPECT_EQ(Pixel(300 + end - 1, 319), FILL);
    // At 0: over the first character, as wide as it.
    v->SetCursor(0);
    Draw();
    EXPECT_EQ(Pixel(301, 301), Table(4, Colour(0, 4)));
    EXPECT_EQ(Pixel(303, 319), Table(4, FILL));
    EXPECT_EQ(Pixel(304, 319), FILL);
    // The position it shows already asks for no redraw; hiding it asks for none either.
    desktop->Draw(&screen);
    v->SetCursor(0);
    EXPECT_FALSE(v->CheckState(GUI_STATE_CHANGED));
    v->ClearCursor();
    EXPECT_FALSE(v->CheckState(GUI_STATE_CHANGED));
}

TEST_F(Elements, ChatViewKeepsTheNewestLines) {
    auto* chat = new Z_MAIN_CHAT_VIEW();
    chat->Construct(SYS_RECT::Of(10, 10, 200, 100), 0, 3);
    Add(chat);
    for (const char* line : {"a", "b", "c", "d"}) chat->AddText(line);
    EXPECT_STREQ(chat->GetText(), "b|c|d");
    Draw();
    EXPECT_EQ(Pixel(100, 90), Table(0, FILL));
    chat->AddText("");
    chat->AddText(nullptr);
    EXPECT_FALSE(chat->CheckState(GUI_STATE_CHANGED));
    EXPECT_STREQ(chat->GetText(), "b|c|d");

    auto* single = new Z_MAIN_CHAT_VIEW();
    single->Construct(SYS_RECT::Of(10, 200, 200, 20), 0, 1);
    Add(single);
    for (const char* line : {"one", "two", "three"}) {
        single->AddText(line);
        EXPECT_STREQ(single->GetText(), line);
    }
}

TEST_F(Elements, BobViewDrawsItsSpriteByItsHotSpotOrNothing) {
    std::vector<u8> dot(4, 9);
    GFX_BOB bob;
    bob.Construct(2, 2, dot.data());
    bob.HotX = 3;
    auto* v = new Z_MAIN_BOB_VIEW();
    v->Construct(SYS_RECT::Of(40, 40, 10, 10), &bob);
    Add(v);
    auto* empty = new Z_MAIN_BOB_VIEW();
    empty->Construct(SYS_RECT::Of(60, 40, 10, 10), nullptr);
    Add(empty);
    Draw();
    EXPECT_EQ(Pixel(43, 40), 9);
    EXPECT_EQ(Pixel(40, 40), FILL);
    v->Activate(0);
    Draw();
    EXPECT_EQ(Pixel(43, 40), FILL);
    desktop->RemoveElement(v);
    bob.Destruct();
}

TEST_F(Elements, ScrollViewRedrawsEvery25MillisecondsUntilItsTextIsGone) {
    // Two lines in a view 50 high, line feed 8; a string literal, never written to.
    const u32 start = os.Now = 1000;
    auto* v = new Z_MAIN_SCROLL_VIEW();
    v->Construct(SYS_RECT::Of(100, 100, 60, 50), 0, "X||X");
    Add(v);
    Draw();  // the first redraw comes at once: the line at the bottom row
    EXPECT_EQ(Pixel(128, 149), GLYPH);
    EXPECT_EQ(v->WorkOnScrolling(), 1u);
    EXPECT_FALSE(v->CheckState(GUI_STATE_CHANGED));
    os.Now = start + 1;
    EXPECT_EQ(v->WorkOnScrolling(), 1u);
    EXPECT_TRUE(v->CheckState(GUI_STATE_CHANGED));
    Draw();
    os.Now = start + 26;
    v->WorkOnScrolling();
    EXPECT_FALSE(v->CheckState(GUI_STATE_CHANGED));
    os.Now = start + 27;
    v->WorkOnScrolling();
    EXPECT_TRUE(v->CheckState(GUI_STATE_CHANGED));
    // The last line leaves the view when its top passes row -20 of it.
    u32 draws = 2;
    while (v->WorkOnScrolling()) {
        os.Now += 30;
        Draw();
        draws++;
        ASSERT_LT(draws, 200u);
    }
    // Scrolled 50 + 16 + 20 pixels: the last draw that printed had the second line at -19.
    EXPECT_EQ(v->GetScrolledPixels(), 50u + 16 + 20 + 1);
}

TEST_F(Elements, ElementViewsStayOnTheScreen) {
    // A status line reaching 112 pixels past the right edge, darkened: nothing wraps into the
    // next row's start.
    auto* v = new Z_MAIN_TEXT_VIEW();
    v->Construct(SYS_RECT::Of(392, 748, 744, 15), "XXXX", 0, 1, Z_MAIN_ALIGN_CENTRED);
    v->SetBGRemap(desktop->GetRemap(0));
    Add(v);
    Draw();
    EXPECT_EQ(Pixel(1023, 750), Table(0, FILL));
    EXPECT_EQ(Pixel(0, 751), FILL);
    EXPECT_EQ(Pixel(391, 750), FILL);
}

}  // namespace
