/*
 * Creates, deletes, saves, loads and digests the world, which consists of the objects behind the
 * global lp pointers. L_GLOBALS_InitAll reads the definitions and makes the map, then
 * L_GLOBALS_InitGameData builds the objects that go with it. L_GLOBALS_LoadAll reads into existing
 * objects, so a world must have been initialised before, and it takes the blocks in the order in
 * which L_GLOBALS_SaveAll writes them. L_GLOBALS_Checksum reuses the saving code to write an image
 * in memory and digests that.
 */
#include "core/l_globals.h"

#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/c_services.h"
#include "core/endian_convert.h"
#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_cursor.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_mapmodify.h"
#include "core/l_marking_pool.h"
#include "core/l_missile_pool.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_description.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"

namespace {

constexpr u32 NEW_MAP_SIZE = 96;
// Filler written three times between the map and the unit pool. Loading skips the words without
// looking at their value, but their number must stay the same on both sides.
constexpr u16 SPARE_WORD = 10;
constexpr u32 SPARE_WORDS = 3;

// What the checksum leaves out: bytes of the world's state that may differ between the
// machines of one game, each with its reason. Offsets are into the state record, into
// each of its player records, into each unit record or into each tile.
enum LEFT_OUT_RECORD : u8 { IN_STATE, IN_PLAYER, IN_UNIT, IN_TILE };

// One field to leave out, given in bytes from the start of its record. Reason is for the reader
// and takes no part in the checksum.
struct LEFT_OUT {
    LEFT_OUT_RECORD Record;
    u32 Offset;
    u32 Size;
    const char* Reason;
};

// Yields two initialisers, the Offset and the Size, so a table entry written with it fills all
// four members.
#define FIELD(T, f) offsetof(T, f), sizeof(T::f)
using STATE = GLOBAL_GAME_DATA_STRUCT;
using PLAYER = GLOBAL_PLAYER_DATA_STRUCT;

// State that is added to the world and may differ between machines needs an entry here, or
// machines that agree in everything else would get different checksums.
constexpr LEFT_OUT L_GLOBALS_LEFT_OUT[] = {
    {IN_STATE, FIELD(STATE, FrameClock), "this machine's clock"},
    {IN_STATE, FIELD(STATE, AnimationStep), "counts this machine's frames"},
    {IN_STATE, FIELD(STATE, LoadClock), "this machine's clock"},
    {IN_STATE, FIELD(STATE, AnimationTimer), "this machine's clock"},
    {IN_STATE, FIELD(STATE, LogicTimer), "this machine's clock"},
    {IN_STATE, FIELD(STATE, MinimapTimer), "this machine's clock"},
    {IN_STATE, FIELD(STATE, Redraw), "this machine's display"},
    {IN_STATE, FIELD(STATE, MinimapRedraw), "this machine's display"},
    {IN_STATE, FIELD(STATE, ResultCounter), "counts what concerns this machine's player"},
    {IN_STATE, FIELD(STATE, ViewX), "this machine's minimap view"},
    {IN_STATE, FIELD(STATE, ViewY), "this machine's minimap view"},
    {IN_STATE, FIELD(STATE, ThisPlayer), "the player this machine plays"},
    {IN_STATE, FIELD(STATE, SchoolSelection), "this machine's panels"},
    {IN_STATE, FIELD(STATE, StoreSelection), "this machine's panels"},
    {IN_STATE, FIELD(STATE, SessionSlot), "a pointer slot"},
    {IN_STATE, FIELD(STATE, PackageNumber), "counts this machine's packages"},
    {IN_STATE, FIELD(STATE, NetworkThread), "this machine's side of the exchange"},
    {IN_STATE, FIELD(STATE, NetUnusedWord), "this machine's side of the exchange"},
    {IN_STATE, FIELD(STATE, NetWordA), "this machine's side of the exchange"},
    {IN_STATE, FIELD(STATE, TotalReady), "this machine's side of the exchange"},
    {IN_STATE, FIELD(STATE, SendNext), "this machine's side of the exchange"},
    {IN_STATE, FIELD(STATE, NetWordB), "this machine's side of the exchange"},
    {IN_STATE, FIELD(STATE, TimeOut), "this machine's side of the exchange"},
    {IN_STATE, FIELD(STATE, NetWordC), "this machine's side of the exchange"},
    {IN_STATE, FIELD(STATE, NetTickWord), "this machine's side of the exchange"},
    {IN_STATE, FIELD(STATE, Package), "this machine's packages, with pointer slots"},
    {IN_STATE, FIELD(STATE, ExchangeRole), "host or client"},
    {IN_PLAYER, FIELD(PLAYER, ExchangeWord), "set by the host alone"},
    {IN_PLAYER, FIELD(PLAYER, ComputerPlayerSlot), "a pointer slot"},
    {IN_UNIT, FIELD(L_UNIT, LastFrame), "the sprite this machine's display last drew"},
    {IN_TILE, FIELD(L_MAPPOS, Changed), "cleared by this machine's display when it draws the tile"},
    {IN_TILE, FIELD(L_MAPPOS, MarkingHouseType), "the house markings of this machine's player, which no rule reads"},
};

#undef FIELD

// Calls f(bytes, size) for every left-out field of the state image and the unit records.
// The tiles' fields are left out of the written image instead (ClearLeftOutTiles).
template <typename F>
void ForEachLeftOut(u8* state, F f) {
    // The order of the calls depends on the table, the player count and the unit capacity alone.
    // L_GLOBALS_Checksum relies on this: its second walk must meet the fields in the same order as
    // its first.
    for (const LEFT_OUT& l : L_GLOBALS_LEFT_OUT) {
        switch (l.Record) {
            case IN_STATE: f(state + l.Offset, l.Size); break;
            case IN_PLAYER:
                // Goes through all player records, not just those in play, because the whole state
                // record is written to the image.
                for (u32 p = 0; p < GLOBAL_PLAYER_COUNT; p++)
                    f(state + offsetof(STATE, Player) + p * sizeof(PLAYER) + l.Offset, l.Size);
                break;
            case IN_UNIT:
                // These are the records of the live unit pool and not a copy, so a caller that
                // changes them has to put them back.
                for (u32 i = 0; i < lpUNITPOOL->Capacity; i++) f((u8*)lpUNITPOOL->GetElementPtr(i) + l.Offset, l.Size);
                break;
            case IN_TILE: break;
        }
    }
}

// The map's tiles, which follow the state record and the map's size words in a whole image.
void ClearLeftOutTiles(std::vector<u8>& image) {
    const size_t first = sizeof(STATE) + L_MAP_BLOCK_HEADER_SIZE;
    const size_t tiles = (size_t)lpMAP->Width * lpMAP->Height;
    for (const LEFT_OUT& l : L_GLOBALS_LEFT_OUT) {
        if (l.Record != IN_TILE) continue;
        for (size_t i = 0; i < tiles; i++) std::memset(&image[first + i * sizeof(L_MAPPOS) + l.Offset], 0, l.Size);
    }
}

// A 64-bit digest of the image, fast enough for every exchange of a network game (the
// full world is 2 MB): four lanes of little-endian 64-bit words, each word mixed in by
// a multiply and a rotation as in xxHash64, then folded and spread. Every step is
// one-to-one in the lane it changes, so any single changed word changes the digest.
constexpr u64 P1 = 0x9E3779B185EBCA87ull, P2 = 0xC2B2AE3D27D4EB4Full, P3 = 0x165667B19E3779F9ull;

// Both multipliers are odd, which makes each multiplication reversible modulo 2^64; an even one
// would lose bits and let different words meet in one lane value.
u64 Round(u64 lane, u64 word) { return std::rotl(lane + word * P2, 31) * P1; }

u64 Word(const u8* p) {
    u64 w;
    // Copied byte by byte because the address need not be aligned to 8. The swap on a big-endian
    // host makes both kinds of machine see the same word.
    std::memcpy(&w, p, 8);
    return ZephraEndian::HostIsLSB ? w : __builtin_bswap64(w);
}

u64 Digest(const u8* p, size_t n) {
    u64 lane[4] = {P1 + P2, P2, 0, 0 - P1};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (u32 k = 0; k < 4; k++) lane[k] = Round(lane[k], Word(p + i + 8 * k));
    // The last 0 to 31 bytes are mixed in singly, going round the lanes. For 70 bytes, two blocks
    // of 32 are followed by 6 bytes for lanes 0, 1, 2, 3, 0, 1.
    for (u32 k = 0; i < n; i++, k = (k + 1) & 3) lane[k] = Round(lane[k], p[i]);
    // Each lane is rotated by a different amount, so exchanging the contents of two lanes changes
    // the sum in general. The length is added as well.
    u64 h = std::rotl(lane[0], 1) + std::rotl(lane[1], 7) + std::rotl(lane[2], 12) + std::rotl(lane[3], 18) + n;
    // A multiplication carries changes only towards the high bits; the shifts in between bring
    // them back down to the low ones.
    h ^= h >> 33;
    h *= P2;
    h ^= h >> 29;
    h *= P3;
    return h ^ (h >> 32);
}

// Takes the pointer by reference, so the global itself becomes null and a second call does
// nothing. Destruct is called first because the objects release their contents there.
template <class T>
void Delete(T*& p) {
    if (!p) return;
    p->Destruct();
    delete p;
    p = nullptr;
}

}  // namespace

L_GLOBALS_WORLD::~L_GLOBALS_WORLD() {
    // DestructAll works on the global pointers only. The first swap puts this object's world there
    // and parks the active one in the members; the second brings the active world back and leaves
    // nulls here.
    Swap();
    L_GLOBALS_DestructAll();
    Swap();
}

// Exchanges the pointers without copying a world, so calling it twice restores the start. A
// pointer left out would mix two worlds. GLOBAL_GAME_DATA and the random sequence are not
// exchanged.
void L_GLOBALS_WORLD::Swap() {
    std::swap(Map, lpMAP);
    std::swap(MapCursor, lpMAPCURSOR);
    std::swap(Units, lpUNITPOOL);
    std::swap(Houses, lpHOUSEPOOL);
    std::swap(Waylists, lpWAYLISTPOOL);
    std::swap(Orders, lpORDERPOOL);
    std::swap(Stores, lpSTOCKPOOL);
    std::swap(Markings, lpMARKINGPOOL);
    std::swap(Cursor, lpCURSOR);
    std::swap(MapModify, lpMAPMODIFY);
    std::swap(Statistic, lpSTATISTIC);
    std::swap(Commands, lpCOMMANDPOOL);
    std::swap(Groups, lpUNITGROUPPOOL);
    std::swap(Missiles, lpMISSILEPOOL);
}

u32 L_GLOBALS_LoadDefinition(const char* path, u32 (*load)(int*)) {
    int* file = ZephraFile::FileOpen(path, ZEPFILE_READ);
    // The loader is called only with an open file. The file is closed after a failed load too, and
    // the message tells the two failures apart.
    const u32 ok = file && load(file);
    if (file) ZephraFile::FileClose(file);
    if (!ok) std::fprintf(stderr, "ostvale: %s %s\n", path, file ? "is damaged or of another version" : "is missing");
    return ok;
}

u32 L_GLOBALS_InitAll(char* name) {
    // Drops the pointers without deleting anything, so an existing world must have been deleted or
    // swapped away before.
    L_GLOBALS_ClearAll();
    // Without its definitions the world would run on empty tables: no step of a unit
    // would ever end.
    if (!L_GLOBALS_LoadDefinition("data/defines/unit.dat", L_UNIT_DESCRIPTION_LOAD) ||
        !L_GLOBALS_LoadDefinition("data/defines/houses.dat", L_HOUSE_DESCRIPTION_LOAD))
        return 0;
    // With a name the map comes from the constructor; without one it is built 96 by 96. Both ways
    // end in the same test for tiles.
    lpMAP = name ? new L_MAP(name) : new L_MAP();
    if (!name) lpMAP->Construct(NEW_MAP_SIZE, NEW_MAP_SIZE, 0);
    // A missing or bad map is left without tiles (a map holds 3..256 tiles a side).
    if (!lpMAP->Tiles) {
        delete lpMAP;
        L_GLOBALS_ClearAll();
        return 0;
    }
    L_GLOBALS_InitGameData();
    L_UNIT_GENERAL_CREATE_SINUS_TABLE();
    return 1;
}

// Needs lpMAP in place with its size, which the cursor reads. The pools are assigned without a
// look at the old pointers, so it may run only on a cleared world.
void L_GLOBALS_InitGameData() {
    lpMAPCURSOR = new L_MAPCURSOR();
    lpMAPCURSOR->Construct(1, 1);
    lpMAPCURSOR->SetPosition(10, 10);
    lpUNITPOOL = new L_UNIT_POOL();
    lpUNITPOOL->Construct(L_UNIT_POOL::GameCapacity);
    lpHOUSEPOOL = new L_HOUSE_POOL();
    lpHOUSEPOOL->Construct(L_HOUSE_POOL::GameCapacity);
    lpWAYLISTPOOL = new L_WAYLIST_POOL();
    lpWAYLISTPOOL->Construct(L_WAYLIST_POOL::GameCapacity);
    lpORDERPOOL = new L_ORDER_POOL();
    lpORDERPOOL->Construct(L_ORDER_POOL::GameCapacity);
    lpSTOCKPOOL = new L_STOCK_POOL();
    lpSTOCKPOOL->Construct(L_STOCK_POOL::GameCapacity);
    lpMARKINGPOOL = new L_MARKING_POOL();
    lpMARKINGPOOL->Construct(L_MARKING_POOL::GameCapacity);
    lpCURSOR = new L_CURSOR();
    lpCURSOR->Construct(lpMAP->Width, lpMAP->Height, 0, 0);
    lpMAPMODIFY = new L_MAPMODIFY();
    // Every world starts from the same random sequence.
    ZephraApp::Randomize(666);
    lpSTATISTIC = new L_STATISTIC();
    lpSTATISTIC->Construct(L_STATISTIC::Players);
    lpCOMMANDPOOL = new L_COMMAND_POOL();
    // Leaves both command queues empty.
    lpCOMMANDPOOL->Construct();
    lpUNITGROUPPOOL = new L_UNIT_GROUP_POOL();
    lpUNITGROUPPOOL->Construct(L_UNIT_GROUP_POOL::GameCapacity);
    lpMISSILEPOOL = new L_MISSILE_POOL();
    lpMISSILEPOOL->Construct(L_MISSILE_POOL::GameCapacity);
}

void L_GLOBALS_DeleteGameData() {
    Delete(lpUNITPOOL);
    Delete(lpWAYLISTPOOL);
    Delete(lpHOUSEPOOL);
    Delete(lpSTOCKPOOL);
    Delete(lpORDERPOOL);
    Delete(lpCOMMANDPOOL);
    Delete(lpMARKINGPOOL);
    // These two are deleted without a Destruct call, so their pointers stay stale until
    // L_GLOBALS_ClearGameData at the end sets them to null.
    delete lpCURSOR;
    delete lpMAPMODIFY;
    Delete(lpSTATISTIC);
    Delete(lpUNITGROUPPOOL);
    Delete(lpMISSILEPOOL);
    Delete(lpMAPCURSOR);
    // The map goes last, so it still exists while the other objects are being destructed.
    Delete(lpMAP);
    L_GLOBALS_ClearGameData();
}

void L_GLOBALS_DestructAll() {
    L_GLOBALS_DeleteGameData();
    L_GLOBALS_ClearAll();
}

void L_GLOBALS_ClearAll() {
    lpMAPCURSOR = nullptr;
    L_GLOBALS_ClearGameData();
}

// Forgets the objects without freeing them. A new world object needs a line here, in the creation,
// in the deletion and in Swap.
void L_GLOBALS_ClearGameData() {
    lpMAP = nullptr;
    lpMAPCURSOR = nullptr;
    lpUNITPOOL = nullptr;
    lpHOUSEPOOL = nullptr;
    lpWAYLISTPOOL = nullptr;
    lpORDERPOOL = nullptr;
    lpSTOCKPOOL = nullptr;
    lpMARKINGPOOL = nullptr;
    lpCURSOR = nullptr;
    lpMAPMODIFY = nullptr;
    lpSTATISTIC = nullptr;
    lpCOMMANDPOOL = nullptr;
    lpUNITGROUPPOOL = nullptr;
    lpMISSILEPOOL = nullptr;
}

u32 L_GLOBALS_SaveAll(int* file) {
    // Results are gathered with &= and not &&, since && would skip the writes after a failed one.
    u32 ok = lpMAP->WriteToFile(file);
    for (u32 i = 0; i < SPARE_WORDS; i++) ok &= ZephraFile::FileWriteWord(file, SPARE_WORD) == 2;
    // Every block is written even after a failed one, so that the file keeps its layout.
    ok &= lpUNITPOOL->Save(file);
    ok &= lpWAYLISTPOOL->Save(file);
    ok &= lpORDERPOOL->Save(file);
    ok &= lpSTOCKPOOL->Save(file);
    ok &= lpCOMMANDPOOL->Save(file);
    ok &= lpMARKINGPOOL->Save(file);
    ok &= lpUNITGROUPPOOL->Save(file);
    ok &= lpMISSILEPOOL->Save(file);
    ok &= lpHOUSEPOOL->WriteToFile(file);
    ok &= lpSTATISTIC->Save(file);
    return ok ? 1 : 0;
}

u32 L_GLOBALS_LoadAll(int* file) {
    // A map that cannot be read ends the load before the pools and cursors are touched.
    if (!lpMAP->Load(file)) return 0;
    // Restarts the random sequence as for a new world, so every machine that loads the same file
    // goes on with the same numbers.
    ZephraApp::Randomize(666);
    for (u32 i = 0; i < SPARE_WORDS; i++) ZephraFile::FileReadWord(file);
    // Here && stops at the first bad block, because the position of the next one is no longer
    // known. The world is then already partly replaced, so after a 0 it must not be played on.
    u32 ok = lpUNITPOOL->Load(file) && lpWAYLISTPOOL->Load(file) && lpORDERPOOL->Load(file) &&
             lpSTOCKPOOL->Load(file) && lpCOMMANDPOOL->Load(file) && lpMARKINGPOOL->Load(file) &&
             lpUNITGROUPPOOL->Load(file) && lpMISSILEPOOL->Load(file) && lpHOUSEPOOL->Load(file) &&
             lpSTATISTIC->Load(file);
    // The links between objects are examined only once all blocks are in, as they cross from one
    // pool to another. A null answer means that no broken link was found.
    if (const char* broken = ok ? L_GLOBALS_BrokenLink() : nullptr) {
        std::fprintf(stderr, "ostvale: the world read does not hold together: %s\n", broken);
        ok = 0;
    }
    lpMAPCURSOR->SetNewMap();
    lpMAPCURSOR->SetPosition(10, 10);
    // The old walker keeps the limits of the map before; a new one takes the size of the map just
    // read. This is done after a failed load too, since the map has changed by then.
    delete lpCURSOR;
    lpCURSOR = new L_CURSOR();
    lpCURSOR->Construct(lpMAP->Width, lpMAP->Height, 0, 0);
    return ok;
}

u32 L_GLOBALS_Checksum(u64& checksum) {
    // Kept between calls: network games take the checksum at every exchange.
    static std::vector<u8> image, kept;
    int* file = ZephraFile::MemoryOpen(image);
    if (!file) return 0;
    // A copy, so that byte order and zeroed fields do not reach the running game. The unit records
    // have no such copy and are changed in place for a moment.
    GLOBAL_GAME_DATA_STRUCT state = GLOBAL_GAME_DATA;
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&state);
    u8* stateBytes = (u8*)&state;
    kept.clear();
    ForEachLeftOut(stateBytes, [&](u8* bytes, u32 size) {
        // Saves the bytes one after another without their addresses, then zeroes them so that they
        // weigh the same on every machine.
        kept.insert(kept.end(), bytes, bytes + size);
        std::memset(bytes, 0, size);
    });
    u32 ok = ZephraFile::FileWrite(file, stateBytes, sizeof(state)) == (s32)sizeof(state);
    // The computer players' blocks, as a save game holds them after the state record.
    for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++)
        if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(p)) ok &= lpCSERVICES->Save(computer, file);
    ok &= L_GLOBALS_SaveAll(file);
    // The file is closed before the image is read for the digest, and a failed close counts as a
    // failed write.
    ok &= ZephraFile::FileClose(file);
    // Taken after the first walk has ended, because growing the vector could have moved its bytes.
    const u8* from = kept.data();
    // Puts the unit fields back before the result is examined, so a failed write does not leave
    // the live units with zeroes.
    ForEachLeftOut(stateBytes, [&](u8* bytes, u32 size) {
        std::memcpy(bytes, from, size);
        from += size;
    });
    // On failure the caller's checksum keeps its old value, so the return value has to be tested
    // before it is used.
    if (!ok) return 0;
    ClearLeftOutTiles(image);
    checksum = Digest(image.data(), image.size());
    return 1;
}
