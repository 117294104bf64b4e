/*
 * Builds the 256-colour palette at a chosen brightness. Colours first has Design lay down the
 * drawn colours, through Fill for the ramps and Set for single entries, and then bends the
 * channels by the level's gamma exponent. The caller's 768-byte array carries the result from step
 * to step, so nothing changes between calls, and the ramps of the header decide where each colour
 * lands.
 */
#include "tools/ostvale-data/game-palette.h"

#include <cmath>
#include <cstring>

namespace GamePal {
namespace {

struct Rgb {
    f32 r, g, b;
};

// A ramp through three colours, dark, middle and light.
void Fill(u8 (&rgb)[768], Ramp ramp, Rgb dark, Rgb middle, Rgb light) {
    // An odd count meets the middle colour exactly: Grey's i = 7 is 120, 118, 115. An even count
    // steps past it: Owner's shade 4 has t = 4/7 and u = 1/7, which gives 208, 50, 37.
    for (u32 i = 0; i < ramp.Count; i++) {
        // A ramp of one entry would divide by zero; t = 0.5 gives it the plain middle colour.
        const f32 t = ramp.Count == 1 ? 0.5f : (f32)i / (f32)(ramp.Count - 1);
        const Rgb& a = t < 0.5f ? dark : middle;
        const Rgb& b = t < 0.5f ? middle : light;
        const f32 u = t < 0.5f ? t * 2 : (t - 0.5f) * 2;
        u8* p = rgb + 3 * (ramp.First + i);
        p[0] = (u8)std::lround(a.r + (b.r - a.r) * u);
        p[1] = (u8)std::lround(a.g + (b.g - a.g) * u);
        p[2] = (u8)std::lround(a.b + (b.b - a.b) * u);
    }
}

void Set(u8 (&rgb)[768], u32 index, Rgb c) {
    // The cast drops fractions and does not clamp, so channels must be whole numbers from 0 to
    // 255.
    rgb[3 * index] = (u8)c.r;
    rgb[3 * index + 1] = (u8)c.g;
    rgb[3 * index + 2] = (u8)c.b;
}

// The header's ramps tile entries 1 to 250 without gap or overlap, so the Fill calls may stand in
// any order. A ramp made longer without moving its neighbours would share entries with the next
// one, and the later call would win.
void Design(u8 (&rgb)[768]) {
    memset(rgb, 0, sizeof rgb);
    Set(rgb, 0, {255, 255, 0});
    Set(rgb, 255, {255, 255, 0});
    Fill(rgb, Grey, {10, 10, 12}, {120, 118, 115}, {252, 250, 245});
    // Player shades, each a clear hue from deep to pale.
    Fill(rgb, Owner, {70, 8, 6}, {200, 30, 20}, {255, 170, 140});
    Fill(rgb, Player1, {10, 18, 80}, {40, 80, 210}, {170, 200, 255});
    Fill(rgb, Player2, {8, 50, 10}, {30, 160, 40}, {170, 245, 150});
    Fill(rgb, Player3, {80, 60, 0}, {220, 180, 20}, {255, 245, 150});
    Fill(rgb, Player4, {50, 10, 70}, {140, 50, 180}, {230, 170, 255});
    Fill(rgb, Player5, {0, 50, 55}, {20, 160, 165}, {150, 245, 240});
    // The land: meadows, forests, soil and roads, sand, rock, ripe grain, bark.
    Fill(rgb, Grass, {28, 60, 16}, {80, 140, 40}, {175, 210, 90});
    Fill(rgb, Forest, {8, 30, 14}, {30, 78, 36}, {80, 130, 60});
    Fill(rgb, Earth, {48, 30, 16}, {125, 88, 50}, {200, 170, 120});
    Fill(rgb, Sand, {150, 125, 80}, {200, 180, 125}, {240, 225, 175});
    Fill(rgb, Rock, {44, 42, 40}, {120, 112, 100}, {205, 200, 190});
    Fill(rgb, Straw, {140, 100, 30}, {210, 170, 60}, {250, 225, 130});
    Fill(rgb, Bark, {40, 25, 15}, {75, 50, 30}, {110, 80, 50});
    // Houses: timber frames, lime plaster, red tiles, thatch, dressed stone.
    Fill(rgb, Timber, {40, 22, 10}, {110, 65, 30}, {190, 140, 85});
    Fill(rgb, Plaster, {160, 140, 110}, {215, 200, 170}, {250, 245, 230});
    Fill(rgb, Roof, {70, 15, 10}, {175, 50, 30}, {240, 130, 95});
    Fill(rgb, Thatch, {110, 80, 35}, {170, 135, 70}, {220, 195, 130});
    Fill(rgb, Stone, {70, 72, 78}, {140, 140, 145}, {215, 215, 220});
    // Figures: skin, cloth.
    Fill(rgb, Skin, {110, 60, 40}, {200, 140, 105}, {250, 210, 180});
    Fill(rgb, ClothBrown, {60, 40, 25}, {110, 75, 45}, {160, 120, 80});
    Fill(rgb, ClothGreen, {25, 55, 30}, {55, 100, 50}, {100, 150, 80});
    Fill(rgb, ClothBlue, {25, 35, 70}, {55, 75, 130}, {110, 130, 180});
    Fill(rgb, Linen, {170, 160, 140}, {215, 208, 190}, {245, 240, 228});
    // Metal, gold, parchment and ink of the interface.
    Fill(rgb, Steel, {35, 40, 50}, {120, 130, 145}, {225, 232, 240});
    Fill(rgb, Gold, {90, 55, 5}, {205, 150, 35}, {255, 240, 160});
    Fill(rgb, Parchment, {170, 140, 95}, {220, 200, 155}, {250, 240, 210});
    Fill(rgb, Ink, {20, 10, 5}, {55, 32, 18}, {95, 60, 35});
    Fill(rgb, Wine, {60, 5, 25}, {110, 20, 50}, {160, 40, 80});
    // Three separate hues, not shades of one, so they are set singly instead of blended.
    Set(rgb, Flowers[0], {150, 90, 200});
    Set(rgb, Flowers[1], {250, 220, 60});
    Set(rgb, Flowers[2], {245, 245, 240});
    Fill(rgb, Sky, {110, 150, 200}, {150, 185, 225}, {200, 220, 245});
    // Cycling: flames, embers, water and its glints.
    Fill(rgb, Fire, {140, 20, 5}, {240, 110, 10}, {255, 240, 120});
    Fill(rgb, Ember, {90, 20, 5}, {170, 50, 10}, {230, 100, 20});
    // The blues climb to Water[4] and come back down the same steps, so the cycle wraps from the
    // last entry to the first without a jump.
    Set(rgb, Water[0], {20, 50, 110});
    Set(rgb, Water[1], {25, 60, 125});
    Set(rgb, Water[2], {30, 72, 140});
    Set(rgb, Water[3], {40, 88, 155});
    Set(rgb, Water[4], {60, 110, 175});
    Set(rgb, Water[5], {40, 88, 155});
    Set(rgb, Water[6], {30, 72, 140});
    Set(rgb, Water[7], {25, 60, 125});
    Set(rgb, Glint[0], {90, 140, 200});
    Set(rgb, Glint[1], {150, 195, 235});
    Set(rgb, Glint[2], {110, 160, 215});
    // Minimap colours of the players: the middle of their shades; 6 and 7 white and black.
    const Ramp players[6] = {Owner, Player1, Player2, Player3, Player4, Player5};
    // Copies finished shades, so it must follow the players' Fill calls. Shade 5 lies on the
    // lighter side of the middle: player 0's entry 29, which is 224, 90, 71, goes to 229.
    for (u32 p = 0; p < 6; p++) memcpy(rgb + 3 * MapColour[p], rgb + 3 * players[p][5], 3);
    Set(rgb, MapColour[6], {250, 250, 250});
    Set(rgb, MapColour[7], {15, 15, 15});
    Set(rgb, Black, {0, 0, 0});
    Set(rgb, SelectGreen, {60, 230, 60});
    Set(rgb, RefuseRed, {235, 40, 30});
    Set(rgb, Highlight, {255, 250, 190});
}

}  // namespace

void Colours(u32 level, u8 (&rgb)[768]) {
    Design(rgb);
    // Each level a gamma step: darker below the design, brighter above it.
    static const f32 Gamma[Levels] = {1.3f, 1.0f, 0.88f, 0.77f, 0.68f, 0.6f};
    // A level past the last takes the brightest exponent.
    const f32 g = Gamma[level < Levels ? level : Levels - 1];
    // Channels of 0 and 255 stay put and those between move: 128 becomes 104 at level 0 and 169 at
    // level 5. Exponent 1 leaves the design unchanged.
    for (u32 i = 3; i < 255 * 3; i++) rgb[i] = (u8)std::lround(255.0 * std::pow(rgb[i] / 255.0, (f64)g));
}

}  // namespace GamePal
