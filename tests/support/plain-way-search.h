// The path search in its plain form, the reference for the game's own: it clears the
// scratch word of every tile and floods it breadth-first, then traces back over those
// words. It takes the same mends as the game's form (rings that grow, start marks
// below the start's own mark, a way of more than 120 segments fails without a report).
#pragma once
#include <vector>

#include "core/l_cursor.h"
#include "core/l_map.h"
#include "core/l_waylist.h"

namespace plain_way_search {

// Without bit 0 of BuildFlags no mode passes. Mode 1 ignores streets and units, mode 0 lets a way
// run through units on a street, and modes 2 and 3 need Unit to be 0xFFFF.
inline bool Passable(const L_MAPPOS* t, u8 mode) {
    if (!(t->BuildFlags & 1)) return false;
    bool street = t->Street & 1;
    bool free = t->Unit == 0xFFFF;
    switch (mode) {
        case 0: return street;
        case 1: return true;
        case 2: return street && free;
        default: return free;
    }
}

// Climbs from the target to the start by the highest neighbouring mark, as marks fall by one per
// ring. With start mark 10, a target three steps away carries 8 and the walk passes 9, 10 and
// 0xFFFE. The list is written only once the start is reached, so a return of 0 leaves it
// untouched.
inline u32 Generate(L_WAYLIST& list, u8 x, u8 y) {
    static const u8 ORDER[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    static const u8 DIAGONAL[8] = {0, 16, 0, 32, 0, 64, 0, 128};
    L_MAP* map = lpMAP;
    L_CURSOR walker{};
    walker.Construct(map->Width, map->Height, x, y);
    std::vector<u8> direction, steps;
    u8 previous = 255;
    bool newSegment = true;
    for (;;) {
        u8 flags = map->GetMapPos(walker.x, walker.y)->BuildFlags;
        s32 best = -1;
        u16 bestMark = 0;
        for (u8 d : ORDER) {
            if (DIAGONAL[d] && !(flags & DIAGONAL[d])) continue;
            if (!walker.Move(d)) continue;
            u16 mark = map->GetMapPos(walker.x, walker.y)->TempCalc;
            walker.MoveBack(d);
            // 0xFFFF is a blocked tile. The strict comparison keeps the first of equal marks, so
            // straight directions win over diagonals.
            if (mark != 0xFFFF && mark > bestMark) {
                best = d;
                bestMark = mark;
            }
        }
        if (best < 0) return 0;
        walker.Move(best);
        L_MAPPOS* t = map->GetMapPos(walker.x, walker.y);
        u16 was = t->TempCalc;
        t->TempCalc = 0;
        if (best != previous || newSegment) {
            if (direction.size() == L_WAYLIST_MAX_SEGMENTS) return 0;
            direction.push_back((u8)best);
            steps.push_back(1);
            previous = (u8)best;
            newSegment = false;
        } else if (++steps.back() == 255) {
            // Steps are bytes, so a full 255 opens another segment even in the same direction.
            newSegment = true;
        }
        if (was == 0xFFFE) break;
    }
    size_t n = direction.size();
    for (size_t i = 0; i < n; i++) {
        // The walk ran backwards, so the segments are reversed and each direction turned half
        // round: 6 becomes (6 + 4) % 8 = 2.
        list.Direction[i] = (u8)((direction[n - 1 - i] + 4) % 8);
        list.Steps[i] = steps[n - 1 - i];
    }
    list.Count = (u16)n;
    return 1;
}

inline u32 SearchWay(L_WAYLIST& list, u8 fx, u8 fy, u8 tx, u8 ty, u8 mode, u32 checkDestination, u16 startMark) {
    // Succeeds without touching the list.
    if (fx == tx && fy == ty) return 1;
    L_MAP* map = lpMAP;
    if (checkDestination) {
        L_MAPPOS* d = map->GetMapPos(tx, ty);
        if (!(d->BuildFlags & 1)) return 0;
        if (mode == 0 && !(d->Street & 1)) return 0;
    }
    u8 maxX = (u8)(map->Width - 1);
    u8 maxY = (u8)(map->Height - 1);
    map->ClearTempCalcWords();
    struct Pos {
        u8 x, y;
    };
    std::vector<Pos> ring{{fx, fy}}, next;
    map->GetMapPos(fx, fy)->TempCalc = 0xFFFE;
    if (mode > 3 || startMark == 0) return 0;
    // Ring marks must stay below 0xFFFE, the start, and 0xFFFF, a blocked tile.
    if (startMark > 0xFFFD) startMark = 0xFFFD;
    u16 mark = startMark;
    const s32 row = (s32)map->Stride;
    for (;;) {
        next.clear();
        for (const Pos& p : ring) {
            // Neighbours are reached by their address in the packed tiles.
            u8* here = (u8*)map->GetMapPos(p.x, p.y);
            u8 flags = ((L_MAPPOS*)here)->BuildFlags;
            auto tryStep = [&](s32 dx, s32 dy) -> bool {
                L_MAPPOS* n = (L_MAPPOS*)(here + dx * (s32)sizeof(L_MAPPOS) + dy * row);
                if (n->TempCalc != 0) return false;
                u8 nx = (u8)(p.x + dx), ny = (u8)(p.y + dy);
                // Tested before Passable, so a way may end on a tile the mode could not cross,
                // such as an occupied one.
                if (nx == tx && ny == ty) {
                    n->TempCalc = mark;
                    return true;
                }
                if (Passable(n, mode)) {
                    next.push_back({nx, ny});
                    n->TempCalc = mark;
                } else {
                    n->TempCalc = 0xFFFF;
                }
                return false;
            };
            // The edge tests come first in each term, so no address outside the map is formed;
            // diagonals also need their bit on the tile being left.
            bool found = (p.y > 0 && tryStep(0, -1)) ||
                         (p.y > 0 && p.x > 0 && (flags & 128) && tryStep(-1, -1)) ||
                         (p.y > 0 && p.x < maxX && (flags & 16) && tryStep(1, -1)) ||
                         (p.y < maxY && tryStep(0, 1)) ||
                         (p.y < maxY && p.x > 0 && (flags & 64) && tryStep(-1, 1)) ||
                         (p.y < maxY && p.x < maxX && (flags & 32) && tryStep(1, 1)) ||
                         (p.x > 0 && tryStep(-1, 0)) || (p.x < maxX && tryStep(1, 0));
            if (found) return Generate(list, tx, ty);
        }
        // Mark 0 means unvisited, so 1 is the last usable: startMark 3 gives rings 3, 2 and 1,
        // reaching three steps at most.
        if (next.empty() || mark == 1) return 0;
        mark--;
        ring.swap(next);
    }
}

}  // namespace plain_way_search
