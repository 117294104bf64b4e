// "data/gfx/res/units.rx": every unit type in its eight directions, walking, at its work
// or fight and dying; the wares a serf carries, the loads of the outdoor workers, the
// soldiers' group banners, the missiles and the thought bubbles. People wear their
// owner's colours (entries 24..31, which the game remaps per player); animals never do.
#include <cmath>
#include <string>
#include <vector>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/paint-kit.h"
#include "tools/ostvale-data/sprite-renderer.h"
#include "tools/ostvale-data/unit-sprite-plan.h"

namespace {

using Render::Scene;
using Render::Vec3;
namespace G = GamePal;
constexpr f32 PI = 3.14159265f;

// People and animals are seen from a little lower than the ground, and drawn a little
// larger than they stand, so that they read well.
constexpr f32 FIGURE_SQUASH = 0.74f;
constexpr f32 FIGURE_SCALE = 1.22f;

SpriteImage Draw(Scene& scene, s32 left = -30, s32 top = -56, u16 w = 60, u16 h = 66) {
    scene.Squash = FIGURE_SQUASH;
    scene.Zoom = FIGURE_SCALE;
    return Render::Cropped(scene.Picture(left, top, w, h));
}

// Direction 0 north, clockwise; the model is built facing east.
f32 Facing(u32 d) { return ((f32)d * 45.0f - 90.0f) * PI / 180.0f; }

// The figure's frame: built facing east with its right side to the south, tilted over its
// right side by tilt (dying), turned to its direction, placed at its foot.
struct Frame {
    f32 Angle = 0;
    f32 Tilt = 0;
    Vec3 Place(Vec3 p) const {
        const f32 c = std::cos(Tilt), s = std::sin(Tilt);
        const Vec3 tilted = {p.x, p.y * c + p.z * s, -p.y * s + p.z * c};
        return Render::Turn(tilted, Angle);
    }
};

// What rides on a walker (a ware, a load, a banner): turned to the walk's direction,
// rising and swaying with frame k of its step.
struct Ride {
    f32 Angle;
    Vec3 Offset;
    Ride(u32 d, u32 k) : Angle(Facing(d)) {
        const f32 phase = (f32)k / 8.0f * 2 * PI;
        Offset = {0, std::sin(phase) * 0.5f, std::fabs(std::cos(phase)) * 1.6f};
    }
    Vec3 Lift(Vec3 p) const { return p + Offset; }
    Vec3 Place(Vec3 p) const { return Render::Turn(Lift(p), Angle); }
};

// What a person looks like.
enum class Hat { None, Hood, Cap, Straw, Helmet, Kettle, GreatHelm, Horned, Apron };
enum class Tool { None, Axe, Hoe, Pick, Hammer, Crook, Shovel, Scythe, Sword, BattleAxe, Spear, Lance, Pike, Bow, Crossbow, Club, Bread };

struct Look {
    Hat HatKind = Hat::None;
    Tool Held = Tool::None;
    bool Shield = false;
    bool Mail = false;      // a steel coat over the tunic
    bool Apron = false;
    bool Beard = false;
    u32 Trousers = 0;       // index into the trouser ramps
    f32 Bulk = 1.0f;
};

struct Materials {
    u32 Skin, Owner, OwnerDark, Trousers, Shoes, Hair, Steel, Wood, Linen, Straw, Gold, Black;
};

Materials PersonMaterials(Scene& s, const Look& look) {
    static const G::Ramp TROUSERS[3] = {G::ClothBrown, G::ClothGreen, G::ClothBlue};
    Materials m;
    m.Skin = s.AddMaterial(G::Skin, 0.05f);
    m.Owner = s.AddMaterial(G::Owner, 0.05f, 1.1f);
    m.OwnerDark = s.AddMaterial(G::Owner, -0.25f);
    m.Trousers = s.AddMaterial(TROUSERS[look.Trousers % 3], -0.05f);
    m.Shoes = s.AddMaterial(G::Ink, 0.1f);
    m.Hair = s.AddMaterial(G::Bark, 0.1f);
    m.Steel = s.AddMaterial(G::Steel, 0.1f, 1.3f);
    m.Wood = s.AddMaterial(G::Timber, 0.05f);
    m.Linen = s.AddMaterial(G::Linen, 0.0f);
    m.Straw = s.AddMaterial(G::Straw, 0.1f);
    m.Gold = s.AddMaterial(G::Gold, 0.1f);
    m.Black = s.AddMaterial(G::Grey, -0.3f);
    return m;
}

// The pose of the limbs: swing of the legs and arms, and where the working hand is.
struct Pose {
    f32 Stride = 0;    // -1 .. 1: the right foot forward at 1
    f32 Lift = 0;      // height of the lifted foot
    f32 ArmSwing = 0;  // of the free arm
    Vec3 Hand = {4, 3, 11};  // the right hand, in the model's frame
    f32 ToolAngle = 0;  // the held tool's angle from upright, forwards positive
    f32 Bob = 0;        // the body's rise while walking, or its crouch when negative
    Tool Held = Tool::None;  // what the right hand holds now
    bool LeftSet = false;    // the left hand at HandL rather than swinging
    Vec3 HandL = {};
};

// The tool held in the right hand at h, pointing up and tipped forwards by angle.
void AddTool(Scene& s, const Frame& f, const Materials& m, Tool tool, Vec3 h, f32 angle) {
    const Vec3 up = {std::sin(angle), 0, std::cos(angle)};
    auto at = [&](f32 along) { return f.Place(h + up * along); };
    auto limb = [&](f32 a, f32 b, f32 r, u32 mat) { s.Limb(at(a), at(b), r, r, mat); };
    switch (tool) {
        case Tool::None: return;
        case Tool::Axe:
        case Tool::BattleAxe: {
            limb(-2, 10, 0.6f, m.Wood);
            const f32 blade = tool == Tool::BattleAxe ? 3.2f : 2.2f;
            const Vec3 fwd = {std::cos(angle), 0, -std::sin(angle)};
            for (f32 k = 0; k <= blade; k += 0.8f) s.Limb(at(8), f.Place(h + up * 9 + fwd * k), 1.1f, 0.7f, m.Steel);
            return;
        }
        case Tool::Hoe:
        case Tool::Shovel:
            limb(-4, 12, 0.55f, m.Wood);
            s.Limb(at(12), f.Place(h + up * 12 + Vec3{2.5f, 0, -0.5f}), 0.9f, 0.9f, m.Steel);
            return;
        case Tool::Pick:
            limb(-2, 10, 0.6f, m.Wood);
            s.Limb(f.Place(h + up * 9 + Vec3{-3, 0, -1}), f.Place(h + up * 9 + Vec3{3, 0, -1}), 0.7f, 0.5f, m.Steel);
            return;
        case Tool::Hammer:
            limb(-1, 7, 0.55f, m.Wood);
            s.Limb(f.Place(h + up * 7 + Vec3{-1.3f, 0, 0}), f.Place(h + up * 7 + Vec3{1.3f, 0, 0}), 1.2f, 1.2f, m.Steel);
            return;
        case Tool::Scythe: {
            // The snath runs down from the hand, the blade reaches out at its foot.
            limb(-16, 4, 0.5f, m.Wood);
            const Vec3 foot = h + up * -16, side = {-std::cos(angle) * 0.3f, 1, std::sin(angle) * 0.3f};
            for (f32 k = 0; k <= 7; k += 1.0f) s.Limb(f.Place(foot), f.Place(foot + side * k + up * (k * k * 0.06f)), 0.6f, 0.35f, m.Steel);
            return;
        }
        case Tool::Bread:
            s.Ellipsoid(f.Place(h + Vec3{0.6f, 0, 0.6f}), {1.6f, 1.1f, 1.0f}, m.Straw, f.Angle);
            return;
        case Tool::Crook:
            limb(-10, 10, 0.5f, m.Wood);
            s.Limb(at(10), f.Place(h + up * 11 + Vec3{1.5f, 0, -1}), 0.5f, 0.5f, m.Wood);
            return;
        case Tool::Club:
            s.Limb(at(-1), at(8), 0.7f, 1.4f, m.Wood);
            return;
        case Tool::Sword:
            limb(-1, 1, 0.7f, m.Gold);
            s.Limb(f.Place(h + up * 1 + Vec3{0, -1.5f, 0}), f.Place(h + up * 1 + Vec3{0, 1.5f, 0}), 0.5f, 0.5f, m.Gold);
            limb(1, 11, 0.6f, m.Steel);
            return;
        case Tool::Spear:
        case Tool::Lance:
        case Tool::Pike: {
            const f32 length = tool == Tool::Pike ? 30 : tool == Tool::Lance ? 24 : 20;
            limb(-8, length - 8, 0.5f, m.Wood);
            s.Limb(at(length - 8), at(length - 5), 0.9f, 0.2f, m.Steel);
            return;
        }
        case Tool::Bow:
            for (s32 i = -5; i <= 5; i++) {
                const f32 a = (f32)i / 5.0f;
                s.Sphere(f.Place(h + Vec3{1.5f * (1 - a * a), 0, 9 * a}), 0.55f, m.Wood);
            }
            return;
        case Tool::Crossbow:
            s.Limb(f.Place(h + Vec3{-3, 0, 0}), f.Place(h + Vec3{6, 0, 0}), 0.7f, 0.7f, m.Wood);
            s.Limb(f.Place(h + Vec3{5, -4, 0}), f.Place(h + Vec3{5, 4, 0}), 0.6f, 0.6f, m.Steel);
            return;
    }
}

// A person standing on the origin, facing east in the model's frame.
void Person(Scene& s, const Frame& f, const Look& look, const Pose& p, const Materials& m) {
    auto P = [&](f32 x, f32 y, f32 z) { return f.Place({x, y, z + p.Bob}); };
    auto limb = [&](Vec3 a, Vec3 b, f32 ra, f32 rb, u32 mat) { s.Limb(f.Place(a), f.Place(b), ra, rb, mat); };
    const f32 bulk = look.Bulk;
    // Legs and shoes.
    for (s32 side = -1; side <= 1; side += 2) {
        const f32 swing = p.Stride * (f32)side * 3.0f;
        const f32 lift = (swing > 0 ? p.Lift : 0);
        const Vec3 hip = {0, 1.8f * (f32)side * bulk, 8 + p.Bob}, foot = {swing, 2.0f * (f32)side, 1.0f + lift};
        limb(hip, foot + Vec3{0, 0, 1}, 1.7f * bulk, 1.3f, m.Trousers);
        s.Ellipsoid(f.Place(foot + Vec3{0.8f, 0, 0}), {1.9f, 1.2f, 1.0f}, m.Shoes, f.Angle);
    }
    // The body: tunic in the owner's colours, a coat of mail over it, an apron.
    const u32 body = look.Mail ? m.Steel : m.Owner;
    s.Limb(P(0, 0, 8.5f), P(0.3f, 0, 15.5f), 3.9f * bulk, 4.4f * bulk, body);
    if (look.Mail) s.Limb(P(0.2f, 0, 11), P(0.2f, 0, 16), 4.1f * bulk, 4.5f * bulk, m.Owner);
    if (look.Apron) s.Limb(P(1.6f, 0, 7.5f), P(1.9f, 0, 14), 3.5f, 3.6f, m.Linen);
    s.Limb(P(0, 0, 9.5f), P(0, 0, 10.2f), 4.2f * bulk, 4.2f * bulk, m.OwnerDark);  // belt
    // Arms: the left swings, the right works.
    const Vec3 shoulderL = {0.3f, -4.3f * bulk, 15.5f + p.Bob}, shoulderR = {0.3f, 4.3f * bulk, 15.5f + p.Bob};
    const Vec3 handL = p.LeftSet ? p.HandL + Vec3{0, 0, p.Bob} : Vec3{-p.ArmSwing * 3.0f + 0.5f, -5.0f * bulk, 9.0f + p.Bob};
    const u32 sleeve = body == m.Steel ? m.Steel : m.OwnerDark;
    limb(shoulderL, handL, 1.6f, 1.2f, sleeve);
    s.Sphere(f.Place(handL), 1.2f, m.Skin);
    const Vec3 handR = p.Hand + Vec3{0, 0, p.Bob};
    limb(shoulderR, handR, 1.6f, 1.2f, sleeve);
    s.Sphere(f.Place(handR), 1.2f, m.Skin);
    AddTool(s, f, m, p.Held, handR, p.ToolAngle);
    if (look.Shield) s.Ellipsoid(f.Place(handL + Vec3{1.2f, -1.4f, 2.0f}), {3.3f, 0.9f, 4.0f}, m.Owner, f.Angle);
    // Head with the face forwards, hair behind, and the hat.
    s.Sphere(P(0.6f, 0, 20.0f), 3.3f, m.Skin);
    s.Ellipsoid(P(-0.9f, 0, 21.0f), {2.8f, 3.2f, 2.9f}, m.Hair, f.Angle);
    if (look.Beard) s.Ellipsoid(P(2.6f, 0, 18.2f), {1.5f, 2.2f, 1.8f}, m.Hair, f.Angle);
    switch (look.HatKind) {
        case Hat::None: break;
        case Hat::Hood: s.Ellipsoid(P(-0.9f, 0, 20.8f), {3.1f, 3.7f, 3.8f}, m.OwnerDark, f.Angle); break;
        case Hat::Cap: s.Ellipsoid(P(0.1f, 0, 22.6f), {3.3f, 3.3f, 1.6f}, m.OwnerDark, f.Angle); break;
        case Hat::Straw:
            s.Ellipsoid(P(0.4f, 0, 22.6f), {5.2f, 5.2f, 0.8f}, m.Straw);
            s.Ellipsoid(P(0.2f, 0, 23.2f), {2.8f, 2.8f, 1.6f}, m.Straw);
            break;
        case Hat::Helmet: s.Ellipsoid(P(0.2f, 0, 22.0f), {3.6f, 3.6f, 2.4f}, m.Steel); break;
        case Hat::Kettle:
            s.Ellipsoid(P(0.3f, 0, 22.0f), {5.0f, 5.0f, 0.7f}, m.Steel);
            s.Ellipsoid(P(0.3f, 0, 22.6f), {3.2f, 3.2f, 1.9f}, m.Steel);
            break;
        case Hat::GreatHelm: s.Limb(P(0.5f, 0, 18.5f), P(0.5f, 0, 22.5f), 3.6f, 3.6f, m.Steel); break;
        case Hat::Horned:
            s.Ellipsoid(P(0.2f, 0, 22.0f), {3.5f, 3.5f, 2.3f}, m.Steel);
            s.Limb(P(0, -3.0f, 22.5f), P(0.5f, -5.4f, 25.5f), 1.0f, 0.4f, m.Linen);
            s.Limb(P(0, 3.0f, 22.5f), P(0.5f, 5.4f, 25.5f), 1.0f, 0.4f, m.Linen);
            break;
        case Hat::Apron: s.Ellipsoid(P(-0.2f, 0, 23.2f), {3.0f, 3.0f, 2.0f}, m.Linen); break;
    }
}

// A horse under the rider, facing east; legs by the walk phase.
void Horse(Scene& s, const Frame& f, f32 phase, f32 gait, bool armoured) {
    const u32 coat = s.AddMaterial(armoured ? G::Stone : G::Bark, armoured ? -0.1f : 0.15f);
    const u32 cloth = s.AddMaterial(G::Owner, 0.0f);
    const u32 hoof = s.AddMaterial(G::Ink, 0.0f);
    auto P = [&](f32 x, f32 y, f32 z) { return f.Place({x, y, z}); };
    for (s32 i = 0; i < 4; i++) {
        const f32 fx = i < 2 ? 7.0f : -7.0f, fy = (i % 2 ? 2.6f : -2.6f);
        const f32 swing = 3.0f * gait * std::sin(phase + (f32)i * PI * 0.5f);
        s.Limb(P(fx, fy, 12), P(fx + swing, fy, 1), 1.7f, 1.0f, coat);
        s.Sphere(P(fx + swing, fy, 0.8f), 1.0f, hoof);
    }
    s.Limb(P(-8, 0, 14), P(8, 0, 15), 5.0f, 5.2f, coat);
    s.Limb(P(-6, 0, 16), P(6, 0, 16.5f), 5.4f, 5.4f, cloth);  // caparison in the owner's colours
    s.Limb(P(9, 0, 16), P(13, 0, 22), 2.6f, 2.2f, coat);
    s.Limb(P(13, 0, 22), P(17, 0, 20), 2.2f, 1.6f, coat);
    s.Limb(P(-10, 0, 16), P(-13, 0, 9), 1.2f, 0.6f, s.AddMaterial(G::Ink, 0.1f));  // tail
}

// The looks of the people: citizens 0..13, soldiers 14..23.
Look PersonLook(u32 type) {
    Look l;
    l.Trousers = type;
    switch (type) {
        case 0: l.HatKind = Hat::Hood; break;                                          // serf
        case 1: l.HatKind = Hat::Cap, l.Held = Tool::Axe; break;                       // woodcutter
        case 2: l.HatKind = Hat::Cap, l.Held = Tool::Pick, l.Beard = true; break;      // miner
        case 3: l.HatKind = Hat::Straw, l.Held = Tool::Crook; break;                   // herdsman
        case 4: l.HatKind = Hat::Straw, l.Held = Tool::Hoe; break;                     // farmer
        case 5: l.Apron = true, l.Held = Tool::Hammer; break;                          // craftsman
        case 6: l.Apron = true, l.HatKind = Hat::Apron, l.Bulk = 1.15f; break;         // baker
        case 7: l.Apron = true, l.HatKind = Hat::Cap; break;                           // tanner
        case 8: l.HatKind = Hat::Hood, l.Beard = true; break;                          // townsman
        case 9: l.HatKind = Hat::Cap, l.Held = Tool::Hammer, l.Apron = true; break;    // builder
        case 10: l.HatKind = Hat::Cap, l.Held = Tool::Pick; break;                     // stonemason
        case 11: l.Apron = true, l.Held = Tool::Hammer, l.Beard = true, l.Bulk = 1.1f; break;  // smith
        case 12: l.HatKind = Hat::Apron, l.Apron = true; break;                        // miller
        case 13: l.HatKind = Hat::None, l.Held = Tool::Club; break;                    // recruit
        case 14: l.HatKind = Hat::Kettle, l.Held = Tool::Spear; break;                 // militia
        case 15: l.HatKind = Hat::Helmet, l.Held = Tool::BattleAxe, l.Shield = true; break;
        case 16: l.HatKind = Hat::Helmet, l.Held = Tool::Sword, l.Shield = true, l.Mail = true; break;
        case 17: l.HatKind = Hat::Hood, l.Held = Tool::Bow; break;
        case 18: l.HatKind = Hat::Kettle, l.Held = Tool::Crossbow; break;
        case 19: l.HatKind = Hat::Helmet, l.Held = Tool::Lance, l.Shield = true; break;
        case 20: l.HatKind = Hat::Kettle, l.Held = Tool::Pike, l.Mail = true; break;
        case 21: l.HatKind = Hat::Helmet, l.Held = Tool::Lance; break;                 // horseman
        case 22: l.HatKind = Hat::GreatHelm, l.Held = Tool::Sword, l.Shield = true, l.Mail = true; break;  // knight
        case 23: l.HatKind = Hat::Horned, l.Held = Tool::BattleAxe, l.Beard = true, l.Bulk = 1.15f; break;
        default: break;
    }
    return l;
}

bool Mounted(u32 type) { return type == 21 || type == 22; }

// What a unit is drawn doing: the rows of its description show these.
enum class Motion { Walk, Run, Main, Work, SecondPhase, Eating, Dying };

u32 SoldierClass(u32 type) {
    switch (type) {
        case 19: case 20: return 1;  // polearm
        case 17: case 18: return 2;  // ranged
        case 21: case 22: return 3;  // mounted
        default: return 0;           // melee
    }
}

// A stroke from over the shoulder down to the ground before the feet (pick, hammer).
void Strike(Pose& p, f32 a, f32 low) {
    p.Hand = {3.0f + a * 2.0f, 4.0f, 19.0f - a * (9.0f - low)};
    p.ToolAngle = -0.9f + a * 2.9f;
    p.Bob = -a * 1.2f;
}

// The pose of frame k (0..7) of a person's motion; a runs 0 .. 1 .. 0 over the cycle.
void ActionPose(u32 type, const Look& look, Motion motion, u32 k, Pose& p) {
    const f32 phase = (f32)k / 8.0f * 2 * PI;
    const f32 a = 0.5f - 0.5f * std::cos(phase);
    const bool soldier = type >= 14;
    p.Stride = 0.25f;
    if (motion == Motion::Eating) {
        // A loaf to the mouth, then the other hand's turn.
        p.Held = Tool::Bread;
        p.Hand = {3.5f - a * 0.5f, 3.0f - a * 1.8f, 11.0f + a * 8.0f};
        p.LeftSet = true, p.HandL = {2.0f + (1 - a) * 1.5f, -4.8f, 10.5f + (1 - a) * 4.0f};
        p.Stride = 0;
        return;
    }
    if (soldier) {
        const u32 cls = SoldierClass(type);
        if (motion == Motion::Work) {
            // On guard: weapon up, the weight rocking from foot to foot.
            p.Stride = std::sin(phase) * 0.4f;
            p.Hand = {4.0f, 4.5f, 14.0f + std::sin(phase) * 1.0f};
            p.ToolAngle = cls == 2 ? 0 : 0.2f + a * 0.3f;
            p.LeftSet = true, p.HandL = {3.5f, -4.2f, 13.0f};
            return;
        }
        if (motion == Motion::SecondPhase) {
            // The weapon raised high and shaken: a cheer.
            p.Hand = {1.5f, 4.2f, 23.0f + a * 2.0f};
            p.ToolAngle = -0.2f + a * 0.5f;
            p.Bob = a * 0.8f;
            return;
        }
        switch (cls) {
            case 1:  // polearm: a thrust along the lowered shaft
            case 3:
                if (look.Held == Tool::Sword) break;
                p.Hand = {1.0f + a * 5.0f, 3.5f, 13.0f};
                p.ToolAngle = 1.45f;
                p.LeftSet = true, p.HandL = {p.Hand.x + 3.0f, -0.5f, 13.2f};
                p.Stride = 0.2f + a * 0.6f;
                return;
            case 2:  // ranged: the string drawn back to the cheek, loosed
                p.Hand = {5.0f - a * 3.0f, 3.0f, 14};
                p.LeftSet = true, p.HandL = {6.5f, -1.0f, 14.5f};
                return;
            default: break;
        }
        if (look.Held == Tool::Spear) {  // the militia's spear thrust at the chest
            p.Hand = {1.0f + a * 5.0f, 4.0f, 14.0f};
            p.ToolAngle = 1.3f;
            p.Stride = 0.2f + a * 0.6f;
            return;
        }
        // A swing from over the head down across the body.
        p.Hand = {3.0f + a * 2.5f, 4.5f - a * 3.0f, 20.0f - a * 8.0f};
        p.ToolAngle = -0.8f + a * 2.6f;
        p.Stride = 0.2f + a * 0.5f;
        return;
    }
    switch (motion) {
        case Motion::Work:
            if (type == 4) {
                // Sowing: the hand flung wide from the bag at the hip.
                p.Held = Tool::None;
                p.Hand = {3.0f + a * 2.0f, 2.0f + a * 5.0f, 11.0f + a * 4.0f};
                p.LeftSet = true, p.HandL = {0.5f, -4.0f, 9.5f};
                p.Stride = std::sin(phase * 0.5f) * 0.5f;
                return;
            }
            // Digging: the shovel pushed into the ground and the earth thrown up.
            p.Held = Tool::Shovel;
            p.Hand = {3.0f + a * 1.5f, 3.5f, 12.0f - a * 3.0f};
            p.ToolAngle = 2.5f - a * 0.6f;
            p.LeftSet = true, p.HandL = {5.0f + a * 2.0f, -1.0f, 9.0f - a * 2.0f};
            p.Bob = -a * 1.5f;
            return;
        case Motion::SecondPhase:
            if (type == 4) {
                // Picking grapes: both hands up in the vine, in turn.
                p.Held = Tool::None;
                p.Hand = {4.0f, 3.0f, 16.0f + a * 3.0f};
                p.LeftSet = true, p.HandL = {4.0f, -3.0f, 19.0f - a * 3.0f};
                return;
            }
            // Kneeling and tapping the stones of a road into place.
            p.Held = Tool::Hammer;
            p.Hand = {5.5f, 3.0f, 6.0f + a * 4.0f};
            p.ToolAngle = 1.9f - a * 1.2f;
            p.LeftSet = true, p.HandL = {5.5f, -2.0f, 4.5f};
            p.Bob = -3.0f;
            p.Stride = 0.6f;
            return;
        default: break;
    }
    // The trade's own stroke.
    switch (type) {
        case 1:  // the woodcutter's chop at the trunk
            p.Hand = {1.0f + a * 4.0f, 5.0f - a * 4.0f, 14.0f - a * 2.0f};
            p.ToolAngle = -0.4f + a * 2.0f;
            p.LeftSet = true, p.HandL = {p.Hand.x - 0.5f, p.Hand.y - 2.0f, p.Hand.z - 1.0f};
            p.Stride = 0.4f;
            return;
        case 4:  // the farmer's scythe swept low from right to left
            p.Held = Tool::Scythe;
            p.Hand = {3.0f, 5.0f - a * 8.0f, 12.0f};
            p.ToolAngle = 2.6f;
            p.LeftSet = true, p.HandL = {4.0f, -3.0f + (1 - a) * 3.0f, 10.0f};
            p.Bob = -1.0f;
            p.Stride = 0.5f;
            return;
        case 2:
        case 10:  // the miner's and the stone worker's pick
            Strike(p, a, 0);
            p.LeftSet = true, p.HandL = p.Hand + Vec3{-0.5f, -3.0f, -1.0f};
            return;
        case 3:  // the herdsman's crook waved over the flock
            p.Hand = {3.0f + a * 2.0f, 4.0f, 14.0f + a * 4.0f};
            p.ToolAngle = -0.3f + a * 0.9f;
            return;
        case 5:
        case 9:
        case 11:
        case 13:  // a hammer or club brought down on the work
            Strike(p, a, 3);
            return;
        default:
            // Kneading, scraping, lifting: both hands pushed forward and back.
            p.Hand = {3.0f + a * 3.0f, 3.0f, 10.0f + a * 2.0f};
            p.LeftSet = true, p.HandL = {3.0f + a * 3.0f, -3.0f, 10.0f + a * 2.0f};
            p.Bob = -a * 1.0f;
            return;
    }
}

// Frame k of a person's motion.
SpriteImage PersonSprite(u32 type, u32 d, Motion motion, u32 k) {
    Scene s;
    const Look look = PersonLook(type);
    const Materials m = PersonMaterials(s, look);
    Frame f;
    f.Angle = Facing(d);
    Pose p;
    p.Held = look.Held;
    const bool ranged = look.Held == Tool::Bow || look.Held == Tool::Crossbow;
    p.ToolAngle = ranged ? 0 : 0.35f;
    if (look.Held == Tool::Spear || look.Held == Tool::Lance || look.Held == Tool::Pike) p.ToolAngle = 0.15f;
    const f32 phase = (f32)k / 8.0f * 2 * PI;
    if (motion == Motion::Walk || motion == Motion::Run) {
        // A run takes longer strides, lifts the feet higher and holds the weapon forward.
        const f32 gait = motion == Motion::Run ? 1.6f : 1.0f;
        p.Stride = std::sin(phase) * gait;
        p.Lift = std::max(0.0f, std::cos(phase)) * 1.2f * gait * gait;
        p.ArmSwing = -p.Stride * 0.8f;
        p.Bob = std::fabs(std::cos(phase)) * 0.6f * gait * gait;
        p.Hand = {1.5f + p.Stride * 1.5f, 5.2f, 9.0f};
        if (motion == Motion::Run) p.Hand = {4.0f, 4.5f, 13.0f + std::sin(phase) * 0.8f}, p.ToolAngle += 0.5f;
        if (ranged) p.Hand = {4, 4.0f, 12};
    } else if (motion == Motion::Dying) {
        // Falling over the right side, then lying.
        f.Tilt = (f32)(k + 1) / 4.0f * 1.45f;
        p.Hand = {2, 5, 10};
        p.ToolAngle = 1.2f;
    } else {
        ActionPose(type, look, motion, k, p);
    }
    if (Mounted(type)) {
        // The horse walks on the walk, paws the ground in a fight, stands otherwise.
        const f32 legs = motion == Motion::Walk || motion == Motion::Run ? phase : motion == Motion::Main ? std::sin(phase) * 0.8f : 0;
        // Horse and rider go down together.
        if (motion == Motion::Dying) f.Tilt = (f32)(k + 1) / 4.0f * 1.4f;
        Horse(s, f, legs, motion == Motion::Run ? 1.7f : 1.0f, type == 22);
        // The rider sits higher, legs astride.
        Pose r = p;
        r.Stride = 0;
        r.Bob = 12;
        Person(s, f, look, r, m);
        return Draw(s, -34, -66, 68, 76);
    }
    Person(s, f, look, p, m);
    return Draw(s);
}

// Animals, facing east in the model's frame.
SpriteImage AnimalSprite(u32 type, u32 d, Motion motion, u32 k) {
    Scene s;
    Frame f;
    f.Angle = Facing(d);
    f32 phase = 0, head = 0, gait = 1;
    const f32 cycle = (f32)k / 8.0f * 2 * PI, a = 0.5f - 0.5f * std::cos(cycle);
    switch (motion) {
        case Motion::Walk: phase = cycle; break;
        case Motion::Run: phase = cycle, gait = 1.7f; break;
        case Motion::Main: head = a, phase = a * 0.8f; break;                         // grazing
        case Motion::Work: head = -0.35f * a, phase = std::sin(cycle) * 0.4f; break;  // looking up and about
        case Motion::SecondPhase: phase = cycle * 0.5f, head = 0.25f; break;          // ambling on the spot
        case Motion::Eating: head = 0.8f + 0.15f * std::sin(cycle * 2), phase = std::sin(cycle) * 0.5f; break;  // chewing
        case Motion::Dying: f.Tilt = (f32)(k + 1) / 4.0f * 1.5f; break;
    }
    auto P = [&](f32 x, f32 y, f32 z) { return f.Place({x, y, z}); };
    auto legs = [&](u32 coat, f32 length, f32 span, f32 half, f32 r) {
        for (s32 i = 0; i < 4; i++) {
            const f32 fx = i < 2 ? span : -span, fy = i % 2 ? half : -half;
            const f32 swing = 2.0f * gait * std::sin(phase + (f32)i * PI * 0.5f) * length / 8;
            s.Limb(P(fx, fy, length), P(fx + swing, fy, 0.6f), r, r * 0.7f, coat);
        }
    };
    switch (type) {
        case 24:  // deer
        case 31: {  // ibex
            const u32 coat = s.AddMaterial(type == 24 ? G::Timber : G::Rock, type == 24 ? 0.25f : 0.1f);
            const u32 horn = s.AddMaterial(G::Bark, 0.3f);
            legs(coat, 9, 5, 1.6f, 0.9f);
            s.Limb(P(-5, 0, 11), P(5, 0, 12), 3.2f, 3.4f, coat);
            s.Limb(P(6, 0, 13), P(8.5f - head * 2, 0, 18 - head * 10), 1.6f, 1.3f, coat);
            s.Sphere(P(9.5f - head * 2, 0, 19 - head * 11), 1.8f, coat);
            const f32 hz = 20.5f - head * 11;
            if (type == 24) {
                s.Limb(P(9, -1, hz), P(7, -3.5f, hz + 5), 0.5f, 0.4f, horn);
                s.Limb(P(9, 1, hz), P(7, 3.5f, hz + 5), 0.5f, 0.4f, horn);
            } else {
                s.Limb(P(9, -0.8f, hz), P(5, -1.2f, hz + 3), 0.8f, 0.5f, horn);
                s.Limb(P(9, 0.8f, hz), P(5, 1.2f, hz + 3), 0.8f, 0.5f, horn);
            }
            break;
        }
        case 25:    // hare
        case 32: {  // marmot
            const u32 coat = s.AddMaterial(type == 25 ? G::Sand : G::ClothBrown, type == 25 ? -0.2f : 0.2f);
            const f32 hop = std::max(0.0f, std::sin(phase)) * 2.5f * gait;
            s.Ellipsoid(P(0, 0, 3 + hop), {3.5f, 2.2f, 2.4f}, coat, f.Angle);
            s.Sphere(P(3.2f, 0, 5 + hop - head * 3), 1.7f, coat);
            if (type == 25) {
                s.Limb(P(2.6f, -0.7f, 6 + hop), P(1.6f, -0.9f, 10 + hop), 0.6f, 0.5f, coat);
                s.Limb(P(2.6f, 0.7f, 6 + hop), P(1.6f, 0.9f, 10 + hop), 0.6f, 0.5f, coat);
            }
            break;
        }
        case 26:  // boar
        case 27: {  // fox
            const u32 coat = s.AddMaterial(type == 26 ? G::Bark : G::Roof, type == 26 ? 0.0f : 0.35f);
            legs(coat, 4.5f, 4, 1.6f, 0.9f);
            s.Limb(P(-5, 0, 6.5f), P(4, 0, 7), type == 26 ? 3.8f : 2.4f, type == 26 ? 3.4f : 2.2f, coat);
            s.Limb(P(5, 0, 7 - head * 3), P(8.5f, 0, 6 - head * 4), type == 26 ? 2.4f : 1.6f, 1.0f, coat);
            if (type == 27) s.Limb(P(-6, 0, 6), P(-11, 0, 4), 1.3f, 1.6f, coat);
            break;
        }
        case 28:  // pheasant
        case 29:  // duck
        case 30: {  // swan
            const G::Ramp ramp = type == 28 ? G::Roof : type == 29 ? G::ClothBrown : G::Linen;
            const u32 feathers = s.AddMaterial(ramp, type == 30 ? 0.25f : 0.1f);
            const u32 beak = s.AddMaterial(type == 30 ? G::Fire : G::Gold, 0.1f);
            // The swimmers rock on their paddling and leave a ripple behind them.
            const f32 rock = type == 28 ? 0 : 0.35f * std::sin(phase * 2 + cycle);
            const f32 z = (type == 28 ? 3.5f : 1.5f) + rock;
            if (type == 28) {
                s.Limb(P(0, 0.5f, 3.5f), P(0.5f + std::sin(phase), 0.5f, 0.3f), 0.4f, 0.3f, beak);
                s.Limb(P(0, -0.5f, 3.5f), P(0.5f - std::sin(phase), -0.5f, 0.3f), 0.4f, 0.3f, beak);
            } else {
                const u32 water = s.AddMaterial(G::Water, 0.3f);
                const f32 spread = (f32)(k % 4) / 4.0f;
                s.Ellipsoid(P(-2.5f - spread * 3, 0, 0.2f), {2.5f + spread * 3, 2.0f + spread * 2.5f, 0.15f}, water, f.Angle);
                const f32 tail = std::sin(phase) * 0.8f;
                s.Limb(P(-3, 0, z + 2), P(-5.5f, tail, z + 3.8f - rock), 0.8f, 0.4f, feathers);
            }
            s.Ellipsoid(P(0, 0, z + 1.5f), {3.5f, 2.0f, 2.0f}, feathers, f.Angle);
            const f32 neck = (type == 30 ? 6.0f : 2.5f) + (motion == Motion::Walk ? std::cos(phase) * 0.5f : 0);
            s.Limb(P(2.5f, 0, z + 2), P(3.0f + head, 0, z + 2 + neck - head * neck), 0.9f, 0.8f, feathers);
            s.Sphere(P(3.2f + head, 0, z + 3 + neck - head * neck), 1.2f, feathers);
            s.Limb(P(4.0f + head, 0, z + 3 + neck - head * neck), P(5.5f + head, 0, z + 2.6f + neck - head * neck), 0.5f,
                   0.3f, beak);
            s.Limb(P(-3, 0, z + 2), P(-6, 0, z + 3.5f), 1.0f, 0.6f, feathers);
            break;
        }
        case 33:    // sheep
        case 34: {  // cow
            const bool cow = type == 34;
            const u32 coat = s.AddMaterial(cow ? G::Plaster : G::Linen, cow ? 0.0f : 0.2f);
            const u32 patch = s.AddMaterial(G::Bark, 0.0f);
            const u32 face = s.AddMaterial(cow ? G::Timber : G::Ink, 0.2f);
            legs(cow ? patch : face, cow ? 8.0f : 5.0f, cow ? 6.0f : 4.0f, cow ? 2.4f : 1.8f, cow ? 1.3f : 0.8f);
            const f32 z = cow ? 11.5f : 7.5f;
            s.Limb(P(cow ? -7.0f : -4.5f, 0, z), P(cow ? 6.0f : 4.0f, 0, z + 0.5f), cow ? 5.0f : 3.8f, cow ? 5.0f : 3.8f,
                   coat);
            if (cow) s.Sphere(P(-2, -3.5f, z + 1.5f), 2.5f, patch);
            s.Limb(P(cow ? 7.0f : 5.0f, 0, z + 1 - head * 4), P(cow ? 10.0f : 7.0f, 0, z - head * 7), cow ? 2.6f : 1.8f,
                   cow ? 2.2f : 1.3f, face);
            if (cow) {
                s.Limb(P(8, -1.8f, z + 2 - head * 5), P(8.5f, -3.5f, z + 3.5f - head * 5), 0.5f, 0.3f, coat);
                s.Limb(P(8, 1.8f, z + 2 - head * 5), P(8.5f, 3.5f, z + 3.5f - head * 5), 0.5f, 0.3f, coat);
            }
            break;
        }
        default: break;
    }
    return Draw(s, -30, -44, 60, 54);
}

// The wares, drawn small enough to ride over a serf's head, lit from the south-west.
SpriteImage WareSprite(u32 ware, u32 d, u32 k) {
    Scene s;
    const Ride ride(d, k);
    auto W = [&](Vec3 p) { return ride.Place(p); };
    const f32 angle = ride.Angle;
    const u32 wood = s.AddMaterial(G::Timber, 0.1f), bark = s.AddMaterial(G::Bark, 0.1f);
    const u32 stone = s.AddMaterial(G::Stone, 0.1f), steel = s.AddMaterial(G::Steel, 0.15f, 1.3f);
    const u32 gold = s.AddMaterial(G::Gold, 0.1f), sack = s.AddMaterial(G::Linen, -0.05f);
    const u32 bread = s.AddMaterial(G::Straw, -0.15f), meat = s.AddMaterial(G::Roof, 0.2f);
    const u32 leather = s.AddMaterial(G::ClothBrown, 0.15f), wine = s.AddMaterial(G::Wine, 0.2f);
    const u32 owner = s.AddMaterial(G::Owner, 0.0f), coal = s.AddMaterial(G::Grey, -0.35f);
    const u32 ore = s.AddMaterial(G::Rock, 0.0f), pink = s.AddMaterial(G::Skin, 0.25f);
    switch (ware) {
        case 0: s.Limb(W({-5, 0, 2}), W({5, 0, 2}), 2.0f, 2.0f, bark); break;  // log
        case 1: s.Ellipsoid(W({0, 0, 2}), {3.4f, 2.8f, 2.4f}, stone, angle); break;
        case 2:  // boards
            s.Box(ride.Lift({-6, -1.6f, 0}), ride.Lift({6, 1.6f, 1.2f}), wood, angle);
            s.Box(ride.Lift({-6, -1.6f, 1.3f}), ride.Lift({6, 1.6f, 2.5f}), wood, angle);
            break;
        case 3: s.Ellipsoid(W({0, 0, 2}), {3, 2.6f, 2.2f}, ore, angle), s.Sphere(W({1, 1, 3}), 1.1f, meat); break;  // iron ore
        case 4: s.Ellipsoid(W({0, 0, 2}), {3, 2.6f, 2.2f}, ore, angle), s.Sphere(W({1, 1, 3}), 1.1f, gold); break;  // gold ore
        case 5: s.Sphere(W({-1, 0, 1.8f}), 1.9f, coal), s.Sphere(W({1.4f, 0.5f, 1.6f}), 1.7f, coal); break;
        case 6: s.Box(ride.Lift({-3.5f, -1.3f, 0}), ride.Lift({3.5f, 1.3f, 1.8f}), steel, angle); break;  // iron bar
        case 7: s.Cylinder(W({0, 0, 0}), 2.4f, 1.5f, gold), s.Cylinder(W({0.8f, 0.6f, 1.5f}), 2.0f, 1.0f, gold); break;
        case 8: s.Cone(W({0, 0, 0}), 2.0f, 1.2f, 4.0f, wine), s.Cylinder(W({0, 0, 4}), 0.7f, 1.2f, wood); break;  // wine
        case 9:  // grain sack
        case 11: s.Ellipsoid(W({0, 0, 2.8f}), {2.6f, 2.4f, 3.0f}, sack, angle), s.Sphere(W({0, 0, 5.6f}), 0.9f, sack); break;
        case 10: s.Ellipsoid(W({0, 0, 1.6f}), {3.6f, 2.4f, 1.8f}, bread, angle); break;
        case 12: s.Box(ride.Lift({-3.5f, -2.5f, 0}), ride.Lift({3.5f, 2.5f, 0.8f}), leather, angle); break;
        case 13: s.Limb(W({-3.5f, 0, 1.5f}), W({3.5f, 0, 1.5f}), 1.4f, 1.4f, meat); break;  // sausage
        case 14: s.Ellipsoid(W({0, 0, 2.5f}), {3.8f, 2.4f, 2.5f}, pink, angle), s.Sphere(W({3.5f, 0, 3}), 1.5f, pink); break;  // pig
        case 15: s.Box(ride.Lift({-3.5f, -2.5f, 0}), ride.Lift({3.5f, 2.5f, 0.6f}), bark, angle); break;  // hide
        case 16: s.Ellipsoid(W({0, 0, 3}), {0.8f, 3.0f, 3.4f}, wood, angle), s.Sphere(W({0.4f, 0, 3}), 0.9f, steel); break;
        case 17: s.Ellipsoid(W({0, 0, 3}), {0.8f, 3.0f, 3.4f}, steel, angle), s.Sphere(W({0.3f, 0, 3}), 1.5f, owner); break;
        case 18: s.Limb(W({0, 0, 1}), W({0, 0, 5}), 2.6f, 2.9f, leather); break;  // leather armour
        case 19: s.Limb(W({0, 0, 1}), W({0, 0, 5}), 2.6f, 2.9f, steel); break;     // mail
        case 20: s.Limb(W({-4, 0, 1}), W({4, 0, 1}), 0.5f, 0.5f, wood), s.Sphere(W({4, 0, 2}), 1.5f, steel); break;  // axe
        case 21: s.Limb(W({-5, 0, 1}), W({4, 0, 1}), 0.6f, 0.6f, steel), s.Limb(W({-5, -1.5f, 1}), W({-5, 1.5f, 1}), 0.5f, 0.5f, gold); break;
        case 22:  // lance
        case 23:  // pike
            s.Limb(W({-7, 0, 1}), W({7, 0, 1}), 0.5f, 0.5f, wood), s.Limb(W({7, 0, 1}), W({9, 0, 1}), 0.8f, 0.2f, steel);
            break;
        case 24:  // bow
            for (s32 i = -4; i <= 4; i++) s.Sphere(W({(f32)i * 1.2f, 1.5f * (1 - (f32)(i * i) / 16.0f), 1}), 0.5f, wood);
            break;
        case 25: s.Limb(W({-3, 0, 1}), W({4, 0, 1}), 0.7f, 0.7f, wood), s.Limb(W({3, -3, 1}), W({3, 3, 1}), 0.5f, 0.5f, steel); break;
        case 26: s.Limb(W({-3, -2, 1}), W({3, 2, 1}), 0.9f, 0.9f, leather), s.Sphere(W({0, 0, 1.5f}), 1.0f, steel); break;  // horse (its saddle)
        default: break;
    }
    return Draw(s, -12, -12, 24, 20);
}

// What an outdoor worker carries home or out: logs, a sapling, a sheaf, grapes, stone, a basket.
SpriteImage LoadSprite(u32 load, u32 d, u32 k) {
    Scene s;
    const Ride ride(d, k);
    auto P = [&](f32 x, f32 y, f32 z) { return ride.Place({x, y, z}); };
    const u32 bark = s.AddMaterial(G::Bark, 0.15f), straw = s.AddMaterial(G::Straw, 0.1f);
    const u32 stone = s.AddMaterial(G::Stone, 0.1f), grape = s.AddMaterial(G::Wine, 0.25f);
    const u32 basket = s.AddMaterial(G::Thatch, 0.0f), leaf = s.AddMaterial(G::Forest, 0.2f);
    // On the shoulder at the height of the head, the anchor 10 pixels above the foot.
    switch (load) {
        case UnitSprites::LOG:
            s.Limb(P(-6, 2.5f, 10), P(6, 2.5f, 10), 1.6f, 1.6f, bark);
            s.Limb(P(-5, 2.5f, 12.3f), P(5.5f, 2.5f, 12.3f), 1.3f, 1.3f, bark);
            break;
        case UnitSprites::SAPLING:
            s.Limb(P(1, 3.5f, 4), P(1.5f, 3.5f, 13), 0.4f, 0.3f, bark);
            s.Ellipsoid(P(1.5f, 3.5f, 13), {1.8f, 1.8f, 2.4f}, leaf, ride.Angle);
            s.Sphere(P(1, 3.5f, 4), 1.4f, s.AddMaterial(G::Earth, 0.1f));
            break;
        case UnitSprites::SHEAF: s.Limb(P(-1, 2.5f, 6), P(2, 3, 15), 2.2f, 1.2f, straw); break;
        case UnitSprites::STONE: s.Ellipsoid(P(0, 2.5f, 10), {2.8f, 2.4f, 2.2f}, stone, ride.Angle); break;
        case UnitSprites::GRAPES:
            s.Cylinder(P(-1, 3, 7), 2.4f, 3.0f, basket);
            s.Sphere(P(-1.6f, 2.5f, 10.2f), 1.5f, grape);
            s.Sphere(P(-0.4f, 3.5f, 10.4f), 1.4f, grape);
            break;
        default:
            s.Cylinder(P(-1, 3, 7), 2.4f, 3.0f, basket);
            s.Sphere(P(-1, 3, 10.0f), 1.6f, straw);
            break;
    }
    return Draw(s, -14, -30, 28, 26);
}

// A soldier group's banner on its pole, in the owner's colours, facing the walk and
// waving with its step.
SpriteImage BannerSprite(u32 type, u32 d, u32 k) {
    Scene s;
    const Ride ride(d, k);
    auto P = [&](f32 x, f32 y, f32 z) { return ride.Place({x, y, z}); };
    const f32 phase = (f32)k / 8.0f * 2 * PI;
    const u32 pole = s.AddMaterial(G::Timber, 0.1f), cloth = s.AddMaterial(G::Owner, 0.1f, 1.2f);
    const u32 gold = s.AddMaterial(G::Gold, 0.15f), mark = s.AddMaterial(G::Owner, -0.45f);
    s.Limb(P(-2, -3, -12), P(-2, -3, 12), 0.5f, 0.5f, pole);
    s.Sphere(P(-2, -3, 12.6f), 0.9f, gold);
    // The cloth hangs from a cross bar, the soldier class marked on it; a wave runs along it.
    s.Limb(P(-2, -3, 10.5f), P(-2, -10, 10.5f), 0.35f, 0.35f, pole);
    auto wave = [&](f32 y, f32 z) { return -2 - 1.4f * std::sin(phase + (-3 - y) * 0.8f) * (-3 - y) / 7 - (10 - z) * 0.1f; };
    for (f32 z = 3; z <= 10; z += 0.9f)
        for (f32 y = -3.4f; y > -9.8f; y -= 1.6f)
            s.Limb(P(wave(y, z), y, z), P(wave(y - 1.6f, z), y - 1.6f, z - 0.05f), 0.55f, 0.55f, cloth);
    s.Sphere(P(wave(-6.5f, 6.8f) + 0.4f, -6.5f, 6.8f), 1.2f + 0.1f * (f32)(type - 14), mark);
    return Draw(s, -16, -32, 32, 42);
}

SpriteImage MissileSprite(u32 kind, u32 d) {
    Scene s;
    const u32 wood = s.AddMaterial(G::Timber, 0.25f), steel = s.AddMaterial(G::Steel, 0.2f);
    const u32 feather = s.AddMaterial(G::Linen, 0.1f), stone = s.AddMaterial(G::Rock, 0.15f);
    if (kind == 0) {
        s.Sphere({0, 0, 0}, 2.6f, stone);
    } else {
        const f32 length = kind == 1 ? 7.0f : 5.0f;
        const Vec3 along = Render::Turn({1, 0, 0}, Facing(d));
        s.Limb(along * -length, along * length, 0.45f, 0.45f, wood);
        s.Limb(along * length, along * (length + 2), 0.8f, 0.2f, steel);
        s.Limb(along * -length, along * (-length + 2), 0.9f, 0.9f, feather);
    }
    return Draw(s, -14, -14, 28, 28);
}

// A thought bubble, gently rising and falling, round what the unit has in mind.
SpriteImage ThoughtSprite(u32 mind, u32 frame) {
    SpriteImage b(22, 24, -11, -22);
    const f32 bob = std::sin((f32)frame / 8.0f * 2 * PI) * 1.2f;
    auto disc = [&](f32 cx, f32 cy, f32 r, bool rim) {
        for (s32 y = 0; y < b.Height; y++)
            for (s32 x = 0; x < b.Width; x++) {
                const f32 dx = (f32)x + 0.5f - cx, dy = (f32)y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
                if (d > r) continue;
                if (rim && d > r - 1.2f) b.Plot(x, y, G::Ink[1]);
                else b.Plot(x, y, G::Parchment[(u32)std::clamp(7.0f - (dx + dy + r) / r * 2.2f, 3.0f, 7.0f)]);
            }
    };
    disc(11, 9 + bob, 9, true);
    disc(7, 20 + bob * 0.5f, 2.2f, true);
    disc(4, 23, 1.2f, true);
    auto dot = [&](s32 x, s32 y, u8 c) { b.Plot(x, y + (s32)std::lround(bob), c); };
    const u8 ink = G::Ink[0];
    switch (mind) {
        case 0:  // hungry: a loaf
        case 5:
            for (s32 y = 7; y <= 11; y++)
                for (s32 x = 6; x <= 16; x++)
                    if ((x - 11) * (x - 11) / 25.0f + (y - 9) * (y - 9) / 5.0f <= 1) dot(x, y, G::Straw[y < 9 ? 4 : 2]);
            if (mind == 5) dot(17, 5, ink), dot(17, 6, ink), dot(17, 8, ink);
            break;
        case 1:  // going home: a house
            for (s32 y = 9; y <= 13; y++)
                for (s32 x = 7; x <= 15; x++) dot(x, y, G::Plaster[5]);
            for (s32 r = 0; r < 5; r++)
                for (s32 x = 6 + r; x <= 16 - r; x++) dot(x, 8 - r, G::Roof[5]);
            dot(11, 12, G::Timber[2]), dot(11, 13, G::Timber[2]);
            break;
        case 2:  // going to build: a hammer
            for (s32 i = 0; i < 8; i++) dot(7 + i, 13 - i, G::Timber[3]);
            for (s32 y = 4; y <= 7; y++)
                for (s32 x = 12; x <= 16; x++) dot(x, y, G::Steel[5]);
            break;
        case 3:  // waiting for the road's stones
            for (s32 y = 6; y <= 12; y++)
                for (s32 x = 6; x <= 16; x++)
                    if ((x + y) % 3 == 0) dot(x, y, G::Stone[4]);
            break;
        case 4:  // waiting for the vineyard's wood: grapes
            for (s32 i = 0; i < 6; i++) {
                static const s32 at[6][2] = {{9, 6}, {13, 6}, {11, 8}, {9, 10}, {13, 10}, {11, 12}};
                for (s32 y = -1; y <= 1; y++)
                    for (s32 x = -1; x <= 1; x++)
                        if (x * x + y * y <= 1) dot(at[i][0] + x, at[i][1] + y, G::Wine[x + y < 0 ? 2 : 1]);
            }
            break;
        default:  // idle: z z z
            for (s32 k = 0; k < 3; k++) {
                const s32 ox = 6 + 3 * k, oy = 11 - 2 * k;
                for (s32 i = 0; i < 3; i++) dot(ox + i, oy, ink), dot(ox + i, oy + 2, ink), dot(ox + 2 - i, oy + i, ink);
            }
            break;
    }
    return b;
}

bool WriteUnits(const std::string& root) {
    using namespace UnitSprites;
    SpriteResourceImage sprites(COUNT);
    static const Motion FURTHER[FURTHER_ACTIONS] = {Motion::Work, Motion::SecondPhase, Motion::Eating, Motion::Run};
    auto unit = [](u32 t, u32 d, Motion motion, u32 k) { return t <= 23 ? PersonSprite(t, d, motion, k) : AnimalSprite(t, d, motion, k); };
    for (u32 t = 0; t < TYPES; t++)
        for (u32 d = 0; d < 8; d++) {
            for (u32 k = 0; k < STEPS; k++) {
                sprites.Set(First(t, d) + WALK + k, unit(t, d, Motion::Walk, k));
                sprites.Set(First(t, d) + ACTION + k, unit(t, d, Motion::Main, k));
                for (u32 a = 0; a < FURTHER_ACTIONS; a++) sprites.Set(Further(t, d, a) + k, unit(t, d, FURTHER[a], k));
            }
            for (u32 k = 0; k < 4; k++) sprites.Set(First(t, d) + DYING + k, unit(t, d, Motion::Dying, k));
        }
    for (u32 d = 0; d < 8; d++) {
        sprites.Set(TOWER_STONE + d, MissileSprite(0, d));
        sprites.Set(ARROW + d, MissileSprite(1, d));
        sprites.Set(BOLT + d, MissileSprite(2, d));
        for (u32 k = 0; k < STEPS; k++) {
            for (u32 w = 0; w < 27; w++) sprites.Set(Ware(w, d) + k, WareSprite(w, d, k));
            for (u32 l = 0; l < LOAD_KINDS; l++) sprites.Set(Carried(l, d) + k, LoadSprite(l, d, k));
            for (u32 t = 14; t <= 23; t++) sprites.Set(Banner(t, d) + k, BannerSprite(t, d, k));
        }
    }
    for (u32 mind = 0; mind < 7; mind++)
        for (u32 frame = 0; frame < 8; frame++) sprites.Set(UnitSprites::THOUGHTS + mind * 8 + frame, ThoughtSprite(mind, frame));
    return WriteDataFile(root, "data/gfx/res/units.rx", sprites.Bytes());
}

}  // namespace

OSTVALE_DATA_WRITER("units", WriteUnits);
