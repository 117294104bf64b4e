// The container of the interface: a rectangle of the screen that owns a list of elements
// and a list of child windows, and runs two passes over that tree once per frame. The
// input pass (Update) turns the pointer and the access keys into element state changes
// and command events; the draw pass (Draw) repaints the background when asked and draws
// only the elements marked changed. Commands travel upward through AccessCommand, from a
// window to its owner and from the root window to its desktop.
//
// Both passes visit the elements in the order they were added, then the child windows
// from the last added to the first: where children overlap, the first added is painted
// last (on top) and asked last for input.
//
// Event handlers run inside the input pass. Every walk over a list keeps a position of its
// own, so a handler may enable, redraw, add or remove anything. A handler that removes from
// the tree returns non-zero, which ends the pass. What is removed during an input pass is
// taken out of the tree at once (no walk visits it again) and deleted when the outermost
// pass returns; outside a pass it is deleted at once. A removal under a handler that then
// returns 0 is reported as a broken invariant, and the pass goes on safely.
#pragma once
#include "core/sys_list.h"
#include "core/sys_rect.h"
#include "display/gfx_view.h"
#include "framework/zephra-types.h"

class GUI_DESKTOP;
class GUI_ELEMENT;
class SYS_MOUSE;
struct GUI_STYLE;
struct GUI_WINDOW_STYLE;

enum : u16 {
    GUI_WINSTATE_NO_BACKGROUND = 0x0001,  // the base background repaint does nothing
};

class GUI_WINDOW {
public:
    GUI_WINDOW();
    // Deletes the child windows, then the elements.
    virtual ~GUI_WINDOW();
    GUI_WINDOW(const GUI_WINDOW&) = delete;
    GUI_WINDOW& operator=(const GUI_WINDOW&) = delete;

    // The draw pass: the background when the background-redraw flag is set (then cleared),
    // every element marked changed, then the child windows from the last added to the first.
    virtual void Draw(GFX_VIEW* view);
    // Repaints the background under a rectangle relative to this window; elements call it
    // before they draw. Base: fills it with the window style's background colour.
    virtual void RefreshRegion(GFX_VIEW* view, const SYS_RECT& area, u8 style);
    // Repaints the whole window background. Base: fills the area with the style's background
    // colour, unless GUI_WINSTATE_NO_BACKGROUND is set.
    virtual void RedrawWindow(GFX_VIEW* view);
    // Called in the input pass after the window's own elements, before its child windows.
    virtual void UpdateWindow();
    // Receives the events of the window's elements and of what its children pass up. Base:
    // the desktop's answer on a root window, else the owner's. Non-zero: consumed, which
    // ends the input pass.
    virtual u32 AccessCommand(u16 command, u16 event, u32 parameter);
    // Deletes the child windows, then the elements, then clears the fields. Derived windows
    // free their own resources first and then call this one.
    virtual void Destruct();

    // Clears the fields, stores the area (screen coordinates, as given) and the style id;
    // the background is repainted at the next draw pass.
    void Construct(SYS_RECT area, u8 windowStyle);

    // Takes ownership and marks the element changed: 1, or 0 for null or when the list
    // cannot grow (the element then stays with the caller).
    u32 AddElement(GUI_ELEMENT* element);
    // Takes ownership and total-redraws the child; results as AddElement.
    u32 AddWindow(GUI_WINDOW* child);
    // Append to the list only, without setting the owner or marking anything.
    u32 AddToElementList(GUI_ELEMENT* element);
    u32 AddToWindowList(GUI_WINDOW* child);
    // Removes and deletes an element of this window. No redraw is scheduled: its pixels stay
    // until something repaints them. An element this window does not hold is left alone.
    void RemoveElement(GUI_ELEMENT* element);
    // Removes and deletes a child window with everything it holds.
    void RemoveWindow(GUI_WINDOW* child);
    // Delete every element (or child window) in list order, then total-redraw this window.
    void RemoveAllElements();
    void RemoveAllWindows();

    void SetRedraw(GUI_ELEMENT* element);
    // Marks every element changed, total-redraws every child window (depth first, in list
    // order) and sets the background-redraw flag.
    void TotalRedraw();
    // Enable(on) of every element of this window, not of its children.
    void Enable(u32 on);
    // The input pass over this window and its children: 1 when it consumed the input. The
    // children are given the global lpMouse.
    u32 Update(SYS_MOUSE* mouse);

    // The desktop's element style (null above 19) and window style (null above 9), found at
    // the top of the owner chain.
    GUI_STYLE* GetStyle(u8 id) const;
    GUI_WINDOW_STYLE* GetWinStyle(u8 id) const;
    GUI_WINDOW_STYLE* GetWinStyle() const { return GetWinStyle(WinStyle); }
    // The desktop of the first window up the owner chain that has one, this one included.
    GUI_DESKTOP* GetDesktop() const;
    GUI_WINDOW* SearchNewFocus() const { return nullptr; }

    void SetState(u16 mask) { State = (u16)(State | mask); }
    void ClearState(u16 mask) { State = (u16)(State & ~mask); }
    u16 CheckState(u16 mask) const { return (u16)(State & mask); }
    void SetOwner(GUI_WINDOW* owner) { Owner = owner; }
    GUI_WINDOW* GetOwner() const { return Owner; }
    void SetDesktop(GUI_DESKTOP* desktop) { Desktop = desktop; }
    void SetStyle(u8 windowStyle) { WinStyle = windowStyle; }
    const SYS_RECT& Size() const { return Area; }

    // Deletes at once, or when the outermost input pass returns while one is running.
    static void Discard(GUI_ELEMENT* element);
    static void Discard(GUI_WINDOW* window);

protected:
    // Owner, desktop, background-redraw flag and state zeroed.
    void Clear();

    GUI_WINDOW* Owner = nullptr;      // not owned; null for a desktop's root window
    GUI_DESKTOP* Desktop = nullptr;   // set on a desktop's root window only
    SYS_LIST Windows;                 // owned child windows, in the order added
    SYS_LIST Elements;                // owned elements, in the order added
    u32 BackgroundRedraw = 0;
    SYS_RECT Area = {};
    u8 WinStyle = 0;
    u16 State = 0;

private:
    u32 Pass(SYS_MOUSE* mouse);
    u32 WalkElements(GUI_DESKTOP* desktop, SYS_MOUSE* mouse);
    // Sends an element's event to this window; reports a removal under a result of 0.
    u32 Send(GUI_ELEMENT* element, u16 event);
    // Out of the tree: desktop references into it cleared, detached, deleted (Discard).
    void TakeOutElement(SYS_LIST_NODE* node);
    void TakeOutWindow(SYS_LIST_NODE* node);
    // Unlinks the node, or during a pass empties it and keeps it until the pass is over.
    void Unlist(SYS_LIST& list, SYS_LIST_NODE* node);
    // Drops the entries that removals during a pass left empty.
    void DropEmptyEntries();
    static void FlushRemoved();
};
