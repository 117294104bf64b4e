/*
 * Paints the window style's picture as the background, once for each TotalRedraw: that raises
 * PictureRedraw, and the next RedrawWindow takes it down.
 */
#include "ingame/g_game_window.h"

#include "gui/gui_style.h"
#include "ingame/g_panel_look.h"

void G_GAME_WINDOW::Construct(const SYS_RECT& area, u8 windowStyle) {
    GUI_WINDOW::Construct(area, windowStyle);
    TotalRedraw();
}

void G_GAME_WINDOW::TotalRedraw() {
    // Raised before the base call, so that a repaint started inside it would already find the
    // picture due.
    PictureRedraw = 1;
    GUI_WINDOW::TotalRedraw();
}

void G_GAME_WINDOW::RedrawWindow(GFX_VIEW* view) {
    if (!PictureRedraw) return;
    PictureRedraw = 0;
    SYS_RECT whole;
    whole.Assign(0, 0, Area.Width(), Area.Height());
    RefreshRegion(view, whole, WinStyle);
}

void G_GAME_WINDOW::RefreshRegion(GFX_VIEW* view, const SYS_RECT& area, u8) {
    const GUI_WINDOW_STYLE* style = GetWinStyle();
    if (style) G_PutWindowPicture(view, Area, area, style->Picture);
}
