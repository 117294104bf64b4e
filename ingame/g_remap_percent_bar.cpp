/*
 * Draws a value as a filled bar with optional text. The setters store state and ask for a redraw;
 * Draw then derives the whole percentage once and uses it for the fill width and the percent text,
 * while ColorSet works from the same share. Colours are looked up in the palette at construction,
 * so Draw only picks one of three stored pairs.
 */
#include "ingame/g_remap_percent_bar.h"

#include <algorithm>
#include <cstdio>

#include "display/gfx_font.h"
#include "display/gfx_palette.h"
#include "gui/gui_style.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"

namespace {

struct RGB {
    u8 r, g, b;
};
// Normal, middle and low: fill then edge.
constexpr RGB FILL[3] = {{50, 150, 50}, {150, 100, 50}, {150, 50, 50}};
constexpr RGB EDGE[3] = {{10, 95, 10}, {120, 70, 10}, {120, 10, 10}};

// Without a palette the colour falls back to index 0.
GFX_COLOR Nearest(const RGB& c) {
    const GFX_PALETTE* palette = G_MISC_GetPalette();
    return GFX_COLOR{palette ? palette->FindBestColor(c.r, c.g, c.b) : (u8)0};
}

}  // namespace

void G_REMAP_PERCENT_BAR::Construct(const SYS_RECT& area, s32 maximum, s32 value, u8 mode, u8 style) {
    GUI_ELEMENT::Construct(area, 0, style, GUI_NO_HELP);
    Maximum = maximum;
    Value = value;
    Mode = mode;
    // Building the bar turns the colour range off and resets the colours, so SetColorRange and
    // SetColor must come after Construct.
    ColorRange = 0;
    for (u32 k = 0; k < 3; k++) {
        Fill[k] = Nearest(FILL[k]);
        Edge[k] = Nearest(EDGE[k]);
    }
}

void G_REMAP_PERCENT_BAR::SetValue(s32 value) {
    if (value == Value) return;
    Value = value > Maximum ? Maximum : value;
    Redraw();
}

void G_REMAP_PERCENT_BAR::SetMaximum(s32 maximum) {
    // A lowered value is not restored when the maximum rises again: 80 of 100 cut to 50 stays 50.
    if (Value > maximum) Value = maximum;
    Maximum = maximum;
    Redraw();
}

// Replaces only the normal set; the middle and low colours stay as picked in Construct.
void G_REMAP_PERCENT_BAR::SetColor(GFX_COLOR fill, GFX_COLOR edge) {
    Fill[0] = fill;
    Edge[0] = edge;
    Redraw();
}

void G_REMAP_PERCENT_BAR::SetMode(u8 mode) {
    Mode = mode;
    Redraw();
}

// The product is taken in 64 bits so that large values do not overflow, and the division drops the
// fraction: 2 of 3 gives 66.
s32 G_REMAP_PERCENT_BAR::Percent() const { return Maximum > 0 ? (s32)((s64)Value * 100 / Maximum) : 0; }

u32 G_REMAP_PERCENT_BAR::ColorSet() const {
    if (!ColorRange) return 0;
    const s32 p = Percent();
    // One third (33) is already middle and two thirds (66) already normal.
    return p <= 32 ? 2 : p <= 65 ? 1 : 0;
}

void G_REMAP_PERCENT_BAR::Draw(GFX_VIEW* view) {
    const s32 p = Percent();
    char text[32];
    switch (Mode) {
        case G_BAR_VALUE_AND_MAXIMUM: std::snprintf(text, sizeof text, "%i/%i", Value, Maximum); break;
        case G_BAR_VALUE: std::snprintf(text, sizeof text, "%i", Value); break;
        case G_BAR_NO_TEXT: text[0] = 0; break;
        default: std::snprintf(text, sizeof text, "%i%%", p); break;
    }
    RefreshBackground(view);
    const SYS_RECT a = GetScreenArea();
    G_RemapArea(view, a.left, a.top, a.right, a.bottom, G_MISC_GetGuiRemapTable(0));
    // One pixel of trough stays free on each side. A bar 116 wide at 50 percent fills 114 * 50 /
    // 100 = 57 pixels.
    const s32 width = (a.Width() - 2) * p / 100, height = a.Height() - 2;
    if (width > 0 && height > 0) {
        const u32 k = ColorSet();
        SYS_RECT fill;
        fill.Assign(a.left + 1, a.top + 1, width, height);
        fill = G_ClipToView(*view, fill);
        if (fill.right > fill.left && fill.bottom > fill.top) {
            view->Bar(fill, Fill[k]);
            SYS_RECT top = fill, left = fill;
            // The minimum keeps the edge inside a fill thinner than two pixels.
            top.bottom = std::min(top.bottom, top.top + 2);
            left.right = std::min(left.right, left.left + 2);
            view->Bar(top, Edge[k]);
            view->Bar(left, Edge[k]);
        }
    }
    const GUI_STYLE* style = GetStyle();
    if (Mode == G_BAR_NO_TEXT || !style || !style->Font) return;
    GFX_VIEW e = CreateElementView(view);
    const s32 x = (a.Width() - style->Font->GetTextWidth(text)) / 2;
    const s32 y = (a.Height() - style->Font->CharHeight) / 2 - 1;
    // The copy one pixel to the right goes first, so the main text lies over it as over a shadow.
    style->Font->Print(&e, x + 1, y, text, style->Color[2]);
    style->Font->Print(&e, x, y, text, style->Color[4]);
}
