/*
 * Keeps the chat as one owned string that AddText replaces with a longer copy and then cuts from
 * the front, and that Draw prints in a single call.
 */
#include "frontend/z_main_chat_view.h"

#include "display/gfx_font.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"
#include "frontend/z_main_desktop.h"
#include "gui/gui_style.h"
#include "gui/z_main_draw.h"

void Z_MAIN_CHAT_VIEW::Construct(const SYS_RECT& area, u8 style, u16 maximumLines) {
    // Frees the text of an earlier use; it must precede the new maximum, since Clear sets that
    // back to 1.
    Destruct();
    GUI_ELEMENT::Construct(area, 0, style, GUI_NO_HELP);
    MaximumLines = maximumLines;
    SetState(GUI_STATE_PASSIVE);
}

void Z_MAIN_CHAT_VIEW::Destruct() {
    FreeText(Text);
    Clear();
}

void Z_MAIN_CHAT_VIEW::ClearText() {
    FreeText(Text);
    Redraw();
}

void Z_MAIN_CHAT_VIEW::AddText(const char* line) {
    if (!line || !*line) return;
    if (!Text) {
        Text = CopyText(line);
    } else {
        const u32 old = ZephraString::StringLength(Text), added = ZephraString::StringLength(line);
        // Two bytes more than both lengths: the '|' and the closing zero.
        char* joined = (char*)ZephraMemory::AllocMemory(old + added + 2, 0);
        if (!joined) return;
        ZephraMemory::MemoryCopy(joined, Text, (s32)old);
        joined[old] = '|';
        ZephraMemory::MemoryCopy(joined + old + 1, line, (s32)added + 1);
        FreeText(Text);
        Text = joined;
    }
    // From the end: the line after the '|' that makes one line too many starts the kept text.
    u32 lines = 1;
    // With a maximum of 2, "a|b|c" meets its second '|' from the end at index 1, where the count
    // reaches 3, and "b|c" is kept.
    for (u32 i = ZephraString::StringLength(Text); i-- > 1;) {
        if (Text[i] != '|' || ++lines <= MaximumLines) continue;
        // If the copy fails, the longer text stays.
        if (char* newest = CopyText(Text + i + 1)) {
            FreeText(Text);
            Text = newest;
        }
        break;
    }
    Redraw();
}

void Z_MAIN_CHAT_VIEW::Draw(GFX_VIEW* view) {
    Z_MAIN_RefreshUnder(this, view);
    if (lpMAIN_DESKTOP) Z_MAIN_RemapArea(view, GetScreenArea(), lpMAIN_DESKTOP->GetRemap(Z_MAIN_REMAP_DARKEN));
    const GUI_STYLE* style = GetStyle();
    if (!Text || !style || !style->Font) return;
    GFX_VIEW inside = CreateElementView(view);
    if (style->OwnColours)
        style->Font->Print(&inside, 2, 3, Text);
    else
        style->Font->Print(&inside, 2, 3, Text, style->Color[4], style->Color[5], 0);
}
