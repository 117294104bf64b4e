/*
 * Supplies a do-nothing implementation of the interface services and points lpGSERVICES at it from
 * the start, so callers need no null test before an interface is installed. Requests are dropped
 * and queries answer with neutral values.
 */
#include "core/g_services.h"

namespace {

class NO_INTERFACE : public G_SERVICES {
public:
    void CreateDesktop(const SYS_RECT&) override {}
    void DeleteDesktop() override {}
    void AddControlPanel(const SYS_RECT&, u8) override {}
    void AddMinimapElement(u16) override {}
    void AddMapElement(u16) override {}
    void AddVirtualButton(const SYS_RECT&, u16, u32, u16) override {}
    // 0 would mean that the player has ended the game, so a run without an interface has to answer
    // 1.
    u32 Work() override { return 1; }
    void Draw(GFX_VIEW*, const SYS_RECT&) override {}
    void TotalRedraw() override {}
    void RedrawAllOverlays(GFX_VIEW*) override {}
    void RefreshAllMessages() override {}
    void UpdatePlayerData() override {}
    void SetCornerRedraw() override {}
    void SetNewPlayer(u8) override {}
    void SetNewMode(u8, u32) override {}
    u16 GetChoosedGroup() override { return NoGroup; }
    void SetNewSize() override {}
    void CreateGameHandler() override {}
    void DeleteGameHandler() override {}
    void ResetMode() override {}
    // The empty braces zero the state, which reads as mode 0, select.
    G_HANDLER_STATE GetHandlerState() override { return {}; }
    const char* GetString(u16) override { return nullptr; }
    GFX_BOB* GetIconBob(u16) override { return nullptr; }
    const GUI_STYLE* GetStyle(u8) override { return nullptr; }
    GFX_BOB* GetHouseMiniIcon(u8) override { return nullptr; }
};

NO_INTERFACE NoInterface;

}  // namespace

G_SERVICES* lpGSERVICES = &NoInterface;
