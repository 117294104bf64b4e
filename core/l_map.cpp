/*
 * Owns the map: one row-major array of tiles and a regions object beside it, made new by Construct
 * or filled from a file. SetNewHeight, SetTexture and AdjustHeight end in UpdateArea, which clips
 * a rectangle, rebuilds the light and centre bytes derived from heights, calls
 * L_WHATTOBUILD_Update and marks the tiles changed. Changed bits stand for players, and a span per
 * row bounds where they may be set, so AddDisplayFlags and ClearChangedWords can skip the rest. A
 * read that fails partway leaves an empty map.
 */
#include "core/l_map.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/endian_convert.h"
#include "core/global_prefs.h"
#include "core/l_whattobuild.h"
#include "core/x_mapelement.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"

L_MAP* lpMAP = nullptr;

u32 L_MAP_Distance(s32 x1, s32 y1, s32 x2, s32 y2) {
    // Steps along x and y divided by the square root of 2, cut to a whole number. A pure diagonal
    // of 5 gives 10 / 1.414 = 7, its true length cut down, while a straight line of 10 also gives
    // 7.
    return (u32)((f64)(std::abs(x1 - x2) + std::abs(y1 - y2)) / 1.414213562373);
}

static L_MAP_REGIONS* NewPlainRegions() { return new L_MAP_REGIONS(); }
L_MAP::RegionsFactoryFunction L_MAP::RegionsFactory = NewPlainRegions;

// The texture rotation of a new map's tiles is only looks; it comes from a generator of
// its own, restarted for every map, so that the framework generator is not drawn and
// every machine builds the same bytes.
static u32 TextureRotationSeed;
static u8 NextTextureRotation() {
    TextureRotationSeed = TextureRotationSeed * 1103515245u + 12345u;
    return (u8)((TextureRotationSeed >> 16) & 3);
}

L_MAP::L_MAP(char* name) {
    u32 size = 0;
    int* file = OstvaleOpenMission(name, &size);
    if (!file) return;
    ReadfromFile(file, size);
    ZephraFile::FileClose(file);
}

void L_MAP::Construct(u32 width, u32 height, u8 heightValue) {
    Destruct();
    if (width < L_MAP_MIN_SIZE || width > L_MAP_MAX_SIZE || height < L_MAP_MIN_SIZE || height > L_MAP_MAX_SIZE) {
        ZephraApp::Abort("L_MAP::Construct: size %u x %u", width, height);
        return;
    }
    Tiles = (L_MAPPOS*)ZephraMemory::AllocMemory(width * height * sizeof(L_MAPPOS), 0);
    if (!Tiles) {
        ZephraApp::Abort("L_MAP::Construct: no memory for %u x %u tiles", width, height);
        return;
    }
    Width = width;
    Height = height;
    TextureRotationSeed = 1;
    for (u32 i = 0; i < width * height; i++) {
        L_MAPPOS& t = Tiles[i];
        t.Height = heightValue;
        // The value RebuildYCenter gives on level ground: both halves are 20, the tilt is 0, and
        // 40 / 2 is 20.
        t.YCenter = 20;
        t.MapElement = X_MAPELEMENT_NONE;
        t.Unit = L_MAPPOS_NO_OBJECT;
        t.House = L_MAPPOS_NO_OBJECT;
        t.Owner = L_MAPPOS_NO_PLAYER;
        t.SetTextureDirection(NextTextureRotation());
    }
    Stride = width * sizeof(L_MAPPOS);
    // A map read from a file brings bits of its own, which the first tick clears.
    for (u32 y = 0; y < height; y++) ChangedSpans[y] = {0, (u8)(width - 1)};
    Regions = RegionsFactory();
    Regions->Construct((u16)(width + height));
}

void L_MAP::Destruct() {
    ZephraMemory::FreeMemory(Tiles);
    delete Regions;
    Clear();
}

// Forgets the pointers without freeing them, so Destruct has to free first; nulling them keeps a
// second Destruct from freeing twice.
void L_MAP::Clear() {
    Tiles = nullptr;
    Regions = nullptr;
    Width = 0;
    Height = 0;
    Stride = 0;
}

L_MAPPOS* L_MAP::GetMapPos(s32 x, s32 y) {
    if (x < 0 || y < 0 || (u32)x >= Width || (u32)y >= Height) {
        ZephraApp::Abort("L_MAP::GetMapPos: (%d, %d) outside %u x %u", x, y, Width, Height);
        // Whatever the caller does with it stays off the map and reads the same everywhere.
        static L_MAPPOS scratch;
        std::memset(&scratch, 0, sizeof(scratch));
        return &scratch;
    }
    return &Tiles[(u32)y * Width + (u32)x];
}

// Rejects the last row and column, because RebuildYCenter and GetMaxSlope read the tiles at x + 1
// and y + 1. The signed casts keep an empty map's limit at -2 instead of a huge number.
u32 L_MAP::CheckValidPosition(u8 x, u8 y) const { return (s32)x <= (s32)Width - 2 && (s32)y <= (s32)Height - 2; }

u32 L_MAP::CheckValidLongPosition(s32 x, s32 y) const {
    return x >= 0 && y >= 0 && x <= (s32)Width - 2 && y <= (s32)Height - 2;
}

// Clips the caller's rectangle in place to half-open bounds without the last row and column, and
// returns 0 if it lies outside. On a map 64 wide, left -3 and right 70 become 0 and 63, so loops
// end at column 62. An empty rectangle inside the map still returns 1.
u32 L_MAP::CheckArea(SYS_RECT& r) const {
    s32 w = (s32)Width;
    s32 h = (s32)Height;
    if (r.left < 0) r.left = 0;
    else if (r.left >= w - 1) return 0;
    if (r.top < 0) r.top = 0;
    else if (r.top >= h - 1) return 0;
    if (r.right >= w - 1) r.right = w - 1;
    else if (r.right < 1) return 0;
    if (r.bottom >= h - 1) r.bottom = h - 1;
    else if (r.bottom < 1) return 0;
    return 1;
}

void L_MAP::RebuildLight(u8 x, u8 y) {
    if (x < 1 || y < 1 || x > Width - 2 || y > Height - 2) return;
    s32 h = GetMapPos(x, y)->Height;
    s32 v = ((h - GetMapPos(x - 1, y)->Height) + (h - GetMapPos(x, y + 1)->Height)) / 2;
    if (v > 20) v = 20;
    if (v < -20) v = -20;
    // The clamp at 20 becomes 16 here, so light runs from 0 to 32 with 16 for level ground. Height
    // 30 with 20 to the west and 26 to the south gives 7, then 5, then 21.
    GetMapPos(x, y)->Light = (u8)(v * 100 / 125 + 16);
}

void L_MAP::RebuildAllLights() {
    for (u32 y = 1; y + 1 < Height; y++) {
        for (u32 x = 1; x + 1 < Width; x++) RebuildLight((u8)x, (u8)y);
    }
    for (u32 y = 0; y < Height; y++) {
        GetMapPos(0, y)->Light = 0;
        GetMapPos(Width - 1, y)->Light = 0;
    }
    for (u32 x = 0; x < Width; x++) {
        GetMapPos(x, 0)->Light = 0;
        GetMapPos(x, Height - 1)->Light = 0;
    }
}

void L_MAP::RebuildYCenter(u8 x, u8 y) {
    s32 h = GetMapPos(x, y)->Height;
    s32 hE = GetMapPos(x + 1, y)->Height;
    s32 hS = GetMapPos(x, y + 1)->Height;
    s32 hSE = GetMapPos(x + 1, y + 1)->Height;
    // Heights 10 here, 14 east, 6 south and 12 south-east give a 22, b 21 and c -2, so the centre
    // is 43 / 2 - 2 = 19.
    s32 a = (h + 40 - hS) / 2;
    s32 b = (hE + 40 - hSE) / 2;
    s32 c = (h - hE) / 2;
    // The sum is kept in a signed byte: large slopes wrap, as stored maps expect.
    s8 s = (s8)(u8)(std::abs(a) + std::abs(b));
    // Halving comes after the wrap, so a sum of 130 becomes -126 and then -63; casting only the
    // final value would give other results.
    GetMapPos(x, y)->YCenter = (s8)(u8)(s / 2 + c);
}

u16 L_MAP::GetMaxSlope(u8 x, u8 y) {
    s32 h = GetMapPos(x, y)->Height;
    s32 e = std::abs(h - GetMapPos(x + 1, y)->Height);
    s32 s = std::abs(h - GetMapPos(x, y + 1)->Height);
    s32 se = std::abs(h - GetMapPos(x + 1, y + 1)->Height);
    s32 m = e > s ? e : s;
    return (u16)(m > se ? m : se);
}

void L_MAP::IncreaseHeight(u8 x, u8 y) {
    L_MAPPOS* t = GetMapPos(x, y);
    // Stops at 100. Light, centre and changed bits are not touched, so they follow only once the
    // caller runs UpdateArea.
    if (t->Height <= 99) t->Height++;
}

void L_MAP::DecreaseHeight(u8 x, u8 y) {
    L_MAPPOS* t = GetMapPos(x, y);
    if (t->Height > 0) t->Height--;
}

void L_MAP::SetNewHeight(u8 x, u8 y, u8 h) {
    GetMapPos(x, y)->Height = h;
    SYS_RECT r;
    // One tile on each side is enough: a height feeds the light of its east and north neighbours
    // and the centres to its west, north and north-west.
    r.Assign(x - 1, y - 1, 3, 3);
    UpdateArea(r, 255);
}

void L_MAP::SetTexture(u8 x, u8 y, u8 set, u8 index) {
    L_MAPPOS* t = GetMapPos(x, y);
    t->SetPatternSet(set);
    t->SetPattern(index);
    SYS_RECT r;
    r.Assign(x - 1, y - 1, 3, 3);
    UpdateArea(r, 255);
}

void L_MAP::AdjustHeight(SYS_RECT& r) {
    if (!CheckArea(r)) return;
    u16 count = 0;
    u16 sum = 0;
    for (s32 y = r.top; y < r.bottom; y++) {
        for (s32 x = r.left; x < r.right; x++) {
            count++;
            sum = (u16)(sum + GetMapPos(x, y)->Height);
        }
    }
    if (sum != 0) {
        u8 avg = (u8)(sum / count);
        for (s32 y = r.top; y < r.bottom; y++) {
            for (s32 x = r.left; x < r.right; x++) {
                L_MAPPOS* t = GetMapPos(x, y);
                // Moves each tile halfway to the average: heights 10 and 20 average 15 and become
                // 12 and 17, so repeated calls flatten further.
                t->Height = (u8)((t->Height + avg) / 2);
            }
        }
    }
    r.Grow(3, 3);
    if (!CheckArea(r)) return;
    UpdateArea(r, 255);
}

void L_MAP::UpdateArea(SYS_RECT& r, u8 player) {
    if (!CheckArea(r)) return;
    for (s32 y = r.top; y < r.bottom; y++) {
        for (s32 x = r.left; x < r.right; x++) {
            RebuildLight((u8)x, (u8)y);
            RebuildYCenter((u8)x, (u8)y);
        }
    }
    L_WHATTOBUILD_Update(r);
    SetChangedArea(r, player);
}

void L_MAP::UpdateAll() {
    SYS_RECT r;
    r.Assign(1, 1, (s32)Width - 2, (s32)Height - 2);
    UpdateArea(r, 255);
}

void L_MAP::SetChangedArea(SYS_RECT r, u8 player) {
    u8 mask = player == 255 ? 0xFF : (u8)(1u << (player & 7));
    u16 rows = (u16)std::abs(r.bottom - r.top);
    u16 columns = (u16)std::abs(r.right - r.left);
    for (u32 j = 0; j < rows; j++) {
        for (u32 i = 0; i < columns; i++) {
            s64 x = (s64)r.left + i;
            s64 y = (s64)r.top + j;
            // A rectangle that was not clipped marks only what lies on the map.
            if (x < 0 || y < 0 || x >= Width || y >= Height) continue;
            OrChanged((u32)(y * Width + x), mask);
        }
    }
}

void L_MAP::SetChanged(u8 x, u8 y, u8 player) {
    // Unlike in SetChangedArea, 255 does not mean all players here: it is masked to 7 and marks
    // player 7 alone.
    if (x < Width && y < Height) OrChanged(y * Width + x, (u8)(1u << (player & 7)));
}

// Changed bits have to be set through here, because ClearChangedWords visits only the spans and
// would leave a bit outside them standing. The index must already be on the map.
void L_MAP::OrChanged(u32 index, u8 mask) {
    Tiles[index].Changed |= mask;
    const u32 y = index / Width, x = index % Width;
    CHANGED_SPAN& span = ChangedSpans[y];
    span.From = std::min(span.From, (u8)x);
    span.To = std::max(span.To, (u8)x);
}

void L_MAP::ClearChangedWords() {
    for (u32 y = 0; y < Height; y++) {
        CHANGED_SPAN& span = ChangedSpans[y];
        for (u32 x = span.From; x <= span.To; x++) Tiles[y * Width + x].Changed = 0;
        span = {};
    }
}

void L_MAP::AddDisplayFlags() {
    if (!Tiles) return;
    // The tiles from index Width + 1 to the last but one, in increasing order: a tile
    // passes its bits only to lower indexes (at a row's start, the end of the row
    // before), so each gets the bits it had before the walk and they spread one step.
    const u32 first = Width + 1, last = Width * Height - 2;
    for (u32 y = 1; y < Height; y++) {
        // Spreading widens this row's span only below the tiles still to walk.
        const CHANGED_SPAN span = ChangedSpans[y];
        const u32 from = std::max(first, y * Width + span.From), to = std::min(last, y * Width + span.To);
        for (u32 i = from; i <= to; i++) {
            const u8 c = Tiles[i].Changed;
            if (!c) continue;
            // The west, north-west and north tiles have this one as a corner. On a map 64 wide,
            // tile 130 passes its bits to 129, 65 and 66.
            OrChanged(i - 1, c);
            OrChanged(i - Width - 1, c);
            OrChanged(i - Width, c);
        }
    }
}

void L_MAP::ClearTempCalcWords() {
    for (u32 i = 0; i < Width * Height; i++) Tiles[i].TempCalc = 0;
}

// Floods outward from the start over joined building tiles, one ring per pass, and returns the
// first house found, thus one at the fewest steps. TempCalc marks the tiles already seen, so any
// other use of it is overwritten.
u16 L_MAP::SearchForNextBuilding(u8 x, u8 y) {
    // North, east, south, west.
    static const s32 dx[4] = {0, 1, 0, -1};
    static const s32 dy[4] = {-1, 0, 1, 0};
    // The frontier grows as needed; building areas keep it small.
    std::vector<u16> current{(u16)(x | (y << 8))};
    std::vector<u16> next;
    ClearTempCalcWords();
    while (!current.empty()) {
        next.clear();
        for (u16 p : current) {
            for (u32 d = 0; d < 4; d++) {
                s32 nx = (p & 0xFF) + dx[d];
                s32 ny = (p >> 8) + dy[d];
                if (!CheckValidLongPosition(nx, ny)) continue;
                L_MAPPOS* t = GetMapPos(nx, ny);
                if (t->TempCalc != 0) continue;
                if (t->IsBuilding()) {
                    if (t->House != L_MAPPOS_NO_OBJECT) return t->House;
                    next.push_back((u16)(nx | (ny << 8)));
                }
                t->TempCalc = 1;
            }
        }
        current.swap(next);
    }
    return L_MAPPOS_NO_OBJECT;
}

// Directions count clockwise in eighths: 0 north, 2 east, 4 south, 6 west. The sideways tests come
// first, and south is tried whatever the sign of dy; with no building found the answer is also 0.
u8 L_MAP::GetDirectionToHouse(u8 hx, u8 hy, u8 ux, u8 uy) {
    s32 dx = (s32)hx - ux;
    s32 dy = (s32)hy - uy;
    auto building = [this](s32 x, s32 y) { return x >= 0 && y >= 0 && (u32)x < Width && (u32)y < Height && GetMapPos(x, y)->IsBuilding(); };
    if (dx > 0 && building(ux + 1, uy)) return 2;
    if (dx < 0 && building(ux - 1, uy)) return 6;
    if (dy < 0 && building(ux, uy - 1)) return 0;
    if (building(ux, uy + 1)) return 4;
    return 0;
}

void L_MAP::ClearUpAll(u8 player) {
    if (player >= 8) return;
    for (u32 i = 0; i < Width * Height; i++) Tiles[i].SetReconnaissance(player);
    UpdateAll();
}

u32 L_MAP::WriteToFile(int* file) {
    if (!file || !Tiles) return 0;
    u8 header[L_MAP_BLOCK_HEADER_SIZE];
    ZephraEndian::PutLongLSB(header + 0, Width);
    ZephraEndian::PutLongLSB(header + 4, Height);
    s32 bytes = (s32)(Width * Height * sizeof(L_MAPPOS));
    // The world checksum writes the map at every network exchange: a host in file
    // order skips the two passes, which would change nothing.
    const bool convert = !ZephraEndian::HostIsLSB;
    if (convert)
        for (u32 i = 0; i < Width * Height; i++) EndianConvert_L_MAPPOS(&Tiles[i]);
    u32 ok = ZephraFile::FileWrite(file, header, sizeof(header)) == (s32)sizeof(header) &&
             ZephraFile::FileWrite(file, Tiles, bytes) == bytes;
    // Turns the tiles back even after a failed write, since the first pass converted the live map
    // in place.
    if (convert)
        for (u32 i = 0; i < Width * Height; i++) EndianConvert_L_MAPPOS(&Tiles[i]);
    return ok && Regions->Save(file) ? 1 : 0;
}

// The tile bytes a map may hold: indexes into the tables and pools, and players.
static bool ValidTile(const L_MAPPOS& t) {
    // Each index is either inside its table or the value for none; one tile that fails makes
    // ReadTiles refuse the whole map.
    if (t.MapElement >= X_MAPELEMENT_COUNT && t.MapElement != X_MAPELEMENT_NONE) return false;
    if (t.Unit != L_MAPPOS_NO_OBJECT && t.Unit >= L_MAP_UNIT_CAPACITY) return false;
    if (t.House != L_MAPPOS_NO_OBJECT && t.House >= L_MAP_HOUSE_CAPACITY) return false;
    return t.Owner < 8 || t.Owner == L_MAPPOS_NO_PLAYER;
}

u32 L_MAP::ReadTiles(int* file, s64 available) {
    u8 header[L_MAP_BLOCK_HEADER_SIZE];
    if (available < (s64)sizeof(header)) return 0;
    if (ZephraFile::FileRead(file, header, sizeof(header), 0) != (s32)sizeof(header)) return 0;
    u32 width = ZephraEndian::GetLongLSB(header + 0);
    u32 height = ZephraEndian::GetLongLSB(header + 4);
    // Construct calls Abort on a bad size, so a damaged header has to be turned away before it.
    if (width < L_MAP_MIN_SIZE || width > L_MAP_MAX_SIZE || height < L_MAP_MIN_SIZE || height > L_MAP_MAX_SIZE) return 0;
    s32 bytes = (s32)(width * height * sizeof(L_MAPPOS));
    available -= sizeof(header);
    if (available < bytes) return 0;
    Construct(width, height, 0);
    if (!Tiles) return 0;
    if (ZephraFile::FileRead(file, Tiles, bytes, 0) != bytes) return 0;
    for (u32 i = 0; i < width * height; i++) {
        EndianConvert_L_MAPPOS(&Tiles[i]);
        if (!ValidTile(Tiles[i])) return 0;
    }
    available -= bytes;
    return Regions->Load(file, available, width, height, (u16)(width + height));
}

u32 L_MAP::ReadfromFile(int* file, s64 available) {
    if (file && ReadTiles(file, available)) return 1;
    // Drops what was read so far, so no half-filled map remains; a null file empties the map too.
    Destruct();
    return 0;
}

u32 L_MAP::ReadfromFile(int* file) {
    // Unlike the call with a byte count, a null file here leaves the present map as it is.
    if (!file) return 0;
    return ReadfromFile(file, (s64)ZephraFile::FileSize(file) - ZephraFile::FilePoss(file));
}

u32 L_MAP::Load(int* file) {
    Destruct();
    return ReadfromFile(file);
}
