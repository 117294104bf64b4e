// What the game core and the world display ask of the interface toolkit and the in-game
// interface while a game runs: the in-game desktop over the whole screen with what the
// game adds to it (the control panel, the minimap and map elements, invisible hot areas),
// the desktop's frame work and redraws, the message buttons, the map mouse handler, the
// control panel's mode and the group it shows, and the game texts and interface sprites
// by number. The desktop owns what is added to it and removes it with itself. The
// services make, keep and remove these objects; the library that implements them keeps
// the pointers its neighbours read (lpDESKTOP, lpMULTIWINDOW, lpGMAP, lpGMAPOVERVIEW,
// lpGAME_HANDLER).
//
// The in-game interface implements these services and the program's entry
// (program/ostvale.cpp) installs them; tests install recorders. Until then lpGSERVICES is
// a game without an interface, as the data tool and headless runs have it: nothing is
// made, drawn or asked, the game goes on, and there are no texts or sprites.
#pragma once
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

struct GFX_BOB;
struct GFX_VIEW;
struct GUI_STYLE;

// What the map mouse handler does, as the placement preview reads it.
struct G_HANDLER_STATE {
    u8 Mode;              // 0 select, 1 placing a marking, 3 walk target, 4 attack target, 7 link
    u8 MarkingType;       // in mode 1: 0 eraser, 1 road, 2 house, 3 field, 4 vineyard
    u8 MarkingParameter;  // in mode 1: the house type of a house marking
};

class G_SERVICES {
public:
    // The toolkit's state bits of a hot area that reports the pointer inside it at every
    // update and its leaving once, and hands the buttons pressed over it on (as repeated
    // clicks it does not take), so that the panel and the message reader under it take
    // theirs; and the access key of an element without one.
    static constexpr u16 HotArea = 0x3200;
    static constexpr u32 NoKey = 126;
    static constexpr u16 NoGroup = 0xFFFF;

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
    // `covered`: an area the caller paints over right after, where the screen's background
    // may be left out.
    virtual void Draw(GFX_VIEW* view, const SYS_RECT& covered) = 0;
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
    // The soldier group whose unit the control panel shows; NoGroup when it shows none.
    virtual u16 GetChoosedGroup() = 0;
    // The minimap element follows the minimap after a map change; nothing without it.
    virtual void SetNewSize() = 0;

    // The map mouse handler, in its select mode.
    virtual void CreateGameHandler() = 0;
    virtual void DeleteGameHandler() = 0;
    virtual void ResetMode() = 0;
    // Select mode without a handler.
    virtual G_HANDLER_STATE GetHandlerState() = 0;

    // The game text of a number, the interface sprite of an id and the small icon of a
    // house type; null when the library or the resource has none.
    virtual const char* GetString(u16 id) = 0;
    virtual GFX_BOB* GetIconBob(u16 id) = 0;
    virtual GFX_BOB* GetHouseMiniIcon(u8 houseType) = 0;
    // An element style of the desktop by id; null without a desktop or for an id past its styles.
    virtual const GUI_STYLE* GetStyle(u8 id) = 0;
};

extern G_SERVICES* lpGSERVICES;
