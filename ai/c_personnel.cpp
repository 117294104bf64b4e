/*
 * Chooses the next unit for a computer player's school and requests it through the command pool.
 * While Training holds a unit type, no new job is chosen; it is released once the school is found
 * without a trainee. Waiting job orders come first, then serfs in proportion to the houses, then
 * builders up to the wanted number. The military planner's count of waiting recruits can hold back
 * orders from barracks.
 */
#include "ai/c_personnel.h"

#include "ai/c_central.h"
#include "ai/c_military.h"
#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_unit.h"

void C_PERSONNEL::Construct(u8 player) {
    // Clearing also nulls Central, so the owner has to be attached after this call.
    Clear();
    Player = player;
}

void C_PERSONNEL::Clear() {
    Training = 255;
    Central = nullptr;
}

u32 C_PERSONNEL::WorkOnPersonnel(u16 buildersWanted, u16 workerFactor) {
    const L_STATISTIC_STRUCT& s = lpSTATISTIC->Records[Player];
    if (s.Houses[L_HOUSE_TYPE_SCHOOL] == 0) return 0;
    if (Training != 255) {
        const L_HOUSE* school = nullptr;
        if (lpHOUSEPOOL->Used) {
            for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed && !school; i++) {
                const L_HOUSE* h = (const L_HOUSE*)lpHOUSEPOOL->GetElementPtr(i);
                if (lpHOUSEPOOL->InUse((void*)h) && h->Type == L_HOUSE_TYPE_SCHOOL && h->Owner == Player) school = h;
            }
        }
        if (!school) return 1;
        if (!school->IsFinished()) return 0;
        if (school->Training) return 1;
        // The job is released here, but its successor is chosen only on the next call.
        Training = 255;
        return 1;
    }
    Training = SearchJobOrder();
    // With 12 houses and a factor of 40, 120 / 40 gives 3, so a serf is requested while fewer than
    // 3 exist.
    if (Training == 255) {
        // A worker factor of 0 asks for no serfs.
        if (workerFactor && (s32)(s.TotalHouses * 10) / (s32)workerFactor > (s32)s.Units[L_UNIT_TYPE_SERF])
            Training = L_UNIT_TYPE_SERF;
        else if (s.Units[L_UNIT_TYPE_BUILDER] < buildersWanted)
            Training = L_UNIT_TYPE_BUILDER;
    }
    if (Training == 255) return 0;
    lpCOMMANDPOOL->AddNewCommand(Player, L_COMMAND_CREATE_JOB, Training, 0, 0, 0);
    return 1;
}

u8 C_PERSONNEL::SearchJobOrder() const {
    if (!lpORDERPOOL->Used) return 255;
    const C_CENTRAL_CHARACTER_STRUCT* character = Central ? &Central->Character : nullptr;
    const u16 waiting = Central && Central->Military ? Central->Military->RecruitsWaiting : 0;
    s32 best = -1;
    u16 bestAge = 0;
    for (u32 i = 0; i <= lpORDERPOOL->HighestUsed; i++) {
        const L_ORDER* o = (const L_ORDER*)lpORDERPOOL->GetElementPtr(i);
        if (o->Kind != L_ORDER_KIND_JOB || o->State != L_ORDER_STATE_WAITING || o->Player != Player) continue;
        // Without a Central there is no character to set limits, and a barracks recruit competes
        // like any other order.
        if (o->Type == L_UNIT_TYPE_RECRUIT && o->Target != L_HOUSE_NONE && o->Target < lpHOUSEPOOL->Capacity &&
            lpHOUSEPOOL->GetPtr(o->Target)->Type == L_HOUSE_TYPE_BARRACKS && character &&
            (waiting >= character->Recruits || GLOBAL_GAME_DATA.Tick < character->RecruitTick))
            continue;
        // The greatest age wins, and on equal ages the later slot does.
        if (best < 0 || o->Age >= bestAge) {
            best = (s32)i;
            bestAge = o->Age;
        }
    }
    return best < 0 ? 255 : ((const L_ORDER*)lpORDERPOOL->GetElementPtr((u32)best))->Type;
}
