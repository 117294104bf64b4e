#include "tools/ostvale-data/terrain-textures.h"

#include <algorithm>
#include <cmath>

#include "tools/ostvale-data/map-tables.h"
#include "tools/ostvale-data/paint-kit.h"

namespace {

namespace G = GamePal;
using Paint::Fractal;
using Paint::Random;
using Paint::Shade;

constexpr s32 T = 32;  // texels per tile side

// Every painter draws texel (x, y) of one tile; v is the terrain's variant (0..15), which
// reseeds its noise.
using Painter = u8 (*)(s32 x, s32 y, u32 v);

f32 Field(s32 x, s32 y, s32 cell, u32 salt) { return Fractal((f32)x, (f32)y, cell, T, salt); }

// Noise that is the same in every tile and every turn of it (0..1), for ground whose
// tiles must join in any rotation: the shore's sand and the water.
f32 TurnedField(s32 x, s32 y, u32 salt) {
    return (Field(x, y, 8, salt) + Field(y, T - 1 - x, 8, salt) + Field(T - 1 - x, T - 1 - y, 8, salt) +
            Field(T - 1 - y, x, 8, salt)) / 4;
}

// 0 at a tile's edges, rising to 1 at width texels in.
f32 EdgeFade(s32 x, s32 y, f32 width) {
    const f32 edge = (f32)std::min(std::min(x, y), std::min(T - 1 - x, T - 1 - y));
    const f32 w = std::clamp(edge / width, 0.0f, 1.0f);
    return w * w * (3 - 2 * w);
}
// Noise of variant v (0..1) that becomes, towards the tile's edges, a noise all variants
// share: what one variant draws near its edge is not cut off where another's tile begins,
// which unturned goes on with the same noise and turned with noise of the same kind.
f32 SeamlessField(s32 x, s32 y, u32 salt, u32 v) {
    const f32 own = EdgeFade(x, y, 10);
    return own * Field(x, y, 8, salt + 1 + v) + (1 - own) * Field(x, y, 8, salt);
}

// Meadow: mottled grass with darker clumps, lighter tips and now and then a flower.
u8 GrassTexel(s32 x, s32 y, u32 v, f32 dry) {
    const f32 body = Field(x, y, 8, 100 + v), blades = Random(x, y, 200 + v);
    f32 b = 0.45f + 0.35f * (body - 0.5f) + 0.3f * (blades - 0.5f);
    // Blades catching the light, the shadows between them.
    if (Random(x, y, 300 + v) < 0.04f) b += 0.22f;
    if (Random(x, y + 1, 301 + v) < 0.05f) b -= 0.2f;
    if (v >= 12 && Random(x >> 1, y >> 1, 400 + v) < 0.012f) return G::Flowers[Paint::Hash(x >> 1, y >> 1, 401 + v) % 3];
    if (dry > 0 && Field(x, y, 8, 500 + v) < dry) return Shade(G::Straw, b - 0.1f, x, y);
    return Shade(G::Grass, b, x, y);
}

u8 MeadowTexel(s32 x, s32 y, u32 v) { return GrassTexel(x, y, v, 0); }
u8 HillTexel(s32 x, s32 y, u32 v) {
    if (Random(x, y, 600 + v) < 0.03f) return Shade(G::Rock, 0.5f + Random(x, y, 601) * 0.3f, x, y);
    // As green as the meadow, so that no edge shows where the land rises.
    return GrassTexel(x, y, v + 20, 0);
}
u8 PrairieTexel(s32 x, s32 y, u32 v) {
    const f32 b = 0.35f + 0.45f * Field(x, y, 8, 700 + v) + 0.2f * (Random(x, y, 701 + v) - 0.5f);
    if (Field(x, y, 8, 702 + v) < 0.42f) return Shade(G::Grass, b * 0.8f + 0.15f, x, y);
    return Shade(G::Straw, b, x, y);
}
// Forest floor: dark grass, needles and moss, patches of earth.
u8 ForestTexel(s32 x, s32 y, u32 v) {
    const f32 n = SeamlessField(x, y, 800, v), fine = Random(x, y, 801 + v);
    if (n < 0.32f) return Shade(G::Earth, 0.15f + 0.3f * fine, x, y);
    if (fine < 0.08f) return Shade(G::Bark, 0.6f, x, y);
    return Shade(G::Forest, 0.2f + 0.6f * n + 0.2f * (fine - 0.5f), x, y);
}
// Soil: brown earth with tufts of grass.
u8 SoilTexel(s32 x, s32 y, u32 v) {
    const f32 n = Field(x, y, 8, 900 + v), fine = Random(x, y, 901 + v);
    if (Field(x, y, 8, 902 + v) > 0.62f) return Shade(G::Grass, 0.25f + 0.4f * fine, x, y);
    return Shade(G::Earth, 0.3f + 0.45f * n + 0.2f * (fine - 0.5f), x, y);
}
u8 HeathTexel(s32 x, s32 y, u32 v) {
    const f32 n = Field(x, y, 8, 950 + v);
    if (n < 0.45f) return SoilTexel(x, y, v);
    return GrassTexel(x, y, v + 40, 0.2f);
}
u8 SandTexel(s32 x, s32 y, u32 v) {
    // Wind ripples.
    const f32 ripple = 0.5f + 0.5f * std::sin(6.2831853f * 3.0f * TurnedField(x, y, 1000));
    return Shade(G::Sand, 0.4f + 0.2f * ripple + 0.3f * (Random(x, y, 1001 + v) - 0.5f), x, y);
}
// Water: bands of the cycling blues, so that the colour cycle sets them moving, and glints.
u8 WaterTexel(s32 x, s32 y, u32 v) {
    if (Random(x, y, 1100 + v) < 0.025f) return G::Glint[Paint::Hash(x, y, 1101 + v) % 3];
    const f32 wave = 16.0f * TurnedField(x, y, 1102);
    return G::Water[(u32)std::floor(wave) % 8];
}
// Rock, cracked and speckled, with grass in its hollows.
u8 RockTexel(s32 x, s32 y, u32 v, f32 grass) {
    const f32 n = Field(x, y, 8, 1200 + v), fine = Random(x, y, 1201 + v);
    if (Field(x, y, 8, 1202 + v) < grass) return Shade(G::Grass, 0.2f + 0.4f * fine, x, y);
    const f32 crack = std::fabs(Field(x, y, 8, 1203 + v) - 0.5f) < 0.03f ? -0.35f : 0.0f;
    return Shade(G::Rock, 0.3f + 0.5f * n + 0.2f * (fine - 0.5f) + crack, x, y);
}
u8 MountainTexel(s32 x, s32 y, u32 v) { return RockTexel(x, y, v, 0.25f); }
// The bare rock that ore lies in.
u8 OreRockTexel(s32 x, s32 y, u32 v) { return RockTexel(x, y, v + 50, 0.0f); }
u8 BareRockTexel(s32 x, s32 y, u32 v) { return RockTexel(x, y, v + 30, 0.0f); }

// A boulder field over grass: round stones, lit from the south-west, as dense as amount.
u8 BouldersTexel(s32 x, s32 y, u32 v, f32 amount, const G::Ramp& stone, u32 sides) {
    const s32 cells = 4;
    for (s32 cy = -1; cy <= cells; cy++) {
        for (s32 cx = -1; cx <= cells; cx++) {
            const s32 wx = (cx + cells) % cells, wy = (cy + cells) % cells;
            if (Random(wx, wy, 1300 + v) > amount) continue;
            f32 ox = (f32)cx * 8 + 2 + 4 * Random(wx, wy, 1301 + v), oy = (f32)cy * 8 + 2 + 4 * Random(wx, wy, 1302 + v);
            // Edge pieces keep their stones on the sides that face the stone.
            if (sides) {
                const f32 gx = ox / T, gy = oy / T;
                const bool near = ((sides & 1) && gy < 0.45f) || ((sides & 2) && gx > 0.55f) ||
                                  ((sides & 4) && gy > 0.55f) || ((sides & 8) && gx < 0.45f);
                if (!near) continue;
            }
            const f32 r = 3.0f + 2.5f * Random(wx, wy, 1303 + v);
            const f32 dx = (f32)x + 0.5f - ox, dy = (f32)y + 0.5f - oy;
            const f32 d2 = (dx * dx + dy * dy) / (r * r);
            if (d2 > 1) continue;
            const f32 nz = std::sqrt(1 - d2), light = 0.35f + 0.55f * (0.5f * nz - 0.35f * dx / r + 0.35f * dy / r);
            return Shade(stone, light + 0.1f * (Random(x, y, 1304) - 0.5f), x, y);
        }
    }
    return GrassTexel(x, y, v + 60, 0.15f);
}

// Ore in the rock: veins of its colour, more of them with more ore.
u8 OreTexel(s32 x, s32 y, u32 v, u32 amount, const G::Ramp& vein, f32 lightness) {
    const f32 n = Field(x, y, 8, 1400 + v);
    if (std::fabs(n - 0.5f) < 0.035f * (f32)(amount + 1) && Random(x, y, 1401 + v) < 0.8f)
        return Shade(vein, lightness + 0.3f * Random(x, y, 1402 + v), x, y);
    return OreRockTexel(x, y, v);
}

// Ploughed ground in furrows running north to south, with what grows in them.
u8 FurrowsTexel(s32 x, s32 y, u32 v, u32 stage) {
    const bool ridge = (x % 4) < 2;
    const f32 fine = Random(x, y, 1500 + v);
    if (stage == 1 && ridge && fine < 0.25f) return Shade(G::Grass, 0.55f, x, y);
    if (stage == 2 && ridge && fine < 0.8f) return Shade(G::Grass, 0.35f + 0.4f * fine, x, y);
    if (stage == 3 && ridge && fine < 0.85f) return Shade(G::Straw, 0.3f + 0.6f * fine, x, y);
    return Shade(G::Earth, (ridge ? 0.5f : 0.25f) + 0.2f * fine, x, y);
}

// How a family's ground is painted where it creeps into a neighbour; grass beside rock
// is the hills' grass.
Painter FamilyPainter(SampleTerrain::Family f, SampleTerrain::Family base) {
    using SampleTerrain::Family;
    switch (f) {
        case Family::Water: return WaterTexel;
        case Family::Sand: return SandTexel;
        case Family::Rock: return MountainTexel;
        case Family::Soil: return SoilTexel;
        case Family::Prairie: return PrairieTexel;
        case Family::Forest: return ForestTexel;
        case Family::Ore: return OreRockTexel;
        default: return base == Family::Rock ? HillTexel : MeadowTexel;
    }
}

// A transition tile: the upper family reaches K texels in from each side it shares, cuts
// diagonally across the corner between two such sides and covers a small triangle at a
// corner that only touches it; a run of steps so becomes one slope. The boundary is ragged inside the tile but meets every
// tile edge at the same place, so that neighbouring tiles in any rotation join.
u8 TransitionTexel(const SampleTerrain::Transition& tr, u32 shape, s32 x, s32 y, u32 v) {
    constexpr f32 K = 11.0f, RAGGED = 4.5f;
    const SampleTerrain::TransitionShape& s = SampleTerrain::TransitionShapes[shape];
    const f32 u = (f32)x + 0.5f, w = (f32)y + 0.5f;
    const f32 d[4] = {w, (f32)T - u, (f32)T - w, u};  // depth from north, east, south, west
    f32 margin = -1e9f;
    for (u32 i = 0; i < 4; i++) {
        const u32 j = (i + 1) % 4;
        if (s.Sides & (1u << i)) margin = std::max(margin, K - d[i]);
        if ((s.Sides & (1u << i)) && (s.Sides & (1u << j))) margin = std::max(margin, (f32)T + K - d[i] - d[j]);
        if (s.Corners & (1u << i)) margin = std::max(margin, K - d[i] - d[j]);
    }
    const f32 edge = std::min(std::min(d[0], d[1]), std::min(d[2], d[3]));
    const f32 taper = std::min(1.0f, edge / 6.0f);
    margin += RAGGED * taper * (Field(x, y, 8, 1800 + shape) + 0.5f * Random(x, y, 1801 + shape) - 0.75f);
    if (margin > 0) {
        // A darker rim where the upper ground ends.
        const u8 c = FamilyPainter(tr.Over, tr.Base)(x, y, v);
        return margin < 1.0f && tr.Base != SampleTerrain::Family::Water ? Shade(G::Earth, 0.3f, x, y) : c;
    }
    return FamilyPainter(tr.Base, tr.Base)(x, y, v);
}

// Texel (x, y) of a terrain's tile.
u8 TerrainTexel(u32 t, s32 x, s32 y) {
    namespace S = SampleTerrain;
    if (const S::Transition* tr = S::TransitionOf((u8)t)) return TransitionTexel(*tr, tr->ShapeOf((u8)t), x, y, t % 8);
    const u32 v = t % 16;
    if (t < S::Forest || (t >= 54 && t <= 58 && t != S::Vineyard) || t == 142 || t == 143)
        return MeadowTexel(x, y, v);
    if (t < S::Prairie) return ForestTexel(x, y, v);
    if (t < S::Soil) return PrairieTexel(x, y, v);
    if (t < S::Sand) return SoilTexel(x, y, v);
    if (t < S::Water) return SandTexel(x, y, v);
    if (t < 54) return WaterTexel(x, y, v);
    if (t == S::Vineyard) return FurrowsTexel(x, y, v, 0);
    if (t == 59) return FurrowsTexel(x, y, v, 2);
    if (t == 60) return FurrowsTexel(x, y, v, 3);
    if (t == 61) return FurrowsTexel(x, y, v, 1);
    if (t <= 63) return FurrowsTexel(x, y, v, 0);
    if (t < S::Mountain) return HillTexel(x, y, v);
    if (t < 96) return MountainTexel(x, y, v);
    if (t < S::Stone) return HeathTexel(x, y, v);
    if (t < S::StoneEdge) {
        // Two kinds, five stages each: stage 0 the last stones.
        const u32 s = t - S::Stone;
        return BouldersTexel(x, y, v, 0.25f + 0.16f * (f32)(s % 5), s < 5 ? G::Rock : G::Stone, 0);
    }
    if (t <= 141) {
        static const u32 SIDES[4] = {1 | 2, 1, 1 | 4, 2 | 4 | 8};  // 138 a corner, 139 one, 140 opposite, 141 three
        return BouldersTexel(x, y, v, 0.8f, G::Rock, SIDES[t - S::StoneEdge]);
    }
    if (t < S::Gold + 4) return OreTexel(x, y, v, t - S::Gold, G::Gold, 0.5f);
    if (t < S::Iron + 4) return OreTexel(x, y, v, t - S::Iron, G::Roof, 0.1f);
    if (t < S::Coal + 4) return OreTexel(x, y, v, t - S::Coal, G::Grey, 0.0f);
    if (t < S::IronRock) return BareRockTexel(x, y, v);
    if (t < S::GoldRock) return OreTexel(x, y, v, 0, G::Roof, 0.15f);
    if (t < 176) return OreTexel(x, y, v, 0, G::Gold, 0.55f);
    if (t < 192) return MountainTexel(x, y, v + 8);
    return SoilTexel(x, y, v + 3);
}

// The road textures: earth with wheel ruts and a ragged verge, arms from the centre to the
// edges named by arms (1 north, 2 east, 4 south, 8 west).
u8 Road(s32 x, s32 y, u32 arms) {
    const f32 cx = (f32)x + 0.5f - 16, cy = (f32)y + 0.5f - 16;
    const f32 verge = 6.0f + 1.5f * (Random(x, y, 1600) - 0.5f) + 1.2f * Fractal((f32)x, (f32)y, 8, 32, 1601);
    f32 across = 99;  // distance from the nearest arm's centre line, along which the ruts run
    if ((arms & 1) && cy <= 0) across = std::min(across, std::fabs(cx));
    if ((arms & 4) && cy >= 0) across = std::min(across, std::fabs(cx));
    if ((arms & 2) && cx >= 0) across = std::min(across, std::fabs(cy));
    if ((arms & 8) && cx <= 0) across = std::min(across, std::fabs(cy));
    // The centre is round.
    across = std::min(across, std::sqrt(cx * cx + cy * cy));
    if (across > verge) return 0;
    const f32 fine = Random(x, y, 1602);
    if (across > verge - 1.2f) return Shade(G::Earth, 0.15f + 0.2f * fine, x, y);
    const bool rut = std::fabs(across - 3.0f) < 0.9f;
    if (fine < 0.06f) return Shade(G::Stone, 0.5f + 0.4f * fine * 8, x, y);
    return Shade(G::Earth, (rut ? 0.38f : 0.55f) + 0.25f * (Random(x, y, 1603) - 0.5f), x, y);
}

// A patch of road being laid, stage 1 .. 4, round the centre.
u8 RoadWork(s32 x, s32 y, u32 stage) {
    const f32 cx = (f32)x + 0.5f - 16, cy = (f32)y + 0.5f - 16;
    const f32 r = std::sqrt(cx * cx + cy * cy);
    const f32 fine = Random(x, y, 1700 + stage);
    const f32 edge = 8.5f + 2.0f * Fractal((f32)x, (f32)y, 8, 32, 1701 + stage);
    if (stage == 1) {
        // Pegs at the corners of the patch, cut turf between.
        const bool peg = (std::fabs(std::fabs(cx) - 7.5f) < 1 && std::fabs(std::fabs(cy) - 7.5f) < 1);
        if (peg) return Shade(G::Timber, 0.7f, x, y);
        if (std::fabs(r - 8.0f) < 0.8f) return Shade(G::Earth, 0.25f, x, y);
        return 0;
    }
    if (r > edge) return 0;
    if (stage == 2) return fine < 0.12f ? Shade(G::Rock, 0.4f + fine * 3, x, y) : Shade(G::Earth, 0.2f + 0.35f * fine, x, y);
    if (stage == 3) return fine < 0.55f ? Shade(G::Stone, 0.3f + fine, x, y) : Shade(G::Earth, 0.35f + 0.3f * fine, x, y);
    // The last cobbles in a round of earth.
    const bool cobble = ((x / 3 + y / 3) % 2 == 0) && (x % 3) && (y % 3);
    return cobble ? Shade(G::Stone, 0.45f + 0.4f * fine, x, y) : Shade(G::Earth, 0.45f + 0.2f * fine, x, y);
}

u8 RoadTexel(u32 kind, s32 x, s32 y) {
    switch (kind) {
        case 1: return Road(x, y, 1 | 4);
        case 3: return Road(x, y, 2 | 4);
        case 5: return Road(x, y, 1 | 2 | 4);
        case 7: return Road(x, y, 1 | 2 | 4 | 8);
        default: return RoadWork(x, y, kind / 2);
    }
}

std::vector<TerrainPage> PaintPages() {
    namespace S = SampleTerrain;
    std::vector<TerrainPage> pages(TERRAIN_PAGES);
    for (TerrainPage& p : pages) p.fill(0);
    for (u32 t = 0; t < 256; t++) {
        TerrainPage& page = pages[t / 64];
        const u32 tile = t % 64, ox = tile % 8 * T, oy = tile / 8 * T;
        if (t == S::RoadWork || t == S::RoadWork + 1) continue;
        for (s32 y = 0; y < T; y++)
            for (s32 x = 0; x < T; x++)
                page[(oy + y) * 256 + ox + x] =
                    t >= S::FirstRoad ? RoadTexel(t - S::FirstRoad + 1, x, y) : TerrainTexel(t, x, y);
    }
    return pages;
}

}  // namespace

const std::vector<TerrainPage>& TerrainPages() {
    static const std::vector<TerrainPage> pages = PaintPages();
    return pages;
}

u8 TerrainMapColour(u8 terrain) {
    const TerrainPage& page = TerrainPages()[terrain / 64];
    const u8* rgb = Paint::Design();
    const u32 tile = terrain % 64, ox = tile % 8 * T, oy = tile / 8 * T;
    f32 sum[3] = {}, n = 0;
    for (s32 y = 0; y < T; y++)
        for (s32 x = 0; x < T; x++) {
            const u8 c = page[(oy + y) * 256 + ox + x];
            if (!c) continue;
            for (u32 k = 0; k < 3; k++) sum[k] += rgb[3 * c + k];
            n++;
        }
    return n ? Paint::Nearest(sum[0] / n, sum[1] / n, sum[2] / n) : G::Black;
}
