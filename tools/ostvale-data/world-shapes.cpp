#include "tools/ostvale-data/world-shapes.h"

#include <cstdlib>

namespace {

constexpr u8 Inside = 1;

// The tile steps of the eight directions, north first, clockwise.
const s32 StepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const s32 StepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// The world lays a view's box by halves of its width west and halves of its height
// north of the looking unit, so that the box lies in front of it: for each direction
// (8 all around) the halves west, the halves north, and the box's width and height in
// tiles for a reach r as {fixed, per reach}.
struct Box {
    s32 West, North;
    s32 Width[2], Height[2];
};
const Box Boxes[9] = {
    {1, 2, {1, 2}, {0, 1}}, {0, 2, {1, 1}, {0, 1}}, {0, 1, {1, 1}, {1, 2}}, {0, 0, {1, 1}, {1, 1}},
    {1, 0, {1, 2}, {1, 1}}, {2, 0, {0, 1}, {1, 1}}, {2, 1, {0, 1}, {1, 2}}, {2, 2, {0, 1}, {0, 1}},
    {1, 1, {1, 2}, {1, 2}},
};

// The tiles within the reach that lie in a quarter turn around the direction, or all
// around; never the unit's own tile.
SpriteImage View(u32 d, s32 reach) {
    const Box& b = Boxes[d];
    const s32 w = b.Width[0] + b.Width[1] * reach, h = b.Height[0] + b.Height[1] * reach;
    SpriteImage s((u16)w, (u16)h);
    const s32 left = -b.West * w / 2, top = -b.North * h / 2;
    for (s32 r = 0; r < h; r++) {
        for (s32 c = 0; c < w; c++) {
            const s32 dx = left + c, dy = top + r;
            if ((dx == 0 && dy == 0) || dx * dx + dy * dy > reach * reach + reach) continue;
            if (d < 8) {
                // Along the direction at least as far as across it.
                const s32 along = dx * StepX[d] + dy * StepY[d];
                const s32 across = std::abs(dx * StepY[d] - dy * StepX[d]);
                if (d % 2 == 0 ? along < across : along <= 0 || across > along) continue;
            }
            s.Plot(c, r, Inside);
        }
    }
    return s;
}

SpriteImage Circle(s32 radius) {
    const u16 size = (u16)(2 * radius + 1);
    SpriteImage s(size, size);
    for (s32 y = -radius; y <= radius; y++)
        for (s32 x = -radius; x <= radius; x++)
            if (x * x + y * y <= radius * radius + radius) s.Plot(x + radius, y + radius, Inside);
    return s;
}

}  // namespace

std::vector<std::pair<u32, SpriteImage>> WorldShapeSprites() {
    std::vector<std::pair<u32, SpriteImage>> shapes;
    for (u32 d = 0; d <= 8; d++) shapes.push_back({ENEMY_VIEW_SLOT + d, View(d, ENEMY_VIEW_REACH)});
    for (u32 d = 0; d <= 8; d++) shapes.push_back({ARCHER_VIEW_SLOT + d, View(d, ARCHER_VIEW_REACH)});
    for (u32 r = 1; r <= VISION_CIRCLES; r++) shapes.push_back({VISION_CIRCLE_SLOT + r - 1, Circle((s32)r)});
    return shapes;
}
