// The interface services as the core's tests see them: a desktop that records what is
// added to it and what it is asked and removes it with itself, whose frame work ends the
// game once its end flag is set and pauses it on a released F12 outside network games;
// a control panel and a map mouse handler that record their modes; texts and sprites
// from the game's text library and interface sprites. Nothing is drawn.
#pragma once
#include <vector>

#include "core/bob_resource.h"
#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/main_display.h"
#include "core/ostvale-main.h"
#include "core/sys_rect.h"
#include "core/text_lib.h"
#include "framework/zephra-os.h"

enum DESKTOP_ELEMENT_KIND : u8 { ELEMENT_PANEL, ELEMENT_MINIMAP, ELEMENT_MAP, ELEMENT_VIRTUAL_BUTTON };

// What was added to the desktop, in order.
struct DESKTOP_ELEMENT {
    DESKTOP_ELEMENT_KIND Kind;
    u16 Id;  // the command of a virtual button, the element id, the panel's player
    SYS_RECT Area;
    u32 Key;    // access key, G_SERVICES::NoKey for none
    u16 State;  // state bits set after adding
};

struct INTERFACE_RECORD {
    u32 Desktop = 0;  // 1 while it exists
    u32 DesktopsMade = 0;
    u32 DesktopsRemoved = 0;
    SYS_RECT DesktopArea = {};
    std::vector<DESKTOP_ELEMENT> Elements;
    u32 EndFlag = 0;  // 1: the player has ended the game, and Work gives 0
    u32 DesktopWorks = 0;
    u32 Draws = 0;
    u32 TotalRedraws = 0;
    u32 OverlayRedraws = 0;
    u32 MessageRefreshes = 0;
    u32 PlayerDataUpdates = 0;
    u32 CornerRedraw = 0;  // the desktop's corners are to be drawn again
    u8 PanelPlayer = 255;
    u8 PanelMode = 255;
    u32 PanelObject = 0;
    u32 NewSizes = 0;
    // The map mouse handler.
    u32 Handler = 0;  // 1 while it exists
    G_HANDLER_STATE HandlerState = {};
    u16 ChosenGroup = G_SERVICES::NoGroup;  // the soldier group the control panel shows
    u32 ModeResets = 0;
    const GUI_STYLE* Style[8] = {};  // the desktop's element styles, as a test sets them
};

inline INTERFACE_RECORD InterfaceRecord;

class INTERFACE_RECORDER : public G_SERVICES {
public:
    void CreateDesktop(const SYS_RECT& screen) override {
        InterfaceRecord.Desktop = 1;
        InterfaceRecord.DesktopsMade++;
        InterfaceRecord.DesktopArea = screen;
        InterfaceRecord.EndFlag = 0;
    }
    void DeleteDesktop() override {
        if (!InterfaceRecord.Desktop) return;
        InterfaceRecord.Desktop = 0;
        InterfaceRecord.DesktopsRemoved++;
        InterfaceRecord.Elements.clear();
    }
    void AddControlPanel(const SYS_RECT& area, u8 player) override {
        Add(ELEMENT_PANEL, player, area, NoKey, 0);
        InterfaceRecord.PanelPlayer = player;
        InterfaceRecord.PanelMode = 0;
    }
    void AddMinimapElement(u16 id) override { Add(ELEMENT_MINIMAP, id, {}, NoKey, 0); }
    void AddMapElement(u16 id) override { Add(ELEMENT_MAP, id, {}, NoKey, 0); }
    void AddVirtualButton(const SYS_RECT& area, u16 command, u32 key, u16 state) override {
        Add(ELEMENT_VIRTUAL_BUTTON, command, area, key, state);
    }

    u32 Work() override {
        InterfaceRecord.DesktopWorks++;
        if (InterfaceRecord.EndFlag) return 0;
        if (MAIN_GetAccessKey() == ZEPKEY_F12 && GLOBAL_GAME_DATA.GameType != GAME_MODE_NETWORK) {
            GLOBAL_GAME_DATA.MinimapRedraw = 1;
            MAIN_PAUSE_FLAG = 1;
        }
        return 1;
    }
    void Draw(GFX_VIEW*, const SYS_RECT&) override { InterfaceRecord.Draws++; }
    void TotalRedraw() override { InterfaceRecord.TotalRedraws++; }
    void RedrawAllOverlays(GFX_VIEW*) override { InterfaceRecord.OverlayRedraws++; }
    void RefreshAllMessages() override { InterfaceRecord.MessageRefreshes++; }
    void UpdatePlayerData() override { InterfaceRecord.PlayerDataUpdates++; }
    void SetCornerRedraw() override { InterfaceRecord.CornerRedraw = 1; }

    void SetNewPlayer(u8 player) override { InterfaceRecord.PanelPlayer = player; }
    void SetNewMode(u8 mode, u32 object) override {
        InterfaceRecord.PanelMode = mode;
        InterfaceRecord.PanelObject = object;
    }
    u16 GetChoosedGroup() override { return InterfaceRecord.ChosenGroup; }
    void SetNewSize() override {
        for (const DESKTOP_ELEMENT& e : InterfaceRecord.Elements)
            if (e.Kind == ELEMENT_MINIMAP) InterfaceRecord.NewSizes++;
    }

    void CreateGameHandler() override {
        InterfaceRecord.Handler = 1;
        InterfaceRecord.HandlerState = {};
        InterfaceRecord.ChosenGroup = NoGroup;
    }
    void DeleteGameHandler() override { InterfaceRecord.Handler = 0; }
    void ResetMode() override {
        InterfaceRecord.HandlerState.Mode = 0;
        InterfaceRecord.ModeResets++;
    }
    G_HANDLER_STATE GetHandlerState() override { return InterfaceRecord.HandlerState; }

    const char* GetString(u16 id) override { return lpNAME_LIBRARY ? lpNAME_LIBRARY->GetString(id) : nullptr; }
    GFX_BOB* GetIconBob(u16 id) override { return lpGUIBOBRESOURCE ? lpGUIBOBRESOURCE->GetBob(id) : nullptr; }
    GFX_BOB* GetHouseMiniIcon(u8 houseType) override { return GetIconBob((u16)(250 + houseType)); }
    const GUI_STYLE* GetStyle(u8 id) override { return id < 8 && InterfaceRecord.Desktop ? InterfaceRecord.Style[id] : nullptr; }

private:
    static void Add(DESKTOP_ELEMENT_KIND kind, u16 id, const SYS_RECT& area, u32 key, u16 state) {
        InterfaceRecord.Elements.push_back(DESKTOP_ELEMENT{kind, id, area, key, state});
    }
};

inline INTERFACE_RECORDER InterfaceRecorder;
