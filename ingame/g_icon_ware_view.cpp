/*
 * Draws a framed cell whose layout depends on Mode: icon over amount, name with a row of icons, or
 * icon beside amount. Construct resets everything through Clear and then fixes mode and style
 * together, so a later change of mode needs another Construct. Most setters redraw only on a
 * change, while SetNewText leaves the redraw to the caller.
 */
#include "ingame/g_icon_ware_view.h"

#include <cstdio>

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "gui/gui_style.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"

namespace {

constexpr u8 CHOSEN_COLOUR = 224;
constexpr s32 ROW_STEP = 14;

}  // namespace

void G_ICON_WARE_VIEW::Clear() {
    Icon = nullptr;
    Remap = nullptr;
    Amount = 0;
    TextId = 0;
    Mode = 1;
    Chosen = 0;
}

void G_ICON_WARE_VIEW::Construct(const SYS_RECT& area, GFX_BOB* icon, u32 amount, u16 textId, u8 mode, u16 command) {
    // Drops the remap table and the chosen flag, so both have to be set after Construct.
    Clear();
    GUI_ELEMENT::Construct(area, command, mode == 1 ? 3 : 6, textId);
    SetState(GUI_STATE_PASSIVE);
    Icon = icon;
    Amount = amount;
    TextId = textId;
    Mode = mode;
}

void G_ICON_WARE_VIEW::SetNewText(u16 textId) {
    TextId = textId;
    SetHelpText(textId);
}

void G_ICON_WARE_VIEW::SetRemap(const u8* remap) {
    if (Remap == remap) return;
    Remap = remap;
    Redraw();
}

void G_ICON_WARE_VIEW::SetAmount(u32 amount) {
    if (Amount == amount) return;
    Amount = amount;
    Redraw();
}

void G_ICON_WARE_VIEW::SetChoiceFlag(u32 chosen) {
    if (Chosen == chosen) return;
    Chosen = chosen;
    Redraw();
}

void G_ICON_WARE_VIEW::SetBob(GFX_BOB* icon) {
    if (Icon == icon) return;
    Icon = icon;
    Redraw();
}

void G_ICON_WARE_VIEW::Draw(GFX_VIEW* view) {
    RefreshBackground(view);
    // A disabled cell is just the restored background, without even a frame.
    if (!IsEnabled()) return;
    const SYS_RECT a = GetScreenArea();
    G_DrawCellFrame(view, a);
    // Without an icon the cell stays an empty frame: no amount, no name and no chosen frame.
    if (!Icon) return;
    const GUI_STYLE* style = GetStyle();
    GFX_FONT* font = style ? style->Font : nullptr;
    const s32 il = a.left + 1, it = a.top + 1, ir = a.right - 1, ib = a.bottom - 1, iw = ir - il, ih = ib - it;
    char number[16];
    // The largest u32, 4294967295, has 10 digits and fits easily.
    std::snprintf(number, sizeof number, "%u", Amount);
    const char* amount = Amount == 0 ? "-" : number;
    auto printAmount = [&](s32 x, s32 y) {
        if (!font) return;
        if (style->OwnColours)
            font->Print(view, x, y, amount);
        else
            font->Print(view, x, y, amount, style->Color[4]);
    };
    switch (Mode) {
        case 0:
            Icon->Put(view, il + iw / 2, it + 12, Remap);
            // An inner width of 60 and a text 20 wide put the amount 20 pixels from the inner left
            // edge.
            if (font) printAmount(il + (iw - font->GetTextWidth(amount)) / 2, ib - 13);
            break;
        // With inner edges at 100 and 150 the icons go to 140, 126 and 112; the next, at 98, would
        // be outside, so larger amounts still show three. The name is printed first, so icons that
        // reach it cover it.
        case 1: {
            const char* text = G_MISC_GetString(TextId);
            if (text && font) font->Print(view, il + 3, it + ih / 2 - font->CharHeight / 2, text, style->Color[4]);
            // The last item 10 pixels left of the inner right edge, the others before it, as
            // many as the cell holds.
            for (s64 k = 0, x = ir - 10; k < Amount && x >= il; k++, x -= ROW_STEP) Icon->Put(view, (s32)x, it + ih / 2, Remap);
            break;
        }
        case 2:
            // An icon 20 wide is put 12 pixels from the inner left edge.
            Icon->Put(view, il + Icon->Width / 2 + 2, it + ih / 2, Remap);
            if (font) printAmount(ir - 3 - font->GetTextWidth(amount), ib - 13);
            break;
        default: break;
    }
    // This frame follows the outer edge of the cell, so it replaces the sunken frame's outermost
    // pixels.
    if (Chosen) view->DrawFrame(G_ClipToView(*view, a), GFX_COLOR{CHOSEN_COLOUR});
}
