/*
 * Exercises the marking pool behind lpMARKINGPOOL: which tiles accept a marking, how markings are
 * added and erased, which one a search returns, and how the pool passes through a save block. The
 * tests prepare tiles, units and houses in the fixture's world, call the pool, then read the
 * outcome back from its records, its per-player counts and the marking bits on the tiles, which
 * have to change together. One test also runs game ticks, so that a builder has taken a marking
 * before it is erased. Player 0 is the local player, which is why the same call can end
 * differently for players 0 and 1.
 */
#include "core/l_marking_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/l_cursor.h"
#include "core/l_whattobuild.h"
#include "framework/zephra-endian.h"
#include "tests/support/block-file.h"
#include "tests/support/unit-world.h"

namespace {

class Markings : public UnitWorld {
protected:
    L_MARKING_POOL& pool() { return *lpMARKINGPOOL; }
    // Takes type and place first and the player last, unlike AddMarking, so most calls can leave
    // out player 0 and house type 0.
    u16 Mark(u8 type, u8 x, u8 y, u8 player = 0, u8 houseType = 0) {
        return pool().AddMarking(player, x, y, type, houseType);
    }
    // Copies the raw bytes of the full capacity, free records included, so a refused call that
    // scribbled on an unused record would show up as well.
    std::vector<u8> Records() const {
        const u8* d = (const u8*)lpMARKINGPOOL->Data;
        return std::vector<u8>(d, d + lpMARKINGPOOL->Capacity * sizeof(L_MARKING));
    }
};

constexpr u8 ROAD = L_MAPPOS_MARKING_ROAD, HOUSE = L_MAPPOS_MARKING_HOUSE, FIELD = L_MAPPOS_MARKING_FIELD,
             VINEYARD = L_MAPPOS_MARKING_VINEYARD;

TEST_F(Markings, WhereEachTypeMayBePlaced) {
    // A builder of player 0 at work on (6, 6), one of player 1 on (7, 6), an idle one on (8, 6).
    u16 own = Add(L_UNIT_TYPE_BUILDER, 6, 6, 0);
    u16 foreign = Add(L_UNIT_TYPE_BUILDER, 7, 6, 1);
    Add(L_UNIT_TYPE_BUILDER, 8, 6, 0);
    // Only a builder of the marking player who is at work blocks a tile: (6, 6) refuses player 0,
    // while the foreign worker on (7, 6) and the idle builder on (8, 6) do not.
    Unit(own)->Command = Unit(foreign)->Command = L_UNIT_COMMAND_WORK;
    Tile(4, 4)->SetStreet(1, 0);
    SYS_RECT street;
    street.Assign(4, 4, 1, 1);
    L_WHATTOBUILD_Update(street);
    Tile(5, 4)->BuildFlags &= (u8)~(L_MAPPOS_BUILD_STREET | L_MAPPOS_BUILD_FIELD);
    Tile(6, 4)->SetBorderType(L_MAPPOS_BORDER_FIELD);
    // 0xFE clears bit 0 alone, so the tile is unexplored for player 0 and explored for the other
    // seven.
    Tile(7, 4)->Explored = 0xFE;
    ASSERT_NE(Mark(ROAD, 9, 4), L_MARKING_NONE);
    const struct {
        u8 type, x, y;
        u32 allowed;
    } cases[] = {
        {ROAD, 3, 4, 1},      {ROAD, 4, 4, 0},      {ROAD, 5, 4, 0},      {ROAD, 6, 6, 0},
        {ROAD, 7, 6, 1},      {ROAD, 8, 6, 1},      {ROAD, 9, 4, 0},      {ROAD, 7, 4, 0},
        {ROAD, Size - 1, 4, 0}, {FIELD, 3, 4, 1},   {FIELD, 4, 4, 0},     {FIELD, 5, 4, 0},
        {FIELD, 6, 4, 0},     {FIELD, 6, 6, 0},     {VINEYARD, 7, 6, 1},  {VINEYARD, 9, 4, 0},
        {5, 3, 4, 1},         {6, 6, 4, 0},         {7, 4, 4, 1},         {200, 5, 4, 1},
        {HOUSE, 12, 12, 1},   {HOUSE, 12, 1, 0},
    };
    // Types 5 and 7 pass CanMark on some tiles although AddMarking refuses them in the next test,
    // so a 1 from CanMark does not promise that a marking can be added. The house at (12, 1) is
    // refused; its footprint would cover rows 0 and 1.
    for (const auto& c : cases)
        EXPECT_EQ(pool().CanMark(0, c.type, c.x, c.y, WorkshopType), c.allowed)
            << (int)c.type << " at " << (int)c.x << ", " << (int)c.y;
    EXPECT_EQ(pool().CanMark(8, ROAD, 3, 4, 0), 0u);
}

TEST_F(Markings, OnlyRoadsFieldsVineyardsAndHousesOfKnownTypesAreAdded) {
    const std::vector<u8> before = Records();
    // Types 0, 5 and 6 would be ticked on tiles no builder ends; types above 6 would
    // reach into another player's marking bits.
    for (u8 type : {0, 5, 6, 7, 16, 255}) EXPECT_EQ(Mark(type, 3, 3, 1), L_MARKING_NONE) << (int)type;
    EXPECT_EQ(Mark(HOUSE, 12, 12, 0, L_HOUSE_TYPE_COUNT), L_MARKING_NONE);
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(+Tile(3, 3)->Markings, 0u);
    EXPECT_EQ(pool().Used, 0u);
    // A road marking keeps the house type it came with; a field leaves it 0.
    const u16 road = Mark(ROAD, 3, 3, 1, 40);
    const u16 field = Mark(FIELD, 4, 3, 1, 40);
    EXPECT_EQ(pool().GetPtr(road)->HouseType, 40);
    EXPECT_EQ(pool().GetPtr(field)->HouseType, 0);
    // Each player's type sits in the tile's Markings at a shift of 4 x player, hence << 4 for
    // player 1. The unary + hands EXPECT_EQ a plain value instead of a reference to the field.
    EXPECT_EQ(+Tile(3, 3)->Markings, (u32)ROAD << 4);
    EXPECT_EQ(+Tile(4, 3)->Markings, (u32)FIELD << 4);
    EXPECT_EQ(pool().Markings[1], 2u);
    EXPECT_EQ(+pool().HouseMarkings[1], 0u);
}

TEST_F(Markings, AHouseMarkingCoversTheFootprintAndOnlyTheLocalPlayersTilesNameItsType) {
    // The workshop's 2 x 2 footprint lies on (12..13, 11..12), its entrance on (12, 12).
    const u16 local = Mark(HOUSE, 12, 12, 0, WorkshopType);
    ASSERT_NE(local, L_MARKING_NONE);
    for (u8 y = 11; y <= 12; y++)
        for (u8 x = 12; x <= 13; x++) EXPECT_EQ(Tile(x, y)->GetMarking(0), HOUSE) << (int)x << ", " << (int)y;
    EXPECT_EQ(Tile(12, 12)->MarkingHouseType, WorkshopType);
    EXPECT_EQ(Tile(13, 11)->MarkingHouseType, 255);
    EXPECT_EQ(Tile(11, 12)->GetMarking(0), 0);
    const u16 other = Mark(HOUSE, 18, 12, 1, WorkshopType);
    ASSERT_NE(other, L_MARKING_NONE);
    EXPECT_EQ(Tile(18, 12)->GetMarking(1), HOUSE);
    EXPECT_EQ(Tile(18, 12)->MarkingHouseType, 0);
    EXPECT_EQ(Tile(19, 11)->MarkingHouseType, 0);
    // A house counts once, not once per footprint tile.
    EXPECT_EQ(+pool().HouseMarkings[0], 1u);
    EXPECT_EQ(+pool().HouseMarkings[1], 1u);

    // Erasing: the local player only on the position tile, any other player on every footprint tile.
    EXPECT_EQ(pool().CanMark(0, 0, 13, 11, 0), 0u);
    EXPECT_EQ(pool().CanMark(0, 0, 12, 12, 0), 1u);
    EXPECT_EQ(pool().CanMark(1, 0, 19, 11, 0), 1u);
    EXPECT_EQ(pool().CanMark(0, 0, 5, 5, 0), 0u);
    // (13, 11) belongs to the footprint but is not the position tile, so the local player's call
    // leaves both markings in place.
    pool().RemoveMarking(0, 13, 11);
    EXPECT_EQ(pool().Used, 2u);
    pool().RemoveMarking(0, 12, 12);
    EXPECT_EQ(pool().Used, 1u);
    for (u8 y = 11; y <= 12; y++)
        for (u8 x = 12; x <= 13; x++) EXPECT_EQ(+Tile(x, y)->Markings, 0u);
    // The tile keeps its marking house type after the marking has gone.
    EXPECT_EQ(Tile(12, 12)->MarkingHouseType, WorkshopType);
    EXPECT_EQ(pool().Markings[0], 0u);
    EXPECT_EQ(+pool().HouseMarkings[0], 0u);
}

TEST_F(Markings, ErasingOnTheLocalPlayersHouseOpensTheDemolishPanelAndRemovesNothing) {
    const u16 mine = AddHouse(WorkshopType, 6, 6, 0);
    const u16 theirs = AddHouse(WorkshopType, 12, 6, 1);
    // A standing house, unlike a house marking, answers on a tile other than its position: (7, 5)
    // is the far corner of the footprint (6..7, 5..6).
    EXPECT_EQ(pool().CanMark(0, 0, 7, 5, 0), 1u);
    EXPECT_EQ(pool().CanMark(0, 0, 12, 6, 0), 0u);
    pool().RemoveMarking(0, 7, 5);
    EXPECT_EQ(InterfaceRecord.PanelMode, 2);
    EXPECT_EQ(InterfaceRecord.PanelObject, mine);
    EXPECT_EQ(InterfaceRecord.ModeResets, 1u);
    // Player 1 is on another machine; a house of another player opens nothing.
    InterfaceRecord.PanelMode = 0;
    pool().RemoveMarking(1, 12, 6);
    pool().RemoveMarking(0, 12, 6);
    EXPECT_EQ(InterfaceRecord.PanelMode, 0);
    EXPECT_EQ(InterfaceRecord.ModeResets, 1u);
    EXPECT_EQ(lpHOUSEPOOL->Used, 2u);
    (void)theirs;
}

TEST_F(Markings, TheNearestFreeMarkingIsFoundTheLowerIndexAmongEquals) {
    const u16 east = Mark(ROAD, 14, 10);
    const u16 west = Mark(ROAD, 6, 10);
    const u16 taken = Mark(ROAD, 10, 11);
    Mark(ROAD, 10, 9, 1);
    pool().GetPtr(taken)->Flags = L_MARKING_TAKEN;
    // East and west are both 4 tiles away, and east was added first. The two markings only 1 tile
    // away are passed over, one because it is taken, the other because it is player 1's.
    EXPECT_EQ(pool().SearchNextMarking(0, 10, 10), east);
    // The search leaves the shared cursor on the place it started from, not on the marking it
    // found.
    EXPECT_EQ(lpCURSOR->x, 10);
    EXPECT_EQ(lpCURSOR->y, 10);
    pool().GetPtr(east)->Flags = L_MARKING_TAKEN;
    EXPECT_EQ(pool().SearchNextMarking(0, 10, 10), west);
    pool().GetPtr(west)->Flags = L_MARKING_TAKEN;
    EXPECT_EQ(pool().SearchNextMarking(0, 10, 10), L_MARKING_NONE);
}

TEST_F(Markings, AnErasedMarkingSendsItsBuilderBackToIdle) {
    const u16 road = Mark(ROAD, 16, 4);
    const u16 builder = Add(L_UNIT_TYPE_BUILDER, 4, 4);
    Tick(15);
    // The builder must already be on its way with the marking's index as its job; otherwise the
    // checks after the removal would pass without proving anything.
    ASSERT_EQ(+Unit(builder)->Mode, L_UNIT_MODE_TO_MARKING);
    ASSERT_EQ(+Unit(builder)->Builder.Job, road);
    pool().RemoveMarking(0, 16, 4);
    EXPECT_EQ(pool().Used, 0u);
    EXPECT_EQ(+Unit(builder)->Command, L_UNIT_COMMAND_IDLE);
    EXPECT_EQ(+Unit(builder)->Builder.Job, L_UNIT_NONE);
    // The way it was walking is given back to its pool too.
    EXPECT_EQ(lpWAYLISTPOOL->Used, 0u);
}

TEST_F(Markings, SaveAndLoadKeepCountsAndRecordsAndRefuseABadBlock) {
    ScratchDir dir;
    Mark(ROAD, 3, 3);
    const u16 house = Mark(HOUSE, 12, 12, 1, WorkshopType);
    Mark(VINEYARD, 5, 5, 1);
    pool().GetPtr(house)->Flags = L_MARKING_TAKEN;
    const std::vector<u8> block = WriteBlock([&](int* f) { EXPECT_EQ(pool().Save(f), 1u); });
    // The block holds two tables of eight 4-byte counts (64 bytes), the 20-byte pool header and
    // 800 records of 6 bytes, 4884 bytes in all. Player 1's entries therefore start at bytes 4 and
    // 36.
    ASSERT_EQ(block.size(), 64u + 20 + 800 * 6);
    EXPECT_EQ(ZephraEndian::GetLongLSB(&block[4]), 2u);       // player 1's markings
    EXPECT_EQ(ZephraEndian::GetLongLSB(&block[32 + 4]), 1u);  // player 1's house markings

    L_MARKING_POOL loaded;
    loaded.Construct(L_MARKING_POOL::GameCapacity);
    ASSERT_EQ(ReadBlock(block, [&](int* f) { return loaded.Load(f); }), 1u);
    EXPECT_EQ(std::memcmp(loaded.Data, pool().Data, 800 * 6), 0);
    EXPECT_EQ(+std::memcmp(loaded.Markings, pool().Markings, sizeof loaded.Markings), 0);
    EXPECT_EQ(std::memcmp(loaded.HouseMarkings, pool().HouseMarkings, sizeof loaded.HouseMarkings), 0);
    EXPECT_EQ(loaded.Used, 3u);

    // Each broken block fails, and the pool keeps what it held.
    const u32 records = 64 + 20;
    // Offsets within a record: 0 player, 1 x, 3 type, 4 flags, 5 house type. records + 6 + 5 is
    // thus the house type of the second record, the house marking. Offset 0 is player 0's count,
    // saved as 1, and 64 + 16 is the record size in the header.
    const struct {
        const char* what;
        u32 offset;
        u8 value;
    } bad[] = {
        {"a type beyond vineyards", records + 3, 7},  {"type 0", records + 3, 0},
        {"player 8", records + 0, 8},                 {"an unknown flag", records + 4, 2},
        {"a place off the map", records + 1, Size - 1}, {"house type 29", records + 6 + 5, 29},
        {"a count that does not match", 0, 5},        {"another record size", 64 + 16, 7},
    };
    for (const auto& b : bad) {
        // Starting from the good block each time leaves one wrong byte as the sole cause of the
        // failure.
        std::vector<u8> broken = block;
        broken[b.offset] = b.value;
        EXPECT_EQ(ReadBlock(broken, [&](int* f) { return pool().Load(f); }), 0u) << b.what;
        EXPECT_EQ(pool().Used, 3u) << b.what;
        EXPECT_EQ(pool().Markings[0], 1u) << b.what;
    }
    std::vector<u8> cut(block.begin(), block.end() - 1);
    EXPECT_EQ(ReadBlock(cut, [&](int* f) { return pool().Load(f); }), 0u);
    EXPECT_EQ(pool().GetPtr(house)->HouseType, WorkshopType);
}

}  // namespace
