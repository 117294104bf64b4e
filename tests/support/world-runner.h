// A whole world run headless for tests and benchmarks: the world built from the sample
// map and definitions, or a whole game built by the game's own start from a mission of
// the sample data; houses and units placed, commands queued for given ticks, and frames
// of the running game on the virtual clock, one tick each, through the real frame and
// tick order. The checksum is the world's digest.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/bob_resource.h"
#include "core/c_services.h"
#include "core/g_message_pool.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_command_pool.h"
#include "core/l_cursor.h"
#include "core/l_globals.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"
#include "core/l_unit.h"
#include "core/main_game.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/x_mapelement.h"
#include "core/x_pattern.h"
#include "framework/platform-headless.h"
#include "framework/zephra-app.h"
#include "framework/zephra-file.h"
#include "framework/zephra-os.h"
#include "tests/support/display-recorder.h"
#include "tests/support/interface-recorder.h"
#include "tests/support/world-check.h"

class WorldRunner {
public:
    static constexpr u16 Speed = 40;

    // root holds "data/..." of the sample set. The runner works in a folder of its own
    // whose "data/" reaches the set's files and folders, with an empty "data/save/".
    explicit WorldRunner(const std::string& root) {
        static std::atomic<u32> serial{0};
        OldDir = std::filesystem::current_path();
        Scratch = std::filesystem::temp_directory_path() /
                  ("ostvale-world-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
        // A folder of this name is left from a finished process that had this one's id.
        std::filesystem::remove_all(Scratch);
        std::filesystem::create_directories(Scratch / "data" / "save");
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(root) / "data"))
            if (entry.path().filename() != "save")
                std::filesystem::create_symlink(entry.path(), Scratch / "data" / entry.path().filename());
        std::filesystem::current_path(Scratch);
        OldOS = ZephraOS::OS;
        ZephraOS::OS = &Os;
        OldPattern = lpPATTERN;
        OldElements.assign(X_MAPELEMENTS, X_MAPELEMENTS + X_MAPELEMENT_COUNT);
        OldSpeed = OSTVALE_FPS;
        SetGameSpeed(Speed);
        // The game runs inside a running program, whatever a program before it left.
        OldContinue = ZephraApp::AppContinue;
        ZephraApp::AppContinue = 1;
    }
    ~WorldRunner() {
        GLOBAL_GAME_DATA.RemoveAllData();
        // The next user of the state record finds it as a program starts it.
        std::memset((void*)&GLOBAL_GAME_DATA, 0, sizeof(GLOBAL_GAME_DATA));
        InterfaceRecord = {};
        DISPLAY_RECORDER::Reset();
        L_HOUSE_DESCRIPTION_RESET();
        std::copy(OldElements.begin(), OldElements.end(), X_MAPELEMENTS);
        lpPATTERN = OldPattern;
        ZephraOS::OS = OldOS;
        SetGameSpeed(OldSpeed);
        ZephraApp::AppContinue = OldContinue;
        std::filesystem::current_path(OldDir);
        std::filesystem::remove_all(Scratch);
    }
    WorldRunner(const WorldRunner&) = delete;
    WorldRunner& operator=(const WorldRunner&) = delete;

    // A new world on the sample map with two human players taking part, the game's
    // tables and a message list; false when something of it could not be had. It runs
    // until a test ends it: player 0 has a required goal that is never met.
    bool Build() {
        // What a world built before left goes first, as a game is removed before the next.
        GLOBAL_GAME_DATA.RemoveAllData();
        // The state record as a new game starts it.
        std::memset((void*)&GLOBAL_GAME_DATA, 0, sizeof(GLOBAL_GAME_DATA));
        GLOBAL_GAME_DATA.ClearAllData();
        GLOBAL_GAME_DATA.PlayerAmount = 2;
        GLOBAL_GAME_DATA.Player[0].TakesPart = GLOBAL_GAME_DATA.Player[1].TakesPart = 1;
        GLOBAL_PLAYER_MISSION_STRUCT never = {};
        never.Type = 2;
        never.Required = 1;
        never.Tick = 0xFFFFFFFF;
        GLOBAL_GAME_DATA.Player[0].AddNewMissionGoal(&never);
        lpMESSAGEPOOL = new G_MESSAGE_POOL();
        lpMESSAGEPOOL->Construct(G_MESSAGE_POOL_CAPACITY);
        if (!LoadTables() || !L_GLOBALS_InitAll(nullptr)) return false;
        int* f = ZephraFile::FileOpen("data/maps/sample.map", ZEPFILE_READ);
        if (!f) return false;
        u32 ok = lpMAP->ReadfromFile(f);
        ZephraFile::FileClose(f);
        if (!ok) return false;
        lpCURSOR->SetNewValues(lpMAP->Width, lpMAP->Height);
        return true;
    }

    // Build on a flat meadow of size x size tiles in place of the sample map.
    bool BuildFlat(u32 size) {
        if (!Build()) return false;
        lpMAP->Construct(size, size, 10);
        if (!lpMAP->Tiles) return false;
        lpMAP->UpdateAll();
        lpCURSOR->SetNewValues(lpMAP->Width, lpMAP->Height);
        return true;
    }

    // A game built as the front end's choice starts one (mode and parameter as
    // MAIN_InitializeGame takes them: 0 and the mission number for a mission), with the
    // archives, texts and sprites of the sample set; false when it cannot be built.
    bool BuildGame(u8 mode, uintptr_t param) {
        GLOBAL_GAME_DATA.RemoveAllData();
        std::memset((void*)&GLOBAL_GAME_DATA, 0, sizeof(GLOBAL_GAME_DATA));
        MAIN_SetScreenLayout();
        OstvalePrefs.SetLanguage();
        return MAIN_InitializeGame(mode, param);
    }

    // Places up to `perType` finished houses of every type for the player on free
    // ground, scanning from (startX, startY); the number placed.
    u32 PlaceHouses(u8 player, u32 perType, u8 startX = 6, u8 startY = 6) {
        u32 placed = 0;
        for (u8 type = 0; type < L_HOUSE_TYPE_COUNT; type++) {
            u32 n = 0;
            for (u32 y = startY; y + 6 < lpMAP->Height && n < perType; y += 3) {
                for (u32 x = startX; x + 6 < lpMAP->Width && n < perType; x += 3) {
                    if (!SiteFree(type, (u8)x, (u8)y)) continue;
                    if (lpHOUSEPOOL->AddFinishedHouse((u8)x, (u8)y, type, player) == L_HOUSE_NONE) continue;
                    n++;
                }
            }
            placed += n;
        }
        return placed;
    }

    // One finished house of the type for the player on the first free site scanned
    // from (startX, startY); its index, or 0xFFFF.
    u16 PlaceHouse(u8 type, u8 player, u8 startX = 6, u8 startY = 6) {
        for (u32 y = startY; y + 6 < lpMAP->Height; y += 3)
            for (u32 x = startX; x + 6 < lpMAP->Width; x += 3)
                if (SiteFree(type, (u8)x, (u8)y)) return lpHOUSEPOOL->AddFinishedHouse((u8)x, (u8)y, type, player);
        return L_HOUSE_NONE;
    }

    // Places units of the given types in turn on free walkable tiles; the number placed.
    u32 PlaceUnits(u8 player, u32 count, const std::vector<u8>& types) {
        u32 placed = 0;
        for (u32 i = 0; i < lpMAP->Width * lpMAP->Height && placed < count; i += 7) {
            const u8 x = (u8)(i % lpMAP->Width), y = (u8)(i / lpMAP->Width);
            if (!lpMAP->CheckValidPosition(x, y)) continue;
            if (!FreeGround(lpMAP->GetMapPos(x, y))) continue;
            if (lpUNITPOOL->AddUnit(types[placed % types.size()], player, x, y) != L_UNIT_NONE) placed++;
        }
        return placed;
    }

    // A command queued just before the given tick runs, as the desktop queues it in the
    // frame before.
    void QueueAt(u32 tick, L_COMMAND_POOL_COMMANDO command) { Commands.emplace(tick, command); }

    // Frames until the tick counter reaches `tick`; false when the game ended, or when
    // CheckEachTick is set and the world's records disagree after a tick (Broken says
    // how). Before every tick t with t mod WalkPeriod = 1 each idle person is sent to a
    // tile picked by the game's generator, so that the units keep walking.
    bool RunTo(u32 tick) {
        while (GLOBAL_GAME_DATA.Tick < tick) {
            if (WalkPeriod && GLOBAL_GAME_DATA.Tick % WalkPeriod == 0) SendIdleWalking();
            auto [first, last] = Commands.equal_range(GLOBAL_GAME_DATA.Tick + 1);
            for (auto c = first; c != last; ++c) {
                const L_COMMAND_POOL_COMMANDO& k = c->second;
                lpCOMMANDPOOL->AddNewCommand(k.Player, k.Code, k.P1, k.P2, k.P3, k.P4);
            }
            Os.Advance(OSTVALE_LOGIC_SYNC);
            if ((Ended = GLOBAL_GAME_DATA.WorkOnGame()) != 0) return false;
            if (AfterTick) AfterTick();
            if (CheckEachTick && !(Broken = WorldDisagreement()).empty()) {
                Broken += " after tick " + std::to_string(GLOBAL_GAME_DATA.Tick);
                return false;
            }
        }
        return true;
    }

    // The state record, the computer players' blocks and the world block, as a save game
    // holds them.
    bool Save(const std::string& name) {
        const std::string path = (Scratch / name).string();
        int* f = ZephraFile::FileOpen(path.c_str(), ZEPFILE_WRITE);
        if (!f) return false;
        bool ok = ZephraFile::FileWrite(f, &GLOBAL_GAME_DATA, sizeof(GLOBAL_GAME_DATA)) == sizeof(GLOBAL_GAME_DATA);
        for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++)
            if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(p)) ok &= lpCSERVICES->Save(computer, f) == 1;
        ok &= L_GLOBALS_SaveAll(f) == 1;
        return ZephraFile::FileClose(f) && ok;
    }

    // A new world filled from a save; the timers start at the clock of loading.
    bool Load(const std::string& name) {
        L_GLOBALS_DestructAll();
        if (!L_GLOBALS_InitAll(nullptr)) return false;
        const std::string path = (Scratch / name).string();
        int* f = ZephraFile::FileOpen(path.c_str(), ZEPFILE_READ);
        if (!f) return false;
        bool ok = ZephraFile::FileRead(f, &GLOBAL_GAME_DATA, sizeof(GLOBAL_GAME_DATA), 0) == sizeof(GLOBAL_GAME_DATA);
        for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
            C_CENTRAL*& computer = GLOBAL_GAME_LIVE.ComputerPlayer[p];
            if (computer) lpCSERVICES->Delete(computer);
            computer = nullptr;
            if (!ok || !GLOBAL_GAME_DATA.Player[p].Computer) continue;
            computer = lpCSERVICES ? lpCSERVICES->Load(f, p) : nullptr;
            ok = computer != nullptr;
        }
        ok = ok && L_GLOBALS_LoadAll(f) == 1;
        ZephraFile::FileClose(f);
        GLOBAL_GAME_DATA.AnimationTimer = GLOBAL_GAME_DATA.LogicTimer = GLOBAL_GAME_DATA.MinimapTimer = Os.Now;
        return ok;
    }

    std::vector<u8> FileBytes(const std::string& name) const {
        std::vector<u8> bytes(std::filesystem::file_size(Scratch / name));
        FILE* f = std::fopen((Scratch / name).c_str(), "rb");
        if (!f) return {};
        size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        bytes.resize(n);
        return bytes;
    }

    // The world's checksum as hex text; empty when it could not be made.
    static std::string Checksum() {
        u64 checksum = 0;
        if (!L_GLOBALS_Checksum(checksum)) return {};
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", (unsigned long long)checksum);
        return text;
    }

    // Walkable, without a house or a unit.
    static bool FreeGround(const L_MAPPOS* t) {
        return (t->BuildFlags & L_MAPPOS_BUILD_WALKABLE) && !t->IsBuilding() && t->Unit == L_MAPPOS_NO_OBJECT;
    }

    // The plan's footprint and the ring around it on walkable ground without houses
    // or units, inside the usable map.
    static bool SiteFree(u8 type, u8 x, u8 y) {
        const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[type];
        for (s32 r = 0; r < 10; r++) {
            for (s32 c = 0; c < 10; c++) {
                if (!(d.Plan[r][c] & (L_HOUSE_PLAN_FOOTPRINT | L_HOUSE_PLAN_SURROUNDING))) continue;
                const s32 tx = x + c - 5, ty = y + r - 5;
                if (!lpMAP->CheckValidLongPosition(tx, ty)) return false;
                if (!FreeGround(lpMAP->GetMapPos(tx, ty))) return false;
            }
        }
        return true;
    }

    HeadlessOS Os;
    std::filesystem::path Scratch;
    u32 WalkPeriod = 0;
    // Looks at the world after every tick that RunTo runs; it must change nothing.
    std::function<void()> AfterTick;
    bool CheckEachTick = true;
    std::string Broken;
    // How the last tick that RunTo ran ended the game: 0 it goes on, 2 won, 1 lost or left
    // (the world is removed then).
    u32 Ended = 0;

private:
    void SendIdleWalking() {
        for (u32 i = 0; i < lpUNITPOOL->Capacity; i++) {
            L_UNIT* u = (L_UNIT*)lpUNITPOOL->GetElementPtr(i);
            if (!lpUNITPOOL->InUse(u) || !u->IsPerson() || u->Command != L_UNIT_COMMAND_IDLE) continue;
            const u8 x = (u8)ZephraApp::RandomValue(lpMAP->Width - 1);
            const u8 y = (u8)ZephraApp::RandomValue(lpMAP->Height - 1);
            u->Goto(x, y, 1, 0);
        }
    }

    // The terrain and map-element tables, as the game reads them before its world, and
    // the interface sprites.
    bool LoadTables() {
        // The game's own, which the game removes with its world.
        lpPATTERN = new X_PATTERN();
        lpPATTERN->Construct();
        // The interface sprites with the shapes the world reads, when the data holds them.
        if (int* f = ZephraFile::FileOpen("data/gfx/res/guih.rx", ZEPFILE_READ)) {
            lpGUIBOBRESOURCE = new BOB_RESOURCE();
            lpGUIBOBRESOURCE->ReadfromFile(f);
            ZephraFile::FileClose(f);
        }
        return L_GLOBALS_LoadDefinition("data/defines/pattern.dat",
                                        [](int* f) -> u32 { return lpPATTERN->Load(f) == X_PATTERN_FILE_SIZE; }) &&
               L_GLOBALS_LoadDefinition("data/defines/mapelem.dat", X_MAPELEMENT_LOAD);
    }

    std::filesystem::path OldDir;
    OSGeneric* OldOS = nullptr;
    X_PATTERN* OldPattern = nullptr;
    std::vector<X_MAPELEMENT_STRUCT> OldElements;
    u16 OldSpeed = 0;
    s32 OldContinue = 1;
    std::multimap<u32, L_COMMAND_POOL_COMMANDO> Commands;
};
