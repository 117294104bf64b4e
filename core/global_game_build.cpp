// Building and removing a game: everything a running game needs apart from its control
// panel and its set-up, in one fixed order, and the resume of a network game that the
// host saved.
#include <cstdio>
#include <cstring>

#include "core/bob_resource.h"
#include "core/c_services.h"
#include "core/endian_convert.h"
#include "core/g_message_pool.h"
#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_cursor.h"
#include "core/l_globals.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/main_display.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/sys_net_exchange.h"
#include "core/text_lib.h"
#include "core/x_mapelement.h"
#include "core/x_pattern.h"
#include "core/x_services.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "core/z_services.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"

namespace {

constexpr u8 GAME_TYPE_NETWORK = 2;
constexpr u16 EXCHANGE_ROLE_HOST = 0;
constexpr u16 EXCHANGE_ROLE_CLIENT = 2;
// The first exchange waits until six ticks after the start. A resumed game counts from its saved
// tick, so one saved at tick 1000 first exchanges at 1006.
constexpr u32 FIRST_EXCHANGE_TICK = 6;
constexpr u8 PANEL_SELECTION_STORE = 14;
constexpr u32 NO_PACKAGE = 0xFFFFFFFF;
const char* const RESUME_SAVE = "data/save/temp.sav";

// The interface sprites the game cannot do without: the pointer shapes, and the view
// shapes and vision circles that the world reads as rules.
struct SPRITE_RANGE {
    u16 First;
    u16 Last;
};
// Both ends of a range count, so these are 9 + 9 + 25 = 43 sprites. The first range has to cover
// the GLOBAL_MOUSE_BOBS pointer shapes that are fetched without a further test.
constexpr SPRITE_RANGE REQUIRED_SPRITES[] = {{0, 8}, {50, 58}, {411, 435}};

// The font paths of the language record, in the order the game fonts are made.
constexpr u32 FONT_PATH_OF[X_FONT_COUNT] = {0, 1, 5, 2, 3, 4};
constexpr X_FONT FONT_REMOVAL_ORDER[X_FONT_COUNT] = {X_FONT_SMALL, X_FONT_NORMAL, X_FONT_NORMAL_OUTLINE,
                                                     X_FONT_GREY,  X_FONT_METAL,  X_FONT_LARGE};

// Returns 0 so that a caller can report and fail in one return statement. The name is printed
// before the reason: Failed("is missing", RESUME_SAVE) ends in "data/save/temp.sav is missing".
u32 Failed(const char* what, const char* name) {
    std::fprintf(stderr, "ostvale: the game cannot be built: %s %s\n", name, what);
    return 0;
}

// For objects whose Destruct must run before delete. The pointer is taken by reference and nulled,
// so objects that a failed build never made, or that are already gone, are passed over.
template <class T>
void Delete(T*& p) {
    if (!p) return;
    p->Destruct();
    delete p;
    p = nullptr;
}

void LoadTable(const char* path, u32 (*load)(int*)) {
    // A missing table leaves the one held.
    int* file = ZephraFile::FileOpen(path, ZEPFILE_READ);
    if (!file) return;
    load(file);
    ZephraFile::FileClose(file);
}

u32 LoadInterfaceSprites() {
    const char* path = OstvalePrefs.GuiResPath;
    int* file = ZephraFile::FileOpen(path, ZEPFILE_READ);
    if (!file) return Failed("is missing", path);
    // Stored in the global before anything is checked: when a later step here fails, RemoveAllData
    // still finds the object and frees it.
    lpGUIBOBRESOURCE = new BOB_RESOURCE();
    u32 ok = lpGUIBOBRESOURCE->ReadfromFile(file);
    ZephraFile::FileClose(file);
    // ok stops both loops at the first sprite that is absent, and after a failed read no sprite is
    // looked up at all.
    for (const SPRITE_RANGE& range : REQUIRED_SPRITES)
        for (u32 id = range.First; ok && id <= range.Last; id++) ok = lpGUIBOBRESOURCE->GetBob(id) != nullptr;
    if (!ok) return Failed("lacks the pointer shapes or the view shapes", path);
    // These pointers are borrowed from the resource and must not be freed on their own.
    for (u32 i = 0; i < GLOBAL_MOUSE_BOBS; i++) lpMOUSE_BOB[i] = lpGUIBOBRESOURCE->GetBob(i);
    lpXSERVICES->SetMouseBob(lpMOUSE_BOB[0]);
    return 1;
}

// The minimap, the views and the walker follow a new world.
void FollowNewMap() {
    lpXSERVICES->SetNewMap();
    lpXSERVICES->SetCursorSize(MAP_DISPLAY_WIDTH, MAP_DISPLAY_HEIGHT);
    lpMAPCURSOR->SetNewMap();
    lpXSERVICES->SetMapDisplayRedraw();
    lpXSERVICES->DrawAllLines();
    lpGSERVICES->SetNewSize();
}

// The host's saved game of a resumed network game: from its state record only the tick,
// the players, their count and the view are taken; then its computer players and world.
u32 ResumeSavedGame(GLOBAL_GAME_DATA_STRUCT& game, u8 local, int* file) {
    GLOBAL_GAME_DATA_STRUCT saved;
    if (ZephraFile::FileRead(file, &saved, sizeof saved, 0) != (s32)sizeof saved)
        return Failed("is too short", RESUME_SAVE);
    // The conversion has to come before the check and the copies below, which read the fields as
    // native numbers.
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&saved);
    if (!saved.PlayersAndGoalsValid()) return Failed("holds a player count or goals out of range", RESUME_SAVE);
    game.Tick = saved.Tick;
    game.NextExchangeTick = FIRST_EXCHANGE_TICK + saved.Tick;
    // Copies all eight player records, and with them whether each is a computer player, which the
    // loop below needs to know what the file holds next.
    std::memcpy((void*)game.Player, (const void*)saved.Player, sizeof game.Player);
    game.ClearPointerSlots();
    game.PlayerAmount = saved.PlayerAmount;
    // The number comes from the lobby, because the saved record names the player of the machine
    // that saved it.
    game.SetThisPlayer(local);
    for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
        if (!game.Player[p].Computer) continue;
        // The file holds data for computer players only, in slot order and ahead of the world, so
        // skipping or reordering one would put the reads that follow out of step. Without the
        // computer players' services the resume fails here.
        GLOBAL_GAME_LIVE.ComputerPlayer[p] = lpCSERVICES ? lpCSERVICES->Load(file, p) : nullptr;
        if (!GLOBAL_GAME_LIVE.ComputerPlayer[p]) return Failed("holds a damaged computer player", RESUME_SAVE);
    }
    if (!L_GLOBALS_LoadAll(file)) return Failed("holds a damaged world", RESUME_SAVE);
    lpXSERVICES->SetNewMap();
    lpMAPCURSOR->SetNewMap();
    lpXSERVICES->SetCursorPosition(saved.ViewX, saved.ViewY);
    lpCURSOR->SetNewValues(lpMAP->Width, lpMAP->Height);
    lpXSERVICES->SetCursorSize(MAP_DISPLAY_WIDTH, MAP_DISPLAY_HEIGHT);
    lpXSERVICES->SetMapDisplayRedraw();
    lpXSERVICES->DrawAllLines();
    lpGSERVICES->SetNewSize();
    return 1;
}

// No thread is started: the exchange runs in the frame; only its flag is kept.
u32 CreateNetworkThread(GLOBAL_GAME_DATA_STRUCT& game) {
    game.NetworkThread = 1;
    return 1;
}

void RemoveNetworkThread(GLOBAL_GAME_DATA_STRUCT& game) { game.NetworkThread = 0; }

u32 StartNetworkGame(GLOBAL_GAME_DATA_STRUCT& game) {
    game.NextExchangeTick = FIRST_EXCHANGE_TICK;
    SYS_NET_DPLAY* session = GLOBAL_GAME_LIVE.Session;
    if (!session) return Failed("is not there", "the network session");
    // Asked for in new games too, although only a resumed game uses the number: 255 means that the
    // lobby has no player for this machine, and the build stops.
    const u8 local = Z_MAIN_MULTIPLAYER_DATA.GetPlayerFromID(lpZSERVICES->GetOwnPlayerId(session));
    if (local == 255) return Failed("holds no player of this machine", "the lobby");
    // Map numbers from Z_MAIN_FIRST_SAVED_GAME upwards stand for a saved game. Its world then
    // replaces the one InitAllData has just made.
    if (Z_MAIN_MULTIPLAYER_DATA.MapNumber() >= Z_MAIN_FIRST_SAVED_GAME) {
        int* file = ZephraFile::FileOpen(RESUME_SAVE, ZEPFILE_READ);
        if (!file) return Failed("is missing", RESUME_SAVE);
        const u32 ok = ResumeSavedGame(game, local, file);
        ZephraFile::FileClose(file);
        if (!ok) return 0;
    }
    game.SendNext = game.TotalReady = game.TimeOut = 0;
    game.NetWordA = game.NetWordB = game.NetWordC = game.NetTickWord = 0;
    game.PackageNumber = 1;
    // Host and client start differently: the host with SendNext 0 and the players' exchange words
    // cleared, since a resumed record brings old ones along, the client with SendNext 1.
    if (lpZSERVICES->IsHost(session)) {
        game.ExchangeRole = EXCHANGE_ROLE_HOST;
        for (u32 p = 0; p < Z_MAIN_MULTIPLAYER_SLOTS; p++) game.Player[p].ExchangeWord = 0;
    } else {
        game.SendNext = 1;
        game.ExchangeRole = EXCHANGE_ROLE_CLIENT;
    }
    if (!CreateNetworkThread(game)) return Failed("cannot be started", "the network exchange");
    GLOBAL_StartNetExchange();
    lpMESSAGEPOOL->AddMessage(lpGSERVICES->GetString(GT_NETWORK_MESSAGE_ALLIANCES), G_MESSAGE_ALLIANCES);
    lpMESSAGEPOOL->AddMessage(lpGSERVICES->GetString(GT_NETWORK_MESSAGE_WRITE), G_MESSAGE_CHAT_WRITE);
    lpGSERVICES->RefreshAllMessages();
    return 1;
}

}  // namespace

u32 GLOBAL_GAME_DATA_STRUCT::InitAllData(u8 mode, uintptr_t parameter) {
    GLOBAL_PLAYER_IRRATION.Init();
    // Forgets the pointers of an earlier game without freeing them, so that game must have gone
    // through RemoveAllData first. It also has to precede the session and pattern assignments
    // below, which it would wipe.
    ClearAllData();
    GLOBAL_SERVER_IS_FINISHED = 0;
    GLOBAL_SERVER_QUIT = 0;
    GameType = mode;
    if (mode == GAME_MODE_MISSION) MissionNumber = (u8)parameter;
    if (mode == GAME_MODE_NETWORK) {
        MissionNumber = (u8)(Z_MAIN_MULTIPLAYER_DATA.MapNumber() + 1);
        GLOBAL_GAME_LIVE.Session = reinterpret_cast<SYS_NET_DPLAY*>(parameter);
    }
    StoreSelection = PANEL_SELECTION_STORE;
    Tick = 0;
    SchoolSelection = 0;
    lpXSERVICES->CreateDisplay(GLOBAL_GAME_SETTINGS.Palette);
    LoadTable("data/defines/mapelem.dat", X_MAPELEMENT_LOAD);
    lpPATTERN = new X_PATTERN();
    lpPATTERN->Construct();
    // The lambda captures nothing, so it converts to the plain function pointer LoadTable takes.
    // It reaches the pattern through the global, which must be set by now.
    LoadTable("data/defines/pattern.dat", [](int* file) { return lpPATTERN->Load(file); });
    char path[64];
    ZephraString::StringPrint(path, sizeof path, "data/misc/text.%s", OstvalePrefs.LanguageCode);
    lpNAME_LIBRARY = new TEXT_LIB(path);
    if (!LoadInterfaceSprites()) return 0;
    if (!L_GLOBALS_InitAll(nullptr)) return Failed("cannot be made", "the world");
    SYS_RECT area;
    area.Assign(12, 13, 128, 128);
    lpXSERVICES->CreateMapOverview(area);
    lpXSERVICES->SetCursorSize(MAP_DISPLAY_WIDTH, MAP_DISPLAY_HEIGHT);
    // Read back after the size was set, so that the map and sprite displays get the view's
    // resulting width and height.
    const X_VIEW_CURSOR view = lpXSERVICES->GetCursor();
    area.Assign(MAPDISPLAY_X, MAPDISPLAY_Y, view.Width, view.Height);
    lpXSERVICES->CreateMapDisplay(area);
    lpXSERVICES->CreateBobDisplay(area);
    // The path order differs from the font order: font 2 takes path 5, and fonts 3, 4 and 5 take
    // paths 2, 3 and 4.
    for (u32 font = 0; font < X_FONT_COUNT; font++)
        lpXSERVICES->CreateFont((X_FONT)font, OstvalePrefs.FontPath[FONT_PATH_OF[font]]);
    area.Assign(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    lpGSERVICES->CreateDesktop(area);
    lpGSERVICES->CreateGameHandler();
    lpMESSAGEPOOL = new G_MESSAGE_POOL();
    lpMESSAGEPOOL->Construct(G_MESSAGE_POOL_CAPACITY);
    if (const u8* palette = lpXSERVICES->Palette()) SetZephraPalette(palette);
    MAIN_UpdateInput();
    lpGSERVICES->RefreshAllMessages();
    // Comes after the displays, the desktop and the message list, because the resume redraws the
    // map and the start posts two messages.
    if (GameType == GAME_TYPE_NETWORK && !StartNetworkGame(*this)) return 0;
    GLOBAL_GAME_SETTINGS.SetVolumes();
    // ClearAllData leaves these counters alone, so a new game resets them here.
    for (u16& counter : ResultCounter) counter = 0;
    return 1;
}

// Also clears up after an InitAllData that stopped halfway, which is why the owned pointers are
// tested before they are released.
void GLOBAL_GAME_DATA_STRUCT::RemoveAllData() {
    RemoveNetworkThread(*this);
    GLOBAL_NET_EXCHANGE.Clear();
    // The exchange lets go of the session before it is deleted, so that it keeps no pointer to a
    // dead object.
    GLOBAL_NET_EXCHANGE.Session = nullptr;
    if (GLOBAL_GAME_LIVE.Session) {
        lpZSERVICES->DeleteSession(GLOBAL_GAME_LIVE.Session);
        GLOBAL_GAME_LIVE.Session = nullptr;
    }
    for (u32 i = 0; i < GLOBAL_PACKAGE_SLOTS; i++) {
        if (Package[i].Type == NO_PACKAGE || !GLOBAL_GAME_LIVE.PackageData[i]) continue;
        ZephraMemory::FreeMemory(GLOBAL_GAME_LIVE.PackageData[i]);
        GLOBAL_GAME_LIVE.PackageData[i] = nullptr;
    }
    lpXSERVICES->DeleteDisplay();
    // The pointer shapes in lpMOUSE_BOB belong to this resource and stay set until ClearAllData
    // below; nothing in between may use them.
    Delete(lpGUIBOBRESOURCE);
    for (X_FONT font : FONT_REMOVAL_ORDER) lpXSERVICES->DeleteFont(font);
    Delete(lpNAME_LIBRARY);
    Delete(lpMESSAGEPOOL);
    lpGSERVICES->DeleteDesktop();
    L_GLOBALS_DestructAll();
    lpGSERVICES->DeleteGameHandler();
    lpXSERVICES->DeleteMapOverview();
    lpXSERVICES->DeleteMapDisplay();
    lpXSERVICES->DeleteBobDisplay();
    Delete(lpPATTERN);
    for (C_CENTRAL*& computer : GLOBAL_GAME_LIVE.ComputerPlayer) {
        if (computer) lpCSERVICES->Delete(computer);
        computer = nullptr;
    }
    // Must stay last: it nulls the pointers that the steps above need to find what they release.
    ClearAllData();
}

// The old world goes before the new one is made, so a failure cannot fall back on it. The displays
// follow only once the new world stands.
u32 GLOBAL_GAME_DATA_STRUCT::LoadNewMap(char* name) {
    L_GLOBALS_DeleteGameData();
    if (!L_GLOBALS_InitAll(name)) return Failed("cannot be made into a world", name);
    FollowNewMap();
    return 1;
}
