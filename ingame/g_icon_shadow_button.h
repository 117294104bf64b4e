// A sunken cell with an icon, as the build menu and the house panels show them: a frame
// of darkened and lightened screen pixels, the icon through a remap table of its own, a
// fire-coloured frame while it is the chosen one, optionally an amount under the icon, a
// number text and the mark of a store that takes no more of the ware; disabled, a
// placeholder instead of the icon.
#pragma once
#include "gui/gui_element.h"

struct GFX_BOB;

constexpr s32 G_NO_AMOUNT = -1;

class G_ICON_SHADOW_BUTTON : public GUI_ELEMENT {
public:
    ~G_ICON_SHADOW_BUTTON() override { Destruct(); }
    void Draw(GFX_VIEW* view) override;

    // Style 1.
    void Construct(const SYS_RECT& area, u16 command, GFX_BOB* icon, u16 help, const u8* remap, u32 key);
    void Destruct() { FreeText(NumberText); }
    void Clear();

    // Each redraws when it changes what is shown.
    void SetValue(u32 value);
    // 1 when it was 0, else 0; the new value.
    u32 Toggle();
    void SetAmount(s32 amount);
    void SetStockBlock(u32 on);
    void SetBob(GFX_BOB* icon);
    void EnableNum(const char* text);
    void DisableNum();
    // Kept for the caller; not drawn.
    void EnableBar(u8 value);
    void DisableBar();
    u32 GetValue() const { return Value; }
    s32 GetAmount() const { return Amount; }
    u32 GetStockBlock() const { return StockBlock; }
    GFX_BOB* GetBob() const { return Icon; }

private:
    GFX_BOB* Icon = nullptr;    // borrowed
    const u8* Remap = nullptr;  // borrowed
    u32 Value = 0;
    u32 NumberFlag = 0;
    u32 BarFlag = 0;
    u32 StockBlock = 0;
    u8 BarValue = 0;
    char* NumberText = nullptr;  // owned
    s32 Amount = G_NO_AMOUNT;
};
