// The sprite layer's units and houses: which animation and frame a unit or a house shows
// for its state, where, and in whose colours.
#include <algorithm>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/l_house.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_description.h"
#include "core/l_unit_pool.h"
#include "display/x_bobdisplay.h"

namespace {

// The ACTION_ values are rows of a unit description's Animation table, with the direction as
// column. Row 8 holds a leader's banner and also the load of a carrier whose CarryAnimation is
// 255.
constexpr u8 ACTION_WALK = 0;
constexpr u8 ACTION_DEFAULT = 1;
constexpr u8 ACTION_DYING = 3;
constexpr u8 ACTION_EATING = 7;
constexpr u8 ACTION_LAYER = 8;
constexpr u8 NO_ANIMATION = 255;
// Eight frames per thought: Mind 2 with MindCountdown 13 shows 6250 + 16 + 5 = 6271.
constexpr u32 THOUGHT_SPRITES = 6250;
constexpr u8 THOUGHTS = 7;
constexpr s32 THOUGHT_HEIGHT = 60;
constexpr u32 HOUSE_ANIMATIONS = 19;
constexpr u32 PRODUCTION_COMPANION = 5;
constexpr u32 IDLE = 6;
constexpr u32 WORKING = 7;
constexpr u32 FIRST_DECORATION = 8;
constexpr u32 FIRST_DAMAGE = 11;
constexpr u8 MOST_DAMAGE = 7;
constexpr u32 PILE_LEVELS = 5;
constexpr u32 ANIMAL_PLACES = 5;
constexpr u8 ANIMAL_STAGES = 3;
constexpr u32 STABLE_GROUP = 5;
constexpr u32 INN_SEATS = 6;
constexpr u32 WARE_PILES = 6;

// For these types OutputPileSprite lists five places filled item by item, not one picture per
// stock level.
bool OrderWorkshop(u8 type) {
    return type == L_HOUSE_TYPE_WEAPONSMITH || type == L_HOUSE_TYPE_ARMOURY || type == L_HOUSE_TYPE_WOODWORKSHOP ||
           type == L_HOUSE_TYPE_LEATHERWORKSHOP;
}

}  // namespace

// First settles the foot point (door offset, rest of the step, sidestep), then stacks the sprites
// there: body, load, thought, with a leader's banner before or after them. The banner lambda reads
// x and y by reference, so it must not run before the shifts are done.
void X_BOBDISPLAY::DrawUnit(GFX_VIEW* view, s32 x, s32 y, L_UNIT* unit) {
    L_UNIT& u = *unit;
    if (u.Type >= L_UNIT_TYPE_COUNT || u.Command == L_UNIT_COMMAND_VISIT || u.Command == L_UNIT_COMMAND_STAY) return;
    const L_UNIT_DESCRIPTION_STRUCT& d = L_UNIT_DESCRIPTION[u.Type];
    const u8 dir = u.Direction & 7;
    if (u.Command == L_UNIT_COMMAND_DOOR) {
        x += (s8)u.CommandData[7];
        y += u.CommandData[6];
    }
    // RemainingStep counts down in 1/256 of PixelDx and PixelDy, so the offset shrinks to nothing
    // as the unit arrives: PixelDx 40 with 128 left draws it 20 pixels off.
    const u32 r = u.RemainingStep;
    const bool moving = r != 0;
    if (moving) {
        x += (u.PixelDx * (s32)r) >> 8;
        y += (u.PixelDy * (s32)r) >> 8;
        if (u.ArcFlag) {
            // Sideways while two units pass each other.
            const s32 s = L_UNIT_GENERAL_MOVEMENT_SINUS_TABLE[std::min<u32>(r >> 2, L_UNIT_SINUS_ENTRIES - 1)];
            // Opposite directions have opposite vectors, 0 with (-1, 0) and 4 with (1, 0), so two
            // units meeting head-on swerve apart.
            static const s8 SIDE[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
            x += SIDE[dir][0] * s;
            y += SIDE[dir][1] * s;
        }
    }
    // A storming unit takes its row from WorkAnimation even while it moves. A standing one still
    // uses the walking row while a turn is pending or its command is not above DOOR.
    const bool walking = moving ? u.Command != L_UNIT_COMMAND_STORM
                                : u.TurnTarget != 255 || u.Command <= L_UNIT_COMMAND_DOOR;
    if (u.Command == L_UNIT_COMMAND_DIE) {
        PutAnimation(view, Units, d.Animation[ACTION_DYING][dir], u.StepCounter, x, y, nullptr);
        return;
    }
    const u8* remap = OwnerRemap(u.Owner);
    const bool banner = u.IsSoldier() && u.Soldier.Leader;
    // The chosen group's banner flashes: the counter's lowest bit switches between the two glowing
    // tables.
    auto drawBanner = [&] {
        const u8* colours = u.Soldier.Group == ChosenGroup ? CycleRemap[u.Owner & 7][AnimationCounter & 1] : remap;
        PutAnimation(view, Units, d.Animation[ACTION_LAYER][dir], Phase(), x, y, colours);
    };
    // In directions 3 to 6 the banner goes down first, so that the body covers it.
    const bool bannerBehind = dir >= 3 && dir <= 6;
    if (banner && bannerBehind) drawBanner();
    if (walking) {
        const X_ANIMATION& a = d.Animation[ACTION_WALK][dir];
        const u32 frame = u.Command == L_UNIT_COMMAND_IDLE && !moving ? X_BOBDISPLAY_UNIT_WAITING_FRAMES[dir] : u.StepCounter;
        // The body is put at the bare foot point, while the layers that go through PutAnimation
        // add their animation's offsets.
        u.LastFrame = Frame(a, frame);
        if (u.LastFrame != 0xFFFF && Units)
            if (const GFX_BOB* b = Units->GetBob(u.LastFrame)) b->Put(view, x, y, remap);
        if (d.CarryOverlay) {
            if (u.Type == L_UNIT_TYPE_SERF) {
                if (u.Serf.Ware < L_UNIT_CARRIED_WARES)
                    PutAnimation(view, Units, L_UNIT_GENERAL_DESCRIPTION.CarriedWare[u.Serf.Ware][dir], u.StepCounter, x,
                                 y, nullptr);
            } else {
                const u8 layer = u.CarryAnimation == NO_ANIMATION ? ACTION_LAYER : u.CarryAnimation;
                if (layer < L_UNIT_ANIMATION_ROWS) PutAnimation(view, Units, d.Animation[layer][dir], frame, x, y, nullptr);
            }
        }
    } else {
        const u8 action = u.WorkAnimation == NO_ANIMATION ? ACTION_DEFAULT : u.WorkAnimation;
        if (action < L_UNIT_ANIMATION_ROWS) {
            u.LastFrame = Frame(d.Animation[action][dir], u.StepCounter);
            if (u.LastFrame != 0xFFFF && Units)
                if (const GFX_BOB* b = Units->GetBob(u.LastFrame)) b->Put(view, x, y, remap);
        }
    }
    if (u.Mind < THOUGHTS && Units)
        if (const GFX_BOB* b = Units->GetBob(THOUGHT_SPRITES + u.Mind * 8u + u.MindCountdown % 8u))
            b->Put(view, x, y - THOUGHT_HEIGHT);
    if (banner && !bannerBehind) drawBanner();
}

// Draws from the back layer to the front: house, stock piles, idle animation, animals or guests,
// work, decorations, damage. A mere site shows nothing, and a house under construction only its
// picture and ware piles.
void X_BOBDISPLAY::DrawBuilding(GFX_VIEW* view, s32 x, s32 y, u16 index) {
    if (!lpHOUSEPOOL || index >= lpHOUSEPOOL->Capacity || !Houses) return;
    const L_HOUSE& h = *lpHOUSEPOOL->GetPtr(index);
    if (h.Type >= L_HOUSE_TYPE_COUNT || h.Mode == L_HOUSE_MODE_SITE) return;
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[h.Type];
    auto put = [&](u16 sprite, s32 px, s32 py, const u8* remap) {
        if (sprite == 0xFFFF) return;
        if (const GFX_BOB* b = Houses->GetBob(sprite)) b->Put(view, px, py, remap);
    };
    if (h.Mode == L_HOUSE_MODE_CONSTRUCTION) {
        if (const GFX_BOB* picture = h.GetConstructionPicture()) picture->Put(view, x, y);
        for (u32 k = 0; k < 2; k++) {
            // Wares delivered but not yet built in, shown as at most six: 9 delivered and 2 used
            // give 7, cut to 6, hence the sixth sprite and offset. The signed subtraction turns a
            // surplus of used wares into no pile.
            const s32 n = std::min<s32>((s32)h.Delivered[k] - (s32)h.BuiltIn[k], WARE_PILES);
            if (n > 0)
                put((u16)(X_BOBDISPLAY_WARE_BOB_START[k] + n - 1), x + d.WarePileOffset[k][n - 1][0],
                    y + d.WarePileOffset[k][n - 1][1], nullptr);
        }
        return;
    }
    const u16 phase = Phase();
    const u8* owner = OwnerRemap(h.Owner);
    put(d.Sprite, x, y, nullptr);
    if (h.Type != L_HOUSE_TYPE_STOREHOUSE) {
        for (u32 i = 0; i < 4; i++)
            if (d.InputWare[i] != L_HOUSE_NO_WARE && h.InputStock[i])
                put(d.InputPileSprite[i][std::min<u32>(h.InputStock[i] - 1u, PILE_LEVELS - 1)], x, y, nullptr);
        // Counts across all four outputs, so the piles stand side by side: stocks of 2 and 4 take
        // places 0 and 1, then 2 to 4, and the last item is not shown.
        u32 placed = 0;
        for (u32 i = 0; i < 4; i++) {
            if (d.OutputWare[i] == L_HOUSE_NO_WARE || !h.OutputStock[i]) continue;
            if (!OrderWorkshop(h.Type)) {
                put(d.OutputPileSprite[i][std::min<u32>(h.OutputStock[i] - 1u, PILE_LEVELS - 1)], x, y, nullptr);
                continue;
            }
            // Made to order: one pile per item, at most five places in all.
            for (u32 n = 0; n < h.OutputStock[i] && placed < PILE_LEVELS; n++) put(d.OutputPileSprite[i][placed++], x, y, nullptr);
        }
    }
    // Adding the house index keeps neighbours of one type from moving in step.
    PutAnimation(view, Houses, d.Animation[IDLE], (u16)(phase + index), x, y, nullptr);
    if (h.Type == L_HOUSE_TYPE_PIGFARM || h.Type == L_HOUSE_TYPE_STABLE) {
        // The table holds three stages per place, pig farm first: a stable's place 2 at stage 3 is
        // (5 + 2) * 3 + 2 = 23. Stage 0 is an empty place.
        const u32 group = h.Type == L_HOUSE_TYPE_STABLE ? STABLE_GROUP : 0;
        for (u32 i = 0; i < ANIMAL_PLACES; i++) {
            const u8 stage = h.AnimalStage[i];
            if (stage && stage <= ANIMAL_STAGES)
                PutAnimation(view, Houses, L_HOUSE_GENERAL_DESCRIPTION.Animation[(group + i) * 3 + stage - 1], phase, x,
                             y, nullptr);
        }
    } else if (h.Type == L_HOUSE_TYPE_INN) {
        // Guests wear the colours of the house's owner. Bits 5 to 7 of the food byte give an even
        // facing, and seats 3 to 5 add one: 0x35 faces 2 at seat 0 and 3 at seat 3.
        for (u32 i = 0; i < INN_SEATS; i++) {
            const u16 guest = h.Guest[i];
            if (guest == L_UNIT_NONE || !lpUNITPOOL || guest >= lpUNITPOOL->Capacity) continue;
            const L_UNIT& u = *lpUNITPOOL->GetPtr(guest);
            if (u.Type >= L_UNIT_TYPE_COUNT) continue;
            // The pose byte turns the guest; seats 3..5 face the other way.
            const u32 facing = (((u32)h.GuestFood[i] >> 4 & 14) + (i >= 3 ? 1 : 0)) & 7;
            PutAnimation(view, Units, L_UNIT_DESCRIPTION[u.Type].Animation[ACTION_EATING][facing], u.StepCounter,
                         x + X_BOBDISPLAY_EATING_POSITIONS[i][0], y + X_BOBDISPLAY_EATING_POSITIONS[i][1], owner);
        }
    }
    if (h.Mode == L_HOUSE_MODE_PRODUCING) {
        if (h.Animation < HOUSE_ANIMATIONS) PutAnimation(view, Houses, d.Animation[h.Animation], h.AnimCounter, x, y, owner);
        PutAnimation(view, Houses, d.Animation[PRODUCTION_COMPANION], (u16)(phase + index), x, y, nullptr);
    } else if ((h.Mode == L_HOUSE_MODE_WORKING || h.Mode == L_HOUSE_MODE_NO_RESOURCE) && h.AtHome) {
        PutAnimation(view, Houses, d.Animation[WORKING], phase, x, y, owner);
    }
    // The first row without frames ends the decorations, so they must be filled from row 8 without
    // gaps.
    for (u32 a = FIRST_DECORATION; a < FIRST_DAMAGE && d.Animation[a].FrameCount; a++)
        PutAnimation(view, Houses, d.Animation[a], phase, x, y, owner);
    // Damage adds up: picture 3 plays rows 11, 12 and 13 together, and the cap of 7 ends at row
    // 17.
    const u32 damage = std::min<u8>(h.DamagePicture, MOST_DAMAGE);
    for (u32 a = FIRST_DAMAGE; a < FIRST_DAMAGE + damage; a++) PutAnimation(view, Houses, d.Animation[a], phase, x, y, nullptr);
}
