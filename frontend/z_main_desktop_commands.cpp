// The front end's commands: each requests another screen, ends the front end with a game
// mode and parameter for the program main, or works on the entry of the current screen.
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/x_services.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-net.h"
#include "framework/zephra-string.h"
#include "frontend/z_main_desktop.h"
#include "gui/gui_element.h"
#include "gui/z_main_input_window.h"

namespace {

// Numbers marked with a range stand for a run of commands, and the offset from the first one is
// the slot or mission. A number that neither this list nor IsSessionCommand covers, such as 5, 10
// or 43, is answered with 0.
enum : u16 {
    CMD_CAMPAIGN = 0,
    CMD_CAMPAIGN_TOO = 1,
    CMD_MISSION_99 = 2,
    CMD_LOAD_LIST = 3,
    CMD_MULTIPLAYER = 4,
    CMD_CREDITS = 6,
    CMD_QUIT = 7,
    CMD_MISSION_1 = 8,
    CMD_QUIT_UNSAVED = 9,
    CMD_LOAD_SLOT = 11,  // .. 20
    CMD_LOAD_BACK = 21,
    CMD_MISSION = 22,  // .. 42, missions 0 to 20
    CMD_NEXT_MISSION = 44,
    CMD_BRIEFING_START = 45,
    CMD_RETRY = 46,
    CMD_BACK_TO_MENU = 47,
    CMD_NAME_ENTER = 51,
    CMD_SESSION_NAME_ENTER = 52,
    CMD_NAME_OK = 53,
    CMD_NAME_BACK = 54,
    CMD_PROVIDERS_BACK = 56,
    CMD_SESSIONS_BACK = 60,
    CMD_SLOT = 63,  // .. 68
    CMD_LAST = 77,
};

// The commands of the session and the lobby.
bool IsSessionCommand(u16 command) {
    // The gaps are deliberate: 51 to 54, 56 and 60 are handled by AccessCommand's own switch, and
    // the slot commands 63 to 68 are passed on before this test is asked.
    return (command >= 48 && command <= 50) || command == 55 || (command >= 57 && command <= 59) || command == 61 ||
           command == 62 || (command >= 69 && command <= 77);
}

}  // namespace

// Returns 1 when the command belongs to the front end, even if nothing came of it, and 0 for other
// events and unknown numbers. The ranges are tested first because the switch knows only single
// numbers. A case either sets RequestedScreen, which leaves the current screen standing for now,
// or clears Running to end the front end.
u32 Z_MAIN_DESKTOP::AccessCommand(u16 command, u16 event, u32) {
    if (event != GUI_EVENT_LEFT_CLICK && event != GUI_EVENT_ACCESS_KEY) return 0;
    if (command >= CMD_LOAD_SLOT && command < CMD_LOAD_SLOT + 10) {
        const u32 slot = command - CMD_LOAD_SLOT;
        char path[32];
        ZephraString::StringPrint(path, sizeof path, "data/save/game%3.3u.sav", slot);
        // The file is opened only to learn whether the slot holds a game. Command 14 gives slot 3
        // and looks for game003.sav; if it can't be opened, the click is used up and the list
        // stays.
        if (int* file = ZephraFile::FileOpen(path, ZEPFILE_READ)) {
            ZephraFile::FileClose(file);
            Start(GAME_MODE_LOAD, slot);
        }
        return 1;
    }
    if (command >= CMD_SLOT && command < CMD_SLOT + 6) return AccessNetworkCommand(command);
    // The upper bound is inclusive, so 22 to 42 give missions 0 to 20. Mission 0 has no briefing
    // and ends the front end at once; command 30 requests the briefing of mission 8.
    if (command >= CMD_MISSION && command <= CMD_MISSION + Z_MAIN_CAMPAIGN_MISSIONS) {
        const u32 mission = command - CMD_MISSION;
        // Mode and parameter must be set before the briefing is built: InitMissionBriefing reads
        // the mission from GameParam, and the briefing's start button sets neither.
        GameMode = GAME_MODE_MISSION;
        GameParam = mission;
        if (mission == 0)
            Running = 0;
        else
            RequestedScreen = Z_MAIN_SCREEN_BRIEFING;
        return 1;
    }
    if (command > CMD_LAST) return 0;
    if (IsSessionCommand(command)) return AccessNetworkCommand(command);
    const u8 played = GLOBAL_GAME_DATA.MissionNumber;
    switch (command) {
        case CMD_CAMPAIGN:
        case CMD_CAMPAIGN_TOO: Start(GAME_MODE_MISSION, 0); return 1;
        case CMD_MISSION_99: Start(GAME_MODE_MISSION, 99); return 1;
        case CMD_LOAD_LIST: RequestedScreen = Z_MAIN_SCREEN_LOAD; return 1;
        case CMD_MULTIPLAYER: RequestedScreen = Z_MAIN_SCREEN_NAME; return 1;
        case CMD_CREDITS: RequestedScreen = Z_MAIN_SCREEN_CREDITS; return 1;
        case CMD_QUIT:
            GameMode = GAME_MODE_QUIT;
            Running = 0;
            GLOBAL_GAME_SETTINGS.Save();
            return 1;
        case CMD_MISSION_1: Start(GAME_MODE_MISSION, 1); return 1;
        case CMD_QUIT_UNSAVED:
            GameMode = GAME_MODE_QUIT;
            Running = 0;
            return 1;
        case CMD_LOAD_BACK:
        case CMD_BACK_TO_MENU:
        case CMD_NAME_BACK: RequestedScreen = Z_MAIN_SCREEN_MENU; return 1;
        case CMD_NEXT_MISSION: {
            // After the last mission of the campaign, or the last one there is, the credits.
            char name[40];
            ZephraString::StringPrint(name, sizeof name, "data\\mission\\mission%u.dat", played + 1u);
            // After mission 4 this looks for mission5.dat; after mission 20 the credits follow
            // even if a mission21.dat exists.
            if (played >= Z_MAIN_CAMPAIGN_MISSIONS || !OstvaleMissionExists(name)) {
                RequestedScreen = Z_MAIN_SCREEN_CREDITS;
                return 1;
            }
            GameParam = played + 1u;
            GameMode = GAME_MODE_MISSION;
            RequestedScreen = Z_MAIN_SCREEN_BRIEFING;
            return 1;
        }
        // Only the spoken briefing has to be silenced here, since the command that requested the
        // briefing already chose the mode and mission.
        case CMD_BRIEFING_START:
            lpXSERVICES->StopAllBuffers();
            Running = 0;
            return 1;
        case CMD_RETRY:
            GameMode = GAME_MODE_MISSION;
            GameParam = played;
            // Missions 1 to 98 are replayed by way of their briefing; 0 and 99 start directly, as
            // they do from their own commands.
            if (played >= 1 && played <= 98)
                RequestedScreen = Z_MAIN_SCREEN_BRIEFING;
            else
                Running = 0;
            return 1;
        case CMD_NAME_ENTER:
        case CMD_NAME_OK: {
            if (!InputWindow) return 1;
            const char* text = InputWindow->GetInputString();
            const bool typed = text && *text;
            // An empty entry falls back on the stored name. If that is empty too, the command ends
            // below and the screen stays.
            if (!typed) InputWindow->SetInputString(nullptr);
            // At most 24 characters, and those only as a host takes them: trimmed and plain.
            char cut[PLAYER_NAME_CHARS + 1];
            ZephraString::StringCopyZ(cut, sizeof cut, typed ? text : GLOBAL_GAME_SETTINGS.PlayerName);
            if (!cut[0]) return 1;
            char name[ZEPNET_NAME];
            // A refused name leaves the stored one untouched, because the settings are written
            // only after this test.
            if (!ZepNetTrimName(cut, name)) {
                ShowStatus(GetText(Z_MAIN_TEXT_NAME_REFUSED));
                return 1;
            }
            // Nothing of a longer name before stays behind the new one.
            ZephraMemory::MemorySet(GLOBAL_GAME_SETTINGS.PlayerName, 0, sizeof GLOBAL_GAME_SETTINGS.PlayerName);
            ZephraString::StringCopyZ(GLOBAL_GAME_SETTINGS.PlayerName, sizeof name, name);
            // Enter only takes the name over and stays on the screen, while OK also moves on to
            // the providers. The settings are saved only for a typed name, since otherwise the
            // name came from them.
            if (command == CMD_NAME_OK) {
                if (typed) GLOBAL_GAME_SETTINGS.Save();
                RequestedScreen = Z_MAIN_SCREEN_PROVIDERS;
            }
            return 1;
        }
        case CMD_SESSION_NAME_ENTER: {
            if (!InputWindow) return 1;
            const char* text = InputWindow->GetInputString();
            // The name is cut to the 119 characters that fit SessionName; an empty entry keeps the
            // earlier session name.
            if (text && *text)
                ZephraString::StringCopyZ(SessionName, sizeof SessionName, text);
            else
                InputWindow->SetInputString(nullptr);
            return 1;
        }
        case CMD_PROVIDERS_BACK: RequestedScreen = Z_MAIN_SCREEN_NAME; return 1;
        case CMD_SESSIONS_BACK: RequestedScreen = Z_MAIN_SCREEN_PROVIDERS; return 1;
        default: return 0;
    }
}
