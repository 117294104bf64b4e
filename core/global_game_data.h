// The state of the running game outside the world pools; saved whole at the head of a save game.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/sys_net_package_header.h"
#include "framework/zephra-types.h"

class BOB_RESOURCE;
class C_CENTRAL;
class SYS_NET_DPLAY;
class TEXT_LIB;
struct GFX_BOB;

constexpr u32 GLOBAL_PLAYER_COUNT = 8;
constexpr u32 GLOBAL_GOAL_COUNT = 10;
constexpr u32 GLOBAL_PACKAGE_SLOTS = 12;

#pragma pack(push, 1)

// One mission goal of a player.
struct GLOBAL_PLAYER_MISSION_STRUCT {
    u8 Type;       // 255 free; 0 statistic count; 1 training course; 2 tick; 3 no houses; 4 no groups
    u32 Required;  // not 0: the mission cannot be won while this goal exists
    u32 Loses;     // not 0: meeting this goal loses the mission
    u8 Owner;      // the player whose goal this is
    u16 TextId;    // message text of the game library, 0 none
    union {
        struct {
            u8 Index;  // statistic word, training step, or the player examined
            u8 Count;  // the count to reach, or the goal slot a course waits for (255 none)
            u8 Spare[2];
        };
        u32 Tick;  // type 2 only: the tick at which the goal is met
    };

    // 1 when the goal was met, and it is then freed; a met goal of type 2, 3 or 4 tells
    // its owner's text. Indexes and players out of range are never met.
    u32 WorkOnGoal();
    // One step of a training course; always 0.
    u32 WorkOnTraining();
    // Whether the indexes the goal's type reads (statistic word, course step and the goal
    // it waits for, player examined) and its owner are in range.
    bool IsValid() const;
};

struct GLOBAL_PLAYER_DATA_STRUCT {
    u32 TakesPart;
    u32 Computer;
    u32 ExchangeWord;
    u32 ComputerPlayerSlot;  // always 0: the computer player lives beside the record
    u8 StartX;
    u8 StartY;
    u32 Alliance[GLOBAL_PLAYER_COUNT];  // 1 allied, 0 hostile
    u8 WareDistribution[29][27];        // [house type][ware type]
    GLOBAL_PLAYER_MISSION_STRUCT Goal[GLOBAL_GOAL_COUNT];

    // The goal slot that received a copy of the goal (the first free one), or 255 when
    // all ten are in use.
    u32 AddNewMissionGoal(const GLOBAL_PLAYER_MISSION_STRUCT* goal);
};

struct GLOBAL_GAME_DATA_STRUCT {
    u32 FrameClock;      // clock at the start of the current game frame
    u32 AnimationStep;
    u32 Tick;            // logic tick
    u32 LoadClock;       // clock when the game was loaded
    u32 AnimationTimer;  // clock of the last animation step
    u32 LogicTimer;      // clock of the last tick plus half a tick period
    u32 MinimapTimer;    // clock of the last minimap refresh plus half its period
    u8 Redraw;
    u8 MinimapRedraw;
    u8 PlayerShades[GLOBAL_PLAYER_COUNT][8];  // row byte 0 = 255: the display's default shades
    u8 PlayerMapColor[GLOBAL_PLAYER_COUNT];   // 255: not set
    u16 ResultCounter[8];                     // the local player's results
    u32 TacticMission;
    u8 ViewX;            // minimap view position
    u8 ViewY;
    u8 PlayerAmount;
    u8 ThisPlayer;       // the player slot this machine plays
    u8 GameType;         // 0 mission, 1 saved game being loaded, 2 network game
    u8 SchoolSelection;  // handed to the school's panel
    u8 StoreSelection;   // handed to the storehouse and barracks panels
    u8 MissionNumber;
    u32 SessionSlot;     // always 0: the session object lives beside the record
    u32 NextExchangeTick;
    u32 PackageNumber;
    u32 NetworkThread;
    u32 NetUnusedWord;
    u32 NetWordA;        // zeroed by the network set-up
    u32 TotalReady;
    u32 SendNext;
    u32 NetWordB;        // zeroed by the network set-up
    u32 TimeOut;
    u32 NetWordC;        // zeroed by the network set-up
    u32 NetTickWord;     // zeroed by the network set-up and at every network tick
    SYS_NET_PACKAGE_HEADER Package[GLOBAL_PACKAGE_SLOTS];
    u16 ExchangeRole;    // 0 host, 2 client
    GLOBAL_PLAYER_DATA_STRUCT Player[GLOBAL_PLAYER_COUNT];

    // Builds everything a game needs apart from its control panel and its set-up: the
    // state record's start, the display objects and tables, the game texts, the interface
    // sprites with the pointer shapes, the world, the fonts, the in-game desktop, the map
    // mouse handler and the message list; in a network game (mode 2, the parameter the
    // session, which the record owns from here) the exchange and the resume of a saved
    // game. 0, with one line on stderr naming what failed and what was built left for
    // RemoveAllData, when it cannot be had.
    u32 InitAllData(u8 mode, uintptr_t parameter);
    // Releases all of it, the session and the computer players included; every pointer
    // is null afterwards, and a second call finds nothing.
    void RemoveAllData();
    // Replaces the world with the named map of the mission archive; players, goals and
    // colours stay. 0, with one line on stderr and no world, when the map cannot be read.
    u32 LoadNewMap(char* name);
    // Resets the fields that a new game starts from, the players' ware distributions
    // included, and forgets the objects of a game; the tick, the players' count, the
    // local player, the game type, the mission and the exchange words stay.
    void ClearAllData();
    // Zeroes the slots where the record once held addresses, so that no stored value
    // survives a load or reaches a save.
    void ClearPointerSlots();
    // One frame of a running game: 0 while it goes on, 1 lost or left, 2 won; before 1
    // or 2 the game is already destroyed.
    u32 WorkOnGame();
    // One logic tick of the world, the tick counter already advanced: 0 while the game
    // goes on, 2 won, 3 lost (goals decide at tick mod 100 = 20).
    u32 WorkOnTick();
    // A sound of the world at a tile, heard only where this machine's player has explored.
    void PlayPositionSample(u16 sound, u8 x, u8 y);
    // The goals of a mission (outside network games) or the network game's rule: 1
    // undecided, 2 won, 3 lost.
    u32 WorkOnAllGoals();
    // The text as a message of the local player's list (other players see nothing): 0
    // when the text id is 0 or the list is full, 1 otherwise.
    u32 SendGoalMessage(u8 player, u16 textId, u8 kind, u8 x, u8 y);
    // The player's unit (kind 0 a soldier, 2 another person) or house (kind 1) is attacked
    // by the enemy group standing at (x, y): a computer player hears of it, the local
    // player may hear an alert.
    void AddIrration(u8 player, u16 enemyGroup, u8 x, u8 y, u8 kind);
    // The enemy group is gone as such: the computer players forget the attacks it made.
    void CheckForLostIrration(u16 enemyGroup);
    // The running game into the slot's file, replacing it only once written whole: 1
    // saved, 0 not (the old file stays). A world whose pools disagree, which the load
    // would refuse, is a broken invariant and is not saved.
    u32 SaveGame(u16 slot);
    // The slot's saved game replaces the running one when the whole file is read and
    // found sound: 1; 0 leaves the game, and the random generator, as they were.
    u32 LoadGame(u16 slot);
    // The chat of a network game, through the game's exchange (core/sys_net_exchange.h): a
    // line sent to the players whose switch (one per lobby slot) is set, 1 sent or 0; and
    // the oldest line received as shown, 1 with a text the caller frees, or 0.
    u32 SendNewGameMessage(const char* text, const u32* switches);
    u32 CheckForReceivedGameMessageAndRemove(char*& text);
    // Whether the players and goals of a record read from a file can be taken: the player
    // count, and every goal valid.
    bool PlayersAndGoalsValid() const;
    void SetThisPlayer(u8 p) { ThisPlayer = p; }
    void SetPlayerAmount(u8 n) { PlayerAmount = n; }
    // A player number outside 0..7 picks player 0.
    GLOBAL_PLAYER_DATA_STRUCT& GetPlayer(u8 p) { return Player[p < GLOBAL_PLAYER_COUNT ? p : 0]; }
};

// The alert last announced to the local player; not part of the saved record.
struct GLOBAL_PLAYER_IRRATION_STRUCT {
    u8 X;  // 0, 0: none
    u8 Y;
    u32 QuietUntilTick;

    void Init() {
        X = Y = 0;
        QuietUntilTick = 0;
    }
    // An alert of a kind (0 soldiers, 1 a house, 2 other people attacked) at (x, y) is
    // spoken when it lies away from the view and the last one is 300 ticks old.
    void SetNewIrration(u8 kind, u8 x, u8 y);
    // The view centred on the last alert: 1, or 0 without one on the map.
    u32 JumpToIrration();
};

#pragma pack(pop)

static_assert(sizeof(GLOBAL_PLAYER_MISSION_STRUCT) == 16);
static_assert(offsetof(GLOBAL_PLAYER_MISSION_STRUCT, Required) == 1);
static_assert(offsetof(GLOBAL_PLAYER_MISSION_STRUCT, Loses) == 5);
static_assert(offsetof(GLOBAL_PLAYER_MISSION_STRUCT, Owner) == 9);
static_assert(offsetof(GLOBAL_PLAYER_MISSION_STRUCT, TextId) == 10);
static_assert(offsetof(GLOBAL_PLAYER_MISSION_STRUCT, Index) == 12);
static_assert(offsetof(GLOBAL_PLAYER_MISSION_STRUCT, Count) == 13);
static_assert(offsetof(GLOBAL_PLAYER_MISSION_STRUCT, Tick) == 12);

static_assert(sizeof(GLOBAL_PLAYER_DATA_STRUCT) == 993);
static_assert(offsetof(GLOBAL_PLAYER_DATA_STRUCT, ExchangeWord) == 8);
static_assert(offsetof(GLOBAL_PLAYER_DATA_STRUCT, ComputerPlayerSlot) == 12);
static_assert(offsetof(GLOBAL_PLAYER_DATA_STRUCT, StartX) == 16);
static_assert(offsetof(GLOBAL_PLAYER_DATA_STRUCT, Alliance) == 18);
static_assert(offsetof(GLOBAL_PLAYER_DATA_STRUCT, WareDistribution) == 50);
static_assert(offsetof(GLOBAL_PLAYER_DATA_STRUCT, Goal) == 833);

static_assert(sizeof(GLOBAL_GAME_DATA_STRUCT) == 8796);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, Tick) == 8);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, Redraw) == 28);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, PlayerShades) == 30);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, PlayerMapColor) == 94);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, ResultCounter) == 102);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, TacticMission) == 118);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, ViewX) == 122);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, PlayerAmount) == 124);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, ThisPlayer) == 125);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, GameType) == 126);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, MissionNumber) == 129);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, SessionSlot) == 130);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, NextExchangeTick) == 134);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, NetworkThread) == 142);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, TotalReady) == 154);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, SendNext) == 158);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, TimeOut) == 166);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, NetTickWord) == 174);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, Package) == 178);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, ExchangeRole) == 850);
static_assert(offsetof(GLOBAL_GAME_DATA_STRUCT, Player) == 852);
static_assert(sizeof(GLOBAL_PLAYER_IRRATION_STRUCT) == 6);

// The objects the state record owns, kept beside it so that the record stays a
// byte image of the same size on every machine.
struct GLOBAL_GAME_OBJECTS {
    SYS_NET_DPLAY* Session;
    u8* PackageData[GLOBAL_PACKAGE_SLOTS];  // the data buffer of each package slot
    C_CENTRAL* ComputerPlayer[GLOBAL_PLAYER_COUNT];
};

extern GLOBAL_GAME_DATA_STRUCT GLOBAL_GAME_DATA;
// The end of a network game on the host: it wants to end, and it has stopped exchanging.
extern u32 GLOBAL_SERVER_QUIT;
extern u32 GLOBAL_SERVER_IS_FINISHED;
extern GLOBAL_GAME_OBJECTS GLOBAL_GAME_LIVE;
extern GLOBAL_PLAYER_IRRATION_STRUCT GLOBAL_PLAYER_IRRATION;

// The game texts, the interface sprites and the nine pointer shapes borrowed from them
// (0 the normal pointer, 1..8 the scroll arrows left, right, up, down, up-left, up-right,
// down-left, down-right) while a game runs; null otherwise.
constexpr u32 GLOBAL_MOUSE_BOBS = 9;
extern TEXT_LIB* lpNAME_LIBRARY;
extern BOB_RESOURCE* lpGUIBOBRESOURCE;
extern GFX_BOB* lpMOUSE_BOB[GLOBAL_MOUSE_BOBS];

// The player's computer player when the player is computer-controlled and it is there
// to be told (the computer players' services installed); else null.
C_CENTRAL* GLOBAL_ComputerPlayerPresent(u8 player);
