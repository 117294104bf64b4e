// The desktop of a running game behind lpDESKTOP: the game's element and window styles,
// the help line at the bottom of the screen, the column of sixteen message buttons over
// the left edge of the landscape and the message reader they open, the screen background
// behind the interface, and every command no window consumed: clicks on the map and the
// minimap, the pointer over the scroll edges, the keys for pause, scrolling and the jump
// to the last attack alert, and the end of the game.
//
// The core adds the control panel, the minimap and map elements and the hot areas (the
// inner area 18 and the scroll edges 19..26, which pass presses on to what lies under
// them) after building it.
#pragma once
#include "core/sys_rect.h"
#include "gui/gui_desktop.h"

class G_DESKTOP_HELP_VIEW;
class G_MESSAGE_ELEMENT;
class G_MESSAGE_WINDOW;
class GUI_TEXT_VIEW;

constexpr u32 GGUI_MESSAGE_BUTTONS = 16;
constexpr u16 GGUI_FIRST_MESSAGE_COMMAND = 47;

// Commands the desktop answers.
enum : u16 {
    GGUI_COMMAND_MINIMAP = 1,
    GGUI_COMMAND_MAP = 2,
    GGUI_COMMAND_ALERT = 6,
    GGUI_COMMAND_INNER_AREA = 18,
    GGUI_COMMAND_SCROLL_LEFT = 19,
    GGUI_COMMAND_SCROLL_DOWN_RIGHT = 26,
    GGUI_COMMAND_END = 27,
    GGUI_COMMAND_DELETE_MESSAGE = 28,
    GGUI_COMMAND_SEND = 29,
    GGUI_COMMAND_RETURN = 36,
    GGUI_COMMAND_CLOSE = 43,
    GGUI_COMMAND_GO_TO = 44,
    GGUI_COMMAND_ANSWER = 46,
};

// The view's step for commands 18..26 (entry 0 never scrolls).
struct GGUI_SCROLL_STEP {
    s32 dx;
    s32 dy;
};
extern const GGUI_SCROLL_STEP GGUI_DESKTOP_MOUSE_SCROLLING[9];

class GGUI_DESKTOP : public GUI_DESKTOP {
public:
    GGUI_DESKTOP() { Clear(); }
    ~GGUI_DESKTOP() override;

    void Draw(GFX_VIEW* view) override { Draw(view, SYS_RECT{}); }
    // The background left out under `covered`, which the caller paints over next.
    void Draw(GFX_VIEW* view, const SYS_RECT& covered);
    u32 AccessCommand(u16 command, u16 event, u32 parameter) override;
    void TotalRedraw() override;
    // The screen background under a screen rectangle cut to the screen: the board of the
    // left column, the paper while the reader is open, the rims of the landscape.
    void RefreshRegion(GFX_VIEW* view, const SYS_RECT& area) override;

    // Styles, help line and message buttons over the screen.
    void Construct(SYS_RECT screen);
    // Forgets what it held; the owner then runs GUI_DESKTOP::Destruct.
    void Destruct() { Clear(); }
    void Clear();

    // Once per frame: the help line, F12, the arrow keys, the input pass; 0 from the frame
    // the player ended the game on.
    u32 Work();
    // Opens the reader on a message of the list, or closes it (on 0).
    void EnableMessage(u32 on, u16 message);
    // The buttons follow the list: the oldest message on the lowest button, no gaps.
    void RefreshAllMessages();
    void RedrawAllMessages(GFX_VIEW* view);
    // The paper's roller, the message buttons and the help line over the world.
    void RedrawAllOverlays(GFX_VIEW* view);
    void UpdatePlayerData();
    void SetEndFlag() { EndFlag = 1; }
    void RedrawMapBG() { CornerRedraw = 1; }
    u32 IsMessageActive() const { return MessageOpen; }
    void DebugPrint(const char* text);

    G_MESSAGE_WINDOW* GetMessageWindow() const { return MessageWindow; }
    G_MESSAGE_ELEMENT* GetMessageButton(u32 i) const { return i < GGUI_MESSAGE_BUTTONS ? Buttons[i] : nullptr; }
    G_DESKTOP_HELP_VIEW* GetHelpView() const { return HelpView; }

private:
    // The command's event after a drag that ended is dealt with.
    u32 Dispatch(u16 command, u16 event);
    // The pointer rests on, or the left button is held on, a button that holds a message.
    bool PointerOnMessage() const;
    void Scroll(s32 dx, s32 dy);
    // RefreshRegion with the screen picture and the paper left out under `covered`.
    void Refresh(GFX_VIEW* view, const SYS_RECT& area, const SYS_RECT& covered);
    // The screen picture and the paper into an area already cut to the screen.
    void PutBackground(GFX_VIEW* view, const SYS_RECT& area);

    u32 EndFlag = 0;
    u32 FullRedraw = 1;
    u32 CornerRedraw = 0;
    GUI_TEXT_VIEW* DebugView = nullptr;
    G_DESKTOP_HELP_VIEW* HelpView = nullptr;
    u16 LastHelp = 0xFFFF;
    u32 MessageOpen = 0;
    G_MESSAGE_WINDOW* MessageWindow = nullptr;
    G_MESSAGE_ELEMENT* Buttons[GGUI_MESSAGE_BUTTONS] = {};
};

extern GGUI_DESKTOP* lpDESKTOP;
