// The computer players' street planning: a breadth-first search over the tiles' scratch
// words from a door to the door of a nearby own house, and road markings queued along
// the path found.
#pragma once
#include "core/l_mapcheck.h"
#include "framework/zephra-types.h"

constexpr u32 C_CONNECTION_LIST_SIZE = 800;
// No own house door near enough; no path, or a road marking the queue refused.
constexpr u16 C_CONNECT_NO_HOUSE = 0xFFFE;
constexpr u16 C_CONNECT_NO_PATH = 0xFFFF;

// The two fronts of the search; they swap roles after every level.
extern bCoord C_CONNECTION_POSITION_LIST_A[C_CONNECTION_LIST_SIZE];
extern bCoord C_CONNECTION_POSITION_LIST_B[C_CONNECTION_LIST_SIZE];

// The road markings queued to join the door tile (x, y) to one of the player's four
// nearest house doors at distance 1..20.
u16 C_CONNECT_TryToConnectStreet(u8 player, u8 x, u8 y);
u16 C_CONNECT_ConnectPositions(u8 player, u8 x1, u8 y1, u8 x2, u8 y2);
// Walks from (x, y) back to the start of the last search.
u16 C_CONNECT_BuildStreetToPosition(u8 player, u8 x, u8 y);
// Re-plans the streets of one house and moves the index on, back to 0 after the last.
u32 C_CONNECT_RecheckConnections(u8 player, u16& house);
