// An animation: one frame of a sprite table per draw pass in which it is marked changed,
// from the first frame to the last and round again. Its owner marks it for each next frame.
#pragma once
#include "gui/gui_element.h"

class BOB_RESOURCE;

class GUI_ANIM_VIEW : public GUI_ELEMENT {
public:
    ~GUI_ANIM_VIEW() override { Destruct(); }

    // Repaints the background, then, while active, the current frame (transparent, with its
    // hot spot) at the area's top-left, and steps on. A frame the table lacks draws nothing.
    void Draw(GFX_VIEW* view) override;

    // Command 0, style 0; from the first frame, active. The table is borrowed.
    void Construct(const SYS_RECT& area, BOB_RESOURCE* frames, u32 first, u32 last);
    // From first to last, starting at first; redraws.
    void SetAnimation(u32 first, u32 last);
    // Redraws.
    void Activate(u32 on);
    u32 GetCurrentFrame() const { return Current; }
    void Destruct() { Clear(); }
    void Clear() {
        First = Last = Current = 0;
        Frames = nullptr;
        Active = 0;
    }

protected:
    u32 First = 0;
    u32 Last = 0;
    u32 Current = 0;
    BOB_RESOURCE* Frames = nullptr;
    u32 Active = 0;
};
