// "data/gfx/res/houses.rx": the 29 houses on their footprints, each with the picture its
// construction starts from (foundation and timber skeleton) and the masks that uncover
// both stages from the ground up; the ware piles in front of the houses; the construction
// wares at the site; smoke, the owner's pennant, fire; the pig farm's and the stable's
// animals. Each house type has walls (timber-framed, stone, lime-washed or logs), a roof
// (red tiles, slate, thatch or shingles; its ridge along the street or its gable to it,
// hipped or of one slope) and the signs of its trade of its own: the mill's tower and sails,
// the bakery's oven, the smith's forge chimney and anvil, the butcher's awning and sign,
// the school's bell, the barracks' walled yard, the chapel's spire.
//
// Pictures are drawn in the landscape's projection from the house position's tile: the
// footprint's ground squares lie on the landscape's squares.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/house-sprite-plan.h"
#include "tools/ostvale-data/paint-kit.h"
#include "tools/ostvale-data/sprite-renderer.h"

namespace {

using Render::Hit;
using Render::Scene;
using Render::Vec3;
namespace G = GamePal;
using Paint::Random;
using Paint::Shade;

// What a house is built of, what covers it, and the shape of its roof: a ridge running east
// to west, a ridge running north to south with its gable to the street, four slopes, or one
// slope falling to the front.
enum class Walls { Framed, Stone, Whitewash, Logs };
enum class Cover { Tiles, Slate, Thatch, Shingles };
enum class Shape { Gable, GableEnd, Hip, LeanTo };
// The emblem on the board that hangs by the door.
enum class Sign { None, Saw, Pretzel, Loaf, Swords, Shield, Book, Coin, Wheel, Saddle, Ham, Hide, Tankard, Grapes, Hammer };

// What the plot holds besides the house, and how the house stands on it.
enum Feature : u32 {
    CHIMNEY = 1,
    TOWER = 2,    // a round stone tower with a cone roof
    MINE = 4,     // a timbered entrance into a rock mound
    UPPER = 8,    // a second storey
    OVEN = 16,    // a bread oven's dome beside the house
    KILN = 32,    // the charcoal burner's smouldering mound
    YARD = 64,    // a fenced yard before the house (the animals' places)
    BAY = 128,    // the east side of the plot is the trade's, the house stands west of it
    CRENELS = 256,
    MILL = 512,   // a round tower mill, its sails on the south
    BIG_DOOR = 1024,
    SMALL = 2048,  // a hut at the front of its plot
};

struct Model {
    u8 W, H;  // footprint in tiles
    Walls Wall;
    Cover Roof;
    Shape Form;
    u32 Features;
    f32 WallHeight;
    Sign Board;
};

// The house types 0..28 as the house descriptions size them: each its own walls, roof and
// trade, and what of its trade stands about it (see Trade).
const Model MODELS[29] = {
    {2, 2, Walls::Framed, Cover::Shingles, Shape::Gable, CHIMNEY | BAY, 22, Sign::Saw},           //  0 sawmill
    {2, 2, Walls::Stone, Cover::Slate, Shape::Gable, CHIMNEY, 22, Sign::None},                   //  1 smelter
    {3, 2, Walls::Stone, Cover::Tiles, Shape::LeanTo, CHIMNEY, 24, Sign::Swords},                //  2 weaponsmith
    {2, 2, Walls::Logs, Cover::Shingles, Shape::Gable, MINE, 16, Sign::None},                    //  3 coal mine
    {2, 2, Walls::Logs, Cover::Shingles, Shape::Gable, MINE, 16, Sign::None},                    //  4 iron mine
    {2, 2, Walls::Logs, Cover::Shingles, Shape::Gable, MINE, 16, Sign::None},                    //  5 gold mine
    {2, 2, Walls::Stone, Cover::Slate, Shape::GableEnd, 0, 26, Sign::None},                      //  6 chapel
    {2, 2, Walls::Framed, Cover::Tiles, Shape::Gable, CHIMNEY | OVEN | BAY, 24, Sign::Pretzel},  //  7 bakery
    {2, 2, Walls::Whitewash, Cover::Thatch, Shape::Hip, CHIMNEY | BAY, 16, Sign::None},          //  8 field house
    {2, 2, Walls::Logs, Cover::Shingles, Shape::GableEnd, BAY, 18, Sign::None},                  //  9 woodcutter
    {3, 2, Walls::Stone, Cover::Slate, Shape::Gable, CHIMNEY, 26, Sign::Shield},                 // 10 armoury
    {3, 3, Walls::Framed, Cover::Tiles, Shape::Gable, BIG_DOOR | UPPER, 30, Sign::None},         // 11 storehouse
    {3, 2, Walls::Framed, Cover::Shingles, Shape::Gable, YARD, 18, Sign::None},                  // 12 stable
    {3, 2, Walls::Whitewash, Cover::Tiles, Shape::Hip, CHIMNEY | UPPER, 28, Sign::Book},         // 13 school
    {2, 2, Walls::Stone, Cover::Slate, Shape::LeanTo, BAY | SMALL, 18, Sign::None},              // 14 quarry
    {2, 2, Walls::Stone, Cover::Tiles, Shape::Hip, CHIMNEY | UPPER, 28, Sign::Coin},             // 15 mint
    {3, 2, Walls::Framed, Cover::Thatch, Shape::Gable, YARD, 14, Sign::None},                    // 16 pig farm
    {2, 2, Walls::Stone, Cover::Slate, Shape::Gable, TOWER | CRENELS, 60, Sign::None},           // 17 lookout tower
    {2, 2, Walls::Stone, Cover::Thatch, Shape::GableEnd, CHIMNEY | OVEN | BAY, 20, Sign::Loaf},  // 18 oven
    {3, 2, Walls::Whitewash, Cover::Shingles, Shape::Gable, CHIMNEY | BAY, 22, Sign::Wheel},     // 19 wood workshop
    {3, 2, Walls::Framed, Cover::Thatch, Shape::Hip, CHIMNEY | BAY, 22, Sign::Saddle},           // 20 leather workshop
    {3, 3, Walls::Stone, Cover::Slate, Shape::Hip, BIG_DOOR | CRENELS, 26, Sign::None},          // 21 barracks
    {2, 2, Walls::Stone, Cover::Shingles, Shape::Gable, MILL, 36, Sign::None},                   // 22 mill
    {2, 2, Walls::Logs, Cover::Thatch, Shape::LeanTo, KILN | BAY | SMALL, 15, Sign::None},       // 23 charcoal burner
    {2, 2, Walls::Framed, Cover::Tiles, Shape::GableEnd, CHIMNEY, 22, Sign::Ham},                // 24 butcher
    {2, 2, Walls::Framed, Cover::Thatch, Shape::Gable, CHIMNEY | BAY, 20, Sign::Hide},           // 25 tannery
    {2, 2, Walls::Framed, Cover::Tiles, Shape::LeanTo, CHIMNEY | UPPER | BAY, 26, Sign::Hammer},    // 26 carpenter
    {3, 2, Walls::Framed, Cover::Tiles, Shape::Gable, CHIMNEY | UPPER, 28, Sign::Tankard},       // 27 inn
    {2, 2, Walls::Whitewash, Cover::Tiles, Shape::Hip, BAY, 18, Sign::Grapes},                   // 28 vineyard house
};

// The footprint on the ground from the house position's tile, and the building on it.
struct Plot {
    f32 X0, Y0, X1, Y1;      // the footprint
    f32 BX0, BY0, BX1, BY1;  // the building's walls
    f32 Wall, Ridge;         // wall top and ridge heights
    bool AlongX;             // the ridge runs east to west
    Vec3 Chimney;            // its top
    Vec3 Flag;               // the pennant's foot
};

// The barracks' hall stands at the back of its walled yard.
constexpr f32 HALL_DEPTH = 44;
// The mill's tower: its round body narrows from the ground to its cap.
constexpr f32 MILL_X = 40, MILL_Y = 0, MILL_BASE = 24, MILL_TOP = 19, MILL_CAP = 16;

Plot PlotOf(u32 type) {
    const Model& m = MODELS[type];
    Plot p;
    p.X0 = (f32)(-(m.W - 1) / 2) * 40.0f;
    p.X1 = p.X0 + (f32)m.W * 40.0f;
    p.Y1 = 40.0f;
    p.Y0 = p.Y1 - (f32)m.H * 40.0f;
    const f32 inset = 5;
    p.BX0 = p.X0 + inset, p.BX1 = p.X1 - inset, p.BY0 = p.Y0 + inset, p.BY1 = p.Y1 - inset;
    if (m.Features & YARD) p.BY1 = p.Y0 + 42;  // the yard takes the front
    if (m.Features & (BAY | OVEN | KILN)) p.BX1 -= 16;
    if (m.Features & SMALL) p.BY0 += 30;
    if (m.Features & MILL) {
        p.BX0 = MILL_X - MILL_TOP, p.BX1 = MILL_X + MILL_TOP, p.BY0 = MILL_Y - MILL_TOP, p.BY1 = MILL_Y + MILL_TOP;
    }
    p.Wall = m.WallHeight;
    p.AlongX = m.Form == Shape::Gable;
    const f32 halfX = (p.BX1 - p.BX0) / 2, halfY = (p.BY1 - p.BY0) / 2;
    const f32 cx = (p.BX0 + p.BX1) / 2, cy = (p.BY0 + p.BY1) / 2;
    switch (m.Form) {
        case Shape::Gable: p.Ridge = p.Wall + halfY * 0.9f; break;
        case Shape::GableEnd: p.Ridge = p.Wall + halfX * 0.95f; break;
        case Shape::Hip: p.Ridge = p.Wall + std::min(halfX, halfY) * 0.8f; break;
        case Shape::LeanTo: p.Ridge = p.Wall + halfY * 0.6f; break;
    }
    if (m.Features & MINE) p.Ridge = p.Wall + 8;
    if (m.Features & MILL) p.Ridge = p.Wall + MILL_CAP;
    if (type == 21) p.Ridge = p.Wall + HALL_DEPTH / 2 * 0.8f;
    p.Chimney = {p.BX1 - 12, cy - 4, p.Ridge + 4};
    switch (m.Form) {
        case Shape::Gable: p.Flag = {p.BX0 + 8, cy, p.Ridge}; break;
        case Shape::GableEnd: p.Flag = {cx, p.BY0 + 6, p.Ridge}; break;
        case Shape::Hip: p.Flag = {cx, cy, p.Ridge}; break;
        case Shape::LeanTo: p.Flag = {p.BX0 + 8, p.BY0 + 4, p.Ridge}; break;
    }
    if (m.Features & MILL) p.Flag = {MILL_X, MILL_Y, p.Ridge};
    if (m.Features & TOWER) {
        p.Ridge = p.Wall + 26;
        p.Flag = {40, 0, p.Ridge};
    }
    // The chapel's spire, the school's bell turret, the barracks' corner tower; the
    // smelter's furnace and the weaponsmith's forge have chimneys of their own.
    if (type == 6) p.Flag = {cx, p.BY0 + 7, p.Ridge + 36};
    if (type == 13) p.Flag = {cx, cy, p.Ridge + 22};
    if (type == 21) p.Flag = {p.BX0 + 8, p.BY0 + 8, p.Wall + 30};
    if (type == 1) p.Chimney = {p.BX1 - 9, p.BY0 + 12, p.Ridge + 14};
    if (type == 2) p.Chimney = {p.BX1 - 9, cy, p.Ridge + 10};
    return p;
}

f32 Along(const Hit& h) { return std::fabs(h.N.y) > std::fabs(h.N.x) ? h.P.x : h.P.y; }

// Timber framing: sill, top plate, posts and braces over lime plaster.
u8 TimberWall(const Hit& h, s32 sx, s32 sy, f32 top) {
    const f32 u = Along(h), z = h.P.z;
    const f32 bay = std::fmod(u + 1000.0f, 12.0f);
    const bool beam = z < 2.0f || std::fabs(z - top + 1.2f) < 1.2f || std::fabs(z - top * 0.5f) < 0.8f || bay < 1.8f ||
                      (std::fmod(std::floor((u + 1000.0f) / 12.0f), 2.0f) == 0 && z < top * 0.5f &&
                       std::fabs(bay - z * 12.0f / (top * 0.5f)) < 1.3f);
    if (beam) return Shade(G::Timber, 0.2f + h.Light * 0.55f, sx, sy);
    return Shade(G::Plaster, 0.05f + h.Light * 0.9f + 0.08f * (Random(sx, sy, 7) - 0.5f), sx, sy);
}

// Dressed stone in courses, each block its own shade.
u8 StoneWall(const Hit& h, s32 sx, s32 sy) {
    const f32 u = Along(h) + 1000.0f, z = h.P.z;
    const s32 course = (s32)std::floor(z / 4.5f);
    const f32 shift = (course % 2) ? 4.0f : 0.0f;
    const s32 block = (s32)std::floor((u + shift) / 8.0f);
    const bool mortar = std::fmod(z, 4.5f) < 0.9f || std::fmod(u + shift, 8.0f) < 0.9f;
    const f32 b = h.Light * 0.85f + 0.15f * (Random(block, course, 11) - 0.5f) + 0.05f;
    return Shade(G::Stone, mortar ? b - 0.3f : b, sx, sy);
}

// Lime-washed walls over a plinth of rubble.
u8 Whitewash(const Hit& h, s32 sx, s32 sy) {
    if (h.P.z < 4.5f) return Shade(G::Rock, 0.1f + h.Light * 0.7f + 0.2f * (Random(sx, sy, 23) - 0.5f), sx, sy);
    return Shade(G::Plaster, 0.3f + h.Light * 0.75f + 0.05f * (Random(sx, sy, 29) - 0.5f), sx, sy);
}

// Round logs laid one on another, the dark gaps between them.
u8 LogWall(const Hit& h, s32 sx, s32 sy) {
    const f32 row = std::fmod(h.P.z, 4.0f) / 4.0f;
    if (row < 0.15f) return Shade(G::Bark, 0.05f, sx, sy);
    const f32 round = std::sin(row * 3.1415926f);
    return Shade(G::Timber, 0.05f + h.Light * 0.5f * (0.55f + 0.45f * round), sx, sy);
}

// Rows of tiles, slates, thatch or shingles down a roof's slope.
u8 RoofCover(const Hit& h, s32 sx, s32 sy, Cover cover, bool alongX) {
    // Rows run along the slope, as far apart on a flat roof as on a steep one.
    const f32 u = (alongX ? h.P.x : h.P.y) + 1000.0f, z = h.P.z / std::max(0.3f, std::sqrt(1 - h.N.z * h.N.z));
    if (cover == Cover::Thatch) {
        const f32 streak = Random(sx, (s32)std::floor(z / 2.0f), 17);
        return Shade(G::Thatch, 0.05f + h.Light * 0.85f + 0.25f * (streak - 0.5f), sx, sy);
    }
    // Row height, piece width, the ramp and how bright the cover is.
    const f32 rowH = cover == Cover::Slate ? 2.5f : 3.0f, width = cover == Cover::Shingles ? 6.0f : cover == Cover::Slate ? 4.0f : 5.0f;
    const G::Ramp ramp = cover == Cover::Tiles ? G::Roof : cover == Cover::Slate ? G::Grey : G::Timber;
    const f32 base = cover == Cover::Tiles ? 0.1f : cover == Cover::Slate ? 0.15f : 0.0f;
    const f32 range = cover == Cover::Tiles ? 0.85f : cover == Cover::Slate ? 0.4f : 0.55f;
    const s32 row = (s32)std::floor(z / rowH);
    const f32 shift = (row % 2) ? width / 2 : 0.0f;
    const bool gap = std::fmod(z, rowH) < 0.8f || std::fmod(u + shift, width) < 0.7f;
    const f32 b = base + h.Light * range + 0.12f * (Random((s32)std::floor((u + shift) / width), row, 13) - 0.5f);
    return Shade(ramp, gap ? b - 0.3f : b, sx, sy);
}

// The wall painting of a house's walls by what they are built of.
u8 WallOf(Walls walls, const Hit& h, s32 sx, s32 sy, f32 top) {
    switch (walls) {
        case Walls::Framed: return TimberWall(h, sx, sy, top);
        case Walls::Stone: return StoneWall(h, sx, sy);
        case Walls::Whitewash: return Whitewash(h, sx, sy);
        case Walls::Logs: return LogWall(h, sx, sy);
    }
    return 0;
}

// A roof of one slope over [x0, x1] x [y0, y1], from z1 at the back down to z0 at the front.
void LeanToRoof(Scene& s, f32 x0, f32 y0, f32 x1, f32 y1, f32 z0, f32 z1, u32 material) {
    s.Solid({{{0, 0, -1}, {0, 0, z0}},
             {{-1, 0, 0}, {x0, 0, 0}},
             {{1, 0, 0}, {x1, 0, 0}},
             {{0, -1, 0}, {0, y0, 0}},
             {Render::Normalise({0, z1 - z0, y1 - y0}), {0, y0, z1}}},
            material);
}

// The mill's sails on the tower's south side, turned by angle from crossed.
void Sails(Scene& s, u32 type, f32 turn) {
    const Plot p = PlotOf(type);
    const u32 timber = s.AddMaterial(G::Timber, 0.0f), cloth = s.AddMaterial(G::Linen, -0.05f);
    const Vec3 hub = {MILL_X, p.BY1 + 4, p.Wall + 4};
    s.Sphere(hub, 2.5f, timber);
    for (s32 k = 0; k < 4; k++) {
        const f32 a = 0.785398f + turn + (f32)k * 1.5707963f;
        const Vec3 dir = {std::cos(a), 0, std::sin(a)};
        for (f32 t = 2; t < 28; t += 1.5f) s.Sphere(hub + dir * t + Vec3{0, 1, 0}, 0.9f, timber);
        const Vec3 side = {-std::sin(a), 0, std::cos(a)};
        for (f32 t = 8; t < 28; t += 1.2f)
            for (f32 w = 1; w < 7; w += 1.2f) s.Sphere(hub + dir * t + side * w + Vec3{0, 1.5f, 0}, 0.75f, cloth);
    }
}

// The board that hangs from a bracket beside the door, its emblem on the front.
void HangSign(Scene& s, Sign sign, f32 x, f32 y, f32 z) {
    if (sign == Sign::None) return;
    const u32 iron = s.AddMaterial(G::Steel, -0.2f), board = s.AddMaterial(G::Timber, 0.15f);
    s.Box({x - 0.6f, y, z + 8}, {x + 0.6f, y + 6, z + 9}, iron);  // the bracket
    for (f32 dx : {-3.5f, 3.5f}) s.Box({x + dx - 0.3f, y + 4.5f, z + 6}, {x + dx + 0.3f, y + 5, z + 8}, iron);
    s.Box({x - 5, y + 4, z - 1}, {x + 5, y + 5.2f, z + 6.5f}, board);
    const Vec3 c = {x, y + 6, z + 3};
    const u32 gold = s.AddMaterial(G::Gold, 0.15f), steel = s.AddMaterial(G::Steel, 0.2f, 1.3f);
    switch (sign) {
        case Sign::Saw:
            s.Box(c + Vec3{-3.5f, 0, -1}, c + Vec3{2.5f, 0.6f, 1}, steel);
            s.Box(c + Vec3{2.5f, 0, -1.3f}, c + Vec3{4, 0.6f, 1.3f}, s.AddMaterial(G::Timber, -0.2f));
            break;
        case Sign::Pretzel:
            for (s32 k = 0; k < 10; k++) {
                const f32 a = (f32)k * 0.6283185f;
                s.Sphere(c + Vec3{std::cos(a) * 2.8f, 0, std::sin(a) * 2.2f}, 0.8f, gold);
            }
            break;
        case Sign::Loaf: s.Ellipsoid(c, {3.4f, 1, 2.2f}, s.AddMaterial(G::Straw, -0.25f)); break;
        case Sign::Swords:
            s.Limb(c + Vec3{-3, 0, -2.5f}, c + Vec3{3, 0, 2.5f}, 0.5f, 0.5f, steel);
            s.Limb(c + Vec3{3, 0, -2.5f}, c + Vec3{-3, 0, 2.5f}, 0.5f, 0.5f, steel);
            break;
        case Sign::Shield: s.Ellipsoid(c, {2.6f, 0.8f, 3.2f}, s.AddMaterial(G::Owner, 0.1f)); break;
        case Sign::Book: s.Box(c + Vec3{-3, 0, -2}, c + Vec3{3, 0.8f, 2}, s.AddMaterial(G::ClothBlue, 0.2f)); break;
        case Sign::Coin: s.Ellipsoid(c, {2.8f, 0.6f, 2.8f}, gold); break;
        case Sign::Wheel:
            for (s32 k = 0; k < 12; k++) {
                const f32 a = (f32)k * 0.5235988f;
                s.Sphere(c + Vec3{std::cos(a) * 2.8f, 0, std::sin(a) * 2.8f}, 0.6f, s.AddMaterial(G::Timber, -0.1f));
            }
            s.Sphere(c, 0.9f, iron);
            break;
        case Sign::Saddle: s.Ellipsoid(c, {3.5f, 1, 1.8f}, s.AddMaterial(G::ClothBrown, 0.2f)); break;
        case Sign::Ham: s.Ellipsoid(c, {2, 1, 3}, s.AddMaterial(G::Skin, 0.1f)); break;
        case Sign::Hide: s.Box(c + Vec3{-3, 0, -2.5f}, c + Vec3{3, 0.4f, 2.5f}, s.AddMaterial(G::ClothBrown, -0.1f)); break;
        case Sign::Tankard:
            s.Cylinder(c + Vec3{-0.5f, 0, -2.5f}, 2, 5, gold);
            s.Sphere(c + Vec3{2.3f, 0, 0}, 1, gold);
            break;
        case Sign::Grapes:
            for (s32 k = 0; k < 6; k++)
                s.Sphere(c + Vec3{(f32)(k % 3) - 1 - (k > 2 ? 0 : 0.5f), 0, 1.5f - (f32)(k / 3) * 1.6f - (k == 5 ? 1.4f : 0)}, 0.9f,
                         s.AddMaterial(G::Wine, 0.2f));
            break;
        case Sign::Hammer:
            s.Limb(c + Vec3{0, 0, -3}, c + Vec3{0, 0, 2}, 0.5f, 0.5f, s.AddMaterial(G::Timber, -0.1f));
            s.Box(c + Vec3{-2, 0, 1.5f}, c + Vec3{2, 0.8f, 3}, steel);
            break;
        case Sign::None: break;
    }
}

// Logs stacked in a pile of two layers, lying east to west from (x, y).
void LogPile(Scene& s, f32 x, f32 y, u32 bark) {
    for (s32 i = 0; i < 6; i++) {
        const f32 z = 2.5f + (f32)(i / 3) * 4.5f, ly = y - (f32)(i % 3) * 5 + (f32)(i / 3) * 2.5f;
        s.Limb({x, ly, z}, {x + 12, ly, z}, 2.4f, 2.4f, bark);
    }
}

// A fence of posts and two rails round [x0, x1] x [y0, y1], open on the north.
void Fence(Scene& s, f32 x0, f32 y0, f32 x1, f32 y1, u32 timber) {
    for (f32 x = x0; x <= x1 + 0.1f; x += 10) s.Box({x - 0.8f, y1 - 0.8f, 0}, {x + 0.8f, y1 + 0.8f, 9}, timber);
    for (f32 y = y0; y <= y1 + 0.1f; y += 10)
        for (f32 x : {x0, x1}) s.Box({x - 0.8f, y - 0.8f, 0}, {x + 0.8f, y + 0.8f, 9}, timber);
    for (f32 z : {4.0f, 7.5f}) {
        s.Box({x0, y1 - 0.5f, z}, {x1, y1 + 0.5f, z + 1}, timber);
        for (f32 x : {x0, x1}) s.Box({x - 0.5f, y0, z}, {x + 0.5f, y1, z + 1}, timber);
    }
}

// What of its trade stands about a house: its work places, its stock and its tools, and
// what marks the house as the trade's from afar. The places where the inhabitant works
// (WorkOf) stay clear.
void Trade(Scene& s, u32 type, const Plot& p, u32 stones, u32 roofs) {
    const u32 timber = s.AddMaterial(G::Timber, 0.0f), dark = s.AddMaterial(G::Timber, -0.3f);
    const u32 bark = s.AddMaterial(G::Bark, 0.2f), iron = s.AddMaterial(G::Steel, -0.1f);
    const u32 straw = s.AddMaterial(G::Straw, 0.05f), rock = s.AddMaterial(G::Rock, 0.0f);
    const u32 glow = s.AddMaterial(G::Fire, 0.3f), water = s.AddMaterial(G::ClothBlue, 0.1f);
    const u32 barrel = s.AddMaterial(G::Timber, 0.1f), green = s.AddMaterial(G::Forest, 0.1f);
    const f32 cx = (p.BX0 + p.BX1) / 2, cy = (p.BY0 + p.BY1) / 2;
    auto barrels = [&](f32 x, f32 y, s32 n) {
        for (s32 i = 0; i < n; i++) s.Cylinder({x - (f32)i * 7, y, 0}, 3, 7, barrel);
    };
    switch (type) {
        case 0:  // logs under an open saw shed on the side
            LogPile(s, p.BX1 + 3, p.BY1 - 6, bark);
            for (f32 x : {p.BX1 + 2, p.X1 - 2})
                for (f32 y : {p.BY1 - 24, p.BY1 - 1}) s.Box({x - 1, y - 1, 0}, {x + 1, y + 1, y < p.BY1 - 10 ? 19.0f : 15.0f}, timber);
            LeanToRoof(s, p.BX1, p.BY1 - 26, p.X1, p.BY1 + 1, 15, 19, roofs);
            break;
        case 1:  // the furnace's round stack glowing at its top, a heap of ore
            s.Cylinder({p.Chimney.x, p.Chimney.y, 0}, 6.5f, p.Chimney.z, stones);
            s.Cylinder({p.Chimney.x, p.Chimney.y, p.Chimney.z - 0.5f}, 4, 1, glow);
            s.Ellipsoid({p.BX0 + 4, p.BY1 + 5, 0}, {6, 4, 4}, rock);
            break;
        case 2:  // the forge's great chimney, the anvil and the quenching tub
            s.Box({p.Chimney.x - 5, p.Chimney.y - 5, 0}, {p.Chimney.x + 5, p.Chimney.y + 5, p.Chimney.z}, stones);
            s.Cylinder({p.BX1 - 10, p.BY1 + 6, 0}, 2.5f, 5, dark);
            s.Box({p.BX1 - 14, p.BY1 + 4.5f, 5}, {p.BX1 - 6, p.BY1 + 7.5f, 8}, iron);
            s.Cylinder({p.BX0 + 8, p.BY1 + 5, 0}, 4, 5, barrel);
            break;
        case 6: {  // the rose window over the door, and the bell tower with its spire
            s.Ellipsoid({cx, p.BY1 + 0.5f, p.Wall + 10}, {5, 0.6f, 5}, s.AddMaterial(G::ClothBlue, 0.3f));
            const f32 ty = p.BY0 + 7;
            s.Box({cx - 7, ty - 7, 0}, {cx + 7, ty + 7, p.Ridge + 8}, stones);
            s.Cone({cx, ty, p.Ridge + 8}, 9.5f, 0, 28, roofs);
            s.Sphere({cx, ty + 7.2f, p.Ridge + 3}, 2.2f, s.AddMaterial(G::Gold, 0.1f));
            break;
        }
        case 7: case 18:  // the oven's dome with its chimney, and sacks or firewood beside
            s.Ellipsoid({p.BX1 + 9, p.BY1 - 10, 0}, {8, 8, 11}, stones);
            s.Box({p.BX1 + 6, p.BY1 - 3, 1}, {p.BX1 + 12, p.BY1 - 1, 6}, s.AddMaterial(G::Grey, -0.45f));
            s.Box({p.BX1 + 7, p.BY1 - 17, 8}, {p.BX1 + 11, p.BY1 - 13, 18}, stones);
            if (type == 7) {
                for (s32 i = 0; i < 3; i++) s.Ellipsoid({p.BX0 + 4 + (f32)i * 5, p.BY1 + 4, 3}, {2.4f, 2, 3}, s.AddMaterial(G::Linen, 0));
            } else {
                LogPile(s, p.BX0 - 2, p.BY1 + 6, bark);
            }
            break;
        case 8:  // a haystack and sheaves of grain
            s.Cylinder({p.BX1 + 10, p.BY1 - 14, 0}, 9, 9, straw);
            s.Cone({p.BX1 + 10, p.BY1 - 14, 9}, 9.5f, 0, 11, straw);
            s.Limb({p.BX1 + 10, p.BY1 - 14, 17}, {p.BX1 + 10, p.BY1 - 14, 24}, 0.7f, 0.5f, timber);
            for (s32 i = 0; i < 3; i++) s.Cone({p.BX0 + 4 + (f32)i * 6, p.BY1 + 5, 0}, 2.5f, 1.2f, 8, straw);
            break;
        case 9:  // the log pile and the chopping block with its axe
            LogPile(s, p.BX1 + 3, p.BY1 - 6, bark);
            s.Cylinder({p.BX0 + 6, p.BY1 + 6, 0}, 3, 5, bark);
            s.Limb({p.BX0 + 6, p.BY1 + 6, 5}, {p.BX0 + 9, p.BY1 + 6, 12}, 0.5f, 0.5f, timber);
            s.Box({p.BX0 + 4.5f, p.BY1 + 5.5f, 5}, {p.BX0 + 7, p.BY1 + 6.5f, 7}, iron);
            break;
        case 10:  // round shields hung along the front
            for (f32 x : {p.BX0 + 14, p.BX1 - 36, p.BX1 - 12})
                s.Ellipsoid({x, p.BY1 + 0.8f, 13}, {4, 1, 4}, s.AddMaterial(G::Owner, 0.0f)),
                    s.Sphere({x, p.BY1 + 1.8f, 13}, 1.3f, iron);
            break;
        case 11:  // the hoist's beam over the big door with a sack on its rope, barrels and crates
            s.Box({17, p.BY1 - 2, p.Wall - 2}, {23, p.BY1 + 9, p.Wall + 2}, dark);
            s.Limb({20, p.BY1 + 8, p.Wall - 2}, {20, p.BY1 + 8, 22}, 0.3f, 0.3f, s.AddMaterial(G::Linen, -0.2f));
            s.Ellipsoid({20, p.BY1 + 8, 19}, {2.6f, 2.2f, 3}, s.AddMaterial(G::Linen, 0));
            barrels(p.BX1 - 6, p.BY1 + 3, 3);
            s.Box({p.BX0 + 2, p.BY1 + 1, 0}, {p.BX0 + 10, p.BY1 + 8, 7}, timber);
            s.Box({p.BX0 + 4, p.BY1 + 2, 7}, {p.BX0 + 10, p.BY1 + 8, 12}, timber);
            break;
        case 12: case 16: {  // the yard before the house: a paddock with a trough, or a sty's mud
            const f32 y0 = p.BY1 + 1, y1 = p.Y1 - 2, x0 = p.X0 + 3, x1 = p.X1 - 3;
            s.Box({x0, y0, 0}, {x1, y1, 0.6f}, type == 12 ? straw : s.AddMaterial(G::Earth, -0.25f));
            Fence(s, x0, y0, x1, y1, timber);
            if (type == 12) {
                s.Box({x1 - 16, y1 - 12, 0}, {x1 - 4, y1 - 7, 4}, timber);
                s.Box({x1 - 15, y1 - 11, 3.8f}, {x1 - 5, y1 - 8, 4.2f}, water);
                s.Box({p.BX1 - 20, y0 + 1, 6}, {p.BX1 - 4, y0 + 3, 12}, dark);  // the hay rack
                s.Ellipsoid({p.BX1 - 12, y0 + 2, 12}, {8, 2, 2.5f}, straw);
            } else {
                s.Box({x1 - 18, y1 - 12, 0}, {x1 - 4, y1 - 7, 3.5f}, stones);
            }
            break;
        }
        case 13: {  // the bell turret on the roof
            const f32 z = p.Ridge - 4;
            s.Box({cx - 8, cy - 8, z - 6}, {cx + 8, cy + 8, z + 2}, timber);
            for (f32 dx : {-7.0f, 7.0f})
                for (f32 dy : {-7.0f, 7.0f}) s.Box({cx + dx - 1.2f, cy + dy - 1.2f, z}, {cx + dx + 1.2f, cy + dy + 1.2f, z + 15}, timber);
            s.Cone({cx, cy + 1, z + 5}, 4.5f, 2, 7, s.AddMaterial(G::Gold, 0.15f));
            s.HipRoof(cx - 10, cy - 10, cx + 10, cy + 10, z + 15, z + 26, roofs);
            break;
        }
        case 14:  // dressed blocks and the derrick that lifts them
            for (s32 i = 0; i < 5; i++) {
                const f32 x = p.BX1 + 4 + (f32)(i % 2) * 7, y = p.BY1 - 18 + (f32)i * 5;
                s.Box({x, y, 0}, {x + 6, y + 4, 4 + (f32)(i % 3) * 2}, stones);
            }
            s.Limb({30, p.BY0 - 14, 0}, {30, p.BY0 - 14, 40}, 2, 1.6f, timber);
            s.Limb({30, p.BY0 - 14, 36}, {56, p.BY0 - 20, 30}, 1.4f, 1.1f, timber);
            s.Limb({56, p.BY0 - 20, 30}, {56, p.BY0 - 20, 12}, 0.4f, 0.4f, s.AddMaterial(G::Linen, -0.2f));
            s.Box({52, p.BY0 - 24, 6}, {60, p.BY0 - 17, 12}, stones);
            for (s32 i = 0; i < 4; i++) s.Box({6 + (f32)i * 11, p.BY0 - 30, 0}, {15 + (f32)i * 11, p.BY0 - 24, 5 + (f32)(i % 2) * 2}, stones);
            break;
        case 15:  // bars before its windows, and a strongbox by the door
            for (f32 x = p.BX0 + 6; x < p.BX1 - 4; x += 24)
                for (f32 b = 8.5f; b < 14; b += 1.8f) s.Box({x + b, p.BY1, 10}, {x + b + 0.6f, p.BY1 + 0.8f, 17}, iron);
            s.Box({p.BX0 + 1, p.BY1 + 2, 0}, {p.BX0 + 9, p.BY1 + 7, 5}, dark);
            s.Box({p.BX0 + 1, p.BY1 + 1.8f, 2}, {p.BX0 + 9, p.BY1 + 7.2f, 2.8f}, iron);
            break;
        case 19:  // a cart wheel against the wall, and logs for the wheelwright
            LogPile(s, p.BX1 + 3, p.BY1 - 6, bark);
            for (s32 k = 0; k < 18; k++) {
                const f32 a = (f32)k * 0.3490659f;
                s.Sphere({p.BX0 + 10 + std::cos(a) * 8, p.BY1 + 1.5f, 8 + std::sin(a) * 8}, 1.1f, dark);
            }
            for (s32 k = 0; k < 4; k++) {
                const f32 a = (f32)k * 0.7853982f;
                s.Limb({p.BX0 + 10 - std::cos(a) * 7, p.BY1 + 1.5f, 8 - std::sin(a) * 7},
                       {p.BX0 + 10 + std::cos(a) * 7, p.BY1 + 1.5f, 8 + std::sin(a) * 7}, 0.5f, 0.5f, timber);
            }
            break;
        case 20: case 25:  // hides on their racks, a saddle on its trestle or the tanner's vats
            for (s32 i = 0; i < 2; i++) {
                const f32 y = p.BY1 - 20 + (f32)i * 12;
                for (f32 x : {p.BX1 + 3, p.BX1 + 14}) s.Box({x - 0.8f, y - 0.8f, 0}, {x + 0.8f, y + 0.8f, 14}, timber);
                s.Box({p.BX1 + 2, y - 0.8f, 12}, {p.BX1 + 15, y + 0.8f, 13.5f}, timber);
                s.Box({p.BX1 + 4, y - 0.4f, 5}, {p.BX1 + 13, y + 0.4f, 12}, s.AddMaterial(G::ClothBrown, 0.2f));
            }
            if (type == 20) {
                s.Box({p.BX0 + 2, p.BY1 + 4, 0}, {p.BX0 + 14, p.BY1 + 6, 7}, timber);
                s.Ellipsoid({p.BX0 + 8, p.BY1 + 5, 8}, {6, 3.5f, 2.5f}, s.AddMaterial(G::ClothBrown, 0.1f));
            } else {
                for (f32 x : {p.BX0 + 5, p.BX0 + 16}) {
                    s.Cylinder({x, p.BY1 + 6, 0}, 4.5f, 6, barrel);
                    s.Cylinder({x, p.BY1 + 6, 5.6f}, 3.6f, 0.6f, s.AddMaterial(G::Bark, -0.2f));
                }
            }
            break;
        case 21: {  // the walled yard before the hall, its gate, a weapon rack and a pell
            const f32 front = p.BY0 + HALL_DEPTH;
            s.Box({p.BX0, front, 0}, {p.BX1, p.BY1, 0.6f}, s.AddMaterial(G::Sand, 0.0f));
            auto wall = [&](Vec3 a, Vec3 b) {
                s.Box(a, b, stones);
                const bool alongX = b.x - a.x > b.y - a.y;
                for (f32 t = alongX ? a.x : a.y; t < (alongX ? b.x : b.y) - 2; t += 7)
                    s.Box(alongX ? Vec3{t, a.y, b.z} : Vec3{a.x, t, b.z},
                          alongX ? Vec3{t + 3.5f, b.y, b.z + 3} : Vec3{b.x, t + 3.5f, b.z + 3}, stones);
            };
            wall({p.BX0, front, 0}, {p.BX0 + 4, p.BY1, 12});
            wall({p.BX1 - 4, front, 0}, {p.BX1, p.BY1, 12});
            wall({p.BX0, p.BY1 - 4, 0}, {11, p.BY1, 12});
            wall({29, p.BY1 - 4, 0}, {p.BX1, p.BY1, 12});
            for (f32 x : {11.0f, 29.0f}) s.Box({x - 1.5f, p.BY1 - 5, 0}, {x + 1.5f, p.BY1 + 1, 16}, stones);
            s.Box({p.BX1 - 24, front + 4, 0}, {p.BX1 - 8, front + 6, 9}, dark);
            for (f32 x = p.BX1 - 22; x < p.BX1 - 9; x += 4)
                s.Limb({x, front + 6, 0}, {x, front + 6.5f, 16}, 0.4f, 0.3f, iron);
            s.Limb({p.BX0 + 16, front + 14, 0}, {p.BX0 + 16, front + 14, 14}, 1.6f, 1.4f, timber);
            s.Limb({p.BX0 + 11, front + 14, 10}, {p.BX0 + 21, front + 14, 10}, 0.8f, 0.8f, timber);
            // The corner tower of the hall.
            s.Cylinder({p.BX0 + 8, p.BY0 + 8, 0}, 9, p.Wall + 16, stones);
            s.Cone({p.BX0 + 8, p.BY0 + 8, p.Wall + 16}, 11, 0, 14, roofs);
            break;
        }
        case 23:  // the kiln, and cords of wood for it
            s.Ellipsoid({p.BX1 + 9, p.BY1 - 14, 0}, {10, 10, 12}, s.AddMaterial(G::Earth, -0.1f));
            s.Ellipsoid({p.BX1 + 9, p.BY1 - 14, 10}, {3, 3, 2}, s.AddMaterial(G::Grey, -0.4f));
            LogPile(s, p.BX0 - 3, p.BY1 + 6, bark);
            for (f32 x : {p.BX0, p.BX0 + 16, p.BX0 + 32}) LogPile(s, x, p.BY0 - 12, bark);
            break;
        case 24:  // a striped awning over the shop's board, hams hanging under it
            for (s32 k = 0; k < 8; k++) {
                const f32 x = 27 + (f32)k * 5;
                s.Box({x, p.BY1, 11}, {x + 5, p.BY1 + 8, 12}, k % 2 ? s.AddMaterial(G::Linen, 0.1f) : s.AddMaterial(G::Roof, 0.1f));
            }
            for (f32 x : {44.0f, 52.0f, 60.0f}) s.Ellipsoid({x, p.BY1 + 5, 7.5f}, {2, 1.6f, 3}, s.AddMaterial(G::Skin, -0.1f));
            s.Box({40, p.BY1 + 1, 0}, {66, p.BY1 + 5, 4}, timber);
            break;
        case 26:  // boards stacked by the workshop and a sawhorse
            for (s32 i = 0; i < 6; i++)
                s.Box({p.BX1 + 2, p.BY1 - 22 + (f32)(i % 2), (f32)i * 1.6f}, {p.BX1 + 16, p.BY1 - 6 + (f32)(i % 2), (f32)i * 1.6f + 1.3f}, timber);
            for (f32 x : {p.BX0 + 3, p.BX0 + 13}) s.Limb({x, p.BY1 + 6, 0}, {x + 1, p.BY1 + 6, 7}, 0.6f, 0.6f, timber);
            s.Box({p.BX0 + 2, p.BY1 + 5, 7}, {p.BX0 + 15, p.BY1 + 7, 8.5f}, dark);
            break;
        case 27:  // dormers on the roof, a bench by the door, barrels
            for (f32 x : {p.BX0 + 22, p.BX1 - 22}) {
                s.Box({x - 7, cy + 4, p.Wall - 2}, {x + 7, p.BY1 - 4, p.Wall + 9}, s.AddMaterial(G::Plaster, 0.1f));
                s.Box({x - 3, p.BY1 - 4.2f, p.Wall + 1}, {x + 3, p.BY1 - 3.8f, p.Wall + 7}, s.AddMaterial(G::ClothBlue, 0.1f));
                s.GableRoof(x - 9, cy + 2, x + 9, p.BY1 - 2, p.Wall + 9, p.Wall + 16, false, roofs);
            }
            s.Box({p.BX0 + 2, p.BY1 + 3, 4}, {p.BX0 + 14, p.BY1 + 7, 5.5f}, timber);
            barrels(p.BX1 - 6, p.BY1 + 3, 3);
            break;
        case 28:  // the wine press and a pergola of vines beside the house
            s.Cylinder({p.BX1 + 9, p.BY1 - 4, 0}, 6, 7, barrel);
            for (f32 x : {p.BX1 + 3, p.BX1 + 15}) s.Box({x - 1, p.BY1 - 5, 0}, {x + 1, p.BY1 - 3, 18}, dark);
            s.Box({p.BX1 + 2, p.BY1 - 5, 16}, {p.BX1 + 16, p.BY1 - 3, 18}, dark);
            s.Limb({p.BX1 + 9, p.BY1 - 4, 16}, {p.BX1 + 9, p.BY1 - 4, 8}, 0.8f, 0.8f, iron);
            for (f32 y : {p.BY0 + 6, p.BY0 + 24}) {
                for (f32 x : {p.BX1 + 3, p.BX1 + 17}) s.Box({x - 0.8f, y - 0.8f, 0}, {x + 0.8f, y + 0.8f, 16}, timber);
                for (f32 x = p.BX1 + 3; x <= p.BX1 + 17; x += 3.5f) s.Sphere({x, y, 16}, 3, green);
            }
            barrels(p.BX1 - 4, p.BY1 + 4, 2);
            break;
        default: break;
    }
}

// A mound of rock with a timbered mouth facing south, and what each mine brings out of
// it: the coal mine's black heap under its winch, the iron mine's red ore by its shed, the
// gold mine's bright ore under its crane.
void Mine(Scene& s, u32 type, u32 roofs) {
    const u32 timber = s.AddMaterial(G::Timber, 0.0f), iron = s.AddMaterial(G::Steel, -0.1f);
    const G::Ramp face = type == 3 ? G::Grey : type == 4 ? G::Roof : G::Sand;
    const f32 dim = type == 3 ? -0.25f : type == 4 ? -0.35f : 0.0f;
    Render::Material mound;
    mound.Paint = [face, dim](const Hit& h, s32 sx, s32 sy) -> u8 {
        // Grass over the top of the rock, boulders and cracks in its face.
        const f32 n = Paint::Fractal(h.P.x, h.P.y + h.P.z, 8, 64, 31);
        if (h.N.z > 0.8f && n > 0.42f) return Shade(G::Grass, 0.1f + 0.8f * h.Light, sx, sy);
        return Shade(face, dim + 0.05f + 0.85f * h.Light + 0.3f * (n - 0.5f), sx, sy);
    };
    s.Ellipsoid({40, -6, -6}, {38, 32, 26}, s.AddMaterial(mound));
    s.Box({8, 26, 0}, {32, 36, 18}, timber);
    s.Box({11, 30, 0}, {29, 37, 15}, s.AddMaterial(G::Grey, -0.45f));
    s.GableRoof(6, 24, 34, 38, 17, 23, false, roofs);
    const u32 ore = type == 3 ? s.AddMaterial(G::Grey, -0.45f) : type == 4 ? s.AddMaterial(G::Roof, -0.2f) : s.AddMaterial(G::Gold, 0.1f);
    // A cart of what it digs before the mouth.
    s.Box({40, 28, 3}, {52, 36, 9}, timber);
    s.Ellipsoid({46, 32, 9}, {5, 3.5f, 2.5f}, ore);
    for (f32 x : {42.0f, 50.0f}) s.Cylinder({x, 36.5f, 0}, 2.4f, 1, iron);
    switch (type) {
        case 3:  // the winch's frame over the mound, and the coal heap
            for (f32 x : {6.0f, 34.0f}) s.Limb({x, 14, 0}, {20, 14, 40}, 1.2f, 1, timber);
            s.Limb({14, 14, 40}, {26, 14, 40}, 1.4f, 1.4f, timber);
            s.Limb({20, 14, 40}, {20, 24, 20}, 0.3f, 0.3f, iron);
            s.Ellipsoid({62, 14, 0}, {12, 9, 9}, ore);
            break;
        case 4:  // a heap of red ore and the miners' shed
            s.Ellipsoid({-2, 30, 0}, {7, 5, 5}, ore);
            s.Box({56, 6, 0}, {76, 22, 12}, s.AddMaterial(G::Bark, 0.25f));
            s.GableRoof(54, 4, 78, 24, 12, 20, true, roofs);
            break;
        default:  // the crane that hoists the gold ore
            s.Limb({64, 20, 0}, {64, 20, 38}, 1.3f, 1.1f, timber);
            s.Limb({64, 20, 34}, {46, 26, 30}, 0.9f, 0.7f, timber);
            s.Limb({46, 26, 30}, {46, 26, 16}, 0.3f, 0.3f, iron);
            s.Cylinder({46, 26, 12}, 3, 4, s.AddMaterial(G::Timber, 0.2f));
            break;
    }
}

// The scene of a finished house, or (skeleton) of its first construction stage; the
// mill's sails are drawn still only where nothing turns them (the icon).
void BuildHouse(Scene& s, u32 type, bool skeleton, bool stillSails = false) {
    const Model& m = MODELS[type];
    const Plot p = PlotOf(type);
    const f32 doorX = 20, wallTop = p.Wall;
    const u32 timber = s.AddMaterial(G::Timber, 0.0f);
    const u32 darkTimber = s.AddMaterial(G::Timber, -0.3f);
    const u32 plinth = s.AddMaterial(G::Earth, 0.05f);
    const u32 bark = s.AddMaterial(G::Bark, 0.2f);
    // The barracks' hall stands at the back of its yard, every other house on its plot.
    const f32 front = type == 21 ? p.BY0 + HALL_DEPTH : p.BY1;
    // The levelled ground of the building, with a footing of stone under its walls.
    s.Box({p.BX0 - 1, p.BY0 - 1, 0}, {p.BX1 + 1, p.BY1 + 1, 1.0f}, plinth);
    const u32 footing = s.AddMaterial(G::Rock, 0.0f);
    if (!(m.Features & (MINE | TOWER | MILL))) {
        s.Box({p.BX0 - 1, front - 2, 0}, {p.BX1 + 1, front + 1, 2.5f}, footing);
        s.Box({p.BX0 - 1, p.BY0 - 1, 0}, {p.BX1 + 1, p.BY0 + 2, 2.5f}, footing);
        s.Box({p.BX0 - 1, p.BY0, 0}, {p.BX0 + 2, front, 2.5f}, footing);
        s.Box({p.BX1 - 2, p.BY0, 0}, {p.BX1 + 1, front, 2.5f}, footing);
    }
    if (skeleton) {
        // Corner posts, posts along the walls and the top plates, with a scaffold before it.
        const f32 h = m.Features & TOWER ? p.Wall : wallTop;
        for (f32 x = p.BX0; x <= p.BX1 + 0.1f; x += (p.BX1 - p.BX0) / std::max(1.0f, std::round((p.BX1 - p.BX0) / 14.0f)))
            for (f32 y : {p.BY0, p.BY1}) s.Box({x - 1.2f, y - 1.2f, 2}, {x + 1.2f, y + 1.2f, h}, timber);
        for (f32 y = p.BY0; y <= p.BY1 + 0.1f; y += (p.BY1 - p.BY0) / std::max(1.0f, std::round((p.BY1 - p.BY0) / 14.0f)))
            for (f32 x : {p.BX0, p.BX1}) s.Box({x - 1.2f, y - 1.2f, 2}, {x + 1.2f, y + 1.2f, h}, timber);
        for (f32 y : {p.BY0, p.BY1}) s.Box({p.BX0, y - 1.2f, h - 2}, {p.BX1, y + 1.2f, h}, timber);
        for (f32 x : {p.BX0, p.BX1}) s.Box({x - 1.2f, p.BY0, h - 2}, {x + 1.2f, p.BY1, h}, timber);
        for (f32 x = p.BX0 - 3; x <= p.BX1 + 3; x += 16) s.Box({x - 0.8f, p.BY1 + 2, 0}, {x + 0.8f, p.BY1 + 3.6f, h + 6}, bark);
        s.Box({p.BX0 - 3, p.BY1 + 2, h * 0.5f}, {p.BX1 + 3, p.BY1 + 5, h * 0.5f + 1.2f}, timber);
        return;
    }
    // Walls, with the door on the south wall of the position's column and windows.
    Render::Material wall;
    const Walls walls = m.Wall;
    const bool upper = m.Features & UPPER;
    wall.Paint = [=](const Hit& h, s32 sx, s32 sy) -> u8 {
        const bool south = h.N.y > 0.7f, side = std::fabs(h.N.x) > 0.7f;
        const f32 u = Along(h), z = h.P.z;
        if (south && std::fabs(u - doorX) < 5.0f && z < 15.0f) {
            // The door: planks in a dark frame.
            if (std::fabs(u - doorX) > 4.0f || z > 14.0f) return Shade(G::Timber, 0.15f, sx, sy);
            return Shade(G::Timber, 0.2f + 0.35f * h.Light + (std::fmod(u + 100, 2.5f) < 0.6f ? -0.2f : 0.0f), sx, sy);
        }
        if ((south || side) && z > 10.0f && z < 17.0f) {
            const f32 w = std::fmod(u + 1000.0f, 24.0f);
            if (w > 8 && w < 14 && !(south && std::fabs(u - doorX) < 9)) {
                if (w < 8.8f || w > 13.2f || z < 10.8f || z > 16.2f) return Shade(G::Timber, 0.25f + 0.4f * h.Light, sx, sy);
                return Shade(G::ClothBlue, 0.1f + 0.25f * h.Light, sx, sy);
            }
        }
        if (upper && std::fabs(z - wallTop * 0.55f) < 1.0f) return Shade(G::Timber, 0.3f, sx, sy);
        return WallOf(walls, h, sx, sy, wallTop);
    };
    const u32 wallMaterial = s.AddMaterial(wall);
    // The roof's cover; the gable that faces the street is wall under dark barge boards.
    Render::Material roof;
    const Cover cover = m.Roof;
    const bool alongX = p.AlongX, gableEnd = m.Form == Shape::GableEnd;
    const f32 over = 3, cx = (p.BX0 + p.BX1) / 2, half = (p.BX1 - p.BX0) / 2 + over, rise = p.Ridge - p.Wall;
    roof.Paint = [=](const Hit& h, s32 sx, s32 sy) -> u8 {
        if (h.N.y > 0.9f) {
            const f32 edge = p.Wall + rise * (1 - std::fabs(h.P.x - cx) / half);
            if (gableEnd && h.P.z > edge - 1.8f) return Shade(G::Timber, 0.1f + 0.3f * h.Light, sx, sy);
            return WallOf(walls, h, sx, sy, wallTop);
        }
        return RoofCover(h, sx, sy, cover, alongX);
    };
    const u32 roofs = s.AddMaterial(roof);
    Render::Material stoneWall;
    stoneWall.Paint = [](const Hit& h, s32 sx, s32 sy) { return StoneWall(h, sx, sy); };
    const u32 stones = s.AddMaterial(stoneWall);

    if (m.Features & TOWER) {
        s.Cylinder({40, 0, 0}, 17, p.Wall, stones);
        s.Cylinder({40, 0, p.Wall}, 19.5f, 3, stones);
        for (s32 k = 0; k < 10; k++) {
            const f32 a = (f32)k / 10.0f * 6.2831853f;
            s.Box({40 + 17.5f * std::cos(a) - 2.2f, 17.5f * std::sin(a) - 2.2f, p.Wall + 3},
                  {40 + 17.5f * std::cos(a) + 2.2f, 17.5f * std::sin(a) + 2.2f, p.Wall + 7}, stones);
        }
        s.Cone({40, 0, p.Wall + 5}, 14, 0, 24, roofs);
        s.Box({16, 18, 0}, {26, 23, 12}, darkTimber);  // door
        return;
    }
    if (m.Features & MINE) {
        Mine(s, type, roofs);
        return;
    }
    if (m.Features & MILL) {
        // The tower narrowing to its cap, the door at its foot, the sails on its south.
        s.Cone({MILL_X, MILL_Y, 0}, MILL_BASE, MILL_TOP, p.Wall, stones);
        s.Cone({MILL_X, MILL_Y, p.Wall}, MILL_TOP + 2, 0, MILL_CAP, roofs);
        s.Box({doorX - 4, 13, 0}, {doorX + 4, 16.5f, 13}, darkTimber);
        s.Box({MILL_X - 3, MILL_Y + MILL_TOP + 1, 22}, {MILL_X + 3, MILL_Y + MILL_TOP + 2.5f, 28}, s.AddMaterial(G::ClothBlue, 0.1f));
        if (stillSails) Sails(s, type, 0);
        return;
    }
    s.Box({p.BX0, p.BY0, 2.5f}, {p.BX1, front, p.Wall}, wallMaterial);
    switch (m.Form) {
        case Shape::Gable: s.GableRoof(p.BX0 - over, p.BY0 - over, p.BX1 + over, front + over, p.Wall, p.Ridge, true, roofs); break;
        case Shape::GableEnd: s.GableRoof(p.BX0 - over, p.BY0, p.BX1 + over, front, p.Wall, p.Ridge, false, roofs); break;
        case Shape::Hip: s.HipRoof(p.BX0 - over, p.BY0 - over, p.BX1 + over, front + over, p.Wall, p.Ridge, roofs); break;
        case Shape::LeanTo: LeanToRoof(s, p.BX0 - over, p.BY0 - over, p.BX1 + over, front + over, p.Wall, p.Ridge, roofs); break;
    }
    if ((m.Features & CHIMNEY) && type != 1 && type != 2)
        s.Box(p.Chimney - Vec3{2.5f, 2.5f, p.Chimney.z - p.Wall}, p.Chimney + Vec3{2.5f, 2.5f, 0}, stones);
    if (m.Features & CRENELS) {
        for (f32 x = p.BX0; x < p.BX1 - 2; x += 8)
            for (f32 y : {p.BY0, front - 4}) s.Box({x, y, p.Wall}, {x + 4, y + 4, p.Wall + 5}, stones);
    }
    if (m.Features & BIG_DOOR) s.Box({doorX - 9, front - 0.5f, 2.5f}, {doorX + 9, front + 0.5f, 20}, darkTimber);
    Trade(s, type, p, stones, roofs);
    HangSign(s, m.Board, doorX + 13, front, 16);
}

// The rectangle every picture of a house type is drawn in, from the position's tile.
struct Rect {
    s32 Left, Top;
    u16 Width, Height;
};

Rect FrameOf(u32 type) {
    const Plot p = PlotOf(type);
    const s32 left = (s32)p.X0 - 14, right = (s32)p.X1 + 14;
    const s32 top = (s32)(p.Y0 - p.Ridge) - 40, bottom = (s32)p.Y1 + 10;
    return {left, top, (u16)(right - left), (u16)(bottom - top)};
}

// A mask over a picture's drawn pixels: the step, from 1 up to steps - 1, that uncovers
// each, rising from the ground.
SpriteImage Mask(const Scene& s, const Rect& r, u32 steps) {
    std::vector<u8> met;
    const std::vector<Render::Hit> hits = s.Hits(r.Left, r.Top, r.Width, r.Height, met);
    f32 top = 1;
    for (size_t k = 0; k < hits.size(); k++)
        if (met[k]) top = std::max(top, hits[k].P.z);
    SpriteImage mask(r.Width, r.Height, r.Left, r.Top);
    for (size_t k = 0; k < hits.size(); k++) {
        if (!met[k]) continue;
        const f32 z = std::clamp(hits[k].P.z / top, 0.0f, 0.999f);
        mask.Pixels[k] = (u8)(1 + (u32)(z * (f32)(steps - 1)));
    }
    return mask;
}

// How the inhabitant works before the house: a stroke brought down (hammer, axe, pick,
// flail, cleaver, sword), a saw drawn to and fro, both hands pushed forward (peel, rake,
// fork, scraper, plane, sack), a hand raised (a mug, a look-out).
enum class Job { Strike, Saw, Push, Raise };
enum class Gear { None, Hammer, Axe, Pick, Flail, Cleaver, Sword, Saw, Peel, Rake, Fork, Mug };

struct Work {
    Job Kind;
    Gear Tool;
    Vec3 At;       // the worker's foot
    f32 Facing;    // radians, 0 east, south positive
    bool Glow;     // a fire burns where he works
};

Work WorkOf(u32 type) {
    const Plot p = PlotOf(type);
    const f32 front = p.BY1 + 7, beside = p.BX1 + 6;
    const f32 south = 1.5707963f, west = 3.1415926f;
    switch (type) {
        case 0: case 19: return {Job::Saw, Gear::Saw, {beside, p.BY1 + 4, 0}, west, false};
        case 26: return {Job::Push, Gear::None, {beside, p.BY1 + 4, 0}, west, false};
        case 1: return {Job::Push, Gear::Rake, {36, front, 0}, 0, true};
        case 2: case 10: case 15: return {Job::Strike, Gear::Hammer, {38, front, 0}, 0, true};
        case 3: case 4: case 5: return {Job::Strike, Gear::Pick, {38, 40, 0}, 0, false};
        case 6: return {Job::Raise, Gear::None, {34, front, 0}, south, false};
        case 7: case 18: return {Job::Push, Gear::Peel, {p.BX1 + 8, p.BY1 + 6, 0}, -south, true};
        case 8: return {Job::Strike, Gear::Flail, {36, front, 0}, 0, false};
        case 9: return {Job::Strike, Gear::Axe, {beside, p.BY1 + 5, 0}, west, false};
        case 12: case 16: return {Job::Push, Gear::Fork, {p.X0 + 22, p.Y1 - 8, 0}, 0, false};
        case 13: return {Job::Strike, Gear::Sword, {36, front, 0}, 0, false};
        case 14: return {Job::Strike, Gear::Hammer, {beside, p.BY1 + 5, 0}, west, false};
        case 17: return {Job::Raise, Gear::None, {40, 10, p.Wall + 3}, south, false};
        case 20: case 25: return {Job::Push, Gear::None, {beside, p.BY1 - 2, 0}, -south, false};
        case 22: return {Job::Push, Gear::None, {34, front, 0}, south, false};
        case 23: return {Job::Push, Gear::Rake, {p.BX1 + 4, p.BY1 + 2, 0}, -south * 0.5f, true};
        case 24: return {Job::Strike, Gear::Cleaver, {36, front, 0}, 0, false};
        case 27: return {Job::Raise, Gear::Mug, {34, front, 0}, south, false};
        default: return {Job::Push, Gear::None, {36, front, 0}, 0, false};
    }
}

// What the work is done on, standing before the worker.
void Workpiece(Scene& s, u32 type, const Work& w, f32 a, bool strikeNow) {
    const Vec3 ahead = w.At + Render::Turn({7, 0, 0}, w.Facing);
    const u32 wood = s.AddMaterial(G::Timber, 0.1f), bark = s.AddMaterial(G::Bark, 0.2f);
    const u32 iron = s.AddMaterial(G::Steel, -0.2f), stone = s.AddMaterial(G::Stone, 0.1f);
    const u32 fire = s.AddMaterial(G::Fire, 0.3f), spark = s.AddMaterial(G::Fire, 0.5f);
    switch (type) {
        case 0: case 19:  // a log on a trestle
            s.Limb(ahead + Vec3{0, -7, 0}, ahead + Vec3{0, -7, 7}, 0.8f, 0.8f, wood);
            s.Limb(ahead + Vec3{0, 7, 0}, ahead + Vec3{0, 7, 7}, 0.8f, 0.8f, wood);
            s.Limb(ahead + Vec3{0, -9, 8.5f}, ahead + Vec3{0, 9, 8.5f}, 2.2f, 2.2f, bark);
            break;
        case 26:  // a board on a bench
        case 20: case 25:
            s.Box(ahead + Vec3{-3, -6, 0}, ahead + Vec3{3, 6, 8}, wood);
            s.Box(ahead + Vec3{-2.5f, -5, 8}, ahead + Vec3{2.5f, 5, 9}, type == 26 ? s.AddMaterial(G::Timber, 0.35f)
                                                                                     : s.AddMaterial(G::ClothBrown, 0.2f));
            break;
        case 2: case 10: case 15: case 14: case 24: case 9: case 8:
            // An anvil, a block of stone, a chopping block, a threshing floor.
            if (type == 14) s.Box(ahead + Vec3{-3, -3, 0}, ahead + Vec3{3, 3, 6}, stone);
            else if (type == 8) s.Ellipsoid(ahead + Vec3{0, 0, 1}, {5, 3, 1.5f}, s.AddMaterial(G::Straw, 0.1f));
            else if (type == 9 || type == 24) s.Cylinder(ahead, 3, 6, bark);
            else {
                s.Cylinder(ahead, 2.2f, 5, wood);
                s.Box(ahead + Vec3{-3.5f, -1.5f, 5}, ahead + Vec3{3.5f, 1.5f, 7.5f}, iron);
            }
            if (strikeNow && (type == 2 || type == 10 || type == 15 || type == 14))
                for (s32 k = 0; k < 4; k++)
                    s.Sphere(ahead + Vec3{(f32)(k - 2) * 1.5f, (f32)(k % 2) * 2 - 1, 8 + (f32)k * 1.2f}, 0.5f, spark);
            break;
        case 1:  // the furnace's mouth
            s.Box(ahead + Vec3{-4, -4, 0}, ahead + Vec3{4, 4, 10}, stone);
            s.Sphere(ahead + Vec3{-4, 0, 5}, 2.2f + a * 0.8f, fire);
            break;
        case 7: case 18:  // the oven's fire glows in its mouth
            s.Sphere({PlotOf(type).BX1 + 9, PlotOf(type).BY1 - 1.5f, 3.5f}, 1.8f + a, fire);
            break;
        case 23:  // the kiln glows where it is raked
            s.Sphere(ahead + Vec3{0, 0, 2}, 1.5f + a, fire);
            break;
        case 12: case 16:  // straw forked into the yard
            s.Ellipsoid(ahead + Vec3{0, 0, 1}, {4, 3, 1.5f + a}, s.AddMaterial(G::Straw, 0.15f));
            break;
        case 13:  // the pell the recruits strike
            s.Limb(ahead, ahead + Vec3{0, 0, 16}, 1.6f, 1.4f, wood);
            break;
        case 22:  // the sack of flour lifted
            s.Ellipsoid(w.At + Vec3{0, 4, 6 + a * 5}, {2.5f, 2.2f, 3}, s.AddMaterial(G::Linen, 0.1f));
            break;
        default: break;
    }
}

// The worker in his owner's tunic, frame a (0 .. 1) of his job.
void Worker(Scene& s, const Work& w, f32 a) {
    const u32 skin = s.AddMaterial(G::Skin, 0.05f), tunic = s.AddMaterial(G::Owner, 0.05f, 1.1f);
    const u32 dark = s.AddMaterial(G::Owner, -0.25f), legs = s.AddMaterial(G::ClothBrown, -0.05f);
    const u32 hair = s.AddMaterial(G::Bark, 0.1f), wood = s.AddMaterial(G::Timber, 0.05f);
    const u32 steel = s.AddMaterial(G::Steel, 0.1f, 1.3f);
    auto P = [&](Vec3 v) { return w.At + Render::Turn(v * 0.85f, w.Facing); };
    // Where the right hand is and where the tool points, by the job.
    Vec3 hand = {4, 4, 11}, handL = {1, -4.5f, 9};
    f32 angle = 0.4f;  // the tool's lean from upright, forwards positive
    f32 crouch = 0;
    switch (w.Kind) {
        case Job::Strike:
            hand = {3 + a * 2.5f, 4, 20 - a * 9};
            angle = -0.9f + a * 2.6f;
            crouch = a * 1.2f;
            handL = hand + Vec3{-0.5f, -3, -1};
            break;
        case Job::Saw:
            hand = {2 + a * 5, 3, 12};
            angle = 1.55f;
            handL = {4, -4, 11};
            break;
        case Job::Push:
            hand = {3 + a * 3, 3, 10 + a * 2};
            handL = {3 + a * 3, -3, 10 + a * 2};
            angle = 1.9f;
            crouch = a * 0.8f;
            break;
        case Job::Raise:
            hand = {2.5f, 4.3f, 15 + a * 6};
            handL = {1, -4.5f, 9};
            angle = -0.2f;
            break;
    }
    for (f32 side : {-1.0f, 1.0f}) {
        s.Limb(P({0, 1.8f * side, 8 - crouch}), P({side * 0.8f, 2.0f * side, 1}), 1.7f, 1.3f, legs);
        s.Ellipsoid(P({0.8f + side * 0.8f, 2.0f * side, 1}), {1.9f, 1.2f, 1.0f}, s.AddMaterial(G::Ink, 0.1f), w.Facing);
    }
    s.Limb(P({0, 0, 8.5f - crouch}), P({0.3f, 0, 15.5f - crouch}), 3.9f, 4.4f, tunic);
    s.Limb(P({0, 0, 9.5f - crouch}), P({0, 0, 10.2f - crouch}), 4.2f, 4.2f, dark);
    hand.z -= crouch, handL.z -= crouch;
    s.Limb(P({0.3f, 4.3f, 15.5f - crouch}), P(hand), 1.6f, 1.2f, dark);
    s.Limb(P({0.3f, -4.3f, 15.5f - crouch}), P(handL), 1.6f, 1.2f, dark);
    s.Sphere(P(hand), 1.2f, skin);
    s.Sphere(P(handL), 1.2f, skin);
    s.Sphere(P({0.6f, 0, 20 - crouch}), 3.3f, skin);
    s.Ellipsoid(P({-0.9f, 0, 21 - crouch}), {2.8f, 3.2f, 2.9f}, hair, w.Facing);
    s.Ellipsoid(P({0.1f, 0, 22.6f - crouch}), {3.3f, 3.3f, 1.6f}, dark, w.Facing);
    const Vec3 up = {std::sin(angle), 0, std::cos(angle)};
    auto along = [&](f32 t) { return P(hand + up * t); };
    switch (w.Tool) {
        case Gear::None: break;
        case Gear::Hammer: case Gear::Cleaver:
            s.Limb(along(-1), along(7), 0.55f, 0.55f, wood);
            s.Limb(P(hand + up * 7 + Vec3{-1.3f, 0, 0}), P(hand + up * 7 + Vec3{1.3f, 0, 0}), 1.2f, 1.2f, steel);
            break;
        case Gear::Axe: case Gear::Pick: case Gear::Sword:
            s.Limb(along(-2), along(w.Tool == Gear::Sword ? 1 : 10), 0.6f, 0.6f, wood);
            if (w.Tool == Gear::Sword) s.Limb(along(1), along(11), 0.6f, 0.5f, steel);
            else s.Limb(along(8), P(hand + up * 9 + Vec3{w.Tool == Gear::Pick ? -3.0f : 0, 0, -1}), 1.0f, 0.6f, steel),
                 s.Limb(along(8), P(hand + up * 9 + Vec3{3, 0, -1}), 1.0f, 0.6f, steel);
            break;
        case Gear::Flail:
            s.Limb(along(-2), along(9), 0.5f, 0.5f, wood);
            s.Limb(along(9), P(hand + up * 9 + Vec3{3 - a * 2, 0, -3 + a * 2}), 0.7f, 0.7f, wood);
            break;
        case Gear::Saw:
            s.Box(P(hand + Vec3{0, 0, -1}), P(hand + Vec3{12, 0.3f, 1.5f}), steel, w.Facing);
            break;
        case Gear::Peel: case Gear::Rake: case Gear::Fork:
            s.Limb(along(-6), along(10), 0.5f, 0.5f, wood);
            if (w.Tool == Gear::Peel) s.Ellipsoid(along(11), {2.5f, 2.5f, 0.5f}, wood);
            else s.Limb(P(hand + up * 10 + Vec3{0, -2, 0}), P(hand + up * 10 + Vec3{0, 2, 0}), 0.5f, 0.5f, steel);
            break;
        case Gear::Mug:
            s.Cylinder(P(hand + Vec3{0.5f, 0, 0}), 1.2f, 2.4f, s.AddMaterial(G::Timber, 0.2f));
            break;
    }
}

// Frame a (0 .. 1) of the inhabitant at work before the house, with the hearth's glow.
SpriteImage AtWork(u32 type, f32 a) {
    Scene s;
    const Work w = WorkOf(type);
    Workpiece(s, type, w, a, a > 0.8f);
    Worker(s, w, a);
    const Rect r = FrameOf(type);
    return Render::Cropped(s.Picture(r.Left, r.Top, r.Width, r.Height));
}

// The inhabitant at home stands in his door, looking about, frame f of four.
SpriteImage AtDoor(u32 type, u32 f) {
    Scene s;
    const Plot p = PlotOf(type);
    Work w = {Job::Raise, Gear::None, {20, (MODELS[type].Features & MINE) ? 38.0f : p.BY1 + 2, 0},
              1.5707963f + std::sin((f32)f * 1.5707963f) * 0.5f, false};
    Worker(s, w, 0.15f * (f32)(f % 2));
    const Rect r = FrameOf(type);
    return Render::Cropped(s.Picture(r.Left, r.Top, r.Width, r.Height));
}

// Puffs of smoke rising from the chimney, frame f of four; more of them while producing.
SpriteImage Smoke(u32 type, u32 f, u32 puffs, bool sparks) {
    const Plot p = PlotOf(type);
    Scene s;
    const u32 grey = s.AddMaterial(G::Grey, 0.35f, 0.6f), spark = s.AddMaterial(G::Fire, 0.2f);
    // The charcoal burner's smoke rises from his kiln, every other hearth's from its chimney.
    const Vec3 from = (MODELS[type].Features & KILN) ? Vec3{p.BX1 + 9, p.BY1 - 14, 12} : p.Chimney;
    for (u32 k = 0; k < puffs; k++) {
        const f32 rise = std::fmod((f32)f * 3.0f + (f32)k * 12.0f / (f32)puffs * 4.0f, 16.0f);
        const f32 r = 1.8f + rise * 0.18f;
        s.Sphere(from + Vec3{rise * 0.35f, -rise * 0.3f, 2 + rise}, r, grey);
    }
    if (sparks) s.Sphere(from + Vec3{0, 0, 1.5f + (f32)(f % 2)}, 1.2f, spark);
    const Rect r = FrameOf(type);
    return Render::Cropped(s.Picture(r.Left, r.Top, r.Width, r.Height, false));
}

// The owner's pennant on its pole, waving: style 0 a work house's small pennant, 1 a
// military house's long swallow-tailed banner, 2 a hall's square flag with a gold knob.
SpriteImage Pennant(u32 style, u32 f) {
    Scene s;
    const u32 pole = s.AddMaterial(G::Timber, 0.1f), cloth = s.AddMaterial(G::Owner, 0.1f, 1.2f);
    const f32 height = style == 1 ? 22.0f : 16.0f, length = style == 1 ? 14.0f : 10.0f;
    s.Box({-0.7f, -0.7f, 0}, {0.7f, 0.7f, height}, pole);
    if (style == 2) s.Sphere({0, 0, height + 1}, 1.3f, s.AddMaterial(G::Gold, 0.15f));
    for (f32 t = 0; t < length; t += 0.8f) {
        const f32 wave = std::sin(t * 0.6f + (f32)f * 1.5707963f) * 1.4f * (0.3f + t / length);
        const f32 top = height - 0.5f;
        f32 width = style == 0 ? 5.0f * (1 - t / 12.0f) : style == 1 ? 6.0f : 6.5f;
        if (style == 1 && t > length * 0.7f) {
            // The swallow tail: two points with a notch between them.
            const f32 cut = (t - length * 0.7f) / (length * 0.3f) * 3.0f;
            s.Box({t + 0.7f, wave - 0.4f, top - width}, {t + 1.6f, wave + 0.4f, top - width * 0.5f - cut}, cloth);
            s.Box({t + 0.7f, wave - 0.4f, top - width * 0.5f + cut}, {t + 1.6f, wave + 0.4f, top}, cloth);
            continue;
        }
        s.Box({t + 0.7f, wave - 0.4f, top - width}, {t + 1.6f, wave + 0.4f, top}, cloth);
    }
    return Render::Cropped(s.Picture(-6, -30, 26, 34, false));
}

// Fire of damage level k + 1 on the house's own roof: k + 1 fires over its length and
// depth, at the height of the roof beneath them, frame f.
SpriteImage Fire(u32 type, u32 k, u32 f) {
    const Model& m = MODELS[type];
    const Plot p = PlotOf(type);
    Scene s;
    const u32 flame = s.AddMaterial(G::Fire, 0.2f, 0.5f), core = s.AddMaterial(G::Fire, 0.6f, 0.4f);
    const u32 smoke = s.AddMaterial(G::Grey, -0.1f, 0.5f);
    static const f32 SPOTS[7][2] = {{0.3f, 0.5f}, {0.75f, 0.4f}, {0.5f, 0.2f}, {0.15f, 0.8f}, {0.9f, 0.75f}, {0.55f, 0.85f}, {0.35f, 0.1f}};
    const f32 size = std::min(1.4f, std::max(0.8f, (p.BX1 - p.BX0) / 60.0f));
    for (u32 i = 0; i <= k; i++) {
        Vec3 at;
        if (m.Features & TOWER) {
            const f32 turn = SPOTS[i][0] * 6.2831853f;
            at = {40 + 12 * std::cos(turn), 12 * std::sin(turn), p.Wall + 6 + SPOTS[i][1] * 12};
        } else if (m.Features & MINE) {
            at = {10 + SPOTS[i][0] * 50, -30 + SPOTS[i][1] * 55, 8 + 10 * (1 - std::fabs(SPOTS[i][0] - 0.5f) * 2)};
        } else {
            const f32 x = p.BX0 + SPOTS[i][0] * (p.BX1 - p.BX0), y = p.BY0 + SPOTS[i][1] * (p.BY1 - p.BY0);
            // The roof's height there: from the eaves up to the ridge.
            const f32 across = p.AlongX ? std::fabs(SPOTS[i][1] - 0.5f) * 2 : std::fabs(SPOTS[i][0] - 0.5f) * 2;
            at = {x, y, p.Ridge - (p.Ridge - p.Wall) * across};
        }
        for (u32 t = 0; t < 4; t++) {
            const f32 lick = std::sin((f32)(f * 2 + t * 3 + i) * 1.7f) * 1.5f * size;
            const f32 shrink = 1 - (f32)t * 0.22f;
            s.Ellipsoid(at + Vec3{lick, 0, (f32)t * 3.5f * size}, Vec3{4.0f, 3.0f, 3.0f} * (shrink * size), t == 0 ? core : flame);
        }
        s.Sphere(at + Vec3{2, -2, 16 * size + (f32)f * 2}, (4.0f + (f32)f * 0.5f) * size, smoke);
    }
    const Rect r = FrameOf(type);
    return Render::Cropped(s.Picture(r.Left, r.Top - 30, r.Width, (u16)(r.Height + 30), false));
}

// The pig farm's pigs and the stable's horses at their places, in three sizes, frame f
// of four: the head goes down to the trough and up again, the tail flicks.
SpriteImage Animal(u32 i, u32 f) {
    const bool horse = i >= 15;
    const f32 size = 0.55f + 0.22f * (f32)(i % 3);
    const f32 dip = f == 1 || f == 2 ? (f == 1 ? 0.6f : 1.0f) : (f == 3 ? 0.3f : 0.0f);
    const f32 flick = (f % 2 ? 1.0f : -1.0f);
    Scene s;
    const u32 coat = s.AddMaterial(horse ? G::Timber : G::Skin, horse ? 0.15f : 0.35f);
    const u32 dark = s.AddMaterial(horse ? G::Bark : G::Skin, horse ? 0.0f : 0.0f);
    const f32 turn = (i * 37 % 5) * 0.6f - 1.2f;
    auto P = [&](f32 x, f32 y, f32 z) { return Render::Turn(Vec3{x, y, z} * size, turn); };
    if (horse) {
        for (s32 k = 0; k < 4; k++) {
            const f32 shift = k == (s32)f ? 1.2f : 0;  // one hoof at a time shifts the weight
            s.Limb(P(k < 2 ? 6.0f : -6.0f, k % 2 ? 2.5f : -2.5f, 11), P((k < 2 ? 6.0f : -6.0f) + shift, k % 2 ? 2.5f : -2.5f, 0.5f), 1.5f * size, 1.0f * size, dark);
        }
        s.Limb(P(-7, 0, 13), P(7, 0, 14), 4.5f * size, 4.7f * size, coat);
        s.Limb(P(8, 0, 15), P(11, 0, 21 - dip * 8), 2.4f * size, 2.0f * size, coat);
        s.Limb(P(11, 0, 21 - dip * 8), P(14.5f, 0, 19 - dip * 10), 2.0f * size, 1.5f * size, coat);
        s.Limb(P(-8, 0, 14), P(-11, flick * 1.5f, 7), 1.1f * size, 0.6f * size, dark);
    } else {
        for (s32 k = 0; k < 4; k++) s.Limb(P(k < 2 ? 3.5f : -3.5f, k % 2 ? 1.6f : -1.6f, 4), P(k < 2 ? 3.5f : -3.5f, k % 2 ? 1.6f : -1.6f, 0.5f), 1.0f * size, 0.8f * size, dark);
        s.Ellipsoid(P(0, 0, 5.5f), {6.0f * size, 3.6f * size, 3.6f * size}, coat, turn);
        s.Sphere(P(6, 0, 6 - dip * 2), 2.6f * size, coat);
        s.Ellipsoid(P(8.2f, 0, 5.6f - dip * 2.5f), {1.0f * size, 1.4f * size, 1.2f * size}, dark, turn);
        s.Limb(P(-6, 0, 6), P(-7.5f, flick, 7.5f), 0.5f * size, 0.4f * size, coat);
    }
    s.Squash = 0.8f;
    return Render::Cropped(s.Picture(-14, -24, 28, 28));
}

// A pile of ware w in front of a house: k + 1 items, or for the workshop wares the item
// at place k.
SpriteImage Pile(u32 ware, u32 k) {
    Scene s;
    const u32 wood = s.AddMaterial(G::Timber, 0.15f), bark = s.AddMaterial(G::Bark, 0.2f);
    const u32 stone = s.AddMaterial(G::Stone, 0.1f), steel = s.AddMaterial(G::Steel, 0.15f, 1.3f);
    const u32 gold = s.AddMaterial(G::Gold, 0.1f), sack = s.AddMaterial(G::Linen, -0.05f);
    const u32 bread = s.AddMaterial(G::Straw, -0.1f), meat = s.AddMaterial(G::Roof, 0.2f);
    const u32 leather = s.AddMaterial(G::ClothBrown, 0.15f), wine = s.AddMaterial(G::Wine, 0.2f);
    const u32 coal = s.AddMaterial(G::Grey, -0.35f), ore = s.AddMaterial(G::Rock, 0.0f);
    const u32 pink = s.AddMaterial(G::Skin, 0.25f), owner = s.AddMaterial(G::Owner, 0.0f);
    if (ware >= 16) {
        // One item at its place along the workshop's front.
        const f32 x = 32 + (f32)k * 9;
        const Vec3 c = {x, 46, 0};
        switch (ware) {
            case 16: s.Ellipsoid(c + Vec3{0, 0, 4}, {3, 0.8f, 3.6f}, wood); break;
            case 17: s.Ellipsoid(c + Vec3{0, 0, 4}, {3, 0.8f, 3.6f}, steel), s.Sphere(c + Vec3{0, 0.6f, 4}, 1.4f, owner); break;
            case 18: s.Limb(c + Vec3{0, 0, 1}, c + Vec3{0, 0, 6}, 2.6f, 2.9f, leather); break;
            case 19: s.Limb(c + Vec3{0, 0, 1}, c + Vec3{0, 0, 6}, 2.6f, 2.9f, steel); break;
            case 20: s.Limb(c + Vec3{-1, 0, 0}, c + Vec3{1, 0, 10}, 0.5f, 0.5f, wood), s.Sphere(c + Vec3{1.5f, 0, 9}, 1.6f, steel); break;
            case 21: s.Limb(c + Vec3{0, 0, 0}, c + Vec3{0, 0, 11}, 0.6f, 0.5f, steel), s.Limb(c + Vec3{-2, 0, 2}, c + Vec3{2, 0, 2}, 0.5f, 0.5f, gold); break;
            case 22:
            case 23: s.Limb(c + Vec3{0, 0, 0}, c + Vec3{0, 0, 16}, 0.5f, 0.5f, wood), s.Limb(c + Vec3{0, 0, 16}, c + Vec3{0, 0, 19}, 0.8f, 0.2f, steel); break;
            case 24:
                for (s32 i = -4; i <= 4; i++) s.Sphere(c + Vec3{1.5f * (1 - (f32)(i * i) / 16.0f), 0, 5 + (f32)i * 1.2f}, 0.5f, wood);
                break;
            case 25: s.Limb(c + Vec3{-3, 0, 2}, c + Vec3{4, 0, 2}, 0.8f, 0.8f, wood), s.Limb(c + Vec3{3, -3, 2}, c + Vec3{3, 3, 2}, 0.5f, 0.5f, steel); break;
            default: s.Limb(c + Vec3{-3, -2, 1}, c + Vec3{3, 2, 1}, 0.9f, 0.9f, leather), s.Sphere(c + Vec3{0, 0, 2}, 1.0f, steel); break;
        }
        return Render::Cropped(s.Picture(10, 20, 90, 32, false));
    }
    // k + 1 items heaped at the ware's place before the house.
    const f32 bx = 34 + (f32)(ware % 6) * 8, by = 46;
    for (u32 n = 0; n <= k; n++) {
        const f32 x = bx + (f32)(n % 3) * 3.2f - 3, y = by + (f32)(n / 3) * 2.5f, z = (f32)(n / 3) * 2.2f;
        const Vec3 c = {x, y, z};
        switch (ware) {
            case 0: s.Limb(c + Vec3{-4, 0, 1.8f}, c + Vec3{4, 0, 1.8f}, 1.7f, 1.7f, bark); break;
            case 1: s.Ellipsoid(c + Vec3{0, 0, 2}, {2.6f, 2.2f, 2}, stone); break;
            case 2: s.Box(c + Vec3{-4.5f, -1.2f, 0}, c + Vec3{4.5f, 1.2f, 1.2f + (f32)n * 0.8f}, wood); break;
            case 3: s.Ellipsoid(c + Vec3{0, 0, 1.8f}, {2.4f, 2, 1.8f}, ore), s.Sphere(c + Vec3{0.8f, 0.8f, 2.6f}, 0.9f, meat); break;
            case 4: s.Ellipsoid(c + Vec3{0, 0, 1.8f}, {2.4f, 2, 1.8f}, ore), s.Sphere(c + Vec3{0.8f, 0.8f, 2.6f}, 0.9f, gold); break;
            case 5: s.Sphere(c + Vec3{0, 0, 1.6f}, 2.0f, coal); break;
            case 6: s.Box(c + Vec3{-2.6f, -1, 0}, c + Vec3{2.6f, 1, 1.6f}, steel); break;
            case 7: s.Cylinder(c, 1.8f, 1.2f + (f32)n * 0.6f, gold); break;
            case 8: s.Cylinder(c, 2.2f, 4.5f, wine); break;
            case 9:
            case 11: s.Ellipsoid(c + Vec3{0, 0, 2.4f}, {2.2f, 2, 2.6f}, sack); break;
            case 10: s.Ellipsoid(c + Vec3{0, 0, 1.4f}, {2.8f, 1.9f, 1.5f}, bread); break;
            case 12: s.Box(c + Vec3{-2.8f, -2, 0}, c + Vec3{2.8f, 2, 0.8f}, leather); break;
            case 13: s.Limb(c + Vec3{-2.5f, 0, 1.2f}, c + Vec3{2.5f, 0, 1.2f}, 1.1f, 1.1f, meat); break;
            case 14: s.Ellipsoid(c + Vec3{0, 0, 2.2f}, {3.2f, 2, 2.2f}, pink); break;
            default: s.Box(c + Vec3{-2.8f, -2, 0}, c + Vec3{2.8f, 2, 0.6f}, bark); break;
        }
    }
    return Render::Cropped(s.Picture(10, 20, 90, 32));
}

// The construction wares brought to a site: n boards or n stones in a stack.
SpriteImage SiteStack(bool stones, u32 n) {
    Scene s;
    const u32 wood = s.AddMaterial(G::Timber, 0.2f), stone = s.AddMaterial(G::Stone, 0.1f);
    for (u32 i = 0; i < n; i++) {
        if (stones) {
            const f32 x = (f32)(i % 3) * 5, y = (f32)((i / 3) % 2) * 4, z = (f32)(i / 6) * 4;
            s.Box({x, y, z}, {x + 4.5f, y + 3.5f, z + 3.5f}, stone);
        } else {
            const f32 z = (f32)i * 1.5f;
            s.Box({0, (f32)(i % 2), z}, {14, 4 + (f32)(i % 2), z + 1.3f}, wood);
        }
    }
    return Render::Cropped(s.Picture(-4, -16, 24, 24));
}

SpriteImage Crop(const SpriteImage& s, s32 x0, s32 y0, s32 x1, s32 y1) {
    SpriteImage c((u16)(x1 - x0 + 1), (u16)(y1 - y0 + 1), s.HotX + x0, s.HotY + y0);
    for (s32 y = y0; y <= y1; y++)
        for (s32 x = x0; x <= x1; x++) c.Plot(x - x0, y - y0, s.At(x, y));
    return c;
}

bool WriteHouses(const std::string& root) {
    SpriteResourceImage sprites(HouseSprites::COUNT);
    for (u32 t = 0; t < 29; t++) {
        const Rect r = FrameOf(t);
        Scene finished, base;
        BuildHouse(finished, t, false);
        BuildHouse(base, t, true);
        SpriteImage house = finished.Picture(r.Left, r.Top, r.Width, r.Height);
        SpriteImage skeleton = base.Picture(r.Left, r.Top, r.Width, r.Height);
        SpriteImage mask0 = Mask(base, r, HouseSprites::ConstructionSteps(t, 0)),
                    mask1 = Mask(finished, r, HouseSprites::ConstructionSteps(t, 1));
        // The four share one rectangle, cut to what any of them shows.
        s32 x0 = r.Width, y0 = r.Height, x1 = 0, y1 = 0;
        for (const SpriteImage* p : {&house, &skeleton})
            for (s32 y = 0; y < r.Height; y++)
                for (s32 x = 0; x < r.Width; x++)
                    if (p->At(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        const u32 first = HouseSprites::Picture(t);
        sprites.Set(first, Crop(house, x0, y0, x1, y1));
        sprites.Set(first + HouseSprites::STAGE_BASE, Crop(skeleton, x0, y0, x1, y1));
        sprites.Set(first + HouseSprites::STAGE_MASK, Crop(mask0, x0, y0, x1, y1));
        sprites.Set(first + HouseSprites::STAGE_MASK + 1, Crop(mask1, x0, y0, x1, y1));
        const u32 anim = HouseSprites::Animations(t);
        const bool forge = t == 1 || t == 2 || t == 10 || t == 15;
        // The worker steps up, works in a cycle of four, and steps back.
        static const f32 START[2] = {0.1f, 0.6f}, LOOP[4] = {0.0f, 0.45f, 1.0f, 0.45f}, END[2] = {0.6f, 0.1f};
        for (u32 f = 0; f < 2; f++) sprites.Set(anim + HouseSprites::START + f, AtWork(t, START[f]));
        for (u32 f = 0; f < 4; f++) sprites.Set(anim + HouseSprites::LOOP + f, AtWork(t, LOOP[f]));
        for (u32 f = 0; f < 2; f++) sprites.Set(anim + HouseSprites::END + f, AtWork(t, END[f]));
        for (u32 f = 0; f < 4; f++) {
            sprites.Set(anim + HouseSprites::AT_HOME + f, HouseSprites::HasHearth(t) ? Smoke(t, f, 1, false) : AtDoor(t, f));
            sprites.Set(anim + HouseSprites::COMPANION + f, Smoke(t, f, 3, forge));
            if (MODELS[t].Features & MILL) {
                Scene sails;
                Sails(sails, t, (f32)f * 0.3926991f);
                sprites.Set(anim + HouseSprites::IDLE + f, Render::Cropped(sails.Picture(r.Left, r.Top, r.Width, r.Height)));
            }
        }
        for (u32 k = 0; k < 7; k++)
            for (u32 f = 0; f < 4; f++) sprites.Set(HouseSprites::Fire(t, k) + f, Fire(t, k, f));
    }
    for (u32 w = 0; w < 27; w++)
        for (u32 k = 0; k < 5; k++) sprites.Set(HouseSprites::Pile(w, k), Pile(w, k));
    for (u32 n = 1; n <= 6; n++) {
        sprites.Set(HouseSprites::BOARD_PILES + n - 1, SiteStack(false, n));
        sprites.Set(HouseSprites::STONE_PILES + n - 1, SiteStack(true, n));
    }
    for (u32 style = 0; style < 3; style++)
        for (u32 f = 0; f < 4; f++) sprites.Set(HouseSprites::Flag(style) + f, Pennant(style, f));
    for (u32 i = 0; i < 30; i++)
        for (u32 f = 0; f < 4; f++) sprites.Set(HouseSprites::Animal(i) + f, Animal(i, f));
    return WriteDataFile(root, "data/gfx/res/houses.rx", sprites.Bytes());
}

}  // namespace

SpriteImage HouseSprites::Icon(u32 type) {
    Scene s;
    BuildHouse(s, type < 29 ? type : 0, false, true);
    // Small enough to sit beside a tile's centre, seen as its full picture is.
    s.Zoom = 0.2f;
    SpriteImage icon = Render::Cropped(s.Picture(-12, -20, 26, 26));
    icon.HotX = -icon.Width / 2;
    icon.HotY = -icon.Height / 2;
    return icon;
}

u32 HouseSprites::FlagStyle(u32 type) {
    switch (type) {
        case 13: case 17: case 21: return 1;  // school, lookout tower, barracks
        case 6: case 11: case 27: return 2;   // chapel, storehouse, inn
        default: return 0;
    }
}

bool HouseSprites::HasHearth(u32 type) { return type < 29 && (MODELS[type].Features & (CHIMNEY | OVEN | KILN)); }

HouseSprites::Point HouseSprites::SitePile(u32 type, u32 kind) {
    // Boards at the front's left corner, stones at its right, clear of the scaffold.
    const Plot p = PlotOf(type < 29 ? type : 0);
    return {kind == 0 ? (s32)p.X0 + 2 : (s32)p.X1 - 20, (s32)p.Y1 - 3};
}

HouseSprites::Point HouseSprites::FlagPoint(u32 type) {
    const Plot p = PlotOf(type < 29 ? type : 0);
    return {(s32)std::lround(p.Flag.x), (s32)std::lround(p.Flag.y - p.Flag.z)};
}

OSTVALE_DATA_WRITER("house sprites", WriteHouses);
