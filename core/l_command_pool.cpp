/*
 * Holds player commands from the moment they are issued until a tick runs them. AddNewCommand
 * fills the main queue directly, or the local buffer in a network game, whose records reach a main
 * queue through MoveThisCommandBuffer or through a package and AddPackageToCommandData.
 * WorkOnAllCommands then passes the records in order to Execute, which runs CheckCommand on the
 * bare numbers before it looks up houses, units or groups. Both queues are fixed arrays with a
 * count, and the counts alone decide which records are live.
 */
#include "core/l_command_pool.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "core/endian_convert.h"
#include "core/g_services.h"
#include "core/c_services.h"
#include "core/global_game_data.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_marking_pool.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_description.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/x_services.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"

// Null until L_GLOBALS_InitGameData creates the pool. L_GLOBALS_WORLD::Swap can exchange it for
// the queue of another world.
L_COMMAND_POOL* lpCOMMANDPOOL = nullptr;

// Command packages hold the count and the records as they lie in memory, and every
// machine reads them as little-endian.
static_assert(std::endian::native == std::endian::little, "command packages are packed little-endian");


namespace {

// Marks an absent index: CheckCommand refuses it as an object, and the marking command reports it
// when nothing was placed.
constexpr u16 NONE = 0xFFFF;
constexpr u8 NO_DIRECTION = 255;
constexpr u8 NETWORK_GAME = 2;
// The table bounds are taken from the array's own type, so the range checks follow when the table
// changes its size.
typedef decltype(GLOBAL_PLAYER_DATA_STRUCT::WareDistribution) DISTRIBUTION_TABLE;
constexpr u32 HOUSE_TYPES = std::extent_v<DISTRIBUTION_TABLE, 0>;
constexpr u32 WARE_TYPES = std::extent_v<DISTRIBUTION_TABLE, 1>;
constexpr u8 SCHOOL_QUEUE_PLACES = 5;
constexpr u8 OUTPUT_SLOTS = 4;
constexpr u8 MARKING_ROAD = 1;
constexpr u8 MARKING_HOUSE = 2;
constexpr u8 MARKING_VINEYARD = 4;
constexpr u16 SOUND_MARKED = 7;
constexpr u16 SOUND_DONE = 8;

// Takes the smaller of the two, so that a player who passes can index the Player array even if
// PlayerAmount is larger than the array.
u32 PlayerLimit() { return std::min<u32>(GLOBAL_GAME_DATA.PlayerAmount, GLOBAL_PLAYER_COUNT); }

// Unit types lie in consecutive ranges: citizens, then soldiers, then animals. Citizen and Soldier
// cannot both hold for one type, and an animal type fails both.
bool Citizen(u8 type) { return type < L_UNIT_TYPE_FIRST_SOLDIER; }
bool Soldier(u8 type) { return type >= L_UNIT_TYPE_FIRST_SOLDIER && type < L_UNIT_TYPE_FIRST_ANIMAL; }

// The player's own house, or null.
L_HOUSE* OwnHouse(u16 house, u8 player) {
    // The index may be any 16-bit number from a package, so the pool tests it before a pointer is
    // formed.
    return lpHOUSEPOOL->CheckForValidHouse(house, player) ? lpHOUSEPOOL->GetPtr(house) : nullptr;
}

L_HOUSE* OwnHouseOfType(u16 house, u8 player, u8 type) {
    L_HOUSE* h = OwnHouse(house, player);
    return h && h->Type == type ? h : nullptr;
}

L_HOUSE* OwnFinishedHouse(u16 house, u8 player) {
    L_HOUSE* h = OwnHouse(house, player);
    return h && h->IsFinished() ? h : nullptr;
}

// The group of the player's own soldier; null when the soldier is not his.
L_UNIT_GROUP* OwnSoldiersGroup(u16 unit, u8 player) {
    // The soldier test must come first, because Soldier.Group is read from the unit afterwards.
    // The group index is tested as well, so a soldier without a group gives null.
    if (!lpUNITPOOL->CheckForValidSoldier(unit, player)) return nullptr;
    const u16 group = lpUNITPOOL->GetPtr(unit)->Soldier.Group;
    return lpUNITGROUPPOOL->IsGroup(group) ? lpUNITGROUPPOOL->GetPtr(group) : nullptr;
}

// The player's own group, or null.
L_UNIT_GROUP* OwnGroup(u16 group, u8 player) {
    return lpUNITGROUPPOOL->CheckForValidGroup(group, player) ? lpUNITGROUPPOOL->GetPtr(group) : nullptr;
}

u32 UsablePlace(u8 x, u8 y) { return lpMAP->CheckValidPosition(x, y); }

void PlayForLocalPlayer(u8 player, u16 sound) {
    // Every machine executes the command, but the sound is played just where the player who issued
    // it sits.
    if (player == GLOBAL_GAME_DATA.ThisPlayer) lpXSERVICES->PlayObject(sound);
}

}  // namespace

// Resets the counts and leaves the records in place. Save writes the whole array, so old records
// still reach the save block behind the live ones.
void L_COMMAND_POOL::Clear() {
    Count = 0;
    LocalCount = 0;
}

// A result of 1 means queued, not valid: code and parameters are tested when the command is
// executed, against the world of that tick.
u32 L_COMMAND_POOL::AddNewCommand(u8 player, u8 code, u32 p1, u32 p2, u32 p3, u32 p4) {
    if (player >= PlayerLimit()) return 0;
    const L_COMMAND_POOL_COMMANDO command = {player, code, p1, p2, p3, p4};
    // A network command must not enter the main queue here, or this machine would run it without
    // the others. It waits in Local until it is packed or moved.
    if (GLOBAL_GAME_DATA.GameType == NETWORK_GAME) {
        if (LocalCount >= MaxLocalCommands) return 0;
        Local[LocalCount++] = command;
    } else {
        if (Count >= MaxCommands) return 0;
        Command[Count++] = command;
    }
    return 1;
}

void L_COMMAND_POOL::WorkOnAllCommands() {
    // The count is read again after every command: a callback may append.
    for (u32 i = 0; i < Count; i++) {
        // The array does not move when a callback appends, so the reference stays good. With 3
        // commands queued, one appended by the second becomes number 3 and runs last in this pass.
        // In a network game it goes to Local instead and is not part of the pass.
        Execute(Command[i]);
        Command[i].Code = L_COMMAND_EXECUTED;
    }
    // Emptied after the loop and not during it, so executed records still use up room. That limits
    // one pass to 500 commands even if callbacks keep appending.
    Count = 0;
}

u32 L_COMMAND_POOL::CheckCommand(const L_COMMAND_POOL_COMMANDO& command) {
    if (command.Player >= PlayerLimit()) return 0;
    // The same narrowing is done in Execute, so the value tested is the value used: a P1 of
    // 0x10005 is object 5 in both.
    const u16 object = (u16)command.P1;
    const u8 second = (u8)command.P2;
    // Codes without a case are refused. L_COMMAND_EXECUTED is one of them, so a record that has
    // run would do nothing if it were executed again.
    switch (command.Code) {
        case L_COMMAND_TOGGLE_REPAIR:
        case L_COMMAND_GROUP_STOP:
        case L_COMMAND_GROUP_HALVE:
        case L_COMMAND_GROUP_ATTACK:
        case L_COMMAND_GROUP_FOOD:
        case L_COMMAND_GROUP_BERSERK:
        case L_COMMAND_GROUP_TURN_LEFT:
        case L_COMMAND_GROUP_TURN_RIGHT:
        case L_COMMAND_GROUP_ADD_LINE:
        case L_COMMAND_GROUP_SUB_LINE:
        case L_COMMAND_DESTROY_HOUSE:
        case L_COMMAND_TOGGLE_SCHOOL:
        case L_COMMAND_TOGGLE_DELIVERY:
            // Excludes just the "no object" index. Whether the object exists and belongs to the
            // player is left to the lookups in Execute.
            return object != NONE;
        case L_COMMAND_GROUP_BIND:
            // A group bound into itself would free itself while its members still point at it.
            return object != NONE && (u16)command.P2 != NONE && object != (u16)command.P2;
        case L_COMMAND_GROUP_SEND: {
            const u8 direction = (u8)command.P4;
            // 255 is let through beside the real directions and is handed on to CommandSendTo
            // unchanged.
            return object != NONE && (direction < L_UNIT_DIRECTIONS || direction == NO_DIRECTION);
        }
        case L_COMMAND_TRAIN_UNIT:
            return object != NONE && Soldier(second);
        case L_COMMAND_CREATE_JOB:
            // The unit type stands in P1 here, as this command names no house; L_COMMAND_ADD_JOB
            // has the school in P1 and the type in P2.
            return Citizen((u8)command.P1);
        case L_COMMAND_ADD_JOB:
            return object != NONE && Citizen(second);
        case L_COMMAND_REMOVE_JOB:
            return object != NONE && second < SCHOOL_QUEUE_PLACES;
        case L_COMMAND_TOGGLE_STORE_ACCEPT:
            return object != NONE && second < WARE_TYPES;
        case L_COMMAND_WARE_ORDER_UP:
        case L_COMMAND_MORE_WARE_ORDER_UP:
        case L_COMMAND_WARE_ORDER_DOWN:
        case L_COMMAND_MORE_WARE_ORDER_DOWN:
            return object != NONE && second < OUTPUT_SLOTS;
        case L_COMMAND_SET_ECONOMY:
            // Execute indexes WareDistribution with these two numbers without a further test, so
            // both bounds have to hold here.
            return (u8)command.P1 < HOUSE_TYPES && second < WARE_TYPES;
        case L_COMMAND_SET_ALLIANCE:
            // The other player may be any slot of the array, even one at or above PlayerAmount,
            // while the acting player must lie below PlayerLimit.
            return (u8)command.P1 < GLOBAL_PLAYER_COUNT;
        case L_COMMAND_ADD_MARKING: {
            // Type 0 is the interface's erase test, which reads a tile byte that only the
            // local player's machine holds: every machine must refuse it alike.
            const u8 type = (u8)command.P3;
            if (type < MARKING_ROAD || type > MARKING_VINEYARD) return 0;
            // P4 is a house type for house markings alone; with the other marking types it may
            // hold any value.
            return type != MARKING_HOUSE || (u8)command.P4 < HOUSE_TYPES;
        }
        case L_COMMAND_REMOVE_MARKING:
            return 1;
        default:
            return 0;
    }
}

// Parameters are checked first, then the object is looked up among the player's own. A failed
// lookup ends the command silently, which is normal: a house or group can vanish between queueing
// and execution.
void L_COMMAND_POOL::Execute(const L_COMMAND_POOL_COMMANDO& command) {
    if (!CheckCommand(command)) return;
    const u8 player = command.Player;
    const u16 object = (u16)command.P1;
    const u8 second = (u8)command.P2;
    const u8 third = (u8)command.P3;
    L_UNIT_GROUP* group = nullptr;
    L_HOUSE* house = nullptr;
    switch (command.Code) {
        case L_COMMAND_TOGGLE_REPAIR:
            if ((house = OwnHouse(object, player))) house->ToggleRepairFlag();
            break;
        case L_COMMAND_GROUP_STOP:
            // For stop, halve, food and berserk the object is a soldier's unit index, from which
            // the group is found. The other group commands carry the group index itself.
            if ((group = OwnSoldiersGroup(object, player))) group->CommandStop();
            break;
        case L_COMMAND_GROUP_BIND:
            // Both groups must belong to the player. The group named in P2 receives the call and
            // the one in P1 is its argument, so swapping them would change which group is bound
            // into which.
            if (OwnGroup(object, player) && (group = OwnGroup((u16)command.P2, player))) group->CommandBind(object);
            break;
        case L_COMMAND_GROUP_HALVE:
            if ((group = OwnSoldiersGroup(object, player))) group->CommandHalve();
            break;
        case L_COMMAND_GROUP_SEND:
            // The coordinates are tested against the map here because CheckCommand looks at
            // nothing of the world.
            if ((group = OwnGroup(object, player)) && UsablePlace(second, third))
                group->CommandSendTo(second, third, (u8)command.P4);
            break;
        case L_COMMAND_GROUP_ATTACK:
            if ((group = OwnGroup(object, player)) && UsablePlace(second, third)) group->CommandAttack(second, third);
            break;
        case L_COMMAND_GROUP_FOOD:
            if ((group = OwnSoldiersGroup(object, player))) group->CommandOrderFood();
            break;
        case L_COMMAND_GROUP_BERSERK:
            if ((group = OwnSoldiersGroup(object, player))) group->CommandBerserk();
            break;
        case L_COMMAND_GROUP_TURN_LEFT:
            if ((group = OwnGroup(object, player))) group->CommandTurnLeft();
            break;
        case L_COMMAND_GROUP_TURN_RIGHT:
            if ((group = OwnGroup(object, player))) group->CommandTurnRight();
            break;
        case L_COMMAND_GROUP_ADD_LINE:
            if ((group = OwnGroup(object, player))) group->CommandAddLine();
            break;
        case L_COMMAND_GROUP_SUB_LINE:
            if ((group = OwnGroup(object, player))) group->CommandSubLine();
            break;
        case L_COMMAND_TRAIN_UNIT:
            house = OwnHouseOfType(object, player, L_HOUSE_TYPE_BARRACKS);
            // Asked at execution, since what the barracks can train may have changed after the
            // command was queued. The sound follows just when training really started.
            if (house && house->CanTrainUnit(second)) {
                house->TrainUnit(second);
                PlayForLocalPlayer(player, SOUND_DONE);
            }
            break;
        case L_COMMAND_DESTROY_HOUSE:
            if (OwnHouse(object, player)) lpHOUSEPOOL->DestroyHouse(object);
            break;
        case L_COMMAND_CREATE_JOB:
            lpHOUSEPOOL->CreateJob(player, (u8)command.P1);
            break;
        case L_COMMAND_TOGGLE_SCHOOL:
            if (OwnHouseOfType(object, player, L_HOUSE_TYPE_SCHOOL)) lpHOUSEPOOL->ToggleSchool(object, second);
            break;
        case L_COMMAND_ADD_JOB:
            if ((house = OwnHouseOfType(object, player, L_HOUSE_TYPE_SCHOOL))) {
                house->AddJobToQueue(second);
                PlayForLocalPlayer(player, SOUND_DONE);
            }
            break;
        case L_COMMAND_REMOVE_JOB:
            if ((house = OwnHouseOfType(object, player, L_HOUSE_TYPE_SCHOOL))) {
                house->RemoveJobFromQueue(second);
                PlayForLocalPlayer(player, SOUND_DONE);
            }
            break;
        case L_COMMAND_TOGGLE_STORE_ACCEPT:
            if ((house = OwnFinishedHouse(object, player)) && house->Type == L_HOUSE_TYPE_STOREHOUSE) {
                // The stock pointer can be null even for a finished storehouse, so it is tested
                // before use.
                if (L_STOCK* stock = house->GetPtrToStock()) stock->ToggleAcceptance(second);
            }
            break;
        case L_COMMAND_WARE_ORDER_UP:
            // The raw index goes to the house pool together with the player, without a lookup
            // here. The last argument gives the way: 1 for up, 0 for down.
            lpHOUSEPOOL->ModifyWareOrders(object, player, second, 1);
            break;
        case L_COMMAND_MORE_WARE_ORDER_UP:
            lpHOUSEPOOL->ModifyMoreWareOrders(object, player, second, 1);
            break;
        case L_COMMAND_WARE_ORDER_DOWN:
            lpHOUSEPOOL->ModifyWareOrders(object, player, second, 0);
            break;
        case L_COMMAND_MORE_WARE_ORDER_DOWN:
            lpHOUSEPOOL->ModifyMoreWareOrders(object, player, second, 0);
            break;
        case L_COMMAND_TOGGLE_DELIVERY:
            // Any nonzero value turns into 0 and 0 turns into 1, so the flag is plain 0 or 1 after
            // the first toggle.
            if ((house = OwnFinishedHouse(object, player))) house->AcceptsDeliveries = house->AcceptsDeliveries ? 0 : 1;
            break;
        case L_COMMAND_SET_ECONOMY:
            GLOBAL_GAME_DATA.Player[player].WareDistribution[(u8)command.P1][second] = third;
            break;
        case L_COMMAND_SET_ALLIANCE: {
            const u8 other = (u8)command.P1;
            // Writes one direction only: the player's stance towards the other. The other player's
            // entry changes by a command of his own.
            GLOBAL_GAME_DATA.Player[player].Alliance[other] = command.P2 != 0;
            // The alliance itself is set on every machine, but the refresh is needed just where
            // one of the two players is the local one.
            if (player == GLOBAL_GAME_DATA.ThisPlayer || other == GLOBAL_GAME_DATA.ThisPlayer)
                lpGSERVICES->UpdatePlayerData();
            break;
        }
        case L_COMMAND_ADD_MARKING: {
            const u8 x = (u8)command.P1;
            const u8 houseType = (u8)command.P4;
            u16 marking = NONE;
            // The place is tested first, so CanMark and AddMarking are not asked about a tile
            // outside the usable area.
            if (UsablePlace(x, second) && lpMARKINGPOOL->CanMark(player, third, x, second, houseType)) {
                marking = lpMARKINGPOOL->AddMarking(player, x, second, third, houseType);
                PlayForLocalPlayer(player, SOUND_MARKED);
            }
            // A computer player hears the result either way, so that its job goes on.
            if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(player))
                lpCSERVICES->SetMarkingResult(computer, third, x, second, marking != NONE, marking);
            break;
        }
        case L_COMMAND_REMOVE_MARKING:
            if (UsablePlace((u8)command.P1, second)) {
                lpMARKINGPOOL->RemoveMarking(player, (u8)command.P1, second);
                PlayForLocalPlayer(player, SOUND_DONE);
            }
            break;
    }
}

// Writes 9002 bytes whatever the count is: 2 for the count and 500 records of 18 bytes. The fixed
// size keeps the blocks behind it in a save file at the same distance.
u32 L_COMMAND_POOL::Save(int* file) const {
    if (!file) return 0;
    u8 block[SaveBlockSize];
    ZephraEndian::PutWordLSB(block, (u16)std::min<u32>(Count, MaxCommands));
    for (u32 i = 0; i < MaxCommands; i++) {
        // Converted in a copy: the queue stays in machine order for the next tick.
        L_COMMAND_POOL_COMMANDO record = Command[i];
        EndianConvert_L_COMMAND_POOL_COMMANDO(&record);
        std::memcpy(block + 2 + i * sizeof(record), &record, sizeof(record));
    }
    return ZephraFile::FileWrite(file, block, (s32)SaveBlockSize) == (s32)SaveBlockSize;
}

u32 L_COMMAND_POOL::Load(int* file) {
    if (!file) return 0;
    u8 block[SaveBlockSize];
    // The whole block is read before a member changes, which is what leaves the queue intact after
    // a short read.
    if (ZephraFile::FileRead(file, block, (s32)SaveBlockSize, 0) != (s32)SaveBlockSize) return 0;
    Count = (u16)std::min<u32>(ZephraEndian::GetWordLSB(block), MaxCommands);
    // The save block holds no local commands, so those of the world before must not survive the
    // load.
    LocalCount = 0;
    for (u32 i = 0; i < MaxCommands; i++) {
        std::memcpy(&Command[i], block + 2 + i * sizeof(L_COMMAND_POOL_COMMANDO), sizeof(L_COMMAND_POOL_COMMANDO));
        // Converts in place from file order to machine order. The records are not judged here;
        // Execute checks them like any others.
        EndianConvert_L_COMMAND_POOL_COMMANDO(&Command[i]);
    }
    return 1;
}

// The data pointer is overwritten without being freed, so the caller must have released an older
// package in the same slot. A count of 0 still gives a valid package of 2 bytes.
void L_COMMAND_POOL::Pack(u16 count, const L_COMMAND_POOL_COMMANDO* records, SYS_NET_PACKAGE_HEADER& header,
                          u8*& data) {
    // The receiver compares exactly this length with the count: 3 commands give 2 + 3 * 18 = 56
    // bytes.
    const u32 length = 2 + count * (u32)sizeof(L_COMMAND_POOL_COMMANDO);
    data = (u8*)ZephraMemory::AllocMemory(length, 0);
    if (!data) {
        header.Length = 0;
        return;
    }
    std::memcpy(data, &count, 2);
    std::memcpy(data + 2, records, length - 2);
    header.Length = length;
}

// Packs at most 100 commands, 1802 bytes. The buffer restarts at 0, so the next package holds only
// commands issued after this one.
void L_COMMAND_POOL::MoveBufferToPackage(SYS_NET_PACKAGE_HEADER& header, u8*& data) {
    Pack(LocalCount, Local, header, data);
    LocalCount = 0;
}

void L_COMMAND_POOL::GetTotalCommandPackage(SYS_NET_PACKAGE_HEADER& header, u8*& data) {
    Pack(Count, Command, header, data);
}

void L_COMMAND_POOL::Append(const L_COMMAND_POOL_COMMANDO* records, u32 n) {
    // Relies on Count being at most 500, otherwise the unsigned difference would wrap. With 495
    // queued and 10 offered, 5 are copied and the last 5 are dropped.
    n = std::min<u32>(n, MaxCommands - Count);
    std::memcpy(Command + Count, records, n * sizeof(L_COMMAND_POOL_COMMANDO));
    Count = (u16)(Count + n);
}

void L_COMMAND_POOL::MoveThisCommandBuffer() {
    Append(Local, LocalCount);
    LocalCount = 0;
}

s32 L_COMMAND_POOL::PackageCount(const SYS_NET_PACKAGE_HEADER& header, const u8* data) {
    // The length is tested before the count is read, so a package too short to hold a count is not
    // read at all.
    if (!data || header.Length < 2) return -1;
    u16 count;
    std::memcpy(&count, data, 2);
    // Length and count must agree exactly: a count of 2 needs 38 bytes, and 37 or 39 give -1.
    if (count > MaxCommands || header.Length != 2 + count * (u32)sizeof(L_COMMAND_POOL_COMMANDO)) return -1;
    return count;
}

u32 L_COMMAND_POOL::AddPackageToCommandData(const SYS_NET_PACKAGE_HEADER& header, const u8* data) {
    const s32 count = PackageCount(header, data);
    if (count < 0) return 0;
    // The records start at an odd multiple of two bytes, which is fine because the record type is
    // packed and needs no alignment. They go behind those already queued, so packages run in the
    // order they are added.
    Append((const L_COMMAND_POOL_COMMANDO*)(data + 2), (u32)count);
    return 1;
}

u32 L_COMMAND_POOL::SetTotalCommandData(const SYS_NET_PACKAGE_HEADER& header, const u8* data) {
    const s32 count = PackageCount(header, data);
    if (count < 0) return 0;
    // Cleared only after the package has passed, so a refused one leaves the queue alone. From 0,
    // a count of up to 500 fits whole.
    Count = 0;
    Append((const L_COMMAND_POOL_COMMANDO*)(data + 2), (u32)count);
    return 1;
}
