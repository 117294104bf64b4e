/*
 * Checks what elements do by themselves and through their owner: the normalising of areas, hit
 * tests, state bits, access keys and the views they draw through. Some elements are used without
 * an owner, where styles and redraws have nobody to ask. The others sit in windows of the
 * fixture's desktop, where their areas are relative to the window and a Frame clears the changed
 * bit that the next check looks at.
 */
#include <gtest/gtest.h>

#include "gui/gui_element.h"
#include "gui/gui_virtual_button.h"
#include "tests/support/gui-fixture.h"

namespace {

using namespace GuiFixture;

using GuiElement = GuiTest;

TEST_F(GuiElement, AreaIsNormalisedAndHitOnAllFourEdges) {
    GUI_ELEMENT loose;
    SYS_RECT inverted{40, 30, 10, 20};  // 30 wide to the left, 10 high upwards
    // The left and top edges stay and the size is made positive: right is 40 + 30 = 70 and bottom
    // 30 + 10 = 40. The edges are not swapped, which would have given 10 to 40 across.
    loose.Construct(inverted, 9, 3, 77);
    EXPECT_EQ(loose.Size().left, 40);
    EXPECT_EQ(loose.Size().top, 30);
    EXPECT_EQ(loose.Size().right, 70);
    EXPECT_EQ(loose.Size().bottom, 40);
    EXPECT_EQ(loose.CheckState(0xFFFF), GUI_STATE_CHANGED);
    EXPECT_EQ(loose.GetAccessKey(), GUI_NO_ACCESS_KEY);
    EXPECT_EQ(loose.GetStyle(), nullptr);
    // Without an owner a redraw asks nobody, and the bit stays as it was.
    loose.ClearState(GUI_STATE_CHANGED);
    loose.Redraw();
    EXPECT_EQ(loose.CheckState(GUI_STATE_CHANGED), 0);

    // Inside a window: screen coordinates, all edges inclusive (30 x 48 reacts on 31 x 49).
    RecordingWindow* window = AddWindow(Root(), SYS_RECT::Of(20, 10, 100, 100));
    RecordingElement* e = AddRecorder(window, SYS_RECT::Of(5, 6, 30, 48), 1);
    // The element starts at 20 + 5 = 25 and 10 + 6 = 16, so its edges are at 55 and 64. Both still
    // react, and one pixel further on does not.
    for (auto [x, y, in] : {std::tuple{25, 16, 1u}, {55, 64, 1u}, {56, 64, 0u}, {55, 65, 0u}, {24, 16, 0u}}) {
        lPoint p{x, y};
        EXPECT_EQ(e->PointIn(&p), in) << x << "," << y;
    }
    EXPECT_EQ(e->GetStyle(), desktop.GetStyle(0));
    e->SetStyleID(20);
    EXPECT_EQ(e->GetStyle(), nullptr);
}

TEST_F(GuiElement, EnableMarksOnlyAChange) {
    RecordingElement* e = AddRecorder(Root(), SYS_RECT::Of(10, 10, 20, 20), 1);
    // The new element is marked as changed, so one frame has to clear the bit before Enable can be
    // seen to leave it alone.
    Frame();
    e->Enable(1);
    EXPECT_EQ(e->CheckState(GUI_STATE_CHANGED), 0);
    e->Enable(0);
    EXPECT_NE(e->CheckState(GUI_STATE_CHANGED | GUI_STATE_DISABLED), 0);
    EXPECT_FALSE(e->IsEnabled());
    Frame();
    e->Enable(0);
    EXPECT_EQ(e->CheckState(GUI_STATE_CHANGED), 0);
    e->Enable(1);
    EXPECT_TRUE(e->IsEnabled());
    EXPECT_NE(e->CheckState(GUI_STATE_CHANGED), 0);
}

TEST_F(GuiElement, AccessKeysNoneAndOne) {
    GUI_VIRTUAL_BUTTON button;
    button.Construct(SYS_RECT::Of(0, 0, 0, 0), 4, GUI_NO_ACCESS_KEY);
    EXPECT_EQ(button.GetStyleID(), 0);
    EXPECT_EQ(button.GetHelpText(), GUI_NO_HELP);
    u32 key = GUI_NO_ACCESS_KEY;
    // Having no key is not a match for no key being pressed; otherwise every button without a key
    // would fire when nothing is typed.
    EXPECT_EQ(button.AccessKey(key), 0u);
    button.SetAccessKey(ZEPKEY_SPACE);
    key = ZEPKEY_SPACE;
    EXPECT_EQ(button.AccessKey(key), 1u);
    key = ZEPKEY_A;
    EXPECT_EQ(button.AccessKey(key), 0u);
}

// The control panel's area reaches below the screen: its element views are cut to it.
TEST_F(GuiElement, ElementViewsAreCutToTheScreen) {
    RecordingWindow* panel = AddWindow(Root(), SYS_RECT::Of(0, 120, 100, 128));
    struct Case {
        SYS_RECT area;
        u16 width, height;
    };
    // The panel starts at y = 120 on a screen of 200. An element at 60 in it starts at 180 and
    // keeps 20 of its 40 rows; one at x = 190 keeps 10 columns. Starting left of the screen or
    // wholly below it gives an empty view, not a shifted one.
    for (const Case& c : {Case{SYS_RECT::Of(10, 10, 30, 20), 30, 20}, Case{SYS_RECT::Of(10, 60, 30, 40), 30, 20},
                          Case{SYS_RECT::Of(190, 0, 40, 10), 10, 10}, Case{SYS_RECT::Of(-5, 0, 20, 10), 0, 0},
                          Case{SYS_RECT::Of(10, 90, 10, 10), 0, 0}}) {
        RecordingElement* e = AddRecorder(panel, c.area, 1);
        const GFX_VIEW view = e->CreateElementView(&screen);
        EXPECT_EQ(view.Width, c.width);
        EXPECT_EQ(view.Height, c.height);
        EXPECT_EQ(view.BytesPerRow, SIZE);
        if (c.width) {
            EXPECT_EQ(view.Pixels, pixels.data() + (size_t)(120 + c.area.top) * SIZE + c.area.left);
            // Filled whole, the view reaches no byte past the screen (the sanitizers watch the buffer).
            GFX_VIEW inner = view;
            // The bar is given the element's full size, larger than a cut view, so it is the
            // view's own width and height that must stop it.
            SYS_RECT all = SYS_RECT::Of(0, 0, c.area.Width(), c.area.Height());
            inner.Bar(all, GFX_COLOR{9});
        }
        panel->RemoveElement(e);
    }
    // The second row of the table reaches the last screen line, over columns 10 to 39.
    EXPECT_EQ(Pixel(10, 199), 9);
    EXPECT_EQ(Pixel(39, 199), 9);
}

}  // namespace
