/*
 * Answers map mouse events by the current Mode and puts the resulting orders into the command
 * pool. AccessMouseButtons acts on new presses and otherwise, outside marking mode, leaves the
 * pointer shape to HoverPointer; both find the object through ObjectUnderPointer and the cell
 * through lpMAPCURSOR. A send order from the map takes three steps: StartGoing locks the mouse,
 * AccessGoing turns its movement into a facing, and FinishGoing queues the order. FinishGoing
 * finds the group through Unit, so Unit must be set before a drag begins.
 */
#include "ingame/game_handler.h"

#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_marking_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_group.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/x_services.h"
#include "display/sys_mouse.h"
#include "framework/zephra-os.h"
#include "ingame/g_map.h"
#include "ingame/g_misc.h"
#include "ingame/g_multi_window.h"

GAME_HANDLER* lpGAME_HANDLER = nullptr;

namespace {

constexpr u16 SOUND_REFUSED = 29;
constexpr u8 SPEECH_SEND = 1;
constexpr u8 SPEECH_ATTACK = 2;
constexpr u8 SPEECH_JOIN = 8;
// Mouse movement needed along an axis before it counts towards a facing.
constexpr s32 DRAG_STEP = 12;
constexpr u8 NO_DIRECTION = 255;
// Speech without a place on the map.
constexpr s32 NO_POSITION = -1;

enum : u16 {
    POINTER_LINK_NONE = 449,
    POINTER_OWN_HOUSE = 451,
    POINTER_OWN_UNIT = 452,
    POINTER_WALK = 454,
    POINTER_ATTACK = 456,
    POINTER_REFUSED = 458,
    POINTER_LINK = 459,
    POINTER_FACING = 510,
    POINTER_DRAG = 518,
};

u8 Player() { return GLOBAL_GAME_DATA.ThisPlayer; }

// Orders go out under the local player's number and are dropped when there is no command pool.
void Queue(u8 code, u32 p1, u32 p2, u32 p3, u32 p4) {
    if (lpCOMMANDPOOL) lpCOMMANDPOOL->AddNewCommand(Player(), code, p1, p2, p3, p4);
}

// The unit's type selects the voice, so the number must lie within the pool; other numbers, such
// as the "none" value of an empty leader, stay silent if past its capacity.
void Speak(u16 unit, u8 kind) {
    if (lpUNITPOOL && unit < lpUNITPOOL->Capacity)
        lpXSERVICES->Play2DObjectFromDisk(lpUNITPOOL->GetPtr(unit)->Type, kind, NO_POSITION, NO_POSITION);
}

void PanelMode(u8 mode, u32 object) {
    if (lpMULTIWINDOW) lpMULTIWINDOW->SetNewMode(mode, object);
}

// The unit is a soldier of the local player: the group it belongs to now, else none.
u16 SoldierGroup(u32 unit) {
    if (!lpUNITPOOL || unit >= lpUNITPOOL->Capacity) return L_UNIT_GROUP_NONE;
    const L_UNIT* u = lpUNITPOOL->GetPtr((u16)unit);
    if (!u->IsSoldier() || u->Owner != Player()) return L_UNIT_GROUP_NONE;
    const u16 group = u->Soldier.Group;
    return lpUNITGROUPPOOL && lpUNITGROUPPOOL->CheckForValidGroup(group, Player()) ? group : L_UNIT_GROUP_NONE;
}

// The position is checked before GetMapPos reads it, so coordinates off the map simply count as
// not walkable.
bool Walkable(u8 x, u8 y) {
    return lpMAP && lpMAP->CheckValidPosition(x, y) && (lpMAP->GetMapPos(x, y)->BuildFlags & L_MAPPOS_BUILD_WALKABLE);
}

// Id and Kind mean something only while Found is non-zero.
struct UNDER {
    u32 Found = 0;
    u32 Id = 0;
    u8 Kind = 0;
};

// Uses the pointer's screen position, not the map cursor's cell, so a large object can be found
// from a cell other than its own.
UNDER ObjectUnderPointer() {
    UNDER o;
    const lPoint point{ZephraOS::MouseX, ZephraOS::MouseY};
    if (lpGMAP) o.Found = lpGMAP->GetObject(&point, o.Id, o.Kind, 0);
    return o;
}

// Null unless the object is a unit within the pool's bounds, so callers need to test just the
// pointer.
const L_UNIT* UnitOf(const UNDER& o) {
    return o.Found && o.Kind == G_MAP_OBJECT_UNIT && lpUNITPOOL && o.Id < lpUNITPOOL->Capacity ? lpUNITPOOL->GetPtr((u16)o.Id)
                                                                                               : nullptr;
}

const L_HOUSE* HouseOf(const UNDER& o) {
    return o.Found && o.Kind == G_MAP_OBJECT_HOUSE && lpHOUSEPOOL && o.Id < lpHOUSEPOOL->Capacity
               ? lpHOUSEPOOL->GetPtr((u16)o.Id)
               : nullptr;
}

bool Attackable(const UNDER& o) {
    const L_UNIT* u = UnitOf(o);
    const L_HOUSE* h = HouseOf(o);
    return (h && h->CanAttackHouse(Player())) || (u && u->CanAttackUnit(Player()));
}

// A soldier of the local player in another group of the same soldier class.
bool LinkTarget(const UNDER& o, u16 unit, u16 group) {
    const L_UNIT* target = UnitOf(o);
    if (!target || target->Owner != Player() || !target->IsSoldier() || group == L_UNIT_GROUP_NONE) return false;
    // Read without a bounds check: the caller must take group from SoldierGroup(unit), which
    // yields a valid group only for a unit inside the pool. The test for no group above therefore
    // has to stay before this line.
    const L_UNIT* own = lpUNITPOOL->GetPtr(unit);
    return target->Soldier.Group != group && target->GetSoldierType() == own->GetSoldierType();
}

// The leader of the group, or its first member when the leader field is empty.
u16 GroupLeader(u16 group) {
    if (!lpUNITGROUPPOOL || !lpUNITGROUPPOOL->IsGroup(group)) return L_UNIT_NONE;
    const L_UNIT_GROUP* g = lpUNITGROUPPOOL->GetPtr(group);
    if (g->Leader != L_UNIT_NONE && lpUNITPOOL && g->Leader < lpUNITPOOL->Capacity) return g->Leader;
    for (u16 m : g->Members)
        if (m != L_UNIT_NONE && lpUNITPOOL && m < lpUNITPOOL->Capacity) return m;
    return L_UNIT_NONE;
}

}  // namespace

void GAME_HANDLER::Clear() {
    Mode = GAME_HANDLER_SELECT;
    LastLeft = LastRight = 0;
    Dragging = 0;
    // Null differs from any real shape, so the next SetMouseBob reaches the mouse even if it asks
    // for the shape already shown.
    MouseBob = nullptr;
    MarkingType = MarkingParameter = 0;
    Unit = 0;
    DragDirection = NO_DIRECTION;
    SumX = SumY = 0;
}

void GAME_HANDLER::ResetMode() {
    Mode = GAME_HANDLER_SELECT;
    SetModeMouseBob();
}

void GAME_HANDLER::SetModeMouseBob() { SetMouseBob(lpMOUSE_BOB[0]); }

void GAME_HANDLER::SetMouseBob(GFX_BOB* bob) {
    if (bob == MouseBob) return;
    MouseBob = bob;
    if (lpMouse && bob) lpMouse->SetMouseBob(bob);
}

// The mode stays on for the eraser, roads, fields and vineyards until something resets it; a house
// marking ends it after one success.
void GAME_HANDLER::InitMarkingMode(u8 type, u8 parameter) {
    Mode = GAME_HANDLER_MARKING;
    SetModeMouseBob();
    MarkingType = type;
    MarkingParameter = parameter;
}

// Leaves the pointer alone; HoverPointer gives it the mode's shape at the next hover.
void GAME_HANDLER::InitUnitMode(u8 mode, u32 unit) {
    Unit = (u16)unit;
    Mode = mode;
}

u16 GAME_HANDLER::CurrentGroup() {
    const u16 group = SoldierGroup(Unit);
    // Membership is looked up again at the time of use, since a mode can last longer than the
    // unit's place in its group.
    if (group == L_UNIT_GROUP_NONE) ResetMode();
    return group;
}

void GAME_HANDLER::Refuse() { lpXSERVICES->PlayObject(SOUND_REFUSED); }

u32 GAME_HANDLER::AccessMouseButtons(u32 left, u32 right) {
    const u8 p = Player();
    u32 r = 0;
    // A press counts once, when the button was up at the previous call. Walk mode also accepts a
    // button already held: with left = 1 in two calls running, the second still tries to start the
    // drag there, while in select mode it merely updates the pointer.
    if (left && (!LastLeft || Mode == GAME_HANDLER_WALK)) {
        if (Mode == GAME_HANDLER_MARKING) {
            const u8 x = lpMAPCURSOR ? (u8)lpMAPCURSOR->x : 0, y = lpMAPCURSOR ? (u8)lpMAPCURSOR->y : 0;
            auto canMark = [&](u8 type, u8 parameter) {
                return lpMARKINGPOOL && lpMARKINGPOOL->CanMark(p, type, x, y, parameter);
            };
            if (MarkingType == L_MAPPOS_MARKING_NONE) {
                // Erasing asks the pool about type 0 and stays in marking mode, so several
                // markings can be removed in a row.
                if (canMark(0, 0))
                    Queue(L_COMMAND_REMOVE_MARKING, x, y, 0, MarkingParameter);
                else
                    Refuse();
            } else if (MarkingType == L_MAPPOS_MARKING_HOUSE) {
                if (canMark(MarkingType, MarkingParameter)) {
                    Queue(L_COMMAND_ADD_MARKING, x, y, MarkingType, MarkingParameter);
                    // The mode ends together with the panel's construction choice, so that the two
                    // agree.
                    ResetMode();
                    if (lpMULTIWINDOW) lpMULTIWINDOW->ResetConstruction();
                } else {
                    Refuse();
                }
            } else if (lpMAP && lpMAP->CheckValidPosition(x, y) && lpMAP->GetMapPos(x, y)->GetMarking(p) == MarkingType) {
                // A second click takes the marking away.
                Queue(L_COMMAND_REMOVE_MARKING, x, y, MarkingType, MarkingParameter);
            } else if (canMark(MarkingType, MarkingParameter)) {
                Queue(L_COMMAND_ADD_MARKING, x, y, MarkingType, MarkingParameter);
            } else {
                Refuse();
            }
        } else {
            const UNDER o = ObjectUnderPointer();
            // A click on empty ground is used up even if the mode does nothing with it.
            if (!o.Found) r = 1;
            const u8 x = lpMAPCURSOR ? (u8)lpMAPCURSOR->x : 0, y = lpMAPCURSOR ? (u8)lpMAPCURSOR->y : 0;
            if (Mode == GAME_HANDLER_WALK) {
                // A walk order is not queued here: StartGoing opens the drag, and FinishGoing
                // sends the order once the facing is known.
                if (Walkable(x, y))
                    StartGoing();
                else
                    Refuse();
            } else if (Mode == GAME_HANDLER_ATTACK) {
                if (!Attackable(o)) {
                    Refuse();
                } else if (const u16 group = CurrentGroup(); group != L_UNIT_GROUP_NONE) {
                    // The order carries the cell under the map cursor, not the number of the
                    // object found.
                    Queue(L_COMMAND_GROUP_ATTACK, group, x, y, 0);
                    Speak(Unit, SPEECH_ATTACK);
                    ResetMode();
                    PanelMode(GMW_MODE_UNIT, Unit);
                    r = 1;
                }
            } else if (Mode == GAME_HANDLER_LINK) {
                const u16 group = SoldierGroup(Unit);
                if (group == L_UNIT_GROUP_NONE) {
                    // The unit is no longer one of the player's grouped soldiers, so the mode ends
                    // without the refusal sound.
                    ResetMode();
                } else if (LinkTarget(o, Unit, group)) {
                    // The chosen unit's group comes first and the clicked one second. LinkTarget
                    // has already made sure that UnitOf is not null.
                    Queue(L_COMMAND_GROUP_BIND, group, UnitOf(o)->Soldier.Group, 0, 0);
                    Speak(Unit, SPEECH_JOIN);
                    ResetMode();
                    PanelMode(GMW_MODE_UNIT, Unit);
                    r = 1;
                } else {
                    Refuse();
                }
            } else if (const L_UNIT* u = UnitOf(o); u && u->Owner == p) {
                PanelMode(GMW_MODE_UNIT, o.Id);
                r = 1;
            } else if (const L_HOUSE* h = HouseOf(o); h && h->Owner == p) {
                PanelMode(GMW_MODE_HOUSE, o.Id);
                r = 1;
            }
        }
    } else if (right && !LastRight) {
        // Both ways may rebuild the panel, whose old elements the caller must not read.
        if (Mode == GAME_HANDLER_MARKING) {
            PanelMode(GMW_MODE_MAIN, 0);
            ResetMode();
        } else if (lpMAPCURSOR) {
            CheckForDirectSend((u8)lpMAPCURSOR->x, (u8)lpMAPCURSOR->y, 0);
        }
        r = 1;
    } else if (Mode != GAME_HANDLER_MARKING) {
        HoverPointer();
    }
    // Stored on every path, refusals included; the next call compares against these to tell a new
    // press from a held button.
    LastRight = right;
    LastLeft = left;
    return r;
}

// Sets the pointer by the same tests that a click would use, so its shape tells beforehand whether
// the click will be accepted.
void GAME_HANDLER::HoverPointer() {
    const UNDER o = ObjectUnderPointer();
    const L_UNIT* u = UnitOf(o);
    const L_HOUSE* h = HouseOf(o);
    switch (Mode) {
        case GAME_HANDLER_WALK: {
            const u8 x = lpMAPCURSOR ? (u8)lpMAPCURSOR->x : 0, y = lpMAPCURSOR ? (u8)lpMAPCURSOR->y : 0;
            SetMouseBob(G_MISC_GetIconBob(Walkable(x, y) ? POINTER_WALK : POINTER_REFUSED));
            break;
        }
        case GAME_HANDLER_ATTACK:
            SetMouseBob(G_MISC_GetIconBob(POINTER_REFUSED));
            if (Attackable(o)) SetMouseBob(G_MISC_GetIconBob(POINTER_ATTACK));
            break;
        case GAME_HANDLER_LINK:
            // A unit without a group makes LinkTarget return false before it reads the unit.
            SetMouseBob(G_MISC_GetIconBob(LinkTarget(o, Unit, SoldierGroup(Unit)) ? POINTER_LINK : POINTER_LINK_NONE));
            break;
        default:
            if (u && u->Owner == Player())
                SetMouseBob(G_MISC_GetIconBob(POINTER_OWN_UNIT));
            else if (h && h->Owner == Player())
                SetMouseBob(G_MISC_GetIconBob(POINTER_OWN_HOUSE));
            else
                SetMouseBob(lpMOUSE_BOB[0]);
            break;
    }
}

u32 GAME_HANDLER::CheckForDirectSend(u8 x, u8 y, u32 fromMinimap) {
    if (!lpMULTIWINDOW) return 1;
    const u8 mode = lpMULTIWINDOW->GetMode();
    // Relies on the panel's unit modes being numbered in one run from GMW_MODE_UNIT to
    // GMW_MODE_UNIT_ATTACK.
    if (mode < GMW_MODE_UNIT || mode > GMW_MODE_UNIT_ATTACK) return 1;
    const u16 group = lpMULTIWINDOW->GetCurrentUnitGroup();
    if (group == L_UNIT_GROUP_NONE) return 1;
    // The minimap's right and bottom edges lie past the map.
    if (!lpMAP || !lpMAP->CheckValidPosition(x, y)) {
        Refuse();
        return 1;
    }
    // The leader stands for the group from here on: it speaks, becomes the handler's Unit and is
    // shown in the panel.
    const u16 leader = GroupLeader(group);
    if (leader == L_UNIT_NONE) return 1;
    // A click on the minimap has no landscape object under the pointer, so it can send a group but
    // not attack.
    if (!fromMinimap && Attackable(ObjectUnderPointer())) {
        Queue(L_COMMAND_GROUP_ATTACK, group, x, y, 0);
        Speak(leader, SPEECH_ATTACK);
        ResetMode();
        PanelMode(GMW_MODE_UNIT, leader);
        return 1;
    }
    if (!Walkable(x, y)) {
        Refuse();
        return 1;
    }
    if (fromMinimap) {
        // The minimap has no facing drag, so the order leaves at once with the value for no
        // direction.
        Queue(L_COMMAND_GROUP_SEND, group, x, y, NO_DIRECTION);
        Speak(leader, SPEECH_SEND);
        return 1;
    }
    // The leader must be stored before the drag, as FinishGoing looks up the group through Unit.
    InitUnitMode(GAME_HANDLER_ATTACK, leader);
    StartGoing();
    PanelMode(GMW_MODE_UNIT, leader);
    return 1;
}

void GAME_HANDLER::StartGoing() {
    Dragging = 1;
    if (lpMouse) lpMouse->Lock();
    // Movement from before the press must not count towards the facing.
    SumX = SumY = 0;
    DragDirection = NO_DIRECTION;
    SetMouseBob(G_MISC_GetIconBob(POINTER_DRAG));
}

void GAME_HANDLER::AccessGoing() {
    // The pointer's movement, not its position: at the edge of its area the position
    // stands still while the hand goes on turning the facing.
    if (lpMouse) {
        SumX += lpMouse->SpeedX;
        SumY += lpMouse->SpeedY;
    }
    // Division drops the fraction towards zero: sums from -11 to 11 give 0, while 12 gives 1 and
    // -12 gives -1. The next line keeps just the sign, so a long sweep counts the same as a short
    // one.
    const s32 qx = SumX / DRAG_STEP, qy = SumY / DRAG_STEP;
    const s32 sx = (qx > 0) - (qx < 0), sy = (qy > 0) - (qy < 0);
    // Facings run clockwise from 0 at the top. A sum of (15, 4) gives sx = 1 and sy = 0, hence 2;
    // (-20, 13) gives -1 and 1, hence 5.
    static const u8 DIRECTION[3][3] = {{7, 0, 1}, {6, NO_DIRECTION, 2}, {5, 4, 3}};  // [sy + 1][sx + 1]
    const u8 d = DIRECTION[sy + 1][sx + 1];
    // While the direction holds, the sums go on growing. After a change they restart at the
    // threshold: a turn to the right leaves SumX at 12, so one unit back makes it 11 and the
    // direction becomes none.
    if (d == DragDirection) return;
    DragDirection = d;
    // A new direction counts one step out from here.
    SumX = DRAG_STEP * sx;
    SumY = DRAG_STEP * sy;
    // The eight facing shapes follow one another: direction 2 uses 512.
    SetMouseBob(G_MISC_GetIconBob(d == NO_DIRECTION ? (u16)POINTER_DRAG : (u16)(POINTER_FACING + d)));
}

void GAME_HANDLER::FinishGoing() {
    Dragging = 0;
    // Unlocked before the checks below, so an early return cannot leave the mouse locked.
    if (lpMouse) lpMouse->IsLocked = 0;
    const u16 group = CurrentGroup();
    if (group == L_UNIT_GROUP_NONE || !lpMAPCURSOR) return;
    // DragDirection is still 255 when the movement never reached a step.
    Queue(L_COMMAND_GROUP_SEND, group, (u32)lpMAPCURSOR->x, (u32)lpMAPCURSOR->y, DragDirection);
    Speak(Unit, SPEECH_SEND);
    ResetMode();
    PanelMode(GMW_MODE_UNIT, Unit);
}
