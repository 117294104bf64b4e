// The shell's gadgets: button and text boxes drawn from three-piece tile strips
// (left end, middle, right end), pressed while the pointer is over them.
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"
#include "shell/kestrum.h"

namespace {

enum : u8 { PRINT_CENTRED_SHADOW = 5, PRINT_CENTRED_DIMMED = 9 };
enum : s16 { BLIT_ALPHA_SHADOW = ZEPBLIT_ALPHA | ZEPBLIT_SILHOUETTE };

}  // namespace

// Overwrites whatever the slot held; an index out of range changes nothing and gives 0.
s32 KestrumClass::AddButtonGadget(u32 index, s16 x, s16 y, s16 width, const char* text, u8 mode) {
    if (index >= MaxGadgets) return 0;
    Gadgets[index].AddGadget(x, y, width, text, mode, KESTRUM_GADGET_BUTTON);
    return 1;
}

s32 KestrumClass::AddTextGadget(u32 index, s16 x, s16 y, s16 width, const char* text, u8 mode) {
    if (index >= MaxGadgets) return 0;
    Gadgets[index].AddGadget(x, y, width, text, mode, KESTRUM_GADGET_TEXT);
    return 1;
}

void KestrumClass::SetGadgetText(u32 index, const char* text) {
    if (index < MaxGadgets) Gadgets[index].SetText(text);
}

void KestrumClass::SetGadgetMode(u32 index, u8 mode) {
    if (index < MaxGadgets) Gadgets[index].SetMode(mode);
}

void KestrumClass::ClearGadget(u32 index) {
    if (index < MaxGadgets) Gadgets[index].Clear();
}

void KestrumClass::ClearAllGadgets() {
    for (KestrumGadget& g : Gadgets) g.Clear();
}

// Draws the gadgets in use and hit-tests them in the same pass. Slots are drawn in rising order
// and a later hit replaces an earlier one, so where two overlap the one drawn on top is reported;
// -1 means none.
s32 KestrumClass::UpdateGadgets() {
    s32 hovered = -1;
    for (u32 i = 0; i < MaxGadgets; ++i) {
        const KestrumGadget& g = Gadgets[i];
        if (!g.InUse) continue;
        const s32 pressed = g.Kind == KESTRUM_GADGET_TEXT ? DrawTextGadget(i) : DrawButton(i);
        // The ghosted test is needed because DrawGadget returns 1 for a ghosted button wherever
        // the pointer is.
        if (pressed && !g.Ghosted()) hovered = (s32)i;
    }
    return hovered;
}

s32 KestrumClass::DrawButton(u32 index) { return DrawGadget(index, KESTRUM_CHUNKY_BUTTONS, 3); }

s32 KestrumClass::DrawTextGadget(u32 index) { return DrawGadget(index, KESTRUM_CHUNKY_TEXT, 5); }

// Buttons and text boxes differ in their tiles and shadow depth, and a ghosted
// button is drawn pressed and dimmed where a text box keeps its look.
s32 KestrumClass::DrawGadget(u32 index, u32 tiles, s32 shadow) {
    if (index >= MaxGadgets) return 0;
    const KestrumGadget& g = Gadgets[index];
    // Without a valid strip the gadget is neither drawn nor hit.
    const s32 first = ChunkyIds[tiles];
    if (first < 0 || !ZephraGFX::ValidChunky((u32)first)) return 0;
    const bool button = tiles == KESTRUM_CHUNKY_BUTTONS;
    const s32 w = ZephraGFX::ChunkyWidth((u32)first), h = ZephraGFX::ChunkyHeight((u32)first);
    // X is the centre: with tiles 16 wide, Width 5 and X 160, left is 120 and right is 200.
    const s32 left = g.X - w * g.Width / 2, right = left + w * g.Width;
    s32 p = button && g.Ghosted() ? 1 : 0;
    const s32 mx = ZephraOS::MouseX, my = ZephraOS::MouseY;
    // The edges themselves do not count: in that example the pointer hits from 121 to 199.
    if (mx > left && mx < right && my > g.Y && my < g.Y + h) p = 1;
    const s32 scale = Scale;
    for (s32 t = 0; t < g.Width; ++t) {
        // A width of 4 draws the left end, two middles and the right end. A width of 1 draws the
        // left end alone, as t == 0 is tested first.
        const u32 piece = (u32)first + (t == 0 ? 0 : t == g.Width - 1 ? 2 : 1);
        const s32 x = left + t * w;
        if (g.Ghosted()) {
            ZephraGFX::Blit(piece, x + p * scale, g.Y + p * scale, ZEPBLIT_TRANSLUCENT, ZephraGFX::COLOUR_WHITE, -1);
        } else {
            // The shadow goes first so that the piece covers it. Pressing moves the two towards
            // each other: at Scale 1 a button lies at 0 with its shadow at 3, and pressed at 1
            // with its shadow at 2.
            ZephraGFX::Blit(piece, x + (shadow - p) * scale, g.Y + (shadow - p) * scale, BLIT_ALPHA_SHADOW,
                            ZephraGFX::COLOUR_BLACK, 50);
            ZephraGFX::Blit(piece, x + p * scale, g.Y + p * scale, ZEPBLIT_ALPHA, ZephraGFX::COLOUR_WHITE, -1);
        }
    }
    // Centres the text line in the tile height and moves it with the pressed piece: h 24 and a
    // font height of 12 put it 6 below the top.
    const s32 ty = g.Y + p * scale + (h - (s32)ZephraGFX::FontHeight()) / 2;
    ZephraGFX::FontPrint((u16)(g.X + p * scale), (u16)ty, g.Text,
                         button && g.Ghosted() ? PRINT_CENTRED_DIMMED : PRINT_CENTRED_SHADOW, ZephraGFX::COLOUR_WHITE,
                         -1);
    return p;
}
