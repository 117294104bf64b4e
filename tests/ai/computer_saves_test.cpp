// The seeded saves of every sample mission with the computer players themselves taking
// their turns: their blocks and the world they build in go into each save, and the game
// loaded from it goes on as the one that never reloaded.
#include <gtest/gtest.h>

#include "tests/support/seeded-saves.h"

TEST(ComputerSaves, EverySaveOfASeededSequenceLoadsAndGoesOnAlike) {
    SeededSeen seen;
    CheckSeededSaves({{0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 1}, {6, 2}}, [](WorldRunner&) {}, seen);
    EXPECT_GT(seen.ComputerPlayers, 0u);
}
