/*
 * Draws a textured push button with a label and owns a copy of that label. Both constructors end
 * in Construct, which frees an old label before setting the new one. Draw works in layers, each
 * changing pixels the earlier ones left: background, texture, frame, highlight, label, and last
 * the darkening of a disabled button, which therefore covers the label too.
 */
#include "frontend/z_main_text_button.h"

#include <cstdlib>

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "frontend/z_main_desktop.h"
#include "gui/gui_style.h"
#include "gui/gui_window.h"
#include "gui/z_main_draw.h"

namespace {

// A random part of a texture that is at least 2 pixels larger than the button; 0 otherwise.
u16 TextureOffset(s32 texture, s32 button) {
    // Texture 64 and button 20 give a range of 43, so offsets 0 to 42; the part shown ends at 62
    // at most.
    const s32 range = texture - button - 1;
    return range > 0 ? (u16)(std::rand() % range) : 0;
}

const u8* Table(u16 n) { return lpMAIN_DESKTOP ? lpMAIN_DESKTOP->GetRemap(n) : nullptr; }

}  // namespace

Z_MAIN_TEXT_BUTTON::Z_MAIN_TEXT_BUTTON(const SYS_RECT& area, u16 command, u16 text, u8 style, u32 key) {
    Construct(area, command, lpMAIN_DESKTOP ? lpMAIN_DESKTOP->GetText(text) : "", style, key);
}

Z_MAIN_TEXT_BUTTON::Z_MAIN_TEXT_BUTTON(const SYS_RECT& area, u16 command, const char* text, u8 style, u32 key) {
    Construct(area, command, text, style, key);
}

void Z_MAIN_TEXT_BUTTON::Construct(const SYS_RECT& area, u16 command, const char* text, u8 style, u32 key) {
    Destruct();
    GUI_ELEMENT::Construct(area, command, style, 0);
    SetAccessKey(key);
    SetText(text);
}

void Z_MAIN_TEXT_BUTTON::SetText(const char* text) {
    // The old label is freed before the copy is made, so the new text must not point into it.
    FreeText(Text);
    Text = CopyText(text);
    Redraw();
}

void Z_MAIN_TEXT_BUTTON::Destruct() {
    FreeText(Text);
    Clear();
}

// Forgets the label without freeing it, so Destruct frees it first. 0xFFFF makes the next draw
// choose a texture part again.
void Z_MAIN_TEXT_BUTTON::Clear() {
    Text = nullptr;
    TextureX = TextureY = 0xFFFF;
}

void Z_MAIN_TEXT_BUTTON::Draw(GFX_VIEW* view) {
    const GUI_STYLE* style = GetStyle();
    if (!style) return;
    const SYS_RECT area = GetScreenArea();
    const s32 width = area.Width(), height = area.Height();
    const GFX_BOB* texture = style->Texture;
    // Chosen once, so each button keeps its own part of the texture.
    if (TextureX == 0xFFFF) {
        // A first draw without a texture settles both offsets at 0.
        TextureX = texture ? TextureOffset(texture->Width, width) : 0;
        TextureY = texture ? TextureOffset(texture->Height, height) : 0;
    }
    const s32 textWidth = style->Font ? style->Font->GetTextWidth(Text) : 0;
    // A label of 40 in a width of 100 starts at 30, or 33 when pressed; one too wide starts at the
    // left edge.
    s32 x = textWidth < width ? (width - textWidth) / 2 : 0;
    s32 y = style->Font ? (height - style->Font->CharHeight) / 2 : 0;
    const bool pressed = CheckState(GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED);
    const s32 d = pressed ? 3 : 0;
    x += d;
    y += d;

    RefreshBackground(view);
    GFX_VIEW inside = CreateElementView(view);
    if (pressed) {
        // The texture sinks into the frame: its origin moves by (3, 3).
        if (inside.Width > 3 && inside.Height > 3 && texture) {
            GFX_VIEW sunk{(u16)(inside.Width - 3), (u16)(inside.Height - 3), inside.BytesPerRow, inside.At(3, 3)};
            texture->Put(&sunk, -TextureX, -TextureY);
        }
        Z_MAIN_RemapArea(view, area.left, area.top, width, 3, Table(Z_MAIN_REMAP_DARK));
        // Starts 3 rows down so that the corner is not darkened twice.
        Z_MAIN_RemapArea(view, area.left, area.top + 3, 3, height - 3, Table(Z_MAIN_REMAP_DARK));
    } else if (texture) {
        texture->Put(&inside, -TextureX, -TextureY);
    }
    for (s32 i = 0; i < 3; i++) {
        const u8* light = Table(Z_MAIN_REMAP_LIGHT);
        // Each line is inset one pixel more. At width 100 they are 100, 98 and 96 long, or 97, 95
        // and 93 from x = 3 when pressed.
        Z_MAIN_RemapArea(view, area.left + d + i, area.top + d + i, width - d - 2 * i, 1, light);
        Z_MAIN_RemapArea(view, area.left + d + i, area.top + d + i, 1, height - d - i, light);
    }
    if (!pressed)
        for (s32 i = 0; i < 3; i++) {
            const u8* dark = Table(Z_MAIN_REMAP_DARK);
            Z_MAIN_RemapArea(view, area.left + i, area.bottom - 1 - i, width - 2 * i, 1, dark);
            Z_MAIN_RemapArea(view, area.right - 1 - i, area.top + i, 1, height - i, dark);
        }
    // At width 100 this covers 3 to 96 inside the frame; pressed, it covers 6 to 99, as there is
    // no dark edge at the right then.
    if (IsEnabled() && CheckState(GUI_STATE_MOUSEOVER | GUI_STATE_LEFT_PRESSED | GUI_STATE_RIGHT_PRESSED))
        Z_MAIN_RemapArea(view, area.left + d + 3, area.top + d + 3, width - 6, height - 6,
                         Table(Z_MAIN_REMAP_HIGHLIGHT));
    if (style->Font) {
        if (style->OwnColours) {
            style->Font->Print(&inside, x, y, Text);
        } else {
            style->Font->Print(&inside, x - 1, y, Text, style->Color[0], style->Color[5], 0);
            style->Font->Print(&inside, x, y, Text, style->Color[4], style->Color[5], 0);
        }
    }
    if (!IsEnabled()) Z_MAIN_RemapArea(view, area, Table(Z_MAIN_REMAP_DARK));
}
