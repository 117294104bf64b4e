/*
 * Paints a 30 by 30 icon for a house type. The type picks a form and a ware from a table; the
 * form's case then layers shapes from back to front, with walls, roofs and doors shared through
 * small helpers. The sign with its ware and the ink outline follow for whichever form was drawn.
 * Coordinates are pixels from the top left, with y growing downwards.
 */
#include <cmath>

#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/icon-painter.h"
#include "tools/ostvale-data/interface-icons.h"

namespace {

using namespace GamePal;

// Scoped, because Timber and Thatch are also the names of colour ramps used here.
enum class Kind { Timber, Thatch, Hall, Mine, Tower, Windmill, Chapel, Barn };

struct HouseLook {
    Kind Form;
    u32 Sign;  // the ware shown on the house's sign, 255 none
};

// Ware 0 is a real sign, as entry 9 of the table shows, so it cannot stand for none.
constexpr u32 NONE = 255;

// Indexed by house type; its length must agree with the bound of 29 in HouseIcon.
const HouseLook LOOKS[29] = {
    {Kind::Timber, 2},   {Kind::Hall, 6},      {Kind::Hall, 21},   {Kind::Mine, 5},      {Kind::Mine, 3},
    {Kind::Mine, 4},     {Kind::Chapel, NONE}, {Kind::Timber, 10}, {Kind::Thatch, 9},    {Kind::Thatch, 0},
    {Kind::Hall, 25},    {Kind::Barn, NONE},   {Kind::Thatch, 26}, {Kind::Hall, 7},      {Kind::Mine, 1},
    {Kind::Hall, 7},     {Kind::Thatch, 14},   {Kind::Tower, NONE}, {Kind::Timber, 10},  {Kind::Timber, 24},
    {Kind::Timber, 18},  {Kind::Hall, 17},     {Kind::Windmill, 11}, {Kind::Thatch, 5},  {Kind::Timber, 13},
    {Kind::Timber, 12},  {Kind::Timber, 2},    {Kind::Timber, 8},  {Kind::Thatch, 8},
};

// The top is a point w / 2 high, so h must exceed that. A door at 13, 19 of size 4 by 8 has its
// tip at 15, 19, its shoulders at y 21 and its foot at 27.
void Door(IconPainter& p, f32 x, f32 y, f32 w, f32 h) {
    p.Polygon({{x, y + h}, {x, y + w / 2}, {x + w / 2, y}, {x + w, y + w / 2}, {x + w, y + h}}, Timber, 0, 3);
}

void Walls(IconPainter& p, f32 l, f32 r, f32 top, f32 bottom, Ramp wall, u32 lo, u32 hi, bool framed) {
    p.Rect(l, top, r - l, bottom - top, wall, lo, hi);
    if (!framed) return;
    // The half pixel centres each one-pixel post inside the wall: edges 6 and 24 give posts at
    // 6.5, 15.5 and 23.5.
    for (f32 x : {l, (l + r) / 2, r - 1}) p.Line(x + 0.5f, top, x + 0.5f, bottom, 1.0f, Timber[2]);
    p.Line(l, top + (bottom - top) / 2, r, top + (bottom - top) / 2, 1.0f, Timber[2]);
}

// The roof overhangs the walls by 2 on both sides. Callers put the eaves one pixel below the wall
// top and draw the roof second, so no gap shows.
void GableRoof(IconPainter& p, f32 l, f32 r, f32 eaves, f32 apex, Ramp roof, u32 lo, u32 hi) {
    p.Polygon({{l - 2, eaves}, {(l + r) / 2, apex}, {r + 2, eaves}}, roof, lo, hi);
}

}  // namespace

SpriteImage HouseIcon(u32 type) {
    SpriteImage s(30, 30, -15, -15);
    IconPainter p(s);
    // An unknown type falls back to the first look.
    const HouseLook& look = LOOKS[type < 29 ? type : 0];
    // The doors and the barn's gate have this baseline worked into their own numbers, such as 19 +
    // 8, so they must be changed along with it.
    const f32 ground = 27;
    switch (look.Form) {
        case Kind::Timber:
            Walls(p, 6, 24, 14, ground, Plaster, 2, 7, true);
            GableRoof(p, 6, 24, 15, 4, Roof, 2, 8);
            // The chimney comes after the roof to cover its slope, which reaches y 11 at x 22,
            // just where the chimney's foot ends.
            p.Rect(19, 5, 3, 6, Stone, 2, 5);
            Door(p, 13, 19, 4, 8);
            break;
        case Kind::Thatch:
            Walls(p, 6, 24, 16, ground, Plaster, 1, 6, true);
            p.Polygon({{3, 18}, {8, 6}, {22, 6}, {27, 18}}, Thatch, 1, 5);
            Door(p, 13, 20, 4, 7);
            break;
        case Kind::Hall:
            Walls(p, 4, 26, 13, ground, Stone, 2, 7, false);
            GableRoof(p, 4, 26, 14, 4, Steel, 1, 5);
            p.Rect(8, 17, 3, 4, Ink[0]);
            p.Rect(19, 17, 3, 4, Ink[0]);
            Door(p, 12.5f, 19, 5, 8);
            break;
        case Kind::Barn:
            Walls(p, 2, 28, 13, ground, Timber, 3, 7, false);
            GableRoof(p, 2, 28, 14, 3, Roof, 2, 8);
            p.Rect(10, 16, 10, 11, Timber, 1, 3);
            p.Line(10, 16, 20, 27, 1.0f, Timber[5]);
            p.Line(20, 16, 10, 27, 1.0f, Timber[5]);
            break;
        case Kind::Mine:
            p.Polygon({{1, ground}, {6, 10}, {13, 5}, {21, 7}, {28, 15}, {29, ground}}, Rock, 1, 8);
            p.Polygon({{10, ground}, {10, 17}, {15, 13}, {20, 17}, {20, ground}}, Ink[0]);
            p.Line(10, 17, 10, ground, 1.6f, Timber[4]);
            p.Line(20, 17, 20, ground, 1.6f, Timber[4]);
            p.Line(9, 16.5f, 21, 16.5f, 1.8f, Timber[5]);
            break;
        case Kind::Tower:
            p.Rect(9, 6, 12, ground - 6, Stone, 2, 7);
            // Battlements 4 wide with gaps of 1, reaching one pixel past the shaft on both sides
            // and overlapping its top by one.
            for (f32 x : {8.0f, 13.0f, 18.0f}) p.Rect(x, 2, 4, 5, Stone, 3, 7);
            p.Rect(13.5f, 11, 3, 5, Ink[0]);
            Door(p, 12.5f, 20, 5, 7);
            break;
        case Kind::Windmill:
            p.Polygon({{9, ground}, {11, 10}, {19, 10}, {21, ground}}, Plaster, 1, 6);
            p.Polygon({{10, 11}, {15, 5}, {20, 11}}, Thatch, 1, 4);
            // Quarter turns from 0.4 give four sails; the fifth angle, about 6.68, is past the
            // limit.
            for (f32 a = 0.4f; a < 6.3f; a += 1.5708f) {
                const f32 c = std::cos(a), sn = std::sin(a);
                // Each sail is a triangle from 2 pixels off the hub to 13, widened by 2 at right
                // angles to its arm. At 0.4 the tip is near 27, 14.
                p.Polygon({{15 + c * 2, 9 + sn * 2}, {15 + c * 13 - sn * 2, 9 + sn * 13 + c * 2}, {15 + c * 13, 9 + sn * 13}},
                          Linen, 1, 3);
                p.Line(15, 9, 15 + c * 13, 9 + sn * 13, 1.0f, Timber[3]);
            }
            Door(p, 13, 21, 4, 6);
            break;
        case Kind::Chapel:
            Walls(p, 5, 20, 14, ground, Plaster, 2, 7, false);
            GableRoof(p, 5, 20, 15, 6, Roof, 2, 8);
            // Drawn after the nave's roof, whose overhang to x 22 it covers.
            p.Rect(20, 8, 6, ground - 8, Stone, 2, 7);
            p.Polygon({{19, 9}, {23, 1}, {27, 9}}, Roof, 2, 8);
            p.Line(23, 0, 23, 3, 1.0f, Gold[6]);
            Door(p, 10.5f, 19, 4, 8);
            break;
    }
    if (look.Sign != NONE) {
        // A hanging sign with the house's ware.
        p.Rect(21, 17, 8, 8, Linen, 1, 3);
        DrawWare(s, look.Sign, 0.45f, 21.4f, 17.4f);
    }
    // Comes last, so no later shape paints over the outline.
    p.Outline(Ink[0]);
    return s;
}
