#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/l_map.h"
#include "core/x_mapelement.h"
#include "core/x_pattern.h"
#include "framework/zephra-file.h"
#include "tests/support/sample-data.h"
#include "tools/ostvale-data/map-tables.h"
#include "tools/ostvale-data/sample-map.h"

namespace {

// The sample map and its tables as the game reads them from the sample data set.
class SampleMap : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = SampleDataRoot() + "/data/";
        int* f = ZephraFile::FileOpen((root + "defines/mapelem.dat").c_str(), ZEPFILE_READ);
        ASSERT_EQ(X_MAPELEMENT_LOAD(f), 1u);
        ZephraFile::FileClose(f);
        Pattern.Construct();
        f = ZephraFile::FileOpen((root + "defines/pattern.dat").c_str(), ZEPFILE_READ);
        ASSERT_EQ(Pattern.Load(f), X_PATTERN_FILE_SIZE);
        ZephraFile::FileClose(f);
        lpPATTERN = &Pattern;
        f = ZephraFile::FileOpen((root + "maps/sample.map").c_str(), ZEPFILE_READ);
        ASSERT_EQ(Map.ReadfromFile(f), 1u);
        ZephraFile::FileClose(f);
        lpMAP = &Map;
    }
    void TearDown() override {
        lpMAP = nullptr;
        lpPATTERN = nullptr;
        for (X_MAPELEMENT_STRUCT& element : X_MAPELEMENTS) element = X_MAPELEMENT_STRUCT();
    }

    X_PATTERN Pattern;
    L_MAP Map;
};

u8 ResourceOf(u8 pattern) {
    if (pattern >= 128 && pattern <= 137) return L_MAP_REGION_STONE;
    if (pattern >= 152 && pattern <= 155) return L_MAP_REGION_COAL;
    if (pattern >= 144 && pattern <= 147) return L_MAP_REGION_GOLD;
    if (pattern >= 148 && pattern <= 151) return L_MAP_REGION_IRON;
    return L_MAP_REGION_FREE;
}

TEST_F(SampleMap, KeepsTheMapInvariants) {
    ASSERT_EQ(Map.Width, 96u);
    ASSERT_EQ(Map.Height, 96u);
    L_MAP_REGIONS& regions = *Map.Regions;
    EXPECT_EQ(regions.Pool.Capacity, 192u);
    EXPECT_EQ(regions.Pool.Used, 6u);
    u32 resources[4] = {};
    for (u32 y = 0; y < 96; y++) {
        for (u32 x = 0; x < 96; x++) {
            const L_MAPPOS* t = Map.GetMapPos(x, y);
            ASSERT_LE(t->Height, 100) << x << "," << y;
            // The road textures and the road work tile are no terrain.
            ASSERT_LT(t->Pattern, 246) << x << "," << y;
            if (t->Pattern >= 166 && t->Pattern <= 175) {
                ASSERT_EQ(t->GetTextureDirection(), 0);
            }
            if (t->MapElement != X_MAPELEMENT_NONE) {
                const X_MAPELEMENT_STRUCT* e = X_MAPELEMENT_Get(t->MapElement);
                ASSERT_NE(e, nullptr);
                ASSERT_NE(u16(e->Animation.Sprite[0]), 0xFFFF);
            }
            EXPECT_EQ(u16(t->Unit), 0xFFFF);
            EXPECT_EQ(u16(t->House), 0xFFFF);
            EXPECT_EQ(t->Owner, 255);
            EXPECT_EQ(u32(t->Explored | t->Changed | t->Markings | t->Border | t->Street | t->TempCalc), 0u);
            // Every stone and ore tile lies in a region of its resource.
            u8 resource = ResourceOf(t->Pattern);
            if (resource == L_MAP_REGION_FREE) continue;
            resources[resource]++;
            bool inside = false;
            for (u32 n = 0; n < regions.Pool.Capacity; n++) {
                const L_MAP_REGION_STRUCT* r = regions.GetPtr((u16)n);
                inside |= r->Resource == resource && r->Rect.left <= (s32)x && (s32)x < r->Rect.right &&
                          r->Rect.top <= (s32)y && (s32)y < r->Rect.bottom;
            }
            EXPECT_TRUE(inside) << x << "," << y;
        }
    }
    for (u32 kind = 0; kind < 4; kind++) EXPECT_GT(resources[kind], 0u) << kind;
    // A recheck finds every region as it is stored.
    for (u32 n = 0; n < regions.Pool.Capacity; n++) {
        L_MAP_REGION_STRUCT* r = regions.GetPtr((u16)n);
        if (r->Resource == L_MAP_REGION_FREE) continue;
        SYS_RECT stored = r->Rect;
        EXPECT_EQ(regions.RecheckRegion((u16)n), 1u);
        EXPECT_EQ(std::memcmp(&stored, &r->Rect, sizeof(stored)), 0) << n;
    }
}

TEST_F(SampleMap, DerivedBytesMatchARecomputation) {
    std::vector<L_MAPPOS> stored(Map.Tiles, Map.Tiles + 96 * 96);
    Map.RebuildAllLights();
    SYS_RECT all;
    all.Assign(0, 0, 96, 96);
    Map.UpdateArea(all, 255);
    Map.ClearChangedWords();
    EXPECT_EQ(std::memcmp(stored.data(), Map.Tiles, stored.size() * sizeof(L_MAPPOS)), 0);
    EXPECT_EQ(SampleMapBytes().size(), 8u + 96 * 96 * 23 + 22 + 192 * 17);
}

TEST_F(SampleMap, ElementsAndTexturesKeepTheNumbersTheRulesUse) {
    auto element = [](u32 e) { return X_MAPELEMENT_Get((u8)e); };
    auto pictured = [&](u32 e) { return element(e) && element(e)->Animation.Sprite[0] != 0xFFFF; };
    u32 fellable = 0;
    for (u32 e = 0; e < X_MAPELEMENT_COUNT; e++) {
        const X_MAPELEMENT_STRUCT* t = element(e);
        if (!t->Fellable) continue;
        fellable++;
        // A grown tree does not grow; its fall comes next, with frames, and leaves a stump.
        EXPECT_EQ(+t->Growing, 0) << e;
        EXPECT_EQ(+t->NotWalkable, 0) << e;
        ASSERT_TRUE(pictured(e + 1)) << e;
        EXPECT_GE(+element(e + 1)->Animation.FrameCount, 1) << e;
        EXPECT_TRUE(pictured(element(e + 1)->FelledElement)) << e;
    }
    EXPECT_GT(fellable, 5u);
    // Crop 58 grows into ripe grain 59, which stays.
    EXPECT_NE(+element(58)->Growing, 0);
    EXPECT_TRUE(pictured(59));
    EXPECT_EQ(+element(59)->Growing, 0);
    // Vines 54 to 57, ripe at 57.
    for (u32 e = 54; e <= 57; e++) EXPECT_EQ((bool)element(e)->Growing, e < 57) << e;
    EXPECT_TRUE(pictured(57));
    // The ground of a levelled site, the rubble of a house.
    EXPECT_TRUE(pictured(61));
    EXPECT_NE(+element(61)->Surfaced, 0);
    for (u32 e = 68; e <= 73; e++) EXPECT_TRUE(pictured(e)) << e;
    // The field textures and the vineyard's are walkable ground without streets.
    for (u8 p : {55, 59, 60, 61, 62, 63}) {
        EXPECT_EQ(Pattern.Description[p].Walkable, 1) << (int)p;
        EXPECT_EQ(Pattern.Description[p].Street, 0) << (int)p;
    }
}

// Where two terrain families meet, one field shows the meeting: no two plain fields of
// different families touch side by side, but stone, which lies on grass, and the ore's rock
// beside the mountain's.
void ExpectMeetingsThroughTransitions(L_MAP& map) {
    using namespace SampleTerrain;
    auto plain = [&](u32 x, u32 y) {
        const u8 p = map.GetMapPos(x, y)->Pattern;
        return TransitionOf(p) ? Family::None : FamilyOf(p);
    };
    for (u32 y = 0; y < map.Height; y++)
        for (u32 x = 0; x < map.Width; x++)
            for (const auto& [dx, dy] : {std::pair{1u, 0u}, {0u, 1u}}) {
                if (x + dx >= map.Width || y + dy >= map.Height) continue;
                const Family f = plain(x, y), g = plain(x + dx, y + dy);
                if (f == g || f == Family::None || g == Family::None) continue;
                const bool rocks = (f == Family::Rock && g == Family::Ore) || (f == Family::Ore && g == Family::Rock);
                EXPECT_TRUE(rocks) << "a staircase edge at " << x << "," << y << " and " << x + dx << "," << y + dy;
            }
}

TEST_F(SampleMap, TerrainFamiliesMeetThroughTransitions) {
    using namespace SampleTerrain;
    u32 transitions = 0;
    for (u32 y = 0; y < 96; y++) {
        for (u32 x = 0; x < 96; x++) {
            const u8 p = Map.GetMapPos(x, y)->Pattern;
            if (const Transition* tr = TransitionOf(p)) {
                transitions++;
                // It plays as its base family's ground.
                const X_PATTERN_DESCRIPTION& d = Pattern.Description[p];
                const X_PATTERN_DESCRIPTION& base = Pattern.Description[FamilyTerrain[(u32)tr->Base]];
                EXPECT_EQ(d.Walkable, base.Walkable) << +p;
                EXPECT_EQ(d.Street, base.Street) << +p;
                EXPECT_EQ(d.Kind, base.Kind) << +p;
            }
        }
    }
    EXPECT_GT(transitions, 100u);
    ExpectMeetingsThroughTransitions(Map);
}

TEST(MissionMaps, TerrainFamiliesMeetThroughTransitions) {
    const struct {
        const char* Name;
        void (*Build)(L_MAP&);
    } maps[] = {{"borderland", BuildBorderlandMap}, {"ford", BuildFordMap},         {"watch", BuildWatchMap},
                {"summer", BuildSummerMap},         {"founding", BuildFoundingMap}, {"winter", BuildWinterMap},
                {"harrowmere", BuildHarrowmereMap}};
    for (const auto& m : maps) {
        SCOPED_TRACE(m.Name);
        L_MAP map;
        m.Build(map);
        ASSERT_NE(map.Tiles, nullptr);
        ExpectMeetingsThroughTransitions(map);
    }
}

// A river parts its land, and only its ford crosses it: at the ford of Brannock between
// the two armies; in the founding and the long winter between the town and the east,
// where the founding's ore and gold lie and the stranger's hut stands.
TEST(FordMap, TheRiverIsCrossedOnlyAtTheFord) {
    const struct {
        const char* Land;
        void (*Build)(L_MAP&);
        s32 West, East;         // the columns the river winds between
        s32 FirstRow, LastRow;  // where it can be walked across
    } lands[] = {
        {"ford", BuildFordMap, 44, 56, 38, 50},
        {"founding", BuildFoundingMap, 62, 78, 44, 56},
        {"winter", BuildWinterMap, 61, 77, 50, 60},
    };
    for (const auto& land : lands) {
        SCOPED_TRACE(land.Land);
        L_MAP map;
        land.Build(map);
        ASSERT_EQ(map.Width, 96u);
        u32 fordRows = 0;
        for (s32 y = 0; y < 96; y++) {
            bool across = true;
            for (s32 x = land.West; x <= land.East; x++)
                across = across && (map.GetMapPos(x, y)->BuildFlags & L_MAPPOS_BUILD_WALKABLE);
            if (!across) continue;
            fordRows++;
            EXPECT_TRUE(y >= land.FirstRow && y <= land.LastRow) << "the river can be walked across at row " << y;
        }
        EXPECT_GE(fordRows, 4u);
    }
}

}  // namespace
