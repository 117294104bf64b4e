// In-place converters of stored records between file order (little-endian) and host order.
#pragma once
#include "framework/zephra-types.h"

struct SYS_RECT;
struct GLOBAL_PLAYER_MISSION_STRUCT;
struct GLOBAL_PLAYER_DATA_STRUCT;
struct GLOBAL_GAME_DATA_STRUCT;
struct L_HOUSE_DESCRIPTION_STRUCT;
struct L_HOUSE_GENERAL_DESCRIPTION_STRUCT;
struct X_ANIMATION;
struct X_SOUND_SET;
struct L_UNIT_GENERAL_DESCRIPTION_STRUCT;
struct L_UNIT_DESCRIPTION_STRUCT;
struct L_COMMAND_POOL_COMMANDO;
struct L_MAPPOS;
struct X_MAPELEMENT_STRUCT;
struct L_WAYLIST;
struct SYS_SOUND_OBJECT;
struct L_STATISTIC_STRUCT;
struct L_ORDER;
struct L_STOCK;

// The swaps a converter applies to each 16- and 32-bit field. A swap is its own
// inverse, so one call converts either way. They are a parameter so that the field
// lists can be checked on a host whose order already is the file order. WordMSB is
// for the few words that files store most significant byte first.
struct ENDIAN_SWAPS {
    void (*Word)(void* p);
    void (*Long)(void* p);
    void (*WordMSB)(void* p);
};

extern const ENDIAN_SWAPS ENDIAN_FILE_ORDER;

void EndianConvert_SYS_RECT(SYS_RECT* r, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
// The tick word of a goal is converted only for goals of type 2.
void EndianConvert_GLOBAL_PLAYER_MISSION_STRUCT(GLOBAL_PLAYER_MISSION_STRUCT* g,
                                                const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
void EndianConvert_GLOBAL_PLAYER_DATA_STRUCT(GLOBAL_PLAYER_DATA_STRUCT* p,
                                             const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
// The package slots are stored as they are.
void EndianConvert_GLOBAL_GAME_DATA_STRUCT(GLOBAL_GAME_DATA_STRUCT* d, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
void EndianConvert_X_ANIMATION(X_ANIMATION* a, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
// The sound numbers are single bytes; only the frames are swapped.
void EndianConvert_X_SOUND_SET(X_SOUND_SET* s, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
void EndianConvert_L_UNIT_GENERAL_DESCRIPTION_STRUCT(L_UNIT_GENERAL_DESCRIPTION_STRUCT* d,
                                                     const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
void EndianConvert_L_UNIT_DESCRIPTION_STRUCT(L_UNIT_DESCRIPTION_STRUCT* d,
                                             const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
void EndianConvert_L_COMMAND_POOL_COMMANDO(L_COMMAND_POOL_COMMANDO* c, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
// The unit, house and scratch words and the markings.
void EndianConvert_L_MAPPOS(L_MAPPOS* t, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
void EndianConvert_X_MAPELEMENT_STRUCT(X_MAPELEMENT_STRUCT* e, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
// Every 16- and 32-bit field, the animations, pile offsets and sound set included.
void EndianConvert_L_HOUSE_DESCRIPTION_STRUCT(L_HOUSE_DESCRIPTION_STRUCT* d, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
void EndianConvert_L_HOUSE_GENERAL_DESCRIPTION_STRUCT(L_HOUSE_GENERAL_DESCRIPTION_STRUCT* d,
                                                      const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
// The direction and step bytes are stored as they are.
void EndianConvert_L_WAYLIST(L_WAYLIST* w, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
// The u32 at 0, 4, 8, 12, 20 and the u16 at 16, 18, 24.
void EndianConvert_SYS_SOUND_OBJECT(SYS_SOUND_OBJECT* o, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
// The unit counts of types 29..34 are stored big-endian, every other word little-endian.
void EndianConvert_L_STATISTIC_STRUCT(L_STATISTIC_STRUCT* s, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
// Source and age; the target too, except the two position bytes of a position order.
void EndianConvert_L_ORDER(L_ORDER* o, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
// The house index little-endian; the 27 amounts and 27 order words big-endian.
void EndianConvert_L_STOCK(L_STOCK* s, const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
