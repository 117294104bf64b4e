// A computer player's military planner: a troop slot per own soldier group, the town's
// defence, the barracks, weapon orders, food, lone soldiers bound into groups, wider
// rows, the answers to attack alerts and the mission's scripted attacks.
#pragma once
#include <cstddef>

#include "core/c_services.h"
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

class C_CENTRAL;
struct L_UNIT;
struct L_UNIT_GROUP;

constexpr u32 C_MILITARY_TROOPS = 30;
constexpr u32 C_MILITARY_ALERTS = 10;
constexpr u32 C_MILITARY_DEFENSE_POSITIONS = 20;
constexpr u32 C_MILITARY_WEAPONS = 11;  // wares 16..26
constexpr u16 C_MILITARY_FREE = 0xFFFF;

enum : u8 {
    C_MILITARY_TROOP_IDLE = 0,
    C_MILITARY_TROOP_DEFENDING = 1,
    C_MILITARY_TROOP_ATTACKING = 2,
    C_MILITARY_TROOP_ALERT = 3,
};

// [own soldier class][enemy soldier class]: a greater factor makes a troop count as nearer.
extern const u8 C_MILITARY_GROUP_TYPE_FACTORS[4][4];

#pragma pack(push, 1)
struct C_MILITARY_TROUP_STRUCT {
    u16 Group;  // 0xFFFF a free slot
    u8 X;       // where the slot was taken
    u8 Y;
    u8 State;
    u16 Radius;         // how far an alert may be for this troop to answer it
    u32 JoinsAttacks;
    u16 Committed;      // soldiers committed to the alert
    u16 Alert;          // 0..9 in state 3
    u8 Seen;
    u8 Unused;
};

// An attack alert: an enemy group that attacked the player or came into view.
struct C_MILITARY_IRRATION_STRUCT {
    u16 Group;  // 0xFFFF free
    u16 Size;   // its members when first reported
    u8 X;       // last reported position
    u8 Y;
    u16 Sent;   // own soldiers sent against it
    u8 Importance;

    void InitNew(u16 group, u8 x, u8 y);
    u32 CompareData(u16 group) const { return Group != C_MILITARY_FREE && Group == group; }
    void IncrementImportance() {
        if (Importance < 255) Importance++;
    }
    u8 GetImportance() const { return Importance; }
    void SetNewPosition(u8 x, u8 y) {
        X = x;
        Y = y;
    }
    void GetPosition(u8& x, u8& y) const {
        x = X;
        y = Y;
    }
    void AddWorkingUnits(u16 n) { Sent = (u16)(Sent + n < 0xFFFF ? Sent + n : 0xFFFF); }
    void SubWorkingUnits(u16 n) { Sent = (u16)(Sent > n ? Sent - n : 0); }
};

struct C_MILITARY_DEFENSE_POSITION_STRUCT {
    u8 X;
    u8 Y;
    u8 Direction;  // faced on arrival
    u8 GroupType;  // soldier class, 4 any
    u16 Radius;
    u32 JoinsAttacks;
};

// Saved byte for byte (little-endian) in the computer player's block.
struct C_MILITARY_RECORD {
    u8 Player;
    u16 WeaponsWanted[C_MILITARY_WEAPONS];
    u16 WeaponsOrdered[C_MILITARY_WEAPONS];
    SYS_RECT Influence;
    u16 Phase;            // military turns so far
    u16 RecruitsWaiting;  // over the finished barracks
    u32 CentralSlot;      // always 0: the owner lives beside the record
    C_MILITARY_TROUP_STRUCT Troops[C_MILITARY_TROOPS];
    C_MILITARY_IRRATION_STRUCT Alerts[C_MILITARY_ALERTS];
    C_MILITARY_DEFENSE_POSITION_STRUCT Defense[C_MILITARY_DEFENSE_POSITIONS];
    u32 ExplicitDefense;  // the mission gave defence positions
    u8 DefenseCount;
    C_MILITARY_ATTACK_STRUCT Attacks[C_MILITARY_ATTACK_SLOTS];
    u8 MainPosition[C_MILITARY_MAIN_POSITIONS][2];  // x 255 empty
    u8 SubPosition[C_MILITARY_MAIN_POSITIONS][C_MILITARY_SUB_POSITIONS][2];
    u16 BarracksRotation;  // 0..3
};
#pragma pack(pop)

static_assert(sizeof(C_MILITARY_TROUP_STRUCT) == 17);
static_assert(offsetof(C_MILITARY_TROUP_STRUCT, Radius) == 5);
static_assert(offsetof(C_MILITARY_TROUP_STRUCT, JoinsAttacks) == 7);
static_assert(offsetof(C_MILITARY_TROUP_STRUCT, Alert) == 13);
static_assert(sizeof(C_MILITARY_IRRATION_STRUCT) == 9);
static_assert(offsetof(C_MILITARY_IRRATION_STRUCT, Sent) == 6);
static_assert(sizeof(C_MILITARY_DEFENSE_POSITION_STRUCT) == 10);
static_assert(sizeof(C_MILITARY_RECORD) == 1386);
static_assert(offsetof(C_MILITARY_RECORD, Influence) == 45);
static_assert(offsetof(C_MILITARY_RECORD, Phase) == 61);
static_assert(offsetof(C_MILITARY_RECORD, CentralSlot) == 65);
static_assert(offsetof(C_MILITARY_RECORD, Troops) == 69);
static_assert(offsetof(C_MILITARY_RECORD, Alerts) == 579);
static_assert(offsetof(C_MILITARY_RECORD, Defense) == 669);
static_assert(offsetof(C_MILITARY_RECORD, ExplicitDefense) == 869);
static_assert(offsetof(C_MILITARY_RECORD, DefenseCount) == 873);
static_assert(offsetof(C_MILITARY_RECORD, Attacks) == 874);
static_assert(offsetof(C_MILITARY_RECORD, MainPosition) == 1054);
static_assert(offsetof(C_MILITARY_RECORD, SubPosition) == 1084);
static_assert(offsetof(C_MILITARY_RECORD, BarracksRotation) == 1384);

class C_MILITARY : public C_MILITARY_RECORD {
public:
    C_CENTRAL* Central = nullptr;

    C_MILITARY() : C_MILITARY_RECORD() {}
    void Construct(u8 player);
    void Destruct() { Clear(); }
    void Clear();

    void WorkOnMilitary();
    void UpdateTroups();
    void WorkOnTownDefense();
    u16 GetTownDefensePositions(C_MILITARY_DEFENSE_POSITION_STRUCT* list, u16 n);
    void CheckBarracksForUnitTraining();
    void WorkOnWeaponOrdering();
    void OrderWeaponForUnit(u8 unitType, u16 amount);
    // 0 when the ware or its workshop is missing or a command was refused.
    u32 OrderWeapons(u8 ware, u16 count);
    void SearchHungryUnits();
    void WorkOnGroupBinding();
    void WorkOnGroupActions();
    static lPoint GetCenterPosition(const lPoint& a, const lPoint& b);

    // Alerts and scripted attacks.
    void AddNewIrration(u16 enemyGroup, u8 x, u8 y);
    void CheckForLostIrration(u16 enemyGroup);
    void WorkOnAllIrrations();
    void WorkOnAttacking();
    // The player slot of the nearest enemy, or 255.
    u8 GetNearestEnemy() const;
    u32 GetAttackDestination(u8 enemy, u8& x, u8& y, u32 houses, u32 groups, u32 range) const;

    void SetInfluenceStart(u8 x, u8 y);
    void CheckInfluenceRegion(u8 x, u8 y);
    void AddTownDefensePosition(u8 x, u8 y, u8 direction, u8 groupType, u16 radius, u32 flag);
    void InformAboutOrdering(u8 ware, u16 count);
    void InformAboutHouseRemoving(u16 house);

    void EndianConvert();
    u32 IsValid() const;

private:
    // The player's group of the troop, or null when it is gone or another's.
    L_UNIT_GROUP* TroopGroup(const C_MILITARY_TROUP_STRUCT& troop) const;
    u32 AlertInUse(u16 alert) const { return alert < C_MILITARY_ALERTS && Alerts[alert].Group != C_MILITARY_FREE; }
    // Gives back what a troop fighting an alert had committed to it.
    void ReleaseTroop(C_MILITARY_TROUP_STRUCT& troop);
    u16 Threshold(const C_MILITARY_IRRATION_STRUCT& alert) const;
    u32 Command(u8 code, u32 p1, u32 p2 = 0, u32 p3 = 0, u32 p4 = 0) const;
};

// The direction 0..7 (0 north, clockwise) from a start to a point dx, dy away.
u8 C_MILITARY_Bearing(s32 dx, s32 dy);
// The group's leader when it is a unit in use, else null: the group then waits.
L_UNIT* C_MILITARY_Leader(const L_UNIT_GROUP* group);
