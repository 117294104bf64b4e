// The base of every control and view: a rectangle inside its owner window with a command
// id, a style id, an access key, a help-text id and a state word. The owner window's input
// pass turns pointer and keys into state changes and command events; its draw pass draws
// the element only when it is marked changed. An element never draws on its own initiative.
#pragma once
#include "core/sys_rect.h"
#include "display/gfx_view.h"
#include "framework/zephra-types.h"

class GUI_WINDOW;
struct GUI_STYLE;

// State bits. Those marked (engine) are set and cleared by the input pass only.
enum : u16 {
    GUI_STATE_MOUSEOVER = 0x0002,      // the pointer is over the element (engine)
    GUI_STATE_DISABLED = 0x0004,       // takes no input, reports only its help text
    GUI_STATE_LEFT_PRESSED = 0x0008,   // left button pressed on it and held, or its key held (engine)
    GUI_STATE_RIGHT_PRESSED = 0x0010,  // right button likewise (engine)
    GUI_STATE_CHANGED = 0x0020,        // draw it at the next draw pass
    GUI_STATE_PASSIVE = 0x0040,        // a view: takes no input, reports only its help text
    GUI_STATE_DRAW_TWICE = 0x0080,     // the next draw pass clears this instead of CHANGED
    GUI_STATE_KEY_PRESSED = 0x0100,    // held down by its access key (engine)
    GUI_STATE_NOTIFY_INSIDE = 0x0200,  // an inside event on every pass under the pointer, a leave event after
    GUI_STATE_INSIDE = 0x0400,         // an inside event was sent and no leave event yet (engine)
    GUI_STATE_CONTROLLING = 0x0800,    // with LEFT_REPEAT: a left press captures the pointer until released
    GUI_STATE_LEFT_REPEAT = 0x1000,    // a left-click event on every pass while held over it
    GUI_STATE_RIGHT_REPEAT = 0x2000,   // a right-click event on every pass while held over it
    GUI_STATE_KEY_ON_PRESS = 0x4000,   // the access-key event comes when the key goes down
};

// Events, the second argument of AccessCommand; the toolkit always passes parameter 0.
enum : u16 {
    GUI_EVENT_LEFT_CLICK = 1,
    GUI_EVENT_RIGHT_CLICK = 3,
    GUI_EVENT_INSIDE = 5,
    GUI_EVENT_LEAVE = 6,
    GUI_EVENT_ACCESS_KEY = 7,
};

constexpr u32 GUI_NO_ACCESS_KEY = 126;
constexpr u16 GUI_NO_HELP = 0xFFFF;

class GUI_ELEMENT {
public:
    // Built in two phases: the constructor zeroes, Construct initialises.
    GUI_ELEMENT() = default;
    // A derived class's destructor frees what it owns (its Destruct).
    virtual ~GUI_ELEMENT() = default;
    GUI_ELEMENT(const GUI_ELEMENT&) = delete;
    GUI_ELEMENT& operator=(const GUI_ELEMENT&) = delete;

    // Into the screen view; the base draws nothing, an invisible hot area.
    virtual void Draw(GFX_VIEW* view);
    // Whether the point lies in the screen area, all four edges inclusive.
    virtual u32 PointIn(lPoint* point);
    // The pointer position, on every pass while the element controls the pointer.
    virtual u32 InformAboutPosition(s32 x, s32 y);

    // The area relative to the owner's top-left, normalised from its left and top edge
    // (left + |width|, top + |height|); state CHANGED and nothing else; no access key; no owner.
    void Construct(const SYS_RECT& area, u16 command, u8 style, u16 help);

    // The area in screen coordinates. Needs an owner.
    SYS_RECT GetScreenArea() const;
    // A view over the element's screen area, its origin at the area's top-left pixel, cut to
    // the screen: nothing is ever reached outside it. An area whose top-left lies off the
    // screen gives an empty view.
    GFX_VIEW CreateElementView(const GFX_VIEW* screen) const;
    // Marked changed through the owner; nothing without one.
    void Redraw();
    // Enabled (1) or disabled (0); only a change marks it.
    void Enable(u32 on);
    // The desktop's style of the element's style id; null without an owner or above 19.
    GUI_STYLE* GetStyle() const;
    // Whether key is the element's access key; 0 when it has none.
    u32 AccessKey(const u32& key) const;

    void SetOwner(GUI_WINDOW* owner) { Owner = owner; }
    GUI_WINDOW* GetOwnerWindow() const { return Owner; }
    u8 GetStyleID() const { return StyleID; }
    void SetStyleID(u8 style) { StyleID = style; }
    u16 CheckState(u16 mask) const { return (u16)(State & mask); }
    void SetState(u16 mask) { State = (u16)(State | mask); }
    void ClearState(u16 mask) { State = (u16)(State & ~mask); }
    // Marks it changed without going through the owner.
    void SetChanged() { SetState(GUI_STATE_CHANGED); }
    bool IsEnabled() const { return !CheckState(GUI_STATE_DISABLED); }
    u16 GetCommand() const { return Command; }
    void SetAccessKey(u32 key) { Key = key; }
    u32 GetAccessKey() const { return Key; }
    u16 GetHelpText() const { return Help; }
    void SetHelpText(u16 help) { Help = help; }
    // The relative area.
    const SYS_RECT& Size() const { return Area; }
    // Replaces the relative area; no redraw.
    void SetSize(const SYS_RECT& area) { Area = area; }

protected:
    // The texts elements show are copies they own: a null text is taken as empty; null when
    // memory is short.
    static char* CopyText(const char* text);
    static void FreeText(char*& text);
    // Asks the owner to repaint the background under the element.
    void RefreshBackground(GFX_VIEW* view);

    // The colours of a bevelled button, and how far its content moves.
    struct BUTTON_LOOK {
        GFX_COLOR Light, Face, Dark, Text;
        s32 Shift;
    };
    // The look in the element's state: disabled, else pressed (by either button or the key;
    // the content moved by one pixel), else under the pointer (the hover text colour).
    BUTTON_LOOK PressLook(const GUI_STYLE& style) const;
    // The face filled and the two-pixel bevel drawn over the screen area.
    static void DrawButtonFace(GFX_VIEW* view, SYS_RECT area, const BUTTON_LOOK& look);

    u8 StyleID = 0;
    alignas(4) SYS_RECT Area = {};  // its edges can be bound to references
    u16 State = 0;
    u16 Command = 0;
    u32 Key = 0;
    u16 Help = 0;
    GUI_WINDOW* Owner = nullptr;  // not owned
};
