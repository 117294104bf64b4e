// The root of an interface: it owns the root window that covers its screen area, keeps the
// style tables every element and window of its tree looks up, keeps the state the input
// pass needs across windows (the help id under the pointer, the element that captured the
// pointer, the keyboard focus), and receives every command no window consumed.
//
// Per frame the owner calls Update(lpMouse) once, then, when the display is due, Draw. After
// changing the whole screen it calls TotalRedraw, so that the next Draw repaints everything.
#pragma once
#include "core/sys_rect.h"
#include "display/gfx_view.h"
#include "framework/zephra-types.h"
#include "gui/gui_style.h"

class GUI_ELEMENT;
class GUI_WINDOW;
class SYS_MOUSE;

constexpr u8 GUI_STYLE_COUNT = 20;
constexpr u8 GUI_WINDOW_STYLE_COUNT = 10;

class GUI_DESKTOP {
public:
    GUI_DESKTOP() { Clear(); }
    virtual ~GUI_DESKTOP();
    GUI_DESKTOP(const GUI_DESKTOP&) = delete;
    GUI_DESKTOP& operator=(const GUI_DESKTOP&) = delete;

    // Draws the tree: the root window's draw pass.
    virtual void Draw(GFX_VIEW* view);
    // Every event the root window passes up; the base consumes it (1).
    virtual u32 AccessCommand(u16 command, u16 event, u32 parameter);
    // Marks the whole tree for redrawing.
    virtual void TotalRedraw();
    // Repaints the desktop's own background under a screen rectangle; the base has none.
    virtual void RefreshRegion(GFX_VIEW* view, const SYS_RECT& area);

    // A root window over the area with window style 0; it is the active window. A tree held
    // from before is deleted first.
    void Construct(SYS_RECT area);
    // Deletes the root's child windows, then the root window with its elements, then Clear().
    // Harmless when there is nothing to delete.
    void Destruct();
    // Focus, controlling element, root and active window null, no help id, every style slot
    // cleared.
    void Clear();

    // Copy a record into its slot: 0, nothing copied, for an id out of range.
    u32 DefineStyle(u8 id, const GUI_STYLE* style);
    u32 DefineWinStyle(u8 id, const GUI_WINDOW_STYLE* style);
    // The slot; null out of range.
    GUI_STYLE* GetStyle(u8 id);
    GUI_WINDOW_STYLE* GetWinStyle(u8 id);

    // To the root window, which owns them from then on; 0 without a root window.
    u32 AddElement(GUI_ELEMENT* element);
    u32 AddWindow(GUI_WINDOW* window);
    // Remove and delete an element or child window of the root; nothing without one.
    void RemoveElement(GUI_ELEMENT* element);
    void RemoveWindow(GUI_WINDOW* window);

    // Help id reset to none, then the root window's input pass: 1 when it consumed the input.
    u32 Update(SYS_MOUSE* mouse);

    void SetHelpText(u16 id) { HelpText = id; }
    u16 GetHelpText() const { return HelpText; }
    GUI_WINDOW* GetDesktopWindow() const { return Root; }
    // The root window after Construct; null once the window it names was removed.
    GUI_WINDOW* GetActiveWindow() const { return Active; }
    GUI_ELEMENT* GetControllingElement() const { return Controlling; }
    void SetControllingElement(GUI_ELEMENT* element) { Controlling = element; }
    GUI_WINDOW* GetKeyboardFocus() const { return Focus; }
    void SetKeyboardFocus(GUI_WINDOW* window) { Focus = window; }
    // Whether the elements of a window take their access keys: always without a keyboard
    // focus; with one, only inside the window of the root that holds the focus window, so
    // that the keys typed there reach it first.
    bool TakesKeys(const GUI_WINDOW* window) const;

    // Called by the windows as they take something out of the tree: the references that
    // point into it are cleared.
    void Forget(const GUI_ELEMENT* removed);
    void Forget(const GUI_WINDOW* removed);

protected:
    GUI_STYLE Styles[GUI_STYLE_COUNT];
    GUI_WINDOW_STYLE WinStyles[GUI_WINDOW_STYLE_COUNT];
    GUI_WINDOW* Root = nullptr;    // owned
    GUI_WINDOW* Active = nullptr;  // not owned
    SYS_RECT ScreenArea = {};
    u16 HelpText = 0;
    GUI_ELEMENT* Controlling = nullptr;
    GUI_WINDOW* Focus = nullptr;
};
