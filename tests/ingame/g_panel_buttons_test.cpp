#include <gtest/gtest.h>

#include "core/g_message_pool.h"
#include "ingame/g_icon_remap_button.h"
#include "ingame/g_icon_shadow_button.h"
#include "ingame/g_message_element.h"
#include "ingame/g_switch_button.h"
#include "ingame/g_text_remap_button.h"
#include "tests/support/ingame-look.h"

namespace {

using GuiFixture::Colour;

constexpr u8 BG = GuiFixture::BACKGROUND;
constexpr s32 L = 20, T = 20, W = 42, H = 36;

class PanelButtons : public IngameLook {
protected:
    G_ICON_REMAP_BUTTON* IconButton(s32 x = L, s32 y = T, s32 w = W) {
        auto* b = new G_ICON_REMAP_BUTTON();
        b->Construct(SYS_RECT::Of(x, y, w, H), 64, Icon, 1, GUI_NO_HELP, GUI_NO_ACCESS_KEY);
        Root()->AddElement(b);
        return b;
    }
    // The face at an element pixel: the texture column moved by the chosen offset.
    static u8 Face(s32 column) { return (u8)(TEXTURE + column % 8); }
};

TEST_F(PanelButtons, ATexturedIconButtonReleasedPressedDisabledAndUnderThePointer) {
    G_ICON_REMAP_BUTTON* b = IconButton();
    Redraw();
    // The offset chosen from the place: 20 mod (64 - 42 - 1) across, 20 mod (40 - 36 - 1) down.
    const s32 ox = 20;
    EXPECT_EQ(Pixel(L + 10, T + 10), Face(10 + ox));
    EXPECT_EQ(Pixel(L + 10, T), Row(Face(10 + ox), 20));           // light bevel
    EXPECT_EQ(Pixel(L + 10, T + 1), Row(Face(10 + ox), 19));
    EXPECT_EQ(Pixel(L + 10, T + H - 1), Row(Face(10 + ox), 4));     // dark bevel
    EXPECT_EQ(Pixel(L + W - 1, T + 10), Row(Face(W - 1 + ox), 4));
    EXPECT_EQ(Pixel(L + W / 2, T + H / 2), ICON);

    // Pressed: the face 3 pixels right and down, a darkened strip on top and left, no
    // dark bevel, the icon 2 pixels on, and the highlight inside.
    MoveTo(L + 10, T + 10);
    Press();
    Frame();
    EXPECT_EQ(Pixel(L + 10, T + 1), Row(BG, 4));
    EXPECT_EQ(Pixel(L + 1, T + 10), Row(BG, 4));
    EXPECT_EQ(Pixel(L + 10, T + 3), Row(Face(7 + ox), 20));
    EXPECT_EQ(Pixel(L + 10, T + 10), Row(Face(7 + ox), 18));
    EXPECT_EQ(Pixel(L + 10, T + H - 1), Row(Face(7 + ox), 18));
    EXPECT_EQ(Pixel(L + W / 2 + 2, T + H / 2 + 2), Row(ICON, 18));  // under the highlight too
    MoveTo(199, 199);
    Frame();
    Release();

    // Under the pointer, released: the inside lighter.
    MoveTo(L + 10, T + 10);
    Frame();
    EXPECT_EQ(Pixel(L + 10, T + 10), Row(Face(10 + ox), 18));

    // Disabled: everything darkened, no highlight.
    b->Enable(0);
    Frame();
    EXPECT_EQ(Pixel(L + 10, T + 10), Row(Face(10 + ox), 4));
    EXPECT_EQ(Pixel(L + 10, T), Row(Row(Face(10 + ox), 20), 4));
}

TEST_F(PanelButtons, TextureOffsetsFollowThePlaceOnceAndNeedATextureTwoPixelsLarger) {
    G_ICON_REMAP_BUTTON* first = IconButton(20, 20);
    G_ICON_REMAP_BUTTON* second = IconButton(30, 100);
    G_ICON_REMAP_BUTTON* wide = IconButton(100, 150, TEXTURE_WIDTH - 1);
    Redraw();
    EXPECT_EQ(Pixel(20 + 10, 20 + 10), Face(10 + 20));
    EXPECT_EQ(Pixel(30 + 10, 100 + 10), Face(10 + 30 % 21));
    EXPECT_EQ(Pixel(100 + 10, 150 + 10), Face(10));  // no room to move the texture: offset 0
    // Moved, the button keeps its part of the texture.
    first->SetSize(SYS_RECT::Of(60, 60, W, H));
    first->Redraw();
    second->Redraw();
    wide->Redraw();
    Redraw();
    EXPECT_EQ(Pixel(60 + 10, 60 + 10), Face(10 + 20));
}

TEST_F(PanelButtons, ATextButtonPrintsItsLabelOverAShadowAndMovesItWhenPressed) {
    auto* b = new G_TEXT_REMAP_BUTTON();
    b->Construct(SYS_RECT::Of(L, T, 60, 20), 65, "AB", 0, GUI_NO_HELP, GUI_NO_ACCESS_KEY);
    Root()->AddElement(b);
    Redraw();
    // "AB" is 9 pixels wide and 6 high: at (25, 7), its shadow one pixel down and right.
    EXPECT_EQ(Pixel(L + 25, T + 7), Colour(0, 4));
    EXPECT_EQ(Pixel(L + 26, T + 8), Colour(0, 0));
    MoveTo(L + 30, T + 10);
    Press();
    Frame();
    EXPECT_EQ(Pixel(L + 28, T + 10), Colour(0, 4));
    Release();
    Frame();
    // A label that cannot be copied or a null text: no label, no fault.
    b->SetText(nullptr);
    EXPECT_STREQ(b->GetText(), "");
}

TEST_F(PanelButtons, ADisabledTextButtonLiesFlatWithAPaleLabel) {
    // Darkened with its dark ink it read as a button held down.
    auto* b = new G_TEXT_REMAP_BUTTON();
    b->Construct(SYS_RECT::Of(L, T, 60, 20), 65, "AB", 0, GUI_NO_HELP, GUI_NO_ACCESS_KEY);
    b->Enable(0);
    Root()->AddElement(b);
    MoveTo(L + 10, T + 10);
    Redraw();
    Frame();
    const s32 ox = L % (TEXTURE_WIDTH - 60 - 1);
    EXPECT_EQ(Pixel(L + 25, T + 7), Colour(0, 0));        // the label, pale
    EXPECT_EQ(Pixel(L + 26, T + 8), Face(26 + ox));       // without its shadow
    EXPECT_EQ(Pixel(L + 10, T), Face(10 + ox));           // no raised edge
    EXPECT_EQ(Pixel(L + 10, T + 19), Face(10 + ox));
    EXPECT_EQ(Pixel(L + 10, T + 10), Face(10 + ox));      // no highlight under the pointer
}

TEST_F(PanelButtons, AShadowButtonsAmountMarksAndPlaceholder) {
    auto* b = new G_ICON_SHADOW_BUTTON();
    b->Construct(SYS_RECT::Of(L, T, 32, 32), 110, Icon, GUI_NO_HELP, nullptr, GUI_NO_ACCESS_KEY);
    Root()->AddElement(b);
    const s32 cx = L + 1 + 15, cy = T + 1 + 15;
    Redraw();
    EXPECT_EQ(Pixel(cx, cy), ICON);
    EXPECT_EQ(Pixel(L, T + 10), Row(BG, 4));            // the frame's dark side
    EXPECT_EQ(Pixel(L + 31, T + 10), Row(BG, 20));      // its light side
    EXPECT_EQ(Pixel(L + 5, T + 5), Row(BG, 7));         // the inside, darkened
    b->SetAmount(7);
    Redraw();
    EXPECT_EQ(Pixel(cx, cy - 7), ICON);  // the icon moves up for the amount
    EXPECT_EQ(Pixel(cx, cy), Row(BG, 7));
    b->SetAmount(G_NO_AMOUNT);
    b->SetValue(1);
    b->SetStockBlock(1);
    Redraw();
    EXPECT_EQ(Pixel(L + 1, T + 1), 224);                   // chosen
    // The block's mark at the inner top right, its top row under the chosen frame.
    EXPECT_EQ(Pixel(L + 31 - 12, T + 2), STOCK_BLOCK_COLOUR);
    b->Enable(0);
    Redraw();
    EXPECT_EQ(Pixel(cx, cy), PLACEHOLDER_COLOUR);
    EXPECT_EQ(Pixel(L + 1, T + 1), Row(BG, 7));            // no chosen frame while disabled
    EXPECT_EQ(b->Toggle(), 0u);
}

TEST_F(PanelButtons, ASwitchShowsAnXForAnyValueAndTogglesToOff) {
    auto* s = new G_SWITCH_BUTTON();
    s->Construct(SYS_RECT::Of(L, T, 80, 10), 30, "AB", 0, 0);
    Root()->AddElement(s);
    Redraw();
    EXPECT_EQ(Pixel(L, T), Colour(0, 4));  // the O
    EXPECT_EQ(Pixel(L + 1, T + 1), BG);   // its hollow
    s->SetValue(2);
    Redraw();
    EXPECT_EQ(Pixel(L + 1, T + 1), Colour(0, 4));  // the solid X over it
    EXPECT_EQ(s->ToggleValue(), 0u);
    Redraw();
    EXPECT_EQ(Pixel(L + 1, T + 1), BG);
}

TEST_F(PanelButtons, AMessageButtonShowsItsKindOrNothing) {
    G_MESSAGE_POOL pool;
    pool.Construct(G_MESSAGE_POOL_CAPACITY);
    G_MESSAGE_POOL* saved = lpMESSAGEPOOL;
    lpMESSAGEPOOL = &pool;
    AddSprite(492, Solid(30, 48, 92, false));
    auto* b = new G_MESSAGE_ELEMENT();
    b->Construct(SYS_RECT::Of(L, T, 30, 48), 47, 0);
    Root()->AddElement(b);
    EXPECT_FALSE(b->IsEnabled());
    Redraw();
    EXPECT_EQ(Pixel(L + 5, T + 5), BG);
    const u16 m = pool.AddMessage("Hungry", G_MESSAGE_UNIT, 3, 4);
    b->SetMessage(m);
    EXPECT_TRUE(b->IsEnabled());
    Redraw();
    EXPECT_EQ(Pixel(L + 5, T + 5), 92);
    b->SetMessage(G_MESSAGE_ELEMENT_NONE);
    EXPECT_FALSE(b->IsEnabled());
    lpMESSAGEPOOL = saved;
}

}  // namespace
