// Command 8, a unit working in place: builders on roads, fields, vineyards and houses,
// and the woodcutters, field workers and stone workers at their outdoor jobs.
#include "core/c_services.h"
#include "core/global_game_data.h"
#include "core/l_cursor.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcheck.h"
#include "core/l_mapmodify.h"
#include "core/l_marking_pool.h"
#include "core/l_order_pool.h"
#include "core/l_unit_description.h"
#include "core/l_unit_pool.h"
#include "core/l_whattobuild.h"
#include "core/x_mapelement.h"
#include "framework/zephra-app.h"

namespace {

// Runs the on-the-spot part of a unit's job, one tick per call, from timers and step counters kept
// in the unit itself. StartConstructor turns a marking into a job and passes it to
// WorkOnConstructor, which later ticks reach through WorkOnWorkingUnit; DirectConstruct enters the
// same path for a house that already exists. Outdoor workers go through FinishOutdoorJob, which
// either starts the work at the target tile or lets them into their house, and WorkOnWorkingUnit
// then counts the job down and settles the product. Builder.Job holds a marking, then an order or
// a house, depending on the stage, so its meaning follows from Mode and JobKind.
constexpr u8 ROAD_WARE = 1;       // stone
constexpr u8 VINEYARD_WARE = 2;   // boards
constexpr u8 LEVELLED_GROUND = 61;
constexpr u8 VINEYARD_TEXTURE = 55;
// The same number as LEVELLED_GROUND, but in another field of the tile: this one is passed to
// SetTexture, that one is stored in MapElement.
constexpr u8 SOWN_FIELD = 61;
constexpr u8 HARVESTED_FIELD = 63;
constexpr u8 RIPE_GRAIN = 59;
constexpr u8 RIPE_VINES = 57;
constexpr u8 PICKED_VINES = 54;
constexpr u8 FALL_FRAME = 13;     // work timer at which a felled tree starts to fall
constexpr u16 FALL_SOUND = 26;
// LevelSteps counts down to 0, and 0 is still a step to be worked, so the end of levelling needs a
// value of its own.
constexpr u8 LEVELLING_DONE = 255;
constexpr u8 NO_ANIMATION = 255;
constexpr u8 CARRY_PLANTING = 9;  // a woodcutter's carry animation tells his job
constexpr u8 CARRY_FELLING = 10;

// 63 is also the texture a harvest leaves, so a harvested tile can be sown again without further
// work. Sowing sets 61, which fails this test, and the end of a field job relies on that
// difference.
bool Ploughed(const L_MAPPOS* t) { return t->Pattern == 62 || t->Pattern == 63; }
// The type sits in the low four bits; a border byte of 0x23 gives type 3.
u8 BorderType(const L_MAPPOS* t) { return t->Border & 0x0F; }

// One tick of work: the step counter, the animation shown and the sound of its frame.
struct WORK_TICK {
    // Borrowed for the length of one tick; the struct changes this unit directly.
    L_UNIT* Unit;
    // Stays false on ticks that only wait or choose a position, so that FrameSound does not repeat
    // the sound of a frame that has not advanced.
    bool Sound = false;

    // For builders' first phases: it sets the animation again at every step, so nothing has to
    // choose it when the job starts. CountStep leaves the animation alone and suits phases that
    // chose theirs beforehand.
    void WorkStep() {
        Unit->StepCounter++;
        Unit->WorkAnimation = 4;
        Unit->CarryAnimation = 255;
        Sound = true;
    }
    void CountStep() {
        Unit->StepCounter++;
        Sound = true;
    }
    // Call it after the step has been counted, since it looks up the sprite now on show. The step
    // counter runs on past the animation's length and is wrapped here: step 20 of an 8-frame
    // animation is frame 4. The early returns keep the type and animation indexes inside their
    // tables and avoid a division by zero.
    void FrameSound() const {
        const L_UNIT* u = Unit;
        if (!Sound || u->WorkAnimation >= L_UNIT_ANIMATION_ROWS || u->Type >= L_UNIT_TYPE_COUNT) return;
        const L_UNIT_DESCRIPTION_STRUCT& d = L_UNIT_DESCRIPTION[u->Type];
        const X_ANIMATION& a = d.Animation[u->WorkAnimation][u->Direction & 7];
        if (a.FrameCount == 0) return;
        const u8 sound = d.FrameSounds.CheckForValidFrame(a.Sprite[u->StepCounter % a.FrameCount]);
        if (sound != 255) GLOBAL_GAME_DATA.PlayPositionSample(sound, u->x, u->y);
    }
};

// Where the tree lies that a felling woodcutter works on: a step against his work
// direction's entry from his own tile; false when there is none.
bool TreePosition(const L_UNIT* u, u8& tx, u8& ty) {
    // Directions pair up, so 0 and 1 give entry 0, and 6 and 7 give entry 3. The unset value 255
    // gives 127 and is refused by the range test.
    const u32 entry = u->Outdoor.Direction / 2u;
    if (entry >= 4) return false;
    L_CURSOR walker;
    walker.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, u->x, u->y);
    // An entry of 255 means no step at all: the tree is then on the woodcutter's own tile. On a
    // false return tx and ty are left unset, so callers must test the result first.
    const u8 d = L_HOUSE_LUMBERJACK_DIRECTIONS[entry];
    if (d != 255 && !walker.MoveBack(d)) return false;
    tx = walker.x;
    ty = walker.y;
    return true;
}

L_MAPPOS* TreeTile(const L_UNIT* u) {
    u8 tx, ty;
    return TreePosition(u, tx, ty) ? lpMAP->GetMapPos(tx, ty) : nullptr;
}

// If no way home can be started, the unit is reset rather than left in a job that is over.
void GoHome(L_UNIT* u) {
    if (!u->SendBackToHomeDirectly()) u->ResetToNothing();
}

// The 3 x 3 tiles around (x, y) get their build flags again.
void UpdateAround(u8 x, u8 y) {
    SYS_RECT area;
    area.Assign(x - 1, y - 1, 3, 3);
    L_WHATTOBUILD_Update(area);
}

// A road or vineyard builder whose ware has come goes on to the second phase; else he
// waits. Working in place he never looks for an inn, and his ware may be long in coming
// while every serf carries food: a hungry one has food brought to him where he stands.
void SecondPhaseOrWait(u16 index, L_UNIT* u, u8 kind, u8 timer, u8 waitingMind) {
    // Job holds the ware order here, and L_ORDER_NONE is the sign that the ware has come. This
    // runs on every tick with the timer at 0; while a mind is still set it returns at once, so the
    // hunger check is made only when the waiting mind is set anew, and FoodOrderedFor prevents a
    // second order.
    if (u->Builder.Job != L_ORDER_NONE) {
        if (u->Mind != L_UNIT_MIND_NONE) return;
        u->SetMind(waitingMind, 31);
        if (u->FoodCounter <= L_UNIT_HUNGRY && !lpORDERPOOL->FoodOrderedFor(index)) lpORDERPOOL->CreateFoodOrder(index);
        return;
    }
    // Done waiting, he needs no food brought but what is already carried to him.
    lpORDERPOOL->UnitLost(index, 1);
    u->StepCounter = 0;
    // Changing JobKind is what moves the builder on: the next WorkOnConstructor call takes the
    // case of the second phase with the timer given here.
    u->Builder.JobKind = kind;
    u->Builder.JobTimer = timer;
    u->WorkAnimation = 5;
    u->CarryAnimation = 255;
    u->Mind = L_UNIT_MIND_NONE;
}

}  // namespace

// Expects Builder.Job to hold a marking and the builder to stand on its tile, since street and
// field work use his own position. Each successful case falls through to WorkOnConstructor, so the
// first tick of work happens in this same call; each failure resets the unit and returns before
// that.
void L_UNIT_POOL::StartConstructor(u16 index, L_UNIT* u) {
    const u16 job = u->Builder.Job;
    if (job == L_MARKING_NONE) {
        u->ResetToNothing();
        return;
    }
    // A copy, not a pointer: useUp removes the marking from the pool, and the house case still
    // reads its position and type afterwards.
    const L_MARKING m = *lpMARKINGPOOL->GetPtr(job);
    // A marking its owner took back without telling the builder has left its slot.
    if (m.Player != u->Owner) {
        // Cleared before the reset, so that the unit no longer refers to a slot that may now hold
        // another player's marking.
        u->Builder.Job = L_MARKING_NONE;
        u->ResetToNothing();
        return;
    }
    // The marking is used up; the record is packed, so through a copy.
    auto useUp = [u] {
        u16 marking = u->Builder.Job;
        lpMARKINGPOOL->RemoveMarking(marking);
        u->Builder.Job = marking;
    };
    switch (m.Type) {
        case L_MAPPOS_MARKING_ROAD:
            // A street came first: the marking is used up, or it would be offered forever.
            if (lpMAP->GetMapPos(u->x, u->y)->Street & 1) {
                useUp();
                u->ResetToNothing();
                return;
            }
            u->Command = L_UNIT_COMMAND_WORK;
            u->Mode = L_UNIT_MODE_BUILD_STREET;
            u->StepCounter = 0;
            u->Builder.JobKind = L_UNIT_JOB_ROAD;
            u->Builder.JobTimer = 25;
            useUp();
            // Must follow useUp, which reads Job as a marking and writes it back. From here on Job
            // is the order for the stone, and the second phase waits for it.
            u->Builder.Job = lpORDERPOOL->CreatePositionOrder(u->x, u->y, u->Owner, ROAD_WARE);
            // A full order pool ends the job.
            if (u->Builder.Job == L_ORDER_NONE) {
                u->ResetToNothing();
                return;
            }
            break;
        case L_MAPPOS_MARKING_HOUSE: {
            u->Builder.HouseType = m.HouseType;
            useUp();
            // By now the marking is used up whatever the answer, so a refusal has to be reported
            // to a computer player, who would otherwise go on counting on this house.
            if (!L_MAPCHECK_CanBuildHouseMarking(m.x, m.y, m.HouseType, u->Owner, nullptr)) {
                if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(u->Owner)) lpCSERVICES->HouseIsRemoved(computer);
                u->ResetToNothing();
                return;
            }
            const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[m.HouseType];
            u->Command = L_UNIT_COMMAND_WORK;
            u->Mode = L_UNIT_MODE_BUILD_HOUSE;
            // The target height is taken once, before any tile is changed. Taken again during
            // levelling, it would drift with the builder's own work.
            u->Builder.SiteHeight = lpMAPMODIFY->GetAverageHeight(u->x, u->y, m.HouseType);
            u->Builder.LevelSteps = (u8)d.GetMaxAdjusting();
            u->Builder.JobKind = L_UNIT_JOB_LEVELLING;
            // A timer of 0 makes the first tick choose a levelling position instead of working
            // where the builder stands.
            u->Builder.JobTimer = 0;
            // The marking lies on the entrance, while a house is stored by its own origin. With an
            // entrance offset of 1 in x, a marking at x 20 gives a house at x 19; levelling adds
            // the offset again to find the entrance.
            const u16 site = lpHOUSEPOOL->AddHouse((u8)(m.x - d.EntranceDx), (u8)(m.y - d.EntranceDy), m.HouseType, u->Owner);
            u->Builder.Job = site;
            C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(u->Owner);
            if (site == L_HOUSE_NONE) {
                // The marking is gone with no site made: the computer player's job starts again.
                if (computer) lpCSERVICES->HouseIsRemoved(computer);
                u->ResetToNothing();
                return;
            }
            if (computer) lpCSERVICES->HouseAdjusting(computer, site);
            const L_HOUSE* h = lpHOUSEPOOL->GetPtr(site);
            // Uses the position stored in the new house, so it can only come after AddHouse has
            // succeeded.
            lpMAPMODIFY->SetConstructionBorder(m.HouseType, u->Owner, h->x, h->y, 1);
            break;
        }
        case L_MAPPOS_MARKING_FIELD:
            u->Command = L_UNIT_COMMAND_WORK;
            u->Mode = L_UNIT_MODE_BUILD_STREET;
            u->Builder.JobKind = L_UNIT_JOB_FIELD;
            // A field needs no ware, so it has a single, longer phase and no order; Job is not
            // used again after useUp.
            u->Builder.JobTimer = 120;
            u->StepCounter = 0;
            useUp();
            break;
        case L_MAPPOS_MARKING_VINEYARD:
            u->Command = L_UNIT_COMMAND_WORK;
            u->Mode = L_UNIT_MODE_BUILD_STREET;
            u->Builder.JobKind = L_UNIT_JOB_VINEYARD;
            u->Builder.JobTimer = 97;
            u->StepCounter = 0;
            useUp();
            u->Builder.Job = lpORDERPOOL->CreatePositionOrder(u->x, u->y, u->Owner, VINEYARD_WARE);
            if (u->Builder.Job == L_ORDER_NONE) {
                u->ResetToNothing();
                return;
            }
            break;
        default:
            // No marking of another type is ever made or loaded.
            ZephraApp::Abort("L_UNIT_POOL::StartConstructor: marking %u of type %u", job, m.Type);
            u->Builder.Job = L_MARKING_NONE;
            u->ResetToNothing();
            return;
    }
    WorkOnConstructor(index, u);
}

// Does one tick for a builder in either building mode. Street, field and vineyard jobs change the
// tile at fixed timer values, while house jobs alternate between choosing a position with the
// timer at 0 and working there until it is 0 again.
void L_UNIT_POOL::WorkOnConstructor(u16 index, L_UNIT* u) {
    u->Command = L_UNIT_COMMAND_WORK;
    SYS_RECT around;
    around.Assign(u->x - 1, u->y - 1, 3, 3);
    lpMAP->CheckArea(around);
    L_MAPPOS* tile = lpMAP->GetMapPos(u->x, u->y);
    // Road and field work shows its stages in the tile's street byte.
    auto stage = [&](u8 s) {
        tile->SetStreet(s, 0);
        lpMAP->UpdateArea(around, 255);
    };
    WORK_TICK work{u};
    // A reference into the unit, so each decrement or new value is kept for the next tick.
    u8& timer = u->Builder.JobTimer;
    if (u->Mode == L_UNIT_MODE_BUILD_STREET) {
        // The values of the timer named here are those after its decrement.
        switch (u->Builder.JobKind) {
            case L_UNIT_JOB_ROAD:
                if (timer == 0) {
                    SecondPhaseOrWait(index, u, L_UNIT_JOB_ROAD_SECOND, 30, L_UNIT_MIND_ROAD_WAITING);
                    break;
                }
                timer--;
                // The timer starts at 25, so this stage shows on the 5th tick and the next on the
                // 15th. After the 25th tick it is 0, and the following call asks whether the stone
                // has come.
                if (timer == 20) stage(2);
                if (timer == 10) stage(4);
                work.WorkStep();
                break;
            case L_UNIT_JOB_ROAD_SECOND:
                if (timer == 0) {
                    u->ResetToNothing();
                    break;
                }
                timer--;
                if (timer == 20) stage(6);
                if (timer == 10) stage(8);
                // The street becomes real five ticks before the end, on the 25th tick of 30. The
                // remaining ticks only finish the animation, and the builder is released on the
                // call after them.
                if (timer == 5) lpMAPMODIFY->SetNewStreet(u->x, u->y, u->Owner);
                work.CountStep();
                break;
            case L_UNIT_JOB_FIELD:
                if (timer == 0) {
                    u->ResetToNothing();
                    break;
                }
                timer--;
                if (timer == 60) stage(2);
                if (timer == 30) stage(4);
                // Until this tick the tile shows only the passing stages; the border is what makes
                // it a field of this owner, and field workers test for it.
                if (timer == 5) lpMAPMODIFY->SetBorder(u->Owner, L_MAPPOS_BORDER_FIELD, u->x, u->y);
                work.WorkStep();
                break;
            case L_UNIT_JOB_VINEYARD:
                if (timer == 0) {
                    SecondPhaseOrWait(index, u, L_UNIT_JOB_VINEYARD_SECOND, 97, L_UNIT_MIND_VINEYARD_WAITING);
                    break;
                }
                timer--;
                if (timer == 5) {
                    // The ground changes near the end of the first phase, before any boards are
                    // needed; the vineyard border follows only in the second phase.
                    lpMAP->SetTexture(u->x, u->y, 0, VINEYARD_TEXTURE);
                    tile->SetTextureDirection(0);
                }
                work.WorkStep();
                break;
            case L_UNIT_JOB_VINEYARD_SECOND:
                if (timer == 0) {
                    u->ResetToNothing();
                    break;
                }
                timer--;
                if (timer == 5) lpMAPMODIFY->SetBorder(u->Owner, L_MAPPOS_BORDER_VINEYARD, u->x, u->y);
                work.CountStep();
                break;
            default: break;
        }
    } else if (u->Mode == L_UNIT_MODE_BUILD_HOUSE) {
        L_HOUSE* h = lpHOUSEPOOL->GetPtr(u->Builder.Job);
        // An out-of-range type falls back to entry 0, so the reference stays inside the table.
        const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[u->Builder.HouseType < L_HOUSE_TYPE_COUNT ? u->Builder.HouseType : 0];
        if (u->Builder.JobKind == L_UNIT_JOB_LEVELLING) {
            if (timer != 0) {
                if (--timer == 0) {
                    // Each visit brings the tile half of the way to the site height, rounded down:
                    // a height of 10 with a target of 15 becomes 12. It is set before AdjustHeight
                    // works on the tiles around it.
                    lpMAP->SetNewHeight(u->x, u->y, (u8)((tile->Height + u->Builder.SiteHeight) / 2));
                    // The entrance gets its street as soon as it is levelled, unless one is there
                    // already.
                    if (u->x == (u8)(h->x + d.EntranceDx) && u->y == (u8)(h->y + d.EntranceDy) && !(tile->Street & 1))
                        lpMAPMODIFY->SetNewStreet(u->x, u->y, u->Owner);
                    SYS_RECT ground;
                    ground.Assign(u->x, u->y, 2, 2);
                    lpMAP->AdjustHeight(ground);
                    // A pushed builder may stand outside the plan.
                    const s32 row = u->y - (h->y - 5), column = u->x - (h->x - 5);
                    if (row >= 0 && row < 10 && column >= 0 && column < 10 && (d.Plan[row][column] & L_HOUSE_PLAN_FOOTPRINT)) {
                        tile->MapElement = LEVELLED_GROUND;
                        L_WHATTOBUILD_Update(ground);
                    }
                }
                work.WorkStep();
            } else if (u->Builder.LevelSteps == LEVELLING_DONE) {
                h->StartConstruction();
                u->ResetToNothing();
            } else {
                u8 px = (u8)(h->x + d.EntranceDx), py = (u8)(h->y + d.EntranceDy);
                // The wait before levelling starts only with the walk there.
                if (d.GetAdjustingPosition(px, py, u->Builder.LevelSteps) && u->Goto(px, py, 1, 0)) timer = 32;
                // The step is used up even when there is no position or no way to it, so one
                // unreachable tile cannot hold up the site. Starting at 2, the steps are 2, 1, 0
                // and then LEVELLING_DONE; the timer stays 0 after a skipped step, and the next
                // call tries the one after it.
                u->Builder.LevelSteps = u->Builder.LevelSteps == 0 ? LEVELLING_DONE : (u8)(u->Builder.LevelSteps - 1);
            }
        } else if (u->Builder.JobKind == L_UNIT_JOB_CONSTRUCTION) {
            if (timer == 0) {
                u8 px = h->x, py = h->y;
                // px and py go in as the house position and come back as the place to work from. A
                // house no longer under construction, or one without such a place, ends the job.
                if (!h->CheckConstructing() || !d.GetConstructingPosition(px, py)) {
                    u->ResetToNothing();
                } else if ((u->x == px && u->y == py) || u->Goto(px, py, 1, 0)) {
                    timer = 60;
                } else {
                    u->ResetToNothing();
                }
            } else {
                // Only the first tick at a place sees 60, so the builder turns to the house once,
                // after any walk there.
                if (timer == 60) u->Direction = lpMAP->GetDirectionToHouse(h->x, h->y, u->x, u->y);
                u->WorkAnimation = 1;
                u->CarryAnimation = 255;
                u->StepCounter++;
                timer--;
                work.Sound = true;
                // One construction step in eleven ticks of work.
                if (u->StepCounter % 11 == 4 && h->CheckConstructing() && !h->WorkOnConstruction()) u->ResetToNothing();
            }
        }
    }
    work.FrameSound();
}

// Puts a unit to work on a house that is already past levelling. A house of another owner leaves
// the unit unchanged. The timer of 0 makes the WorkOnConstructor call at the end choose a place
// and set off at once.
void L_UNIT_POOL::DirectConstruct(u16 index, u16 house) {
    L_UNIT* u = GetPtr(index);
    const L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
    if (h->Owner != u->Owner) return;
    u->Command = L_UNIT_COMMAND_WORK;
    u->Builder.JobTimer = 0;
    u->Builder.HouseType = h->Type;
    u->Mode = L_UNIT_MODE_BUILD_HOUSE;
    u->Builder.JobKind = L_UNIT_JOB_CONSTRUCTION;
    u->Builder.Job = house;
    u->SetMind(L_UNIT_MIND_GOING_TO_BUILD, 60);
    WorkOnConstructor(index, u);
}

void L_UNIT_POOL::FinishOutdoorJob(u16 index, L_UNIT* u) {
    const L_HOUSE* home = lpHOUSEPOOL->GetPtr(u->HomeHouse);
    L_MAPPOS* tile = lpMAP->GetMapPos(u->x, u->y);
    bool ready = false;
    u8 animation = 1;
    u16 timer = 0;
    // Away from the house's target tile, the unit is taken to be back and enters once it faces
    // direction 0. A woodcutter's carry animation is tested as well: after planting or felling it
    // is no longer 9 or 10, so he is let in rather than started on the same job again.
    if (u->x != home->TargetX || u->y != home->TargetY ||
        (u->Type == L_UNIT_TYPE_WOODCUTTER && u->CarryAnimation != CARRY_PLANTING && u->CarryAnimation != CARRY_FELLING)) {
        if (u->TurnToDir(0)) EnterHouse(index, u->HomeHouse);
        return;
    }
    switch (u->Type) {
        case L_UNIT_TYPE_WOODCUTTER:
            if (u->CarryAnimation == CARRY_PLANTING) {
                ready = tile->CanPlantTree();
                timer = L_HOUSE_JOB_DEFINES[1].WorkTime;
            } else {
                const L_MAPPOS* tree = TreeTile(u);
                ready = tree && tree->IsValidTreeToLumber();
                timer = L_HOUSE_JOB_DEFINES[0].WorkTime;
            }
            break;
        case L_UNIT_TYPE_STONEWORKER:
            // Stone is worked from the tile below it. The subtraction in u8 tests for patterns 128
            // to 137 in one go, since 127 wraps to 255 and fails; the test on y keeps the lookup
            // on the map.
            ready = u->y > 0 && (u8)(lpMAP->GetMapPos(u->x, u->y - 1)->Pattern - 128) < 10;
            timer = L_HOUSE_JOB_DEFINES[2].WorkTime;
            break;
        case L_UNIT_TYPE_FIELDWORKER:
            timer = L_HOUSE_JOB_DEFINES[3].WorkTime;
            // A field offers two jobs, reaping when the grain is ripe and sowing when the ground
            // is ploughed, and they differ only in animation here. The tile is looked at again
            // when the work takes effect.
            if (BorderType(tile) == L_MAPPOS_BORDER_FIELD) {
                ready = tile->MapElement == RIPE_GRAIN || Ploughed(tile);
                animation = tile->MapElement == RIPE_GRAIN ? 1 : 4;
            } else if (BorderType(tile) == L_MAPPOS_BORDER_VINEYARD) {
                ready = tile->MapElement == RIPE_VINES;
                animation = 5;
            }
            break;
        default: break;
    }
    // The tile may have changed during the walk, so a unit whose work is gone turns back without
    // starting.
    if (!ready) {
        GoHome(u);
        return;
    }
    u->Outdoor.Timer = timer;
    // With no direction given, the unit works the way it already faces. A felling woodcutter
    // cannot reach this with 255, as TreeTile finds no tree for it.
    if (u->Outdoor.Direction == 255) u->Outdoor.Direction = u->Direction;
    // While the unit is still turning it leaves here and the whole check runs again on the next
    // call, so the command changes only once it faces its work.
    if (!u->TurnToDir(u->Outdoor.Direction)) return;
    u->StepCounter = 0;
    u->Command = L_UNIT_COMMAND_WORK;
    u->WorkAnimation = animation;
}

// For an outdoor job the timer must have been set by FinishOutdoorJob. It is counted down to 0
// first, and the call after that settles the product and sends the unit home.
void L_UNIT_POOL::WorkOnWorkingUnit(u16 index, L_UNIT* u) {
    if (u->Mode == L_UNIT_MODE_BUILD_STREET || u->Mode == L_UNIT_MODE_BUILD_HOUSE) {
        WorkOnConstructor(index, u);
        return;
    }
    if (u->Mode != L_UNIT_MODE_OUTDOOR_JOB || !u->TurnToDir(u->Outdoor.Direction)) return;
    WORK_TICK work{u};
    L_MAPPOS* tile = lpMAP->GetMapPos(u->x, u->y);
    const bool felling = u->Type == L_UNIT_TYPE_WOODCUTTER && u->CarryAnimation == CARRY_FELLING;
    const bool planting = u->Type == L_UNIT_TYPE_WOODCUTTER && u->CarryAnimation == CARRY_PLANTING;
    if (u->Outdoor.Timer != 0) {
        u->Outdoor.Timer--;
        if (planting) {
            work.CountStep();
        } else if (felling) {
            L_MAPPOS* tree = TreeTile(u);
            const bool fellable = tree && tree->IsValidTreeToLumber();
            // The tree is checked only up to the moment it falls; after that its tile holds the
            // next element. This return also guarantees that tree is not null in the branch for
            // FALL_FRAME.
            if (u->Outdoor.Timer >= FALL_FRAME && !fellable) {
                // Another woodcutter was quicker.
                GoHome(u);
                return;
            }
            if (u->Outdoor.Timer > FALL_FRAME) {
                work.CountStep();
            } else if (u->Outdoor.Timer == FALL_FRAME) {
                // The tree falls when the tick meets the first frame of the falling tree's animation.
                const X_MAPELEMENT_STRUCT* fall = X_MAPELEMENT_Get((u8)(tree->MapElement + 1));
                const u32 frames = fall && fall->Animation.FrameCount ? fall->Animation.FrameCount : 1;
                const u32 variant = (tree->Bits & L_MAPPOS_BITS_ELEMENT_VARIANT) >> 2;
                // Starting on frame 0 keeps the fall from beginning in mid-animation. With 6
                // frames and variant 2, tick 100 gives 102 and the tree falls; tick 101 gives 103,
                // so the timer is put back to 13 and the next tick tries again.
                if (((GLOBAL_GAME_DATA.Tick & 0xFFFF) + variant) % frames == 0) {
                    if (fall) tree->MapElement++;
                    GLOBAL_GAME_DATA.PlayPositionSample(FALL_SOUND, u->x, u->y);
                } else {
                    u->Outdoor.Timer++;
                }
            }
        } else if (u->Type == L_UNIT_TYPE_FIELDWORKER) {
            // The tile changes shortly before the end, and the finished job then reads the product
            // from what was left here.
            if (u->Outdoor.Timer == 2) {
                if (BorderType(tile) == L_MAPPOS_BORDER_FIELD) {
                    if (tile->MapElement == RIPE_GRAIN) {
                        tile->MapElement = X_MAPELEMENT_NONE;
                        lpMAP->SetTexture(u->x, u->y, 0, HARVESTED_FIELD);
                    } else if (Ploughed(tile)) {
                        lpMAP->SetTexture(u->x, u->y, 0, SOWN_FIELD);
                    }
                } else if (BorderType(tile) == L_MAPPOS_BORDER_VINEYARD) {
                    tile->MapElement = PICKED_VINES;
                }
            }
            work.CountStep();
        } else if (u->Type != L_UNIT_TYPE_WOODCUTTER) {
            work.CountStep();
        }
        work.FrameSound();
        return;
    }
    // The job is done.
    u->Outdoor.Product = 1;
    auto carry = [u](u8 animation) {
        u->CarryAnimation = animation;
        u->WorkAnimation = NO_ANIMATION;
    };
    switch (u->Type) {
        case L_UNIT_TYPE_FIELDWORKER:
            if (BorderType(tile) != L_MAPPOS_BORDER_FIELD) {
                // A field worker whose tile is no field has been picking vines, so this is the
                // vineyard's product.
                carry(12);
            } else if (Ploughed(tile)) {
                // A harvest left texture 63, which counts as ploughed, so he carries grain. Sowing
                // left 61, and he goes home with nothing.
                carry(10);
            } else {
                u->Outdoor.Product = 0;
            }
            break;
        case L_UNIT_TYPE_STONEWORKER:
            // Stone another worker took meanwhile gives nothing.
            u->Outdoor.Product = lpMAPMODIFY->ReduceStoneAmount(u->x, (u8)(u->y - 1));
            carry(9);
            break;
        case L_UNIT_TYPE_WOODCUTTER:
            if (planting) {
                u->Outdoor.Product = 0;
                // A house marking the owner set here in the meantime takes precedence, and no tree
                // is planted on it. The carry animation changes either way, so the job counts as
                // over.
                if (tile->GetMarking(u->Owner) != L_MAPPOS_MARKING_HOUSE) {
                    lpMAPMODIFY->SetNewTree(u->x, u->y);
                    UpdateAround(u->x, u->y);
                }
                carry(8);
            } else if (felling) {
                u8 tx, ty;
                const bool there = TreePosition(u, tx, ty);
                L_MAPPOS* tree = there ? lpMAP->GetMapPos(tx, ty) : nullptr;
                const u8 e = tree ? tree->MapElement : X_MAPELEMENT_NONE;
                // The falling tree comes right after the fellable one.
                const X_MAPELEMENT_STRUCT* before = X_MAPELEMENT_Get((u8)(e - 1));
                // Accepts only a tile whose previous element is fellable, such as element 21 when
                // 20 is a fellable tree. Element 0 has no predecessor and is let through without
                // that test.
                if (!tree || (e != 0 && !(before && before->Fellable))) {
                    u->Outdoor.Product = 0;
                } else {
                    const u8 left = X_MAPELEMENT_Get(e)->FelledElement;
                    // If the element names nothing to leave behind, the tile keeps what it has;
                    // the build flags are updated in both cases.
                    if (left != X_MAPELEMENT_NONE) tree->MapElement = left;
                    UpdateAround(tx, ty);
                    carry(11);
                }
            }
            break;
        default: break;
    }
    GoHome(u);
}
