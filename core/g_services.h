// What the game core asks of the interface toolkit and the in-game interface while a
// game runs: the in-game desktop over the whole screen with what the game adds to it
// (the control panel, the minimap and map elements, invisible hot areas), the desktop's
// frame work and redraws, the message buttons, and the map mouse handler. The desktop
// owns what is added to it and removes it with itself. The services make, keep and
// remove these objects; the library that implements them keeps the pointers its
// neighbours read (lpDESKTOP, lpMULTIWINDOW, lpGMAP, lpGMAPOVERVIEW, lpGAME_HANDLER).
//
// lpGSERVICES starts as the least form of core/standins_interface, which records what it
// is asked. The in-game interface implements these services and the program's entry
// (program/ostvale.cpp) installs them; tests install recorders.
#pragma once
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

struct GFX_VIEW;

class G_SERVICES {
public:
    // The toolkit's state bit of an element that reports the pointer inside it at every
    // update and its leaving once, and the access key of an element without one.
    static constexpr u16 NotifyInside = 0x0200;
    static constexpr u32 NoKey = 126;

    virtual ~G_SERVICES() = default;

    virtual void CreateDesktop(const SYS_RECT& screen) = 0;
    // The desktop with everything added to it.
    virtual void DeleteDesktop() = 0;
    // The control panel for a player, in its main mode.
    virtual void AddControlPanel(const SYS_RECT& area, u8 player) = 0;
    // The minimap element over the minimap's rectangle, the map element over the landscape's.
    virtual void AddMinimapElement(u16 id) = 0;
    virtual void AddMapElement(u16 id) = 0;
    // An invisible hot area (which may be empty) with a command and an access key; state
    // bits are set once it is added.
    virtual void AddVirtualButton(const SYS_RECT& area, u16 command, u32 key, u16 state) = 0;

    // The desktop's part of a frame: 0 once the player has ended the game.
    virtual u32 Work() = 0;
    virtual void Draw(GFX_VIEW* view) = 0;
    // The next Draw redraws everything.
    virtual void TotalRedraw() = 0;
    // Paper edge, message buttons and help line over the world.
    virtual void RedrawAllOverlays(GFX_VIEW* view) = 0;
    // The message buttons follow the message list, oldest first.
    virtual void RefreshAllMessages() = 0;
    // An open message window shows the new alliances.
    virtual void UpdatePlayerData() = 0;
    // The desktop's corners are drawn again, as after a saved game was loaded.
    virtual void SetCornerRedraw() = 0;

    // The control panel shows a player's objects, or one of its modes (0 main; 2 with a
    // house, its demolish confirmation).
    virtual void SetNewPlayer(u8 player) = 0;
    virtual void SetNewMode(u8 mode, u32 object) = 0;
    // The minimap element follows the minimap after a map change; nothing without it.
    virtual void SetNewSize() = 0;

    // The map mouse handler, in its select mode.
    virtual void CreateGameHandler() = 0;
    virtual void DeleteGameHandler() = 0;
    virtual void ResetMode() = 0;
};

extern G_SERVICES* lpGSERVICES;
