// A small world for tests of units: a flat walkable map of meadow, the shared walker,
// the way list, house and unit pools, the economy's pools, unit descriptions with plain
// values, the sample house descriptions, the message list with the game texts, and
// helpers to place units and houses and run ticks through the real per-unit update.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_cursor.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_missile_pool.h"
#include "core/l_unit_description.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "core/x_mapelement.h"
#include "core/x_pattern.h"
#include "framework/zephra-app.h"
#include "framework/zephra-file.h"
#include "tests/support/economy-pools.h"
#include "tests/support/interface-recorder.h"
#include "tests/support/message-list.h"
#include "tests/support/sample-data.h"
#include "tests/support/display-recorder.h"

class UnitWorld : public testing::Test {
public:
    static constexpr u8 Size = 24;
    // Unit types the tests place: a citizen, a soldier and an animal.
    static constexpr u8 Worker = 5;
    static constexpr u8 Militia = 14;
    static constexpr u8 Animal = 24;
    static constexpr u16 Step = 12;  // every type's step per tick
    static constexpr u16 DyingFrames = 4;
    static constexpr u8 InnType = L_HOUSE_TYPE_INN;
    static constexpr u8 BarracksType = L_HOUSE_TYPE_BARRACKS;
    static constexpr u8 StorehouseType = L_HOUSE_TYPE_STOREHOUSE;
    static constexpr u8 WorkshopType = 7;  // the bakery: flour to bread

protected:
    void SetUp() override {
        SavedUnits.assign((const u8*)L_UNIT_DESCRIPTION, (const u8*)L_UNIT_DESCRIPTION + sizeof(L_UNIT_DESCRIPTION));
        // Whatever an earlier test loaded into the table (animal kinds, overlays, sounds) is not read here.
        std::memset((void*)L_UNIT_DESCRIPTION, 0, sizeof(L_UNIT_DESCRIPTION));
        for (L_UNIT_DESCRIPTION_STRUCT& d : L_UNIT_DESCRIPTION) {
            d.MaxHitPoints = 10;
            d.Attack = 5;
            d.Defence = 5;
            d.StepPerTick = Step;
            d.ExtraStep = 4;
            for (auto& row : d.Animation) {
                for (X_ANIMATION& a : row) a.FrameCount = DyingFrames;
            }
        }
        int* f = ZephraFile::FileOpen((SampleDataRoot() + "/data/defines/houses.dat").c_str(), ZEPFILE_READ);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(L_HOUSE_DESCRIPTION_LOAD(f), 1u);
        ZephraFile::FileClose(f);
        InterfaceRecord = {};
        DISPLAY_RECORDER::Reset();
        std::memset((void*)&GLOBAL_GAME_DATA, 0, sizeof(GLOBAL_GAME_DATA));
        GLOBAL_GAME_DATA.PlayerAmount = 2;
        GLOBAL_GAME_DATA.ThisPlayer = 0;
        ZephraApp::Randomize(666);
        // Every terrain number is meadow, and no element is known.
        SavedPattern = lpPATTERN;
        SavedElements.assign(X_MAPELEMENTS, X_MAPELEMENTS + X_MAPELEMENT_COUNT);
        for (X_MAPELEMENT_STRUCT& e : X_MAPELEMENTS) e = X_MAPELEMENT_STRUCT();
        Pattern.Construct();
        for (X_PATTERN_DESCRIPTION& p : Pattern.Description) p = {100, 1, 1, 0, 0, 0};
        lpPATTERN = &Pattern;
        Economy = std::make_unique<EconomyPools>();
        Map = std::make_unique<L_MAP>();
        Map->Construct(MapSize, MapSize, 10);
        // Explored by every player.
        for (u32 i = 0; i < (u32)MapSize * MapSize; i++) {
            Map->Tiles[i].BuildFlags = Open;
            Map->Tiles[i].Explored = 0xFF;
        }
        lpMAP = Map.get();
        Cursor.Construct(MapSize, MapSize, 0, 0);
        lpCURSOR = &Cursor;
        Houses = std::make_unique<L_HOUSE_POOL>();
        Houses->Construct(L_HOUSE_POOL::GameCapacity);
        lpHOUSEPOOL = Houses.get();
        Waylists = std::make_unique<L_WAYLIST_POOL>();
        Waylists->Construct(L_WAYLIST_POOL::GameCapacity);
        lpWAYLISTPOOL = Waylists.get();
        Units = std::make_unique<L_UNIT_POOL>();
        Units->Construct(L_UNIT_POOL::GameCapacity);
        lpUNITPOOL = Units.get();
        Groups = std::make_unique<L_UNIT_GROUP_POOL>();
        Groups->Construct(L_UNIT_GROUP_POOL::GameCapacity);
        lpUNITGROUPPOOL = Groups.get();
        Missiles = std::make_unique<L_MISSILE_POOL>();
        Missiles->Construct(L_MISSILE_POOL::GameCapacity);
        lpMISSILEPOOL = Missiles.get();
    }

    void TearDown() override {
        lpMISSILEPOOL = nullptr;
        lpUNITGROUPPOOL = nullptr;
        lpUNITPOOL = nullptr;
        lpWAYLISTPOOL = nullptr;
        lpHOUSEPOOL = nullptr;
        lpCURSOR = nullptr;
        lpMAP = nullptr;
        Missiles.reset();
        Groups.reset();
        Units.reset();
        Waylists.reset();
        Houses.reset();
        Map.reset();
        Economy.reset();
        lpPATTERN = SavedPattern;
        std::copy(SavedElements.begin(), SavedElements.end(), X_MAPELEMENTS);
        DISPLAY_RECORDER::Reset();
        std::memcpy((void*)L_UNIT_DESCRIPTION, SavedUnits.data(), SavedUnits.size());
        L_HOUSE_DESCRIPTION_RESET();
    }

    // The flags of flat meadow: walkable with every diagonal allowed, and room for
    // streets, fields and houses.
    static constexpr u8 Open = L_MAPPOS_BUILD_WALKABLE | L_MAPPOS_BUILD_HOUSE | L_MAPPOS_BUILD_STREET |
                               L_MAPPOS_BUILD_FIELD | L_MAPPOS_BUILD_EAST | L_MAPPOS_BUILD_SOUTH_EAST |
                               L_MAPPOS_BUILD_SOUTH_FREE | L_MAPPOS_BUILD_OWN_FREE;

    // A fixture for larger scenes sets it before SetUp.
    u8 MapSize = Size;

    L_MAPPOS* Tile(u8 x, u8 y) { return lpMAP->GetMapPos(x, y); }
    void Block(u8 x, u8 y) { Tile(x, y)->BuildFlags = 0; }
    L_UNIT* Unit(u16 n) { return lpUNITPOOL->GetPtr(n); }

    u16 Add(u8 type, u8 x, u8 y, u8 player = 0) {
        u16 n = lpUNITPOOL->AddUnit(type, player, x, y);
        EXPECT_NE(n, L_UNIT_NONE);
        return n;
    }

    // A house at (x, y) in the given mode: a site or construction as a builder starts
    // it, or a finished house; the tiles of a construction or finished house cannot be walked on.
    u16 AddHouse(u8 type, u8 x, u8 y, u8 player = 0, u8 mode = L_HOUSE_MODE_WORKING) {
        const bool finished = mode >= L_HOUSE_MODE_WAITING;
        u16 h = finished ? lpHOUSEPOOL->AddFinishedHouse(x, y, type, player) : lpHOUSEPOOL->AddHouse(x, y, type, player);
        EXPECT_NE(h, L_HOUSE_NONE);
        if (mode == L_HOUSE_MODE_CONSTRUCTION) House(h)->StartConstruction();
        if (finished) House(h)->Mode = mode;
        // The house pool has worked out the flags from the terrain tables; the test map
        // stays open around the house.
        for (u32 i = 0; i < (u32)MapSize * MapSize; i++) Map->Tiles[i].BuildFlags = Map->Tiles[i].IsBuilding() ? 0 : Open;
        return h;
    }
    L_HOUSE* House(u16 h) { return lpHOUSEPOOL->GetPtr(h); }
    // The tile units enter a house from: the one in front of its door.
    void Front(u16 h, u8& x, u8& y) { House(h)->GetAbsDoorPosition(x, y); }

    // One logic tick as far as units take part: the missiles fly, every unit acts, one
    // group of each player takes its turn, and at tick mod 100 = 20 the food counters drop.
    void Tick(u32 n = 1) {
        for (u32 i = 0; i < n; i++) {
            GLOBAL_GAME_DATA.Tick++;
            lpMISSILEPOOL->WorkOnAllMissiles();
            lpUNITPOOL->WorkOnAllUnits();
            lpUNITGROUPPOOL->WorkOnGroups();
            if (GLOBAL_GAME_DATA.Tick % 100 == 20) lpUNITPOOL->UpdateFoodCounter();
        }
    }

    // Ticks until the unit stands idle or the limit passes; the ticks run.
    u32 TickUntilIdle(u16 n, u32 limit = 2000) {
        for (u32 t = 1; t <= limit; t++) {
            Tick();
            if (Unit(n)->Command == L_UNIT_COMMAND_IDLE) return t;
        }
        return limit + 1;
    }

    std::vector<u8> PoolBytes() const {
        const u8* d = (const u8*)lpUNITPOOL->Data;
        return std::vector<u8>(d, d + lpUNITPOOL->Capacity * sizeof(L_UNIT));
    }

    std::unique_ptr<EconomyPools> Economy;
    std::unique_ptr<L_MAP> Map;
    L_CURSOR Cursor{};
    X_PATTERN Pattern;
    std::unique_ptr<L_HOUSE_POOL> Houses;
    std::unique_ptr<L_WAYLIST_POOL> Waylists;
    std::unique_ptr<L_UNIT_POOL> Units;
    std::unique_ptr<L_UNIT_GROUP_POOL> Groups;
    std::unique_ptr<L_MISSILE_POOL> Missiles;
    MessageList Messages;

private:
    std::vector<u8> SavedUnits;
    X_PATTERN* SavedPattern = nullptr;
    std::vector<X_MAPELEMENT_STRUCT> SavedElements;
};
