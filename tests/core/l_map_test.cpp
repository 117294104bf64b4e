#include "core/l_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/global_prefs.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "tests/support/abort-expect.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"
#include "tests/support/world-runner.h"

namespace {

// The map behind lpMAP while it lives: the build flags of an update are computed there.
struct TestMap : L_MAP {
    TestMap() { lpMAP = this; }
    ~TestMap() { lpMAP = nullptr; }
};

std::vector<u8> WriteBlock(L_MAP& map) {
    int* f = ZephraFile::FileOpen("map.bin", ZEPFILE_WRITE);
    EXPECT_EQ(map.WriteToFile(f), 1u);
    ZephraFile::FileClose(f);
    return ScratchDir::Read("map.bin");
}

// Reads bytes as a map block, bounded to `available` bytes (all when negative).
u32 ReadBlock(L_MAP& map, const std::vector<u8>& bytes, s64 available = -1) {
    ScratchDir::Write("map.bin", bytes);
    int* f = ZephraFile::FileOpen("map.bin", ZEPFILE_READ);
    u32 result = available < 0 ? map.ReadfromFile(f) : map.ReadfromFile(f, available);
    ZephraFile::FileClose(f);
    return result;
}

TEST(LMap, NewMapIsNeutral) {
    L_MAP map;
    map.Construct(96, 96, 7);
    ASSERT_NE(map.Tiles, nullptr);
    EXPECT_EQ(map.Stride, 96u * 23u);
    EXPECT_EQ(map.Regions->Pool.Capacity, 192u);
    L_MAPPOS* t = map.GetMapPos(95, 95);
    EXPECT_EQ(t->Height, 7);
    EXPECT_EQ(t->YCenter, 20);
    EXPECT_EQ(t->MapElement, 255);
    EXPECT_EQ(u16(t->Unit), 0xFFFF);
    EXPECT_EQ(u16(t->House), 0xFFFF);
    EXPECT_EQ(t->Owner, 255);
    // The texture rotations are the same for every new map, on every machine.
    L_MAP other;
    other.Construct(96, 96, 7);
    EXPECT_EQ(std::memcmp(map.Tiles, other.Tiles, 96 * 96 * 23), 0);
    map.GetMapPos(96, 0);
    EXPECT_ABORTS(1);
}

TEST(LMap, LightAndYCentreFollowHeightChanges) {
    TestMap map;
    map.Construct(20, 20, 10);
    map.RebuildAllLights();
    EXPECT_EQ(map.GetMapPos(5, 5)->Light, 16);
    EXPECT_EQ(map.GetMapPos(0, 5)->Light, 0);
    EXPECT_EQ(map.GetMapPos(19, 5)->Light, 0);
    EXPECT_EQ(map.GetMapPos(5, 19)->Light, 0);

    {
        SCOPED_TRACE("a raised tile");
        map.SetNewHeight(5, 5, 60);
        map.SetNewHeight(5, 6, 60);  // level with the south neighbour
        EXPECT_EQ(map.GetMapPos(5, 5)->Light, 32);
        // East of the raised pair: 50 below its west neighbour, level to the south.
        EXPECT_EQ(map.GetMapPos(6, 5)->Light, 0);
        // h 60, e 10, s 60, se 10: a = 20, b = 20, c = 25: 20 + 25.
        EXPECT_EQ(map.GetMapPos(5, 5)->YCenter, 45);
        // The tile north-west of it: h 10, e 10, s 10, se 60: a = 20, b = -5, c = 0.
        EXPECT_EQ(map.GetMapPos(4, 4)->YCenter, 12);
    }
    {
        SCOPED_TRACE("a raised south neighbour");
        map.SetNewHeight(10, 11, 60);
        EXPECT_EQ(map.GetMapPos(10, 10)->Light, 0);
        // h 10, e 10, s 60, se 10: a = -5, b = 20, c = 0.
        EXPECT_EQ(map.GetMapPos(10, 10)->YCenter, 12);
    }
    // A sum beyond a signed byte wraps: two tiles of 100 over south neighbours of 10.
    map.SetNewHeight(15, 15, 100);
    map.SetNewHeight(16, 15, 100);
    // a = 65, b = 65: 130 wraps to -126, / 2 = -63, c = 0.
    EXPECT_EQ(map.GetMapPos(15, 15)->YCenter, -63);
    map.IncreaseHeight(15, 15);
    EXPECT_EQ(map.GetMapPos(15, 15)->Height, 100);
    map.GetMapPos(1, 1)->Height = 0;
    map.DecreaseHeight(1, 1);
    EXPECT_EQ(map.GetMapPos(1, 1)->Height, 0);
    EXPECT_EQ(map.GetMaxSlope(14, 14), 90);
}

TEST(LMap, AdjustHeightLevelsTowardsTheMean) {
    TestMap map;
    map.Construct(20, 20, 0);
    const u8 heights[4] = {10, 20, 30, 41};  // mean 25, truncated
    for (u32 i = 0; i < 4; i++) map.GetMapPos(1 + i % 2, 1 + i / 2)->Height = heights[i];
    SYS_RECT r;
    r.Assign(1, 1, 2, 2);
    map.AdjustHeight(r);
    EXPECT_EQ(map.GetMapPos(1, 1)->Height, 17);
    EXPECT_EQ(map.GetMapPos(2, 1)->Height, 22);
    EXPECT_EQ(map.GetMapPos(1, 2)->Height, 27);
    EXPECT_EQ(map.GetMapPos(2, 2)->Height, 33);
    // The caller's rectangle is the updated one: grown by 3 and clipped.
    EXPECT_EQ(s32(r.left), 0);
    EXPECT_EQ(s32(r.right), 6);
    EXPECT_EQ(map.GetMapPos(5, 5)->Changed, 0xFF);
}

TEST(LMap, CheckAreaClipsInOrder) {
    L_MAP map;
    map.Construct(96, 96, 0);
    struct Case {
        s32 x, y, w, h;
        u32 result;
        s32 left, top, right, bottom;
    };
    const Case cases[] = {
        {-3, -3, 10, 10, 1, 0, 0, 7, 7},
        {90, 90, 20, 20, 1, 90, 90, 95, 95},
        {95, 5, 3, 3, 0, 95, 5, 98, 8},
        // An early return leaves the later edges as they were.
        {-5, 95, 3, 3, 0, 0, 95, -2, 98},
        {-5, -5, 5, 3, 0, 0, 0, 0, -2},
    };
    for (const Case& c : cases) {
        SYS_RECT r;
        r.Assign(c.x, c.y, c.w, c.h);
        EXPECT_EQ(map.CheckArea(r), c.result) << c.x << "," << c.y;
        EXPECT_EQ(s32(r.left), c.left);
        EXPECT_EQ(s32(r.top), c.top);
        EXPECT_EQ(s32(r.right), c.right);
        EXPECT_EQ(s32(r.bottom), c.bottom);
    }
}

TEST(LMap, ChangedBits) {
    TestMap map;
    map.Construct(30, 30, 0);
    SYS_RECT r;
    r.Assign(3, 4, 2, 2);
    map.UpdateArea(r, 2);
    u32 marked = 0;
    for (u32 i = 0; i < 900; i++) marked += map.Tiles[i].Changed != 0;
    EXPECT_EQ(marked, 4u);
    EXPECT_EQ(map.GetMapPos(4, 5)->Changed, 0x04);
    r.Assign(3, 4, 1, 1);
    map.UpdateArea(r, 255);
    EXPECT_EQ(map.GetMapPos(3, 4)->Changed, 0xFF);

    map.ClearChangedWords();
    map.SetChanged(10, 10, 0);
    map.SetChanged(10, 10, 5);
    map.AddDisplayFlags();
    std::vector<std::pair<u32, u32>> changed;
    for (u32 y = 0; y < 30; y++)
        for (u32 x = 0; x < 30; x++)
            if (map.GetMapPos(x, y)->Changed) {
                EXPECT_EQ(map.GetMapPos(x, y)->Changed, 0x21);
                changed.push_back({x, y});
            }
    EXPECT_EQ(changed, (std::vector<std::pair<u32, u32>>{{9, 9}, {10, 9}, {9, 10}, {10, 10}}));
}

// The changed bits as the tick leaves them when its passes walk every tile of the map.
struct WholeMapChangedBits {
    std::vector<u8> Bits;
    void Clear() { std::fill(Bits.begin(), Bits.end(), 0); }
    void Set(const L_MAP& map, s64 x, s64 y, u8 mask) {
        if (x >= 0 && y >= 0 && x < map.Width && y < map.Height) Bits[y * map.Width + x] |= mask;
    }
    void Spread(u32 width) {
        for (u32 i = width + 1; i + 2 <= Bits.size(); i++) {
            const u8 c = Bits[i];
            if (!c) continue;
            Bits[i - 1] |= c;
            Bits[i - width - 1] |= c;
            Bits[i - width] |= c;
        }
    }
};

std::vector<u8> ChangedBits(const L_MAP& map) {
    std::vector<u8> bits(map.Width * map.Height);
    for (size_t i = 0; i < bits.size(); i++) bits[i] = map.Tiles[i].Changed;
    return bits;
}

// The first tile whose bits differ from those expected; empty when none does.
std::string ChangedBitsDiffer(const L_MAP& map, const std::vector<u8>& expected) {
    const std::vector<u8> bits = ChangedBits(map);
    if (bits.size() != expected.size()) return "sizes differ";
    const auto wrong = std::mismatch(bits.begin(), bits.end(), expected.begin());
    if (wrong.first == bits.end()) return {};
    const size_t i = (size_t)(wrong.first - bits.begin());
    return "tile (" + std::to_string(i % map.Width) + ", " + std::to_string(i / map.Width) + ") has " +
           std::to_string(*wrong.first) + ", not " + std::to_string(*wrong.second);
}

TEST(LMap, ChangedBitsAreTheWholeMapWalks) {
    // A map read from a block has the bits the block holds, which the first tick clears.
    ScratchDir dir;
    L_MAP source;
    source.Construct(17, 11, 0);
    for (u32 i = 0; i < 17 * 11; i++) source.Tiles[i].Changed = (u8)(i * 37 + 1);
    L_MAP map;
    ASSERT_EQ(ReadBlock(map, WriteBlock(source)), 1u);
    WholeMapChangedBits whole{ChangedBits(source)};
    ASSERT_EQ(ChangedBits(map), whole.Bits);
    u32 tick = 0;
    // One tick with the given changes, and the display's drawing of one tile after it.
    auto run = [&](const std::function<void()>& changes) {
        tick++;
        map.ClearChangedWords();
        whole.Clear();
        changes();
        map.AddDisplayFlags();
        whole.Spread(map.Width);
        ASSERT_EQ(ChangedBitsDiffer(map, whole.Bits), "") << map.Width << " x " << map.Height << ", tick " << tick;
        const u32 drawn = tick * 7 % (map.Width * map.Height);
        map.Tiles[drawn].Changed = whole.Bits[drawn] = 0;
    };
    // Every tile alone, the map's edges and corners among them, and then every 3 x 2
    // area from beyond the top left corner to beyond the bottom right one, on the map
    // read and on a new map of other sizes.
    for (const auto& [width, height] : {std::pair<u32, u32>{17, 11}, {9, 13}}) {
        if (width != map.Width) {
            map.Construct(width, height, 0);
            whole.Bits.assign(width * height, 0);
        }
        run([] {});
        for (u32 y = 0; y < height; y++)
            for (u32 x = 0; x < width; x++)
                run([&] {
                    const u8 player = (u8)((x + y) % 8);
                    map.SetChanged((u8)x, (u8)y, player);
                    whole.Set(map, x, y, (u8)(1 << player));
                });
        for (s32 y = -2; y <= (s32)height; y++)
            for (s32 x = -3; x <= (s32)width; x++)
                run([&] {
                    const u8 player = (x + y) % 9 == 0 ? 255 : (u8)((x - y) & 7);
                    SYS_RECT r;
                    r.Assign(x, y, 3, 2);
                    map.SetChangedArea(r, player);
                    for (s32 j = y; j < y + 2; j++)
                        for (s32 i = x; i < x + 3; i++) whole.Set(map, i, j, player == 255 ? 0xFF : (u8)(1 << player));
                });
    }
}

// Units walking into ground they have not seen and a house put up, in a world saved and
// loaded into a new one: after every tick, spreading the bits again by the map's passes
// gives what a walk over the whole map gives, so no tile with bits lies where the passes
// do not look.
TEST(LMap, AWorldsChangedBitsLieWhereTheTicksPassesLook) {
    WorldRunner w(SampleDataRoot());
    ASSERT_TRUE(w.Build());
    w.WalkPeriod = 20;
    ASSERT_GT(w.PlaceUnits(0, 40, {0, 1, 4, 9}), 30u);
    ASSERT_GT(w.PlaceUnits(1, 20, {0, 9}), 10u);
    u32 changedTicks = 0;
    w.AfterTick = [&] {
        if (GLOBAL_GAME_DATA.Tick == 150) {
            EXPECT_NE(w.PlaceHouse(2, 0, 30, 30), L_HOUSE_NONE);
        }
        WholeMapChangedBits whole{ChangedBits(*lpMAP)};
        changedTicks += std::any_of(whole.Bits.begin(), whole.Bits.end(), [](u8 c) { return c != 0; });
        whole.Spread(lpMAP->Width);
        lpMAP->AddDisplayFlags();
        EXPECT_EQ(ChangedBitsDiffer(*lpMAP, whole.Bits), "") << "after tick " << GLOBAL_GAME_DATA.Tick;
    };
    ASSERT_TRUE(w.RunTo(300));
    const u32 explored = std::count_if(lpMAP->Tiles, lpMAP->Tiles + lpMAP->Width * lpMAP->Height,
                                       [](const L_MAPPOS& t) { return t.Explored != 0; });
    ASSERT_TRUE(w.Save("changes.sav"));
    ASSERT_TRUE(w.Load("changes.sav"));
    ASSERT_TRUE(w.RunTo(500));
    EXPECT_GT(changedTicks, 150u);
    EXPECT_LT(explored, std::count_if(lpMAP->Tiles, lpMAP->Tiles + lpMAP->Width * lpMAP->Height,
                                      [](const L_MAPPOS& t) { return t.Explored != 0; }));
}

TEST(LMap, SearchForNextBuildingFollowsTheFootprint) {
    L_MAP map;
    map.Construct(30, 30, 0);
    // A footprint of 3 x 2 tiles with the house on its lower right tile.
    for (u8 y = 5; y < 7; y++)
        for (u8 x = 5; x < 8; x++) map.GetMapPos(x, y)->SetBuilding(1);
    map.GetMapPos(7, 6)->House = 42;
    EXPECT_EQ(map.SearchForNextBuilding(5, 5), 42);
    EXPECT_EQ(map.SearchForNextBuilding(20, 20), 0xFFFF);
    EXPECT_EQ(map.GetDirectionToHouse(7, 6, 8, 6), 6);
    EXPECT_EQ(map.GetDirectionToHouse(7, 6, 6, 7), 0);
}

TEST(LMap, TileAccessors) {
    L_MAPPOS t = {};
    t.Pattern = 0x40 | 5;
    t.SetPattern(138);
    EXPECT_EQ(t.Pattern, 0xCA);
    t.SetPatternSet(1);
    EXPECT_EQ(t.Pattern, 0x4A);
    t.SetMarking(3, L_MAPPOS_MARKING_VINEYARD);
    t.SetMarking(0, L_MAPPOS_MARKING_ROAD);
    EXPECT_EQ(u32(t.Markings), 0x4001u);
    EXPECT_EQ(t.GetMarking(3), 4);
    t.ClearMarking(3);
    EXPECT_EQ(u32(t.Markings), 0x1u);
    t.Border = L_MAPPOS_FENCE_EAST | 1;
    t.SetBorderType(L_MAPPOS_BORDER_CONSTRUCTION);
    EXPECT_EQ(t.Border, 0x23);
}

// A 3 x 3 map with every multi-byte field set, and one region.
void FillSmallMap(L_MAP& map) {
    map.Construct(3, 3, 0);
    for (u32 i = 0; i < 9; i++) {
        L_MAPPOS& t = map.Tiles[i];
        t.Pattern = (u8)(128 + i);
        t.Height = (u8)(10 * i);
        t.Unit = (u16)(0x0100 + i);
        t.House = (u16)(0x0002 + i);
        t.TempCalc = 0xBEEF;
        t.Markings = 0x12345678;
        t.Owner = (u8)(i % 8);
        t.Street = 0x13;
    }
    L_MAP_REGION_STRUCT* region = map.Regions->GetPtr(2);
    region->Rect.Assign(0, 1, 2, 2);
    region->Resource = L_MAP_REGION_STONE;
    map.Regions->Pool.Used = 1;
    map.Regions->Pool.HighestUsed = 2;
    map.Regions->CheckIndex = 0x0102;
}

TEST(LMap, BlockRoundTrip) {
    ScratchDir dir;
    L_MAP map;
    FillSmallMap(map);
    std::vector<u8> bytes = WriteBlock(map);
    ASSERT_EQ(bytes.size(), 8u + 9 * 23 + 2 + 20 + 6 * 17);
    // Little-endian sizes and tile words, the rest of a tile as it is.
    EXPECT_EQ(ZephraEndian::GetLongLSB(&bytes[0]), 3u);
    EXPECT_EQ(ZephraEndian::GetLongLSB(&bytes[4]), 3u);
    const u8* tile1 = &bytes[8 + 23];
    EXPECT_EQ(tile1[0], 129);
    EXPECT_EQ(tile1[7], 0x01);
    EXPECT_EQ(tile1[8], 0x01);
    EXPECT_EQ(tile1[9], 0x03);
    EXPECT_EQ(tile1[10], 0x00);
    EXPECT_EQ(tile1[11], 0xEF);
    EXPECT_EQ(tile1[17], 0x78);
    EXPECT_EQ(tile1[20], 0x12);
    const u8* regions = &bytes[8 + 9 * 23];
    EXPECT_EQ(ZephraEndian::GetWordLSB(regions), 0x0102);
    EXPECT_EQ(ZephraEndian::GetLongLSB(regions + 2), 6u);
    EXPECT_EQ(ZephraEndian::GetLongLSB(regions + 18), 17u);
    const u8* record2 = regions + 22 + 2 * 17;
    EXPECT_EQ(ZephraEndian::GetLongLSB(record2 + 4), 1u);
    EXPECT_EQ(ZephraEndian::GetLongLSB(record2 + 8), 2u);
    EXPECT_EQ(record2[16], 0);
    // The map's own tiles are back in host order.
    EXPECT_EQ(u16(map.Tiles[1].Unit), 0x0101);

    L_MAP read;
    ASSERT_EQ(ReadBlock(read, bytes), 1u);
    ASSERT_EQ(read.Width, 3u);
    EXPECT_EQ(std::memcmp(read.Tiles, map.Tiles, 9 * 23), 0);
    EXPECT_EQ(read.Regions->CheckIndex, 0x0102);
    EXPECT_EQ(read.Regions->Pool.Used, 1u);
    EXPECT_EQ(read.Regions->Pool.HighestUsed, 2u);
    EXPECT_EQ(s32(read.Regions->GetPtr(2)->Rect.bottom), 3);
    EXPECT_EQ(WriteBlock(read), bytes);

    // A map that is the start of a longer entry reads the same.
    std::vector<u8> longer = bytes;
    longer.resize(bytes.size() + 40, 0xAA);
    L_MAP again;
    EXPECT_EQ(ReadBlock(again, longer, (s64)bytes.size()), 1u);
    EXPECT_EQ(again.Width, 3u);
}

// A mission archive of named entries, big-endian index.
std::vector<u8> Archive(const std::vector<std::pair<std::string, std::vector<u8>>>& entries) {
    std::vector<u8> index(4), data;
    auto be = [](std::vector<u8>& b, u32 v) {
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back((u8)(v >> shift));
    };
    ZephraEndian::PutLongMSB(&index[0], (u32)entries.size());
    for (const auto& [name, bytes] : entries) {
        be(index, (u32)bytes.size());
        be(index, (u32)data.size());
        index.insert(index.end(), name.begin(), name.end());
        index.push_back(0);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    index.insert(index.end(), data.begin(), data.end());
    return index;
}

TEST(LMap, ReadsItsArchiveEntryOnly) {
    ScratchDir dir;
    L_MAP source;
    FillSmallMap(source);
    const std::vector<u8> block = WriteBlock(source);
    // The cut entry is followed by the rest of its block in the next entry.
    std::vector<u8> cut(block.begin(), block.end() - 20);
    std::vector<u8> rest(block.end() - 20, block.end());
    std::filesystem::create_directories("data");
    ScratchDir::Write("data/missions-eng.dat",
                      Archive({{"data\\maps\\good.map", block}, {"data\\maps\\cut.map", cut}, {"rest", rest}}));
    OstvalePrefs.SetLanguage();

    char good[] = "data/maps/GOOD.map";
    L_MAP map(good);
    EXPECT_EQ(map.Width, 3u);
    EXPECT_EQ(std::memcmp(map.Tiles, source.Tiles, 9 * 23), 0);
    char cutName[] = "data/maps/cut.map";
    L_MAP cutMap(cutName);
    EXPECT_EQ(cutMap.Tiles, nullptr);
    EXPECT_EQ(cutMap.Width, 0u);
    char missing[] = "data/maps/missing.map";
    L_MAP missingMap(missing);
    EXPECT_EQ(missingMap.Tiles, nullptr);
}

TEST(LMap, HostileBlocksLeaveAnEmptyMap) {
    ScratchDir dir;
    L_MAP source;
    FillSmallMap(source);
    const std::vector<u8> good = WriteBlock(source);
    const size_t tiles = 8;
    const size_t regions = 8 + 9 * 23;
    auto put = [](std::vector<u8>& b, size_t at, u32 v) { ZephraEndian::PutLongLSB(&b[at], v); };
    struct Case {
        const char* name;
        std::function<void(std::vector<u8>&)> edit;
        s64 available;  // negative: the whole file
    };
    const Case cases[] = {
        {"width 0", [&](std::vector<u8>& b) { put(b, 0, 0); }, -1},
        {"width 2", [&](std::vector<u8>& b) { put(b, 0, 2); }, -1},
        {"width 300", [&](std::vector<u8>& b) { put(b, 0, 300); }, -1},
        {"height 257", [&](std::vector<u8>& b) { put(b, 4, 257); }, -1},
        {"sizes that overflow", [&](std::vector<u8>& b) { put(b, 0, 0x80000000u); put(b, 4, 0x80000000u); }, -1},
        {"tiles cut short", [&](std::vector<u8>& b) { b.resize(tiles + 100); }, -1},
        {"region block missing", [&](std::vector<u8>& b) { b.resize(regions); }, -1},
        {"region records cut short", [&](std::vector<u8>& b) { b.resize(b.size() - 1); }, -1},
        {"entry ends inside the regions", [](std::vector<u8>&) {}, (s64)(regions + 30)},
        {"entry ends inside the tiles", [](std::vector<u8>&) {}, (s64)(tiles + 50)},
        {"element 254", [&](std::vector<u8>& b) { b[tiles + 5] = 254; }, -1},
        {"unit 2000", [&](std::vector<u8>& b) { b[tiles + 7] = 2000 & 0xFF; b[tiles + 8] = 2000 >> 8; }, -1},
        {"house 500", [&](std::vector<u8>& b) { b[tiles + 9] = 500 & 0xFF; b[tiles + 10] = 500 >> 8; }, -1},
        {"owner 8", [&](std::vector<u8>& b) { b[tiles + 15] = 8; }, -1},
        {"region element size 16", [&](std::vector<u8>& b) { put(b, regions + 18, 16); }, -1},
        {"region capacity beyond the block", [&](std::vector<u8>& b) { put(b, regions + 2, 7); }, -1},
        {"huge region capacity", [&](std::vector<u8>& b) { put(b, regions + 2, 0x7FFFFFFF); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<u8> bytes = good;
        c.edit(bytes);
        L_MAP map;
        map.Construct(10, 10, 0);
        EXPECT_EQ(ReadBlock(map, bytes, c.available), 0u);
        EXPECT_EQ(map.Tiles, nullptr);
        EXPECT_EQ(map.Regions, nullptr);
        EXPECT_EQ(map.Width, 0u);
        EXPECT_EQ(map.Height, 0u);
    }
}

TEST(LMap, RegionsAreKeptOnTheMap) {
    ScratchDir dir;
    L_MAP source;
    FillSmallMap(source);
    L_MAP_REGIONS& r = *source.Regions;
    r.GetPtr(0)->Rect.Assign(-5, 1, 7, 10);  // reaches past the left and lower edges
    r.GetPtr(0)->Resource = L_MAP_REGION_GOLD;
    r.GetPtr(1)->Rect.Assign(10, 10, 2, 2);  // off the map
    r.GetPtr(1)->Resource = L_MAP_REGION_COAL;
    r.GetPtr(3)->Rect.Assign(0, 0, 2, 2);
    r.GetPtr(3)->Resource = 7;               // no such resource
    r.GetPtr(4)->Rect.Assign(2, 2, -1, 1);   // inside out
    r.GetPtr(4)->Resource = L_MAP_REGION_IRON;
    std::vector<u8> bytes = WriteBlock(source);
    L_MAP map;
    ASSERT_EQ(ReadBlock(map, bytes), 1u);
    L_MAP_REGIONS& read = *map.Regions;
    const SYS_RECT& clipped = read.GetPtr(0)->Rect;
    EXPECT_EQ(read.GetPtr(0)->Resource, L_MAP_REGION_GOLD);
    EXPECT_EQ(s32(clipped.left), 0);
    EXPECT_EQ(s32(clipped.top), 1);
    EXPECT_EQ(s32(clipped.right), 2);
    EXPECT_EQ(s32(clipped.bottom), 3);
    EXPECT_EQ(read.GetPtr(1)->Resource, L_MAP_REGION_FREE);
    EXPECT_EQ(read.GetPtr(3)->Resource, L_MAP_REGION_FREE);
    EXPECT_EQ(read.GetPtr(4)->Resource, L_MAP_REGION_FREE);
    EXPECT_EQ(read.Pool.Used, 2u);
    EXPECT_EQ(read.Pool.FreeHint, 1u);
    EXPECT_EQ(read.Pool.HighestUsed, 2u);
}

}  // namespace
