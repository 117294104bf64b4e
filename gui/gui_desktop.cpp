/*
 * Hands drawing, redraw requests and input to one owned root window and holds what its tree
 * shares: style slots, pointer capture, keyboard focus and help id. Without a root, before
 * Construct or after Destruct, those calls do nothing or return 0. Capture, focus and active
 * window are not owned, so the Forget overloads null them when their target leaves the tree.
 */
#include "gui/gui_desktop.h"

#include "gui/gui_element.h"
#include "gui/gui_window.h"

namespace {

// Whether the window is the given one or lies inside it.
bool Within(const GUI_WINDOW* window, const GUI_WINDOW* outer) {
    // The walk begins at the window itself, so a window lies inside itself; a null window gives
    // false.
    for (; window; window = window->GetOwner())
        if (window == outer) return true;
    return false;
}

}  // namespace

GUI_DESKTOP::~GUI_DESKTOP() { Destruct(); }

void GUI_DESKTOP::Draw(GFX_VIEW* view) {
    if (Root) Root->Draw(view);
}

u32 GUI_DESKTOP::AccessCommand(u16, u16, u32) { return 1; }

void GUI_DESKTOP::TotalRedraw() {
    if (Root) Root->TotalRedraw();
}

void GUI_DESKTOP::RefreshRegion(GFX_VIEW*, const SYS_RECT&) {}

void GUI_DESKTOP::Construct(SYS_RECT area) {
    // Ends in Clear, which drops the font and texture of every style slot, so styles have to be
    // defined after Construct.
    Destruct();
    ScreenArea = area;
    Root = new GUI_WINDOW();
    Root->Construct(area, 0);
    Root->SetDesktop(this);
    Active = Root;
}

void GUI_DESKTOP::Destruct() {
    if (GUI_WINDOW* root = Root) {
        root->RemoveAllWindows();
        // The root may outlive the desktop until an input pass that is running ends.
        root->SetDesktop(nullptr);
        GUI_WINDOW::Discard(root);
    }
    Root = Active = nullptr;
    Clear();
}

// Deletes nothing; a root that is still held has to go through Destruct.
void GUI_DESKTOP::Clear() {
    Focus = nullptr;
    Controlling = nullptr;
    Root = Active = nullptr;
    HelpText = GUI_NO_HELP;
    for (GUI_STYLE& style : Styles) style.Clear();
    for (GUI_WINDOW_STYLE& style : WinStyles) style.Clear();
}

u32 GUI_DESKTOP::DefineStyle(u8 id, const GUI_STYLE* style) {
    if (id >= GUI_STYLE_COUNT || !style) return 0;
    Styles[id] = *style;
    return 1;
}

u32 GUI_DESKTOP::DefineWinStyle(u8 id, const GUI_WINDOW_STYLE* style) {
    if (id >= GUI_WINDOW_STYLE_COUNT || !style) return 0;
    WinStyles[id] = *style;
    return 1;
}

GUI_STYLE* GUI_DESKTOP::GetStyle(u8 id) { return id < GUI_STYLE_COUNT ? &Styles[id] : nullptr; }

GUI_WINDOW_STYLE* GUI_DESKTOP::GetWinStyle(u8 id) { return id < GUI_WINDOW_STYLE_COUNT ? &WinStyles[id] : nullptr; }

u32 GUI_DESKTOP::AddElement(GUI_ELEMENT* element) { return Root ? Root->AddElement(element) : 0; }

u32 GUI_DESKTOP::AddWindow(GUI_WINDOW* window) { return Root ? Root->AddWindow(window) : 0; }

void GUI_DESKTOP::RemoveElement(GUI_ELEMENT* element) {
    if (Root) Root->RemoveElement(element);
}

void GUI_DESKTOP::RemoveWindow(GUI_WINDOW* window) {
    if (Root) Root->RemoveWindow(window);
}

u32 GUI_DESKTOP::Update(SYS_MOUSE* mouse) {
    HelpText = GUI_NO_HELP;
    // Nothing of the desktop is read after the pass: a handler may have deleted it.
    return Root ? Root->Update(mouse) : 0;
}

// Climbs from the focus window to its ancestor directly below the root. With the focus in a child
// of dialog D, windows inside D take their keys and siblings of D do not; a climb that ends at the
// root gives false for every window.
bool GUI_DESKTOP::TakesKeys(const GUI_WINDOW* window) const {
    if (!Focus) return true;
    const GUI_WINDOW* top = Focus;
    while (top->GetOwner() && top->GetOwner() != Root) top = top->GetOwner();
    return top != Root && Within(window, top);
}

void GUI_DESKTOP::Forget(const GUI_ELEMENT* removed) {
    if (Controlling == removed) Controlling = nullptr;
}

void GUI_DESKTOP::Forget(const GUI_WINDOW* removed) {
    // Reads the element and walks the owner links, so it has to run before the element is deleted
    // or the links are cut.
    if (Controlling && Within(Controlling->GetOwnerWindow(), removed)) Controlling = nullptr;
    if (Within(Focus, removed)) Focus = nullptr;
    if (Within(Active, removed)) Active = nullptr;
}
