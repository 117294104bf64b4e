#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/l_house_pool.h"
#include "core/l_missile_pool.h"
#include "core/l_order_pool.h"
#include "tests/support/group-world.h"


namespace {

constexpr u8 Enemy = 1;
constexpr u8 Recruit = L_UNIT_TYPE_RECRUIT;
constexpr u8 School = L_HOUSE_TYPE_SCHOOL;
constexpr u8 Tower = L_HOUSE_TYPE_LOOKOUT_TOWER;
constexpr u8 Wine = 8, Bread = 10, Sausage = 13, Coins = 7;

class SpecialHouses : public GroupWorld {
protected:
    // A unit of the type living in the house, at home.
    u16 MoveIn(u16 h, u8 type) {
        u8 x, y;
        Front(h, x, y);
        const u16 u = Add(type, x, y, House(h)->Owner);
        Unit(u)->HomeHouse = h;
        lpUNITPOOL->AddUnitToStayInHouse(h, u);
        return u;
    }
    // A hungry guest come to the inn.
    u16 Guest(u16 inn, u8 food) {
        u8 x, y;
        Front(inn, x, y);
        const u16 u = Add(Worker, x, y);
        Unit(u)->FoodCounter = food;
        Unit(u)->Mode = L_UNIT_MODE_EAT;
        lpUNITPOOL->AddUnitToStayInHouse(inn, u);
        return u;
    }
    void HouseCycles(u32 n) {
        for (u32 i = 0; i < n; i++) lpHOUSEPOOL->WorkOnAllHouses();
    }
    // The residents' step counters as the ticks between two house cycles leave them.
    void ResidentTicks(u32 n) {
        for (u32 i = 0; i < n; i++) lpUNITPOOL->WorkOnAllUnits();
    }
};

TEST_F(SpecialHouses, TheSchoolQueueTakesCitizensInFivePlaces) {
    const u16 s = AddHouse(School, 10, 10);
    L_HOUSE* h = House(s);
    for (u8 t : {1, 2, 3, 4, 5}) h->AddJobToQueue(t);
    EXPECT_EQ(h->CanAddJobToQueue(), 0u);
    h->AddJobToQueue(6);  // full
    h->RemoveJobFromQueue(2);
    EXPECT_EQ(std::vector<u8>(h->Queue, h->Queue + 5), (std::vector<u8>{1, 2, 4, 5, 255}));
    h->RemoveJobFromQueue(7);  // no such place
    h->RemoveJobFromQueue(4);  // a free place
    h->AddJobToQueue(14);      // soldiers come from the barracks
    h->AddJobToQueue(40);
    EXPECT_EQ(std::vector<u8>(h->Queue, h->Queue + 5), (std::vector<u8>{1, 2, 4, 5, 255}));
    EXPECT_EQ(h->CanAddJobToQueue(), 1u);
}

TEST_F(SpecialHouses, TheSchoolTrainsTheQueuedCitizenFromItsTrainingWare) {
    const u16 s = AddHouse(School, 10, 10);
    L_HOUSE* h = House(s);
    MoveIn(s, h->Desc().Inhabitant);
    h->AddJobToQueue(L_UNIT_TYPE_WOODCUTTER);
    HouseCycles(1);
    EXPECT_NE(+h->Mode, L_HOUSE_MODE_PRODUCING);  // no coins yet
    h->AddResource(Coins);
    h->AddResource(Coins);
    HouseCycles(h->Desc().PauseTime + 1);
    ASSERT_EQ(+h->Mode, L_HOUSE_MODE_PRODUCING);
    EXPECT_EQ(h->InputStock[0], 1);
    EXPECT_EQ(+h->Queue[0], 255);
    const u32 units = lpUNITPOOL->Used;
    HouseCycles(h->Desc().ProductionTime + 1);
    EXPECT_EQ(lpUNITPOOL->Used, units + 1);
    EXPECT_EQ(+h->Mode, L_HOUSE_MODE_WORKING);
    EXPECT_EQ(GLOBAL_GAME_DATA.ResultCounter[5], 1);
    u16 trained = L_UNIT_NONE;
    for (u16 n = 0; n <= lpUNITPOOL->HighestUsed; n++)
        if (lpUNITPOOL->InUse(Unit(n)) && Unit(n)->Type == L_UNIT_TYPE_WOODCUTTER) trained = n;
    ASSERT_NE(trained, L_UNIT_NONE);
    EXPECT_EQ(+Unit(trained)->Command, L_UNIT_COMMAND_VISIT);  // he walks out of the door
    Run(40);
    EXPECT_EQ(+Unit(trained)->Command, L_UNIT_COMMAND_IDLE);

    // A training broken off gives the coin back and pauses; another player's school counts nothing.
    House(s)->Owner = Enemy;
    h->AddJobToQueue(2);
    HouseCycles(h->Desc().PauseTime + 1);
    ASSERT_EQ(+h->Training, 1);
    lpHOUSEPOOL->ToggleSchool(s, Enemy);
    EXPECT_EQ(+h->Training, 0);
    EXPECT_EQ(h->InputStock[0], 1);
    EXPECT_EQ(+h->Mode, L_HOUSE_MODE_WORKING);
    EXPECT_EQ(+h->Timer, h->Desc().PauseTime);
    h->AddJobToQueue(2);
    HouseCycles(2 * h->Desc().PauseTime + h->Desc().ProductionTime + 2);
    EXPECT_EQ(GLOBAL_GAME_DATA.ResultCounter[5], 1);
}

// The keepers of the school and of the chapel, who work without a break, go to eat when
// they are hungry as every other worker does, the chapel's while it goes on working.
TEST_F(SpecialHouses, AHungryKeeperOfASchoolOrAChapelGoesToEat) {
    for (u8 type : {School, (u8)L_HOUSE_TYPE_KEEPER}) {
        SCOPED_TRACE(+type);
        const u16 k = AddHouse(type, 10, 10);
        L_HOUSE* h = House(k);
        const u16 keeper = MoveIn(k, h->Desc().Inhabitant);
        HouseCycles(2 * (h->Desc().PauseTime + h->Desc().ProductionTime) + 2);
        EXPECT_EQ(h->SearchInhabitent(0), keeper);  // fed, he stays at work
        Unit(keeper)->FoodCounter = 39;
        HouseCycles(h->Desc().PauseTime + h->Desc().ProductionTime + 2);
        EXPECT_EQ(h->SearchInhabitent(0), 0xFFFF);
        EXPECT_EQ(+h->AtHome, 0);
        EXPECT_EQ(+Unit(keeper)->Mode, L_UNIT_MODE_EAT);
        EXPECT_EQ(+Unit(keeper)->Command, L_UNIT_COMMAND_VISIT);  // walking out of the door
        lpHOUSEPOOL->DestroyHouse(k);
    }
}

// Which soldier types a barracks can equip: every ware of the type's row and a recruit.
TEST_F(SpecialHouses, TheBarracksTrainsWhatItsArmamentAllows) {
    const u16 b = AddHouse(BarracksType, 20, 20);
    L_HOUSE* h = House(b);
    for (u8 ware : {20, 18, 16}) h->AddResource(ware);
    EXPECT_EQ(h->CanTrainUnit(15), 0u);  // no recruit
    MoveIn(b, Recruit);
    EXPECT_EQ(+h->Recruits, 1);
    const struct {
        u8 Type;
        u32 Can;
    } cases[] = {{5, 0}, {13, 0}, {14, 1}, {15, 1}, {16, 0}, {17, 0}, {21, 0}, {24, 0}, {255, 0}};
    for (const auto& c : cases) EXPECT_EQ(h->CanTrainUnit(c.Type), c.Can) << +c.Type;
    h->AddResource(26);
    EXPECT_EQ(h->CanTrainUnit(21), 1u);
    EXPECT_EQ(h->AddResource(15), 0u);  // no armament
    for (u32 i = 0; i < 300; i++) h->IncrementArmament(20);
    EXPECT_EQ(h->Armament[20 - 16], 255);
    h->IncrementArmament(27);
    h->IncrementArmament(15);
    EXPECT_EQ(h->DecrementArmament(40), 0u);

    ASSERT_EQ(h->TrainUnit(21), 1u);
    EXPECT_EQ(+h->Recruits, 0);
    EXPECT_EQ(h->Armament[26 - 16], 0);
    EXPECT_EQ(h->Armament[20 - 16], 254);
    EXPECT_EQ(GLOBAL_GAME_DATA.ResultCounter[7], 1);
    u16 knight = L_UNIT_NONE;
    for (u16 n = 0; n <= lpUNITPOOL->HighestUsed; n++)
        if (lpUNITPOOL->InUse(Unit(n)) && Unit(n)->Type == 21) knight = n;
    ASSERT_NE(knight, L_UNIT_NONE);
    EXPECT_EQ(Unit(knight)->FoodCounter, 150);
    EXPECT_EQ(+Unit(knight)->HomeHouse, L_UNIT_NONE);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
    EXPECT_EQ(h->TrainUnit(21), 0u);  // no recruit left
}

// With no new group to be had and none of the class with room, no soldier is made.
TEST_F(SpecialHouses, NoSoldierIsTrainedWithoutAGroupForHim) {
    const u16 b = AddHouse(BarracksType, 20, 20);
    L_HOUSE* h = House(b);
    MoveIn(b, Recruit);
    for (u8 ware : {20, 18, 16}) h->AddResource(ware);
    u16 bowman = L_UNIT_NONE;
    for (u32 i = 0; lpUNITGROUPPOOL->Used < lpUNITGROUPPOOL->Capacity; i++)
        bowman = Add(Bowman, (u8)(i % 40), (u8)(30 + i / 40));
    const std::vector<u8> armament(h->Armament, h->Armament + 11);
    EXPECT_EQ(h->TrainUnit(15), 0u);
    EXPECT_EQ(std::vector<u8>(h->Armament, h->Armament + 11), armament);
    EXPECT_EQ(+h->Recruits, 1);
    // A melee group with room takes him.
    lpUNITPOOL->KillUnit(bowman);
    Add(Militia, 2, 45);
    EXPECT_EQ(lpUNITGROUPPOOL->Used, lpUNITGROUPPOOL->Capacity);
    EXPECT_EQ(h->TrainUnit(15), 1u);
    EXPECT_EQ(lpUNITGROUPPOOL->CheckMembers(), 1u);
}

// Guests eat each kind once per visit and gain 50, 100 or 150 a portion up to 250, six
// at a time; only the hungry sit down. The inn here has no keeper.
class Inn : public SpecialHouses {
protected:
    void SetUp() override {
        SpecialHouses::SetUp();
        L_HOUSE_DESCRIPTION[InnType].Inhabitant = 255;
        inn = AddHouse(InnType, 20, 20);
        h = House(inn);
    }
    // The ticks until the portions are eaten, then a house cycle.
    void Meal() {
        ResidentTicks(91);
        HouseCycles(1);
    }
    u8 Slot(u16 g) const { return h->GuestSlot(g); }
    u16 inn = 0;
    L_HOUSE* h = nullptr;
};

TEST_F(Inn, AGuestIsServedTheKindsHeHasNotEatenAndLeavesFedOrWithNothingLeft) {
    for (u8 ware : {Wine, Bread}) h->AddResource(ware);
    const u16 g = Guest(inn, 10);
    HouseCycles(1);
    ASSERT_EQ(h->GuestCount, 1);
    EXPECT_EQ(h->GuestFood[Slot(g)] >> 5, 0);  // wine
    Meal();
    EXPECT_EQ(Unit(g)->FoodCounter, 60);
    EXPECT_EQ(h->GuestFood[Slot(g)] >> 5, 1);  // bread
    Meal();
    // Wine and bread eaten, no sausage: he leaves.
    EXPECT_EQ(Unit(g)->FoodCounter, 160);
    EXPECT_EQ(h->GuestCount, 0);
    EXPECT_EQ(+Unit(g)->Command, L_UNIT_COMMAND_VISIT);  // walking out

    for (u8 ware : {Wine, Wine, Bread, Sausage}) h->AddResource(ware);
    const u16 second = Guest(inn, 10);
    HouseCycles(1);
    Meal();
    Meal();
    // Wine is in stock, but eaten: the sausage is served.
    EXPECT_EQ(h->GuestFood[Slot(second)] >> 5, 2);
    Meal();
    // 160 + 150 stops at 250: he leaves without another wine.
    EXPECT_EQ(Unit(second)->FoodCounter, 250);
    EXPECT_EQ(h->GuestCount, 0);
    EXPECT_EQ(h->InputStock[0], 1);
}

TEST_F(Inn, ThePortionsAreAddedInAWideSumAndNoKindGivesNothing) {
    h->AddResource(Sausage);
    const u16 g = Guest(inn, 39);
    HouseCycles(1);
    Unit(g)->FoodCounter = 200;
    Meal();
    EXPECT_EQ(Unit(g)->FoodCounter, 250);  // not 200 + 150 wrapped in a byte
    h->AddResource(Wine);
    h->AddResource(Bread);
    const u16 other = Guest(inn, 30);
    HouseCycles(1);
    h->SetFoodType(Slot(other), 4);  // eating nothing
    Meal();
    EXPECT_EQ(Unit(other)->FoodCounter, 30);
}

TEST_F(Inn, AResidentWhoIsNotHungryEatsNothing) {
    // As the keeper at home would, going in and out.
    h->AddResource(Wine);
    const u16 fed = Guest(inn, 40);
    Unit(fed)->Mode = L_UNIT_MODE_HOME;
    HouseCycles(1);
    EXPECT_EQ(Slot(fed), 6);
    EXPECT_EQ(h->GuestCount, 0);
    EXPECT_EQ(h->InputStock[0], 1);
    Unit(fed)->FoodCounter = 39;
    HouseCycles(1);
    EXPECT_EQ(h->GuestCount, 1);
    EXPECT_EQ(h->InputStock[0], 0);
}

// Six guests sit; the seventh hungry resident is not admitted. He waits for a place
// while the inn has food for him, on its shelves or in the hands of a serf who fetches
// or carries it, and is sent to eat elsewhere when it has none and an inn far off has.
TEST_F(Inn, TheSeventhHungryResidentWaitsWhileTheInnHasFoodForHim) {
    struct Case {
        const char* what;
        u32 wines;      // the six guests take one each
        u8 orderState;  // of a ware order to the inn; 255 none
        bool waits;
    };
    const Case cases[] = {
        {"wine on the shelf", 7, 255, true},
        {"wine a serf fetches", 6, L_ORDER_STATE_ASSIGNED, true},
        {"wine a serf carries", 6, L_ORDER_STATE_UNDER_WAY, true},
        {"wine waiting for a serf", 6, L_ORDER_STATE_WAITING, false},
        {"nothing", 6, 255, false},
    };
    const u16 store = AddHouse(L_HOUSE_TYPE_STOREHOUSE, 10, 30);
    House(AddHouse(InnType, 40, 40))->AddResource(Bread);
    u8 x = 14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const u16 n = AddHouse(InnType, x += 6, 10);
        L_HOUSE* inn = House(n);
        for (u32 i = 0; i < c.wines; i++) inn->AddResource(Wine);
        u16 order = L_ORDER_NONE;
        if (c.orderState != 255) {
            order = lpORDERPOOL->CreateWareOrder(store, n, Wine);
            lpORDERPOOL->GetPtr(order)->State = c.orderState;
        }
        std::vector<u16> guests;
        for (u32 i = 0; i < 7; i++) guests.push_back(Guest(n, 30));
        HouseCycles(1);
        EXPECT_EQ(inn->GuestCount, 6);
        EXPECT_EQ(inn->GuestSlot(guests[6]), 6);
        if (!c.waits) {
            EXPECT_EQ(+Unit(guests[6])->Command, L_UNIT_COMMAND_VISIT);  // walking out
            EXPECT_EQ(+Unit(guests[6])->Mode, L_UNIT_MODE_EAT);
            continue;
        }
        EXPECT_EQ(+Unit(guests[6])->Command, L_UNIT_COMMAND_STAY);
        if (order != L_ORDER_NONE) {
            // The serf hands it in.
            lpORDERPOOL->FinishOrder(order);
            inn->AddResource(Wine);
        }
        // The guests have eaten their one wine and leave; he sits down in a free place.
        ResidentTicks(91);
        HouseCycles(1);
        EXPECT_LT(inn->GuestSlot(guests[6]), 6);
        EXPECT_EQ(inn->InputStock[0], 0);
    }
}

// An inn with no food, none on its way, and no other inn with any: the hungry worker
// inside waits for it there, and the serf goes, who may be the one to bring it. Once an
// inn far off has food, the worker is sent there.
TEST_F(Inn, WithNoOtherInnToFeedThemTheHungryWaitForFoodButASerfGoes) {
    const u16 worker = Guest(inn, 30);
    u8 x, y;
    Front(inn, x, y);
    const u16 serf = Add(L_UNIT_TYPE_SERF, x, y);
    Unit(serf)->FoodCounter = 30;
    Unit(serf)->Mode = L_UNIT_MODE_EAT;
    lpUNITPOOL->AddUnitToStayInHouse(inn, serf);
    HouseCycles(1);
    EXPECT_EQ(+Unit(worker)->Command, L_UNIT_COMMAND_STAY);
    EXPECT_EQ(+Unit(serf)->Command, L_UNIT_COMMAND_VISIT);  // walking out
    EXPECT_EQ(+Unit(serf)->Mode, L_UNIT_MODE_EAT);
    House(AddHouse(InnType, 40, 40))->AddResource(Bread);
    HouseCycles(1);
    EXPECT_EQ(+Unit(worker)->Command, L_UNIT_COMMAND_VISIT);
    EXPECT_EQ(+Unit(worker)->Mode, L_UNIT_MODE_EAT);
}

// While a hungry resident waits for a place, a guest who is no longer hungry eats no
// more and leaves; with nobody waiting he eats on, kind after kind.
TEST_F(Inn, AGuestEatsOnOnlyWhileNobodyHungryWaitsForHisPlace) {
    u8 x = 14;
    for (const u32 hungry : {7u, 6u}) {
        SCOPED_TRACE(hungry);
        const u16 n = AddHouse(InnType, x += 6, 10);
        L_HOUSE* inn = House(n);
        for (u8 ware : {Wine, Bread, Sausage})
            for (u32 i = 0; i < 7; i++) inn->AddResource(ware);
        std::vector<u16> guests;
        for (u32 i = 0; i < hungry; i++) guests.push_back(Guest(n, 10));
        HouseCycles(1);
        ASSERT_EQ(inn->GuestCount, 6);
        ResidentTicks(91);
        HouseCycles(1);
        for (u32 i = 0; i < 6; i++) {
            EXPECT_EQ(Unit(guests[i])->FoodCounter, 60);
            EXPECT_EQ(inn->GuestSlot(guests[i]) < 6, hungry == 6) << i;
        }
        if (hungry == 6) continue;
        // The six walk out and the seventh sits down; nobody waits behind him.
        EXPECT_EQ(+Unit(guests[0])->Command, L_UNIT_COMMAND_VISIT);
        ASSERT_LT(inn->GuestSlot(guests[6]), 6);
        EXPECT_EQ(inn->GuestCount, 1);
        ResidentTicks(91);
        HouseCycles(1);
        EXPECT_EQ(Unit(guests[6])->FoodCounter, 60);
        EXPECT_LT(inn->GuestSlot(guests[6]), 6);
    }
}

// The tower throws at the first enemy in sight; a target that dies is let go, and the
// next production test picks the next one.
TEST_F(SpecialHouses, TheTowerThrowsStonesAndTakesTheNextTarget) {
    const u16 t = AddHouse(Tower, 20, 20);
    L_HOUSE* h = House(t);
    MoveIn(t, h->Desc().Inhabitant);
    for (u32 i = 0; i < 4; i++) h->AddResource(h->Desc().InputWare[0]);
    HouseCycles(1);
    EXPECT_NE(+h->Mode, L_HOUSE_MODE_PRODUCING);  // nobody in sight
    const u16 first = Add(Militia, 20, 26, Enemy);
    const u16 second = Add(Militia, 26, 20, Enemy);
    HouseCycles(h->Desc().PauseTime + 1);
    ASSERT_EQ(+h->Mode, L_HOUSE_MODE_PRODUCING);
    EXPECT_TRUE(h->TowerTarget == first || h->TowerTarget == second);
    EXPECT_EQ(lpMISSILEPOOL->Used, 1u);
    const u16 aimed = h->TowerTarget;
    u16 dead = aimed;
    lpUNITPOOL->KillUnit(dead);
    EXPECT_EQ(+h->TowerTarget, L_HOUSE_NONE);
    EXPECT_EQ(+h->Mode, L_HOUSE_MODE_WORKING);
    for (u32 i = 0; i < 20 && h->TowerTarget == L_HOUSE_NONE; i++) HouseCycles(1);
    EXPECT_EQ(+h->TowerTarget, aimed == first ? second : first);
    EXPECT_EQ(+h->Mode, L_HOUSE_MODE_PRODUCING);
}

}  // namespace
