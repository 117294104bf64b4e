/*
 * Paints in floating-point RGB with a separate coverage value for each pixel, and reduces such
 * images to palette indices. The fill and stroke functions work out how much of a pixel a shape
 * covers and leave the mixing to Blend, while Glow adds light directly. For the palette, SetFixed
 * reserves entries, ReduceInto fills the free ones from sample images, and Map looks up the
 * nearest entry. Map keeps its lookup table in Cube, which the other two clear, so fixed entries
 * should be set before ReduceInto runs.
 */
#include "tools/ostvale-data/rgb-painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Art {

void RgbImage::Blend(s32 x, s32 y, Rgb colour, f32 a) {
    // Pixels outside the image are dropped here, so Draw and the shape functions can pass
    // positions beyond the edges.
    if (!Inside(x, y) || a <= 0) return;
    a = std::min(a, 1.0f);
    Rgb& p = At(x, y);
    p = Mix(p, colour, a);
    f32& cover = AlphaAt(x, y);
    // Coverage builds up towards 1 without passing it: two blends of 0.5 give 0.75. The colour
    // above is mixed by a alone, whatever coverage the pixel had.
    cover = cover + (1 - cover) * a;
}

// f gets the old colour and returns the new one; coverage is not changed.
void RgbImage::Each(const std::function<Rgb(s32 x, s32 y, Rgb c)>& f) {
    for (s32 y = 0; y < Height; y++)
        for (s32 x = 0; x < Width; x++) At(x, y) = f(x, y, At(x, y));
}

void RgbImage::Draw(const RgbImage& top, s32 x, s32 y) {
    for (s32 j = 0; j < top.Height; j++)
        for (s32 i = 0; i < top.Width; i++) Blend(x + i, y + j, top.At(i, j), top.AlphaAt(i, j));
}

// Unsigned arithmetic wraps, so the same inputs give the same value everywhere. The shifts fold
// high bits into the low ones, which matters because Noise uses just the low 16.
u32 Hash(u32 a, u32 b) {
    u32 h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    return h ^ (h >> 12);
}

f32 Noise(f32 x, f32 y, u32 seed) {
    // floor keeps the cells even across zero: -0.3 lies in cell -1 at 0.7, where a plain cast
    // would give cell 0.
    const s32 ix = (s32)std::floor(x), iy = (s32)std::floor(y);
    const f32 fx = x - ix, fy = y - iy;
    auto at = [&](s32 i, s32 j) { return (Hash((u32)i * 73856093u ^ (u32)j * 19349663u, seed) & 0xFFFF) / 65535.0f; };
    // This curve is flat at both ends, so neighbouring cells join without a crease. A fraction of
    // 0.25 becomes 0.15625.
    const f32 sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const f32 top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const f32 bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Each octave has about twice the detail and half the strength of the one before, with its own
// seed. Dividing by the summed strengths (0.875 for three octaves) keeps the result within 0 to 1;
// octaves must be at least 1, or this is 0 / 0.
f32 Fbm(f32 x, f32 y, u32 seed, s32 octaves) {
    f32 sum = 0, amplitude = 0.5f, total = 0;
    for (s32 o = 0; o < octaves; o++) {
        sum += Noise(x, y, seed + (u32)o * 101) * amplitude;
        total += amplitude;
        x *= 2.03f;
        y *= 2.03f;
        amplitude *= 0.5f;
    }
    return sum / total;
}

// Scans each pixel row in four sub-rows, pairs the sorted edge crossings into spans and adds up
// the covered width. Overlapping parts follow the even-odd rule, so a doubly enclosed area stays
// empty.
void FillPolygon(RgbImage& img, const std::vector<Pt>& polygon, const Paint& paint, f32 opacity) {
    if (polygon.size() < 3) return;
    f32 top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (const Pt& p : polygon) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    const s32 x0 = std::max(0, (s32)std::floor(left)), x1 = std::min(img.Width - 1, (s32)std::ceil(right));
    // A polygon wholly to the left or right of the image ends here, before the width below could
    // turn negative.
    if (x1 < x0) return;
    std::vector<f32> cover((size_t)(x1 - x0 + 1));
    constexpr s32 Rows = 4;
    for (s32 y = std::max(0, (s32)std::floor(top)); y <= std::min(img.Height - 1, (s32)std::ceil(bottom)); y++) {
        std::fill(cover.begin(), cover.end(), 0.0f);
        for (s32 sub = 0; sub < Rows; sub++) {
            const f32 fy = y + (sub + 0.5f) / Rows;
            std::vector<f32> xs;
            for (size_t i = 0; i < polygon.size(); i++) {
                const Pt& a = polygon[i];
                const Pt& b = polygon[(i + 1) % polygon.size()];
                // A corner lying exactly on the sub-row belongs to one side only, so crossings
                // come in pairs and horizontal edges never reach the division.
                if ((a.y <= fy) != (b.y <= fy)) xs.push_back(a.x + (fy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                const f32 a = std::max(xs[i], (f32)x0), b = std::min(xs[i + 1], (f32)x1 + 1);
                for (s32 x = (s32)std::floor(a); x < b && x <= x1; x++) {
                    // Horizontal coverage is exact: a span from 2.25 to 4.5 gives pixel 2 0.75,
                    // pixel 3 1 and pixel 4 0.5, each divided by the four sub-rows.
                    const f32 inside = std::min(b, (f32)x + 1) - std::max(a, (f32)x);
                    if (inside > 0) cover[(size_t)(x - x0)] += inside / Rows;
                }
            }
        }
        // Blending waits for the full sum, because separate blends would compound: four of 0.25
        // reach only about 0.68, not 1.
        for (s32 x = x0; x <= x1; x++)
            if (const f32 c = cover[(size_t)(x - x0)]; c > 0) img.Blend(x, y, paint(x + 0.5f, y + 0.5f), c * opacity);
    }
}

// Coverage is the share of a 4 x 4 grid of sample points that falls inside, so edges come in steps
// of 1/16. The paint is asked once, at the pixel centre.
void FillEllipse(RgbImage& img, f32 cx, f32 cy, f32 rx, f32 ry, const Paint& paint, f32 opacity) {
    if (rx <= 0 || ry <= 0) return;
    for (s32 y = std::max(0, (s32)(cy - ry - 1)); y <= std::min(img.Height - 1, (s32)(cy + ry + 1)); y++)
        for (s32 x = std::max(0, (s32)(cx - rx - 1)); x <= std::min(img.Width - 1, (s32)(cx + rx + 1)); x++) {
            s32 n = 0;
            for (s32 j = 0; j < 4; j++)
                for (s32 i = 0; i < 4; i++) {
                    const f32 dx = (x + (i + 0.5f) / 4 - cx) / rx, dy = (y + (j + 0.5f) / 4 - cy) / ry;
                    n += dx * dx + dy * dy <= 1;
                }
            if (n) img.Blend(x, y, paint(x + 0.5f, y + 0.5f), n / 16.0f * opacity);
        }
}

void FillRect(RgbImage& img, f32 x0, f32 y0, f32 x1, f32 y1, const Paint& paint, f32 opacity) {
    FillPolygon(img, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, paint, opacity);
}

// Shades by distance from the pixel centre to the nearest point of the segment, which gives round
// ends.
void StrokeLine(RgbImage& img, Pt a, Pt b, f32 width, Rgb colour, f32 opacity) {
    const f32 r = width / 2;
    // The lower bound keeps the division below valid when a and b coincide; the line then becomes
    // a dot.
    const f32 dx = b.x - a.x, dy = b.y - a.y, length2 = std::max(dx * dx + dy * dy, 1e-6f);
    for (s32 y = std::max(0, (s32)(std::min(a.y, b.y) - r - 1)); y <= std::min(img.Height - 1, (s32)(std::max(a.y, b.y) + r + 1)); y++)
        for (s32 x = std::max(0, (s32)(std::min(a.x, b.x) - r - 1)); x <= std::min(img.Width - 1, (s32)(std::max(a.x, b.x) + r + 1));
             x++) {
            const f32 px = x + 0.5f - a.x, py = y + 0.5f - a.y;
            const f32 t = std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f);
            const f32 d = std::hypot(px - t * dx, py - t * dy);
            // The edge fades over one pixel. With width 2, a distance of 0.5 gives full cover, 1
            // gives half and 1.5 gives none.
            const f32 c = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
            if (c > 0) img.Blend(x, y, colour, c * opacity);
        }
}

// A path of fewer than two points draws nothing.
void StrokePath(RgbImage& img, const std::vector<Pt>& path, f32 width, Rgb colour, f32 opacity) {
    for (size_t i = 1; i < path.size(); i++) StrokeLine(img, path[i - 1], path[i], width, colour, opacity);
}

void Glow(RgbImage& img, f32 cx, f32 cy, f32 radius, Rgb colour, f32 strength) {
    for (s32 y = std::max(0, (s32)(cy - radius)); y < std::min(img.Height, (s32)(cy + radius) + 1); y++)
        for (s32 x = std::max(0, (s32)(cx - radius)); x < std::min(img.Width, (s32)(cx + radius) + 1); x++) {
            const f32 t = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (t >= 1) continue;
            // Squared falloff: halfway to the radius a quarter of the strength is left.
            const f32 k = (1 - t) * (1 - t) * strength;
            Rgb& p = img.At(x, y);
            // Light is added without touching coverage and may pass 255; Map and ReduceInto clamp
            // it when they read the pixels.
            p = p + colour * k;
        }
}

// Paints pixels below half coverage that have a solid one within a square of the given thickness,
// so corners are ringed too. Tests read img, not out, so the ring cannot grow on itself, and it is
// cut off at the image edge.
RgbImage Outlined(const RgbImage& img, Rgb colour, s32 thickness) {
    RgbImage out = img;
    for (s32 y = 0; y < img.Height; y++)
        for (s32 x = 0; x < img.Width; x++) {
            if (img.AlphaAt(x, y) >= 0.5f) continue;
            bool near = false;
            for (s32 j = -thickness; j <= thickness && !near; j++)
                for (s32 i = -thickness; i <= thickness && !near; i++)
                    near = img.Inside(x + i, y + j) && img.AlphaAt(x + i, y + j) >= 0.5f;
            if (near) {
                out.At(x, y) = colour;
                out.AlphaAt(x, y) = 1;
            }
        }
    return out;
}

RgbImage WithShadow(const RgbImage& img, s32 dx, s32 dy, f32 opacity) {
    RgbImage out(img.Width + std::abs(dx), img.Height + std::abs(dy));
    // A negative offset moves the picture instead of the shadow. For dx = -3 the shadow starts at
    // column 0 and the picture at 3; for dx = 3 it is the other way round.
    const s32 ox = dx < 0 ? -dx : 0, oy = dy < 0 ? -dy : 0;
    for (s32 y = 0; y < img.Height; y++)
        for (s32 x = 0; x < img.Width; x++) out.Blend(x + ox + dx, y + oy + dy, {0, 0, 0}, img.AlphaAt(x, y) * opacity);
    out.Draw(img, ox, oy);
    return out;
}

// The display's compression of a stored entry, and its inverse.
Rgb ShownColour(u8 r, u8 g, u8 b) { return {r / 1.2f + 12, g / 1.4f + 20, b / 1.2f + 12}; }

// Shown red runs only from 12 to 224.5, so anything beyond is clamped: 112 is stored as 120, and 0
// as 0.
void StoredColour(Rgb shown, u8& r, u8& g, u8& b) {
    r = (u8)std::clamp((s32)std::lround((shown.r - 12) * 1.2f), 0, 255);
    g = (u8)std::clamp((s32)std::lround((shown.g - 20) * 1.4f), 0, 255);
    b = (u8)std::clamp((s32)std::lround((shown.b - 12) * 1.2f), 0, 255);
}

void FrontPalette::SetFixed(u32 index, u8 r, u8 g, u8 b) {
    // The cached lookup was made from the old entries, so it has to be rebuilt after a change.
    Cube.clear();
    Stored[3 * index] = r;
    Stored[3 * index + 1] = g;
    Stored[3 * index + 2] = b;
    Fixed[index] = true;
}

namespace {

// Colours in bins of 5 bits a channel, with their counts and sums.
struct Bin {
    u32 Key;
    // Sums are kept instead of means so that bins can be joined by adding. Reading a mean needs
    // Count above 0, which holds for bins placed in a box.
    f64 Count, R, G, B;
};

struct Box {
    std::vector<Bin> Bins;
    f64 Weight() const {
        f64 w = 0;
        for (const Bin& b : Bins) w += b.Count;
        return w;
    }
    // The channel of the widest range and that range.
    std::pair<s32, f32> Widest() const {
        f32 lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (const Bin& b : Bins) {
            const f32 c[3] = {(f32)(b.R / b.Count), (f32)(b.G / b.Count), (f32)(b.B / b.Count)};
            for (s32 k = 0; k < 3; k++) {
                lo[k] = std::min(lo[k], c[k]);
                hi[k] = std::max(hi[k], c[k]);
            }
        }
        s32 best = 0;
        for (s32 k = 1; k < 3; k++)
            if (hi[k] - lo[k] > hi[best] - lo[best]) best = k;
        return {best, hi[best] - lo[best]};
    }
};

Rgb Clamped(Rgb c) { return {std::clamp(c.r, 0.0f, 255.0f), std::clamp(c.g, 0.0f, 255.0f), std::clamp(c.b, 0.0f, 255.0f)}; }

}  // namespace

// Median cut: all sample colours start in one box, which is split until there is a box for each
// free entry, and each box's mean becomes a colour.
void FrontPalette::ReduceInto(const std::vector<const RgbImage*>& samples) {
    Cube.clear();
    std::vector<Bin> bins(32768);
    for (u32 k = 0; k < bins.size(); k++) bins[k] = {k, 0, 0, 0, 0};
    for (const RgbImage* img : samples)
        for (size_t i = 0; i < img->Px.size(); i++) {
            // Map uses the same limit, so pixels it leaves transparent have no say in the palette.
            if (img->Alpha[i] < 0.5f) continue;
            const Rgb c = Clamped(img->Px[i]);
            // Five bits a channel make a 15-bit index: (200, 100, 50) gives 25, 12, 6 and so bin
            // 25990.
            Bin& b = bins[((u32)c.r >> 3) << 10 | ((u32)c.g >> 3) << 5 | ((u32)c.b >> 3)];
            b.Count += 1;
            b.R += c.r;
            b.G += c.g;
            b.B += c.b;
        }
    std::vector<Box> boxes(1);
    for (const Bin& b : bins)
        if (b.Count > 0) boxes[0].Bins.push_back(b);
    std::vector<u32> free;
    // Entries 0 and 255 are never filled here, and Map never picks them as a nearest colour.
    for (u32 i = 1; i < 255; i++)
        if (!Fixed[i]) free.push_back(i);
    while (boxes.size() < free.size()) {
        // The box whose colours spread widest, weighted by how many pixels it holds.
        s32 pick = -1;
        f64 score = 0;
        for (size_t i = 0; i < boxes.size(); i++) {
            if (boxes[i].Bins.size() < 2) continue;
            // The square root tempers the pixel count: a spread of 40 over 100 pixels scores 400
            // and beats a spread of 10 over 900, which scores 300.
            const f64 s = boxes[i].Widest().second * std::sqrt(boxes[i].Weight());
            if (s > score) {
                score = s;
                pick = (s32)i;
            }
        }
        // Nothing can be split further when the samples hold fewer distinct bins than there are
        // free entries.
        if (pick < 0) break;
        Box& box = boxes[(size_t)pick];
        const s32 channel = box.Widest().first;
        auto value = [channel](const Bin& b) { return (channel == 0 ? b.R : channel == 1 ? b.G : b.B) / b.Count; };
        std::sort(box.Bins.begin(), box.Bins.end(), [&](const Bin& a, const Bin& b) { return value(a) < value(b); });
        const f64 half = box.Weight() / 2;
        f64 run = 0;
        // Both halves keep at least one bin, even where one colour outweighs the rest.
        size_t cut = 1;
        // Cuts where the lower part reaches half the pixels. Counts 10, 1, 1 cut after the first
        // bin; 1, 1, 10 never reach half and cut after the second.
        for (; cut + 1 < box.Bins.size(); cut++) {
            run += box.Bins[cut - 1].Count;
            if (run >= half) break;
        }
        Box upper;
        // The upper bins must be copied before the resize discards them.
        upper.Bins.assign(box.Bins.begin() + (s64)cut, box.Bins.end());
        box.Bins.resize(cut);
        // Growing boxes can move its elements, so box must not be used after this.
        boxes.push_back(std::move(upper));
    }
    for (size_t i = 0; i < free.size(); i++) {
        Rgb c{};
        if (i < boxes.size()) {
            f64 n = 0, r = 0, g = 0, b = 0;
            for (const Bin& bin : boxes[i].Bins) n += bin.Count, r += bin.R, g += bin.G, b += bin.B;
            if (n > 0) c = {(f32)(r / n), (f32)(g / n), (f32)(b / n)};
        }
        // Means are colours as displayed, so they are converted back to stored values. Entries
        // without a box get black.
        StoredColour(c, Stored[3 * free[i]], Stored[3 * free[i] + 1], Stored[3 * free[i] + 2]);
    }
}

std::vector<u8> FrontPalette::Map(const RgbImage& img, bool dither) const {
    // The table is built on first use and kept, so this const method still writes to Cube.
    if (Cube.empty()) {
    Rgb shown[256];
    for (u32 i = 0; i < 256; i++) shown[i] = ShownColour(Stored[3 * i], Stored[3 * i + 1], Stored[3 * i + 2]);
    std::vector<u8>& cube = Cube;
    cube.resize(32768);
    for (u32 k = 0; k < cube.size(); k++) {
        // Each of the 32768 bins is represented by its centre, hence the 4 added to multiples of
        // 8.
        const Rgb c{(f32)((k >> 10) * 8 + 4), (f32)(((k >> 5) & 31) * 8 + 4), (f32)((k & 31) * 8 + 4)};
        f32 best = 1e30f;
        for (u32 i = 1; i < 255; i++) {
            // Distance is measured between displayed colours, since the image holds those and not
            // stored values. On a tie the lower index wins.
            const Rgb d = shown[i] - c;
            const f32 e = d.r * d.r + d.g * d.g + d.b * d.b;
            if (e < best) {
                best = e;
                cube[k] = (u8)i;
            }
        }
    }
    }
    const std::vector<u8>& cube = Cube;
    static const f32 Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<u8> out((size_t)img.Width * img.Height, 0);
    for (s32 y = 0; y < img.Height; y++)
        for (s32 x = 0; x < img.Width; x++) {
            const size_t i = (size_t)y * img.Width + x;
            // Pixels under half coverage keep index 0 from the initial fill.
            if (img.Alpha[i] < 0.5f) continue;
            // Ordered dither shifts a pixel by about -4.2 to 4.2, roughly one bin width in total.
            // All channels get the same shift, so brightness varies rather than hue.
            const f32 o = dither ? (Bayer[y & 3][x & 3] / 16.0f - 0.47f) * 9 : 0;
            // Clamping after the shift keeps each channel within 5 bits (255 >> 3 = 31), so the
            // index stays inside the table.
            const Rgb c = Clamped(img.Px[i] + Rgb{o, o, o});
            out[i] = cube[((u32)c.r >> 3) << 10 | ((u32)c.g >> 3) << 5 | ((u32)c.b >> 3)];
        }
    return out;
}

}  // namespace Art
