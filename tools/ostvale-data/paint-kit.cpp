/*
 * Turns coordinates and colours into repeatable palette entries, with no state but one table of
 * design colours filled at first use. Scatter is built in layers: an integer hash becomes a
 * fraction, fractions on a lattice become smooth noise, and noise at halving cell sizes is summed.
 * Brightness becomes a ramp entry by way of the dither threshold, while free colours are matched
 * against the design table with the reserved entries left out.
 */
#include "tools/ostvale-data/paint-kit.h"

#include <algorithm>
#include <cmath>

namespace Paint {

u32 Hash(s32 x, s32 y, u32 salt) {
    // Casting to unsigned first makes negative coordinates and overflowing products wrap in a
    // defined way, so the result is the same everywhere.
    u32 h = (u32)x * 0x8DA6B343u ^ (u32)y * 0xD8163841u ^ salt * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    return h ^ (h >> 15);
}

// Dropping 8 bits leaves 24, which a float holds exactly; the largest result is 16777215 /
// 16777216, so 1 is never reached.
f32 Random(s32 x, s32 y, u32 salt) { return (f32)(Hash(x, y, salt) >> 8) / 16777216.0f; }

f32 Noise(f32 x, f32 y, s32 cell, s32 period, u32 salt) {
    const s32 cells = std::max(1, period / cell);
    const f32 fx = x / (f32)cell, fy = y / (f32)cell;
    const s32 ix = (s32)std::floor(fx), iy = (s32)std::floor(fy);
    const f32 tx = fx - (f32)ix, ty = fy - (f32)iy;
    auto at = [&](s32 cx, s32 cy) {
        // The remainder of a negative number is negative in C++, hence the second step: with 4
        // cells, -1 becomes 3 and 4 becomes 0, which joins the edges.
        const s32 wx = ((cx % cells) + cells) % cells, wy = ((cy % cells) + cells) % cells;
        return Random(wx, wy, salt);
    };
    // The curve is flat at both ends, so neighbouring cells meet without a crease.
    const f32 sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const f32 top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const f32 bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

f32 Fractal(f32 x, f32 y, s32 cell, s32 period, u32 salt) {
    f32 sum = 0, weight = 0, w = 1;
    // A cell of 8 gives octaves 8, 4 and 2 with weights 1, 0.5 and 0.25; dividing by their sum,
    // 1.75, keeps the range. The growing salt gives each octave its own scatter. A cell below 2
    // gives no octave and the result 0.5.
    for (s32 c = cell; c >= 2; c /= 2, w *= 0.5f, salt++) {
        sum += w * Noise(x, y, c, period, salt);
        weight += w;
    }
    return weight > 0 ? sum / weight : 0.5f;
}

f32 Bayer(s32 x, s32 y) {
    static const u8 M[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return ((f32)M[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
}

u8 Shade(const GamePal::Ramp& ramp, f32 brightness, s32 x, s32 y) {
    // With 9 shades, brightness 0.55 gives 4.4: the threshold lifts 6 of every 16 texels to shade
    // 5 and leaves the others at 4.
    const f32 v = std::clamp(brightness, 0.0f, 1.0f) * (f32)(ramp.Count - 1) + Bayer(x, y);
    return ramp[(u32)std::clamp<s32>((s32)std::lround(v), 0, ramp.Count - 1)];
}

const u8* Design() {
    static u8 rgb[768];
    static bool made = false;
    if (!made) {
        GamePal::Colours(GamePal::DesignLevel, rgb);
        made = true;
    }
    return rgb;
}

bool Reserved(u32 i) {
    using namespace GamePal;
    auto in = [i](const Ramp& r) { return i >= r.First && i <= r.Last(); };
    return i == 0 || i == 255 || in(Owner) || in(Player1) || in(Player2) || in(Player3) || in(Player4) ||
           in(Player5) || in(Fire) || in(MapColour) || in(Ember) || in(Water) || in(Glint);
}

u8 Nearest(f32 red, f32 green, f32 blue) {
    const u8* p = Design();
    u8 best = GamePal::Black;
    f32 bestDistance = 1e30f;
    for (u32 i = 1; i < 255; i++) {
        if (Reserved(i)) continue;
        const f32 r = red - p[3 * i], g = green - p[3 * i + 1], b = blue - p[3 * i + 2];
        // Weighted as the eye weighs the channels.
        const f32 d = 0.3f * r * r + 0.59f * g * g + 0.11f * b * b;
        // On a tie the lower entry wins.
        if (d < bestDistance) {
            bestDistance = d;
            best = (u8)i;
        }
    }
    return best;
}

}  // namespace Paint
