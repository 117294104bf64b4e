// Save games: the state record, a block per computer player, the world and the message
// list, one after the other. A save is made only of a world that the load would take,
// written beside the slot's file and put in its place only once written whole; a load
// reads the whole file into a world of its own and replaces the running game only when
// every block read and the blocks agree.
#include <cstdio>
#include <cstring>

#include "core/c_services.h"
#include "core/endian_convert.h"
#include "core/g_message_pool.h"
#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/l_globals.h"
#include "core/l_mapcursor.h"
#include "core/main_display.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/x_services.h"
#include "framework/zephra-app.h"
#include "framework/zephra-file.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"

namespace {

constexpr u8 GAME_TYPE_MISSION = 0;
constexpr u8 GAME_TYPE_NETWORK = 2;
const char* const SAVE_FOLDER = "data/save";
constexpr u32 NAME_SIZE = 64;

void SlotName(char (&name)[NAME_SIZE], u16 slot, bool network) {
    ZephraString::StringPrint(name, NAME_SIZE, network ? "data/save/gamem%3.3u.sav" : "data/save/game%3.3u.sav",
                              (u32)slot);
}

// Pointers are never written into the record, so a file with a word set there is not a save.
bool PointerSlotsEmpty(const GLOBAL_GAME_DATA_STRUCT& r) {
    if (r.SessionSlot) return false;
    for (const SYS_NET_PACKAGE_HEADER& package : r.Package)
        if (package.DataSlot) return false;
    for (const GLOBAL_PLAYER_DATA_STRUCT& player : r.Player)
        if (player.ComputerPlayerSlot) return false;
    return true;
}

u32 WriteGame(int* file, const GLOBAL_GAME_DATA_STRUCT& game) {
    GLOBAL_GAME_DATA_STRUCT stored = game;
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&stored);
    u32 ok = ZephraFile::FileWrite(file, &stored, sizeof stored) == (s32)sizeof stored;
    for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
        if (!game.Player[p].Computer) continue;
        // A reader expects a block for every computer flag set.
        C_CENTRAL* computer = GLOBAL_GAME_LIVE.ComputerPlayer[p];
        ok &= computer && lpCSERVICES->Save(computer, file);
    }
    ok &= L_GLOBALS_SaveAll(file);
    ok &= lpMESSAGEPOOL && lpMESSAGEPOOL->Save(file);
    return ok;
}

// A saved game read whole beside the running one; what was not taken over is removed
// with it, and the running world is put back in place.
class SAVED_GAME {
public:
    GLOBAL_GAME_DATA_STRUCT Record = {};
    C_CENTRAL* Computer[GLOBAL_PLAYER_COUNT] = {};
    G_MESSAGE_POOL* Messages = nullptr;
    L_GLOBALS_WORLD Running;  // the running world while the saved one is read
    bool Apart = false;       // the saved world is in place of the running one
    bool Read = false;

    SAVED_GAME() = default;
    SAVED_GAME(const SAVED_GAME&) = delete;
    SAVED_GAME& operator=(const SAVED_GAME&) = delete;
    ~SAVED_GAME() {
        for (C_CENTRAL* c : Computer)
            if (c) lpCSERVICES->Delete(c);
        delete Messages;
        if (!Apart || Read) return;
        L_GLOBALS_DestructAll();
        Running.Swap();
    }

    bool ReadFrom(int* file) {
        if (ZephraFile::FileRead(file, &Record, sizeof Record, 0) != (s32)sizeof Record) return false;
        EndianConvert_GLOBAL_GAME_DATA_STRUCT(&Record);
        if (!PointerSlotsEmpty(Record) || !Record.PlayersAndGoalsValid() || Record.ThisPlayer >= GLOBAL_PLAYER_COUNT)
            return false;
        for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++)
            if (Record.Player[p].Computer && !(Computer[p] = lpCSERVICES ? lpCSERVICES->Load(file, p) : nullptr)) return false;
        Running.Swap();
        Apart = true;
        if (!L_GLOBALS_InitAll(nullptr) || !L_GLOBALS_LoadAll(file)) return false;
        Messages = new G_MESSAGE_POOL();
        return Messages->Load(file);
    }

    // The saved game becomes the running one; the session and the package slots of the
    // running game stay.
    void TakeOver(GLOBAL_GAME_DATA_STRUCT& game) {
        Read = true;
        std::memcpy((void*)Record.Package, (const void*)game.Package, sizeof Record.Package);
        std::memcpy((void*)&game, (const void*)&Record, sizeof game);
        game.ClearPointerSlots();
        for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
            C_CENTRAL*& live = GLOBAL_GAME_LIVE.ComputerPlayer[p];
            if (live) lpCSERVICES->Delete(live);
            live = Computer[p];
            Computer[p] = nullptr;
        }
        delete lpMESSAGEPOOL;
        lpMESSAGEPOOL = Messages;
        Messages = nullptr;
    }
};

}  // namespace

u32 GLOBAL_GAME_DATA_STRUCT::SaveGame(u16 slot) {
    char name[NAME_SIZE], part[NAME_SIZE + 8];
    SlotName(name, slot, GameType == GAME_TYPE_NETWORK);
    // A world whose pools disagree would be refused by the load: it is not written.
    if (const char* broken = L_GLOBALS_BrokenLink()) {
        ZephraApp::Abort("SaveGame: %s not written at tick %u: the world does not hold together: %s", name, Tick,
                         broken);
        return 0;
    }
    ZephraString::StringPrint(part, sizeof part, "%s.part", name);
    // The folder may be missing; when it cannot be made the file does not open.
    if (!ZephraFile::FileExists(SAVE_FOLDER, 0)) ZephraFile::MakeDir(SAVE_FOLDER);
    int* file = ZephraFile::FileOpen(part, ZEPFILE_WRITE);
    if (!file) return 0;
    const X_VIEW_CURSOR view = lpXSERVICES->GetCursor();
    ViewX = (u8)view.X;
    ViewY = (u8)view.Y;
    u32 ok = WriteGame(file, *this);
    ok &= ZephraFile::FileClose(file);
    ok = ok && ZephraFile::FileRename(part, name);
    if (!ok) ZephraFile::FileDelete(part);
    return ok;
}

u32 GLOBAL_GAME_DATA_STRUCT::LoadGame(u16 slot) {
    char name[NAME_SIZE];
    SlotName(name, slot, false);
    int* file = ZephraFile::FileOpen(name, ZEPFILE_READ);
    if (!file) return 0;
    // Making the saved world reseeds the generator; a refused file leaves it as it was.
    ZephraApp::RandomPush();
    u32 read = 0;
    {
        SAVED_GAME saved;
        read = saved.ReadFrom(file);
        if (read) saved.TakeOver(*this);
    }
    ZephraFile::FileClose(file);
    if (!read) {
        ZephraApp::RandomPop();
        std::fprintf(stderr, "ostvale: %s cannot be loaded\n", name);
        return 0;
    }
    const ZepRandom loaded = ZephraApp::Random;
    ZephraApp::RandomPop();
    ZephraApp::Random = loaded;

    GameType = GAME_TYPE_MISSION;
    LoadClock = AnimationTimer = LogicTimer = MinimapTimer = ZephraOS::Time();
    lpGSERVICES->RefreshAllMessages();
    lpGSERVICES->SetCornerRedraw();
    GLOBAL_PLAYER_IRRATION.Init();
    lpXSERVICES->SetNewMap();
    lpMAPCURSOR->SetNewMap();
    lpXSERVICES->SetCursorPosition(ViewX, ViewY);
    lpXSERVICES->SetCursorSize(MAP_DISPLAY_WIDTH, MAP_DISPLAY_HEIGHT);
    lpXSERVICES->SetMapDisplayRedraw();
    lpXSERVICES->DrawAllLines();
    lpGSERVICES->SetNewSize();
    lpGSERVICES->SetNewPlayer(ThisPlayer);
    lpGSERVICES->DeleteGameHandler();
    lpGSERVICES->CreateGameHandler();
    lpXSERVICES->ChangeGamma(GLOBAL_GAME_SETTINGS.Palette);
    lpXSERVICES->UpdatePlayerRemap();
    if (const u8* palette = lpXSERVICES->Palette()) SetZephraPalette(palette);
    return 1;
}
