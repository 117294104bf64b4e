/*
 * Records what the game asks of its interface in the global InterfaceCalls, which the one services
 * object writes to and which holds all its state. Creating the desktop opens the way for panels,
 * map elements and buttons, each appended to Elements in the order added, and deleting it empties
 * that list. Work is the part that steers the game: its answer says whether to go on, and it can
 * set the pause flag. Texts and icons are looked up in the game's own library and sprite resource.
 */
#include "core/standins_interface.h"

#include "core/bob_resource.h"
#include "core/global_game_data.h"
#include "core/main_display.h"
#include "core/ostvale-main.h"
#include "core/text_lib.h"
#include "framework/zephra-os.h"

namespace STANDIN {

INTERFACE_CALLS InterfaceCalls;

namespace {

constexpr u8 GAME_TYPE_NETWORK = 2;

class INTERFACE_SERVICES : public G_SERVICES {
public:
    void CreateDesktop(const SYS_RECT& screen) override {
        InterfaceCalls.Desktop = 1;
        InterfaceCalls.DesktopsMade++;
        InterfaceCalls.DesktopArea = screen;
        // An end flag left from an earlier game would make the first Work give 0.
        InterfaceCalls.EndFlag = 0;
    }
    void DeleteDesktop() override {
        // A second delete, or one without a desktop, changes nothing, so DesktopsRemoved counts
        // only real removals.
        if (!InterfaceCalls.Desktop) return;
        InterfaceCalls.Desktop = 0;
        InterfaceCalls.DesktopsRemoved++;
        InterfaceCalls.Elements.clear();
    }
    void AddControlPanel(const SYS_RECT& area, u8 player) override {
        // The panel has no id of its own, so its player is stored as the element's id.
        Add(ELEMENT_PANEL, player, area, G_SERVICES::NoKey, 0);
        InterfaceCalls.PanelPlayer = player;
        InterfaceCalls.PanelMode = 0;
    }
    void AddMinimapElement(u16 id) override { Add(ELEMENT_MINIMAP, id, {}, G_SERVICES::NoKey, 0); }
    void AddMapElement(u16 id) override { Add(ELEMENT_MAP, id, {}, G_SERVICES::NoKey, 0); }
    void AddVirtualButton(const SYS_RECT& area, u16 command, u32 key, u16 state) override {
        Add(ELEMENT_VIRTUAL_BUTTON, command, area, key, state);
    }

    u32 Work() override {
        InterfaceCalls.DesktopWorks++;
        // Tested before the key, so a game that has ended can no longer be paused.
        if (InterfaceCalls.EndFlag) return 0;
        // In a network game F12 has no effect here and Work still gives 1.
        if (MAIN_GetAccessKey() == ZEPKEY_F12 && GLOBAL_GAME_DATA.GameType != GAME_TYPE_NETWORK) {
            GLOBAL_GAME_DATA.MinimapRedraw = 1;
            MAIN_PAUSE_FLAG = 1;
        }
        return 1;
    }
    void Draw(GFX_VIEW*) override { InterfaceCalls.Draws++; }
    void TotalRedraw() override { InterfaceCalls.TotalRedraws++; }
    void RedrawAllOverlays(GFX_VIEW*) override { InterfaceCalls.OverlayRedraws++; }
    void RefreshAllMessages() override { InterfaceCalls.MessageRefreshes++; }
    void UpdatePlayerData() override { InterfaceCalls.PlayerDataUpdates++; }
    void SetCornerRedraw() override { InterfaceCalls.CornerRedraw = 1; }

    void SetNewPlayer(u8 player) override { InterfaceCalls.PanelPlayer = player; }
    void SetNewMode(u8 mode, u32 object) override {
        InterfaceCalls.PanelMode = mode;
        InterfaceCalls.PanelObject = object;
    }
    void SetNewSize() override {
        // Counts one for each minimap on the desktop, not one for each call: without a minimap
        // NewSizes stays as it is.
        for (const DESKTOP_ELEMENT& e : InterfaceCalls.Elements)
            if (e.Kind == ELEMENT_MINIMAP) InterfaceCalls.NewSizes++;
    }

    void CreateGameHandler() override {
        InterfaceCalls.Handler = 1;
        InterfaceCalls.HandlerMode = 0;
        // 0xFFFF stands for no group, since 0 is a valid group id.
        InterfaceCalls.ChosenGroup = 0xFFFF;
    }
    void DeleteGameHandler() override { InterfaceCalls.Handler = 0; }
    void ResetMode() override {
        InterfaceCalls.HandlerMode = 0;
        InterfaceCalls.ModeResets++;
    }

private:
    static void Add(DESKTOP_ELEMENT_KIND kind, u16 id, const SYS_RECT& area, u32 key, u16 state) {
        InterfaceCalls.Elements.push_back(DESKTOP_ELEMENT{kind, id, area, key, state});
    }
};

INTERFACE_SERVICES Services;

}  // namespace

void ResetInterface() { InterfaceCalls = INTERFACE_CALLS(); }

// The library may not exist yet, so callers must be ready for null.
const char* G_MISC_GetString(u16 text) { return lpNAME_LIBRARY ? lpNAME_LIBRARY->GetString(text) : nullptr; }

GFX_BOB* G_MISC_GetIconBob(u16 id) { return lpGUIBOBRESOURCE ? lpGUIBOBRESOURCE->GetBob(id) : nullptr; }

G_SERVICES* InterfaceServices() { return &Services; }

}  // namespace STANDIN
