// What the computer players' towns do over a game, watched after every tick of a headless
// run: per rival, its finished houses, its people (serfs, workers, recruits, soldiers), its
// soldiers and the food in its stores at the sample ticks, and counted since the start the
// food and the arms its own houses made, the soldiers its barracks trained, the weapons
// its workshops accepted to order and the launches of its scripted attacks.
#pragma once
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ai/c_central.h"
#include "ai/c_military.h"
#include "core/global_game_data.h"
#include "core/l_house.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "tests/support/hunger-watch.h"

struct RIVAL_SAMPLE {
    u32 Tick = 0;
    u32 Houses = 0, People = 0, Soldiers = 0, FoodStored = 0;
    u32 FoodMade = 0, ArmsMade = 0, SoldiersTrained = 0, WeaponsOrdered = 0, RepeatLaunches = 0;
};

class RIVAL_WATCH {
public:
    explicit RIVAL_WATCH(std::vector<u8> players) : Players(std::move(players)) {
        HouseMode.assign(L_HOUSE_POOL::GameCapacity, 255);
        SoldierOwner.assign(L_UNIT_POOL::GameCapacity, 255);
        for (u8 p : Players) Rivals[p];
        LookAtHouses();
        LookAtUnits(false);
        for (u8 p : Players) {
            Rivals[p].Start = Now(p);
            Rivals[p].FewestPeopleSettled = Rivals[p].Start.People;
            Rivals[p].ArmedAtStart = MostArmed(StartingArms(p));
        }
    }

    // After every tick.
    void Look() {
        LookAtHouses();
        if (GLOBAL_GAME_DATA.Tick % 10 == 0) {
            LookAtUnits(true);
            if (GLOBAL_GAME_DATA.Tick >= SettledTick)
                for (u8 p : Players) Rivals[p].FewestPeopleSettled = std::min(Rivals[p].FewestPeopleSettled, People(p));
        }
        for (u8 p : Players) LookAtAttacks(p);
    }
    // A sample of every rival at the current tick.
    void Sample() {
        for (u8 p : Players) Rivals[p].Curve.push_back(Now(p));
    }

    struct RIVAL {
        RIVAL_SAMPLE Start;
        std::vector<RIVAL_SAMPLE> Curve;
        u32 FoodMade = 0, ArmsMade = 0, SoldiersTrained = 0;
        u32 FewestPeopleSettled = 0;  // from SettledTick on
        u32 ArmedAtStart = 0;         // the most soldiers his starting weapons arm
        u32 OneTimeTick = 0;  // the tick the one-time attack was spent
        std::vector<u32> Launches;  // ticks on which troops set out on a scripted attack
        u8 TroopState[C_MILITARY_TROOPS] = {};
        u16 TroopGroup[C_MILITARY_TROOPS] = {};
    };
    // From this tick on a town that lasts keeps at least the people it started with.
    static constexpr u32 SettledTick = 24000;
    const RIVAL& Of(u8 player) const { return Rivals.at(player); }

    // The curves as a table, one row per rival and sample.
    std::string Table() const {
        std::string text = "player tick houses people soldiers food_stored food_made arms_made trained ordered repeats\n";
        char line[160];
        for (u8 p : Players) {
            std::vector<RIVAL_SAMPLE> rows = {Rivals.at(p).Start};
            rows.insert(rows.end(), Rivals.at(p).Curve.begin(), Rivals.at(p).Curve.end());
            for (const RIVAL_SAMPLE& s : rows) {
                std::snprintf(line, sizeof line, "%6u %6u %6u %6u %8u %11u %9u %9u %7u %7u %7u\n", (unsigned)p,
                              (unsigned)s.Tick, (unsigned)s.Houses, (unsigned)s.People, (unsigned)s.Soldiers,
                              (unsigned)s.FoodStored, (unsigned)s.FoodMade, (unsigned)s.ArmsMade,
                              (unsigned)s.SoldiersTrained, (unsigned)s.WeaponsOrdered, (unsigned)s.RepeatLaunches);
                text += line;
            }
        }
        return text;
    }

private:
    static bool Food(u8 ware) { return ware == 8 || ware == 10 || ware == 13; }

    static u32 People(u8 p) {
        u32 n = 0;
        for (u32 t = 0; t <= L_UNIT_TYPE_LAST_PERSON; t++) n += lpSTATISTIC->Records[p].Units[t];
        return n;
    }

    using ARMS = std::array<u32, 11>;  // wares 16..26
    // The weapons in the player's barracks and stores.
    static ARMS StartingArms(u8 p) {
        ARMS arms{};
        for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed && lpHOUSEPOOL->Used; i++) {
            const L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
            if (!lpHOUSEPOOL->InUse((void*)h) || h->Owner != p) continue;
            const L_STOCK* stock = h->Type == L_HOUSE_TYPE_STOREHOUSE ? h->GetPtrToStock() : nullptr;
            for (u32 w = 0; w < arms.size(); w++) {
                if (h->Type == L_HOUSE_TYPE_BARRACKS) arms[w] += h->Armament[w];
                if (stock) arms[w] += stock->Amount[L_HOUSE_FIRST_WEAPON + w];
            }
        }
        return arms;
    }
    // The most soldiers these weapons arm, each soldier type taking its own set, tried
    // from the soldier type `type` on.
    static u32 MostArmed(ARMS arms, u32 type = 0) {
        if (type == 10) return 0;
        u32 best = 0;
        for (u32 n = 0;; n++) {
            best = std::max(best, n + MostArmed(arms, type + 1));
            for (u8 ware : L_HOUSE_WEAPON_UNIT_NECESSITY[type]) {
                if (ware == 255) continue;
                if (arms[ware - L_HOUSE_FIRST_WEAPON] == 0) return best;
                arms[ware - L_HOUSE_FIRST_WEAPON]--;
            }
        }
    }

    RIVAL_SAMPLE Now(u8 p) const {
        const RIVAL& r = Rivals.at(p);
        const L_STATISTIC_STRUCT& s = lpSTATISTIC->Records[p];
        RIVAL_SAMPLE n;
        n.Tick = GLOBAL_GAME_DATA.Tick;
        n.Houses = s.TotalHouses;
        n.People = People(p);
        for (u32 t = L_UNIT_TYPE_MILITIA; t <= L_UNIT_TYPE_LAST_PERSON; t++) n.Soldiers += s.Units[t];
        n.FoodStored = HUNGER_WATCH::FoodStored(p);
        n.FoodMade = r.FoodMade;
        n.ArmsMade = r.ArmsMade;
        n.SoldiersTrained = r.SoldiersTrained;
        const C_CENTRAL* c = GLOBAL_GAME_LIVE.ComputerPlayer[p];
        for (u32 w = 0; c && w < C_MILITARY_WEAPONS; w++) n.WeaponsOrdered += c->Military->WeaponsOrdered[w];
        for (u32 t : r.Launches) n.RepeatLaunches += t != r.OneTimeTick;
        return n;
    }

    // A producing house that stops producing has made its outputs.
    void LookAtHouses() {
        for (u32 i = 0; i < HouseMode.size(); i++) {
            const u8 before = HouseMode[i];
            HouseMode[i] = 255;
            if (!lpHOUSEPOOL->Capacity || i > lpHOUSEPOOL->HighestUsed) continue;
            L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
            if (!lpHOUSEPOOL->InUse((void*)h)) continue;
            HouseMode[i] = h->Mode;
            if (before != L_HOUSE_MODE_PRODUCING || h->Mode == L_HOUSE_MODE_PRODUCING) continue;
            auto rival = Rivals.find(h->Owner);
            if (rival == Rivals.end()) continue;
            const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[h->Type];
            if (h->Type == L_HOUSE_TYPE_WEAPONSMITH || h->Type == L_HOUSE_TYPE_ARMOURY ||
                h->Type == L_HOUSE_TYPE_WOODWORKSHOP || h->Type == L_HOUSE_TYPE_LEATHERWORKSHOP) {
                rival->second.ArmsMade++;
            } else if (std::any_of(d.OutputWare, d.OutputWare + 4, Food)) {
                rival->second.FoodMade++;
            }
        }
    }

    // A unit that has become a soldier since the last look was trained.
    void LookAtUnits(bool count) {
        for (u32 i = 0; i < SoldierOwner.size(); i++) {
            const u8 before = SoldierOwner[i];
            SoldierOwner[i] = 255;
            if (!lpUNITPOOL->Capacity || i > lpUNITPOOL->HighestUsed) continue;
            L_UNIT* u = lpUNITPOOL->GetPtr((u16)i);
            if (!lpUNITPOOL->InUse((void*)u) || !u->IsSoldier()) continue;
            SoldierOwner[i] = u->Owner;
            auto rival = Rivals.find(u->Owner);
            if (count && before != u->Owner && rival != Rivals.end()) rival->second.SoldiersTrained++;
        }
    }

    void LookAtAttacks(u8 p) {
        RIVAL& r = Rivals[p];
        const C_CENTRAL* c = GLOBAL_GAME_LIVE.ComputerPlayer[p];
        if (!c) return;
        const C_MILITARY* m = c->Military;
        if (!r.OneTimeTick && m->Attacks[0].Type == 255) r.OneTimeTick = GLOBAL_GAME_DATA.Tick;
        bool launched = false;
        for (u32 t = 0; t < C_MILITARY_TROOPS; t++) {
            const C_MILITARY_TROUP_STRUCT& troop = m->Troops[t];
            const bool attacking = troop.Group != C_MILITARY_FREE && troop.State == C_MILITARY_TROOP_ATTACKING;
            launched |= attacking && !(r.TroopState[t] == C_MILITARY_TROOP_ATTACKING && r.TroopGroup[t] == troop.Group);
            r.TroopState[t] = troop.State;
            r.TroopGroup[t] = troop.Group;
        }
        if (launched) r.Launches.push_back(GLOBAL_GAME_DATA.Tick);
    }

    std::vector<u8> Players;
    std::map<u8, RIVAL> Rivals;
    std::vector<u8> HouseMode;
    std::vector<u8> SoldierOwner;
};
