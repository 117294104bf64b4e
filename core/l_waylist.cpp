#include "core/l_waylist.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/l_cursor.h"
#include "core/l_map.h"
#include "framework/zephra-app.h"

namespace {

// The order in which the back-trace tries the directions, straight ones first.
const u8 L_WAYLIST_SEARCH_DIRECTION_LIST[8] = {0, 2, 4, 6, 1, 3, 5, 7};
// The build-flag bit of the tile a diagonal step starts from.
const u8 L_WAYLIST_FIND_WAY_DIR_DEFINES[8] = {0, 16, 0, 32, 0, 64, 0, 128};

constexpr u16 MARK_START = 0xFFFE;
constexpr u16 MARK_BLOCKED = 0xFFFF;
// A tile the back-trace has used reads as blocked, so that it is not used again.
constexpr u16 MARK_USED = MARK_BLOCKED;

// How many tiles the search backwards from a destination takes before the search
// towards it starts; after that it takes one for every four that search takes.
constexpr u32 INTO_FIRST_TILES = 16;

// The search marks live outside the tiles, so that a search need not clear the whole
// map first: an entry holds the stamp of the search that wrote it in its high half and
// the mark in its low half, and an entry of an earlier search reads as not visited.
// A frame of entries that read as visited and blocked in every search surrounds the
// map, so that the floods need no edge tests.
//
// The way is the full flood's, but a search rarely needs all of that flood: it searches
// towards the destination (GoalFlood), which gives the full flood's marks to every tile
// a shortest way can pass, and bounds for the others, while a search backwards from the
// destination (SearchInto) keeps up with it at a quarter of its pace, to prove early
// that no way exists when the tiles a way into the destination could come through are
// few. The back-trace checks at each step that no bound could change its choice; where
// one could, the full flood is run after all and traced.
struct WAY_SEARCH {
    std::vector<u32> Marks;  // (Width + 2) x (Height + 2)
    u32 Width = 0;
    u32 Height = 0;
    u32 Stride = 0;  // entries per row of Marks
    u32 Stamp = 0;   // this search's stamp, shifted into the high half

    struct Entry {
        u32 Mark;   // index into Marks
        u16 Tile;   // index into the tiles
        u8 Flags;   // the tile's build flags
    };
    // The current and the next ring of the full flood. A tile joins a ring at most once
    // per search, so rings as long as the map has tiles never run out, however the
    // terrain winds.
    std::vector<Entry> Ring;
    std::vector<Entry> Next;

    // A tile waiting in the goal-directed search or in the search backwards.
    struct Open {
        u32 Mark;  // index into Marks
        u8 x, y;
        u8 Flags;  // the tile's build flags
    };
    // The tiles waiting with each of three successive estimates of the way's length. A
    // tile waits at most once with an estimate, so a list as long as the map has tiles
    // never runs out.
    std::vector<Open> Waiting[3];

    // The search backwards from the destination over the tiles a way into it could come
    // through: this search's stamp marks the tiles it has met, and its queue holds them.
    std::vector<u32> Into;  // as Marks
    std::vector<Open> IntoQueue;
    u32 IntoTaken = 0;
    u32 IntoCount = 0;
    u32 IntoOpen = 0;  // 0 once it has met the start

    // What the current search looks for.
    u16 StartMark = 0;
    u32 Destination = 0;  // index into Marks
    u8 DestX = 0, DestY = 0;
    // 1 while the marks are the goal-directed search's, 0 once they are the full flood's.
    u32 GoalDirected = 0;

    static constexpr u32 FRAME = 0xFFFFFFFF;

    u32 MarkIndex(u32 x, u32 y) const { return (y + 1) * Stride + x + 1; }

    // A fresh stamp for the map's size; the marks are wiped only when the stamps run out.
    void Begin(u32 width, u32 height) {
        if (width != Width || height != Height) {
            Width = width;
            Height = height;
            Stride = width + 2;
            Marks.assign((size_t)Stride * (height + 2), FRAME);
            Into.assign((size_t)Stride * (height + 2), FRAME);
            IntoQueue.resize((size_t)width * height);
            Ring.resize((size_t)width * height);
            Next.resize((size_t)width * height);
            for (std::vector<Open>& w : Waiting) w.resize((size_t)width * height);
            Stamp = 0;
        }
        if (Stamp == 0 || Stamp == 0xFFFF0000u) {
            for (u32 y = 0; y < Height; y++) {
                for (u32 x = 0; x < Width; x++) Marks[MarkIndex(x, y)] = Into[MarkIndex(x, y)] = 0;
            }
            Stamp = 0;
        }
        Stamp += 0x10000;
    }

    // The mark of the current search at an index; 0 for a tile it has not reached.
    u16 Get(u32 m) const { return (Marks[m] & 0xFFFF0000u) == Stamp ? (u16)Marks[m] : 0; }
};

WAY_SEARCH Search;

u32 Passable(const L_MAPPOS* t, u8 mode) {
    if (!(t->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) return 0;
    switch (mode) {
        case L_WAYLIST_MODE_STREET: return t->Street & 1;
        case L_WAYLIST_MODE_WALK: return 1;
        case L_WAYLIST_MODE_STREET_NO_UNIT: return (t->Street & 1) && t->Unit == L_MAPPOS_NO_OBJECT;
        default: return t->Unit == L_MAPPOS_NO_OBJECT;
    }
}

// Takes up to n more tiles of the search backwards from the destination; 1 once its
// tiles have run out before the start was met: then no way ends on the destination.
u32 SearchInto(const L_MAPPOS* tiles, u8 mode, u32 start, u32 n) {
    WAY_SEARCH& s = Search;
    // The neighbours a way can come from, with the build-flag bit of the step from
    // there (0 for a straight one).
    struct From {
        s32 dx, dy;
        u8 bit;
    };
    static const From FROM[8] = {{0, -1, 0},   {0, 1, 0},    {-1, 0, 0},   {1, 0, 0},
                                 {-1, -1, 32}, {1, -1, 64}, {-1, 1, 16}, {1, 1, 128}};
    while (s.IntoOpen) {
        if (s.IntoTaken == s.IntoCount) return 1;
        if (n-- == 0) return 0;
        const WAY_SEARCH::Open e = s.IntoQueue[s.IntoTaken++];
        for (const From& f : FROM) {
            const u32 m = e.Mark + (u32)(f.dy * (s32)s.Stride + f.dx);
            if (s.Into[m] >= s.Stamp) continue;
            const u8 x = (u8)(e.x + f.dx), y = (u8)(e.y + f.dy);
            const L_MAPPOS* t = &tiles[(u32)y * s.Width + x];
            // A tile that cannot step diagonally here may still come straight to
            // another tile; it stays unmarked.
            if (f.bit && !(t->BuildFlags & f.bit)) continue;
            if (m == start) {
                s.IntoOpen = 0;
                return 0;
            }
            s.Into[m] = s.Stamp;
            if (Passable(t, mode)) s.IntoQueue[s.IntoCount++] = {m, x, y, 0};
        }
    }
    return 0;
}

// The wave rings from the start in Ring[0], in the neighbour order north, north-west, north-east, south,
// south-west, south-east, west, east. 1 when the destination was reached.
template <u8 MODE>
u32 Flood(const L_MAPPOS* tiles, u32 destination, u16 mark) {
    WAY_SEARCH& s = Search;
    u32* marks = s.Marks.data();
    const u32 stamp = s.Stamp;
    const s32 ms = (s32)s.Stride;
    const s32 ts = (s32)s.Width;
    u32 ringSize = 1;  // the start alone
    for (;;) {
        WAY_SEARCH::Entry* next = s.Next.data();
        WAY_SEARCH::Entry* out = next;
        const u32 visit = stamp | mark;
        const WAY_SEARCH::Entry* ring = s.Ring.data();
        for (const WAY_SEARCH::Entry* e = ring; e != ring + ringSize; e++) {
            // Tries one neighbour; an entry of this search or of the frame is skipped.
            auto tryStep = [&](s32 dm, s32 dt) -> bool {
                u32 m = e->Mark + dm;
                if (marks[m] >= stamp) return false;
                if (m == destination) {
                    marks[m] = visit;
                    return true;
                }
                u32 t = e->Tile + dt;
                if (Passable(&tiles[t], MODE)) {
                    marks[m] = visit;
                    *out++ = {m, (u16)t, tiles[t].BuildFlags};
                } else {
                    marks[m] = stamp | MARK_BLOCKED;
                }
                return false;
            };
            const u8 flags = e->Flags;
            if (tryStep(-ms, -ts)) return 1;
            if ((flags & 128) && tryStep(-ms - 1, -ts - 1)) return 1;
            if ((flags & 16) && tryStep(-ms + 1, -ts + 1)) return 1;
            if (tryStep(ms, ts)) return 1;
            if ((flags & 64) && tryStep(ms - 1, ts - 1)) return 1;
            if ((flags & 32) && tryStep(ms + 1, ts + 1)) return 1;
            if (tryStep(-1, -1)) return 1;
            if (tryStep(1, 1)) return 1;
        }
        ringSize = (u32)(out - next);
        if (ringSize == 0 || mark == 1) return 0;
        mark--;
        s.Ring.swap(s.Next);
    }
}

// The full flood of the current search from (fx, fy).
u32 FullFlood(const L_MAP* map, u8 fx, u8 fy, u8 mode) {
    WAY_SEARCH& s = Search;
    s.Begin(map->Width, map->Height);
    s.GoalDirected = 0;
    const u32 start = s.MarkIndex(fx, fy);
    const u32 startTile = (u32)fy * map->Width + fx;
    s.Ring[0] = {start, (u16)startTile, map->Tiles[startTile].BuildFlags};
    s.Marks[start] = s.Stamp | MARK_START;
    switch (mode) {
        case L_WAYLIST_MODE_STREET: return Flood<L_WAYLIST_MODE_STREET>(map->Tiles, s.Destination, s.StartMark);
        case L_WAYLIST_MODE_WALK: return Flood<L_WAYLIST_MODE_WALK>(map->Tiles, s.Destination, s.StartMark);
        case L_WAYLIST_MODE_STREET_NO_UNIT:
            return Flood<L_WAYLIST_MODE_STREET_NO_UNIT>(map->Tiles, s.Destination, s.StartMark);
        default: return Flood<L_WAYLIST_MODE_WALK_NO_UNIT>(map->Tiles, s.Destination, s.StartMark);
    }
}

// The goal-directed search: tiles are taken in the order of the shortest way through
// them that their reach allows (their ring number plus their reach to the destination),
// and it stops once every tile whose estimate is the destination's ring number has been
// taken. Since the reach changes by at most 1 per step, a tile is taken only with its
// true ring number, so every tile whose estimate does not exceed the destination's ring
// number ends with the mark the full flood gives it; the others are as far from the
// start at least as their reach allows. A tile's neighbours have estimates of 0 to 2
// more than its own. 1 when the destination was reached; 0 means no way exists within
// the rings the start mark allows, or none at all when the search backwards from the
// destination runs out first.
template <u8 MODE>
u32 GoalFlood(const L_MAPPOS* tiles, u8 fx, u8 fy) {
    WAY_SEARCH& s = Search;
    u32* marks = s.Marks.data();
    const u32 stamp = s.Stamp;
    const u32 destination = s.Destination;
    const s32 ms = (s32)s.Stride;
    const s32 ts = (s32)s.Width;
    const s32 tx = s.DestX, ty = s.DestY;
    // The tiles waiting with the estimate being taken, and with 1 and 2 more: the bottom
    // and the top of each list.
    WAY_SEARCH::Open *nowBottom = s.Waiting[0].data(), *soonBottom = s.Waiting[1].data(),
                     *laterBottom = s.Waiting[2].data();
    WAY_SEARCH::Open *now = nowBottom, *soon = soonBottom, *later = laterBottom;
    const u32 start = s.MarkIndex(fx, fy);
    *now++ = {start, fx, fy, tiles[(u32)fy * (u32)ts + fx].BuildFlags};
    u32 found = 0;
    while (now != nowBottom || soon != soonBottom || later != laterBottom) {
        for (const WAY_SEARCH::Open* next = nowBottom; next != now;) {
            const WAY_SEARCH::Open e = *next++;
            // A tile met again on a shorter way after it was put here waits once more
            // with a smaller estimate; taken again, it finds its neighbours as near as
            // it can make them already.
            const u16 mark = (u16)marks[e.Mark];
            // The start mark allows no further ring.
            if (mark == 1) continue;
            const u32 visit = stamp | (mark == MARK_START ? s.StartMark : (u32)(mark - 1));
            const u32 tile = (u32)e.y * (u32)ts + e.x;
            const s32 reach = (s32)L_MAP_Steps(e.x, e.y, tx, ty);
            // Tries one neighbour; a tile this search has reached as near or nearer, or
            // the frame, is skipped.
            auto tryStep = [&](s32 dx, s32 dy) __attribute__((always_inline)) {
                const u32 m = e.Mark + (u32)(dy * ms + dx);
                if (marks[m] >= visit) return;
                if (m == destination) {
                    marks[m] = visit;
                    found = 1;
                    return;
                }
                const L_MAPPOS* t = &tiles[tile + (u32)(dy * ts + dx)];
                if (!Passable(t, MODE)) {
                    marks[m] = stamp | MARK_BLOCKED;
                    return;
                }
                marks[m] = visit;
                const u8 x = (u8)(e.x + dx), y = (u8)(e.y + dy);
                const WAY_SEARCH::Open n = {m, x, y, t->BuildFlags};
                const s32 further = (s32)L_MAP_Steps(x, y, tx, ty) - reach;
                if (further < 0) *now++ = n;
                else if (further == 0) *soon++ = n;
                else *later++ = n;
            };
            const u8 flags = e.Flags;
            tryStep(0, -1);
            if (flags & 128) tryStep(-1, -1);
            if (flags & 16) tryStep(1, -1);
            tryStep(0, 1);
            if (flags & 64) tryStep(-1, 1);
            if (flags & 32) tryStep(1, 1);
            tryStep(-1, 0);
            tryStep(1, 0);
        }
        if (found) return 1;
        if (SearchInto(tiles, MODE, start, (u32)(now - nowBottom) / 4)) return 0;
        now = nowBottom;
        std::swap(nowBottom, soonBottom);
        std::swap(now, soon);
        std::swap(soonBottom, laterBottom);
        std::swap(soon, later);
    }
    return 0;
}

u32 GoalFlood(const L_MAP* map, u8 fx, u8 fy, u8 mode) {
    WAY_SEARCH& s = Search;
    s.GoalDirected = 1;
    s.Marks[s.MarkIndex(fx, fy)] = s.Stamp | MARK_START;
    switch (mode) {
        case L_WAYLIST_MODE_STREET: return GoalFlood<L_WAYLIST_MODE_STREET>(map->Tiles, fx, fy);
        case L_WAYLIST_MODE_WALK: return GoalFlood<L_WAYLIST_MODE_WALK>(map->Tiles, fx, fy);
        case L_WAYLIST_MODE_STREET_NO_UNIT: return GoalFlood<L_WAYLIST_MODE_STREET_NO_UNIT>(map->Tiles, fx, fy);
        default: return GoalFlood<L_WAYLIST_MODE_WALK_NO_UNIT>(map->Tiles, fx, fy);
    }
}

}  // namespace

u32 L_WAYLIST::SearchWay(u8 fx, u8 fy, u8 tx, u8 ty, u8 mode, u32 checkDestination, u16 startMark) {
    if (fx == tx && fy == ty) return 1;
    L_MAP* map = lpMAP;
    if (checkDestination) {
        L_MAPPOS* d = map->GetMapPos(tx, ty);
        if (!(d->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) return 0;
        if (mode == L_WAYLIST_MODE_STREET && !(d->Street & 1)) return 0;
    }
    if (fx >= map->Width || fy >= map->Height) {
        ZephraApp::Abort("L_WAYLIST::SearchWay: start %u,%u off the map", fx, fy);
        return 0;
    }
    // A destination off the map is never met.
    if (mode > L_WAYLIST_MODE_WALK_NO_UNIT || startMark == 0 || tx >= map->Width || ty >= map->Height) return 0;
    // Marks from 0xFFFE up would read as the start or as blocked.
    startMark = std::min(startMark, L_WAYLIST_START_MARK);
    // No way has fewer steps than the reach, and each step takes a ring.
    if ((s32)L_MAP_Steps(fx, fy, tx, ty) > startMark) return 0;
    WAY_SEARCH& s = Search;
    s.Begin(map->Width, map->Height);
    s.StartMark = startMark;
    s.Destination = s.MarkIndex(tx, ty);
    s.DestX = tx;
    s.DestY = ty;
    s.IntoQueue[0] = {s.Destination, tx, ty, 0};
    s.Into[s.Destination] = s.Stamp;
    s.IntoTaken = 0;
    s.IntoCount = 1;
    s.IntoOpen = 1;
    if (SearchInto(map->Tiles, mode, s.MarkIndex(fx, fy), INTO_FIRST_TILES) || !GoalFlood(map, fx, fy, mode)) return 0;
    u32 r = Generate(tx, ty);
    if (r != 2) return r;
    // The back-trace needs marks the goal-directed search does not know.
    return FullFlood(map, fx, fy, mode) ? Generate(tx, ty) : 0;
}

u32 L_WAYLIST::Generate(u8 x, u8 y) {
    L_MAP* map = lpMAP;
    WAY_SEARCH& s = Search;
    L_CURSOR walker{};
    walker.Construct(map->Width, map->Height, x, y);
    // The destination's ring number.
    const s32 rings = (s32)s.StartMark + 1 - s.Get(s.Destination);
    // Collected from the destination back to the start.
    u8 direction[L_WAYLIST_MAX_SEGMENTS];
    u8 steps[L_WAYLIST_MAX_SEGMENTS];
    u32 n = 0;
    u8 previous = 255;
    u32 newSegment = 1;
    for (;;) {
        u8 flags = map->GetMapPos(walker.x, walker.y)->BuildFlags;
        u8 best = 255;
        u16 bestMark = 0;
        u32 bestKnown = 1;
        for (u8 d : L_WAYLIST_SEARCH_DIRECTION_LIST) {
            if ((d & 1) && !(flags & L_WAYLIST_FIND_WAY_DIR_DEFINES[d])) continue;
            if (!walker.Move(d)) continue;
            const u32 m = s.MarkIndex(walker.x, walker.y);
            u16 mark = s.Get(m);
            u32 known = 1;
            if (s.GoalDirected && mark != MARK_BLOCKED && mark != MARK_START && m != s.Destination) {
                // A tile whose ring number plus reach exceeds the destination's ring
                // number, or that the search did not reach, counts with the largest
                // mark the full flood could give it.
                const s32 reach = (s32)L_MAP_Steps(walker.x, walker.y, s.DestX, s.DestY);
                if (mark == 0 || (s32)s.StartMark + 1 - mark + reach > rings) {
                    mark = (u16)std::min((s32)s.StartMark - rings + reach, (s32)L_WAYLIST_START_MARK);
                    known = 0;
                }
            }
            walker.MoveBack(d);
            if (mark != MARK_BLOCKED && mark > bestMark) {
                best = d;
                bestMark = mark;
                bestKnown = known;
            }
        }
        // The full flood's choice is open: it has to be made there.
        if (!bestKnown) return 2;
        if (best == 255) return 0;
        walker.Move(best);
        s.Marks[s.MarkIndex(walker.x, walker.y)] = s.Stamp | MARK_USED;
        if (best != previous || newSegment) {
            // A way of more than 120 segments cannot be walked; the list stays as it was.
            if (n == L_WAYLIST_MAX_SEGMENTS) return 0;
            direction[n] = best;
            steps[n] = 1;
            n++;
            previous = best;
            newSegment = 0;
        } else if (++steps[n - 1] == 255) {
            newSegment = 1;
        }
        if (bestMark == MARK_START) break;
    }
    for (u32 i = 0; i < n; i++) {
        Direction[i] = (u8)((direction[n - 1 - i] + 4) % 8);
        Steps[i] = steps[n - 1 - i];
    }
    Count = (u16)n;
    return 1;
}

u8 L_WAYLIST::GetNextDirection() {
    if (Count == 0) {
        ZephraApp::Abort("L_WAYLIST::GetNextDirection: free list");
        return 255;
    }
    // Past the last segment every call answers no direction and changes nothing.
    if (Current >= L_WAYLIST_MAX_SEGMENTS) return 255;
    if (Steps[Current] == 0 && ++Current == L_WAYLIST_MAX_SEGMENTS) return 255;
    Steps[Current]--;
    return Direction[Current];
}

u8 L_WAYLIST::GetPreviewDirection(u8 n) const {
    u32 i = Current;
    auto direction = [&]() -> u8 { return i < L_WAYLIST_MAX_SEGMENTS ? Direction[i] : 255; };
    auto steps = [&]() -> u8 { return i < L_WAYLIST_MAX_SEGMENTS ? Steps[i] : 0; };
    u32 k = steps();
    for (u32 step = 0; step < n; step++) {
        if (k == 0) {
            i++;
            k = steps();
        } else {
            k--;
        }
    }
    return direction();
}

u32 L_WAYLIST::Length() const {
    u32 tiles = 0;
    for (u32 i = Current; i < Count && i < L_WAYLIST_MAX_SEGMENTS; i++) tiles += Steps[i];
    return tiles;
}
