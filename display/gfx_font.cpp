/*
 * Holds a bitmap font as 256 sprite pointers indexed by character code, and prints, measures,
 * saves and loads it. Print walks a text byte by byte with a pen position. Advance repeats that
 * pen arithmetic for GetTextWidth and GetCharsToDraw, so a change to how Print moves the pen has
 * to be made in Advance as well. AddCharBob and ReadfromFile fill the array with sprites allocated
 * here, which Destruct later frees.
 */
#include "display/gfx_font.h"

#include "core/gfx_bob.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zep-font.h"

GFX_FONT* lpFONT_NORMAL = nullptr;
GFX_FONT* lpFONT_SMALL = nullptr;
GFX_FONT* lpFONT_LARGE = nullptr;
GFX_FONT* lpFONT_NORMAL_OUTLINE = nullptr;
GFX_FONT* lpFONT_GREY = nullptr;
GFX_FONT* lpFONT_METAL = nullptr;

namespace {

// Two u16 fields, one s32 and the presence bytes: 2 + 2 + 4 + 256 = 264 bytes, moved in one call.
constexpr u32 HeaderSize = 8 + 256;

}  // namespace

GFX_FONT::GFX_FONT(const char* fileName) {
    int* file = ZephraFile::FileOpen(fileName, ZEPFILE_READ);
    if (!file) return;
    ReadfromFile(file);
    ZephraFile::FileClose(file);
}

void GFX_FONT::Construct(u16 charHeight, s32 spacing, u16 spaceWidth) {
    Destruct();
    CharHeight = charHeight;
    Spacing = spacing;
    SpaceWidth = spaceWidth;
}

u32 GFX_FONT::AddCharBob(u8 character, const GFX_BOB* bob) {
    // A reference into the array, so the assignments below change the font's own slot.
    GFX_BOB*& glyph = Glyph[character];
    if (glyph) {
        glyph->Destruct();
        delete glyph;
        glyph = nullptr;
    }
    if (!bob || !bob->Pixels) return 0;
    glyph = new GFX_BOB();
    glyph->Construct(bob->Width, bob->Height, bob->Pixels);
    // A copy that got no pixels is dropped again, so this method leaves either a drawable glyph or
    // null in the slot.
    if (glyph->Pixels) return 1;
    delete glyph;
    glyph = nullptr;
    return 0;
}

void GFX_FONT::Destruct() {
    for (GFX_BOB*& glyph : Glyph) {
        if (!glyph) continue;
        glyph->Destruct();
        delete glyph;
    }
    // Nulls the freed pointers, so that a second Destruct, as when Load is followed by
    // ReadfromFile's own, finds nothing to free.
    Clear();
}

void GFX_FONT::Clear() {
    for (GFX_BOB*& glyph : Glyph) glyph = nullptr;
}

void GFX_FONT::Print(GFX_VIEW* view, s32 x, s32 y, const char* text) { Print(view, x, y, text, {}, {}, 0); }

void GFX_FONT::Print(GFX_VIEW* view, s32 x, s32 y, const char* text, GFX_COLOR colour) {
    Print(view, x, y, text, colour, colour, 0);
}

void GFX_FONT::Print(GFX_VIEW* view, s32 x, s32 y, const char* text, GFX_COLOR first, GFX_COLOR second,
                     u32 singleLine) {
    if (!text) return;
    // The pen is 64 bits wide because a long text can carry it past the s32 range; it is narrowed
    // only after ZepText::Drawable has accepted it.
    s64 penX = x, penY = y;
    bool marked = false;  // a '~' waits for the next drawn glyph
    for (const u8* p = (const u8*)text; *p; p++) {
        switch (*p) {
            case '|':
                if (singleLine) return;
                penX = x;
                penY += GetLineFeed();
                continue;
            case '~': marked = true; continue;
            // A space adds no Spacing and leaves a waiting '~' in force for the glyph after it.
            case ' ': penX += SpaceWidth; continue;
            default: break;
        }
        if (const GFX_BOB* glyph = Glyph[*p]) {
            // A glyph that is not drawn still uses up the mark and moves the pen, so the rest of
            // the line keeps its place and colours.
            if (ZepText::Drawable(penX, penY)) {
                const s32 gx = (s32)penX, gy = (s32)penY;
                if (marked)
                    glyph->PutColorized(view, gx, gy, second);
                else if (!first.IsZero())
                    glyph->PutColorized(view, gx, gy, first);
                else
                    glyph->Put(view, gx, gy);
            }
            marked = false;
            penX += glyph->Width;
        }
        penX += Spacing;
    }
}

s64 GFX_FONT::Advance(u8 character) const {
    if (character == ' ') return SpaceWidth;
    if (character == '~') return 0;
    return (s64)GetCharWidth(character) + Spacing;
}

u16 GFX_FONT::GetTextWidth(const char* text) const {
    if (!text) return 0;
    s64 width = 0;
    // With glyphs 6 and 7 wide, Spacing 1 and SpaceWidth 4, "A ~B" gives 7 + 4 + 0 + 8 = 19; the
    // spacing after the last glyph counts.
    for (const u8* p = (const u8*)text; *p && *p != '|'; p++) width += Advance(*p);
    return ZepText::Width(width);
}

u16 GFX_FONT::GetCharWidth(u8 character) const {
    if (character == ' ') return SpaceWidth;
    return Glyph[character] ? Glyph[character]->Width : 0;
}

u16 GFX_FONT::GetCharsToDraw(u16 width, const char* text) const {
    if (!text) return 0xFFFF;
    s64 running = 0;
    for (u32 i = 0; text[i]; i++) {
        const u8 c = (u8)text[i];
        if (c == '|') return (u16)(i + 1);
        // With three characters advancing 7 each and a width of 20, the sums are 7, 14 and 21, so
        // the answer is 2.
        running += Advance(c);
        if (running > width) return (u16)i;
    }
    return 0xFFFF;
}

u32 GFX_FONT::WriteToFile(int* file) const {
    u8 head[HeaderSize];
    ZephraEndian::PutWordLSB(head, CharHeight);
    ZephraEndian::PutWordLSB(head + 2, SpaceWidth);
    ZephraEndian::PutLongLSB(head + 4, (u32)Spacing);
    // The same flags choose the records written below, so the presence bytes and the sprites that
    // follow agree.
    for (u32 c = 0; c < 256; c++) head[8 + c] = Glyph[c] && Glyph[c]->Pixels ? 1 : 0;
    if (!file || ZephraFile::FileWrite(file, head, HeaderSize) != (s32)HeaderSize) return 0;
    for (u32 c = 0; c < 256; c++)
        if (head[8 + c] && !Glyph[c]->WriteToFile(file)) return 0;
    return 1;
}

u32 GFX_FONT::ReadfromFile(int* file) {
    Destruct();
    u8 head[HeaderSize];
    if (!file || ZephraFile::FileRead(file, head, HeaderSize, 0) != (s32)HeaderSize) return 0;
    const u16 spaceWidth = ZephraEndian::GetWordLSB(head + 2);
    const s32 spacing = (s32)ZephraEndian::GetLongLSB(head + 4);
    // Tested before a field is assigned: a refused header leaves the three old sizes standing,
    // while the old glyphs are already freed.
    if (spaceWidth > MaxAdvance || spacing < -MaxAdvance || spacing > MaxAdvance) return 0;
    CharHeight = ZephraEndian::GetWordLSB(head);
    SpaceWidth = spaceWidth;
    Spacing = spacing;
    for (u32 c = 0; c < 256; c++) {
        if (head[8 + c] != 1) continue;
        GFX_BOB* glyph = new GFX_BOB();
        // The slot is filled only after both tests, so a rejected sprite is freed here and never
        // enters the array. The sizes from the header stay set.
        if (!glyph->ReadfromFile(file) || glyph->Width > MaxAdvance) {
            glyph->Destruct();
            delete glyph;
            return 0;
        }
        Glyph[c] = glyph;
    }
    return 1;
}

u32 GFX_FONT::Load(int* file) {
    Destruct();
    return ReadfromFile(file);
}
