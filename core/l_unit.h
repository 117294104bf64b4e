// One unit on the tile map: a citizen, a soldier or an animal.
#pragma once
#include <cstddef>

#include "framework/zephra-types.h"

constexpr u8 L_UNIT_FREE = 255;

#pragma pack(push, 1)
// Stored byte for byte in the save game.
struct L_UNIT {
    u8 Type;            // 0..34; 255 a free slot
    u16 HitPoints;
    u8 Owner;           // player 0..7; animals belong to 6 or 7
    u32 Reserved;
    u8 x;
    u8 y;
    u8 Direction;
    u8 TurnTarget;      // 255 not turning
    u16 LastFrame;
    u16 StepCounter;
    u8 FoodCounter;
    u16 MindCountdown;
    u8 Mind;
    u16 HomeHouse;
    u16 StepPerTick;
    u16 RemainingStep;
    s16 PixelDx;
    s16 PixelDy;
    u32 ArcFlag;
    u8 CommandData[11];
    u8 TypeData[9];
    u8 Command;
    u8 Mode;
    u8 WorkAnimation;
    u8 CarryAnimation;
};
#pragma pack(pop)

static_assert(sizeof(L_UNIT) == 58);
static_assert(offsetof(L_UNIT, Owner) == 3);
static_assert(offsetof(L_UNIT, x) == 8);
static_assert(offsetof(L_UNIT, HomeHouse) == 20);
static_assert(offsetof(L_UNIT, ArcFlag) == 30);
static_assert(offsetof(L_UNIT, CommandData) == 34);
static_assert(offsetof(L_UNIT, TypeData) == 45);
static_assert(offsetof(L_UNIT, Command) == 54);
static_assert(offsetof(L_UNIT, CarryAnimation) == 57);
