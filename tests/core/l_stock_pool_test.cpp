/*
 * Checks the stores of the players: the amount and the promise word kept for each ware, the choice
 * of store when wares are added, and the exports that turn stock into promises. The tests build
 * houses in a small world and reach a store's record through its house, while the orders it serves
 * sit in the order pool. An export call matches the two and raises the promise count in the
 * record. The last test covers the save block and the loads that must be refused without harm to
 * the live pool.
 */
#include "core/l_stock_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/l_command_pool.h"
#include "core/l_mapmodify.h"
#include "core/l_order_pool.h"
#include "tests/support/abort-expect.h"
#include "tests/support/block-file.h"
#include "tests/support/unit-world.h"

namespace {

class Stores : public UnitWorld {
protected:
    L_STOCK_POOL& pool() { return *lpSTOCKPOOL; }
    L_STOCK* StoreOf(u16 house) { return House(house)->GetPtrToStock(); }
};

TEST_F(Stores, PromisesNeverTouchTheAcceptBit) {
    const u16 store = AddHouse(StorehouseType, 6, 10);
    L_STOCK* s = StoreOf(store);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(+s->House, store);
    for (u32 w = 0; w < L_STOCK_WARES; w++) EXPECT_EQ(+s->Order[w], L_STOCK_ACCEPT);
    // The top bit of an order word says that the ware is accepted, the low 15 bits count promises.
    // Adding 1 to 0x7FFF would carry into the accept bit, and taking 1 from 0x8000 would clear it
    // and leave 32767 promises, so both ends of the count must hold still.
    const struct {
        u16 word;
        bool inc;
        u16 after;
    } cases[] = {
        {0x8000, true, 0x8001}, {0x0000, true, 0x0001}, {0x8001, false, 0x8000},
        {0x8000, false, 0x8000}, {0x0000, false, 0x0000}, {0x7FFF, true, 0x7FFF}, {0xFFFF, true, 0xFFFF},
    };
    for (const auto& c : cases) {
        s->Order[3] = c.word;
        c.inc ? s->IncWareOrder(3) : s->DecWareOrder(3);
        EXPECT_EQ(+s->Order[3], c.after) << std::hex << c.word << (c.inc ? " +" : " -");
    }
    // A new store accepts the ware with no promises, so the toggle takes the word from 0x8000 to
    // 0.
    s->ToggleAcceptance(4);
    EXPECT_EQ(s->AcceptsWare(4), 0u);
    EXPECT_EQ(+s->Order[4], 0);
}

TEST_F(Stores, AmountsSaturateAndWaresBeyondTheTableAreRefused) {
    const u16 store = AddHouse(StorehouseType, 6, 10);
    L_STOCK* s = StoreOf(store);
    const std::vector<u8> before((u8*)s, (u8*)s + sizeof(L_STOCK));
    // 27 is the first index past the ware table. Each of the six calls must abort once and leave
    // every byte of the record as it was.
    s->AddWareToStock(27);
    s->IncWareOrder(30);
    s->DecWareOrder(255);
    EXPECT_EQ(s->DecrementGoods(27), 0u);
    s->ToggleAcceptance(27);
    pool().AddWareToStock(0, 27, 5, 1);
    EXPECT_ABORTS(6);
    EXPECT_EQ(std::vector<u8>((u8*)s, (u8*)s + sizeof(L_STOCK)), before);
    // 65000 + 1000 is 66000, more than 16 bits hold. The amount has to stop at 65535 instead of
    // wrapping to 464.
    pool().AddWareToStock(0, 2, 65000, 1);
    pool().AddWareToStock(0, 2, 1000, 1);
    s->AddWareToStock(2);
    EXPECT_EQ(+s->Amount[2], 0xFFFF);
    EXPECT_EQ(s->DecrementGoods(2), 1u);
    EXPECT_EQ(+s->Amount[2], 0xFFFE);
    // The ware command of a peer for a ware beyond the table is refused before it runs.
    EXPECT_EQ(L_COMMAND_POOL::CheckCommand({0, L_COMMAND_TOGGLE_STORE_ACCEPT, store, 27, 0, 0}), 0u);
}

TEST_F(Stores, WaresGoToTheStoreWithThatNumberOfThePlayer) {
    const u16 first = AddHouse(StorehouseType, 6, 6, 1);
    // Belongs to another player and must not count when the stores of player 1 are numbered.
    AddHouse(StorehouseType, 14, 6, 0);
    // Numbers start at 1 and player 1 has one store so far, so neither 2 nor 0 names a store and
    // the wares go nowhere.
    pool().AddWareToStock(1, 2, 20, 2);
    pool().AddWareToStock(1, 2, 20, 0);
    EXPECT_EQ(+StoreOf(first)->Amount[2], 0);
    const u16 second = AddHouse(StorehouseType, 6, 14, 1);
    pool().AddWareToStock(1, 2, 20, 2);
    EXPECT_EQ(+StoreOf(first)->Amount[2], 0);
    EXPECT_EQ(+StoreOf(second)->Amount[2], 20);
    pool().AddWareToStock(1, 2, 7, 1);
    EXPECT_EQ(+StoreOf(first)->Amount[2], 7);
}

TEST_F(Stores, AStoreOffersAWareWhileFewerThanThreeArePromisedAndAtMostFiveWaresACall) {
    const u16 store = AddHouse(StorehouseType, 6, 10);
    L_STOCK* s = StoreOf(store);
    // Tiles that want boards, as many as the store may take on.
    for (u8 k = 0; k < 8; k++) lpORDERPOOL->CreatePositionOrder((u8)(4 + k), 18, 0, 2);
    s->Amount[2] = 10;
    // Three promises with the accept bit still set. There are goods and takers enough, so only the
    // promise limit can stop this export.
    s->Order[2] |= 3;
    EXPECT_EQ(pool().TryToExportWares(House(store)->StockIndex), 0u);
    s->Order[2] = L_STOCK_ACCEPT | 2;
    EXPECT_EQ(pool().TryToExportWares(House(store)->StockIndex), 1u);
    // Eight tiles want the ware, yet the count rises by one only, from 2 to the limit of 3.
    EXPECT_EQ(+s->Order[2], L_STOCK_ACCEPT | 3);
    // Never more promises than wares.
    s->Order[2] = L_STOCK_ACCEPT | 1;
    s->Amount[2] = 1;
    EXPECT_EQ(pool().TryToExportWares(House(store)->StockIndex), 0u);
    // Every ware wanted and held in plenty: five go out.
    for (u8 w = 0; w < 27; w++) {
        // The remainder keeps the second coordinate below 20, so wares 20 to 26 share the tiles of
        // wares 0 to 6.
        lpORDERPOOL->CreatePositionOrder(3, (u8)(w % 20), 0, w);
        s->Amount[w] = 50;
        s->Order[w] = L_STOCK_ACCEPT;
    }
    EXPECT_EQ(pool().TryToExportWares(House(store)->StockIndex), 1u);
    u32 promised = 0;
    // The mask leaves out the accept bit, which would otherwise add 32768 for each ware.
    for (u32 w = 0; w < L_STOCK_WARES; w++) promised += s->Order[w] & 0x7FFF;
    EXPECT_EQ(promised, 5u);
}

// Soldiers far off wait for their meals, more of them than a store promises at a time. The
// store gives them bread while it may promise more; its last promise goes to an inn with
// no food, which would else wait as long as meals are ordered. An inn with bread on its
// shelf waits its turn.
TEST_F(Stores, TheLastPromiseOfAFoodGoesToAnInnWithNoneBeforeAMeal) {
    constexpr u8 BREAD = 10;
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "the inn has no food" : "the inn has bread");
        // The test framework sets up the world once per test, so the second round has to rebuild
        // it by hand. Otherwise houses, orders and promises of the first round would carry over.
        TearDown();
        SetUp();
        const u16 store = AddHouse(StorehouseType, 6, 10);
        const u16 inn = AddHouse(InnType, 14, 10);
        GLOBAL_GAME_DATA.Player[0].WareDistribution[InnType][BREAD] = 5;
        u8 sx, sy, ix, iy;
        House(store)->GetAbsDoorPosition(sx, sy);
        House(inn)->GetAbsDoorPosition(ix, iy);
        // Lays an L-shaped street between the doors, first along the row of the store's door and
        // then along the column of the inn's door. Taking the smaller and larger coordinate makes
        // it work whichever door comes first.
        for (u8 x = std::min(sx, ix); x <= std::max(sx, ix); x++) lpMAPMODIFY->SetNewStreet(x, sy, 0);
        for (u8 y = std::min(sy, iy); y <= std::max(sy, iy); y++) lpMAPMODIFY->SetNewStreet(ix, y, 0);
        if (!empty) House(inn)->AddResource(BREAD);
        StoreOf(store)->Amount[BREAD] = 10;
        // Five meals are ordered, more than the three promises a store may make, so without a rule
        // for the inn the meals could take them all.
        for (u8 k = 0; k < 5; k++) lpORDERPOOL->CreateFoodOrder(Add(L_UNIT_TYPE_MILITIA, (u8)(2 + 3 * k), 20));
        // One call more than there are promises to make, which also shows that the limit holds.
        for (u32 call = 0; call < 4; call++) pool().TryToExportWares(House(store)->StockIndex);
        u32 meals = 0;
        // HighestUsed is itself a slot that may be live, so the loop includes it. Free slots can
        // lie below it and are left out by InUse.
        for (u32 i = 0; i <= lpORDERPOOL->HighestUsed; i++) {
            const L_ORDER* o = lpORDERPOOL->GetPtr((u16)i);
            meals += lpORDERPOOL->InUse((void*)o) && o->Kind == L_ORDER_KIND_FOOD && o->Source == store;
        }
        EXPECT_EQ(+StoreOf(store)->Order[BREAD], L_STOCK_ACCEPT | 3);
        // The three promises split into one for the empty inn and two meals, or into three meals
        // when the inn has bread.
        EXPECT_EQ(House(inn)->GetOrderedWares(BREAD), empty ? 1u : 0u);
        EXPECT_EQ(meals, empty ? 2u : 3u);
    }
}

TEST_F(Stores, SavedWareWordsAreBigEndianAndTheHouseLittleEndian) {
    ScratchDir dir;
    AddHouse(StorehouseType, 6, 10);
    const u16 store = AddHouse(StorehouseType, 14, 10);
    L_STOCK* s = StoreOf(store);
    s->Amount[5] = 258;
    s->Order[5] = 0x8103;
    const u16 index = House(store)->StockIndex;
    const std::vector<u8> block = WriteBlock([&](int* f) { EXPECT_EQ(pool().Save(f), 1u); });
    // A 20-byte header is followed by all 60 records of 111 bytes, used or not.
    ASSERT_EQ(block.size(), 20u + 60 * 111);
    const u8* r = &block[20 + 111 * index];
    EXPECT_EQ(r[0] | r[1] << 8, store);
    // The amounts start at byte 3 and the order words at byte 57, two bytes per ware, so ware 5
    // sits 10 bytes further on. 258 is 0x0102 and is stored as 1, 2.
    EXPECT_EQ(r[3 + 10], 0x01);
    EXPECT_EQ(r[3 + 11], 0x02);
    EXPECT_EQ(r[57 + 10], 0x81);
    EXPECT_EQ(r[57 + 11], 0x03);
    // Saving leaves the records in machine order.
    EXPECT_EQ(+s->Amount[5], 258);

    L_STOCK_POOL loaded;
    ASSERT_EQ(ReadBlock(block, [&](int* f) { return loaded.Load(f); }), 1u);
    // Comparing every record shows that the load turns the words back into machine order.
    EXPECT_EQ(std::memcmp(loaded.Data, pool().Data, 60 * 111), 0);
    const struct {
        const char* what;
        u32 offset;
        u8 value;
    } bad[] = {{"a house beyond the pool", 1, 2}, {"owner 8", 2, 8}, {"60 stores of another size", 0, 110}};
    for (const auto& b : bad) {
        std::vector<u8> broken = block;
        // Offset 0 stands for byte 16 of the header, the record size. The other offsets count from
        // the start of this store's record: byte 1 is the high byte of the house, so a 2 there
        // means house 512 or more, and byte 2 is the owner.
        broken[b.offset == 0 ? 16 : 20 + 111 * index + b.offset] = b.value;
        EXPECT_EQ(ReadBlock(broken, [&](int* f) { return pool().Load(f); }), 0u) << b.what;
        // The pointer s was taken before the failed load, so the live records must still be in
        // place and unchanged.
        EXPECT_EQ(+s->Amount[5], 258) << b.what;
        EXPECT_EQ(pool().Used, 2u) << b.what;
    }
}

}  // namespace
