// Mission 2's computer player over an hour of game time, headless: it builds, trains,
// arms, defends and attacks, the same way in every run and after a save is loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <queue>
#include <string>
#include <vector>

#include "ai/c_building.h"
#include "ai/c_central.h"
#include "ai/c_military.h"
#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_statistic.h"
#include "core/l_unit_group.h"
#include "framework/zephra-app.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u8 AI = 1;

// What the computer player did, seen after every tick.
struct Record {
    u32 AttackTick = 0;  // the first tick without the one-time attack
    u32 Repeats = 0;     // ticks after it on which troops set out on a scripted attack
    bool Manned = false, Answered = false;
    std::map<u8, u32> Commands;  // code: queued by the computer player
    u32 Attacking[C_MILITARY_TROOPS] = {};  // 1 + the group each troop slot attacks with, 0 none
};

// Mission 2 without its lost goal, player 0 idle; the checksums at the ticks asked for.
class Soak {
public:
    Soak() {
        ok = World.BuildGame(GAME_MODE_MISSION, 2);
        if (!ok) return;
        for (GLOBAL_PLAYER_MISSION_STRUCT& goal : GLOBAL_GAME_DATA.Player[0].Goal)
            if (goal.Loses) goal.Type = 255;
        World.CheckEachTick = false;
        World.AfterTick = [this] { Look(); };
    }
    bool ok = false;
    WorldRunner World{SampleDataRoot()};
    Record Seen;

    C_CENTRAL* Computer() const { return GLOBAL_GAME_LIVE.ComputerPlayer[AI]; }
    std::vector<std::string> RunTo(std::vector<u32> ticks) {
        std::vector<std::string> sums;
        for (u32 t : ticks) {
            EXPECT_TRUE(World.RunTo(t)) << t;
            sums.push_back(WorldRunner::Checksum());
        }
        return sums;
    }

private:
    void Look() {
        C_MILITARY* m = Computer()->Military;
        if (!Seen.AttackTick && m->Attacks[0].Type == 255) Seen.AttackTick = GLOBAL_GAME_DATA.Tick;
        bool launched = false;
        for (u32 i = 0; i < C_MILITARY_TROOPS; i++) {
            const C_MILITARY_TROUP_STRUCT& t = m->Troops[i];
            const u32 attacking = t.State == C_MILITARY_TROOP_ATTACKING ? t.Group + 1u : 0;
            launched |= attacking && attacking != Seen.Attacking[i];
            Seen.Attacking[i] = attacking;
            if (t.Group == C_MILITARY_FREE) continue;
            Seen.Manned |= t.State == C_MILITARY_TROOP_DEFENDING;
            Seen.Answered |= t.State == C_MILITARY_TROOP_ALERT;
        }
        Seen.Repeats += launched && Seen.AttackTick && GLOBAL_GAME_DATA.Tick != Seen.AttackTick;
        for (u32 i = 0; i < lpCOMMANDPOOL->Count; i++)
            if (lpCOMMANDPOOL->Command[i].Player == AI) Seen.Commands[lpCOMMANDPOOL->Command[i].Code]++;
    }
};

// The doors of the player's finished houses that no street joins to its storehouse's door.
u32 UnconnectedDoors(u8 player) {
    std::vector<u8> reached(lpMAP->Width * lpMAP->Height, 0);
    std::queue<std::pair<u8, u8>> front;
    for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed; i++) {
        const L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
        if (!lpHOUSEPOOL->InUse((void*)h) || h->Owner != player || h->Type != L_HOUSE_TYPE_STOREHOUSE) continue;
        u8 x, y;
        h->GetAbsDoorPosition(x, y);
        front.push({x, y});
        reached[y * lpMAP->Width + x] = 1;
    }
    while (!front.empty()) {
        auto [x, y] = front.front();
        front.pop();
        const s32 d[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        for (const auto& s : d) {
            const s32 nx = x + s[0], ny = y + s[1];
            if (!lpMAP->CheckValidLongPosition(nx, ny) || reached[ny * lpMAP->Width + nx]) continue;
            if (!(lpMAP->GetMapPos(nx, ny)->Street & 1)) continue;
            reached[ny * lpMAP->Width + nx] = 1;
            front.push({(u8)nx, (u8)ny});
        }
    }
    u32 unconnected = 0;
    for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed; i++) {
        const L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
        if (!lpHOUSEPOOL->InUse((void*)h) || h->Owner != player || !h->IsFinished()) continue;
        u8 x, y;
        h->GetAbsDoorPosition(x, y);
        if (!reached[y * lpMAP->Width + x]) unconnected++;
    }
    return unconnected;
}

TEST(ComputerSoak, TheRivalBuildsTrainsArmsDefendsAndAttacksAlikeInEveryRun) {
    ZephraApp::ResetAbortCount();
    std::vector<std::string> first;
    {
        Soak soak;
        ASSERT_TRUE(soak.ok);
        first = soak.RunTo({12000, 24000, 36000});
        const L_STATISTIC_STRUCT& s = lpSTATISTIC->Records[AI];
        for (u8 t : {L_HOUSE_TYPE_INN, L_HOUSE_TYPE_SCHOOL, L_HOUSE_TYPE_QUARRY, L_HOUSE_TYPE_WOODCUTTER})
            EXPECT_GE(+s.Houses[t], 1) << +t;
        EXPECT_GE(+s.TotalHouses, 12);
        EXPECT_EQ(UnconnectedDoors(AI), 0u);
        EXPECT_GT(+soak.Seen.Commands[L_COMMAND_CREATE_JOB], 0u);
        EXPECT_GT(+soak.Seen.Commands[L_COMMAND_TRAIN_UNIT], 0u);
        EXPECT_TRUE(soak.Seen.Manned);
        EXPECT_TRUE(soak.Seen.Answered);
        // The one-time attack left on the first military turn from its tick; the repeating
        // one again and again after it, while the idle steward's town stood.
        EXPECT_GE(+soak.Seen.AttackTick, 4000u);
        EXPECT_LT(+soak.Seen.AttackTick, 4100u);
        EXPECT_GE(soak.Seen.Repeats, 3u);
    }
    Soak again;
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.RunTo({12000, 24000, 36000}), first);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

TEST(ComputerSoak, ASaveGoesOnAlikeInFreshWorlds) {
    ZephraApp::ResetAbortCount();
    Soak soak;
    ASSERT_TRUE(soak.ok);
    ASSERT_TRUE(soak.World.RunTo(12000));
    ASSERT_TRUE(soak.World.Save("data/save/soak.sav"));
    const std::string saved = WorldRunner::Checksum();
    std::vector<std::string> sums;
    for (u32 load = 0; load < 2; load++) {
        ASSERT_TRUE(soak.World.Load("data/save/soak.sav"));
        ASSERT_NE(soak.Computer(), nullptr);
        EXPECT_EQ(soak.Computer()->BuildingAllowed, 1u);
        EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, 12000u);
        ASSERT_TRUE(soak.World.RunTo(18000));
        sums.push_back(WorldRunner::Checksum());
    }
    EXPECT_EQ(sums[0], sums[1]);
    EXPECT_NE(sums[0], saved);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

TEST(ComputerSoak, WithoutBuildingNoHouseIsBuilt) {
    Soak soak;
    ASSERT_TRUE(soak.ok);
    lpCSERVICES->SetBuildingAllowed(soak.Computer(), 0);
    const u16 houses = lpSTATISTIC->Records[AI].TotalHouses;
    ASSERT_TRUE(soak.World.RunTo(12000));
    EXPECT_EQ(+lpSTATISTIC->Records[AI].TotalHouses, houses);
    EXPECT_EQ(+lpSTATISTIC->Records[AI].TotalConstructions, 0);
}

}  // namespace

namespace {

TEST(ComputerSoak, TheFiveLordsOfTheSkirmishGrowTheirTowns) {
    WorldRunner world{SampleDataRoot()};
    ASSERT_TRUE(world.BuildGame(GAME_MODE_MISSION, 6));
    world.CheckEachTick = false;
    u16 start[6];
    for (u8 p = 1; p < 6; p++) {
        ASSERT_NE(+GLOBAL_GAME_LIVE.ComputerPlayer[p], nullptr) << +p;
        start[p] = lpSTATISTIC->Records[p].TotalHouses;
    }
    EXPECT_EQ(+GLOBAL_GAME_LIVE.ComputerPlayer[0], nullptr);
    ASSERT_TRUE(world.RunTo(12000));
    for (u8 p = 1; p < 6; p++) EXPECT_GT(+lpSTATISTIC->Records[p].TotalHouses, start[p]) << +p;
}

// The settled towns the mission lays out in the clearings: every house has its door on
// the streets of its storehouses, in each of the six towns.
TEST(ComputerSoak, EveryHouseOfTheSixBannersTownsOpensOnTheirStreets) {
    WorldRunner world{SampleDataRoot()};
    ASSERT_TRUE(world.BuildGame(GAME_MODE_MISSION, 6));
    for (u8 p = 0; p < 6; p++) {
        EXPECT_GT(+lpSTATISTIC->Records[p].TotalHouses, 20) << +p;
        EXPECT_EQ(UnconnectedDoors(p), 0u) << +p;
    }
}

// The points where the lords post their soldiers lie beside their own towns, nearer their
// own than any other: soldiers standing in another town's streets hold up its serfs and
// builders.
TEST(ComputerSoak, TheLordsGuardNoPointNearerAnotherTown) {
    for (u32 mission : {2u, 6u}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        WorldRunner world{SampleDataRoot()};
        ASSERT_TRUE(world.BuildGame(GAME_MODE_MISSION, mission));
        auto reach = [](const GLOBAL_PLAYER_DATA_STRUCT& town, const C_MILITARY_DEFENSE_POSITION_STRUCT& at) {
            return std::max(std::abs(town.StartX - at.X), std::abs(town.StartY - at.Y));
        };
        for (u8 p = 1; p < 6; p++) {
            C_CENTRAL* lord = GLOBAL_GAME_LIVE.ComputerPlayer[p];
            if (!lord) continue;
            C_MILITARY_DEFENSE_POSITION_STRUCT points[C_MILITARY_DEFENSE_POSITIONS];
            const u16 n = lord->Military->GetTownDefensePositions(points, C_MILITARY_DEFENSE_POSITIONS);
            ASSERT_GT(n, 0u) << +p;
            for (u16 k = 0; k < n; k++) {
                const s32 own = reach(GLOBAL_GAME_DATA.Player[p], points[k]);
                for (u8 other = 0; other < 6; other++) {
                    if (other == p || !GLOBAL_GAME_DATA.Player[other].TakesPart) continue;
                    EXPECT_GT(reach(GLOBAL_GAME_DATA.Player[other], points[k]), own)
                        << "lord " << +p << " guards " << +points[k].X << "," << +points[k].Y << " by the town of " << +other;
                }
            }
        }
    }
}

// A group a lord cannot post stands where it formed, before his barracks' door, in the way
// of the recruits and the serfs: each lord has points for groups of every class he trains.
TEST(ComputerSoak, TheLordsHavePostsForGroupsOfEveryClass) {
    for (u32 mission : {2u, 6u}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        WorldRunner world{SampleDataRoot()};
        ASSERT_TRUE(world.BuildGame(GAME_MODE_MISSION, mission));
        for (u8 p = 1; p < 6; p++) {
            C_CENTRAL* lord = GLOBAL_GAME_LIVE.ComputerPlayer[p];
            if (!lord) continue;
            C_MILITARY_DEFENSE_POSITION_STRUCT points[C_MILITARY_DEFENSE_POSITIONS];
            const u16 n = lord->Military->GetTownDefensePositions(points, C_MILITARY_DEFENSE_POSITIONS);
            for (u8 c : {L_UNIT_GROUP_CLASS_MELEE, L_UNIT_GROUP_CLASS_POLEARM, L_UNIT_GROUP_CLASS_RANGED})
                EXPECT_TRUE(std::any_of(points, points + n, [c](const C_MILITARY_DEFENSE_POSITION_STRUCT& at) {
                    return at.GroupType == c;
                })) << "lord " << +p << " has no post for class " << +c;
        }
    }
}

}  // namespace
