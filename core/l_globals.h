// The world of a game: its singletons created in one fixed order, destroyed, and saved
// and loaded as one block of the save game in one fixed order.
#pragma once
#include "framework/zephra-types.h"

// Reads one definition file with its loader; a missing file, or one the loader
// refuses, is told on stderr and gives 0.
u32 L_GLOBALS_LoadDefinition(const char* path, u32 (*load)(int*));
// Creates a world: a new 96 x 96 map for a null name, else that map of the mission
// archive, after the unit and house definitions. 0, with no world built, when a
// definition file is missing or refused, or the map is missing or bad.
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
// empty and the world is only fit to be destroyed. 0 also when the groups and the
// soldiers of sound blocks disagree; the world is then only fit to be destroyed.
u32 L_GLOBALS_LoadAll(int* file);
// The world's checksum, which machines in lock-step compare: a 64-bit digest of the
// state record (little-endian, as saved) and the world block as SaveAll writes it,
// both written into memory, with the bytes that may differ between machines in one
// game taken as 0. 0 when the image could not be written.
u32 L_GLOBALS_Checksum(u64& checksum);
