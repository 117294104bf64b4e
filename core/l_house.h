// One house of the world: a planned site, a construction or a finished house.
#pragma once
#include <cstddef>

#include "core/l_house_description.h"
#include "framework/zephra-types.h"

struct GFX_BOB;
struct L_STOCK;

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

private:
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
