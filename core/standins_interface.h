// Stands in for the in-game interface until it exists: game texts and interface sprites
// by number, read from the game's text library and interface sprites, and the least form
// of the interface services (core/g_services.h): a desktop that records what is added to
// it and what it is asked and removes it with itself, whose frame work ends the game once
// its end flag is set and pauses it on a released F12 outside network games; a control
// panel and a map mouse handler that record their modes.
#pragma once
#include <vector>

#include "core/g_services.h"
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

struct GFX_BOB;

namespace STANDIN {

enum DESKTOP_ELEMENT_KIND : u8 { ELEMENT_PANEL, ELEMENT_MINIMAP, ELEMENT_MAP, ELEMENT_VIRTUAL_BUTTON };

// What was added to the desktop, in order.
struct DESKTOP_ELEMENT {
    DESKTOP_ELEMENT_KIND Kind;
    u16 Id;     // the command of a virtual button, the element id, the panel's player
    SYS_RECT Area;
    u32 Key;    // access key, G_SERVICES::NoKey for none
    u16 State;  // state bits set after adding
};

struct INTERFACE_CALLS {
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
    u32 CornerRedraw = 0;  // the desktop's corner-redraw flag
    u8 PanelPlayer = 255;
    u8 PanelMode = 255;
    u32 PanelObject = 0;
    u32 NewSizes = 0;
    // The map mouse handler.
    u32 Handler = 0;  // 1 while it exists
    u8 HandlerMode = 0;  // 0 select
    u16 ChosenGroup = 0xFFFF;
    u32 ModeResets = 0;
};

extern INTERFACE_CALLS InterfaceCalls;

// Nothing asked, nothing made, the game going on.
void ResetInterface();

// The text of that number in the game's text library; null without the library or the text.
const char* G_MISC_GetString(u16 text);
// The interface sprite with that id; null without the resource, or past its count.
GFX_BOB* G_MISC_GetIconBob(u16 id);

// The least form of the interface services, recording into InterfaceCalls.
G_SERVICES* InterfaceServices();

}  // namespace STANDIN
