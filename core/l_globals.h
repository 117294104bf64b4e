// The world of a game: its singletons created in one fixed order, destroyed, and saved
// and loaded as one block of the save game in one fixed order.
#pragma once
#include "framework/zephra-types.h"

// Creates a world: a new 96 x 96 map for a null name, else that map of the mission
// archive. 0, with no world left, when the map is missing or bad.
u32 L_GLOBALS_InitAll(char* name);
// Every singleton but the map, which must exist.
void L_GLOBALS_InitGameData();
void L_GLOBALS_DeleteGameData();
void L_GLOBALS_DestructAll();
void L_GLOBALS_ClearAll();
// Forgets every world pointer without freeing.
void L_GLOBALS_ClearGameData();
// 0 when a block was not written whole.
u32 L_GLOBALS_SaveAll(int* file);
// The world must exist. 0 at the first bad block: the blocks read before it are in
// place, that one and the rest keep what they held; after a bad map block the map is
// empty and the world is only fit to be destroyed.
u32 L_GLOBALS_LoadAll(int* file);
// The MD5 digest of the world block as SaveAll writes it, with the bytes that the
// display writes into world records taken as 0, so that machines in lock-step agree
// on it. The block is written to the scratch file, which is deleted again; 0 when it
// could not be written or read.
u32 L_GLOBALS_Checksum(const char* scratch, u8 digest[16]);
