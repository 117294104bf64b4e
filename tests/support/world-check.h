// Whether the world's records agree with each other: every unit on the map holds its
// tile and every tile's unit stands there, and the pools keep the links a save and a
// load require. Empty when they do, else what is wrong.
#pragma once
#include <string>

#include "core/l_globals.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"

inline std::string WorldDisagreement() {
    for (u32 i = 0; i < lpUNITPOOL->Capacity; i++) {
        const L_UNIT* u = (const L_UNIT*)lpUNITPOOL->GetElementPtr(i);
        // Units inside a house stand on no tile; one stepping through a door may share it.
        if (u->Type == L_UNIT_FREE || u->Command == L_UNIT_COMMAND_VISIT || u->Command == L_UNIT_COMMAND_STAY ||
            u->Command == L_UNIT_COMMAND_DOOR)
            continue;
        if (!lpMAP->CheckValidPosition(u->x, u->y) || lpMAP->GetMapPos(u->x, u->y)->Unit != i)
            return "unit " + std::to_string(i) + " is not on its tile";
    }
    for (u32 y = 0; y < lpMAP->Height; y++) {
        for (u32 x = 0; x < lpMAP->Width; x++) {
            const u16 n = lpMAP->GetMapPos((s32)x, (s32)y)->Unit;
            if (n == L_UNIT_NONE) continue;
            const L_UNIT* u = n < lpUNITPOOL->Capacity ? (const L_UNIT*)lpUNITPOOL->GetElementPtr(n) : nullptr;
            if (!u || u->Type == L_UNIT_FREE || u->x != x || u->y != y || u->Command == L_UNIT_COMMAND_VISIT ||
                u->Command == L_UNIT_COMMAND_STAY)
                return "tile " + std::to_string(x) + ", " + std::to_string(y) + " names unit " + std::to_string(n);
        }
    }
    if (const char* broken = L_GLOBALS_BrokenLink()) return std::string("the links do not hold: ") + broken;
    return {};
}
