// The control panel's build menu: a button per house type the panel offers, the road,
// field, vineyard and erase tools, and the chosen entry's picture, name and costs.
#include <cstdio>

#include "core/l_house.h"
#include "core/l_mappos.h"
#include "core/l_statistic.h"
#include "gui/gui_bob_view.h"
#include "gui/gui_text_view.h"
#include "ingame/g_icon_shadow_button.h"
#include "ingame/g_misc.h"
#include "ingame/g_multi_window.h"
#include "ingame/g_panel_entry.h"
#include "ingame/game_handler.h"

namespace {

// ChangeConstructionSelection finds the picture, name and amount views through these slots and
// casts them to their view types, so MENU must keep each kind of element in its slot.
constexpr u32 SLOT_PICTURE = 7, SLOT_NAME = 8, SLOT_FIRST_AMOUNT = 9, SLOT_SECOND_AMOUNT = 10;
// A slot number in this menu is also the selection number: houses take 12 to 36, and the tools 37,
// 38, 39 and 42. With 25 houses the last one ends just below the road's 37.
constexpr u16 FIRST_HOUSE = 12, HOUSES = 25, LAST_SELECTION = 42;
constexpr u16 HOUSE_COMMAND = 110;
constexpr u16 TEXT_NOT_RELEASED = 248;

// Entries without a text or sprite are filled in by ChangeConstructionSelection. The two ware
// icons never change, so they get no slot.
constexpr G_PANEL_ENTRY MENU[] = {
    G_PanelBob(SLOT_PICTURE, 9, 85, 32, 32, G_PANEL_NO_SPRITE, G_PANEL_NO_REMAP, 1),
    G_PanelText(SLOT_NAME, 9, 65, 180, 20, G_PANEL_NO_TEXT, 4, 2),
    G_PanelBob(G_PANEL_NO_SLOT, 80, 95, 20, 20, 350 + 2, G_PANEL_NO_REMAP, 1),
    G_PanelText(SLOT_FIRST_AMOUNT, 100, 95, 20, 20, G_PANEL_NO_TEXT, 4, 2),
    G_PanelBob(G_PANEL_NO_SLOT, 136, 95, 20, 20, 350 + 1, G_PANEL_NO_REMAP, 1),
    G_PanelText(SLOT_SECOND_AMOUNT, 156, 95, 20, 20, G_PANEL_NO_TEXT, 4, 2),
    G_PanelShadowButton(37, 139, 9, 138, 32, 32, 334, 213),
    G_PanelShadowButton(38, 140, 45, 138, 32, 32, 336, 215),
    G_PanelShadowButton(39, 141, 81, 138, 32, 32, 335, 219),
    G_PanelShadowButton(42, 144, 153, 138, 32, 32, 339, 211),
};

// The entries without a house: name, picture, the two wares' amounts, marking type.
struct TOOL {
    u16 Selection, Name, Sprite;
    // Same order as the two icons in MENU: the first amount stands beside 350 + 2, the second
    // beside 350 + 1.
    u8 Amount[2];
    u8 Marking;
};
// Each Selection must equal the slot of its button in MENU, because that slot is what gets marked.
// The road, for example, shows no amount for the first ware and 1 for the second.
constexpr TOOL TOOLS[4] = {{37, 212, 334, {0, 1}, L_MAPPOS_MARKING_ROAD},
                           {38, 214, 336, {0, 0}, 3},
                           {39, 218, 335, {1, 0}, 4},
                           {42, 210, 339, {0, 0}, 0}};

// Zero keeps the preset dash, so an entry that needs none of a ware shows "-" and not "0".
void SetAmount(GUI_ELEMENT* view, u32 amount) {
    char text[16] = "-";
    if (amount) std::snprintf(text, sizeof text, "%u", amount);
    if (view) static_cast<GUI_TEXT_VIEW*>(view)->SetText(text);
}

}  // namespace

void G_MULTI_WINDOW::AddConstructionsElements() {
    // Slots 40 and 41 get no button, but the loops over this range cast whatever is not null to a
    // shadow button, so the whole range starts empty. The pointers are only dropped here, not
    // deleted.
    for (u32 slot = FIRST_HOUSE; slot <= LAST_SELECTION; slot++) Slots[slot] = nullptr;
    AddEntries(MENU, {});
    for (u16 i = 0; i < HOUSES; i++) {
        const u8 type = G_MULTI_WINDOW_HOUSE_PERIOD[i];
        // Five buttons to a row, 36 pixels apart: i = 7 gives slot 19, command 117, x = 9 + 72 =
        // 81 and y = 201 + 36 = 237.
        const G_PANEL_ENTRY button = G_PanelShadowButton((u8)(FIRST_HOUSE + i), (u16)(HOUSE_COMMAND + i), (s16)(9 + 36 * (i % 5)),
                                                         (s16)(201 + 36 * (i / 5)), 32, 32, G_PANEL_HOUSE_ICON, (u16)(type + 1));
        ENTRY_CONTEXT context;
        context.HouseType = type;
        AddEntries(&button, 1, context);
    }
    // Comes last because marking the road and setting the released state need the buttons already
    // in their slots.
    ChangeConstructionSelection(SELECTION_ROAD);
}

void G_MULTI_WINDOW::ChangeConstructionSelection(u16 selection) {
    // Every button is unmarked first, so at most one is marked whatever was chosen before.
    for (u32 slot = FIRST_HOUSE; slot <= LAST_SELECTION; slot++)
        if (Slots[slot]) static_cast<G_ICON_SHADOW_BUTTON*>(Slots[slot])->SetValue(0);
    const L_STATISTIC_STRUCT* statistics = Statistics();
    for (u16 i = 0; i < HOUSES; i++) {
        GUI_ELEMENT* button = Slots[FIRST_HOUSE + i];
        if (!button) continue;
        const u8 type = G_MULTI_WINDOW_HOUSE_PERIOD[i];
        // Without a statistics record every house counts as not released: its button is disabled
        // and its help text says so.
        const bool released = statistics && statistics->Released[type];
        button->Enable(released ? 1 : 0);
        button->SetHelpText(released ? (u16)(type + 1) : TEXT_NOT_RELEASED);
    }
    if (selection < G_MULTI_WINDOW_SLOTS && Slots[selection]) static_cast<G_ICON_SHADOW_BUTTON*>(Slots[selection])->SetValue(1);
    ObjectId = selection;

    const char* name = nullptr;
    GFX_BOB* picture = nullptr;
    u32 amount[2] = {0, 0};
    if (selection >= FIRST_HOUSE && selection < FIRST_HOUSE + HOUSES) {
        const u8 type = G_MULTI_WINDOW_HOUSE_PERIOD[selection - FIRST_HOUSE];
        if (lpGAME_HANDLER) lpGAME_HANDLER->InitMarkingMode(L_MAPPOS_MARKING_HOUSE, type);
        name = G_MISC_GetHouseName(type);
        picture = G_MISC_GetHouseIcon(type);
        // Stage s is built of ware L_HOUSE_CONSTRUCTION_WARES[s]: ware 2 first, then ware 1.
        for (u32 s = 0; s < 2; s++) amount[s] = L_HOUSE_DESCRIPTION[type].ConstructionWares[s];
    } else {
        // A selection that matches no tool leaves the marking mode alone and shows no name or
        // picture, with a dash for both amounts.
        for (const TOOL& t : TOOLS) {
            if (t.Selection != selection) continue;
            if (lpGAME_HANDLER) lpGAME_HANDLER->InitMarkingMode(t.Marking, 0);
            name = G_MISC_GetString(t.Name);
            picture = G_MISC_GetIconBob(t.Sprite);
            amount[0] = t.Amount[0];
            amount[1] = t.Amount[1];
        }
    }
    SetAmount(Slots[SLOT_FIRST_AMOUNT], amount[0]);
    SetAmount(Slots[SLOT_SECOND_AMOUNT], amount[1]);
    if (Slots[SLOT_NAME]) static_cast<GUI_TEXT_VIEW*>(Slots[SLOT_NAME])->SetText(name);
    if (Slots[SLOT_PICTURE]) static_cast<GUI_BOB_VIEW*>(Slots[SLOT_PICTURE])->SetBob(picture);
}
