/*
 * Runs the control panel as one window whose contents are exchanged by mode. SetNewMode empties
 * the panel and builds the elements of the new mode, partly from entry tables through AddEntries;
 * UpdateWindow then refreshes whatever the current mode shows, in some modes only when a checksum
 * over the player's statistics has changed. Both sides share Mode, ObjectId, the number of the
 * thing shown, and Slots, which points to elements by fixed index. The window owns the elements,
 * so Slots is emptied whenever they are removed.
 */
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
#include "display/x_display.h"
#include "gui/gui_bob_view.h"
#include "gui/gui_option_button.h"
#include "gui/gui_style.h"
#include "gui/gui_text_view.h"
#include "ingame/g_icon_group_button.h"
#include "ingame/g_icon_remap_button.h"
#include "ingame/g_icon_shadow_button.h"
#include "ingame/g_icon_ware_view.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_entry.h"
#include "ingame/g_panel_look.h"
#include "ingame/g_remap_percent_bar.h"
#include "ingame/g_slide_control.h"
#include "ingame/g_text_remap_button.h"
#include "ingame/game_handler.h"

G_MULTI_WINDOW* lpMULTIWINDOW = nullptr;

const u8 G_MULTI_WINDOW_SCHOOL_UNIT_PERIOD[13] = {0, 9, 10, 1, 5, 4, 6, 3, 7, 2, 12, 11, 13};
const u8 G_MULTI_WINDOW_HOUSE_PERIOD[25] = {13, 27, 14, 9, 0, 8, 22, 7, 16, 24, 28, 5, 3,
                                            15, 19, 25, 20, 12, 4, 1, 2, 10, 21, 11, 17};

namespace {

constexpr u8 WINDOW_STYLE = 2;
constexpr u16 TEXT_TITLE_BUILD = 166, TEXT_TITLE_ECONOMY = 167, TEXT_TITLE_STATISTICS = 168, TEXT_TITLE_MENU = 170,
              TEXT_TITLE_LOAD = 172, TEXT_TITLE_SAVE = 173;
constexpr u16 SAVE_COMMAND = 79, LOAD_COMMAND = 89;
constexpr u32 SLOT_CANCEL = 5, SLOT_TITLE = 6;
constexpr u8 SPEECH_SELECT = 0;

struct MAIN_BUTTON {
    u32 Slot;
    s32 X;
    u16 Command, Sprite, Help;
    u32 Key;
};
// The buttons are 42 pixels wide and stand 45 apart. The slot numbers skip 3, and slot 4 is the
// one AddMainButtons leaves enabled in a tactic mission.
constexpr MAIN_BUTTON MAIN_BUTTONS[4] = {
    {0, 9, 64, 438, 160, 28}, {1, 54, 65, 439, 161, 29}, {2, 99, 69, 440, 162, 30}, {4, 144, 71, 441, 164, 31}};
constexpr u16 CANCEL_COMMAND = 72, CANCEL_SPRITE = 442, CANCEL_HELP = 165;
constexpr u32 KEY_ESCAPE = 13;


}  // namespace

const L_STATISTIC_STRUCT* G_MULTI_WINDOW::Statistics() const {
    // Null until the statistics exist and for a player beyond their count; UpdateWindow then
    // leaves the panel as it is.
    return lpSTATISTIC && lpSTATISTIC->Records && Player < lpSTATISTIC->Count ? &lpSTATISTIC->Records[Player] : nullptr;
}

void G_MULTI_WINDOW::Clear() {
    Mode = GMW_MODE_MAIN;
    std::fill(std::begin(Slots), std::end(Slots), nullptr);
    ObjectId = G_MULTI_WINDOW_NO_OBJECT;
    // All-zero counts also have the checksum 0, so right after this reset they are not taken for a
    // change.
    ChangeValue = HouseChecksum = ReleasedChecksum = CountChecksum = 0;
    UnitType = UnitOwner = 255;
    Choice = 0;
}

void G_MULTI_WINDOW::Construct(const SYS_RECT& area, u8 player) {
    GUI_WINDOW::Construct(area, WINDOW_STYLE);
    Clear();
    Player = player;
    // Comes last because it adds elements to the window the base class has set up, and reads Mode,
    // which Clear has just given a value.
    SetNewMode(GMW_MODE_MAIN, 0);
}

void G_MULTI_WINDOW::Destruct() {
    // The base class takes down the window before Clear drops the pointers into it.
    GUI_WINDOW::Destruct();
    Clear();
}

void G_MULTI_WINDOW::DeleteWindowContents() {
    RemoveAllElements();
    // These pointers own nothing. Left as they were, they would lead later updates to elements
    // that have been removed.
    std::fill(std::begin(Slots), std::end(Slots), nullptr);
}

void G_MULTI_WINDOW::SetNewMode(u8 mode, u32 parameter) {
    // Saved before Mode is overwritten: the unit case needs it to tell a new selection from a
    // return to the same unit.
    const u8 previous = Mode;
    Mode = mode;
    // The contents are built from nothing even if the mode stays the same, so pointers taken from
    // Slots earlier do not outlive this call.
    DeleteWindowContents();
    if (mode <= GMW_MODE_UNIT_ATTACK) AddMainButtons();
    switch (mode) {
        case GMW_MODE_MAIN: break;
        case GMW_MODE_HOUSE:
        case GMW_MODE_DEMOLISH:
            // The number is narrowed to 16 bits. Both house modes start from the same elements.
            ObjectId = (u16)parameter;
            InitHouseElements();
            break;
        case GMW_MODE_UNIT:
            // The unit speaks only when it is newly shown. Going from mode 5 back to the plain
            // unit mode with the same number 17 is silent; number 18, or coming from a house, is
            // not. ObjectId has to be set before Speak, which finds the unit through it.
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
            // Repeats the assignment after the fall through, but modes 4 to 8 can be entered
            // directly and have no other place to set it.
            ObjectId = (u16)parameter;
            InitUnitElements();
            break;
        case GMW_MODE_BUILD:
            AddTitleString(TEXT_TITLE_BUILD);
            AddConstructionsElements();
            AddCancelButton();
            break;
        case 10:
        case 11:
        case 12:
        case 13:
            AddTitleString(TEXT_TITLE_ECONOMY);
            AddCancelButton();
            AddEconomyElements();
            break;
        case GMW_MODE_STATISTICS:
            AddTitleString(TEXT_TITLE_STATISTICS);
            AddCancelButton();
            AddStatisticElements();
            break;
        case GMW_MODE_MENU:
            AddTitleString(TEXT_TITLE_MENU);
            AddCancelButton();
            AddMenuButtons();
            break;
        case GMW_MODE_LOAD:
            InitSaveGames();
            AddCancelButton();
            AddTitleString(TEXT_TITLE_LOAD);
            AddSaveButtons(LOAD_COMMAND, SAVE_NAME_SLOTS, 12, 170, 6);
            break;
        case GMW_MODE_SAVE:
            InitSaveGames();
            AddCancelButton();
            AddTitleString(TEXT_TITLE_SAVE);
            // The automatic save's slot is the game's own.
            AddSaveButtons(SAVE_COMMAND, SAVE_NAME_AUTOMATIC_SLOT, 9, 180, 6);
            break;
        case GMW_MODE_SETTINGS:
            InitSettings();
            // Fills in the settings at once and not at the next regular update. This works because
            // Mode was already set at the top.
            UpdateWindow();
            break;
        case GMW_MODE_QUIT:
            AddTitleString(TEXT_TITLE_MENU);
            AddCancelButton();
            AddQuitQuestion();
            break;
        // An unknown mode is still stored; UpdateWindow passes over it in the same way.
        default: break;
    }
    // Asked for once, after the contents are complete.
    GUI_WINDOW::TotalRedraw();
}

void G_MULTI_WINDOW::AddMainButtons() {
    const bool tactic = GLOBAL_GAME_DATA.TacticMission != 0;
    for (const MAIN_BUTTON& b : MAIN_BUTTONS) {
        auto* button = new G_ICON_REMAP_BUTTON();
        button->Construct(SYS_RECT::Of(b.X, 4, 42, 36), b.Command, G_MISC_GetIconBob(b.Sprite), 1, b.Help, b.Key);
        // In a tactic mission these buttons are disabled but not left out, so their places on the
        // panel and their slots stay filled.
        if (tactic && b.Slot != 4) button->Enable(0);
        AddElement(button);
        Slots[b.Slot] = button;
    }
}

void G_MULTI_WINDOW::AddCancelButton() {
    auto* button = new G_ICON_REMAP_BUTTON();
    // Takes the rectangle of the first main button, which is absent in the modes that call this.
    button->Construct(SYS_RECT::Of(9, 4, 42, 36), CANCEL_COMMAND, G_MISC_GetIconBob(CANCEL_SPRITE), 2, CANCEL_HELP, KEY_ESCAPE);
    AddElement(button);
    Slots[SLOT_CANCEL] = button;
}

void G_MULTI_WINDOW::AddTitleString(u16 text) {
    auto* title = new GUI_TEXT_VIEW();
    // Starts at 57, just right of the cancel button, which ends at 9 + 42 = 51.
    title->Construct(SYS_RECT::Of(57, 8, 128, 36), G_MISC_GetString(text), 7, GUI_TEXT_TOP_LEFT);
    AddElement(title);
    Slots[SLOT_TITLE] = title;
}

u32 G_MULTI_WINDOW::CalcCheckSum(const u8* bytes, u32 count) {
    u32 sum = 0;
    // Earlier bytes weigh more, so a count moving from one place to another shows up: the bytes 1,
    // 0 give 2, while 0, 1 give 1. A plain sum would be 1 for both.
    for (u32 i = 0; i < count; i++) sum += (u32)bytes[i] * (count - i);
    return sum;
}

void G_MULTI_WINDOW::Speak(u8 kind) {
    // Speech without a place on the map.
    if (const L_UNIT* unit = ShownUnit()) lpXSERVICES->Play2DObjectFromDisk(unit->Type, kind, -1, -1);
}

L_HOUSE* G_MULTI_WINDOW::ShownHouse() const {
    // ObjectId is read as a house number here and as a unit number in ShownUnit. The number itself
    // does not tell which it is, so the mode has to decide which of the two is asked.
    return lpHOUSEPOOL && ObjectId < lpHOUSEPOOL->Capacity ? lpHOUSEPOOL->GetPtr(ObjectId) : nullptr;
}

L_UNIT* G_MULTI_WINDOW::ShownUnit() const {
    return lpUNITPOOL && ObjectId < lpUNITPOOL->Capacity ? lpUNITPOOL->GetPtr(ObjectId) : nullptr;
}

const u8* G_MULTI_WINDOW::PlayerColours() const {
    // Null serves as no recolouring for AddEntries, where it is passed on as the remap table.
    return lpDISPLAY && Player < X_DISPLAY_PLAYERS ? lpDISPLAY->PlayerRemap[Player] : nullptr;
}

// Builds one element for each table entry, in table order, and returns the last one, or null for
// an empty table. The context supplies the house, unit and inhabitant types that placeholder
// numbers in the entries refer to.
GUI_ELEMENT* G_MULTI_WINDOW::AddEntries(const G_PANEL_ENTRY* entries, u32 count, const ENTRY_CONTEXT& context) {
    // Follows the loop below so that the text lookup can see the label of the entry in work.
    const G_PANEL_ENTRY* entry = nullptr;
    auto text = [&](u16 id) -> const char* {
        // A label given directly wins over the text number. Otherwise the placeholders are
        // resolved from the context, and other numbers go to the text library.
        if (entry->Label) return entry->Label;
        switch (id) {
            case G_PANEL_NO_TEXT: return "";
            case G_PANEL_HOUSE_NAME: return G_MISC_GetHouseName(context.HouseType);
            case G_PANEL_UNIT_NAME: return G_MISC_GetUnitName(context.UnitType);
            default: return G_MISC_GetString(id);
        }
    };
    auto sprite = [&](u16 id) -> GFX_BOB* {
        switch (id) {
            case G_PANEL_NO_SPRITE: return nullptr;
            case G_PANEL_HOUSE_ICON: return G_MISC_GetHouseIcon(context.HouseType);
            case G_PANEL_LARGE_UNIT: return G_MISC_GetLargeUnitIcon(context.UnitType);
            case G_PANEL_INHABITANT_ICON: return G_MISC_GetUnitIcon(context.Inhabitant);
            default: return G_MISC_GetIconBob(id);
        }
    };
    auto remap = [&](u8 kind) -> const u8* {
        return kind == G_PANEL_PLAYER_COLOURS ? PlayerColours() : kind == G_PANEL_DARKENED ? G_MISC_GetGuiRemapTable(0) : nullptr;
    };
    GUI_ELEMENT* element = nullptr;
    for (u32 i = 0; i < count; i++) {
        const G_PANEL_ENTRY& e = entries[i];
        entry = &e;
        const SYS_RECT area = SYS_RECT::Of(e.X, e.Y, e.Width, e.Height);
        // 70 is where the unit names start, as in G_MISC_GetUnitName: inhabitant type 5 gets help
        // text 75.
        const u16 help = e.Help == G_PANEL_INHABITANT_NAME ? (u16)(70 + context.Inhabitant) : e.Help;
        switch (e.Kind) {
            case G_PANEL_TEXT: {
                auto* v = new GUI_TEXT_VIEW();
                v->Construct(area, text(e.Text), e.Style, e.Mode);
                element = v;
                break;
            }
            case G_PANEL_BOB: {
                auto* v = new GUI_BOB_VIEW();
                v->Construct(area, sprite(e.Sprite), remap(e.Remap), e.Mode);
                v->SetHelpText(help);
                element = v;
                break;
            }
            case G_PANEL_ICON_BUTTON: {
                auto* b = new G_ICON_REMAP_BUTTON();
                b->Construct(area, e.Id, sprite(e.Sprite), e.Style, help, e.Key);
                b->SetRemap(remap(e.Remap));
                element = b;
                break;
            }
            case G_PANEL_SHADOW_BUTTON: {
                auto* b = new G_ICON_SHADOW_BUTTON();
                b->Construct(area, e.Id, sprite(e.Sprite), help, remap(e.Remap), e.Key);
                b->SetStyleID(e.Style);
                element = b;
                break;
            }
            case G_PANEL_TEXT_BUTTON: {
                auto* b = new G_TEXT_REMAP_BUTTON();
                b->Construct(area, e.Id, text(e.Text), e.Style, help, e.Key);
                element = b;
                break;
            }
            case G_PANEL_BAR: {
                auto* b = new G_REMAP_PERCENT_BAR();
                b->Construct(area, e.Maximum, 0, e.Mode, e.Style);
                element = b;
                break;
            }
            case G_PANEL_WARE_VIEW: {
                auto* v = new G_ICON_WARE_VIEW();
                // Text is handed on as a plain number here, with the no-text mark turned into 0,
                // and is not looked up as a text.
                v->Construct(area, sprite(e.Sprite), 0, e.Text == G_PANEL_NO_TEXT ? 0 : e.Text, e.Mode, e.Id);
                v->SetRemap(remap(e.Remap));
                element = v;
                break;
            }
            case G_PANEL_GROUP: {
                auto* g = new G_ICON_GROUP_BUTTON();
                // The group button gets the sprite number itself, not the sprite found under it.
                g->Construct(area, e.Sprite);
                element = g;
                break;
            }
            case G_PANEL_OPTION: {
                auto* o = new GUI_OPTION_BUTTON();
                o->Construct(area, text(e.Text), e.Id, e.Style, 0, e.Key);
                element = o;
                break;
            }
            case G_PANEL_SLIDER: {
                auto* s = new G_SLIDE_CONTROL();
                s->Construct(area, e.Id, nullptr, nullptr, text(e.Text), e.Style);
                s->SetMaxAmount((u32)e.Maximum);
                s->SetHelpText(help);
                element = s;
                break;
            }
        }
        AddElement(element);
        // Only entries with a slot can be reached by later updates; the others are known to the
        // window alone.
        if (e.Slot != G_PANEL_NO_SLOT) Slots[e.Slot] = element;
    }
    return element;
}

void G_MULTI_WINDOW::UpdateWindow() {
    // Modes without a case here keep what SetNewMode built until the next change of mode.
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
            const L_STATISTIC_STRUCT* s = Statistics();
            if (!s) break;
            const u32 sum = CalcCheckSum(s->Released, L_STATISTIC_HOUSE_TYPES);
            // The selection is worked out again only when the released house types have changed.
            // The new sum is stored after that, so the next call finds it equal and stops here.
            if (sum == ReleasedChecksum) break;
            ChangeConstructionSelection(ObjectId);
            ReleasedChecksum = sum;
            break;
        }
        case GMW_MODE_STATISTICS: {
            const L_STATISTIC_STRUCT* s = Statistics();
            if (!s) break;
            // The counts as the record holds them, byte by byte.
            const u32 sum = CalcCheckSum(reinterpret_cast<const u8*>(s->Houses), sizeof s->Houses) +
                            CalcCheckSum(reinterpret_cast<const u8*>(s->Units), sizeof s->Units);
            // Houses and units share one sum, so a change in either refreshes both.
            if (sum == CountChecksum) break;
            UpdateStatisticElements();
            CountChecksum = sum;
            break;
        }
        // No checksum guards the settings; they are refreshed at each call.
        case GMW_MODE_SETTINGS: UpdateSettings(); break;
        default: break;
    }
}

void G_MULTI_WINDOW::RedrawWindow(GFX_VIEW* view) {
    const GUI_WINDOW_STYLE* style = GetWinStyle();
    // Puts the whole background picture at the window's corner; a style without a picture draws
    // nothing.
    if (view && style && style->Picture) style->Picture->Put(view, Area.left, Area.top);
}

void G_MULTI_WINDOW::RefreshRegion(GFX_VIEW* view, const SYS_RECT& area, u8) {
    // The panel reaches below the screen: only what lies on it is restored.
    const GUI_WINDOW_STYLE* style = GetWinStyle();
    // Needs both rectangles: the window's own tells where the picture begins, the other which part
    // of it to restore.
    if (style) G_PutWindowPicture(view, Area, area, style->Picture);
}
