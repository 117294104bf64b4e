/*
 * Keeps a tree of windows and elements, feeds it pointer and key input, and draws what changed.
 * Update counts how deeply input passes are nested and calls Pass, which serves a controlling
 * element or walks the window's elements, then runs UpdateWindow and the child windows until one
 * consumes the input. Events climb through AccessCommand from window to owner and end at the
 * desktop. Removals during a pass only empty list entries and queue the objects in one record
 * shared by all windows; the outermost Update then calls FlushRemoved, which tidies the lists and
 * deletes.
 */
#include "gui/gui_window.h"

#include "display/sys_mouse.h"
#include "framework/zephra-app.h"
#include "framework/zephra-os.h"
#include "gui/gui_desktop.h"
#include "gui/gui_element.h"
#include "gui/gui_style.h"

namespace {

// What input passes took out of the tree, kept until the outermost pass returns. The
// interface runs on the main thread only.
enum : u32 { PENDING_ELEMENT, PENDING_WINDOW, PENDING_ENTRIES };

// While PassDepth is above 0 some Update is still on the stack, so objects and list nodes it may
// be using must not be freed.
struct RemovedDuringPass {
    u32 PassDepth = 0;
    u32 Removals = 0;  // take-outs during passes: tells a handler that changed the tree
    SYS_LIST Pending;  // in removal order: elements and windows to delete, windows with emptied entries
};

RemovedDuringPass& Removed() {
    static RemovedDuringPass removed;
    return removed;
}

// Compares addresses only, so a stale pointer is never followed. Callers rule out null first,
// because null would match an emptied entry.
SYS_LIST_NODE* FindNode(const SYS_LIST& list, const void* data) {
    for (SYS_LIST_NODE* node = list.FirstNode(); node; node = node->Next)
        if (node->Data == data) return node;
    return nullptr;
}

// Entries emptied by removals during a pass are skipped.
SYS_LIST_NODE* FirstFilled(const SYS_LIST& list) {
    SYS_LIST_NODE* node = list.FirstNode();
    while (node && !node->Data) node = node->Next;
    return node;
}

// Kind and address are both compared: one window can be queued twice, for its emptied entries and
// for its own deletion.
SYS_LIST_NODE* FindPending(u32 kind, const void* data) {
    for (SYS_LIST_NODE* node = Removed().Pending.FirstNode(); node; node = node->Next)
        if (node->Number == kind && node->Data == data) return node;
    return nullptr;
}

// Without room to keep it until the pass ends, the object is left undeleted and reported:
// a leak, never a use after free.
void Defer(u32 kind, void* data) {
    if (!Removed().Pending.AddObject(kind, data))
        ZephraApp::Abort("GUI_WINDOW: no memory to keep a removed %s until the pass ends",
                         kind == PENDING_ELEMENT ? "element" : "window");
}

}  // namespace

// The lists are set up here and not in Construct, which leaves their contents alone.
GUI_WINDOW::GUI_WINDOW() {
    Windows.Construct();
    Elements.Construct();
}

// The qualified call runs the base teardown only. Derived parts are already gone at this point, so
// a derived window must have released its own resources before.
GUI_WINDOW::~GUI_WINDOW() {
    GUI_WINDOW::Destruct();
    // A window deleted during a pass by its owner's own code leaves no entry to tidy up.
    Removed().Pending.RemoveObject(PENDING_ENTRIES, this);
}

void GUI_WINDOW::Clear() {
    Owner = nullptr;
    Desktop = nullptr;
    BackgroundRedraw = 0;
    State = 0;
}

// Clear drops the owner and the desktop, so this has to come before the window is added to a
// parent or given a desktop.
void GUI_WINDOW::Construct(SYS_RECT area, u8 windowStyle) {
    Clear();
    Area = area;
    WinStyle = windowStyle;
    BackgroundRedraw = 1;
}

void GUI_WINDOW::Destruct() {
    // Each removal looks again from the head: a destructor may take further entries out.
    while (SYS_LIST_NODE* node = FirstFilled(Windows)) TakeOutWindow(node);
    while (SYS_LIST_NODE* node = FirstFilled(Elements)) TakeOutElement(node);
    // Clearing comes last because the removals above find the desktop through Owner and Desktop.
    Clear();
}

// The caller must already have taken the element out of its list: nothing here looks for remaining
// references.
void GUI_WINDOW::Discard(GUI_ELEMENT* element) {
    if (!element) return;
    if (Removed().PassDepth)
        Defer(PENDING_ELEMENT, element);
    else
        delete element;
}

void GUI_WINDOW::Discard(GUI_WINDOW* window) {
    if (!window) return;
    if (Removed().PassDepth)
        Defer(PENDING_WINDOW, window);
    else
        delete window;
}

// Outside a pass the node goes at once. During a pass only its data is nulled, which is also how
// WalkElements notices that a handler removed the element it is standing on.
void GUI_WINDOW::Unlist(SYS_LIST& list, SYS_LIST_NODE* node) {
    RemovedDuringPass& removed = Removed();
    if (!removed.PassDepth) {
        list.RemoveObject(node->Data);
        return;
    }
    // The node stays, empty, until the pass is over: a walk may stand on it.
    node->Data = nullptr;
    removed.Removals++;
    // One entry per window is enough, since DropEmptyEntries clears all its empty nodes in one go.
    if (!FindPending(PENDING_ENTRIES, this)) removed.Pending.AddObject(PENDING_ENTRIES, this);
}

// The desktop is told first, while the element is still intact. The pointer is read out of the
// node beforehand because Unlist frees or empties that node.
void GUI_WINDOW::TakeOutElement(SYS_LIST_NODE* node) {
    GUI_ELEMENT* element = (GUI_ELEMENT*)node->Data;
    if (GUI_DESKTOP* desktop = GetDesktop()) desktop->Forget(element);
    element->SetOwner(nullptr);
    Unlist(Elements, node);
    Discard(element);
}

// Once detached, the child no longer reaches the desktop through its owner, so its own teardown
// cannot clear references there. Forget therefore has to run while the child is still linked.
void GUI_WINDOW::TakeOutWindow(SYS_LIST_NODE* node) {
    GUI_WINDOW* child = (GUI_WINDOW*)node->Data;
    if (GUI_DESKTOP* desktop = GetDesktop()) desktop->Forget(child);
    child->SetOwner(nullptr);
    Unlist(Windows, node);
    Discard(child);
}

// Each call drops one empty node, and a pass may have left several, so both loops run until
// nothing is found.
void GUI_WINDOW::DropEmptyEntries() {
    while (Windows.RemoveObject((void*)nullptr)) {
    }
    while (Elements.RemoveObject((void*)nullptr)) {
    }
}

// Runs with PassDepth back at 0, so whatever the destructors below remove in turn is unlinked and
// deleted directly instead of being queued again.
void GUI_WINDOW::FlushRemoved() {
    SYS_LIST& pending = Removed().Pending;
    // Empty entries first, while every window that holds them is still alive.
    for (SYS_LIST_NODE* node = pending.FirstNode(); node; node = node->Next)
        if (node->Number == PENDING_ENTRIES) ((GUI_WINDOW*)node->Data)->DropEmptyEntries();
    // The head is read afresh each time because a window's destructor may take its own entry out
    // of this list. A saved next node could be gone by then.
    while (SYS_LIST_NODE* node = pending.FirstNode()) {
        const u32 kind = node->Number;
        void* data = node->Data;
        // The entry leaves the list before its object is deleted, so the list never holds a
        // pointer to a freed object.
        pending.RemoveObject(kind, data);
        if (kind == PENDING_ELEMENT)
            delete (GUI_ELEMENT*)data;
        else if (kind == PENDING_WINDOW)
            delete (GUI_WINDOW*)data;
    }
}

// The owner is set only after the list has accepted the element; on failure the element is
// untouched and the caller still has to free it.
u32 GUI_WINDOW::AddElement(GUI_ELEMENT* element) {
    if (!element || !Elements.AddObject(0, element)) return 0;
    element->SetOwner(this);
    SetRedraw(element);
    return 1;
}

u32 GUI_WINDOW::AddWindow(GUI_WINDOW* child) {
    if (!child || !Windows.AddObject(0, child)) return 0;
    child->SetOwner(this);
    child->TotalRedraw();
    return 1;
}

u32 GUI_WINDOW::AddToElementList(GUI_ELEMENT* element) { return element ? Elements.AddObject(0, element) : 0; }

u32 GUI_WINDOW::AddToWindowList(GUI_WINDOW* child) { return child ? Windows.AddObject(0, child) : 0; }

// Removing the same element twice within a pass ends in the report, because its entry is already
// empty and is no longer found.
void GUI_WINDOW::RemoveElement(GUI_ELEMENT* element) {
    if (!element) return;
    if (SYS_LIST_NODE* node = FindNode(Elements, element))
        TakeOutElement(node);
    else
        ZephraApp::Abort("GUI_WINDOW::RemoveElement: the element is not this window's");
}

void GUI_WINDOW::RemoveWindow(GUI_WINDOW* child) {
    if (!child) return;
    if (SYS_LIST_NODE* node = FindNode(Windows, child))
        TakeOutWindow(node);
    else
        ZephraApp::Abort("GUI_WINDOW::RemoveWindow: the window is not a child of this one");
}

// The loop restarts at the first filled entry, as nodes emptied during a pass stay in the list and
// must be stepped over.
void GUI_WINDOW::RemoveAllElements() {
    while (SYS_LIST_NODE* node = FirstFilled(Elements)) TakeOutElement(node);
    TotalRedraw();
}

void GUI_WINDOW::RemoveAllWindows() {
    while (SYS_LIST_NODE* node = FirstFilled(Windows)) TakeOutWindow(node);
    TotalRedraw();
}

void GUI_WINDOW::SetRedraw(GUI_ELEMENT* element) {
    if (element) element->SetChanged();
}

// Emptied entries are skipped, so a handler may call this right after a removal in the same pass.
void GUI_WINDOW::TotalRedraw() {
    for (SYS_LIST_NODE* node = Elements.FirstNode(); node; node = node->Next)
        if (node->Data) ((GUI_ELEMENT*)node->Data)->SetChanged();
    for (SYS_LIST_NODE* node = Windows.FirstNode(); node; node = node->Next)
        if (node->Data) ((GUI_WINDOW*)node->Data)->TotalRedraw();
    BackgroundRedraw = 1;
}

void GUI_WINDOW::Enable(u32 on) {
    for (SYS_LIST_NODE* node = Elements.FirstNode(); node; node = node->Next)
        if (node->Data) ((GUI_ELEMENT*)node->Data)->Enable(on);
}

// Only the topmost window's desktop is asked, so a window that is not yet attached, or has been
// taken out, gets null. Drawing code has to allow for that.
GUI_STYLE* GUI_WINDOW::GetStyle(u8 id) const {
    const GUI_WINDOW* top = this;
    while (top->Owner) top = top->Owner;
    return top->Desktop ? top->Desktop->GetStyle(id) : nullptr;
}

GUI_WINDOW_STYLE* GUI_WINDOW::GetWinStyle(u8 id) const {
    const GUI_WINDOW* top = this;
    while (top->Owner) top = top->Owner;
    return top->Desktop ? top->Desktop->GetWinStyle(id) : nullptr;
}

// Unlike GetStyle, this stops at the nearest window that has a desktop instead of climbing to the
// top.
GUI_DESKTOP* GUI_WINDOW::GetDesktop() const {
    for (const GUI_WINDOW* window = this; window; window = window->Owner)
        if (window->Desktop) return window->Desktop;
    return nullptr;
}

void GUI_WINDOW::RefreshRegion(GFX_VIEW* view, const SYS_RECT& area, u8) {
    const GUI_WINDOW_STYLE* style = GetWinStyle();
    if (!view || !style) return;
    // The rectangle is shifted from window to screen coordinates: with the window at 100, 50, a
    // left edge of 10 and a top of 5 become 110 and 55.
    SYS_RECT screen = area;
    screen.Move(Area.left, Area.top);
    view->Bar(screen, style->Background);
}

void GUI_WINDOW::RedrawWindow(GFX_VIEW* view) {
    const GUI_WINDOW_STYLE* style = GetWinStyle();
    if (!view || !style || CheckState(GUI_WINSTATE_NO_BACKGROUND)) return;
    SYS_RECT area = Area;
    view->Bar(area, style->Background);
}

void GUI_WINDOW::UpdateWindow() {}

// The call on the owner is virtual, so each window on the way up may consume the command. A
// grandchild's event passes the child and the root before it reaches the desktop.
u32 GUI_WINDOW::AccessCommand(u16 command, u16 event, u32 parameter) {
    if (Desktop) return Desktop->AccessCommand(command, event, parameter);
    // A window taken out of the tree passes nothing on.
    return Owner ? Owner->AccessCommand(command, event, parameter) : 0;
}

void GUI_WINDOW::Draw(GFX_VIEW* view) {
    // The background goes first, as it would paint over the elements. The flag is cleared even if
    // RedrawWindow painted nothing.
    if (BackgroundRedraw) {
        RedrawWindow(view);
        BackgroundRedraw = 0;
    }
    for (SYS_LIST_NODE* node = Elements.FirstNode(); node; node = node->Next) {
        GUI_ELEMENT* element = (GUI_ELEMENT*)node->Data;
        if (!element || !element->CheckState(GUI_STATE_CHANGED)) continue;
        element->Draw(view);
        // With both bits set, the first pass clears only GUI_STATE_DRAW_TWICE and leaves the
        // element changed; the second pass draws it again and clears GUI_STATE_CHANGED. Clearing
        // after Draw also drops a changed mark set while drawing.
        element->ClearState(element->CheckState(GUI_STATE_DRAW_TWICE) ? GUI_STATE_DRAW_TWICE : GUI_STATE_CHANGED);
    }
    for (SYS_LIST_NODE* node = Windows.LastNode(); node; node = node->Previous)
        if (node->Data) ((GUI_WINDOW*)node->Data)->Draw(view);
}

// Children are updated through this method too, so the depth is 1 in the root, 2 in its child and
// 3 in a grandchild. Only the return to 0 deletes anything, when no walk is left on the stack.
u32 GUI_WINDOW::Update(SYS_MOUSE* mouse) {
    RemovedDuringPass& removed = Removed();
    removed.PassDepth++;
    const u32 result = Pass(mouse);
    // This window itself may be among what the flush deletes: nothing of it is read after.
    if (--removed.PassDepth == 0) FlushRemoved();
    return result;
}

// Used where a result of 0 lets the walk go on. The removal count is compared before and after the
// handler, so a removal anywhere in the tree is noticed, not just one in this window.
u32 GUI_WINDOW::Send(GUI_ELEMENT* element, u16 event) {
    const u16 command = element->GetCommand();
    const u32 before = Removed().Removals;
    const u32 result = AccessCommand(command, event, 0);
    if (!result && Removed().Removals != before)
        ZephraApp::Abort("GUI_WINDOW::Update: the handler of command %u, event %u removed from the interface "
                         "and returned 0",
                         command, event);
    return result;
}

// A controlling element takes the pointer for itself. The window that holds it answers for it;
// other windows skip their own elements and only pass the search on to their children.
u32 GUI_WINDOW::Pass(SYS_MOUSE* mouse) {
    GUI_DESKTOP* desktop = GetDesktop();
    if (!desktop || !mouse) return 0;
    bool walk = true;
    if (GUI_ELEMENT* controlling = desktop->GetControllingElement()) {
        walk = false;
        if (FindNode(Elements, controlling)) {
            if (mouse->LeftButton) {
                controlling->InformAboutPosition(mouse->X, mouse->Y);
                return 1;
            }
            // Control is given up before the command is sent, so the handler already finds the
            // desktop free and may hand control to another element.
            controlling->ClearState(GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED);
            desktop->SetControllingElement(nullptr);
            AccessCommand(controlling->GetCommand(), GUI_EVENT_LEFT_CLICK, 0);
            return 1;
        }
    }
    // A consumed event ends the pass here, so UpdateWindow and the child windows are not reached
    // in that frame.
    if (walk && WalkElements(desktop, mouse)) return 1;
    UpdateWindow();
    for (SYS_LIST_NODE* node = Windows.LastNode(); node; node = node->Previous)
        if (node->Data && ((GUI_WINDOW*)node->Data)->Update(lpMouse)) return 1;
    return 0;
}

// Each element is handled in a fixed order: help text only if passive or disabled, then a key
// already held, a new key press, the pointer leaving, and last the buttons. Returns 1 as soon as
// an event is consumed; 0 lets Pass go on to the children.
u32 GUI_WINDOW::WalkElements(GUI_DESKTOP* desktop, SYS_MOUSE* mouse) {
    // A copy, because a press taken by one element is hidden from the later ones by zeroing it.
    u32 left = mouse->LeftButton;
    const u32 right = mouse->RightButton;
    lPoint point{mouse->X, mouse->Y};
    const bool keys = desktop->TakesKeys(this);
    for (SYS_LIST_NODE* node = Elements.FirstNode(); node; node = node->Next) {
        GUI_ELEMENT* element = (GUI_ELEMENT*)node->Data;
        if (!element) continue;
        // After an event that was not consumed: whether the handler left the element in place.
        auto gone = [&] { return node->Data != element; };

        if (element->CheckState(GUI_STATE_PASSIVE | GUI_STATE_DISABLED)) {
            if (element->GetHelpText() != GUI_NO_HELP && element->PointIn(&point))
                desktop->SetHelpText(element->GetHelpText());
            continue;
        }
        const u32 key = element->GetAccessKey();
        // While the key is held, this block always ends in continue or return. The pressed bits
        // set together with the key therefore never reach the mouse code below, which would take
        // them for a click.
        if (element->CheckState(GUI_STATE_KEY_PRESSED)) {
            if (ZephraOS::KeyState(key, true)) {
                // The poll that took the key cleared it: down again is a repeat or a new stroke,
                // which may have come before this element was visited again. An element that
                // acts on the press takes it as one more press.
                if (!keys || !element->CheckState(GUI_STATE_KEY_ON_PRESS)) continue;
                element->SetChanged();
                AccessCommand(element->GetCommand(), GUI_EVENT_ACCESS_KEY, 0);
                return 1;
            }
            // The key is up. This runs even when the window no longer takes keys, so an element
            // cannot stay pressed after the focus has moved.
            element->ClearState(GUI_STATE_KEY_PRESSED | GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED);
            if (element->CheckState(GUI_STATE_KEY_ON_PRESS)) continue;
            element->SetChanged();
            if (Send(element, GUI_EVENT_ACCESS_KEY)) return 1;
            continue;
        }
        // The poll takes the key, so it stands last in the condition: a window that may not have
        // keys must not swallow one meant for another.
        if (key != 0 && keys && ZephraOS::KeyState(key, true)) {
            element->SetState(GUI_STATE_KEY_PRESSED | GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED);
            element->SetChanged();
            if (element->CheckState(GUI_STATE_KEY_ON_PRESS)) AccessCommand(element->GetCommand(), GUI_EVENT_ACCESS_KEY, 0);
            return 1;
        }
        // Leaving drops the pressed bits without an event, so a button pressed on the element and
        // let go elsewhere is no click.
        if (!element->PointIn(&point)) {
            const u16 hover = GUI_STATE_MOUSEOVER | GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED;
            if (element->CheckState(hover)) {
                element->ClearState(hover);
                element->SetChanged();
            }
            if (element->CheckState(GUI_STATE_INSIDE)) {
                // Cleared before sending, so each departure gives one leave event.
                element->ClearState(GUI_STATE_INSIDE);
                if (Send(element, GUI_EVENT_LEAVE)) return 1;
            }
            continue;
        }

        if (element->GetHelpText() != GUI_NO_HELP) desktop->SetHelpText(element->GetHelpText());
        if (!element->CheckState(GUI_STATE_MOUSEOVER)) {
            element->SetState(GUI_STATE_MOUSEOVER);
            element->SetChanged();
        }

        // A repeating element gets its event in each pass that sees the button down, not on
        // release. GUI_STATE_CONTROLLING is looked at only here, so it has no effect without
        // GUI_STATE_LEFT_REPEAT; such an element gets its click from Pass when the button is let
        // go.
        if (left && element->CheckState(GUI_STATE_LEFT_REPEAT)) {
            element->SetChanged();
            if (element->CheckState(GUI_STATE_CONTROLLING)) {
                desktop->SetControllingElement(element);
                element->SetState(GUI_STATE_LEFT_PRESSED);
                mouse->HasChanged = 1;
                mouse->LeftButton = 0;
                return 1;
            }
            if (Send(element, GUI_EVENT_LEFT_CLICK)) {
                mouse->LeftButton = 0;
                mouse->HasChanged = 1;
                return 1;
            }
            if (gone()) continue;
        } else if (left) {
            // An ordinary element only notes the press; the click is sent by a later pass that
            // finds the button up and the pointer still on it.
            if (!element->CheckState(GUI_STATE_LEFT_PRESSED)) {
                element->SetState(GUI_STATE_LEFT_PRESSED);
                element->SetChanged();
                // The press is consumed: later elements, child windows and the game do not see it.
                left = 0;
                mouse->LeftButton = 0;
                mouse->HasChanged = 1;
            }
        } else if (element->CheckState(GUI_STATE_LEFT_PRESSED)) {
            element->ClearState(GUI_STATE_LEFT_PRESSED);
            element->SetChanged();
            if (Send(element, GUI_EVENT_LEFT_CLICK)) return 1;
            if (gone()) continue;
        }

        // The right button is never consumed.
        if (right && element->CheckState(GUI_STATE_RIGHT_REPEAT)) {
            element->SetChanged();
            if (Send(element, GUI_EVENT_RIGHT_CLICK)) return 1;
            if (gone()) continue;
        } else if (right) {
            if (!element->CheckState(GUI_STATE_RIGHT_PRESSED)) {
                element->SetState(GUI_STATE_RIGHT_PRESSED);
                element->SetChanged();
            }
        } else if (element->CheckState(GUI_STATE_RIGHT_PRESSED)) {
            element->ClearState(GUI_STATE_RIGHT_PRESSED);
            element->SetChanged();
            if (Send(element, GUI_EVENT_RIGHT_CLICK)) return 1;
            if (gone()) continue;
        }

        // Sent in every pass while the pointer is on the element, not just on entry.
        // GUI_STATE_INSIDE remembers that a leave event is owed.
        if (element->CheckState(GUI_STATE_NOTIFY_INSIDE)) {
            element->SetState(GUI_STATE_INSIDE);
            if (Send(element, GUI_EVENT_INSIDE)) return 1;
        }
    }
    return 0;
}
