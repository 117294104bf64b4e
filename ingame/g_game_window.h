// A window of the running game that shows its window style's picture as its background,
// so that an element repainting under itself restores the picture, not a flat colour.
#pragma once
#include "gui/gui_window.h"

class G_GAME_WINDOW : public GUI_WINDOW {
public:
    // The picture over the whole window, when it is due.
    void RedrawWindow(GFX_VIEW* view) override;
    // The part of the picture under a rectangle relative to the window, cut to the screen.
    void RefreshRegion(GFX_VIEW* view, const SYS_RECT& area, u8 style) override;

    void Construct(const SYS_RECT& area, u8 windowStyle);
    void TotalRedraw();

protected:
    u32 PictureRedraw = 0;
};
