/*
 * Tests the in-game side panel by switching it to a mode, feeding it element ids and events, and
 * checking what follows. A click can change the panel's mode, put the map handler in another
 * state, queue a command for the simulation, or change settings and world data directly. The tests
 * share one fixture, which adds short accessors to the ready-made world of IngameWorld. Since the
 * panel, the handler, the command queue and the game data are reached through globals, the order
 * of setup steps matters, and several tests clear or restore those globals themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/l_house.h"
#include "core/l_stock_pool.h"
#include "core/main_game_setting.h"
#include "gui/gui_text_view.h"
#include "ingame/g_icon_remap_button.h"
#include "ingame/g_misc.h"
#include "tests/support/ingame-world.h"

namespace {

class Panel : public IngameWorld {
protected:
    G_MULTI_WINDOW& P() { return *lpMULTIWINDOW; }
    // Hands the event straight to the panel, with no pointer position involved. The result is 1
    // when the panel takes the event and 0 when it ignores it, which the id table below relies on.
    u32 Send(u16 id, u16 event = GUI_EVENT_LEFT_CLICK) { return P().AccessCommand(id, event, 0); }
    static u32 Count() { return lpCOMMANDPOOL->Count; }
    // Needs a non-empty queue, because the index is Count - 1. Check Count first, with ASSERT
    // where a failure must stop the test.
    static const L_COMMAND_POOL_COMMANDO& Last() { return lpCOMMANDPOOL->Command[lpCOMMANDPOOL->Count - 1]; }
    // The panel's object for a mode: a house for 1 and 2, a soldier for 3..8.
    u32 ObjectFor(u8 mode) const { return mode == 1 || mode == 2 ? Store : mode >= 3 && mode <= 8 ? Militia : 0; }
};

// Modes 0 to 8 fill slots 0, 1, 2 and 4, modes 9 to 19 fill slots 5 and 6 instead, and mode 20
// leaves every slot null. Slot 3 is checked only in mode 20.
TEST_F(Panel, EveryModeIsBuiltAndAModePastNineteenIsEmpty) {
    for (u8 mode = 0; mode <= 20; mode++) {
        P().SetNewMode(mode, ObjectFor(mode));
        // The unary plus promotes the u8 to int, so a failure prints a number and not a character.
        SCOPED_TRACE(+mode);
        EXPECT_EQ(P().GetMode(), mode);
        const bool main = mode <= 8, titled = mode >= 9 && mode <= 19;
        for (u32 slot : {0u, 1u, 2u, 4u}) EXPECT_EQ(P().GetSlot(slot) != nullptr, main) << slot;
        EXPECT_EQ(P().GetSlot(5) != nullptr, titled);
        EXPECT_EQ(P().GetSlot(6) != nullptr, titled);
        if (mode == 20) {
            for (u32 slot = 0; slot < G_MULTI_WINDOW_SLOTS; slot++) EXPECT_EQ(P().GetSlot(slot), nullptr) << slot;
        }
    }
    // The titles by mode, and the build menu's road.
    const struct {
        u8 mode;
        u16 text;
    } titles[] = {{9, 166}, {10, 167}, {13, 167}, {14, 168}, {15, 170}, {16, 172}, {17, 173}, {18, 179}, {19, 170}};
    for (auto t : titles) {
        P().SetNewMode(t.mode, 0);
        EXPECT_STREQ(static_cast<GUI_TEXT_VIEW*>(P().GetSlot(6))->GetText(), G_MISC_GetString(t.text)) << +t.mode;
    }
    // Object 0 is passed, yet the build mode selects the road itself and puts the map handler into
    // road marking.
    P().SetNewMode(GMW_MODE_BUILD, 0);
    EXPECT_EQ(P().GetObject(), G_MULTI_WINDOW::SELECTION_ROAD);
    EXPECT_EQ(lpGAME_HANDLER->GetState().Mode, GAME_HANDLER_MARKING);
    EXPECT_EQ(lpGAME_HANDLER->GetState().MarkingType, L_MAPPOS_MARKING_ROAD);
}

TEST_F(Panel, ATacticMissionDisablesBuildingDistributionAndStatistics) {
    // Set before SetNewMode, so that the main buttons are built with the flag already in place.
    GLOBAL_GAME_DATA.TacticMission = 1;
    P().SetNewMode(GMW_MODE_MAIN, 0);
    for (u32 slot : {0u, 1u, 2u}) EXPECT_FALSE(P().GetSlot(slot)->IsEnabled()) << slot;
    EXPECT_TRUE(P().GetSlot(4)->IsEnabled());
    MoveTo(600, 400);
    // Key 1 belongs to a disabled button and must leave the mode alone, while key 4 still opens
    // the menu. Shortcuts thus obey the same enabled state as the buttons.
    Tap(ZEPKEY_0 + 1);
    EXPECT_EQ(P().GetMode(), GMW_MODE_MAIN);
    Tap(ZEPKEY_0 + 4);
    EXPECT_EQ(P().GetMode(), GMW_MODE_MENU);
}

TEST_F(Panel, TheSameUnitAgainRebuildsWithoutSelectionSpeech) {
    P().SetNewMode(GMW_MODE_UNIT, Militia);
    EXPECT_EQ(Display.Speech.size(), 1u);
    // Going from the unit to its walk mode and back keeps the same object, so the speech count
    // stays at 1.
    P().SetNewMode(GMW_MODE_UNIT_WALK, Militia);
    P().SetNewMode(GMW_MODE_UNIT, Militia);
    EXPECT_EQ(Display.Speech.size(), 1u);
    P().SetNewMode(GMW_MODE_UNIT, Bowman);
    EXPECT_EQ(Display.Speech.size(), 2u);
    // Passing through the main mode drops the remembered unit, so the same bowman counts as a new
    // selection and speaks again.
    P().SetNewMode(GMW_MODE_MAIN, 0);
    P().SetNewMode(GMW_MODE_UNIT, Bowman);
    EXPECT_EQ(Display.Speech.size(), 3u);
    EXPECT_EQ(P().GetChoosedGroup(), +lpUNITPOOL->GetPtr(Bowman)->Soldier.Group);
    P().SetNewMode(GMW_MODE_UNIT, Serf);
    // 0xFFFF means no group: neither a serf nor a house has one, and the soldier's group must not
    // linger from the selection before.
    EXPECT_EQ(P().GetChoosedGroup(), 0xFFFF);
    P().SetNewMode(GMW_MODE_HOUSE, Store);
    EXPECT_EQ(P().GetChoosedGroup(), 0xFFFF);
    EXPECT_EQ(P().GetCurrentUnitGroup(), 0xFFFF);
}

// Each row starts from a fresh mode, sends one event and states the single command expected, if
// any, with the panel and handler modes afterwards. Ids in a run carry their offset as the second
// parameter: 168 is 164 + 4 and gives P2 = 4, 210 is 184 + 26 and gives P2 = 26. A right click on
// 173 or 177 queues a different code from a left click.
TEST_F(Panel, EveryIdInEveryEventItsCommandModeAndHandler) {
    const u16 group = lpUNITPOOL->GetPtr(Militia)->Soldier.Group;
    struct ROW {
        u8 mode;  // the mode shown before
        u16 id;
        u16 event;
        u8 code;  // the command queued, 0 none
        u32 p1, p2;
        u8 modeAfter;
        u8 handlerAfter;
    };
    const u32 S = Store, M = Militia, G = group;
    // KEEP lies outside the handler modes used here and marks rows where the click must not touch
    // the handler.
    const u8 KEEP = 255, SEL = GAME_HANDLER_SELECT, MARK = GAME_HANDLER_MARKING;
    const u16 L = GUI_EVENT_LEFT_CLICK, K = GUI_EVENT_ACCESS_KEY, R = GUI_EVENT_RIGHT_CLICK;
    const ROW rows[] = {
        {0, 64, L, 0, 0, 0, 9, MARK},         {0, 65, K, 0, 0, 0, 10, SEL},      {10, 66, L, 0, 0, 0, 11, SEL},
        {10, 67, L, 0, 0, 0, 12, SEL},        {10, 68, L, 0, 0, 0, 13, SEL},     {0, 69, L, 0, 0, 0, 14, SEL},
        {0, 71, L, 0, 0, 0, 15, SEL},         {9, 72, L, 0, 0, 0, 0, SEL},       {14, 72, L, 0, 0, 0, 0, SEL},
        {19, 72, L, 0, 0, 0, 0, SEL},         {16, 72, L, 0, 0, 0, 15, SEL},     {18, 72, K, 0, 0, 0, 15, SEL},
        {2, 72, L, 0, 0, 0, 9, MARK},         {15, 73, L, 0, 0, 0, 17, KEEP},    {15, 74, L, 0, 0, 0, 16, KEEP},
        {15, 75, L, 0, 0, 0, 18, KEEP},       {15, 76, L, 0, 0, 0, 19, KEEP},    {19, 78, L, 0, 0, 0, 15, KEEP},
        {9, 110, L, 0, 0, 0, 9, MARK},        {9, 139, L, 0, 0, 0, 9, MARK},     {9, 144, L, 0, 0, 0, 9, MARK},
        {3, 146, L, 0, 0, 0, 4, GAME_HANDLER_WALK},  {3, 147, L, 0, 0, 0, 8, GAME_HANDLER_ATTACK},
        {3, 153, L, 0, 0, 0, 5, GAME_HANDLER_LINK},  {8, 158, K, 0, 0, 0, 3, SEL},
        {3, 148, L, 11, G, 0, 3, KEEP},       {3, 149, L, 12, G, 0, 3, KEEP},    {3, 150, L, 3, M, 0, 3, KEEP},
        {3, 151, L, 13, G, 0, 3, KEEP},       {3, 152, L, 14, G, 0, 3, KEEP},    {3, 154, L, 5, M, 0, 3, KEEP},
        {3, 156, L, 9, M, 0, 3, KEEP},        {3, 157, L, 10, M, 0, 3, KEEP},
        {2, 161, L, 16, S, 0, 9, MARK},       {1, 162, L, 26, S, 0, 1, KEEP},    {1, 163, L, 1, S, 0, 1, KEEP},
        {1, 164, L, 20, S, 0, 1, KEEP},       {1, 168, L, 20, S, 4, 1, KEEP},    {1, 172, L, 19, S, 0, 1, KEEP},
        {1, 173, L, 24, S, 0, 1, KEEP},       {1, 176, L, 24, S, 3, 1, KEEP},    {1, 177, L, 22, S, 0, 1, KEEP},
        {1, 180, K, 22, S, 3, 1, KEEP},       {1, 173, R, 25, S, 0, 1, KEEP},    {1, 177, R, 23, S, 0, 1, KEEP},
        {1, 184, L, 21, S, 0, 1, KEEP},       {1, 210, L, 21, S, 26, 1, KEEP},   {1, 169, L, 18, S, 0, 1, KEEP},
        {1, 183, L, 15, S, 0, 1, KEEP},
        {18, 104, L, 0, 0, 0, 18, KEEP},      {18, 109, L, 0, 0, 0, 18, KEEP},   {10, 212, L, 27, 2, 6, 10, KEEP},
    };
    for (const ROW& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << +r.mode << " id " << r.id << " event " << r.event);
        lpCOMMANDPOOL->Clear();
        lpGAME_HANDLER->ResetMode();
        // For KEEP rows the handler starts in link mode instead of the select mode expected
        // elsewhere. If the click reset it, the final check would see the difference.
        if (r.handlerAfter == KEEP) lpGAME_HANDLER->InitUnitMode(GAME_HANDLER_LINK, M);
        P().SetNewMode(r.mode, ObjectFor(r.mode));
        EXPECT_EQ(Send(r.id, r.event), 1u);
        if (r.code) {
            // ASSERT, because Last() may not be called on an empty queue.
            ASSERT_EQ(Count(), 1u);
            EXPECT_EQ(+Last().Player, 0);
            EXPECT_EQ(+Last().Code, r.code);
            EXPECT_EQ(+Last().P1, r.p1);
            EXPECT_EQ(+Last().P2, r.p2);
        } else {
            EXPECT_EQ(Count(), 0u);
        }
        EXPECT_EQ(P().GetMode(), r.modeAfter);
        EXPECT_EQ(lpGAME_HANDLER->GetState().Mode, r.handlerAfter == KEEP ? (u8)GAME_HANDLER_LINK : r.handlerAfter);
    }
    // Ids no element sends, and events the panel does not take.
    for (u16 id : {0, 63, 70, 99, 102, 108, 155, 159, 211, 218, 300}) EXPECT_EQ(Send(id), 0u) << id;
    EXPECT_EQ(Send(64, GUI_EVENT_INSIDE), 0u);
    EXPECT_EQ(Send(64, GUI_EVENT_LEAVE), 0u);
    // Right clicks are taken only by some ids: 173 accepts one in the table, 150 does not.
    EXPECT_EQ(Send(150, GUI_EVENT_RIGHT_CLICK), 0u);
}

// The school choice runs from 0 to 12 and the barracks choice from 14 to 22. A left click moves
// one step and stops at the end, a right click jumps to the end in that direction.
TEST_F(Panel, ChoosersStopAtTheirEndsAndJumpOnARightClick) {
    GLOBAL_GAME_DATA.SchoolSelection = 40;  // from a damaged save
    const u16 school = lpHOUSEPOOL->AddFinishedHouse(18, 12, 13, 0);
    P().SetNewMode(GMW_MODE_HOUSE, school);
    // The stored 40 is clamped to the last choice, 12, when the panel opens.
    EXPECT_EQ(P().GetChoice(), 12);
    Send(170);
    EXPECT_EQ(P().GetChoice(), 12);
    Send(171, GUI_EVENT_RIGHT_CLICK);
    EXPECT_EQ(P().GetChoice(), 0);
    EXPECT_EQ(GLOBAL_GAME_DATA.SchoolSelection, 0);
    Send(171);
    EXPECT_EQ(P().GetChoice(), 0);
    Send(170);
    EXPECT_EQ(GLOBAL_GAME_DATA.SchoolSelection, 1);
    Send(172);
    // The command carries the table entry for the current choice, not the choice itself.
    EXPECT_EQ(+Last().P2, G_MULTI_WINDOW_SCHOOL_UNIT_PERIOD[1]);
    Send(170, GUI_EVENT_RIGHT_CLICK);
    EXPECT_EQ(P().GetChoice(), 12);
    const u16 barracks = lpHOUSEPOOL->AddFinishedHouse(18, 20, 21, 0);
    GLOBAL_GAME_DATA.StoreSelection = 3;
    P().SetNewMode(GMW_MODE_HOUSE, barracks);
    // A stored 3 lies below the barracks range and is raised to its lower end, 14.
    EXPECT_EQ(P().GetChoice(), 14);
    // Here the lower id steps down and the higher one up, the reverse of the school's 170 and 171.
    Send(181);
    EXPECT_EQ(P().GetChoice(), 14);
    Send(182, GUI_EVENT_RIGHT_CLICK);
    EXPECT_EQ(P().GetChoice(), 22);
    Send(182);
    EXPECT_EQ(P().GetChoice(), 22);
    Send(181);
    EXPECT_EQ(GLOBAL_GAME_DATA.StoreSelection, 21);
    Send(181, GUI_EVENT_RIGHT_CLICK);
    EXPECT_EQ(P().GetChoice(), 14);
}

TEST_F(Panel, BrightnessAndOptionsChangeTheSettingsAndSaveThem) {
    P().SetNewMode(GMW_MODE_SETTINGS, 0);
    // Removed first, so that the file's existence later proves a write. At the upper limit of 5
    // the click changes nothing and must not save; going from 4 to 5 must.
    std::filesystem::remove("setup.cfg");
    GLOBAL_GAME_SETTINGS.Palette = 5;
    Send(101);
    EXPECT_EQ(GLOBAL_GAME_SETTINGS.Palette, 5);
    EXPECT_FALSE(std::filesystem::exists("setup.cfg"));
    GLOBAL_GAME_SETTINGS.Palette = 4;
    Send(101);
    EXPECT_EQ(GLOBAL_GAME_SETTINGS.Palette, 5);
    EXPECT_TRUE(std::filesystem::exists("setup.cfg"));
    GLOBAL_GAME_SETTINGS.Palette = 0;
    Send(100);
    EXPECT_EQ(GLOBAL_GAME_SETTINGS.Palette, 0);
    const u32 autosave = GLOBAL_GAME_SETTINGS.AutoSave, scrolling = GLOBAL_GAME_SETTINGS.Scrolling;
    Send(106);
    Send(107);
    EXPECT_EQ(GLOBAL_GAME_SETTINGS.AutoSave, autosave ? 0u : 1u);
    EXPECT_EQ(GLOBAL_GAME_SETTINGS.Scrolling, scrolling ? 0u : 1u);
    // A second click flips both options back, since the settings are global and outlive this test.
    Send(106);
    Send(107);
    GLOBAL_GAME_SETTINGS.Palette = 1;
}

TEST_F(Panel, TheHiddenStorehouseButtonsNeedTheirPatternAndASingleGame) {
    P().SetNewMode(GMW_MODE_HOUSE, Store);
    L_STOCK* stock = lpHOUSEPOOL->GetPtr(Store)->GetPtrToStock();
    ASSERT_NE(stock, nullptr);
    auto accept = [&](u32 pattern) {
        // Rewrites only the acceptance bit of each of the 27 wares and keeps the other bits of
        // Order. Pattern 5, for example, makes wares 0 and 2 accepted and the rest refused.
        for (u8 w = 0; w < 27; w++)
            stock->Order[w] = (u16)((stock->Order[w] & ~L_STOCK_ACCEPT) | ((pattern >> w) & 1 ? L_STOCK_ACCEPT : 0));
    };
    // Flipping bit 0 gives a pattern that is wrong for one ware only, which must be enough to
    // leave the button an ordinary toggle.
    accept(G_MULTI_WINDOW_CHEAT_FLAGS ^ 1);
    Send(184 + 25);
    EXPECT_EQ(Count(), 1u);  // another pattern: the ware's acceptance is toggled
    lpCOMMANDPOOL->Clear();
    accept(G_MULTI_WINDOW_CHEAT_FLAGS);
    const u16 logs = stock->Amount[0];
    Send(184 + 25);
    // With the exact pattern the stock changes at once and nothing is queued, so the acceptance
    // bits stay as they are and the pattern still matches for the clicks that follow.
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(+stock->Amount[0], logs + 10);
    EXPECT_EQ(+stock->Amount[26], 10);
    GLOBAL_GAME_DATA.Player[0].Goal[3].Type = 2;
    Send(184 + 26);
    EXPECT_EQ(GLOBAL_GAME_DATA.Player[0].Goal[3].Type, 255);
    // In a network game the pattern is a ware's acceptance like any other, sent to the peers.
    GLOBAL_GAME_DATA.GameType = GAME_MODE_NETWORK;
    Send(184 + 25);
    // In a network game the command waits in the Local queue, so LocalCount is checked here and
    // not Count.
    ASSERT_EQ(lpCOMMANDPOOL->LocalCount, 1u);
    EXPECT_EQ(+lpCOMMANDPOOL->Local[0].Code, L_COMMAND_TOGGLE_STORE_ACCEPT);
    lpCOMMANDPOOL->LocalCount = 0;
    GLOBAL_GAME_DATA.GameType = GAME_MODE_MISSION;
}

TEST_F(Panel, ASlotSavedAndLoadedFromThePanelGoesOnWithTheSavedWorld) {
    const std::string saved = WorldRunner::Checksum();
    P().SetNewMode(GMW_MODE_SAVE, 0);
    EXPECT_EQ(Send(79 + 3), 1u);
    EXPECT_EQ(P().GetMode(), GMW_MODE_MAIN);
    ASSERT_NE(lpUNITPOOL->AddUnit(SERF, 0, 3, 3), L_UNIT_NONE);
    // Makes sure the added serf really changed the checksum. Otherwise the comparison after
    // loading would pass even if the load did nothing.
    ASSERT_NE(WorldRunner::Checksum(), saved);
    // The load replaces the world and the map handler under the panel's feet.
    P().SetNewMode(GMW_MODE_LOAD, 0);
    // Saving uses ids from 79 and loading from 89, so 82 and 92 both mean slot 3.
    EXPECT_EQ(Send(89 + 3), 1u);
    EXPECT_EQ(WorldRunner::Checksum(), saved);
    EXPECT_EQ(P().GetMode(), GMW_MODE_MAIN);
    // An empty slot leaves the game as it is.
    P().SetNewMode(GMW_MODE_LOAD, 0);
    EXPECT_EQ(Send(89 + 7), 1u);
    EXPECT_EQ(WorldRunner::Checksum(), saved);
    // Runs a frame and a draw after the load, so that a pointer kept from the replaced world would
    // be used here.
    Frame();
    Draw();
}

TEST_F(Panel, APanelWhoseObjectIsGoneFallsBackToTheMainButtons) {
    // SetNewMode is given the enemy's house, and it is the next Frame that checks the object and
    // falls back.
    P().SetNewMode(GMW_MODE_HOUSE, Enemy);  // not the panel player's
    Frame();
    EXPECT_EQ(P().GetMode(), GMW_MODE_MAIN);
    P().SetNewMode(GMW_MODE_UNIT_ATTACK, Militia);
    lpGAME_HANDLER->InitUnitMode(GAME_HANDLER_ATTACK, Militia);
    // Changing the unit's command behind the panel's back ends its attack mode. The handler has to
    // leave its attack state as well, or a map click would still act for that unit.
    lpUNITPOOL->GetPtr(Militia)->Command = L_UNIT_COMMAND_VISIT;
    Frame();
    EXPECT_EQ(P().GetMode(), GMW_MODE_MAIN);
    EXPECT_EQ(lpGAME_HANDLER->GetState().Mode, GAME_HANDLER_SELECT);
}

TEST_F(Panel, TheWeightedChecksum) {
    const u8 bytes[] = {1, 2, 3};
    // Each byte is weighted by its distance from the end, so the first counts three times and the
    // last once: 3 + 4 + 3 = 10.
    EXPECT_EQ(G_MULTI_WINDOW::CalcCheckSum(bytes, 3), 1u * 3 + 2 * 2 + 3 * 1);
    EXPECT_EQ(G_MULTI_WINDOW::CalcCheckSum(bytes, 0), 0u);
    const u8 swapped[] = {2, 1};
    // The weights make order matter: 1, 2 gives 1 * 2 + 2 * 1 = 4, while 2, 1 gives 2 * 2 + 1 * 1
    // = 5.
    EXPECT_NE(G_MULTI_WINDOW::CalcCheckSum(bytes, 2), G_MULTI_WINDOW::CalcCheckSum(swapped, 2));
}

TEST_F(Panel, ThePanelRepaintsOnlyWhatLiesOnTheScreen) {
    P().SetNewMode(GMW_MODE_MENU, 0);
    SYS_RECT below;
    below.Assign(0, 390, 224, 58);  // reaches 48 pixels under the screen
    P().RefreshRegion(&Screen, below, 0);
    // The last row of the 1024 pixel wide buffer, 767, must show row 399 of the picture, a shift
    // of 368. The rows of the region beyond 399 have no place in the buffer and must be cut off.
    EXPECT_EQ(Pixels[(size_t)767 * 1024 + 100], lpGUIBOBRESOURCE->GetBob(402)->GetColor(100, 399));
}

}  // namespace
