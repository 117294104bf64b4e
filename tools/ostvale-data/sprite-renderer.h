// A small ray caster for the sample data's world sprites, in the landscape's own
// projection: a point (x, y, z) of the world (x east, y south, z up, all in pixels) shows
// at (x, y - z) on the screen, so that the ground's 40-pixel squares stay square and what
// stands on them rises straight up. Shapes are ellipsoids (turned about the vertical),
// vertical cylinders and cones, and convex solids cut by planes (boxes, roofs, wedges).
// The light comes from the south-west and above, as on the landscape. The same pictures
// on every run.
#pragma once
#include <functional>
#include <vector>

#include "framework/zephra-types.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/sprite-files.h"

namespace Render {

struct Vec3 {
    f32 x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, f32 k) { return {a.x * k, a.y * k, a.z * k}; }
f32 Dot(Vec3 a, Vec3 b);
Vec3 Normalise(Vec3 a);
// Turned about the vertical by angle (radians, clockwise seen from above: east to south).
Vec3 Turn(Vec3 a, f32 angle);

// What a ray met: the point, the surface's outward normal, and the shape's material.
struct Hit {
    Vec3 P;
    Vec3 N;
    u32 Material = 0;
    f32 Light = 0;  // 0 .. 1, the sun's and the sky's
};

// A material colours a hit: a ramp shaded by the light, or its own function.
struct Material {
    GamePal::Ramp Ramp{1, 15};
    f32 Bright = 0;      // added to the light
    f32 Contrast = 1;    // of the light's range
    std::function<u8(const Hit&, s32 sx, s32 sy)> Paint;  // when set, colours the hit itself
    u8 Colour(const Hit& h, s32 sx, s32 sy) const;
};

class Scene {
public:
    std::vector<Material> Materials;
    // The picture's rows are this many screen rows per row of the projection: below 1
    // the view looks down at a lower angle, so that round shapes stay round (houses keep
    // 1, so that their floors lie on the landscape's squares).
    f32 Squash = 1;
    // Screen pixels per pixel of the world.
    f32 Zoom = 1;

    u32 AddMaterial(Material m) {
        Materials.push_back(std::move(m));
        return (u32)Materials.size() - 1;
    }
    u32 AddMaterial(const GamePal::Ramp& ramp, f32 bright = 0, f32 contrast = 1) {
        Material m;
        m.Ramp = ramp;
        m.Bright = bright;
        m.Contrast = contrast;
        return AddMaterial(m);
    }

    // An ellipsoid with radii along its own axes, turned about the vertical by angle.
    void Ellipsoid(Vec3 centre, Vec3 radii, u32 material, f32 angle = 0);
    void Sphere(Vec3 centre, f32 radius, u32 material) { Ellipsoid(centre, {radius, radius, radius}, material); }
    // A round limb from a to b: overlapping spheres along it.
    void Limb(Vec3 a, Vec3 b, f32 ra, f32 rb, u32 material);
    // A vertical cylinder, or a cone narrowing from radius to top (0 for a point).
    void Cylinder(Vec3 base, f32 radius, f32 height, u32 material) { Cone(base, radius, radius, height, material); }
    void Cone(Vec3 base, f32 radius, f32 top, f32 height, u32 material);
    // A box from min to max, turned about the vertical through pivot by angle.
    void Box(Vec3 min, Vec3 max, u32 material, f32 angle = 0, Vec3 pivot = {});
    // A convex solid: the points p with dot(n, p - point) <= 0 for every plane (n, point).
    struct Plane {
        Vec3 N;
        Vec3 Point;
    };
    void Solid(const std::vector<Plane>& planes, u32 material);
    // A gable roof over the rectangle [x0, x1] x [y0, y1] from eaves height z0 to the ridge
    // at z1, the ridge running east to west (alongX) or north to south, with overhang.
    void GableRoof(f32 x0, f32 y0, f32 x1, f32 y1, f32 z0, f32 z1, bool alongX, u32 material);
    // A hipped roof: four slopes up to a short ridge.
    void HipRoof(f32 x0, f32 y0, f32 x1, f32 y1, f32 z0, f32 z1, u32 material);

    // The picture of the rectangle of the screen left, top, width x height (screen pixels
    // relative to where the world's origin shows), with the hot spot that puts the origin
    // on the drawing position. outline darkens the edge of the silhouette.
    SpriteImage Picture(s32 left, s32 top, u16 width, u16 height, bool outline = true) const;
    // The same picture's hits, for masks: null where nothing was hit.
    std::vector<Hit> Hits(s32 left, s32 top, u16 width, u16 height, std::vector<u8>& met) const;

private:
    enum Kind : u8 { ELLIPSOID, CONE, SOLID };
    struct Shape {
        Kind K;
        u32 Material;
        Vec3 Centre, Radii;  // ellipsoid; cone base, (radius, top, height)
        f32 Cos = 1, Sin = 0;
        std::vector<Plane> Planes;
        f32 MinX, MaxX, MinY, MaxY;  // screen box
    };
    std::vector<Shape> Shapes;
    bool Intersect(const Shape& s, f32 sx, f32 sy, f32& t, Vec3& n) const;
    // The nearest hit of the listed shapes for the projection's point (sx, sy), or false.
    bool Trace(f32 sx, f32 sy, Hit& hit, const std::vector<u32>& shapes) const;
    void Bound(Shape& s, const std::vector<Vec3>& corners);
};

// A picture cut to what it shows, its hot spot kept on the same point.
SpriteImage Cropped(const SpriteImage& s);

}  // namespace Render
