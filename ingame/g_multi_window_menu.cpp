// The control panel's game menu, quit question, load and save lists and settings.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/x_services.h"
#include "framework/zephra-string.h"
#include "gui/gui_option_button.h"
#include "gui/gui_text_view.h"
#include "ingame/g_misc.h"
#include "ingame/g_multi_window.h"
#include "ingame/g_panel_entry.h"
#include "ingame/g_slide_control.h"
#include "ingame/g_text_remap_button.h"

namespace {

constexpr u16 TEXT_EMPTY_SLOT = 202, TEXT_AUTOMATIC_SLOT = 203, TEXT_NAME = 205, TEXT_NETWORK_NAME = 206;
constexpr u16 TEXT_BRIGHTNESS = 186;
constexpr u32 SLOT_BRIGHTNESS = 182, SLOT_VOLUME = 186, SLOT_AUTOSAVE = 189, SLOT_SCROLLING = 190;
constexpr u32 VOLUME_STEP = 3276;
constexpr u8 BRIGHTEST = 5;
constexpr u16 SOUND_REFUSED = 29;
constexpr u32 TICKS_PER_HOUR = 36000, TICKS_PER_MINUTE = 600;

constexpr G_PANEL_ENTRY MENU[] = {
    G_PanelTextButton(G_PANEL_NO_SLOT, 74, 9, 60, 180, 30, 174, 7, 174),
    G_PanelTextButton(G_PANEL_NO_SLOT, 73, 9, 100, 180, 30, 175, 7, 175),
    G_PanelTextButton(G_PANEL_NO_SLOT, 75, 9, 140, 180, 30, 179, 7, 179),
    G_PanelTextButton(G_PANEL_NO_SLOT, 76, 9, 210, 180, 30, 180, 7, 180),
};

constexpr G_PANEL_ENTRY QUIT[] = {
    G_PanelText(G_PANEL_NO_SLOT, 9, 80, 180, 50, 176, 4, 2),
    G_PanelTextButton(G_PANEL_NO_SLOT, 77, 9, 200, 180, 30, 177, 7, 177),
    G_PanelTextButton(G_PANEL_NO_SLOT, 78, 9, 240, 180, 30, 178, 7, 178),
};

constexpr G_PANEL_ENTRY SETTINGS[] = {
    G_PanelText(G_PANEL_NO_SLOT, 9, 50, 180, 24, 181, 7, 2),
    G_PanelTextButton(G_PANEL_NO_SLOT, 100, 9, 74, 34, 24, 183, 7, 185),
    G_PanelText(SLOT_BRIGHTNESS, 43, 74, 112, 24, G_PANEL_NO_TEXT, 6, 2),
    G_PanelTextButton(G_PANEL_NO_SLOT, 101, 155, 74, 34, 24, 182, 7, 184),
    G_PanelOption(SLOT_AUTOSAVE, 106, 9, 108, 180, 26, 203, 7),
    G_PanelOption(SLOT_SCROLLING, 107, 9, 134, 180, 26, 204, 7),
    G_PanelSlider(SLOT_VOLUME, 103, 9, 168, 180, 40, 194, 7, 195, 20),
};

bool NetworkGame() { return GLOBAL_GAME_DATA.GameType == GAME_MODE_NETWORK; }

const char* NameListPath() { return NetworkGame() ? "data/save/savesm.dat" : "data/save/saves.dat"; }

// Exactly three conversions of an int (d, i or u, with flags, width and precision but no
// length) besides "%%": anything else in a format taken from the texts could read what
// was never passed.
bool ThreeNumbers(const char* format) {
    u32 numbers = 0;
    for (const char* c = format; *c; c++) {
        if (*c != '%') continue;
        c++;
        if (*c == '%') continue;
        while (*c == '-' || *c == '+' || *c == ' ' || *c == '0' || *c == '#') c++;
        while (*c >= '0' && *c <= '9') c++;
        if (*c == '.') {
            c++;
            while (*c >= '0' && *c <= '9') c++;
        }
        if (*c != 'd' && *c != 'i' && *c != 'u') return false;
        numbers++;
    }
    return numbers == 3;
}

}  // namespace

void G_MULTI_WINDOW::AddMenuButtons() {
    // Another game cannot be loaded into a network game.
    GUI_ELEMENT* load = AddEntries(MENU, 1, {});
    if (NetworkGame()) load->Enable(0);
    AddEntries(MENU + 1, std::size(MENU) - 1, {});
}

void G_MULTI_WINDOW::AddQuitQuestion() { AddEntries(QUIT, {}); }

void G_MULTI_WINDOW::AddSaveButtons(u16 firstCommand, u32 count, s32 x, s32 width, u8 style) {
    for (u32 slot = 0; slot < count; slot++) {
        auto* button = new G_TEXT_REMAP_BUTTON();
        SYS_RECT area;
        area.Assign(x, 60 + 26 * (s32)slot, width, 24);
        button->Construct(area, (u16)(firstCommand + slot), SaveNames.Name[slot], style, GUI_NO_HELP, GUI_NO_ACCESS_KEY);
        AddElement(button);
    }
}

void G_MULTI_WINDOW::ResetSaveGames() {
    SaveNames.SetDefaults(G_MISC_GetString(TEXT_EMPTY_SLOT), G_MISC_GetString(TEXT_AUTOMATIC_SLOT));
}

void G_MULTI_WINDOW::InitSaveGames() {
    // A short list keeps the defaults where it ends.
    ResetSaveGames();
    SaveNames.Read(NameListPath());
}

u32 G_MULTI_WINDOW::SaveSaveGames() { return SaveNames.Write(NameListPath()); }

void G_MULTI_WINDOW::FormatSaveName(char* name, u32 size, const char* format, u32 mission, u32 tick) {
    const u32 hours = tick / TICKS_PER_HOUR, minutes = tick % TICKS_PER_HOUR / TICKS_PER_MINUTE;
    if (!name || !size) return;
    if (format && ThreeNumbers(format)) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(name, size, format, (int)mission, (int)hours, (int)minutes);
#pragma GCC diagnostic pop
    } else {
        std::snprintf(name, size, "%u %u:%02u", mission, hours, minutes);
    }
}

u32 G_MULTI_WINDOW::SaveGame(u8 slot) {
    if (slot >= SAVE_NAME_AUTOMATIC_SLOT || !GLOBAL_GAME_DATA.SaveGame(slot)) {
        // A save that failed is not named: the name would tell of a game the slot does not
        // hold. The slot keeps its name and its old game, and the refusal sound says so.
        lpXSERVICES->PlayObject(SOUND_REFUSED);
        return 0;
    }
    char name[256];
    // A network game's number is its map's, counted from 1 already.
    const u32 number = NetworkGame() ? GLOBAL_GAME_DATA.MissionNumber : OstvaleMissionLabel(GLOBAL_GAME_DATA.MissionNumber);
    FormatSaveName(name, sizeof name, G_MISC_GetString(NetworkGame() ? TEXT_NETWORK_NAME : TEXT_NAME), number,
                   GLOBAL_GAME_DATA.Tick);
    ZephraString::StringCopyZ(SaveNames.Name[slot], SAVE_NAME_SIZE, name);
    SaveSaveGames();
    return 1;
}

u32 G_MULTI_WINDOW::LoadGame(u8 slot) { return GLOBAL_GAME_DATA.LoadGame(slot); }

void G_MULTI_WINDOW::InitSettings() {
    AddCancelButton();
    AddTitleString(179);
    AddEntries(SETTINGS, {});
    static_cast<GUI_OPTION_BUTTON*>(Slots[SLOT_AUTOSAVE])->SetValue(GLOBAL_GAME_SETTINGS.AutoSave ? 1 : 0);
    static_cast<GUI_OPTION_BUTTON*>(Slots[SLOT_SCROLLING])->SetValue(GLOBAL_GAME_SETTINGS.Scrolling ? 1 : 0);
    static_cast<G_SLIDE_CONTROL*>(Slots[SLOT_VOLUME])->SetAmount(GLOBAL_GAME_SETTINGS.SoundVolume / VOLUME_STEP);
}

void G_MULTI_WINDOW::UpdateSettings() {
    // A hand-edited level past the brightest shows the brightest.
    const u8 level = GLOBAL_GAME_SETTINGS.Palette <= BRIGHTEST ? GLOBAL_GAME_SETTINGS.Palette : BRIGHTEST;
    if (GUI_ELEMENT* text = Slots[SLOT_BRIGHTNESS]) {
        const char* shown = static_cast<GUI_TEXT_VIEW*>(text)->GetText();
        const char* wanted = G_MISC_GetString((u16)(TEXT_BRIGHTNESS + level));
        // The text is replaced only when it changed: the frame draws nothing new otherwise.
        if (!shown || !wanted || std::strcmp(shown, wanted) != 0) static_cast<GUI_TEXT_VIEW*>(text)->SetText(wanted);
    }
}
