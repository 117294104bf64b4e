#include "core/l_waylist.h"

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

// The search marks live outside the tiles, so that a search need not clear the whole
// map first: an entry holds the stamp of the search that wrote it in its high half and
// the mark in its low half, and an entry of an earlier search reads as not visited.
// A frame of entries that read as visited and blocked in every search surrounds the
// map, so that the flood needs no edge tests.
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
    // The current and the next ring. A tile joins a ring at most once per search, so
    // rings as long as the map has tiles never run out, however the terrain winds.
    std::vector<Entry> Ring;
    std::vector<Entry> Next;

    static constexpr u32 FRAME = 0xFFFFFFFF;

    u32 MarkIndex(u32 x, u32 y) const { return (y + 1) * Stride + x + 1; }

    // A fresh stamp for the map's size; the marks are wiped only when the stamps run out.
    void Begin(u32 width, u32 height) {
        if (width != Width || height != Height) {
            Width = width;
            Height = height;
            Stride = width + 2;
            Marks.assign((size_t)Stride * (height + 2), FRAME);
            Ring.resize((size_t)width * height);
            Next.resize((size_t)width * height);
            Stamp = 0;
        }
        if (Stamp == 0 || Stamp == 0xFFFF0000u) {
            for (u32 y = 0; y < Height; y++) {
                u32* row = &Marks[MarkIndex(0, y)];
                for (u32 x = 0; x < Width; x++) row[x] = 0;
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
    Search.Begin(map->Width, map->Height);
    u32 start = Search.MarkIndex(fx, fy);
    u32 startTile = (u32)fy * map->Width + fx;
    Search.Ring[0] = {start, (u16)startTile, map->Tiles[startTile].BuildFlags};
    Search.Marks[start] = Search.Stamp | MARK_START;
    if (mode > L_WAYLIST_MODE_WALK_NO_UNIT || startMark == 0) return 0;
    // Marks from 0xFFFE up would read as the start or as blocked.
    if (startMark > L_WAYLIST_START_MARK) startMark = L_WAYLIST_START_MARK;

    // A destination off the map is never met.
    u32 destination = tx < map->Width && ty < map->Height ? Search.MarkIndex(tx, ty) : WAY_SEARCH::FRAME;
    u32 found = 0;
    switch (mode) {
        case L_WAYLIST_MODE_STREET: found = Flood<L_WAYLIST_MODE_STREET>(map->Tiles, destination, startMark); break;
        case L_WAYLIST_MODE_WALK: found = Flood<L_WAYLIST_MODE_WALK>(map->Tiles, destination, startMark); break;
        case L_WAYLIST_MODE_STREET_NO_UNIT:
            found = Flood<L_WAYLIST_MODE_STREET_NO_UNIT>(map->Tiles, destination, startMark);
            break;
        default: found = Flood<L_WAYLIST_MODE_WALK_NO_UNIT>(map->Tiles, destination, startMark); break;
    }
    return found ? Generate(tx, ty) : 0;
}

u32 L_WAYLIST::Generate(u8 x, u8 y) {
    L_MAP* map = lpMAP;
    // Only the marks of a search of this map can be traced, and only from a tile of it.
    if (Search.Stamp == 0 || map->Width != Search.Width || map->Height != Search.Height) return 0;
    if (x >= map->Width || y >= map->Height) return 0;
    L_CURSOR walker{};
    walker.Construct(map->Width, map->Height, x, y);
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
        for (u8 d : L_WAYLIST_SEARCH_DIRECTION_LIST) {
            if ((d & 1) && !(flags & L_WAYLIST_FIND_WAY_DIR_DEFINES[d])) continue;
            if (!walker.Move(d)) continue;
            u16 mark = Search.Get(Search.MarkIndex(walker.x, walker.y));
            walker.MoveBack(d);
            if (mark != MARK_BLOCKED && mark > bestMark) {
                best = d;
                bestMark = mark;
            }
        }
        if (best == 255) return 0;
        walker.Move(best);
        Search.Marks[Search.MarkIndex(walker.x, walker.y)] = 0;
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
