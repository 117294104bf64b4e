// Seeded sequences of the game's own operations on a running world, and the check that
// every save the game writes in their course loads into a game built afresh and goes on
// as the game that never reloaded. The core's tests run it with the computer-player
// recorder, the computer players' tests with the computer players themselves.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_house.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_marking_pool.h"
#include "core/l_missile_pool.h"
#include "core/l_order_pool.h"
#include "core/l_stock_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "core/ostvale-main.h"
#include "framework/zephra-app.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

// Whether a slot of each pool was ever taken again after it was
// freed, seen between the steps of a sequence.
class SlotReuse {
public:
    struct Table {
        const char* Name;
        u32 Count;
        std::function<bool(u32)> Used;
        std::vector<u8> Freed;
        std::vector<u8> Was;
        bool Reused = false;
    };

    SlotReuse() {
        auto used = [](const L_POOL* p, u32 i) { return i < p->Capacity && p->InUse(p->GetElementPtr(i)); };
        Tables = {
            {"units", L_UNIT_POOL::GameCapacity, [=](u32 i) { return used(lpUNITPOOL, i); }, {}, {}},
            {"houses", L_HOUSE_POOL::GameCapacity, [=](u32 i) { return used(lpHOUSEPOOL, i); }, {}, {}},
            {"way lists", L_WAYLIST_POOL::GameCapacity, [=](u32 i) { return used(lpWAYLISTPOOL, i); }, {}, {}},
            {"orders", L_ORDER_POOL::GameCapacity, [=](u32 i) { return used(lpORDERPOOL, i); }, {}, {}},
            {"stores", L_STOCK_POOL::GameCapacity, [=](u32 i) { return used(lpSTOCKPOOL, i); }, {}, {}},
            {"markings", L_MARKING_POOL::GameCapacity, [=](u32 i) { return used(lpMARKINGPOOL, i); }, {}, {}},
            {"groups", L_UNIT_GROUP_POOL::GameCapacity, [=](u32 i) { return used(lpUNITGROUPPOOL, i); }, {}, {}},
            {"missiles", L_MISSILE_POOL::GameCapacity, [=](u32 i) { return used(lpMISSILEPOOL, i); }, {}, {}},
        };
    }
    // A new sequence: what was freed before belongs to another world.
    void Start() {
        for (Table& t : Tables) t.Freed.assign(t.Count, 0), t.Was.assign(t.Count, 0);
    }
    void Look() {
        for (Table& t : Tables) {
            for (u32 i = 0; i < t.Count; i++) {
                const bool used = t.Used(i);
                if (t.Was[i] && !used) t.Freed[i] = 1;
                if (!t.Was[i] && used && t.Freed[i]) t.Reused = true;
                t.Was[i] = used;
            }
        }
    }
    std::vector<Table> Tables;
};

// A seeded sequence of the game's own operations on a world (houses built, finished and
// demolished, units added and killed, every command a player can queue, group orders,
// wares, orders, markings and shots), each step followed by a few ticks; the numbers
// are drawn ahead, so that a run can start at any step. The players are the ones taking
// part; an enemy is another of them.
struct SeededSequence {
    struct Step {
        u32 Op, A, B, C;
    };
    std::vector<Step> Steps;
    u32 SaveAfter;

    explicit SeededSequence(u32 seed, u32 steps = 50) {
        std::mt19937 r(seed);  // 32-bit draws on every machine
        for (u32 i = 0; i < steps; i++) Steps.push_back({(u32)(r() % 125), (u32)r(), (u32)r(), (u32)r()});
        SaveAfter = 5 + (u32)(r() % (steps - 10));
    }

    static std::vector<u16> InUse(L_POOL* p) {
        std::vector<u16> v;
        for (u32 i = 0; i < p->Capacity && i <= p->HighestUsed; i++)
            if (p->InUse(p->GetElementPtr(i))) v.push_back((u16)i);
        return v;
    }

    // A free tile of the usable map near the drawn one, for a house of the type or a unit.
    static bool Place(u32 a, u8 type, bool house, u8& x, u8& y) {
        const u32 w = lpMAP->Width - 1, h = lpMAP->Height - 1;
        for (u32 k = 0; k < 40; k++) {
            x = (u8)((a + 7 * k) % w);
            y = (u8)((a / w + 3 * k) % h);
            if (!lpMAP->CheckValidPosition(x, y)) continue;
            if (house ? WorldRunner::SiteFree(type, x, y) : WorldRunner::FreeGround(lpMAP->GetMapPos(x, y))) return true;
        }
        return false;
    }

    static void Apply(const Step& s) {
        std::vector<u8> players;
        for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++)
            if (GLOBAL_GAME_DATA.Player[p].TakesPart) players.push_back(p);
        if (players.empty()) return;
        const u32 n = (u32)players.size(), at = s.B % n;
        const u8 player = players[at];
        const u8 enemy = n > 1 ? players[(at + 1 + (s.B / n) % (n - 1)) % n] : player;
        const std::vector<u16> houses = InUse(lpHOUSEPOOL), units = InUse(lpUNITPOOL);
        u8 x, y;
        if (s.Op < 12) {  // a finished house, often a storehouse
            const u8 type = s.B % 3 == 0 ? (u8)L_HOUSE_TYPE_STOREHOUSE : (u8)(s.C % L_HOUSE_TYPE_COUNT);
            if (Place(s.A, type, true, x, y)) lpHOUSEPOOL->AddFinishedHouse(x, y, type, player);
        } else if (s.Op < 21) {  // a site, sometimes raised to a construction
            const u8 type = (u8)(s.C % L_HOUSE_TYPE_COUNT);
            if (!Place(s.A, type, true, x, y)) return;
            const u16 n = lpHOUSEPOOL->AddHouse(x, y, type, player);
            if (n != L_HOUSE_NONE && s.B % 3) lpHOUSEPOOL->GetPtr(n)->StartConstruction();
        } else if (s.Op < 28) {  // a site or construction finished, with no ware on its way there
            for (u16 n : houses) {
                L_HOUSE* h = lpHOUSEPOOL->GetPtr(n);
                if (h->IsFinished() || (h->Mode == L_HOUSE_MODE_CONSTRUCTION && (h->Ordered[0] || h->Ordered[1]))) continue;
                // Its builders stop, as they would when the last step was built.
                lpUNITPOOL->ResetAllHouseConstructors(n);
                if (h->Mode == L_HOUSE_MODE_SITE) h->StartConstruction();
                h->FinishConstruction();
                return;
            }
        } else if (s.Op < 40) {
            if (!houses.empty()) lpHOUSEPOOL->DestroyHouse(houses[s.A % houses.size()]);
        } else if (s.Op < 53) {
            for (u32 k = 0; k < 1 + s.C % 4; k++)
                if (Place(s.A + 131 * k, 0, false, x, y)) lpUNITPOOL->AddUnit((u8)((s.C >> 8) % 35), player, x, y);
        } else if (s.Op < 62) {  // a unit killed, every other time a soldier
            std::vector<u16> soldiers;
            for (u16 n : units)
                if (lpUNITPOOL->GetPtr(n)->IsSoldier()) soldiers.push_back(n);
            const std::vector<u16>& from = s.B % 2 && !soldiers.empty() ? soldiers : units;
            if (from.empty()) return;
            u16 n = from[s.A % from.size()];
            lpUNITPOOL->KillUnit(n);
        } else if (s.Op < 72) {  // a command of a player, for one of the houses or groups
            static const u8 codes[] = {1,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                       17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
            // The first house in the pool, slot 0 while it stands, demolished by its owner.
            if (!houses.empty() && s.B % 5 == 0) {
                const u16 first = houses.front();
                lpCOMMANDPOOL->AddNewCommand(lpHOUSEPOOL->GetPtr(first)->Owner, L_COMMAND_DESTROY_HOUSE, first, 0, 0, 0);
                return;
            }
            const u32 object = houses.empty() || s.B % 4 == 0 ? s.A % 100 : houses[s.A % houses.size()];
            lpCOMMANDPOOL->AddNewCommand(player, codes[s.C % std::size(codes)], object, (s.B >> 4) % 30,
                                         (s.C >> 8) % 60, (s.C >> 16) % 9);
        } else if (s.Op < 78) {  // carriers deliver the inputs of finished houses
            for (u32 k = 0; k < houses.size() && k < 12; k++) {
                L_HOUSE* h = lpHOUSEPOOL->GetPtr(houses[(s.A + k) % houses.size()]);
                if (!h->IsFinished()) continue;
                for (u32 n = 0; n < 1 + s.C % 5; n++)
                    for (u8 ware : h->Desc().InputWare)
                        if (ware != L_HOUSE_NO_WARE) h->AddResource(ware);
            }
        } else if (s.Op < 84) {  // inhabitants walk in at the doors of houses that wait for them
            for (u32 k = 0; k < houses.size(); k++) {
                const u16 n = houses[(s.A + k) % houses.size()];
                L_HOUSE* h = lpHOUSEPOOL->GetPtr(n);
                if (h->Mode != L_HOUSE_MODE_WAITING) continue;
                h->GetAbsDoorPosition(x, y);
                if (!WorldRunner::FreeGround(lpMAP->GetMapPos(x, y))) continue;
                const u16 u = lpUNITPOOL->AddUnit(h->Desc().Inhabitant, h->Owner, x, y);
                if (u == L_UNIT_NONE) return;
                lpUNITPOOL->GetPtr(u)->HomeHouse = n;
                lpUNITPOOL->EnterHouse(u, n);
            }
        } else if (s.Op < 87) {  // wares into a store, and the store's acceptance changed
            lpSTOCKPOOL->AddWareToStock(player, (u8)(s.C % 27), (u16)(1 + s.A % 40), (u16)(1 + s.B % 2));
            for (u16 n : houses) {
                const L_HOUSE* h = lpHOUSEPOOL->GetPtr(n);
                if (h->Type == L_HOUSE_TYPE_STOREHOUSE && h->IsFinished() && h->Owner == player)
                    lpCOMMANDPOOL->AddNewCommand(player, L_COMMAND_TOGGLE_STORE_ACCEPT, n, s.A % 27, 0, 0);
            }
        } else if (s.Op < 90) {  // orders made as houses and builders make them
            if (houses.empty()) return;
            const u16 n = houses[s.A % houses.size()];
            const L_HOUSE* h = lpHOUSEPOOL->GetPtr(n);
            if (s.B % 3 == 0 && h->IsFinished() && h->Desc().Inhabitant != L_HOUSE_NO_INHABITANT) {
                lpORDERPOOL->CreateJobOrder(n, h->Desc().Inhabitant);
            } else if (s.B % 3 == 1 && h->IsFinished()) {
                lpHOUSEPOOL->TryToExportWare(n);
            } else if (Place(s.A, 0, false, x, y)) {
                lpORDERPOOL->CreatePositionOrder(x, y, player, (u8)(1 + s.C % 2));
            }
        } else if (s.Op < 94) {  // markings placed, which builders take
            const u8 type = (u8)(1 + s.C % 4);
            const u8 houseType = (u8)(s.C % L_HOUSE_TYPE_COUNT);
            if (Place(s.A, houseType, type == L_MAPPOS_MARKING_HOUSE, x, y)) lpMARKINGPOOL->AddMarking(player, x, y, type, houseType);
        } else if (s.Op < 97) {  // markings erased by their player, taken or not
            const std::vector<u16> markings = InUse(lpMARKINGPOOL);
            if (markings.empty()) return;
            const L_MARKING* m = lpMARKINGPOOL->GetPtr(markings[s.A % markings.size()]);
            lpMARKINGPOOL->RemoveMarking(m->Player, m->x, m->y);
        } else if (s.Op < 100) {  // a serf lost with the order it serves
            for (u32 k = 0; k < units.size(); k++) {
                u16 n = units[(s.A + k) % units.size()];
                const L_UNIT* u = lpUNITPOOL->GetPtr(n);
                if (u->Type != L_UNIT_TYPE_SERF || u->Serf.Order == L_UNIT_NONE) continue;
                lpUNITPOOL->KillUnit(n);
                return;
            }
        } else if (s.Op < 106) {  // a squad of soldiers of one type side by side
            const u8 type = (u8)(14 + s.C % 10);
            if (!Place(s.A, 0, false, x, y)) return;
            for (u32 k = 0; k < 3 + s.C % 6; k++) {
                const u8 sx = (u8)(x + k % 3), sy = (u8)(y + k / 3);
                if (lpMAP->CheckValidPosition(sx, sy) && WorldRunner::FreeGround(lpMAP->GetMapPos(sx, sy)))
                    lpUNITPOOL->AddUnit(type, player, sx, sy);
            }
        } else if (s.Op < 118) {  // a group command of the player for one of his groups or soldiers
            const std::vector<u16> groups = InUse(lpUNITGROUPPOOL);
            std::vector<u16> own;
            for (u16 g : groups)
                if (lpUNITGROUPPOOL->GetPtr(g)->Owner == player) own.push_back(g);
            if (own.empty()) return;
            const u16 g = own[s.A % own.size()];
            const u16 soldier = lpUNITGROUPPOOL->GetPtr(g)->Members[0];
            const u16 other = own[(s.A / 7) % own.size()];
            // An enemy to attack: a unit or a house of the other player.
            u8 ex = (u8)(s.B % (lpMAP->Width - 1)), ey = (u8)((s.B >> 8) % (lpMAP->Height - 1));
            for (u16 n : s.C % 2 ? units : houses) {
                const bool unit = s.C % 2;
                const u8 owner = unit ? lpUNITPOOL->GetPtr(n)->Owner : lpHOUSEPOOL->GetPtr(n)->Owner;
                if (owner != enemy) continue;
                ex = unit ? lpUNITPOOL->GetPtr(n)->x : lpHOUSEPOOL->GetPtr(n)->x;
                ey = unit ? lpUNITPOOL->GetPtr(n)->y : lpHOUSEPOOL->GetPtr(n)->y;
                if ((s.A >> 3) % 3 == 0) break;
            }
            const u32 dir = (s.C >> 4) % 9;
            // A place to march to.
            if (!Place(s.B >> 3, 0, false, x, y)) x = ex, y = ey;
            const L_COMMAND_POOL_COMMANDO commands[] = {
                {player, L_COMMAND_GROUP_BIND, other, g, 0, 0},       {player, L_COMMAND_GROUP_HALVE, soldier, 0, 0, 0},
                {player, L_COMMAND_GROUP_SEND, g, x, y, dir},         {player, L_COMMAND_GROUP_ATTACK, g, ex, ey, 0},
                {player, L_COMMAND_GROUP_BERSERK, soldier, 0, 0, 0}, {player, L_COMMAND_GROUP_FOOD, soldier, 0, 0, 0},
                {player, L_COMMAND_GROUP_TURN_LEFT, g, 0, 0, 0},     {player, L_COMMAND_GROUP_ADD_LINE, g, 0, 0, 0},
                {player, L_COMMAND_GROUP_STOP, soldier, 0, 0, 0},    {player, L_COMMAND_GROUP_ATTACK, g, ex, ey, 0},
            };
            const L_COMMAND_POOL_COMMANDO& c = commands[(s.C >> 8) % std::size(commands)];
            lpCOMMANDPOOL->AddNewCommand(c.Player, c.Code, c.P1, c.P2, c.P3, c.P4);
        } else {  // shots in flight: arrows, bolts and stones at units and houses
            for (u32 k = 0; k < 2 + s.C % 6; k++) {
                const u8 fx = (u8)((s.A + 17 * k) % (lpMAP->Width - 1)), fy = (u8)((s.B + 5 * k) % (lpMAP->Height - 1));
                const u8 type = k % 3 == 0 ? L_MISSILE_TOWER_STONE : (u8)(17 + k % 2);
                u8 tx = (u8)(fx + 3 + (s.C >> (k % 8)) % 8), ty = (u8)(fy + (s.C >> 12) % 6);
                if (!units.empty() && k % 2) {
                    const L_UNIT* t = lpUNITPOOL->GetPtr(units[(s.A + k) % units.size()]);
                    tx = t->x, ty = t->y;
                }
                lpMISSILEPOOL->AddMissile(fx, fy, tx, ty, type, player);
            }
        }
    }

    // Steps from `first` to `last`; the step in which the game ended (won, lost, or its
    // records disagree: the runner's Broken says so), or `last` when it goes on. A game
    // that ends is removed: `seen` is the checksum of the world before the step in which
    // it ended, or of the world at the end.
    u32 Run(WorldRunner& w, u32 first, u32 last, SlotReuse* reuse = nullptr, std::string* seen = nullptr) const {
        for (u32 i = first; i < last; i++) {
            if (seen) *seen = WorldRunner::Checksum();
            Apply(Steps[i]);
            if (!w.RunTo(GLOBAL_GAME_DATA.Tick + 1 + Steps[i].C % 40)) return i;
            if (reuse) reuse->Look();
        }
        if (seen) *seen = WorldRunner::Checksum();
        return last;
    }
};


// A start of the seeded saves: the world `build` makes for mission -1, else the sample
// mission as the game starts it. Seeds are tried in turn until the start has `Saves`
// saves; a game that ends before its save gives none.
struct SeededStart {
    s32 Mission;
    u32 Saves;
};

// What the saves held, over every start.
struct SeededSeen {
    SlotReuse Reuse;
    u32 Missiles = 0;           // shots in flight
    std::set<u8> GroupCommands;  // groups marching, attacking, fighting, storming
    u32 ComputerPlayers = 0;
};

// For each start and seed: the sequence's first steps, a save through the game, the
// other steps; the save loaded into a game built afresh has the saved checksum and
// reaches, through the same steps, the checksum of the game that never reloaded (or
// ends in the same step, with the same world before it).
inline void CheckSeededSaves(const std::vector<SeededStart>& starts, const std::function<void(WorldRunner&)>& build,
                             SeededSeen& seen) {
    constexpr u16 SLOT = 4;
    const char* const file = "data/save/game004.sav";
    for (const SeededStart& start : starts) {
        u32 saves = 0;
        for (u32 seed = 1; saves < start.Saves && seed <= 4 * start.Saves; seed++) {
            SCOPED_TRACE(testing::Message() << "mission " << start.Mission << " seed " << seed);
            const SeededSequence seq(seed + 100 * (u32)(start.Mission + 1));
            const u32 steps = (u32)seq.Steps.size();
            std::vector<u8> saved;
            std::string atSave, straight;
            u32 end = 0;
            {
                WorldRunner w(SampleDataRoot());
                if (start.Mission < 0) {
                    build(w);
                } else {
                    ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, (uintptr_t)start.Mission));
                    w.WalkPeriod = 50;
                }
                seen.Reuse.Start();
                const u32 before = seq.Run(w, 0, seq.SaveAfter + 1, &seen.Reuse);
                ASSERT_EQ(w.Broken, "");
                if (before <= seq.SaveAfter) continue;
                ASSERT_EQ(GLOBAL_GAME_DATA.SaveGame(SLOT), 1u);
                saved = w.FileBytes(file);
                seen.Missiles += lpMISSILEPOOL->Used;
                for (u16 g : SeededSequence::InUse(lpUNITGROUPPOOL))
                    seen.GroupCommands.insert(lpUNITGROUPPOOL->GetPtr(g)->Command);
                for (const GLOBAL_PLAYER_DATA_STRUCT& p : GLOBAL_GAME_DATA.Player) seen.ComputerPlayers += p.Computer;
                atSave = WorldRunner::Checksum();
                // A load reseeds the generator, on every machine alike.
                ZephraApp::Randomize(666);
                end = seq.Run(w, seq.SaveAfter + 1, steps, &seen.Reuse, &straight);
                ASSERT_EQ(w.Broken, "");
            }
            saves++;
            WorldRunner w(SampleDataRoot());
            std::ofstream((w.Scratch / file).string(), std::ios::binary)
                .write((const char*)saved.data(), (std::streamsize)saved.size());
            ASSERT_TRUE(w.BuildGame(GAME_MODE_LOAD, SLOT));
            w.WalkPeriod = 50;
            EXPECT_EQ(WorldRunner::Checksum(), atSave);
            std::string reloaded;
            EXPECT_EQ(seq.Run(w, seq.SaveAfter + 1, steps, nullptr, &reloaded), end);
            ASSERT_EQ(w.Broken, "");
            EXPECT_EQ(reloaded, straight);
        }
        EXPECT_EQ(saves, start.Saves) << "mission " << start.Mission;
    }
}
