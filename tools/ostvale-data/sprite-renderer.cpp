/*
 * Casts parallel rays through a list of simple solids and turns what they meet into an 8-bit
 * sprite. The shape builders each store a Shape with the screen box that Bound works out. Picture
 * asks Hits for one ray per pixel, Hits hands each ray the shapes near it, and Trace keeps the
 * nearest answer from Intersect and lights it. Picture then lets the hit's material choose the
 * colour. Shapes and materials must be in place before Picture runs, as it only reads them.
 */
#include "tools/ostvale-data/sprite-renderer.h"

#include <algorithm>
#include <cmath>

#include "tools/ostvale-data/paint-kit.h"

namespace Render {

namespace {

// From the south-west and above.
const Vec3 SUN = Normalise({-0.55f, 0.45f, 0.7f});
constexpr f32 SKY = 0.32f;
// Below any real hit, because the search keeps the largest t.
constexpr f32 NO_HIT = -1e30f;

}  // namespace

f32 Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector has no direction and becomes straight up, so callers get a unit vector without a
// division by zero.
Vec3 Normalise(Vec3 a) {
    const f32 l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1.0f / l) : Vec3{0, 0, 1};
}

// Turns about the upright axis, the x axis towards the y axis; z is kept.
Vec3 Turn(Vec3 a, f32 angle) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    return {a.x * c - a.y * s, a.x * s + a.y * c, a.z};
}

// A Paint function replaces the ramp altogether. Otherwise a light of 0.5 gives Bright + 0.5 and
// Contrast stretches the distance from there: light 0.7 with Contrast 2 and Bright 0 gives 0.9.
u8 Material::Colour(const Hit& h, s32 sx, s32 sy) const {
    if (Paint) return Paint(h, sx, sy);
    return Paint::Shade(Ramp, Bright + 0.5f + (h.Light - 0.5f) * Contrast, sx, sy);
}

// A world point appears at screen height y - z, so height moves it up the picture. A cube from 0
// to 10 on each axis spans -10 to 10 in screen y. Trace skips rays outside this box, so corners
// must enclose the whole shape.
void Scene::Bound(Shape& s, const std::vector<Vec3>& corners) {
    s.MinX = s.MinY = 1e30f;
    s.MaxX = s.MaxY = -1e30f;
    for (const Vec3& c : corners) {
        s.MinX = std::min(s.MinX, c.x);
        s.MaxX = std::max(s.MaxX, c.x);
        s.MinY = std::min(s.MinY, c.y - c.z);
        s.MaxY = std::max(s.MaxY, c.y - c.z);
    }
}

// The box uses the larger horizontal radius both ways, which holds the shape at every angle. The
// four zeros ending the Shape are its bounds, filled in by Bound.
void Scene::Ellipsoid(Vec3 centre, Vec3 radii, u32 material, f32 angle) {
    Shape s{ELLIPSOID, material, centre, radii, std::cos(angle), std::sin(angle), {}, 0, 0, 0, 0};
    const f32 r = std::max(radii.x, radii.y);
    std::vector<Vec3> corners;
    for (f32 dx : {-r, r})
        for (f32 dy : {-r, r})
            for (f32 dz : {-radii.z, radii.z}) corners.push_back(centre + Vec3{dx, dy, dz});
    Bound(s, corners);
    Shapes.push_back(std::move(s));
}

// Builds the limb from a row of overlapping spheres whose radius runs evenly from ra to rb. Steps
// are at most 0.6 of the smaller radius: length 10 with radii 2 and 3 gives ceil(8.33) + 1 = 10
// spheres. At least two are placed, which covers both ends and keeps n - 1 from being zero. Both
// radii must be above zero.
void Scene::Limb(Vec3 a, Vec3 b, f32 ra, f32 rb, u32 material) {
    const f32 length = std::sqrt(Dot(b - a, b - a));
    const u32 n = std::max<u32>(2, (u32)std::ceil(length / (0.6f * std::min(ra, rb))) + 1);
    for (u32 i = 0; i < n; i++) {
        const f32 t = (f32)i / (f32)(n - 1);
        Sphere(a + (b - a) * t, ra + (rb - ra) * t, material);
    }
}

// Radii carries the base radius, top radius and height here. The box comes from the base radius
// alone, so top should not exceed it.
void Scene::Cone(Vec3 base, f32 radius, f32 top, f32 height, u32 material) {
    Shape s{CONE, material, base, {radius, top, height}, 1, 0, {}, 0, 0, 0, 0};
    std::vector<Vec3> corners;
    for (f32 dx : {-radius, radius})
        for (f32 dy : {-radius, radius})
            for (f32 dz : {0.0f, height}) corners.push_back(base + Vec3{dx, dy, dz});
    Bound(s, corners);
    Shapes.push_back(std::move(s));
}

// The solid is the space behind all the planes, whose normals point outwards. Parts reaching well
// beyond the planes' points and the margin of 40 would fall outside the box and not be drawn.
void Scene::Solid(const std::vector<Plane>& planes, u32 material) {
    Shape s{SOLID, material, {}, {}, 1, 0, planes, 0, 0, 0, 0};
    // The box of the planes' points and a generous margin; exact bounds need not be known.
    std::vector<Vec3> corners;
    for (const Plane& p : planes) corners.push_back(p.Point);
    f32 minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (const Vec3& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        minZ = std::min(minZ, c.z), maxZ = std::max(maxZ, c.z);
    }
    std::vector<Vec3> box;
    for (f32 x : {minX - 40, maxX + 40})
        for (f32 y : {minY - 40, maxY + 40})
            for (f32 z : {minZ - 40, maxZ + 40}) box.push_back({x, y, z});
    Bound(s, box);
    Shapes.push_back(std::move(s));
}

// Turning the centre about the pivot and the axes by the same angle gives three pairs of opposed
// planes. The real corners are known here, so the box needs no margin as in Solid.
void Scene::Box(Vec3 min, Vec3 max, u32 material, f32 angle, Vec3 pivot) {
    const Vec3 centre = (min + max) * 0.5f;
    auto turned = [&](Vec3 p) { return Turn(p - pivot, angle) + pivot; };
    const Vec3 c = turned(centre);
    const Vec3 axes[3] = {Turn({1, 0, 0}, angle), Turn({0, 1, 0}, angle), {0, 0, 1}};
    const f32 half[3] = {(max.x - min.x) / 2, (max.y - min.y) / 2, (max.z - min.z) / 2};
    std::vector<Plane> planes;
    for (u32 k = 0; k < 3; k++) {
        planes.push_back({axes[k], c + axes[k] * half[k]});
        planes.push_back({axes[k] * -1.0f, c - axes[k] * half[k]});
    }
    Shape s{SOLID, material, {}, {}, 1, 0, planes, 0, 0, 0, 0};
    std::vector<Vec3> corners;
    for (f32 dx : {-1.0f, 1.0f})
        for (f32 dy : {-1.0f, 1.0f})
            for (f32 dz : {-1.0f, 1.0f})
                corners.push_back(c + axes[0] * (dx * half[0]) + axes[1] * (dy * half[1]) + axes[2] * (dz * half[2]));
    Bound(s, corners);
    Shapes.push_back(std::move(s));
}

// Two slopes meet in a ridge at z1, halfway across. With y from 0 to 10 and z from 20 to 25, half
// and rise are both 5, so one normal is (0, -5, 5) before scaling; its plane runs from the ridge
// (5, 25) down to the eave (0, 20).
void Scene::GableRoof(f32 x0, f32 y0, f32 x1, f32 y1, f32 z0, f32 z1, bool alongX, u32 material) {
    std::vector<Plane> planes;
    const f32 rise = z1 - z0;
    if (alongX) {
        const f32 mid = (y0 + y1) / 2, half = (y1 - y0) / 2;
        planes = {{{0, 0, -1}, {0, 0, z0}},
                  {{-1, 0, 0}, {x0, 0, 0}},
                  {{1, 0, 0}, {x1, 0, 0}},
                  {Normalise({0, -rise, half}), {0, mid, z1}},
                  {Normalise({0, rise, half}), {0, mid, z1}}};
    } else {
        const f32 mid = (x0 + x1) / 2, half = (x1 - x0) / 2;
        planes = {{{0, 0, -1}, {0, 0, z0}},
                  {{0, -1, 0}, {0, y0, 0}},
                  {{0, 1, 0}, {0, y1, 0}},
                  {Normalise({-rise, 0, half}), {mid, 0, z1}},
                  {Normalise({rise, 0, half}), {mid, 0, z1}}};
    }
    // The plane points hold zeros on axes that do not matter to them and may lie far from the
    // roof, so the box is taken from the corners instead of going through Solid.
    Shape s{SOLID, material, {}, {}, 1, 0, planes, 0, 0, 0, 0};
    std::vector<Vec3> corners;
    for (f32 x : {x0, x1})
        for (f32 y : {y0, y1})
            for (f32 z : {z0, z1}) corners.push_back({x, y, z});
    Bound(s, corners);
    Shapes.push_back(std::move(s));
}

// All four sides share one slope, set by the shorter half side. A 20 by 10 roof with rise 5 has
// slope 1, so the end slopes reach the top 5 in from each end and leave a ridge of 10. A square
// base comes to a point.
void Scene::HipRoof(f32 x0, f32 y0, f32 x1, f32 y1, f32 z0, f32 z1, u32 material) {
    const f32 rise = z1 - z0, hy = (y1 - y0) / 2, hx = (x1 - x0) / 2;
    const f32 cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // The ridge runs along the longer side, as long as the difference of the sides.
    const f32 slope = rise / std::min(hx, hy);
    std::vector<Plane> planes = {{{0, 0, -1}, {0, 0, z0}},
                                 {Normalise({0, -slope, 1}), {cx, y0, z0}},
                                 {Normalise({0, slope, 1}), {cx, y1, z0}},
                                 {Normalise({-slope, 0, 1}), {x0, cy, z0}},
                                 {Normalise({slope, 0, 1}), {x1, cy, z0}}};
    Shape s{SOLID, material, {}, {}, 1, 0, planes, 0, 0, 0, 0};
    std::vector<Vec3> corners;
    for (f32 x : {x0, x1})
        for (f32 y : {y0, y1})
            for (f32 z : {z0, z1}) corners.push_back({x, y, z});
    Bound(s, corners);
    Shapes.push_back(std::move(s));
}

// The ray of screen point (sx, sy) is (sx, sy + t, t); the viewer lies towards growing t,
// so the nearest hit is the largest t.
bool Scene::Intersect(const Shape& s, f32 sx, f32 sy, f32& t, Vec3& n) const {
    switch (s.K) {
        case ELLIPSOID: {
            // Into the ellipsoid's frame: unturned, then scaled to a unit sphere.
            const Vec3 o0 = Vec3{sx, sy, 0} - s.Centre;
            const Vec3 d0 = {0, 1, 1};
            auto local = [&](Vec3 v) {
                return Vec3{(v.x * s.Cos + v.y * s.Sin) / s.Radii.x, (-v.x * s.Sin + v.y * s.Cos) / s.Radii.y,
                            v.z / s.Radii.z};
            };
            // Origin and direction go through the same linear map, so the t found in this frame is
            // also the world's t.
            const Vec3 o = local(o0), d = local(d0);
            const f32 a = Dot(d, d), b = 2 * Dot(o, d), c = Dot(o, o) - 1;
            const f32 disc = b * b - 4 * a * c;
            if (disc < 0) return false;
            // As a is a sum of squares and above zero, the plus root is the larger t, the side
            // towards the viewer.
            t = (-b + std::sqrt(disc)) / (2 * a);
            const Vec3 p = o + d * t;
            // The normal back in the world: scaled by the inverse radii, turned back.
            const Vec3 g = {p.x / s.Radii.x, p.y / s.Radii.y, p.z / s.Radii.z};
            n = Normalise({g.x * s.Cos - g.y * s.Sin, g.x * s.Sin + g.y * s.Cos, g.z});
            return true;
        }
        case CONE: {
            const f32 r0 = s.Radii.x, r1 = s.Radii.y, h = s.Radii.z;
            const f32 ox = sx - s.Centre.x, oy = sy - s.Centre.y, oz = -s.Centre.z;
            // Radius at height z above the base: r0 + (r1 - r0) z / h; the ray has z = oz + t, y = oy + t.
            const f32 k = (r1 - r0) / h;
            // (ox)^2 + (oy + t)^2 = (r0 + k (oz + t))^2
            const f32 m = r0 + k * oz;
            const f32 a = 1 - k * k, b = 2 * oy - 2 * m * k, c = ox * ox + oy * oy - m * m;
            f32 best = NO_HIT;
            Vec3 bestN;
            if (std::fabs(a) > 1e-6f) {
                const f32 disc = b * b - 4 * a * c;
                if (disc >= 0) {
                    // Both roots are tried because the larger may lie above or below the cone's
                    // ends. Squaring also admits the mirrored cone beyond the tip, where the
                    // radius m + k * root is negative.
                    for (f32 root : {(-b + std::sqrt(disc)) / (2 * a), (-b - std::sqrt(disc)) / (2 * a)}) {
                        const f32 z = oz + root;
                        if (z < 0 || z > h || root <= best || m + k * root < 0) continue;
                        best = root;
                        const f32 py = oy + root;
                        // A narrowing cone has a negative k, which tilts the normal upwards; a
                        // cylinder has k = 0 and a level normal.
                        bestN = Normalise({ox, py, -k * (m + k * root)});
                    }
                }
            }
            // The top disc.
            const f32 tt = h - oz;
            const f32 py = oy + tt;
            if (r1 > 0 && ox * ox + py * py <= r1 * r1 && tt > best) {
                best = tt;
                bestN = {0, 0, 1};
            }
            if (best == NO_HIT) return false;
            t = best;
            n = bestN;
            return true;
        }
        case SOLID: {
            // Each plane cuts the ray, and what remains between near and far is inside the solid.
            // For a cube from 0 to 10 and the ray (5, 2), the top gives 10 and the south face 8,
            // so far is 8 and the hit is (5, 10, 8) on the south face.
            f32 near = -1e30f, far = 1e30f;
            Vec3 nearN;
            const Vec3 o = {sx, sy, 0}, d = {0, 1, 1};
            for (const Plane& p : s.Planes) {
                const f32 denom = Dot(p.N, d), dist = Dot(p.N, o - p.Point);
                // A ray parallel to a plane either misses the solid entirely or is not limited by
                // that plane.
                if (std::fabs(denom) < 1e-9f) {
                    if (dist > 0) return false;
                    continue;
                }
                const f32 tp = -dist / denom;
                // Facing the viewer (denominator > 0): leaving the solid towards the viewer.
                if (denom > 0) {
                    if (tp < far) {
                        far = tp;
                        nearN = p.N;
                    }
                } else {
                    near = std::max(near, tp);
                }
            }
            if (near > far) return false;
            t = far;
            n = nearN;
            return true;
        }
    }
    return false;
}

// Leaves hit untouched on a miss. On equal t the shape tried first stays, and Hits lists shapes in
// the order they were added, so a later one laid exactly on a surface does not show.
bool Scene::Trace(f32 sx, f32 sy, Hit& hit, const std::vector<u32>& shapes) const {
    f32 best = NO_HIT;
    for (u32 k : shapes) {
        const Shape& s = Shapes[k];
        if (sx < s.MinX || sx > s.MaxX || sy < s.MinY || sy > s.MaxY) continue;
        f32 t;
        Vec3 n;
        if (!Intersect(s, sx, sy, t, n) || t <= best) continue;
        best = t;
        hit.P = {sx, sy + t, t};
        hit.N = n;
        hit.Material = s.Material;
    }
    if (best == NO_HIT) return false;
    // Level ground gets about 0.87, a south wall 0.61 and a wall turned from the sun just the 0.32
    // of SKY.
    hit.Light = std::clamp(SKY + (1 - SKY) * std::max(0.0f, Dot(hit.N, SUN)) * 0.95f + 0.1f * hit.N.z, 0.0f, 1.0f);
    return true;
}

// The result runs row by row; entries whose met is 0 keep a default Hit and must not be used.
std::vector<Hit> Scene::Hits(s32 left, s32 top, u16 width, u16 height, std::vector<u8>& met) const {
    std::vector<Hit> hits((size_t)width * height);
    met.assign((size_t)width * height, 0);
    // The shapes by cells of the picture, so that a ray tries only those whose box covers its cell.
    constexpr s32 CELL = 8;
    const s32 columns = (width + CELL - 1) / CELL, rows = (height + CELL - 1) / CELL;
    std::vector<std::vector<u32>> cells((size_t)columns * rows);
    for (u32 k = 0; k < Shapes.size(); k++) {
        const Shape& s = Shapes[k];
        // Bounds are scaled to pixels, then counted from the picture's edge: MinX -10 at Zoom 1
        // with left -20 gives 10 / 8, column 1. A shape wholly outside ends up with an empty range
        // and joins no cell.
        const s32 x0 = std::max(0, (s32)std::floor((s.MinX * Zoom - (f32)left) / CELL));
        const s32 x1 = std::min(columns - 1, (s32)std::floor((s.MaxX * Zoom - (f32)left) / CELL));
        const s32 y0 = std::max(0, (s32)std::floor((s.MinY * Squash * Zoom - (f32)top) / CELL));
        const s32 y1 = std::min(rows - 1, (s32)std::floor((s.MaxY * Squash * Zoom - (f32)top) / CELL));
        for (s32 y = y0; y <= y1; y++)
            for (s32 x = x0; x <= x1; x++) cells[(size_t)y * columns + x].push_back(k);
    }
    for (s32 j = 0; j < height; j++)
        for (s32 i = 0; i < width; i++) {
            const std::vector<u32>& shapes = cells[(size_t)(j / CELL) * columns + i / CELL];
            if (shapes.empty()) continue;
            // Rays pass through pixel centres, and dividing by Zoom and Squash undoes the scaling
            // used for the cells.
            met[(size_t)j * width + i] = Trace(((f32)(left + i) + 0.5f) / Zoom, ((f32)(top + j) + 0.5f) / (Squash * Zoom),
                                               hits[(size_t)j * width + i], shapes);
        }
    return hits;
}

// Left and top become the hot spot, so the scene's origin falls on the position the sprite is
// drawn at, whatever frame was chosen.
SpriteImage Scene::Picture(s32 left, s32 top, u16 width, u16 height, bool outline) const {
    std::vector<u8> met;
    const std::vector<Hit> hits = Hits(left, top, width, height, met);
    SpriteImage picture(width, height, left, top);
    for (s32 j = 0; j < height; j++)
        for (s32 i = 0; i < width; i++) {
            const size_t k = (size_t)j * width + i;
            if (!met[k]) continue;
            Hit h = hits[k];
            // The rim of the silhouette, and edges where the surface steps back, darker.
            if (outline) {
                // The border tests must come first: they stop the neighbour lookups from reading
                // outside met.
                const bool rim = i == 0 || j == 0 || i == width - 1 || j == height - 1 || !met[k - 1] || !met[k + 1] ||
                                 !met[k - width] || !met[k + width];
                if (rim) h.Light *= 0.45f;
            }
            // The position counts from the scene's origin, so a pattern based on it stays put when
            // the frame moves. The material number is used as an index unchecked.
            picture.Pixels[k] = Materials[h.Material].Colour(h, left + i, top + j);
        }
    return picture;
}

// Trims to the box of non-zero pixels and moves the hot spot by what was cut, so the picture is
// drawn in the same place: with hot x -8 and the first painted column 3, it becomes -5.
SpriteImage Cropped(const SpriteImage& s) {
    s32 x0 = s.Width, y0 = s.Height, x1 = -1, y1 = -1;
    for (s32 y = 0; y < s.Height; y++)
        for (s32 x = 0; x < s.Width; x++)
            if (s.At(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    // With nothing painted, x1 is still -1; one transparent pixel is returned in place of an empty
    // picture.
    if (x1 < 0) return SpriteImage(1, 1, s.HotX, s.HotY);
    SpriteImage c((u16)(x1 - x0 + 1), (u16)(y1 - y0 + 1), s.HotX + x0, s.HotY + y0);
    for (s32 y = y0; y <= y1; y++)
        for (s32 x = x0; x <= x1; x++) c.Plot(x - x0, y - y0, s.At(x, y));
    return c;
}

}  // namespace Render
