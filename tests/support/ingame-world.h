// A running game's interface on a small world, headless: the game's own build of the
// display, the texts, the interface sprites, the fonts, the desktop, the map handler and
// the message list over the sample data, then a 32 x 32 meadow that player 0 has
// explored, with the interface the game adds (control panel, minimap and map elements,
// hot areas). Player 0 has a storehouse, a woodcutter's hut, a serf and two soldier
// groups of different classes; player 1 a house and a soldier, all in the first view. Frames take the injected
// pointer and keys through MAIN_UpdateInput and the desktop's Work, and draw into a
// 1024 x 768 view when asked; no tick runs unless a test runs one, so the commands the
// interface queued are still in the queue.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_command_pool.h"
#include "core/l_cursor.h"
#include "core/l_globals.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_mission.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/l_whattobuild.h"
#include "core/main_display.h"
#include "core/main_game.h"
#include "core/ostvale-main.h"
#include "core/x_services.h"
#include "display/gfx_view.h"
#include "display/sys_mouse.h"
#include "display/x_bobdisplay.h"
#include "display/x_display_services.h"
#include "display/x_mapoverview.h"
#include "framework/zephra-os.h"
#include "ingame/g_interface_services.h"
#include "ingame/g_multi_window.h"
#include "ingame/game_handler.h"
#include "ingame/ggui_desktop.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

// A window's element list, read through the window class's own member.
struct PANEL_ELEMENTS : GUI_WINDOW {
    static std::vector<GUI_ELEMENT*> Of(const GUI_WINDOW& panel) {
        std::vector<GUI_ELEMENT*> all;
        for (SYS_LIST_NODE* n = (panel.*&PANEL_ELEMENTS::Elements).FirstNode(); n; n = n->Next)
            all.push_back(static_cast<GUI_ELEMENT*>(n->Data));
        return all;
    }
};

// The real display services, with a record of the sounds and the speech asked for.
class RECORDING_DISPLAY : public X_DISPLAY_SERVICES {
public:
    std::vector<u16> Sounds;
    std::vector<std::pair<u8, u8>> Speech;  // unit type, kind

    void PlayObject(u16 sound) override {
        Sounds.push_back(sound);
        X_DISPLAY_SERVICES::PlayObject(sound);
    }
    void Play2DObjectFromDisk(u8 type, u8 kind, s32 x, s32 y) override {
        Speech.push_back({type, kind});
        X_DISPLAY_SERVICES::Play2DObjectFromDisk(type, kind, x, y);
    }
};

class IngameWorld : public testing::Test {
public:
    static constexpr u8 SIZE = 32;
    static constexpr u8 SERF = 0, MILITIA = 14, BOWMAN = 17, SWORDSMAN = 16;
    static constexpr u8 STOREHOUSE = 11, WOODCUTTER = 9, QUARRY = 14;
    // Player 1's house, inside the first view (20 x 19 cells).
    static constexpr u8 ENEMY_X = 18, ENEMY_Y = 8;

protected:
    void SetUp() override {
        SavedX = lpXSERVICES;
        SavedG = lpGSERVICES;
        lpXSERVICES = &Display;
        lpGSERVICES = &Interface;
        OstvalePrefs.HighRes = 1;  // as the program's start sets it
        MAIN_SetScreenLayout();
        OstvalePrefs.SetLanguage();
        std::memset((void*)&GLOBAL_GAME_DATA, 0, sizeof(GLOBAL_GAME_DATA));
        SYS_RECT screen;
        screen.Assign(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
        Display.CreateMouse(screen);
        ZephraOS::ResetState();
        ASSERT_TRUE(GLOBAL_GAME_DATA.InitAllData(GAME_MODE_MISSION, 1));
        NewWorld();
        MAIN_AddGameInterface();
        lpGSERVICES->SetNewPlayer(0);
        lpGSERVICES->SetNewMode(0, 0);
        Populate();
        // Drawn once, so that the units' pictures are where clicks find them.
        Draw();
        MoveTo(600, 400);
        Frame();
        lpCOMMANDPOOL->Clear();
        Display.Sounds.clear();
        Display.Speech.clear();
    }

    void TearDown() override {
        GLOBAL_GAME_DATA.RemoveAllData();
        ZephraOS::ResetState();
        lpXSERVICES = SavedX;
        lpGSERVICES = SavedG;
    }

    // The meadow replaces the game's empty world; the minimap, the views and the walkers
    // follow it.
    void NewWorld() {
        L_GLOBALS_DeleteGameData();
        lpMAP = new L_MAP();
        lpMAP->Construct(SIZE, SIZE, 0);
        L_GLOBALS_InitGameData();
        SYS_RECT all;
        all.Assign(0, 0, SIZE, SIZE);
        L_WHATTOBUILD_Update(all);
        GLOBAL_GAME_DATA.PlayerAmount = 2;
        for (u8 p = 0; p < 2; p++) GLOBAL_GAME_DATA.Player[p].TakesPart = 1;
        lpMAP->ClearUpAll(0);
        lpCURSOR->SetNewValues(SIZE, SIZE);
        lpXSERVICES->SetNewMap();
        lpXSERVICES->SetCursorSize(MAP_DISPLAY_WIDTH, MAP_DISPLAY_HEIGHT);
        lpXSERVICES->SetCursorPosition(0, 0);
        lpMAPCURSOR->SetNewMap();
        lpXSERVICES->SetMapDisplayRedraw();
        lpXSERVICES->DrawAllLines();
    }

    void Populate() {
        Store = lpHOUSEPOOL->AddFinishedHouse(6, 8, STOREHOUSE, 0);
        Hut = lpHOUSEPOOL->AddFinishedHouse(12, 8, WOODCUTTER, 0);
        Enemy = lpHOUSEPOOL->AddFinishedHouse(ENEMY_X, ENEMY_Y, QUARRY, 1);
        Serf = lpUNITPOOL->AddUnit(SERF, 0, 4, 14);
        const u16 militia = L_MISSION::SetGroup(MILITIA, 0, 8, 14, 2, 3, 6);
        const u16 bowmen = L_MISSION::SetGroup(BOWMAN, 0, 14, 14, 2, 2, 4);
        ASSERT_NE(militia, 0xFFFF);
        ASSERT_NE(bowmen, 0xFFFF);
        Militia = lpUNITGROUPPOOL->GetPtr(militia)->Leader;
        Bowman = lpUNITGROUPPOOL->GetPtr(bowmen)->Leader;
        Foe = lpUNITPOOL->AddUnit(SWORDSMAN, 1, 18, 16);
    }

    // One frame of input: the injected pointer and keys, then the desktop.
    u32 Frame() {
        MAIN_UpdateInput();
        return lpDESKTOP->Work();
    }
    // One frame drawn as the game draws it.
    void Draw() { MAIN_DisplayAll(&Screen); }

    static void MoveTo(s32 x, s32 y) {
        ZephraOS::MouseSpeedX = (s16)(x - ZephraOS::MouseX);
        ZephraOS::MouseSpeedY = (s16)(y - ZephraOS::MouseY);
        ZephraOS::MouseX = (s16)x;
        ZephraOS::MouseY = (s16)y;
    }
    // The middle of a flat cell with the view at its top-left.
    static void MoveToCell(u8 x, u8 y) { MoveTo(MAPDISPLAY_X + 40 * x + 20, MAPDISPLAY_Y + 40 * y + 20); }
    // The middle of a unit's picture as last drawn, with the view at its top-left.
    static void MoveToUnit(u16 unit) {
        const L_UNIT* u = lpUNITPOOL->GetPtr(unit);
        const L_MAPPOS* t = lpMAP->GetMapPos(u->x, u->y);
        const GFX_BOB* b = lpBOBDISPLAY->Units->GetBob(u->LastFrame);
        ASSERT_NE(b, nullptr) << unit;
        MoveTo(MAPDISPLAY_X + 40 * u->x + 20 + b->HotX + b->Width / 2,
               MAPDISPLAY_Y + 40 * u->y - t->Height + t->YCenter + b->HotY + b->Height / 2);
    }
    // A click: a frame with the button down, one with it up.
    void Click(u8 button = 0) {
        ZephraOS::MousePressDown(button);
        Frame();
        ZephraOS::MousePressUp(button);
        Frame();
    }
    // A key tapped: down, a frame, up, a frame.
    void Tap(u32 key) {
        ZephraOS::KeyPressDown(key);
        Frame();
        ZephraOS::KeyPressUp(key);
        Frame();
    }
    // The panel's element screen point: a panel-relative point.
    static void MoveToPanel(s32 x, s32 y) { MoveTo(x, 368 + y); }

    // The commands waiting for the next tick.
    static std::vector<L_COMMAND_POOL_COMMANDO> Queued() {
        return std::vector<L_COMMAND_POOL_COMMANDO>(lpCOMMANDPOOL->Command, lpCOMMANDPOOL->Command + lpCOMMANDPOOL->Count);
    }

    RECORDING_DISPLAY Display;
    G_INTERFACE_SERVICES Interface;
    X_SERVICES* SavedX = nullptr;
    G_SERVICES* SavedG = nullptr;
    WorldRunner Runner{SampleDataRoot()};
    std::vector<u8> Pixels = std::vector<u8>((size_t)1024 * 768);
    GFX_VIEW Screen{1024, 768, 1024, Pixels.data()};
    u16 Store = 0, Hut = 0, Enemy = 0, Serf = 0, Militia = 0, Bowman = 0, Foe = 0;
};
