/*
 * Drives the whole in-game desktop with pointer, keys and commands and checks what reaches the
 * message buttons, the view, the pause flag, the message reader and the picture. Messages go into
 * the global pool, RefreshAllMessages hands them to the buttons, and a click on a button opens the
 * reader, which shortens the map view. Tests that add or remove messages directly in the pool must
 * refresh before they look at the buttons. Settings and the view's position are globals too, so
 * the loops set them anew before each case.
 */
#include <gtest/gtest.h>

#include "core/g_message_pool.h"
#include "core/main_game_setting.h"
#include "display/x_bobdisplay.h"
#include "display/x_mapdisplay.h"
#include "ingame/g_map.h"
#include "ingame/g_message_element.h"
#include "ingame/g_message_window.h"
#include "tests/support/ingame-world.h"

namespace {

// The sounds of the reader opening and closing, as they appear in Display.Sounds.
constexpr u16 OPEN = 30, CLOSE = 31;

class Desktop : public IngameWorld {
protected:
    // The message index held by each button, button 0 being the lowest on the screen.
    std::vector<u16> Shown() {
        std::vector<u16> m;
        for (u32 b = 0; b < GGUI_MESSAGE_BUTTONS; b++) m.push_back(lpDESKTOP->GetMessageButton(b)->GetMessage());
        return m;
    }
    // A slot without text is free, so it is skipped and just the used ones are removed.
    static void Empty() {
        for (u16 i = 0; i < lpMESSAGEPOOL->Capacity; i++)
            if (lpMESSAGEPOOL->GetText(i)) lpMESSAGEPOOL->RemoveMessage(i);
    }
    // The middle of message button b.
    static void MoveToButton(u32 b) { MoveTo(MAPDISPLAY_X + 15, SCREEN_HEIGHT - 48 * (s32)b - 24); }
    // The overview's cursor is the cell at the view's top left corner, not its middle.
    static s32 ViewX() { return lpMAPOVERVIEW->CursorX; }
    static s32 ViewY() { return lpMAPOVERVIEW->CursorY; }
};

TEST_F(Desktop, TheButtonsShowTheOldestMessagesFromTheBottomUp) {
    // There are 16 buttons and 50 places in the pool, so the counts cover none, some, exactly
    // full, one hidden and a full pool.
    for (u32 count : {0u, 3u, 16u, 17u, 50u}) {
        Empty();
        for (u32 i = 0; i < count; i++) lpMESSAGEPOOL->AddMessage("Note", G_MESSAGE_GOAL);
        lpDESKTOP->RefreshAllMessages();
        const std::vector<u16> shown = Shown();
        for (u32 b = 0; b < GGUI_MESSAGE_BUTTONS; b++) {
            // An emptied pool hands out indices from 0 upwards, so here index and age agree and
            // button b shows message b.
            EXPECT_EQ(shown[b], b < count ? (u16)b : G_MESSAGE_ELEMENT_NONE) << count << " " << b;
            EXPECT_EQ(lpDESKTOP->GetMessageButton(b)->IsEnabled(), b < count) << count << " " << b;
        }
    }
    // The last round left 50 messages in the pool, so one more is refused.
    EXPECT_EQ(lpMESSAGEPOOL->AddMessage("One too many", G_MESSAGE_GOAL), G_MESSAGE_NONE);
    // Age, not the index, orders them; a message gone brings the next hidden one in on top.
    Empty();
    for (u32 i = 0; i < 17; i++) lpMESSAGEPOOL->AddMessage("Note", G_MESSAGE_GOAL);
    lpMESSAGEPOOL->RemoveMessage(0);
    lpDESKTOP->RefreshAllMessages();
    EXPECT_EQ(Shown().front(), 1);
    EXPECT_EQ(Shown().back(), 16);
    // The new message takes the freed slot 0 although it is the youngest. With 17 messages again
    // it stays hidden and the top button keeps 16; sorted by index it would have come first. Once
    // message 1 goes, it moves in on top.
    const u16 youngest = lpMESSAGEPOOL->AddMessage("Latest", G_MESSAGE_HOUSE, 5, 5);
    EXPECT_EQ(youngest, 0);
    lpDESKTOP->RefreshAllMessages();
    EXPECT_EQ(Shown().back(), 16);
    lpMESSAGEPOOL->RemoveMessage(1);
    lpDESKTOP->RefreshAllMessages();
    EXPECT_EQ(Shown().front(), 2);
    EXPECT_EQ(Shown().back(), 0);
}

TEST_F(Desktop, ArrowKeysAndScrollEdgesMoveTheView) {
    // Opposite keys do not cancel each other: right wins over left and down over up. The last row
    // has Scrolling at 1, which doubles the step to 2 on both axes.
    const struct {
        std::vector<u32> keys;
        u32 scrolling;
        s32 dx, dy;
    } keys[] = {
        {{ZEPKEY_LEFT}, 0, -1, 0},
        {{ZEPKEY_LEFT, ZEPKEY_RIGHT}, 0, 1, 0},
        {{ZEPKEY_UP, ZEPKEY_DOWN}, 0, 0, 1},
        {{ZEPKEY_UP, ZEPKEY_LEFT}, 1, -2, -2},
    };
    for (const auto& k : keys) {
        // Starting from 5,5 leaves room for the steps up and left, so the map's border cannot cut
        // them short.
        lpMAPOVERVIEW->SetCursorPosition(5, 5);
        GLOBAL_GAME_SETTINGS.Scrolling = k.scrolling;
        for (u32 key : k.keys) ZephraOS::KeyPressDown(key);
        Frame();
        for (u32 key : k.keys) ZephraOS::KeyPressUp(key);
        EXPECT_EQ(ViewX(), 5 + k.dx) << k.keys.size();
        EXPECT_EQ(ViewY(), 5 + k.dy) << k.keys.size();
        // A frame with the keys up again, before the next row presses its own.
        Frame();
    }
    // The pointer resting on an edge: a step each frame, with the edge's pointer. Each area
    // the pointer left takes a frame of its own to hear of it.
    const struct {
        s32 x, y, dx, dy;
        u32 shape;
    } edges[] = {{2, 300, -1, 0, 1}, {1015, 300, 1, 0, 2}, {600, 1, 0, -1, 3}, {600, 760, 0, 1, 4}, {1020, 765, 1, 1, 8}};
    for (const auto& e : edges) {
        for (u32 scrolling : {0u, 1u}) {
            GLOBAL_GAME_SETTINGS.Scrolling = scrolling;
            MoveTo(e.x, e.y);
            // The pointer's shape tells when the edge has taken over. Up to four frames are
            // allowed for that, and they may scroll as well, so the position is set only
            // afterwards and two frames are measured: at the left edge with Scrolling at 1, from 5
            // to 1.
            for (u32 f = 0; f < 4 && lpMouse->MouseBob != lpMOUSE_BOB[e.shape]; f++) Frame();
            lpMAPOVERVIEW->SetCursorPosition(5, 5);
            Frame();
            Frame();
            const s32 steps = 2 * (scrolling ? 2 : 1);
            EXPECT_EQ(ViewX(), 5 + e.dx * steps) << e.x << "," << e.y;
            EXPECT_EQ(ViewY(), 5 + e.dy * steps) << e.x << "," << e.y;
            EXPECT_EQ(lpMouse->MouseBob, lpMOUSE_BOB[e.shape]);
        }
    }
    GLOBAL_GAME_SETTINGS.Scrolling = 0;
    // While a window holds the keyboard the arrows are its own.
    lpMAPOVERVIEW->SetCursorPosition(5, 5);
    // The pointer then goes to the middle of the map, since resting on an edge it would scroll the
    // view regardless of the keyboard.
    lpDESKTOP->SetKeyboardFocus(lpMULTIWINDOW);
    MoveTo(600, 400);
    ZephraOS::KeyPressDown(ZEPKEY_RIGHT);
    Frame();
    ZephraOS::KeyPressUp(ZEPKEY_RIGHT);
    EXPECT_EQ(ViewX(), 5);
    lpDESKTOP->SetKeyboardFocus(nullptr);
}

TEST_F(Desktop, F12PausesOutsideNetworkGamesAndTheEndIsForGood) {
    // In a network game F12 must change neither the pause flag nor the minimap's redraw flag; in a
    // mission it sets both. They are cleared in each round so that the first cannot colour the
    // second.
    for (u8 type : {GAME_MODE_NETWORK, GAME_MODE_MISSION}) {
        GLOBAL_GAME_DATA.GameType = type;
        MAIN_PAUSE_FLAG = 0;
        GLOBAL_GAME_DATA.MinimapRedraw = 0;
        Tap(ZEPKEY_F12);
        EXPECT_EQ(MAIN_PAUSE_FLAG, type == GAME_MODE_NETWORK ? 0u : 1u) << +type;
        EXPECT_EQ(GLOBAL_GAME_DATA.MinimapRedraw, type == GAME_MODE_NETWORK ? 0 : 1) << +type;
    }
    MAIN_PAUSE_FLAG = 0;
    // Frame returns 1 while the game goes on. After the end command it returns 0, and the second
    // call shows that this lasts.
    EXPECT_EQ(Frame(), 1u);
    lpDESKTOP->AccessCommand(GGUI_COMMAND_END, GUI_EVENT_LEFT_CLICK, 0);
    EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(Frame(), 0u);
}

TEST_F(Desktop, TheReaderOpensOnceIsRefilledAndDeletesItsMessage) {
    // The goal is added first and so sits on button 0, the house message on button 1.
    const u16 goal = lpMESSAGEPOOL->AddMessage("Spring is near", G_MESSAGE_GOAL);
    const u16 house = lpMESSAGEPOOL->AddMessage("The quarry is empty", G_MESSAGE_HOUSE, 20, 20);
    lpDESKTOP->RefreshAllMessages();
    MoveToButton(0);
    Frame();
    Click();
    G_MESSAGE_WINDOW* reader = lpDESKTOP->GetMessageWindow();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->GetMessage(), goal);
    EXPECT_EQ(Display.Sounds, std::vector<u16>{OPEN});
    // The open reader has to cut off the map element, the landscape and the figures alike; the map
    // element loses the paper's 170 pixels at the bottom.
    EXPECT_EQ(lpGMAP->GetCutOff(), 1u);
    EXPECT_EQ(lpMAPDISPLAY->CutOff, 1u);
    EXPECT_EQ(lpBOBDISPLAY->CutOff, 1u);
    EXPECT_EQ(lpGMAP->Size().Height(), MAP_DISPLAY_HEIGHT * 40 - 170);
    // A goal has no place to go to.
    const s32 x = ViewX(), y = ViewY();
    lpDESKTOP->AccessCommand(GGUI_COMMAND_GO_TO, GUI_EVENT_LEFT_CLICK, 0);
    EXPECT_EQ(ViewX(), x);
    EXPECT_EQ(ViewY(), y);
    // The second message fills the same reader, and its place can be looked at.
    MoveToButton(1);
    Frame();
    Click();
    EXPECT_EQ(lpDESKTOP->GetMessageWindow(), reader);
    EXPECT_EQ(reader->GetMessage(), house);
    lpDESKTOP->AccessCommand(GGUI_COMMAND_GO_TO, GUI_EVENT_LEFT_CLICK, 0);
    // The message's cell 20,20 comes to the middle, so the view starts half its width and height
    // before it.
    EXPECT_EQ(ViewX(), 20 - MAP_DISPLAY_WIDTH / 2);
    EXPECT_EQ(ViewY(), 20 - MAP_DISPLAY_HEIGHT / 2);
    // DELETE throws it away and rolls the paper up.
    Display.Sounds.clear();
    Tap(ZEPKEY_DELETE);
    EXPECT_EQ(lpDESKTOP->GetMessageWindow(), nullptr);
    // Deleting goes all the way: the text leaves the pool and the button is emptied without a
    // refresh from the test.
    EXPECT_EQ(lpMESSAGEPOOL->GetText(house), nullptr);
    EXPECT_EQ(Shown()[1], G_MESSAGE_ELEMENT_NONE);
    EXPECT_EQ(Display.Sounds, std::vector<u16>{CLOSE});
    EXPECT_EQ(lpGMAP->GetCutOff(), 0u);
    EXPECT_EQ(lpMAPDISPLAY->CutOff, 0u);
    // Without a reader, delete and go to do nothing.
    EXPECT_EQ(lpDESKTOP->AccessCommand(GGUI_COMMAND_DELETE_MESSAGE, GUI_EVENT_LEFT_CLICK, 0), 1u);
    EXPECT_EQ(lpMESSAGEPOOL->GetText(goal) != nullptr, true);
}

TEST_F(Desktop, AClickOnAMessageButtonOverTheMapIsTheButtons) {
    lpMESSAGEPOOL->AddMessage("Note", G_MESSAGE_GOAL);
    lpDESKTOP->RefreshAllMessages();
    // In marking mode a click that got through to the map would queue a road command, so an empty
    // command pool shows that the button kept the click.
    lpGAME_HANDLER->InitMarkingMode(L_MAPPOS_MARKING_ROAD, 0);
    MoveToButton(0);
    Frame();
    Click();
    EXPECT_NE(lpDESKTOP->GetMessageWindow(), nullptr);
    EXPECT_EQ(lpCOMMANDPOOL->Count, 0u);
    // An empty button takes the click and does nothing.
    lpDESKTOP->EnableMessage(0, 0xFFFF);
    EXPECT_EQ(lpDESKTOP->AccessCommand(GGUI_FIRST_MESSAGE_COMMAND + 5, GUI_EVENT_LEFT_CLICK, 0), 1u);
    EXPECT_EQ(lpDESKTOP->GetMessageWindow(), nullptr);
}

TEST_F(Desktop, DrawnFramesRepaintThePictureAndTheOverlays) {
    lpMESSAGEPOOL->AddMessage("Note", G_MESSAGE_GOAL);
    lpDESKTOP->RefreshAllMessages();
    lpDESKTOP->EnableMessage(1, 0);
    GLOBAL_GAME_DATA.Redraw = 1;
    lpDESKTOP->TotalRedraw();
    Draw();
    // The rims of the landscape in colour 3, the column's board, the paper over the view.
    EXPECT_EQ(Pixels[(size_t)1 * 1024 + 600], 3);
    EXPECT_EQ(Pixels[(size_t)766 * 1024 + 600], 3);
    EXPECT_NE(Pixels[(size_t)300 * 1024 + 100], 0);
    const GFX_BOB* paper = lpGUIBOBRESOURCE->GetBob(404);
    ASSERT_NE(paper, nullptr);
    // The paper's top left corner lies at 224, 598, so its own pixel 300, 100 is found on the
    // screen at 524, 698.
    EXPECT_EQ(Pixels[(size_t)(768 - 170 + 100) * 1024 + 224 + 300], paper->GetColor(300, 100));
}

TEST_F(Desktop, TheBackgroundLeftOutUnderTheLandscapeChangesNothingBesideIt) {
    lpMESSAGEPOOL->AddMessage("Note", G_MESSAGE_GOAL);
    lpDESKTOP->RefreshAllMessages();
    for (u32 open : {0u, 1u}) {
        lpDESKTOP->EnableMessage(open, 0);
        // Both pictures start out filled with 0xAB, which afterwards marks the pixels that no draw
        // has touched.
        std::vector<u8> whole(Pixels.size(), 0xAB), cut(Pixels.size(), 0xAB);
        GFX_VIEW wholeView{1024, 768, 1024, whole.data()}, cutView{1024, 768, 1024, cut.data()};
        // A reader just opened draws its first frame apart.
        lpDESKTOP->Draw(&wholeView);
        // The copy's area: the view's field rows, above the paper while it is open.
        const SYS_RECT covered = lpXSERVICES->MapArea(&cutView);
        EXPECT_EQ(covered.left, MAPDISPLAY_X) << open;
        EXPECT_EQ(covered.top, MAPDISPLAY_Y) << open;
        EXPECT_EQ(covered.right, 1024) << open;
        EXPECT_EQ(covered.bottom, open ? 768 - 4 - 170 : 768 - 4) << open;
        // A total redraw before each of the two draws makes both paint everything from the same
        // state, so they can be compared pixel by pixel.
        lpDESKTOP->TotalRedraw();
        lpDESKTOP->Draw(&wholeView);
        lpDESKTOP->TotalRedraw();
        lpDESKTOP->Draw(&cutView, covered);
        // Counts differences outside the covered area; inside it the two pictures are meant to
        // differ.
        u32 differing = 0;
        for (s32 y = 0; y < 768; y++)
            for (s32 x = 0; x < 1024; x++)
                if ((x < covered.left || x >= covered.right || y < covered.top || y >= covered.bottom) &&
                    cut[(size_t)y * 1024 + x] != whole[(size_t)y * 1024 + x])
                    differing++;
        EXPECT_EQ(differing, 0u) << open;
        // This point lies inside the covered area and still holds the filler, so the background
        // was really left out there. Without this check, a draw that ignored the area would pass
        // as well.
        EXPECT_EQ(cut[(size_t)300 * 1024 + 600], 0xAB) << open;
    }
}

}  // namespace
