#include "ai/c_connection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_mappos.h"
#include "tests/support/computer-world.h"

namespace {

// Street plans on a map drawn in text, its top-left corner at (20, 20); everything
// outside the drawing takes no road. '.' open ground, '#' no road, '=' a street,
// 'F' and 'R' a field and a road marking of the computer player, 'B' a fenced field;
// 'S' the start and 'T' the target on open ground, 's' and 't' on a street.
class Connection : public ComputerWorld {
protected:
    static constexpr u8 X0 = 20, Y0 = 20;

    void Draw(const std::vector<std::string>& rows) {
        for (u32 i = 0; i < lpMAP->Width * lpMAP->Height; i++) lpMAP->Tiles[i].BuildFlags &= (u8)~L_MAPPOS_BUILD_STREET;
        for (u32 r = 0; r < rows.size(); r++) {
            for (u32 c = 0; c < rows[r].size(); c++) {
                const u8 x = (u8)(X0 + c), y = (u8)(Y0 + r);
                L_MAPPOS* t = lpMAP->GetMapPos(x, y);
                const char k = rows[r][c];
                if (k != '#') t->BuildFlags |= L_MAPPOS_BUILD_STREET;
                if (k == '=' || k == 's' || k == 't') t->Street = 1;
                if (k == 'F') t->SetMarking(AI, L_MAPPOS_MARKING_FIELD);
                if (k == 'R') t->SetMarking(AI, L_MAPPOS_MARKING_ROAD);
                if (k == 'B') t->SetBorderType(L_MAPPOS_BORDER_FIELD);
                if (k == 'S' || k == 's') Start = {x, y};
                if (k == 'T' || k == 't' || k == 'B') Target = {x, y};
            }
        }
    }
    // The tiles that got a road marking, relative to the drawing.
    static std::set<std::pair<int, int>> Roads() {
        std::set<std::pair<int, int>> tiles;
        for (const L_COMMAND_POOL_COMMANDO& c : Queued(L_COMMAND_ADD_MARKING)) {
            EXPECT_EQ(+c.P3, (u32)L_MAPPOS_MARKING_ROAD);
            tiles.insert({(int)c.P1 - X0, (int)c.P2 - Y0});
        }
        return tiles;
    }

    std::pair<u8, u8> Start, Target;
};

TEST_F(Connection, PathsAreFoundAndMarkedAsTheMapAllows) {
    struct Row {
        const char* Case;
        std::vector<std::string> Map;
        u16 Result;
        std::set<std::pair<int, int>> Roads;
    } rows[] = {
        {"open ground", {"S..T"}, 4, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"the street route before open ground of the same length", {"S.", "=T"}, 2, {{0, 0}, {1, 1}}},
        {"an own field blocks the way", {"SFT"}, C_CONNECT_NO_PATH, {}},
        {"an own road marking is passed without a second one", {"SRT"}, 2, {{0, 0}, {2, 0}}},
        {"a way over streets alone needs nothing", {"s==t"}, 0, {}},
        {"a fenced target is never reached", {"S.B"}, C_CONNECT_NO_PATH, {}},
        {"no road may go there", {"S#T"}, C_CONNECT_NO_PATH, {}},
    };
    for (const Row& row : rows) {
        ASSERT_TRUE(World.BuildFlat(Size));
        lpMAP->ClearUpAll(AI);
        Draw(row.Map);
        EXPECT_EQ(C_CONNECT_ConnectPositions(AI, Start.first, Start.second, Target.first, Target.second), row.Result)
            << row.Case;
        EXPECT_EQ(Roads(), row.Roads) << row.Case;
        lpCOMMANDPOOL->Clear();
    }
}

TEST_F(Connection, AFullQueueStopsTheWalkBackAndNoHouseNearIsSaid) {
    Draw({"S...T"});
    lpCOMMANDPOOL->Count = L_COMMAND_POOL::MaxCommands - 2;
    EXPECT_EQ(C_CONNECT_ConnectPositions(AI, Start.first, Start.second, Target.first, Target.second), C_CONNECT_NO_PATH);
    EXPECT_EQ(+lpCOMMANDPOOL->Count, L_COMMAND_POOL::MaxCommands);  // the two queued stay
    lpCOMMANDPOOL->Clear();
    EXPECT_EQ(C_CONNECT_TryToConnectStreet(AI, 40, 40), C_CONNECT_NO_HOUSE);
    u16 house = 7;
    EXPECT_EQ(C_CONNECT_RecheckConnections(AI, house), 0u);
    EXPECT_EQ(house, 0);  // past the highest house it starts again
}

// The recheck joins the door of one house to the nearest of its own houses within 10 tiles
// that still lacks a street, one per pass, and moves on to the next house index; other
// players' houses and houses too far are never joined.
TEST_F(Connection, TheRecheckJoinsTheNearestOwnHouseStillWithoutAStreet) {
    auto add = [](u8 x, u8 y, u8 owner) {
        const u16 h = lpHOUSEPOOL->AddFinishedHouse(x, y, L_HOUSE_TYPE_WOODCUTTER, owner);
        EXPECT_NE(h, L_HOUSE_NONE) << +x << "," << +y;
        return h;
    };
    auto door = [](u16 h) {
        u8 x = 0, y = 0;
        lpHOUSEPOOL->GetPtr(h)->GetAbsDoorPosition(x, y);
        return std::pair<int, int>{x, y};
    };
    const u16 checked = add(30, 50, AI);
    const u16 farther = add(30, 59, AI);
    const u16 nearest = add(36, 50, AI);
    const u16 foreign = add(30, 43, 0);
    const u16 tooFar = add(60, 50, AI);
    ASSERT_LT(L_MAP_Distance(door(checked).first, door(checked).second, 36, 50),
              L_MAP_Distance(door(checked).first, door(checked).second, 30, 59));
    // The road markings of one pass, walked back from the far door to the checked one.
    auto pass = [&](u16 house) {
        lpCOMMANDPOOL->Clear();
        EXPECT_EQ(C_CONNECT_RecheckConnections(AI, house), 0u);
        std::vector<std::pair<int, int>> tiles;
        for (const auto& c : Queued(L_COMMAND_ADD_MARKING)) tiles.push_back({(int)c.P1, (int)c.P2});
        return std::pair{house, tiles};
    };
    auto [next, roads] = pass(checked);
    EXPECT_EQ(next, checked + 1);
    ASSERT_FALSE(roads.empty());
    EXPECT_EQ(roads.front(), door(nearest));
    EXPECT_EQ(roads.back(), door(checked));
    // With that way a street, the next pass joins the farther house instead.
    for (const auto& [x, y] : roads) lpMAP->GetMapPos((u8)x, (u8)y)->Street = 1;
    std::tie(next, roads) = pass(checked);
    ASSERT_FALSE(roads.empty());
    EXPECT_EQ(roads.front(), door(farther));
    for (const auto& [x, y] : roads) lpMAP->GetMapPos((u8)x, (u8)y)->Street = 1;
    // Joined to both, nothing is left to do: the foreign and the far house stay apart.
    std::tie(next, roads) = pass(checked);
    EXPECT_TRUE(roads.empty());
    // Another player's house is only stepped over; the last index starts again at 0.
    std::tie(next, roads) = pass(foreign);
    EXPECT_TRUE(roads.empty());
    EXPECT_EQ(next, foreign + 1);
    std::tie(next, roads) = pass(tooFar);
    EXPECT_TRUE(roads.empty());
    EXPECT_EQ(next, 0);
}

}  // namespace
