// What every unit does in one logic tick, by its command.
#include "core/g_message_pool.h"
#include "core/g_services.h"
#include "core/c_services.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_cursor.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_marking_pool.h"
#include "core/l_order_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "core/x_services.h"
#include "framework/zephra-app.h"


namespace {

// The build-flag bit that allows a diagonal step from a tile; 255 for the straight ones.
const u8 L_WHATTOBUILD_DIAGONAL_DEFINES[8] = {255, 16, 255, 32, 255, 64, 255, 128};

// Ticks an outdoor worker waits before the place he was sent to while another works on it.
constexpr u16 PLACE_PATIENCE = 500;

// The local player's units-lost counter.
void CountLoss(const L_UNIT* u) {
    if (u->Owner == GLOBAL_GAME_DATA.ThisPlayer) GLOBAL_GAME_DATA.ResultCounter[0]++;
}

void Starve(L_UNIT* u) {
    u->StartDying();
    CountLoss(u);
}

void PostHungerMessage(const L_UNIT* u) {
    const char* text = lpGSERVICES->GetString(GT_MESSAGE_UNIT_HAVE_TO_EAT);
    // A library without the text posts nothing rather than an empty message.
    if (!text || lpMESSAGEPOOL->AddMessage(text, G_MESSAGE_UNIT, u->x, u->y) == G_MESSAGE_NONE) return;
    lpGSERVICES->RefreshAllMessages();
    lpXSERVICES->PlayObject(32);
}

}  // namespace

void L_UNIT_POOL::WorkOnAllUnits() {
    for (u32 n = 0; n <= HighestUsed && n < Capacity; n++) {
        u16 index = (u16)n;
        L_UNIT* u = (L_UNIT*)GetElementPtr(n);
        if (u->Type == L_UNIT_FREE) continue;
        if (!u->IsPerson()) {
            if (u->RemainingStep) {
                u->WorkOnMoving();
            } else if (u->TurnTarget != 255) {
                if (u->WorkOnRotation()) {
                    MoveUnitToDir(index, u->Direction);
                    u->WorkOnMoving();
                }
            } else {
                WorkOnAnimal(index, u);
            }
            continue;
        }
        if (u->Mind != L_UNIT_MIND_NONE) u->WorkOnMind();
        if (u->Command == L_UNIT_COMMAND_DIE) {
            WorkOnDyingUnit(index, u);
            continue;
        }
        if (u->RemainingStep) {
            u->WorkOnMoving();
            continue;
        }
        if (u->TurnTarget != 255 && !u->WorkOnRotation()) continue;
        switch (u->Command) {
            case L_UNIT_COMMAND_IDLE: WorkOnWaitingUnit(index, u); break;
            case L_UNIT_COMMAND_WALK: WorkOnGoingUnit(index, u); break;
            case L_UNIT_COMMAND_CHASED: u->ResetToNothing(); break;
            case L_UNIT_COMMAND_DOOR: WorkOnEnterHouse(index, u); break;
            case L_UNIT_COMMAND_ATTACK_HOUSE: WorkOnHouseAttackingUnit(index, u); break;
            case L_UNIT_COMMAND_STORM: WorkOnBerserkingUnit(index, u); break;
            case L_UNIT_COMMAND_ATTACK_UNIT: WorkOnAttackingUnit(index, u); break;
            case L_UNIT_COMMAND_EAT: WorkOnEatingUnit(index, u); break;
            case L_UNIT_COMMAND_WORK: WorkOnWorkingUnit(index, u); break;
            case L_UNIT_COMMAND_VISIT: WorkOnUnitWaitingInHouse(index, u); break;
            case L_UNIT_COMMAND_STAY: u->StepCounter++; break;
            default: break;
        }
    }
}

void L_UNIT_POOL::WorkOnWaitingUnit(u16 index, L_UNIT* u) {
    // Walls raised around a unit standing on a site, or a walk that ended there as they
    // rose, leave it where no way leads out and no serf can bring it anything.
    L_MAPPOS* tile = lpMAP->GetMapPos(u->x, u->y);
    if (!(tile->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) {
        tile->Unit = L_UNIT_NONE;
        if (!PlaceNear(index, u->x, u->y)) tile->Unit = index;
    }
    if (u->Idle.Counter % 4 == 0 && u->FoodCounter <= L_UNIT_HUNGRY) {
        if (u->FoodCounter == 0) {
            Starve(u);
            return;
        }
        if (!u->IsSoldier()) {
            // Food carried to him meets him here: walking off to an inn, he would lead its
            // bearer to the door, where he blocks those going in and out.
            if (lpORDERPOOL->FoodOrderedFor(index, 1)) return;
            if (u->TryToGoEating()) return;
        } else if (u->Mind == L_UNIT_MIND_NONE) {
            u->SetMind(L_UNIT_MIND_HUNGRY, 500);
            if (u->Owner == GLOBAL_GAME_DATA.ThisPlayer && u->Soldier.Leader && u->Soldier.FoodOrdered == 0 &&
                u->FoodCounter > 35)
                PostHungerMessage(u);
        }
    }
    if (u->Idle.Counter <= 13) {
        u->Idle.Counter++;
        return;
    }
    if (u->Type == L_UNIT_TYPE_BUILDER) {
        u16 marking = lpMARKINGPOOL->SearchNextMarking(u->Owner, u->x, u->y);
        if (marking != L_MARKING_NONE) {
            L_MARKING* m = lpMARKINGPOOL->GetPtr(marking);
            if (u->Goto(m->x, m->y, 1, 0)) {
                u->Builder.Job = marking;
                m->Flags |= L_MARKING_TAKEN;
                u->Mode = L_UNIT_MODE_TO_MARKING;
                u->SetMind(L_UNIT_MIND_GOING_TO_BUILD, 60);
                return;
            }
            C_CENTRAL* computer = m->Type == L_MAPPOS_MARKING_HOUSE ? GLOBAL_ComputerPlayerPresent(m->Player) : nullptr;
            if (computer) lpCSERVICES->HouseIsRemoved(computer);
            lpMARKINGPOOL->RemoveMarking(marking);
        }
        u16 house = lpHOUSEPOOL->SearchForHouseInConstruction(u->Owner, u->x, u->y);
        if (house != L_UNIT_NONE) {
            DirectConstruct(index, house);
            return;
        }
        u->Idle.Counter = 1;
        return;
    }
    if (u->IsSoldier()) {
        if (!u->IsArcher()) {
            u16 enemy = u->CheckForEnemyUnits();
            if (enemy != L_UNIT_NONE) {
                u->AttackEnemy(enemy);
                return;
            }
        }
        u->Idle.Counter = 1;
        return;
    }
    if (u->Idle.Counter < 121) {
        u->Idle.Counter++;
        return;
    }
    if (u->Mind == L_UNIT_MIND_NONE) u->SetMind(L_UNIT_MIND_IDLE, 40);
    u->Idle.Counter = 0;
}

void L_UNIT_POOL::WorkOnGoingUnit(u16 index, L_UNIT* u) {
    switch (u->Walk.State) {
        case L_UNIT_WALK_GOING: break;
        case L_UNIT_WALK_BLOCKED: WorkOnBlockedUnit(index, u); return;
        case L_UNIT_WALK_AVOIDING: WorkOnAvoiding(index, u); return;
        case L_UNIT_WALK_AROUND: WorkOnGoingAround(index, u); return;
        case L_UNIT_WALK_BESIDE: WorkOnGoingBeside(index, u); return;
        default: return;
    }
    if (u->IsSoldier() && !u->IsArcher()) {
        u16 enemy = u->CheckForEnemyUnits();
        if (enemy != L_UNIT_NONE) {
            u->ReleaseWaylist();
            u->AttackEnemy(enemy);
            return;
        }
    }
    if (u->FoodCounter <= L_UNIT_HUNGRY && u->EatFoodCarried()) {
        u->ReleaseWaylist();
        u->ResetToNothing();
        return;
    }
    if (u->FoodCounter <= L_UNIT_STARVING) {
        if (u->Mind == L_UNIT_MIND_NONE) u->SetMind(L_UNIT_MIND_HUNGRY_WALKING, 80);
        if (u->FoodCounter == 0) {
            Starve(u);
            return;
        }
    }
    if (u->x == u->Walk.DestX && u->y == u->Walk.DestY) {
        u->ReleaseWaylist();
        FinishUnitWalk(index, u);
        return;
    }
    if (u->FollowFedUnit()) return;
    if (u->Walk.Waylist == L_UNIT_NONE) {
        u->ResetToNothing();
        return;
    }
    L_WAYLIST* way = lpWAYLISTPOOL->GetPtr(u->Walk.Waylist);
    u8 d = way->GetPreviewDirection(1);
    if (d == 255) {
        u->ReleaseWaylist();
        if (!u->Goto(u->Walk.DestX, u->Walk.DestY, 1, 0)) u->ResetToNothing();
        return;
    }
    if (!u->TurnToDir(d)) return;
    if (u->Type == L_UNIT_TYPE_SERF && u->CheckForDirectOrdering()) {
        u->ReleaseWaylist();
        u->ResetToNothing();
        return;
    }
    if (u->IsSoldier() && (d & 1) && !(lpMAP->GetMapPos(u->x, u->y)->BuildFlags & L_WHATTOBUILD_DIAGONAL_DEFINES[d])) {
        u->SearchNewWayToDestination();
        return;
    }
    if (MoveUnitToDir(index, way->GetNextDirection())) {
        u->WorkOnMoving();
        return;
    }
    L_CURSOR ahead;
    ahead.Construct(lpCURSOR->MaxX + 2, lpCURSOR->MaxY + 2, u->x, u->y);
    if (ahead.Move(u->Direction)) {
        u16 other = lpMAP->GetMapPos(ahead.x, ahead.y)->Unit;
        if (other != L_UNIT_NONE) {
            const L_UNIT* blocker = GetPtr(other);
            const bool destination = ahead.x == u->Walk.DestX && ahead.y == u->Walk.DestY;
            if (blocker->Command == L_UNIT_COMMAND_WORK) {
                // One working in place holds the tile a builder was to level or build from,
                // maybe for good: he works from where he stands, or the house waits for ever.
                if (destination && u->Mode == L_UNIT_MODE_BUILD_HOUSE) {
                    u->ReleaseWaylist();
                    FinishUnitWalk(index, u);
                    return;
                }
                // An outdoor worker whose place another works on waits for it a while, then
                // goes home as where something was built on it: the other may wait there
                // for good, for a ware that cannot get past those held by the worker, who
                // stands in their way. Going, he does not avoid: the avoiding timer counts.
                if (destination && u->Mode == L_UNIT_MODE_OUTDOOR_JOB && ++u->Walk.AvoidTimer > PLACE_PATIENCE) {
                    if (!u->SendBackToHomeDirectly()) u->ResetToNothing();
                    return;
                }
                // A soldier sent to that tile stands beside it: a new way to it ends
                // there again, tick after tick.
                if (destination && u->GotoFreePlaceNearDestination()) return;
                if (u->SearchNewWayToDestination()) return;
            } else if (u->IsSoldier() && blocker->IsSoldier() && blocker->Command == L_UNIT_COMMAND_ATTACK_HOUSE) {
                // A comrade already attacks from the place this soldier was sent to.
                if (destination) {
                    u->ReleaseWaylist();
                    u->ResetToNothing();
                    return;
                }
                if (u->SearchNewWayToDestination()) return;
            }
        }
    }
    u->InitWaiting(u->Direction, (u8)((u->x & 3) + 5));
    u->Walk.Blocked = 0;
    u->Walk.Tried = 0;
}

void L_UNIT_POOL::FinishUnitWalk(u16 index, L_UNIT* u) {
    switch (u->Mode) {
        case L_UNIT_MODE_EAT: {
            if (!u->TurnToDir(0)) return;
            u16 inn = u->y > 0 ? lpMAP->SearchForNextBuilding(u->x, (u8)(u->y - 1)) : L_UNIT_NONE;
            if (inn != L_UNIT_NONE) {
                EnterHouse(index, inn);
            } else if (!u->SendBackToHome()) {
                u->ResetToNothing();
            }
            return;
        }
        case L_UNIT_MODE_HOME:
            if (u->HomeHouse == L_UNIT_NONE) {
                u->ResetToNothing();
            } else if (u->TurnToDir(0)) {
                EnterHouse(index, u->HomeHouse);
            }
            return;
        case L_UNIT_MODE_TO_MARKING: StartConstructor(index, u); return;
        case L_UNIT_MODE_BUILD_STREET:
        case L_UNIT_MODE_BUILD_HOUSE: WorkOnConstructor(index, u); return;
        case L_UNIT_MODE_OUTDOOR_JOB:
            if (u->HomeHouse == L_UNIT_NONE) {
                u->ResetToNothing();
            } else {
                FinishOutdoorJob(index, u);
            }
            return;
        default: break;
    }
    if (u->Type != L_UNIT_TYPE_SERF || u->Serf.Order == L_UNIT_NONE) {
        u->ResetToNothing();
        return;
    }
    const L_ORDER* o = lpORDERPOOL->GetPtr(u->Serf.Order);
    if (o->Source != L_ORDER_NONE && u->y > 0 && lpHOUSEPOOL->GetPtr(o->Source)->CheckDoorPosition(u->x, (u8)(u->y - 1))) {
        // A serf who comes for a ware hungry, or who would be by the time he is back from
        // a unit he brings food to, eats first when an inn will have him: he looks for an
        // inn only once idle again.
        if (o->State == L_ORDER_STATE_ASSIGNED && u->FoodCounter <= L_UNIT::FoodForTheWay(u->Serf.Order, u->x, u->y) &&
            u->TryToGoEating()) {
            lpORDERPOOL->HandBack(u->Serf.Order);
            u->Serf.Order = L_ORDER_NONE;
        } else if (u->TurnToDir(0)) {
            EnterHouse(index, o->Source);
        }
    } else if (o->Kind == L_ORDER_KIND_FOOD) {
        // A hand-over clears the order; a serf that can neither hand over nor walk on
        // gives it back when it is reset.
        if (u->CheckForDirectOrdering() || !u->TryToSendToOrderer()) u->ResetToNothing();
    } else if (o->Kind == L_ORDER_KIND_POSITION) {
        // Beside the builder, where a way around the others took him, he hands the ware
        // over; on the tile the builder left the order is given up.
        if (!u->CheckForDirectOrdering()) {
            u16 order = u->Serf.Order;
            lpORDERPOOL->FinishOrder(order);
            u->Serf.Order = order;
        }
        u->ResetToNothing();
    } else if (u->TurnToDir(0)) {
        EnterHouse(index, o->Target);
    }
}

void L_UNIT_POOL::WorkOnEnterHouse(u16 index, L_UNIT* u) {
    u16 house = u->Door.House;
    if (u->Door.Entering) {
        if (u->Mode == L_UNIT_MODE_OUTDOOR_JOB) {
            L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
            if (u->Outdoor.Product == 0) {
                h->Mode = L_HOUSE_MODE_WORKING;
                h->AnimCounter = 0;
                h->Timer = h->Desc().PauseTime;
            } else {
                h->StartOutdoorHouseProduction();
            }
        } else if (u->Type == L_UNIT_TYPE_SERF) {
            u->WorkOnOrder(house);
        }
        if (house == u->HomeHouse) {
            AddUnitToStayInHouse(house, index);
        } else if (u->Mode == L_UNIT_MODE_EAT) {
            if (lpHOUSEPOOL->GetPtr(house)->Type != L_HOUSE_TYPE_INN) {
                ZephraApp::Abort("L_UNIT_POOL::WorkOnEnterHouse: unit %u eats in house %u", index, house);
            }
            AddUnitToStayInHouse(house, index);
        } else {
            AddUnitToHouse(house, index);
        }
        return;
    }
    if (u->IsSoldier()) SearchSoldierToBind(index);
    u32 result;
    switch (u->Mode) {
        case L_UNIT_MODE_HOME: result = u->SendBackToHome(); break;
        case L_UNIT_MODE_EAT: result = u->TryToGoEating() || u->SendBackToHome(); break;
        case L_UNIT_MODE_OUTDOOR_JOB: {
            const L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
            result = u->Goto(h->TargetX, h->TargetY, 1, 0) || u->SendBackToHome();
            break;
        }
        default:
            if (u->Type == L_UNIT_TYPE_SERF) {
                result = u->TryToSendToOrderer();
            } else {
                u->ResetToNothing();
                result = 1;
            }
            break;
    }
    if (!result) u->ResetToNothing();
}

void L_UNIT_POOL::WorkOnUnitWaitingInHouse(u16 index, L_UNIT* u) {
    if (u->Visit.Stay) {
        u->Visit.Stay--;
        return;
    }
    // Stepping out overwrites the command data that hold the chain link.
    u16 house = u->Visit.House;
    u16 next = u->Visit.Next;
    if (!LeaveHouse(index, house)) {
        u->Visit.Stay = 5;
        u->Visit.Refused = 1;
        return;
    }
    VisitorLeft(index, u, house, next);
}

void L_UNIT_POOL::VisitorLeft(u16 index, L_UNIT* u, u16 house, u16 next) {
    if (u->Type == L_UNIT_TYPE_SERF && u->Serf.Order == L_UNIT_NONE && u->FoodCounter > L_UNIT_HUNGRY) {
        u16 order = lpORDERPOOL->FindOrderToTransportFrom(house);
        if (order != L_ORDER_NONE) {
            L_ORDER* o = lpORDERPOOL->GetPtr(order);
            if (o->State == L_ORDER_STATE_ASSIGNED) ResetWorkerForOrder(o->Player, order);
            u->Serf.Order = order;
            o->State = L_ORDER_STATE_UNDER_WAY;
            L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
            if (h->DecrementGoods(o->Type)) {
                h->DecOrderedGoods(o->Type);
                u->Serf.Ware = o->Type;
            }
        }
    }
    RemoveUnitFromHouse(house, index, next);
}

void L_UNIT_POOL::WorkOnDyingUnit(u16 index, L_UNIT* u) {
    if (u->Dying.FramesLeft) {
        u->Dying.FramesLeft--;
        u->StepCounter++;
        return;
    }
    KillUnit(index);
}

void L_UNIT_POOL::WorkOnEatingUnit(u16, L_UNIT*) {}
