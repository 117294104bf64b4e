/*
 * Lets the user pick a whole number from 0 to Maximum by moving a knob along a track in the lower
 * half of the control, with icon and label beside and above it. The track is divided into Maximum
 * + 1 equal cells: CalcButtonXPosition turns the amount into the middle of its cell, and
 * GetAmountFromXPosition turns a screen position back into a cell. Drawing and hit testing share
 * the first, so the knob is grabbed where it is shown.
 */
#include "ingame/g_slide_control.h"

#include <cstdio>
#include <cstdlib>

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "gui/gui_style.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"

namespace {

// The track runs from 32 pixels inside the left edge to 10 inside the right, so a control 180 wide
// has a track of 138.
constexpr u16 SPRITE_KNOB = 131;
constexpr s32 TRACK_LEFT = 32;
constexpr s32 TRACK_RIGHT = 10;

}  // namespace

// Only resets the fields and frees nothing, which is why Construct calls Destruct before it.
void G_SLIDE_CONTROL::Clear() {
    Icon = Second = nullptr;
    Label = nullptr;
    Amount = Maximum = 0;
}

void G_SLIDE_CONTROL::Construct(const SYS_RECT& area, u16 command, GFX_BOB* icon, GFX_BOB* second, const char* label,
                                u8 style) {
    Destruct();
    Clear();
    GUI_ELEMENT::Construct(area, command, style, GUI_NO_HELP);
    SetState(GUI_STATE_CONTROLLING | GUI_STATE_LEFT_REPEAT | GUI_STATE_RIGHT_REPEAT | GUI_STATE_KEY_ON_PRESS);
    Icon = icon;
    Second = second;
    // The label text is copied, while the two pictures are kept as the pointers passed in.
    if (label) Label = CopyText(label);
}

// The amount is not compared with Maximum here or in SetMaxAmount, so the caller keeps it in
// range.
void G_SLIDE_CONTROL::SetAmount(u32 amount) {
    if (Amount == amount) return;
    Amount = amount;
    Redraw();
}

void G_SLIDE_CONTROL::SetMaxAmount(u32 maximum) {
    if (Maximum == maximum) return;
    Maximum = maximum;
    Redraw();
}

s32 G_SLIDE_CONTROL::TrackWidth() const {
    const SYS_RECT a = GetScreenArea();
    return std::abs((a.right - TRACK_RIGHT) - (a.left + TRACK_LEFT));
}

// Relative to the control's left edge, not the screen. With a track of 138 and Maximum 9, amount 4
// gives 55 + 32 + 6 = 93.
u32 G_SLIDE_CONTROL::CalcButtonXPosition() const {
    const u32 w = (u32)TrackWidth(), cells = Maximum + 1;
    return w * Amount / cells + TRACK_LEFT + (w / cells) / 2;
}

// Positions left of the track give 0 and those past its end give Maximum. Otherwise the cell is
// found by division: 61 pixels into a track of 138 with Maximum 9 gives 610 / 138 = 4.
u32 G_SLIDE_CONTROL::GetAmountFromXPosition(s32 x) const {
    const s32 w = TrackWidth();
    const s32 d = x - (GetScreenArea().left + TRACK_LEFT);
    if (d < 0 || w == 0) return 0;
    if (d >= w) return Maximum;
    return (u32)((u64)d * (Maximum + 1) / (u32)w);
}

// Only the knob counts as a hit, not the rest of the track or the label; without a knob picture
// nothing does.
u32 G_SLIDE_CONTROL::PointIn(lPoint* point) {
    if (!point) return 0;
    const SYS_RECT a = GetScreenArea();
    const s32 mid = a.top + (a.bottom - a.top) / 2;
    if (point->x < a.left || point->x > a.right || point->y < mid || point->y > a.bottom) return 0;
    const GFX_BOB* knob = G_MISC_GetIconBob(SPRITE_KNOB);
    if (!knob) return 0;
    const s32 kx = a.left + (s32)CalcButtonXPosition() - knob->Width / 2;
    const s32 ky = mid + (a.bottom - mid) / 2 - knob->Height / 2;
    return point->x >= kx && point->x <= kx + knob->Width && point->y >= ky && point->y <= ky + knob->Height;
}

// Takes a screen x, ignores the height and redraws only when the pointer has reached another cell.
u32 G_SLIDE_CONTROL::InformAboutPosition(s32 x, s32) {
    const u32 amount = GetAmountFromXPosition(x);
    if (amount != Amount) {
        Amount = amount;
        Redraw();
    }
    return 1;
}

void G_SLIDE_CONTROL::Draw(GFX_VIEW* view) {
    const GUI_STYLE* style = GetStyle();
    if (!style) return;
    RefreshBackground(view);
    const SYS_RECT a = GetScreenArea();
    const s32 L = a.left, T = a.top, B = a.bottom, mid = T + (B - T) / 2;
    const s32 tl = L + TRACK_LEFT, tr = a.right - TRACK_RIGHT, w = TrackWidth(), h = std::abs(B - mid);
    if (Icon) Icon->Put(view, L + 15, T + (B - T) / 2);
    GFX_FONT* font = style->Font;
    auto print = [&](s32 x, s32 y, const char* text) {
        if (!font) return;
        if (style->OwnColours)
            font->Print(view, x, y, text);
        else
            font->Print(view, x, y, text, style->Color[4]);
    };
    if (Label) print(L + 36, T, Label);
    const u8* dark = G_MISC_GetGuiRemapTable(0);
    const u8* light = G_MISC_GetGuiRemapTable(1);
    G_RemapArea(view, tl, mid + 2, tl + w, mid + 4, dark);
    G_RemapArea(view, tl, mid + 2, tl + 2, mid + 2 + h - 4, dark);
    G_RemapArea(view, tl, B - 4, tl + w, B - 2, light);
    G_RemapArea(view, tr - 3, mid + 2, tr - 1, mid + 2 + h - 4, light);
    G_RemapArea(view, tl + 2, mid + 4, tl + 2 + w - 4, mid + 4 + h - 8, G_MISC_GetGuiRemapTable(2));
    // With a single possible amount the track stays empty, without knob or number.
    if (Maximum == 0) return;
    GFX_BOB* knob = G_MISC_GetIconBob(SPRITE_KNOB);
    if (!knob) return;
    const s32 kx = L + (s32)CalcButtonXPosition(), ky = mid + (B - mid) / 2;
    const bool lit = CheckState(GUI_STATE_MOUSEOVER | GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED);
    knob->Put(view, kx, ky, lit ? G_MISC_GetGuiRemapTable(3) : nullptr);
    char number[16];
    std::snprintf(number, sizeof number, "%u", Amount);
    // Printed last and centred on the knob, which would otherwise cover it.
    if (font) print(kx - font->GetTextWidth(number) / 2, ky - font->GetLineFeed() / 2, number);
}
