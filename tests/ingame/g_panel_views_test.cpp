/*
 * Builds bars, sliders, a ware cell and a group picture at fixed places and checks them through
 * their getters and the pixels they paint. An element is constructed, added to the root and given
 * its state; Redraw has to come before a pixel is read. The drag test instead moves the pointer
 * and runs a frame after each step, so the slider gets to see it, then reads the queued events.
 * Expected places are worked out from the element's rectangle, so a changed size means new numbers
 * in the checks.
 */
#include <gtest/gtest.h>

#include "display/gfx_palette.h"
#include "ingame/g_icon_group_button.h"
#include "ingame/g_icon_ware_view.h"
#include "ingame/g_remap_percent_bar.h"
#include "ingame/g_slide_control.h"
#include "ingame/g_text_view.h"
#include "tests/support/ingame-look.h"

namespace {

using GuiFixture::Event;

constexpr u8 BG = GuiFixture::BACKGROUND;

class PanelViews : public IngameLook {
protected:
    void SetUp() override {
        IngameLook::SetUp();
        // The bar's colours, where the nearest-colour search finds them.
        const u8 colours[6][3] = {{50, 150, 50}, {10, 95, 10}, {150, 100, 50}, {120, 70, 10}, {150, 50, 50}, {120, 10, 10}};
        // Entries 10 to 15 come in pairs, so colour set s has its fill at FILL + 2 * s and its
        // edge one above: set 1 fills with 12.
        for (u8 i = 0; i < 6; i++) Display.Palette->SetRGB((u8)(FILL + i), colours[i][0], colours[i][1], colours[i][2]);
    }
    static constexpr u8 FILL = 10;  // normal fill, normal edge, middle fill, ..., low edge

    // The 102-pixel width less a border pixel on either side leaves 100 inner columns from x = 21,
    // so one percent is one column.
    G_REMAP_PERCENT_BAR* Bar(s32 maximum, s32 value, u8 mode) {
        auto* bar = new G_REMAP_PERCENT_BAR();
        bar->Construct(SYS_RECT::Of(20, 20, 102, 12), maximum, value, mode, 0);
        Root()->AddElement(bar);
        return bar;
    }
};

TEST_F(PanelViews, APercentBarFillsItsShareWithAnEdgeOnTopAndLeft) {
    Bar(250, 125, G_BAR_NO_TEXT);
    Redraw();
    // 125 of 250 is 50 percent: columns 21 to 70 are filled, and 71 is the first of the trough.
    EXPECT_EQ(Pixel(21 + 49, 26), FILL);          // half of the 100 inner pixels
    EXPECT_EQ(Pixel(21 + 50, 26), Row(BG, 4));    // the trough beyond it
    EXPECT_EQ(Pixel(21, 26), FILL + 1);           // the left edge
    EXPECT_EQ(Pixel(40, 22), FILL + 1);           // the top edge
    EXPECT_EQ(Pixel(40, 24), FILL);
}

TEST_F(PanelViews, PercentBarColourRangeAndClamps) {
    G_REMAP_PERCENT_BAR* bar = Bar(100, 0, G_BAR_NO_TEXT);
    bar->SetColorRange(1);
    // With a maximum of 100 the value is the percentage, so the rows sit on both sides of the
    // limits at 33 and 66.
    const struct {
        s32 value;
        u32 set;
    } cases[] = {{32, 2}, {33, 1}, {65, 1}, {66, 0}};
    for (auto c : cases) {
        bar->SetValue(c.value);
        EXPECT_EQ(bar->ColorSet(), c.set) << c.value;
    }
    bar->SetValue(50);
    Redraw();
    EXPECT_EQ(Pixel(40, 26), FILL + 2);
    bar->SetValue(150);
    EXPECT_EQ(bar->GetValue(), 100);
    // Lowering the maximum pulls the stored value down with it, from 100 to 40.
    bar->SetMaximum(40);
    EXPECT_EQ(bar->GetValue(), 40);
    // A maximum of 0 or less shows an empty bar.
    bar->SetMaximum(0);
    bar->SetMode(G_BAR_PERCENT);
    EXPECT_EQ(bar->Percent(), 0);
    Redraw();
    EXPECT_EQ(Pixel(40, 29), Row(BG, 4));
}

TEST_F(PanelViews, SliderCellsKnobAndAZeroWideTrack) {
    auto* slider = new G_SLIDE_CONTROL();
    slider->Construct(SYS_RECT::Of(10, 40, 142, 40), 103, nullptr, nullptr, nullptr, 0);  // a 100-pixel track
    slider->SetMaxAmount(4);
    Root()->AddElement(slider);
    // The track starts 32 pixels inside the control. Amounts 0 to 4 share its 100 pixels as five
    // cells of 20, and places beyond either end count as the nearest cell.
    const s32 tl = 10 + 32;
    const struct {
        s32 x;
        u32 amount;
    } cells[] = {{tl - 1, 0}, {tl, 0}, {tl + 19, 0}, {tl + 20, 1}, {tl + 79, 3}, {tl + 80, 4}, {tl + 99, 4}, {tl + 500, 4}};
    for (auto c : cells) EXPECT_EQ(slider->GetAmountFromXPosition(c.x), c.amount) << c.x;
    slider->SetAmount(2);
    // Measured from the control's left edge: 32 + 2 * 20 + 10, the middle of the third cell.
    EXPECT_EQ(slider->CalcButtonXPosition(), 82u);
    auto* narrow = new G_SLIDE_CONTROL();
    // A width of 42 is just what the control needs beside its track, so no pixel is left for the
    // cells and the amount has to stay 0.
    narrow->Construct(SYS_RECT::Of(10, 100, 42, 40), 104, nullptr, nullptr, nullptr, 0);
    narrow->SetMaxAmount(4);
    Root()->AddElement(narrow);
    EXPECT_EQ(narrow->GetAmountFromXPosition(60), 0u);
    Redraw();
}

TEST_F(PanelViews, OnlyTheKnobTakesThePointerAndADragFollowsItAnywhere) {
    auto* slider = new G_SLIDE_CONTROL();
    slider->Construct(SYS_RECT::Of(10, 40, 142, 40), 103, nullptr, nullptr, nullptr, 0);
    slider->SetMaxAmount(4);
    slider->SetAmount(2);
    Root()->AddElement(slider);
    const s32 knobX = 10 + 82, knobY = 40 + 20 + 10;
    Redraw();
    EXPECT_EQ(Pixel(knobX, knobY), KNOB_COLOUR);
    // A press on the track beside the knob does nothing.
    MoveTo(10 + 40, knobY);
    Press();
    Frame();
    Release();
    Frame();
    EXPECT_EQ(slider->GetAmount(), 2u);
    // Empties the queue, so the check at the end sees the drag's events alone.
    TakeEvents();
    MoveTo(knobX, knobY);
    Press();
    Frame();
    MoveTo(190, 10);  // far outside the slider
    Frame();
    EXPECT_EQ(slider->GetAmount(), 4u);
    MoveTo(5, 10);
    Frame();
    EXPECT_EQ(slider->GetAmount(), 0u);
    Release();
    Frame();
    // The whole drag gives a single click, even though the button is let go outside the slider.
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{103, GUI_EVENT_LEFT_CLICK}}));
}

TEST_F(PanelViews, WareCellOfLayoutOneShowsOneIconPerItem) {
    auto* cell = new G_ICON_WARE_VIEW();
    cell->Construct(SYS_RECT::Of(10, 20, 180, 22), Icon, 3, 0, 1, 0);
    Root()->AddElement(cell);
    Redraw();
    const s32 ir = 10 + 180 - 1, y = 21 + 20 / 2;
    // Icons are laid from the right edge, 14 pixels apart: centres at 179, 165 and 151, and
    // nothing at 137.
    for (s32 k = 0; k < 3; k++) EXPECT_EQ(Pixel(ir - 10 - 14 * k, y), ICON) << k;
    EXPECT_NE(Pixel(ir - 10 - 14 * 3, y), ICON);
    cell->SetAmount(0);
    Redraw();
    EXPECT_NE(Pixel(ir - 10, y), ICON);
}

TEST_F(PanelViews, GroupPictureSizesAndTextLines) {
    auto* group = new G_ICON_GROUP_BUTTON();
    group->Construct(SYS_RECT::Of(10, 20, 54, 40), 42);
    Root()->AddElement(group);
    const struct {
        u16 amount, lines, sprite;
    } cases[] = {{12, 4, 44}, {2, 1, 42}, {3, 3, 43}, {80, 8, 47}, {30, 6, 46}};
    // One element goes through all rows, so a picture kept from an earlier row would show up here.
    for (auto c : cases) {
        group->SetNewAmount(c.amount);
        group->SetNewLines(c.lines);
        EXPECT_EQ(group->SpriteFor(), c.sprite) << c.amount << " " << c.lines;
    }
    Redraw();
    // Two bars separate three lines; a null text still counts as one.
    EXPECT_EQ(G_TEXT_VIEW::GetMaxLines("one|two|three"), 3u);
    EXPECT_EQ(G_TEXT_VIEW::GetMaxLines(nullptr), 1u);
}

}  // namespace
