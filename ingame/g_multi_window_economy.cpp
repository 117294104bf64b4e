// The control panel's ware distribution (modes 10..13: iron, coal, boards, grain) and its
// statistics of houses and folk (mode 14).
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_command_pool.h"
#include "core/l_statistic.h"
#include "ingame/g_icon_ware_view.h"
#include "ingame/g_misc.h"
#include "ingame/g_multi_window.h"
#include "ingame/g_panel_entry.h"
#include "ingame/g_slide_control.h"

namespace {

// Builds and refreshes two kinds of panel page from constant tables: sliders for how a ware is
// shared among house types, and a grid of counts per house and unit type. The Add methods create
// the elements and end in the matching refresh, which copies the player's data or the statistics
// into them. Elements are found again through Slots, so creation and refresh must use the same
// slot numbers. SetNewEconomyValue looks up mode and row in the table that built the sliders and
// queues a command; it doesn't write the player's data itself.
constexpr u32 SLOT_FIRST_SLIDER = 137, ROWS = 6;
// The 21 house cells take slots 147 to 167, so the unit cells must start at 168. A longer house
// table means moving the second number too.
constexpr u32 SLOT_FIRST_HOUSE_CELL = 147, SLOT_FIRST_UNIT_CELL = 168;
constexpr u16 SLIDER_COMMAND = 212;
constexpr u16 PLACEHOLDER = 40, TEXT_HOUSE_NOT_RELEASED = 248, TEXT_UNIT_NOT_AVAILABLE = 272;

// A row of a distribution: the house type taking the ware, and the ware.
struct ECONOMY_ROW {
    u8 HouseType;
    u8 Ware;
};
struct ECONOMY_MODE {
    u8 Ware;
    // How many entries of Row are in use; the rest are zero and must not be read, since 0 is also
    // a house type.
    u8 Rows;
    ECONOMY_ROW Row[ROWS];
    u16* Help;  // the language's text numbers, known once the texts are read
    u16* Info;
};
// Indexed by mode minus GMW_MODE_ECONOMY, so the order of the entries is the order of the modes
// and of the tabs.
const ECONOMY_MODE ECONOMY[4] = {
    {6, 2, {{2, 6}, {10, 6}}, &GT_ECONOMY_IRON_HELP, &GT_ECONOMY_IRON_INFO},
    {5, 4, {{1, 5}, {15, 5}, {2, 5}, {10, 5}}, &GT_ECONOMY_COAL_HELP, &GT_ECONOMY_COAL_INFO},
    {2, 2, {{20, 2}, {19, 2}}, &GT_ECONOMY_BOARD_HELP, &GT_ECONOMY_BOARD_INFO},
    {9, 3, {{22, 9}, {16, 9}, {12, 9}}, &GT_ECONOMY_GRAIN_HELP, &GT_ECONOMY_GRAIN_INFO},
};

// The cells of the statistics: a type, its column (houses) or offset from the right
// (units), its row.
struct STATISTIC_CELL {
    u8 Type;
    // For houses a step of 44 pixels; for units the pixels to the left of x = 189, so 34 puts a
    // cell at 155 and 132 puts it at 57.
    u16 Column;
    u16 Row;
};
constexpr STATISTIC_CELL HOUSE_CELLS[21] = {
    {14, 0, 0}, {9, 0, 1}, {8, 0, 2},  {28, 1, 2}, {22, 0, 3}, {7, 1, 3},  {16, 0, 4},
    {12, 1, 4}, {24, 0, 5}, {25, 1, 5}, {15, 0, 6}, {1, 1, 6},  {2, 0, 7},  {10, 1, 7},
    {0, 0, 8},  {19, 1, 8}, {20, 2, 8}, {3, 0, 9},  {4, 1, 9},  {5, 2, 9},  {21, 0, 10}};
constexpr STATISTIC_CELL UNIT_CELLS[13] = {{10, 34, 0}, {1, 34, 1}, {4, 34, 2},   {6, 34, 3}, {3, 34, 4},
                                           {7, 34, 5},  {12, 34, 6}, {11, 34, 7}, {5, 34, 8}, {2, 34, 9},
                                           {13, 132, 10}, {0, 34, 10}, {9, 70, 10}};

// Gives null for a mode outside the four distributions, which the callers take as nothing to do.
const ECONOMY_MODE* EconomyOf(u8 mode) {
    return mode >= GMW_MODE_ECONOMY && mode < GMW_MODE_ECONOMY + 4 ? &ECONOMY[mode - GMW_MODE_ECONOMY] : nullptr;
}

}  // namespace

void G_MULTI_WINDOW::AddEconomyElements() {
    const ECONOMY_MODE* economy = EconomyOf(Mode);
    if (!economy) return;
    // Clears all six slots, as the modes use only two to four of them. The other methods take a
    // null slot as a row without a slider.
    for (u32 row = 0; row < ROWS; row++) Slots[SLOT_FIRST_SLIDER + row] = nullptr;
    for (u32 tab = 0; tab < 4; tab++) {
        // The tabs stand 40 pixels apart, at x = 9, 49, 89 and 129, and send commands 65 to 68.
        const G_PANEL_ENTRY button = G_PanelIconButton(G_PANEL_NO_SLOT, (u16)(65 + tab), (s16)(9 + 40 * tab), 60, 30, 30,
                                                       (u16)(350 + ECONOMY[tab].Ware), 0, *ECONOMY[tab].Help);
        AddEntries(&button, 1, {});
    }
    const G_PANEL_ENTRY ware[] = {
        G_PanelBob(G_PANEL_NO_SLOT, 9, 115, 24, 24, (u16)(350 + economy->Ware), G_PANEL_NO_REMAP, 1),
        G_PanelText(G_PANEL_NO_SLOT, 33, 115, 156, 24, *economy->Info, 4, 2),
    };
    AddEntries(ware, {});
    for (u8 row = 0; row < economy->Rows; row++) {
        const ECONOMY_ROW& r = economy->Row[row];
        auto* slider = new G_SLIDE_CONTROL();
        SYS_RECT area;
        area.Assign(9, 174 + 55 * row, 180, 40);
        // The row is part of the command number: row 2 sends 214.
        slider->Construct(area, (u16)(SLIDER_COMMAND + row), G_MISC_GetIconBob((u16)(300 + r.HouseType)),
                          G_MISC_GetIconBob((u16)(350 + r.Ware)), G_MISC_GetString((u16)(1 + r.HouseType)), 6);
        slider->SetMaxAmount(5);
        AddElement(slider);
        // The slider is made here and not from a panel entry, so its slot has to be filled by hand
        // for the refresh to find it.
        Slots[SLOT_FIRST_SLIDER + row] = slider;
    }
    RecalcEconomyElements();
}

void G_MULTI_WINDOW::RecalcEconomyElements() {
    const ECONOMY_MODE* economy = EconomyOf(Mode);
    if (!economy) return;
    const GLOBAL_PLAYER_DATA_STRUCT& player = GLOBAL_GAME_DATA.GetPlayer(Player);
    for (u8 row = 0; row < economy->Rows; row++) {
        const ECONOMY_ROW& r = economy->Row[row];
        if (auto* slider = static_cast<G_SLIDE_CONTROL*>(Slots[SLOT_FIRST_SLIDER + row]))
            slider->SetAmount(player.WareDistribution[r.HouseType][r.Ware]);
    }
}

void G_MULTI_WINDOW::SetNewEconomyValue(u8 mode, u8 row) {
    const ECONOMY_MODE* economy = EconomyOf(mode);
    // The row is checked before it indexes the table and the slot before it is read; a mode with
    // two rows refuses row 2.
    if (!economy || row >= economy->Rows || !Slots[SLOT_FIRST_SLIDER + row]) return;
    const ECONOMY_ROW& r = economy->Row[row];
    const auto* slider = static_cast<const G_SLIDE_CONTROL*>(Slots[SLOT_FIRST_SLIDER + row]);
    Queue(L_COMMAND_SET_ECONOMY, r.HouseType, r.Ware, slider->GetAmount());
}

void G_MULTI_WINDOW::AddStatisticElements() {
    // The slot number runs on through both loops, so the first unit cell gets 168 only because the
    // house table has exactly 21 entries.
    u32 slot = SLOT_FIRST_HOUSE_CELL;
    for (const STATISTIC_CELL& c : HOUSE_CELLS) {
        const G_PANEL_ENTRY cell = G_PanelWareView((u8)slot++, (s16)(9 + 44 * c.Column), (s16)(44 + 32 * c.Row), 42, 30,
                                                   G_PANEL_NO_SPRITE, G_PANEL_NO_TEXT, 2, 6);
        AddEntries(&cell, 1, {});
    }
    for (const STATISTIC_CELL& c : UNIT_CELLS) {
        const G_PANEL_ENTRY cell = G_PanelWareView((u8)slot++, (s16)(189 - c.Column), (s16)(44 + 32 * c.Row), 34, 30,
                                                   G_PANEL_NO_SPRITE, G_PANEL_NO_TEXT, 2, 6);
        AddEntries(&cell, 1, {});
    }
    UpdateStatisticElements();
}

void G_MULTI_WINDOW::UpdateStatisticElements() {
    // Without statistics the cells stay as they were created.
    const L_STATISTIC_STRUCT* s = Statistics();
    if (!s) return;
    for (u32 i = 0; i < 21; i++) {
        auto* cell = static_cast<G_ICON_WARE_VIEW*>(Slots[SLOT_FIRST_HOUSE_CELL + i]);
        const u8 t = HOUSE_CELLS[i].Type;
        if (!cell) continue;
        if (s->Released[t]) {
            cell->SetAmount(s->Houses[t]);
            cell->SetBob(G_MISC_GetHouseIcon(t));
            // House names start at text 1, so type 0 shows text 1, the same numbering as the
            // sliders' labels.
            cell->SetNewText((u16)(t + 1));
        } else {
            cell->SetBob(G_MISC_GetIconBob(PLACEHOLDER));
            cell->SetNewText(TEXT_HOUSE_NOT_RELEASED);
        }
    }
    for (u32 i = 0; i < 13; i++) {
        auto* cell = static_cast<G_ICON_WARE_VIEW*>(Slots[SLOT_FIRST_UNIT_CELL + i]);
        const u8 t = UNIT_CELLS[i].Type;
        if (!cell) continue;
        if (s->Available[t]) {
            cell->SetAmount(s->Units[t]);
            cell->SetBob(G_MISC_GetUnitIcon(t));
            cell->SetRemap(PlayerColours());
            cell->SetNewText((u16)(70 + t));
        } else {
            cell->SetBob(G_MISC_GetIconBob(PLACEHOLDER));
            // The player's colours are taken off again, since the same cell may have shown a unit
            // before.
            cell->SetRemap(nullptr);
            cell->SetNewText(TEXT_UNIT_NOT_AVAILABLE);
        }
    }
}
