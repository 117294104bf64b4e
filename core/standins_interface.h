// Stands in for the in-game interface until it exists: game texts, interface sprites,
// the message list, the desktop, the control panel and the map mouse handler.
#pragma once
#include "framework/zephra-types.h"

struct GFX_BOB;

namespace STANDIN {

struct INTERFACE_CALLS {
    u32 Messages = 0;
    u8 LastMessageKind = 0;
    u32 PlayerDataUpdates = 0;
    u32 DesktopWorks = 0;   // GGUI_DESKTOP_Work
    u32 DesktopResult = 1;  // GGUI_DESKTOP_Work's answer; 0: the player left the game
    u32 TextsMissing = 0;   // 1: G_MISC_GetString finds no text, as a library without it
    u32 PanelModes = 0;     // G_MULTI_WINDOW_SetNewMode
    u8 LastPanelMode = 0;
    u16 LastPanelHouse = 0xFFFF;
    u32 HandlerResets = 0;  // GAME_HANDLER_ResetMode
};

extern INTERFACE_CALLS InterfaceCalls;

// Forgets the calls and keeps the desktop going; the installed sprites stay with
// whoever installed them.
void ResetInterface();

// The game text of that number; null when the library has none.
const char* G_MISC_GetString(u16 text);
// The sprite with that id, or null when none is installed.
GFX_BOB* G_MISC_GetIconBob(u16 id);
// Installs the sprite behind an id (null removes it); the caller keeps it alive.
void G_MISC_SetIconBob(u16 id, GFX_BOB* bob);
// The new message's index, or 0xFFFF when it was not added.
u16 G_MESSAGE_POOL_AddMessage(const char* text, u8 kind, u8 x, u8 y);
void GGUI_DESKTOP_RefreshAllMessages();
// The desktop shows the new alliances.
void GGUI_DESKTOP_UpdatePlayerData();
// The desktop's part of the frame.
u32 GGUI_DESKTOP_Work();
// The control panel shows a mode for a house (2: the demolish confirmation).
void G_MULTI_WINDOW_SetNewMode(u8 mode, u16 house);
// The map mouse handler returns to its select mode.
void GAME_HANDLER_ResetMode();

}  // namespace STANDIN
