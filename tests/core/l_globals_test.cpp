#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <vector>

#include "core/gfx_bob.h"
#include "core/l_command_pool.h"
#include "core/l_cursor.h"
#include "core/l_economy.h"
#include "core/l_globals.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_mapmodify.h"
#include "core/l_marking_pool.h"
#include "core/l_missile_pool.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "framework/zephra-app.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

bool NoWorld() {
    return !lpMAP && !lpMAPCURSOR && !lpUNITPOOL && !lpHOUSEPOOL && !lpWAYLISTPOOL && !lpORDERPOOL && !lpSTOCKPOOL &&
           !lpMARKINGPOOL && !lpCURSOR && !lpMAPMODIFY && !lpSTATISTIC && !lpCOMMANDPOOL && !lpUNITGROUPPOOL &&
           !lpMISSILEPOOL;
}

std::vector<u32> Draws() {
    std::vector<u32> v;
    for (int i = 0; i < 8; i++) v.push_back(ZephraApp::RandomValue(100000));
    return v;
}

// The sample world with houses of every type for two players and a few walking units.
void Populate(WorldRunner& w) {
    ASSERT_TRUE(w.Build());
    w.WalkPeriod = 50;
    EXPECT_GT(w.PlaceHouses(0, 1, 6, 6), 10u);
    EXPECT_GT(w.PlaceHouses(1, 1, 50, 50), 10u);
    EXPECT_GT(w.PlaceUnits(0, 60, {0, 1, 4, 9, 10, 24, 25, 30}), 50u);
    EXPECT_GT(w.PlaceUnits(1, 40, {0, 9, 13, 26}), 30u);
    lpMAP->ClearUpAll(0);
    lpMAP->ClearUpAll(1);
}

}  // namespace

TEST(World, CreatedTwiceStartsFromTheSameRandomSequence) {
    WorldRunner w(SampleDataRoot());
    ASSERT_EQ(L_GLOBALS_InitAll(nullptr), 1u);
    EXPECT_EQ(lpMAP->Width, 96u);
    EXPECT_EQ(lpUNITPOOL->Capacity, 2000u);
    EXPECT_EQ(lpHOUSEPOOL->Capacity, 500u);
    EXPECT_EQ(lpWAYLISTPOOL->Capacity, 1000u);
    EXPECT_EQ(lpORDERPOOL->Capacity, 3000u);
    EXPECT_EQ(lpMAPCURSOR->x, 10);
    const std::vector<u32> first = Draws();
    Draws();
    L_GLOBALS_DestructAll();
    EXPECT_TRUE(NoWorld());
    ASSERT_EQ(L_GLOBALS_InitAll(nullptr), 1u);
    EXPECT_EQ(Draws(), first);
}

TEST(World, AMissingMapFailsTheCreation) {
    WorldRunner w(SampleDataRoot());
    char name[] = "data\\maps\\nosuchmap.map";
    EXPECT_EQ(L_GLOBALS_InitAll(name), 0u);
    EXPECT_TRUE(NoWorld());
}

TEST(World, AMissingOrShortDefinitionFileFailsTheCreationOnce) {
    const struct {
        const char* file;
        bool missing;
    } cases[] = {
        {"unit.dat", true},    {"unit.dat", false},    {"houses.dat", true},  {"houses.dat", false},
        {"mapelem.dat", true}, {"mapelem.dat", false}, {"pattern.dat", true}, {"pattern.dat", false},
    };
    namespace fs = std::filesystem;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << (c.missing ? " missing" : " short"));
        const fs::path root = fs::temp_directory_path() / ("ostvale-defines-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::copy(fs::path(SampleDataRoot()) / "data" / "defines", root / "data" / "defines");
        fs::copy(fs::path(SampleDataRoot()) / "data" / "maps", root / "data" / "maps");
        const fs::path file = root / "data" / "defines" / c.file;
        if (c.missing)
            fs::remove(file);
        else
            fs::resize_file(file, fs::file_size(file) / 2);
        {
            WorldRunner w(root.string());
            testing::internal::CaptureStderr();
            EXPECT_FALSE(w.Build());
            const std::string said = testing::internal::GetCapturedStderr();
            const std::string path = std::string("data/defines/") + c.file;
            EXPECT_NE(said.find(path + (c.missing ? " is missing" : " is damaged")), std::string::npos) << said;
            EXPECT_EQ(said.find(path), said.rfind(path)) << said;
            EXPECT_TRUE(NoWorld());
        }
        fs::remove_all(root);
    }
}

TEST(World, EconomyDefaults) {
    u8 table[29][27] = {};
    L_ECONOMY::ResetAll(table);
    EXPECT_EQ(table[0][0], 5);
    EXPECT_EQ(table[10][2], 5);
    EXPECT_EQ(table[2][5], 4);
    EXPECT_EQ(table[19][6], 2);
    EXPECT_EQ(table[12][9], 2);
}

TEST(World, SaveLoadSaveIsByteIdentical) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    ASSERT_TRUE(w.RunTo(300));
    ASSERT_TRUE(w.Save("a.sav"));
    ASSERT_TRUE(w.Load("a.sav"));
    ASSERT_TRUE(w.Save("b.sav"));
    std::vector<u8> a = w.FileBytes("a.sav"), b = w.FileBytes("b.sav");
    ASSERT_GT(a.size(), sizeof(GLOBAL_GAME_DATA));
    // The timers of the state record restart at loading; the world block stays.
    a.erase(a.begin(), a.begin() + sizeof(GLOBAL_GAME_DATA));
    b.erase(b.begin(), b.begin() + sizeof(GLOBAL_GAME_DATA));
    EXPECT_EQ(a, b);
}

TEST(World, ACutSaveFailsToLoad) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    ASSERT_TRUE(w.Save("whole.sav"));
    const std::vector<u8> whole = w.FileBytes("whole.sav");
    // In the map block, and in the last block.
    for (size_t keep : {sizeof(GLOBAL_GAME_DATA) + 1000, whole.size() - 100}) {
        FILE* f = std::fopen((w.Scratch / "cut.sav").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(whole.data(), 1, keep, f);
        std::fclose(f);
        EXPECT_FALSE(w.Load("cut.sav")) << keep;
    }
}

// Every field of the state record (offsets as saved), and whether it decides the
// world's future on every machine alike (covered) or may differ between the machines
// of one game (left out).
struct RecordField {
    const char* name;
    u32 offset;
    u32 size;
    bool covered;
};

const RecordField StateFields[] = {
    {"frame clock", 0, 4, false},      {"animation steps", 4, 4, false},   {"logic tick", 8, 4, true},
    {"load clock", 12, 4, false},      {"animation timer", 16, 4, false},  {"logic timer", 20, 4, false},
    {"minimap timer", 24, 4, false},   {"redraw", 28, 1, false},           {"minimap redraw", 29, 1, false},
    {"mission shades", 30, 64, true},  {"minimap colours", 94, 8, true},   {"result counters", 102, 16, false},
    {"tactic mission", 118, 4, true},  {"view x", 122, 1, false},          {"view y", 123, 1, false},
    {"player count", 124, 1, true},    {"local player", 125, 1, false},    {"game type", 126, 1, true},
    {"school panel", 127, 1, false},   {"store panel", 128, 1, false},     {"mission number", 129, 1, true},
    {"session slot", 130, 4, false},   {"next exchange", 134, 4, true},    {"package number", 138, 4, false},
    {"thread flag", 142, 4, false},    {"exchange words", 146, 32, false}, {"package slots", 178, 672, false},
    {"exchange role", 850, 2, false},
};

const RecordField PlayerFields[] = {
    {"takes part", 0, 4, true},    {"computer", 4, 4, true},       {"exchange word", 8, 4, false},
    {"computer slot", 12, 4, false}, {"start x", 16, 1, true},     {"start y", 17, 1, true},
    {"alliances", 18, 32, true},   {"ware distribution", 50, 783, true}, {"goals", 833, 160, true},
};

// The bytes of a field worth changing: every one of a small field, the ends of a large one.
std::vector<u32> TestedBytes(const RecordField& f) {
    if (f.size <= 8) {
        std::vector<u32> all;
        for (u32 i = 0; i < f.size; i++) all.push_back(f.offset + i);
        return all;
    }
    return {f.offset, f.offset + f.size - 1};
}

// Each block of the save is sound, yet a soldier names a group that does not list him.
TEST(World, ASaveWhoseSoldiersAndGroupsDisagreeFailsToLoad) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    ASSERT_EQ(w.PlaceUnits(0, 2, {14}), 2u);
    ASSERT_TRUE(w.Save("good.sav"));
    std::vector<u16> soldiers;
    for (u16 n = 0; n < lpUNITPOOL->Capacity; n++)
        if (lpUNITPOOL->InUse(lpUNITPOOL->GetElementPtr(n)) && lpUNITPOOL->GetPtr(n)->IsSoldier()) soldiers.push_back(n);
    ASSERT_EQ(soldiers.size(), 2u);
    lpUNITPOOL->GetPtr(soldiers[0])->Soldier.Group = lpUNITPOOL->GetPtr(soldiers[1])->Soldier.Group;
    ASSERT_TRUE(w.Save("bad.sav"));
    EXPECT_FALSE(w.Load("bad.sav"));
    EXPECT_TRUE(w.Load("good.sav"));
}

TEST(World, ChecksumCoversTheWorldAndLeavesOutWhatMachinesKeepApart) {
    WorldRunner w(SampleDataRoot());
    Populate(w);
    ASSERT_TRUE(w.RunTo(300));
    // A construction with its picture.
    const u16 site = lpHOUSEPOOL->AddHouse(40, 40, 7, 0);
    ASSERT_NE(site, L_HOUSE_NONE);
    lpHOUSEPOOL->GetPtr(site)->StartConstruction();
    const u8 pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    GFX_BOB* picture = new GFX_BOB();
    picture->Construct(4, 2, pixels);
    lpHOUSEPOOL->SetPicture(site, picture);
    const std::string start = WorldRunner::Checksum();
    ASSERT_EQ(start.size(), 16u);

    u8* state = (u8*)&GLOBAL_GAME_DATA;
    const u32 player = 852 + 993 * 5;
    auto changes = [&](u8* byte) {
        *byte ^= 0x41;
        const bool changed = WorldRunner::Checksum() != start;
        *byte ^= 0x41;
        return changed;
    };
    for (const RecordField& f : StateFields)
        for (u32 b : TestedBytes(f)) EXPECT_EQ(changes(state + b), f.covered) << f.name << " byte " << b;
    for (const RecordField& f : PlayerFields)
        for (u32 b : TestedBytes(f)) EXPECT_EQ(changes(state + player + b), f.covered) << "player's " << f.name << " byte " << b;

    L_UNIT* unit = lpUNITPOOL->GetPtr(0);
    const struct {
        const char* name;
        u8* byte;
        bool covered;
    } blocks[] = {
        {"map tile", (u8*)lpMAP->Tiles + 23 * 1234 + 5, true},
        {"map tile's changed bits", &lpMAP->Tiles[1234].Changed, false},
        {"map region", (u8*)lpMAP->Regions->Pool.GetElementPtr(1), true},
        {"unit", (u8*)&unit->FoodCounter, true},
        {"unit's last drawn frame", (u8*)&unit->LastFrame, false},
        {"free unit slot", (u8*)lpUNITPOOL->GetElementPtr(1999) + 10, true},
        {"way list", (u8*)lpWAYLISTPOOL->GetElementPtr(3) + 4, true},
        {"local player's marking house type", (u8*)lpMAP->Tiles + 23 * 1234 + 16, false},
        {"order", (u8*)lpORDERPOOL->GetElementPtr(2) + 7, true},
        {"store", (u8*)lpSTOCKPOOL->GetElementPtr(1) + 5, true},
        {"command", (u8*)&lpCOMMANDPOOL->Command[7].P2, true},
        {"marking count", (u8*)&lpMARKINGPOOL->HouseMarkings[3], true},
        {"marking", (u8*)lpMARKINGPOOL->GetElementPtr(0) + 1, true},
        {"group", (u8*)lpUNITGROUPPOOL->GetElementPtr(3) + 8, true},
        {"missile", (u8*)lpMISSILEPOOL->GetElementPtr(5) + 12, true},
        {"house", (u8*)&lpHOUSEPOOL->GetPtr(1)->HitPoints, true},
        {"construction picture", &picture->Pixels[5], true},
        {"statistics", (u8*)&lpSTATISTIC->Records[1].Houses[7], true},
    };
    for (const auto& b : blocks) EXPECT_EQ(changes(b.byte), b.covered) << b.name;

    // A left-out byte is only left out of the checksum: the world keeps it.
    unit->LastFrame = 1234;
    EXPECT_EQ(WorldRunner::Checksum(), start);
    EXPECT_EQ(lpUNITPOOL->GetPtr(0)->LastFrame, 1234);
}

class WorldRun : public testing::Test {
protected:
    // The same start and the same commands on every run.
    static void Start(WorldRunner& w) {
        Populate(w);
        w.QueueAt(50, {0, L_COMMAND_SET_ECONOMY, 7, 3, 9, 0});
        w.QueueAt(400, {0, L_COMMAND_TOGGLE_REPAIR, 0, 0, 0, 0});
        w.QueueAt(700, {1, L_COMMAND_DESTROY_HOUSE, HouseOf(1), 0, 0, 0});
        w.QueueAt(1200, {0, L_COMMAND_DESTROY_HOUSE, 2, 0, 0, 0});
        w.QueueAt(1500, {0, L_COMMAND_CREATE_JOB, 1, 0, 0, 0});
    }
    static u32 HouseOf(u8 player) {
        for (u32 i = 0; i < lpHOUSEPOOL->Capacity; i++) {
            if (lpHOUSEPOOL->InUse(lpHOUSEPOOL->GetElementPtr(i)) && lpHOUSEPOOL->GetPtr((u16)i)->Owner == player)
                return i;
        }
        return 0;
    }
};

TEST_F(WorldRun, TheSameRunGivesTheSameChecksum) {
    std::string first;
    {
        WorldRunner w(SampleDataRoot());
        Start(w);
        const std::string start = w.Checksum();
        ASSERT_TRUE(w.RunTo(2000));
        first = w.Checksum();
        EXPECT_NE(first, start);
    }
    WorldRunner w(SampleDataRoot());
    Start(w);
    ASSERT_TRUE(w.RunTo(2000));
    EXPECT_EQ(w.Checksum(), first);
}

TEST_F(WorldRun, ALoadedGameGoesOnAsTheSavedOne) {
    std::string straight;
    {
        WorldRunner w(SampleDataRoot());
        Start(w);
        ASSERT_TRUE(w.RunTo(1000));
        // A load reseeds the generator, on every machine alike.
        ZephraApp::Randomize(666);
        ASSERT_TRUE(w.RunTo(2000));
        straight = w.Checksum();
    }
    WorldRunner w(SampleDataRoot());
    Start(w);
    ASSERT_TRUE(w.RunTo(1000));
    ASSERT_TRUE(w.Save("t.sav"));
    ASSERT_TRUE(w.Load("t.sav"));
    ASSERT_TRUE(w.RunTo(2000));
    EXPECT_EQ(w.Checksum(), straight);
}

namespace {

// Whether a slot of each pool was ever taken again after it was
// freed, seen between the steps of a sequence.
class SlotReuse {
public:
    struct Table {
        const char* Name;
        u32 Count;
        std::function<bool(u32)> Used;
        std::vector<u8> Freed;
        std::vector<u8> Was;
        bool Reused = false;
    };

    SlotReuse() {
        auto used = [](const L_POOL* p, u32 i) { return i < p->Capacity && p->InUse(p->GetElementPtr(i)); };
        Tables = {
            {"units", L_UNIT_POOL::GameCapacity, [=](u32 i) { return used(lpUNITPOOL, i); }, {}, {}},
            {"houses", L_HOUSE_POOL::GameCapacity, [=](u32 i) { return used(lpHOUSEPOOL, i); }, {}, {}},
            {"way lists", L_WAYLIST_POOL::GameCapacity, [=](u32 i) { return used(lpWAYLISTPOOL, i); }, {}, {}},
            {"orders", L_ORDER_POOL::GameCapacity, [=](u32 i) { return used(lpORDERPOOL, i); }, {}, {}},
            {"stores", L_STOCK_POOL::GameCapacity, [=](u32 i) { return used(lpSTOCKPOOL, i); }, {}, {}},
            {"markings", L_MARKING_POOL::GameCapacity, [=](u32 i) { return used(lpMARKINGPOOL, i); }, {}, {}},
            {"groups", L_UNIT_GROUP_POOL::GameCapacity, [=](u32 i) { return used(lpUNITGROUPPOOL, i); }, {}, {}},
            {"missiles", L_MISSILE_POOL::GameCapacity, [=](u32 i) { return used(lpMISSILEPOOL, i); }, {}, {}},
        };
    }
    // A new sequence: what was freed before belongs to another world.
    void Start() {
        for (Table& t : Tables) t.Freed.assign(t.Count, 0), t.Was.assign(t.Count, 0);
    }
    void Look() {
        for (Table& t : Tables) {
            for (u32 i = 0; i < t.Count; i++) {
                const bool used = t.Used(i);
                if (t.Was[i] && !used) t.Freed[i] = 1;
                if (!t.Was[i] && used && t.Freed[i]) t.Reused = true;
                t.Was[i] = used;
            }
        }
    }
    std::vector<Table> Tables;
};

// A seeded sequence of the game's own operations on a world, each step followed by a
// few ticks; the numbers are drawn ahead, so that a run can start at any step. The
// players are the ones taking part; an enemy is another of them.
struct Sequence {
    struct Step {
        u32 Op, A, B, C;
    };
    std::vector<Step> Steps;
    u32 SaveAfter;

    explicit Sequence(u32 seed, u32 steps = 50) {
        std::mt19937 r(seed);  // 32-bit draws on every machine
        for (u32 i = 0; i < steps; i++) Steps.push_back({(u32)(r() % 125), (u32)r(), (u32)r(), (u32)r()});
        SaveAfter = 5 + (u32)(r() % (steps - 10));
    }

    static std::vector<u16> InUse(L_POOL* p) {
        std::vector<u16> v;
        for (u32 i = 0; i < p->Capacity && i <= p->HighestUsed; i++)
            if (p->InUse(p->GetElementPtr(i))) v.push_back((u16)i);
        return v;
    }

    // A free tile of the usable map near the drawn one, for a house of the type or a unit.
    static bool Place(u32 a, u8 type, bool house, u8& x, u8& y) {
        const u32 w = lpMAP->Width - 1, h = lpMAP->Height - 1;
        for (u32 k = 0; k < 40; k++) {
            x = (u8)((a + 7 * k) % w);
            y = (u8)((a / w + 3 * k) % h);
            if (!lpMAP->CheckValidPosition(x, y)) continue;
            if (house ? WorldRunner::SiteFree(type, x, y) : WorldRunner::FreeGround(lpMAP->GetMapPos(x, y))) return true;
        }
        return false;
    }

    static void Apply(const Step& s) {
        std::vector<u8> players;
        for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++)
            if (GLOBAL_GAME_DATA.Player[p].TakesPart) players.push_back(p);
        if (players.empty()) return;
        const u32 n = (u32)players.size(), at = s.B % n;
        const u8 player = players[at];
        const u8 enemy = n > 1 ? players[(at + 1 + (s.B / n) % (n - 1)) % n] : player;
        const std::vector<u16> houses = InUse(lpHOUSEPOOL), units = InUse(lpUNITPOOL);
        u8 x, y;
        if (s.Op < 12) {  // a finished house, often a storehouse
            const u8 type = s.B % 3 == 0 ? (u8)L_HOUSE_TYPE_STOREHOUSE : (u8)(s.C % L_HOUSE_TYPE_COUNT);
            if (Place(s.A, type, true, x, y)) lpHOUSEPOOL->AddFinishedHouse(x, y, type, player);
        } else if (s.Op < 21) {  // a site, sometimes raised to a construction
            const u8 type = (u8)(s.C % L_HOUSE_TYPE_COUNT);
            if (!Place(s.A, type, true, x, y)) return;
            const u16 n = lpHOUSEPOOL->AddHouse(x, y, type, player);
            if (n != L_HOUSE_NONE && s.B % 3) lpHOUSEPOOL->GetPtr(n)->StartConstruction();
        } else if (s.Op < 28) {  // a site or construction finished, with no ware on its way there
            for (u16 n : houses) {
                L_HOUSE* h = lpHOUSEPOOL->GetPtr(n);
                if (h->IsFinished() || (h->Mode == L_HOUSE_MODE_CONSTRUCTION && (h->Ordered[0] || h->Ordered[1]))) continue;
                // Its builders stop, as they would when the last step was built.
                lpUNITPOOL->ResetAllHouseConstructors(n);
                if (h->Mode == L_HOUSE_MODE_SITE) h->StartConstruction();
                h->FinishConstruction();
                return;
            }
        } else if (s.Op < 40) {
            if (!houses.empty()) lpHOUSEPOOL->DestroyHouse(houses[s.A % houses.size()]);
        } else if (s.Op < 53) {
            for (u32 k = 0; k < 1 + s.C % 4; k++)
                if (Place(s.A + 131 * k, 0, false, x, y)) lpUNITPOOL->AddUnit((u8)((s.C >> 8) % 35), player, x, y);
        } else if (s.Op < 62) {  // a unit killed, every other time a soldier
            std::vector<u16> soldiers;
            for (u16 n : units)
                if (lpUNITPOOL->GetPtr(n)->IsSoldier()) soldiers.push_back(n);
            const std::vector<u16>& from = s.B % 2 && !soldiers.empty() ? soldiers : units;
            if (from.empty()) return;
            u16 n = from[s.A % from.size()];
            lpUNITPOOL->KillUnit(n);
        } else if (s.Op < 72) {  // a command of a player, for one of the houses or groups
            static const u8 codes[] = {1,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                       17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
            // The first house in the pool, slot 0 while it stands, demolished by its owner.
            if (!houses.empty() && s.B % 5 == 0) {
                const u16 first = houses.front();
                lpCOMMANDPOOL->AddNewCommand(lpHOUSEPOOL->GetPtr(first)->Owner, L_COMMAND_DESTROY_HOUSE, first, 0, 0, 0);
                return;
            }
            const u32 object = houses.empty() || s.B % 4 == 0 ? s.A % 100 : houses[s.A % houses.size()];
            lpCOMMANDPOOL->AddNewCommand(player, codes[s.C % std::size(codes)], object, (s.B >> 4) % 30,
                                         (s.C >> 8) % 60, (s.C >> 16) % 9);
        } else if (s.Op < 78) {  // carriers deliver the inputs of finished houses
            for (u32 k = 0; k < houses.size() && k < 12; k++) {
                L_HOUSE* h = lpHOUSEPOOL->GetPtr(houses[(s.A + k) % houses.size()]);
                if (!h->IsFinished()) continue;
                for (u32 n = 0; n < 1 + s.C % 5; n++)
                    for (u8 ware : h->Desc().InputWare)
                        if (ware != L_HOUSE_NO_WARE) h->AddResource(ware);
            }
        } else if (s.Op < 84) {  // inhabitants walk in at the doors of houses that wait for them
            for (u32 k = 0; k < houses.size(); k++) {
                const u16 n = houses[(s.A + k) % houses.size()];
                L_HOUSE* h = lpHOUSEPOOL->GetPtr(n);
                if (h->Mode != L_HOUSE_MODE_WAITING) continue;
                h->GetAbsDoorPosition(x, y);
                if (!WorldRunner::FreeGround(lpMAP->GetMapPos(x, y))) continue;
                const u16 u = lpUNITPOOL->AddUnit(h->Desc().Inhabitant, h->Owner, x, y);
                if (u == L_UNIT_NONE) return;
                lpUNITPOOL->GetPtr(u)->HomeHouse = n;
                lpUNITPOOL->EnterHouse(u, n);
            }
        } else if (s.Op < 87) {  // wares into a store, and the store's acceptance changed
            lpSTOCKPOOL->AddWareToStock(player, (u8)(s.C % 27), (u16)(1 + s.A % 40), (u16)(1 + s.B % 2));
            for (u16 n : houses) {
                const L_HOUSE* h = lpHOUSEPOOL->GetPtr(n);
                if (h->Type == L_HOUSE_TYPE_STOREHOUSE && h->IsFinished() && h->Owner == player)
                    lpCOMMANDPOOL->AddNewCommand(player, L_COMMAND_TOGGLE_STORE_ACCEPT, n, s.A % 27, 0, 0);
            }
        } else if (s.Op < 90) {  // orders made as houses and builders make them
            if (houses.empty()) return;
            const u16 n = houses[s.A % houses.size()];
            const L_HOUSE* h = lpHOUSEPOOL->GetPtr(n);
            if (s.B % 3 == 0 && h->IsFinished() && h->Desc().Inhabitant != L_HOUSE_NO_INHABITANT) {
                lpORDERPOOL->CreateJobOrder(n, h->Desc().Inhabitant);
            } else if (s.B % 3 == 1 && h->IsFinished()) {
                lpHOUSEPOOL->TryToExportWare(n);
            } else if (Place(s.A, 0, false, x, y)) {
                lpORDERPOOL->CreatePositionOrder(x, y, player, (u8)(1 + s.C % 2));
            }
        } else if (s.Op < 94) {  // markings placed, which builders take
            const u8 type = (u8)(1 + s.C % 4);
            const u8 houseType = (u8)(s.C % L_HOUSE_TYPE_COUNT);
            if (Place(s.A, houseType, type == L_MAPPOS_MARKING_HOUSE, x, y)) lpMARKINGPOOL->AddMarking(player, x, y, type, houseType);
        } else if (s.Op < 97) {  // markings erased by their player, taken or not
            const std::vector<u16> markings = InUse(lpMARKINGPOOL);
            if (markings.empty()) return;
            const L_MARKING* m = lpMARKINGPOOL->GetPtr(markings[s.A % markings.size()]);
            lpMARKINGPOOL->RemoveMarking(m->Player, m->x, m->y);
        } else if (s.Op < 100) {  // a serf lost with the order it serves
            for (u32 k = 0; k < units.size(); k++) {
                u16 n = units[(s.A + k) % units.size()];
                const L_UNIT* u = lpUNITPOOL->GetPtr(n);
                if (u->Type != L_UNIT_TYPE_SERF || u->Serf.Order == L_UNIT_NONE) continue;
                lpUNITPOOL->KillUnit(n);
                return;
            }
        } else if (s.Op < 106) {  // a squad of soldiers of one type side by side
            const u8 type = (u8)(14 + s.C % 10);
            if (!Place(s.A, 0, false, x, y)) return;
            for (u32 k = 0; k < 3 + s.C % 6; k++) {
                const u8 sx = (u8)(x + k % 3), sy = (u8)(y + k / 3);
                if (lpMAP->CheckValidPosition(sx, sy) && WorldRunner::FreeGround(lpMAP->GetMapPos(sx, sy)))
                    lpUNITPOOL->AddUnit(type, player, sx, sy);
            }
        } else if (s.Op < 118) {  // a group command of the player for one of his groups or soldiers
            const std::vector<u16> groups = InUse(lpUNITGROUPPOOL);
            std::vector<u16> own;
            for (u16 g : groups)
                if (lpUNITGROUPPOOL->GetPtr(g)->Owner == player) own.push_back(g);
            if (own.empty()) return;
            const u16 g = own[s.A % own.size()];
            const u16 soldier = lpUNITGROUPPOOL->GetPtr(g)->Members[0];
            const u16 other = own[(s.A / 7) % own.size()];
            // An enemy to attack: a unit or a house of the other player.
            u8 ex = (u8)(s.B % (lpMAP->Width - 1)), ey = (u8)((s.B >> 8) % (lpMAP->Height - 1));
            for (u16 n : s.C % 2 ? units : houses) {
                const bool unit = s.C % 2;
                const u8 owner = unit ? lpUNITPOOL->GetPtr(n)->Owner : lpHOUSEPOOL->GetPtr(n)->Owner;
                if (owner != enemy) continue;
                ex = unit ? lpUNITPOOL->GetPtr(n)->x : lpHOUSEPOOL->GetPtr(n)->x;
                ey = unit ? lpUNITPOOL->GetPtr(n)->y : lpHOUSEPOOL->GetPtr(n)->y;
                if ((s.A >> 3) % 3 == 0) break;
            }
            const u32 dir = (s.C >> 4) % 9;
            // A place to march to.
            if (!Place(s.B >> 3, 0, false, x, y)) x = ex, y = ey;
            const L_COMMAND_POOL_COMMANDO commands[] = {
                {player, L_COMMAND_GROUP_BIND, other, g, 0, 0},       {player, L_COMMAND_GROUP_HALVE, soldier, 0, 0, 0},
                {player, L_COMMAND_GROUP_SEND, g, x, y, dir},         {player, L_COMMAND_GROUP_ATTACK, g, ex, ey, 0},
                {player, L_COMMAND_GROUP_BERSERK, soldier, 0, 0, 0}, {player, L_COMMAND_GROUP_FOOD, soldier, 0, 0, 0},
                {player, L_COMMAND_GROUP_TURN_LEFT, g, 0, 0, 0},     {player, L_COMMAND_GROUP_ADD_LINE, g, 0, 0, 0},
                {player, L_COMMAND_GROUP_STOP, soldier, 0, 0, 0},    {player, L_COMMAND_GROUP_ATTACK, g, ex, ey, 0},
            };
            const L_COMMAND_POOL_COMMANDO& c = commands[(s.C >> 8) % std::size(commands)];
            lpCOMMANDPOOL->AddNewCommand(c.Player, c.Code, c.P1, c.P2, c.P3, c.P4);
        } else {  // shots in flight: arrows, bolts and stones at units and houses
            for (u32 k = 0; k < 2 + s.C % 6; k++) {
                const u8 fx = (u8)((s.A + 17 * k) % (lpMAP->Width - 1)), fy = (u8)((s.B + 5 * k) % (lpMAP->Height - 1));
                const u8 type = k % 3 == 0 ? L_MISSILE_TOWER_STONE : (u8)(17 + k % 2);
                u8 tx = (u8)(fx + 3 + (s.C >> (k % 8)) % 8), ty = (u8)(fy + (s.C >> 12) % 6);
                if (!units.empty() && k % 2) {
                    const L_UNIT* t = lpUNITPOOL->GetPtr(units[(s.A + k) % units.size()]);
                    tx = t->x, ty = t->y;
                }
                lpMISSILEPOOL->AddMissile(fx, fy, tx, ty, type, player);
            }
        }
    }

    // Steps from `first` to `last`; the step in which the game ended (won, lost, or its
    // records disagree: the runner's Broken says so), or `last` when it goes on. A game
    // that ends is removed: `seen` is the checksum of the world before the step in which
    // it ended, or of the world at the end.
    u32 Run(WorldRunner& w, u32 first, u32 last, SlotReuse* reuse = nullptr, std::string* seen = nullptr) const {
        for (u32 i = first; i < last; i++) {
            if (seen) *seen = WorldRunner::Checksum();
            Apply(Steps[i]);
            if (!w.RunTo(GLOBAL_GAME_DATA.Tick + 1 + Steps[i].C % 40)) return i;
            if (reuse) reuse->Look();
        }
        if (seen) *seen = WorldRunner::Checksum();
        return last;
    }
};

}  // namespace

// Saves the game wrote at random ticks of every start, the sample world and each sample
// mission (animals, groups, computer players, markings, goals), load into a game built
// afresh and go on as the game that never reloaded.
TEST(WorldSaves, EverySaveOfASeededSequenceLoadsAndGoesOnAlike) {
    constexpr u16 SLOT = 4;
    // Seeds are tried in turn until the start has that many saves; a game that ends
    // before its save gives none.
    struct START {
        s32 Mission;  // -1 the sample world
        u32 Saves;
    };
    const START starts[] = {{-1, 10}, {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}};
    SlotReuse reuse;
    // What the saves held: shots in flight, groups marching, attacking, fighting, storming.
    u32 missiles = 0;
    std::set<u8> commands;
    for (const START& start : starts) {
        u32 saves = 0;
        for (u32 seed = 1; saves < start.Saves && seed <= 4 * start.Saves; seed++) {
            SCOPED_TRACE(testing::Message() << "mission " << start.Mission << " seed " << seed);
            const Sequence seq(seed + 100 * (u32)(start.Mission + 1));
            const u32 steps = (u32)seq.Steps.size();
            std::vector<u8> saved;
            std::string atSave, straight;
            u32 end = 0;
            {
                WorldRunner w(SampleDataRoot());
                if (start.Mission < 0) {
                    Populate(w);
                } else {
                    ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, (uintptr_t)start.Mission));
                    w.WalkPeriod = 50;
                }
                reuse.Start();
                const u32 before = seq.Run(w, 0, seq.SaveAfter + 1, &reuse);
                ASSERT_EQ(w.Broken, "");
                if (before <= seq.SaveAfter) continue;
                ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(SLOT), 1u);
                saved = w.FileBytes("data/save/game004.sav");
                missiles += lpMISSILEPOOL->Used;
                for (u16 g : Sequence::InUse(lpUNITGROUPPOOL)) commands.insert(lpUNITGROUPPOOL->GetPtr(g)->Command);
                atSave = WorldRunner::Checksum();
                // A load reseeds the generator, on every machine alike.
                ZephraApp::Randomize(666);
                end = seq.Run(w, seq.SaveAfter + 1, steps, &reuse, &straight);
                ASSERT_EQ(w.Broken, "");
            }
            saves++;
            WorldRunner w(SampleDataRoot());
            std::ofstream((w.Scratch / "data/save/game004.sav").string(), std::ios::binary)
                .write((const char*)saved.data(), (std::streamsize)saved.size());
            ASSERT_TRUE(w.BuildGame(GAME_MODE_LOAD, SLOT));
            w.WalkPeriod = 50;
            EXPECT_EQ(WorldRunner::Checksum(), atSave);
            std::string reloaded;
            EXPECT_EQ(seq.Run(w, seq.SaveAfter + 1, steps, nullptr, &reloaded), end);
            ASSERT_EQ(w.Broken, "");
            EXPECT_EQ(reloaded, straight);
        }
        EXPECT_EQ(saves, start.Saves) << "mission " << start.Mission;
    }
    for (const SlotReuse::Table& t : reuse.Tables) EXPECT_TRUE(t.Reused) << t.Name;
    EXPECT_GT(missiles, 0u);
    for (u8 c : {L_UNIT_GROUP_COMMAND_SEND, L_UNIT_GROUP_COMMAND_IDLE}) EXPECT_TRUE(commands.count(c)) << +c;
    EXPECT_TRUE(commands.count(L_UNIT_GROUP_COMMAND_ATTACK_UNIT) || commands.count(L_UNIT_GROUP_COMMAND_ATTACK_HOUSE) ||
                commands.count(L_UNIT_GROUP_COMMAND_BATTLE));
}

// A world built after another one in the same program is the world built first.
TEST(WorldSaves, ASecondWorldStartsAsTheFirst) {
    const Sequence seq(77, 20);
    std::string first;
    {
        WorldRunner w(SampleDataRoot());
        Populate(w);
        ASSERT_EQ(seq.Run(w, 0, (u32)seq.Steps.size()), seq.Steps.size());
        first = WorldRunner::Checksum();
    }
    WorldRunner w(SampleDataRoot());
    // World A, with other ware distributions, orders, markings, groups and stores,
    // destroyed as the game destroys it.
    Populate(w);
    const Sequence other(5, 30);
    ASSERT_EQ(other.Run(w, 0, (u32)other.Steps.size()), other.Steps.size());
    for (GLOBAL_PLAYER_DATA_STRUCT& p : GLOBAL_GAME_DATA.Player) p.WareDistribution[4][4] = 9;
    L_GLOBALS_DestructAll();
    // World B from the same start as the first.
    Populate(w);
    ASSERT_EQ(seq.Run(w, 0, (u32)seq.Steps.size()), seq.Steps.size());
    EXPECT_EQ(WorldRunner::Checksum(), first);
}
