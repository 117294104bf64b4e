// A small painter for the interface's pictures: filled polygons, ellipses and thick lines
// in the game palette's ramps, lit from the top left, and an ink ring around what was
// drawn. Coordinates are pixels of the sprite, fractions allowed; a shape is drawn where
// a pixel's centre lies inside it.
#pragma once
#include <vector>

#include "framework/zephra-types.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/sprite-files.h"

struct Pt {
    f32 x, y;
};

class IconPainter {
public:
    explicit IconPainter(SpriteImage& sprite) : S(sprite) {}

    // Shaded from light at the shape's top left to dark at its bottom right, across the
    // ramp's shades lo..hi.
    void Polygon(const std::vector<Pt>& points, GamePal::Ramp ramp, u32 lo, u32 hi);
    void Polygon(const std::vector<Pt>& points, u8 colour);
    // Shaded as a ball lit from the top left.
    void Ellipse(f32 cx, f32 cy, f32 rx, f32 ry, GamePal::Ramp ramp, u32 lo, u32 hi);
    void Ellipse(f32 cx, f32 cy, f32 rx, f32 ry, u8 colour);
    void Rect(f32 x, f32 y, f32 w, f32 h, GamePal::Ramp ramp, u32 lo, u32 hi);
    void Rect(f32 x, f32 y, f32 w, f32 h, u8 colour);
    // A stroke of the given width with round ends.
    void Line(f32 x0, f32 y0, f32 x1, f32 y1, f32 width, u8 colour);
    // Every empty pixel beside a drawn one takes the colour.
    void Outline(u8 colour);
    // A turned copy of points about the centre.
    static std::vector<Pt> Turned(const std::vector<Pt>& points, Pt centre, f32 angle);
    static std::vector<Pt> Moved(const std::vector<Pt>& points, f32 dx, f32 dy, f32 scale = 1.0f);

    SpriteImage& Sprite() { return S; }

private:
    SpriteImage& S;
};

// Grain of wood planks, the fibres of parchment, the sheen of hammered iron: textures of
// the given size filled from a seed, every pixel one of the ramp's shades.
SpriteImage WoodTexture(u16 width, u16 height, u32 seed, u32 plankHeight);
SpriteImage ParchmentTexture(u16 width, u16 height, u32 seed);
// An iron band across the texture's rows y .. y + height - 1, with rivets every spacing
// pixels.
void IronBand(SpriteImage& s, s32 x, s32 y, s32 width, s32 height, s32 rivetSpacing);
// A raised frame of the ramp around the rectangle, thickness pixels wide.
void BevelFrame(SpriteImage& s, s32 x, s32 y, s32 width, s32 height, s32 thickness, GamePal::Ramp ramp);
// A small deterministic noise in 0..1 for a pixel and a seed.
f32 Noise(s32 x, s32 y, u32 seed);
