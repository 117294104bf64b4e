// The control panel's commands: every element of the panel sends its id here.
#include <algorithm>

#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_stock_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_group.h"
#include "core/l_unit_pool.h"
#include "core/main_display.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/x_services.h"
#include "gui/gui_option_button.h"
#include "ingame/g_multi_window.h"
#include "ingame/g_slide_control.h"
#include "ingame/game_handler.h"
#include "ingame/ggui_desktop.h"

#ifndef OSTVALE_STOREHOUSE_PATTERN
// Used only when the build defines no pattern of its own. Bit w stands for ware w, so 0x2507 means
// wares 0, 1, 2, 8, 10 and 13.
#define OSTVALE_STOREHOUSE_PATTERN 0x2507
#endif
const u32 G_MULTI_WINDOW_CHEAT_FLAGS = OSTVALE_STOREHOUSE_PATTERN;

namespace {

constexpr u32 SLOT_VOLUME = 186, SLOT_AUTOSAVE = 189, SLOT_SCROLLING = 190;
// Volume per slider step: a slider at 4 stores 4 x 3276 = 13104.
constexpr u32 VOLUME_STEP = 3276;
constexpr u8 BRIGHTEST = 5;
constexpr u8 WARES = 27;
constexpr u8 WARE_FILL_STORE = 25, WARE_CLEAR_GOALS = 26;
// Choice serves two panels with different meanings: in the school it is an index from 0 to 12 into
// the unit table, in the barracks it is a soldier type from 14 to 22.
constexpr u8 FIRST_SOLDIER = 14, LAST_CHOSEN_SOLDIER = 22, LAST_SCHOOL_ENTRY = 12;
constexpr u8 SPEECH_STOP = 3, SPEECH_LEFT = 4, SPEECH_RIGHT = 5, SPEECH_FOOD = 6, SPEECH_HALVE = 7, SPEECH_LINES = 9;

bool InRange(u16 id, u16 first, u16 last) { return id >= first && id <= last; }

void SaveSettings() { GLOBAL_GAME_SETTINGS.Save(); }

// The palette is fetched after the gamma change and handed to the display again. The setting is
// changed in memory only; the caller saves it.
void SetBrightness(u8 level) {
    GLOBAL_GAME_SETTINGS.Palette = level;
    lpXSERVICES->ChangeGamma(level);
    if (const u8* palette = lpXSERVICES->Palette()) SetZephraPalette(palette);
}

}  // namespace

// Commands are issued in the name of the panel's player. Without a command pool the request is
// dropped silently.
void G_MULTI_WINDOW::Queue(u8 code, u32 p1, u32 p2, u32 p3, u32 p4) {
    if (lpCOMMANDPOOL) lpCOMMANDPOOL->AddNewCommand(Player, code, p1, p2, p3, p4);
}

// A click on a ware normally queues a toggle of its acceptance. Wares 25 and 26 do something else
// when the store's accepted wares match the pattern exactly, and then no toggle is queued.
u32 G_MULTI_WINDOW::StorehouseWare(u8 ware) {
    // Network games never enter this branch, because it changes stock and goals directly and not
    // through the command pool.
    if (GLOBAL_GAME_DATA.GameType != GAME_MODE_NETWORK && (ware == WARE_FILL_STORE || ware == WARE_CLEAR_GOALS) &&
        lpHOUSEPOOL && ObjectId < lpHOUSEPOOL->Capacity) {
        L_STOCK* stock = lpHOUSEPOOL->GetPtr(ObjectId)->GetPtrToStock();
        u32 flags = 0;
        for (u8 w = 0; stock && w < WARES; w++) flags |= (stock->Order[w] & L_STOCK_ACCEPT) ? 1u << w : 0;
        // The comparison is for equality: one accepted ware too many fails as surely as one
        // missing. The stock is tested again because a null one leaves flags at 0.
        if (stock && flags == G_MULTI_WINDOW_CHEAT_FLAGS) {
            if (ware == WARE_FILL_STORE) {
                for (u8 w = 0; w < WARES; w++)
                    for (u32 k = 0; k < 10; k++) stock->AddWareToStock(w);
            } else {
                for (GLOBAL_PLAYER_MISSION_STRUCT& goal : GLOBAL_GAME_DATA.Player[0].Goal) goal.Type = 255;
            }
            return 1;
        }
    }
    Queue(L_COMMAND_TOGGLE_STORE_ACCEPT, ObjectId, ware);
    return 1;
}

// Returns 1 when the id was handled and 0 when it was not. Right clicks have their own small set
// of ids and never reach the rest; a left click and an access key act alike. Ids that form a range
// are turned into an index first, the single ones go through the switch.
u32 G_MULTI_WINDOW::AccessCommand(u16 id, u16 event, u32) {
    // A copy, because SetNewMode can replace ObjectId while several cases still need the old unit
    // afterwards.
    const u16 object = ObjectId;
    auto group = [&]() -> u32 {
        // An index outside the pool gives L_UNIT_GROUP_NONE, so no unit is read for it.
        return lpUNITPOOL && object < lpUNITPOOL->Capacity ? +lpUNITPOOL->GetPtr(object)->Soldier.Group : L_UNIT_GROUP_NONE;
    };
    auto handler = [] { return lpGAME_HANDLER; };
    // A new choice is the game's and shown at once.
    auto school = [&](u16 index) {
        GLOBAL_GAME_DATA.SchoolSelection = (u8)(Choice = index);
        UpdateSchoolData();
    };
    auto barracks = [&](u16 type) {
        GLOBAL_GAME_DATA.StoreSelection = (u8)(Choice = type);
        UpdateBarrackData();
    };
    // A right click is the stronger form of the left one: ware orders use the MORE commands, and
    // the choosers jump to their first or last entry. At the end already, nothing is redrawn.
    if (event == GUI_EVENT_RIGHT_CLICK) {
        if (InRange(id, 173, 176)) Queue(L_COMMAND_MORE_WARE_ORDER_DOWN, object, id - 173u);
        else if (InRange(id, 177, 180)) Queue(L_COMMAND_MORE_WARE_ORDER_UP, object, id - 177u);
        else if (id == 171) {
            if (Choice != 0) school(0);
        } else if (id == 170) {
            if (Choice != LAST_SCHOOL_ENTRY) school(LAST_SCHOOL_ENTRY);
        } else if (id == 181) {
            if (Choice > FIRST_SOLDIER) barracks(FIRST_SOLDIER);
        } else if (id == 182) {
            if (Choice <= LAST_CHOSEN_SOLDIER - 1) barracks(LAST_CHOSEN_SOLDIER);
        } else {
            return 0;
        }
        return 1;
    }
    if (event != GUI_EVENT_LEFT_CLICK && event != GUI_EVENT_ACCESS_KEY) return 0;

    if (InRange(id, 110, 134)) {
        // Command 110 becomes selection 12 and 134 becomes 36, the slots of the house buttons.
        ChangeConstructionSelection(id - 98);
        return 1;
    }
    if (InRange(id, 79, 88)) {
        // The result is not looked at: the panel returns to the main buttons whether or not the
        // game was saved.
        SaveGame((u8)(id - 79));
        SetNewMode(GMW_MODE_MAIN, 0);
        return 1;
    }
    if (InRange(id, 89, 98)) {
        // A loaded game brings a new world and a new map handler: nothing held before is used.
        if (LoadGame((u8)(id - 89))) {
            SetNewMode(GMW_MODE_MAIN, 0);
            if (lpDESKTOP) lpDESKTOP->EnableMessage(0, 0xFFFF);
        }
        return 1;
    }
    // Queue returns nothing, so the comma supplies the 1 that marks the click as handled.
    if (InRange(id, 173, 176)) return Queue(L_COMMAND_WARE_ORDER_DOWN, object, id - 173u), 1;
    if (InRange(id, 177, 180)) return Queue(L_COMMAND_WARE_ORDER_UP, object, id - 177u), 1;
    // The current mode tells which ware is meant and the id which row: 214 in mode 11 sets row 2
    // of the coal distribution.
    if (InRange(id, 212, 217)) return SetNewEconomyValue(Mode, (u8)(id - 212)), 1;
    // Ids 184 to 210 are wares 0 to 26, so 209 and 210 arrive as the two special wares 25 and 26.
    if (InRange(id, 184, 210)) return StorehouseWare((u8)(id - 184));
    if (InRange(id, 164, 168)) return Queue(L_COMMAND_REMOVE_JOB, object, id - 164u), 1;

    switch (id) {
        case 64:
        case 65:
        case 66:
        case 67:
        case 68:
        case 69:
        case 71: {
            // A choosing mode of the map handler ends with the unit panel.
            if (handler()) handler()->ResetMode();
            // Ids 65 to 68 follow the order of the economy modes: 66 gives 10 + 66 - 65 = 11.
            const u8 mode = id == 64   ? (u8)GMW_MODE_BUILD
                            : id == 69 ? (u8)GMW_MODE_STATISTICS
                            : id == 71 ? (u8)GMW_MODE_MENU
                                       : (u8)(GMW_MODE_ECONOMY + id - 65);
            SetNewMode(mode, 0);
            return 1;
        }
        case 72:
            if (handler()) handler()->ResetMode();
            // Cancel goes one level up: from demolishing to the build menu, from loading, saving
            // or settings to the game menu, and from any other mode to the main buttons.
            SetNewMode(Mode == GMW_MODE_DEMOLISH ? GMW_MODE_BUILD
                       : Mode >= GMW_MODE_LOAD && Mode <= GMW_MODE_SETTINGS ? GMW_MODE_MENU
                                                                            : GMW_MODE_MAIN,
                       0);
            return 1;
        case 73: SetNewMode(GMW_MODE_SAVE, 0); return 1;
        case 74: SetNewMode(GMW_MODE_LOAD, 0); return 1;
        case 75: SetNewMode(GMW_MODE_SETTINGS, 0); return 1;
        case 76: SetNewMode(GMW_MODE_QUIT, 0); return 1;
        case 77:
            if (lpDESKTOP) lpDESKTOP->SetEndFlag();
            return 1;
        case 78: SetNewMode(GMW_MODE_MENU, 0); return 1;
        case 100:
        case 101: {
            const u8 level = GLOBAL_GAME_SETTINGS.Palette;
            // The level stays between 0 and 5. A click at either end is handled, but changes and
            // saves nothing.
            if (id == 100 ? level == 0 : level >= BRIGHTEST) return 1;
            SetBrightness(id == 100 ? (u8)(level - 1) : (u8)(level + 1));
            UpdateWindow();
            SaveSettings();
            return 1;
        }
        case 103:
            if (Slots[SLOT_VOLUME]) {
                GLOBAL_GAME_SETTINGS.SoundVolume = static_cast<const G_SLIDE_CONTROL*>(Slots[SLOT_VOLUME])->GetAmount() * VOLUME_STEP;
                GLOBAL_GAME_SETTINGS.SetVolumes();
                SaveSettings();
            }
            return 1;
        case 104:
        case 105:
        case 109: return 1;
        case 106:
        case 107: {
            u32& setting = id == 106 ? GLOBAL_GAME_SETTINGS.AutoSave : GLOBAL_GAME_SETTINGS.Scrolling;
            setting = setting ? 0 : 1;
            // The button is toggled, not set from the value, so it stays right only if it matched
            // the setting when it was built.
            if (GUI_ELEMENT* option = Slots[id == 106 ? SLOT_AUTOSAVE : SLOT_SCROLLING])
                static_cast<GUI_OPTION_BUTTON*>(option)->Toggle();
            SaveSettings();
            return 1;
        }
        case 139: ChangeConstructionSelection(37); return 1;
        case 140: ChangeConstructionSelection(38); return 1;
        case 141: ChangeConstructionSelection(39); return 1;
        case 144: ChangeConstructionSelection(42); return 1;
        case 146:
            // For walk, attack and link the panel changes mode first, then the map handler gets
            // the same unit. Id 158 leads back to the plain unit panel and resets the handler.
            SetNewMode(GMW_MODE_UNIT_WALK, object);
            if (handler()) handler()->InitUnitMode(GAME_HANDLER_WALK, object);
            return 1;
        case 147:
            SetNewMode(GMW_MODE_UNIT_ATTACK, object);
            if (handler()) handler()->InitUnitMode(GAME_HANDLER_ATTACK, object);
            return 1;
        case 153:
            SetNewMode(GMW_MODE_UNIT_LINK, object);
            if (handler()) handler()->InitUnitMode(GAME_HANDLER_LINK, object);
            return 1;
        // Turning and line changes send the group number, while stop, halve, food and berserk send
        // the unit's index. The two must not be mixed up, as both are plain numbers.
        case 148: Speak(SPEECH_LEFT); Queue(L_COMMAND_GROUP_TURN_LEFT, group()); return 1;
        case 149: Speak(SPEECH_RIGHT); Queue(L_COMMAND_GROUP_TURN_RIGHT, group()); return 1;
        case 150: Speak(SPEECH_STOP); Queue(L_COMMAND_GROUP_STOP, object); return 1;
        case 151: Speak(SPEECH_LINES); Queue(L_COMMAND_GROUP_ADD_LINE, group()); return 1;
        case 152: Speak(SPEECH_LINES); Queue(L_COMMAND_GROUP_SUB_LINE, group()); return 1;
        case 154: Speak(SPEECH_HALVE); Queue(L_COMMAND_GROUP_HALVE, object); return 1;
        case 156: Speak(SPEECH_FOOD); Queue(L_COMMAND_GROUP_FOOD, object); return 1;
        case 157: Queue(L_COMMAND_GROUP_BERSERK, object); return 1;
        case 158:
            SetNewMode(GMW_MODE_UNIT, object);
            if (handler()) handler()->ResetMode();
            return 1;
        case 161:
            // Queued with the house index before the panel leaves the house for the build menu.
            Queue(L_COMMAND_DESTROY_HOUSE, object);
            SetNewMode(GMW_MODE_BUILD, 0);
            return 1;
        case 162: Queue(L_COMMAND_TOGGLE_DELIVERY, object); return 1;
        case 163: Queue(L_COMMAND_TOGGLE_REPAIR, object); return 1;
        // The table has 13 entries, and the limit of 12 keeps a larger Choice, such as a soldier
        // type, from reading past its end.
        case 169: Queue(L_COMMAND_TOGGLE_SCHOOL, object, G_MULTI_WINDOW_SCHOOL_UNIT_PERIOD[std::min<u16>(Choice, 12)]); return 1;
        case 170:
            if (Choice <= LAST_SCHOOL_ENTRY - 1) school((u16)(Choice + 1));
            return 1;
        case 171:
            if (Choice != 0) school((u16)(Choice - 1));
            return 1;
        case 172: Queue(L_COMMAND_ADD_JOB, object, G_MULTI_WINDOW_SCHOOL_UNIT_PERIOD[std::min<u16>(Choice, 12)]); return 1;
        case 181:
            if (Choice > FIRST_SOLDIER) barracks((u16)(Choice - 1));
            return 1;
        case 182:
            if (Choice <= LAST_CHOSEN_SOLDIER - 1) barracks((u16)(Choice + 1));
            return 1;
        // Here Choice is already the soldier type and is sent as it is, without the table lookup
        // the school needs.
        case 183: Queue(L_COMMAND_TRAIN_UNIT, object, Choice); return 1;
        default: return 0;
    }
}
