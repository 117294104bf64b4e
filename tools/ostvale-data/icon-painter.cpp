/*
 * Paints shapes and surfaces into sprites whose pixels are palette entries, mostly picked from
 * colour ramps. The shape methods walk a clipped bounding box, test each pixel's centre against
 * the shape and plot either a flat colour or a ramp entry lit from the upper left. Wood, parchment
 * and iron get their irregularities from a hash of coordinates and seed, so the same arguments
 * give the same picture. Later drawing covers earlier drawing, so call order decides what stays
 * visible.
 */
#include "tools/ostvale-data/icon-painter.h"

#include <algorithm>
#include <cmath>

namespace {

// Even-odd test: each edge crossed by a ray running from the point towards larger x flips the
// answer. Comparing both ends with the same strict > counts a shared vertex once and skips
// horizontal edges, which would otherwise divide by zero.
bool Inside(const std::vector<Pt>& polygon, f32 x, f32 y) {
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Pt& a = polygon[i];
        const Pt& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Light 0 gives entry lo and 1 gives hi, rounded to the nearest: lo 1, hi 7 and light 0.5 give
// entry 4. hi must not be below lo, because the difference is unsigned.
u8 Shade(GamePal::Ramp ramp, u32 lo, u32 hi, f32 light) {
    light = std::clamp(light, 0.0f, 1.0f);
    return ramp[(u32)std::lround((f32)lo + light * (f32)(hi - lo))];
}

// The box is rounded outwards and then clipped to the sprite, so f also gets pixels outside the
// shape and has to do its own test. It receives the pixel's indices and its centre.
template <typename F>
void ForBox(SpriteImage& s, f32 x0, f32 y0, f32 x1, f32 y1, F f) {
    const s32 left = std::max(0, (s32)std::floor(x0)), top = std::max(0, (s32)std::floor(y0));
    const s32 right = std::min((s32)s.Width - 1, (s32)std::ceil(x1)), bottom = std::min((s32)s.Height - 1, (s32)std::ceil(y1));
    for (s32 y = top; y <= bottom; y++)
        for (s32 x = left; x <= right; x++) f(x, y, (f32)x + 0.5f, (f32)y + 0.5f);
}

// Blends the noise of the four surrounding lattice points. The 3 - 2t weighting flattens the slope
// at lattice points, so no creases show there; a fraction of 0.25 weighs about 0.16.
f32 Smooth(f32 x, f32 y, u32 seed) {
    const s32 ix = (s32)std::floor(x), iy = (s32)std::floor(y);
    const f32 fx = x - (f32)ix, fy = y - (f32)iy;
    const f32 sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const f32 a = Noise(ix, iy, seed), b = Noise(ix + 1, iy, seed);
    const f32 c = Noise(ix, iy + 1, seed), d = Noise(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

}  // namespace

// Unsigned arithmetic lets negative coordinates and overflow wrap harmlessly. Only the low 16 bits
// are used, so the result is at least 0 and stays below 1.
f32 Noise(s32 x, s32 y, u32 seed) {
    u32 h = (u32)x * 374761393u + (u32)y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (f32)(h & 0xFFFF) / 65536.0f;
}

void IconPainter::Polygon(const std::vector<Pt>& points, GamePal::Ramp ramp, u32 lo, u32 hi) {
    // With no points these bounds stay inverted and the pixel loop never runs.
    f32 x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Pt& p : points) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    // At least 1, so that a flat or single-point polygon doesn't divide by zero below.
    const f32 w = std::max(x1 - x0, 1.0f), h = std::max(y1 - y0, 1.0f);
    ForBox(S, x0, y0, x1, y1, [&](s32 x, s32 y, f32 cx, f32 cy) {
        if (!Inside(points, cx, cy)) return;
        S.Plot(x, y, Shade(ramp, lo, hi, 1.0f - ((cx - x0) / w + (cy - y0) / h) / 2));
    });
}

void IconPainter::Polygon(const std::vector<Pt>& points, u8 colour) {
    f32 x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Pt& p : points) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    ForBox(S, x0, y0, x1, y1, [&](s32 x, s32 y, f32 cx, f32 cy) {
        if (Inside(points, cx, cy)) S.Plot(x, y, colour);
    });
}

void IconPainter::Ellipse(f32 cx, f32 cy, f32 rx, f32 ry, GamePal::Ramp ramp, u32 lo, u32 hi) {
    ForBox(S, cx - rx, cy - ry, cx + rx, cy + ry, [&](s32 x, s32 y, f32 px, f32 py) {
        const f32 nx = (px - cx) / rx, ny = (py - cy) / ry, d = nx * nx + ny * ny;
        if (d > 1) return;
        const f32 z = std::sqrt(1 - d);
        // Treats the ellipse as a dome, z being its height at this pixel. The centre gets light
        // 0.7, the upper left nearly 1, and the lower right goes negative, which Shade clamps to
        // lo.
        S.Plot(x, y, Shade(ramp, lo, hi, -0.45f * nx - 0.55f * ny + 0.7f * z));
    });
}

void IconPainter::Ellipse(f32 cx, f32 cy, f32 rx, f32 ry, u8 colour) {
    ForBox(S, cx - rx, cy - ry, cx + rx, cy + ry, [&](s32 x, s32 y, f32 px, f32 py) {
        const f32 nx = (px - cx) / rx, ny = (py - cy) / ry;
        if (nx * nx + ny * ny <= 1) S.Plot(x, y, colour);
    });
}

void IconPainter::Rect(f32 x, f32 y, f32 w, f32 h, GamePal::Ramp ramp, u32 lo, u32 hi) {
    Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, ramp, lo, hi);
}

void IconPainter::Rect(f32 x, f32 y, f32 w, f32 h, u8 colour) {
    Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, colour);
}

void IconPainter::Line(f32 x0, f32 y0, f32 x1, f32 y1, f32 width, u8 colour) {
    // The minimum keeps a line of zero length from dividing by zero; it becomes a round dot.
    const f32 r = width / 2, dx = x1 - x0, dy = y1 - y0, len2 = std::max(dx * dx + dy * dy, 1e-6f);
    ForBox(S, std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
           [&](s32 x, s32 y, f32 px, f32 py) {
               // t is the nearest position along the segment; clamping it to the ends gives the
               // line round caps.
               const f32 t = std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f);
               const f32 ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
               if (ex * ex + ey * ey <= r * r) S.Plot(x, y, colour);
           });
}

void IconPainter::Outline(u8 colour) {
    // Neighbours are read from S while the ring goes into the copy. Plotting straight into S would
    // let new outline pixels count as shape and spread further.
    SpriteImage ringed = S;
    for (s32 y = 0; y < S.Height; y++)
        for (s32 x = 0; x < S.Width; x++)
            if (!S.At(x, y) && (S.At(x - 1, y) || S.At(x + 1, y) || S.At(x, y - 1) || S.At(x, y + 1)))
                ringed.Plot(x, y, colour);
    S = ringed;
}

// The angle is in radians; with y growing downwards, a positive one turns clockwise.
std::vector<Pt> IconPainter::Turned(const std::vector<Pt>& points, Pt centre, f32 angle) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    std::vector<Pt> out;
    for (const Pt& p : points) {
        const f32 dx = p.x - centre.x, dy = p.y - centre.y;
        out.push_back({centre.x + dx * c - dy * s, centre.y + dx * s + dy * c});
    }
    return out;
}

// Scales about the origin before shifting: x = 2 with scale 2 and dx 10 becomes 14.
std::vector<Pt> IconPainter::Moved(const std::vector<Pt>& points, f32 dx, f32 dy, f32 scale) {
    std::vector<Pt> out;
    for (const Pt& p : points) out.push_back({p.x * scale + dx, p.y * scale + dy});
    return out;
}

SpriteImage WoodTexture(u16 width, u16 height, u32 seed, u32 plankHeight) {
    using namespace GamePal;
    SpriteImage s(width, height);
    for (s32 y = 0; y < height; y++) {
        const s32 plank = y / (s32)plankHeight, row = y % (s32)plankHeight;
        // Tone and offset depend on the plank alone, so a plank keeps one brightness while its
        // grain is shifted against its neighbours'.
        const f32 tone = (Noise(plank, 7, seed) - 0.5f) * 0.25f;
        const f32 offset = Noise(plank, 3, seed) * 40.0f;
        for (s32 x = 0; x < width; x++) {
            if (row == 0) {
                s.Plot(x, y, Timber[0]);
                continue;
            }
            const f32 fx = (f32)x + offset;
            const f32 wave = std::sin(fx * 0.045f + 4.0f * Smooth(fx * 0.02f, (f32)y * 0.15f, seed));
            const f32 grain = 0.5f + 0.16f * wave + 0.22f * (Smooth(fx * 0.25f, (f32)y * 1.3f, seed + 9) - 0.5f);
            // Lightens the row under the seam and darkens the plank's last row, giving each plank
            // a rounded edge.
            f32 v = grain + tone + (row == 1 ? 0.2f : 0.0f) - (row == (s32)plankHeight - 1 ? 0.15f : 0.0f);
            // A knot now and then, dark rings around a dark heart.
            const f32 kx = Noise(plank, 11, seed) * (f32)width, ky = (f32)(plank * (s32)plankHeight) + (f32)plankHeight / 2;
            // Stretching the vertical distance makes knots wider than tall: 7 pixels to each side
            // but only about 4 up and down.
            const f32 kd = std::hypot((f32)x - kx, ((f32)y - ky) * 1.8f);
            if (Noise(plank, 13, seed) < 0.45f && kd < 7) v -= 0.35f * (1 - kd / 7) + 0.08f * std::sin(kd * 2.5f);
            // Entry 0 is kept for the seams, hence the lower limit of 1; v = 0.5 gives entry 5.
            s.Plot(x, y, Timber[(u32)std::clamp((s32)std::lround(2 + v * 6), 1, 8)]);
        }
    }
    return s;
}

SpriteImage ParchmentTexture(u16 width, u16 height, u32 seed) {
    using namespace GamePal;
    SpriteImage s(width, height);
    for (s32 y = 0; y < height; y++)
        for (s32 x = 0; x < width; x++) {
            const f32 cloud = Smooth((f32)x * 0.03f, (f32)y * 0.05f, seed) * 0.6f + Smooth((f32)x * 0.11f, (f32)y * 0.13f, seed + 1) * 0.4f;
            // Halving y makes each fibre fleck two rows tall.
            const f32 fibre = (Noise(x, y / 2, seed + 2) - 0.5f) * 0.18f;
            // Darkening fades out over 40 columns from the sides and 30 rows from the top and
            // bottom; the nearer border decides.
            const f32 ex = std::min((f32)x, (f32)(width - 1 - x)) / 40.0f, ey = std::min((f32)y, (f32)(height - 1 - y)) / 30.0f;
            const f32 edge = std::min(1.0f, std::min(ex, ey));
            const f32 v = 0.35f + 0.45f * cloud + fibre - 0.35f * (1 - edge);
            s.Plot(x, y, Parchment[(u32)std::clamp((s32)std::lround(1 + v * 7), 0, 7)]);
        }
    return s;
}

void IronBand(SpriteImage& s, s32 x, s32 y, s32 width, s32 height, s32 rivetSpacing) {
    using namespace GamePal;
    for (s32 r = 0; r < height; r++) {
        const f32 t = height > 1 ? (f32)r / (f32)(height - 1) : 0.5f;
        // A band five rows high gets entries 6, 4, 3, 2, 0 from top to bottom.
        const u32 shade = r == 0 ? 6 : r == height - 1 ? 0 : (u32)std::lround(5 - t * 4);
        for (s32 c = 0; c < width; c++) {
            const f32 pits = Noise(x + c, y + r, 77) < 0.08f ? 1.0f : 0.0f;
            // A pit is one entry darker; the test on shade keeps the unsigned index from wrapping
            // below 0.
            s.Plot(x + c, y + r, Steel[shade > 0 && pits > 0 ? shade - 1 : shade]);
        }
    }
    // Besides meaning no rivets, this stops a zero spacing from looping forever below.
    if (rivetSpacing <= 0) return;
    IconPainter p(s);
    for (s32 c = rivetSpacing / 2; c < width; c += rivetSpacing) {
        const f32 cx = (f32)(x + c), cy = (f32)y + (f32)height / 2;
        const f32 rr = std::max(1.5f, (f32)height / 3.2f);
        // The shadow goes first, so the rivet covers all but its lower right rim.
        p.Ellipse(cx + 0.6f, cy + 0.6f, rr, rr, Steel[0]);
        p.Ellipse(cx, cy, rr, rr, Steel, 1, 7);
    }
}

// Draws nested one-pixel rings inwards, the lit top and left getting darker and the shaded bottom
// and right lighter. The ramp needs at least one entry, since top is Count - 1.
void BevelFrame(SpriteImage& s, s32 x, s32 y, s32 width, s32 height, s32 thickness, GamePal::Ramp ramp) {
    const u32 top = ramp.Count - 1, mid = ramp.Count / 2;
    for (s32 i = 0; i < thickness; i++) {
        const u32 light = top > (u32)i ? top - (u32)i : 0, dark = (u32)i;
        for (s32 c = i; c < width - i; c++) {
            s.Plot(x + c, y + i, ramp[light]);
            s.Plot(x + c, y + height - 1 - i, ramp[dark]);
        }
        // The sides run after the rows and overwrite the corners. They sit one entry nearer the
        // middle: with 8 entries the outer ring uses 7 on top, 6 left, 0 below and 1 right.
        for (s32 r = i; r < height - i; r++) {
            s.Plot(x + i, y + r, ramp[light > 1 ? light - 1 : light]);
            s.Plot(x + width - 1 - i, y + r, ramp[dark + 1 < mid ? dark + 1 : dark]);
        }
    }
}
