// A world for tests of soldier groups: the unit world on a 48 x 48 map with a step of
// six ticks a tile, two players taking part, the archers' view shapes as squares
// reaching 11 tiles in interface sprites of its own, and helpers that form squads.
// Every tick it runs is followed by the world's agreement check.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/l_unit_group.h"
#include "tests/support/unit-world.h"
#include "tests/support/world-check.h"

class GroupWorld : public UnitWorld {
public:
    static constexpr u8 Bowman = L_UNIT_TYPE_BOWMAN;
    static constexpr u8 Axeman = 15;
    static constexpr u8 Lanceman = 19;
    static constexpr u8 Horseman = 21;

protected:
    GroupWorld() { MapSize = 48; }

    void SetUp() override {
        UnitWorld::SetUp();
        // Brisker steps than the unit world's: a tile in six ticks.
        for (L_UNIT_DESCRIPTION_STRUCT& d : L_UNIT_DESCRIPTION) d.StepPerTick = 48;
        for (u8 p = 0; p < 2; p++) {
            GLOBAL_GAME_DATA.Player[p].TakesPart = 1;
            GLOBAL_GAME_DATA.Player[p].Alliance[p] = 1;
        }
        std::vector<u8> pixels(23 * 23, 1);
        GFX_BOB shape{};
        shape.Construct(23, 23, pixels.data());
        Interface.Construct(420);
        for (u16 d = 0; d <= 8; d++) Interface.AddBob(411 + d, &shape);
        shape.Destruct();
        SavedInterface = lpGUIBOBRESOURCE;
        lpGUIBOBRESOURCE = &Interface;
    }

    void TearDown() override {
        lpGUIBOBRESOURCE = SavedInterface;
        Interface.Destruct();
        UnitWorld::TearDown();
    }

    L_UNIT_GROUP* Group(u16 g) { return lpUNITGROUPPOOL->GetPtr(g); }
    u16 GroupOf(u16 unit) { return Unit(unit)->Soldier.Group; }

    // n soldiers of the types in turn, side by side eastwards from (x, y) in rows of
    // ten, bound into one group that stands w wide facing d; the group.
    u16 Squad(const std::vector<u8>& types, u8 player, u8 x, u8 y, u32 n, u16 w, u8 d) {
        u16 first = L_UNIT_NONE;
        for (u32 k = 0; k < n; k++) {
            const u16 u = Add(types[k % types.size()], (u8)(x + k % 10), (u8)(y + k / 10), player);
            if (first == L_UNIT_NONE) {
                first = u;
            } else {
                EXPECT_EQ(Group(GroupOf(first))->Bind(GroupOf(u)), 1u);
            }
        }
        const u16 g = GroupOf(first);
        Group(g)->SetParameter(d, w);
        return g;
    }
    u16 Squad(u8 type, u8 player, u8 x, u8 y, u32 n, u16 w, u8 d) { return Squad(std::vector<u8>{type}, player, x, y, n, w, d); }

    // Ticks as the game runs them, each checked.
    void Run(u32 n) {
        for (u32 i = 0; i < n; i++) {
            Tick();
            const std::string broken = WorldDisagreement();
            ASSERT_TRUE(broken.empty()) << broken << " at tick " << GLOBAL_GAME_DATA.Tick;
        }
    }

    // Ticks until the group stands idle and formed, or the limit passes; the ticks run.
    u32 RunUntilFormed(u16 g, u32 limit = 400) {
        for (u32 t = 1; t <= limit; t++) {
            Run(1);
            const L_UNIT_GROUP* group = Group(g);
            if (group->Command == L_UNIT_GROUP_COMMAND_IDLE && group->QueuedCommand == L_UNIT_GROUP_COMMAND_IDLE &&
                group->Formed)
                return t;
        }
        return limit + 1;
    }

    BOB_RESOURCE Interface;
    BOB_RESOURCE* SavedInterface = nullptr;
};
