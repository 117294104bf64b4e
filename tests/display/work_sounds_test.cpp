// The work of a builder on the sample data is heard where it is done: his work rows name
// sound frames, so a road's first phase and a field are heard while he digs.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/l_marking_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "tests/support/display-recorder.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u16 BUILDER_WORK = 72 + L_UNIT_TYPE_BUILDER - 1;

TEST(WorkSounds, ABuilderIsHeardAtRoadsAndFields) {
    const struct {
        const char* Work;
        u8 Marking;
    } works[] = {{"road", L_MAPPOS_MARKING_ROAD}, {"field", L_MAPPOS_MARKING_FIELD}};
    for (const auto& w : works) {
        SCOPED_TRACE(w.Work);
        WorldRunner world(SampleDataRoot());
        ASSERT_TRUE(world.Build());
        GLOBAL_GAME_DATA.ThisPlayer = 0;
        lpMAP->ClearUpAll(0);
        X_SERVICES* before = lpXSERVICES;
        lpXSERVICES = &DisplayRecorder;
        DisplayRecorder.Reset();
        const u16 n = lpUNITPOOL->AddUnit(L_UNIT_TYPE_BUILDER, 0, 12, 44);
        ASSERT_NE(n, L_UNIT_NONE);
        ASSERT_NE(lpMARKINGPOOL->AddMarking(0, 16, 46, w.Marking, 0), L_MARKING_NONE);
        const L_UNIT* u = lpUNITPOOL->GetPtr(n);
        u32 tick = GLOBAL_GAME_DATA.Tick;
        while (!(u->Command == L_UNIT_COMMAND_WORK && u->WorkAnimation == 4) && tick < 600) ASSERT_TRUE(world.RunTo(++tick));
        ASSERT_EQ(+u->WorkAnimation, 4);
        EXPECT_EQ(std::count(DisplayRecord.Sounds.begin(), DisplayRecord.Sounds.end(), BUILDER_WORK), 0);
        // Sixteen ticks of digging: two cycles of the row, each heard once.
        ASSERT_TRUE(world.RunTo(tick + 16));
        EXPECT_EQ(+u->WorkAnimation, 4);
        EXPECT_EQ(std::count(DisplayRecord.Sounds.begin(), DisplayRecord.Sounds.end(), BUILDER_WORK), 2);
        lpXSERVICES = before;
    }
}

}  // namespace
