// The mission script: a text of "!"-keywords with decimal numbers, an entry of the mission
// archive stored with every byte xor MISSION_SCRIPT_SCRAMBLE, that sets up a new game
// after its world was built: the players and who of them the computer plays, the map,
// houses, streets, fields, units, groups and wares, what each player may build, the
// computer players' behaviour, alliances, colours and the goals. Multiplayer map scripts
// place the lobby's players on the map's start positions.
//
// A value is the next number anywhere after the keyword, used as its low byte unless the
// keyword takes more; a keyword whose values run out at the end of the text, or one with
// a value out of its range, does nothing. Keywords that act for the current player do
// nothing while it is none or 8 or more.
#pragma once
#include "framework/zephra-types.h"

class PARSER;

enum eL_MISSION_TOKEN : u16 {
    L_MISSION_SET_HUMAN_PLAYER = 0,
    L_MISSION_SET_MAX_PLAYER = 1,
    L_MISSION_SET_CURR_PLAYER = 2,
    L_MISSION_SET_AI_PLAYER = 3,
    L_MISSION_SET_MAP_COLOR = 4,
    L_MISSION_SET_NEW_REMAP = 5,
    L_MISSION_SET_TACTIC = 6,
    L_MISSION_SET_STOCK = 7,
    L_MISSION_SET_HOUSE = 8,
    L_MISSION_SET_HOUSE_DAMAGE = 9,
    L_MISSION_SET_FIELD = 10,
    L_MISSION_SET_WINEFIELD = 11,
    L_MISSION_SET_STREET = 12,
    L_MISSION_SET_UNIT = 13,
    L_MISSION_SET_UNIT_BY_STOCK = 14,
    L_MISSION_SET_GROUP = 15,
    L_MISSION_SET_GROUP_FOOD = 16,
    L_MISSION_SEND_GROUP = 17,
    L_MISSION_ATTACK_POSITION = 18,
    L_MISSION_RELEASE_ALL_HOUSES = 19,
    L_MISSION_RELEASE_HOUSE = 20,
    L_MISSION_BLOCK_HOUSE = 21,
    L_MISSION_SET_MAP = 22,
    L_MISSION_CLEAR_UP = 23,
    L_MISSION_CENTER_SCREEN = 24,
    L_MISSION_ADD_WARE = 25,
    L_MISSION_ADD_WARE_TO_SECOND = 26,
    L_MISSION_ADD_WARE_TO_ALL = 27,
    L_MISSION_ADD_WEAPON = 28,
    L_MISSION_SET_AI_START_POSITION = 29,
    L_MISSION_SET_AI_DEFENSE = 30,
    L_MISSION_SET_AI_NO_BUILD = 31,
    L_MISSION_SET_AI_CHARACTER = 32,
    L_MISSION_TOWN_DEFENSE = 33,
    L_MISSION_RECRUTS = 34,
    L_MISSION_CONSTRUCTORS = 35,
    L_MISSION_WORKER_FACTOR = 36,
    L_MISSION_ATTACK_FACTOR = 37,
    L_MISSION_TROUP_PARAM = 38,
    L_MISSION_RECRUT_COUNT = 39,
    L_MISSION_SET_AI_ATTACK = 40,
    L_MISSION_TARGET = 41,
    L_MISSION_TYPE = 42,
    L_MISSION_TOTAL_AMOUNT = 43,
    L_MISSION_TROUP_AMOUNT = 44,
    L_MISSION_REMOVE = 45,
    L_MISSION_MISC = 46,
    L_MISSION_RANGE = 47,
    L_MISSION_COUNTER = 48,
    L_MISSION_POSITION = 49,
    L_MISSION_COPY_AI_ATTACK = 50,
    L_MISSION_ADD_ATTACK_MAIN_POS = 51,
    L_MISSION_ADD_ATTACK_SUB_POS = 52,
    L_MISSION_ENABLE_PLAYER = 53,
    L_MISSION_ADD_GOAL = 54,
    L_MISSION_ADD_LOST_GOAL = 55,
    L_MISSION_SET_MULTIPLAYER = 56,
    L_MISSION_DISTRIBUTE_MULTIPLAYER_POSITIONS = 57,
    L_MISSION_SET_ALLIANCE = 58,
    L_MISSION_MEDIUM_WARES = 59,
    L_MISSION_MANY_WARES = 60,
    L_MISSION_VALID_PLAYER = 61,
    L_MISSION_IF = 62,
    L_MISSION_ENDIF = 63,
    L_MISSION_END = 64,
};

constexpr u32 L_MISSION_TOKEN_COUNT = 65;
constexpr u16 L_MISSION_NO_PLAYER = 0xFFFF;

#pragma pack(push, 1)
struct L_MISSION_TOKEN {
    u16 Code;
    char Name[200];
};
#pragma pack(pop)
static_assert(sizeof(L_MISSION_TOKEN) == 202);

extern const L_MISSION_TOKEN L_MISSION_TOKEN_LIST[L_MISSION_TOKEN_COUNT];

class L_MISSION {
public:
    u16 CurrentPlayer = 0;

    L_MISSION() = default;
    ~L_MISSION() { Destruct(); }

    void Destruct() { CurrentPlayer = 0; }

    // 1 when the script ran; 0 when the archive has no such entry (nothing changed) or
    // when a map the script asked for could not be read (the world is gone then, and
    // the rest of the script is not run).
    u32 AccessOnFile(char* name);
    // The keyword's code; L_MISSION_END for a name not in the table (exact case).
    static u16 CheckToken(const char* label);
    // The low 16 bits of the first number after the first SET_MAX_PLAYER; 0xFFFF when the
    // entry is missing or has none.
    static u16 GetMaxPlayer(char* name);
    // 1 when the player's first barracks took the weapons; 0 for a ware below 16 or a
    // player without barracks.
    static u32 AddWeapon(u8 player, u8 ware, u8 count);
    // A group of count soldiers of the unit type for the player, in ranks of unitsPerRow
    // facing direction, its leader on (x, y), all fed alike by one draw of the
    // generator (made before any test); the group, or 0xFFFF when the type is no
    // soldier type or the first place is taken or off the map or no group can be had.
    static u16 SetGroup(u8 unitType, u8 player, u16 x, u16 y, u8 direction, u8 unitsPerRow, u16 count);
    // Every member of the group fed full.
    static void SetGroupFood(u16 group);
};
