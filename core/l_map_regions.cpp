/*
 * Keeps the resource rectangles in step with the tile patterns and moves them to and from the map
 * file. WorkOnRegionChecking takes one pool slot per call, RecheckRegion tightens its rectangle
 * with the pattern tests, and a slot with nothing left is removed. Save and Load share one layout,
 * the check index word followed by the pool block. RecheckRegion reads lpMAP, so the map has to be
 * in place before rechecking starts.
 */
#include "core/l_map_regions.h"

#include "core/endian_convert.h"
#include "core/l_map.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"

// Any value but 255 counts as in use, unknown resources too, which is why Load weeds those out
// itself.
static u32 C_REGION_InUse(void* record) { return ((L_MAP_REGION_STRUCT*)record)->Resource != L_MAP_REGION_FREE; }
static void C_REGION_ClearUse(void* record) { ((L_MAP_REGION_STRUCT*)record)->Resource = L_MAP_REGION_FREE; }

u32 C_REGION_CheckForStone(const L_MAPPOS* tile) { return tile->Pattern >= 128 && tile->Pattern <= 137; }
u32 C_REGION_CheckForCoal(const L_MAPPOS* tile) { return tile->Pattern >= 152 && tile->Pattern <= 155; }
u32 C_REGION_CheckForGold(const L_MAPPOS* tile) { return tile->Pattern >= 144 && tile->Pattern <= 147; }
u32 C_REGION_CheckForIron(const L_MAPPOS* tile) { return tile->Pattern >= 148 && tile->Pattern <= 151; }
// Two runs of five patterns: 128 to 132 give 1 to 5, and 133 to 137 give 1 to 5 again.
u32 C_REGION_GetStoneAmount(const L_MAPPOS* tile) { return (tile->Pattern - 128) % 5 + 1; }
// From 1 at pattern 152 to 4 at 155. Call it only after the matching check: pattern 150 would wrap
// to a huge unsigned amount.
u32 C_REGION_GetCoalAmount(const L_MAPPOS* tile) { return tile->Pattern - 151; }
u32 C_REGION_GetGoldAmount(const L_MAPPOS* tile) { return tile->Pattern - 143; }
u32 C_REGION_GetIronAmount(const L_MAPPOS* tile) { return tile->Pattern - 147; }

void L_MAP_REGIONS::Construct(u16 capacity) {
    Clear();
    Pool.Construct(capacity, sizeof(L_MAP_REGION_STRUCT), C_REGION_InUse, C_REGION_ClearUse);
}

void L_MAP_REGIONS::Destruct() {
    Pool.Destruct();
    Clear();
}

u32 L_MAP_REGIONS::RecheckRegion(u16 index) {
    L_MAP_REGION_STRUCT* region = GetPtr(index);
    // A free slot answers 1 so that WorkOnRegionChecking does not remove it again.
    if (region->Resource == L_MAP_REGION_FREE) return 1;
    u32 (*test)(const L_MAPPOS*) = region->Resource == L_MAP_REGION_STONE  ? C_REGION_CheckForStone
                                   : region->Resource == L_MAP_REGION_COAL ? C_REGION_CheckForCoal
                                   : region->Resource == L_MAP_REGION_GOLD ? C_REGION_CheckForGold
                                                                           : C_REGION_CheckForIron;
    // The work is done on a copy, so a result of 0 leaves the stored rectangle as it was.
    SYS_RECT r = region->Rect;
    auto rowHolds = [&](s32 y) {
        for (s32 x = r.left; x < r.right; x++)
            if (test(lpMAP->GetMapPos(x, y))) return true;
        return false;
    };
    auto columnHolds = [&](s32 x) {
        for (s32 y = r.top; y < r.bottom; y++)
            if (test(lpMAP->GetMapPos(x, y))) return true;
        return false;
    };
    s32 y = r.top;
    while (y < r.bottom && !rowHolds(y)) y++;
    if (y >= r.bottom) return 0;
    r.top = y;
    y = r.bottom - 1;
    while (y >= r.top && !rowHolds(y)) y--;
    if (y < r.top || y + 1 <= r.top) return 0;
    r.bottom = y + 1;
    // The lambdas see r by reference, so columns are searched only between the new top and bottom.
    // With left 10, right 14 and the resource in columns 11 and 12, left becomes 11 and right 12 +
    // 1 = 13.
    s32 x = r.left;
    while (x < r.right && !columnHolds(x)) x++;
    if (x >= r.right) return 0;
    r.left = x;
    x = r.right - 1;
    while (x >= r.left && !columnHolds(x)) x--;
    if (x < r.left) return 0;
    r.right = x + 1;
    region->Rect = r;
    return 1;
}

void L_MAP_REGIONS::WorkOnRegionChecking() {
    if (Pool.Capacity == 0) return;
    CheckIndex++;
    // The slot at HighestUsed still gets its turn; after it the round restarts at 0.
    if (CheckIndex > Pool.HighestUsed) CheckIndex = 0;
    if (!RecheckRegion(CheckIndex)) RemoveRegion(CheckIndex);
}

void L_MAP_REGIONS::EndianFix() {
    for (u32 n = 0; n < Pool.Capacity; n++) EndianConvert_SYS_RECT(&((L_MAP_REGION_STRUCT*)Pool.GetElementPtr(n))->Rect);
}

u32 L_MAP_REGIONS::Save(int* file) {
    if (!file) return 0;
    u8 index[2];
    ZephraEndian::PutWordLSB(index, CheckIndex);
    if (ZephraFile::FileWrite(file, index, 2) != 2) return 0;
    // The slots are converted in place, written and converted back, also after a failed write.
    // Without the second call the live rectangles would stay in file order.
    EndianFix();
    u32 ok = Pool.WriteToFile(file);
    EndianFix();
    return ok;
}

u32 L_MAP_REGIONS::Load(int* file, s64 available, u32 width, u32 height, u16 capacity) {
    u8 header[BlockHeaderSize];
    bool ok = available >= (s64)BlockHeaderSize &&
              ZephraFile::FileRead(file, header, BlockHeaderSize, 0) == (s32)BlockHeaderSize;
    // The pool reader bounds its records by the file's end; the block may end earlier
    // (an archive entry), so the stored capacity is checked against it first.
    if (ok) {
        // The stored capacity follows the index word. The product is taken in 64 bits because a
        // 32-bit one could wrap and pass the test.
        u64 records = (u64)ZephraEndian::GetLongLSB(header + 2) * sizeof(L_MAP_REGION_STRUCT);
        ok = (s64)records <= available - (s64)BlockHeaderSize;
    }
    if (ok) {
        // Back over the pool header only, since LoadPool reads it again; the index word stays
        // consumed.
        ZephraFile::FileSeek(file, -(s32)L_POOL::HeaderSize, 1);
        ok = Pool.LoadPool(file, sizeof(L_MAP_REGION_STRUCT), C_REGION_InUse, C_REGION_ClearUse) != 0;
    }
    if (!ok) {
        Construct(capacity);
        return 0;
    }
    // The index needs no range test here: WorkOnRegionChecking advances it and restarts at 0
    // beyond HighestUsed before using it.
    CheckIndex = ZephraEndian::GetWordLSB(header);
    EndianFix();
    // Regions are walked tile by tile: keep them on the map, and free what holds nothing
    // (the pool's counts follow).
    SYS_RECT map;
    map.Assign(0, 0, (s32)width, (s32)height);
    for (u32 n = 0; n < Pool.Capacity; n++) {
        L_MAP_REGION_STRUCT* region = (L_MAP_REGION_STRUCT*)Pool.GetElementPtr(n);
        if (region->Resource == L_MAP_REGION_FREE) continue;
        SYS_RECT clipped;
        if (region->Resource > L_MAP_REGION_IRON || region->Rect.right <= region->Rect.left ||
            region->Rect.bottom <= region->Rect.top || !map.Intersect(region->Rect, clipped)) {
            Pool.RemoveElement(n);
            continue;
        }
        region->Rect = clipped;
    }
    return 1;
}
