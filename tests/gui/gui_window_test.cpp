// The input pass and the draw pass over a tree of windows.
#include <gtest/gtest.h>

#include <vector>

#include "gui/gui_window.h"
#include "tests/support/abort-expect.h"
#include "tests/support/gui-fixture.h"

namespace {

using namespace GuiFixture;

using GuiInput = GuiTest;
using GuiDraw = GuiTest;

// The three elements share one screen area: two are siblings in the root window and the third sits
// in a child window whose origin is (0, 0). That makes the order of the visits the one thing that
// decides who gets the button. The pointer is moved and a frame run before the press, so the first
// element is already lit when the button goes down.
TEST_F(GuiInput, AClickIsAPressAndAReleaseOverTheElement) {
    RecordingElement* first = AddRecorder(Root(), SYS_RECT::Of(10, 10, 30, 20), 1);
    RecordingElement* under = AddRecorder(Root(), SYS_RECT::Of(10, 10, 30, 20), 2);
    RecordingWindow* child = AddWindow(Root(), SYS_RECT::Of(0, 0, 100, 100));
    RecordingElement* inChild = AddRecorder(child, SYS_RECT::Of(10, 10, 30, 20), 3);
    MoveTo(20, 15);
    Frame();
    EXPECT_NE(first->CheckState(GUI_STATE_MOUSEOVER), 0);

    // The press is taken by the first element and seen by nothing after it.
    Press();
    Frame();
    // The pass sets LeftButton to 0 when an element takes the press. That is how the sibling and
    // the child's element, visited later in the same pass, come to miss it.
    EXPECT_EQ(mouse.LeftButton, 0u);
    EXPECT_NE(first->CheckState(GUI_STATE_LEFT_PRESSED), 0);
    EXPECT_EQ(under->CheckState(GUI_STATE_LEFT_PRESSED), 0);
    EXPECT_EQ(inChild->CheckState(GUI_STATE_LEFT_PRESSED), 0);
    // A press alone sends nothing. The click event belongs to the pass that sees the release.
    EXPECT_TRUE(TakeEvents().empty());
    Release();
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{1, GUI_EVENT_LEFT_CLICK}}));
    EXPECT_EQ(first->CheckState(GUI_STATE_LEFT_PRESSED), 0);

    // Pressed, moved off and released: nothing, and the element neither pressed nor lit.
    Press();
    Frame();
    MoveTo(150, 150);
    Frame();
    Release();
    Frame();
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(first->CheckState(GUI_STATE_LEFT_PRESSED | GUI_STATE_MOUSEOVER), 0);

    // The right button is never taken from the pointer: every element under it is pressed.
    MoveTo(20, 15);
    Press(1);
    Frame();
    // The button still reads 1 after the pass, unlike LeftButton above, so all three elements see
    // it. Their events come in visiting order: the root's own elements as they were added, then
    // the child window's.
    EXPECT_EQ(mouse.RightButton, 1u);
    EXPECT_NE(inChild->CheckState(GUI_STATE_RIGHT_PRESSED), 0);
    Release(1);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{1, GUI_EVENT_RIGHT_CLICK}, {2, GUI_EVENT_RIGHT_CLICK},
                                                {3, GUI_EVENT_RIGHT_CLICK}}));
}

// Here the input goes through the queue of the headless system and PlatformFrame, not through the
// fixture's direct Press and Release. Both halves of a click are queued before the first frame, so
// reading just the final state of the button would lose it.
TEST_F(GuiInput, APressAndReleaseBetweenTwoFramesAreTwoEvents) {
    AddRecorder(Root(), SYS_RECT::Of(10, 10, 30, 20), 1);
    // This element lies away from both pointer positions, so the key is its only way to send
    // anything.
    AddRecorder(Root(), SYS_RECT::Of(100, 100, 20, 20), 2)->SetAccessKey(ZEPKEY_A);
    // A fast click, the pointer gone on before the next frame, and a tap of the key.
    HeadlessOS& os = platform.os;
    os.PushMouseMove(20, 15);
    os.PushMouseButton(0, true);
    os.PushMouseButton(0, false);
    os.PushMouseMove(150, 150);
    os.PushKey(ZEPKEY_A, true);
    os.PushKey(ZEPKEY_A, false);
    std::vector<Event> events;
    // The queued input may need several frames to work through, so the events of all six are
    // gathered into one list. What counts is their order and that none is doubled, not the frame
    // each came in.
    for (int f = 0; f < 6; f++) {
        PlatformFrame();
        for (const Event& e : TakeEvents()) events.push_back(e);
    }
    EXPECT_EQ(events, (std::vector<Event>{{1, GUI_EVENT_LEFT_CLICK}, {2, GUI_EVENT_ACCESS_KEY}}));
    // An empty queue shows that nothing was left waiting, so the two events are the whole outcome.
    EXPECT_EQ(os.Pending(), 0u);
}

// A repeating element sends its click while the button is down instead of waiting for the release.
// Whether the left button survives the pass depends on the answer the event gets, which
// desktop.Result sets.
TEST_F(GuiInput, RepeatingElementsSendOnEveryPassWhileHeld) {
    AddRecorder(Root(), SYS_RECT::Of(10, 10, 30, 20), 5, GUI_STATE_LEFT_REPEAT | GUI_STATE_RIGHT_REPEAT);
    MoveTo(20, 20);
    Press();
    Frame();
    Frame();
    EXPECT_EQ(mouse.LeftButton, 1u);  // not consumed while the handler answers 0
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{5, GUI_EVENT_LEFT_CLICK}, {5, GUI_EVENT_LEFT_CLICK}}));
    // From here on the event is answered with 1: the pass then takes the left button, leaving
    // LeftButton at 0 and HasChanged at 1.
    desktop.Result = 1;
    Frame();
    EXPECT_EQ(mouse.LeftButton, 0u);
    EXPECT_EQ(mouse.HasChanged, 1u);
    Release();
    Press(1);
    Frame();
    Frame();
    // The answer is still 1, yet the right button stays down and repeats on both frames. The list
    // holds one left click from the frame before the release, then the two right ones.
    EXPECT_EQ(mouse.RightButton, 1u);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{5, GUI_EVENT_LEFT_CLICK}, {5, GUI_EVENT_RIGHT_CLICK},
                                                {5, GUI_EVENT_RIGHT_CLICK}}));
}

// The slider takes control with the press and from then on receives pointer positions, wherever
// the pointer goes. The windows around it show how far each pass gets in the meantime.
TEST_F(GuiInput, AControllingElementHoldsThePointerUntilReleased) {
    RecordingElement* other = AddRecorder(Root(), SYS_RECT::Of(100, 100, 40, 40), 8);
    other->SetHelpText(33);
    RecordingWindow* panel = AddWindow(Root(), SYS_RECT::Of(0, 0, 90, 90));
    RecordingWindow* later = AddWindow(Root(), SYS_RECT::Of(0, 100, 50, 50));
    RecordingElement* slider =
        AddRecorder(panel, SYS_RECT::Of(10, 10, 20, 20), 7, GUI_STATE_CONTROLLING | GUI_STATE_LEFT_REPEAT);
    MoveTo(15, 15);
    Frame();
    Press();
    Frame();
    // The pass that takes the press sets the controlling element but reports no position yet.
    // Positions start with the next pass, so the three moves below give exactly three entries.
    EXPECT_EQ(desktop.GetControllingElement(), slider);
    EXPECT_EQ(mouse.LeftButton, 0u);
    EXPECT_TRUE(slider->Positions.empty());

    // Held over another element: it stays unlit, and the help line empty.
    const u32 panelUpdates = panel->Updates, laterUpdates = later->Updates;
    // With the other element covering 100 to 140 both ways, 120 and 130 lie over it and 180 lies
    // past it. All three positions must reach the slider.
    for (s16 x : {120, 130, 180}) {
        MoveTo(x, 120);
        Frame();
    }
    ASSERT_EQ(slider->Positions.size(), 3u);
    EXPECT_EQ(slider->Positions[2].x, 180);
    EXPECT_EQ(slider->Positions[2].y, 120);
    EXPECT_EQ(other->CheckState(GUI_STATE_MOUSEOVER), 0);
    EXPECT_EQ(desktop.GetHelpText(), GUI_NO_HELP);
    EXPECT_EQ(panel->Updates, panelUpdates);       // the controlling element's window ends the pass
    // Child windows are visited from the last added to the first. This one was added after the
    // panel, so it is updated on each of the three frames before the pass ends at the panel.
    EXPECT_EQ(later->Updates, laterUpdates + 3);   // visited before it
    // Although the slider also has the repeat flag, it sends no event while it holds the pointer.
    // Its single click comes with the release.
    EXPECT_TRUE(TakeEvents().empty());

    // The release and the move onto the other element fall in the same frame. The slider still
    // gets its click although the pointer is elsewhere, where an ordinary element would send
    // nothing.
    Release();
    MoveTo(120, 120);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{7, GUI_EVENT_LEFT_CLICK}}));
    EXPECT_EQ(desktop.GetControllingElement(), nullptr);
    EXPECT_EQ(slider->CheckState(GUI_STATE_LEFT_PRESSED), 0);
    // The pass that ends the control does not light what is under the pointer. It takes one more
    // pass for the other element to light up and give its help text.
    Frame();
    EXPECT_NE(other->CheckState(GUI_STATE_MOUSEOVER), 0);
    EXPECT_EQ(desktop.GetHelpText(), 33);

    // Removing the controlling element lets go of the pointer.
    MoveTo(15, 15);
    Press();
    Frame();
    ASSERT_EQ(desktop.GetControllingElement(), slider);
    // The desktop keeps a pointer to the controlling element, so it has to be cleared by the
    // removal itself and not by the next pass. The frame that follows runs with the slider gone.
    panel->RemoveElement(slider);
    EXPECT_EQ(desktop.GetControllingElement(), nullptr);
    Frame();
}

// Three frames inside give three INSIDE events, and the first frame outside gives the LEAVE. The
// second frame outside must add nothing.
TEST_F(GuiInput, NotifyInsideWhileOverAndOnceOnLeaving) {
    AddRecorder(Root(), SYS_RECT::Of(10, 10, 30, 20), 4, GUI_STATE_NOTIFY_INSIDE);
    MoveTo(12, 12);
    for (int i = 0; i < 3; i++) Frame();
    MoveTo(60, 60);
    Frame();
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{4, GUI_EVENT_INSIDE},
                                                {4, GUI_EVENT_INSIDE},
                                                {4, GUI_EVENT_INSIDE},
                                                {4, GUI_EVENT_LEAVE}}));
}

// The key state is a latch: set by every key-down, auto-repeats included, cleared by the
// poll that takes it. A held key reads released on the pass after the one that took it,
// unless a repeat set it again: an element that acts on the press takes each such repeat.
TEST_F(GuiInput, AccessKeys) {
    // eventFrames holds the loop indices at which the access event is expected, with 0 being the
    // frame right after the first key-down.
    struct Case {
        const char* name;
        u16 state;
        u32 repeats;  // key-downs after the first, one per frame
        std::vector<u32> eventFrames;
    };
    // Without KEY_ON_PRESS the event waits for the first pass that reads the key as released. With
    // no repeats that is frame 1; with three repeats, on frames 1 to 3, it is frame 4. With
    // KEY_ON_PRESS each key-down counts, giving frames 0 to 3.
    for (const Case& c : {Case{"on release", 0, 0, {1}}, Case{"held through repeats", 0, 3, {4}},
                          Case{"on press", GUI_STATE_KEY_ON_PRESS, 0, {0}},
                          Case{"on press, held", GUI_STATE_KEY_ON_PRESS, 3, {0, 1, 2, 3}},
                          Case{"disabled", GUI_STATE_DISABLED, 0, {}}}) {
        SCOPED_TRACE(c.name);
        RecordingElement* e = AddRecorder(Root(), SYS_RECT::Of(10, 10, 20, 20), 6, c.state);
        e->SetAccessKey(ZEPKEY_A);
        e->SetHelpText(12);
        MoveTo(15, 15);
        // This frame settles the hover redraw before the key goes down, so the extra draw counted
        // on frame 0 can only come from the press.
        Frame();
        KeyDown(ZEPKEY_A);
        std::vector<u32> frames;
        // The loop runs past the last repeat, to frame 5 when there are three, so that a late or
        // doubled event would show up in the list.
        for (u32 f = 0; f < c.repeats + 3; f++) {
            if (f > 0 && f <= c.repeats) KeyDown(ZEPKEY_A);
            const u32 draws = e->Draws;
            Frame();
            for (const Event& ev : TakeEvents())
                if (ev == Event{6, GUI_EVENT_ACCESS_KEY}) frames.push_back(f);
            if (f == 0 && !(c.state & GUI_STATE_DISABLED)) {
                EXPECT_NE(e->CheckState(GUI_STATE_KEY_PRESSED | GUI_STATE_LEFT_PRESSED), 0);
                EXPECT_EQ(e->Draws, draws + 1);  // shown pressed
            }
        }
        EXPECT_EQ(frames, c.eventFrames);
        EXPECT_EQ(e->CheckState(GUI_STATE_KEY_PRESSED | GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED), 0);
        // A disabled element does not light up under the pointer, but it still supplies its help
        // text.
        if (c.state & GUI_STATE_DISABLED) {
            EXPECT_EQ(desktop.GetHelpText(), 12);
            EXPECT_EQ(e->CheckState(GUI_STATE_MOUSEOVER), 0);
        }
        // The next case adds an element with the same key and place. The key must be up and the
        // old element gone, or the old one would be visited first and take the key.
        KeyUp(ZEPKEY_A);
        Root()->RemoveElement(e);
    }
}

TEST_F(GuiInput, AKeyPressedAgainBeforeItsElementWasVisitedIsAnotherPress) {
    // "b a b": the press of a ends the pass before b learns that its key came up, and b's
    // next press comes before b is visited again.
    RecordingElement* a = AddRecorder(Root(), SYS_RECT::Of(10, 10, 20, 20), 1, GUI_STATE_KEY_ON_PRESS);
    RecordingElement* b = AddRecorder(Root(), SYS_RECT::Of(50, 10, 20, 20), 2, GUI_STATE_KEY_ON_PRESS);
    a->SetAccessKey(ZEPKEY_A);
    b->SetAccessKey(ZEPKEY_A + 1);
    // The cast keeps the braced list to a single type, which the loop needs to deduce it. Each key
    // comes up after its frame, so the element learns of it in a later pass at the earliest.
    for (u32 key : {ZEPKEY_A + 1u, (u32)ZEPKEY_A, ZEPKEY_A + 1u}) {
        KeyDown(key);
        Frame();
        KeyUp(key);
    }
    Frame();
    Frame();
    EXPECT_EQ(TakeEvents(),
              (std::vector<Event>{{2, GUI_EVENT_ACCESS_KEY}, {1, GUI_EVENT_ACCESS_KEY}, {2, GUI_EVENT_ACCESS_KEY}}));
}

// Both elements want the same key. The first one's poll clears the latch, so the second finds
// nothing, and one event comes out once the key reads released.
TEST_F(GuiInput, TheFirstElementVisitedTakesAKey) {
    RecordingElement* a = AddRecorder(Root(), SYS_RECT::Of(10, 10, 20, 20), 1);
    RecordingElement* b = AddRecorder(Root(), SYS_RECT::Of(50, 10, 20, 20), 2);
    a->SetAccessKey(ZEPKEY_SPACE);
    b->SetAccessKey(ZEPKEY_SPACE);
    KeyDown(ZEPKEY_SPACE);
    Frame();
    EXPECT_NE(a->CheckState(GUI_STATE_KEY_PRESSED), 0);
    EXPECT_EQ(b->CheckState(GUI_STATE_KEY_PRESSED), 0);
    Frame();
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{1, GUI_EVENT_ACCESS_KEY}}));
}

// The focus is on the inner window, while the element with the escape key belongs to that window's
// parent. Keys must still reach the parent's element but not the root's.
TEST_F(GuiInput, WithAKeyboardFocusOnlyItsWindowTakesKeys) {
    RecordingElement* outside = AddRecorder(Root(), SYS_RECT::Of(10, 10, 20, 20), 1);
    RecordingWindow* paper = AddWindow(Root(), SYS_RECT::Of(0, 100, 200, 100));
    RecordingElement* close = AddRecorder(paper, SYS_RECT::Of(10, 10, 20, 20), 2);
    RecordingWindow* line = AddWindow(paper, SYS_RECT::Of(0, 150, 200, 20));
    outside->SetAccessKey(ZEPKEY_SPACE);
    close->SetAccessKey(ZEPKEY_ESCAPE);
    desktop.SetKeyboardFocus(line);
    KeyDown(ZEPKEY_SPACE);
    Frame();
    EXPECT_EQ(outside->CheckState(GUI_STATE_KEY_PRESSED), 0);
    EXPECT_EQ(ZephraOS::KeyState(ZEPKEY_SPACE, true), 1u);  // left for the window with the focus
    KeyUp(ZEPKEY_SPACE);
    KeyDown(ZEPKEY_ESCAPE);
    Frame();
    EXPECT_NE(close->CheckState(GUI_STATE_KEY_PRESSED), 0);
    KeyUp(ZEPKEY_ESCAPE);
    // This frame lets the close element see the release and send its event while the focus is
    // still set. Its event therefore stands first in the final list.
    Frame();
    desktop.SetKeyboardFocus(nullptr);
    KeyDown(ZEPKEY_SPACE);
    Frame();
    EXPECT_NE(outside->CheckState(GUI_STATE_KEY_PRESSED), 0);
    KeyUp(ZEPKEY_SPACE);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{2, GUI_EVENT_ACCESS_KEY}, {1, GUI_EVENT_ACCESS_KEY}}));
}

// A window that handles command 40 itself and passes the rest on.
class HandlingWindow : public RecordingWindow {
public:
    // Commands answered here never reach the desktop, so they are missing from TakeEvents and are
    // kept in this list instead.
    std::vector<Event> Handled;
    // A result of 1 marks the command as consumed and ends the pass. Anything but 40 goes to the
    // base class, which hands it on upwards until the desktop answers.
    u32 AccessCommand(u16 command, u16 event, u32 parameter) override {
        if (command != 40) return GUI_WINDOW::AccessCommand(command, event, parameter);
        Handled.push_back({command, event});
        return 1;
    }
};

TEST_F(GuiInput, CommandsBubbleUpAndAConsumedOneEndsThePass) {
    // The window is built by hand because AddWindow of the fixture makes plain recording windows.
    // Once added, it belongs to the tree, so the test does not delete it.
    auto* panel = new HandlingWindow();
    panel->Construct(SYS_RECT::Of(0, 0, 100, 100), 1);
    Root()->AddWindow(panel);
    AddRecorder(panel, SYS_RECT::Of(0, 0, 50, 50), 40, GUI_STATE_NOTIFY_INSIDE);
    AddRecorder(panel, SYS_RECT::Of(0, 0, 50, 50), 41, GUI_STATE_NOTIFY_INSIDE);
    AddRecorder(panel, SYS_RECT::Of(0, 0, 50, 50), 42, GUI_STATE_NOTIFY_INSIDE);
    MoveTo(10, 10);
    Frame();
    EXPECT_EQ(panel->Handled, (std::vector<Event>{{40, GUI_EVENT_INSIDE}}));
    EXPECT_TRUE(TakeEvents().empty());
    // With the element for 40 gone, 41 bubbles up to the desktop and is answered with 0. The pass
    // therefore goes on to 42 as well.
    panel->RemoveAllElements();
    AddRecorder(panel, SYS_RECT::Of(0, 0, 50, 50), 41, GUI_STATE_NOTIFY_INSIDE);
    AddRecorder(panel, SYS_RECT::Of(0, 0, 50, 50), 42, GUI_STATE_NOTIFY_INSIDE);
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{41, GUI_EVENT_INSIDE}, {42, GUI_EVENT_INSIDE}}));
    // The desktop's own answer, 1, consumes everything.
    desktop.Result = 1;
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{41, GUI_EVENT_INSIDE}}));
    // The fixture's desktop answers with whatever Result or Handler says. A plain desktop shows
    // the built-in answer.
    GUI_DESKTOP plain;
    EXPECT_EQ(plain.AccessCommand(1, 1, 0), 1u);
}

// The windows cover 20 to 80 and 40 to 100 both ways, so (50, 50) lies in both and (90, 90) in the
// second alone. Drawing and input both go from the last added to the first: the first one paints
// over the second but is asked after it.
TEST_F(GuiInput, OverlappingChildrenTheFirstAddedDrawnOnTopAndAskedLast) {
    RecordingWindow* first = AddWindow(Root(), SYS_RECT::Of(20, 20, 60, 60));
    RecordingWindow* second = AddWindow(Root(), SYS_RECT::Of(40, 40, 60, 60));
    AddRecorder(first, SYS_RECT::Of(0, 0, 60, 60), 1, GUI_STATE_NOTIFY_INSIDE, 61);
    AddRecorder(second, SYS_RECT::Of(0, 0, 60, 60), 2, GUI_STATE_NOTIFY_INSIDE, 62);
    MoveTo(50, 50);
    Frame();
    EXPECT_EQ(Pixel(50, 50), 61);
    EXPECT_EQ(Pixel(90, 90), 62);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{2, GUI_EVENT_INSIDE}, {1, GUI_EVENT_INSIDE}}));
}

TEST_F(GuiDraw, OnlyWhatChangedIsDrawn) {
    // The panel starts at x = 100, so its element covers 110 to 130 on the screen and the pixel
    // (115, 15) belongs to it.
    RecordingWindow* panel = AddWindow(Root(), SYS_RECT::Of(100, 0, 100, 100));
    RecordingElement* a = AddRecorder(Root(), SYS_RECT::Of(10, 10, 20, 20), 1, 0, 51);
    RecordingElement* b = AddRecorder(panel, SYS_RECT::Of(10, 10, 20, 20), 2, 0, 52);
    Frame();
    EXPECT_EQ(a->Draws, 1u);
    EXPECT_EQ(b->Draws, 1u);
    EXPECT_EQ(Pixel(5, 5), BACKGROUND);
    EXPECT_EQ(Pixel(105, 5), BACKGROUND1);
    EXPECT_EQ(Pixel(115, 15), 52);

    // Idle: nothing is touched, not even the background.
    pixels[5 * SIZE + 5] = 99;
    // The value written straight into the pixels acts as a marker: had either idle frame filled
    // the background, it would be gone.
    Frame();
    Frame();
    EXPECT_EQ(a->Draws, 1u);
    EXPECT_EQ(b->Draws, 1u);
    EXPECT_EQ(Pixel(5, 5), 99);

    // Hovering is a visible change; drawn twice on two passes.
    MoveTo(15, 15);
    Frame();
    EXPECT_EQ(a->Draws, 2u);
    // One redraw with this flag is spread over two passes, so three frames take the count from 1
    // to 3 and the last of them draws nothing.
    b->SetState(GUI_STATE_DRAW_TWICE);
    b->Redraw();
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(b->Draws, 3u);
    EXPECT_EQ(a->Draws, 2u);

    // A total redraw also repaints the background, which wipes out the marker, and draws both
    // elements again.
    desktop.TotalRedraw();
    Frame();
    EXPECT_EQ(Pixel(5, 5), BACKGROUND);
    EXPECT_EQ(a->Draws, 3u);
    EXPECT_EQ(b->Draws, 4u);

    // A removed element leaves its picture until something repaints the place.
    panel->RemoveElement(b);
    Frame();
    EXPECT_EQ(Pixel(115, 15), 52);
    // Without a background the panel has nothing to paint over the spot, so the old picture
    // survives even a total redraw. Clearing the flag and redrawing again removes it.
    panel->SetState(GUI_WINSTATE_NO_BACKGROUND);
    panel->TotalRedraw();
    Frame();
    EXPECT_EQ(Pixel(115, 15), 52);
    panel->ClearState(GUI_WINSTATE_NO_BACKGROUND);
    panel->TotalRedraw();
    Frame();
    EXPECT_EQ(Pixel(115, 15), BACKGROUND1);
}

// The handlers in these tests run in the middle of a pass and change the tree being walked. The
// elements and windows made here report their deletion to one shared counter, which shows that
// each was really freed, and freed once.
class GuiReentrancyTest : public GuiTest {
protected:
    u32 deleted = 0;

    // The default flag makes an element send an event on each pass while the pointer is inside.
    // One move to (10, 10) is enough to have every such element call the handler, with no button
    // involved.
    RecordingElement* Counted(GUI_WINDOW* window, u16 command, u16 state = GUI_STATE_NOTIFY_INSIDE) {
        RecordingElement* e = AddRecorder(window, SYS_RECT::Of(0, 0, 100, 100), command, state);
        e->Deleted = &deleted;
        return e;
    }
    RecordingWindow* CountedWindow() {
        RecordingWindow* w = AddWindow(Root(), SYS_RECT::Of(0, 0, 150, 150));
        w->Deleted = &deleted;
        return w;
    }
};

TEST_F(GuiReentrancyTest, HandlersThatChangeTheTreeAndReturnOne) {
    // Removing every element of the window being walked.
    for (u16 c = 1; c <= 4; c++) Counted(Root(), c);
    // The answer 1 is what makes this allowed: the pass stops at once and does not go back to the
    // list it was walking. Elements 3 and 4 are deleted without having sent anything.
    desktop.Handler = [&](u16 command, u16) {
        if (command == 2) Root()->RemoveAllElements();
        return command == 2 ? 1u : 0u;
    };
    MoveTo(10, 10);
    Frame();
    EXPECT_EQ(deleted, 4u);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{1, GUI_EVENT_INSIDE}, {2, GUI_EVENT_INSIDE}}));
    Frame();
    EXPECT_TRUE(TakeEvents().empty());

    // Closing its own window, which holds further windows.
    deleted = 0;
    RecordingWindow* dialog = CountedWindow();
    Counted(dialog, 10);
    Counted(dialog, 11);
    RecordingWindow* inner = AddWindow(dialog, SYS_RECT::Of(0, 0, 50, 50));
    inner->Deleted = &deleted;
    Counted(inner, 12);
    // The handler runs for an element two windows down and removes the outer one, so both windows
    // being walked disappear. The five deletions are the dialog, its two elements, the inner
    // window and its element.
    desktop.Handler = [&](u16 command, u16) {
        if (command != 12) return 0u;
        desktop.RemoveWindow(dialog);
        return 1u;
    };
    Frame();
    EXPECT_EQ(deleted, 5u);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{10, GUI_EVENT_INSIDE}, {11, GUI_EVENT_INSIDE}, {12, GUI_EVENT_INSIDE}}));
    EXPECT_EQ(desktop.GetActiveWindow(), Root());

    // Rebuilding: the window replaces its elements and a sibling window goes.
    deleted = 0;
    RecordingWindow* panel = CountedWindow();
    RecordingWindow* sibling = CountedWindow();
    Counted(panel, 20);
    Counted(panel, 21);
    // The focus is put on the window about to be removed, to show that the removal also resets it
    // to null.
    desktop.SetKeyboardFocus(sibling);
    desktop.Handler = [&](u16 command, u16) {
        if (command != 20) return 0u;
        panel->RemoveAllElements();
        // The new elements are added during the pass but not visited in it, since the answer 1
        // ends it. They send their first events on the next frame.
        Counted(panel, 30);
        Counted(panel, 31);
        desktop.RemoveWindow(sibling);
        return 1u;
    };
    Frame();
    EXPECT_EQ(deleted, 3u);
    EXPECT_EQ(desktop.GetKeyboardFocus(), nullptr);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{20, GUI_EVENT_INSIDE}}));
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{30, GUI_EVENT_INSIDE}, {31, GUI_EVENT_INSIDE}}));

    // Taking the desktop's tree down from inside.
    deleted = 0;
    // The first event comes from element 30. The three deletions are the panel and its two new
    // elements; the root window is not counted. The last frame then runs on a desktop without a
    // tree.
    desktop.Handler = [&](u16, u16) {
        desktop.Destruct();
        return 1u;
    };
    Frame();
    EXPECT_EQ(deleted, 3u);
    EXPECT_EQ(desktop.GetDesktopWindow(), nullptr);
    Frame();
}

TEST_F(GuiReentrancyTest, ARemovalUnderAResultOfZeroIsReportedAndSafe) {
    RecordingElement* first = Counted(Root(), 1);
    Counted(Root(), 2);
    RecordingElement* third = Counted(Root(), 3);
    Counted(Root(), 4);
    RecordingWindow* child = CountedWindow();
    Counted(child, 5);
    // Answering 0 lets the pass continue, so it has to cope with the gaps. Removing 1, already
    // visited, must not make it skip or repeat a neighbour, and 3 and 5 must not be visited once
    // deleted.
    desktop.Handler = [&](u16 command, u16) {
        if (command == 2) {
            Root()->RemoveElement(first);
            Root()->RemoveElement(third);
        }
        if (command == 4) desktop.RemoveWindow(child);
        return 0u;
    };
    MoveTo(10, 10);
    Frame();
    // Three removals in two handler calls give two reports. The four deletions are elements 1 and
    // 3, the child window and its element 5.
    EXPECT_ABORTS(2);
    EXPECT_EQ(deleted, 4u);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{1, GUI_EVENT_INSIDE}, {2, GUI_EVENT_INSIDE}, {4, GUI_EVENT_INSIDE}}));
    desktop.Handler = nullptr;
    Frame();
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{2, GUI_EVENT_INSIDE}, {4, GUI_EVENT_INSIDE}}));

    // The element that sent the event removes itself: the pass goes on with the next one.
    desktop.Handler = [&](u16 command, u16) {
        if (command == 2) Root()->RemoveAllElements();
        return 0u;
    };
    // Elements 2, 4 and 6 are now in the root. The handler removes them all on the event from 2,
    // so there is no next one left and 2 is the only sender.
    Counted(Root(), 6);
    Frame();
    EXPECT_ABORTS(1);
    EXPECT_EQ(TakeEvents(), (std::vector<Event>{{2, GUI_EVENT_INSIDE}}));
    // The counter was not reset: the four from before plus these three make seven.
    EXPECT_EQ(deleted, 7u);
}

// Enabling and redrawing change flags on elements the pass may not have reached yet, or has
// already left. Neither may restart the walk or cut it short.
TEST_F(GuiReentrancyTest, EnablingOrRedrawingInAHandlerVisitsEveryElementOnce) {
    for (u16 c = 1; c <= 4; c++) Counted(Root(), c);
    RecordingWindow* child = CountedWindow();
    Counted(child, 5);
    Counted(child, 6);
    desktop.Handler = [&](u16 command, u16) {
        if (command == 2) Root()->Enable(1);
        if (command == 3) desktop.TotalRedraw();
        if (command == 5) child->Enable(1);
        return 0u;
    };
    MoveTo(10, 10);
    Frame();
    std::vector<Event> expected;
    // The root's elements 1 to 4 come first and the child's 5 and 6 after them, each exactly once.
    for (u16 c = 1; c <= 6; c++) expected.push_back({c, GUI_EVENT_INSIDE});
    EXPECT_EQ(TakeEvents(), expected);
}

}  // namespace
