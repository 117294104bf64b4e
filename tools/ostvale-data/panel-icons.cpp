/*
 * Draws the interface's pictures in code and puts each into a numbered slot of a sprite resource.
 * Small helpers draw recurring motifs such as arrows, swords, helmets and houses into a painter;
 * wrappers create the sprite, run a drawing function on it, ring the result in ink and set the hot
 * spot. One long function then goes through the slots, combining motifs with shapes of their own
 * and adding pictures made elsewhere. Within a picture the order of calls matters, as later shapes
 * cover earlier ones and the outline comes last.
 */
#include <cmath>
#include <functional>

#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/icon-painter.h"
#include "tools/ostvale-data/interface-icons.h"

namespace {

using namespace GamePal;

constexpr f32 PI = 3.14159265f;

// A picture of the size, drawn by the function, ringed in ink, centred on its hot spot.
SpriteImage Icon(u16 w, u16 h, const std::function<void(IconPainter&)>& draw, bool centred = true) {
    // The hot spot is kept as a negative offset to the top left corner: 36 x 30 gives -18, -15,
    // and the odd 11 x 11 gives -5, -5.
    SpriteImage s(w, h, centred ? -(s32)w / 2 : 0, centred ? -(s32)h / 2 : 0);
    IconPainter p(s);
    draw(p);
    // Must follow the drawing, since the ring goes round whatever has been painted by then.
    p.Outline(Ink[0]);
    return s;
}

// An arc of an arrow from angle a0 to a1 (radians, y down) with its head at a1.
void ArcArrow(IconPainter& p, f32 cx, f32 cy, f32 r, f32 a0, f32 a1, f32 width, Ramp ramp) {
    const s32 steps = 24;
    for (s32 i = 0; i < steps; i++) {
        const f32 t0 = a0 + (a1 - a0) * (f32)i / steps, t1 = a0 + (a1 - a0) * (f32)(i + 1) / steps;
        // The shade climbs from 3 to 6 along the arc, one step every 6 of the 24 pieces, so the
        // tail is darker in the ramp's order than the end; the ramp needs at least 7 entries.
        const u32 shade = 3 + (u32)(4 * (f32)i / steps);
        p.Line(cx + r * std::cos(t0), cy + r * std::sin(t0), cx + r * std::cos(t1), cy + r * std::sin(t1), width, ramp[shade]);
    }
    const f32 ex = cx + r * std::cos(a1), ey = cy + r * std::sin(a1);
    // The tangent below points towards rising angles; a falling sweep has to turn it round, or the
    // head would point back along the arc.
    const f32 dir = a1 > a0 ? 1.0f : -1.0f;
    const f32 tx = -std::sin(a1) * dir, ty = std::cos(a1) * dir;  // along the arc
    const f32 nx = std::cos(a1), ny = std::sin(a1);
    p.Polygon({{ex + tx * 6, ey + ty * 6}, {ex + nx * 5, ey + ny * 5}, {ex - nx * 5, ey - ny * 5}}, ramp, 3, 7);
}

// A straight arrow from (x0, y0) to (x1, y1).
void Arrow(IconPainter& p, f32 x0, f32 y0, f32 x1, f32 y1, f32 width, f32 head, Ramp ramp) {
    // The two ends must lie apart, as their distance is the divisor. (dx, dy) is the unit
    // direction and (-dy, dx) the unit normal to it.
    const f32 len = std::hypot(x1 - x0, y1 - y0), dx = (x1 - x0) / len, dy = (y1 - y0) / len;
    const f32 bx = x1 - dx * head, by = y1 - dy * head;
    // One outline of seven corners: tail, shaft, barb, tip, and back on the other side. From (36,
    // 14) to (3, 14) with width 8 and head 12, the head starts at x = 15, the shaft spans y 10 to
    // 18 and the barbs stand at 4.4 and 23.6. The length should exceed head, or the shaft would
    // fold back.
    p.Polygon({{x0 - dy * width / 2, y0 + dx * width / 2}, {bx - dy * width / 2, by + dx * width / 2},
               {bx - dy * head * 0.8f, by + dx * head * 0.8f}, {x1, y1}, {bx + dy * head * 0.8f, by - dx * head * 0.8f},
               {bx + dy * width / 2, by - dx * width / 2}, {x0 + dy * width / 2, y0 - dx * width / 2}},
              ramp, 2, 7);
}

// (x0, y0) is the pommel and (x1, y1) the point. The first 6 pixels are grip, whatever the length;
// guard, grip and pommel follow the blade so that they cover its base.
void Sword(IconPainter& p, f32 x0, f32 y0, f32 x1, f32 y1) {
    const f32 len = std::hypot(x1 - x0, y1 - y0), dx = (x1 - x0) / len, dy = (y1 - y0) / len;
    p.Polygon({{x0 + dx * 6 - dy * 1.6f, y0 + dy * 6 + dx * 1.6f}, {x1, y1}, {x0 + dx * 6 + dy * 1.6f, y0 + dy * 6 - dx * 1.6f}},
              Steel, 3, 7);
    p.Line(x0 + dx * 6 - dy * 4, y0 + dy * 6 + dx * 4, x0 + dx * 6 + dy * 4, y0 + dy * 6 - dx * 4, 2.0f, Gold[5]);
    p.Line(x0, y0, x0 + dx * 6, y0 + dy * 6, 2.2f, Timber[3]);
    p.Ellipse(x0, y0, 1.8f, 1.8f, Gold, 3, 7);
}

// An ellipse of 32 short lines, turned about its centre by angle. Its middle stays open, so what
// was drawn before shows through the link.
void ChainLink(IconPainter& p, f32 cx, f32 cy, f32 rx, f32 ry, f32 angle, Ramp ramp) {
    for (s32 i = 0; i < 32; i++) {
        const f32 a = 2 * PI * (f32)i / 32, b = 2 * PI * (f32)(i + 1) / 32;
        auto at = [&](f32 t) {
            const f32 x = rx * std::cos(t), y = ry * std::sin(t);
            return Pt{cx + x * std::cos(angle) - y * std::sin(angle), cy + x * std::sin(angle) + y * std::cos(angle)};
        };
        const Pt u = at(a), v = at(b);
        // Shade 3 at the link's lower side (sine 1) and 6 at its upper side (sine -1). The sine is
        // that of the unturned ellipse, so the light turns with the link.
        p.Line(u.x, u.y, v.x, v.y, 2.4f, ramp[(u32)(3 + 3 * (0.5f - 0.5f * std::sin(a)))]);
    }
}

// A small soldier of a group picture, h pixels tall, centred on its hot spot.
SpriteImage Trooper(u16 h) {
    // All measures are tenths of the height, so one drawing serves every size; the legs end at 10
    // u, which is h.
    const f32 u = (f32)h / 10;
    // Height 16 gives ceil(11.2) + 2 = 14 and height 6 gives 7; the two extra columns leave room
    // for the ink ring, as the two extra rows do below.
    const u16 w = (u16)std::max(5.0f, std::ceil(7 * u) + 2);
    SpriteImage s(w, (u16)(h + 2), -(s32)w / 2, -(s32)h / 2);
    IconPainter p(s);
    const f32 cx = (f32)w / 2 - 0.5f;
    p.Rect(cx - 2 * u, 3.2f * u, 4 * u, 4.5f * u, Owner, 2, 6);
    p.Rect(cx - 1.8f * u, 7.5f * u, 1.4f * u, 2.5f * u, ClothBrown[1]);
    p.Rect(cx + 0.4f * u, 7.5f * u, 1.4f * u, 2.5f * u, ClothBrown[1]);
    p.Ellipse(cx, 2 * u, 1.6f * u, 1.7f * u, Skin, 2, 5);
    p.Rect(cx - 1.7f * u, 0.3f * u, 3.4f * u, 1.3f * u, Steel[5]);
    // The pole is left out below 9 pixels: of the sizes used here, 8 and 6 go without it.
    if (h >= 9) p.Line(cx + 2.5f * u, 0, cx + 2.5f * u, 9 * u, 1.0f, Timber[4]);
    p.Outline(Ink[0]);
    return s;
}

// A scroll hanging from a rod, 30 x 48, with a picture on it.
SpriteImage Scroll(const std::function<void(IconPainter&)>& picture) {
    SpriteImage s(30, 48);
    IconPainter p(s);
    p.Polygon({{4, 6}, {26, 6}, {25, 40}, {27, 44}, {3, 44}, {5, 40}}, Parchment, 2, 7);
    p.Line(2, 5, 28, 5, 3.0f, Timber[4]);
    p.Ellipse(2, 5, 2, 2, Gold, 3, 7);
    p.Ellipse(28, 5, 2, 2, Gold, 3, 7);
    p.Line(3, 44, 27, 44, 3.0f, Parchment[1]);
    picture(p);
    p.Outline(Ink[0]);
    return s;
}

void Cart(IconPainter& p) {
    p.Polygon({{4, 9}, {26, 9}, {24, 17}, {6, 17}}, Timber, 2, 7);
    p.Line(26, 11, 32, 8, 1.6f, Timber[3]);
    p.Ellipse(10, 19, 4.5f, 4.5f, Timber, 1, 4);
    p.Ellipse(10, 19, 1.5f, 1.5f, Steel, 3, 6);
    p.Ellipse(21, 19, 4.5f, 4.5f, Timber, 1, 4);
    p.Ellipse(21, 19, 1.5f, 1.5f, Steel, 3, 6);
    // The wares go straight into the painter's sprite, after the box so that they lie over its
    // rim, and before the caller's outline so that they are ringed too.
    DrawWare(p.Sprite(), 1, 0.55f, 8, 2);
    DrawWare(p.Sprite(), 2, 0.55f, 15, 3);
}

void Hammer(IconPainter& p) {
    p.Line(8, 24, 20, 8, 2.6f, Timber[5]);
    p.Polygon({{14, 5}, {21, 1}, {27, 9}, {20, 13}}, Steel, 2, 7);
}

// Takes the corners of a box and draws both its diagonals. Call it after the picture it strikes
// out, or that picture would cover it.
void Cross(IconPainter& p, f32 l, f32 t, f32 r, f32 b) {
    p.Line(l, t, r, b, 3.0f, RefuseRed);
    p.Line(r, t, l, b, 3.0f, RefuseRed);
}

// (x, y) is the top left corner and u the unit: 10 u wide and 11 u high. With u = 1.7 at (1, 10)
// it fills x 1 to 18 and y 10 to 28.7. The roof reaches half a unit below the wall's top so that
// no gap shows.
void House(IconPainter& p, f32 x, f32 y, f32 u) {
    p.Rect(x + 1 * u, y + 5 * u, 8 * u, 6 * u, Plaster, 2, 7);
    p.Polygon({{x, y + 5.5f * u}, {x + 5 * u, y}, {x + 10 * u, y + 5.5f * u}}, Roof, 2, 8);
    p.Rect(x + 4 * u, y + 7.5f * u, 2 * u, 3.5f * u, Timber[1]);
}

// Around (cx, cy) it is 10 u wide but reaches 5 u up and only 4 u down, so a row standing on one
// line needs the same cy and u.
void Helmet(IconPainter& p, f32 cx, f32 cy, f32 u) {
    p.Polygon({{cx - 5 * u, cy + 4 * u}, {cx - 5 * u, cy - 1 * u}, {cx, cy - 5 * u}, {cx + 5 * u, cy - 1 * u}, {cx + 5 * u, cy + 4 * u}},
              Steel, 2, 7);
    p.Rect(cx - 0.8f * u, cy - 2 * u, 1.6f * u, 6 * u, Steel[1]);
}

// A pointer arrow with a sign beside its point.
SpriteImage SignPointer(const std::function<void(IconPainter&)>& sign) {
    SpriteImage s(32, 32);
    IconPainter p(s);
    p.Polygon({{1, 1}, {1, 17}, {5, 13.5f}, {8, 20}, {11, 19}, {8, 12.5f}, {13, 12.5f}}, Gold, 2, 7);
    sign(p);
    p.Outline(Ink[0]);
    // The arrow's tip is drawn at (1, 1), which leaves a pixel for the ink ring; the hot spot has
    // to follow if the tip is moved.
    s.HotX = -1;
    s.HotY = -1;
    return s;
}

SpriteImage TargetPointer(const std::function<void(IconPainter&)>& sign) {
    // The odd size gives a true middle pixel, 15, with 15 pixels on each side; signs are laid out
    // around it.
    SpriteImage s(31, 31, -15, -15);
    IconPainter p(s);
    sign(p);
    p.Outline(Ink[0]);
    return s;
}

// The facing arrow of a drag towards direction d (0 north, clockwise).
SpriteImage FacingPointer(s32 d) {
    return TargetPointer([d](IconPainter& p) {
        p.Ellipse(15, 15, 4, 4, Gold, 2, 7);
        // Eighths of a turn, less a quarter because angle 0 points right: d = 0 gives straight up,
        // d = 2 right, d = 4 down.
        const f32 a = (f32)d * PI / 4 - PI / 2;
        Arrow(p, 15 + 3 * std::cos(a), 15 + 3 * std::sin(a), 15 + 14 * std::cos(a), 15 + 14 * std::sin(a), 4, 7, Gold);
    });
}

bool Put(SpriteResourceImage& r, u32 slot, SpriteImage s) { return r.Set(slot, std::move(s)); }

}  // namespace

// Slot numbers are the contract with whoever looks the pictures up, so a picture can be redrawn
// but not moved. The runs filled by loops must stay clear of their neighbours: the facing arrows
// end at 517, the ring takes 518 and the large unit icons start at 520.
bool AddInterfacePictures(SpriteResourceImage& r) {
    bool ok = true;
    // After the first refused slot nothing more is stored, though the remaining pictures are still
    // drawn, since each is made before the call. The result thus tells that one failed, not which.
    auto put = [&](u32 slot, SpriteImage s) { ok = ok && Put(r, slot, std::move(s)); };
    // The soldier group's orders.
    put(22, Icon(36, 30, [](IconPainter& p) { ArcArrow(p, 18, 17, 10, 0.3f, -PI - 0.6f, 3.5f, Gold); }));
    // The mirror image of slot 22: each angle a there is PI - a here, so the turn runs clockwise
    // over the top instead of anticlockwise.
    put(23, Icon(36, 30, [](IconPainter& p) { ArcArrow(p, 18, 17, 10, PI - 0.3f, 2 * PI + 0.6f, 3.5f, Gold); }));
    put(24, Icon(34, 30, [](IconPainter& p) {
            Sword(p, 6, 26, 28, 3);
            Sword(p, 28, 26, 6, 3);
        }));
    put(25, Icon(34, 30, [](IconPainter& p) {
            p.Ellipse(17, 19, 7, 8, Skin, 1, 5);
            // The outer two fingers start 3 lower than the inner two, at y 6 against 3. All are 12
            // long and end inside the palm's ellipse, so no gap opens at the knuckles.
            for (s32 i = 0; i < 4; i++) p.Rect(10.5f + (f32)i * 3.5f, 3 + (i == 0 || i == 3 ? 3.0f : 0.0f), 3, 12, Skin, 1, 5);
            p.Polygon({{23, 18}, {29, 12}, {30, 14}, {24, 22}}, Skin, 1, 5);
        }));
    put(26, Icon(36, 30, [](IconPainter& p) {
            for (s32 i = 0; i < 2; i++) {
                // The second print stands 14 to the right and 8 higher than the first, which makes
                // a stride of the pair.
                const f32 x = 8 + (f32)i * 14, y = i ? 4.0f : 12.0f;
                p.Ellipse(x + 2, y + 6, 4, 6, Earth, 2, 6);
                p.Ellipse(x + 2, y + 15, 3, 3, Earth, 2, 6);
            }
        }));
    put(27, Icon(36, 30, [](IconPainter& p) {
            for (s32 i = 0; i < 3; i++) {
                const f32 x = 5 + (f32)i * 9;
                p.Polygon({{x, 4}, {x + 8, 15}, {x, 26}, {x + 4, 15}}, Fire, 1, 4);
            }
        }));
    put(28, Icon(34, 30, [](IconPainter& p) {
            DrawWare(p.Sprite(), 10, 1.3f, 1, 6);
            DrawWare(p.Sprite(), 13, 0.9f, 17, 10);
        }));
    put(29, Icon(36, 30, [](IconPainter& p) {
            // Each link reaches about 7.4 sideways and the centres are 12 apart, so they overlap
            // by some 3 pixels and look joined; opposite tilts keep them distinct.
            ChainLink(p, 12, 15, 8, 5, 0.5f, Steel);
            ChainLink(p, 24, 15, 8, 5, -0.5f, Steel);
        }));
    put(30, Icon(36, 30, [](IconPainter& p) {
            Arrow(p, 15, 15, 2, 15, 4, 6, Gold);
            Arrow(p, 21, 15, 34, 15, 4, 6, Gold);
            p.Rect(17, 4, 2, 22, Steel, 2, 6);
        }));
    put(31, Icon(36, 30, [](IconPainter& p) {
            // Helmets 8 wide at steps of 9 leave one pixel between them. They begin at y 16, below
            // the sign in the corner.
            for (s32 i = 0; i < 3; i++) Helmet(p, 6 + (f32)i * 9, 20, 0.8f);
            p.Rect(27, 6, 8, 2.5f, SelectGreen);
            // Shares its middle, (31, 7.25), with the flat bar, so the two make an even plus; slot
            // 32 has the flat bar alone as its minus.
            p.Rect(29.75f, 3.25f, 2.5f, 8, SelectGreen);
        }));
    put(32, Icon(36, 30, [](IconPainter& p) {
            for (s32 i = 0; i < 2; i++) Helmet(p, 8 + (f32)i * 10, 20, 0.8f);
            p.Rect(27, 6, 8, 2.5f, RefuseRed);
        }));
    // Choosers, toggles, marks.
    put(34, Icon(40, 28, [](IconPainter& p) { Arrow(p, 36, 14, 3, 14, 8, 12, Gold); }));
    put(35, Icon(40, 28, [](IconPainter& p) { Arrow(p, 3, 14, 36, 14, 8, 12, Gold); }));
    put(36, Icon(34, 26, [](IconPainter& p) { Cart(p); }));
    put(37, Icon(34, 26, [](IconPainter& p) {
            Cart(p);
            Cross(p, 6, 3, 28, 23);
        }));
    put(38, Icon(28, 26, [](IconPainter& p) { Hammer(p); }));
    put(39, Icon(28, 26, [](IconPainter& p) {
            Hammer(p);
            Cross(p, 3, 3, 25, 23);
        }));
    put(40, Icon(24, 26, [](IconPainter& p) {
            p.Polygon({{2, 2}, {22, 2}, {22, 12}, {12, 24}, {2, 12}}, Grey, 4, 8);
            p.Line(9, 8, 15, 16, 2.0f, Grey[3]);
            p.Line(15, 8, 9, 16, 2.0f, Grey[3]);
        }));
    put(41, Icon(36, 30, [](IconPainter& p) {
            p.Polygon({{4, 14}, {30, 14}, {26, 19}, {22, 19}, {24, 27}, {10, 27}, {12, 19}, {8, 19}}, Steel, 1, 6);
            p.Line(20, 12, 28, 2, 2.4f, Timber[5]);
            p.Polygon({{22, 1}, {28, -1}, {33, 6}, {27, 8}}, Steel, 2, 7);
        }));
    // Heights for slots 42 to 47, largest first. The array's length, the loop's bound and slot 48
    // right behind them have to agree.
    static const u16 TROOPER[6] = {16, 13, 11, 9, 8, 6};
    for (u32 k = 0; k < 6; k++) put(42 + k, Trooper(TROOPER[k]));
    put(48, Icon(11, 11, [](IconPainter& p) {
            p.Ellipse(5.5f, 5.5f, 5, 5, RefuseRed);
            p.Rect(2.5f, 4.5f, 6, 2, Linen[3]);
        }));
    // The slider's knob: a blackened iron stud in a steel rim, as wide as the two-figure
    // amount written on it.
    put(131, Icon(22, 20, [](IconPainter& p) {
            p.Polygon({{0, 0}, {22, 0}, {22, 16.5f}, {11, 20}, {0, 16.5f}}, Steel, 4, 6);
            p.Polygon({{1, 1}, {21, 1}, {21, 16}, {11, 19}, {1, 16}}, Grey, 0, 1);
        }));
    // Units, houses, wares.
    for (u32 t = 0; t < 35; t++) {
        // One unit number fills two slots, 380 apart: 140 to 174 for the icons and 520 to 554 for
        // the large ones.
        put(140 + t, UnitIcon(t));
        put(520 + t, LargeUnitIcon(t));
    }
    // Fills 300 to 328; the build tools begin at 334.
    for (u32 t = 0; t < 29; t++) put(300 + t, HouseIcon(t));
    // Fills 350 to 376; the boards begin at 401.
    for (u32 w = 0; w < 27; w++) put(350 + w, WareIcon(w));
    // The build tools: road, vineyard, field, erase.
    put(334, Icon(28, 28, [](IconPainter& p) {
            p.Polygon({{9, 27}, {13, 1}, {16, 1}, {21, 27}}, Earth, 3, 8);
            for (s32 i = 0; i < 5; i++) {
                // The stones grow towards the viewer: half goes from 2 at y = 4 to 5.6 at y = 24,
                // in step with the road, which widens from 3 to 12 pixels.
                const f32 y = 4 + (f32)i * 5, half = 2 + (f32)i * 0.9f;
                p.Ellipse(14.5f - half * 0.5f, y, half * 0.55f, 1.6f, Stone, 2, 7);
                p.Ellipse(14.5f + half * 0.6f, y + 2, half * 0.55f, 1.6f, Stone, 2, 7);
            }
        }));
    put(335, Icon(28, 28, [](IconPainter& p) {
            p.Line(14, 27, 14, 3, 2.0f, Timber[4]);
            p.Polygon({{14, 6}, {25, 3}, {20, 11}}, Grass, 3, 9);
            for (Pt g : {Pt{10, 12}, Pt{14, 12}, Pt{18, 12}, Pt{12, 16}, Pt{16, 16}, Pt{14, 20}})
                p.Ellipse(g.x, g.y, 2.4f, 2.4f, Wine, 0, 2);
        }));
    put(336, Icon(28, 28, [](IconPainter& p) {
            p.Polygon({{1, 27}, {7, 8}, {21, 8}, {27, 27}}, Earth, 2, 6);
            // The furrows stand 6.5 apart at the near edge and 4 at the far one, so they draw
            // together with the field's slanting sides.
            for (s32 i = 0; i < 4; i++) p.Line(4 + (f32)i * 6.5f, 27, 8 + (f32)i * 4, 9, 1.0f, Earth[1]);
            for (f32 x : {7.0f, 14.0f, 21.0f}) {
                p.Line(x, 7, x, 2, 1.0f, Grass[5]);
                p.Ellipse(x + 1.5f, 2.5f, 1.6f, 1.0f, Grass, 5, 9);
            }
        }));
    put(339, Icon(28, 28, [](IconPainter& p) {
            p.Line(6, 25, 19, 8, 2.4f, Timber[5]);
            p.Polygon({{16, 3}, {26, 1}, {27, 11}, {20, 13}}, Steel, 2, 7);
            Cross(p, 4, 4, 24, 24);
        }));
    // Boards, parchment and iron.
    put(401, ButtonTexture());
    put(402, PanelBackground());
    put(403, ScreenBackground());
    put(404, MessagePaper());
    put(405, PaperEdge());
    put(406, CrestStrip());
    // The main buttons and the cancel button.
    put(438, Icon(34, 30, [](IconPainter& p) {
            House(p, 1, 10, 1.7f);
            p.Line(20, 24, 30, 8, 2.2f, Timber[5]);
            p.Polygon({{26, 5}, {32, 2}, {34, 9}, {30, 11}}, Steel, 2, 7);
        }));
    put(439, Icon(34, 30, [](IconPainter& p) {
            p.Line(17, 4, 17, 27, 2.0f, Gold[4]);
            p.Line(4, 8, 30, 8, 2.0f, Gold[5]);
            p.Rect(11, 26, 12, 3, Gold, 2, 6);
            // The pans hang at x 6 and 28, evenly about the post at 17. Each is 12 wide at its
            // rim, so together they use the full 34 pixels.
            for (f32 x : {6.0f, 28.0f}) {
                p.Line(x, 8, x - 4, 18, 0.8f, Gold[2]);
                p.Line(x, 8, x + 4, 18, 0.8f, Gold[2]);
                p.Polygon({{x - 6, 18}, {x + 6, 18}, {x + 3, 22}, {x - 3, 22}}, Gold, 2, 7);
            }
        }));
    put(440, Icon(34, 30, [](IconPainter& p) {
            p.Polygon({{5, 3}, {29, 3}, {29, 27}, {5, 27}}, Parchment, 2, 7);
            p.Line(5, 3, 5, 27, 3.0f, Timber[3]);
            for (s32 row = 0; row < 4; row++)
                for (s32 i = 0; i < 3 + row % 2; i++) p.Line(10 + (f32)i * 3, 7 + (f32)row * 5, 10 + (f32)i * 3, 10 + (f32)row * 5, 1.0f, Ink[0]);
            p.Line(9, 12, 19, 8, 1.0f, Ink[0]);
        }));
    put(441, Icon(34, 30, [](IconPainter& p) {
            p.Rect(8, 1, 18, 3, Timber, 2, 6);
            p.Rect(8, 26, 18, 3, Timber, 2, 6);
            // Glass first, sand over it, posts last: in another order the glass would hide the
            // sand.
            p.Polygon({{10, 4}, {24, 4}, {18, 15}, {24, 26}, {10, 26}, {16, 15}}, Sky, 1, 3);
            p.Polygon({{12, 20}, {22, 20}, {24, 26}, {10, 26}}, Sand, 1, 5);
            p.Polygon({{13, 6}, {21, 6}, {17, 11}}, Sand, 1, 5);
            p.Line(9, 4, 9, 26, 1.4f, Timber[4]);
            p.Line(25, 4, 25, 26, 1.4f, Timber[4]);
        }));
    put(442, Icon(34, 30, [](IconPainter& p) { ArcArrow(p, 17, 18, 9, 0.2f, -PI - 0.2f, 4.0f, Steel); }));
    // The map mouse handler's pointers.
    put(449, TargetPointer([](IconPainter& p) {
            // The same links as in slot 459, in grey instead of gold; a change of shape belongs in
            // both.
            ChainLink(p, 11, 15, 7, 4.5f, 0.5f, Grey);
            ChainLink(p, 20, 15, 7, 4.5f, -0.5f, Grey);
        }));
    put(451, SignPointer([](IconPainter& p) { House(p, 15, 14, 1.5f); }));
    put(452, SignPointer([](IconPainter& p) { Helmet(p, 22, 22, 1.2f); }));
    put(454, TargetPointer([](IconPainter& p) {
            p.Line(11, 28, 11, 3, 2.0f, Timber[4]);
            p.Polygon({{12, 3}, {26, 7}, {12, 13}}, SelectGreen);
            p.Ellipse(15, 27, 8, 3, Earth, 3, 6);
        }));
    put(456, TargetPointer([](IconPainter& p) {
            Sword(p, 4, 27, 27, 3);
            Sword(p, 27, 27, 4, 3);
            // Lies on the hot spot, over the blades' crossing, and so has to be drawn after both
            // swords.
            p.Ellipse(15, 15, 3, 3, RefuseRed);
        }));
    put(458, TargetPointer([](IconPainter& p) {
            p.Ellipse(15, 15, 12, 12, RefuseRed);
            // Entry 0 clears the disc's middle and leaves a ring 3.5 wide. The bar must come after
            // it or it would be wiped out; its ends, about 11.3 from the centre, run into the
            // ring.
            p.Ellipse(15, 15, 8.5f, 8.5f, 0);
            p.Line(7, 23, 23, 7, 4.0f, RefuseRed);
        }));
    put(459, TargetPointer([](IconPainter& p) {
            ChainLink(p, 11, 15, 7, 4.5f, 0.5f, Gold);
            ChainLink(p, 20, 15, 7, 4.5f, -0.5f, Gold);
        }));
    // The message scrolls by kind: a goal, a house, a soldier, writing, a letter, alliances.
    put(490, Scroll([](IconPainter& p) {
            for (f32 y : {12.0f, 17.0f, 22.0f}) p.Line(8, y, 22, y, 1.0f, Ink[1]);
            // The seal spans y 28 to 38, clear of the last line of writing at 22.
            p.Ellipse(15, 33, 5, 5, Gold, 2, 7);
            p.Ellipse(15, 33, 2, 2, Gold, 5, 7);
        }));
    put(491, Scroll([](IconPainter& p) { House(p, 7, 13, 1.6f); }));
    put(492, Scroll([](IconPainter& p) { Helmet(p, 15, 24, 1.3f); }));
    put(493, Scroll([](IconPainter& p) {
            for (f32 y : {14.0f, 20.0f, 26.0f}) p.Line(7, y, 20, y, 1.0f, Ink[1]);
            p.Polygon({{24, 10}, {28, 8}, {17, 34}, {16, 33}}, Linen, 1, 3);
            p.Line(22, 14, 16, 34, 0.8f, Ink[0]);
        }));
    put(494, Scroll([](IconPainter& p) {
            p.Polygon({{6, 16}, {24, 16}, {24, 32}, {6, 32}}, Linen, 1, 3);
            p.Line(6, 16, 15, 25, 1.0f, Linen[0]);
            p.Line(24, 16, 15, 25, 1.0f, Linen[0]);
            // Covers the point at (15, 25) where the two flap lines meet.
            p.Ellipse(15, 26, 3, 3, Wine, 0, 2);
        }));
    put(495, Scroll([](IconPainter& p) {
            // The shields are 10 wide and set 12 apart, leaving 2 pixels between them; they differ
            // only in their ramp.
            p.Polygon({{4, 14}, {14, 14}, {14, 24}, {9, 31}, {4, 24}}, Owner, 2, 6);
            p.Polygon({{16, 14}, {26, 14}, {26, 24}, {21, 31}, {16, 24}}, Player1, 2, 6);
            p.Line(9, 14, 9, 30, 1.0f, Gold[5]);
            p.Line(21, 14, 21, 30, 1.0f, Gold[5]);
        }));
    // Dragging a facing: an arrow per direction, a ring before one is chosen.
    for (s32 d = 0; d < 8; d++) put(510 + (u32)d, FacingPointer(d));
    put(518, TargetPointer([](IconPainter& p) {
            for (s32 d = 0; d < 8; d++) {
                // No quarter turn is taken off here as for the facing arrows: eight even dots look
                // the same from any of the eight starts.
                const f32 a = (f32)d * PI / 4;
                p.Ellipse(15 + 10 * std::cos(a), 15 + 10 * std::sin(a), 1.6f, 1.6f, Gold, 3, 7);
            }
            p.Ellipse(15, 15, 4, 4, Gold, 2, 7);
        }));
    return ok;
}
