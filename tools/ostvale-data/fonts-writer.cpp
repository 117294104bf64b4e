// The ten fonts under "data/gfx/fonts/": the six of a running game (game, mini, outline,
// grey, metal and the large antiqua) and the front end's (maina, mainb, won, briefing),
// with every ASCII and Latin-1 glyph of the book hand. Their colours are the game
// palette's; the front end's palettes keep the gold, parchment and ink ramps where the
// game palette has them.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/font-glyphs.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/sprite-files.h"

namespace {

using namespace GamePal;

struct FontLook {
    const char* Name;
    GlyphStyle Style;
    std::vector<u8> Body;  // shades from the capitals' top to the base line
    s32 Outline;           // pixels of outline around the letters
    u8 OutlineColour;
    bool Shadow;  // a shadow one pixel down and right, beyond the outline
    s32 Spacing;
    // The height the font gives, of which its lines are four thirds apart; 0: its glyphs'.
    u16 CharHeight = 0;
};

const FontLook Looks[] = {
    {"game", {GlyphPen::Book, 1}, {Parchment[7], Parchment[7], Parchment[6], Parchment[5], Parchment[4]}, 0, 0, false, 1},
    {"mini", {GlyphPen::Small, 1}, {Parchment[7], Parchment[6], Parchment[5]}, 0, 0, false, 1},
    {"outline", {GlyphPen::Book, 1}, {Linen[3], Linen[3], Linen[2], Linen[1]}, 1, Ink[0], false, 0},
    {"grey", {GlyphPen::Book, 1}, {Grey[14], Grey[14], Grey[13], Grey[12]}, 0, 0, false, 1},
    {"metal", {GlyphPen::Book, 1}, {Steel[7], Steel[7], Steel[7], Steel[6], Steel[6], Steel[7]}, 1, Grey[0], false, 0},
    // The antiqua writes the messages on their paper: dark ink, rimmed in the paper's own
    // light, so that the pause's word reads over the darkened land as well.
    {"antiqua", {GlyphPen::Broad, 1.4f}, {Ink[0], Ink[0], Ink[1], Ink[1], Ink[2], Ink[2]}, 1, Parchment[7], false, 1},
    // The front end's: gilt letters that fit its 26-pixel rows, a plain small hand that its
    // views print in one colour, in lines 12 pixels apart (its 11 rows, accents and
    // descenders included, fit them), so that the lobby's lists and chat fit the screen, the
    // results' gold within their 24-pixel rows, and the ink of the briefings.
    {"maina", {GlyphPen::Broad, 1.4f}, {Gold[7], Gold[7], Gold[6], Gold[6], Gold[5], Gold[5]}, 1, Ink[0], true, 1},
    {"mainb", {GlyphPen::Small, 1}, {Highlight, Linen[3], Parchment[6], Parchment[5]}, 0, 0, false, 1, 9},
    {"won", {GlyphPen::Broad, 1.4f}, {Gold[7], Gold[7], Gold[7], Gold[6], Gold[6], Gold[5], Gold[5]}, 1, Ink[0], false, 1},
    {"briefing", {GlyphPen::Book, 1}, {Ink[2], Ink[1], Ink[1], Ink[0]}, 0, 0, false, 1},
};

SpriteImage Colour(const GlyphShape& shape, const FontLook& look) {
    const s32 o = look.Outline, extra = look.Shadow ? 1 : 0;
    SpriteImage sprite((u16)(shape.Width + 2 * o + extra), (u16)(shape.Height + 2 * o + extra));
    const s32 top = GlyphCapTop(look.Style), base = GlyphBaseline(look.Style);
    const s32 shades = (s32)look.Body.size();
    for (s32 y = 0; y < shape.Height; y++) {
        const s32 t = std::min(std::max(y - top, 0) * shades / std::max(base - top, 1), shades - 1);
        for (s32 x = 0; x < shape.Width; x++)
            if (shape.At(x, y)) sprite.Plot(x + o, y + o, look.Body[(size_t)t]);
    }
    auto inkNear = [&](s32 x, s32 y, s32 reach) {
        for (s32 j = -reach; j <= reach; j++)
            for (s32 i = -reach; i <= reach; i++)
                if (shape.At(x - o + i, y - o + j)) return true;
        return false;
    };
    if (o)
        for (s32 y = 0; y < sprite.Height; y++)
            for (s32 x = 0; x < sprite.Width; x++)
                if (!sprite.At(x, y) && inkNear(x, y, o)) sprite.Plot(x, y, look.OutlineColour);
    if (look.Shadow)
        for (s32 y = sprite.Height - 1; y > 0; y--)
            for (s32 x = sprite.Width - 1; x > 0; x--)
                if (!sprite.At(x, y) && sprite.At(x - 1, y - 1) && sprite.At(x - 1, y - 1) != Black) sprite.Plot(x, y, Black);
    return sprite;
}

bool WriteFonts(const std::string& root) {
    for (const FontLook& look : Looks) {
        FontImage font;
        font.SpaceWidth = (u16)GlyphSpaceWidth(look.Style);
        font.Spacing = look.Spacing;
        for (u32 code = 33; code < 256; code++) {
            if (!HasGlyph((u8)code)) continue;
            font.Glyph[code] = Colour(RenderGlyph((u8)code, look.Style), look);
            font.CharHeight = look.CharHeight ? look.CharHeight : font.Glyph[code]->Height;
        }
        if (!WriteDataFile(root, std::string("data/gfx/fonts/") + look.Name + ".fnt", font.Bytes())) return false;
    }
    return true;
}

}  // namespace

OSTVALE_DATA_WRITER("fonts", WriteFonts);
