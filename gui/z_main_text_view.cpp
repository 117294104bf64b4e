/*
 * Draws one string over a repainted, optionally remapped background, then remaps a cursor box over
 * one of its characters. SetText and SetCursor store state and ask for a redraw; Draw works out
 * where the text starts and carries the same x on to place the cursor. The view owns its copy of
 * the text but only borrows the two remap tables. Construct resets the cursor and both tables, so
 * they have to be set after it.
 */
#include "gui/z_main_text_view.h"

#include "display/gfx_font.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"
#include "gui/gui_style.h"
#include "gui/z_main_draw.h"

void Z_MAIN_TEXT_VIEW::Construct(const SYS_RECT& area, const char* text, u8 style, u32 background, u8 alignment) {
    Destruct();
    GUI_ELEMENT::Construct(area, 0, style, GUI_NO_HELP);
    SetState(GUI_STATE_PASSIVE);
    SetText(text);
    Background = background;
    Alignment = alignment;
}

void Z_MAIN_TEXT_VIEW::SetText(const char* text) {
    FreeText(Text);
    if (text) Text = CopyText(text);
    Redraw();
}

void Z_MAIN_TEXT_VIEW::SetCursor(u16 position) {
    if (CursorShown && CursorPosition == position) return;
    CursorPosition = position;
    CursorShown = 1;
    Redraw();
}

// Clear only drops pointers, so the text has to be freed before it runs.
void Z_MAIN_TEXT_VIEW::Destruct() {
    FreeText(Text);
    Clear();
}

void Z_MAIN_TEXT_VIEW::Clear() {
    Text = nullptr;
    CursorShown = 0;
    CursorPosition = 0;
    BackgroundTable = CursorTable = nullptr;
}

void Z_MAIN_TEXT_VIEW::Draw(GFX_VIEW* view) {
    Z_MAIN_RefreshUnder(this, view);
    const SYS_RECT area = GetScreenArea();
    if (Background) Z_MAIN_RemapArea(view, area, BackgroundTable);
    const GUI_STYLE* style = GetStyle();
    if (!style || !style->Font || !Text) return;
    const GFX_FONT* font = style->Font;
    s32 x = 0, y = 0;
    // Halves of 16-bit differences: a font taller than the view puts the text out of sight.
    const s32 middle = (u16)(area.Height() - font->CharHeight) >> 1;
    // A 20 pixel area with a 12 pixel font gives middle 4; a 12 pixel area with a 14 pixel font
    // wraps -2 to 65534 and gives 32767.
    if (Alignment == Z_MAIN_ALIGN_LEFT) {
        y = middle;
    } else if (Alignment != Z_MAIN_ALIGN_TOP_LEFT) {
        // Text wider than the area keeps x at 0, so its beginning stays visible and the end is
        // cut.
        const s32 width = font->GetTextWidth(Text);
        if (width < area.Width()) x = (area.Width() - width) / 2;
        y = middle;
    }
    if (GetStyleID() == 1) {
        x += 2;
        y += 2;
    }
    // Written on its own box, the line would begin on the box's edge.
    if (Boxed() && x < Z_MAIN_BOX_INSET) x = Z_MAIN_BOX_INSET;
    GFX_VIEW inside = CreateElementView(view);
    if (style->OwnColours)
        style->Font->Print(&inside, x, y, Text);
    else
        style->Font->Print(&inside, x, y, Text, style->Color[4], style->Color[5], 0);
    if (!CursorShown) return;
    const u32 length = ZephraString::StringLength(Text);
    // At position 0, past the end or when the allocation fails, x stays at the start of the text.
    if (CursorPosition > 0 && CursorPosition <= length) {
        // Measured on a copy of the characters before the cursor.
        if (char* head = (char*)ZephraMemory::AllocMemory(CursorPosition + 1u, 0)) {
            ZephraMemory::MemoryCopy(head, Text, CursorPosition);
            head[CursorPosition] = 0;
            x += font->GetTextWidth(head);
            ZephraMemory::FreeMemory(head);
        }
    }
    const u8 under = CursorPosition < length ? (u8)Text[CursorPosition] : (u8)' ';
    const u16 width = font->GetCharWidth(under);
    // The remap works on the outer view, so x, relative to the element, needs area.left added.
    if (width) Z_MAIN_RemapArea(view, area.left + x, area.top, width, area.Height(), CursorTable);
}
