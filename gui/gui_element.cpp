/*
 * Turns a rectangle relative to its owner into screen coordinates and clipped views, and supplies
 * the state handling and button look that controls build on. Style lookup, redraw requests and
 * background repaints go through the owner, so until SetOwner they do nothing or give null. The
 * state bits carry input to the picture: PressLook reads them at drawing time.
 */
#include "gui/gui_element.h"

#include <algorithm>

#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"
#include "gui/gui_style.h"
#include "gui/gui_window.h"

void GUI_ELEMENT::Draw(GFX_VIEW*) {}

u32 GUI_ELEMENT::PointIn(lPoint* point) {
    if (!point) return 0;
    return GetScreenArea().CheckPosition(point->x, point->y);
}

u32 GUI_ELEMENT::InformAboutPosition(s32, s32) { return 1; }

// Overwrites the whole state word and drops the owner, so extra bits such as PASSIVE, and the
// owner, have to be set afterwards.
void GUI_ELEMENT::Construct(const SYS_RECT& area, u16 command, u8 style, u16 help) {
    Area.Assign(area.left, area.top, area.Width(), area.Height());
    Command = command;
    StyleID = style;
    Help = help;
    Owner = nullptr;
    State = GUI_STATE_CHANGED;
    Key = GUI_NO_ACCESS_KEY;
}

SYS_RECT GUI_ELEMENT::GetScreenArea() const {
    SYS_RECT area = Area;
    // Only one level is added, since the owner's rectangle counts as screen coordinates: left 10
    // in an owner at 100 gives 110.
    if (Owner) area.Move(Owner->Size().left, Owner->Size().top);
    return area;
}

GFX_VIEW GUI_ELEMENT::CreateElementView(const GFX_VIEW* screen) const {
    const SYS_RECT area = GetScreenArea();
    GFX_VIEW view{0, 0, screen->BytesPerRow, screen->Pixels};
    if (area.left < 0 || area.top < 0 || area.left >= screen->Width || area.top >= screen->Height) return view;
    // The minimum is taken before narrowing to 16 bits. An area 50 wide at x 300 on a screen 320
    // wide gives 20.
    view.Width = (u16)std::min<s64>((s64)area.Width(), screen->Width - area.left);
    view.Height = (u16)std::min<s64>((s64)area.Height(), screen->Height - area.top);
    view.Pixels = screen->At(area.left, area.top);
    return view;
}

void GUI_ELEMENT::Redraw() {
    if (Owner) Owner->SetRedraw(this);
}

void GUI_ELEMENT::Enable(u32 on) {
    if (IsEnabled() == (on != 0)) return;
    if (on)
        ClearState(GUI_STATE_DISABLED);
    else
        SetState(GUI_STATE_DISABLED);
    Redraw();
}

GUI_STYLE* GUI_ELEMENT::GetStyle() const { return Owner ? Owner->GetStyle(StyleID) : nullptr; }

u32 GUI_ELEMENT::AccessKey(const u32& key) const {
    // Without this test a key value of 126 would match every element that has no access key.
    if (Key == GUI_NO_ACCESS_KEY) return 0;
    return key == Key;
}

char* GUI_ELEMENT::CopyText(const char* text) {
    if (!text) text = "";
    const u32 size = ZephraString::StringLength(text) + 1;
    char* copy = (char*)ZephraMemory::AllocMemory(size, 0);
    if (copy) ZephraMemory::MemoryCopy(copy, text, size);
    return copy;
}

void GUI_ELEMENT::FreeText(char*& text) {
    ZephraMemory::FreeMemory(text);
    text = nullptr;
}

void GUI_ELEMENT::RefreshBackground(GFX_VIEW* view) {
    if (Owner) Owner->RefreshRegion(view, Area, StyleID);
}

GUI_ELEMENT::BUTTON_LOOK GUI_ELEMENT::PressLook(const GUI_STYLE& style) const {
    const GFX_COLOR* c = style.Color;
    if (!IsEnabled()) return {c[1], c[2], c[3], c[4], 0};
    // Light and dark change places, which makes the bevel look sunk. The disabled test comes
    // first, so press bits do not show on a disabled element.
    if (CheckState(GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED)) return {c[2], c[1], c[0], c[4], 1};
    return {c[0], c[1], c[2], CheckState(GUI_STATE_MOUSEOVER) ? c[6] : c[4], 0};
}

void GUI_ELEMENT::DrawButtonFace(GFX_VIEW* view, SYS_RECT area, const BUTTON_LOOK& look) {
    // The fill keeps the area on the screen, and the bevel follows it.
    view->Bar(area, look.Face);
    view->Draw3DFrame(area, look.Light, look.Dark);
}
