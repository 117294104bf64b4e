// A world for tests of the computer players: the sample definitions on a flat meadow,
// players 0 and 1 taking part, player 1 a computer player who has explored the map and
// starts at (50, 50); the queued commands are read back from the command queue.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "ai/c_building.h"
#include "ai/c_central.h"
#include "ai/c_military.h"
#include "core/c_services.h"
#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_map.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

class ComputerWorld : public ::testing::Test {
protected:
    static constexpr u8 AI = 1;

    void SetUp() override {
        ASSERT_TRUE(World.BuildFlat(Size));
        GLOBAL_GAME_DATA.Player[AI].Computer = 1;
        lpMAP->ClearUpAll(AI);
        Computer = lpCSERVICES->Create(AI);
        ASSERT_NE(Computer, nullptr);
        GLOBAL_GAME_LIVE.ComputerPlayer[AI] = Computer;
        lpCSERVICES->SetStartPosition(Computer, 50, 50);
        GLOBAL_GAME_DATA.Player[AI].StartX = GLOBAL_GAME_DATA.Player[AI].StartY = 50;
    }

    // The queued commands of a code, in queue order.
    static std::vector<L_COMMAND_POOL_COMMANDO> Queued(u8 code) {
        std::vector<L_COMMAND_POOL_COMMANDO> found;
        for (u32 i = 0; i < lpCOMMANDPOOL->Count; i++)
            if (lpCOMMANDPOOL->Command[i].Code == code) found.push_back(lpCOMMANDPOOL->Command[i]);
        return found;
    }
    static void FillQueue() { lpCOMMANDPOOL->Count = L_COMMAND_POOL::MaxCommands; }

    u32 Size = 100;
    WorldRunner World{SampleDataRoot()};
    C_CENTRAL* Computer = nullptr;
};
