// "data/gfx/res/houses.rx": the 29 houses on their footprints, each with the picture its
// construction starts from (foundation and timber skeleton) and the masks that uncover
// both stages from the ground up; the ware piles in front of the houses; the construction
// wares at the site; smoke, the owner's pennant, fire; the pig farm's and the stable's
// animals. Houses are timber-framed or stone with red tiled roofs, a few thatched.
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

enum class Style { Timber, Stone, Thatch };
enum Feature : u32 {
    CHIMNEY = 1,
    TOWER = 2,      // a round stone tower with a cone roof
    MINE = 4,       // a timbered entrance into a rock mound
    BELL = 8,       // a bell turret on the ridge
    OVEN = 16,      // a bread oven's dome beside the house
    KILN = 32,      // the charcoal burner's smouldering mound
    YARD = 64,      // a fenced yard before the house (the animals' places)
    BIG_DOOR = 128,
    CRENELS = 256,
    LOGS = 512,     // a pile of logs beside the house
    BLOCKS = 1024,  // dressed stones beside the house
    RACKS = 2048,   // drying racks
    BARRELS = 4096,
    SIGN = 8192,
    UPPER = 16384,  // a second storey
    MILL = 32768,   // sails on the gable
};

struct Model {
    u8 W, H;  // footprint in tiles
    Style Kind;
    u32 Features;
    f32 WallHeight;
};

// The house types 0..28 as the house descriptions size them.
const Model MODELS[29] = {
    {2, 2, Style::Timber, CHIMNEY | LOGS, 24},                 //  0 sawmill
    {2, 2, Style::Stone, CHIMNEY, 24},                          //  1 smelter
    {3, 2, Style::Stone, CHIMNEY | BARRELS, 24},               //  2 weaponsmith
    {2, 2, Style::Timber, MINE, 16},                            //  3 coal mine
    {2, 2, Style::Timber, MINE, 16},                            //  4 iron mine
    {2, 2, Style::Timber, MINE, 16},                            //  5 gold mine
    {2, 2, Style::Stone, BELL, 28},                             //  6 chapel
    {2, 2, Style::Timber, CHIMNEY | OVEN, 24},                  //  7 bakery
    {2, 2, Style::Thatch, CHIMNEY, 22},                         //  8 field house
    {2, 2, Style::Thatch, LOGS, 20},                            //  9 woodcutter
    {3, 2, Style::Stone, CHIMNEY, 24},                          // 10 armoury
    {3, 3, Style::Timber, BIG_DOOR | BARRELS | UPPER, 30},      // 11 storehouse
    {3, 2, Style::Thatch, YARD, 20},                            // 12 stable
    {3, 2, Style::Timber, CHIMNEY | UPPER, 28},                 // 13 school
    {2, 2, Style::Thatch, BLOCKS, 20},                          // 14 quarry
    {2, 2, Style::Stone, CHIMNEY | UPPER, 28},                  // 15 mint
    {3, 2, Style::Thatch, YARD, 18},                            // 16 pig farm
    {2, 2, Style::Stone, TOWER | CRENELS, 60},                  // 17 lookout tower
    {2, 2, Style::Timber, CHIMNEY | OVEN, 22},                  // 18 oven
    {3, 2, Style::Timber, CHIMNEY | LOGS, 24},                  // 19 wood workshop
    {3, 2, Style::Timber, CHIMNEY | RACKS, 24},                 // 20 leather workshop
    {3, 3, Style::Stone, BIG_DOOR | CRENELS | UPPER, 32},       // 21 barracks
    {2, 2, Style::Stone, MILL, 30},                             // 22 mill
    {2, 2, Style::Thatch, KILN | LOGS, 18},                     // 23 charcoal burner
    {2, 2, Style::Timber, CHIMNEY, 24},                         // 24 butcher
    {2, 2, Style::Timber, RACKS | CHIMNEY, 22},                 // 25 tannery
    {2, 2, Style::Timber, CHIMNEY | LOGS, 24},                  // 26 carpenter
    {3, 2, Style::Timber, CHIMNEY | SIGN | BARRELS | UPPER, 28},  // 27 inn
    {2, 2, Style::Thatch, BARRELS, 22},                         // 28 vineyard house
};

// The footprint on the ground from the house position's tile, and the building on it.
struct Plot {
    f32 X0, Y0, X1, Y1;  // the footprint
    f32 BX0, BY0, BX1, BY1;  // the building's walls
    f32 Wall, Ridge;     // wall top and ridge heights
    bool AlongX;         // the ridge runs east to west
    Vec3 Chimney;        // its top
    Vec3 Flag;           // the pennant's foot
};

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
    if (m.Features & (LOGS | BLOCKS | OVEN | KILN | RACKS)) p.BX1 -= 16;
    p.Wall = m.WallHeight;
    // The ridge runs east to west, the gables on the sides, unless the house is much deeper than wide.
    p.AlongX = (p.BX1 - p.BX0) * 1.4f >= p.BY1 - p.BY0;
    const f32 half = (p.AlongX ? p.BY1 - p.BY0 : p.BX1 - p.BX0) / 2;
    p.Ridge = p.Wall + half * 0.9f;
    if (m.Features & MINE) p.Ridge = p.Wall + 8;
    const f32 cx = (p.BX0 + p.BX1) / 2, cy = (p.BY0 + p.BY1) / 2;
    p.Chimney = {p.BX1 - 12, cy - 4, p.Ridge + 4};
    p.Flag = {p.AlongX ? p.BX0 + 8 : cx, p.AlongX ? cy : p.BY0 + 8, p.Ridge};
    if (m.Features & TOWER) {
        p.Ridge = p.Wall + 26;
        p.Flag = {40, 0, p.Ridge};
    }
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

// Red tiles in rows down the slope, or thatch in streaks.
u8 RoofTiles(const Hit& h, s32 sx, s32 sy, bool alongX) {
    const f32 u = (alongX ? h.P.x : h.P.y) + 1000.0f, z = h.P.z;
    const s32 row = (s32)std::floor(z / 3.0f);
    const f32 shift = (row % 2) ? 2.5f : 0.0f;
    const bool gap = std::fmod(z, 3.0f) < 0.8f || std::fmod(u + shift, 5.0f) < 0.7f;
    const f32 b = 0.1f + h.Light * 0.85f + 0.12f * (Random((s32)std::floor((u + shift) / 5.0f), row, 13) - 0.5f);
    return Shade(G::Roof, gap ? b - 0.3f : b, sx, sy);
}

u8 Thatch(const Hit& h, s32 sx, s32 sy) {
    const f32 streak = Random(sx, (s32)std::floor(h.P.z / 2.0f), 17);
    return Shade(G::Thatch, 0.05f + h.Light * 0.85f + 0.25f * (streak - 0.5f), sx, sy);
}

// The mill's sails on the south gable, turned by angle from crossed.
void Sails(Scene& s, u32 type, f32 turn) {
    const Plot p = PlotOf(type);
    const u32 timber = s.AddMaterial(G::Timber, 0.0f), cloth = s.AddMaterial(G::Linen, -0.05f);
    const Vec3 hub = {(p.BX0 + p.BX1) / 2, p.BY1 + 3, p.Wall + 8};
    s.Sphere(hub, 2.5f, timber);
    for (s32 k = 0; k < 4; k++) {
        const f32 a = 0.785398f + turn + (f32)k * 1.5707963f;
        const Vec3 dir = {std::cos(a), 0, std::sin(a)};
        for (f32 t = 2; t < 26; t += 1.5f) s.Sphere(hub + dir * t + Vec3{0, 1, 0}, 0.9f, timber);
        const Vec3 side = {-std::sin(a), 0, std::cos(a)};
        for (f32 t = 8; t < 26; t += 1.2f)
            for (f32 w = 1; w < 6; w += 1.2f) s.Sphere(hub + dir * t + side * w + Vec3{0, 1.5f, 0}, 0.75f, cloth);
    }
}

// The scene of a finished house, or (skeleton) of its first construction stage; the
// mill's sails are drawn still only where nothing turns them (the icon).
void BuildHouse(Scene& s, u32 type, bool skeleton, bool stillSails = false) {
    const Model& m = MODELS[type];
    const Plot p = PlotOf(type);
    const bool stone = m.Kind == Style::Stone;
    const f32 doorX = 20, wallTop = p.Wall;
    const u32 timber = s.AddMaterial(G::Timber, 0.0f);
    const u32 darkTimber = s.AddMaterial(G::Timber, -0.3f);
    const u32 plinth = s.AddMaterial(G::Earth, 0.05f);
    const u32 straw = s.AddMaterial(G::Straw, 0.0f);
    const u32 bark = s.AddMaterial(G::Bark, 0.2f);
    const u32 iron = s.AddMaterial(G::Steel, -0.1f);
    const u32 smoke = s.AddMaterial(G::Grey, 0.3f);
    (void)smoke;
    // The levelled ground of the building, with a footing of stone under its walls.
    s.Box({p.BX0 - 1, p.BY0 - 1, 0}, {p.BX1 + 1, p.BY1 + 1, 1.0f}, plinth);
    const u32 footing = s.AddMaterial(G::Rock, 0.0f);
    if (!(m.Features & (MINE | TOWER))) {
        s.Box({p.BX0 - 1, p.BY1 - 2, 0}, {p.BX1 + 1, p.BY1 + 1, 2.5f}, footing);
        s.Box({p.BX0 - 1, p.BY0 - 1, 0}, {p.BX1 + 1, p.BY0 + 2, 2.5f}, footing);
        s.Box({p.BX0 - 1, p.BY0, 0}, {p.BX0 + 2, p.BY1, 2.5f}, footing);
        s.Box({p.BX1 - 2, p.BY0, 0}, {p.BX1 + 1, p.BY1, 2.5f}, footing);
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
    const f32 yard = m.Features & YARD ? 1.0f : 0.0f;
    (void)yard;
    wall.Paint = [=](const Hit& h, s32 sx, s32 sy) -> u8 {
        const bool south = h.N.y > 0.7f, side = std::fabs(h.N.x) > 0.7f;
        const f32 u = Along(h), z = h.P.z;
        if (south && std::fabs(u - doorX) < 5.0f && z < 15.0f) {
            // The door: planks in a dark frame, opened wide on the big barns.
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
        if (z > wallTop * 0.55f && (m.Features & UPPER) && std::fabs(z - wallTop * 0.55f) < 1.0f)
            return Shade(G::Timber, 0.3f, sx, sy);
        return stone ? StoneWall(h, sx, sy) : TimberWall(h, sx, sy, wallTop);
    };
    const u32 walls = s.AddMaterial(wall);
    Render::Material roof;
    const bool thatch = m.Kind == Style::Thatch, along = p.AlongX;
    roof.Paint = [=](const Hit& h, s32 sx, s32 sy) -> u8 { return thatch ? Thatch(h, sx, sy) : RoofTiles(h, sx, sy, along); };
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
        // A mound of rock with a timbered mouth facing south.
        Render::Material mound;
        mound.Paint = [](const Hit& h, s32 sx, s32 sy) -> u8 {
            // Grass over the top of the rock, boulders and cracks in its face.
            const f32 n = Paint::Fractal(h.P.x, h.P.y + h.P.z, 8, 64, 31);
            if (h.N.z > 0.8f && n > 0.42f) return Shade(G::Grass, 0.1f + 0.8f * h.Light, sx, sy);
            return Shade(G::Rock, 0.05f + 0.85f * h.Light + 0.3f * (n - 0.5f), sx, sy);
        };
        s.Ellipsoid({40, -6, -6}, {38, 32, 26}, s.AddMaterial(mound));
        s.Box({8, 26, 0}, {32, 36, 18}, timber);
        s.Box({11, 30, 0}, {29, 37, 15}, s.AddMaterial(G::Grey, -0.45f));
        s.GableRoof(6, 24, 34, 38, 17, 23, false, roofs);
        // A cart of ore before the mouth.
        s.Box({40, 28, 3}, {52, 36, 9}, timber);
        s.Ellipsoid({46, 32, 9}, {5, 3.5f, 2.5f}, type == 3 ? s.AddMaterial(G::Grey, -0.4f)
                                                 : type == 4 ? s.AddMaterial(G::Roof, -0.1f)
                                                             : s.AddMaterial(G::Gold, 0.1f));
        for (f32 x : {42.0f, 50.0f}) s.Cylinder({x, 36.5f, 0}, 2.4f, 1, iron);
        return;
    }
    s.Box({p.BX0, p.BY0, 2.5f}, {p.BX1, p.BY1, p.Wall}, walls);
    const f32 over = 3;
    if (p.AlongX) s.GableRoof(p.BX0 - over, p.BY0 - over, p.BX1 + over, p.BY1 + over, p.Wall, p.Ridge, true, roofs);
    else s.GableRoof(p.BX0 - over, p.BY0 - over, p.BX1 + over, p.BY1 + over, p.Wall, p.Ridge, false, roofs);
    if (m.Features & CHIMNEY) s.Box(p.Chimney - Vec3{2.5f, 2.5f, 16}, p.Chimney + Vec3{2.5f, 2.5f, 0}, stones);
    if (m.Features & BELL) {
        const Vec3 b = {(p.BX0 + p.BX1) / 2, (p.BY0 + p.BY1) / 2, p.Ridge - 6};
        s.Box(b - Vec3{5, 5, 0}, b + Vec3{5, 5, 12}, stones);
        s.Cone(b + Vec3{0, 0, 12}, 7.5f, 0, 12, roofs);
        s.Sphere(b + Vec3{0, 5.2f, 7}, 2.2f, s.AddMaterial(G::Gold, 0.1f));
    }
    if ((m.Features & MILL) && stillSails) Sails(s, type, 0);
    if (m.Features & CRENELS) {
        for (f32 x = p.BX0; x < p.BX1 - 2; x += 8)
            for (f32 y : {p.BY0, p.BY1 - 4}) s.Box({x, y, p.Wall}, {x + 4, y + 4, p.Wall + 5}, stones);
        s.Cylinder({p.BX0 + 4, p.BY1 - 4, 0}, 7, p.Wall + 12, stones);
        s.Cone({p.BX0 + 4, p.BY1 - 4, p.Wall + 12}, 8, 0, 12, roofs);
    }
    if (m.Features & BIG_DOOR) s.Box({doorX - 9, p.BY1 - 0.5f, 2.5f}, {doorX + 9, p.BY1 + 0.5f, 20}, darkTimber);
    if (m.Features & OVEN) {
        s.Ellipsoid({p.BX1 + 9, p.BY1 - 10, 0}, {8, 8, 11}, stones);
        s.Box({p.BX1 + 6, p.BY1 - 3, 1}, {p.BX1 + 12, p.BY1 - 1, 6}, s.AddMaterial(G::Grey, -0.45f));
    }
    if (m.Features & KILN) {
        s.Ellipsoid({p.BX1 + 9, p.BY1 - 14, 0}, {10, 10, 12}, s.AddMaterial(G::Earth, -0.1f));
        s.Ellipsoid({p.BX1 + 9, p.BY1 - 14, 10}, {3, 3, 2}, s.AddMaterial(G::Grey, -0.4f));
    }
    if (m.Features & LOGS)
        for (s32 i = 0; i < 6; i++) {
            const f32 z = 2.5f + (f32)(i / 3) * 4.5f, y = p.BY1 - 6 - (f32)(i % 3) * 5 + (f32)(i / 3) * 2.5f;
            s.Limb({p.BX1 + 3, y, z}, {p.BX1 + 15, y, z}, 2.4f, 2.4f, bark);
        }
    if (m.Features & BLOCKS)
        for (s32 i = 0; i < 5; i++) {
            const f32 x = p.BX1 + 4 + (f32)(i % 2) * 7, y = p.BY1 - 18 + (f32)i * 5;
            s.Box({x, y, 0}, {x + 6, y + 4, 4 + (f32)(i % 3) * 2}, stones);
        }
    if (m.Features & RACKS)
        for (s32 i = 0; i < 2; i++) {
            const f32 y = p.BY1 - 20 + (f32)i * 12;
            for (f32 x : {p.BX1 + 3, p.BX1 + 14}) s.Box({x - 0.8f, y - 0.8f, 0}, {x + 0.8f, y + 0.8f, 14}, timber);
            s.Box({p.BX1 + 2, y - 0.8f, 12}, {p.BX1 + 15, y + 0.8f, 13.5f}, timber);
            s.Box({p.BX1 + 4, y - 0.4f, 5}, {p.BX1 + 13, y + 0.4f, 12}, s.AddMaterial(G::ClothBrown, 0.2f));
        }
    if (m.Features & BARRELS)
        for (s32 i = 0; i < 3; i++) s.Cylinder({p.BX1 - 6 - (f32)i * 7, p.BY1 + 3, 0}, 3, 7, s.AddMaterial(G::Timber, 0.1f));
    if (m.Features & SIGN) {
        s.Box({doorX + 7, p.BY1 + 1, 20}, {doorX + 8, p.BY1 + 8, 21}, iron);
        s.Box({doorX + 7, p.BY1 + 4, 13}, {doorX + 8.5f, p.BY1 + 9, 19}, s.AddMaterial(G::Gold, 0.0f));
    }
    if (m.Features & YARD) {
        // A fence round the yard before the house, and straw on its ground.
        const f32 y0 = p.BY1 + 1, y1 = p.Y1 - 2, x0 = p.X0 + 3, x1 = p.X1 - 3;
        s.Box({x0, y0, 0}, {x1, y1, 0.6f}, straw);
        for (f32 x = x0; x <= x1; x += 10)
            for (f32 y : {y1}) s.Box({x - 0.8f, y - 0.8f, 0}, {x + 0.8f, y + 0.8f, 9}, timber);
        for (f32 y = y0; y <= y1; y += 10)
            for (f32 x : {x0, x1}) s.Box({x - 0.8f, y - 0.8f, 0}, {x + 0.8f, y + 0.8f, 9}, timber);
        for (f32 z : {4.0f, 7.5f}) {
            s.Box({x0, y1 - 0.5f, z}, {x1, y1 + 0.5f, z + 1}, timber);
            for (f32 x : {x0, x1}) s.Box({x - 0.5f, y0, z}, {x + 0.5f, y1, z + 1}, timber);
        }
    }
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
