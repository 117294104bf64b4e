/*
 * Plays a range of frames from a borrowed sprite table, where drawing itself moves the animation
 * on. An inactive view repaints its background and keeps its place.
 */
#include "gui/gui_anim_view.h"

#include "core/bob_resource.h"
#include "core/gfx_bob.h"

void GUI_ANIM_VIEW::Construct(const SYS_RECT& area, BOB_RESOURCE* frames, u32 first, u32 last) {
    Clear();
    GUI_ELEMENT::Construct(area, 0, 0, GUI_NO_HELP);
    Frames = frames;
    First = Current = first;
    Last = last;
    Active = 1;
}

void GUI_ANIM_VIEW::SetAnimation(u32 first, u32 last) {
    First = Current = first;
    Last = last;
    Redraw();
}

void GUI_ANIM_VIEW::Activate(u32 on) {
    Active = on;
    Redraw();
}

void GUI_ANIM_VIEW::Draw(GFX_VIEW* view) {
    RefreshBackground(view);
    if (!Active) return;
    const SYS_RECT area = GetScreenArea();
    if (const GFX_BOB* frame = Frames ? Frames->GetBob(Current) : nullptr) frame->Put(view, area.left, area.top);
    Current++;
    // First 4 and Last 6 show 4, 5, 6, 4. A Last below First shows First each time.
    if (Current > Last) Current = First;
}
