// A textured button with an icon: its style's texture as the face (through a remap table
// of its own, such as a player's colours), a bevel that sinks when pressed, the icon in
// the middle; lighter under the pointer, darkened when disabled. Without an icon it is not
// drawn at all.
#pragma once
#include "gui/gui_element.h"

struct GFX_BOB;

class G_ICON_REMAP_BUTTON : public GUI_ELEMENT {
public:
    ~G_ICON_REMAP_BUTTON() override { Destruct(); }
    void Draw(GFX_VIEW* view) override;

    void Construct(const SYS_RECT& area, u16 command, GFX_BOB* icon, u8 style, u16 help, u32 key);
    void Destruct() { Clear(); }
    void Clear();
    // Redraws when changed.
    void SetNewBob(GFX_BOB* icon);
    void SetRemap(const u8* remap);
    GFX_BOB* GetBob() const { return Icon; }

private:
    GFX_BOB* Icon = nullptr;  // borrowed
    u16 TextureX = 0xFFFF;    // chosen at the first draw
    u16 TextureY = 0xFFFF;
    const u8* Remap = nullptr;  // borrowed; null: the texture as it is
};
