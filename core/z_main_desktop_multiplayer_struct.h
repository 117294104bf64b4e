// The lobby record: what the machines of a network session agreed on before the game,
// filled by the front end and read by the game core when it builds the game. It travels
// whole as a package payload, so it is kept as its wire image: multi-byte fields
// big-endian, no gaps; the accessors give host values.
#pragma once
#include <cstddef>

#include "framework/zephra-endian.h"
#include "framework/zephra-types.h"

constexpr u32 Z_MAIN_MULTIPLAYER_SLOTS = 6;
// Map numbers from this one on are saved network games, resumed from "data/save/temp.sav".
constexpr u32 Z_MAIN_FIRST_SAVED_GAME = 50;

#pragma pack(push, 1)
struct Z_MAIN_MULTIPLAYER_SLOT {
    u8 HumanWord[4];    // 1 when a player sits in the slot
    u8 HostWord[4];     // 1 when the occupant hosts the session
    char Name[44];      // at most 24 characters, always terminated
    u8 Slot;
    u8 NetworkIdWord[4];
    u8 OpenWord[4];     // 1 when the map offers the slot
    u8 Reserved[4];
    u8 StartPosition;   // drawn when the start positions are random

    u32 Human() const { return ZephraEndian::GetLongMSB(HumanWord); }
    u32 Host() const { return ZephraEndian::GetLongMSB(HostWord); }
    u32 NetworkId() const { return ZephraEndian::GetLongMSB(NetworkIdWord); }
    void SetHuman(u32 v) { ZephraEndian::PutLongMSB(HumanWord, v); }
    void SetNetworkId(u32 v) { ZephraEndian::PutLongMSB(NetworkIdWord, v); }
    void SetHost(u32 v) { ZephraEndian::PutLongMSB(HostWord, v); }
    u32 Open() const { return ZephraEndian::GetLongMSB(OpenWord); }
    void SetOpen(u32 v) { ZephraEndian::PutLongMSB(OpenWord, v); }
    // At most 24 characters; the bytes after them stay 0.
    void SetName(const char* name);
};

struct Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT {
    Z_MAIN_MULTIPLAYER_SLOT Slot[Z_MAIN_MULTIPLAYER_SLOTS];
    u8 MapNumberWord[4];  // below 50 a multiplayer map, from 50 a saved network game
    u8 WaresLevel;        // the game parameter 0..2
    u8 RandomStart;       // 1: the slots' start positions were drawn
    u8 MapPlayerCount;

    u32 MapNumber() const { return ZephraEndian::GetLongMSB(MapNumberWord); }
    void SetMapNumber(u32 v) { ZephraEndian::PutLongMSB(MapNumberWord, v); }
    // The slot 0..5 of a human player with that network id, or 255.
    u8 GetPlayerFromID(u32 id) const;
    // The slot 0..5 of the human player who hosts, or 255.
    u8 GetHostSlot() const;
};
#pragma pack(pop)

static_assert(sizeof(Z_MAIN_MULTIPLAYER_SLOT) == 66);
static_assert(offsetof(Z_MAIN_MULTIPLAYER_SLOT, Name) == 8);
static_assert(offsetof(Z_MAIN_MULTIPLAYER_SLOT, Slot) == 52);
static_assert(offsetof(Z_MAIN_MULTIPLAYER_SLOT, NetworkIdWord) == 53);
static_assert(offsetof(Z_MAIN_MULTIPLAYER_SLOT, OpenWord) == 57);
static_assert(offsetof(Z_MAIN_MULTIPLAYER_SLOT, StartPosition) == 65);
static_assert(sizeof(Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT) == 403);
static_assert(offsetof(Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT, MapNumberWord) == 396);
static_assert(offsetof(Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT, WaresLevel) == 400);
static_assert(offsetof(Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT, MapPlayerCount) == 402);

extern Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT Z_MAIN_MULTIPLAYER_DATA;
