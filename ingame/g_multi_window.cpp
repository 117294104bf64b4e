#include "ingame/g_multi_window.h"

#include <algorithm>
#include <iterator>

#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_mappos.h"
#include "core/l_statistic.h"
#include "core/l_unit.h"
#include "core/l_unit_group.h"
#include "core/l_unit_pool.h"
#include "core/x_services.h"
#include "gui/gui_style.h"
#include "gui/gui_text_view.h"
#include "ingame/g_icon_remap_button.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"
#include "ingame/game_handler.h"

G_MULTI_WINDOW* lpMULTIWINDOW = nullptr;

const u8 G_MULTI_WINDOW_SCHOOL_UNIT_PERIOD[13] = {0, 9, 10, 1, 5, 4, 6, 3, 7, 2, 12, 11, 13};
const u8 G_MULTI_WINDOW_HOUSE_PERIOD[25] = {13, 27, 14, 9, 0, 8, 22, 7, 16, 24, 28, 5, 3,
                                            15, 19, 25, 20, 12, 4, 1, 2, 10, 21, 11, 17};

namespace {

constexpr u8 WINDOW_STYLE = 2;
constexpr u16 TEXT_TITLE_BUILD = 166, TEXT_TITLE_ECONOMY = 167, TEXT_TITLE_STATISTICS = 168, TEXT_TITLE_MENU = 170,
              TEXT_TITLE_LOAD = 172, TEXT_TITLE_SAVE = 173, TEXT_TITLE_SETTINGS = 179;
constexpr u32 SLOT_CANCEL = 5, SLOT_TITLE = 6;
constexpr u8 SPEECH_SELECT = 0;

struct MAIN_BUTTON {
    u32 Slot;
    s32 X;
    u16 Command, Sprite, Help;
    u32 Key;
};
constexpr MAIN_BUTTON MAIN_BUTTONS[4] = {
    {0, 9, 64, 438, 160, 28}, {1, 54, 65, 439, 161, 29}, {2, 99, 69, 440, 162, 30}, {4, 144, 71, 441, 164, 31}};
constexpr u16 CANCEL_COMMAND = 72, CANCEL_SPRITE = 442, CANCEL_HELP = 165;
constexpr u32 KEY_ESCAPE = 13;

// The build menu's tools: selection, marking type.
struct TOOL {
    u16 Selection;
    u8 Marking;
};
constexpr TOOL TOOLS[4] = {{37, 1}, {38, 3}, {39, 4}, {42, 0}};
constexpr u16 FIRST_HOUSE_SELECTION = 12;
constexpr u8 SCHOOL = 13, BARRACKS = 21;
constexpr u8 FIRST_SOLDIER = 14, LAST_CHOSEN_SOLDIER = 22, LAST_SCHOOL_ENTRY = 12;

SYS_RECT Rect(s32 x, s32 y, s32 w, s32 h) {
    SYS_RECT r;
    r.Assign(x, y, w, h);
    return r;
}

const L_STATISTIC_STRUCT* Statistics(u8 player) {
    return lpSTATISTIC && lpSTATISTIC->Records && player < lpSTATISTIC->Count ? &lpSTATISTIC->Records[player] : nullptr;
}

}  // namespace

void G_MULTI_WINDOW::Clear() {
    Mode = GMW_MODE_MAIN;
    std::fill(std::begin(Slots), std::end(Slots), nullptr);
    ObjectId = G_MULTI_WINDOW_NO_OBJECT;
    ChangeValue = ReleasedChecksum = 0;
    Choice = 0;
}

void G_MULTI_WINDOW::Construct(const SYS_RECT& area, u8 player) {
    GUI_WINDOW::Construct(area, WINDOW_STYLE);
    Clear();
    Player = player;
    SetNewMode(GMW_MODE_MAIN, 0);
}

void G_MULTI_WINDOW::Destruct() {
    GUI_WINDOW::Destruct();
    Clear();
}

void G_MULTI_WINDOW::DeleteWindowContents() {
    RemoveAllElements();
    std::fill(std::begin(Slots), std::end(Slots), nullptr);
}

void G_MULTI_WINDOW::SetNewMode(u8 mode, u32 parameter) {
    const u8 previous = Mode;
    Mode = mode;
    DeleteWindowContents();
    if (mode <= GMW_MODE_UNIT_ATTACK) AddMainButtons();
    switch (mode) {
        case GMW_MODE_MAIN: break;
        case GMW_MODE_HOUSE:
        case GMW_MODE_DEMOLISH:
            ObjectId = (u16)parameter;
            InitHouseElements();
            break;
        case GMW_MODE_UNIT:
            if (!(previous >= GMW_MODE_UNIT && previous <= GMW_MODE_UNIT_ATTACK && ObjectId == (u16)parameter)) {
                ObjectId = (u16)parameter;
                Speak(SPEECH_SELECT);
            }
            [[fallthrough]];
        case 4:
        case 5:
        case 6:
        case 7:
        case GMW_MODE_UNIT_ATTACK:
            ObjectId = (u16)parameter;
            InitUnitElements();
            break;
        case GMW_MODE_BUILD:
            AddTitleString(TEXT_TITLE_BUILD);
            ChangeConstructionSelection(SELECTION_ROAD);
            AddCancelButton();
            break;
        case 10:
        case 11:
        case 12:
        case 13:
            AddTitleString(TEXT_TITLE_ECONOMY);
            AddCancelButton();
            break;
        case GMW_MODE_STATISTICS:
            AddTitleString(TEXT_TITLE_STATISTICS);
            AddCancelButton();
            break;
        case GMW_MODE_MENU:
        case GMW_MODE_QUIT:
            AddTitleString(TEXT_TITLE_MENU);
            AddCancelButton();
            break;
        case GMW_MODE_LOAD:
            AddCancelButton();
            AddTitleString(TEXT_TITLE_LOAD);
            break;
        case GMW_MODE_SAVE:
            AddCancelButton();
            AddTitleString(TEXT_TITLE_SAVE);
            break;
        case GMW_MODE_SETTINGS:
            AddCancelButton();
            AddTitleString(TEXT_TITLE_SETTINGS);
            UpdateWindow();
            break;
        default: break;
    }
    GUI_WINDOW::TotalRedraw();
}

void G_MULTI_WINDOW::AddMainButtons() {
    const bool tactic = GLOBAL_GAME_DATA.TacticMission != 0;
    for (const MAIN_BUTTON& b : MAIN_BUTTONS) {
        auto* button = new G_ICON_REMAP_BUTTON();
        button->Construct(Rect(b.X, 4, 42, 36), b.Command, G_MISC_GetIconBob(b.Sprite), 1, b.Help, b.Key);
        if (tactic && b.Slot != 4) button->Enable(0);
        AddElement(button);
        Slots[b.Slot] = button;
    }
}

void G_MULTI_WINDOW::AddCancelButton() {
    auto* button = new G_ICON_REMAP_BUTTON();
    button->Construct(Rect(9, 4, 42, 36), CANCEL_COMMAND, G_MISC_GetIconBob(CANCEL_SPRITE), 2, CANCEL_HELP, KEY_ESCAPE);
    AddElement(button);
    Slots[SLOT_CANCEL] = button;
}

void G_MULTI_WINDOW::AddTitleString(u16 text) {
    auto* title = new GUI_TEXT_VIEW();
    title->Construct(Rect(57, 8, 128, 36), G_MISC_GetString(text), 7, GUI_TEXT_TOP_LEFT);
    AddElement(title);
    Slots[SLOT_TITLE] = title;
}

void G_MULTI_WINDOW::AddName(const char* name) {
    auto* view = new GUI_TEXT_VIEW();
    view->Construct(Rect(9, Mode <= GMW_MODE_DEMOLISH ? 46 : 62, 180, 30), name, 4, GUI_TEXT_CENTRED);
    AddElement(view);
}

u32 G_MULTI_WINDOW::CalcCheckSum(const u8* bytes, u32 count) {
    u32 sum = 0;
    for (u32 i = 0; i < count; i++) sum += (u32)bytes[i] * (count - i);
    return sum;
}

void G_MULTI_WINDOW::InitHouseElements() {
    if (!lpHOUSEPOOL || ObjectId >= lpHOUSEPOOL->Capacity) return;
    const L_HOUSE* house = lpHOUSEPOOL->GetPtr(ObjectId);
    // The last choice of the game, kept in range: it may come from a save.
    if (house->Type == SCHOOL) Choice = std::min<u8>(GLOBAL_GAME_DATA.SchoolSelection, LAST_SCHOOL_ENTRY);
    if (house->Type == BARRACKS)
        Choice = std::clamp<u8>(GLOBAL_GAME_DATA.StoreSelection, FIRST_SOLDIER, LAST_CHOSEN_SOLDIER);
    AddName(G_MISC_GetHouseName(house->Type));
}

void G_MULTI_WINDOW::InitUnitElements() {
    if (!lpUNITPOOL || ObjectId >= lpUNITPOOL->Capacity) return;
    AddName(G_MISC_GetUnitName(lpUNITPOOL->GetPtr(ObjectId)->Type));
}

void G_MULTI_WINDOW::Speak(u8 kind) {
    // Speech without a place on the map.
    if (lpUNITPOOL && ObjectId < lpUNITPOOL->Capacity) lpXSERVICES->Play2DObjectFromDisk(lpUNITPOOL->GetPtr(ObjectId)->Type, kind, -1, -1);
}

void G_MULTI_WINDOW::ChangeConstructionSelection(u16 selection) {
    ObjectId = selection;
    if (!lpGAME_HANDLER) return;
    if (selection >= FIRST_HOUSE_SELECTION && selection < FIRST_HOUSE_SELECTION + 25) {
        lpGAME_HANDLER->InitMarkingMode(L_MAPPOS_MARKING_HOUSE, G_MULTI_WINDOW_HOUSE_PERIOD[selection - FIRST_HOUSE_SELECTION]);
        return;
    }
    for (const TOOL& t : TOOLS)
        if (t.Selection == selection) lpGAME_HANDLER->InitMarkingMode(t.Marking, 0);
}

void G_MULTI_WINDOW::UpdateWindow() {
    switch (Mode) {
        case GMW_MODE_HOUSE:
        case GMW_MODE_DEMOLISH: UpdateHouseData(); break;
        case GMW_MODE_UNIT:
        case 4:
        case 5:
        case 6:
        case 7:
        case GMW_MODE_UNIT_ATTACK: UpdateUnitData(); break;
        case GMW_MODE_BUILD: {
            const L_STATISTIC_STRUCT* s = Statistics(Player);
            if (!s) break;
            const u32 sum = CalcCheckSum(s->Released, L_STATISTIC_HOUSE_TYPES);
            if (sum == ReleasedChecksum) break;
            ChangeConstructionSelection(ObjectId);
            ReleasedChecksum = sum;
            break;
        }
        default: break;
    }
}

void G_MULTI_WINDOW::UpdateHouseData() {
    const L_HOUSE* house = lpHOUSEPOOL && ObjectId < lpHOUSEPOOL->Capacity ? lpHOUSEPOOL->GetPtr(ObjectId) : nullptr;
    if (!house || house->Type == L_HOUSE_TYPE_NONE || house->Owner != Player) {
        SetNewMode(GMW_MODE_MAIN, 0);
        return;
    }
    if (Mode == GMW_MODE_DEMOLISH) return;
    // A finished construction site shows its house.
    const u32 finished = house->Mode > L_HOUSE_MODE_CONSTRUCTION ? 1 : 0;
    if (ChangeValue != finished) {
        SetNewMode(GMW_MODE_HOUSE, ObjectId);
        ChangeValue = finished;
    }
}

void G_MULTI_WINDOW::UpdateUnitData() {
    const L_UNIT* unit = lpUNITPOOL && ObjectId < lpUNITPOOL->Capacity ? lpUNITPOOL->GetPtr(ObjectId) : nullptr;
    if (!unit || unit->Type == L_UNIT_FREE || unit->Command == L_UNIT_COMMAND_DOOR || unit->Command == L_UNIT_COMMAND_DIE ||
        unit->Command == L_UNIT_COMMAND_VISIT || unit->Command == L_UNIT_COMMAND_STAY) {
        // The handler's choosing mode goes with the unit it chose for.
        if (lpGAME_HANDLER) lpGAME_HANDLER->ResetMode();
        SetNewMode(GMW_MODE_MAIN, 0);
    }
}

u16 G_MULTI_WINDOW::ShownGroup() const {
    if (!lpUNITPOOL || ObjectId >= lpUNITPOOL->Capacity) return L_UNIT_GROUP_NONE;
    const L_UNIT* unit = lpUNITPOOL->GetPtr(ObjectId);
    return unit->IsSoldier() ? unit->Soldier.Group : L_UNIT_GROUP_NONE;
}

u16 G_MULTI_WINDOW::GetChoosedGroup() const {
    if (Mode < GMW_MODE_UNIT || Mode > GMW_MODE_UNIT_ATTACK || ObjectId == G_MULTI_WINDOW_NO_OBJECT) return L_UNIT_GROUP_NONE;
    return ShownGroup();
}

u16 G_MULTI_WINDOW::GetCurrentUnitGroup() const {
    if (Mode < GMW_MODE_UNIT || Mode > GMW_MODE_UNIT_ATTACK) return L_UNIT_GROUP_NONE;
    return ShownGroup();
}

void G_MULTI_WINDOW::RedrawWindow(GFX_VIEW* view) {
    const GUI_WINDOW_STYLE* style = GetWinStyle();
    if (view && style && style->Picture) style->Picture->Put(view, Area.left, Area.top);
}

void G_MULTI_WINDOW::RefreshRegion(GFX_VIEW* view, const SYS_RECT& area, u8) {
    // The panel reaches below the screen: only what lies on it is restored.
    const GUI_WINDOW_STYLE* style = GetWinStyle();
    if (style) G_PutWindowPicture(view, Area, area, style->Picture);
}
