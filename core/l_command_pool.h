// The one queue through which every change a player makes reaches the world: the
// interface and the computer players append commands, the next logic tick executes
// them in queue order. In a network game the local commands wait in a buffer that
// the lock-step exchange ships to the other machines.
#pragma once
#include <cstddef>

#include "core/sys_net_package_header.h"
#include "framework/zephra-types.h"

enum : u8 {
    L_COMMAND_TOGGLE_REPAIR = 1,
    L_COMMAND_GROUP_STOP = 3,
    L_COMMAND_GROUP_BIND = 4,
    L_COMMAND_GROUP_HALVE = 5,
    L_COMMAND_GROUP_SEND = 7,
    L_COMMAND_GROUP_ATTACK = 8,
    L_COMMAND_GROUP_FOOD = 9,
    L_COMMAND_GROUP_BERSERK = 10,
    L_COMMAND_GROUP_TURN_LEFT = 11,
    L_COMMAND_GROUP_TURN_RIGHT = 12,
    L_COMMAND_GROUP_ADD_LINE = 13,
    L_COMMAND_GROUP_SUB_LINE = 14,
    L_COMMAND_TRAIN_UNIT = 15,
    L_COMMAND_DESTROY_HOUSE = 16,
    L_COMMAND_CREATE_JOB = 17,
    L_COMMAND_TOGGLE_SCHOOL = 18,
    L_COMMAND_ADD_JOB = 19,
    L_COMMAND_REMOVE_JOB = 20,
    L_COMMAND_TOGGLE_STORE_ACCEPT = 21,
    L_COMMAND_WARE_ORDER_UP = 22,
    L_COMMAND_MORE_WARE_ORDER_UP = 23,
    L_COMMAND_WARE_ORDER_DOWN = 24,
    L_COMMAND_MORE_WARE_ORDER_DOWN = 25,
    L_COMMAND_TOGGLE_DELIVERY = 26,
    L_COMMAND_SET_ECONOMY = 27,
    L_COMMAND_SET_ALLIANCE = 28,
    L_COMMAND_ADD_MARKING = 29,
    L_COMMAND_REMOVE_MARKING = 30,
    // The code of a command once executed.
    L_COMMAND_EXECUTED = 32
};

#pragma pack(push, 1)
// Object indexes are the low 16 bits of p1; every other parameter is its low byte.
struct L_COMMAND_POOL_COMMANDO {
    u8 Player;
    u8 Code;
    u32 P1;
    u32 P2;
    u32 P3;
    u32 P4;
};
#pragma pack(pop)

static_assert(sizeof(L_COMMAND_POOL_COMMANDO) == 18);
static_assert(offsetof(L_COMMAND_POOL_COMMANDO, P1) == 2);
static_assert(offsetof(L_COMMAND_POOL_COMMANDO, P4) == 14);

class L_COMMAND_POOL {
public:
    static constexpr u32 MaxCommands = 500;
    static constexpr u32 MaxLocalCommands = 100;
    // u16 count, then every record of the main queue.
    static constexpr u32 SaveBlockSize = 2 + MaxCommands * sizeof(L_COMMAND_POOL_COMMANDO);

    u16 Count = 0;
    L_COMMAND_POOL_COMMANDO Command[MaxCommands] = {};
    u16 LocalCount = 0;
    L_COMMAND_POOL_COMMANDO Local[MaxLocalCommands] = {};

    void Construct() { Clear(); }
    void Destruct() { Clear(); }
    void Clear();

    // 0 when refused (the command is lost): a player not below the player count, or a full
    // queue (the local buffer in a network game).
    u32 AddNewCommand(u8 player, u8 code, u32 p1, u32 p2, u32 p3, u32 p4);
    // Executes and empties the main queue; commands appended meanwhile run in the same pass.
    void WorkOnAllCommands();
    // Whether the command's player and parameters are such that it may run, before
    // anything of the world is looked at. Commands come from other machines, so
    // execution checks everything; every machine refuses a bad command alike.
    static u32 CheckCommand(const L_COMMAND_POOL_COMMANDO& command);

    // The save block; 0 when not every byte was written.
    u32 Save(int* file) const;
    // 0 for a short block, which leaves the queue as it was; a count above 500 is taken as 500.
    u32 Load(int* file);

    // Command packages: u16 count, then the records as they lie in memory. The data
    // pointer of a package lives beside its header; a new package's data is a new
    // allocation that the package slot owns.
    // Packs and empties the local buffer; length 0 and no data when memory is short.
    void MoveBufferToPackage(SYS_NET_PACKAGE_HEADER& header, u8*& data);
    // Packs the main queue, which stays as it is.
    void GetTotalCommandPackage(SYS_NET_PACKAGE_HEADER& header, u8*& data);
    // Appends the local buffer to the main queue as far as it fits and empties it.
    void MoveThisCommandBuffer();
    // A package whose length does not match its count, or that holds more than 500
    // commands, is refused with 0 and changes nothing.
    u32 AddPackageToCommandData(const SYS_NET_PACKAGE_HEADER& header, const u8* data);
    u32 SetTotalCommandData(const SYS_NET_PACKAGE_HEADER& header, const u8* data);

private:
    // Appends records as far as they fit below MaxCommands.
    void Append(const L_COMMAND_POOL_COMMANDO* records, u32 n);
    static void Pack(u16 count, const L_COMMAND_POOL_COMMANDO* records, SYS_NET_PACKAGE_HEADER& header, u8*& data);
    static void Execute(const L_COMMAND_POOL_COMMANDO& command);
    // The count of a package, or -1 when its length does not match the count or it
    // holds more than MaxCommands.
    static s32 PackageCount(const SYS_NET_PACKAGE_HEADER& header, const u8* data);
};

extern L_COMMAND_POOL* lpCOMMANDPOOL;
