/*
 * Checks the desktop as the holder of style tables and owner of the window tree. Styles go into
 * bounded slots that elements and windows look up by number, and windows are deleted when they are
 * removed or when the desktop is destructed. The active window and the help id have to follow
 * these changes, so that neither refers to something that is gone or no longer under the pointer.
 */
#include <gtest/gtest.h>

#include "gui/gui_desktop.h"
#include "tests/support/abort-expect.h"
#include "tests/support/gui-fixture.h"

namespace {

using namespace GuiFixture;

using GuiDesktop = GuiTest;

TEST_F(GuiDesktop, StyleSlotsAreBounded) {
    GUI_STYLE style;
    style.Color[4] = GFX_COLOR{77};
    // Slots 0 to 19 exist for element styles and 0 to 9 for window styles. Past the end, defining
    // returns 0 and looking up gives null, also when asked through a window.
    EXPECT_EQ(desktop.DefineStyle(19, &style), 1u);
    EXPECT_EQ(desktop.GetStyle(19)->Color[4].Index, 77);
    EXPECT_EQ(desktop.DefineStyle(20, &style), 0u);
    EXPECT_EQ(desktop.GetStyle(20), nullptr);
    GUI_WINDOW_STYLE winStyle;
    EXPECT_EQ(desktop.DefineWinStyle(9, &winStyle), 1u);
    EXPECT_EQ(desktop.DefineWinStyle(10, &winStyle), 0u);
    EXPECT_EQ(desktop.GetWinStyle(10), nullptr);
    EXPECT_EQ(Root()->GetWinStyle(10), nullptr);
    // Clearing forgets fonts and pictures, and keeps the colours.
    desktop.Destruct();
    EXPECT_EQ(desktop.GetStyle(0)->Font, nullptr);
    EXPECT_EQ(desktop.GetStyle(19)->Color[4].Index, 77);
}

TEST_F(GuiDesktop, HelpIdOfTheElementUnderThePointer) {
    RecordingElement* e = AddRecorder(Root(), SYS_RECT::Of(10, 10, 20, 20), 1);
    e->SetHelpText(140);
    // The 5 is planted so that a frame with the pointer over nothing is seen to reset the id, not
    // merely leave it alone.
    desktop.SetHelpText(5);
    MoveTo(100, 100);
    Frame();
    EXPECT_EQ(desktop.GetHelpText(), GUI_NO_HELP);
    MoveTo(20, 20);
    Frame();
    EXPECT_EQ(desktop.GetHelpText(), 140);
}

TEST_F(GuiDesktop, RemovingWindowsAndTakingTheTreeDown) {
    u32 deleted = 0;
    RecordingWindow* a = AddWindow(Root(), SYS_RECT::Of(0, 0, 50, 50));
    RecordingWindow* b = AddWindow(Root(), SYS_RECT::Of(50, 0, 50, 50));
    // Both windows count their deletion in one variable; after RemoveWindow the pointer a must not
    // be used again.
    a->Deleted = b->Deleted = &deleted;
    EXPECT_EQ(desktop.GetActiveWindow(), Root());
    desktop.RemoveWindow(a);
    EXPECT_EQ(deleted, 1u);
    EXPECT_EQ(desktop.GetActiveWindow(), Root());
    desktop.RemoveWindow(Root());  // not a child of the root: refused
    EXPECT_ABORTS(1);
    Root()->RemoveAllWindows();
    EXPECT_EQ(deleted, 2u);
    EXPECT_EQ(desktop.GetActiveWindow(), Root());

    RecordingWindow* c = AddWindow(Root(), SYS_RECT::Of(0, 0, 50, 50));
    c->Deleted = &deleted;
    AddRecorder(c, SYS_RECT::Of(0, 0, 10, 10), 1)->Deleted = &deleted;
    // Two more are deleted, the window and the recorder inside it, which brings the count from 2
    // to 4.
    desktop.Destruct();
    EXPECT_EQ(deleted, 4u);
    EXPECT_EQ(desktop.GetDesktopWindow(), nullptr);
    EXPECT_EQ(desktop.GetActiveWindow(), nullptr);
    // Without a tree the calls must do nothing: a second Destruct is allowed, and AddElement and
    // Update return 0.
    desktop.Destruct();
    EXPECT_EQ(desktop.AddElement(nullptr), 0u);
    desktop.RemoveElement(nullptr);
    EXPECT_EQ(desktop.Update(&mouse), 0u);
}

TEST_F(GuiDesktop, TheActiveWindowGoesWithIt) {
    // A desktop whose active window is a child (as a derived desktop may set it).
    class Activating : public RecordingDesktop {
    public:
        void Activate(GUI_WINDOW* w) { Active = w; }
    } own;
    own.Construct(SYS_RECT::Of(0, 0, SIZE, SIZE));
    auto* dialog = new GUI_WINDOW();
    dialog->Construct(SYS_RECT::Of(0, 0, 10, 10), 0);
    auto* other = new GUI_WINDOW();
    other->Construct(SYS_RECT::Of(0, 0, 10, 10), 0);
    own.AddWindow(dialog);
    own.AddWindow(other);
    own.Activate(dialog);
    // Removing another window leaves the active one alone, while removing the active window itself
    // clears the pointer to null and does not fall back to the root.
    own.RemoveWindow(other);
    EXPECT_EQ(own.GetActiveWindow(), dialog);
    own.RemoveWindow(dialog);
    EXPECT_EQ(own.GetActiveWindow(), nullptr);
}

}  // namespace
