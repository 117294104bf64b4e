// The framework's bitmap fonts: glyphs cut from a grid picture, one pixel buffer
// each, printed with Blit.
#include "framework/zephra-gfx.h"

namespace {

// PRINT_CENTRE, PRINT_FIXED and PRINT_SHADOW combine with anything. Of the other four, FontPrint
// obeys one, in the order shade, silhouette, tint, translucent; with none set, the font's own
// Flags give the blit mode.
enum : u8 { PRINT_CENTRE = 1, PRINT_FIXED = 2, PRINT_SHADOW = 4, PRINT_TRANSLUCENT = 8, PRINT_TINT = 16,
            PRINT_SILHOUETTE = 32, PRINT_SHADE = 64 };

ZepFont* Current() {
    return ZephraGFX::Font && ZephraGFX::UsedFont < ZephraGFX::MaxFonts ? &ZephraGFX::Font[ZephraGFX::UsedFont] : nullptr;
}

// Index of character c's glyph, or -1 when the font holds none for it.
s32 GlyphOf(const ZepFont& f, u8 c) {
    // Signed, so a character below FirstChar turns negative and is rejected: with FirstChar 32,
    // 'A' (65) is glyph 33 and a tab (9) is -23.
    const s32 g = (s32)c - f.FirstChar;
    return g >= 0 && g < f.GlyphCount && f.FirstSlot + (u32)g < ZephraGFX::MaxChunkies ? g : -1;
}

// The advance of a character the font may lack: its fixed pitch then.
u16 AdvanceOf(const ZepFont& f, u8 c) {
    const s32 g = GlyphOf(f, c);
    return g >= 0 ? f.Advance[g] : f.FixedPitch;
}

u16 Step(const ZepFont& f, u8 c, u8 flags) {
    if (flags & PRINT_FIXED) return f.FixedPitch;
    const s32 g = GlyphOf(f, c);
    // A missing character, often the space, leaves a gap of half an 'A', or of half the fixed
    // pitch when 'A' is missing too.
    return g >= 0 ? f.Advance[g] : (u16)(AdvanceOf(f, 'A') / 2);
}

}  // namespace

void ZephraGFX::UseFont(u32 n) {
    if (n < MaxFonts) UsedFont = n;
}

void ZephraGFX::GrabFont(u32 source, u16 x, u16 y, u16 cellWidth, u16 cellHeight, u16 cellsPerRow, u8 first,
                         u8 last, u8 grabFlags, u16 softness, ZepCol colour) {
    ZepFont* f = Current();
    if (!f || !ValidChunky(source)) return;
    // Valid stays 0 until the glyphs are cut, so an empty range (last below first) leaves a font
    // that prints nothing and measures 0.
    f->Valid = 0;
    f->GlyphCount = last >= first ? (u16)(last - first + 1) : 0;
    // Each font owns 256 slots, counted down from the top of the table: with 1024 slots, font 0
    // starts at 768 and font 1 at 512.
    f->FirstSlot = MaxChunkies - (UsedFont + 1) * 256;
    f->FirstChar = first;
    f->FixedPitch = (u16)(cellWidth - 2);
    f->Height = cellHeight;
    f->Flags = (grabFlags & 8) ? 64 : 0;
    if (f->GlyphCount == 0) return;
    const u32 target = UsedChunky();
    UseChunky(source);
    u32 column = 0, row = 0;
    for (u32 i = 0; i < f->GlyphCount; ++i) {
        GrabChunky(f->FirstSlot + i, source, x + column * cellWidth, y + row * cellHeight, cellWidth, cellHeight,
                   grabFlags, softness, colour);
        // Read after the grab, because the glyph's width is known only then; the extra pixel is
        // the gap to the next character.
        f->Advance[i] = (u16)(ChunkyWidth(f->FirstSlot + i) + 1);
        if (++column == cellsPerRow) {
            column = 0;
            ++row;
        }
    }
    f->Valid = 1;
    UseChunky(target);
}

void ZephraGFX::FontPrint(u16 x, u16 y, const char* text, u8 flags, ZepCol colour, s16 percent) {
    const ZepFont* f = Current();
    if (!f || !f->Valid || !text || !text[0]) return;
    // Signed positions, so a centred text may start left of the target and be clipped.
    s64 px = x;
    if (flags & PRINT_CENTRE) px -= FontWidth(text, flags) / 2;
    s16 mode = f->Flags;
    if (flags & PRINT_SHADE)
        mode = ZEPBLIT_SHADE;
    else if (flags & PRINT_SILHOUETTE)
        mode = ZEPBLIT_SILHOUETTE;
    else if (flags & PRINT_TINT)
        mode = ZEPBLIT_TINT;
    else if (flags & PRINT_TRANSLUCENT)
        mode = ZEPBLIT_TRANSLUCENT;
    for (const u8* p = (const u8*)text; *p; ++p) {
        const s32 g = GlyphOf(*f, *p);
        if (g >= 0 && ZepText::Drawable(px, y)) {
            const u32 glyph = f->FirstSlot + (u32)g;
            if (flags & PRINT_SHADOW) {
                // The shadow grows with the font: an 'e' advance of 16 gives (16 >> 3) + 1 = 3
                // pixels. Alpha glyphs get one soft copy at depth 2, others a stack of copies from
                // 3 down to 1.
                s32 depth = (AdvanceOf(*f, 'e') >> 3) + 1;
                if (mode & ZEPBLIT_ALPHA) {
                    if (depth > 1) --depth;
                    Blit(glyph, (s32)px + depth, y + depth, ZEPBLIT_ALPHA | ZEPBLIT_SILHOUETTE, COLOUR_BLACK, 50);
                } else {
                    for (s32 k = depth; k >= 1; --k) Blit(glyph, (s32)px + k, y + k, ZEPBLIT_SHADE, COLOUR_BLACK, 50);
                }
            }
            Blit(glyph, (s32)px, y, mode, colour, percent);
        }
        // The position moves on even when nothing was drawn, by the same Step that FontWidth sums,
        // so centring matches the printed text.
        px += Step(*f, *p, flags);
    }
}

u16 ZephraGFX::FontWidth(const char* text, u8 flags) {
    const ZepFont* f = Current();
    if (!f || !f->Valid || !text) return 0;
    s64 width = 0;
    for (const u8* p = (const u8*)text; *p; ++p) width += Step(*f, *p, flags);
    return ZepText::Width(width);
}

u16 ZephraGFX::FontHeight() {
    const ZepFont* f = Current();
    return f && f->Valid ? f->Height : 0;
}
