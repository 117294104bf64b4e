// "data/gfx/res/guih.rx", the interface sprites of a running game: a table with room for
// every slot the interface names, holding the nine pointer shapes in slots 0..8, the
// pictures of the in-game interface (tools/ostvale-data/interface-icons.h) and the shapes
// the world reads as rules, one pixel per tile (a non-zero pixel puts the
// tile inside): the soldiers' view of enemies in slots 50..58 and the archers' in
// 411..419 (directions 0 north to 7 north-west clockwise, then all around), and the
// vision circles of radius 1 to 16 in 420..435; and what the world display draws over
// the landscape (tools/ostvale-data/map-mark-sprites.h).
//
// A view shape of direction d lies beside the viewer's tile as the world places it: its
// box reaches away from the viewer, wholly west (or north) of the tile where the
// direction points west (north), across the tile where it points neither way.
#include <cmath>
#include <string>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/interface-icons.h"
#include "tools/ostvale-data/map-mark-sprites.h"
#include "tools/ostvale-data/pointer-sprites.h"
#include "tools/ostvale-data/sprite-files.h"

namespace {

constexpr u32 INTERFACE_SPRITE_SLOTS = 555;
constexpr u32 ENEMY_VIEW = 50;
constexpr u32 ARCHER_VIEW = 411;
constexpr u32 CIRCLES = 420;
constexpr s32 ENEMY_RANGE = 6;
constexpr s32 ARCHER_RANGE = 11;
constexpr s32 LARGEST_CIRCLE = 16;
constexpr s32 ALL_AROUND = 8;

// Per direction: the step it points to, and how many halves of the box lie west and north
// of the viewer.
constexpr s32 STEP_X[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
constexpr s32 STEP_Y[9] = {-1, -1, 0, 1, 1, 1, 0, -1, 0};
constexpr s32 WEST[9] = {1, 0, 0, 0, 1, 2, 2, 2, 1};
constexpr s32 NORTH[9] = {2, 2, 1, 0, 0, 0, 1, 2, 1};

bool InDisc(s32 dx, s32 dy, s32 radius) { return dx * dx + dy * dy <= radius * radius + radius; }

// The tiles within range, and for a direction within 55 degrees of it.
SpriteImage ViewShape(s32 range, s32 d, u8 colour) {
    const s32 across = 2 * range + 1, along = range + 1;
    const bool diagonal = d % 2 == 1;
    const u16 w = (u16)(d == ALL_AROUND ? across : diagonal || STEP_X[d] != 0 ? along : across);
    const u16 h = (u16)(d == ALL_AROUND ? across : diagonal || STEP_Y[d] != 0 ? along : across);
    SpriteImage shape(w, h);
    const s32 left = -WEST[d] * w / 2, top = -NORTH[d] * h / 2;
    const f32 cone = std::cos(55.0f * 3.14159265f / 180.0f);
    for (s32 r = 0; r < h; r++) {
        for (s32 c = 0; c < w; c++) {
            const s32 dx = left + c, dy = top + r;
            if (!InDisc(dx, dy, range)) continue;
            const f32 length = std::sqrt((f32)(dx * dx + dy * dy));
            const f32 step = std::sqrt((f32)(STEP_X[d] * STEP_X[d] + STEP_Y[d] * STEP_Y[d]));
            const bool ahead = d == ALL_AROUND || length <= 1.5f ||
                               (f32)(dx * STEP_X[d] + dy * STEP_Y[d]) >= cone * length * step;
            if (ahead) shape.Plot(c, r, colour);
        }
    }
    return shape;
}

SpriteImage Circle(s32 radius) {
    const u16 size = (u16)(2 * radius + 1);
    SpriteImage disc(size, size);
    for (s32 y = -radius; y <= radius; y++)
        for (s32 x = -radius; x <= radius; x++)
            if (InDisc(x, y, radius)) disc.Plot(x + radius, y + radius, GamePal::Sky[1]);
    return disc;
}

bool WriteInterfaceSprites(const std::string& root) {
    SpriteResourceImage resource(INTERFACE_SPRITE_SLOTS);
    const std::vector<SpriteImage> pointers = PointerSprites();
    bool ok = pointers.size() == POINTER_SPRITE_COUNT;
    for (u32 i = 0; ok && i < POINTER_SPRITE_COUNT; i++) ok = resource.Set(i, pointers[i]);
    for (s32 d = 0; d <= ALL_AROUND; d++) {
        ok = ok && resource.Set(ENEMY_VIEW + d, ViewShape(ENEMY_RANGE, d, GamePal::ClothGreen[2]));
        ok = ok && resource.Set(ARCHER_VIEW + d, ViewShape(ARCHER_RANGE, d, GamePal::Straw[3]));
    }
    for (s32 r = 1; r <= LARGEST_CIRCLE; r++) ok = ok && resource.Set(CIRCLES + r - 1, Circle(r));
    ok = ok && AddInterfacePictures(resource);
    MapMarkSprites(resource);
    return ok && WriteDataFile(root, "data/gfx/res/guih.rx", resource.Bytes());
}

}  // namespace

OSTVALE_DATA_WRITER("interface-sprites", WriteInterfaceSprites);
