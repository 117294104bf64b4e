// "data/gfx/res/trees.rx": the map elements' sprites, at the numbers the map-element
// table gives them: rocks, bushes and flowers; vines and grain growing; stubble, trodden
// ground and rubble lying flat; eight kinds of broadleaf and five of conifer, each from
// sapling to grown tree (swaying in four frames) and falling in six; the stump. Standing
// elements stand on their tile's centre; flat ones are a quarter of a tile, put four times.
#include <cmath>
#include <string>
#include <vector>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/map-tables.h"
#include "tools/ostvale-data/paint-kit.h"
#include "tools/ostvale-data/sprite-renderer.h"

namespace {

using Render::Hit;
using Render::Scene;
using Render::Vec3;
namespace G = GamePal;
using Paint::Shade;
constexpr f32 PI = 3.14159265f;

// Where a standing element's foot lies in its tile, from the tile's top-left corner.
constexpr s32 FOOT_X = 20, FOOT_Y = 24;

// Leaves: clumps of the ramp, lit, with darker gaps.
u32 Foliage(Scene& s, const G::Ramp& ramp, f32 bright, u32 salt) {
    // The lambda holds copies of ramp, bright and salt because the material keeps it after this
    // function has returned; captured by reference they would dangle when the picture is drawn.
    Render::Material m;
    m.Paint = [ramp, bright, salt](const Hit& h, s32 sx, s32 sy) -> u8 {
        // Noise is flat, so depth and height are added into one coordinate: the clumps then change
        // up the crown as well as across it.
        const f32 n = Paint::Fractal(h.P.x * 1.6f, (h.P.y + h.P.z) * 1.6f, 4, 256, salt);
        // Noise of 0.5 is neutral; below it a pixel darkens into a gap. With bright 0.1, light 0.5
        // and noise 0.5 the result is 0.1 + 0.1 + 0.4 = 0.6.
        const f32 b = bright + 0.1f + h.Light * 0.8f + 0.55f * (n - 0.5f);
        return Shade(ramp, b, sx, sy);
    };
    return s.AddMaterial(m);
}

// The kinds of tree, in the order of their species in the table.
enum class Crown { Round, Tall, Birch, Apple, Weeping, Cone, Pine, Larch };

struct Kind {
    Crown Shape;
    // It scales thickness as well as height, and is not an exact top: some crowns rise a little
    // above it.
    f32 Height;  // of the grown tree
    G::Ramp Leaves;
    // Added to the leaves' brightness, so a negative value darkens them; this is how kinds sharing
    // one ramp are told apart.
    f32 Bright;
    G::Ramp Trunk;
};

// Looked up by the position of a species in SampleElement::NormalSpecies, so a kind moved here
// changes which map elements it is drawn for.
const Kind BROADLEAF[8] = {
    {Crown::Round, 50, G::Forest, 0.1f, G::Bark},   {Crown::Round, 46, G::Grass, -0.25f, G::Bark},
    {Crown::Birch, 44, G::Grass, 0.0f, G::Linen},   {Crown::Tall, 58, G::Grass, -0.15f, G::Bark},
    {Crown::Apple, 34, G::Grass, -0.1f, G::Bark},   {Crown::Round, 54, G::Forest, 0.2f, G::Timber},
    {Crown::Weeping, 44, G::Grass, 0.05f, G::Bark}, {Crown::Round, 48, G::Forest, 0.0f, G::Bark},
};
const Kind CONIFER[5] = {
    {Crown::Cone, 56, G::Forest, -0.05f, G::Bark}, {Crown::Pine, 60, G::Forest, 0.05f, G::Timber},
    {Crown::Larch, 54, G::Grass, -0.2f, G::Bark},  {Crown::Cone, 48, G::Forest, -0.2f, G::Bark},
    {Crown::Cone, 62, G::Forest, 0.1f, G::Bark},
};

// A tree of the kind at growth g (0..1), its top leaning by sway, fallen over by fall
// (radians towards the east).
void Tree(Scene& s, const Kind& k, f32 g, f32 sway, f32 fall, u32 salt) {
    // A seedling starts at a quarter of the height. For Height 50, g = 0.5 gives h = 31.25 and r =
    // 0.625; r is 1 at a height of 50, the size the radii below are written for.
    const f32 h = k.Height * (0.25f + 0.75f * g), r = h / 50.0f;
    // Trunk, crown and fruit take their positions from P. A new part placed without it would stay
    // upright while the rest of the tree sways or falls.
    auto P = [&](f32 x, f32 y, f32 z) {
        // Leaning with the wind in the upper parts, then turned down round the foot.
        x += sway * z / h;
        // With a fall of a quarter turn the top (0, 0, h) lands at (h, 0, 0), while the foot at
        // the origin does not move.
        const f32 c = std::cos(fall), sn = std::sin(fall);
        return Vec3{x * c + z * sn, y, -x * sn + z * c};
    };
    const u32 trunk = s.AddMaterial(k.Trunk, k.Shape == Crown::Birch ? 0.1f : 0.05f);
    const u32 leaves = Foliage(s, k.Leaves, k.Bright, salt);
    // The other salt gives the dark clumps their own noise, so that they don't repeat the pattern
    // of the light ones.
    const u32 darker = Foliage(s, k.Leaves, k.Bright - 0.25f, salt + 1);
    auto trunkUp = [&](f32 top, f32 radius) {
        s.Limb(P(0, 0, 0), P(0, 0, top), radius, radius * 0.6f, trunk);
    };
    switch (k.Shape) {
        case Crown::Round:
        case Crown::Apple:
        case Crown::Birch: {
            // The trunk has to end inside the crown. For h = 50 it stops at 30, and the middle
            // ball of a round crown reaches from 21.5 to 48.5.
            trunkUp(h * 0.6f, 2.6f * r);
            const f32 cr = (k.Shape == Crown::Birch ? 11.0f : k.Shape == Crown::Apple ? 13.0f : 15.0f) * r;
            const f32 cz = h - cr;
            // Ball 0 is the large core in the middle; the other eight sit round it at three
            // heights. The highest of them ends at cz + 0.95 cr, just under h.
            for (u32 i = 0; i < 9; i++) {
                // Steps of 2.4 radians, about 137.5 degrees, keep the balls from lining up. The
                // salt turns the whole crown, so species of one shape differ.
                const f32 a = (f32)i * 2.4f + (f32)salt, d = i == 0 ? 0 : cr * 0.55f;
                const f32 z = cz + (i == 0 ? 0 : ((f32)(i % 3) - 1) * cr * 0.35f);
                s.Sphere(P(d * std::cos(a), d * std::sin(a) * 0.8f, z), cr * (i == 0 ? 0.9f : 0.6f), i % 2 ? darker : leaves);
            }
            // Growth above 0.9 means the grown tree and its fall: a species with three saplings
            // reaches only 0.75 before that.
            if (k.Shape == Crown::Apple && g > 0.9f) {
                const u32 fruit = s.AddMaterial(G::Roof, 0.3f);
                for (u32 i = 0; i < 7; i++) {
                    const f32 a = (f32)i * 2.1f;
                    s.Sphere(P(cr * 0.85f * std::cos(a), cr * 0.85f * std::sin(a), cz + ((f32)(i % 3) - 1) * 4), 1.1f, fruit);
                }
            }
            break;
        }
        case Crown::Tall:
            trunkUp(h * 0.5f, 2.2f * r);
            // Centres climb from 0.4 h to 0.9 h, shifted left and right in turn. As 12 r is 0.24
            // h, the topmost ends at 1.14 h, above the nominal height.
            for (u32 i = 0; i < 6; i++)
                s.Ellipsoid(P(((f32)(i % 2) - 0.5f) * 3 * r, 0, h * (0.4f + 0.1f * (f32)i)), {7 * r, 7 * r, 12 * r},
                            i % 2 ? darker : leaves);
            break;
        case Crown::Weeping:
            trunkUp(h * 0.55f, 2.6f * r);
            // Ten steps of 0.628 radians close the ring. The strands hang from 0.81 h down to 0.29
            // h, and the ball added afterwards covers their upper ends.
            for (u32 i = 0; i < 10; i++) {
                const f32 a = (f32)i * 0.628f;
                s.Ellipsoid(P(11 * r * std::cos(a), 9 * r * std::sin(a), h * 0.55f), {5 * r, 5 * r, 13 * r}, i % 2 ? darker : leaves);
            }
            s.Sphere(P(0, 0, h * 0.8f), 10 * r, leaves);
            break;
        case Crown::Cone:
        case Crown::Larch:
            trunkUp(h * 0.3f, 2.2f * r);
            // Tiers start 0.19 h apart but are 0.3 h high, so they overlap and hide the trunk
            // between them. Their radii shrink from 13 r to 5.2 r.
            for (u32 i = 0; i < 4; i++) {
                const f32 z = h * (0.18f + 0.19f * (f32)i), radius = (13.0f - 2.6f * (f32)i) * r;
                s.Cone(P(0, 0, z), radius, radius * 0.25f, h * 0.3f, i % 2 ? darker : leaves);
            }
            s.Cone(P(0, 0, h * 0.85f), 3 * r, 0, h * 0.17f, leaves);
            break;
        case Crown::Pine:
            trunkUp(h * 0.75f, 2.2f * r);
            // Five flat pads, 1.26 radians apart. Their undersides start at 0.74 h, just below the
            // trunk's end at 0.75 h; raising them would leave a gap.
            for (u32 i = 0; i < 5; i++) {
                const f32 a = (f32)i * 1.26f;
                s.Ellipsoid(P(5 * r * std::cos(a), 4 * r * std::sin(a), h * 0.82f + (f32)(i % 2) * 3), {7 * r, 6 * r, 4 * r},
                            i % 2 ? darker : leaves);
            }
            break;
    }
    // Its shadow at the foot: every other pixel, so that the ground shows through.
    if (fall == 0) {
        // The exact comparison works because callers pass a literal 0 for an upright tree, and the
        // first falling frame is already tilted. The shadow bypasses P, so it lies still while the
        // tree sways.
        Render::Material shadow;
        shadow.Paint = [](const Hit&, s32 sx, s32 sy) -> u8 { return (sx + sy) % 2 ? 0 : G::Forest[0]; };
        // Sunk so far that only the top 0.5 rises above the ground, which leaves a flat oval.
        s.Ellipsoid({4 * r, 3 * r, -3.5f}, {10 * r, 6 * r, 4}, s.AddMaterial(shadow));
    }
}

// Expects a scene built round the origin, where the foot is. The hot spot is moved after cropping,
// so the foot meets the tile's foot point whatever size the crop leaves.
SpriteImage Standing(Scene& s, f32 squash = 0.78f) {
    s.Squash = squash;
    SpriteImage p = Render::Cropped(s.Picture(-60, -90, 120, 110));
    p.HotX += FOOT_X;
    p.HotY += FOOT_Y;
    return p;
}

SpriteImage TreeSprite(const Kind& k, f32 g, f32 sway, f32 fall, u32 salt) {
    Scene s;
    Tree(s, k, g, sway, fall, salt);
    return Standing(s);
}

SpriteImage Rock(u32 i) {
    Scene s;
    Render::Material m;
    m.Paint = [](const Hit& h, s32 sx, s32 sy) -> u8 {
        const f32 n = Paint::Fractal(h.P.x * 2, (h.P.y + h.P.z) * 2, 4, 256, 41);
        return Shade(G::Rock, 0.05f + 0.9f * h.Light + 0.3f * (n - 0.5f), sx, sy);
    };
    const u32 rock = s.AddMaterial(m);
    // Sizes run 6, 7.5, 9, 10.5 and then repeat; rocks 0 and 4 differ only in the last argument of
    // the ellipsoid.
    const f32 size = 6 + (f32)(i % 4) * 1.5f;
    // The centre lies at 0.35 of the size, so the lower part is below ground and the rock looks
    // embedded.
    s.Ellipsoid({0, 0, size * 0.35f}, {size * 1.3f, size, size}, rock, (f32)i);
    if (i % 2) s.Ellipsoid({size, 3, size * 0.2f}, {size * 0.6f, size * 0.5f, size * 0.5f}, rock, (f32)i * 2);
    return Standing(s);
}

SpriteImage Bush(u32 i) {
    Scene s;
    const u32 a = Foliage(s, i % 2 ? G::Forest : G::Grass, i % 2 ? 0.1f : -0.2f, 50 + i);
    for (u32 k = 0; k < 5; k++) s.Sphere({((f32)k - 2) * 2.5f, (f32)(k % 2) * 2 - 1, 4 + (f32)(k % 3)}, 4.5f, a);
    // Callers pass element numbers 10 to 19, so 12, 15 and 18 bear berries: 15 in the wine colour,
    // the other two in the roof colour.
    if (i % 3 == 0) {
        const u32 berry = s.AddMaterial(i % 2 ? G::Wine : G::Roof, 0.3f);
        for (u32 k = 0; k < 5; k++) s.Sphere({((f32)k - 2) * 3, 3, 5 + (f32)(k % 2) * 3}, 0.9f, berry);
    }
    return Standing(s);
}

// A flat quarter-tile patch, its centre on the drawing position.
SpriteImage Patch(u32 kind, u32 variant) {
    SpriteImage p(20, 16, -10, -8);
    for (s32 y = 0; y < 16; y++)
        for (s32 x = 0; x < 20; x++) {
            // Offsets from the middle of the pixel grid, scaled so that an ellipse filling the
            // patch has radius 1.
            const f32 dx = ((f32)x - 9.5f) / 10, dy = ((f32)y - 7.5f) / 8;
            // The noise frays the rim, so neighbouring patches don't show as neat ovals.
            const f32 edge = dx * dx + dy * dy + 0.4f * (Paint::Random(x, y, 60 + variant) - 0.5f);
            if (edge > 0.95f) continue;
            // A second roll with its own seed, so that what a pixel shows does not depend on how
            // the rim was frayed.
            const f32 n = Paint::Random(x, y, 70 + variant * 7 + kind);
            // Colour 0 lets the ground show through.
            u8 c = 0;
            switch (kind) {
                case 0:  // flowers in the grass, of one colour a patch
                    c = n < 0.07f ? G::Flowers[variant % 2] : n > 0.85f ? Shade(G::Grass, 0.75f, x, y) : 0;
                    break;
                case 1:  // stubble
                    // Every third column is a row of straw, and the variant shifts the rows
                    // sideways; earth shows in part of the space between.
                    c = (x + variant) % 3 == 0 ? Shade(G::Straw, 0.3f + n * 0.5f, x, y) : (n < 0.3f ? Shade(G::Earth, 0.35f, x, y) : 0);
                    break;
                case 2:  // trodden ground
                    c = n < 0.7f ? Shade(G::Earth, 0.35f + 0.3f * n, x, y) : 0;
                    break;
                default:  // rubble: stones, burnt beams, ash
                    // The tests run upwards, so each takes the band left by the one before. In the
                    // stone band n stays below 0.25, and doubling it spreads the shades from 0.3
                    // to 0.8.
                    c = n < 0.25f ? Shade(G::Stone, 0.3f + n * 2, x, y)
                      : n < 0.4f ? Shade(G::Timber, 0.05f, x, y)
                      : n < 0.75f ? Shade(G::Grey, 0.2f + n * 0.3f, x, y) : 0;
                    break;
            }
            p.Plot(x, y, c);
        }
    return p;
}

// Vines on their stakes, from planted (0) to ripe (3).
SpriteImage Vine(u32 stage) {
    Scene s;
    const u32 stake = s.AddMaterial(G::Timber, 0.1f);
    const u32 leaves = Foliage(s, G::Grass, -0.1f, 80 + stage);
    const u32 grape = s.AddMaterial(G::Wine, 0.25f);
    for (s32 k = -1; k <= 1; k++) {
        const f32 x = (f32)k * 10;
        s.Limb({x, 0, 0}, {x, 0, 14}, 0.6f, 0.5f, stake);
        if (stage == 0) continue;
        // Stage 1 has three balls of radius 2.2; stage 3 has five of radius 3, the highest centred
        // at 16, above the stake's end at 14.
        for (u32 i = 0; i < 2 + stage; i++) s.Sphere({x + ((f32)(i % 2) - 0.5f) * 3, 0, 4 + (f32)i * 3}, 1.8f + 0.4f * (f32)stage, leaves);
        if (stage == 3)
            for (u32 i = 0; i < 3; i++) s.Sphere({x + ((f32)i - 1) * 2, 2, 6 + (f32)(i % 2) * 3}, 1.2f, grape);
    }
    return Standing(s);
}

// Grain: green blades, or ripe ears swaying in two frames.
SpriteImage Grain(bool ripe, u32 frame) {
    Scene s;
    const u32 stalk = s.AddMaterial(ripe ? G::Straw : G::Grass, ripe ? 0.1f : 0.0f);
    const u32 ear = s.AddMaterial(ripe ? G::Gold : G::Grass, ripe ? 0.0f : 0.2f);
    for (s32 j = -2; j <= 2; j++)
        for (s32 i = -3; i <= 3; i++) {
            // The remainder keeps its sign: row -1 shifts left by 2.5 and row 1 right, so odd rows
            // stand between the stalks of even ones.
            const f32 x = (f32)i * 5 + (f32)(j % 2) * 2.5f, y = (f32)j * 5;
            // The sine gives a stalk the same tilt in both frames; only the frame's 1.2 moves, so
            // the field sways together without looking combed.
            const f32 lean = (f32)frame * 1.2f + std::sin((f32)(i + j)) * 0.6f;
            const f32 top = ripe ? 12 : 7;
            s.Limb({x, y, 0}, {x + lean, y, top}, 0.45f, 0.35f, stalk);
            if (ripe) s.Ellipsoid({x + lean * 1.05f, y, top + 1.2f}, {0.9f, 0.9f, 1.8f}, ear);
        }
    return Standing(s);
}

SpriteImage Stump() {
    Scene s;
    const u32 bark = s.AddMaterial(G::Bark, 0.1f), wood = s.AddMaterial(G::Timber, 0.35f);
    s.Cylinder({0, 0, 0}, 3.5f, 4, bark);
    s.Cylinder({0, 0, 4}, 3.0f, 0.5f, wood);
    return Standing(s);
}

bool WriteTrees(const std::string& root) {
    X_MAPELEMENT_STRUCT table[X_MAPELEMENT_COUNT];
    SampleMapElements(table);
    u32 count = 0;
    // Sprite numbers may have gaps or repeat, so the resource is sized by the highest number named
    // plus one, not by the number of elements.
    for (const X_MAPELEMENT_STRUCT& e : table)
        for (u32 f = 0; f < e.Animation.FrameCount; f++) count = std::max<u32>(count, e.Animation.Sprite[f] + 1u);
    SpriteResourceImage sprites(count);
    auto set = [&](u32 element, u32 frame, SpriteImage picture) {
        const X_ANIMATION& a = table[element].Animation;
        // Frames the table does not give an element are dropped, so callers may offer a full
        // cycle; without the test, Sprite would be read beyond the frames in use.
        if (frame < a.FrameCount) sprites.Set(a.Sprite[frame], std::move(picture));
    };
    for (u32 e = 0; e < 10; e++) set(e, 0, Rock(e));
    for (u32 e = 10; e < 20; e++) set(e, 0, Bush(e));
    for (u32 e = 20; e < 30; e++) set(e, 0, Patch(0, e));
    for (u32 stage = 0; stage < 4; stage++) set(SampleElement::Vineyard + stage, 0, Vine(stage));
    set(SampleElement::Crop, 0, Grain(false, 0));
    for (u32 f = 0; f < 2; f++) set(SampleElement::Crop + 1, f, Grain(true, f));
    set(SampleElement::Crop + 2, 0, Patch(1, 0));
    set(SampleElement::Crop + 3, 0, Patch(2, 0));
    for (u32 e = SampleElement::FirstRubble; e < SampleElement::FirstRubble + 6; e++) set(e, 0, Patch(3, e));
    // A species: its saplings growing, the grown tree swaying, the tree falling.
    auto species = [&](const u8* firsts, u32 n, const Kind* kinds) {
        // Each entry is where a species starts and where the one before it ends, so n entries
        // describe n - 1 species and the last only closes the list. kinds needs at least n - 1
        // entries.
        for (u32 i = 0; i + 1 < n; i++) {
            const Kind& k = kinds[i % (n - 1)];
            // The last two elements of a species are the grown tree and the falling one, so it
            // needs at least two. With first 10 and end 16, saplings are 10 to 13, grown is 14 and
            // falling 15.
            const u32 first = firsts[i], end = firsts[i + 1], grown = end - 2;
            // Four saplings get growth 0.2, 0.4, 0.6 and 0.8, short of the grown tree's 1. The
            // salt stays i throughout, so the crown keeps its arrangement from sapling to fall.
            for (u32 e = first; e < grown; e++) set(e, 0, TreeSprite(k, (f32)(e - first + 1) / (f32)(grown - first + 1), 0, 0, i));
            // The top leans 0, 1.5, 0 and -1.5, which loops without a jump.
            for (u32 f = 0; f < 4; f++) set(grown, f, TreeSprite(k, 1, std::sin((f32)f * PI / 2) * 1.5f, 0, i));
            // The tilt grows by 14.4 degrees a frame, from 14.4 to 86.4, so the last picture lies
            // almost flat.
            for (u32 f = 0; f < 6; f++) set(grown + 1, f, TreeSprite(k, 1, 0, (f32)(f + 1) / 6.0f * PI * 0.48f, i));
        }
    };
    species(SampleElement::NormalSpecies, (u32)std::size(SampleElement::NormalSpecies), BROADLEAF);
    species(SampleElement::FirSpecies, (u32)std::size(SampleElement::FirSpecies), CONIFER);
    set(SampleElement::TreeStump, 0, Stump());
    // Every element that names a sprite has one.
    for (u32 e = 0; e < X_MAPELEMENT_COUNT; e++)
        for (u32 f = 0; f < table[e].Animation.FrameCount; f++)
            if (!sprites.Get(table[e].Animation.Sprite[f])) sprites.Set(table[e].Animation.Sprite[f], Patch(2, e));
    return WriteDataFile(root, "data/gfx/res/trees.rx", sprites.Bytes());
}

}  // namespace

OSTVALE_DATA_WRITER("trees", WriteTrees);
