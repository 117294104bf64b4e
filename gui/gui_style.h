// The look of the interface: the element style and the window style records that a
// desktop keeps in its tables, named by elements and windows through one-byte ids.
#pragma once
#include "display/gfx_view.h"
#include "framework/zephra-types.h"

struct GFX_BOB;
class GFX_FONT;

// How an element draws. The colour slots, as the stock controls use them:
//  0 light bevel of raised buttons
//  1 button face; light bevel of a disabled button
//  2 dark bevel and text shadow; face of a disabled button; text of a disabled check box
//  3 dark bevel of a disabled button; shadow of a disabled check box
//  4 text
//  5 the character after a '~'
//  6 text while the pointer is over the element
//  7 filled in by the desktops, read by no stock control
struct GUI_STYLE {
    GFX_FONT* Font = nullptr;  // borrowed
    u32 OwnColours = 0;        // non-zero: text is printed once in the glyphs' own colours
    GFX_COLOR Color[8] = {};
    GFX_BOB* Texture = nullptr;  // the face of textured buttons; borrowed

    // Font and texture forgotten; the colours stay.
    void Clear() {
        Font = nullptr;
        Texture = nullptr;
    }
};

// How a window draws its background.
struct GUI_WINDOW_STYLE {
    u32 Word0 = 0;
    GFX_COLOR Background = {};  // fills the window and the area under a redrawn element
    u16 Spare = 0;
    u32 Word[4] = {};            // words 2 to 5 of the record
    GFX_BOB* Picture = nullptr;  // drawn by the game's own windows; borrowed

    // Words 3 to 5 and the picture zeroed.
    void Clear() {
        Word[1] = Word[2] = Word[3] = 0;
        Picture = nullptr;
    }
};
