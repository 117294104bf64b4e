/*
 * Turns a unit's type number into a painted sprite, small for a list cell or large for a panel.
 * The two public functions pick a canvas size and a scale and leave the rest to UnitPicture, which
 * places the figure's origin and branches to an animal, a rider on a horse, or a person on foot.
 * Those painters work in figure units, and Frame converts them to pixels, so one set of
 * coordinates serves both sizes. Everything lands on the same canvas back to front, so the order
 * of the drawing calls decides what covers what; the outline comes last, round the finished shape.
 */
#include "tools/ostvale-data/interface-icons.h"

#include <cmath>

#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/icon-painter.h"

namespace {

using namespace GamePal;

enum class Hat { Hood, Cap, Straw, Bare, Kettle, Helm, Crested, Horned };
enum class Tool {
    None, Sack, Axe, Pick, Crook, Scythe, Saw, Ladle, Knife, Hammer, Chisel, Tongs, Flail, Club, Sword, Bow, Crossbow, Lance, Pike
};

// Filled by position in LookOf, so the order of the fields matters. The three flags come last and
// default to false, which lets a row stop early; a row that needs a later flag must spell out the
// earlier ones, as type 18 does with "false, true" for mail without a shield.
struct Look {
    Ramp Tunic;
    Ramp Legs;
    Hat Head;
    Tool Held;
    bool Shield = false;
    bool Mail = false;
    bool Mounted = false;
};

// The citizens wear their trade's colours with the owner's shades on the collar and the
// belt; soldiers wear the owner's shades on the tabard.
Look LookOf(u32 type) {
    // The default row serves type 23 and also every number from 24 up, because UnitPicture asks
    // for a look before it tests for animals. That row must stay unmounted, or animals would be
    // shifted sideways like riders.
    switch (type) {
        case 0: return {ClothBrown, ClothBrown, Hat::Hood, Tool::Sack};
        case 1: return {ClothGreen, ClothBrown, Hat::Cap, Tool::Axe};
        case 2: return {ClothBrown, ClothBrown, Hat::Hood, Tool::Pick};
        case 3: return {Linen, ClothBrown, Hat::Straw, Tool::Crook};
        case 4: return {ClothGreen, ClothBrown, Hat::Straw, Tool::Scythe};
        case 5: return {ClothBlue, ClothBrown, Hat::Cap, Tool::Saw};
        case 6: return {Linen, ClothBlue, Hat::Cap, Tool::Ladle};
        case 7: return {ClothBrown, ClothGreen, Hat::Bare, Tool::Knife};
        case 8: return {ClothBlue, ClothBrown, Hat::Hood, Tool::Sack};
        case 9: return {ClothBrown, ClothBlue, Hat::Cap, Tool::Hammer};
        case 10: return {Linen, ClothBrown, Hat::Bare, Tool::Chisel};
        case 11: return {ClothBrown, ClothBrown, Hat::Bare, Tool::Tongs};
        case 12: return {Linen, ClothBrown, Hat::Cap, Tool::Flail};
        case 13: return {ClothBrown, ClothBrown, Hat::Bare, Tool::Club};
        case 14: return {Owner, ClothBrown, Hat::Kettle, Tool::Club, true};
        case 15: return {Owner, ClothBrown, Hat::Helm, Tool::Axe, true};
        case 16: return {Owner, Steel, Hat::Helm, Tool::Sword, true, true};
        case 17: return {Owner, ClothGreen, Hat::Hood, Tool::Bow};
        case 18: return {Owner, ClothBrown, Hat::Kettle, Tool::Crossbow, false, true};
        case 19: return {Owner, ClothBrown, Hat::Kettle, Tool::Lance};
        case 20: return {Owner, Steel, Hat::Helm, Tool::Pike, false, true};
        case 21: return {Owner, ClothBrown, Hat::Helm, Tool::Lance, true, false, true};
        case 22: return {Owner, Steel, Hat::Crested, Tool::Lance, true, true, true};
        default: return {Owner, ClothBrown, Hat::Horned, Tool::Axe, true};
    }
}

// Draws in figure units: the figure stands 44 units tall and 24 wide, its feet at the
// bottom; u scales them to pixels with the origin at (ox, oy).
struct Frame {
    // Held by reference: the painter must outlive the frame. Horse and rider use two frames over
    // one painter, each with its own origin.
    IconPainter& P;
    f32 ox, oy, u;
    Pt At(f32 x, f32 y) const { return {ox + x * u, oy + y * u}; }
    std::vector<Pt> Poly(std::initializer_list<Pt> points) const {
        std::vector<Pt> out;
        for (const Pt& p : points) out.push_back(At(p.x, p.y));
        return out;
    }
    void Line(f32 x0, f32 y0, f32 x1, f32 y1, f32 w, u8 c) const {
        // Widths scale with the figure but stop at one pixel, so thin parts survive in small
        // icons: a 1.2 unit line at scale 0.58 would be 0.7 pixels and is drawn as 1.
        P.Line(ox + x0 * u, oy + y0 * u, ox + x1 * u, oy + y1 * u, std::max(1.0f, w * u), c);
    }
    // Centre and radii are in figure units and get scaled; lo and hi are shades of the ramp and
    // pass through as they are.
    void Ball(f32 x, f32 y, f32 rx, f32 ry, Ramp r, u32 lo, u32 hi) const { P.Ellipse(ox + x * u, oy + y * u, rx * u, ry * u, r, lo, hi); }
    void Shape(std::initializer_list<Pt> points, Ramp r, u32 lo, u32 hi) const { P.Polygon(Poly(points), r, lo, hi); }
    void Shape(std::initializer_list<Pt> points, u8 c) const { P.Polygon(Poly(points), c); }
};

// Every tool is laid out in the figure's own coordinates, not relative to the hand, so moving the
// hand in Person means moving each tool here too. Negative y values lie above the crown of the
// head, where long shafts end.
void HeldTool(const Frame& f, Tool tool) {
    // The right hand is at (20, 22).
    const u8 wood = Timber[5], dark = Timber[2], iron = Steel[5];
    switch (tool) {
        case Tool::None: break;
        // Carried at the shoulder rather than in the hand: it spans x 13 to 25 and y 3 to 13, so
        // it overlaps the edge of the head, which reaches x 16. HeldTool runs last in Person,
        // which puts the sack in front.
        case Tool::Sack: f.Ball(19, 8, 6, 5, Linen, 0, 3); break;
        case Tool::Axe:
            f.Line(20, 24, 22, 6, 1.6f, wood);
            f.Shape({{21, 5}, {27, 3}, {27, 11}, {22, 10}}, Steel, 3, 7);
            break;
        case Tool::Pick:
            f.Line(20, 24, 21, 5, 1.6f, wood);
            f.Line(14, 7, 28, 5, 2.0f, iron);
            break;
        case Tool::Crook:
            f.Line(20, 40, 21, 8, 1.4f, dark);
            f.Line(21, 8, 24, 5, 1.4f, dark);
            f.Line(24, 5, 25, 8, 1.4f, dark);
            break;
        case Tool::Scythe:
            f.Line(20, 40, 22, 4, 1.4f, wood);
            f.Shape({{22, 3}, {30, 6}, {31, 9}, {23, 6}}, Steel, 4, 7);
            break;
        case Tool::Saw:
            f.Shape({{18, 16}, {29, 16}, {29, 20}, {18, 22}}, Steel, 3, 7);
            f.Line(17, 19, 20, 22, 2.0f, wood);
            break;
        case Tool::Ladle:
            f.Line(20, 22, 23, 10, 1.2f, wood);
            f.Ball(23.5f, 9, 2.5f, 2, Steel, 2, 6);
            break;
        case Tool::Knife: f.Line(20, 22, 24, 17, 1.4f, iron); break;
        case Tool::Hammer:
            f.Line(20, 24, 22, 12, 1.4f, wood);
            f.Shape({{19, 10}, {25, 10}, {25, 14}, {19, 14}}, Steel, 2, 6);
            break;
        case Tool::Chisel:
            f.Line(20, 22, 23, 15, 1.6f, iron);
            f.Ball(24, 14, 1.6f, 1.6f, Steel, 4, 7);
            break;
        case Tool::Tongs:
            f.Line(20, 22, 25, 12, 1.0f, iron);
            f.Line(20, 22, 26, 13, 1.0f, iron);
            f.Ball(26, 12, 1.8f, 1.4f, Fire, 2, 4);
            break;
        case Tool::Flail:
            f.Line(20, 24, 22, 10, 1.4f, wood);
            f.Line(22, 10, 27, 6, 1.8f, dark);
            break;
        case Tool::Club:
            f.Line(20, 24, 23, 10, 1.6f, wood);
            f.Ball(23.5f, 9, 2.2f, 3, Timber, 2, 6);
            break;
        case Tool::Sword:
            f.Line(20, 22, 24, 3, 1.8f, Steel[6]);
            f.Line(17, 19, 23, 21, 1.4f, Gold[4]);
            break;
        case Tool::Bow:
            f.Line(22, 4, 25, 14, 1.2f, wood);
            f.Line(25, 14, 22, 30, 1.2f, wood);
            f.Line(22, 4, 22, 30, 0.6f, Linen[3]);
            break;
        case Tool::Crossbow:
            f.Line(14, 18, 26, 16, 2.0f, wood);
            f.Line(22, 11, 24, 22, 1.4f, iron);
            break;
        case Tool::Lance:
            f.Line(20, 40, 22, -4, 1.4f, wood);
            f.Shape({{21, -4}, {23, -4}, {22, -9}}, Steel, 3, 7);
            f.Shape({{22, 0}, {27, 1}, {22, 3}}, Owner, 3, 6);
            break;
        case Tool::Pike:
            f.Line(20, 42, 22, -6, 1.4f, wood);
            f.Shape({{20.5f, -5}, {23.5f, -5}, {22, -12}}, Steel, 3, 7);
            f.Line(19.5f, -5, 24.5f, -5, 1.0f, iron);
            break;
    }
}

// The shapes are fitted to the head that Person draws just before, an ellipse from x 8 to 16 and y
// 2.8 to 11.2. If the head moves or grows, all of these must follow. The hair ramp matters to the
// bare head alone.
void Headgear(const Frame& f, Hat hat, Ramp hair) {
    switch (hat) {
        case Hat::Hood: f.Shape({{7, 8}, {8, 2}, {12, 0}, {16, 2}, {17, 8}, {16, 11}, {8, 11}}, ClothBrown, 0, 3); break;
        case Hat::Cap: f.Shape({{8, 4}, {12, 1}, {16, 4}, {16, 5}, {8, 5}}, Wine, 0, 2); break;
        case Hat::Straw:
            f.Shape({{4, 5}, {20, 5}, {18, 6.5f}, {6, 6.5f}}, Straw, 1, 5);
            f.Shape({{8.5f, 5}, {10, 1}, {14, 1}, {15.5f, 5}}, Straw, 1, 5);
            break;
        // The last two points turn back at y 3.5, so the hair is a band round the crown and the
        // forehead stays visible beneath it.
        case Hat::Bare: f.Shape({{8.5f, 5}, {10, 2}, {14, 2}, {15.5f, 5}, {15, 3.5f}, {9, 3.5f}}, hair, 0, 2); break;
        case Hat::Kettle: f.Shape({{5, 5}, {19, 5}, {16, 1}, {8, 1}}, Steel, 2, 6); break;
        case Hat::Helm:
            f.Shape({{8, 7}, {8, 2.5f}, {12, 0}, {16, 2.5f}, {16, 7}}, Steel, 2, 7);
            f.Line(12, 3, 12, 9, 1.0f, Steel[2]);
            break;
        case Hat::Crested:
            f.Shape({{8, 8}, {8, 2.5f}, {12, 0}, {16, 2.5f}, {16, 8}}, Gold, 2, 7);
            f.Shape({{11, 0}, {13, 0}, {15, -4}, {10, -3}}, Owner, 2, 6);
            break;
        case Hat::Horned:
            f.Shape({{8, 6}, {8, 2.5f}, {12, 0.5f}, {16, 2.5f}, {16, 6}}, Steel, 2, 6);
            f.Line(8, 3, 5, -1, 1.2f, Linen[2]);
            f.Line(16, 3, 19, -1, 1.2f, Linen[2]);
            break;
    }
}

// A seated figure gets no legs; everything else keeps its coordinates, so the caller lifts a rider
// by raising the frame's origin.
void Person(const Frame& f, const Look& look, bool seated) {
    if (!seated) {
        // Legs and boots.
        f.Shape({{7.5f, 26}, {11.5f, 26}, {11, 40}, {8, 40}}, look.Legs, 0, 3);
        f.Shape({{12.5f, 26}, {16.5f, 26}, {16, 40}, {13, 40}}, look.Legs, 0, 3);
        f.Shape({{7, 39}, {11.5f, 39}, {12, 43}, {6, 43}}, Timber, 0, 2);
        f.Shape({{12.5f, 39}, {17, 39}, {18, 43}, {12.5f, 43}}, Timber, 0, 2);
    }
    // Left arm behind, the body, the right arm in front.
    f.Line(7, 13, 4.5f, 24, 3.2f, look.Tunic[2]);
    f.Ball(4.5f, 24.5f, 1.5f, 1.5f, Skin, 1, 4);
    f.Shape({{7, 11}, {17, 11}, {18.5f, 28}, {5.5f, 28}}, look.Tunic, 2, 7);
    if (look.Mail) f.Shape({{7.5f, 11.5f}, {16.5f, 11.5f}, {17.5f, 20}, {6.5f, 20}}, Steel, 3, 6);
    // Ramps are told apart by their first palette entry. A tunic that isn't in the owner's ramp
    // gets an owner-coloured collar here and belt below; an owner-coloured tunic skips the collar
    // and gets a timber belt, which would otherwise vanish against the cloth.
    if (look.Tunic.First != Owner.First) f.Shape({{8, 11}, {16, 11}, {14, 14}, {10, 14}}, Owner, 3, 6);
    f.Line(6, 24, 18, 24, 1.4f, look.Tunic.First != Owner.First ? Owner[2] : Timber[1]);
    f.Line(17, 13, 19.5f, 22, 3.2f, look.Tunic[4]);
    f.Ball(20, 22.5f, 1.6f, 1.6f, Skin, 1, 4);
    // Head.
    f.Ball(12, 7, 4, 4.2f, Skin, 1, 5);
    // The eyes are single pixels at any scale, with the position cut down to a whole pixel. In the
    // large icon of a person on foot the origin is at x 4.8 and the scale 1.85, so they fall in
    // columns 24 and 29; in the small one they sit side by side in 14 and 15.
    f.P.Sprite().Plot((s32)(f.ox + 10.5f * f.u), (s32)(f.oy + 6.5f * f.u), Ink[0]);
    f.P.Sprite().Plot((s32)(f.ox + 13.5f * f.u), (s32)(f.oy + 6.5f * f.u), Ink[0]);
    Headgear(f, look.Head, Bark);
    // Painted after the left arm and the body so that it hides the hand holding it.
    if (look.Shield) {
        f.Shape({{1, 15}, {8, 15}, {8, 23}, {4.5f, 28}, {1, 23}}, Owner, 2, 6);
        f.Line(4.5f, 15.5f, 4.5f, 27, 1.0f, Gold[5]);
    }
    HeldTool(f, look.Held);
}

// Shares the scale and ground line of a person, with hooves at y 44, but runs from x -6 to 35,
// well beyond a person's 24 units. Two legs go before the barrel and two after it, so one pair
// looks farther away.
void Horse(const Frame& f) {
    const Ramp coat = ClothBrown;
    f.Shape({{-6, 30}, {-4, 44}, {-2, 44}, {-1, 32}}, coat, 0, 2);
    f.Shape({{26, 30}, {27, 44}, {29, 44}, {29, 32}}, coat, 0, 2);
    f.Ball(12, 30, 17, 7, coat, 0, 3);
    f.Shape({{-2, 32}, {0, 44}, {2, 44}, {3, 33}}, coat, 1, 3);
    f.Shape({{22, 32}, {23, 44}, {25, 44}, {26, 32}}, coat, 1, 3);
    f.Shape({{24, 26}, {30, 14}, {35, 16}, {33, 20}, {28, 30}}, coat, 1, 3);
    f.Line(26, 24, 30, 15, 1.5f, Ink[1]);
    // A caparison in the owner's colours.
    f.Shape({{-2, 26}, {24, 26}, {22, 36}, {0, 36}}, Owner, 2, 6);
}

void Animal(IconPainter& p, u32 type, f32 ox, f32 oy, f32 u) {
    Frame f{p, ox, oy, u};
    struct Beast {
        Ramp Coat;
        // Length and Height are the half axes of the body ellipse, not its full size; Legs is the
        // gap between the belly and the ground.
        f32 Length, Height, Legs;
        bool Bird;
    };
    static const Beast beasts[11] = {
        {Earth, 14, 6, 10, false},  {Sand, 9, 5, 4, false},    {Bark, 13, 7, 6, false},   {Roof, 12, 5, 6, false},
        {Straw, 8, 5, 5, true},     {Earth, 8, 5, 4, true},    {Linen, 10, 6, 4, true},   {Rock, 13, 6, 9, false},
        {Sand, 8, 5, 3, false},     {Linen, 13, 7, 6, false},  {ClothBrown, 15, 8, 8, false},
    };
    // Rows follow the type numbers from 24 on. The subtraction is unsigned, so callers must not
    // pass less than 24; the remainder keeps higher numbers inside the table, with 35 reusing the
    // first row.
    const Beast& b = beasts[(type - 24) % 11];
    // Works upwards from feet at y 42. For type 24, with legs 10 and half height 6, the centre is
    // at 26, so the body covers y 20 to 32.
    const f32 cx = 12, cy = 42 - b.Legs - b.Height;
    if (!b.Bird) {
        // Legs start at the height of the body's centre, and the body is painted over them
        // afterwards, so no gap can show at the joint.
        for (f32 lx : {cx - b.Length * 0.7f, cx - b.Length * 0.45f, cx + b.Length * 0.45f, cx + b.Length * 0.7f})
            f.Line(lx, cy, lx, 42, 2.2f, b.Coat[1]);
    } else {
        f.Line(cx - 1, cy, cx - 2, 42, 1.0f, Gold[4]);
        f.Line(cx + 1, cy, cx + 2, 42, 1.0f, Gold[4]);
    }
    f.Ball(cx, cy, b.Length, b.Height, b.Coat, 1, b.Coat.Count - 1);
    // The head sits at the body's front upper corner and scales with the body's height: for type
    // 24 its centre is (26, 20) with radii 4.2 and 3.6.
    f.Ball(cx + b.Length, cy - b.Height, b.Height * 0.7f, b.Height * 0.6f, b.Coat, 1, b.Coat.Count - 1);
    if (type == 24 || type == 31) {
        f.Line(cx + b.Length, cy - b.Height * 1.4f, cx + b.Length - 3, cy - b.Height * 2.6f, 1.0f, Bark[3]);
        f.Line(cx + b.Length + 2, cy - b.Height * 1.4f, cx + b.Length + 4, cy - b.Height * 2.6f, 1.0f, Bark[3]);
    }
}

SpriteImage UnitPicture(u32 type, u16 w, u16 h, f32 u) {
    SpriteImage s(w, h);
    IconPainter p(s);
    const Look look = LookOf(type);
    // Centres the 24 unit figure and puts y 44 two pixels above the bottom edge. A horse spans x
    // -6 to 35, with its middle at 14.5 instead of 12, hence the shift of 2 units to the left.
    const f32 ox = ((f32)w - 24 * u) / 2 - (look.Mounted ? 2 * u : 0), oy = (f32)h - 2 - 44 * u;
    if (type >= 24) {
        Animal(p, type, ox, oy, u);
    } else if (look.Mounted) {
        Frame horse{p, ox, oy, u};
        // The horse goes first so that the parts of the rider that overlap it, such as the butt of
        // the lance, stay in front.
        Horse(horse);
        Frame rider{p, ox + 1 * u, oy - 14 * u, u};
        Person(rider, look, true);
    } else {
        Frame f{p, ox, oy, u};
        Person(f, look, false);
    }
    // Must follow all the painting: an earlier outline would be drawn over, and would miss
    // whatever was added later.
    p.Outline(Ink[0]);
    return s;
}

}  // namespace

SpriteImage UnitIcon(u32 type) {
    // Small enough for a 30 x 30 cell; centred on its hot spot.
    const bool mounted = type == 21 || type == 22;
    SpriteImage s = UnitPicture(type, 30, 30, mounted ? 0.44f : 0.58f);
    s.HotX = -15;
    s.HotY = -15;
    return s;
}

SpriteImage LargeUnitIcon(u32 type) {
    const bool mounted = type == 21 || type == 22;
    // Width limits the mounted scale here: the horse's 41 units take 49 of the 54 pixels at 1.2,
    // but would need 76 at 1.85.
    return UnitPicture(type, 54, 100, mounted ? 1.2f : 1.85f);
}
