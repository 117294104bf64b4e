/*
 * Drives a list box of ten short entries through commands, mouse and keyboard, and checks which
 * rows show, which entry is current and what reaches the window above it. Each test starts from an
 * empty list inside an event-recording parent, so a test that needs entries fills the list first.
 * Commands sent straight to the list take effect at once, whereas the highlight frame and real
 * clicks or keys need an input pass.
 */
#include "frontend/z_main_listbox_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gui_frame_color_view.h"
#include "gui/z_main_text_view.h"
#include "tests/support/frontend-fixture.h"

namespace {

using namespace FrontEndFixture;

// Takes what its child windows pass up; paints no background of its own.
class Owner : public GUI_WINDOW {
public:
    std::vector<GuiFixture::Event> Events;
    void RedrawWindow(GFX_VIEW*) override {}
    // Records the event and returns 1, so a command the list hands on also comes back to the
    // caller as 1.
    u32 AccessCommand(u16 command, u16 event, u32) override {
        Events.push_back({command, event});
        return 1;
    }
};

// A list of 10 rows of the fixture font (line feed 8) in a box 64 high: 8 rows.
class ListBox : public FrontEndElementTest {
protected:
    Owner* owner = nullptr;
    Z_MAIN_LISTBOX_WINDOW* list = nullptr;

    // The base set-up has to run first, because the desktop and its remap tables are used below.
    void SetUp() override {
        FrontEndElementTest::SetUp();
        owner = new Owner();
        owner->Construct(SYS_RECT::Of(0, 0, 1024, 768), 0);
        desktop->AddWindow(owner);
        list = new Z_MAIN_LISTBOX_WINDOW();
        // 57 is the command the owner receives when the list reports an entry, whichever list
        // command caused it.
        list->Construct(SYS_RECT::Of(100, 100, 200, 64), 57, 0, desktop->GetRemap(4));
        owner->AddWindow(list);
    }
    void Fill(u16 entries) {
        // Numbers start at 500 so that an entry's number cannot be mistaken for its index: entry 9
        // has number 509.
        for (u16 i = 0; i < entries; i++) list->AddNewListElement((u16)(500 + i), ("e" + std::to_string(i)).c_str());
    }
};

TEST_F(ListBox, CommandsMoveTheCurrentEntryAndTheRows) {
    const u16 up = Z_MAIN_LIST_UP, down = Z_MAIN_LIST_DOWN, pageUp = Z_MAIN_LIST_PAGE_UP,
              pageDown = Z_MAIN_LIST_PAGE_DOWN, scrollUp = Z_MAIN_LIST_SCROLL_UP, scrollDown = Z_MAIN_LIST_SCROLL_DOWN,
              row = Z_MAIN_LIST_ROW;
    const struct {
        std::vector<u16> Commands;
        // Top is the index of the entry in the first row, Current the index of the chosen one;
        // Sent counts the events that reached the owner.
        u16 Top, Current;
        size_t Sent;
    } cases[] = {
        {{down, down, down, down, down, down, down}, 0, 7, 7},
        {{down, down, down, down, down, down, down, down}, 1, 8, 8},  // entries 1..8 show
        {{pageDown}, 8, 8, 1},
        {{pageDown, pageDown}, 8, 8, 1},
        {{pageDown, pageUp}, 0, 7, 2},
        {{down, pageDown, pageUp}, 0, 7, 3},
        {{down, down, pageUp}, 0, 2, 2},
        {{up}, 0, 0, 0},
        {{scrollUp}, 0, 0, 0},
        {{scrollDown}, 1, 1, 1},
        {{down, down, down, scrollDown}, 1, 3, 3},  // only the rows move
        {{pageDown, scrollUp}, 7, 8, 1},
        {{pageDown, scrollUp, scrollUp}, 6, 8, 1},
        {{row + 3}, 0, 3, 1},
        {{row + 3, row + 3}, 0, 3, 2},
        {{pageDown, row + 1}, 8, 9, 2},
        {{pageDown, row + 2}, 8, 8, 1},  // an empty row below the last entry
        {{pageDown, down, down}, 8, 9, 2},
    };
    for (const auto& c : cases) {
        list->RemoveAllElements();
        Fill(10);
        // Cleared after filling, so that Sent counts only what the commands cause.
        owner->Events.clear();
        // A command that changes nothing, such as up on the first entry, still returns 1.
        for (u16 command : c.Commands) EXPECT_EQ(list->AccessCommand(command, GUI_EVENT_LEFT_CLICK, 0), 1u);
        EXPECT_EQ(list->GetTop(), c.Top) << c.Commands.size() << " from " << c.Commands[0];
        EXPECT_EQ(list->GetCurrentElement(), c.Current) << c.Commands.size() << " from " << c.Commands[0];
        EXPECT_EQ(owner->Events.size(), c.Sent) << c.Commands.size() << " from " << c.Commands[0];
        for (const GuiFixture::Event& e : owner->Events) EXPECT_EQ(e, (GuiFixture::Event{57, GUI_EVENT_LEFT_CLICK}));
    }
    // Still the state of the last case: current index 9, so number 500 + 9.
    EXPECT_EQ(list->GetCurrentElementNumber(), 509);
}

TEST_F(ListBox, TheViewShowsTheVisibleRowsAndTheFrameComesWithTheFirstFrame) {
    Fill(10);
    EXPECT_STREQ(list->GetTextView()->GetText(), "e0|e1|e2|e3|e4|e5|e6|e7|");
    EXPECT_EQ(list->GetHighlight(), nullptr);
    Pass();
    ASSERT_NE(list->GetHighlight(), nullptr);
    list->AccessCommand(Z_MAIN_LIST_DOWN, GUI_EVENT_ACCESS_KEY, 0);
    list->AccessCommand(Z_MAIN_LIST_DOWN, GUI_EVENT_ACCESS_KEY, 0);
    // Two downs from entry 0 give row 2, and 2 * 8 = 16, measured from the top of the list and not
    // of the screen.
    EXPECT_EQ(list->GetHighlight()->Size().top, 16);
    EXPECT_EQ(list->GetHighlight()->Size().Height(), 8);
    EXPECT_EQ(list->GetHighlight()->Size().Width(), 200 - 21);
    // A click on the fourth row through the input pass, as the player makes it.
    MoveTo(150, 100 + 3 * 8 + 4);
    // The pointer is at y 128, and (128 - 100) / 8 gives row 3. Press and release each get their
    // own pass.
    ZephraOS::MousePressDown(0);
    Pass();
    ZephraOS::MousePressUp(0);
    Pass();
    EXPECT_EQ(list->GetCurrentElement(), 3);
    EXPECT_EQ(owner->Events.back(), (GuiFixture::Event{57, GUI_EVENT_LEFT_CLICK}));
    // Its frame in the style's colour for text under the pointer, around the fourth row.
    EXPECT_EQ(Pixel(100, 124), Colour(0, 6));
    // The opposite corner: 100 + 179 - 1 = 278 across and 100 + 24 + 8 - 1 = 131 down.
    EXPECT_EQ(Pixel(278, 131), Colour(0, 6));
    // The down key, the way the keyboard gives it.
    ZephraOS::KeyPressDown(ZEPKEY_DOWN);
    Pass();
    ZephraOS::KeyPressUp(ZEPKEY_DOWN);
    Pass();
    EXPECT_EQ(list->GetCurrentElement(), 4);
    EXPECT_EQ(owner->Events.back(), (GuiFixture::Event{57, GUI_EVENT_ACCESS_KEY}));
}

TEST_F(ListBox, AnEmptyListDoesNothing) {
    for (u16 command : {Z_MAIN_LIST_UP, Z_MAIN_LIST_DOWN, Z_MAIN_LIST_PAGE_UP, Z_MAIN_LIST_PAGE_DOWN,
                        Z_MAIN_LIST_SCROLL_UP, Z_MAIN_LIST_SCROLL_DOWN, Z_MAIN_LIST_ROW})
        EXPECT_EQ(list->AccessCommand(command, GUI_EVENT_LEFT_CLICK, 0), 1u);
    EXPECT_TRUE(owner->Events.empty());
    // 0xFFFF stands for no entry; the current index itself stays 0 in an empty list.
    EXPECT_EQ(list->GetCurrentElementNumber(), 0xFFFF);
    const char* rows = list->GetTextView()->GetText();
    EXPECT_TRUE(!rows || !*rows);
    // An entry without text is refused with 0 and leaves the count alone.
    EXPECT_EQ(list->AddNewListElement(1, nullptr), 0u);
    EXPECT_EQ(list->GetCount(), 0);
    list->SetCurrentElement(5);
    EXPECT_EQ(list->GetCurrentElement(), 0);
    // Other events and commands go up unchanged.
    EXPECT_EQ(list->AccessCommand(Z_MAIN_LIST_DOWN, GUI_EVENT_RIGHT_CLICK, 0), 1u);
    EXPECT_EQ(list->AccessCommand(7, GUI_EVENT_LEFT_CLICK, 0), 1u);
    // Both arrive under their own command, not as 57.
    EXPECT_EQ(owner->Events, (std::vector<GuiFixture::Event>{{Z_MAIN_LIST_DOWN, GUI_EVENT_RIGHT_CLICK}, {7, GUI_EVENT_LEFT_CLICK}}));
}

TEST_F(ListBox, SetCurrentElementStaysInTheListAndInView) {
    Fill(10);
    list->SetCurrentElement(40);
    EXPECT_EQ(list->GetCurrentElement(), 9);
    // Scrolls just far enough to show entry 9 in the last of the 8 rows: 9 - 8 + 1 = 2. Paging
    // down would put the top at 8 instead.
    EXPECT_EQ(list->GetTop(), 2);
    EXPECT_EQ(list->GetCurrentElementNumber(), 509);
    EXPECT_STREQ(list->GetTextView()->GetText(), "e2|e3|e4|e5|e6|e7|e8|e9|");
    // Setting the entry from code tells the owner nothing, unlike a command that moves it.
    EXPECT_TRUE(owner->Events.empty());
}

}  // namespace
