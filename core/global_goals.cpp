// Mission goals, the training course that leads a new player from house to house, and
// the attack alerts: computer players hear of every attack on them, the local player
// hears a spoken alert when it comes from away from his view.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "core/g_message_pool.h"
#include "core/c_services.h"
#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/l_statistic.h"
#include "core/l_unit_group_pool.h"
#include "core/x_services.h"

namespace {

constexpr u8 GOAL_FREE = 255;
constexpr u8 GOAL_STATISTIC = 0, GOAL_TRAINING = 1, GOAL_TICK = 2, GOAL_NO_HOUSES = 3, GOAL_NO_GROUPS = 4;
constexpr u8 NOT_WAITING = 255;
constexpr u8 GAME_TYPE_NETWORK = 2;
constexpr u32 UNDECIDED = 1, WON = 2, LOST = 3;
constexpr u16 SOUND_MESSAGE = 32;
constexpr u8 NO_POSITION = 255;

// The statistics record of a player, as words: the finished houses of each house type
// first; its 285 bytes hold 142 whole words.
constexpr u32 STATISTIC_WORDS = sizeof(L_STATISTIC_STRUCT) / 2;
constexpr u32 STATISTIC_TOTAL_HOUSES = offsetof(L_STATISTIC_STRUCT, TotalHouses) / 2;
constexpr u8 HOUSE_TYPE_STOREHOUSE = 11, HOUSE_TYPE_SCHOOL = 13, HOUSE_TYPE_BARRACKS = 21;

#pragma pack(push, 1)
// One step of the training course.
struct GLOBAL_TRAINING_STEP {
    u8 Type;  // 0 a statistic count to reach, 2 a message, 255 the end
    u8 Spare0;
    u16 TextId;
    u8 Spare1[3];
    u8 Index;  // the statistic word: the finished houses of this house type
    u8 Spare2[3];
    u8 Count;
    u8 Spare3[4];
};
#pragma pack(pop)
static_assert(sizeof(GLOBAL_TRAINING_STEP) == 16);
static_assert(offsetof(GLOBAL_TRAINING_STEP, TextId) == 2);
static_assert(offsetof(GLOBAL_TRAINING_STEP, Index) == 7);
static_assert(offsetof(GLOBAL_TRAINING_STEP, Count) == 11);

constexpr u8 TRAINING_END = 255, TRAINING_MESSAGE = 2;
constexpr u32 TRAINING_STEPS = 12;

// School, inn, quarry, woodcutter, sawmill, field house, mill, bakery, pig farm, tannery,
// and the tannery's step again with the closing text.
constexpr GLOBAL_TRAINING_STEP GLOBAL_TRAINING_LIST[TRAINING_STEPS] = {
    {0, 0, 501, {}, 13, {}, 1, {}}, {0, 0, 500, {}, 27, {}, 1, {}}, {0, 0, 502, {}, 14, {}, 1, {}},
    {0, 0, 503, {}, 9, {}, 1, {}},  {0, 0, 504, {}, 0, {}, 1, {}},  {0, 0, 505, {}, 8, {}, 1, {}},
    {0, 0, 506, {}, 22, {}, 1, {}}, {0, 0, 507, {}, 7, {}, 1, {}},  {0, 0, 508, {}, 16, {}, 1, {}},
    {0, 0, 509, {}, 25, {}, 1, {}}, {0, 0, 510, {}, 25, {}, 1, {}}, {255, 0, 500, {}, 0, {}, 0, {}},
};

// Two calls per alert kind: soldiers attacked, a house attacked, other people attacked.
constexpr u32 ALERT_KINDS = 3;
const char GLOBAL_VARS_IRRATION_SPEECH_FILES[2 * ALERT_KINDS][10] = {"UNITS00", "UNITS01", "TOWN00",
                                                                      "TOWN01",  "CITIZ00", "CITIZ01"};
constexpr u32 ALERT_QUIET_TICKS = 300;
constexpr u32 ALERT_NEAR_VIEW = 28;

u8 PlayerOrZero(u8 player) { return player < GLOBAL_PLAYER_COUNT ? player : 0; }

// What the goals read of the world.
u16 StatisticWord(u8 player, u32 index) {
    player = PlayerOrZero(player);
    if (!lpSTATISTIC || player >= lpSTATISTIC->Count || index >= STATISTIC_WORDS) return 0;
    u16 word;
    std::memcpy(&word, (const u8*)&lpSTATISTIC->Records[player] + 2 * index, sizeof word);
    return word;
}
u32 FinishedHouses(u8 player) { return StatisticWord(player, STATISTIC_TOTAL_HOUSES); }
u32 Groups(u8 player) { return lpUNITGROUPPOOL->GroupCount[PlayerOrZero(player)]; }
bool HousesOrGroups(u8 player) { return FinishedHouses(player) || Groups(player); }

u32 NetworkGoals(const GLOBAL_GAME_DATA_STRUCT& game) {
    if (!HousesOrGroups(game.ThisPlayer)) return LOST;
    if (game.PlayerAmount == 0) return WON;
    for (u8 p = 0; p < game.PlayerAmount && p < GLOBAL_PLAYER_COUNT; p++)
        if (p != game.ThisPlayer && game.Player[p].TakesPart && HousesOrGroups(p)) return UNDECIDED;
    return WON;
}

}  // namespace

u32 GLOBAL_GAME_DATA_STRUCT::WorkOnAllGoals() {
    if (GameType == GAME_TYPE_NETWORK) return NetworkGoals(*this);
    if (PlayerAmount == 0) return WON;
    u32 won = 1;
    for (u32 p = 0; p < PlayerAmount && p < GLOBAL_PLAYER_COUNT; p++) {
        GLOBAL_PLAYER_MISSION_STRUCT* goals = Player[p].Goal;
        for (u32 k = 0; k < GLOBAL_GOAL_COUNT; k++) {
            if (goals[k].Type == GOAL_FREE) continue;
            // Taken before the goal is worked on: a required goal met now still holds back
            // this evaluation.
            if (goals[k].Required) won = 0;
            const u32 loses = goals[k].Loses;
            if (!goals[k].WorkOnGoal()) continue;
            if (loses) return LOST;
            // The course that waited for this goal goes on.
            for (u32 j = 0; j < GLOBAL_GOAL_COUNT; j++) {
                if (j == k || goals[j].Type != GOAL_TRAINING || goals[j].Count != k) continue;
                goals[j].Count = NOT_WAITING;
                break;
            }
        }
    }
    return won ? WON : UNDECIDED;
}

u32 GLOBAL_PLAYER_MISSION_STRUCT::WorkOnGoal() {
    u32 met = 0;
    switch (Type) {
        case GOAL_STATISTIC:
            if (Index >= STATISTIC_WORDS || StatisticWord(Owner, Index) < Count) return 0;
            Type = GOAL_FREE;
            return 1;
        case GOAL_TRAINING:
            if (Count == NOT_WAITING) WorkOnTraining();
            return 0;
        case GOAL_TICK: met = GLOBAL_GAME_DATA.Tick >= Tick; break;
        case GOAL_NO_HOUSES:
            met = !FinishedHouses(Index) || StatisticWord(Index, HOUSE_TYPE_STOREHOUSE) +
                                                    StatisticWord(Index, HOUSE_TYPE_SCHOOL) +
                                                    StatisticWord(Index, HOUSE_TYPE_BARRACKS) ==
                                                0;
            break;
        case GOAL_NO_GROUPS: met = !Groups(Index); break;
        default: return 0;
    }
    if (!met) return 0;
    // A lost message does not keep the goal.
    GLOBAL_GAME_DATA.SendGoalMessage(Owner, TextId, G_MESSAGE_GOAL, NO_POSITION, NO_POSITION);
    Type = GOAL_FREE;
    return 1;
}

u32 GLOBAL_PLAYER_MISSION_STRUCT::WorkOnTraining() {
    GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
    const u8 step = Index;
    if (step >= TRAINING_STEPS || GLOBAL_TRAINING_LIST[step].Type == TRAINING_END) {
        Type = GOAL_FREE;
        return 0;
    }
    const GLOBAL_TRAINING_STEP& entry = GLOBAL_TRAINING_LIST[step];
    const bool local = Owner == game.ThisPlayer;
    if (entry.Type == TRAINING_MESSAGE) {
        Index = step + 1;
        if (entry.TextId && local) game.SendGoalMessage(Owner, entry.TextId, G_MESSAGE_GOAL, NO_POSITION, NO_POSITION);
        return 0;
    }
    GLOBAL_PLAYER_MISSION_STRUCT next = {};
    next.Type = entry.Type;
    next.Owner = Owner;
    next.TextId = entry.TextId;
    if (entry.Type == GOAL_STATISTIC) {
        next.Index = entry.Index;
        next.Count = entry.Count;
    }
    GLOBAL_PLAYER_DATA_STRUCT& owner = game.GetPlayer(Owner);
    const u32 slot = owner.AddNewMissionGoal(&next);
    // A full goal list, or a message that cannot be shown yet: the step is tried again.
    if (slot == 255) return 0;
    if (entry.TextId && local &&
        !game.SendGoalMessage(Owner, entry.TextId, G_MESSAGE_GOAL, NO_POSITION, NO_POSITION)) {
        owner.Goal[slot].Type = GOAL_FREE;
        return 0;
    }
    Count = (u8)slot;
    Index = step + 1;
    return 0;
}

bool GLOBAL_PLAYER_MISSION_STRUCT::IsValid() const {
    if (Type == GOAL_FREE) return true;
    if (Owner >= GLOBAL_PLAYER_COUNT) return false;
    switch (Type) {
        case GOAL_STATISTIC: return Index < STATISTIC_WORDS;
        case GOAL_TRAINING: return Index < TRAINING_STEPS && (Count < GLOBAL_GOAL_COUNT || Count == NOT_WAITING);
        case GOAL_NO_HOUSES:
        case GOAL_NO_GROUPS: return Index < GLOBAL_PLAYER_COUNT;
        default: return true;
    }
}

bool GLOBAL_GAME_DATA_STRUCT::PlayersAndGoalsValid() const {
    if (PlayerAmount > GLOBAL_PLAYER_COUNT) return false;
    for (const GLOBAL_PLAYER_DATA_STRUCT& player : Player)
        for (const GLOBAL_PLAYER_MISSION_STRUCT& goal : player.Goal)
            if (!goal.IsValid()) return false;
    return true;
}

u32 GLOBAL_GAME_DATA_STRUCT::SendGoalMessage(u8 player, u16 textId, u8 kind, u8 x, u8 y) {
    if (textId == 0) return 0;
    if (player != ThisPlayer) return 1;
    // A text the library lacks, or a game without a message list, shows nothing.
    const char* text = lpGSERVICES->GetString(textId);
    if (!text || !lpMESSAGEPOOL) return 1;
    if (lpMESSAGEPOOL->AddMessage(text, kind, x, y) == G_MESSAGE_NONE) return 0;
    lpGSERVICES->RefreshAllMessages();
    lpXSERVICES->PlayObject(SOUND_MESSAGE);
    return 1;
}

void GLOBAL_GAME_DATA_STRUCT::AddIrration(u8 player, u16 enemyGroup, u8 x, u8 y, u8 kind) {
    const u8 p = PlayerOrZero(player);
    if (!Player[p].TakesPart) return;
    if (Player[p].Computer) {
        if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(p)) lpCSERVICES->AddIrration(computer, enemyGroup, x, y);
        return;
    }
    // Other human players of a network game hear of it on their own machines.
    if (p == ThisPlayer) GLOBAL_PLAYER_IRRATION.SetNewIrration(kind, x, y);
}

void GLOBAL_GAME_DATA_STRUCT::CheckForLostIrration(u16 enemyGroup) {
    for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
        C_CENTRAL* computer = Player[p].TakesPart ? GLOBAL_ComputerPlayerPresent(p) : nullptr;
        if (computer) lpCSERVICES->CheckForLostIrration(computer, enemyGroup);
    }
}

void GLOBAL_PLAYER_IRRATION_STRUCT::SetNewIrration(u8 kind, u8 x, u8 y) {
    const GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
    if (kind >= ALERT_KINDS || (kind == 0 && game.TacticMission)) return;
    if (game.Tick <= QuietUntilTick) return;
    const X_VIEW_CURSOR view = lpXSERVICES->GetCursor();
    const u8 cx = (u8)(view.X + view.Width / 2), cy = (u8)(view.Y + view.Height / 2);
    if (L_MAP_Distance(x, y, cx, cy) <= ALERT_NEAR_VIEW) return;
    // This machine's own choice, never the world's generator: the alert is not part of the
    // world, which every machine keeps alike.
    const char* name = GLOBAL_VARS_IRRATION_SPEECH_FILES[2 * kind + std::rand() % 2];
    if (!lpXSERVICES->Play2DFileFromDisk(name)) return;
    X = x;
    Y = y;
    QuietUntilTick = game.Tick + ALERT_QUIET_TICKS;
}

u32 GLOBAL_PLAYER_IRRATION_STRUCT::JumpToIrration() {
    if ((X == 0 && Y == 0) || !lpMAP || !lpMAP->CheckValidPosition(X, Y)) return 0;
    const X_VIEW_CURSOR view = lpXSERVICES->GetCursor();
    lpXSERVICES->SetCursorPosition(X - view.Width / 2, Y - view.Height / 2);
    return 1;
}
