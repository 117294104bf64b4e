// The control panel's house panel (mode 1) and demolish question (mode 2): the house with
// its inhabitant and condition; a construction site's note; a finished house's delivery
// and repair switches, its wares in and out, a workshop's orders and what each piece
// needs; the storehouse's wares, the school's training and the barracks' armament.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "core/global_game_data.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_stock_pool.h"
#include "gui/gui_bob_view.h"
#include "gui/gui_text_view.h"
#include "ingame/g_icon_remap_button.h"
#include "ingame/g_icon_shadow_button.h"
#include "ingame/g_icon_ware_view.h"
#include "ingame/g_misc.h"
#include "ingame/g_multi_window.h"
#include "ingame/g_panel_entry.h"
#include "ingame/g_remap_percent_bar.h"

namespace {

// Builds and refreshes the panel page of one house, or the question asked before demolishing it.
// InitHouseElements chooses tables and sections by the house's state and type, then
// UpdateHouseElements fills in the live values through Slots. UpdateHouseData leaves the page when
// the house is gone, rebuilds it when a site is finished, and otherwise refreshes only if HouseSum
// has changed, so a value missing from that sum triggers no refresh by itself. School and barracks
// share Choice, but it is a list index in the first and a unit type in the second.
constexpr u8 STOREHOUSE = 11, SCHOOL = 13, BARRACKS = 21;
constexpr u8 NONE = 255;
constexpr u32 KEY_ESCAPE = 13;
// Inputs, outputs and ordered counts take four slots each: 85 to 88, 89 to 92 and 93 to 96. The
// bar follows directly at 97, so none of the blocks can grow in place.
constexpr u32 SLOT_FIRST_INPUT = 85, SLOT_FIRST_OUTPUT = 89, SLOT_FIRST_ORDERED = 93;
constexpr u32 SLOT_SITE = 84, SLOT_BAR = 97, SLOT_DELIVERY = 98, SLOT_REPAIR = 99, SLOT_INHABITANT = 100;
constexpr u32 SLOT_FIRST_STORED = 57;
constexpr u16 SPRITE_DELIVERY = 36, SPRITE_NO_DELIVERY = 37, SPRITE_REPAIR = 38, SPRITE_NO_REPAIR = 39;
constexpr u16 TEXT_OUTPUTS = 229;
// What a construction site waits for: what serfs bring, or the boards or the stone that
// no store of its owner holds.
constexpr u16 TEXT_SITE = 230, TEXT_SITE_NO_BOARDS = 236, TEXT_SITE_NO_STONE = 239;
// The soldier limits are unit types, while LAST_SCHOOL_ENTRY is an index into
// G_MULTI_WINDOW_SCHOOL_UNIT_PERIOD, whose entries 0 to 12 are offered.
constexpr u8 FIRST_SOLDIER = 14, LAST_CHOSEN_SOLDIER = 22, LAST_SCHOOL_ENTRY = 12;
constexpr u8 RECRUIT = 13;
constexpr u16 PLACEHOLDER = 40;
constexpr s32 TRAINING_TIME = 15;

constexpr G_PANEL_ENTRY DEMOLISH[] = {
    G_PanelBob(G_PANEL_NO_SLOT, 39, 82, 30, 30, G_PANEL_HOUSE_ICON, G_PANEL_NO_REMAP, 1),
    G_PanelBob(G_PANEL_NO_SLOT, 69, 82, 30, 30, G_PANEL_INHABITANT_ICON, G_PANEL_PLAYER_COLOURS, 1),
    G_PanelText(G_PANEL_NO_SLOT, 9, 46, 180, 30, G_PANEL_HOUSE_NAME, 4, 2),
    G_PanelText(G_PANEL_NO_SLOT, 9, 140, 180, 80, 232, 6, 2),
    G_PanelTextButton(G_PANEL_NO_SLOT, 161, 9, 230, 180, 30, 231, 7, 233),
    G_PanelTextButton(G_PANEL_NO_SLOT, 72, 9, 265, 180, 30, 271, 7, 271, KEY_ESCAPE),
};
// Position of the inhabitant's picture in DEMOLISH; it must follow if entries are inserted before
// it.
constexpr u32 DEMOLISH_INHABITANT = 1;

constexpr G_PANEL_ENTRY HEADER[] = {
    G_PanelBob(G_PANEL_NO_SLOT, 69, 82, 30, 30, G_PANEL_HOUSE_ICON, G_PANEL_NO_REMAP, 1),
    G_PanelBob(SLOT_INHABITANT, 99, 82, 30, 30, G_PANEL_INHABITANT_ICON, G_PANEL_PLAYER_COLOURS, 1, G_PANEL_INHABITANT_NAME),
    G_PanelText(G_PANEL_NO_SLOT, 129, 82, 55, 15, 228, 1, 2),
    G_PanelBar(SLOT_BAR, 129, 97, 55, 15, 0, 1, 1),
    G_PanelText(G_PANEL_NO_SLOT, 9, 46, 180, 30, G_PANEL_HOUSE_NAME, 4, 2),
};
// Positions in HEADER, not slot numbers. The bar's entry is found by its position to receive the
// house's maximum.
constexpr u32 HEADER_INHABITANT = 1, HEADER_BAR = 3;

constexpr G_PANEL_ENTRY SITE = G_PanelText(SLOT_SITE, 9, 200, 180, 80, TEXT_SITE, 6, 2);

// Both start with the same sprite; UpdateHouseElements puts in the one that fits the house's
// flags.
constexpr G_PANEL_ENTRY SWITCHES[] = {
    G_PanelIconButton(SLOT_DELIVERY, 162, 9, 82, 30, 30, SPRITE_DELIVERY, 0, 246),
    G_PanelIconButton(SLOT_REPAIR, 163, 39, 82, 30, 30, SPRITE_DELIVERY, 0, 247),
};

// Slots 45, 46 and 47 show the previous, chosen and next unit, with 49 and 48 as the buttons to
// step back and forward. Slots 52 to 56 are the five queue places and must stay consecutive, as
// the refresh counts up from 52.
constexpr G_PANEL_ENTRY SCHOOL_SECTION[] = {
    G_PanelIconButton(50, 169, 9, 168, 30, 30, G_PANEL_NO_SPRITE, 0, 0, 126, G_PANEL_PLAYER_COLOURS),
    G_PanelBar(44, 43, 173, 140, 20, TRAINING_TIME, 3, 0),
    G_PanelShadowButton(52, 164, 9, 201, 32, 32, G_PANEL_NO_SPRITE, 0, G_PANEL_PLAYER_COLOURS),
    G_PanelShadowButton(53, 165, 45, 201, 32, 32, G_PANEL_NO_SPRITE, 0, G_PANEL_PLAYER_COLOURS),
    G_PanelShadowButton(54, 166, 81, 201, 32, 32, G_PANEL_NO_SPRITE, 0, G_PANEL_PLAYER_COLOURS),
    G_PanelShadowButton(55, 167, 117, 201, 32, 32, G_PANEL_NO_SPRITE, 0, G_PANEL_PLAYER_COLOURS),
    G_PanelShadowButton(56, 168, 153, 201, 32, 32, G_PANEL_NO_SPRITE, 0, G_PANEL_PLAYER_COLOURS),
    G_PanelText(43, 9, 235, 180, 20, G_PANEL_NO_TEXT, 4, 2),
    G_PanelBob(45, 9, 257, 54, 80, G_PANEL_NO_SPRITE, G_PANEL_DARKENED, 0),
    G_PanelBob(46, 69, 257, 54, 80, G_PANEL_NO_SPRITE, G_PANEL_PLAYER_COLOURS, 0),
    G_PanelBob(47, 129, 257, 54, 80, G_PANEL_NO_SPRITE, G_PANEL_DARKENED, 0),
    G_PanelIconButton(49, 171, 9, 347, 55, 40, 34, 0, 242),
    G_PanelIconButton(51, 172, 71, 347, 55, 40, 41, 0, 243),
    G_PanelIconButton(48, 170, 133, 347, 55, 40, 35, 0, 241),
};

// The recruits' cell must stay first, because AddBarrackSection sets the colours of entry 0.
constexpr G_PANEL_ENTRY BARRACK_SECTION[] = {
    G_PanelWareView(119, 159, 164, 28, 38, 140 + RECRUIT, G_PANEL_NO_TEXT, 0, 6),
    G_PanelText(107, 9, 207, 180, 30, G_PANEL_NO_TEXT, 4, 2),
    G_PanelBob(103, 9, 242, 54, 100, G_PANEL_NO_SPRITE, G_PANEL_DARKENED, 0),
    G_PanelBob(104, 69, 242, 54, 100, G_PANEL_NO_SPRITE, G_PANEL_PLAYER_COLOURS, 0),
    G_PanelBob(105, 129, 242, 54, 100, G_PANEL_NO_SPRITE, G_PANEL_DARKENED, 0),
    G_PanelIconButton(102, 181, 9, 352, 55, 40, 34, 0, 237),
    G_PanelIconButton(106, 183, 71, 352, 55, 40, 41, 0, 240),
    G_PanelIconButton(101, 182, 133, 352, 55, 40, 35, 0, 238),
};
// Slots 108 to 118 leave room for eleven armament cells before the recruits' cell at 119.
constexpr u32 SLOT_FIRST_ARMAMENT = 108, SLOT_RECRUITS = 119;

bool HasInhabitant(const L_HOUSE_DESCRIPTION_STRUCT& d) { return d.Inhabitant != NONE; }

// The construction ware a site still lacks, from its stage on, that is neither on its way
// nor in any store of its owner; NONE when whatever it lacks can come.
u8 WareNotInStore(const L_HOUSE& site) {
    // Starts at the current stage, so wares of completed stages are not asked about; a site past
    // stage 1 gives NONE.
    for (u32 stage = site.Stage; stage < 2; stage++) {
        // What is ordered counts as if it had arrived: with 3 needed, 1 delivered and 2 ordered is
        // no shortage.
        if (site.Delivered[stage] + site.Ordered[stage] >= site.Desc().ConstructionWares[stage]) continue;
        const u8 ware = L_HOUSE_CONSTRUCTION_WARES[stage];
        u32 stored = 0;
        // HighestUsed is itself a valid index, hence the <=, and Capacity bounds the loop as well.
        // Without a pool nothing counts as stored.
        for (u32 i = 0; lpSTOCKPOOL && i <= lpSTOCKPOOL->HighestUsed && i < lpSTOCKPOOL->Capacity; i++) {
            const L_STOCK* stock = lpSTOCKPOOL->GetPtr((u16)i);
            if (lpSTOCKPOOL->InUse((void*)stock) && stock->Owner == site.Owner) stored += stock->Amount[ware];
        }
        // The first lacking stage decides, so a shortage of the first ware hides one of the
        // second.
        if (!stored) return ware;
    }
    return NONE;
}

template <class T>
T* At(GUI_ELEMENT* const* slots, u32 slot) {
    // The cast is unchecked: the caller must name the type the slot was created with. An empty
    // slot stays null, which is why callers test the result.
    return static_cast<T*>(slots[slot]);
}

}  // namespace

void G_MULTI_WINDOW::InitHouseElements() {
    const L_HOUSE* house = ShownHouse();
    if (!house || house->Type >= L_HOUSE_TYPE_COUNT) return;
    const L_HOUSE_DESCRIPTION_STRUCT& d = house->Desc();
    ENTRY_CONTEXT context;
    context.HouseType = house->Type;
    context.Inhabitant = d.Inhabitant;
    // Each table in order, its inhabitant's picture left out for a house without one.
    auto add = [&](const G_PANEL_ENTRY* table, u32 count, u32 inhabitant) {
        for (u32 i = 0; i < count; i++)
            if (i != inhabitant || HasInhabitant(d)) AddEntries(&table[i], 1, context);
    };
    if (Mode == GMW_MODE_DEMOLISH) {
        add(DEMOLISH, std::size(DEMOLISH), DEMOLISH_INHABITANT);
        // The question has no live values, so it needs no refresh.
        return;
    }
    // The table is constant but the bar's maximum depends on the house type, so a copy is filled
    // in.
    G_PANEL_ENTRY header[std::size(HEADER)];
    std::copy(std::begin(HEADER), std::end(HEADER), header);
    header[HEADER_BAR].Maximum = d.MaxHitPoints;
    add(header, std::size(header), HEADER_INHABITANT);
    if (!house->IsFinished()) {
        AddEntries(&SITE, 1, context);
    } else {
        AddEntries(SWITCHES, context);
        if (house->Type == STOREHOUSE) {
            AddStorehouseSection();
        } else if (house->Type == BARRACKS) {
            AddBarrackSection();
        } else {
            // The school gets the ware columns as well as its own section. The input heading and
            // one input row end at y = 164, just above the section's start at 168.
            AddWareColumns(*house);
            if (house->Type == SCHOOL) AddSchoolSection();
        }
    }
    UpdateHouseElements();
}

// Lays the rows out from top to bottom with y as the running position. With two inputs the rows
// stand at 142 and 167, the output heading at 192 and the first output at 214.
void G_MULTI_WINDOW::AddWareColumns(const L_HOUSE& house) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = house.Desc();
    auto add = [&](const G_PANEL_ENTRY& e) { AddEntries(&e, 1, {}); };
    auto wareView = [](u32 slot, s16 x, s16 y, s16 w, u8 ware) {
        return G_PanelWareView((u8)slot, x, y, w, 22, (u16)(350 + ware), (u16)(40 + ware), 1, 3);
    };
    s16 y = 120;
    // Only the first entry decides whether there are inputs at all, so a house's wares must be
    // filled in from entry 0. The outputs are tested the same way.
    if (d.InputWare[0] != NONE) {
        add(G_PanelText(G_PANEL_NO_SLOT, 9, y, 180, 22, 227, 6, 2));
        y = 142;
        for (u32 i = 0; i < 4; i++) {
            if (d.InputWare[i] == NONE) continue;
            // The slot follows the index i and not the visible row, so a gap in the list moves
            // later rows up without changing their slots.
            add(wareView(SLOT_FIRST_INPUT + i, 9, y, 180, d.InputWare[i]));
            y += 25;
        }
    }
    if (d.OutputWare[0] == NONE) return;
    char heading[320];
    std::snprintf(heading, sizeof heading, "%s(*%d):", G_MISC_Printable(G_MISC_GetString(TEXT_OUTPUTS)), (int)d.OutputAmount);
    G_PANEL_ENTRY title = G_PanelText(G_PANEL_NO_SLOT, 9, y, 180, 22, 0, 6, 2);
    // The text number is 0 and Label carries the heading instead, since the amount per output is
    // only known here.
    title.Label = heading;
    add(title);
    y += 22;
    if (!house.IsWorkshop()) {
        for (u32 i = 0; i < 4; i++) {
            if (d.OutputWare[i] == NONE) continue;
            add(wareView(SLOT_FIRST_OUTPUT + i, 9, y, 180, d.OutputWare[i]));
            y += 25;
        }
        return;
    }
    for (u32 i = 0; i < 4; i++) {
        if (d.OutputWare[i] == NONE) continue;
        // The output's index is part of the command: 173 to 176 order less and 177 to 180 order
        // more. A fifth output would run into the other range.
        G_PANEL_ENTRY less = G_PanelTextButton(G_PANEL_NO_SLOT, (u16)(173 + i), 9, y, 20, 22, 0, 7, 234);
        less.Label = "-";
        G_PANEL_ENTRY more = G_PanelTextButton(G_PANEL_NO_SLOT, (u16)(177 + i), 55, y, 20, 22, 0, 7, 235);
        more.Label = "+";
        add(less);
        add(G_PanelText((u8)(SLOT_FIRST_ORDERED + i), 29, y, 26, 22, G_PANEL_NO_TEXT, 6, 2));
        add(more);
        add(wareView(SLOT_FIRST_OUTPUT + i, 77, y, 108, d.OutputWare[i]));
        y += 25;
    }
    // What one piece of each output takes.
    add(G_PanelText(G_PANEL_NO_SLOT, 9, y, 180, 22, 245, 6, 2));
    y += 25;
    for (u32 i = 0; i < 4; i++) {
        const u8 w = d.OutputWare[i];
        if (w == NONE) continue;
        add(G_PanelText(G_PANEL_NO_SLOT, 9, y, 130, 20, (u16)(40 + w), 3, 0));
        // Only the weapons and armour have a recipe.
        if (w >= L_HOUSE_FIRST_WEAPON && w < L_HOUSE_FIRST_WEAPON + L_HOUSE_WEAPON_COUNT) {
            // Pictures are set from the right edge leftwards, one for each unit needed: a recipe
            // of 2 and 1 fills x = 169, 147 and 125.
            s16 x = 169;
            for (const L_HOUSE_WEAPON_PAIR& pair : L_HOUSE_WEAPON_NECESSITY[w - L_HOUSE_FIRST_WEAPON]) {
                if (pair.Ware == NONE) continue;
                for (u32 k = 0; k < pair.Amount; k++, x = (s16)(x - 22))
                    add(G_PanelBob(G_PANEL_NO_SLOT, x, y, 22, 22, (u16)(350 + pair.Ware), G_PANEL_NO_REMAP, 1));
            }
        }
        y += 23;
    }
}

void G_MULTI_WINDOW::AddStorehouseSection() {
    for (u32 i = 0; i < L_STOCK_WARES; i++) {
        // Five wares to a row: ware 7 lands in column 2 of row 1, at x = 81 and y = 174, with
        // command 191 and help text 47.
        const G_PANEL_ENTRY button =
            G_PanelShadowButton((u8)(SLOT_FIRST_STORED + i), (u16)(184 + i), (s16)(9 + 36 * (i % 5)), (s16)(131 + 43 * (i / 5)),
                                33, 37, (u16)(350 + i), (u16)(40 + i), G_PANEL_NO_REMAP, 3);
        AddEntries(&button, 1, {});
    }
}

void G_MULTI_WINDOW::AddSchoolSection() {
    // The game's last choice, held to the offer: the byte may come from a damaged save.
    Choice = std::min<u8>(GLOBAL_GAME_DATA.SchoolSelection, LAST_SCHOOL_ENTRY);
    AddEntries(SCHOOL_SECTION, {});
    UpdateSchoolData();
}

void G_MULTI_WINDOW::AddBarrackSection() {
    // Held at both ends, because soldiers start at 14: a stored 0 becomes 14 and a stored 30
    // becomes 22.
    Choice = std::clamp<u8>(GLOBAL_GAME_DATA.StoreSelection, FIRST_SOLDIER, LAST_CHOSEN_SOLDIER);
    for (u32 i = 0; i < L_HOUSE_WEAPON_COUNT; i++) {
        const u8 ware = (u8)(L_HOUSE_FIRST_WEAPON + i);
        // Six cells to a row. The recruits' cell at x = 159, y = 164 takes the twelfth place of
        // this grid, so at most eleven armament cells fit before it.
        const G_PANEL_ENTRY cell = G_PanelWareView((u8)(SLOT_FIRST_ARMAMENT + i), (s16)(9 + 30 * (i % 6)), (s16)(123 + 41 * (i / 6)),
                                                   28, 38, (u16)(350 + ware), (u16)(40 + ware), 0, 6);
        AddEntries(&cell, 1, {});
    }
    G_PANEL_ENTRY section[std::size(BARRACK_SECTION)];
    std::copy(std::begin(BARRACK_SECTION), std::end(BARRACK_SECTION), section);
    section[0].Remap = G_PANEL_PLAYER_COLOURS;
    AddEntries(section, {});
    UpdateBarrackData();
}

// Decides whether the page is left, rebuilt, refreshed or kept as it is.
void G_MULTI_WINDOW::UpdateHouseData() {
    const L_HOUSE* house = ShownHouse();
    // The shown object may have gone or now belong to another player; the panel then falls back to
    // its main page.
    if (!house || house->Type == L_HOUSE_TYPE_NONE || house->Type >= L_HOUSE_TYPE_COUNT || house->Owner != Player) {
        SetNewMode(GMW_MODE_MAIN, 0);
        return;
    }
    if (Mode == GMW_MODE_DEMOLISH) {
        // Forgets the last sum, so that a house page shown after the question is refreshed again.
        HouseChecksum = 0;
        return;
    }
    // A finished construction site shows its house.
    const u32 finished = house->Mode > L_HOUSE_MODE_CONSTRUCTION ? 1 : 0;
    // ChangeValue remembers for which state the page was built. Site and finished house have
    // different elements, so a change needs a rebuild and not just a refresh.
    if (ChangeValue != finished) {
        SetNewMode(GMW_MODE_HOUSE, ObjectId);
        // Set after SetNewMode, so that this value stands whatever the mode change does to it; a
        // wrong one would cause another rebuild at the next call.
        ChangeValue = finished;
        HouseChecksum = 0;
        return;
    }
    const u32 sum = HouseSum(*house);
    if (sum != HouseChecksum) UpdateHouseElements();
    HouseChecksum = sum;
}

// Folds what the page shows into one number to compare with the last one; the parts added depend
// on the type, as the elements do.
u32 G_MULTI_WINDOW::HouseSum(const L_HOUSE& house) const {
    // The lacking ware sits in the top byte because it can change with the owner's stores while
    // the site's own deliveries stay the same.
    if (!house.IsFinished()) return CalcCheckSum(house.Delivered, 6) + ((u32)WareNotInStore(house) << 24);
    // With flags of 0 or 1 the weights 1, 2 and 4 keep every combination apart: at home and
    // repairing, but accepting nothing, gives 6.
    u32 sum = 2u * house.AtHome + house.AcceptsDeliveries + 4u * house.RepairFlag;
    if (house.Type == STOREHOUSE) {
        if (const L_STOCK* stock = house.GetPtrToStock()) sum += CalcCheckSum(reinterpret_cast<const u8*>(stock), sizeof *stock);
    } else {
        sum += CalcCheckSum(house.InputStock, 4) + CalcCheckSum(house.OutputStock, 4);
        if (house.IsWorkshop()) {
            sum += CalcCheckSum(house.ItemsOrdered, 4);
        } else if (house.Type == SCHOOL) {
            sum += CalcCheckSum(house.Queue, 5);
            sum ^= house.TrainingType;
            sum += house.Training;
            // The timer moves the training bar, so it has to count while the school is producing.
            if (house.Mode == L_HOUSE_MODE_PRODUCING) sum ^= house.Timer;
        } else if (house.Type == BARRACKS) {
            // A local copy, so that its two bytes can be handed to the checksum. Choice is added
            // below, so that stepping to another soldier also changes the sum.
            const u16 recruits = house.Recruits;
            sum += CalcCheckSum(house.Armament, L_HOUSE_WEAPON_COUNT) + CalcCheckSum(reinterpret_cast<const u8*>(&recruits), 2) +
                   (u8)Choice;
        }
    }
    return sum + house.HitPoints;
}

void G_MULTI_WINDOW::UpdateHouseElements() {
    // The demolish page has none of these slots filled by its own table.
    if (Mode != GMW_MODE_HOUSE) return;
    const L_HOUSE* house = ShownHouse();
    if (!house || house->Type >= L_HOUSE_TYPE_COUNT) return;
    const L_HOUSE_DESCRIPTION_STRUCT& d = house->Desc();
    if (auto* bar = At<G_REMAP_PERCENT_BAR>(Slots, SLOT_BAR)) bar->SetValue(house->HitPoints);
    if (!house->IsFinished()) {
        const u8 lacking = WareNotInStore(*house);
        const u16 text = lacking == NONE ? TEXT_SITE
                         : lacking == L_HOUSE_CONSTRUCTION_WARES[0] ? TEXT_SITE_NO_BOARDS
                                                                    : TEXT_SITE_NO_STONE;
        if (auto* note = At<GUI_TEXT_VIEW>(Slots, SLOT_SITE)) note->SetText(G_MISC_Printable(G_MISC_GetString(text)));
        // A site has only the header and the note; the switches and ware views below belong to
        // finished houses.
        return;
    }
    if (auto* delivery = At<G_ICON_REMAP_BUTTON>(Slots, SLOT_DELIVERY)) {
        // A house that takes no wares has nothing to switch, so its button is disabled and keeps
        // the sprite it was built with.
        if (d.InputWare[0] == NONE) delivery->Enable(0);
        else delivery->SetNewBob(G_MISC_GetIconBob(house->AcceptsDeliveries ? SPRITE_DELIVERY : SPRITE_NO_DELIVERY));
    }
    if (auto* repair = At<G_ICON_REMAP_BUTTON>(Slots, SLOT_REPAIR))
        repair->SetNewBob(G_MISC_GetIconBob(house->RepairFlag ? SPRITE_REPAIR : SPRITE_NO_REPAIR));
    // The picture takes the player's colours once the inhabitant has moved in; the barracks show
    // them from the start.
    if (auto* inhabitant = At<GUI_BOB_VIEW>(Slots, SLOT_INHABITANT))
        inhabitant->SetRemap(house->MovedIn || house->Type == BARRACKS ? PlayerColours() : G_MISC_GetGuiRemapTable(0));
    if (house->IsWorkshop()) {
        for (u32 i = 0; i < 4; i++) {
            auto* ordered = At<GUI_TEXT_VIEW>(Slots, SLOT_FIRST_ORDERED + i);
            if (!ordered || d.OutputWare[i] == NONE) continue;
            char count[8];
            std::snprintf(count, sizeof count, "%d", (int)house->ItemsOrdered[i]);
            ordered->SetText(count);
        }
    }
    if (house->Type == STOREHOUSE) UpdateStorehouse(*house);
    if (house->Type == SCHOOL) UpdateSchoolData();
    if (house->Type == BARRACKS) {
        UpdateBarrackData();
        return;
    }
    // Storehouse and barracks show their wares in their own sections and have no input or output
    // views to fill.
    if (house->Type == STOREHOUSE) return;
    for (u32 i = 0; i < 4; i++) {
        if (d.InputWare[i] != NONE)
            if (auto* v = At<G_ICON_WARE_VIEW>(Slots, SLOT_FIRST_INPUT + i)) v->SetAmount(house->InputStock[i]);
        if (d.OutputWare[i] != NONE)
            if (auto* v = At<G_ICON_WARE_VIEW>(Slots, SLOT_FIRST_OUTPUT + i)) v->SetAmount(house->OutputStock[i]);
    }
}

void G_MULTI_WINDOW::UpdateStorehouse(const L_HOUSE& house) {
    const L_STOCK* stock = house.GetPtrToStock();
    if (!stock) return;
    for (u32 i = 0; i < L_STOCK_WARES; i++) {
        auto* button = At<G_ICON_SHADOW_BUTTON>(Slots, SLOT_FIRST_STORED + i);
        if (!button) continue;
        button->SetAmount(stock->Amount[i]);
        // The block mark is the reverse of the accept bit: bit set gives 0, bit clear gives 1.
        button->SetStockBlock((stock->Order[i] & L_STOCK_ACCEPT) ? 0 : 1);
    }
}

void G_MULTI_WINDOW::UpdateSchoolData() {
    const L_HOUSE* house = ShownHouse();
    if (!house || house->Type != SCHOOL) return;
    // Choice is limited again here, because it may have been stepped since the section was built
    // and it indexes the table below.
    const u16 c = std::min<u16>(Choice, LAST_SCHOOL_ENTRY);
    // Neighbours come from the order of the table, not from unit numbers. At entry 0 there is no
    // previous unit and at entry 12 no next one; NONE then empties the picture and disables the
    // button.
    const u8 previous = c > 0 ? G_MULTI_WINDOW_SCHOOL_UNIT_PERIOD[c - 1] : NONE;
    const u8 chosen = G_MULTI_WINDOW_SCHOOL_UNIT_PERIOD[c];
    const u8 next = c < LAST_SCHOOL_ENTRY ? G_MULTI_WINDOW_SCHOOL_UNIT_PERIOD[c + 1] : NONE;
    const bool training = house->Training == 1;
    // The bar shows the time already spent: a timer of 10 gives 15 - 10 = 5. A timer above 15
    // would be negative and is held at 0, and an idle school shows 0 too.
    if (auto* bar = At<G_REMAP_PERCENT_BAR>(Slots, 44)) bar->SetValue(training ? std::max<s32>(0, TRAINING_TIME - house->Timer) : 0);
    if (auto* name = At<GUI_TEXT_VIEW>(Slots, 43)) name->SetText(G_MISC_GetUnitName(chosen));
    if (Slots[49]) Slots[49]->Enable(previous != NONE ? 1 : 0);
    if (Slots[48]) Slots[48]->Enable(next != NONE ? 1 : 0);
    if (auto* v = At<GUI_BOB_VIEW>(Slots, 45)) v->SetBob(previous != NONE ? G_MISC_GetLargeUnitIcon(previous) : nullptr);
    if (auto* v = At<GUI_BOB_VIEW>(Slots, 46)) v->SetBob(G_MISC_GetLargeUnitIcon(chosen));
    if (auto* v = At<GUI_BOB_VIEW>(Slots, 47)) v->SetBob(next != NONE ? G_MISC_GetLargeUnitIcon(next) : nullptr);
    for (u32 i = 0; i < 5; i++) {
        auto* entry = At<G_ICON_SHADOW_BUTTON>(Slots, 52 + i);
        if (!entry) continue;
        const u8 q = house->Queue[i];
        // An empty queue place loses both picture and help; unit 3 gets help text 73.
        entry->SetBob(q == NONE ? nullptr : G_MISC_GetUnitIcon(q));
        entry->SetHelpText(q == NONE ? 0 : (u16)(70 + q));
    }
    // The house itself decides whether another job fits, so the button follows its queue.
    if (Slots[51]) Slots[51]->Enable(house->CanAddJobToQueue() ? 1 : 0);
    if (auto* stop = At<G_ICON_REMAP_BUTTON>(Slots, 50)) {
        stop->SetHelpText(225);
        stop->SetNewBob(training ? G_MISC_GetUnitIcon(house->TrainingType) : G_MISC_GetIconBob(PLACEHOLDER));
    }
}

void G_MULTI_WINDOW::UpdateBarrackData() {
    const L_HOUSE* house = ShownHouse();
    if (!house || house->Type != BARRACKS) return;
    // Here Choice is the unit type itself, and the soldiers are numbered without gaps, so the
    // neighbours are simply t - 1 and t + 1.
    const u8 t = std::clamp<u8>((u8)Choice, FIRST_SOLDIER, LAST_CHOSEN_SOLDIER);
    if (auto* name = At<GUI_TEXT_VIEW>(Slots, 107)) name->SetText(G_MISC_GetUnitName(t));
    if (Slots[102]) Slots[102]->Enable(t > FIRST_SOLDIER ? 1 : 0);
    if (Slots[101]) Slots[101]->Enable(t < LAST_CHOSEN_SOLDIER ? 1 : 0);
    if (auto* v = At<GUI_BOB_VIEW>(Slots, 103)) v->SetBob(t > FIRST_SOLDIER ? G_MISC_GetLargeUnitIcon((u8)(t - 1)) : nullptr);
    if (auto* v = At<GUI_BOB_VIEW>(Slots, 104)) v->SetBob(G_MISC_GetLargeUnitIcon(t));
    if (auto* v = At<GUI_BOB_VIEW>(Slots, 105)) v->SetBob(t < LAST_CHOSEN_SOLDIER ? G_MISC_GetLargeUnitIcon((u8)(t + 1)) : nullptr);
    for (u32 i = 0; i < L_HOUSE_WEAPON_COUNT; i++) {
        if (auto* cell = At<G_ICON_WARE_VIEW>(Slots, SLOT_FIRST_ARMAMENT + i)) {
            cell->SetAmount(house->Armament[i]);
            // All marks are cleared before the chosen soldier's are set; otherwise those of the
            // previous choice would remain.
            cell->SetChoiceFlag(0);
        }
    }
    // The wares the chosen soldier is armed with.
    for (u8 w : L_HOUSE_WEAPON_UNIT_NECESSITY[t - FIRST_SOLDIER]) {
        // Entries that are not weapons or armour are skipped, as they would lead to a slot outside
        // the armament cells.
        if (w < L_HOUSE_FIRST_WEAPON || w >= L_HOUSE_FIRST_WEAPON + L_HOUSE_WEAPON_COUNT) continue;
        if (auto* cell = At<G_ICON_WARE_VIEW>(Slots, SLOT_FIRST_ARMAMENT + w - L_HOUSE_FIRST_WEAPON)) cell->SetChoiceFlag(1);
    }
    if (auto* recruits = At<G_ICON_WARE_VIEW>(Slots, SLOT_RECRUITS)) {
        recruits->SetAmount(house->Recruits);
        // The recruits stay marked whichever soldier is chosen, unlike the armament.
        recruits->SetChoiceFlag(1);
    }
    // Asked anew at each refresh, since the answer depends on the barracks as well as on the
    // chosen soldier.
    if (Slots[106]) Slots[106]->Enable(house->CanTrainUnit(t) ? 1 : 0);
}
