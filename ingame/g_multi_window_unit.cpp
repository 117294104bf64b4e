// The control panel's unit and soldier group panel (modes 3..8): name, picture and
// provisions of the unit; for a soldier his group's orders and picture, for anyone else a
// description; while the map handler waits for a target, a prompt and a way back.
#include <iterator>

#include "core/global_prefs.h"
#include "core/l_unit.h"
#include "core/l_unit_group.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "ingame/g_icon_group_button.h"
#include "ingame/g_multi_window.h"
#include "ingame/g_panel_entry.h"
#include "ingame/g_remap_percent_bar.h"
#include "ingame/game_handler.h"

namespace {

constexpr u32 SLOT_BAR = 124, SLOT_GROUP = 135, SLOT_STORM = 136, SLOT_HALVE = 125;
constexpr u32 KEY_A = 37, KEY_D = 40, KEY_H = 44, KEY_L = 48, KEY_S = 55, KEY_V = 58, KEY_ESCAPE = 13;
constexpr u8 CLASS_MELEE = 0, CLASS_RANGED = 2;
constexpr u8 GROUP_BATTLE = 8, GROUP_STORM = 10;
constexpr u32 CHANGE_UNSEEN = 0xFFFFFFFF;

constexpr G_PANEL_ENTRY COMMON[] = {
    G_PanelText(G_PANEL_NO_SLOT, 9, 62, 180, 30, G_PANEL_UNIT_NAME, 4, 2),
    G_PanelBob(G_PANEL_NO_SLOT, 9, 92, 54, 100, G_PANEL_LARGE_UNIT, G_PANEL_PLAYER_COLOURS, 0),
    G_PanelText(G_PANEL_NO_SLOT, 73, 92, 116, 15, 251, 6, 2),
    G_PanelBar(SLOT_BAR, 73, 109, 116, 15, 250, 3, 1),
};

// The walk, halve and link keys are the language's (entries 0, 9 and 10).
constexpr G_PANEL_ENTRY ORDERS[] = {
    G_PanelIconButton(120, 146, 8, 215, 54, 40, 26, 0, 256, KEY_D),
    G_PanelIconButton(121, 150, 68, 215, 54, 40, 25, 0, 255, KEY_H),
    G_PanelIconButton(122, 147, 128, 215, 54, 40, 24, 0, 254, KEY_A),
    G_PanelIconButton(128, 148, 8, 261, 54, 40, 22, 0, 252),
    G_PanelIconButton(136, 157, 68, 261, 54, 40, 27, 0, 260),
    G_PanelIconButton(129, 149, 128, 261, 54, 40, 23, 0, 253),
    G_PanelIconButton(134, 152, 8, 307, 54, 40, 32, 0, 262),
    G_PanelGroup(SLOT_GROUP, 68, 307, 54, 40, 42),
    G_PanelIconButton(133, 151, 128, 307, 54, 40, 31, 0, 261),
    G_PanelIconButton(125, 154, 8, 353, 54, 30, 30, 0, 258, KEY_S),
    G_PanelIconButton(126, 153, 67, 353, 54, 30, 29, 0, 257, KEY_L),
    G_PanelIconButton(123, 156, 126, 353, 54, 30, 28, 0, 259),
};
constexpr u32 OTHER_LANGUAGE_KEYS[3][2] = {{0, KEY_S}, {9, KEY_L}, {10, KEY_V}};
// The order buttons but the storm and halve buttons, which have conditions of their own.
constexpr u32 PLAIN_ORDERS[9] = {122, 121, 120, 123, 129, 128, 126, 134, 133};

constexpr G_PANEL_ENTRY DESCRIPTION = G_PanelText(G_PANEL_NO_SLOT, 9, 200, 180, 200, 0, 6, 1);
constexpr u16 PROMPT[5] = {268, 269, 267, 266, 270};
constexpr G_PANEL_ENTRY CHOOSING[] = {
    G_PanelText(G_PANEL_NO_SLOT, 9, 200, 180, 60, 0, 4, 2),
    G_PanelTextButton(G_PANEL_NO_SLOT, 158, 9, 290, 180, 30, 271, 7, 271, KEY_ESCAPE),
};

bool Gone(const L_UNIT* unit) {
    return !unit || unit->Type == L_UNIT_FREE || unit->Command == L_UNIT_COMMAND_DOOR || unit->Command == L_UNIT_COMMAND_DIE ||
           unit->Command == L_UNIT_COMMAND_VISIT || unit->Command == L_UNIT_COMMAND_STAY;
}

// The soldier's group; null for a group index that names none (a damaged save).
const L_UNIT_GROUP* GroupOf(const L_UNIT& unit) {
    if (!unit.IsSoldier() || !lpUNITGROUPPOOL || !lpUNITGROUPPOOL->IsGroup(unit.Soldier.Group)) return nullptr;
    return lpUNITGROUPPOOL->GetPtr(unit.Soldier.Group);
}

}  // namespace

void G_MULTI_WINDOW::InitUnitElements() {
    const L_UNIT* unit = ShownUnit();
    ChangeValue = CHANGE_UNSEEN;
    if (!unit) return;
    UnitType = unit->Type;
    UnitOwner = unit->Owner;
    ENTRY_CONTEXT context;
    context.UnitType = unit->Type;
    AddEntries(COMMON, context);
    if (Mode == GMW_MODE_UNIT && unit->IsSoldier()) {
        G_PANEL_ENTRY orders[std::size(ORDERS)];
        std::copy(std::begin(ORDERS), std::end(ORDERS), orders);
        if (OstvalePrefs.Language != LANGUAGE_ENGLISH)
            for (const auto& k : OTHER_LANGUAGE_KEYS) orders[k[0]].Key = k[1];
        AddEntries(orders, context);
    } else if (Mode == GMW_MODE_UNIT) {
        G_PANEL_ENTRY description = DESCRIPTION;
        description.Text = (u16)(100 + unit->Type);
        AddEntries(&description, 1, context);
    } else {
        G_PANEL_ENTRY choosing[std::size(CHOOSING)];
        std::copy(std::begin(CHOOSING), std::end(CHOOSING), choosing);
        choosing[0].Text = PROMPT[Mode - GMW_MODE_UNIT_WALK];
        AddEntries(choosing, context);
    }
    UpdateUnitData();
}

void G_MULTI_WINDOW::UpdateUnitData() {
    const L_UNIT* unit = ShownUnit();
    // Gone, or its record taken by another unit since the panel was built.
    if (Gone(unit) || unit->Type != UnitType || unit->Owner != UnitOwner) {
        // The handler's choosing mode goes with the unit it chose for.
        if (lpGAME_HANDLER) lpGAME_HANDLER->ResetMode();
        SetNewMode(GMW_MODE_MAIN, 0);
        return;
    }
    const bool orders = Mode == GMW_MODE_UNIT && unit->IsSoldier();
    const L_UNIT_GROUP* group = orders ? GroupOf(*unit) : nullptr;
    u32 sum = (u32)unit->FoodCounter + unit->Command + unit->Mode;
    if (group) sum += CalcCheckSum(reinterpret_cast<const u8*>(group), sizeof *group);
    if (sum == ChangeValue) return;
    ChangeValue = sum;
    if (auto* bar = static_cast<G_REMAP_PERCENT_BAR*>(Slots[SLOT_BAR])) bar->SetValue(unit->FoodCounter);
    if (!orders) return;
    // Fighting melee groups take no orders; an unknown group neither.
    const bool engaged = !group || (group->SoldierClass != CLASS_RANGED && (group->Command == GROUP_BATTLE || group->Command == GROUP_STORM));
    for (u32 slot : PLAIN_ORDERS)
        if (Slots[slot]) Slots[slot]->Enable(engaged ? 0 : 1);
    if (Slots[SLOT_STORM]) Slots[SLOT_STORM]->Enable(!engaged && group->SoldierClass == CLASS_MELEE ? 1 : 0);
    if (Slots[SLOT_HALVE]) Slots[SLOT_HALVE]->Enable(!engaged && group->Count > 1 ? 1 : 0);
    if (group)
        if (auto* picture = static_cast<G_ICON_GROUP_BUTTON*>(Slots[SLOT_GROUP])) {
            picture->SetNewAmount(group->Count);
            picture->SetNewLines(group->UnitsPerRow);
        }
}

u16 G_MULTI_WINDOW::ShownGroup() const {
    const L_UNIT* unit = ShownUnit();
    return unit && unit->IsSoldier() ? unit->Soldier.Group : L_UNIT_GROUP_NONE;
}

u16 G_MULTI_WINDOW::GetChoosedGroup() const {
    if (Mode < GMW_MODE_UNIT || Mode > GMW_MODE_UNIT_ATTACK || ObjectId == G_MULTI_WINDOW_NO_OBJECT) return L_UNIT_GROUP_NONE;
    return ShownGroup();
}

u16 G_MULTI_WINDOW::GetCurrentUnitGroup() const {
    if (Mode < GMW_MODE_UNIT || Mode > GMW_MODE_UNIT_ATTACK) return L_UNIT_GROUP_NONE;
    return ShownGroup();
}
