/*
 * Computes the front end's pictures from fixed coordinates, colour formulas and seeded noise,
 * without reading image files. Each public function creates an RgbImage, lets the painters in the
 * unnamed namespace work on it from back to front, and returns it. The order of the calls is part
 * of the design, because later shapes cover earlier ones. Lettering comes from the broad pen of
 * the font glyphs, turned into a mask and then coloured. The map's roads and river also serve as
 * distance tests that keep trees and mountains off them.
 */
#include "tools/ostvale-data/frontend-art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/ostvale-data/font-glyphs.h"

namespace FrontArt {

using namespace Art;

// TownCentre adds (15, 26) to an entry, so the first town is drawn around (193, 709). The index
// matters too, as PaintTown picks the towns with a keep by it.
const Place Towns[20] = {
    {178, 683}, {171, 468}, {331, 613}, {453, 639}, {408, 538}, {360, 433}, {108, 360}, {153, 205}, {319, 306}, {395, 283},
    {489, 303}, {561, 534}, {748, 523}, {896, 564}, {592, 302}, {834, 190}, {711, 160}, {607, 54},  {733, 92},  {834, 63},
};

// Lists may share a stretch; the first three begin with the same four dots. RoadPaths reads the
// first and last dot of each list, so none may be empty.
const std::vector<Place> Roads[20] = {
    {{222, 664}, {235, 641}, {247, 616}, {252, 588}, {235, 563}},
    {{222, 664}, {235, 641}, {247, 616}, {252, 588}, {235, 563}, {213, 547}, {197, 526}, {188, 496}},
    {{222, 664}, {235, 641}, {247, 616}, {272, 622}, {302, 622}},
    {{358, 630}, {389, 639}, {427, 647}},
    {{477, 645}, {505, 629}, {496, 598}, {489, 563}, {460, 554}, {427, 552}},
    {{411, 511}, {383, 504}, {361, 489}, {355, 463}},
    {{333, 416}, {303, 404}, {270, 389}, {239, 377}, {205, 377}, {175, 380}, {143, 377}},
    {{135, 348}, {145, 322}, {159, 296}, {171, 268}, {161, 240}},
    {{173, 223}, {197, 239}, {227, 242}, {254, 248}, {279, 259}, {301, 276}},
    {{343, 296}, {370, 292}},
    {{422, 290}, {454, 294}},
    {{477, 645}, {505, 629}, {496, 598}, {521, 576}, {542, 557}},
    {{597, 532}, {630, 536}, {667, 542}, {699, 544}, {726, 534}},
    {{766, 539}, {789, 555}, {815, 566}, {840, 576}, {868, 571}},
    {{511, 314}, {542, 315}, {571, 312}},
    {{621, 308}, {652, 300}, {679, 288}, {703, 274}, {720, 256}, {733, 231}, {758, 221}, {789, 218}, {814, 209}},
    {{814, 209}, {789, 218}, {758, 221}, {746, 199}, {726, 179}},
    {{664, 131}, {651, 106}, {634, 84}},
    {{641, 62}, {670, 64}, {700, 62}, {725, 70}},
    {{763, 90}, {787, 75}, {817, 80}},
};

namespace {

constexpr Rgb InkBrown{46, 28, 16};
// The three stops of Gold, from the top of a span to its bottom.
constexpr Rgb GoldLight{255, 236, 160}, GoldMid{232, 172, 62}, GoldDeep{138, 84, 22};

f32 Clamp01(f32 v) { return std::clamp(v, 0.0f, 1.0f); }

// A colour under a light, unit being the light that leaves it as it is.
Rgb Lit(Rgb c, Rgb light, f32 unit) { return {c.r * light.r / unit, c.g * light.g / unit, c.b * light.b / unit}; }

// Gold shaded from bright at the top to deep at the bottom of a span, with a sheen.
Rgb Gold(f32 t) {
    // Callers may pass heights beyond the span, such as letter rows under the base line; these
    // take the end colours.
    t = Clamp01(t);
    // Both halves meet in GoldMid at 0.45, so there is no visible step. At 0.725 the colour is
    // halfway from GoldMid to GoldDeep.
    Rgb c = t < 0.45f ? Mix(GoldLight, GoldMid, t / 0.45f) : Mix(GoldMid, GoldDeep, (t - 0.45f) / 0.55f);
    // A bell curve that peaks at t = 0.3, where 35% of the pale colour is mixed in, and has
    // dropped to about a third of that one seventh of the span away.
    const f32 sheen = std::exp(-std::pow((t - 0.3f) * 7, 2.0f));
    return Mix(c, {255, 250, 220}, sheen * 0.35f);
}

// The mask of a text in the book hand, each glyph placed after the other.
struct Mask {
    // Reading outside gives 0, so the edge tests in GiltText can probe neighbours without checking
    // bounds.
    s32 Width = 0, Height = 0;
    std::vector<u8> Ink;
    u8 At(s32 x, s32 y) const { return x >= 0 && y >= 0 && x < Width && y < Height ? Ink[(size_t)y * Width + x] : 0; }
};

// Works in two passes: the glyphs are rendered and measured first, then copied into a mask of the
// final width.
Mask TextMask(const std::string& text, f32 scale, s32 spacing) {
    const GlyphStyle style{GlyphPen::Broad, scale};
    std::vector<GlyphShape> glyphs;
    Mask m;
    m.Height = GlyphCellHeight(style);
    for (char ch : text) {
        // The glyph tables have no entry for the plain space, so a blank of the right size is made
        // here. Other characters of the text need a glyph.
        glyphs.push_back(ch == ' ' ? GlyphShape{GlyphSpaceWidth(style), m.Height, std::vector<u8>((size_t)GlyphSpaceWidth(style) * m.Height)}
                                   : RenderGlyph((u8)ch, style));
        // The spacing is added after the last glyph as well, so the mask ends in that many empty
        // columns.
        m.Width += glyphs.back().Width + spacing;
    }
    m.Ink.assign((size_t)m.Width * m.Height, 0);
    s32 x = 0;
    for (const GlyphShape& g : glyphs) {
        for (s32 y = 0; y < g.Height; y++)
            for (s32 i = 0; i < g.Width; i++)
                if (g.At(i, y)) m.Ink[(size_t)y * m.Width + x + i] = 1;
        x += g.Width + spacing;
    }
    return m;
}

// Gilt letters: gold by height between the capitals' top and the base line, lit along their
// upper left edges, with an ink outline and a shadow.
RgbImage GiltText(const std::string& text, f32 scale, s32 spacing, s32 outline, s32 shadow) {
    const Mask m = TextMask(text, scale, spacing);
    const GlyphStyle style{GlyphPen::Broad, scale};
    // These heights must come from the style the mask was drawn with, or the gold would not run
    // from the capitals' top to the base line.
    const f32 top = (f32)GlyphCapTop(style), base = (f32)GlyphBaseline(style);
    RgbImage img(m.Width, m.Height);
    for (s32 y = 0; y < m.Height; y++)
        for (s32 x = 0; x < m.Width; x++) {
            if (!m.At(x, y)) continue;
            Rgb c = Gold((y - top) / std::max(base - top, 1.0f));
            // A letter pixel with no ink one or two steps to its upper left lies on the lit rim.
            // The next line darkens the opposite rim, and a thin stroke can take both changes.
            if (!m.At(x - 1, y - 1) || !m.At(x - 2, y - 2)) c = Mix(c, {255, 252, 230}, 0.55f);
            if (!m.At(x + 1, y + 1) || !m.At(x + 2, y + 2)) c = c * 0.62f;
            img.At(x, y) = c;
            // Logo blends the finished title by its alpha, so the pixel has to be marked here as
            // well as coloured.
            img.AlphaAt(x, y) = 1;
        }
    RgbImage out = Outlined(img, {34, 18, 8}, outline);
    // A shadow of 0 returns the outlined letters without the extra pass.
    return shadow ? WithShadow(out, shadow, shadow, 0.6f) : out;
}

// Wood grain along x: streaks bent by noise, darker rings of knots.
Rgb WoodGrain(f32 x, f32 y, Rgb base, u32 seed) {
    // A shift of the streaks in y that changes slowly along x, which makes the grain wander.
    f32 bend = Fbm(x * 0.004f, y * 0.05f, seed, 3) * 18;
    for (s32 k = 0; k < 3; k++) {
        const f32 kx = (f32)(Hash(seed, (u32)k) % 900), ky = (f32)(Hash(seed + 7, (u32)k) % 200);
        // Distances along the grain count about a third, so a knot of radius 30 is about 86 pixels
        // long. Its pull falls to zero at the rim, so it leaves no seam.
        const f32 d = std::hypot((x - kx) * 0.35f, y - ky);
        if (d < 30) bend += (30 - d) * 0.5f * std::sin(d * 0.9f);
    }
    // One streak takes about 2 * pi / 0.85 = 7.4 units of y. Callers swap or stretch the
    // coordinates to turn or widen the grain.
    const f32 grain = 0.5f + 0.5f * std::sin((y + bend) * 0.85f);
    const f32 fine = Fbm(x * 0.08f, y * 0.6f, seed + 3, 2);
    return base * (0.74f + 0.2f * grain + 0.22f * fine);
}

// The start for pictures that are painted over their whole area. Cut-out pictures such as Logo,
// Banner and Flag construct the image without a fill.
RgbImage Image(s32 w, s32 h, Rgb fill) { return RgbImage(w, h, fill, 1); }

// ---------------------------------------------------------------------------------------------
// The hall

struct Torch {
    // The point that HallLight measures from and PaintTorch hangs its parts on, so moving a torch
    // takes its light along.
    f32 X, Y;
};
// The torches burn at the hall's sides, clear of every screen's elements and of the banners.
constexpr Torch HallTorches[2] = {{58, 300}, {966, 300}};

Rgb HallLight(f32 x, f32 y) {
    Rgb light{62, 52, 48};
    for (const Torch& t : HallTorches) {
        const f32 d = std::hypot(x - t.X, (y - t.Y) * 1.15f) / 250;
        // Falls off with the square of the distance but stays finite at the flame: the factor is
        // 1.05 there and 1.05 / 3.2, about 0.33, at 250 pixels to the side.
        light = light + Rgb{255, 176, 96} * (1.05f / (1 + d * d * 2.2f));
    }
    // A window high above the title lets in a little cool light.
    const f32 w = std::hypot(x - 512, y + 40) / 420;
    light = light + Rgb{70, 80, 110} * (0.6f / (1 + w * w * 4));
    // Darkens towards the corners: the factor is 1 in the middle of the picture and about 0.5 in a
    // corner, where hypot(1, 1) / 1.42 is nearly 1.
    const f32 vignette = 1 - 0.5f * std::pow(std::hypot(x / 512 - 1, y / 384 - 1) / 1.42f, 2.0f);
    return light * vignette;
}

// Works out from the position alone which stone a pixel belongs to and where in it the pixel lies,
// so the wall needs no list of stones.
Rgb Ashlar(s32 x, s32 y) {
    const s32 course = y / 52, cy = y % 52;
    // Odd courses are moved by half a stone, 58 of 116 pixels, and each course by up to 29 more,
    // so that upright joints do not line up. The offset is not negative, which keeps the remainder
    // below valid.
    const s32 offset = (course % 2) * 58 + (s32)(Hash((u32)course, 3) % 30);
    const s32 bx = (x + offset) / 116, cx = (x + offset) % 116;
    // One hash for each stone gives it a tint from 0.86 to about 1.1, the same over its whole
    // face.
    const u32 h = Hash((u32)bx * 31 + (u32)course, 11);
    const f32 tint = 0.86f + (h % 100) / 420.0f;
    // The first three rows and columns of a stone are its joint. Returning here keeps the mortar
    // free of the tint and the edge light.
    if (cy < 3 || cx < 3) return {52, 45, 40};  // mortar
    Rgb stone = Rgb{146, 128, 106} * tint;
    stone = stone * (0.82f + 0.3f * Fbm(x * 0.05f, y * 0.05f, 21, 4));
    if (cy < 6 || cx < 6) stone = stone * 1.12f;             // lit upper and left arrises
    if (cy > 48 || cx > 112) stone = stone * 0.72f;          // shaded lower and right ones
    if (Fbm(x * 0.02f, y * 0.02f, 5, 3) > 0.68f) stone = stone * 0.85f;  // weathering
    return stone;
}

// A great hanging from a rod under the roof to just above the floor: every list, label and
// panel of the menus, the credits and the lobby lies on its dark field.
void PaintTapestry(RgbImage& img) {
    // The hanging's outer edges. The border lies outside TapestryField, so the field itself stays
    // free for the text.
    const f32 x0 = (f32)(TapestryField.Left - TapestryBorder), x1 = (f32)(TapestryField.Right + TapestryBorder),
              y0 = (f32)(TapestryField.Top - TapestryBorder), y1 = (f32)(TapestryField.Bottom + TapestryBorder);
    FillRect(img, x0, y0, x1, y1, [&](f32 x, f32 y) {
        // Upright folds about 180 pixels wide, whose depth varies slowly down the cloth.
        const f32 fold = 0.84f + 0.16f * std::cos((x - x0) * 0.035f) * (0.6f + 0.4f * std::sin((y - y0) * 0.01f));
        // The comparison counts as 0 or 1, so each third row is lighter by 0.06.
        const f32 weave = 0.94f + 0.06f * ((s32)y % 3 == 0) + 0.05f * Fbm(x * 0.3f, y * 0.3f, 41, 2);
        Rgb cloth{72, 12, 18};
        const f32 bx = std::min(x - x0, x1 - x), by = std::min(y - y0, y1 - y);
        const f32 border = std::min(bx, by);
        if (border < TapestryBorder) {
            // A gold band with a row of diamonds between two dark lines.
            const bool line = (border > 1 && border < 3) || (border > 9 && border < 11);
            // The diamonds run along the nearer edge, so they follow y on the upright borders and
            // x on the level ones, changing over on the corner's diagonal.
            const f32 along = bx < by ? y : x;
            // A sloped distance from the middle of a 16-pixel repeat and from the border's depth
            // of 6. Values under 5 make a diamond 10 pixels long and about 6 deep.
            const f32 diamond = std::fabs(std::fmod(along, 16.0f) - 8) + std::fabs(border - 6) * 1.6f;
            cloth = line ? Rgb{40, 10, 8} : diamond < 5 ? Gold(0.25f + (border - 3) / 18) : Rgb{66, 12, 16};
        } else {
            // A faint lattice of darker lozenges, dim enough for any label over it.
            const f32 u = std::fmod(x - x0 + 1000, 40.0f) - 20, v = std::fmod(y - y0 + 1000, 40.0f) - 20;
            if (std::fabs(u) + std::fabs(v) < 5) cloth = Rgb{92, 46, 22};
            else if (std::fabs(std::fabs(u) + std::fabs(v) - 19) < 1.2f) cloth = Rgb{54, 8, 14};
        }
        return cloth * (fold * weave);
    });
    // A pale woven hem, on which the notice under the menu is written, its fringe below.
    const f32 hem = 11;
    FillRect(img, x0, y1, x1, y1 + hem, [&](f32 x, f32 y) {
        const f32 weave = 0.93f + 0.07f * (((s32)x + (s32)y) % 4 == 0) - 0.04f * ((s32)y % 3 == 0);
        return Gold(0.05f) * weave;
    });
    for (s32 x = (s32)x0; x < (s32)x1; x += 3) {
        // Threads are 4 to 7 pixels long by a hash of their column. They are 2 wide and stand 3
        // apart, so a gap shows between them.
        const f32 length = 4 + (Hash((u32)x, 9) % 4);
        StrokeLine(img, {(f32)x + 1.5f, y1 + hem}, {(f32)x + 1.5f, y1 + hem + length}, 2, Gold(0.5f) * 0.85f);
    }
    // The rod comes after the cloth and its knobs and rings after the rod, so that each covers the
    // joint below it.
    FillRect(img, x0 - 6, y0 - 10, x1 + 6, y0 - 3, [&](f32, f32 y) { return Mix({120, 80, 45}, {52, 32, 18}, (y - (y0 - 10)) / 7); });
    for (f32 x : {x0 - 8, x1 + 8}) FillEllipse(img, x, y0 - 6.5f, 6, 6, [&](f32 px, f32 py) { return Gold((py - y0 + 13) / 14 + (px - x) / 40); });
    for (f32 x = x0 + 12; x < x1; x += 40) {
        FillEllipse(img, x, y0 - 2, 5, 5, Solid({40, 30, 24}));
        FillEllipse(img, x, y0 - 2, 3, 3, Solid({150, 120, 80}));
    }
}

void PaintTorch(RgbImage& img, const Torch& t) {
    // An iron bracket on the wall, the shaft in it, the flame above.
    FillRect(img, t.X - 14, t.Y + 52, t.X + 14, t.Y + 60, Solid({34, 30, 30}));
    StrokeLine(img, {t.X, t.Y + 58}, {t.X, t.Y + 90}, 6, {40, 34, 32});
    FillPolygon(img, {{t.X - 9, t.Y + 22}, {t.X + 9, t.Y + 22}, {t.X + 5, t.Y + 62}, {t.X - 5, t.Y + 62}},
                [&](f32 x, f32) { return Mix({120, 76, 40}, {58, 34, 18}, (x - t.X + 9) / 18); });
    FillPolygon(img, {{t.X - 12, t.Y + 18}, {t.X + 12, t.Y + 18}, {t.X + 10, t.Y + 26}, {t.X - 10, t.Y + 26}}, Solid({48, 40, 36}));
    // Before the flame, so that the glow tints the wall and the shaft but does not wash out the
    // flame's own colours.
    Glow(img, t.X, t.Y - 10, 170, {255, 150, 60}, 0.55f);
    // From the large dark red outside to the small white core. rx and ry set the size, and dy
    // lowers the inner ones, so that the heat sits near the base.
    const struct {
        f32 rx, ry, dy;
        Rgb c;
    } layers[] = {{16, 30, -8, {200, 60, 20}}, {12, 24, -4, {250, 130, 30}}, {8, 17, 0, {255, 200, 70}}, {4, 10, 3, {255, 250, 200}}};
    // All four layers share their lowest point at Y + 18. The outermost tip stands 30 * 1.6 + 8 =
    // 56 pixels above Y.
    for (const auto& l : layers)
        FillPolygon(img, {{t.X, t.Y - l.ry * 1.6f + l.dy}, {t.X + l.rx * 0.7f, t.Y - l.ry * 0.4f + l.dy}, {t.X + l.rx, t.Y + 8 + l.dy},
                          {t.X, t.Y + 18}, {t.X - l.rx, t.Y + 8 + l.dy}, {t.X - l.rx * 0.8f, t.Y - l.ry * 0.6f + l.dy}},
                    Solid(l.c), 0.95f);
}

void PaintCeiling(RgbImage& img) {
    // The light is taken at a fixed height of 120, so it changes along the beam while the shading
    // in y comes from the beam's own factor.
    FillRect(img, 0, 0, 1024, 64, [](f32 x, f32 y) { return Lit(WoodGrain(x, y, {96, 62, 36}, 17) * (0.45f + y / 140), HallLight(x, 120), 220); });
    FillRect(img, 0, 58, 1024, 70, [](f32 x, f32 y) { return Lit(WoodGrain(x, y * 2, {110, 70, 40}, 23) * (0.8f - (y - 58) / 30), HallLight(x, 120), 200); });
    for (f32 x = 40; x < 1024; x += 160)
        FillPolygon(img, {{x, 64}, {x + 44, 64}, {x + 40, 96}, {x + 4, 96}}, [&](f32 px, f32 py) {
            // Swapping px and py turns the grain upright on the brackets.
            return Lit(WoodGrain(py * 3, px, {100, 64, 36}, 29) * (0.7f - (px - x) / 120), HallLight(px, py), 220);
        });
}

void PaintFloor(RgbImage& img) {
    const f32 horizon = 698;
    FillRect(img, 0, horizon, 1024, 768, [&](f32 x, f32 y) {
        // 0 at the wall and 1 at the bottom of the picture; perspective, rows and brightness all
        // follow from it.
        const f32 depth = (y - horizon) / 70;
        // Perspective about the middle column. A flag of 96 units is about 58 pixels wide at the
        // wall, where the divisor is 0.6, and about 154 at the bottom, where it is 1.6.
        const f32 u = (x - 512) / (0.6f + depth) + 512;
        const s32 row = (s32)(depth * 3.2f);
        // Each row is moved on by 37 units so that joints are staggered. The 2000 keeps the
        // remainder positive, as u goes down to about -341 at the left edge. The joint is 3 units
        // wide.
        const bool joint = std::fabs(std::fmod(u + row * 37 + 2000, 96.0f) - 48) > 46.5f ||
                           std::fabs(std::fmod(depth * 3.2f, 1.0f) - 0.5f) > 0.46f;
        // Light flags, their joints faint: the status line is written on them.
        Rgb stone = Rgb{226, 208, 172} * (0.86f + 0.22f * Fbm(u * 0.04f, y * 0.1f, 51, 3));
        if (joint) stone = stone * 0.8f;
        // A pool of light around the middle column, 1.05 at x = 512 and fading towards 0.55 at the
        // sides.
        const f32 pool = 0.55f + 0.5f * std::exp(-std::pow((x - 512) / 420, 2.0f));
        return stone * pool * (0.8f + depth * 0.25f);
    });
    FillRect(img, 0, horizon - 4, 1024, horizon, Solid({40, 32, 28}));
}

// The brass plate the version is written on; where it is not written (the credits) the plate
// still carries the hall's tower, engraved at its right end.
void PaintPlaque(RgbImage& img) {
    // Reaches 2 pixels beyond the plate on each side and so remains visible as its dark frame.
    FillRect(img, 18, 16, 142, 45, Solid({40, 28, 16}));
    FillRect(img, 20, 18, 140, 43, [](f32 x, f32 y) {
        return Mix({246, 226, 166}, {214, 180, 108}, (y - 18) / 25) * (0.94f + 0.08f * Fbm(x * 0.2f, y * 0.5f, 71, 2));
    });
    for (Pt p : {Pt{25, 23}, Pt{135, 23}, Pt{25, 38}, Pt{135, 38}}) FillEllipse(img, p.x, p.y, 2, 2, Solid({110, 80, 40}));
    const Rgb engraved{150, 110, 50};
    FillRect(img, 114, 26, 126, 39, Solid(engraved));
    // Three merlons, 3 wide and 4.5 apart, on the tower body. The last rectangle paints the
    // doorway in a light brass tone over the engraving.
    for (f32 x : {114.0f, 118.5f, 123.0f}) FillRect(img, x, 22, x + 3, 26, Solid(engraved));
    FillRect(img, 118.5f, 32, 121.5f, 39, Solid({236, 210, 146}));
}

// ---------------------------------------------------------------------------------------------
// The field at dusk

constexpr f32 DuskHorizon = 372;
// The centre lies 22 pixels above DuskHorizon and the disc has a radius of 34, so its lower part
// has to be covered by land again in PaintDuskLand.
constexpr Pt DuskSun{770, 350};

Rgb DuskSky(f32 x, f32 y) {
    const f32 t = y / DuskHorizon;
    Rgb c = t < 0.5f ? Mix({22, 20, 64}, {96, 48, 108}, t / 0.5f) : Mix({96, 48, 108}, {246, 140, 62}, (t - 0.5f) / 0.5f);
    // Heights count 1.6 times, which makes the glow wider than it is high.
    const f32 d = std::hypot(x - DuskSun.x, (y - DuskSun.y) * 1.6f);
    c = c + Rgb{255, 170, 80} * (0.55f * std::exp(-d / 180));
    // Streaks of cloud lit from below.
    const f32 cloud = Fbm(x * 0.004f, y * 0.03f, 81, 5);
    // Cloud starts where the noise passes 0.56 and reaches its full strength of 0.8 at 0.76. Its
    // colour warms with the square of the height fraction, so low clouds glow most.
    if (cloud > 0.56f && y < DuskHorizon - 30) c = Mix(c, Mix({80, 46, 90}, {255, 150, 110}, t * t), Clamp01((cloud - 0.56f) * 5) * 0.8f);
    return c;
}

// The y of a ridge line at column x. Equal arguments give the line drawn in the landscape, so what
// stands on or behind a ridge must repeat its seed, base and amplitude exactly.
f32 Ridge(f32 x, u32 seed, f32 base, f32 amplitude) {
    return base - amplitude * (Fbm(x * 0.004f, 0.5f, seed, 4) - 0.5f) * 2 - amplitude * 0.3f * std::sin(x * 0.011f + seed);
}

void PaintDuskLand(RgbImage& img) {
    for (s32 y = 0; y < 768; y++)
        for (s32 x = 0; x < 1024; x++) {
            // Sky first; the tests below then replace it with the far ridge, the middle ridge and
            // the fields in turn, so the nearest land that reaches a pixel wins.
            Rgb c = DuskSky((f32)x, (f32)y);
            const f32 far = Ridge((f32)x, 3, DuskHorizon - 14, 26);
            const f32 mid = Ridge((f32)x, 7, DuskHorizon + 22, 34);
            if (y > far) c = Mix({120, 70, 112}, {86, 52, 92}, Clamp01((y - far) / 60));
            if (y > mid) c = Mix({58, 44, 62}, {40, 34, 44}, Clamp01((y - mid) / 40));
            if (y > DuskHorizon + 48) {
                // Fields in strips that run towards the sun's side, ripe grain and dark furrows.
                const f32 depth = (y - DuskHorizon - 48) / (768 - DuskHorizon - 48);
                // Strips meet towards x = 640. One of 90 units is 13.5 pixels wide at the top of
                // the fields, where the divisor is 0.15, and 157.5 at the bottom, where it is
                // 1.75.
                const f32 u = (x - 640) / (0.15f + depth * 1.6f);
                // floor and not a cast, which would join the strips on both sides of u = 0 into
                // one of double width: u = -45 belongs to strip -1.
                const s32 strip = (s32)std::floor(u / 90);
                // The leftmost strip is about -48, so adding 100 makes the number positive before
                // the conversion.
                const u32 kind = Hash((u32)(strip + 100), 5) % 3;
                const Rgb crop = kind == 0 ? Rgb{214, 160, 70} : kind == 1 ? Rgb{150, 120, 60} : Rgb{120, 90, 56};
                // Furrows that fade out towards the horizon, where they would be closer than pixels.
                const f32 furrow = 1 - 0.22f * Clamp01((depth - 0.12f) / 0.5f) * (0.5f + 0.5f * std::sin(u * 1.37f));
                // Brightest in the sun's column, and less so near the viewer: 0.55 + 0.6 = 1.15 at
                // the top of the fields and 0.55 + 0.24 = 0.79 at the bottom.
                const f32 warm = 0.55f + 0.6f * std::exp(-std::pow((x - DuskSun.x) / 500, 2.0f)) * (1 - depth * 0.6f);
                c = crop * furrow * warm * (1.05f - depth * 0.55f);
                // 9000 is a hundred strips, so the remainder turns positive while its zero stays
                // on the strip borders. The hedge takes 1.5 units on each side of a border.
                if (std::fabs(std::fmod(u + 9000, 90.0f) - 45) > 43.5f) c = c * 0.55f;  // hedgerow between strips
                c = c * (0.9f + 0.2f * Fbm(x * 0.05f, y * 0.2f, 91, 2));
            }
            img.At(x, y) = c;
        }
    // A road winding down from the far village.
    std::vector<Pt> road;
    for (f32 y = DuskHorizon + 40; y <= 770; y += 6) {
        const f32 t = (y - DuskHorizon - 40) / (768 - DuskHorizon - 40);
        // Starts at x = 650 and swings left with the square of t while the sine adds the bends;
        // near the bottom x is about 390.
        road.push_back({650 - 200 * t * t + 60 * std::sin(t * 5), y});
    }
    for (size_t i = 1; i < road.size(); i++) {
        const f32 t = (road[i].y - DuskHorizon) / (768 - DuskHorizon);
        // The road grows wider and darker towards the viewer. This t is measured from the horizon,
        // not from the road's start 40 rows lower, so the far end is already a few pixels wide.
        StrokeLine(img, road[i - 1], road[i], 3 + t * 36, Rgb{150, 108, 80} * (0.6f + 0.4f * (1 - t)));
    }
    // The village and a castle on the far ridge, dark against the glow, a few lit windows.
    const Rgb dark{44, 30, 48};
    for (s32 k = 0; k < 9; k++) {
        // Houses stand 22 pixels apart with up to 7 of jitter. Their foot is sunk 4 pixels below
        // the middle ridge, so no gap shows on a slope.
        const f32 hx = 560 + k * 22.0f + (Hash((u32)k, 13) % 8), hy = Ridge(hx, 7, DuskHorizon + 22, 34) + 4;
        FillRect(img, hx, hy - 12, hx + 16, hy + 4, Solid(dark));
        FillPolygon(img, {{hx - 3, hy - 11}, {hx + 8, hy - 22}, {hx + 19, hy - 11}}, Solid(dark * 0.9f));
        if (k % 2) FillRect(img, hx + 5, hy - 7, hx + 8, hy - 3, Solid({255, 200, 90}));
    }
    // The castle stands on the far ridge, hence seed 3 and that ridge's base and amplitude.
    const f32 cx = 860, cy = Ridge(860, 3, DuskHorizon - 14, 26) + 6;
    FillRect(img, cx - 60, cy - 40, cx + 60, cy + 10, Solid({60, 40, 66}));
    for (f32 tx : {cx - 62, cx + 42}) {
        FillRect(img, tx, cy - 78, tx + 20, cy + 10, Solid({56, 38, 62}));
        for (f32 m = tx; m < tx + 20; m += 8) FillRect(img, m, cy - 86, m + 5, cy - 78, Solid({56, 38, 62}));
    }
    FillRect(img, cx - 14, cy - 98, cx + 14, cy - 30, Solid({52, 36, 58}));
    StrokeLine(img, {cx, cy - 98}, {cx, cy - 120}, 2, {40, 28, 44});
    FillPolygon(img, {{cx + 1, cy - 120}, {cx + 18, cy - 115}, {cx + 1, cy - 110}}, Solid({150, 30, 36}));
    for (f32 wx = cx - 44; wx < cx + 40; wx += 20) FillRect(img, wx, cy - 26, wx + 4, cy - 19, Solid({255, 190, 80}));
    // An old oak at the left edge, black against the evening: a trunk with boughs and a
    // crown of leafy clumps.
    const Rgb bark{18, 14, 20};
    FillPolygon(img, {{40, 770}, {70, 560}, {78, 420}, {104, 420}, {108, 560}, {150, 770}}, Solid(bark));
    for (const auto& [a, b] : {std::pair{Pt{88, 470}, Pt{190, 330}}, {Pt{84, 440}, Pt{10, 300}}, {Pt{92, 430}, Pt{120, 230}}})
        StrokeLine(img, a, b, 16, bark);
    for (s32 y = 120; y < 470; y++)
        for (s32 x = 0; x < 330; x++) {
            const f32 dx = (x - 95) / 230.0f, dy = (y - 290) / 160.0f;
            // Noise plus a dome that adds 0.55 in the middle, nothing on the ellipse's rim and a
            // negative amount beyond. Leaves thus need a noise of 0.23 at the centre but 0.78 at
            // the rim, which gives a dense crown with loose clumps around it.
            const f32 leaves = Fbm(x * 0.03f, y * 0.03f, 29, 4) + 0.55f * (1 - dx * dx - dy * dy);
            if (leaves > 0.78f) img.At(x, y) = Rgb{22, 20, 30} * (0.8f + 0.4f * Fbm(x * 0.1f, y * 0.1f, 31, 2));
        }
    // The sun on the horizon.
    FillEllipse(img, DuskSun.x, DuskSun.y, 34, 34, [](f32, f32 y) { return Mix({255, 244, 190}, {255, 170, 80}, (y - DuskSun.y + 34) / 68); });
    // Repaints the far ridge over the lower part of the sun, so that it sets behind the land.
    // Ridge arguments and colours must match those of the pixel loop above, or a patch would show.
    // The square reaches 40 pixels from the centre and holds the whole disc.
    for (s32 y = (s32)(DuskSun.y - 40); y < (s32)(DuskSun.y + 40); y++)
        for (s32 x = (s32)DuskSun.x - 40; x < (s32)DuskSun.x + 40; x++)
            if (y > Ridge((f32)x, 3, DuskHorizon - 14, 26)) img.At(x, y) = Mix({120, 70, 112}, {86, 52, 92}, Clamp01((y - Ridge((f32)x, 3, DuskHorizon - 14, 26)) / 60));
}

// The results' ledger: the scene darkened under a board with a gilt rule.
void PaintLedger(RgbImage& img, f32 x0, f32 y0, f32 x1, f32 y1) {
    for (s32 y = (s32)y0 - 12; y < (s32)y1 + 12; y++)
        for (s32 x = (s32)x0 - 12; x < (s32)x1 + 12; x++) {
            // How far the pixel lies outside the board on each axis, 0 inside it.
            const f32 dx = std::max({x0 - x, x - x1, 0.0f}), dy = std::max({y0 - y, y - y1, 0.0f});
            // 1 on the board, falling to 0 at 12 pixels outside, which softens the edge. The loops
            // cover that margin as well, so the board has to stay at least 12 pixels inside the
            // picture.
            const f32 k = Clamp01(1 - std::hypot(dx, dy) / 12);
            // On the board little more than a seventh of the scene's brightness is mixed in, so
            // light text stays readable over it.
            img.At(x, y) = Mix(img.At(x, y), img.At(x, y) * 0.14f + Rgb{12, 8, 10}, k * 0.94f);
        }
    // A double rule: 2 pixels wide at an inset of 5, then 1 pixel wide at 9.
    for (f32 inset : {5.0f, 9.0f}) {
        const f32 w = inset == 5 ? 2.0f : 1.0f;
        StrokePath(img, {{x0 + inset, y0 + inset}, {x1 - inset, y0 + inset}, {x1 - inset, y1 - inset}, {x0 + inset, y1 - inset}, {x0 + inset, y0 + inset}},
                   w, Gold(0.45f), 0.85f);
    }
}

// ---------------------------------------------------------------------------------------------
// The campaign map

constexpr Rgb MapInk{58, 36, 22};

// A colour for a position, with no picture of its own. Callers change the size of the stains by
// scaling x and y, and get a different sheet by another seed.
Rgb ParchmentAt(f32 x, f32 y, u32 seed) {
    const f32 stain = Fbm(x * 0.006f, y * 0.006f, seed, 5);
    const f32 grain = Fbm(x * 0.15f, y * 0.15f, seed + 9, 2);
    // Noise up to 0.35 gives the light tone and from about 0.8 the dark one.
    Rgb c = Mix({238, 222, 180}, {204, 176, 124}, Clamp01((stain - 0.35f) * 2.2f));
    return c * (0.94f + 0.08f * grain);
}

// The x of the coast in row y. The map's colours and the test that keeps trees ashore both use it,
// so they cannot drift apart.
f32 SeaEdge(f32 y) { return 966 + 26 * std::sin(y * 0.018f) + 30 * (Fbm(0.3f, y * 0.01f, 101, 4) - 0.5f); }

bool NearRoad(f32 x, f32 y, f32 reach);

// Houses, roads and the distance tests all measure from this point.
Pt TownCentre(const Place& t) { return {t.X + 15.0f, t.Y + 26.0f}; }

std::vector<std::vector<Pt>> RoadPaths() {
    std::vector<std::vector<Pt>> paths;
    for (const std::vector<Place>& road : Roads) {
        std::vector<Pt> path;
        for (const Place& d : road) path.push_back({d.X + 10.0f, d.Y + 10.0f});
        // From the nearest town at either end.
        for (bool front : {true, false}) {
            // A copy, so it stays valid when the insertion below moves the path's points.
            const Pt end = front ? path.front() : path.back();
            Pt best{};
            f32 nearest = 1e9f;
            for (const Place& t : Towns) {
                const Pt c = TownCentre(t);
                const f32 d = std::hypot(c.x - end.x, c.y - end.y);
                // Keeps the distance and the centre of the closest town so far.
                if (d < nearest) nearest = d, best = c;
            }
            // An end is joined to a town less than 90 pixels away and otherwise left open. The
            // first road starts at (232, 674), 52 from town 0, and is joined; its last dot (245,
            // 573) is about 99 from town 1 and is not.
            if (nearest < 90) path.insert(front ? path.begin() : path.end(), best);
        }
        paths.push_back(path);
    }
    return paths;
}

f32 SegmentDistance(Pt p, Pt a, Pt b) {
    // The lower bound keeps the division below defined when both ends coincide; the result is then
    // the distance to that point.
    const f32 dx = b.x - a.x, dy = b.y - a.y, l2 = std::max(dx * dx + dy * dy, 1e-6f);
    // The nearest point's place along the segment, held between the ends. For (13, 4) and the
    // segment (0, 0) to (10, 0) it is 1.3, held to 1, and the distance is hypot(3, 4) = 5.
    const f32 t = Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

bool NearRoad(f32 x, f32 y, f32 reach) {
    // Worked out on the first call and kept, because the map asks for hundreds of positions.
    static const std::vector<std::vector<Pt>> paths = RoadPaths();
    for (const std::vector<Pt>& path : paths)
        for (size_t i = 1; i < path.size(); i++)
            if (SegmentDistance({x, y}, path[i - 1], path[i]) < reach) return true;
    return false;
}

bool NearTown(f32 x, f32 y, f32 reach) {
    for (const Place& t : Towns) {
        const Pt c = TownCentre(t);
        if (std::hypot(c.x - x, c.y - y) < reach) return true;
    }
    return false;
}

// The same points are drawn and tested by NearRiver, so the woods leave room for the river as
// painted.
const std::vector<Pt>& River() {
    static const std::vector<Pt> river = [] {
        std::vector<Pt> r;
        // Neighbouring knots are split into ten steps each, which makes 13 * 10 + 1 = 131 points.
        const Pt knots[] = {{556, 0}, {548, 70}, {566, 150}, {548, 232}, {556, 290}, {538, 362}, {500, 430}, {470, 496}, {500, 560}, {560, 610}, {640, 660}, {760, 700}, {880, 716}, {980, 706}};
        for (size_t i = 0; i + 1 < std::size(knots); i++)
            for (s32 k = 0; k < 10; k++) {
                const f32 t = k / 10.0f;
                const Pt a = knots[i], b = knots[i + 1];
                // The wobble depends on the height already reached, not on the step within a leg,
                // so two legs join at their knot without a jump.
                r.push_back({a.x + (b.x - a.x) * t + 6 * std::sin((a.y + (b.y - a.y) * t) * 0.05f), a.y + (b.y - a.y) * t});
            }
        r.push_back(knots[std::size(knots) - 1]);
        return r;
    }();
    return river;
}

bool NearRiver(f32 x, f32 y, f32 reach) {
    const std::vector<Pt>& r = River();
    for (size_t i = 1; i < r.size(); i++)
        if (SegmentDistance({x, y}, r[i - 1], r[i]) < reach) return true;
    return false;
}

void PaintTree(RgbImage& img, f32 x, f32 y, f32 r, u32 seed) {
    StrokeLine(img, {x, y + r * 0.5f}, {x, y + r * 1.5f}, 2, MapInk);
    // A disc 1.2 pixels larger under the crown leaves a ring of ink as its outline. The trunk is
    // drawn first, so the crown covers its upper end.
    FillEllipse(img, x, y, r + 1.2f, r + 1.2f, Solid(MapInk));
    FillEllipse(img, x, y, r, r, [&](f32 px, f32 py) {
        // 0.6 in the middle, rising towards the upper left and falling towards the lower right.
        const f32 lit = Clamp01(0.6f - (px - x + py - y) / (3 * r));
        return Mix({70, 104, 52}, {134, 164, 86}, lit) * (0.9f + 0.15f * ((Hash(seed, 1) & 1)));
    });
}

void PaintMountain(RgbImage& img, f32 x, f32 base, f32 w, f32 h) {
    // The peak stands a little right of the middle, which makes the lit left face the wider one.
    const Pt peak{x + w * 0.08f, base - h};
    FillPolygon(img, {{x - w / 2, base}, peak, {x + w / 2, base}}, [&](f32 px, f32) {
        return px < peak.x ? Rgb{200, 176, 132} : Rgb{150, 122, 88};
    });
    // Short hatches that start on the right slope and lean into the shaded face, seven from near
    // the peak to near the foot.
    for (f32 k = 0.15f; k < 0.95f; k += 0.12f) {
        const Pt a{peak.x + (x + w / 2 - peak.x) * k, peak.y + (base - peak.y) * k};
        StrokeLine(img, a, {a.x - w * 0.08f, a.y + h * 0.12f}, 1, MapInk, 0.7f);
    }
    FillPolygon(img, {peak, {peak.x - w * 0.13f, peak.y + h * 0.28f}, {peak.x - w * 0.02f, peak.y + h * 0.22f}, {peak.x + w * 0.1f, peak.y + h * 0.3f}},
                Solid({244, 240, 230}));
    // Last, so that the ink runs over the edges of the snow and of both faces.
    StrokePath(img, {{x - w / 2, base}, peak, {x + w / 2, base}}, 1.6f, MapInk);
}

void PaintTown(RgbImage& img, const Place& t, u32 index) {
    const Pt c = TownCentre(t);
    // Fields around it, then three houses and, for every fourth town, a keep.
    FillEllipse(img, c.x, c.y, 26, 15, [&](f32 x, f32 y) { return Mix({196, 190, 116}, {176, 170, 96}, std::fmod(x + y, 8.0f) < 4 ? 0 : 1.0f); }, 0.55f);
    const Pt houses[3] = {{c.x - 10, c.y + 2}, {c.x + 6, c.y - 3}, {c.x + 14, c.y + 6}};
    for (const Pt& h : houses) {
        // Wall, roof, outline, then door. The houses are listed so that the one nearest to the
        // viewer is painted last.
        FillRect(img, h.x - 5, h.y - 4, h.x + 5, h.y + 4, Solid({236, 224, 196}));
        FillPolygon(img, {{h.x - 7, h.y - 3}, {h.x, h.y - 10}, {h.x + 7, h.y - 3}}, Solid({176, 56, 36}));
        StrokePath(img, {{h.x - 5, h.y + 4}, {h.x - 5, h.y - 3}, {h.x - 7, h.y - 3}, {h.x, h.y - 10}, {h.x + 7, h.y - 3}, {h.x + 5, h.y - 3}, {h.x + 5, h.y + 4}, {h.x - 5, h.y + 4}},
                   1, MapInk);
        FillRect(img, h.x - 1, h.y, h.x + 1.5f, h.y + 4, Solid(MapInk));
    }
    // Picks the towns 3, 7, 11, 15 and 19.
    if (index % 4 == 3) {
        // A keep of grey stone with its battlements.
        const f32 kx = c.x + 2, ky = c.y - 6;
        std::vector<Pt> keep = {{kx - 6, ky + 5}, {kx - 6, ky - 16}};
        // Walks the top edge from left to right, each turn adding a merlon 2 pixels wide and a gap
        // of 2, so the 12-pixel keep gets three.
        for (f32 m = kx - 6; m < kx + 6; m += 4) {
            keep.push_back({m, ky - 19});
            keep.push_back({m + 2, ky - 19});
            keep.push_back({m + 2, ky - 16});
            keep.push_back({m + 4, ky - 16});
        }
        keep.push_back({kx + 6, ky + 5});
        FillPolygon(img, keep, [&](f32 x, f32) { return x < kx ? Rgb{200, 194, 180} : Rgb{156, 150, 140}; });
        // Added after the fill, because the stroke needs its first point again to close the
        // outline.
        keep.push_back(keep[0]);
        StrokePath(img, keep, 1, MapInk);
        FillRect(img, kx - 1.5f, ky - 10, kx + 1.5f, ky - 5, Solid(MapInk));
    }
}

void PaintCompass(RgbImage& img, f32 cx, f32 cy, f32 r) {
    FillEllipse(img, cx, cy, r * 0.62f, r * 0.62f, Solid({226, 206, 160}));
    StrokePath(img, [&] {
        std::vector<Pt> ring;
        // 49 points at 0.1309 radians: the last one comes after a full turn and closes the ring.
        for (s32 k = 0; k <= 48; k++) ring.push_back({cx + r * 0.62f * std::cos(k * 0.1309f), cy + r * 0.62f * std::sin(k * 0.1309f)});
        return ring;
    }(), 1.5f, MapInk);
    for (s32 k = 0; k < 8; k++) {
        // Eighths of a circle starting straight up, as y grows downwards. Odd points, the
        // diagonals, have little more than half the length.
        const f32 a = k * 0.785398f - 1.5708f, len = k % 2 ? r * 0.55f : r;
        const Pt tip{cx + len * std::cos(a), cy + len * std::sin(a)};
        // The two base corners lie at right angles to the point's direction. The halves are filled
        // in different tones, which makes each point look folded along its middle.
        const Pt l{cx + r * 0.14f * std::cos(a - 1.5708f), cy + r * 0.14f * std::sin(a - 1.5708f)};
        const Pt rr{cx + r * 0.14f * std::cos(a + 1.5708f), cy + r * 0.14f * std::sin(a + 1.5708f)};
        FillPolygon(img, {{cx, cy}, l, tip}, Solid(k % 2 ? Rgb{150, 120, 80} : Rgb{176, 44, 32}));
        FillPolygon(img, {{cx, cy}, tip, rr}, Solid(k % 2 ? Rgb{230, 214, 176} : Rgb{236, 220, 186}));
        StrokePath(img, {l, tip, rr}, 1, MapInk);
    }
    const Mask n = TextMask("N", 1.4f, 0);
    for (s32 y = 0; y < n.Height; y++)
        for (s32 x = 0; x < n.Width; x++)
            if (n.At(x, y)) img.Blend((s32)cx - n.Width / 2 + x, (s32)(cy - r - n.Height + 4) + y, MapInk, 1);
}

void PaintTitleRibbon(RgbImage& img, const std::string& text, f32 cx, f32 cy) {
    const Mask m = TextMask(text, 2.0f, 3);
    // Leaves 35 pixels on each side of the mask.
    const f32 w = m.Width + 70.0f, h = 40;
    const f32 x0 = cx - w / 2, x1 = cx + w / 2;
    // Ribbon ends folded back behind the middle.
    for (f32 side : {-1.0f, 1.0f}) {
        // One outline serves both tails, mirrored by side. They are painted before the band, which
        // covers their inner 8 pixels.
        const f32 ex = side < 0 ? x0 : x1;
        FillPolygon(img, {{ex - side * 8, cy - h / 2 + 8}, {ex + side * 34, cy - h / 2 + 8}, {ex + side * 22, cy + 4}, {ex + side * 34, cy + h / 2 + 8}, {ex - side * 8, cy + h / 2 + 8}},
                    Solid({196, 168, 118}));
        StrokePath(img, {{ex - side * 8, cy - h / 2 + 8}, {ex + side * 34, cy - h / 2 + 8}, {ex + side * 22, cy + 4}, {ex + side * 34, cy + h / 2 + 8}, {ex - side * 8, cy + h / 2 + 8}}, 1.2f, MapInk);
    }
    FillRect(img, x0, cy - h / 2, x1, cy + h / 2, [&](f32 x, f32 y) { return ParchmentAt(x, y, 131) * (1.02f - std::fabs(y - cy) / 80); });
    StrokePath(img, {{x0, cy - h / 2}, {x1, cy - h / 2}, {x1, cy + h / 2}, {x0, cy + h / 2}, {x0, cy - h / 2}}, 1.4f, MapInk);
    const GlyphStyle style{GlyphPen::Broad, 2.0f};
    // Centres the capitals, not the whole cell, on cy. At scale 2 they reach from row 6 to row 23,
    // so the mask starts 14.5 pixels above cy.
    const f32 top = cy - (GlyphCapTop(style) + GlyphBaseline(style)) / 2.0f;
    for (s32 y = 0; y < m.Height; y++)
        for (s32 x = 0; x < m.Width; x++)
            if (m.At(x, y)) img.Blend((s32)(cx - m.Width / 2.0f) + x, (s32)top + y, {150, 30, 24}, 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

RgbImage Hall() {
    RgbImage img = Image(1024, 768, {});
    // The wall fills the whole picture and is lit pixel by pixel; the calls below paint over it
    // and over one another.
    img.Each([](s32 x, s32 y, Rgb) { return Lit(Ashlar(x, y), HallLight((f32)x, (f32)y), 175); });
    PaintCeiling(img);
    PaintFloor(img);
    PaintTapestry(img);
    // After the tapestry, so that the glow also falls on the cloth's edges where it reaches them.
    for (const Torch& t : HallTorches) PaintTorch(img, t);
    PaintPlaque(img);
    return img;
}

// A crimson ribbon with folded ends and gilt edges, for the headline over it.
void PaintRibbon(RgbImage& img, f32 cx, f32 cy, f32 half, f32 h) {
    const Rgb cloth{128, 20, 26};
    // Both tails come first and in a darker cloth, so the band appears to lie in front of them.
    for (f32 side : {-1.0f, 1.0f}) {
        const f32 ex = cx + side * half;
        const std::vector<Pt> tail = {{ex - side * 10, cy - h / 2 + 10}, {ex + side * 46, cy - h / 2 + 10}, {ex + side * 30, cy + 8},
                                      {ex + side * 46, cy + h / 2 + 10}, {ex - side * 10, cy + h / 2 + 10}};
        FillPolygon(img, tail, Solid(cloth * 0.62f));
        std::vector<Pt> edge = tail;
        edge.push_back(tail[0]);
        StrokePath(img, edge, 1.5f, Gold(0.5f) * 0.8f);
    }
    FillRect(img, cx - half, cy - h / 2, cx + half, cy + h / 2, [&](f32, f32 y) {
        // Brightest along the middle at 1.1, down to 0.875 at the upper and lower edges. The noise
        // depends on y alone and gives level threads.
        return cloth * (1.1f - 0.45f * std::fabs(y - cy) / h) * (0.95f + 0.1f * Fbm(y * 0.3f, 0.5f, 241, 2));
    });
    for (f32 y : {cy - h / 2 + 3, cy + h / 2 - 3}) StrokeLine(img, {cx - half, y}, {cx + half, y}, 2, Gold(0.35f));
}

RgbImage DuskField() {
    RgbImage img = Image(1024, 768, {});
    PaintDuskLand(img);
    PaintLedger(img, 40, 186, 372, 470);
    // Has to follow the ledger, because the left tail reaches down to row 188 and would otherwise
    // be darkened by the ledger's soft margin.
    PaintRibbon(img, 512, 157, 130, 42);
    return img;
}

RgbImage CampaignMap() {
    RgbImage img = Image(1024, 768, {});
    img.Each([](s32 x, s32 y, Rgb) {
        Rgb c = ParchmentAt((f32)x, (f32)y, 111);
        // The sea beyond the eastern coast, hatched along the shore.
        const f32 edge = SeaEdge((f32)y);
        if (x > edge) {
            // The water deepens in tone over the first 60 pixels from the shore.
            c = Mix({150, 186, 190}, {112, 150, 164}, Clamp01((x - edge) / 60)) * (0.95f + 0.08f * Fbm(x * 0.05f, y * 0.05f, 121, 2));
            // Lines about a pixel wide at 0, 9, 18, 27 and 36 pixels from the coast, which repeat
            // its shape.
            if (std::fmod(x - edge, 9.0f) < 1.1f && x - edge < 40) c = c * 0.8f;
        } else if (x > edge - 5) {
            c = MapInk;
        }
        // Aged edges and the folds.
        const f32 burn = std::max(std::fabs(x / 512.0f - 1), std::fabs(y / 384.0f - 1));
        // The darkening begins at 82% of the way from the centre to an edge, about 92 pixels from
        // the left and right sides, and reaches 45% at the edge itself.
        c = c * (1 - 0.45f * std::pow(Clamp01((burn - 0.82f) / 0.18f), 2.0f));
        if (std::fabs(x - 512) < 1.5f || std::fabs(y - 384) < 1.5f) c = c * 0.92f;
        return c;
    });
    // The river from the northern hills down to the sea.
    const std::vector<Pt>& river = River();
    for (size_t i = 1; i < river.size(); i++) {
        const f32 w = 3 + i * 0.05f;
        // The whole course is laid in ink before any of it is laid in blue. Doing both for each
        // piece would draw the ink of one piece across the water of the one before.
        StrokeLine(img, river[i - 1], river[i], w + 2.4f, MapInk);
    }
    // Uses the same widths as the ink pass, 2.4 less, so 1.2 of ink remains on each bank. The
    // river grows from about 3 to 9.5 pixels.
    for (size_t i = 1; i < river.size(); i++) StrokeLine(img, river[i - 1], river[i], 3 + i * 0.05f, {120, 162, 178});
    // Hills and mountains in the north, forests wherever there is room.
    for (s32 k = 0; k < 26; k++) {
        const f32 x = 190 + (f32)(Hash((u32)k, 141) % 340), base = 70 + (f32)(Hash((u32)k, 143) % 120);
        // A spot that is taken is given up and not moved, so up to 26 mountains appear. The tests
        // measure from a point above the foot, closer to the mountain's body.
        if (NearTown(x, base - 20, 48) || NearRoad(x, base - 15, 26) || NearRiver(x, base - 15, 26)) continue;
        const f32 w = 34 + (f32)(Hash((u32)k, 147) % 26);
        PaintMountain(img, x, base, w, w * 0.75f);
    }
    for (s32 k = 0; k < 700; k++) {
        // Candidates lie at x from 30 to 959 and y from 30 to 729; the tests below thin them out.
        const f32 x = 30 + (f32)(Hash((u32)k, 151) % 930), y = 30 + (f32)(Hash((u32)k, 157) % 700);
        // Woods gather where a slow noise is high.
        if (Fbm(x * 0.006f, y * 0.006f, 163, 3) < 0.52f) continue;
        // Crowns reach up to 6.5 pixels with their ink left aside, so these distances keep them
        // off the road and out of the water.
        if (x > SeaEdge(y) - 14 || NearTown(x, y, 40) || NearRoad(x, y, 13) || NearRiver(x, y, 12)) continue;
        if (x > 360 && x < 640 && y > 700) continue;  // the title
        if (x > 170 && x < 540 && y < 200) continue;   // the mountains
        PaintTree(img, x, y, 4.5f + (Hash((u32)k, 167) % 3), (u32)k);
    }
    // Roads under the route dots, then the towns at the flags.
    for (const std::vector<Pt>& path : RoadPaths()) StrokePath(img, path, 5, MapInk * 0.9f, 0.9f);
    // A second pass over all the roads at once. The light middle covers the dark rims where roads
    // meet, so junctions look open.
    for (const std::vector<Pt>& path : RoadPaths()) StrokePath(img, path, 3, {186, 146, 96});
    // After the roads, whose joined ends run to the town centres and have to vanish under the
    // houses.
    for (u32 t = 0; t < 20; t++) PaintTown(img, Towns[t], t);
    PaintCompass(img, 66, 612, 44);
    PaintTitleRibbon(img, "OSTVALE", 512, 736);
    // A double rule around the whole map.
    for (f32 inset : {7.0f, 13.0f})
        StrokePath(img, {{inset, inset}, {1024 - inset, inset}, {1024 - inset, 768 - inset}, {inset, 768 - inset}, {inset, inset}}, inset < 10 ? 2.4f : 1.2f, MapInk);
    return img;
}

RgbImage Logo() {
    RgbImage title = GiltText("OSTVALE", 8.0f, 10, 3, 5);
    // Only the rows between the accents' room and the descenders' are used.
    const GlyphStyle style{GlyphPen::Broad, 8.0f};
    // At scale 8 the capitals start at row 24 and the base line is row 92, so rows 18 to 105 are
    // taken, 88 in all. The few extra rows leave room for outline and shadow.
    const s32 top = GlyphCapTop(style) - 6, bottom = GlyphBaseline(style) + 14;
    // 20 pixels are added at each side, matching the 20 in the blend below. The height is 96 for
    // the shield, 88 for the title and 40 for the flourish, 224 in all.
    const s32 width = title.Width + 40, height = 96 + (bottom - top) + 40;
    RgbImage img(width, height);
    // A shield with crossed swords above the title.
    const f32 sx = width / 2.0f, sy = 8;
    for (f32 side : {-1.0f, 1.0f}) {
        // Each line is drawn twice, wide and dark, then narrow and bright, which leaves an
        // outline. The swords come before the shield, so it hides their crossing.
        StrokeLine(img, {sx - side * 52, sy + 6}, {sx + side * 44, sy + 84}, 6, {40, 30, 26});
        StrokeLine(img, {sx - side * 52, sy + 6}, {sx + side * 44, sy + 84}, 3.4f, {214, 220, 230});
        StrokeLine(img, {sx + side * 26, sy + 52}, {sx + side * 46, sy + 34}, 5, {40, 30, 26});
        StrokeLine(img, {sx + side * 26, sy + 52}, {sx + side * 46, sy + 34}, 3, Gold(0.4f));
    }
    const std::vector<Pt> shield = {{sx - 34, sy + 4}, {sx + 34, sy + 4}, {sx + 34, sy + 40}, {sx + 20, sy + 70}, {sx, sy + 84}, {sx - 20, sy + 70}, {sx - 34, sy + 40}};
    FillPolygon(img, shield, Solid({34, 22, 14}));
    std::vector<Pt> inner;
    // The shield drawn in by 14% about a point at its middle, so the dark shape under it shows as
    // a rim.
    for (const Pt& p : shield) inner.push_back({sx + (p.x - sx) * 0.86f, sy + 42 + (p.y - sy - 42) * 0.86f});
    FillPolygon(img, inner, [&](f32 x, f32 y) {
        const bool left = x < sx, upper = y < sy + 40;
        // Equal answers mean upper left or lower right, which are red; the other two quarters are
        // blue.
        const Rgb field = left == upper ? Rgb{176, 28, 34} : Rgb{36, 56, 150};
        return field * (1.1f - (y - sy) / 160) * (0.95f + 0.1f * Fbm(x * 0.2f, y * 0.2f, 171, 2));
    });
    StrokePath(img, [&] {
        std::vector<Pt> ring = inner;
        ring.push_back(inner[0]);
        return ring;
    }(), 3, Gold(0.35f));
    FillEllipse(img, sx, sy + 40, 9, 9, [&](f32, f32 y) { return Gold((y - sy - 31) / 18); });
    // The title, then a gilt flourish under it.
    for (s32 y = top; y < bottom && y < title.Height; y++)
        for (s32 x = 0; x < title.Width; x++) img.Blend(20 + x, 96 + y - top, title.At(x, y), title.AlphaAt(x, y));
    // 16 pixels under the title: 96 + 88 + 16 = 200.
    const f32 ly = (f32)(96 + bottom - top + 16);
    StrokeLine(img, {60, ly}, {(f32)width - 60, ly}, 5, {34, 18, 8});
    StrokeLine(img, {60, ly}, {(f32)width - 60, ly}, 2.5f, Gold(0.3f));
    FillPolygon(img, {{sx, ly - 12}, {sx + 14, ly}, {sx, ly + 12}, {sx - 14, ly}}, Solid({34, 18, 8}));
    FillPolygon(img, {{sx, ly - 9}, {sx + 10, ly}, {sx, ly + 9}, {sx - 10, ly}}, [&](f32, f32 y) { return Gold((y - ly + 9) / 18); });
    // side times this distance gives x = 60 and x = width - 60, the two ends of the line.
    for (f32 side : {-1.0f, 1.0f}) FillEllipse(img, sx + side * (width / 2.0f - 60), ly, 5, 5, [&](f32, f32 y) { return Gold((y - ly + 5) / 10); });
    return img;
}

RgbImage Banner(bool left) {
    const s32 w = 190, h = 306;
    RgbImage img(w, h);
    const Rgb cloth = left ? Rgb{172, 30, 34} : Rgb{34, 56, 150};
    // The cloth's lower edge is notched: its side points hang to 300 while the middle stops at
    // 258.
    const f32 x0 = 18, x1 = 172, top = 16, tail = 258, bottom = 300;
    const std::vector<Pt> shape = {{x0, top}, {x1, top}, {x1, bottom}, {(x0 + x1) / 2, tail}, {x0, bottom}};
    FillPolygon(img, shape, [&](f32 x, f32 y) {
        const f32 fold = 0.74f + 0.26f * std::cos((x - x0) * 0.085f + 0.8f);
        Rgb c = cloth * fold * (1.08f - (y - top) / 700) * (0.94f + 0.1f * Fbm(x * 0.25f, y * 0.25f, left ? 181u : 183u, 2));
        // A gold border a little inside the edges.
        const f32 edge = std::min({x - x0, x1 - x, y - top});
        // 0 on the middle line and 1 at the cloth's sides.
        const f32 v = std::fabs((x - (x0 + x1) / 2) / ((x1 - x0) / 2));
        // How far the pixel lies above the notched edge, which slopes from 258 in the middle to
        // 300 at the sides. The border can thus follow the notch, which the plain edge distance
        // leaves out.
        const f32 tailEdge = (bottom - (bottom - tail) * (1 - v)) - y;
        if ((edge > 7 && edge < 11) || (tailEdge > 7 && tailEdge < 11 && y > tail - 40)) c = Gold(0.35f) * fold;
        return c;
    });
    // The charge: a tower on the left banner, a cross on the right one.
    const f32 cx = (x0 + x1) / 2, cy = 130;
    auto gold = [&](f32, f32 y) { return Gold((y - cy + 60) / 130) * (0.8f + 0.2f * std::cos((cy - y) * 0.02f)); };
    if (left) {
        FillRect(img, cx - 26, cy - 34, cx + 26, cy + 52, gold);
        for (f32 m = cx - 26; m < cx + 26; m += 14) FillRect(img, m, cy - 48, m + 9, cy - 34, gold);
        // Door and windows are painted in darkened cloth over the gold and so look like openings.
        FillPolygon(img, {{cx - 10, cy + 52}, {cx - 10, cy + 24}, {cx, cy + 14}, {cx + 10, cy + 24}, {cx + 10, cy + 52}}, Solid(cloth * 0.5f));
        FillRect(img, cx - 16, cy - 14, cx - 8, cy, Solid(cloth * 0.5f));
        FillRect(img, cx + 8, cy - 14, cx + 16, cy, Solid(cloth * 0.5f));
    } else {
        FillRect(img, cx - 10, cy - 56, cx + 10, cy + 56, gold);
        FillRect(img, cx - 50, cy - 10, cx + 50, cy + 10, gold);
        for (Pt end : {Pt{cx, cy - 56}, Pt{cx, cy + 56}, Pt{cx - 50, cy}, Pt{cx + 50, cy}}) FillEllipse(img, end.x, end.y, 14, 14, gold);
    }
    // The outline goes round the cloth before the pole and cords are added to the result, so these
    // get none.
    RgbImage outlined = Outlined(img, {30, 16, 10}, 1);
    // The pole with its finials, the cord and tassels.
    FillRect(outlined, 4, 6, w - 4, 16, [&](f32, f32 y) { return Mix({150, 100, 56}, {60, 36, 20}, (y - 6) / 10); });
    for (f32 fx : {6.0f, w - 6.0f}) FillEllipse(outlined, fx, 11, 7, 7, [&](f32, f32 y) { return Gold((y - 4) / 14); });
    for (f32 fx : {x0 + 2, x1 - 2}) {
        StrokeLine(outlined, {fx, 16}, {fx, 60}, 2, Gold(0.5f));
        FillEllipse(outlined, fx, 66, 4, 8, [&](f32, f32 y) { return Gold((y - 58) / 16); });
    }
    return outlined;
}

RgbImage Oak() {
    RgbImage img = Image(256, 64, {});
    img.Each([](s32 x, s32 y, Rgb) {
        const s32 plank = y / 32;
        // Each plank samples the grain at a distant place, 300 along and 40 across, so the streaks
        // do not run on from one plank into the next.
        Rgb c = WoodGrain((f32)x + plank * 300, (f32)(y % 32) + plank * 40, {52, 32, 19}, 191);
        if (y % 32 == 0) c = c * 0.55f;
        // Shades each plank from 1.08 at its top to about 0.82 at its last row, which makes it
        // look rounded.
        return c * (1.08f - (y % 32) / 120.0f);
    });
    return img;
}

RgbImage Iron() {
    RgbImage img = Image(256, 64, {});
    img.Each([](s32 x, s32 y, Rgb) {
        // The noise changes slowly along x and fast along y, which draws it out into brush marks.
        // The dents use one rate for both and come out as spots.
        const f32 brush = Fbm(x * 0.02f, y * 0.9f, 201, 3);
        const f32 dents = Fbm(x * 0.09f, y * 0.09f, 203, 3);
        return Rgb{44, 47, 56} * (0.72f + 0.3f * brush + 0.22f * (dents - 0.5f)) * (1.1f - y / 300.0f);
    });
    return img;
}

RgbImage Parchment() {
    RgbImage img = Image(256, 64, {});
    // Sampling at three times the distance makes the stains a third of the map's size, so that
    // they show on this small tile.
    img.Each([](s32 x, s32 y, Rgb) { return ParchmentAt((f32)x * 3, (f32)y * 3, 211); });
    return img;
}

RgbImage Paper() {
    const s32 w = 360, h = 400;
    RgbImage img(w, h);
    // The sheet between two rolled ends, its long edges a little ragged, wide enough for the
    // briefing's text and its start button.
    for (s32 y = 20; y < h - 6; y++)
        for (s32 x = 0; x < w; x++) {
            // The margin depends on the row, and the two sides use different seeds, so the left
            // and right edges are not mirror images.
            const f32 ragged = 2 + 4 * Fbm(0.5f, y * 0.08f, x < w / 2 ? 221u : 223u, 3);
            if (x < ragged || x > w - ragged) continue;
            // The nearer edge's distance in units of 30 pixels; the sheet darkens within that
            // strip.
            const f32 edge = std::min({x - ragged, w - ragged - x}) / 30;
            Rgb c = ParchmentAt((f32)x * 1.6f, (f32)y * 1.6f, 225) * (0.78f + 0.22f * Clamp01(edge));
            img.Blend(x, y, c, 1);
        }
    // A full roll at the top, the sheet's curled lower edge at the bottom, their round ends
    // inside the picture.
    for (const auto& [cy, r] : {std::pair{17.0f, 14.0f}, std::pair{(f32)h - 5, 3.5f}}) {
        // The round ends are 0.36 r wide to each side, so this inset keeps them one pixel inside
        // the picture. The rolls cover rows 3 to 31 and about 391 to 399, which hides the sheet's
        // plain ends at rows 20 and 393.
        const f32 end = r * 0.36f + 1, left = end, right = (f32)w - end;
        // The bindings are captured by name with an initialiser, as C++17 does not let a lambda
        // capture structured bindings directly.
        FillRect(img, left, cy - r, right, cy + r, [&, cy = cy, r = r](f32 x, f32 y) {
            const f32 t = (y - cy) / r;
            // Brightest along the roll's middle and falling off both ways; the last term darkens
            // the lower half further.
            return ParchmentAt(x * 1.6f, y * 4, 227) * (0.62f + 0.45f * std::cos(t * 1.4f) - (t > 0 ? 0.15f * t : 0));
        });
        for (f32 ex : {left, right})
            FillEllipse(img, ex, cy, r * 0.36f, r, [&, cy = cy, r = r](f32, f32 y) { return Rgb{170, 140, 96} * (0.8f + 0.3f * std::cos((y - cy) / r)); });
        StrokePath(img, {{left, cy - r}, {right, cy - r}}, 1, MapInk, 0.6f);
        StrokePath(img, {{left, cy + r}, {right, cy + r}}, 1, MapInk, 0.6f);
    }
    // A flourish over the text, and a red-ruled place for the start button.
    StrokeLine(img, {70, 46}, {290, 46}, 1.6f, MapInk);
    FillPolygon(img, {{180, 38}, {190, 46}, {180, 54}, {170, 46}}, Solid({150, 30, 24}));
    for (f32 side : {-1.0f, 1.0f}) FillEllipse(img, 180 + side * 114, 46, 3, 3, Solid(MapInk));
    // A lighter field of 94 x 34 pixels, painted over the sheet's shading so that the button's
    // place looks even.
    FillRect(img, 258, 357, 352, 391, [](f32 x, f32 y) { return ParchmentAt(x, y, 229) * 1.06f; });
    for (f32 inset : {0.0f, 3.0f})
        StrokePath(img, {{258 + inset, 357 + inset}, {352 - inset, 357 + inset}, {352 - inset, 391 - inset}, {258 + inset, 391 - inset}, {258 + inset, 357 + inset}},
                   inset ? 0.9f : 1.5f, {150, 30, 24});
    return img;
}

RgbImage Flag(bool reached) {
    RgbImage img(30, 30);
    // The cloth waves from the pole's top; a reached town flies red with a gold cross.
    const Rgb cloth = reached ? Rgb{190, 34, 30} : Rgb{206, 206, 200};
    FillPolygon(img, {{6, 3}, {26, 4}, {22, 9.5f}, {27, 15}, {6, 16}}, [&](f32 x, f32 y) {
        Rgb c = cloth * (0.82f + 0.2f * std::sin(x * 0.7f));
        // The cross has its centre at (13, 9.5), nearer to the pole, and its arm stops before x =
        // 22, where the cloth's edge is cut in.
        if (reached && (std::fabs(x - 13) < 1.6f || std::fabs(y - 9.5f) < 1.4f) && x < 22) c = Gold(0.3f);
        return c;
    });
    RgbImage out = Outlined(img, {30, 18, 12}, 1);
    // Drawn on the outlined picture, so the pole covers the cloth's left outline and gets none of
    // its own.
    StrokeLine(out, {4.5f, 2}, {4.5f, 29}, 2.2f, {70, 44, 24});
    FillEllipse(out, 4.5f, 2, 2, 2, Solid(Gold(0.3f)));
    return out;
}

RgbImage RouteDot() {
    RgbImage img(12, 12);
    // The dark disc is 1.3 pixels larger and stays visible as a rim.
    FillEllipse(img, 6, 6, 4.5f, 4.5f, Solid({96, 14, 10}));
    FillEllipse(img, 6, 6, 3.2f, 3.2f, [](f32 x, f32 y) { return Mix({230, 70, 50}, {160, 24, 18}, Clamp01((x + y - 6) / 10)); });
    return img;
}

Pointer Gauntlet() {
    // An armoured hand drawn upright about (0, 0), its index finger up and the other fingers
    // closed in a fist, then turned to point up and to the left.
    RgbImage img(40, 40);
    const f32 angle = -0.5f, ca = std::cos(angle), sa = std::sin(angle);
    const Pt origin{21, 23};
    // Turns a point of the upright hand by angle and moves it to origin. With y growing downwards
    // a negative angle leans the finger to the left.
    auto turn = [&](Pt p) { return Pt{origin.x + p.x * ca - p.y * sa, origin.y + p.x * sa + p.y * ca}; };
    auto poly = [&](std::vector<Pt> pts) {
        for (Pt& p : pts) p = turn(p);
        return pts;
    };
    auto steel = [&](f32 x, f32 y) {
        // Uses the picture's coordinates, not the hand's, so light comes from the upper left
        // however the hand is turned.
        const f32 lit = Clamp01(0.6f - ((x - origin.x) + (y - origin.y)) / 30);
        return Mix({74, 80, 96}, {240, 244, 250}, lit);
    };
    auto capsule = [&](Pt a, Pt b, f32 r) {
        const Pt ta = turn(a), tb = turn(b);
        // A row of overlapping discs, a twentieth of the length apart. For the 14-unit finger that
        // is 0.7 pixels, so the sides come out smooth.
        for (f32 t = 0; t <= 1.0f; t += 0.05f) FillEllipse(img, ta.x + (tb.x - ta.x) * t, ta.y + (tb.y - ta.y) * t, r, r, steel);
    };
    FillPolygon(img, poly({{-6, 9}, {11.5f, 9}, {13, 17}, {-8, 17}}), [&](f32 x, f32 y) { return Gold(0.25f + ((x - origin.x) + (y - origin.y)) / 44); });
    FillPolygon(img, poly({{-5.5f, 0}, {11, 0}, {11, 9}, {-5.5f, 9}}), steel);
    const Pt fist = turn({4, 0});
    FillEllipse(img, fist.x, fist.y, 7.5f, 6, steel);
    capsule({-5, 5}, {-2.5f, -2}, 2.6f);
    capsule({0, -17}, {0, -3}, 2.8f);
    // Grooves between the closed fingers; the next line adds the joints of the raised one. Both
    // lie over the steel and have to follow it.
    for (f32 x : {2.5f, 5.5f, 8.5f}) StrokeLine(img, turn({x, -5.5f}), turn({x, -2}), 0.9f, {46, 50, 62});
    for (f32 y : {-12.0f, -7.5f}) StrokeLine(img, turn({-2.6f, y}), turn({2.6f, y}), 0.9f, {46, 50, 62});
    StrokeLine(img, turn({-6, 9}), turn({11.5f, 9}), 1.2f, {96, 60, 20});
    RgbImage out = Outlined(img, {16, 12, 12}, 1);
    // The finger's disc ends at 17 + 2.8 = 19.8 above the origin and the outline adds a little,
    // hence 20.5. Turned, this becomes about (11.2, 5.0), returned as (11, 5); a new angle moves
    // it by itself.
    const Pt tip = turn({0, -20.5f});
    return {out, (s32)std::lround(tip.x), (s32)std::lround(tip.y)};
}

Pointer Sword() {
    RgbImage img(34, 34);
    // The blade's tip is at the upper left, next to the point (1, 1) that is returned. The guard
    // and then the grip are painted over its lower end.
    StrokeLine(img, {3, 3}, {21, 21}, 3.6f, {200, 208, 222});
    StrokeLine(img, {3.6f, 2.6f}, {20, 19}, 1, {250, 252, 255});
    StrokeLine(img, {15, 27}, {27, 15}, 3.2f, Gold(0.4f));
    StrokeLine(img, {21, 21}, {27, 27}, 3, {110, 64, 32});
    FillEllipse(img, 28.5f, 28.5f, 3, 3, [](f32, f32 y) { return Gold((y - 25) / 7); });
    RgbImage out = Outlined(img, {18, 12, 10}, 1);
    return {out, 1, 1};
}

Pointer Quill() {
    RgbImage img(34, 34);
    // A long feather along a slightly bent shaft, wider on its outer side, then the inked nib.
    auto shaft = [](f32 t) { return Pt{2 + 29 * t + 2.5f * std::sin(t * 3.1f), 2 + 29 * t - 2.5f * std::sin(t * 3.1f)}; };
    std::vector<Pt> vane;
    // Goes out along one side of the shaft; the second loop comes back along the other, so the
    // points form one closed outline.
    for (f32 t = 0.2f; t <= 1.0f; t += 0.05f) {
        const Pt p = shaft(t);
        // 3.1 is nearly pi, so the width swells and shrinks again once between t = 0.2 and 1. The
        // 5.5 here against 3.0 on the way back makes this side the wider one.
        const f32 width = 5.5f * std::sin((t - 0.2f) / 0.8f * 3.1f) + 1;
        vane.push_back({p.x + width * 0.8f, p.y - width * 0.8f});
    }
    for (f32 t = 1.0f; t >= 0.2f; t -= 0.05f) {
        const Pt p = shaft(t);
        const f32 width = 3.0f * std::sin((t - 0.2f) / 0.8f * 3.1f) + 0.5f;
        vane.push_back({p.x - width * 0.8f, p.y + width * 0.8f});
    }
    FillPolygon(img, vane, [](f32 x, f32 y) {
        const f32 barb = 0.84f + 0.16f * std::sin((x + y) * 1.9f);
        return Rgb{250, 246, 236} * barb * (1.04f - (x + y) / 260);
    });
    for (f32 t = 0.05f; t < 1.0f; t += 0.05f) StrokeLine(img, shaft(t), shaft(t + 0.05f), 1.1f, {150, 134, 110});
    // From the picture's corner to just short of where the vane starts, so the dark nib stays
    // clear of the feather.
    StrokeLine(img, {1.5f, 1.5f}, shaft(0.17f), 2.1f, {32, 22, 18});
    RgbImage out = Outlined(img, {40, 30, 26}, 1);
    return {out, 1, 1};
}

}  // namespace FrontArt
