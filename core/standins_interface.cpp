#include "core/standins_interface.h"

namespace STANDIN {

INTERFACE_CALLS InterfaceCalls;

namespace {

// The interface resource holds fewer sprites than this.
constexpr u32 ICON_COUNT = 1024;
GFX_BOB* Icons[ICON_COUNT];

}  // namespace

void ResetInterface() { InterfaceCalls = INTERFACE_CALLS(); }

const char* G_MISC_GetString(u16) { return InterfaceCalls.TextsMissing ? nullptr : "message"; }

GFX_BOB* G_MISC_GetIconBob(u16 id) { return id < ICON_COUNT ? Icons[id] : nullptr; }

void G_MISC_SetIconBob(u16 id, GFX_BOB* bob) {
    if (id < ICON_COUNT) Icons[id] = bob;
}

u16 G_MESSAGE_POOL_AddMessage(const char*, u8 kind, u8, u8) {
    InterfaceCalls.LastMessageKind = kind;
    return (u16)InterfaceCalls.Messages++;
}

void GGUI_DESKTOP_RefreshAllMessages() {}

void GGUI_DESKTOP_UpdatePlayerData() { InterfaceCalls.PlayerDataUpdates++; }

void G_MULTI_WINDOW_SetNewMode(u8 mode, u16 house) {
    InterfaceCalls.PanelModes++;
    InterfaceCalls.LastPanelMode = mode;
    InterfaceCalls.LastPanelHouse = house;
}

void GAME_HANDLER_ResetMode() { InterfaceCalls.HandlerResets++; }

u32 GGUI_DESKTOP_Work() {
    InterfaceCalls.DesktopWorks++;
    return InterfaceCalls.DesktopResult;
}

}  // namespace STANDIN
