/*
 * Shows one borrowed picture at the corner of its area, centred or stretched to fit. The setters
 * store a value and ask for a redraw, and Draw reads Mode to choose placement and background.
 */
#include "gui/gui_bob_view.h"

#include <algorithm>

#include "core/gfx_bob.h"

void GUI_BOB_VIEW::Construct(const SYS_RECT& area, GFX_BOB* picture, const u8* remap, u8 mode) {
    Clear();
    GUI_ELEMENT::Construct(area, 0, 0, GUI_NO_HELP);
    SetState(GUI_STATE_PASSIVE);
    Picture = picture;
    Remap = remap;
    Mode = mode;
}

void GUI_BOB_VIEW::SetBob(GFX_BOB* picture) {
    Picture = picture;
    Redraw();
}

void GUI_BOB_VIEW::SetRemap(const u8* remap) {
    // Compares pointers only, so new contents in the same table bring no redraw.
    if (Remap == remap) return;
    Remap = remap;
    Redraw();
}

void GUI_BOB_VIEW::Activate(u32 on) {
    if (on)
        ClearState(GUI_STATE_DISABLED);
    else
        SetState(GUI_STATE_DISABLED);
    Redraw();
}

void GUI_BOB_VIEW::Draw(GFX_VIEW* view) {
    if (!(Mode & GUI_BOB_NO_BACKGROUND)) RefreshBackground(view);
    // Comes after the background, which is how switching the view off removes the picture.
    if (!IsEnabled() || !Picture) return;
    const SYS_RECT area = GetScreenArea();
    switch (Mode & 0x1F) {
        case GUI_BOB_CENTRED:
            // Passes the middle of the area: left 100 and width 50 give 125.
            Picture->Put(view, area.left + area.Width() / 2, area.top + area.Height() / 2, Remap);
            break;
        case GUI_BOB_STRETCHED:
            // The remap table is not used when stretching.
            if (area.Width() && area.Height())
                Picture->PutMorphed(view, area.left, area.top, (u16)std::min(area.Width(), 0xFFFF),
                                    (u16)std::min(area.Height(), 0xFFFF));
            break;
        default: Picture->Put(view, area.left, area.top, Remap); break;
    }
}
