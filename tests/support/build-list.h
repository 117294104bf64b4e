// The economy at work from mission 1: its storehouse with construction wares and food
// by the soil woods, the stone and the meadow, its serfs, builders and the workers the
// first houses ask for, and a build list of markings (command 29) queued at set ticks:
// a road past every door, a woodcutter, a quarry, a sawmill (the maker of boards,
// construction ware 2), a field house with its fields and a vineyard house with its
// vines. A report counts what the economy did, tick by tick.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/l_command_pool.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mappos.h"
#include "core/l_statistic.h"
#include "core/ostvale-main.h"
#include "core/x_mapelement.h"
#include "tests/support/world-runner.h"

class BuildList {
public:
    static constexpr u8 Player = 0;
    static constexpr u8 Road = 51;  // the row before every door; the storehouse's lies at 30
    static constexpr u8 HouseRow = Road - 1;
    static constexpr u8 SawmillType = 0;  // the maker of boards, construction ware 2
    // Doors three tiles apart or more; the mission's high street reaches 23..36.
    static constexpr u8 VineyardHouseX = 20, SawmillX = 23, WoodcutterX = 26, QuarryX = 33, FieldHouseX = 38;

    // Mission 1 as the front end starts it; false when it cannot be built.
    static bool Start(WorldRunner& w) { return w.BuildGame(GAME_MODE_MISSION, 1); }

    // The markings, each queued as command 29 before its tick. Builders take markings
    // before they build houses whose wares have come, so the list hands them out in
    // rounds: the woodcutter, the quarry and the sawmill on the high street; the field
    // house and the vineyard house, each with the road that reaches its door; the fields
    // and the vines.
    static void Queue(WorldRunner& w) {
        auto mark = [&](u32 tick, u8 x, u8 y, u8 type, u8 houseType = 0) {
            w.QueueAt(tick, {Player, L_COMMAND_ADD_MARKING, x, y, type, houseType});
        };
        auto road = [&](u32 tick, u8 from, u8 to) {
            for (u8 x = from; x <= to; x++) mark(tick, x, Road, L_MAPPOS_MARKING_ROAD);
        };
        auto house = [&](u32 tick, u8 x, u8 type) { mark(tick, x, HouseRow, L_MAPPOS_MARKING_HOUSE, type); };
        house(20, WoodcutterX, L_HOUSE_TYPE_WOODCUTTER);
        house(20, QuarryX, L_HOUSE_TYPE_QUARRY);
        house(20, SawmillX, SawmillType);
        road(Rounds[0], 37, FieldHouseX);
        house(Rounds[0], FieldHouseX, L_HOUSE_TYPE_FIELD);
        road(Rounds[0], VineyardHouseX, SawmillX - 1);
        house(Rounds[0], VineyardHouseX, L_HOUSE_TYPE_VINEYARD);
        for (u8 y = Road + 2; y <= Road + 3; y++) {
            for (u8 x = 0; x < 2; x++) {
                mark(Rounds[1], (u8)(FieldHouseX - 1 + x), y, L_MAPPOS_MARKING_FIELD);
                mark(Rounds[1], (u8)(VineyardHouseX - 1 + x), y, L_MAPPOS_MARKING_VINEYARD);
            }
        }
    }
    static inline u32 Rounds[2] = {2300, 4800};
};

// What the economy did, counted after every tick from a copy of the tiles' elements and
// the houses' output stocks: houses finished, wares that houses made, trees felled and
// trees grown.
class EconomyReport {
public:
    u32 HousesFinished = 0;
    u32 WaresProduced[27] = {};
    u32 TreesFelled = 0;
    u32 TreesGrown = 0;

    void Watch(WorldRunner& w) {
        Elements.clear();
        for (u32 i = 0; i < lpMAP->Width * lpMAP->Height; i++) Elements.push_back(lpMAP->Tiles[i].MapElement);
        StartHouses = lpSTATISTIC->Records[BuildList::Player].TotalHouses;
        Outputs.assign(lpHOUSEPOOL->Capacity * 5, 255);
        Look();
        w.AfterTick = [this] { Look(); };
    }

    u32 AllWaresProduced() const {
        u32 n = 0;
        for (u32 k : WaresProduced) n += k;
        return n;
    }

    std::string Text() const {
        static const char* const names[27] = {"logs", "stone", "boards", "gold ore", "iron ore", "coal", "iron",
                                              "coins", "bread", "grain", "sausages", "flour", "leather", "wine",
                                              "pigs", "hides", "wooden shields", "iron shields", "leather armour",
                                              "mail", "axes", "swords", "lances", "pikes", "bows", "crossbows",
                                              "harness"};
        char line[160];
        std::snprintf(line, sizeof line, "%u houses finished, %u trees felled, %u trees grown; made:", HousesFinished,
                      TreesFelled, TreesGrown);
        std::string text = line;
        for (u32 k = 0; k < 27; k++) {
            if (!WaresProduced[k]) continue;
            std::snprintf(line, sizeof line, " %u %s", WaresProduced[k], names[k]);
            text += line;
        }
        return text;
    }

private:
    void Look() {
        HousesFinished = lpSTATISTIC->Records[BuildList::Player].TotalHouses - StartHouses;
        // Raw pointers: the sanitizer build runs this for every tile after every tick.
        const L_MAPPOS* tiles = lpMAP->Tiles;
        u8* elements = Elements.data();
        for (size_t i = 0, n = Elements.size(); i < n; i++) {
            const u8 now = tiles[i].MapElement;
            const u8 was = elements[i];
            if (now == was) continue;
            const X_MAPELEMENT_STRUCT* before = X_MAPELEMENT_Get(was);
            if (before && before->IsTree && now == (u8)(was + 1)) (before->Fellable ? TreesFelled : TreesGrown)++;
            elements[i] = now;
        }
        for (u32 h = 0; h <= lpHOUSEPOOL->HighestUsed && h < lpHOUSEPOOL->Capacity; h++) {
            const L_HOUSE* house = lpHOUSEPOOL->GetPtr((u16)h);
            u8* seen = &Outputs[h * 5];
            // A slot taken by another house, or a house not yet finished, starts afresh.
            const bool finished = lpHOUSEPOOL->InUse((void*)house) && house->IsFinished();
            if (!finished || seen[4] != house->Type) {
                seen[4] = finished ? house->Type : 255;
                for (u32 s = 0; s < 4; s++) seen[s] = finished ? house->OutputStock[s] : 0;
                continue;
            }
            for (u32 s = 0; s < 4; s++) {
                const u8 ware = house->Desc().OutputWare[s];
                if (ware < 27 && house->OutputStock[s] > seen[s]) WaresProduced[ware] += house->OutputStock[s] - seen[s];
                seen[s] = house->OutputStock[s];
            }
        }
    }

    std::vector<u8> Elements;
    std::vector<u8> Outputs;  // per house slot: the four output stocks and the type seen
    u32 StartHouses = 0;
};
