// A passive view showing a picture, top-left, centred on its hot spot or stretched over the
// area, through a remap table.
#pragma once
#include "gui/gui_element.h"

struct GFX_BOB;

// Display modes: the low five bits place the picture, bit 0x80 keeps the background.
enum : u8 {
    GUI_BOB_TOP_LEFT = 0,
    GUI_BOB_CENTRED = 1,    // at the centre of the area, its hot spot deciding the alignment
    GUI_BOB_STRETCHED = 2,  // scaled to the whole area, without remap and hot spot
    GUI_BOB_NO_BACKGROUND = 0x80,
};

class GUI_BOB_VIEW : public GUI_ELEMENT {
public:
    ~GUI_BOB_VIEW() override { Destruct(); }

    // The owner repaints the background first unless the mode says not to; nothing more
    // while disabled or without a picture, or stretched into an area with no width or height.
    void Draw(GFX_VIEW* view) override;

    // Command 0, style 0, passive. Picture and remap table (256 entries, or null) are borrowed.
    void Construct(const SYS_RECT& area, GFX_BOB* picture, const u8* remap, u8 mode);
    // Stores and redraws, also when unchanged.
    void SetBob(GFX_BOB* picture);
    // Stores, and redraws only when it changed.
    void SetRemap(const u8* remap);
    // Enabled (on non-zero) or disabled; redraws.
    void Activate(u32 on);
    GFX_BOB* GetBob() const { return Picture; }
    void Destruct() { Clear(); }
    void Clear() {
        Picture = nullptr;
        Remap = nullptr;
        Mode = 0;
    }

protected:
    GFX_BOB* Picture = nullptr;
    const u8* Remap = nullptr;
    u8 Mode = 0;
};
