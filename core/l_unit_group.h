// A soldier group: up to 80 soldiers of one owner and one soldier class standing in
// ranks behind their leader, and the commands the group carries out over the ticks.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

constexpr u16 L_UNIT_GROUP_NONE = 0xFFFF;
constexpr u8 L_UNIT_GROUP_FREE = 255;  // soldier class of a free slot
constexpr u16 L_UNIT_GROUP_MAX_MEMBERS = 80;
constexpr u8 L_UNIT_GROUP_NO_DIRECTION = 255;

// Soldier classes.
enum : u8 {
    L_UNIT_GROUP_CLASS_MELEE = 0,
    L_UNIT_GROUP_CLASS_POLEARM = 1,
    L_UNIT_GROUP_CLASS_RANGED = 2,
    L_UNIT_GROUP_CLASS_MOUNTED = 3,
};

// Group commands, current and queued.
enum eL_UNIT_GROUP_COMMAND : u8 {
    L_UNIT_GROUP_COMMAND_SEND = 0,
    L_UNIT_GROUP_COMMAND_ATTACK = 1,
    L_UNIT_GROUP_COMMAND_ATTACK_UNIT = 2,
    L_UNIT_GROUP_COMMAND_ATTACK_HOUSE = 3,
    L_UNIT_GROUP_COMMAND_STOP = 4,
    L_UNIT_GROUP_COMMAND_TURN_RIGHT = 5,
    L_UNIT_GROUP_COMMAND_TURN_LEFT = 6,
    L_UNIT_GROUP_COMMAND_LINES = 7,
    L_UNIT_GROUP_COMMAND_BATTLE = 8,
    L_UNIT_GROUP_COMMAND_HALVE = 9,
    L_UNIT_GROUP_COMMAND_STORM = 10,
    L_UNIT_GROUP_COMMAND_NOTHING = 11,
    L_UNIT_GROUP_COMMAND_FOOD = 12,
    L_UNIT_GROUP_COMMAND_IDLE = 13,  // current: idle; queued: nothing
};

// [direction]: the step along a rank {row dx, row dy}, then the step to the rank behind
// {rank dx, rank dy}.
extern const s32 L_UNIT_GROUP_DIRECTION_MATRIX[8][4];

struct L_UNIT;

#pragma pack(push, 1)
// Stored byte for byte in the save game.
struct L_UNIT_GROUP {
    u8 Owner;
    u8 SoldierClass;     // 255 a free slot
    u16 Leader;          // the member in the middle of the first rank
    u8 Direction;
    u8 TurnTo;           // 255 none
    u16 UnitsPerRow;     // 1 .. member count
    u16 Count;
    u16 Members[L_UNIT_GROUP_MAX_MEMBERS];  // compact from entry 0, 0xFFFF after the last
    u8 Command;
    u8 QueuedCommand;    // 13 nothing
    u8 AnchorX;          // where the leader stands or is to stand
    u8 AnchorY;
    union {              // data of the current command
        u8 Data[4];
        struct {
            u8 X;
            u8 Y;
            u8 Direction;  // on arrival, 255 keep
        } Send;
        u16 Target;        // attacking a unit or a house
        struct {
            u16 Rank;      // the rank being sent
            u16 Delay;
        } Storm;
        u32 Formed;        // idle: 0 the formation is tested again
    };
    u32 Param[3];        // of the queued command
    u16 Index;           // own index in the pool

    // A new group around one soldier.
    void Init(u16 index, u16 unit);
    // 0 when the group is full.
    u32 AddUnit(u16 unit);
    // 0 when the unit is no member.
    u32 RemoveUnit(u16 unit);
    // A member died: the group closes its ranks, or goes when he was the last.
    void UnitKilled(u16 unit);
    void CalculateNewGroupLeader();
    void CheckForValidLineAmount();
    void SetParameter(u8 direction, u16 unitsPerRow);
    void GetPositionFromLeader(u8& x, u8& y) const;
    // The first place of the first rank.
    void GetLeftUpperPositionFromLeader(s32& x, s32& y) const;
    // The place of the k-th member.
    void GetFormationPlace(u32 k, s32& x, s32& y) const;
    // 1 when every member stands at its place facing the group's direction; the others
    // are sent there.
    u32 RecheckFormation();
    void RotateToDirection(u8 direction) { TurnTo = direction; }
    u32 StartTurnLeft();
    u32 StartTurnRight();
    // One step of 45 degrees towards the turn target, once the formation stands.
    u32 WorkOnRotation();
    // The nearest member, 0xFFFF for an empty group.
    u16 GetNearestUnit(u8 x, u8 y) const;
    u32 GetNearestPositionForAIAttack(u8& x, u8& y) const;

    // Commands; all but CommandBind are queued for the group's next turn.
    void SetNewCommand(u8 code, u32 p1, u32 p2, u32 p3);
    // A direction above 7 keeps the group's direction on arrival.
    void CommandSendTo(u8 x, u8 y, u8 direction);
    void CommandAttack(u8 x, u8 y);
    void CommandStop();
    void CommandTurnLeft();
    void CommandTurnRight();
    void CommandAddLine();
    void CommandSubLine();
    void CommandHalve();
    void CommandBerserk();
    void CommandOrderFood();
    // This group takes in the other one's members at once.
    u32 CommandBind(u16 other);

    // The group's turn in the tick.
    void WorkOnGroup();
    u32 StartSending(u8 x, u8 y);
    void StartStopping();
    u32 SetAttackDestination(u8 x, u8 y);
    void WorkOnUnitAttacking();
    void WorkOnHouseAttacking();
    void EnableBattleMode();
    u32 WorkOnBattleMode();
    // Archers' volley at what they see.
    u32 SearchForEnemies();
    void StartBerserking();
    u32 WorkOnBerserking();
    void StartFoodOrdering();
    u32 HalveGroup();
    // 0 for a group of another owner or class, for this group itself and for a free slot.
    u32 Bind(u16 other);
    void HouseRemoved(u16 house);
    void UnitRemoved(u16 unit);

private:
    L_UNIT* Member(u32 k) const;
    // A member may be taken from what it does: commands up to 4, up to 7 for archers.
    u32 AtGroupsCall(const L_UNIT* u) const;
};
#pragma pack(pop)

static_assert(sizeof(L_UNIT_GROUP) == 192);
static_assert(offsetof(L_UNIT_GROUP, Leader) == 2);
static_assert(offsetof(L_UNIT_GROUP, Direction) == 4);
static_assert(offsetof(L_UNIT_GROUP, UnitsPerRow) == 6);
static_assert(offsetof(L_UNIT_GROUP, Count) == 8);
static_assert(offsetof(L_UNIT_GROUP, Members) == 10);
static_assert(offsetof(L_UNIT_GROUP, Command) == 170);
static_assert(offsetof(L_UNIT_GROUP, AnchorX) == 172);
static_assert(offsetof(L_UNIT_GROUP, Data) == 174);
static_assert(offsetof(L_UNIT_GROUP, Param) == 178);
static_assert(offsetof(L_UNIT_GROUP, Index) == 190);
