// The frame of a running game and the logic tick with its jobs in their fixed order.
#include "core/g_services.h"
#include "core/c_services.h"
#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapmodify.h"
#include "core/l_missile_pool.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/main_display.h"
#include "core/main_game.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/sys_net_exchange.h"
#include "core/x_services.h"
#include "framework/zephra-os.h"

// Set when a network host's game ends while GLOBAL_SERVER_IS_FINISHED is still 0; WorkOnGame then
// keeps the game alive instead of destroying it.
u32 GLOBAL_SERVER_QUIT = 0;
u32 GLOBAL_SERVER_IS_FINISHED = 0;

namespace {

constexpr u8 GAME_TYPE_NETWORK = 2;
constexpr u16 EXCHANGE_ROLE_HOST = 0;
constexpr u32 GOALS_WON = 2;
constexpr u32 GOALS_LOST = 3;
constexpr u8 AUTOSAVE_SLOT = 9;

bool IsNetworkGame() { return GLOBAL_GAME_DATA.GameType == GAME_TYPE_NETWORK; }
bool IsNetworkHost() { return IsNetworkGame() && GLOBAL_GAME_DATA.ExchangeRole == EXCHANGE_ROLE_HOST; }

// A network game's next tick waits for its commands outside the tick, so that the frame
// goes on meanwhile.
bool TickWaits() {
    if (!IsNetworkGame()) return false;
    // The exchange gets the current command pool before Hold, just as WorkOnTick hands it over
    // before Run.
    GLOBAL_NET_EXCHANGE.Queue = lpCOMMANDPOOL;
    return GLOBAL_NET_EXCHANGE.Hold() != 0;
}

}  // namespace

u32 GLOBAL_GAME_DATA_STRUCT::WorkOnTick() {
    lpXSERVICES->UpdateSoundPool();
    lpMAP->ClearChangedWords();
    lpMISSILEPOOL->WorkOnAllMissiles();
    lpUNITPOOL->WorkOnAllUnits();
    lpUNITGROUPPOOL->WorkOnGroups();
    lpHOUSEPOOL->WorkOnAllHouseAnimCounter();
    if (IsNetworkGame()) {
        // A client whose host is gone, or a program closing while it waits, ends here.
        GLOBAL_NET_EXCHANGE.Queue = lpCOMMANDPOOL;
        if (GLOBAL_NET_EXCHANGE.Run()) return GOALS_LOST;
    } else {
        lpCOMMANDPOOL->WorkOnAllCommands();
    }
    // Spreads the slower jobs over ten ticks, so each runs once in ten. Tick 128 ends in 8 and
    // calls CheckForGrowing with 12.
    switch (Tick % 10) {
        case 0:
            lpHOUSEPOOL->WorkOnAllHouses();
            break;
        case 3:
            // Computer players are worked on only outside network games.
            if (!IsNetworkGame()) {
                for (u8 p = 0; p < PlayerAmount && p < GLOBAL_PLAYER_COUNT; p++) {
                    if (C_CENTRAL* c = GLOBAL_ComputerPlayerPresent(p)) lpCSERVICES->WorkOnAI(c);
                }
            }
            break;
        case 5:
            lpUNITPOOL->UpdateOrders();
            break;
        case 8:
            lpMAPMODIFY->CheckForGrowing(Tick / 10);
            break;
        default:
            break;
    }
    lpMAP->AddDisplayFlags();
    // The rest runs at ticks 20, 120, 220 and so on, after the houses' turn in the same tick.
    if (Tick % 100 != 20) return 0;
    lpMAP->Regions->WorkOnRegionChecking();
    lpUNITPOOL->UpdateFoodCounter();
    const u32 goals = WorkOnAllGoals();
    if (goals == GOALS_WON || goals == GOALS_LOST) return goals;
    // Inside the mod 100 = 20 block: every 12600 ticks from tick 2520 on.
    if (Tick % 2520 == 0 && GLOBAL_GAME_SETTINGS.AutoSave && (!IsNetworkGame() || IsNetworkHost()))
        SaveGame(AUTOSAVE_SLOT);
    return 0;
}

// Returns 0 while the game goes on, 2 when it is won, and 1 when it is lost or left; the game is
// already destroyed when the result is not 0.
u32 GLOBAL_GAME_DATA_STRUCT::WorkOnGame() {
    SetZephraDisplay(MAIN_DisplayAll);
    MAIN_UpdateInput();
    const u32 now = ZephraOS::Time();
    FrameClock = now;
    if (now > AnimationTimer + OSTVALE_BOB_SYNC) {
        AnimationStep++;
        Redraw = 1;
        if (lpXSERVICES->UpdateAllColorCycles()) {
            if (const u8* palette = lpXSERVICES->Palette()) SetZephraPalette(palette);
        }
        AnimationTimer = now;
    }
    const u32 minimapHalf = OSTVALE_MAP_SYNC / 2;
    // The timer is stored half an interval ahead, so the halves cancel between redraws. Only a
    // timer set to the plain time, as LoadGame does, fires after half an interval.
    if (now + minimapHalf > MinimapTimer + OSTVALE_MAP_SYNC) {
        MinimapRedraw = 1;
        MinimapTimer = now + minimapHalf;
    }
    const u32 tickHalf = OSTVALE_LOGIC_SYNC / 2;
    // TickWaits is asked only once the tick is due. While it holds, LogicTimer stays put and the
    // next frame asks again. A frame runs one tick at most, and lost time is not made up.
    if (now + tickHalf >= LogicTimer + OSTVALE_LOGIC_SYNC && !TickWaits()) {
        LogicTimer = now + tickHalf;
        Tick++;
        const u32 goals = WorkOnTick();
        if (goals == GOALS_WON || goals == GOALS_LOST) {
            const u32 result = goals == GOALS_WON ? 2 : 1;
            // A host whose server is not finished only raises the quit request and carries on with
            // the frame.
            if (!(IsNetworkHost() && !GLOBAL_SERVER_IS_FINISHED)) {
                MAIN_DestroyGame();
                return result;
            }
            GLOBAL_SERVER_QUIT = 1;
        }
    }
    // A nonzero result keeps the game running; zero means it is being left, and a host again waits
    // for its server before destroying it.
    if (lpGSERVICES->Work()) return 0;
    if (IsNetworkHost() && !GLOBAL_SERVER_IS_FINISHED) {
        GLOBAL_SERVER_QUIT = 1;
        return 0;
    }
    MAIN_DestroyGame();
    return 1;
}
