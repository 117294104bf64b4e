// One machine of a network game for the tests: the game's own program (its state machine,
// front end, session over ENet, lobby, exchange and world) on the headless platform,
// driven by a script its arguments give, as a player would drive it. The host opens a
// session on this computer and starts once the players it waits for are seated; a client
// finds the session by its name, joins and takes the first free seat. In the game every
// machine gives its own player a command now and then, and each tick's world checksum
// at every exchange goes to the log, one line "tick checksum" each; the driver compares
// the logs.
//
//   ostvale-peer --data SAMPLE --dir FOLDER --port PORT --session NAME --name PLAYER
//                [--host PLAYERS --map MAP] [--ticks TICKS] [--die-at TICK] [--save-at TICK]
//                [--chat TEXT] [--hello-wait MS] [--join-wait MS] [--peer-timeout MS]
//                [--silent-at TICK --silent-for MS] [--wait-limit MS] --log FILE
//
// A client with a chat text says it in the lobby before it takes its seat; every machine
// writes the lobby's chat to the log as it changes, one line "chat TEXT" each, and the
// game's messages as they come, one line "message TEXT" each.
// A silent machine keeps its link alive from its tick on, but runs no frame and sends
// nothing for that long; the wait limit is how long the start and the game wait for a
// silent machine; the peer time-out how long the link takes to find a machine gone.
//
// Every wait is bounded: a peer that cannot go on says why on its standard error and
// exits with 2. One that reaches its last tick, or whose host is gone, exits with 0.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "ai/c_central_services.h"
#include "ai/c_region_pool.h"
#include "core/g_message_pool.h"
#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_globals.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/sys_net_exchange.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "core/z_services.h"
#include "display/x_display_services.h"
#include "framework/platform-headless-sound.h"
#include "framework/platform-headless.h"
#include "framework/platform-net.h"
#include "framework/zephra-app.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-net.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "frontend/global_network_exception_handler.h"
#include "frontend/sys_net_dplay.h"
#include "frontend/z_main_chat_view.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_listbox_window.h"
#include "frontend/z_main_session_services.h"
#include "gui/gui_element.h"
#include "gui/z_main_input_window.h"
#include "ingame/g_interface_services.h"

namespace {

struct SCRIPT {
    std::string Data, Dir, Session = "Peers", Name = "Peer", Log;
    u16 Port = 0;
    u32 Players = 0;  // the host waits for this many players, itself included; 0 on a client
    u32 Map = 0;
    u32 Ticks = 300;
    u32 DieAt = 0;
    u32 SaveAt = 0;  // the host saves the network game in slot 0 at this tick
    std::string Chat;
    // The session's time for a connection to say who it is, and for one admitted to add its
    // player. This clock runs ahead of the real one by what the peer pauses, so they are long
    // unless a test asks for the session's own.
    u32 HelloWait = 600000;
    u32 JoinWait = 600000;
    u32 PeerTimeout = 0;  // 0: the session's own
    u32 SilentAt = 0, SilentFor = 0;
    u32 WaitLimit = 0;  // 0: the game's own
};

SCRIPT Script;
FILE* Log = nullptr;
u32 Frame = 0;
u32 LastTick = 0;
bool InGame = false;
bool Chatted = false;
std::string ChatShown;
u32 MessagesLogged = 0;  // the game's messages up to this sequence number are in the log
// The last frame's tick waited for the other machines.
bool Holding = false;
s32 Paced = 0;
std::chrono::steady_clock::time_point Began;

// The clock runs as a real one does and moves on besides by what a pause asks; the pause
// itself is short, so a peer runs as fast as the others let it, and the network (whose
// own clock is real) has its time. A network error box is answered with SPACE, as the
// player would.
class PeerOS : public HeadlessOS {
public:
    const std::chrono::steady_clock::time_point Start = std::chrono::steady_clock::now();
    u32 Time() override {
        return Now + (u32)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - Start)
                         .count();
    }
    void Pause(u32 ms) override {
        std::this_thread::sleep_for(std::chrono::microseconds(ms ? 200 : 0));
        if (GLOBAL_EXCEPTION_REMAP_FLAG && Pending() == 0) {
            std::fprintf(Log, "box %s\n", GLOBAL_EXCEPTION_TEXT_STRING ? GLOBAL_EXCEPTION_TEXT_STRING : "");
            PushKey(ZEPKEY_SPACE, true, Now);
            PushKey(ZEPKEY_SPACE, false, Now);
        }
        HeadlessOS::Pause(ms);
    }
};

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "peer %s: %s\n", Script.Name.c_str(), why);
    std::fflush(stderr);
    if (Log) std::fclose(Log);
    std::_Exit(2);
}

[[noreturn]] void Finish(const char* how) {
    std::fprintf(Log, "end %s after %.1f s\n", how,
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count());
    std::fclose(Log);
    std::fflush(stdout);
    std::_Exit(0);
}

Z_MAIN_DESKTOP* Desktop() { return static_cast<Z_MAIN_DESKTOP*>(lpMAINDESKTOP); }

bool Seated(const Z_MAIN_MULTIPLAYER_SLOT& s) { return s.Human() && s.Open(); }

// One frame of the front end's script, before the frame runs.
void FrontEnd() {
    Z_MAIN_DESKTOP* d = Desktop();
    if (!d) return;
    const bool host = Script.Players != 0;
    switch (d->GetCurrentScreen()) {
        case Z_MAIN_SCREEN_MENU:
        case Z_MAIN_SCREEN_NAME:
            ZephraString::StringCopyZ(GLOBAL_GAME_SETTINGS.PlayerName, sizeof GLOBAL_GAME_SETTINGS.PlayerName,
                                      Script.Name.c_str());
            if (d->GetRequestedScreen() == d->GetCurrentScreen()) d->RequestScreen(Z_MAIN_SCREEN_PROVIDERS);
            return;
        case Z_MAIN_SCREEN_PROVIDERS:
            // The provider list is filled in the screen's first frame: "This computer" first.
            if (d->GetChosenProvider()) d->AccessCommand(host ? 50 : 49, GUI_EVENT_LEFT_CLICK, 0);
            return;
        case Z_MAIN_SCREEN_CREATE:
            if (!d->GetInputWindow()) return;
            d->GetInputWindow()->SetInputString(Script.Session.c_str());
            d->AccessCommand(61, GUI_EVENT_LEFT_CLICK, 0);
            return;
        case Z_MAIN_SCREEN_SESSIONS: {
            SYS_NET_DPLAY* s = d->GetSession();
            Z_MAIN_LISTBOX_WINDOW* list = d->GetListBox();
            if (!s || !list) return;
            for (u16 i = 0; i < s->SessionCount; i++) {
                const char* name = s->GetSessionName(i);
                if (!name || std::strncmp(name, Script.Session.c_str(), Script.Session.size()) != 0) continue;
                list->SetCurrentElement(i);
                d->AccessCommand(58, GUI_EVENT_LEFT_CLICK, 0);
                return;
            }
            if (Frame % 20 == 0) d->AccessCommand(62, GUI_EVENT_LEFT_CLICK, 0);
            return;
        }
        case Z_MAIN_SCREEN_LOBBY: {
            SYS_NET_DPLAY* s = d->GetSession();
            if (!s) return;
            const Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT& r = Z_MAIN_MULTIPLAYER_DATA;
            if (auto* chat = static_cast<Z_MAIN_CHAT_VIEW*>(d->GetLobbyElement(Z_MAIN_LOBBY_CHAT))) {
                const std::string shown = chat->GetText() ? chat->GetText() : "";
                if (shown != ChatShown) std::fprintf(Log, "chat %s\n", shown.c_str());
                ChatShown = shown;
            }
            if (host) {
                if (r.MapNumber() != Script.Map && d->GetMapList()) {
                    Z_MAIN_LISTBOX_WINDOW* maps = d->GetMapList();
                    for (u16 i = 0; i < maps->GetCount(); i++) {
                        maps->SetCurrentElement(i);
                        if (maps->GetCurrentElementNumber() == Script.Map) break;
                    }
                    d->AccessCommand(72, GUI_EVENT_LEFT_CLICK, 0);
                }
                u32 seated = 0;
                for (const auto& slot : r.Slot) seated += Seated(slot);
                if (seated == Script.Players && r.GetPlayerFromID(s->OwnPlayerId) != 255)
                    d->AccessCommand(59, GUI_EVENT_LEFT_CLICK, 0);
            }
            // A player without a seat (a client, or a host resuming a saved game) asks for
            // the first free one until it has one.
            if (r.MapNumber() != Script.Map && host) return;
            if (!host && !r.Slot[0].Open()) return;
            if (!Script.Chat.empty() && !Chatted && d->GetInputWindow()) {
                d->GetInputWindow()->SetInputString(Script.Chat.c_str());
                d->AccessCommand(70, GUI_EVENT_LEFT_CLICK, 0);
                Chatted = true;
                return;
            }
            if (r.GetPlayerFromID(s->OwnPlayerId) != 255 || Frame % 10) return;
            for (u16 slot = 0; slot < Z_MAIN_MULTIPLAYER_SLOTS; slot++) {
                if (!r.Slot[slot].Open() || r.Slot[slot].Human()) continue;
                d->AccessCommand((u16)(63 + slot), GUI_EVENT_LEFT_CLICK, 0);
                return;
            }
            return;
        }
        default: return;
    }
}

// The game's script at each tick: the checksum logged, a command for this machine's player
// now and then, which only the exchange brings to the others.
u64 Micros() {
    return (u64)std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The game's script after the frame that ran a tick: at an exchange tick the world's
// checksum and when the frame began and ended (every machine holds the same world then;
// between exchanges each holds commands and packages of its own); a command for this
// machine's player now and then, which only the exchange brings to the others.
void Game(u64 began, u64 ended) {
    // The messages posted since the last frame, oldest first.
    while (lpMESSAGEPOOL) {
        u16 oldest = G_MESSAGE_NONE;
        for (u16 i = 0; i < G_MESSAGE_POOL_CAPACITY; i++) {
            const u32 sequence = lpMESSAGEPOOL->GetText(i) ? lpMESSAGEPOOL->GetPtr(i)->Sequence : 0;
            if (lpMESSAGEPOOL->GetText(i) && sequence >= MessagesLogged &&
                (oldest == G_MESSAGE_NONE || sequence < lpMESSAGEPOOL->GetPtr(oldest)->Sequence))
                oldest = i;
        }
        if (oldest == G_MESSAGE_NONE) break;
        std::fprintf(Log, "message %s\n", lpMESSAGEPOOL->GetText(oldest));
        MessagesLogged = lpMESSAGEPOOL->GetPtr(oldest)->Sequence + 1;
    }
    const u32 tick = GLOBAL_GAME_DATA.Tick;
    if (tick == LastTick) return;
    LastTick = tick;
    if (tick >= 6 && tick % 3 == 0) {
        u64 sum = 0;
        L_GLOBALS_Checksum(sum);
        std::fprintf(Log, "%u %016llx %llu %llu\n", tick, (unsigned long long)sum, (unsigned long long)began,
                     (unsigned long long)ended);
    }
    if (Script.SaveAt && tick == Script.SaveAt) std::fprintf(Log, "saved %u\n", GLOBAL_GAME_DATA.SaveGame(0));
    if (Script.DieAt && tick >= Script.DieAt) {
        std::fflush(Log);
        raise(SIGKILL);
    }
    if (Script.SilentAt && tick == Script.SilentAt) {
        std::fprintf(Log, "silent %u\n", tick);
        std::fflush(Log);
        // Only the link is kept: it answers the other end, but nothing is taken or sent.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(Script.SilentFor);
        while (std::chrono::steady_clock::now() < until) {
            if (GLOBAL_GAME_LIVE.Session) GLOBAL_GAME_LIVE.Session->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::fprintf(Log, "heard again\n");
    }
    const u8 own = GLOBAL_GAME_DATA.ThisPlayer, amount = GLOBAL_GAME_DATA.PlayerAmount;
    if (amount > 1 && tick % 37 == own + 1u) {
        const u8 other = (u8)((own + 1 + tick / 37 % (amount - 1)) % amount);
        lpCOMMANDPOOL->AddNewCommand(own, L_COMMAND_SET_ALLIANCE, other, 1, 0, 0);
    }
    if (tick < Script.Ticks) return;
    // Whom each player has allied itself with: what the commands did, here.
    for (u8 p = 0; p < amount; p++) {
        u32 allies = 0;
        for (u8 o = 0; o < amount; o++) allies |= (GLOBAL_GAME_DATA.Player[p].Alliance[o] ? 1u : 0u) << o;
        std::fprintf(Log, "allies%u %u\n", (u32)p, allies);
    }
    std::fflush(Log);
    // The host stays until the clients have their last totals and have gone.
    SYS_NET_DPLAY* session = GLOBAL_GAME_LIVE.Session;
    if (session && !session->HostFlag) {
        // Leaves as a player does: the host hears it at once.
        GLOBAL_GAME_LIVE.Session = nullptr;
        delete session;
    } else if (session) {
        for (u32 i = 0; i < 20000; i++) {
            session->DeleteAllPlayers();
            session->EnumPlayers();
            if (session->PlayerCount <= 1) break;
            session->Service();
            ZephraOS::Pause(1);
        }
    }
    Finish("ticks");
}

void PeerMain() {
    Frame++;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count();
    if (seconds > 600) Fail("took longer than ten minutes");
    // The intro is skipped, as a player clicking through it would.
    if (LoopState == LOOP_INTRO) SetGameState(LOOP_FRONTEND);
    if (LoopState == LOOP_FRONTEND) {
        if (InGame) Finish("game over");
        FrontEnd();
    } else if (LoopState == LOOP_RESULT) {
        Finish("game over");
    }
    if (LoopState != LOOP_GAME) {
        ZephraMain();
        return;
    }
    if (!InGame)
        std::fprintf(Log, "game %u after %.1f s\n", (u32)GLOBAL_GAME_DATA.ThisPlayer,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count());
    InGame = true;
    // One tick a frame: the clock moves on by a tick's period. A frame whose tick waits for
    // the other machines takes its time as a real one, unpaced, so that the game's waits
    // last what they say.
    if (Holding) {
        if (ZephraGFX::CallBackTime == ZEP_REFRESH_NO_WAIT) ZephraGFX::CallBackTime = Paced;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    } else {
        static_cast<HeadlessOS*>(ZephraOS::OS)->Advance(OSTVALE_LOGIC_SYNC);
    }
    const u32 before = GLOBAL_GAME_DATA.Tick;
    const u64 began = Micros();
    ZephraMain();
    Holding = LoopState == LOOP_GAME && GLOBAL_GAME_DATA.Tick == before;
    if (Holding && ZephraGFX::CallBackTime != ZEP_REFRESH_NO_WAIT) {
        Paced = ZephraGFX::CallBackTime;
        ZephraGFX::CallBackTime = ZEP_REFRESH_NO_WAIT;
    }
    if (LoopState == LOOP_GAME) Game(began, Micros());
}

bool Arguments(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--data") Script.Data = value;
        else if (key == "--dir") Script.Dir = value;
        else if (key == "--port") Script.Port = (u16)std::stoul(value);
        else if (key == "--session") Script.Session = value;
        else if (key == "--name") Script.Name = value;
        else if (key == "--host") Script.Players = (u32)std::stoul(value);
        else if (key == "--map") Script.Map = (u32)std::stoul(value);
        else if (key == "--ticks") Script.Ticks = (u32)std::stoul(value);
        else if (key == "--die-at") Script.DieAt = (u32)std::stoul(value);
        else if (key == "--save-at") Script.SaveAt = (u32)std::stoul(value);
        else if (key == "--silent-at") Script.SilentAt = (u32)std::stoul(value);
        else if (key == "--silent-for") Script.SilentFor = (u32)std::stoul(value);
        else if (key == "--wait-limit") Script.WaitLimit = (u32)std::stoul(value);
        else if (key == "--log") Script.Log = value;
        else if (key == "--chat") Script.Chat = value;
        else if (key == "--hello-wait") Script.HelloWait = (u32)std::stoul(value);
        else if (key == "--join-wait") Script.JoinWait = (u32)std::stoul(value);
        else if (key == "--peer-timeout") Script.PeerTimeout = (u32)std::stoul(value);
        else return false;
    }
    return !Script.Data.empty() && !Script.Dir.empty() && !Script.Log.empty() && Script.Port;
}

}  // namespace

int main(int argc, char** argv) {
    if (!Arguments(argc, argv)) {
        std::fprintf(stderr, "usage: ostvale-peer --data SAMPLE --dir FOLDER --port PORT --log FILE ...\n");
        return 2;
    }
    Began = std::chrono::steady_clock::now();
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(Script.Dir) / "data" / "save");
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(Script.Data) / "data")) {
        const fs::path link = fs::path(Script.Dir) / "data" / entry.path().filename();
        if (entry.path().filename() != "save" && !fs::exists(link)) fs::create_symlink(entry.path(), link);
    }
    fs::current_path(Script.Dir);
    Log = std::fopen(Script.Log.c_str(), "w");
    if (!Log) Fail("cannot write its log");

    C_REGION_POOL::InstallInMap();
    C_CENTRAL_SERVICES::Install();
    X_DISPLAY_SERVICES displayServices;
    lpXSERVICES = &displayServices;
    G_INTERFACE_SERVICES interfaceServices;
    lpGSERVICES = &interfaceServices;
    NetEnvironment net;
    ZephraNet::Platform = &net;
    ZephraNet::Settings.GamePort = Script.Port;
    ZephraNet::Settings.HelloWait = Script.HelloWait;
    ZephraNet::Settings.JoinWait = Script.JoinWait;
    if (Script.PeerTimeout) ZephraNet::Settings.PeerTimeout = Script.PeerTimeout;
    if (Script.WaitLimit) SYS_NET_TIMES.Limit = Script.WaitLimit;
    Z_MAIN_SESSION_SERVICES sessions;
    lpZSERVICES = &sessions;
    MAIN_NewFrontEnd = [](u8 result) -> Z_MAIN_FRONT_END* { return new Z_MAIN_DESKTOP(result); };
    PeerOS os;
    HeadlessDisplay display;
    // Nobody looks at the picture: it is kept in the game's own 8 bits, which costs a copy.
    display.Format = ZEPPIX_LUT8;
    HeadlessSound sound;
    ZephraAudio::Platform = &sound;
    ZephraApp::Main(&os, &display, ZephraHooks{ZephraAppConfig, ZephraAppSetup, PeerMain});
    Fail("the program ended before its game");
}
