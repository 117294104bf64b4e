/*
 * Draws the pointer sprites by testing pixel centres against polygons given in sprite coordinates,
 * with y running down. PointerSprites supplies each outline, turn and point; Shape turns, shades
 * and rings the outline, and places the hot spot with the same rotation.
 */
#include "tools/ostvale-data/pointer-sprites.h"

#include <cmath>

#include "tools/ostvale-data/game-palette.h"

namespace {

struct Vertex {
    f32 x, y;
};

bool Inside(const std::vector<Vertex>& polygon, f32 x, f32 y) {
    bool inside = false;
    // Even-odd test: each edge crossed to the right of the point flips the result. An edge counts
    // only when its ends lie on different sides of y, so horizontal edges drop out and the
    // division never meets zero.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Fills the polygon (turned by angle about centre) in gold lit from the top left, then rings it in ink.
SpriteImage Shape(u16 size, const std::vector<Vertex>& polygon, f32 angle, Vertex centre, Vertex point) {
    SpriteImage s(size, size);
    const f32 c = std::cos(angle), sn = std::sin(angle);
    for (s32 y = 0; y < size; y++)
        for (s32 x = 0; x < size; x++) {
            // Back into the unturned shape.
            const f32 dx = x + 0.5f - centre.x, dy = y + 0.5f - centre.y;
            // Turning the pixel back, rather than the polygon forward, visits each target pixel
            // once and leaves no holes.
            const f32 ux = dx * c + dy * sn + centre.x, uy = -dx * sn + dy * c + centre.y;
            if (!Inside(polygon, ux, uy)) continue;
            // Light falls from 1 at the top left to nearly 0 at the bottom right, giving Gold
            // entries 7 down to 2.
            const f32 light = 1.0f - (f32)(x + y) / (2.0f * size);
            s.Plot(x, y, GamePal::Gold[(u32)std::lround(2 + light * 5)]);
        }
    // Neighbours are read from s while ink goes to the copy; otherwise new ink would count as
    // shape and spread.
    SpriteImage outlined = s;
    for (s32 y = 0; y < size; y++)
        for (s32 x = 0; x < size; x++)
            if (!s.At(x, y) && (s.At(x - 1, y) || s.At(x + 1, y) || s.At(x, y - 1) || s.At(x, y + 1)))
                outlined.Plot(x, y, GamePal::Ink[0]);
    const f32 px = point.x - centre.x, py = point.y - centre.y;
    // The point is turned forward here, and half a pixel is taken off to get from a centre to an
    // index. The arrow's 1.5 gives 1, stored as -1.
    outlined.HotX = -(s32)std::lround(px * c - py * sn + centre.x - 0.5f);
    outlined.HotY = -(s32)std::lround(px * sn + py * c + centre.y - 0.5f);
    return outlined;
}

}  // namespace

std::vector<SpriteImage> PointerSprites() {
    std::vector<SpriteImage> sprites;
    // The normal pointer: an arrow with its point at the top left.
    const std::vector<Vertex> arrow = {{1, 1}, {1, 21}, {6, 16.5f}, {10, 25}, {13.5f, 23.5f}, {9.5f, 15}, {16, 15}};
    sprites.push_back(Shape(27, arrow, 0, {13.5f, 13.5f}, {1.5f, 1.5f}));
    // Scroll arrows, drawn pointing right and turned.
    const f32 quarter = 1.5707963f;
    // As y runs down, a positive turn goes clockwise on screen: plus one quarter points down,
    // minus one points up.
    const f32 turns[8] = {2 * quarter, 0, -quarter, quarter, -1.5f * quarter, -0.5f * quarter, 1.5f * quarter, 0.5f * quarter};
    const std::vector<Vertex> head = {{24, 13}, {13, 3}, {13, 9}, {3, 9}, {3, 17}, {13, 17}, {13, 23}};
    for (f32 turn : turns) sprites.push_back(Shape(27, head, turn, {13.5f, 13.5f}, {24, 13}));
    return sprites;
}
