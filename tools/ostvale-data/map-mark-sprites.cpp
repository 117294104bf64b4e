#include "tools/ostvale-data/map-mark-sprites.h"

#include <cmath>

#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/house-sprite-plan.h"

namespace {

namespace G = GamePal;

// A strip of the given thickness (across) and length (along), coloured at each point
// along it by paint(across, along); horizontal strips are stored thickness wide and
// length high, as the display turns them.
template <class F>
SpriteImage Strip(u16 thickness, u16 length, F paint) {
    SpriteImage s(thickness, length);
    for (s32 a = 0; a < length; a++)
        for (s32 t = 0; t < thickness; t++) s.Plot(t, a, paint(t, a));
    return s;
}

// Marking lines, each its own at a glance: a road's line of stones, a house's cord on its
// pegs, a field's row of ears of grain with gaps between them, a vineyard's stakes with
// bunches of grapes.
u8 MarkingPixel(u32 kind, s32 across, s32 along) {
    switch (kind) {
        case 1:
            if (across != 1) return along % 4 == 0 ? 0 : G::Earth[1];
            return along % 4 == 0 ? G::Ink[0] : G::Grey[9 + along % 4];
        case 2: {
            const bool peg = along % 10 < 2;
            if (across == 1) return peg ? G::Timber[6] : G::Highlight;
            return peg ? G::Timber[2] : (along % 10 < 6 ? G::Ink[0] : 0);
        }
        case 3:
            if (along % 7 >= 4) return 0;
            return across == 1 ? G::Straw[5] : (along % 7 == 1 ? G::Straw[3] : G::Grass[10]);
        default:
            if (along % 8 < 2) return G::Timber[across == 1 ? 6 : 2];
            return along % 8 < 5 && across == 1 ? G::Wine[2] : 0;
    }
}

// Fences: posts and two rails of a field, stakes of a vineyard, the red and white cord of a site.
u8 FencePixel(u32 kind, s32 across, s32 along) {
    switch (kind) {
        case 1: return along % 8 < 2 ? G::Timber[across == 1 ? 7 : 3] : (across == 1 ? G::Timber[5] : 0);
        case 2: return along % 6 < 2 ? G::Bark[across == 1 ? 3 : 1] : (across == 1 && along % 3 == 0 ? G::Grass[8] : 0);
        default: return across == 1 ? (along % 8 < 4 ? G::RefuseRed : G::Grey[14]) : (along % 16 < 2 ? G::Timber[2] : 0);
    }
}

// A cross in red with a dark edge, for a cell that is refused; large enough to read on a
// roof or in a wood.
SpriteImage Cross(u16 size, u8 colour) {
    SpriteImage s(size, size, -size / 2, -size / 2);
    for (s32 pass = 0; pass < 2; pass++) {
        const s32 half = pass == 0 ? 2 : 1;  // the edge first, then the red over it
        for (s32 i = 0; i < size; i++) {
            for (s32 w = -half; w <= half; w++) {
                s.Plot(i + w, i, pass == 0 ? G::Black : colour);
                s.Plot(size - 1 - i + w, i, pass == 0 ? G::Black : colour);
            }
        }
    }
    return s;
}

// A round mark with a dark rim; a bar across it makes it the sign of a way barred.
SpriteImage Dot(u16 size, u8 colour, bool barred = false) {
    SpriteImage s(size, size, -size / 2, -size / 2);
    const f32 r = size / 2.0f;
    for (s32 y = 0; y < size; y++)
        for (s32 x = 0; x < size; x++) {
            const f32 dx = x + 0.5f - r, dy = y + 0.5f - r, d = std::sqrt(dx * dx + dy * dy);
            if (d > r) continue;
            const bool bar = barred && std::fabs(dy) < 1.6f && std::fabs(dx) < r - 2.5f;
            s.Plot(x, y, d > r - 1.5f ? G::Black : bar ? G::Grey[14] : colour);
        }
    return s;
}

}  // namespace

void MapMarkSprites(SpriteResourceImage& resource) {
    for (u32 kind = 1; kind <= 4; kind++) {
        resource.Set(103 + kind, Strip(3, 40, [kind](s32 t, s32 a) { return MarkingPixel(kind, t, a); }));
        resource.Set(115 + kind, Strip(3, 140, [kind](s32 t, s32 a) { return MarkingPixel(kind, t, a); }));
    }
    for (u32 kind = 1; kind <= 3; kind++) {
        resource.Set(459 + kind, Strip(3, 40, [kind](s32 t, s32 a) { return FencePixel(kind, t, a); }));
        resource.Set(463 + kind, Strip(3, 140, [kind](s32 t, s32 a) { return FencePixel(kind, t, a); }));
    }
    auto outline = [](s32 t, s32) -> u8 { return t == 0 ? G::SelectGreen : G::Ink[1]; };
    resource.Set(476, Strip(2, 40, outline));
    resource.Set(477, Strip(2, 140, outline));
    resource.Set(478, Cross(15, G::RefuseRed));
    resource.Set(479, Dot(12, G::Gold[5]));
    resource.Set(480, Dot(12, G::SelectGreen));
    resource.Set(481, Dot(14, G::RefuseRed, true));
    for (u32 type = 0; type < 29; type++) resource.Set(250 + type, HouseSprites::Icon(type));
}
