/*
 * Paints indexed-colour pictures for a given moment: a landscape with an optional castle and
 * title, and three animated cards showing a candle shield, a ribbon and a weather vane. A painter
 * first loads its palette ranges through Ramp, then writes palette indexes from back to front, so
 * later shapes cover earlier ones. The cards load their own colours into some shared ranges, so a
 * canvas carries the palette of the picture painted last. Movement comes from the time argument
 * and scatter from Hash, with no state kept between calls. DrawTitle needs the gold and ink
 * entries set beforehand.
 */
#include "tools/ostvale-data/scene-painter.h"

#include <algorithm>
#include <cmath>

namespace {

// Palette layout shared by the pictures.
constexpr s32 SKY = 1, SKY_N = 48;  // sky from the top down to the horizon
// The ranges lie end to end: SKY fills 1 to 48, so SUN starts at 49. Lengthening one means moving
// those after it, or its ramp overwrites its neighbour's first shades.
constexpr s32 SUN = 49, SUN_N = 8;  // sun or moon, bright core first
constexpr s32 FAR = 57, FAR_N = 16;  // distant hills in haze
constexpr s32 MID = 73, MID_N = 16;  // nearer hills
// Four crops times eight shades take 32 entries, 89 to 120, which is why HEDGE starts at 121. A
// crop's shades start at FIELD + kind * FIELD_N.
constexpr s32 FIELD = 89, FIELD_N = 8;  // four crops of eight shades each
constexpr s32 HEDGE = 121, HEDGE_N = 8;  // hedges, trees, dark ground
constexpr s32 STONE = 129, STONE_N = 16;  // castle stone, light to dark
constexpr s32 ROOF = 145, ROOF_N = 8;  // slate roofs
constexpr s32 BANNER = 153, BANNER_N = 8;  // banner cloth
constexpr s32 CHARGE = 161;  // the gold charge on the banners
constexpr s32 WINDOW = 165;  // lit windows
constexpr s32 SMOKE = 169, SMOKE_N = 8;
constexpr s32 STAR = 177;
constexpr s32 BIRD = 181;
constexpr s32 BACK = 185, BACK_N = 32;  // emblem backgrounds
// Seven entries, not eight: 217 to 223 ends just below GOLD at 224.
constexpr s32 EMBLEM = 217, EMBLEM_N = 7;  // the emblem's own colours
constexpr s32 GOLD = 224, GOLD_N = 16;  // title letters, bright first
// Four entries are loaded from here; the outline uses INK and the drop shadow INK + 1.
constexpr s32 INK = 240;  // their outline
constexpr s32 WHITE = 255;

// Doubles as a point: polygons and glyph strokes keep x in r and y in g, and leave b at 0. The
// channels are floats so that mixing and tinting round just once, in SetColour.
struct Rgb {
    f32 r, g, b;
};

// t = 0 gives a and t = 1 gives b. Values outside that range extrapolate, and SetColour's clamp
// catches any overshoot.
Rgb Mix(Rgb a, Rgb b, f32 t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, Rgb light) { return {a.r * light.r / 255.0f, a.g * light.g / 255.0f, a.b * light.b / 255.0f}; }

// An entry is three consecutive bytes, red first, so entry i starts at byte i * 3.
void SetColour(Canvas& c, s32 i, Rgb v) {
    c.Palette[i * 3] = (u8)std::clamp((s32)std::lround(v.r), 0, 255);
    c.Palette[i * 3 + 1] = (u8)std::clamp((s32)std::lround(v.g), 0, 255);
    c.Palette[i * 3 + 2] = (u8)std::clamp((s32)std::lround(v.b), 0, 255);
}

// n entries from first, running through the given colours at even steps.
void Ramp(Canvas& c, s32 first, s32 n, std::initializer_list<Rgb> stops) {
    // At least two stops are needed, since s.size() - 2 is unsigned and would wrap with one.
    const std::vector<Rgb> s(stops);
    for (s32 i = 0; i < n; ++i) {
        const f32 t = n > 1 ? (f32)i / (n - 1) * (s.size() - 1) : 0.0f;
        // The cap lets the last entry land exactly on the last stop. With 48 entries and 3 stops,
        // i = 47 gives t = 2; k is held at 1, the fraction becomes 1, and the result is the third
        // colour rather than a read past the end.
        const size_t k = std::min((size_t)t, s.size() - 2);
        SetColour(c, first + i, Mix(s[k], s[k + 1], t - k));
    }
}

// Mixes two numbers into a repeatable pseudo-random value. Stars, crops, copses and broken walls
// take their places from it, so they stay put from frame to frame as long as the arguments do not
// include the time.
u32 Hash(u32 a, u32 b) {
    u32 h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

// Pixels at or right of clip_x are left alone, which is how titles are revealed from left to
// right; the default is too large to cut anything.
void FillCircle(Canvas& c, f32 cx, f32 cy, f32 r, u8 colour, f32 clip_x = 1e9f) {
    for (s32 y = (s32)std::floor(cy - r); y <= (s32)std::ceil(cy + r); ++y)
        for (s32 x = (s32)std::floor(cx - r); x <= (s32)std::ceil(cx + r); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && x < clip_x) c.Plot(x, y, colour);
}

// The right and bottom edges are exclusive, so rectangles that share an edge do not overlap, and
// one with x1 <= x0 draws nothing.
void FillRect(Canvas& c, s32 x0, s32 y0, s32 x1, s32 y1, u8 colour) {
    for (s32 y = y0; y < y1; ++y)
        for (s32 x = x0; x < x1; ++x) c.Plot(x, y, colour);
}

// Even-odd scanline fill; colour_at gives the colour of each covered pixel.
template <class F>
void FillPolygon(Canvas& c, const std::vector<Rgb>& p, F colour_at) {
    f32 top = 1e9f, bottom = -1e9f;
    for (const Rgb& v : p) top = std::min(top, v.g), bottom = std::max(bottom, v.g);
    for (s32 y = std::max(0, (s32)top); y <= std::min(c.Height - 1, (s32)bottom); ++y) {
        std::vector<f32> xs;
        // Rows are sampled through their pixel centres.
        const f32 fy = y + 0.5f;
        for (size_t i = 0; i < p.size(); ++i) {
            const Rgb& a = p[i];
            const Rgb& b = p[(i + 1) % p.size()];
            // The half-open test counts a vertex shared by two edges once and skips horizontal
            // edges, so the division never meets a zero height. A closed outline therefore gives
            // an even number of crossings, which the pairing below relies on.
            if ((a.g <= fy) != (b.g <= fy)) xs.push_back(a.r + (fy - a.g) / (b.g - a.g) * (b.r - a.r));
        }
        std::sort(xs.begin(), xs.end());
        // Crossings are taken in pairs, and a pixel is covered when its centre lies between them.
        // A span from 2.0 to 5.0 runs from ceil(1.5) = 2 up to but not including ceil(4.5) = 5, so
        // pixels 2, 3 and 4 are filled.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (s32 x = (s32)std::ceil(xs[i] - 0.5f); x < (s32)std::ceil(xs[i + 1] - 0.5f); ++x)
                if (x >= 0 && x < c.Width) c.Plot(x, y, colour_at(x, y));
    }
}

void Stroke(Canvas& c, f32 x0, f32 y0, f32 x1, f32 y1, f32 r, u8 colour) {
    // Two dabs per pixel of length leave no gaps in the line. The minimum of 1 keeps t from
    // becoming 0 / 0 when both ends coincide, and a single dot is drawn.
    const s32 steps = std::max(1, (s32)(std::hypot(x1 - x0, y1 - y0) * 2));
    for (s32 i = 0; i <= steps; ++i) {
        const f32 t = (f32)i / steps;
        FillCircle(c, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, colour);
    }
}

// Letters as pen strokes on a grid four units wide and six high; '|' lifts the pen.
const char* Glyph(char ch) {
    // Points are written "x,y" with one digit each and y growing downwards, which GlyphStrokes
    // depends on when it steps three characters at a time. Characters other than capital A to Z
    // give an empty string: InkText draws nothing for them but still moves on by a full letter
    // width.
    switch (ch) {
    case 'A': return "0,6 2,0 4,6|1,4 3,4";
    case 'B': return "0,0 0,6 3,6 4,5 4,4 3,3 0,3|0,0 3,0 4,1 4,2 3,3";
    case 'C': return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5";
    case 'D': return "0,0 0,6 2,6 4,4 4,2 2,0 0,0";
    case 'E': return "4,0 0,0 0,6 4,6|0,3 3,3";
    case 'F': return "4,0 0,0 0,6|0,3 3,3";
    case 'G': return "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3";
    case 'H': return "0,0 0,6|4,0 4,6|0,3 4,3";
    case 'I': return "0,0 0,6";
    case 'J': return "4,0 4,5 3,6 1,6 0,5";
    case 'K': return "0,0 0,6|4,0 0,4|1,3 4,6";
    case 'L': return "0,0 0,6 4,6";
    case 'M': return "0,6 0,0 2,3 4,0 4,6";
    case 'N': return "0,6 0,0 4,6 4,0";
    case 'O': return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0";
    case 'P': return "0,6 0,0 3,0 4,1 4,2 3,3 0,3";
    case 'Q': return "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0|2,4 4,6";
    case 'R': return "0,6 0,0 3,0 4,1 4,2 3,3 0,3|2,3 4,6";
    case 'S': return "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5";
    case 'T': return "0,0 4,0|2,0 2,6";
    case 'U': return "0,0 0,5 1,6 3,6 4,5 4,0";
    case 'V': return "0,0 2,6 4,0";
    case 'W': return "0,0 1,6 2,3 3,6 4,0";
    case 'X': return "0,0 4,6|4,0 0,6";
    case 'Y': return "0,0 2,3 4,0|2,3 2,6";
    case 'Z': return "0,0 4,0 0,6 4,6";
    default: return "";
    }
}

std::vector<std::vector<Rgb>> GlyphStrokes(char ch) {
    // Starts with one empty stroke so that back() is valid for the first point; an empty glyph
    // returns just that stroke.
    std::vector<std::vector<Rgb>> strokes(1);
    const char* s = Glyph(ch);
    while (*s) {
        if (*s == '|') {
            strokes.emplace_back();
            ++s;
            continue;
        }
        if (*s == ' ') {
            ++s;
            continue;
        }
        // A point is a digit, a comma and a digit, so y sits at s[2] and the next separator at
        // s[3].
        const f32 x = (f32)(s[0] - '0');
        const f32 y = (f32)(s[2] - '0');
        strokes.back().push_back({x, y, 0});
        s += 3;
    }
    return strokes;
}

// Draws the text's strokes with one pen; serifs at the stroke ends on the top and base lines.
void InkText(Canvas& c, const std::string& text, f32 x, f32 y, f32 unit, f32 pen, u8 colour, f32 clip, bool gold) {
    for (char ch : text) {
        for (const std::vector<Rgb>& stroke : GlyphStrokes(ch)) {
            for (size_t i = 0; i < stroke.size(); ++i) {
                const f32 px = x + stroke[i].r * unit, py = y + stroke[i].g * unit;
                const bool end = i == 0 || i + 1 == stroke.size();
                // A serif goes on a stroke's first or last point when it lies on the top line (0)
                // or base line (6). Ends in mid-letter, such as the crossbar of A at height 4,
                // stay plain.
                if (end && (stroke[i].g == 0 || stroke[i].g == 6) && stroke.size() > 1) {
                    const f32 w = unit * 0.55f;
                    // The gold serifs take fixed shades near the two ends of the ramp, close to
                    // what the vertical shading gives at those heights.
                    const u8 serif = gold ? (u8)(stroke[i].g == 0 ? GOLD + 2 : GOLD + GOLD_N - 3) : colour;
                    for (f32 sx = px - w; sx <= px + w; sx += 0.5f) FillCircle(c, sx, py, pen * 0.7f, serif, clip);
                }
                // The first point has no predecessor to draw a line from; it was needed above for
                // its serif.
                if (i == 0) continue;
                const f32 qx = x + stroke[i - 1].r * unit, qy = y + stroke[i - 1].g * unit;
                const s32 steps = std::max(1, (s32)(std::hypot(px - qx, py - qy) * 2));
                for (s32 k = 0; k <= steps; ++k) {
                    const f32 sx = qx + (px - qx) * k / steps, sy = qy + (py - qy) * k / steps;
                    if (!gold) {
                        FillCircle(c, sx, sy, pen, colour, clip);
                        continue;
                    }
                    // Gold shaded from bright at the top to deep at the base.
                    for (s32 yy = (s32)(sy - pen); yy <= (s32)(sy + pen); ++yy)
                        for (s32 xx = (s32)(sx - pen); xx <= (s32)(sx + pen); ++xx)
                            if ((xx - sx) * (xx - sx) + (yy - sy) * (yy - sy) <= pen * pen && xx < clip) {
                                // The shade depends on the height within the letter, not on the
                                // stroke, so crossing strokes blend. With unit = 10 the letter is
                                // 60 high, and a pixel 30 rows down gets 30 / 60 * 15 = 7.5, cut
                                // to shade 7. The clamp covers the pen's overhang above and below.
                                const s32 shade = std::clamp((s32)((yy - y) / (6 * unit) * (GOLD_N - 1)), 0, GOLD_N - 1);
                                c.Plot(xx, yy, (u8)(GOLD + shade));
                            }
                }
            }
        }
        x += unit * (ch == 'I' ? 1.6f : 5.6f);
    }
}

// Shared by the painters because DrawTitle sets no colours itself.
void TitleColours(Canvas& c) {
    Ramp(c, GOLD, GOLD_N, {{255, 244, 190}, {240, 196, 80}, {190, 120, 30}, {120, 70, 20}});
    Ramp(c, INK, 4, {{30, 16, 8}, {60, 34, 16}});
    SetColour(c, WHITE, {255, 255, 255});
}

// The colours of one time of day: top, middle and horizon are the sky's stops, sun and glow colour
// the disc and its halo, land is multiplied into ground and buildings, and haze tints the far
// hills.
struct Light {
    Rgb top, middle, horizon, sun, glow, land, haze;
};

Light LightOf(SceneLight l) {
    switch (l) {
    case SceneLight::Dawn:
        return {{40, 60, 120}, {190, 140, 170}, {255, 214, 150}, {255, 250, 210}, {255, 200, 140}, {255, 236, 210}, {190, 170, 190}};
    case SceneLight::Night:
        return {{4, 6, 22}, {16, 22, 56}, {40, 52, 92}, {236, 236, 220}, {90, 100, 140}, {90, 100, 150}, {40, 50, 80}};
    case SceneLight::Ember:
        return {{28, 6, 6}, {110, 28, 20}, {236, 104, 30}, {255, 180, 60}, {220, 80, 20}, {190, 110, 90}, {110, 50, 40}};
    case SceneLight::Winter:
        return {{70, 90, 130}, {150, 160, 196}, {228, 222, 228}, {255, 250, 240}, {220, 210, 220}, {235, 240, 255}, {170, 176, 200}};
    case SceneLight::Dusk:
    // Dusk shares the default, so an unknown value is painted as dusk.
    default:
        return {{20, 18, 62}, {112, 50, 110}, {250, 150, 62}, {255, 232, 150}, {250, 160, 70}, {232, 180, 150}, {140, 90, 120}};
    }
}

// Loads the palette ranges for a landscape. Ground, stone and roofs are scaled by the land light,
// while windows, stars and the banner keep their own colours so they stand out at night.
void SceneColours(Canvas& c, const Scene& s) {
    const Light L = LightOf(s.Light);
    Ramp(c, SKY, SKY_N, {L.top, L.middle, L.horizon});
    Ramp(c, SUN, SUN_N, {L.sun, Mix(L.sun, L.glow, 0.5f), L.glow, Mix(L.glow, L.horizon, 0.6f)});
    Ramp(c, FAR, FAR_N, {Mix(L.haze, L.horizon, 0.35f), L.haze, Scale({80, 80, 110}, L.land)});
    Ramp(c, MID, MID_N, {Scale({110, 130, 90}, L.land), Scale({60, 80, 60}, L.land), Scale({30, 40, 36}, L.land)});
    // Winter changes the crops through the palette alone; PaintFields picks the same indexes in
    // any season.
    const bool snow = s.Light == SceneLight::Winter;
    const Rgb crops[4] = {snow ? Rgb{230, 234, 240} : Rgb{90, 150, 60}, snow ? Rgb{210, 214, 226} : Rgb{140, 176, 70},
                          snow ? Rgb{240, 240, 246} : Rgb{226, 190, 90}, snow ? Rgb{190, 190, 206} : Rgb{150, 104, 60}};
    for (s32 k = 0; k < 4; ++k)
        Ramp(c, FIELD + k * FIELD_N, FIELD_N, {Scale(crops[k], L.land), Scale(Mix(crops[k], {20, 24, 30}, 0.7f), L.land)});
    Ramp(c, HEDGE, HEDGE_N, {Scale({60, 84, 40}, L.land), Scale({10, 16, 12}, L.land)});
    Ramp(c, STONE, STONE_N, {Scale({236, 220, 196}, L.land), Scale({150, 136, 124}, L.land), Scale({44, 40, 44}, L.land)});
    Ramp(c, ROOF, ROOF_N, {Scale({110, 110, 150}, L.land), Scale({30, 30, 56}, L.land)});
    const Rgb cloth = s.Banner ? Rgb{40, 70, 200} : Rgb{200, 30, 30};
    Ramp(c, BANNER, BANNER_N, {Mix(cloth, {255, 255, 255}, 0.2f), cloth, Mix(cloth, {0, 0, 0}, 0.6f)});
    Ramp(c, CHARGE, 4, {{255, 226, 120}, {200, 150, 40}});
    Ramp(c, WINDOW, 4, {{255, 240, 160}, {250, 170, 60}});
    Ramp(c, SMOKE, SMOKE_N, {{90, 84, 84}, {40, 36, 40}});
    Ramp(c, STAR, 4, {{255, 255, 240}, {150, 160, 200}});
    Ramp(c, BIRD, 4, {{20, 16, 24}, {40, 34, 44}});
    TitleColours(c);
}

// The hill functions return the row of a skyline, and smaller means higher. This one stays between
// 0.52 and 0.64 of the height, above most of the middle hills, which range from 0.63 to 0.77.
f32 FarHill(const Canvas& c, s32 x, u32 seed) {
    return c.Height * (0.58f + 0.04f * std::sin(x * 0.011f + seed) + 0.02f * std::sin(x * 0.029f + seed * 3));
}
f32 MidHill(const Canvas& c, s32 x, u32 seed) {
    return c.Height * (0.70f + 0.05f * std::sin(x * 0.0075f + seed * 5) + 0.02f * std::sin(x * 0.023f + seed * 7));
}
f32 NearHill(const Canvas& c, s32 x, f32 cx, u32 seed) {
    // The fourth power makes a hill with a broad flat top for the castle and quick shoulders. At d
    // = 0.5 the rise is still 0.28 of the height out of 0.30, while at d = 1 it has dropped to
    // 0.11.
    const f32 d = (x - cx) / (c.Width * (c.Height > 300 ? 0.3f : 0.19f));
    return c.Height * (0.84f - 0.30f * std::exp(-d * d * d * d) + 0.02f * std::sin(x * 0.016f + seed * 11));
}

// A patchwork of fields with furrows and hedges between the top of a layer and the ground below it.
void PaintFields(Canvas& c, s32 x, s32 top, s32 bottom, u32 seed, s32 depth_shade) {
    // Paints a single column. Rows are counted from this column's own hilltop, so the fields
    // follow the slope, and they are counted from top even when it lies above the canvas.
    for (s32 y = std::max(0, top); y < std::min(c.Height, bottom); ++y) {
        // Shifting u by 1.4 per row slants the boundaries between the 64-wide bands, so the
        // patchwork seems to lie on the ground.
        const f32 u = x + (y - top) * 1.4f;
        const s32 band = (s32)std::floor(u / 64.0f);
        const s32 row = (y - top) / 14;
        const f32 within = u - band * 64.0f;
        u8 colour;
        if (within < 2.0f || (y - top) % 14 == 0) {
            colour = (u8)(HEDGE + std::min(HEDGE_N - 1, 4 + depth_shade / 3));
        } else {
            // The crop depends on band and row, so neighbouring columns agree on a field's colour
            // without sharing any data.
            const u32 kind = Hash(band * 31 + row, seed) % 4;
            const s32 furrow = ((s32)(u * 0.5f) + y) / 2 % 2;
            // Fields darken by one shade every six rows. For example, 20 rows down with
            // depth_shade 3 and furrow 1 gives 3 + 3 + 1 = 7, the darkest; lower rows are held
            // there.
            const s32 shade = std::clamp((y - top) / 6 + depth_shade + furrow, 0, FIELD_N - 1);
            colour = (u8)(FIELD + kind * FIELD_N + shade);
        }
        c.Plot(x, y, colour);
    }
}

void PaintBanner(Canvas& c, f32 x, f32 y, f32 sc, s32 time) {
    // x and y mark the foot of the pole, which rises 18 units; the cloth hangs from its top.
    FillRect(c, (s32)x, (s32)(y - 18 * sc), (s32)(x + std::max(1.0f, sc)), (s32)y, INK);
    const s32 w = (s32)(20 * sc), h = (s32)(12 * sc);
    for (s32 i = 0; i < w; ++i) {
        // The factor i / w keeps the cloth still at the pole and lets it swing most at the free
        // end. The product is already a float when it is divided by w, so the fraction is not lost
        // to integer division.
        const f32 wave = 2.5f * sc * std::sin(i * 0.35f / sc - time * 0.9f) * i / w;
        const s32 top = (s32)(y - 18 * sc + wave);
        for (s32 j = 0; j < h; ++j) {
            // The charge is a bar across the middle of the cloth. At sc = 1 the cloth is 20 by 12,
            // and the bar covers columns 6 to 14 and rows 4 to 8.
            const bool charge = std::abs(j - h / 2) <= h / 6 && i > w / 4 && i < w * 3 / 4;
            const s32 shade = std::clamp(3 + (s32)(wave * 1.2f), 0, BANNER_N - 1);
            c.Plot((s32)x + 1 + i, top + j, charge ? (u8)CHARGE : (u8)(BANNER + shade));
        }
    }
}

// A block of masonry: lit on its left, courses of stones, merlons on top.
void PaintWall(Canvas& c, s32 x0, s32 x1, s32 top, s32 bottom, f32 sc, bool merlons, u32 ruin_seed) {
    const s32 course = std::max(3, (s32)(5 * sc));
    for (s32 x = x0; x < x1; ++x) {
        s32 t = top;
        // A non-zero ruin_seed breaks the top edge: columns are grouped in blocks about 4 * sc
        // wide, and a block loses a hashed height below 18 * sc. Zero means an intact wall.
        if (ruin_seed) t += (s32)(Hash(x / std::max(1, (s32)(4 * sc)), ruin_seed) % (u32)(18 * sc));
        const s32 face = std::clamp((x - x0) * 6 / std::max(1, x1 - x0), 0, 5);
        for (s32 y = t; y < bottom; ++y) {
            // Courses are counted from top rather than the broken edge t, so the joints of a ruin
            // still line up from block to block.
            const s32 row = (y - top) / course;
            // Moving the upright joints by four pixels per course staggers the stones. A joint is
            // four shades darker; the darkest index is 3 + 5 + 4 = 12, within the 16 of STONE.
            const bool joint = (y - top) % course == 0 || (x - x0 + row * 4) % (course * 2) == 0;
            c.Plot(x, y, (u8)(STONE + 3 + face + (joint ? 4 : 0)));
        }
        // Merlons and gaps are equally wide, starting with a merlon at x0. Ruins get none, as they
        // would float above the broken edge.
        if (merlons && !ruin_seed && ((x - x0) / std::max(2, (s32)(5 * sc))) % 2 == 0)
            for (s32 y = top - (s32)(5 * sc); y < top; ++y) c.Plot(x, y, (u8)(STONE + 3 + face));
    }
}

void PaintRoof(Canvas& c, f32 cx, f32 base, f32 half, f32 height) {
    // The eaves reach two pixels past the wall on both sides, and the clamp holds that overhang to
    // the end shades.
    FillPolygon(c, {{cx - half - 2, base, 0}, {cx, base - height, 0}, {cx + half + 2, base, 0}},
                [&](s32 x, s32) { return (u8)(ROOF + std::clamp((s32)((x - cx + half) / (2 * half + 1) * ROOF_N), 0, ROOF_N - 1)); });
}

void PaintWindows(Canvas& c, s32 x0, s32 x1, s32 y, f32 sc, bool lit) {
    const s32 w = std::max(2, (s32)(3 * sc)), h = std::max(3, (s32)(6 * sc));
    // A window is drawn only if it fits completely. At sc = 1 a span of 30 holds three, at offsets
    // 0, 12 and 24. The step 12 * sc must come to at least one pixel for the loop to advance.
    for (s32 x = x0; x + w <= x1; x += (s32)(12 * sc)) FillRect(c, x, y, x + w, y + h, lit ? (u8)WINDOW : (u8)(HEDGE + 7));
}

void PaintSmoke(Canvas& c, f32 x, f32 y, f32 sc, s32 time) {
    for (s32 i = 0; i < 14; ++i) {
        // Fourteen puffs three steps apart fill the cycle of 42 exactly, so the plume is evenly
        // spaced and loops without a jump. A puff rises, drifts right, widens and darkens with its
        // phase, then starts again at the source.
        const s32 phase = (time + i * 3) % 42;
        const f32 px = x + std::sin(phase * 0.25f + i) * 5 * sc + phase * 1.1f * sc;
        const f32 py = y - phase * 2.6f * sc;
        FillCircle(c, px, py, (3 + phase * 0.22f) * sc, (u8)(SMOKE + std::min(SMOKE_N - 1, phase / 6)));
    }
}

void PaintCastle(Canvas& c, const Scene& s, f32 cx, f32 base, f32 sc, s32 time) {
    const bool ruin = s.Castle == SceneCastle::Ruin;
    const bool lit = s.Light == SceneLight::Dusk || s.Light == SceneLight::Night || s.Light == SceneLight::Winter;
    // X and Y turn castle units into pixels: u runs from the centre line, and v upwards from base
    // although rows grow downwards.
    auto X = [&](f32 u) { return (s32)(cx + u * sc); };
    auto Y = [&](f32 v) { return (s32)(base - v * sc); };
    // The lone tower is complete in itself, so it returns before the rock, walls and gate.
    if (s.Castle == SceneCastle::Tower) {
        PaintWall(c, X(-14), X(14), Y(96), Y(-6), sc, true, 0);
        PaintRoof(c, cx, Y(101), 15 * sc, 34 * sc);
        PaintWindows(c, X(-4), X(4), Y(70), sc, lit);
        PaintWindows(c, X(-4), X(4), Y(40), sc, lit);
        PaintBanner(c, cx, Y(135), sc, time);
        return;
    }
    // The rock the castle stands on, down to the hillside.
    for (s32 x = X(-96); x < X(96); ++x)
        for (s32 y = (s32)base - 2; y < (s32)NearHill(c, x, cx, s.Seed) + 2; ++y) c.Plot(x, y, (u8)(HEDGE + 5 + (x + y / 3) % 3));
    // The + 1 keeps the seed non-zero for a scene seed of 0, since PaintWall takes 0 to mean
    // intact.
    const u32 rs = ruin ? s.Seed * 7 + 1 : 0;
    PaintWall(c, X(-70), X(70), Y(34), Y(-6), sc, true, rs);
    PaintWall(c, X(-22), X(22), Y(92), Y(-6), sc, true, rs ? rs + 3 : 0);
    for (f32 side : {-78.0f, 78.0f}) {
        // The cast through s32 matters: side can be -78, and converting a negative float straight
        // to u32 is undefined. Adding it gives the two towers different breaks.
        PaintWall(c, X(side - 12), X(side + 12), Y(62), Y(-6), sc, ruin, rs ? rs + (u32)(s32)side : 0);
        if (!ruin) {
            PaintRoof(c, cx + side * sc, Y(62), 12 * sc, 26 * sc);
            // side / 13 is -6 or 6, which keeps the two banners from waving in step.
            PaintBanner(c, cx + side * sc, Y(88), sc, time + (s32)side / 13);
        }
        PaintWindows(c, X(side - 3), X(side + 3), Y(44), sc, lit && !ruin);
    }
    PaintWindows(c, X(-15), X(15), Y(70), sc, lit && !ruin);
    PaintWindows(c, X(-15), X(15), Y(48), sc, lit && !ruin);
    // The gate.
    FillPolygon(c, {{cx - 8 * sc, base + 1, 0}, {cx - 8 * sc, base - 14 * sc, 0}, {cx, base - 20 * sc, 0}, {cx + 8 * sc, base - 14 * sc, 0}, {cx + 8 * sc, base + 1, 0}},
                [](s32, s32) { return (u8)(HEDGE + 7); });
    if (ruin) {
        PaintSmoke(c, cx - 40 * sc, base - 30 * sc, sc, time);
        // The offset of 17 keeps the second plume from copying the first.
        PaintSmoke(c, cx + 20 * sc, base - 80 * sc, sc, time + 17);
    } else {
        PaintBanner(c, cx, Y(110), sc, time + 3);
    }
}

}  // namespace

// Repeats InkText's steps and takes off the gap after the last letter. For "HI" at height 60 the
// unit is 10, giving 56 + 16 - 16 = 56. Empty text gives a negative width.
s32 TitleWidth(const std::string& text, s32 height) {
    const f32 unit = height / 6.0f;
    f32 w = 0;
    for (char ch : text) w += unit * (ch == 'I' ? 1.6f : 5.6f);
    return (s32)(w - unit * 1.6f);
}

void DrawTitle(Canvas& canvas, const std::string& text, s32 x, s32 y, s32 height, f32 reveal) {
    const f32 unit = height / 6.0f;
    const f32 pen = std::max(1.2f, unit * 0.42f);
    // The clip edge travels from two pen radii left of the text to two right of it as reveal goes
    // from 0 to 1. With a width of 56 and a pen of 4.2, reveal 0.5 puts it at x + 28, the middle.
    const f32 clip = x - pen * 2 + (TitleWidth(text, height) + pen * 4) * reveal;
    // The order matters: shadow, then outline, then gold on top. The first two use a pen 1.5
    // wider, and that margin is what remains visible as the edge.
    InkText(canvas, text, x + 2, y + 3, unit, pen + 1.5f, INK + 1, clip, false);
    InkText(canvas, text, x, y, unit, pen + 1.5f, INK, clip, false);
    InkText(canvas, text, x, y, unit, pen, 0, clip, true);
}

void PaintScene(Canvas& c, const Scene& s, s32 time) {
    // Sets the title colours too, so DrawTitle can be called at the end.
    SceneColours(c, s);
    const f32 sc = c.Height > 300 ? 1.7f : 1.0f;
    const f32 castle_x = c.Width * (c.Width > c.Height * 2 ? 0.72f : 0.62f);
    const f32 sun_x = c.Width * 0.24f, sun_y = c.Height * 0.56f, sun_r = 26 * sc;
    for (s32 y = 0; y < c.Height; ++y)
        for (s32 x = 0; x < c.Width; ++x) {
            // Sky in bands with a little ordered dither between them; the glow around the sun.
            const f32 t = std::min(1.0f, (f32)y / (c.Height * 0.6f));
            // The four pixels of a 2 x 2 block get 0, 0.75, 0.25 and 0.5. Added before the cut to
            // a whole shade, this mixes neighbouring sky shades instead of leaving hard bands.
            const f32 dither = ((x & 1) * 2 + ((x ^ y) & 1)) / 4.0f;
            u8 colour = (u8)(SKY + std::min(SKY_N - 1, (s32)(t * (SKY_N - 1) + dither)));
            // A cheap test on x that spares most columns the square root.
            if (std::abs(x - sun_x) < sun_r * 3.2f) {
                const f32 d = std::hypot(x - sun_x, (y - sun_y) * 1.3f);
                // The halo is left out at night, so the moon stands as a bare disc. The disc is
                // written afterwards and replaces the halo's centre.
                if (d < sun_r * 3.2f && s.Light != SceneLight::Night)
                    colour = (u8)(SUN + 4 + std::min(3, (s32)((d - sun_r) / sun_r) + (s32)dither));
                if (d <= sun_r) colour = (u8)(SUN + std::min(3, (s32)(d / sun_r * 3)));
            }
            c.Pixels[(size_t)y * c.Width + x] = colour;
        }
    if (s.Light == SceneLight::Night)
        for (u32 i = 0; i < 90; ++i) {
            // Places depend on the index and seed alone, so stars stay fixed; just their shade,
            // hashed with time / 3, changes every third step.
            const s32 x = Hash(i, s.Seed) % c.Width, y = Hash(i + 999, s.Seed) % (u32)(c.Height * 0.5f);
            c.Plot(x, y, (u8)(STAR + (Hash(i, time / 3) % 4)));
        }
    for (s32 x = 0; x < c.Width; ++x) {
        const s32 far = (s32)FarHill(c, x, s.Seed), mid = (s32)MidHill(c, x, s.Seed);
        const s32 near = (s32)NearHill(c, x, castle_x, s.Seed);
        // Each layer is filled down to the bottom edge and then covered by the next, so no gap can
        // open where the skylines cross.
        for (s32 y = far; y < c.Height; ++y) c.Plot(x, y, (u8)(FAR + std::min(FAR_N - 1, (y - far) / 2)));
        for (s32 y = mid; y < c.Height; ++y) c.Plot(x, y, (u8)(MID + std::min(MID_N - 1, (y - mid) / 2)));
        // Starts six rows below the skyline, leaving a strip of bare hill, and three shades darker
        // than the near fields to set it back.
        PaintFields(c, x, mid + 6, c.Height, s.Seed, 3);
        PaintFields(c, x, near, c.Height, s.Seed + 1, 0);
    }
    // Copses along the middle hills.
    for (u32 i = 0; i < 14; ++i) {
        const s32 x = Hash(i, s.Seed + 5) % c.Width;
        const f32 y = MidHill(c, x, s.Seed) + 2;
        for (s32 k = 0; k < 3; ++k) FillCircle(c, x + k * 5 * sc, y - (k == 1 ? 3 : 0) * sc, (4 + k % 2) * sc, (u8)(HEDGE + 5 + k % 2));
    }
    // The base lies a little below the crest, so the walls are sunk into the hill. Painted after
    // the copses, the castle hides any behind it.
    if (s.Castle != SceneCastle::None) PaintCastle(c, s, castle_x, NearHill(c, (s32)castle_x, castle_x, s.Seed) + 4 * sc, sc, time);
    // Birds crossing the sky.
    if (s.Light != SceneLight::Night)
        for (s32 i = 0; i < 3; ++i) {
            // The path is 40 pixels longer than the picture and starts at -20, so a bird leaves
            // one side before it returns on the other.
            const f32 x = (f32)((time * 6 + i * 230) % (c.Width + 40)) - 20;
            const f32 y = c.Height * 0.22f + i * 9 * sc + std::sin(time * 0.5f + i) * 3;
            const f32 wing = ((time + i) % 4 < 2 ? 3.0f : 0.5f) * sc;
            Stroke(c, x - 4 * sc, y - wing, x, y, 0.6f, BIRD);
            Stroke(c, x, y, x + 4 * sc, y - wing, 0.6f, BIRD);
        }
    if (!s.Title.empty()) {
        // On a wide picture the title stands over the sun, beside the castle.
        const bool wide = c.Width > c.Height * 2;
        const f32 centre = wide ? c.Width * 0.3f : c.Width * 0.5f;
        const f32 room = wide ? c.Width * 0.56f : c.Width * 0.8f;
        s32 h = (s32)(c.Height / 5 * s.TitleSize);
        // Shrinks the letters in proportion when the title is too wide: h = 48 with a width of 640
        // and room for 512 becomes 38.
        if (TitleWidth(s.Title, h) > room) h = (s32)(h * room / TitleWidth(s.Title, h));
        // A negative TitleY asks for the default place, a tenth of the way down.
        const s32 y = s.TitleY >= 0 ? s.TitleY : (s32)(c.Height * 0.1f);
        DrawTitle(c, s.Title, (s32)(centre - TitleWidth(s.Title, h) / 2), y, h, s.TitleReveal);
    }
}

void PaintCandleEmblem(Canvas& c, const std::string& name, s32 time) {
    Ramp(c, BACK, BACK_N, {{70, 44, 26}, {30, 18, 12}, {4, 2, 2}});
    Ramp(c, EMBLEM, EMBLEM_N, {{170, 24, 30}, {70, 8, 16}});
    // SUN holds the flame here, and the first six STONE entries the candle's wax.
    Ramp(c, SUN, SUN_N, {{255, 255, 230}, {255, 230, 120}, {250, 150, 40}, {170, 60, 20}});
    Ramp(c, STONE, 6, {{250, 244, 220}, {190, 170, 130}});
    TitleColours(c);
    const f32 ex = c.Width * 0.26f, ey = c.Height * 0.5f;
    for (s32 y = 0; y < c.Height; ++y)
        for (s32 x = 0; x < c.Width; ++x) {
            const f32 d = std::hypot(x - ex, (y - ey) * 1.6f) / (c.Width * 0.6f);
            const f32 dither = ((x & 1) * 2 + ((x ^ y) & 1)) / 4.0f;
            c.Pixels[(size_t)y * c.Width + x] = (u8)(BACK + std::min(BACK_N - 1, (s32)(d * BACK_N + dither)));
        }
    // The shield with its gold rim.
    const f32 s = c.Height / 240.0f;
    std::vector<Rgb> shield = {{ex - 52 * s, ey - 70 * s, 0}, {ex + 52 * s, ey - 70 * s, 0}, {ex + 52 * s, ey + 5 * s, 0},
                               {ex + 30 * s, ey + 50 * s, 0}, {ex, ey + 72 * s, 0}, {ex - 30 * s, ey + 50 * s, 0},
                               {ex - 52 * s, ey + 5 * s, 0}};
    // The rim goes first, and the fill then covers its inner half, leaving a clean gold edge
    // outside.
    for (size_t i = 0; i < shield.size(); ++i) {
        const Rgb& a = shield[i];
        const Rgb& b = shield[(i + 1) % shield.size()];
        Stroke(c, a.r, a.g, b.r, b.g, 4 * s, GOLD + 4);
    }
    FillPolygon(c, shield, [&](s32, s32 y) { return (u8)(EMBLEM + std::clamp((s32)((y - ey + 70 * s) / (142 * s) * EMBLEM_N), 0, EMBLEM_N - 1)); });
    // The candle and its flickering flame.
    for (s32 y = (s32)(ey - 10 * s); y < (s32)(ey + 44 * s); ++y)
        for (s32 x = (s32)(ex - 9 * s); x < (s32)(ex + 9 * s); ++x) c.Plot(x, y, (u8)(STONE + std::clamp((s32)((x - ex + 9 * s) / (3 * s)), 0, 5)));
    Stroke(c, ex, ey - 10 * s, ex, ey - 15 * s, 0.8f, INK);
    const f32 flicker = 1.0f + 0.12f * std::sin(time * 1.7f) + 0.06f * std::sin(time * 4.1f);
    // Only the flame's tip sways; its foot stays on the candle.
    const f32 sway = 2.0f * s * std::sin(time * 0.9f);
    // Drawn from the largest ring to the smallest, as they overlap. Ring 3 uses the deep SUN + 6
    // and ring 0 the bright core.
    for (s32 ring = 3; ring >= 0; --ring) {
        const f32 r = (4.0f + ring * 2.2f) * s;
        const f32 tip = (22.0f + ring * 5.0f) * s * flicker;
        FillPolygon(c, {{ex - r, ey - 18 * s, 0}, {ex + sway, ey - 18 * s - tip, 0}, {ex + r, ey - 18 * s, 0}, {ex, ey - 12 * s + r * 0.5f, 0}},
                    [&](s32, s32) { return (u8)(SUN + ring * 2); });
    }
    const s32 h = (s32)(c.Height * 0.2f);
    DrawTitle(c, name, (s32)(c.Width * 0.42f), (s32)(ey - h / 2), h, 1.0f);
}

void PaintRibbon(Canvas& c, const std::string& word, s32 time) {
    Ramp(c, BACK, BACK_N, {{36, 26, 40}, {8, 6, 12}});
    Ramp(c, STONE, STONE_N, {{250, 232, 190}, {214, 180, 120}, {140, 100, 60}});
    TitleColours(c);
    for (s32 y = 0; y < c.Height; ++y)
        for (s32 x = 0; x < c.Width; ++x) {
            const f32 d = std::hypot(x - c.Width / 2.0f, (y - c.Height / 2.0f) * 2.5f) / c.Width;
            c.Pixels[(size_t)y * c.Width + x] = (u8)(BACK + std::min(BACK_N - 1, (s32)(d * 1.6f * BACK_N)));
        }
    const f32 cx = c.Width / 2.0f, cy = c.Height / 2.0f, s = c.Height / 240.0f;
    // Reaches full length at time 9, a tenth per step.
    const f32 half = std::min(1.0f, (time + 1) / 10.0f) * c.Width * 0.36f;
    // The ribbon unrolls from its middle; its folded ends hang behind it.
    for (f32 side : {-1.0f, 1.0f}) {
        const f32 e = cx + side * half;
        FillPolygon(c, {{e - side * 10 * s, cy - 20 * s, 0}, {e + side * 40 * s, cy - 12 * s, 0}, {e + side * 26 * s, cy + 14 * s, 0}, {e + side * 44 * s, cy + 40 * s, 0}, {e - side * 10 * s, cy + 30 * s, 0}},
                    [](s32, s32) { return (u8)(STONE + 13); });
    }
    for (s32 x = (s32)(cx - half); x < (s32)(cx + half); ++x) {
        // The curve is measured against the full length, not the current half, so the ribbon keeps
        // its shape while it unrolls. The middle hangs lowest.
        const f32 bend = 6 * s * std::cos((x - cx) / (c.Width * 0.36f) * 3.1416f);
        for (s32 y = (s32)(cy - 34 * s + bend); y < (s32)(cy + 26 * s + bend); ++y)
            c.Plot(x, y, (u8)(STONE + std::clamp((s32)((y - cy + 34 * s - bend) / (60 * s) * 9), 0, 9)));
    }
    const s32 h = (s32)(c.Height * 0.17f);
    // The word starts to appear at time 9, when the ribbon is fully open, and is complete at time
    // 19.
    const f32 reveal = std::clamp((time - 9) / 10.0f, 0.0f, 1.0f);
    DrawTitle(c, word, (c.Width - TitleWidth(word, h)) / 2, (s32)(cy - 24 * s), h, reveal);
}

void PaintWeatherVane(Canvas& c, const std::string& name, s32 time) {
    Ramp(c, BACK, BACK_N, {{10, 14, 40}, {40, 60, 110}, {120, 110, 140}});
    Ramp(c, STAR, 4, {{255, 255, 240}, {150, 160, 200}});
    Ramp(c, EMBLEM, EMBLEM_N, {{20, 20, 30}, {60, 56, 70}});
    TitleColours(c);
    for (s32 y = 0; y < c.Height; ++y)
        for (s32 x = 0; x < c.Width; ++x) {
            const f32 dither = ((x & 1) * 2 + ((x ^ y) & 1)) / 4.0f;
            c.Pixels[(size_t)y * c.Width + x] = (u8)(BACK + std::min(BACK_N - 1, (s32)((f32)y / c.Height * BACK_N + dither)));
        }
    for (u32 i = 0; i < 60; ++i) c.Plot(Hash(i, 77) % c.Width, Hash(i, 78) % (c.Height / 2), (u8)(STAR + Hash(i, time / 2) % 4));
    const f32 s = c.Height / 240.0f, vx = c.Width * 0.25f, top = c.Height * 0.3f;
    // A roof ridge, the pole and the compass arms.
    FillPolygon(c, {{vx - 120 * s, (f32)c.Height, 0}, {vx, c.Height - 40 * s, 0}, {vx + 120 * s, (f32)c.Height, 0}}, [](s32, s32) { return (u8)(EMBLEM + 2); });
    FillRect(c, (s32)(vx - 2 * s), (s32)top, (s32)(vx + 2 * s), (s32)(c.Height - 36 * s), EMBLEM);
    const f32 arms_y = c.Height * 0.62f;
    Stroke(c, vx - 46 * s, arms_y, vx + 46 * s, arms_y, 1.5f * s, EMBLEM);
    const s32 lh = (s32)(12 * s);
    DrawTitle(c, "W", (s32)(vx - 64 * s), (s32)(arms_y - lh / 2), lh, 1.0f);
    DrawTitle(c, "E", (s32)(vx + 52 * s), (s32)(arms_y - lh / 2), lh, 1.0f);
    // The lark and the arrow turn with the wind: drawn squeezed by the cosine of their angle.
    const f32 turn = std::cos(time * 0.22f);
    // Only u is multiplied by turn, so heights stay constant as the vane goes round its pole.
    auto P = [&](f32 u, f32 v) { return Rgb{vx + u * s * turn, top - 8 * s + v * s, 0}; };
    FillPolygon(c, {P(-40, 8), P(34, 8), P(40, 4), P(34, 0), P(-30, 2)}, [](s32, s32) { return (u8)EMBLEM; });
    FillPolygon(c, {P(-30, -6), P(-12, -14), P(6, -16), P(20, -12), P(28, -20), P(30, -12), P(24, -4), P(-8, -2), P(-26, 4), P(-40, 0)},
                [](s32, s32) { return (u8)EMBLEM; });
    FillPolygon(c, {P(-6, -14), P(8, -34), P(12, -14)}, [](s32, s32) { return (u8)(EMBLEM + 1); });
    const s32 h = (s32)(c.Height * 0.2f);
    DrawTitle(c, name, (s32)(c.Width * 0.42f), (s32)(c.Height * 0.5f - h / 2), h, std::clamp(time / 12.0f, 0.0f, 1.0f));
}

// Scales the 256 entries of three bytes by level / steps: 200 at level 3 of 8 becomes 600 / 8 =
// 75. Level is held between 0 (black) and steps (unchanged); steps must be positive. Fade from an
// untouched palette, as feeding the result back in would darken it again.
void FadedPalette(const u8* palette, s32 level, s32 steps, u8* out) {
    for (s32 i = 0; i < 768; ++i) out[i] = (u8)(palette[i] * std::clamp(level, 0, steps) / steps);
}
