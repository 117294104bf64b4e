/*
 * Prints the help text of the current id over the repainted desktop; only the id is stored, and
 * the string is looked up at each draw.
 */
#include "ingame/g_desktop_help_view.h"

#include "display/gfx_font.h"
#include "gui/gui_desktop.h"
#include "gui/gui_style.h"
#include "gui/gui_window.h"
#include "ingame/g_misc.h"

void G_DESKTOP_HELP_VIEW::Construct(const SYS_RECT& area, u8 style) {
    GUI_ELEMENT::Construct(area, 0, style, GUI_NO_HELP);
    SetAccessKey(0);
    SetState(GUI_STATE_PASSIVE);
    TextId = 0;
}

void G_DESKTOP_HELP_VIEW::SetTextID(u16 id) {
    if (TextId == id) return;
    TextId = id;
    Redraw();
}

void G_DESKTOP_HELP_VIEW::Draw(GFX_VIEW* view) {
    const SYS_RECT a = GetScreenArea();
    // Repainting comes before the text lookup, so that id 0 or a missing string still wipes the
    // previous line.
    if (GUI_DESKTOP* desktop = Owner ? Owner->GetDesktop() : nullptr) desktop->RefreshRegion(view, a);
    const char* text = TextId ? G_MISC_GetString(TextId) : nullptr;
    const GUI_STYLE* style = GetStyle();
    if (text && style && style->Font) style->Font->Print(view, a.left, a.top, text);
}
