// A skirmish on the sample map: two players, each with a storehouse, a school, an armed
// barracks with recruits, an inn with food, a lookout tower and a group of every soldier
// class, the two armies near enough that one attack starts a battle.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/l_command_pool.h"
#include "core/l_unit_group_pool.h"
#include "tests/support/world-runner.h"

class Skirmish {
public:
    static constexpr u32 AttackTick = 30;

    // The world built and set up, the first attack queued; false when something of it
    // could not be placed.
    bool SetUp(WorldRunner& w) {
        if (!w.Build()) return false;
        GLOBAL_GAME_DATA.TacticMission = 1;
        for (u8 p = 0; p < 2; p++) {
            const u8 x = p ? 80 : 14;
            u16 houses[5];
            const u8 types[5] = {L_HOUSE_TYPE_STOREHOUSE, L_HOUSE_TYPE_SCHOOL, L_HOUSE_TYPE_BARRACKS, L_HOUSE_TYPE_INN,
                                 L_HOUSE_TYPE_LOOKOUT_TOWER};
            for (u32 k = 0; k < 5; k++) {
                houses[k] = PlaceHouse(types[k], p, x, (u8)(36 + 7 * k));
                if (houses[k] == L_HOUSE_NONE) return false;
            }
            for (u32 k = 1; k < 5; k++) {
                L_HOUSE* h = lpHOUSEPOOL->GetPtr(houses[k]);
                for (u32 n = 0; n < (types[k] == L_HOUSE_TYPE_BARRACKS ? 3u : 1u); n++)
                    if (!MoveIn(houses[k], h->Desc().Inhabitant)) return false;
                for (u32 n = 0; n < 4; n++)
                    for (u8 ware : h->Desc().InputWare)
                        if (ware != L_HOUSE_NO_WARE) h->AddResource(ware);
            }
            L_HOUSE* barracks = lpHOUSEPOOL->GetPtr(houses[2]);
            for (u8 ware = 16; ware <= 26; ware++)
                for (u32 n = 0; n < 3; n++) barracks->AddResource(ware);
            L_HOUSE* school = lpHOUSEPOOL->GetPtr(houses[1]);
            school->AddJobToQueue(L_UNIT_TYPE_SERF);
            school->AddJobToQueue(L_UNIT_TYPE_WOODCUTTER);
            // The army: melee, polearm, ranged and mounted, in ranks facing the enemy.
            const struct {
                u8 Type;
                u32 Count;
                u16 Width;
            } squads[4] = {{14, 8, 4}, {19, 6, 3}, {17, 6, 3}, {21, 4, 2}};
            for (u32 k = 0; k < 4; k++) {
                const u16 g = Squad(squads[k].Type, p, (u8)(p ? 54 : 40), (u8)(40 + 5 * k), squads[k].Count,
                                    squads[k].Width, p ? 6 : 2);
                if (g == L_UNIT_GROUP_NONE) return false;
                Groups[p].push_back(g);
            }
            // Each barracks equips an axeman.
            w.QueueAt(AttackTick + 20 * p, {p, L_COMMAND_TRAIN_UNIT, houses[2], 15, 0, 0});
        }
        // The first melee group attacks the other's.
        u8 ex, ey;
        lpUNITGROUPPOOL->GetPtr(Groups[1][0])->GetPositionFromLeader(ex, ey);
        w.QueueAt(AttackTick, {0, L_COMMAND_GROUP_ATTACK, Groups[0][0], ex, ey, 0});
        return true;
    }

    std::vector<u16> Groups[2];

private:
    // A finished house of the type on the first free site in rings around (x, y).
    static u16 PlaceHouse(u8 type, u8 player, u8 x, u8 y) {
        for (s32 r = 0; r < 20; r++) {
            for (s32 dy = -r; dy <= r; dy++) {
                for (s32 dx = -r; dx <= r; dx++) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const s32 hx = x + dx, hy = y + dy;
                    if (!lpMAP->CheckValidLongPosition(hx, hy) || !WorldRunner::SiteFree(type, (u8)hx, (u8)hy)) continue;
                    const u16 h = lpHOUSEPOOL->AddFinishedHouse((u8)hx, (u8)hy, type, player);
                    if (h != L_HOUSE_NONE) return h;
                }
            }
        }
        return L_HOUSE_NONE;
    }

    // A unit of the type living in the house, at home.
    static bool MoveIn(u16 house, u8 type) {
        L_HOUSE* h = lpHOUSEPOOL->GetPtr(house);
        u8 x, y;
        h->GetAbsDoorPosition(x, y);
        const u16 u = lpUNITPOOL->AddUnit(type, h->Owner, x, y);
        if (u == L_UNIT_NONE) return false;
        lpUNITPOOL->GetPtr(u)->HomeHouse = house;
        lpUNITPOOL->AddUnitToStayInHouse(house, u);
        return true;
    }

    // n soldiers on free ground from (x, y) in ranks of w, bound into one group facing d.
    static u16 Squad(u8 type, u8 player, u8 x, u8 y, u32 n, u16 w, u8 d) {
        u16 first = L_UNIT_NONE;
        for (u32 k = 0, placed = 0; placed < n && k < 4 * n; k++) {
            const u8 sx = (u8)(x + k % 4), sy = (u8)(y + k / 4);
            if (!lpMAP->CheckValidPosition(sx, sy) || !WorldRunner::FreeGround(lpMAP->GetMapPos(sx, sy))) continue;
            const u16 u = lpUNITPOOL->AddUnit(type, player, sx, sy);
            if (u == L_UNIT_NONE) continue;
            placed++;
            if (first == L_UNIT_NONE) {
                first = u;
            } else {
                lpUNITPOOL->GetPtr(first)->GetPtrToGroup()->Bind(lpUNITPOOL->GetPtr(u)->Soldier.Group);
            }
        }
        if (first == L_UNIT_NONE) return L_UNIT_GROUP_NONE;
        lpUNITPOOL->GetPtr(first)->GetPtrToGroup()->SetParameter(d, w);
        return lpUNITPOOL->GetPtr(first)->Soldier.Group;
    }
};
