// What the game core asks of the in-game interface (core/g_services.h), carried out by the
// real objects behind their global pointers: the desktop with the control panel, the map
// and minimap elements and the hot areas added to it, the map mouse handler, and the
// lookups. The program's entry installs it as lpGSERVICES.
#pragma once
#include "core/g_services.h"

class G_INTERFACE_SERVICES : public G_SERVICES {
public:
    void CreateDesktop(const SYS_RECT& screen) override;
    void DeleteDesktop() override;
    void AddControlPanel(const SYS_RECT& area, u8 player) override;
    void AddMinimapElement(u16 id) override;
    void AddMapElement(u16 id) override;
    void AddVirtualButton(const SYS_RECT& area, u16 command, u32 key, u16 state) override;

    u32 Work() override;
    void Draw(GFX_VIEW* view, const SYS_RECT& covered) override;
    void TotalRedraw() override;
    void RedrawAllOverlays(GFX_VIEW* view) override;
    void RefreshAllMessages() override;
    void UpdatePlayerData() override;
    void SetCornerRedraw() override;

    void SetNewPlayer(u8 player) override;
    void SetNewMode(u8 mode, u32 object) override;
    u16 GetChoosedGroup() override;
    void SetNewSize() override;

    void CreateGameHandler() override;
    void DeleteGameHandler() override;
    void ResetMode() override;
    G_HANDLER_STATE GetHandlerState() override;

    const char* GetString(u16 id) override;
    GFX_BOB* GetIconBob(u16 id) override;
    const GUI_STYLE* GetStyle(u8 id) override;
    GFX_BOB* GetHouseMiniIcon(u8 houseType) override;
};
