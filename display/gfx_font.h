// The game's bitmap font: up to 256 glyph sprites with a space width, a character height
// and a spacing. In printed text '|' starts a new line and '~' draws the next glyph in the
// second colour.
//
// Font file (".fnt", little-endian, no header): u16 character height, u16 space width,
// s32 spacing, a presence byte per character code 0..255 (exactly 1: a glyph follows),
// then the sprite record of every present glyph in code order. A file whose space width, spacing
// or glyph widths go beyond a line of the screen is damaged.
#pragma once
#include "display/gfx_view.h"
#include "framework/zephra-types.h"

struct GFX_BOB;

class GFX_FONT {
public:
    u16 SpaceWidth = 0;  // the advance of ' '
    u16 CharHeight = 0;  // the line feed is four thirds of it
    s32 Spacing = 0;     // added after every glyph, drawn or missing
    GFX_BOB* Glyph[256] = {};  // owned; null for a missing glyph

    // The most a file's space width or glyph width may be, and its spacing either way: one line of the screen.
    static constexpr s32 MaxAdvance = 1024;

    GFX_FONT() = default;
    // Reads the named file; a file that cannot be opened gives an empty font.
    explicit GFX_FONT(const char* fileName);
    ~GFX_FONT() { Destruct(); }
    GFX_FONT(const GFX_FONT&) = delete;
    GFX_FONT& operator=(const GFX_FONT&) = delete;

    // No glyphs (those held are freed), and the three sizes.
    void Construct(u16 charHeight, s32 spacing, u16 spaceWidth);
    // The character's glyph becomes a copy of the bob's size and pixels (hot spot 0); 0, and the glyph missing,
    // for a bob without pixels.
    u32 AddCharBob(u8 character, const GFX_BOB* bob);
    // Frees every glyph.
    void Destruct();
    // Forgets the glyphs without freeing them.
    void Clear();

    // In the glyphs' own colours.
    void Print(GFX_VIEW* view, s32 x, s32 y, const char* text);
    // Every glyph silhouetted in one colour.
    void Print(GFX_VIEW* view, s32 x, s32 y, const char* text, GFX_COLOR colour);
    // Glyphs silhouetted in first when it is set, else in their own colours; a glyph after '~' in second. With
    // singleLine, printing ends at the first '|'. A null text prints nothing.
    void Print(GFX_VIEW* view, s32 x, s32 y, const char* text, GFX_COLOR first, GFX_COLOR second, u32 singleLine);

    // Width of the first line; 0 for a null or empty text, 0 when it sums below 0, 65535 when above that.
    u16 GetTextWidth(const char* text) const;
    u16 GetLineFeed() const { return (u16)(CharHeight * 4 / 3); }
    // The space width for ' ', the glyph's width, 0 for a missing glyph; no spacing.
    u16 GetCharWidth(u8 character) const;
    // How many characters fit in width: a '|' gives its index + 1; else the index of the character that makes
    // the line too wide; 0xFFFF when the rest fits (also for an empty or null text).
    u16 GetCharsToDraw(u16 width, const char* text) const;

    u32 WriteToFile(int* file) const;
    // Replaces the font by the one at the file's position: 1 when read whole. Sizes beyond MaxAdvance leave
    // the font empty; a glyph that cannot be read or is wider than that stops the reading, the glyphs
    // before it kept.
    u32 ReadfromFile(int* file);
    u32 Load(int* file);

private:
    // The advance of one character of the measure: the space width, nothing for '~', else glyph and spacing.
    s64 Advance(u8 character) const;
};

// The six fonts of a running game, made and removed with it; null otherwise.
extern GFX_FONT* lpFONT_NORMAL;
extern GFX_FONT* lpFONT_SMALL;
extern GFX_FONT* lpFONT_LARGE;
extern GFX_FONT* lpFONT_NORMAL_OUTLINE;
extern GFX_FONT* lpFONT_GREY;
extern GFX_FONT* lpFONT_METAL;
