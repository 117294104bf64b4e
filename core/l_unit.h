// One unit on the tile map: a citizen, a soldier or an animal.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

struct L_UNIT_GROUP;

constexpr u8 L_UNIT_FREE = 255;
constexpr u16 L_UNIT_NONE = 0xFFFF;
// A person whose food counter is at or below this looks for food.
constexpr u8 L_UNIT_HUNGRY = 39;
// A walker whose food counter is at or below this shows it; held long, he leaves his walk to eat.
constexpr u8 L_UNIT_STARVING = 24;

// Unit types: 0..13 citizens, 14..23 soldiers, 24..34 animals.
enum : u8 {
    L_UNIT_TYPE_SERF = 0,
    L_UNIT_TYPE_WOODCUTTER = 1,
    L_UNIT_TYPE_FIELDWORKER = 4,
    L_UNIT_TYPE_BUILDER = 9,
    L_UNIT_TYPE_STONEWORKER = 10,
    L_UNIT_TYPE_RECRUIT = 13,
    L_UNIT_TYPE_MILITIA = 14,
    L_UNIT_TYPE_BOWMAN = 17,
    L_UNIT_TYPE_CROSSBOWMAN = 18,
    L_UNIT_TYPE_BARBARIAN = 23,
    L_UNIT_TYPE_LAST_PERSON = 23,
    L_UNIT_TYPE_LAST = 34,
};

enum eL_UNIT_COMMAND : u8 {
    L_UNIT_COMMAND_IDLE = 0,
    L_UNIT_COMMAND_WALK = 1,
    L_UNIT_COMMAND_CHASED = 2,
    L_UNIT_COMMAND_DOOR = 3,  // stepping into or out of a house
    L_UNIT_COMMAND_ATTACK_HOUSE = 4,
    L_UNIT_COMMAND_STORM = 5,
    L_UNIT_COMMAND_ATTACK_UNIT = 6,
    L_UNIT_COMMAND_EAT = 7,
    L_UNIT_COMMAND_WORK = 8,
    L_UNIT_COMMAND_DIE = 9,
    L_UNIT_COMMAND_VISIT = 10,
    L_UNIT_COMMAND_STAY = 11,
};

// What a unit does when its walk ends.
enum eL_UNIT_MODE : u8 {
    L_UNIT_MODE_NONE = 0,
    L_UNIT_MODE_EAT = 1,
    L_UNIT_MODE_HOME = 2,
    L_UNIT_MODE_TO_MARKING = 3,
    L_UNIT_MODE_BUILD_STREET = 4,
    L_UNIT_MODE_BUILD_HOUSE = 5,
    L_UNIT_MODE_OUTDOOR_JOB = 6,
};

enum eL_UNIT_MIND : u8 {
    L_UNIT_MIND_HUNGRY = 0,
    L_UNIT_MIND_GOING_HOME = 1,
    L_UNIT_MIND_GOING_TO_BUILD = 2,
    L_UNIT_MIND_ROAD_WAITING = 3,
    L_UNIT_MIND_VINEYARD_WAITING = 4,
    L_UNIT_MIND_HUNGRY_WALKING = 5,
    L_UNIT_MIND_IDLE = 6,
    L_UNIT_MIND_NONE = 255,
};

// Walk sub-states.
enum : u8 {
    L_UNIT_WALK_GOING = 0,
    L_UNIT_WALK_BLOCKED = 1,
    L_UNIT_WALK_AVOIDING = 2,
    L_UNIT_WALK_AROUND = 3,
    L_UNIT_WALK_BESIDE = 5,
};

// Builder job kinds.
enum : u8 {
    L_UNIT_JOB_HOUSE = 0,
    L_UNIT_JOB_ROAD = 2,
    L_UNIT_JOB_ROAD_SECOND = 3,
    L_UNIT_JOB_FIELD = 4,
    L_UNIT_JOB_MARKING_5 = 5,
    L_UNIT_JOB_VINEYARD = 6,
    L_UNIT_JOB_VINEYARD_SECOND = 7,
    L_UNIT_JOB_LEVELLING = 9,
    L_UNIT_JOB_CONSTRUCTION = 10,
    L_UNIT_JOB_NONE = 255,  // no job held
};

#pragma pack(push, 1)
// Stored byte for byte in the save game. Command data are valid for the current
// command only, type data for the current type only.
struct L_UNIT {
    u8 Type;            // 0..34; 255 a free slot
    u16 HitPoints;
    u8 Owner;           // player 0..7; animals belong to 6 or 7
    u32 Reserved;
    u8 x;
    u8 y;
    u8 Direction;       // 0 north, clockwise
    u8 TurnTarget;      // 255 not turning
    u16 LastFrame;      // written by the display
    u16 StepCounter;
    u8 FoodCounter;
    u16 MindCountdown;
    u8 Mind;
    u16 HomeHouse;
    u16 StepPerTick;
    u16 RemainingStep;  // 256 a whole step, 0 standing on its tile
    s16 PixelDx;        // drawn offset at the start of the step, from the new tile
    s16 PixelDy;
    u32 ArcFlag;        // passing beside another unit
    union {
        u8 CommandData[11];
        struct {
            u16 Counter;
        } Idle;
        struct {
            u8 DestX;
            u8 DestY;
            u16 Waylist;
            u8 State;    // walk sub-state
            u8 Tried;    // manoeuvres tried in this blocking episode
            u8 Wait;     // wait counter, or direction to resume
            u8 Blocked;  // blocked counter, or side-step direction
            u8 Back;     // direction back
            u16 AvoidTimer;
        } Walk;
        struct {
            u16 House;
            u32 Entering;
            u8 DoorValue2;
            u8 DoorValue1;  // less 20
        } Door;
        struct {
            u16 Target;  // house for command 4, unit for command 6
            u16 Delay;
        } Attack;
        struct {
            u16 StepsLeft;
            u32 Running;
        } Storm;
        struct {
            u16 FramesLeft;
        } Dying;
        struct {
            u16 Next;
            u16 House;
            u16 Stay;
            u8 Refused;  // refused leaving: goes out when another steps in
        } Visit;
        struct {
            u16 House;
            u16 Next;
            u16 Spare;
        } Resident;
    };
    union {
        u8 TypeData[9];
        struct {
            u8 Ware;  // carried ware, 255 none
            u16 Order;
        } Serf;
        struct {
            u32 Product;
            u16 Timer;
            u8 Direction;
        } Outdoor;
        struct {
            u8 JobKind;
            u8 JobTimer;
            u16 Job;  // marking, house or position order
            u8 SiteHeight;
            u8 HouseType;
            u8 LevelSteps;
        } Builder;
        struct {
            u16 Spare;
            u16 Group;
            u8 Leader;
            u32 FoodOrdered;
        } Soldier;
    };
    u8 Command;
    u8 Mode;
    u8 WorkAnimation;   // 255 the default row
    u8 CarryAnimation;  // 255 the default row

    bool IsPerson() const { return Type <= L_UNIT_TYPE_LAST_PERSON; }
    bool IsSoldier() const { return Type >= L_UNIT_TYPE_MILITIA && Type <= L_UNIT_TYPE_LAST_PERSON; }
    bool IsArcher() const { return Type == L_UNIT_TYPE_BOWMAN || Type == L_UNIT_TYPE_CROSSBOWMAN; }
    // A serf with a ware in his arms, which a reset would lose.
    bool CarriesWare() const { return Type == L_UNIT_TYPE_SERF && Serf.Ware != 255; }
    bool IsOutdoorWorker() const {
        return Type == L_UNIT_TYPE_WOODCUTTER || Type == L_UNIT_TYPE_FIELDWORKER || Type == L_UNIT_TYPE_STONEWORKER;
    }

    void ResetHitPoints();
    void WorkOnMoving();
    u32 Goto(u8 tx, u8 ty, u32 checkDestination, u32 forceRoads);
    u32 GotoHouse(u16 house);
    u32 GotoHouseDirectly(u16 house);
    void InitCommandData();
    void InitMiscData();
    void InitWaiting(u8 direction, u8 count);
    u32 TurnToDir(u8 direction);
    u32 WorkOnRotation();
    u32 StartConstructing(u8 tx, u8 ty, u8 houseType);
    u32 StartStreetConstructing(u8 tx, u8 ty);
    void ChangeType(u8 type);
    u32 CanBeChased() const;
    // Gives back what the unit still holds first: the way list, the marking a builder
    // walks to (mode 3), a serf's order (reported lost, so the ware is ordered again)
    // and its home (which asks for another inhabitant). A caller that has used up a
    // marking or finished an order clears the field before.
    L_UNIT* ResetToNothing();
    void SetMode(u8 m) { Mode = m; }
    void SetCommand(u8 c) { Command = c; }
    void SetMind(u8 mind, u16 countdown) {
        MindCountdown = countdown;
        Mind = mind;
    }
    void WorkOnMind();
    u32 SearchNewWayToDestination();
    u32 SearchNextFreePosition(u8& px, u8& py) const;
    // A soldier walks to the nearest free place around his destination instead, by a way
    // free of units; 1 when he found one.
    u32 GotoFreePlaceNearDestination();
    // The walk goes on by a new way list to (tx, ty); the old list is given back.
    void TakeNewWay(u16 list, u8 tx, u8 ty);
    // To the inn by road, unless the road winds to more than twice the way across the
    // land: a hungry person would starve on it.
    u32 TryToGoEating();
    u32 SendBackToHome();
    u32 SendBackToHomeDirectly();
    // The unit no longer lives in its home, which asks for another inhabitant of its
    // type: this one, once idle, or any other of the trade, or one trained at a school.
    void GiveUpHome();
    u8 GetSoldierType() const { return SoldierClassOf(Type); }
    // The soldier class 0..3 of a unit type; 255 for any other type.
    static u8 SoldierClassOf(u8 type);
    // The soldier's group.
    L_UNIT_GROUP* GetPtrToGroup() const;
    u16 CheckForEnemyUnits() const;
    u32 CanAttackUnit(u8 player) const;
    u32 AttackEnemy(u16 unit);
    u32 AttackHouse(u16 house, u8 direction);
    u32 AttackHouse(u16 house);
    // The chance in percent that a blow of this unit hits the target as they stand.
    u32 HitChance(const L_UNIT& target) const;
    void StartDying();
    void StartEating(u8 ware);
    void ReleaseStreetOrder();
    // A serf at, or next to, a house fetches the ware of its order there or hands it over.
    void WorkOnOrder(u16 house);
    // 1 when the serf could hand its ware over without walking further, and did.
    u32 CheckForDirectOrdering();
    // Sends the serf with its ware to the receiver; 1 on success.
    u32 TryToSendToOrderer();
    // The food counter at or below which a serf, come for the order's ware to a source
    // at (fromX, fromY), eats before he carries it: hungry, or for a meal too low for the
    // walk to the one it is for and back, about half a point a tile each way, with enough
    // left to find an inn when he is back.
    static u32 FoodForTheWay(u16 order, u8 fromX, u8 fromY);
    // A serf carrying food plans his way anew when the unit he feeds has moved off from
    // where his way ends by more than half the way he has left; 1 when he did (or, unable
    // to, was reset).
    u32 FollowFedUnit();
    // A serf who would starve on his way with food for another in his arms eats it, and so
    // does a hungry one who could no longer get back to an inn, the other not being hungry;
    // the one it was for may order again. 1 when he did.
    u32 EatFoodCarried();
    // The way list of a walking unit goes back to its pool.
    void ReleaseWaylist();

private:
    u32 SendHome(u32 (L_UNIT::*walk)(u16));
    void StartHouseAttack(u16 house, u16 delay);
};
#pragma pack(pop)

static_assert(sizeof(L_UNIT) == 58);
static_assert(offsetof(L_UNIT, HitPoints) == 1);
static_assert(offsetof(L_UNIT, Owner) == 3);
static_assert(offsetof(L_UNIT, Reserved) == 4);
static_assert(offsetof(L_UNIT, x) == 8);
static_assert(offsetof(L_UNIT, Direction) == 10);
static_assert(offsetof(L_UNIT, LastFrame) == 12);
static_assert(offsetof(L_UNIT, StepCounter) == 14);
static_assert(offsetof(L_UNIT, FoodCounter) == 16);
static_assert(offsetof(L_UNIT, MindCountdown) == 17);
static_assert(offsetof(L_UNIT, Mind) == 19);
static_assert(offsetof(L_UNIT, HomeHouse) == 20);
static_assert(offsetof(L_UNIT, StepPerTick) == 22);
static_assert(offsetof(L_UNIT, RemainingStep) == 24);
static_assert(offsetof(L_UNIT, PixelDx) == 26);
static_assert(offsetof(L_UNIT, PixelDy) == 28);
static_assert(offsetof(L_UNIT, ArcFlag) == 30);
static_assert(offsetof(L_UNIT, CommandData) == 34);
static_assert(offsetof(L_UNIT, Walk.Waylist) == 36);
static_assert(offsetof(L_UNIT, Walk.State) == 38);
static_assert(offsetof(L_UNIT, Walk.AvoidTimer) == 43);
static_assert(offsetof(L_UNIT, Door.DoorValue2) == 40);
static_assert(offsetof(L_UNIT, Visit.Stay) == 38);
static_assert(offsetof(L_UNIT, Visit.Refused) == 40);
static_assert(offsetof(L_UNIT, TypeData) == 45);
static_assert(offsetof(L_UNIT, Serf.Order) == 46);
static_assert(offsetof(L_UNIT, Outdoor.Timer) == 49);
static_assert(offsetof(L_UNIT, Builder.Job) == 47);
static_assert(offsetof(L_UNIT, Builder.LevelSteps) == 51);
static_assert(offsetof(L_UNIT, Soldier.Group) == 47);
static_assert(offsetof(L_UNIT, Soldier.FoodOrdered) == 50);
static_assert(offsetof(L_UNIT, Command) == 54);
static_assert(offsetof(L_UNIT, CarryAnimation) == 57);

// The direction order in which a unit looks for an enemy beside it: orthogonal first.
extern const u8 L_UNIT_ATTACK_DIRECTION_SEQUENCE[8];
