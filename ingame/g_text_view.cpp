/*
 * Looks up its text by number at each Draw and prints it line by line, moving a pointer from one
 * '|' to the next without copying the string. GetMaxLines gives the height for vertical centring.
 */
#include "ingame/g_text_view.h"

#include <cstring>

#include "display/gfx_font.h"
#include "gui/gui_style.h"
#include "ingame/g_misc.h"

void G_TEXT_VIEW::Construct(const SYS_RECT& area, u16 textId, u8 style, u8 alignment) {
    GUI_ELEMENT::Construct(area, 0, style, GUI_NO_HELP);
    SetAccessKey(0);
    SetState(GUI_STATE_PASSIVE);
    TextId = textId;
    Alignment = alignment;
}

u32 G_TEXT_VIEW::GetMaxLines(const char* text) {
    u32 lines = 1;
    // A null or empty text counts as one line; "a|b" gives two.
    for (const char* p = text; p && *p; p++) lines += *p == '|';
    return lines;
}

void G_TEXT_VIEW::Draw(GFX_VIEW* view) {
    const GUI_STYLE* style = GetStyle();
    if (!style) return;
    const char* text = G_MISC_GetString((u16)TextId);
    RefreshBackground(view);
    if (!text || !style->Font) return;
    GFX_FONT* font = style->Font;
    const SYS_RECT a = GetScreenArea();
    // Two lines of 20 pixels in a height of 100 start 30 below the top.
    s32 y = Alignment == 0 ? a.top + (a.Height() - (s32)GetMaxLines(text) * font->CharHeight) / 2 : a.top;
    for (const char* line = text;;) {
        // Other alignments start at the left edge, as alignment 1 does.
        const s32 x = Alignment == 0 ? a.left + (a.Width() - font->GetTextWidth(line)) / 2 : a.left;
        font->Print(view, x, y, line, style->Color[4], style->Color[5], 1);
        const char* bar = std::strchr(line, '|');
        // The last line has no bar after it, which ends the loop.
        if (!bar) break;
        line = bar + 1;
        y += font->GetLineFeed();
    }
}
