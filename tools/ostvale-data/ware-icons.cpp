/*
 * Paints the small pictures of the wares from flat polygons, ellipses and lines, chosen by ware
 * number. Coordinates are given in a 16-unit square with y growing downwards, and a helper turns
 * them into picture pixels just before they reach the painter. Shapes are laid from back to front,
 * so the order of the calls within a ware is part of its look. One entry point draws a ware into
 * an existing picture at a chosen scale and place; the other builds a separate outlined icon by
 * calling the first.
 */
#include <cmath>

#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/icon-painter.h"
#include "tools/ostvale-data/interface-icons.h"

namespace {

using namespace GamePal;

// Drawn on a 16-unit square scaled to the picture.
struct Square {
    // Held by reference, so the painter must outlive the square; DrawWare keeps both within one
    // call.
    IconPainter& P;
    // Pixels per unit, then the picture position of the square's top left corner. With scale 2 and
    // origin (1, 1), the point (8, 3) lands on (17, 7).
    f32 u, ox, oy;
    std::vector<Pt> Poly(std::initializer_list<Pt> points) const {
        std::vector<Pt> out;
        for (const Pt& p : points) out.push_back({ox + p.x * u, oy + p.y * u});
        return out;
    }
    void Shape(std::initializer_list<Pt> points, Ramp r, u32 lo, u32 hi) const { P.Polygon(Poly(points), r, lo, hi); }
    void Ball(f32 x, f32 y, f32 rx, f32 ry, Ramp r, u32 lo, u32 hi) const {
        // Radii scale without a lower limit, unlike line widths, so small details such as specks
        // shrink away at small scales.
        P.Ellipse(ox + x * u, oy + y * u, rx * u, ry * u, r, lo, hi);
    }
    void Line(f32 x0, f32 y0, f32 x1, f32 y1, f32 w, u8 c) const {
        // The width never drops below one pixel, so thin strokes survive: 0.5 units gives 1 pixel
        // at scale 1 and 1.5 at scale 3.
        P.Line(ox + x0 * u, oy + y0 * u, ox + x1 * u, oy + y1 * u, std::max(1.0f, w * u), c);
    }
};

// Here y is the middle of the log, which is 4 units thick. The cut end is centred on x + len and
// reaches 2 units beyond it.
void Log(const Square& s, f32 x, f32 y, f32 len) {
    s.Shape({{x, y - 2}, {x + len, y - 2}, {x + len, y + 2}, {x, y + 2}}, Bark, 0, 3);
    // Slightly taller than the bar (2.2 against 2) and painted after it, so it hides the bar's
    // square corner.
    s.Ball(x + len, y, 2, 2.2f, Timber, 4, 8);
    s.Ball(x + len, y, 0.8f, 0.9f, Timber, 2, 3);
}

void Ore(const Square& s, Ramp speck, bool specks) {
    s.Shape({{1, 13}, {3, 6}, {8, 3}, {13, 5}, {15, 12}, {12, 15}, {4, 15}}, Rock, 1, 8);
    if (!specks) return;
    // Specks use the ramp from step 2 to its last entry, so a ramp of another length fits without
    // changes here.
    for (Pt p : {Pt{5, 8}, Pt{9, 6}, Pt{11, 10}, Pt{6, 12}, Pt{12, 7}}) s.Ball(p.x, p.y, 1.1f, 1.0f, speck, 2, speck.Count - 1);
}

void Shield(const Square& s, Ramp face, bool boss) {
    s.Shape({{2, 2}, {14, 2}, {14, 8}, {8, 15}, {2, 8}}, face, 1, face.Count - 1);
    if (boss) s.Ball(8, 6.5f, 2, 2, Steel, 3, 7);
    else s.Line(8, 2.5f, 8, 14, 1.0f, Steel[4]);
}

void Draw(const Square& s, u32 ware) {
    switch (ware) {
        case 0:  // logs
            // Start and length add up to 12 in all three logs, so the cut ends stand in one column
            // while the left ends step inwards.
            Log(s, 1, 11, 11);
            Log(s, 2, 7, 10);
            Log(s, 3, 3.5f, 9);
            break;
        case 1:  // stone
            // The blocks leave half a unit between them, which keeps the joints visible.
            s.Shape({{1, 9}, {8, 9}, {8, 15}, {1, 15}}, Stone, 2, 7);
            s.Shape({{8.5f, 9}, {15, 9}, {15, 15}, {8.5f, 15}}, Stone, 2, 6);
            s.Shape({{4, 3}, {12, 3}, {12, 8.5f}, {4, 8.5f}}, Stone, 3, 7);
            break;
        case 2:  // boards
            for (f32 y : {11.0f, 7.5f, 4.0f}) s.Shape({{1, y}, {15, y - 1.5f}, {15, y + 1.5f}, {1, y + 3}}, Timber, 4, 9);
            break;
        case 3: Ore(s, Roof, true); break;
        case 4: Ore(s, Gold, true); break;
        case 5:  // coal
            // The upper lump comes last because it overlaps the two below: it reaches down to 9.5,
            // they reach up to 7.5.
            for (Pt p : {Pt{5, 11}, Pt{11, 11}, Pt{8, 6}}) s.Ball(p.x, p.y, 4, 3.5f, Grey, 0, 4);
            break;
        case 6:  // iron bars
            for (f32 y : {12.0f, 8.0f, 4.0f}) s.Shape({{2, y}, {14, y}, {13, y + 3}, {3, y + 3}}, Steel, 2, 7);
            break;
        case 7:  // coins
            for (Pt p : {Pt{5, 11}, Pt{11, 11}, Pt{8, 6}}) {
                s.Ball(p.x, p.y, 4, 3.2f, Gold, 2, 7);
                s.Ball(p.x, p.y, 1.5f, 1.2f, Gold, 1, 3);
            }
            break;
        case 10:  // bread
            s.Ball(8, 10, 7, 4.5f, Earth, 4, 9);
            for (f32 x : {5.0f, 8.0f, 11.0f}) s.Line(x - 1, 8, x + 1, 11, 0.8f, Earth[3]);
            break;
        case 9:  // grain
            for (f32 dx : {-3.0f, 0.0f, 3.0f}) {
                s.Line(8, 15, 8 + dx, 4, 1.0f, Straw[2]);
                s.Ball(8 + dx * 1.05f, 4, 1.4f, 3, Straw, 2, 5);
            }
            // The band goes over the finished stalks. At y 10 they have spread only to about 6.6
            // and 9.4, so 5 to 11 covers them all.
            s.Line(5, 10, 11, 10, 1.2f, Straw[0]);
            break;
        case 13:  // sausages
            for (f32 y : {5.0f, 10.0f}) {
                s.Ball(5, y, 4, 2.4f, Roof, 1, 5);
                s.Ball(11, y + 1, 4, 2.4f, Roof, 1, 5);
            }
            break;
        case 11:  // flour
            s.Shape({{4, 4}, {12, 4}, {14, 15}, {2, 15}}, Linen, 0, 3);
            s.Line(4, 5, 12, 5, 1.4f, Timber[2]);
            s.Ball(8, 3, 2, 1.5f, Linen, 1, 3);
            break;
        case 12:  // leather
            s.Shape({{2, 3}, {14, 3}, {13, 14}, {3, 14}}, Timber, 3, 6);
            s.Ball(8, 8.5f, 2.5f, 5, Timber, 2, 4);
            break;
        case 8:  // wine
            s.Ball(8, 10, 5, 5, Wine, 0, 2);
            s.Shape({{6, 1}, {10, 1}, {9.5f, 6}, {6.5f, 6}}, Wine, 0, 2);
            s.Line(12, 6, 14, 10, 1.0f, Wine[1]);
            break;
        case 14:  // pig
            s.Ball(7.5f, 9, 6, 4.5f, Skin, 3, 5);
            s.Ball(13, 8, 2.5f, 2.5f, Skin, 3, 5);
            s.Ball(14.5f, 8.5f, 1, 1, Roof, 5, 8);
            // The legs start at 12, inside the body, whose lower edge is near 12.6 at these x, so
            // no gap opens.
            for (f32 x : {4.0f, 11.0f}) s.Line(x, 12, x, 15, 1.5f, Skin[2]);
            break;
        case 15:  // hide
            s.Shape({{2, 2}, {6, 4}, {10, 4}, {14, 2}, {12, 8}, {14, 14}, {10, 12}, {6, 12}, {2, 14}, {4, 8}}, ClothBrown, 1, 3);
            break;
        case 16: Shield(s, Timber, true); break;
        case 17: Shield(s, Steel, true); break;
        case 18:  // leather jerkin
            s.Shape({{3, 2}, {6, 2}, {8, 4}, {10, 2}, {13, 2}, {14, 7}, {12, 7}, {12, 15}, {4, 15}, {4, 7}, {2, 7}}, Timber, 2, 6);
            break;
        case 19:  // mail shirt
            // Same outline as the leather jerkin above; change both together if they are to keep
            // one cut.
            s.Shape({{3, 2}, {6, 2}, {8, 4}, {10, 2}, {13, 2}, {14, 7}, {12, 7}, {12, 15}, {4, 15}, {4, 7}, {2, 7}}, Steel, 2, 6);
            // Rows at 5, 7, 9, 11 and 13, kept half a unit inside the body's sides at 4 and 12.
            for (f32 y = 5; y < 15; y += 2) s.Line(4.5f, y, 11.5f, y, 0.5f, Steel[1]);
            break;
        case 20:  // axe
            s.Line(4, 15, 11, 2, 1.6f, Timber[5]);
            s.Shape({{9, 1}, {15, 3}, {14, 9}, {10, 5}}, Steel, 3, 7);
            break;
        case 21:  // sword
            s.Line(3, 13, 13, 3, 1.8f, Steel[6]);
            s.Line(2, 10, 6, 14, 1.4f, Gold[4]);
            s.Ball(2.5f, 14, 1.2f, 1.2f, Gold, 3, 7);
            break;
        case 22:  // lance
            s.Line(2, 15, 13, 4, 1.4f, Timber[5]);
            s.Shape({{12, 2}, {15, 1}, {14, 5}}, Steel, 3, 7);
            s.Shape({{10, 5}, {11, 9}, {8, 8}}, Owner, 3, 6);
            break;
        case 23:  // pike
            s.Line(1, 15, 14, 2, 1.4f, Timber[5]);
            s.Shape({{12, 1}, {15.5f, 0.5f}, {15, 4}}, Steel, 3, 7);
            s.Line(11, 2, 14, 5, 1.0f, Steel[4]);
            break;
        case 24:  // bow
            s.Line(4, 1, 10, 8, 1.4f, Timber[5]);
            s.Line(10, 8, 4, 15, 1.4f, Timber[5]);
            s.Line(4, 1, 4, 15, 0.6f, Linen[3]);
            break;
        case 25:  // crossbow
            s.Line(2, 8, 14, 8, 2.0f, Timber[5]);
            s.Line(10, 2, 10, 14, 1.4f, Steel[4]);
            // Both halves of the string meet on the stock at (14, 8), mirrored about y 8 like the
            // bow's tips.
            s.Line(10, 2, 14, 8, 0.5f, Linen[3]);
            s.Line(10, 14, 14, 8, 0.5f, Linen[3]);
            break;
        // Also catches every number above 25, so a new ware without its own case silently shows
        // this saddle.
        default:  // horse (its saddle)
            s.Ball(8, 9, 6, 4, Timber, 2, 6);
            s.Shape({{2, 9}, {14, 9}, {13, 12}, {3, 12}}, Owner, 2, 6);
            s.Line(4, 12, 4, 15, 1.0f, Steel[5]);
            s.Line(12, 12, 12, 15, 1.0f, Steel[5]);
            break;
    }
}

}  // namespace

// Adds no outline, so a caller can place a ware inside a larger picture.
void DrawWare(SpriteImage& s, u32 ware, f32 scale, f32 x, f32 y) {
    IconPainter p(s);
    Draw(Square{p, scale, x, y}, ware);
}

SpriteImage WareIcon(u32 ware) {
    // The 16-unit square at scale 1 plus one pixel on each side makes 18; the offsets are half of
    // that, negated.
    SpriteImage s(18, 18, -9, -9);
    DrawWare(s, ware, 1.0f, 1, 1);
    // Must follow the drawing, since it works on the shapes already in the picture; the origin (1,
    // 1) above leaves the margin for it.
    IconPainter(s).Outline(Ink[0]);
    return s;
}
