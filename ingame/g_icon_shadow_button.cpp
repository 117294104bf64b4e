/*
 * Draws a framed cell in layers: background, frame, amount, stock mark, icon or placeholder,
 * number text and hover remap. The setters change the state that Draw reads and ask for a redraw.
 * The number text is the one thing the button owns; the icon and its remap table are borrowed.
 */
#include "ingame/g_icon_shadow_button.h"

#include <cstdio>

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "gui/gui_style.h"
#include "ingame/g_misc.h"
#include "ingame/g_panel_look.h"

namespace {

constexpr u16 SPRITE_PLACEHOLDER = 40;
constexpr u16 SPRITE_STOCK_BLOCK = 48;
constexpr u8 CHOSEN_COLOUR = 224;

}  // namespace

// Forgets NumberText without freeing it, so Destruct has to come first wherever a text may be
// held.
void G_ICON_SHADOW_BUTTON::Clear() {
    Icon = nullptr;
    Remap = nullptr;
    Value = NumberFlag = BarFlag = StockBlock = 0;
    BarValue = 0;
    NumberText = nullptr;
    Amount = G_NO_AMOUNT;
}

void G_ICON_SHADOW_BUTTON::Construct(const SYS_RECT& area, u16 command, GFX_BOB* icon, u16 help, const u8* remap, u32 key) {
    Destruct();
    Clear();
    GUI_ELEMENT::Construct(area, command, 1, help);
    SetAccessKey(key);
    Icon = icon;
    Remap = remap;
}

void G_ICON_SHADOW_BUTTON::SetValue(u32 value) {
    if (Value == value) return;
    Value = value;
    Redraw();
}

u32 G_ICON_SHADOW_BUTTON::Toggle() {
    // Any value other than 0 counts as on and becomes 0.
    Value = Value ? 0 : 1;
    Redraw();
    return Value;
}

// G_NO_AMOUNT hides the amount line, while 0 shows it as a dash.
void G_ICON_SHADOW_BUTTON::SetAmount(s32 amount) {
    if (Amount == amount) return;
    Amount = amount;
    Redraw();
}

void G_ICON_SHADOW_BUTTON::SetStockBlock(u32 on) {
    if (StockBlock == on) return;
    StockBlock = on;
    Redraw();
}

void G_ICON_SHADOW_BUTTON::SetBob(GFX_BOB* icon) {
    if (Icon == icon) return;
    Icon = icon;
    Redraw();
}

// Keeps its own copy, and redraws even when the text is the same.
void G_ICON_SHADOW_BUTTON::EnableNum(const char* text) {
    NumberFlag = 1;
    FreeText(NumberText);
    NumberText = CopyText(text);
    Redraw();
}

// Only the flag falls; the copy stays until the next EnableNum or Destruct.
void G_ICON_SHADOW_BUTTON::DisableNum() {
    if (!NumberFlag) return;
    NumberFlag = 0;
    Redraw();
}

void G_ICON_SHADOW_BUTTON::EnableBar(u8 value) {
    BarFlag = 1;
    BarValue = value;
    Redraw();
}

void G_ICON_SHADOW_BUTTON::DisableBar() {
    if (!BarFlag) return;
    BarFlag = 0;
    Redraw();
}

void G_ICON_SHADOW_BUTTON::Draw(GFX_VIEW* view) {
    const GUI_STYLE* style = GetStyle();
    const SYS_RECT a = GetScreenArea();
    RefreshBackground(view);
    G_DrawCellFrame(view, a);
    // The inner rectangle leaves out the one pixel frame; for a cell from 100 to 140 it runs from
    // 101 to 139, with its centre at 120.
    const s32 il = a.left + 1, it = a.top + 1, ir = a.right - 1, ib = a.bottom - 1;
    s32 cx = il + (ir - il) / 2, cy = it + (ib - it) / 2;
    auto centred = [&](const char* text, s32 y, bool ownColours) {
        if (!style || !style->Font) return;
        const s32 x = il + ((ir - il) - style->Font->GetTextWidth(text)) / 2;
        if (ownColours)
            style->Font->Print(view, x, y, text);
        else
            style->Font->Print(view, x, y, text, style->Color[4]);
    };
    if (Amount != G_NO_AMOUNT) {
        // The longest s32, -2147483648, takes 11 characters and the terminator, so 16 are enough.
        char number[16];
        std::snprintf(number, sizeof number, "%d", Amount);
        centred(Amount == 0 ? "-" : number, ib - 13, style && style->OwnColours);
        // Lifts the icon or placeholder by 7 pixels to make room for the amount.
        cy -= 7;
    }
    if (StockBlock)
        if (GFX_BOB* mark = G_MISC_GetIconBob(SPRITE_STOCK_BLOCK)) mark->Put(view, ir - 12, it);
    // A disabled cell shows neither the icon nor the chosen frame, even when Value is set.
    if (IsEnabled()) {
        if (Value) {
            SYS_RECT inner;
            inner.left = il, inner.top = it, inner.right = ir, inner.bottom = ib;
            view->DrawFrame(G_ClipToView(*view, inner), GFX_COLOR{CHOSEN_COLOUR});
        }
        if (Icon) Icon->Put(view, cx, cy, Remap);
    } else if (GFX_BOB* placeholder = G_MISC_GetIconBob(SPRITE_PLACEHOLDER)) {
        placeholder->Put(view, cx, cy);
    }
    if (NumberFlag && NumberText && style && style->Font) centred(NumberText, ib - style->Font->GetLineFeed(), false);
    // Comes last so that it covers all that was drawn inside the frame; it applies to disabled
    // cells too.
    if (CheckState(GUI_STATE_MOUSEOVER)) G_RemapArea(view, il, it, ir, ib, G_MISC_GetGuiRemapTable(3));
}
