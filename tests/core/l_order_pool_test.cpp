/*
 * The tests create orders between houses, units and tiles, have the pool hand them out to
 * suppliers and serfs, and then take away a house, a worker or a unit. An order goes from having
 * no source through waiting and assigned to under way, and both ends keep books on it: the
 * supplier counts what it has promised and the target what it has ordered. Most checks therefore
 * look at an order and at the houses' counters together, since an order that ends or changes its
 * supplier must give its promise back. Ages decide who is served first, so tests set them by hand
 * after creating an order. The last test writes the pool out and reads it back, whole and damaged.
 */
#include "core/l_order_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/block-file.h"
#include "tests/support/unit-world.h"

namespace {

// The pool creates orders of its own when a house is added, such as the job order for its worker,
// so tests that count or walk orders have to allow for them.
class Orders : public UnitWorld {
protected:
    L_ORDER_POOL& pool() { return *lpORDERPOOL; }
    L_ORDER* Order(u16 n) { return pool().GetPtr(n); }
    // A waiting ware order of the given age.
    u16 Waiting(u16 source, u16 target, u16 age, u8 ware = 8) {
        const u16 n = pool().CreateWareOrder(source, target, ware);
        // Creation chooses an age itself, an urgent one for some wares, so the wanted age is
        // written over it afterwards.
        Order(n)->Age = age;
        return n;
    }
};

constexpr u8 BREAD = 10;
// The inn's input slot of bread.
constexpr u32 BreadSlot = 1;

TEST_F(Orders, SortWareOrdersListsTheOldestFirstAndAgesEveryWaitingOrder) {
    const u16 bakery = AddHouse(WorkshopType, 6, 6);
    const u16 inn = AddHouse(InnType, 14, 6);
    // The two 9s test the tie: the order created first comes first. The 5 and the 1 do not fit
    // into a list of three but must age all the same.
    const u16 ages[] = {5, 9, 1, 9, 7};
    u16 n[5];
    for (u32 i = 0; i < 5; i++) n[i] = Waiting(bakery, inn, ages[i]);
    // Neither a job order, an order of another player nor one under way is listed.
    pool().CreateJobOrder(bakery, Worker);
    // At age 50 this order would head the list if its state were ignored.
    Order(Waiting(bakery, inn, 50))->State = L_ORDER_STATE_UNDER_WAY;
    L_ORDER_POOL_LIST_ELEMENT list[3];
    ASSERT_EQ(pool().SortWareOrders(3, 0, list), 3);
    EXPECT_EQ(list[0].Order, n[1]);
    EXPECT_EQ(list[1].Order, n[3]);
    EXPECT_EQ(list[2].Order, n[4]);
    // The list shows ages after the call has raised them: 9 has become 10 and 7 has become 8.
    EXPECT_EQ(+list[0].Age, 10);
    EXPECT_EQ(+list[2].Age, 8);
    u8 dx, dy;
    House(bakery)->GetAbsDoorPosition(dx, dy);
    EXPECT_EQ(list[0].DoorX, dx);
    EXPECT_EQ(list[0].DoorY, dy);
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(+Order(n[i])->Age, ages[i] + 1);
    L_ORDER_POOL_LIST_ELEMENT none[2];
    EXPECT_EQ(pool().SortWareOrders(2, 1, none), 0);
    // Places in the list that find no order are filled with L_ORDER_NONE, so a caller may read the
    // whole list even when the count is 0.
    EXPECT_EQ(none[1].Order, L_ORDER_NONE);
}

TEST_F(Orders, AJobOrderThatLosesTheComparisonAgesUntilItWins) {
    const u16 a = AddHouse(WorkshopType, 6, 6);
    const u16 b = AddHouse(WorkshopType, 14, 6);
    // Each finished house asked for its worker; the first one is served first.
    u16 first = L_ORDER_NONE, second = L_ORDER_NONE;
    // The two houses' job orders are the only ones in the pool here, so whatever does not aim at a
    // belongs to b. Further orders from the set-up would end up in second.
    for (u16 i = 0; i <= pool().HighestUsed; i++) (Order(i)->Target == a ? first : second) = i;
    const u8 t = L_HOUSE_DESCRIPTION[WorkshopType].Inhabitant;
    u16 available[35], chosen[35];
    for (u16& v : available) v = L_ORDER_NONE;
    EXPECT_EQ(pool().SortJobOrders(0, available, chosen), 1u);
    EXPECT_EQ(chosen[t], L_ORDER_NONE);
    available[t] = 0;
    // Set after the call above, which may itself have aged the orders.
    Order(first)->Age = 3;
    Order(second)->Age = 0;
    u32 calls = 0;
    // First stays at 3 while second rises by one for each loss: 0, 1, 2, 3, 4. At 3 against 3 the
    // earlier order still wins, so second needs to reach 4 and is chosen in the fifth call. First,
    // overtaken in that call, does not age. The limit of 10 keeps a fault from looping without
    // end.
    do {
        pool().SortJobOrders(0, available, chosen);
        calls++;
    } while (chosen[t] == first && calls < 10);
    EXPECT_EQ(calls, 5u);
    EXPECT_EQ(chosen[t], second);
    EXPECT_EQ(+Order(second)->Age, 4);
    EXPECT_EQ(+Order(first)->Age, 3);
    (void)b;
}

TEST_F(Orders, AgesStopAtTheirLargestValue) {
    const u16 bakery = AddHouse(WorkshopType, 6, 6);
    const u16 inn = AddHouse(InnType, 14, 6);
    const u16 n = Waiting(bakery, inn, 0xFFFE);
    L_ORDER_POOL_LIST_ELEMENT list[1];
    // Three steps from 0xFFFE would wrap round to 1 and turn the oldest order into one of the
    // youngest; the age has to stay at 0xFFFF.
    for (u32 i = 0; i < 3; i++) pool().SortWareOrders(1, 0, list);
    EXPECT_EQ(+Order(n)->Age, 0xFFFF);
    // A ware for the inn starts urgent.
    EXPECT_EQ(+Order(pool().CreateWareOrder(bakery, inn, BREAD))->Age, L_ORDER_URGENT_AGE);
}

TEST_F(Orders, AProducerTakesOverWhatAStorehouseSuppliesTheNearestAndOldestFirst) {
    const u16 store = AddHouse(StorehouseType, 6, 10);
    const u16 sawmill = AddHouse(0, 18, 14);
    // Boards wanted on three tiles; the store becomes the supplier of the nearest.
    const u16 near = pool().CreatePositionOrder(8, 14, 0, 2);
    const u16 far = pool().CreatePositionOrder(20, 20, 0, 2);
    const u16 stone = pool().CreatePositionOrder(7, 12, 0, 1);
    EXPECT_EQ(pool().CheckForPositionOrders(store, 2), 1u);
    EXPECT_EQ(+Order(near)->Source, store);
    EXPECT_EQ(Order(near)->State, L_ORDER_STATE_WAITING);
    // The top bit of a stock's Order word is not part of the count, so it is masked off.
    EXPECT_EQ(House(store)->GetPtrToStock()->Order[2] & 0x7FFF, 1);
    EXPECT_EQ(Order(stone)->State, L_ORDER_STATE_NO_SOURCE);
    // A second storehouse leaves the order the first one supplies alone.
    const u16 other = AddHouse(StorehouseType, 12, 18);
    EXPECT_EQ(pool().CheckForPositionOrders(other, 2), 1u);
    EXPECT_EQ(+Order(far)->Source, other);
    // A storehouse takes only orders without a source. Both orders for ware 2 have one by now, so
    // there is nothing left, although the first store's could be reached.
    EXPECT_EQ(pool().CheckForPositionOrders(other, 2), 0u);
    // The sawmill takes over the order nearest to it, and the store's promise is given back.
    Order(far)->Age = 0;
    Order(near)->Age = 0;
    EXPECT_EQ(pool().CheckForPositionOrders(sawmill, 2), 1u);
    EXPECT_EQ(+Order(far)->Source, sawmill);
    EXPECT_EQ(House(other)->GetPtrToStock()->Order[2] & 0x7FFF, 0);
    // Taking an order over moves the booking: the old supplier's count goes down and the new one's
    // goes up. If either step were left out, goods would stay reserved for nobody or be promised
    // twice.
    EXPECT_EQ(+House(sawmill)->OutputPromised[0], 1);
    // The order the first store supplies goes over to the sawmill as well.
    EXPECT_EQ(pool().CheckForPositionOrders(sawmill, 2), 1u);
    EXPECT_EQ(+Order(near)->Source, sawmill);
    // A food order takes the food offered.
    const u16 soldier = Add(Militia, 10, 20);
    const u16 food = pool().CreateFoodOrder(soldier);
    EXPECT_EQ(Order(food)->Type, 10);
    EXPECT_EQ(pool().CheckForPositionOrders(store, 13), 1u);
    // A food order begins as one for ware 10 but accepts other food, and its Type changes to what
    // is really delivered.
    EXPECT_EQ(Order(food)->Type, 13);
    EXPECT_EQ(+Order(food)->Source, store);
}

// A meal a store took on goes over to a producer only when the producer is nearer to the
// one it is for (as near is not enough): the meal's urgent age would let the farthest take it.
TEST_F(Orders, AProducerTakesOverAMealOnlyWhenNearerToTheHungryThanItsStore) {
    const u16 store = AddHouse(StorehouseType, 6, 10);
    const u16 meal = pool().CreateFoodOrder(Add(Militia, 10, 14));
    ASSERT_EQ(pool().CheckForPositionOrders(store, BREAD), 1u);
    const u16 far = AddHouse(0, 18, 14);
    // The soldier stands 4 and 4 tiles from the store's position but 8 and 0 from this house,
    // which is not nearer. The later house at 12, 18 is 2 and 4 away and does get the order.
    EXPECT_EQ(pool().CheckForPositionOrders(far, BREAD), 0u);
    EXPECT_EQ(+Order(meal)->Source, store);
    EXPECT_EQ(House(store)->GetPtrToStock()->Order[BREAD] & 0x7FFF, 1);
    const u16 near = AddHouse(0, 12, 18);
    EXPECT_EQ(pool().CheckForPositionOrders(near, BREAD), 1u);
    EXPECT_EQ(+Order(meal)->Source, near);
    EXPECT_EQ(House(store)->GetPtrToStock()->Order[BREAD] & 0x7FFF, 0);
}

TEST_F(Orders, LossesByKindAndState) {
    const u16 source = AddHouse(WorkshopType, 6, 6);
    const u16 target = AddHouse(InnType, 14, 6);
    const u16 other = AddHouse(WorkshopType, 6, 14);
    // FINISHED means that the order leaves the pool, REOPENED that it loses its source and looks
    // for a new one, and WAITING that it can be given to another serf. NO_SOURCE is for goods lost
    // on the way, which have to be supplied again, and AGE_ONLY leaves the state and just resets
    // the age.
    enum Outcome { FINISHED, REOPENED, UNTOUCHED, WAITING, NO_SOURCE, AGE_ONLY };
    const struct {
        u8 kind, state;
        bool fromRemovedHouse;  // the removed house is the source (else the target)
        Outcome houseRemoved, workerLost;
    } cases[] = {
        {L_ORDER_KIND_WARE, L_ORDER_STATE_WAITING, true, FINISHED, WAITING},
        {L_ORDER_KIND_WARE, L_ORDER_STATE_ASSIGNED, false, FINISHED, WAITING},
        {L_ORDER_KIND_WARE, L_ORDER_STATE_UNDER_WAY, false, FINISHED, FINISHED},
        {L_ORDER_KIND_JOB, L_ORDER_STATE_WAITING, false, FINISHED, AGE_ONLY},
        {L_ORDER_KIND_POSITION, L_ORDER_STATE_WAITING, true, REOPENED, WAITING},
        {L_ORDER_KIND_POSITION, L_ORDER_STATE_ASSIGNED, true, REOPENED, WAITING},
        {L_ORDER_KIND_POSITION, L_ORDER_STATE_UNDER_WAY, false, UNTOUCHED, NO_SOURCE},
        {L_ORDER_KIND_FOOD, L_ORDER_STATE_ASSIGNED, true, REOPENED, WAITING},
        {L_ORDER_KIND_FOOD, L_ORDER_STATE_UNDER_WAY, false, UNTOUCHED, NO_SOURCE},
    };
    const u16 fed = Add(Militia, 18, 18);
    for (const auto& c : cases) {
        // Each row is played twice with a new order, first with the house removed and then with
        // the worker lost.
        for (u32 loss = 0; loss < 2; loss++) {
            SCOPED_TRACE(testing::Message() << "kind " << (int)c.kind << " state " << (int)c.state << " loss " << loss);
            u16 n = L_ORDER_NONE;
            switch (c.kind) {
                case L_ORDER_KIND_WARE: n = pool().CreateWareOrder(source, target, BREAD); break;
                case L_ORDER_KIND_JOB: n = pool().CreateJobOrder(target, Worker); break;
                case L_ORDER_KIND_POSITION: n = pool().CreatePositionOrder(3, 3, 0, 2); break;
                default: n = pool().CreateFoodOrder(fed); break;
            }
            L_ORDER* o = Order(n);
            // The state is forced and not reached by play, so the source and the serf below have
            // to be set to match it by hand.
            o->State = c.state;
            o->Age = 77;
            // A ware under way has left its source.
            if (c.kind != L_ORDER_KIND_JOB) o->Source = c.state == L_ORDER_STATE_UNDER_WAY ? L_ORDER_NONE : source;
            // A serf serves every order assigned or under way.
            const u16 serf = Add(L_UNIT_TYPE_SERF, 10, 10);
            if (c.state != L_ORDER_STATE_WAITING) {
                Unit(serf)->Goto(20, 10, 1, 0);
                Unit(serf)->Serf.Order = n;
                Unit(serf)->Serf.Ware = BREAD;
            }
            // Read after the order was created, so both counts include its own booking; that is
            // why a finished order is expected to lower them by exactly 1.
            const u32 inTarget = House(target)->InputOrdered[BreadSlot];
            const u32 promised = House(source)->OutputPromised[0];
            const Outcome expected = loss == 0 ? c.houseRemoved : c.workerLost;
            if (loss == 0) {
                pool().HouseRemoved(n, c.fromRemovedHouse ? source : target);
            } else {
                pool().WorkerLost(n);
            }
            // The slot stays in place when its order ends, so the pointer may still be asked
            // whether it is in use.
            const bool gone = !pool().InUse(o);
            EXPECT_EQ(gone, expected == FINISHED);
            if (expected == FINISHED && c.kind == L_ORDER_KIND_WARE) {
                EXPECT_EQ(House(target)->InputOrdered[BreadSlot], inTarget - 1);
                // A target that goes gives its source's promise back; a lost ware was taken before.
                if (loss == 0 && !c.fromRemovedHouse && c.state != L_ORDER_STATE_UNDER_WAY) {
                    EXPECT_EQ(House(source)->OutputPromised[0], promised - 1);
                }
            }
            if (expected == REOPENED) {
                EXPECT_EQ(+o->Source, L_ORDER_NONE);
            }
            if (!gone) {
                // Position and food orders outlive a lost source because the tile or the unit
                // still wants the ware, whereas a ware order ends with either of its houses.
                const u8 state = expected == WAITING                           ? (u8)L_ORDER_STATE_WAITING
                                 : expected == NO_SOURCE || expected == REOPENED ? (u8)L_ORDER_STATE_NO_SOURCE
                                                                                 : c.state;
                EXPECT_EQ(o->State, state);
                // Losing the worker sets the age from 77 to 0, even where the state does not
                // change; removing a house keeps it, so a reopened order does not lose its turn.
                EXPECT_EQ(+o->Age, loss == 1 ? 0 : 77);
            }
            // Removing a house lets the serving serf go.
            if (loss == 0 && c.state != L_ORDER_STATE_WAITING && expected != UNTOUCHED) {
                EXPECT_EQ(+Unit(serf)->Serf.Order, L_UNIT_NONE);
                EXPECT_EQ(+Unit(serf)->Serf.Ware, 255);
            }
            // The link is cut first, so that the dying serf no longer names an order that may
            // already be gone. KillUnit gets a copy because serf is const.
            Unit(serf)->Serf.Order = L_UNIT_NONE;
            u16 s = serf;
            lpUNITPOOL->KillUnit(s);
            // What survived is removed here, so the next row starts without left-over orders and
            // its counters differ by its own order only.
            if (!gone) pool().RemoveOrder(n);
        }
    }
    // A house that is neither source nor target leaves a ware order alone.
    const u16 n = pool().CreateWareOrder(source, target, BREAD);
    pool().HouseRemoved(n, other);
    EXPECT_TRUE(pool().InUse(Order(n)));
}

TEST_F(Orders, AUnitThatDiesTakesItsFoodOrdersAlong) {
    const u16 store = AddHouse(StorehouseType, 6, 10);
    const u16 soldier = Add(Militia, 14, 14);
    const u16 other = Add(Militia, 16, 14);
    pool().CreateFoodOrder(soldier);
    pool().CreateFoodOrder(soldier);
    const u16 kept = pool().CreateFoodOrder(other);
    // One call supplies one order, the first of the soldier's two. The other has no source, so
    // both situations are met when the soldier dies.
    ASSERT_EQ(pool().CheckForPositionOrders(store, BREAD), 1u);
    ASSERT_EQ(House(store)->GetPtrToStock()->Order[BREAD] & 0x7FFF, 1);
    pool().UnitLost(soldier);
    EXPECT_EQ(pool().Used, 1u);
    EXPECT_TRUE(pool().InUse(Order(kept)));
    // The store supplied the first of them, and its promise went with it.
    EXPECT_EQ(House(store)->GetPtrToStock()->Order[BREAD] & 0x7FFF, 0);
    // The freed promise is not passed on by itself; the remaining order waits for the next offer.
    EXPECT_EQ(+Order(kept)->Source, L_ORDER_NONE);
}

TEST_F(Orders, TheSerfLeavingAHouseTakesItsOldestWaitingOrder) {
    const u16 bakery = AddHouse(WorkshopType, 6, 6);
    const u16 inn = AddHouse(InnType, 14, 6);
    EXPECT_EQ(pool().FindOrderToTransportFrom(bakery), L_ORDER_NONE);
    const u16 young = Waiting(bakery, inn, 3);
    const u16 old = Waiting(bakery, inn, 9);
    // The age of 99 would win if the search did not look at the source: this order starts at the
    // inn.
    Waiting(inn, bakery, 99);
    EXPECT_EQ(pool().FindOrderToTransportFrom(bakery), old);
    // An assigned order counts only while nothing of age above 0 was taken before it.
    Order(old)->State = L_ORDER_STATE_ASSIGNED;
    // Young comes earlier in the pool and has age 3, so the assigned one is passed over despite
    // its age of 9. Once young is under way nothing precedes old, and it is returned.
    EXPECT_EQ(pool().FindOrderToTransportFrom(bakery), young);
    Order(young)->State = L_ORDER_STATE_UNDER_WAY;
    EXPECT_EQ(pool().FindOrderToTransportFrom(bakery), old);
}

TEST_F(Orders, SaveSwapsTheWordsByKindAndLoadRefusesABadBlock) {
    ScratchDir dir;
    const u16 bakery = AddHouse(WorkshopType, 6, 6);
    const u16 inn = AddHouse(InnType, 14, 6);
    const u16 ware = Waiting(bakery, inn, 0x0102);
    const u16 position = pool().CreatePositionOrder(7, 9, 1, 2);
    const std::vector<u8> block = WriteBlock([&](int* f) { EXPECT_EQ(pool().Save(f), 1u); });
    // A header of 20 bytes is followed by 3000 records of 10 bytes, used or not, so the size does
    // not depend on how many orders exist.
    ASSERT_EQ(block.size(), 20u + 3000 * 10);
    const u8* w = &block[20 + 10 * ware];
    EXPECT_EQ(w[1] | w[2] << 8, bakery);
    EXPECT_EQ(w[3] | w[4] << 8, inn);
    // Words are saved low byte first, so 0x0102 appears as 2, 1.
    EXPECT_EQ(w[8], 0x02);
    EXPECT_EQ(w[9], 0x01);
    const u8* p = &block[20 + 10 * position];
    // In a position order these two bytes are x and y and not one house number. Swapping them as a
    // word would exchange the coordinates, so the kind has to be known before the swap.
    EXPECT_EQ(p[3], 7);
    EXPECT_EQ(p[4], 9);

    L_ORDER_POOL loaded;
    ASSERT_EQ(ReadBlock(block, [&](int* f) { return loaded.Load(f); }), 1u);
    EXPECT_EQ(std::memcmp(loaded.Data, pool().Data, 3000 * 10), 0);
    const u32 used = pool().Used;
    const struct {
        const char* what;
        u32 record, offset;
        u8 value;
    } bad[] = {
        {"an unknown kind", ware, 6, 4},       {"state 3", ware, 0, 3},
        {"a ware order without a supplier", ware, 2, 0xFF},
        {"state 4 of a ware order", ware, 0, 4}, {"player 8", ware, 5, 8},
        {"ware 27", ware, 7, 27},               {"a target beyond the houses", ware, 4, 2},
        {"a tile off the map", position, 3, Size - 1},
    };
    for (const auto& b : bad) {
        std::vector<u8> broken = block;
        broken[20 + 10 * b.record + b.offset] = b.value;
        // No supplier is 0xFFFF, which takes both bytes of the source.
        if (b.offset == 2) broken[20 + 10 * b.record + 1] = 0xFF;
        // The damaged block is loaded into the pool in use, whose count must stay as it was: a
        // refused block may not leave it emptied.
        EXPECT_EQ(ReadBlock(broken, [&](int* f) { return pool().Load(f); }), 0u) << b.what;
        EXPECT_EQ(pool().Used, used) << b.what;
    }
}

}  // namespace
