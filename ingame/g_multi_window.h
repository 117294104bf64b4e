// The control panel behind lpMULTIWINDOW, in the left column under the minimap: one of
// twenty modes at a time (the main buttons, a house, a unit or soldier group, the build
// menu, the ware distribution, the statistics, the game menu, the load and save lists,
// the settings, the quit question). Every change of mode deletes all its elements and
// builds the new mode from nothing; once per frame the mode's elements follow the world
// when a weighted checksum of what they show has changed. Its elements' commands turn
// into modes, the map handler's modes, settings and commands for the panel's player.
#pragma once
#include "core/save_name_list.h"
#include "gui/gui_window.h"

class GUI_ELEMENT;
struct GFX_BOB;
struct L_HOUSE;
struct L_STATISTIC_STRUCT;
struct L_UNIT;
struct G_PANEL_ENTRY;

enum : u8 {
    GMW_MODE_MAIN = 0,
    GMW_MODE_HOUSE = 1,
    GMW_MODE_DEMOLISH = 2,
    GMW_MODE_UNIT = 3,
    GMW_MODE_UNIT_WALK = 4,
    GMW_MODE_UNIT_LINK = 5,
    GMW_MODE_UNIT_ATTACK = 8,
    GMW_MODE_BUILD = 9,
    GMW_MODE_ECONOMY = 10,  // 10 iron, 11 coal, 12 boards, 13 grain
    GMW_MODE_STATISTICS = 14,
    GMW_MODE_MENU = 15,
    GMW_MODE_LOAD = 16,
    GMW_MODE_SAVE = 17,
    GMW_MODE_SETTINGS = 18,
    GMW_MODE_QUIT = 19,
};

constexpr u32 G_MULTI_WINDOW_SLOTS = 194;
constexpr u16 G_MULTI_WINDOW_NO_OBJECT = 0xFFFF;

// The school's offer in the order of its panel, and the panel's build menu order.
extern const u8 G_MULTI_WINDOW_SCHOOL_UNIT_PERIOD[13];
extern const u8 G_MULTI_WINDOW_HOUSE_PERIOD[25];
// The wares a single-player storehouse must accept, and only those, for its hidden
// buttons (bit w: ware w).
extern const u32 G_MULTI_WINDOW_CHEAT_FLAGS;

class G_MULTI_WINDOW : public GUI_WINDOW {
public:
    ~G_MULTI_WINDOW() override { Destruct(); }

    void RefreshRegion(GFX_VIEW* view, const SYS_RECT& area, u8 style) override;
    void RedrawWindow(GFX_VIEW* view) override;
    void UpdateWindow() override;
    u32 AccessCommand(u16 command, u16 event, u32 parameter) override;
    void Destruct() override;

    // Over the screen area with window style 2, in mode 0 for the player.
    void Construct(const SYS_RECT& area, u8 player);
    // Mode 0, no object, checksums 0, every slot empty.
    void Clear();
    // The panel shows the player's objects from the next mode on.
    void SetNewPlayer(u8 player) { Player = player; }
    u8 GetPlayer() const { return Player; }
    u8 GetMode() const { return Mode; }
    u16 GetObject() const { return ObjectId; }
    GUI_ELEMENT* GetSlot(u32 slot) const { return slot < G_MULTI_WINDOW_SLOTS ? Slots[slot] : nullptr; }
    // Rebuilds the panel in a mode: the house (modes 1, 2) or unit (3..8) it shows, else 0.
    void SetNewMode(u8 mode, u32 parameter);
    void DeleteWindowContents();
    void AddMainButtons();
    void AddCancelButton();
    void AddTitleString(u16 text);
    // Sum of byte i x (n - i).
    static u32 CalcCheckSum(const u8* bytes, u32 count);
    // The build menu: its elements, then the road chosen.
    void AddConstructionsElements();
    // The build menu's entry (12 + house button, 37 road, 38 field, 39 vineyard, 42 erase)
    // marked, shown with its costs and put into the map handler; the house buttons follow
    // the released flags.
    void ChangeConstructionSelection(u16 selection);
    void ResetConstruction() { ChangeConstructionSelection(SELECTION_ROAD); }
    // The group of the soldier the panel shows; 0xFFFF for any other mode or unit.
    u16 GetChoosedGroup() const;
    u16 GetCurrentUnitGroup() const;
    // The distribution slider of a row of modes 10..13 queues its amount.
    void SetNewEconomyValue(u8 mode, u8 row);
    // Modes 10..13: the ware tabs, the ware and one slider per house type taking it, the
    // sliders set from the player's distribution.
    void AddEconomyElements();
    void RecalcEconomyElements();
    // Mode 14: a cell per house and unit type with the player's count.
    void AddStatisticElements();
    void UpdateStatisticElements();
    // The ten slot names: the defaults, or those of the game type's list over them.
    void ResetSaveGames();
    void InitSaveGames();
    // The game type's list written whole; 0 when it could not be.
    u32 SaveSaveGames();
    // The game into the slot; only a save written names its slot (sound 29 when not): 1 saved.
    u32 SaveGame(u8 slot);
    // The slot's game replaces the running one: 1, or 0 and nothing changed.
    u32 LoadGame(u8 slot);
    const char* GetSaveName(u8 slot) const { return slot < SAVE_NAME_SLOTS ? SaveNames.Name[slot] : nullptr; }
    // The name a save gets: the mission and the time played, from the game's own format
    // when it is one of three numbers.
    static void FormatSaveName(char* name, u32 size, const char* format, u32 mission, u32 tick);
    // Mode 18, and its brightness text.
    void InitSettings();
    void UpdateSettings();
    // The house panel: built for the shown house, checked every frame, its contents set.
    void InitHouseElements();
    void UpdateHouseData();
    void UpdateHouseElements();
    // The school's and the barracks' sections from the house and the choice.
    void UpdateSchoolData();
    void UpdateBarrackData();
    // The unit panel: built for the shown unit, refreshed every frame.
    void InitUnitElements();
    void UpdateUnitData();
    // The school's entry and the barracks' soldier type the panel offers.
    u16 GetChoice() const { return Choice; }

    static constexpr u16 SELECTION_ROAD = 37;

private:
    // What the entries of a section table show where they name no fixed text or sprite.
    struct ENTRY_CONTEXT {
        u8 HouseType = 255;
        u8 UnitType = 255;
        u8 Inhabitant = 255;
    };
    // Each entry of a section's table built, added and put into its slot; the last one.
    GUI_ELEMENT* AddEntries(const G_PANEL_ENTRY* entries, u32 count, const ENTRY_CONTEXT& context);
    template <u32 N>
    GUI_ELEMENT* AddEntries(const G_PANEL_ENTRY (&entries)[N], const ENTRY_CONTEXT& context) {
        return AddEntries(entries, N, context);
    }
    void AddMenuButtons();
    void AddQuitQuestion();
    void AddSaveButtons(u16 firstCommand, u32 count, s32 x, s32 width, u8 style);
    void AddWareColumns(const L_HOUSE& house);
    void AddStorehouseSection();
    void AddSchoolSection();
    void AddBarrackSection();
    void UpdateStorehouse(const L_HOUSE& house);
    u32 HouseSum(const L_HOUSE& house) const;
    // The shown house or unit; null when the index lies outside its pool.
    L_HOUSE* ShownHouse() const;
    L_UNIT* ShownUnit() const;
    void Speak(u8 kind);
    void Queue(u8 code, u32 p1, u32 p2 = 0, u32 p3 = 0, u32 p4 = 0);
    u16 ShownGroup() const;
    u32 StorehouseWare(u8 ware);
    // The panel player's colours and statistics record.
    const u8* PlayerColours() const;
    const L_STATISTIC_STRUCT* Statistics() const;

    u8 Player = 0;
    u8 Mode = GMW_MODE_MAIN;
    GUI_ELEMENT* Slots[G_MULTI_WINDOW_SLOTS] = {};
    // The mode's data: the object (house, unit or build selection), the sums of what it
    // showed at the last refresh, the chooser's entry and the slot names.
    u16 ObjectId = G_MULTI_WINDOW_NO_OBJECT;
    u32 ChangeValue = 0;
    u32 HouseChecksum = 0;
    u32 ReleasedChecksum = 0;
    u32 CountChecksum = 0;
    u16 Choice = 0;
    // The type and owner of the unit when its panel was built: a record reused under the
    // panel shows another unit.
    u8 UnitType = 255;
    u8 UnitOwner = 255;
    SAVE_NAME_LIST SaveNames;
};

extern G_MULTI_WINDOW* lpMULTIWINDOW;
