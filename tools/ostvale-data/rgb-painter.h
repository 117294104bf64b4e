// True-colour painting for the front end's pictures and sprites, and their reduction to an
// 8-bit palette: a floating-point canvas with coverage, noise, antialiased shapes and light,
// a median-cut palette over what a screen shows, and a dithered mapping onto it.
//
// Colours are painted as the screen shows them. The display compresses every palette entry
// (red / 1.2 + 12, green / 1.4 + 20, blue / 1.2 + 12); the palette stores the entries that
// show as painted wherever the compressed range reaches.
#pragma once
#include <functional>
#include <vector>

#include "framework/zephra-types.h"

namespace Art {

struct Rgb {
    f32 r = 0, g = 0, b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, f32 k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r / 255, a.g * b.g / 255, a.b * b.b / 255}; }
inline Rgb Mix(Rgb a, Rgb b, f32 t) { return a + (b - a) * t; }

struct Pt {
    f32 x, y;
};

struct RgbImage {
    s32 Width = 0;
    s32 Height = 0;
    std::vector<Rgb> Px;
    std::vector<f32> Alpha;  // coverage 0..1; a pixel under a half is transparent in a sprite

    RgbImage(s32 width, s32 height, Rgb fill = {}, f32 alpha = 0)
        : Width(width), Height(height), Px((size_t)width * height, fill), Alpha((size_t)width * height, alpha) {}
    bool Inside(s32 x, s32 y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
    Rgb& At(s32 x, s32 y) { return Px[(size_t)y * Width + x]; }
    const Rgb& At(s32 x, s32 y) const { return Px[(size_t)y * Width + x]; }
    f32& AlphaAt(s32 x, s32 y) { return Alpha[(size_t)y * Width + x]; }
    f32 AlphaAt(s32 x, s32 y) const { return Alpha[(size_t)y * Width + x]; }
    // Paints colour over the pixel with opacity a (0..1), raising its coverage.
    void Blend(s32 x, s32 y, Rgb colour, f32 a);
    // Every pixel through a function of its position and colour.
    void Each(const std::function<Rgb(s32 x, s32 y, Rgb c)>& f);
    // Another image over this one at (x, y), by its coverage.
    void Draw(const RgbImage& top, s32 x, s32 y);
};

// Smooth noise in 0..1, the same on every run: value noise and its sum of octaves.
f32 Noise(f32 x, f32 y, u32 seed);
f32 Fbm(f32 x, f32 y, u32 seed, s32 octaves);
u32 Hash(u32 a, u32 b);

// Antialiased shapes: colour gives the paint at a point, opacity scales the coverage.
using Paint = std::function<Rgb(f32 x, f32 y)>;
void FillPolygon(RgbImage& img, const std::vector<Pt>& polygon, const Paint& paint, f32 opacity = 1);
void FillEllipse(RgbImage& img, f32 cx, f32 cy, f32 rx, f32 ry, const Paint& paint, f32 opacity = 1);
void FillRect(RgbImage& img, f32 x0, f32 y0, f32 x1, f32 y1, const Paint& paint, f32 opacity = 1);
// A line of round ends, width wide.
void StrokeLine(RgbImage& img, Pt a, Pt b, f32 width, Rgb colour, f32 opacity = 1);
void StrokePath(RgbImage& img, const std::vector<Pt>& path, f32 width, Rgb colour, f32 opacity = 1);
inline Paint Solid(Rgb c) {
    return [c](f32, f32) { return c; };
}
// Warm light added around a point, falling off over radius.
void Glow(RgbImage& img, f32 cx, f32 cy, f32 radius, Rgb colour, f32 strength);
// A one-pixel ring of colour just outside the covered pixels (an ink outline), and a shadow
// of the shape offset by (dx, dy).
RgbImage Outlined(const RgbImage& img, Rgb colour, s32 thickness);
RgbImage WithShadow(const RgbImage& img, s32 dx, s32 dy, f32 opacity);

// A palette under construction: fixed entries keep their stored colours; ReduceInto fills the
// free entries with the colours that best serve the sample images.
struct FrontPalette {
    u8 Stored[768] = {};  // what the picture file holds
    bool Fixed[256] = {};

    void SetFixed(u32 index, u8 r, u8 g, u8 b);
    // Median cut over the visible pixels of the samples into every entry that is not fixed
    // (entries 0 and 255 stay black).
    void ReduceInto(const std::vector<const RgbImage*>& samples);
    // Each covered pixel as the nearest entry 1..254, with an ordered dither; 0 where the
    // image is transparent.
    std::vector<u8> Map(const RgbImage& img, bool dither) const;

private:
    // The nearest entry for each colour bin of 5 bits a channel, built at the first Map.
    mutable std::vector<u8> Cube;
};

// The entry that shows as the painted colour, and back.
Rgb ShownColour(u8 r, u8 g, u8 b);
void StoredColour(Rgb shown, u8& r, u8& g, u8& b);

}  // namespace Art
