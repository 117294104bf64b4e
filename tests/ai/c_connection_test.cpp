#include "ai/c_connection.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace
