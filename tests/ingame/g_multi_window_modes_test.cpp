// What the control panel's modes show and how they follow the world: the build menu, the
// unit and group panel, the house panels with their sections, the distribution and the
// statistics, the save lists and the settings.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_group.h"
#include "core/l_unit_group_pool.h"
#include "core/main_game_setting.h"
#include "core/save_name_list.h"
#include "core/sys_list.h"
#include "gui/gui_bob_view.h"
#include "gui/gui_text_view.h"
#include "ingame/g_icon_remap_button.h"
#include "ingame/g_icon_shadow_button.h"
#include "ingame/g_icon_ware_view.h"
#include "ingame/g_misc.h"
#include "ingame/g_remap_percent_bar.h"
#include "ingame/g_slide_control.h"
#include "ingame/g_text_remap_button.h"
#include "tests/support/ingame-world.h"
#include "tests/support/scratch-dir.h"

namespace {

// Drives the control panel without the pointer: SetNewMode builds a mode, Send hands it a command,
// and the result is read back from its numbered slots. A change made in the world shows only after
// Frame or another SetNewMode.
class Modes : public IngameWorld {
protected:
    // House types, used as indices into the statistics and the house descriptions.
    static constexpr u8 SCHOOL = 13, BARRACKS = 21, WEAPONSMITH = 2;
    G_MULTI_WINDOW& P() { return *lpMULTIWINDOW; }
    // Goes straight to the panel's command handler, past pointer and access keys. The answer is
    // the handler's own.
    u32 Send(u16 id, u16 event = GUI_EVENT_LEFT_CLICK) { return P().AccessCommand(id, event, 0); }
    template <class T>
    T* Slot(u32 slot) {
        // Null for an empty slot and also for one that holds an element of another class, so a
        // wrong class shows up as a missing element.
        return dynamic_cast<T*>(P().GetSlot(slot));
    }
    // Null when the slot holds no text view.
    const char* TextOf(u32 slot) { return Slot<GUI_TEXT_VIEW>(slot) ? Slot<GUI_TEXT_VIEW>(slot)->GetText() : nullptr; }
    // The elements of the panel of a class, in the order they were added.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (GUI_ELEMENT* e : PANEL_ELEMENTS::Of(P()))
            if (auto* t = dynamic_cast<T*>(e)) found.push_back(t);
        return found;
    }
    L_STATISTIC_STRUCT& Stats() { return lpSTATISTIC->Records[0]; }
    // Needs at least one queued command; with an empty pool the index would lie before the first
    // entry.
    static const L_COMMAND_POOL_COMMANDO& Last() { return lpCOMMANDPOOL->Command[lpCOMMANDPOOL->Count - 1]; }
    L_UNIT* Unit(u16 u) { return lpUNITPOOL->GetPtr(u); }
    // The unit must be a soldier in an existing group.
    L_UNIT_GROUP* GroupOf(u16 u) { return lpUNITGROUPPOOL->GetPtr(Unit(u)->Soldier.Group); }
};

// The menu opens with the road chosen, in slot 37. Its house buttons start at slot 12 and at
// command 110, so button 22 is slot 34 and command 132.
TEST_F(Modes, TheBuildMenuOpensOnTheRoadAndFollowsTheReleasedHouses) {
    Stats().Released[SCHOOL] = 0;
    P().SetNewMode(GMW_MODE_BUILD, 0);
    EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(37)->GetValue(), 1u);
    EXPECT_STREQ(TextOf(8), G_MISC_GetString(212));
    EXPECT_STREQ(TextOf(9), "-");
    EXPECT_STREQ(TextOf(10), "1");
    EXPECT_EQ(lpGAME_HANDLER->GetState().MarkingType, L_MAPPOS_MARKING_ROAD);
    // Button 0 is the school: not released, disabled with the placeholder's help.
    EXPECT_FALSE(P().GetSlot(12)->IsEnabled());
    // The placeholder help stands in for the house's own, which is the type plus 1, while the
    // picture stays the school's.
    EXPECT_EQ(P().GetSlot(12)->GetHelpText(), 248);
    EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(12)->GetBob(), G_MISC_GetHouseIcon(SCHOOL));
    Stats().Released[SCHOOL] = 1;
    Frame();
    EXPECT_TRUE(P().GetSlot(12)->IsEnabled());
    EXPECT_EQ(P().GetSlot(12)->GetHelpText(), SCHOOL + 1);
    EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(37)->GetValue(), 1u);  // the selection set again

    // A house: its costs from the description, 0 as "-", the handler marking it.
    Send(110 + 22);  // button 22 is the barracks
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[BARRACKS];
    // 3 becomes "3", 0 becomes "-".
    auto shown = [](u32 n) { return n ? std::to_string(n) : std::string("-"); };
    EXPECT_EQ(TextOf(9), shown(d.ConstructionWares[0]));
    EXPECT_EQ(TextOf(10), shown(d.ConstructionWares[1]));
    EXPECT_STREQ(TextOf(8), G_MISC_GetHouseName(BARRACKS));
    EXPECT_EQ(lpGAME_HANDLER->GetState().MarkingType, L_MAPPOS_MARKING_HOUSE);
    EXPECT_EQ(lpGAME_HANDLER->GetState().MarkingParameter, BARRACKS);
    EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(37)->GetValue(), 0u);
    EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(34)->GetValue(), 1u);
    // The tools without a house.
    const struct {
        u16 id;
        u16 name;
        const char *first, *second;
    } tools[] = {{140, 214, "-", "-"}, {141, 218, "1", "-"}, {144, 210, "-", "-"}};
    for (auto t : tools) {
        Send(t.id);
        // Slot 8 names the choice, slots 9 and 10 give its cost in the two building wares. A cost
        // left over from the barracks would show here.
        EXPECT_STREQ(TextOf(8), G_MISC_GetString(t.name)) << t.id;
        EXPECT_STREQ(TextOf(9), t.first) << t.id;
        EXPECT_STREQ(TextOf(10), t.second) << t.id;
    }
}

// The same mode builds two panels: orders with their keys for a soldier, a description without
// orders for a serf.
TEST_F(Modes, ASoldierGetsHisOrdersAWorkerHisDescription) {
    P().SetNewMode(GMW_MODE_UNIT, Militia);
    for (u32 slot : {120u, 121u, 122u, 123u, 125u, 126u, 128u, 129u, 133u, 134u, 136u})
        EXPECT_NE(Slot<G_ICON_REMAP_BUTTON>(slot), nullptr) << slot;
    auto* picture = P().GetSlot(135);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Slot<G_REMAP_PERCENT_BAR>(124)->GetValue(), Unit(Militia)->FoodCounter);
    EXPECT_EQ(P().GetSlot(120)->GetAccessKey(), 40u);  // D
    EXPECT_EQ(P().GetSlot(125)->GetAccessKey(), 55u);  // S
    EXPECT_EQ(P().GetSlot(126)->GetAccessKey(), 48u);  // L
    // The keys are given out when the mode is set, hence the second SetNewMode. S and L move to
    // other orders in this language, so a key cannot be tied to one order.
    OstvalePrefs.Language = 1;
    P().SetNewMode(GMW_MODE_UNIT, Militia);
    EXPECT_EQ(P().GetSlot(120)->GetAccessKey(), 55u);  // S
    EXPECT_EQ(P().GetSlot(125)->GetAccessKey(), 48u);  // L
    EXPECT_EQ(P().GetSlot(126)->GetAccessKey(), 58u);  // V
    EXPECT_EQ(P().GetSlot(121)->GetAccessKey(), 44u);  // H in every language
    // A global setting, put back for whatever runs next.
    OstvalePrefs.Language = 0;

    P().SetNewMode(GMW_MODE_UNIT, Serf);
    for (u32 slot = 120; slot <= 136; slot++) {
        // The food bar is not an order and is left out of the check.
        if (slot == 124) continue;
        EXPECT_EQ(P().GetSlot(slot), nullptr) << slot;
    }
    bool described = false;
    // The description is looked for among all the text views, as its slot is not known here.
    for (GUI_TEXT_VIEW* t : All<GUI_TEXT_VIEW>())
        described = described || (t->GetText() && std::strcmp(t->GetText(), G_MISC_GetString(100 + SERF)) == 0);
    EXPECT_TRUE(described);
    // No group is chosen while a serf is shown.
    EXPECT_EQ(P().GetChoosedGroup(), 0xFFFF);

    // Choosing a target: the prompt and the way back, no orders.
    P().SetNewMode(GMW_MODE_UNIT_ATTACK, Militia);
    EXPECT_EQ(P().GetSlot(120), nullptr);
    EXPECT_NE(P().GetSlot(124), nullptr);
    auto buttons = All<G_TEXT_REMAP_BUTTON>();
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetCommand(), 158);
    EXPECT_EQ(buttons[0]->GetAccessKey(), 13u);
}

// Writes class, command and member count straight into the group and lets UpdateWindow work out
// the buttons. In these rows command 8 blocks class 0 but not class 2, command 10 blocks both
// classes tried with it, and a group of one cannot be halved.
TEST_F(Modes, TheOrdersFollowClassCommandAndMembers) {
    const struct {
        u8 soldierClass, command;
        u16 count;
        // The column others stands for the nine slots checked in the loop, storm for slot 136 and
        // halve for slot 125.
        bool others, storm, halve;
    } rows[] = {
        {0, 0, 6, true, true, true},    {0, 8, 6, false, false, false}, {0, 10, 6, false, false, false},
        {2, 8, 4, true, false, true},   {1, 0, 3, true, false, true},   {1, 10, 3, false, false, false},
        {0, 0, 1, true, true, false},
    };
    P().SetNewMode(GMW_MODE_UNIT, Militia);
    L_UNIT_GROUP* g = GroupOf(Militia);
    for (auto r : rows) {
        // The plus signs turn the u8 values into numbers, which would otherwise print as
        // characters.
        SCOPED_TRACE(testing::Message() << +r.soldierClass << " " << +r.command << " " << r.count);
        g->SoldierClass = r.soldierClass;
        g->Command = r.command;
        g->Count = r.count;
        P().UpdateWindow();
        for (u32 slot : {120u, 121u, 122u, 123u, 126u, 128u, 129u, 133u, 134u})
            EXPECT_EQ(P().GetSlot(slot)->IsEnabled(), r.others) << slot;
        EXPECT_EQ(P().GetSlot(136)->IsEnabled(), r.storm);
        EXPECT_EQ(P().GetSlot(125)->IsEnabled(), r.halve);
    }
    // A group index no group has (a damaged save): no orders, nothing read past the pool.
    Unit(Militia)->Soldier.Group = 9999;
    P().SetNewMode(GMW_MODE_UNIT, Militia);
    EXPECT_FALSE(P().GetSlot(120)->IsEnabled());
    // Drawing has to cope with the bad group number as well.
    Draw();
}

// A unit's number can be given to another unit later, so the panel has to compare type and owner
// and not just the number.
TEST_F(Modes, TheUnitPanelClosesWhenItsUnitIsGoneOrAnother) {
    // Opens the panel on the healthy unit, applies one change and runs one frame. The unit is
    // copied back afterwards, so each case starts from the same soldier.
    auto check = [&](auto change, const char* what) {
        SCOPED_TRACE(what);
        const L_UNIT saved = *Unit(Militia);
        P().SetNewMode(GMW_MODE_UNIT_WALK, Militia);
        // The handler is waiting for a target too, and closing the panel must take it back to
        // selecting.
        lpGAME_HANDLER->InitUnitMode(GAME_HANDLER_WALK, Militia);
        change(*Unit(Militia));
        Frame();
        EXPECT_EQ(P().GetMode(), GMW_MODE_MAIN);
        EXPECT_EQ(lpGAME_HANDLER->GetState().Mode, GAME_HANDLER_SELECT);
        *Unit(Militia) = saved;
    };
    for (u8 command : {L_UNIT_COMMAND_DOOR, L_UNIT_COMMAND_DIE, L_UNIT_COMMAND_VISIT, L_UNIT_COMMAND_STAY})
        check([&](L_UNIT& u) { u.Command = command; }, "a command in or at a house");
    check([](L_UNIT& u) { u.Type = L_UNIT_FREE; }, "freed");
    check([](L_UNIT& u) { u.Type = SWORDSMAN; }, "reused for another type");
    check([](L_UNIT& u) { u.Owner = 1; }, "reused for another player");
    // The counterpart: with the unit restored, a frame must leave the panel open.
    P().SetNewMode(GMW_MODE_UNIT, Militia);
    Frame();
    EXPECT_EQ(P().GetMode(), GMW_MODE_UNIT);
}

// The ware rows are packed: a ware the house does not use takes no row, and the next one moves up.
TEST_F(Modes, TheWareColumnsRunDownThePanel) {
    // A producer without inputs: its outputs from y 120, no deliveries.
    P().SetNewMode(GMW_MODE_HOUSE, Hut);
    const L_HOUSE_DESCRIPTION_STRUCT& hut = L_HOUSE_DESCRIPTION[WOODCUTTER];
    // 255 marks a ware place without a ware.
    ASSERT_EQ(hut.InputWare[0], 255);
    ASSERT_NE(hut.OutputWare[0], 255);
    EXPECT_EQ(P().GetSlot(89)->Size().top, 142);
    // With no inputs there are no deliveries to switch.
    EXPECT_FALSE(P().GetSlot(98)->IsEnabled());
    for (u32 slot = 85; slot <= 88; slot++) EXPECT_EQ(P().GetSlot(slot), nullptr);
    EXPECT_EQ(P().GetSlot(100) != nullptr, hut.Inhabitant != 255);

    // Inputs in slots 0 and 2 only: two rows, no gap.
    L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[WEAPONSMITH];
    // The description is a global table shared by all houses of the type, so the whole entry is
    // kept and written back at the end.
    const L_HOUSE_DESCRIPTION_STRUCT saved = d;
    d.InputWare[1] = 255;
    d.InputWare[2] = 8;
    const u16 smith = lpHOUSEPOOL->AddFinishedHouse(18, 12, WEAPONSMITH, 0);
    lpHOUSEPOOL->GetPtr(smith)->InputStock[2] = 3;
    P().SetNewMode(GMW_MODE_HOUSE, smith);
    // Slot 85 + n belongs to input n, but its height follows the rows in use: input 2 lands at 142
    // + 25 = 167, where input 1 would have been.
    EXPECT_EQ(P().GetSlot(85)->Size().top, 142);
    EXPECT_EQ(P().GetSlot(86), nullptr);
    EXPECT_EQ(P().GetSlot(87)->Size().top, 167);
    EXPECT_EQ(Slot<G_ICON_WARE_VIEW>(87)->GetAmount(), 3u);
    EXPECT_TRUE(P().GetSlot(98)->IsEnabled());
    // The needs of each output: one picture per item, from x 169 leftwards.
    std::vector<s32> pictures;
    // The width of 22 tells the pictures of the needs from the panel's other bob views.
    for (GUI_BOB_VIEW* v : All<GUI_BOB_VIEW>())
        if (v->Size().right - v->Size().left == 22) pictures.push_back(v->Size().left);
    std::vector<s32> expected;
    for (u8 w : d.OutputWare) {
        // Only wares 16 to 26 have an entry in the table of needs; this also passes over an output
        // place holding 255.
        if (w < 16 || w > 26) continue;
        s32 x = 169;
        // x runs on across both the amounts and the pairs: two of one ware and one of another give
        // 169, 147 and 125.
        for (const L_HOUSE_WEAPON_PAIR& p : L_HOUSE_WEAPON_NECESSITY[w - 16])
            for (u32 k = 0; p.Ware != 255 && k < p.Amount; k++, x -= 22) expected.push_back(x);
    }
    EXPECT_EQ(pictures, expected);
    // The orders shown, one less or more by the buttons.
    lpHOUSEPOOL->GetPtr(smith)->ItemsOrdered[1] = 7;
    Frame();
    // Slot 94 shows the order count of output 1.
    EXPECT_STREQ(TextOf(94), "7");
    d = saved;
}

// The panel keeps the house's number. It must notice when a site under that number is finished and
// when the house is lost to another owner or destroyed.
TEST_F(Modes, ASiteBecomesItsHouseAndAGoneHouseClosesThePanel) {
    const u16 site = lpHOUSEPOOL->AddHouse(18, 12, WEAPONSMITH, 0);
    ASSERT_NE(site, L_HOUSE_NONE);
    P().SetNewMode(GMW_MODE_HOUSE, site);
    Frame();
    // Slot 97 belongs to a site, slot 98 to a finished house, so the two tell which panel was
    // built.
    EXPECT_EQ(P().GetSlot(98), nullptr);
    EXPECT_NE(P().GetSlot(97), nullptr);
    lpHOUSEPOOL->GetPtr(site)->FinishConstruction();
    Frame();
    EXPECT_EQ(P().GetMode(), GMW_MODE_HOUSE);
    EXPECT_NE(P().GetSlot(98), nullptr);
    for (u8 mode : {GMW_MODE_HOUSE, GMW_MODE_DEMOLISH}) {
        P().SetNewMode(mode, site);
        // One frame under the right owner first, so the closing below comes from the change of
        // owner.
        Frame();
        lpHOUSEPOOL->GetPtr(site)->Owner = 1;
        Frame();
        EXPECT_EQ(P().GetMode(), GMW_MODE_MAIN) << +mode;
        // Given back, or the next mode would start on a house that is already lost.
        lpHOUSEPOOL->GetPtr(site)->Owner = 0;
    }
    P().SetNewMode(GMW_MODE_DEMOLISH, site);
    lpHOUSEPOOL->DestroyHouse(site);
    Frame();
    EXPECT_EQ(P().GetMode(), GMW_MODE_MAIN);
}

// A site tells what it waits for: what serfs bring by road while its wares are in store or
// on their way, the boards or the stone it still lacks when no store of its owner holds any,
// from its stage on; the text follows the stores from frame to frame.
TEST_F(Modes, ASiteSaysWhichOfItsWaresNoStoreHolds) {
    const u16 site = lpHOUSEPOOL->AddHouse(18, 12, WEAPONSMITH, 0);  // three boards, two stones
    ASSERT_NE(site, L_HOUSE_NONE);
    L_STOCK* stock = lpHOUSEPOOL->GetPtr(Store)->GetPtrToStock();
    ASSERT_NE(stock, nullptr);
    const u8 board = L_HOUSE_CONSTRUCTION_WARES[0], stone = L_HOUSE_CONSTRUCTION_WARES[1];
    // Text 230 is the wait for serfs, 236 the lack of boards, 239 the lack of stone. A ware counts
    // as lacking when the store has none and delivered plus ordered falls short of the cost: 2 + 1
    // covers the three boards. If both lack, the boards are named first.
    const struct {
        const char* Name;
        u16 Boards, Stones;  // in store
        u8 Stage, BoardsCome, BoardsOrdered, StonesCome;
        u16 Text;
    } cases[] = {
        {"both in store", 5, 5, 0, 0, 0, 0, 230},
        {"no boards", 0, 5, 0, 0, 0, 0, 236},
        {"no boards, the last on its way", 0, 5, 0, 2, 1, 0, 230},
        {"no stone", 5, 0, 0, 0, 0, 0, 239},
        {"no stone, both brought", 5, 0, 0, 0, 0, 2, 230},
        {"neither", 0, 0, 0, 0, 0, 0, 236},
        {"no boards in the stones' stage", 0, 5, 1, 3, 0, 0, 230},
        {"nothing in the stones' stage", 0, 0, 1, 3, 0, 0, 239},
    };
    P().SetNewMode(GMW_MODE_HOUSE, site);
    for (const auto& c : cases) {
        // Each case writes all the fields the text depends on, so none is left over from the case
        // before.
        stock->Amount[board] = c.Boards;
        stock->Amount[stone] = c.Stones;
        L_HOUSE* h = lpHOUSEPOOL->GetPtr(site);
        h->Stage = c.Stage;
        h->Delivered[0] = c.BoardsCome;
        h->Ordered[0] = c.BoardsOrdered;
        h->Delivered[1] = c.StonesCome;
        Frame();
        EXPECT_STREQ(TextOf(84), G_MISC_GetString(c.Text)) << c.Name;
    }
}

// Slots 45, 46 and 47 show the unit before the choice, the chosen one and the one after it. An end
// of the offer leaves its picture empty and its button disabled.
TEST_F(Modes, TheSchoolsChooserQueueAndProgress) {
    const u16 school = lpHOUSEPOOL->AddFinishedHouse(18, 12, SCHOOL, 0);
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(school);
    // The choice lives in the game data and not in the panel, so it must be set before the panel
    // opens.
    GLOBAL_GAME_DATA.SchoolSelection = 0;
    P().SetNewMode(GMW_MODE_HOUSE, school);
    EXPECT_FALSE(P().GetSlot(49)->IsEnabled());
    EXPECT_TRUE(P().GetSlot(48)->IsEnabled());
    EXPECT_EQ(Slot<GUI_BOB_VIEW>(45)->GetBob(), nullptr);
    EXPECT_EQ(Slot<GUI_BOB_VIEW>(46)->GetBob(), G_MISC_GetLargeUnitIcon(0));
    // The offer has its own order: unit type 9 follows type 0.
    EXPECT_EQ(Slot<GUI_BOB_VIEW>(47)->GetBob(), G_MISC_GetLargeUnitIcon(9));
    // A right click jumps to the end of the offer instead of going one step.
    Send(170, GUI_EVENT_RIGHT_CLICK);
    EXPECT_TRUE(P().GetSlot(49)->IsEnabled());
    EXPECT_FALSE(P().GetSlot(48)->IsEnabled());
    EXPECT_EQ(Slot<GUI_BOB_VIEW>(47)->GetBob(), nullptr);
    EXPECT_STREQ(TextOf(43), G_MISC_GetUnitName(13));
    // Another school opens on the same choice.
    const u16 second = lpHOUSEPOOL->AddFinishedHouse(24, 20, SCHOOL, 0);
    P().SetNewMode(GMW_MODE_HOUSE, second);
    // The choice is the place in the offer, 12, while the unit standing there is type 13.
    EXPECT_EQ(P().GetChoice(), 12);

    P().SetNewMode(GMW_MODE_HOUSE, school);
    // 255 marks a free place in the queue.
    std::memset(h->Queue, 255, sizeof h->Queue);
    h->Queue[0] = 4;
    Frame();
    EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(52)->GetBob(), G_MISC_GetUnitIcon(4));
    // Unit help starts at 70, so type 4 has 74; a free place has 0.
    EXPECT_EQ(P().GetSlot(52)->GetHelpText(), 74);
    EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(53)->GetBob(), nullptr);
    EXPECT_EQ(P().GetSlot(53)->GetHelpText(), 0);
    EXPECT_TRUE(P().GetSlot(51)->IsEnabled());
    std::memset(h->Queue, 4, sizeof h->Queue);
    Frame();
    // With every place taken, nothing more can be queued.
    EXPECT_FALSE(P().GetSlot(51)->IsEnabled());
    // The progress of the training, never below 0.
    h->Mode = L_HOUSE_MODE_PRODUCING;
    h->Training = 1;
    h->TrainingType = 4;
    h->Timer = 5;
    Frame();
    EXPECT_EQ(Slot<G_REMAP_PERCENT_BAR>(44)->GetValue(), 10);
    EXPECT_EQ(Slot<G_ICON_REMAP_BUTTON>(50)->GetBob(), G_MISC_GetUnitIcon(4));
    // More time left means less progress: 5 gave 10, while 40 would fall below the start and is
    // held at 0.
    h->Timer = 40;
    Frame();
    EXPECT_EQ(Slot<G_REMAP_PERCENT_BAR>(44)->GetValue(), 0);
}

// Here the choice is the unit type itself, running from 14 to 22. Slots 108 to 118 are the arms,
// wares 16 to 26, and slot 119 is the recruits.
TEST_F(Modes, TheBarracksMarksTheArmsOfTheChosenSoldier) {
    const u16 barracks = lpHOUSEPOOL->AddFinishedHouse(18, 12, BARRACKS, 0);
    L_HOUSE* h = lpHOUSEPOOL->GetPtr(barracks);
    // Set before the panel opens, which takes its choice from here.
    GLOBAL_GAME_DATA.StoreSelection = 15;
    P().SetNewMode(GMW_MODE_HOUSE, barracks);
    auto marked = [&] {
        std::vector<u8> wares;
        for (u8 i = 0; i < 11; i++)
            if (Slot<G_ICON_WARE_VIEW>(108 + i)->GetChoiceFlag()) wares.push_back((u8)(16 + i));
        return wares;
    };
    EXPECT_EQ(marked(), (std::vector<u8>{16, 18, 20}));
    EXPECT_EQ(Slot<G_ICON_WARE_VIEW>(119)->GetChoiceFlag(), 1u);
    // One step back from 15 reaches 14, the first soldier, so the button and the picture before it
    // go.
    Send(181);
    EXPECT_EQ(marked(), (std::vector<u8>{20}));
    EXPECT_FALSE(P().GetSlot(102)->IsEnabled());
    EXPECT_EQ(Slot<GUI_BOB_VIEW>(103)->GetBob(), nullptr);
    // The right click goes to the last soldier, and the far end of the chooser closes in the same
    // way.
    Send(182, GUI_EVENT_RIGHT_CLICK);
    EXPECT_FALSE(P().GetSlot(101)->IsEnabled());
    EXPECT_EQ(Slot<GUI_BOB_VIEW>(105)->GetBob(), nullptr);
    // Equipping is offered exactly when the barracks can.
    Send(181, GUI_EVENT_RIGHT_CLICK);
    for (u16 recruits : {0, 2}) {
        for (u8 count : {0, 1}) {
            h->Recruits = recruits;
            // Ware 20 is entry 4 of the armament and is shown in slot 108 + 4 = 112.
            h->Armament[20 - 16] = count;
            Frame();
            // Compared with the house's own rule, so button and training cannot drift apart.
            EXPECT_EQ(P().GetSlot(106)->IsEnabled(), h->CanTrainUnit(14) != 0) << recruits << " " << +count;
            EXPECT_EQ(Slot<G_ICON_WARE_VIEW>(119)->GetAmount(), (u32)recruits);
            EXPECT_EQ(Slot<G_ICON_WARE_VIEW>(112)->GetAmount(), count);
        }
    }
    // The loops end on two recruits and one piece of ware 20, so this shows the button is not
    // simply always off.
    EXPECT_TRUE(P().GetSlot(106)->IsEnabled());
    // A damaged save's choice is held to the soldiers.
    GLOBAL_GAME_DATA.StoreSelection = 200;
    P().SetNewMode(GMW_MODE_HOUSE, barracks);
    // 200 is brought down to 22, the last soldier.
    EXPECT_EQ(P().GetChoice(), 22);
}

// Ware i has slot 57 + i and command 184 + i, so ware 3 is refused or accepted by command 187 and
// shown in slot 60.
TEST_F(Modes, TheStorehouseShowsItsWaresAndWhatItRefuses) {
    P().SetNewMode(GMW_MODE_HOUSE, Store);
    L_STOCK* stock = lpHOUSEPOOL->GetPtr(Store)->GetPtrToStock();
    ASSERT_NE(stock, nullptr);
    for (u32 i = 0; i < 27; i++) {
        EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(57 + i)->GetAmount(), (s32)stock->Amount[i]) << i;
        EXPECT_EQ(P().GetSlot(57 + i)->GetStyleID(), 3) << i;
    }
    // Rows lie 43 apart from y 131, which puts the last ware at 346.
    EXPECT_EQ(P().GetSlot(57 + 26)->Size().top, 131 + 43 * 5);
    const u32 before = Slot<G_ICON_SHADOW_BUTTON>(60)->GetStockBlock();
    Send(184 + 3);
    Frame();
    // The click alone changes nothing on the panel; the mark turns once the queued command has
    // run.
    EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(60)->GetStockBlock(), before);
    lpCOMMANDPOOL->WorkOnAllCommands();
    Frame();
    EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(60)->GetStockBlock(), before ? 0u : 1u);
    // The mark is the reverse of the stock's accept bit.
    EXPECT_EQ(Slot<G_ICON_SHADOW_BUTTON>(60)->GetStockBlock(), (stock->Order[3] & L_STOCK_ACCEPT) ? 0u : 1u);
}

// Modes 10 to 13 show one ware each, with a slider per house that uses it. A row's slot is 137
// plus its number, its command 212 plus its number.
TEST_F(Modes, TheDistributionHasARowPerHouseAndSendsWhatASliderWasLeftAt) {
    const u32 rows[4] = {2, 4, 2, 3};
    // The first index is the house type, the second the ware. It is set before the mode, which
    // reads the sliders from here.
    GLOBAL_GAME_DATA.Player[0].WareDistribution[15][5] = 3;
    for (u8 mode = 10; mode <= 13; mode++) {
        P().SetNewMode(mode, 0);
        for (u32 r = 0; r < 6; r++) EXPECT_EQ(P().GetSlot(137 + r) != nullptr, r < rows[mode - 10]) << +mode << " " << r;
    }
    P().SetNewMode(11, 0);
    EXPECT_EQ(Slot<G_SLIDE_CONTROL>(137)->GetAmount(), GLOBAL_GAME_DATA.Player[0].WareDistribution[1][5]);
    EXPECT_EQ(Slot<G_SLIDE_CONTROL>(138)->GetAmount(), 3u);
    // Only moves the knob; the command below is what reports the amount to the game.
    Slot<G_SLIDE_CONTROL>(139)->SetAmount(0);
    // Emptied so that the one command counted below is the slider's.
    lpCOMMANDPOOL->Clear();
    Send(212 + 2);
    ASSERT_EQ(lpCOMMANDPOOL->Count, 1u);
    EXPECT_EQ(Last().Code, L_COMMAND_SET_ECONOMY);
    // P1 is the house type of the row, P2 the ware and P3 the amount.
    EXPECT_EQ(Last().P1, 2u);
    EXPECT_EQ(Last().P2, 5u);
    EXPECT_EQ(Last().P3, 0u);
    lpCOMMANDPOOL->WorkOnAllCommands();
    P().SetNewMode(11, 0);
    EXPECT_EQ(Slot<G_SLIDE_CONTROL>(139)->GetAmount(), 0u);
}

// House cells start at slot 147 and unit cells at slot 168. A house never released or a unit not
// available shows a placeholder help instead of its own.
TEST_F(Modes, TheStatisticsShowCountsAndPlaceholders) {
    Stats().Released[14] = 0;     // cell 0, a quarry
    Stats().Available[10] = 0;    // unit cell 0
    Stats().Released[9] = 1;      // cell 1, the woodcutter's hut
    Stats().Available[1] = 1;
    P().SetNewMode(GMW_MODE_STATISTICS, 0);
    EXPECT_EQ(Slot<G_ICON_WARE_VIEW>(147)->GetHelpText(), 248);
    EXPECT_EQ(Slot<G_ICON_WARE_VIEW>(168)->GetHelpText(), 272);
    // House help is the type plus 1, unit help 70 plus the type.
    EXPECT_EQ(Slot<G_ICON_WARE_VIEW>(148)->GetHelpText(), 9 + 1);
    EXPECT_EQ(Slot<G_ICON_WARE_VIEW>(169)->GetHelpText(), 70 + 1);
    const u32 huts = Slot<G_ICON_WARE_VIEW>(148)->GetAmount();
    EXPECT_EQ(huts, (u32)Stats().Houses[9]);
    EXPECT_EQ(P().GetSlot(180)->Size().left, 189 - 70);
    // Counted in the statistics alone, without a house on the map, as the panel reads its number
    // there.
    lpSTATISTIC->AddHouse(0, 9);
    Frame();
    EXPECT_EQ(Slot<G_ICON_WARE_VIEW>(148)->GetAmount(), huts + 1);
}

// In the world runner's own folder, with an empty "data/save".
class ModesOnDisk : public Modes {
protected:
    // Setting the mode makes the panel read the list from disk again, so a file written just
    // before shows up. The names come in the order of the slots.
    std::vector<std::string> LoadNames() {
        P().SetNewMode(GMW_MODE_LOAD, 0);
        std::vector<std::string> names;
        for (G_TEXT_REMAP_BUTTON* b : All<G_TEXT_REMAP_BUTTON>()) names.push_back(b->GetText());
        return names;
    }
};

// The list starts from default names, and the file is laid over them, so a missing or short file
// still gives ten entries.
TEST_F(ModesOnDisk, TheListsReadTheNamesOverTheDefaults) {
    const std::string normal = G_MISC_GetString(202), automatic = G_MISC_GetString(203);
    std::vector<std::string> names = LoadNames();
    ASSERT_EQ(names.size(), 10u);
    for (u32 i = 0; i < 9; i++) EXPECT_EQ(names[i], normal);
    EXPECT_EQ(names[9], automatic);
    P().SetNewMode(GMW_MODE_SAVE, 0);
    // Slot 9, the automatic save, can be loaded but is not offered for saving.
    EXPECT_EQ(All<G_TEXT_REMAP_BUTTON>().size(), 9u);

    // A short list covers its first slots; garbage is cut at 119 characters.
    std::vector<u8> file(240, 0);
    std::memcpy(file.data(), "Harvest", 7);
    // The second record is filled to its last byte with no zero at the end, so the reader has to
    // end it itself.
    std::memset(file.data() + 120, 'x', 120);
    ScratchDir::Write("data/save/saves.dat", file);
    names = LoadNames();
    EXPECT_EQ(names[0], "Harvest");
    EXPECT_EQ(names[1], std::string(119, 'x'));
    EXPECT_EQ(names[2], normal);
    EXPECT_EQ(names[9], automatic);

    // A network game keeps a list of its own, and loads nothing.
    SAVE_NAME_LIST network;
    network.SetDefaults("Siege", "Siege kept");
    ASSERT_TRUE(network.Write("data/save/savesm.dat"));
    // The game type picks the file: "savesm.dat" for a network game, "saves.dat" for a mission.
    GLOBAL_GAME_DATA.GameType = GAME_MODE_NETWORK;
    names = LoadNames();
    EXPECT_EQ(names[0], "Siege");
    EXPECT_EQ(names[9], "Siege kept");
    P().SetNewMode(GMW_MODE_MENU, 0);
    // The menu's first button leads to loading.
    EXPECT_FALSE(All<G_TEXT_REMAP_BUTTON>()[0]->IsEnabled());
    GLOBAL_GAME_DATA.GameType = GAME_MODE_MISSION;
    P().SetNewMode(GMW_MODE_MENU, 0);
    EXPECT_TRUE(All<G_TEXT_REMAP_BUTTON>()[0]->IsEnabled());
}

// When the game itself cannot be written, the list must not name it, and the older game in the
// slot must survive.
TEST_F(ModesOnDisk, ASaveNotWrittenKeepsItsSlotAndTheList) {
    std::vector<u8> file(1200, 0);
    // Names take 120 bytes each, so slot 3 begins at 360.
    std::memcpy(file.data() + 360, "Old harvest", 11);
    ScratchDir::Write("data/save/saves.dat", file);
    ScratchDir::Write("data/save/game003.sav", std::string("old game"));
    // The game's file cannot be opened: a folder stands where it is written.
    std::filesystem::create_directories("data/save/game003.sav.part");
    P().SetNewMode(GMW_MODE_SAVE, 0);
    Display.Sounds.clear();
    // Saving to slot n is command 79 + n. The command counts as handled although the save fails.
    EXPECT_EQ(Send(79 + 3), 1u);
    EXPECT_EQ(P().GetMode(), GMW_MODE_MAIN);
    EXPECT_EQ(ScratchDir::Read("data/save/saves.dat"), file);
    EXPECT_EQ(ScratchDir::Read("data/save/game003.sav"), std::vector<u8>({'o', 'l', 'd', ' ', 'g', 'a', 'm', 'e'}));
    EXPECT_EQ(Display.Sounds, std::vector<u16>{29});
    // Loading a slot without a game changes nothing.
    P().SetNewMode(GMW_MODE_LOAD, 0);
    // Loading slot n is command 89 + n. With no file for slot 5 the panel stays in the load mode.
    EXPECT_EQ(Send(89 + 5), 1u);
    EXPECT_EQ(P().GetMode(), GMW_MODE_LOAD);
}

TEST_F(ModesOnDisk, ASaveNamesItsSlotInTheListOfItsGameType) {
    // The campaign's first mission, mission 0, is the menu's 1.
    GLOBAL_GAME_DATA.MissionNumber = 0;
    // An hour is 36000 ticks and a minute 600, so this is a game of 1:07.
    GLOBAL_GAME_DATA.Tick = 36000 + 7 * 600;
    GLOBAL_GAME_DATA.SchoolSelection = 5;
    P().SetNewMode(GMW_MODE_SAVE, 0);
    EXPECT_EQ(Send(79 + 3), 1u);
    char name[SAVE_NAME_SIZE] = {};
    G_MULTI_WINDOW::FormatSaveName(name, sizeof name, G_MISC_GetString(205), 1, GLOBAL_GAME_DATA.Tick);
    // The file holds ten records of 120 bytes padded with zeros. The first save writes them all,
    // the unused ones with their default names.
    std::vector<u8> expected(1200, 0);
    for (u32 slot = 0; slot < 10; slot++) {
        const char* n = slot == 3 ? name : G_MISC_GetString(slot == 9 ? 203 : 202);
        std::memcpy(expected.data() + 120 * slot, n, std::strlen(n));
    }
    EXPECT_EQ(ScratchDir::Read("data/save/saves.dat"), expected);
    EXPECT_TRUE(std::filesystem::exists("data/save/game003.sav"));
    EXPECT_EQ(LoadNames()[3], name);

    // The school's choice comes back with the game; a damaged one is held to the offer.
    GLOBAL_GAME_DATA.SchoolSelection = 0;
    // The choice was set to 0 just before, so the 5 can only come from the file.
    EXPECT_EQ(Send(89 + 3), 1u);
    EXPECT_EQ(GLOBAL_GAME_DATA.SchoolSelection, 5);
    const u16 school = lpHOUSEPOOL->AddFinishedHouse(18, 12, SCHOOL, 0);
    P().SetNewMode(GMW_MODE_HOUSE, school);
    EXPECT_EQ(P().GetChoice(), 5);
    GLOBAL_GAME_DATA.SchoolSelection = 99;
    P().SetNewMode(GMW_MODE_HOUSE, school);
    // Held to the last place of the offer.
    EXPECT_EQ(P().GetChoice(), 12);

    // A network game: its own list and its own name, with its map's number.
    GLOBAL_GAME_DATA.GameType = GAME_MODE_NETWORK;
    GLOBAL_GAME_DATA.MissionNumber = 1;
    P().SetNewMode(GMW_MODE_SAVE, 0);
    EXPECT_EQ(Send(79 + 0), 1u);
    // Set back to a mission before the two lists are compared; the mission list must be untouched
    // by the network save.
    GLOBAL_GAME_DATA.GameType = GAME_MODE_MISSION;
    SAVE_NAME_LIST network;
    ASSERT_TRUE(network.Read("data/save/savesm.dat"));
    G_MULTI_WINDOW::FormatSaveName(name, sizeof name, G_MISC_GetString(206), 1, GLOBAL_GAME_DATA.Tick);
    EXPECT_STREQ(network.Name[0], name);
    EXPECT_EQ(ScratchDir::Read("data/save/saves.dat"), expected);
}

// A format from the texts is used only if it takes exactly three plain numbers; otherwise the
// number and the time are written in a fixed form.
TEST(SaveName, TheFormatIsUsedOnlyWithThreeNumbers) {
    char name[64];
    // 2 hours, 5 minutes and 599 ticks; the rest is under a minute and is dropped.
    const u32 tick = 2 * 36000 + 5 * 600 + 599;
    // A doubled percent sign takes no number, and a width such as %3d is allowed. Text, %n, a long
    // number, or two or four numbers instead of three lead to the fixed form, as does a null
    // format.
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"Mission %d, %d:%02d", "Mission 7, 2:05"},
        {"%u%% %i-%3d", "7% 2-  5"},
        {"%s%n", "7 2:05"},
        {"%d %d", "7 2:05"},
        {"%d %d %d %d", "7 2:05"},
        {"%ld %d %d", "7 2:05"},
        {nullptr, "7 2:05"},
    };
    for (auto c : cases) {
        G_MULTI_WINDOW::FormatSaveName(name, sizeof name, c.format, 7, tick);
        EXPECT_STREQ(name, c.expected) << (c.format ? c.format : "null");
    }
    // Six bytes hold five characters and the final zero.
    G_MULTI_WINDOW::FormatSaveName(name, 6, "Mission %d, %d:%02d", 7, tick);
    EXPECT_STREQ(name, "Missi");
}

// The settings are globals and outlive the panel, so both values are kept and put back at the end.
TEST_F(ModesOnDisk, TheSettingsShowAndStoreBrightnessAndVolume) {
    const u8 palette = GLOBAL_GAME_SETTINGS.Palette;
    const u32 volume = GLOBAL_GAME_SETTINGS.SoundVolume;
    for (u8 level : {0, 5}) {
        GLOBAL_GAME_SETTINGS.Palette = level;
        P().SetNewMode(GMW_MODE_SETTINGS, 0);
        // The text follows the level: level 5 shows text 191.
        EXPECT_STREQ(TextOf(182), G_MISC_GetString(186 + level));
    }
    // 65520 is 20 * 3276, the top of the slider.
    GLOBAL_GAME_SETTINGS.SoundVolume = 65520;
    P().SetNewMode(GMW_MODE_SETTINGS, 0);
    EXPECT_EQ(Slot<G_SLIDE_CONTROL>(186)->GetAmount(), 20u);
    for (u32 amount : {0u, 20u}) {
        Slot<G_SLIDE_CONTROL>(186)->SetAmount(amount);
        // Moving the knob does nothing by itself; this command takes the amount over into the
        // settings.
        Send(103);
        EXPECT_EQ((u32)GLOBAL_GAME_SETTINGS.SoundVolume, amount * 3276);
    }
    EXPECT_TRUE(std::filesystem::exists("setup.cfg"));
    GLOBAL_GAME_SETTINGS.Palette = palette;
    GLOBAL_GAME_SETTINGS.SoundVolume = volume;
}

// Draws each panel once after a frame. For houses and units it is enough that drawing gets
// through; the other modes must also still be set.
TEST_F(Modes, EveryModeIsDrawn) {
    const u16 school = lpHOUSEPOOL->AddFinishedHouse(18, 12, SCHOOL, 0);
    const u16 barracks = lpHOUSEPOOL->AddFinishedHouse(18, 20, BARRACKS, 0);
    const u16 smith = lpHOUSEPOOL->AddFinishedHouse(24, 20, WEAPONSMITH, 0);
    const u16 site = lpHOUSEPOOL->AddHouse(24, 14, WEAPONSMITH, 0);
    // One house of each panel: store, producer without inputs, school, barracks, weapon smith and
    // a site still being built.
    for (u16 house : {Store, Hut, school, barracks, smith, site}) {
        for (u8 mode : {GMW_MODE_HOUSE, GMW_MODE_DEMOLISH}) {
            P().SetNewMode(mode, house);
            Frame();
            Draw();
        }
    }
    for (u16 unit : {Militia, Bowman, Serf}) {
        // Counts through the modes, so those from the unit to the attack have to stay consecutive
        // numbers.
        for (u8 mode = GMW_MODE_UNIT; mode <= GMW_MODE_UNIT_ATTACK; mode++) {
            P().SetNewMode(mode, unit);
            Frame();
            Draw();
        }
    }
    for (u8 mode : {0, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
        P().SetNewMode(mode, 0);
        Frame();
        Draw();
        // A mode that cannot hold itself would have fallen back to another during the frame.
        EXPECT_EQ(P().GetMode(), mode);
    }
}

}  // namespace
