#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/c_services.h"
#include "core/endian_convert.h"
#include "core/g_message_pool.h"
#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_globals.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_marking_pool.h"
#include "core/l_missile_pool.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-app.h"
#include "framework/zephra-file.h"
#include "tests/support/abort-expect.h"
#include "tests/support/computer-recorder.h"
#include "tests/support/display-recorder.h"
#include "tests/support/exchange-node.h"
#include "tests/support/loopback-net.h"
#include "tests/support/display-recorder.h"
#include "tests/support/interface-recorder.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u32 RECORD = sizeof(GLOBAL_GAME_DATA_STRUCT);
constexpr u32 COMPUTER_BLOCK = 1544;

// The platform's writes stop taking bytes once a budget is spent, as a full disk does.
class FullDisk : public HeadlessOS {
public:
    s64 Budget = -1;  // bytes still taken; -1 without limit
    u32 SystemFileWrite(FILE* stream, const void* buf, u32 n) override {
        if (Budget < 0) return OSGeneric::SystemFileWrite(stream, buf, n);
        const u32 taken = (u32)std::min<s64>(n, Budget);
        Budget -= taken;
        return taken ? OSGeneric::SystemFileWrite(stream, buf, taken) : 0;
    }
};

std::vector<u8> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::vector<u8>& bytes) {
    std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// Mission 2 with its computer player, run a while, as the game's start builds it.
class SaveGames : public testing::Test {
protected:
    void SetUp() override {
        DISPLAY_RECORDER::Reset();
        InterfaceRecord = {};
        ASSERT_TRUE(World.BuildGame(GAME_MODE_MISSION, 2));
        World.WalkPeriod = 50;
        ASSERT_TRUE(World.RunTo(300));
    }

    // Where each block of a save of the running game ends: the state record, the
    // computer players, the map, the three words, the ten pools, the message list.
    static std::vector<size_t> BlockEnds() {
        std::vector<size_t> ends = {RECORD};
        for (const GLOBAL_PLAYER_DATA_STRUCT& p : GLOBAL_GAME_DATA.Player)
            if (p.Computer) ends.push_back(ends.back() + COMPUTER_BLOCK);
        auto add = [&](const std::function<void(int*)>& save) {
            std::vector<u8> bytes;
            int* f = ZephraFile::MemoryOpen(bytes);
            save(f);
            ZephraFile::FileClose(f);
            ends.push_back(ends.back() + bytes.size());
        };
        add([](int* f) { lpMAP->WriteToFile(f); });
        add([](int* f) {
            for (u32 i = 0; i < 3; i++) ZephraFile::FileWriteWord(f, 10);
        });
        add([](int* f) { lpUNITPOOL->Save(f); });
        add([](int* f) { lpWAYLISTPOOL->Save(f); });
        add([](int* f) { lpORDERPOOL->Save(f); });
        add([](int* f) { lpSTOCKPOOL->Save(f); });
        add([](int* f) { lpCOMMANDPOOL->Save(f); });
        add([](int* f) { lpMARKINGPOOL->Save(f); });
        add([](int* f) { lpUNITGROUPPOOL->Save(f); });
        add([](int* f) { lpMISSILEPOOL->Save(f); });
        add([](int* f) { lpHOUSEPOOL->WriteToFile(f); });
        add([](int* f) { lpSTATISTIC->Save(f); });
        add([](int* f) { lpMESSAGEPOOL->Save(f); });
        return ends;
    }

    // What a refused load must leave as it was.
    struct GAME_STATE {
        std::string Checksum;
        std::vector<u8> Record;
        G_MESSAGE_POOL* Messages;
        u32 MessageCount;
        C_CENTRAL* Computer;
        L_UNIT_POOL* Units;
        ZepRandom Random;
        bool operator==(const GAME_STATE& o) const {
            return Checksum == o.Checksum && Record == o.Record && Messages == o.Messages &&
                   MessageCount == o.MessageCount && Computer == o.Computer && Units == o.Units &&
                   std::memcmp(&Random, &o.Random, sizeof Random) == 0;
        }
    };
    static GAME_STATE State() {
        const u8* r = (const u8*)&GLOBAL_GAME_DATA;
        return {WorldRunner::Checksum(), std::vector<u8>(r, r + RECORD), lpMESSAGEPOOL, lpMESSAGEPOOL->Used,
                GLOBAL_GAME_LIVE.ComputerPlayer[1], lpUNITPOOL, ZephraApp::Random};
    }

    WorldRunner World{SampleDataRoot()};
};

}  // namespace

// A network game saves under the network name; the load of a slot reads the other.
TEST_F(SaveGames, TheSlotsFileNames) {
    GLOBAL_GAME_DATA.GameType = 2;
    EXPECT_EQ(GLOBAL_GAME_DATA.SaveGame(5), 1u);
    GLOBAL_GAME_DATA.GameType = 0;
    EXPECT_TRUE(Exists("data/save/gamem005.sav"));
    EXPECT_FALSE(Exists("data/save/game005.sav"));
    const GAME_STATE before = State();
    EXPECT_EQ(GLOBAL_GAME_DATA.LoadGame(5), 0u);
    EXPECT_TRUE(State() == before);
    // The folder is made when it is missing; no temporary file stays.
    std::filesystem::remove_all("data/save");
    EXPECT_EQ(GLOBAL_GAME_DATA.SaveGame(12), 1u);
    EXPECT_TRUE(Exists("data/save/game012.sav"));
    EXPECT_FALSE(Exists("data/save/game012.sav.part"));
    EXPECT_EQ(GLOBAL_GAME_DATA.LoadGame(12), 1u);
}

// Player 1 and player 3 computer-controlled: two blocks after the record, player 1's
// first, each read back into a new computer player.
TEST_F(SaveGames, EachComputerPlayerHasItsBlockInPlayerOrder) {
    GLOBAL_GAME_DATA.Player[3].TakesPart = GLOBAL_GAME_DATA.Player[3].Computer = 1;
    GLOBAL_GAME_LIVE.ComputerPlayer[3] = lpCSERVICES->Create(3);
    ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(4), 1u);
    const std::vector<u8> file = Read("data/save/game004.sav");
    ASSERT_EQ(BlockEnds().back(), file.size());
    EXPECT_EQ(file[RECORD], 1);  // a block begins with its player
    EXPECT_EQ(file[RECORD + COMPUTER_BLOCK], 3);
    EXPECT_NE(file[RECORD + 2 * COMPUTER_BLOCK], 3);
    C_CENTRAL* before[GLOBAL_PLAYER_COUNT];
    std::memcpy(before, GLOBAL_GAME_LIVE.ComputerPlayer, sizeof before);
    ASSERT_EQ(GLOBAL_GAME_DATA.LoadGame(4), 1u);
    for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
        EXPECT_EQ(GLOBAL_GAME_LIVE.ComputerPlayer[p] != nullptr, p == 1 || p == 3) << +p;
        if (p == 1 || p == 3) {
            EXPECT_NE(GLOBAL_GAME_LIVE.ComputerPlayer[p], before[p]);
        }
    }
    EXPECT_EQ(ComputerCalls.Made, 2u);
    EXPECT_EQ(std::memcmp(Recorded(GLOBAL_GAME_LIVE.ComputerPlayer[3])->Block, file.data() + RECORD + COMPUTER_BLOCK,
                          COMPUTER_BLOCK),
              0);
}

// Every slot round trips: a save loaded and saved again differs only in the four clock
// words the load sets, and a load and save at one clock gives the same file again.
TEST_F(SaveGames, LoadAndSaveAgainGiveTheSameFile) {
    for (u16 slot = 0; slot < 10; slot++) {
        char name[40];
        std::snprintf(name, sizeof name, "data/save/game%03u.sav", slot);
        ASSERT_TRUE(World.RunTo(GLOBAL_GAME_DATA.Tick + 7));
        ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(slot), 1u);
        const std::vector<u8> played = Read(name);
        const std::string world = WorldRunner::Checksum();
        World.Os.Advance(12345);
        ASSERT_EQ(GLOBAL_GAME_DATA.LoadGame(slot), 1u) << slot;
        EXPECT_EQ(WorldRunner::Checksum(), world) << slot;
        EXPECT_EQ(+GLOBAL_GAME_DATA.LogicTimer, World.Os.Now);
        EXPECT_EQ(+GLOBAL_GAME_DATA.GameType, 0);
        ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(slot), 1u);
        const std::vector<u8> again = Read(name);
        ASSERT_EQ(again.size(), played.size());
        EXPECT_NE(std::memcmp(again.data() + 12, played.data() + 12, 16), 0);
        std::vector<u8> a = again, b = played;
        std::fill(a.begin() + 12, a.begin() + 28, 0);
        std::fill(b.begin() + 12, b.begin() + 28, 0);
        EXPECT_TRUE(a == b) << slot;
        ASSERT_EQ(GLOBAL_GAME_DATA.LoadGame(slot), 1u);
        ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(slot), 1u);
        EXPECT_EQ(Read(name), again) << slot;
    }
    // The view, the panel, the handler and the messages follow the loaded game.
    EXPECT_EQ(InterfaceRecord.PanelPlayer, +GLOBAL_GAME_DATA.ThisPlayer);
    EXPECT_EQ(InterfaceRecord.Handler, 1u);
    EXPECT_EQ(InterfaceRecord.CornerRedraw, 1u);
    EXPECT_EQ(DisplayRecord.Cursor.X, +GLOBAL_GAME_DATA.ViewX);
}

// A write that fails anywhere leaves the old save whole and no temporary file.
TEST_F(SaveGames, AFailedWriteKeepsTheOldSave) {
    ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(3), 1u);
    const std::vector<u8> old = Read("data/save/game003.sav");
    ASSERT_TRUE(World.RunTo(400));
    FullDisk disk;
    disk.Now = World.Os.Now;
    ZephraOS::OS = &disk;
    for (s64 budget : {(s64)0, (s64)100, (s64)RECORD + 10, (s64)old.size() / 2, (s64)old.size() - 1}) {
        disk.Budget = budget;
        EXPECT_EQ(GLOBAL_GAME_DATA.SaveGame(3), 0u) << budget;
        EXPECT_EQ(Read("data/save/game003.sav"), old) << budget;
        EXPECT_FALSE(Exists("data/save/game003.sav.part")) << budget;
    }
    disk.Budget = -1;
    EXPECT_EQ(GLOBAL_GAME_DATA.SaveGame(3), 1u);
    ZephraOS::OS = &World.Os;
    EXPECT_NE(Read("data/save/game003.sav"), old);
}

// A world whose pools disagree would not load: saving it is a broken invariant, named
// with its link, and the old save stays.
TEST_F(SaveGames, AWorldThatWouldNotLoadIsNotSaved) {
    ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(3), 1u);
    const std::vector<u8> old = Read("data/save/game003.sav");
    ASSERT_TRUE(World.RunTo(400));
    u16 person = L_UNIT_NONE, freeHouse = L_HOUSE_NONE, workshop = L_HOUSE_NONE, stock = L_STOCK_NONE;
    for (u16 u = 0; u < lpUNITPOOL->Capacity && person == L_UNIT_NONE; u++)
        if (lpUNITPOOL->GetPtr(u)->Type != L_UNIT_FREE && lpUNITPOOL->GetPtr(u)->IsPerson()) person = u;
    for (u16 h = 0; h < lpHOUSEPOOL->Capacity; h++) {
        const L_HOUSE* house = lpHOUSEPOOL->GetPtr(h);
        if (!L_HOUSE_InUse((void*)house)) {
            if (freeHouse == L_HOUSE_NONE) freeHouse = h;
        } else if (house->Type != L_HOUSE_TYPE_STOREHOUSE) {
            if (workshop == L_HOUSE_NONE) workshop = h;
        } else if (house->GetPtrToStock() && stock == L_STOCK_NONE) {
            stock = house->StockIndex;
        }
    }
    ASSERT_NE(person, L_UNIT_NONE);
    ASSERT_NE(freeHouse, L_HOUSE_NONE);
    ASSERT_NE(workshop, L_HOUSE_NONE);
    ASSERT_NE(stock, L_STOCK_NONE);
    L_UNIT* unit = lpUNITPOOL->GetPtr(person);
    L_STOCK* store = (L_STOCK*)lpSTOCKPOOL->GetElementPtr(stock);
    const u16 noPlayer = GLOBAL_PLAYER_COUNT;
    const struct {
        const char* Link;
        void* At;
        u32 Size;
        const void* Bad;
    } cases[] = {
        {"the units' homes", &unit->HomeHouse, 2, &freeHouse},
        {"the units' owners", &unit->Owner, 1, &noPlayer},
        {"the storehouses' stores", &store->House, 2, &workshop},
    };
    for (const auto& c : cases) {
        u8 kept[2];
        std::memcpy(kept, c.At, c.Size);
        std::memcpy(c.At, c.Bad, c.Size);
        testing::internal::CaptureStderr();
        EXPECT_EQ(GLOBAL_GAME_DATA.SaveGame(3), 0u) << c.Link;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.Link), std::string::npos) << said;
        EXPECT_ABORTS(1);
        std::memcpy(c.At, kept, c.Size);
        EXPECT_EQ(Read("data/save/game003.sav"), old) << c.Link;
        EXPECT_FALSE(Exists("data/save/game003.sav.part")) << c.Link;
    }
    ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(3), 1u);
    EXPECT_NE(Read("data/save/game003.sav"), old);
    EXPECT_EQ(GLOBAL_GAME_DATA.LoadGame(3), 1u);
}

// A file that is cut, or whose sizes, counts, indexes, chains or pointer words are bad,
// is refused: the game, its world, its generator and its objects stay as they were.
TEST_F(SaveGames, AHostileFileLeavesTheGameAsItWas) {
    // A house with two residents, whose chain the file will close into a circle.
    u16 house = L_HOUSE_NONE;
    for (u16 h = 0; h < lpHOUSEPOOL->Capacity && house == L_HOUSE_NONE; h++)
        if (L_HOUSE_InUse(lpHOUSEPOOL->GetPtr(h)) && lpHOUSEPOOL->GetPtr(h)->IsFinished()) house = h;
    ASSERT_NE(house, L_HOUSE_NONE);
    std::vector<u16> idle;
    for (u16 u = 0; u < lpUNITPOOL->Capacity && idle.size() < 2; u++) {
        L_UNIT* unit = lpUNITPOOL->GetPtr(u);
        if (unit->Type == L_UNIT_FREE || !unit->IsPerson() || unit->Command == L_UNIT_COMMAND_VISIT ||
            unit->Command == L_UNIT_COMMAND_STAY)
            continue;
        unit->ReleaseWaylist();
        idle.push_back(u);
    }
    ASSERT_EQ(idle.size(), 2u);
    ASSERT_EQ(+lpHOUSEPOOL->GetPtr(house)->FirstResident, L_UNIT_NONE);
    for (u16 u : idle) lpUNITPOOL->AddUnitToStayInHouse(house, u);
    // An order between two houses, and a storehouse's store, which the file will point
    // at a house slot that is free and at a house that is no storehouse.
    u16 store = L_HOUSE_NONE, workshop = L_HOUSE_NONE, freeHouse = L_HOUSE_NONE;
    for (u16 h = 0; h < lpHOUSEPOOL->Capacity; h++) {
        const L_HOUSE* candidate = lpHOUSEPOOL->GetPtr(h);
        u16* found = &freeHouse;
        if (L_HOUSE_InUse((void*)candidate))
            found = candidate->Type != L_HOUSE_TYPE_STOREHOUSE ? &workshop : candidate->GetPtrToStock() ? &store : nullptr;
        if (found && *found == L_HOUSE_NONE) *found = h;
    }
    ASSERT_NE(store, L_HOUSE_NONE);
    ASSERT_NE(workshop, L_HOUSE_NONE);
    ASSERT_NE(freeHouse, L_HOUSE_NONE);
    const u16 order = lpORDERPOOL->CreateWareOrder(store, workshop, 0);
    ASSERT_NE(order, L_ORDER_NONE);
    const u16 stock = lpHOUSEPOOL->GetPtr(store)->StockIndex;
    ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(7), 1u);
    const std::vector<u8> good = Read("data/save/game007.sav");
    const std::vector<size_t> ends = BlockEnds();
    ASSERT_EQ(ends.back(), good.size());
    const size_t map = ends[1], units = ends[3];
    auto unitAt = [&](u16 u, size_t field) { return units + L_POOL::HeaderSize + u * sizeof(L_UNIT) + field; };
    auto word = [](std::vector<u8>& f, size_t at, u32 v) { std::memcpy(f.data() + at, &v, 4); };

    std::vector<std::pair<std::string, std::function<void(std::vector<u8>&)>>> cases;
    for (size_t i = 0; i + 1 < ends.size(); i++) {
        for (size_t cut : {ends[i] - 1, ends[i]})
            cases.push_back({"cut at " + std::to_string(cut), [cut](std::vector<u8>& f) { f.resize(cut); }});
    }
    cases.push_back({"one byte short", [](std::vector<u8>& f) { f.pop_back(); }});
    cases.push_back({"a unit pool of 0xFFFFFFFF", [&](std::vector<u8>& f) { word(f, units, 0xFFFFFFFF); }});
    cases.push_back({"units of 7 bytes", [&](std::vector<u8>& f) { word(f, units + 16, 7); }});
    cases.push_back({"a map 0 wide", [&](std::vector<u8>& f) { word(f, map, 0); }});
    cases.push_back({"a map 300 wide", [&](std::vector<u8>& f) { word(f, map, 300); }});
    cases.push_back({"a home past the houses", [&](std::vector<u8>& f) {
                         const u16 far = 700;
                         std::memcpy(f.data() + unitAt(idle[0], offsetof(L_UNIT, HomeHouse)), &far, 2);
                     }});
    cases.push_back({"residents in a circle", [&](std::vector<u8>& f) {
                         L_UNIT second;
                         std::memcpy((void*)&second, f.data() + unitAt(idle[1], 0), sizeof second);
                         second.Resident.Next = idle[0];
                         std::memcpy(f.data() + unitAt(idle[1], 0), (const void*)&second, sizeof second);
                     }});
    const size_t orders = ends[5], stocks = ends[6];
    cases.push_back({"an order from a house that is gone", [&](std::vector<u8>& f) {
                         std::memcpy(f.data() + orders + L_POOL::HeaderSize + order * sizeof(L_ORDER) +
                                         offsetof(L_ORDER, Source),
                                     &freeHouse, 2);
                     }});
    cases.push_back({"a store of a house that is no storehouse", [&](std::vector<u8>& f) {
                         std::memcpy(f.data() + stocks + L_POOL::HeaderSize + stock * sizeof(L_STOCK) +
                                         offsetof(L_STOCK, House),
                                     &workshop, 2);
                     }});
    cases.push_back({"a session word", [&](std::vector<u8>& f) { word(f, 130, 0x00C0FFEE); }});
    cases.push_back({"a computer player's pointer word", [&](std::vector<u8>& f) { word(f, 852 + 993 + 12, 1); }});
    cases.push_back({"a package's pointer word", [&](std::vector<u8>& f) { word(f, 178 + 56 * 3 + 13, 1); }});
    cases.push_back({"nine players", [&](std::vector<u8>& f) { f[124] = 9; }});
    cases.push_back({"local player 8", [&](std::vector<u8>& f) { f[125] = 8; }});
    cases.push_back({"a goal about player 9", [&](std::vector<u8>& f) {
                         u8* g = f.data() + 852 + 833 + 16 * 9;
                         g[0] = 4;
                         g[9] = 0;
                         g[12] = 9;
                     }});
    cases.push_back({"a computer player without its block",
                     [&](std::vector<u8>& f) { word(f, 852 + 993 * 4 + 4, 1); }});
    cases.push_back({"a message list of 51", [&](std::vector<u8>& f) { word(f, ends[13] + 4, 51); }});

    const GAME_STATE before = State();
    for (const auto& [what, spoil] : cases) {
        std::vector<u8> file = good;
        spoil(file);
        Write("data/save/game007.sav", file);
        testing::internal::CaptureStderr();
        EXPECT_EQ(GLOBAL_GAME_DATA.LoadGame(7), 0u) << what;
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(State() == before) << what;
    }
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
    // The good file loads, and the game goes on from it.
    Write("data/save/game007.sav", good);
    ASSERT_EQ(GLOBAL_GAME_DATA.LoadGame(7), 1u);
    EXPECT_EQ(+lpHOUSEPOOL->GetPtr(house)->FirstResident, idle[0]);
    EXPECT_TRUE(World.RunTo(GLOBAL_GAME_DATA.Tick + 50));
}

// Saved with SaveGame at tick 3000 and loaded into a game built afresh, mission 1 reaches
// tick 6000 as the game that went on from the save; two such runs agree.
TEST(SavedGames, ALoadedMissionGoesOnAsTheOneSaved) {
    std::vector<u8> saved;
    std::string straight[2];
    for (u32 run = 0; run < 2; run++) {
        WorldRunner w(SampleDataRoot());
        ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, 1));
        w.WalkPeriod = 50;
        ASSERT_TRUE(w.RunTo(3000));
        ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(2), 1u);
        if (run == 0) saved = Read("data/save/game002.sav");
        // A load reseeds the generator, on every machine alike.
        ZephraApp::Randomize(666);
        ASSERT_TRUE(w.RunTo(6000));
        straight[run] = WorldRunner::Checksum();
    }
    EXPECT_EQ(straight[1], straight[0]);
    WorldRunner w(SampleDataRoot());
    Write("data/save/game002.sav", saved);
    ASSERT_TRUE(w.BuildGame(GAME_MODE_LOAD, 2));
    w.WalkPeriod = 50;
    EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, 3000u);
    EXPECT_EQ(+GLOBAL_GAME_DATA.MissionNumber, 1);
    ASSERT_TRUE(w.RunTo(6000));
    EXPECT_EQ(WorldRunner::Checksum(), straight[0]);
}

// Mission 1 with house 0 demolished by its owner through the command queue: its animals
// name no house as their home, so the game's save and its automatic save load.
TEST(SavedGames, AMissionWithoutHouse0SavesAndLoads) {
    WorldRunner w(SampleDataRoot());
    ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, 1));
    w.WalkPeriod = 50;
    ASSERT_TRUE(L_HOUSE_InUse(lpHOUSEPOOL->GetPtr(0)));
    u32 animals = 0;
    for (u16 u = 0; u < lpUNITPOOL->Capacity; u++)
        if (lpUNITPOOL->GetPtr(u)->Type != L_UNIT_FREE && !lpUNITPOOL->GetPtr(u)->IsPerson()) animals++;
    ASSERT_GT(animals, 0u);
    const u32 demolished = GLOBAL_GAME_DATA.Tick + 20;
    w.QueueAt(demolished, {lpHOUSEPOOL->GetPtr(0)->Owner, L_COMMAND_DESTROY_HOUSE, 0, 0, 0, 0});
    ASSERT_TRUE(w.RunTo(demolished));
    ASSERT_FALSE(L_HOUSE_InUse(lpHOUSEPOOL->GetPtr(0)));
    ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(2), 1u);
    const std::string saved = WorldRunner::Checksum();
    ASSERT_EQ(GLOBAL_GAME_DATA.LoadGame(2), 1u);
    EXPECT_EQ(WorldRunner::Checksum(), saved);
    // The automatic save, at tick 2520.
    const u32 autoSave = GLOBAL_GAME_SETTINGS.AutoSave;
    GLOBAL_GAME_SETTINGS.AutoSave = 1;
    const bool ran = w.RunTo(2521);
    GLOBAL_GAME_SETTINGS.AutoSave = autoSave;
    ASSERT_TRUE(ran);
    ASSERT_TRUE(Exists("data/save/game009.sav"));
    EXPECT_EQ(GLOBAL_GAME_DATA.LoadGame(9), 1u);
    EXPECT_TRUE(w.RunTo(GLOBAL_GAME_DATA.Tick + 50));
}

// A network game resumed from the host's save at tick t: the world of the save, the first
// exchange at t + 6, the host's computer player.
TEST_F(SaveGames, ANetworkGameResumesWhereItWasSaved) {
    ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(1), 1u);
    std::vector<u8> world;
    int* f = ZephraFile::MemoryOpen(world);
    ASSERT_TRUE(L_GLOBALS_SaveAll(f));
    ZephraFile::FileClose(f);
    GLOBAL_GAME_DATA_STRUCT host = GLOBAL_GAME_DATA;
    std::filesystem::copy_file("data/save/game001.sav", "data/save/temp.sav");
    GLOBAL_GAME_DATA.RemoveAllData();

    LoopbackNet net;
    const ScopedSessionServices loopback(&net);
    Z_MAIN_MULTIPLAYER_DATA = {};
    Z_MAIN_MULTIPLAYER_DATA.SetMapNumber(50);
    for (u8 s : {0, 2}) {
        Z_MAIN_MULTIPLAYER_DATA.Slot[s].SetHuman(1);
        Z_MAIN_MULTIPLAYER_DATA.Slot[s].SetNetworkId(100 + s);
    }
    Z_MAIN_MULTIPLAYER_DATA.Slot[0].SetHost(1);
    {
        ExchangeNode hostNode(net, 0, true, 300);
        std::memcpy((void*)hostNode.Record.Player, (const void*)host.Player, sizeof host.Player);
        World.Os.OnPause = [&](u32) { hostNode.Advance(); };
        // The client's tick waits for the host's total frame by frame.
        World.AfterTick = [&] { hostNode.Advance(); };
        ASSERT_TRUE(World.BuildGame(GAME_MODE_NETWORK, (uintptr_t)net.Join(2, false)));
        EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, 300u);
        EXPECT_EQ(+GLOBAL_GAME_DATA.NextExchangeTick, 306u);
        EXPECT_EQ(+GLOBAL_GAME_DATA.ThisPlayer, 2);
        EXPECT_NE(GLOBAL_GAME_LIVE.ComputerPlayer[1], nullptr);
        std::vector<u8> resumed;
        f = ZephraFile::MemoryOpen(resumed);
        ASSERT_TRUE(L_GLOBALS_SaveAll(f));
        ZephraFile::FileClose(f);
        EXPECT_EQ(resumed, world);
        // Player 2 does not take part in the saved game: it loses at the goals' tick.
        EXPECT_TRUE(World.RunTo(319));
        GLOBAL_GAME_DATA.RemoveAllData();
        World.Os.OnPause = nullptr;
        World.AfterTick = nullptr;
    }
    Z_MAIN_MULTIPLAYER_DATA = {};
}
