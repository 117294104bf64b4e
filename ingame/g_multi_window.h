// The control panel behind lpMULTIWINDOW, in the left column under the minimap: one of
// twenty modes at a time (the main buttons, a house, a unit or soldier group, the build
// menu, the ware distribution, the statistics, the game menu, the load and save lists,
// the settings, the quit question). Every change of mode deletes all its elements and
// builds the new mode from nothing; once per frame the mode's elements follow the world
// when a weighted checksum of what they show has changed. Its elements' commands turn
// into modes, the map handler's modes, settings and commands for the panel's player.
//
// The modes show so far: the main buttons, and the house's or unit's name in modes 1..8;
// a title and the cancel button in modes 9..19, the build menu choosing the road.
#pragma once
#include "gui/gui_window.h"

class GUI_ELEMENT;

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
    // The build menu's entry (12 + house button, 37 road, 38 field, 39 vineyard, 42 erase)
    // put into the map handler.
    void ChangeConstructionSelection(u16 selection);
    void ResetConstruction() { ChangeConstructionSelection(SELECTION_ROAD); }
    // The group of the soldier the panel shows; 0xFFFF for any other mode or unit.
    u16 GetChoosedGroup() const;
    u16 GetCurrentUnitGroup() const;
    // The distribution slider of a row of modes 10..13 queues its amount.
    void SetNewEconomyValue(u8 mode, u8 row);
    // The school's entry and the barracks' soldier type the panel offers.
    u16 GetChoice() const { return Choice; }

    static constexpr u16 SELECTION_ROAD = 37;

private:
    void InitHouseElements();
    void InitUnitElements();
    void UpdateHouseData();
    void UpdateUnitData();
    void AddName(const char* name);
    void Speak(u8 kind);
    void Queue(u8 code, u32 p1, u32 p2 = 0, u32 p3 = 0, u32 p4 = 0);
    u16 ShownGroup() const;
    u32 StorehouseWare(u8 ware);
    void SaveGame(u8 slot);
    u32 LoadGame(u8 slot);

    u8 Player = 0;
    u8 Mode = GMW_MODE_MAIN;
    GUI_ELEMENT* Slots[G_MULTI_WINDOW_SLOTS] = {};
    u16 ObjectId = G_MULTI_WINDOW_NO_OBJECT;
    u32 ChangeValue = 0;
    u32 ReleasedChecksum = 0;
    u16 Choice = 0;
};

extern G_MULTI_WINDOW* lpMULTIWINDOW;
