/*
 * Breaks its text into lines while drawing: each round asks the font how many characters fit,
 * prints them and steps down by the line feed, until the rest fits. No layout is stored, so a new
 * text or size needs only a redraw. The owned copy has to be writable, because Draw puts a
 * temporary end into it.
 */
#include "gui/gui_text_view.h"

#include <algorithm>

#include "display/gfx_font.h"
#include "gui/gui_style.h"

void GUI_TEXT_VIEW::Construct(const SYS_RECT& area, const char* text, u8 style, u8 alignment) {
    Destruct();
    Clear();
    GUI_ELEMENT::Construct(area, 0, style, GUI_NO_HELP);
    SetState(GUI_STATE_PASSIVE);
    Alignment = alignment;
    SetText(text);
}

void GUI_TEXT_VIEW::SetText(const char* text) {
    FreeText(Text);
    if (text && *text) Text = CopyText(text);
    Redraw();
}

void GUI_TEXT_VIEW::Draw(GFX_VIEW* view) {
    RefreshBackground(view);
    const GUI_STYLE* style = GetStyle();
    if (!Text || !style || !style->Font) return;
    GFX_FONT* font = style->Font;
    const SYS_RECT area = GetScreenArea();
    const u16 width = (u16)std::min(area.Width(), 0xFFFF);
    // Where a line of the rest starts across.
    auto lineX = [&](const char* rest) {
        const s32 w = font->GetTextWidth(rest);
        // A line that fills the width or exceeds it starts at the left edge, so centring never
        // moves its start out of the area.
        return Alignment == GUI_TEXT_CENTRED && w < width ? area.left + (area.right - area.left - w) / 2 : area.left;
    };
    auto print = [&](s32 x, s32 y, const char* text) {
        if (style->OwnColours)
            font->Print(view, x, y, text);
        else
            font->Print(view, x, y, text, style->Color[4], style->Color[5], 0);
    };
    s32 x = lineX(Text);
    s32 y = Alignment == GUI_TEXT_TOP_LEFT ? area.top + 1 : area.top + (area.Height() - font->CharHeight) / 2;
    char* rest = Text;
    for (;;) {
        const u16 n = font->GetCharsToDraw(width, rest);
        // This value means that no further break is needed; the rest is printed after the loop.
        if (n == 0xFFFF) break;
        if (n > 0) {
            // Cut for the print and restored.
            const char kept = rest[n];
            rest[n] = 0;
            print(x, y, rest);
            rest[n] = kept;
            rest += n;
        } else {
            // Nothing can be drawn at this point, so one character is skipped; without this step
            // the loop would measure the same rest forever.
            rest++;
        }
        y += font->GetLineFeed();
        x = lineX(rest);
    }
    print(x, y, rest);
}
