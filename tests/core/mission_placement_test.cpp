#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/ostvale-data/house-descriptions.h"
#include "tools/ostvale-data/mission-scripts.h"
#include "tools/ostvale-data/sample-map.h"

namespace {

// The tool writes no mission whose streets lie where no street can be laid: in water,
// under a house.
TEST(MissionPlacements, AStreetGoesOnlyWhereTheGroundTakesOne) {
    const struct {
        s32 x, y;
        bool placed;
    } cases[] = {
        {24, 51, true},   // the meadow before the storehouse
        {30, 30, false},  // the lake north of it
        {29, 50, false},  // under the storehouse
    };
    const std::vector<u8> houses = HouseDescriptionsFile();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        MissionScript s("a street");
        s.Key("SET_MAP", "data\\maps\\sample.map").Key("SET_MAX_PLAYER", {1}).Key("SET_CURR_PLAYER", {0});
        s.Key("CLEAR_UP", {255}).Key("SET_STOCK", {30, 50}).Key("SET_STREET", {c.x, c.y});
        std::string why;
        EXPECT_EQ(CheckPlacements({"test.dat", s, BuildSampleMap}, houses, why), c.placed);
        const std::string street = std::to_string(c.x) + " " + std::to_string(c.y);
        EXPECT_EQ(why, c.placed ? "" : "test.dat: !SET_STREET " + street + " is refused");
    }
}

}  // namespace
