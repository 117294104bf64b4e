// The fixed description of every house type.
#pragma once
#include <cstddef>

#include "core/x_animation.h"
#include "core/x_sound_set.h"
#include "framework/zephra-types.h"

constexpr u32 L_HOUSE_TYPE_COUNT = 29;

enum eL_HOUSE_TYPE : u8 {
    L_HOUSE_TYPE_IRONMINE = 4,
    L_HOUSE_TYPE_GOLDMINE = 5,
};

// Flags of the plan cells: cell [r][c] lies at house x + c - 5, house y + r - 5.
enum : u8 {
    L_HOUSE_PLAN_FOOTPRINT = 1,
    L_HOUSE_PLAN_LEVELLING = 2,
    L_HOUSE_PLAN_WORK = 4,
    L_HOUSE_PLAN_SURROUNDING = 8,
    L_HOUSE_PLAN_REPLACEABLE = 16,
};

#pragma pack(push, 1)
struct L_HOUSE_DESCRIPTION_STRUCT {
    u16 Sprite;
    u16 StageBaseSprite;
    u16 StageMaskSprite[2];
    u16 InputPileSprite[4][5];
    u16 OutputPileSprite[4][5];
    X_ANIMATION Animation[19];
    u16 ConstructionSteps[2];
    u16 ConstructionDelay;
    s8 EntranceDx;  // door column relative to the house position
    s8 EntranceDy;
    u8 DoorMove[2];
    u8 Plan[10][10];
    u8 ConstructionWares[2];
    s32 WarePileOffset[2][6][2];
    u16 BuilderCount;
    u16 ArcherCount;
    u8 SiteWidth;
    u8 SiteHeight;
    u8 SiteX;
    u8 SiteY;
    u16 ProductionTime;
    u16 PauseTime;
    u8 InputWare[4];
    u8 OutputWare[4];
    u8 OutputAmount;
    u16 MaxHitPoints;
    u16 SightRadius;
    u8 Inhabitant;
    X_SOUND_SET Sounds;
};
#pragma pack(pop)

static_assert(sizeof(L_HOUSE_DESCRIPTION_STRUCT) == 1688);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, Animation) == 88);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, EntranceDx) == 1424);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, Plan) == 1428);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, WarePileOffset) == 1530);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, ProductionTime) == 1634);
static_assert(offsetof(L_HOUSE_DESCRIPTION_STRUCT, Sounds) == 1652);

extern L_HOUSE_DESCRIPTION_STRUCT L_HOUSE_DESCRIPTION[L_HOUSE_TYPE_COUNT];
