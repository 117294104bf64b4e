// One house of the world: a planned site, a construction or a finished house.
#pragma once
#include <cstddef>

#include "core/l_house_description.h"
#include "framework/zephra-types.h"

struct GFX_BOB;
struct L_STOCK;
struct bCoord;

enum eL_HOUSE_MODE : u8 {
    L_HOUSE_MODE_SITE = 0,          // planned, being levelled
    L_HOUSE_MODE_CONSTRUCTION = 1,
    L_HOUSE_MODE_WAITING = 2,       // finished, waiting for the inhabitant
    L_HOUSE_MODE_WORKING = 3,       // idle between productions
    L_HOUSE_MODE_PRODUCING = 4,
    L_HOUSE_MODE_NO_RESOURCE = 5,
};

constexpr u16 L_HOUSE_NONE = 0xFFFF;
constexpr u8 L_HOUSE_NO_ANIMATION = 255;
// Stage s of a construction is built from ware L_HOUSE_CONSTRUCTION_WARES[s].
extern const u8 L_HOUSE_CONSTRUCTION_WARES[2];

// An outdoor job: what the worker looks for and how long he works there.
struct L_HOUSE_JOB_DEFINE {
    u8 SearchKind;
    u8 Worker;       // unit type
    u16 RetryDelay;  // house cycles
    u16 WorkTime;
};
constexpr u32 L_HOUSE_JOB_COUNT = 5;
extern const L_HOUSE_JOB_DEFINE L_HOUSE_JOB_DEFINES[L_HOUSE_JOB_COUNT];
extern const u8 L_HOUSE_LUMBERJACK_DIRECTIONS[4];

// What a workshop consumes for one item of the wares 16..26.
struct L_HOUSE_WEAPON_PAIR {
    u8 Ware;  // 255 none
    u8 Amount;
};
constexpr u8 L_HOUSE_FIRST_WEAPON = 16;
constexpr u32 L_HOUSE_WEAPON_COUNT = 11;
extern const L_HOUSE_WEAPON_PAIR L_HOUSE_WEAPON_NECESSITY[L_HOUSE_WEAPON_COUNT][3];
// What a soldier of type 14..23 needs, one of each ware (255 none).
extern const u8 L_HOUSE_WEAPON_UNIT_NECESSITY[10][4];
// The food a guest gains from a portion of kinds 0..3.
extern const u16 L_HOUSE_FOOD_AMOUNT[4];

#pragma pack(push, 1)
struct L_HOUSE {
    u8 Type;  // 255: free slot
    u8 Owner;
    u8 x;     // house position: plan cell [5][5]
    u8 y;
    u16 HitPoints;
    u8 DamagePicture;  // 0..7
    u8 Mode;
    u16 Index;
    union {
        struct {  // modes 0 and 1
            u16 Step;         // the next step of the stage, from 1
            u16 Delay;        // builder work calls before the next step
            u32 PictureSlot;  // always 0: the picture lives beside the record
            u8 Stage;
            u8 Delivered[2];
            u8 Ordered[2];
            u8 BuiltIn[2];
            u8 ConstructionSpare[16];
        };
        struct {  // modes 2 and above
            u8 InputStock[4];
            u8 InputOrdered[4];
            u8 OutputStock[4];
            u8 OutputPromised[4];
            u16 AnimCounter;
            u8 Animation;  // 0..4, 255 none
            u16 Timer;     // house cycles
            u16 Reserved;
            u16 FirstVisitor;
            u16 FirstResident;
            u8 AtHome;
            u8 AcceptsDeliveries;
            u8 RepairFlag;
            u8 MovedIn;
        };
    };
    union {  // per house type, finished houses only
        u8 TypeData[19];
        struct {  // workshops
            u8 ItemsOrdered[4];
            u8 LastSlot;
        };
        struct {  // field house, woodcutter, quarry, vineyard house
            u8 TargetX;
            u8 TargetY;
            u16 SearchTimer;
        };
        u16 StockIndex;       // storehouse
        u8 AnimalStage[5];    // stable, pig farm
        struct {              // school
            u8 Training;
            u8 TrainingType;
            u8 Queue[5];
        };
        u16 TowerTarget;      // lookout tower
        struct {              // barracks
            u8 Armament[11];  // wares 16..26
            u16 Recruits;
        };
        struct {              // inn
            u16 Guest[6];
            u8 GuestFood[6];
            u8 GuestCount;
        };
    };

    const L_HOUSE_DESCRIPTION_STRUCT& Desc() const { return L_HOUSE_DESCRIPTION[Type < L_HOUSE_TYPE_COUNT ? Type : 0]; }
    u32 IsFinished() const { return Mode >= L_HOUSE_MODE_WAITING; }
    u32 IsWorkshop() const;
    u32 IsOutdoorHouse() const;
    // The construction stage built from the ware; -1 for none.
    static s32 ConstructionStage(u8 ware);
    // The picture of a construction, kept by the pool; null when there is none.
    GFX_BOB* GetConstructionPicture() const;

    // Construction.
    void StartConstruction();
    u32 CheckConstructing();
    u32 WorkOnConstruction();
    void SetConstructionGrafix(u16 step);
    void FinishConstruction();
    void InitMode(u8 mode);
    u32 DecrementHitPoints(u16 damage);
    void ToggleRepairFlag();
    u32 CanAttackHouse(u8 player) const;
    // The tile in front of the door, where units leave and enter.
    void GetAbsDoorPosition(u8& dx, u8& dy) const;
    // (x, y) is the entrance tile itself.
    u32 CheckDoorPosition(u8 px, u8 py) const;
    void UpdateDamagePicture();

    // Production.
    void InitSpecialHouseData();
    void WorkOnHouseCycle();
    u32 CheckForNewProduction();
    void StartProduction();
    void WorkOnProducing();
    void FinishProduction();
    void SetProductionAnim(u8 animation);
    void WorkOnAnimation();
    void StartOutdoorJob(u8 job);
    void StartOutdoorHouseProduction();
    u16 SearchInhabitent(u32 hungry) const;
    u32 CheckForDinner();
    u32 AddResource(u8 ware);
    u32 DecrementGoods(u8 ware);
    void IncOrderedWares(u8 ware);
    void DecOrderedWares(u8 ware);
    u32 GetOrderedWares(u8 ware) const;
    void IncOrderedGoods(u8 ware);
    void DecOrderedGoods(u8 ware);
    u32 GetOrderedGoods(u8 ware) const;
    u32 GetWareAmount(u8 ware) const;
    u8 GetFirstWareToExport() const;
    u8 GetPlayerOrderedItemSlot(u8 ware) const;
    // The storehouse's store; null when the store pool had none for it.
    L_STOCK* GetPtrToStock() const;
    void CreateNoResourceMessage() const;
    void CreateNoInhabitentMessage() const;

    // School: the queue of unit types to train.
    u32 CanAddJobToQueue() const;
    // Citizens only; nothing when the queue is full.
    void AddJobToQueue(u8 unitType);
    void RemoveJobFromQueue(u8 entry);
    // 0 when the training ware is not in stock.
    u32 SchoolStartTraining(u8 unitType);
    void SchoolAbortTraining();
    // Barracks: the weapons, armour and mounts (wares 16..26) in store, and the recruits.
    void IncrementArmament(u8 ware);
    u32 DecrementArmament(u8 ware);
    // Soldier types 14..23 only.
    u32 CanTrainUnit(u8 soldierType) const;
    // A recruit equipped as a soldier of the type walks out into his group; 0, with
    // nothing spent, when he cannot be trained or no group could take him.
    u32 TrainUnit(u8 soldierType);
    // Inn: the food byte of each guest, the kinds eaten and the kind being eaten.
    void SetFoodType(u8 guest, u8 kind);
    // Takes a portion out of stock; 255 when there is none.
    u8 GetNextFoodInHouse();
    u32 CheckFoodFlag(u8 guest, u8 kind) const;
    void SetFoodFlag(u8 guest, u8 kind);
    void ClearFoodFlags(u8 guest);
    // The guest place of the unit (0xFFFF: a free place); 6 for none.
    u8 GuestSlot(u16 unit) const;
    // The portions the inn holds or a serf brings it.
    u32 FoodForGuests() const;
    // Hungry residents who are no guests wait for a place while the inn has food for
    // them; an inn without any sends them elsewhere to eat.
    void SendOutNonEatingUnits();
    // Lookout tower: the first enemy in sight becomes the target.
    u32 SearchForEnemies();
    // 1 when a stone flies at the target.
    u32 WorkOnAttacking();
    void TargetKilled(u16 unit);
    // Where melee soldiers stand to attack the house: the work cells of its plan on
    // walkable tiles of the map, in scan order, at most max; their number.
    u16 GetPositionsForHouseAttack(bCoord* list, u16 max) const;

private:
    void InitSchoolBarracksInnTower();
    // The school's test in place of the output test: not training, a unit type queued.
    u32 SchoolCanTrain() const;
    u32 SchoolStartProduction();
    void SchoolFinishProduction();
    // The inn's cycle: guests finish portions and are served or leave, others come in.
    void InnStartProduction();
    // 1 when a resident who is no guest waits to sit down.
    u32 HungryWaitForAPlace() const;
    void EndStage();
    u32 HasWeaponRecipe(u32 slot) const;
    s32 InputSlot(u8 ware) const;
    s32 OutputSlot(u8 ware) const;
};
#pragma pack(pop)

static_assert(sizeof(L_HOUSE) == 60);
static_assert(offsetof(L_HOUSE, HitPoints) == 4);
static_assert(offsetof(L_HOUSE, DamagePicture) == 6);
static_assert(offsetof(L_HOUSE, Index) == 8);
static_assert(offsetof(L_HOUSE, Step) == 10);
static_assert(offsetof(L_HOUSE, Delay) == 12);
static_assert(offsetof(L_HOUSE, PictureSlot) == 14);
static_assert(offsetof(L_HOUSE, Stage) == 18);
static_assert(offsetof(L_HOUSE, Delivered) == 19);
static_assert(offsetof(L_HOUSE, Ordered) == 21);
static_assert(offsetof(L_HOUSE, BuiltIn) == 23);
static_assert(offsetof(L_HOUSE, InputOrdered) == 14);
static_assert(offsetof(L_HOUSE, OutputStock) == 18);
static_assert(offsetof(L_HOUSE, OutputPromised) == 22);
static_assert(offsetof(L_HOUSE, AnimCounter) == 26);
static_assert(offsetof(L_HOUSE, Animation) == 28);
static_assert(offsetof(L_HOUSE, Timer) == 29);
static_assert(offsetof(L_HOUSE, Reserved) == 31);
static_assert(offsetof(L_HOUSE, FirstVisitor) == 33);
static_assert(offsetof(L_HOUSE, FirstResident) == 35);
static_assert(offsetof(L_HOUSE, AtHome) == 37);
static_assert(offsetof(L_HOUSE, AcceptsDeliveries) == 38);
static_assert(offsetof(L_HOUSE, RepairFlag) == 39);
static_assert(offsetof(L_HOUSE, MovedIn) == 40);
static_assert(offsetof(L_HOUSE, TypeData) == 41);
static_assert(offsetof(L_HOUSE, LastSlot) == 45);
static_assert(offsetof(L_HOUSE, SearchTimer) == 43);
static_assert(offsetof(L_HOUSE, Queue) == 43);
static_assert(offsetof(L_HOUSE, Recruits) == 52);
static_assert(offsetof(L_HOUSE, GuestFood) == 53);
static_assert(offsetof(L_HOUSE, GuestCount) == 59);
