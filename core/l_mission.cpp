/*
 * Runs a mission script that sets up a game. The text is loaded, unscrambled and scanned for
 * keywords marked with "!"; Run keeps track of the IF blocks and hands active keywords to Execute,
 * which reads their values and acts on them at once. Order matters in a script, because the
 * current player, the last house, the last group and the attack being described carry over from
 * one keyword to later ones. When the script has ended, AccessOnFile gives the computer players
 * their first military turns and refreshes colours and palette. GetMaxPlayer scans the same text
 * without running it.
 */
#include "core/l_mission.h"

#include "core/c_services.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcheck.h"
#include "core/l_mapmodify.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_group_pool.h"
#include "core/l_unit_pool.h"
#include "core/main_display.h"
#include "core/parser.h"
#include "core/x_services.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "core/z_services.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"

// Code and spelling come from one name, so they cannot drift apart: TOKEN(IF) gives {L_MISSION_IF,
// "IF"}.
#define TOKEN(name) {L_MISSION_##name, #name}
// CheckToken searches this from the top and takes the first match.
const L_MISSION_TOKEN L_MISSION_TOKEN_LIST[L_MISSION_TOKEN_COUNT] = {
    TOKEN(SET_HUMAN_PLAYER),
    TOKEN(SET_CURR_PLAYER),
    TOKEN(SET_MAX_PLAYER),
    TOKEN(SET_AI_PLAYER),
    TOKEN(SET_MAP_COLOR),
    TOKEN(SET_NEW_REMAP),
    TOKEN(SET_TACTIC),
    TOKEN(SET_STOCK),
    TOKEN(SET_HOUSE),
    TOKEN(SET_HOUSE_DAMAGE),
    TOKEN(SET_FIELD),
    TOKEN(SET_WINEFIELD),
    TOKEN(SET_STREET),
    TOKEN(SET_UNIT),
    TOKEN(SET_UNIT_BY_STOCK),
    TOKEN(SET_GROUP),
    TOKEN(SET_GROUP_FOOD),
    TOKEN(SEND_GROUP),
    TOKEN(ATTACK_POSITION),
    TOKEN(RELEASE_ALL_HOUSES),
    TOKEN(RELEASE_HOUSE),
    TOKEN(BLOCK_HOUSE),
    TOKEN(SET_MAP),
    TOKEN(CLEAR_UP),
    TOKEN(CENTER_SCREEN),
    TOKEN(ADD_WARE),
    TOKEN(ADD_WARE_TO_SECOND),
    TOKEN(ADD_WARE_TO_ALL),
    TOKEN(ADD_WEAPON),
    TOKEN(SET_AI_START_POSITION),
    TOKEN(SET_AI_DEFENSE),
    TOKEN(SET_AI_NO_BUILD),
    TOKEN(SET_AI_CHARACTER),
    TOKEN(TOWN_DEFENSE),
    TOKEN(RECRUTS),
    TOKEN(CONSTRUCTORS),
    TOKEN(WORKER_FACTOR),
    TOKEN(ATTACK_FACTOR),
    TOKEN(TROUP_PARAM),
    TOKEN(RECRUT_COUNT),
    TOKEN(SET_AI_ATTACK),
    TOKEN(TARGET),
    TOKEN(TYPE),
    TOKEN(TOTAL_AMOUNT),
    TOKEN(TROUP_AMOUNT),
    TOKEN(REMOVE),
    TOKEN(MISC),
    TOKEN(RANGE),
    TOKEN(COUNTER),
    TOKEN(POSITION),
    TOKEN(COPY_AI_ATTACK),
    TOKEN(ADD_ATTACK_MAIN_POS),
    TOKEN(ADD_ATTACK_SUB_POS),
    TOKEN(ENABLE_PLAYER),
    TOKEN(ADD_GOAL),
    TOKEN(ADD_LOST_GOAL),
    TOKEN(SET_MULTIPLAYER),
    TOKEN(DISTRIBUTE_MULTIPLAYER_POSITIONS),
    TOKEN(SET_ALLIANCE),
    TOKEN(MEDIUM_WARES),
    TOKEN(MANY_WARES),
    TOKEN(VALID_PLAYER),
    TOKEN(IF),
    TOKEN(ENDIF),
    {L_MISSION_END, "end"},
};
#undef TOKEN

namespace {

// The highest values the keywords accept.
constexpr u32 MAX_PLAYERS = GLOBAL_PLAYER_COUNT;
constexpr u8 LAST_PLAYER = GLOBAL_PLAYER_COUNT - 1;
constexpr u8 LAST_HOUSE_TYPE = L_HOUSE_TYPE_COUNT - 1;
constexpr u8 LAST_WARE = 26;
// AddWeapon subtracts this to get the place in a barracks' Armament: ware 18 is Armament[2].
constexpr u8 FIRST_WEAPON = 16;
constexpr u8 LAST_TROOP = 3;
constexpr u8 FIRST_ANIMAL_WITHOUT_TEST = 25;
constexpr u8 VINEYARD_TEXTURE = 55;
constexpr u8 BORDER_FIELD = 1;
constexpr u8 BORDER_VINEYARD = 2;
// The range of an attack until the script gives another with SET_AI_ATTACK RANGE.
constexpr u16 ATTACK_RANGE = 200;
constexpr u8 GOAL_STATISTIC = 0, GOAL_TRAINING = 1, GOAL_TICK = 2, GOAL_NO_HOUSES = 3, GOAL_NO_GROUPS = 4;
constexpr u32 LABEL_SIZE = 256;

// The script's text, unscrambled, or null when the archive has no such entry.
u8* LoadScript(char* name, u32& length) {
    // The caller owns the returned text and has to free it with FreeMemory.
    u8* text = OstvaleLoadMission(name);
    if (!text) return nullptr;
    // The length is that of the memory block, not of a zero-terminated string, so it has to travel
    // with the text to the scanner.
    length = ZephraMemory::MemorySize(text);
    for (u32 i = 0; i < length; i++) text[i] ^= MISSION_SCRIPT_SCRAMBLE;
    return text;
}

// One run of a script: the scanner and what the keywords keep from one to the next.
class MISSION_RUN {
public:
    MISSION_RUN(L_MISSION& mission, const u8* text, u32 length) : Mission(mission) {
        Parser.Construct((const char*)text, length);
        // With 255 in all slots, no ordinary start position finds a player before
        // DISTRIBUTE_MULTIPLAYER_POSITIONS has run.
        for (u8& p : Position) p = 255;
        Attack.Range = ATTACK_RANGE;
    }

    // False when a map could not be read and the world is gone.
    bool Run() {
        while (Parser.NextChar('!')) {
            char label[LABEL_SIZE];
            // A "!" without a keyword after it.
            if (!Parser.ReadLabel(label, sizeof label)) {
                // Without this step the search could stop at the same "!" again and never end.
                Parser.StepForward();
                continue;
            }
            const u16 code = L_MISSION::CheckToken(label);
            if (code == L_MISSION_IF) {
                // Within a skipped block only the total depth grows. The condition is not tested,
                // and the inner ENDIF is paired with this IF instead of ending the outer block.
                if (ActiveDepth < TotalDepth) {
                    TotalDepth++;
                    continue;
                }
                char condition[LABEL_SIZE] = "";
                Parser.ReadLabel(condition, sizeof condition);
                // Both depths rise before the condition is tested, because a false one takes the
                // active depth back. From 0 and 0, a true condition leaves 1 and 1, a false one 0
                // and 1.
                ActiveDepth++;
                TotalDepth++;
                Execute(L_MISSION::CheckToken(condition), true);
            } else if (code == L_MISSION_ENDIF) {
                // The active depth falls only for a block that was still running: 1 and 1 becomes
                // 0 and 0, and so does 0 and 1 from a skipped block.
                if (ActiveDepth >= TotalDepth) ActiveDepth--;
                TotalDepth--;
            } else if (ActiveDepth == TotalDepth) {
                // A skipped keyword leaves its values unread; the search for the next "!" passes
                // over them.
                Execute(code, false);
            }
            // Later keywords would work on houses, units and tiles of a world that no longer
            // exists, so the script stops here.
            if (MapFailed) return false;
        }
        return true;
    }

private:
    L_MISSION& Mission;
    PARSER Parser;
    // Set by SET_MULTIPLAYER. From then on SET_CURR_PLAYER takes start positions instead of player
    // numbers, and SET_HUMAN_PLAYER and ENABLE_PLAYER do nothing, so a script must set it before
    // those keywords.
    u32 Multiplayer = 0;
    u16 ActiveDepth = 0;  // keywords run only while the two are equal
    u16 TotalDepth = 0;
    u8 Position[Z_MAIN_MULTIPLAYER_SLOTS];  // start position of each lobby slot, 255 none
    // The house that SET_HOUSE_DAMAGE works on.
    u16 LastHouse = L_HOUSE_NONE;
    // The group that SET_GROUP_FOOD, SEND_GROUP and ATTACK_POSITION work on.
    u16 LastGroup = L_UNIT_NONE;
    // SET_AI_ATTACK fills this one property at a time and COPY_AI_ATTACK hands it to a computer
    // player. Nothing resets it after that, so the next attack begins with the values of the last.
    C_MILITARY_ATTACK_STRUCT Attack = {};
    bool MapFailed = false;

    // Reads the next values; false when the text ends before all of them.
    template <typename... T>
    bool Values(T&... v) {
        // The values are read from left to right, and reading stops at the first one missing.
        // Those before it are already stored, so callers act only on a true result.
        return (ReadValue(v) && ...);
    }
    bool ReadValue(s32& v) { return Parser.ReadNum(v); }

    bool PlayerValid() const { return Mission.CurrentPlayer < MAX_PLAYERS; }
    u8 Player() const { return (u8)Mission.CurrentPlayer; }
    // CurrentPlayer may stand for no player at all, so callers ask PlayerValid before they use the
    // record.
    GLOBAL_PLAYER_DATA_STRUCT& Record() { return GLOBAL_GAME_DATA.GetPlayer(Player()); }
    // The current player's computer player, or null for a human player.
    C_CENTRAL* Computer() {
        return PlayerValid() ? GLOBAL_ComputerPlayerPresent(Player()) : nullptr;
    }
    static bool ValidPosition(s32 x, s32 y) { return lpMAP->CheckValidLongPosition(x, y); }

    void Execute(u16 code, bool afterIf);
    void SetHouse(u8 type, u8 x, u8 y);
    void SetStreet(s32 x, s32 y);
    void AddGoal(u32 loses);
    void SetCharacter();
    void SetAttack();
    void DistributePositions();
    // Conditions lower the active depth when false; outside every IF block they do nothing.
    void Condition(bool holds, bool afterIf) {
        // A condition may also stand alone inside an open block. If it is false there, depths of 2
        // and 2 become 1 and 2, and the rest of that block is skipped up to its ENDIF.
        if (!afterIf && TotalDepth == 0) return;
        if (!holds) ActiveDepth--;
    }
};

void MISSION_RUN::Execute(u16 code, bool afterIf) {
    GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
    s32 a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    switch (code) {
        case L_MISSION_SET_HUMAN_PLAYER:
            if (Multiplayer || !Values(a)) break;
            // The range is tested after the cast to a byte, here and in many cases below, so the
            // test sees the number that is used: 257 counts as 1.
            if ((u8)a <= LAST_PLAYER) game.SetThisPlayer((u8)a);
            break;
        case L_MISSION_SET_MAX_PLAYER:
            if (Values(a) && (u8)a <= MAX_PLAYERS) game.SetPlayerAmount((u8)a);
            break;
        case L_MISSION_SET_CURR_PLAYER:
            if (!Values(a)) break;
            if (!Multiplayer) {
                // The number is stored untested; the keywords that need a player ask PlayerValid
                // later.
                Mission.CurrentPlayer = (u16)a;
                break;
            }
            // In a multiplayer game the script names a start position, and the lobby slot that
            // holds it becomes the current player: if slot 1 has position 0, the number 0 selects
            // player 1. When nobody holds the position there is no current player, and the
            // keywords that need one are passed over.
            Mission.CurrentPlayer = L_MISSION_NO_PLAYER;
            for (u16 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
                if (Position[s] != (u8)a) continue;
                Mission.CurrentPlayer = s;
                break;
            }
            break;
        case L_MISSION_SET_AI_PLAYER: {
            if (!PlayerValid()) break;
            GLOBAL_PLAYER_DATA_STRUCT& p = Record();
            p.TakesPart = 1;
            p.Computer = 1;
            // A reference into the live table, so that a newly created computer player is stored
            // there. One that already exists is kept.
            C_CENTRAL*& computer = GLOBAL_GAME_LIVE.ComputerPlayer[Player()];
            if (!computer && lpCSERVICES) computer = lpCSERVICES->Create(Player());
            lpMAP->ClearUpAll(Player());
            break;
        }
        case L_MISSION_SET_MAP_COLOR:
            if (Values(a) && PlayerValid()) game.PlayerMapColor[Player()] = (u8)a;
            break;
        case L_MISSION_SET_NEW_REMAP: {
            s32 shade[8];
            // All eight shades are read before the first is stored, so a line that is cut short
            // changes nothing.
            if (!Values(shade[0], shade[1], shade[2], shade[3], shade[4], shade[5], shade[6], shade[7]) ||
                !PlayerValid())
                break;
            for (u32 i = 0; i < 8; i++) game.PlayerShades[Player()][i] = (u8)shade[i];
            break;
        }
        case L_MISSION_SET_TACTIC:
            game.TacticMission = 1;
            break;
        case L_MISSION_SET_STOCK: {
            if (!Values(a, b) || !PlayerValid()) break;
            const u8 x = (u8)a, y = (u8)b;
            // Four road tiles are laid next to the storehouse: for (10, 10) they are (8, 11), (9,
            // 11), (10, 11) and (9, 10). The sums are made in int, so x = 1 gives -1 and not 255,
            // and SetStreet can test the true position.
            SetStreet(x - 2, y + 1);
            SetStreet(x - 1, y + 1);
            SetStreet(x, y + 1);
            SetStreet(x - 1, y);
            // A computer player gets its start from SET_AI_START_POSITION instead. The flag comes
            // from SET_AI_PLAYER, which therefore has to stand before both keywords.
            if (!Record().Computer) {
                Record().StartX = x;
                Record().StartY = y;
            }
            SetHouse(L_HOUSE_TYPE_STOREHOUSE, x, y);
            break;
        }
        case L_MISSION_SET_HOUSE:
            if (Values(a, b, c) && PlayerValid() && (u8)a <= LAST_HOUSE_TYPE) SetHouse((u8)a, (u8)b, (u8)c);
            break;
        case L_MISSION_SET_HOUSE_DAMAGE:
            if (!Values(a) || LastHouse == L_HOUSE_NONE) break;
            if (!lpHOUSEPOOL->GetPtr(LastHouse)->DecrementHitPoints((u16)a)) {
                lpHOUSEPOOL->DestroyHouse(LastHouse);
                // The house is gone, so further damage must not reach its old index.
                LastHouse = L_HOUSE_NONE;
            }
            break;
        case L_MISSION_SET_FIELD:
            if (Values(a, b) && PlayerValid() && ValidPosition((u8)a, (u8)b))
                lpMAPMODIFY->SetBorder(Player(), BORDER_FIELD, (u8)a, (u8)b);
            break;
        case L_MISSION_SET_WINEFIELD: {
            if (!Values(a, b) || !PlayerValid() || !ValidPosition((u8)a, (u8)b)) break;
            const u8 x = (u8)a, y = (u8)b;
            // A vineyard gets its own ground texture in a fixed direction as well as the border; a
            // field gets the border alone.
            lpMAP->SetTexture(x, y, 0, VINEYARD_TEXTURE);
            lpMAP->GetMapPos(x, y)->SetTextureDirection(0);
            lpMAPMODIFY->SetBorder(Player(), BORDER_VINEYARD, x, y);
            break;
        }
        case L_MISSION_SET_STREET:
            if (Values(a, b) && PlayerValid()) SetStreet((u8)a, (u8)b);
            break;
        case L_MISSION_SET_UNIT: {
            if (!Values(a, b, c) || !PlayerValid() || (u8)a > L_UNIT_TYPE_LAST || !ValidPosition((u8)b, (u8)c)) break;
            const u8 type = (u8)a, x = (u8)b, y = (u8)c;
            const L_MAPPOS* t = lpMAP->GetMapPos(x, y);
            // Types from 25 up are placed whatever is on the tile; the others need a walkable tile
            // without a unit.
            if (type >= FIRST_ANIMAL_WITHOUT_TEST ||
                ((t->BuildFlags & L_MAPPOS_BUILD_WALKABLE) && t->Unit == L_MAPPOS_NO_OBJECT))
                lpUNITPOOL->AddUnit(type, Player(), x, y);
            break;
        }
        case L_MISSION_SET_UNIT_BY_STOCK:
            if (Values(a) && PlayerValid() && (u8)a <= L_UNIT_TYPE_LAST) lpUNITPOOL->AddUnitNearByStock((u8)a, Player());
            break;
        case L_MISSION_SET_GROUP:
            if (!Values(a, b, c, d, e, f)) break;
            // Without a valid player the last group is forgotten, so the orders that follow do not
            // go to an earlier group by mistake.
            LastGroup = PlayerValid() ? L_MISSION::SetGroup((u8)a, Player(), (u16)b, (u16)c, (u8)d, (u8)e, (u16)f)
                                      : L_UNIT_NONE;
            break;
        case L_MISSION_SET_GROUP_FOOD:
            if (LastGroup != L_UNIT_NONE) L_MISSION::SetGroupFood(LastGroup);
            break;
        case L_MISSION_SEND_GROUP:
            // The group is tested first; if there is none, the values stay unread and are passed
            // over with the text.
            if (lpUNITGROUPPOOL->IsGroup(LastGroup) && Values(a, b, c))
                lpUNITGROUPPOOL->GetPtr(LastGroup)->CommandSendTo((u8)a, (u8)b, (u8)c);
            break;
        case L_MISSION_ATTACK_POSITION:
            if (lpUNITGROUPPOOL->IsGroup(LastGroup) && Values(a, b))
                lpUNITGROUPPOOL->GetPtr(LastGroup)->CommandAttack((u8)a, (u8)b);
            break;
        case L_MISSION_RELEASE_ALL_HOUSES:
            if (PlayerValid()) lpSTATISTIC->ReleaseAll(Player());
            break;
        case L_MISSION_RELEASE_HOUSE:
            if (Values(a) && PlayerValid() && (u8)a <= LAST_HOUSE_TYPE) lpSTATISTIC->ReleaseHouse(Player(), (u8)a);
            break;
        case L_MISSION_BLOCK_HOUSE:
            if (Values(a) && PlayerValid() && (u8)a <= LAST_HOUSE_TYPE) lpSTATISTIC->BlockHouse(Player(), (u8)a);
            break;
        case L_MISSION_SET_MAP: {
            char name[LABEL_SIZE];
            if (!Parser.ReadFilename(name, sizeof name)) break;
            // The old world's houses and groups are gone with it.
            LastHouse = L_HOUSE_NONE;
            LastGroup = L_UNIT_NONE;
            MapFailed = !game.LoadNewMap(name);
            break;
        }
        case L_MISSION_CLEAR_UP:
            if (!Values(a)) break;
            // 255 as the first value means everything for this player, and no further values are
            // read. Otherwise the first two are the centre of a circle and the third goes to
            // CreateCircle with them.
            if ((u8)a == 255) {
                if (PlayerValid()) lpMAP->ClearUpAll(Player());
                break;
            }
            if (Values(b, c) && PlayerValid() && ValidPosition((u8)a, (u8)b))
                lpMAPMODIFY->CreateCircle((u8)a, (u8)b, (u16)c, Player());
            break;
        case L_MISSION_CENTER_SCREEN:
            // Only the section of the player at this machine moves the view, so a script can give
            // a centre for each player.
            if (Values(a, b) && Mission.CurrentPlayer == game.ThisPlayer) {
                const X_VIEW_CURSOR view = lpXSERVICES->GetCursor();
                // Half the view is taken off to bring the tile to the middle: with a view 20 wide,
                // x = 50 puts the cursor at 40.
                lpXSERVICES->SetCursorPosition((u8)a - view.Width / 2, (u8)b - view.Height / 2);
            }
            break;
        case L_MISSION_ADD_WARE:
        case L_MISSION_ADD_WARE_TO_SECOND:
            if (Values(a, b) && PlayerValid() && (u8)a <= LAST_WARE)
                lpSTOCKPOOL->AddWareToStock(Player(), (u8)a, (u16)b, code == L_MISSION_ADD_WARE ? 1 : 2);
            break;
        case L_MISSION_ADD_WARE_TO_ALL:
            if (!Values(a, b) || (u8)a > LAST_WARE) break;
            // This reaches the players who take part at this moment; one who is enabled further
            // down in the script gets nothing.
            for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++)
                if (game.Player[p].TakesPart) lpSTOCKPOOL->AddWareToStock(p, (u8)a, (u16)b, 1);
            break;
        case L_MISSION_ADD_WEAPON:
            if (Values(a, b) && PlayerValid() && (u8)a <= LAST_WARE) L_MISSION::AddWeapon(Player(), (u8)a, (u8)b);
            break;
        case L_MISSION_SET_AI_START_POSITION: {
            if (!Values(a, b) || !PlayerValid() || !Record().Computer) break;
            Record().StartX = (u8)a;
            Record().StartY = (u8)b;
            // The record keeps the start position even when no computer player object exists to be
            // told of it.
            if (C_CENTRAL* computer = Computer()) lpCSERVICES->SetStartPosition(computer, (u8)a, (u8)b);
            break;
        }
        case L_MISSION_SET_AI_DEFENSE: {
            if (!Values(a, b, c, d, e, f)) break;
            // A direction above 7 or a class above 3 becomes 0, so the defence position is still
            // added.
            const u8 direction = (u8)c > 7 ? 0 : (u8)c, soldierClass = (u8)d > 3 ? 0 : (u8)d;
            if (C_CENTRAL* computer = Computer())
                lpCSERVICES->AddTownDefensePosition(computer, (u8)a, (u8)b, direction, soldierClass, (u16)e, f != 0);
            break;
        }
        case L_MISSION_SET_AI_NO_BUILD:
            if (C_CENTRAL* computer = Computer()) lpCSERVICES->SetBuildingAllowed(computer, 0);
            break;
        case L_MISSION_SET_AI_CHARACTER:
            SetCharacter();
            break;
        case L_MISSION_SET_AI_ATTACK:
            SetAttack();
            break;
        case L_MISSION_COPY_AI_ATTACK:
            // The slot is tested here because the attack is stored under that number in the
            // computer player.
            if (!Values(a) || (u8)a >= C_MILITARY_ATTACK_SLOTS) break;
            if (C_CENTRAL* computer = Computer()) lpCSERVICES->SetAttack(computer, (u8)a, Attack);
            break;
        case L_MISSION_ADD_ATTACK_MAIN_POS:
            if (!Values(a, b, c) || (u8)a >= C_MILITARY_MAIN_POSITIONS) break;
            if (C_CENTRAL* computer = Computer()) lpCSERVICES->SetAttackMainPosition(computer, (u8)a, (u8)b, (u8)c);
            break;
        case L_MISSION_ADD_ATTACK_SUB_POS:
            if (!Values(a, b, c, d) || (u8)a >= C_MILITARY_MAIN_POSITIONS || (u8)b >= C_MILITARY_SUB_POSITIONS) break;
            if (C_CENTRAL* computer = Computer())
                lpCSERVICES->SetAttackSubPosition(computer, (u8)a, (u8)b, (u8)c, (u8)d);
            break;
        case L_MISSION_ENABLE_PLAYER:
            if (!Multiplayer && Values(a)) game.GetPlayer((u8)a).TakesPart = 1;
            break;
        case L_MISSION_ADD_GOAL:
        case L_MISSION_ADD_LOST_GOAL:
            AddGoal(code == L_MISSION_ADD_LOST_GOAL);
            break;
        case L_MISSION_SET_MULTIPLAYER:
            Multiplayer = 1;
            break;
        case L_MISSION_DISTRIBUTE_MULTIPLAYER_POSITIONS:
            DistributePositions();
            break;
        case L_MISSION_SET_ALLIANCE:
            // Only the current player's side is set. For an alliance both ways, the script needs
            // the keyword once under each player.
            if (Values(a, b) && PlayerValid() && (u8)a <= LAST_PLAYER) Record().Alliance[(u8)a] = (u8)b != 0;
            break;
        case L_MISSION_MEDIUM_WARES:
            // A wares level of 2 meets this condition and MANY_WARES too, so the blocks of both
            // run; a level of 1 meets only this one.
            Condition(Z_MAIN_MULTIPLAYER_DATA.WaresLevel != 0, afterIf);
            break;
        case L_MISSION_MANY_WARES:
            Condition(Z_MAIN_MULTIPLAYER_DATA.WaresLevel > 1, afterIf);
            break;
        case L_MISSION_VALID_PLAYER:
            Condition(Mission.CurrentPlayer < game.PlayerAmount, afterIf);
            break;
        default:
            break;
    }
}

void MISSION_RUN::SetStreet(s32 x, s32 y) {
    if (ValidPosition(x, y)) lpMAPMODIFY->SetNewStreet((u8)x, (u8)y, Player());
}

void MISSION_RUN::SetHouse(u8 type, u8 x, u8 y) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[type];
    // The check wants the entrance tile while AddFinishedHouse takes the house's own position.
    // With an entrance offset of (1, 2), a house at (10, 10) is checked at (11, 12).
    if (!L_MAPCHECK_CanBuildHouseMarking((u8)(x + d.EntranceDx), (u8)(y + d.EntranceDy), type, Player(), nullptr))
        return;
    const u16 house = lpHOUSEPOOL->AddFinishedHouse(x, y, type, Player());
    // The last house changes only when one has really been placed.
    if (house != L_HOUSE_NONE) LastHouse = house;
}

void MISSION_RUN::AddGoal(u32 loses) {
    s32 type = 0, required = 0, text = 0, extra = 0;
    // Three values are common to all goals; some types read a fourth below. The goal is built in a
    // local record and added at the end, so an early return adds nothing.
    if (!Values(type, required, text)) return;
    GLOBAL_PLAYER_MISSION_STRUCT goal = {};
    goal.Type = (u8)type;
    goal.Required = required != 0;
    goal.Loses = loses;
    goal.Owner = Player();
    goal.TextId = (u16)text;
    switch (goal.Type) {
        case GOAL_TICK:
            if (!Values(extra)) return;
            goal.Tick = (u32)extra;
            break;
        case GOAL_TRAINING:
            goal.Index = 0;
            goal.Count = 255;
            break;
        case GOAL_NO_HOUSES:
        case GOAL_NO_GROUPS:
            // The fourth value is the player whose houses or groups are meant, and a number above
            // the last player drops the goal.
            if (!Values(extra) || (u8)extra > LAST_PLAYER) return;
            goal.Index = (u8)extra;
            break;
        case GOAL_STATISTIC:
        default:
            break;
    }
    if (PlayerValid()) Record().AddNewMissionGoal(&goal);
}

void MISSION_RUN::SetCharacter() {
    char key[LABEL_SIZE];
    if (!Parser.ReadLabel(key, sizeof key)) return;
    const u16 code = L_MISSION::CheckToken(key);
    s32 a = 0, b = 0, c = 0;
    // This test relies on the character codes lying together from TOWN_DEFENSE to RECRUT_COUNT. A
    // new one has to be placed between them, or it is refused here.
    if (code < L_MISSION_TOWN_DEFENSE || code > L_MISSION_RECRUT_COUNT) return;
    // TROUP_PARAM takes a troop number and two values for it; the other words take one value.
    if (code == L_MISSION_TROUP_PARAM ? !Values(a, b, c) : !Values(a)) return;
    C_CENTRAL* computer = Computer();
    if (!computer) return;
    // A reference to the computer player's own record, so the assignments below take effect
    // directly.
    C_CENTRAL_CHARACTER_STRUCT& ch = *lpCSERVICES->GetCharacter(computer);
    switch (code) {
        case L_MISSION_TOWN_DEFENSE: ch.TownDefense = (u8)a; break;
        case L_MISSION_RECRUTS: ch.Recruits = (u16)a; break;
        case L_MISSION_CONSTRUCTORS: ch.Constructors = (u16)a; break;
        case L_MISSION_WORKER_FACTOR: ch.WorkerFactor = (u16)a; break;
        case L_MISSION_ATTACK_FACTOR: ch.AttackFactor = (u8)a; break;
        case L_MISSION_RECRUT_COUNT: ch.RecruitTick = (u32)a; break;
        case L_MISSION_TROUP_PARAM:
            if ((u8)a > LAST_TROOP) break;
            ch.TroopSize[(u8)a] = (u8)b;
            ch.TroopRows[(u8)a] = (u8)c;
            break;
        default: break;
    }
}

void MISSION_RUN::SetAttack() {
    char key[LABEL_SIZE];
    // The word after the keyword names the property to set. No computer player is touched here.
    if (!Parser.ReadLabel(key, sizeof key)) return;
    s32 a = 0, b = 0;
    switch (L_MISSION::CheckToken(key)) {
        case L_MISSION_TARGET:
            if (Values(a)) Attack.Target = (u8)a;
            break;
        case L_MISSION_TYPE:
            if (Values(a)) Attack.Type = (u8)a;
            break;
        case L_MISSION_TOTAL_AMOUNT:
            if (Values(a)) Attack.TotalSoldiers = (u32)a;
            break;
        case L_MISSION_TROUP_AMOUNT:
            if (Values(a, b) && (u8)a <= LAST_TROOP) Attack.TroopAmount[(u8)a] = (u8)b;
            break;
        case L_MISSION_RANGE:
            if (Values(a)) Attack.Range = (u16)a;
            break;
        case L_MISSION_COUNTER:
            if (Values(a)) Attack.Counter = (u32)a;
            break;
        case L_MISSION_POSITION:
            // A position is kept only for target 3, so TARGET has to come before POSITION in the
            // script. For other targets the values are read and dropped.
            if (Values(a, b) && Attack.Target == 3) {
                Attack.X = (u8)a;
                Attack.Y = (u8)b;
            }
            break;
        default:
            break;
    }
}

void MISSION_RUN::DistributePositions() {
    const Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT& lobby = Z_MAIN_MULTIPLAYER_DATA;
    SYS_NET_DPLAY* session = GLOBAL_GAME_LIVE.Session;
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
        const Z_MAIN_MULTIPLAYER_SLOT& slot = lobby.Slot[s];
        Position[s] = 255;
        if (!slot.Human()) continue;
        // Without random starts each human keeps the position of the slot's own number, so slot 2
        // starts at position 2; otherwise the lobby's position counts.
        Position[s] = lobby.RandomStart ? slot.StartPosition : s;
        GLOBAL_GAME_DATA.Player[s].TakesPart = 1;
        // The slot whose network id is this machine's own becomes the local player. Without a
        // session the local player stays as it was.
        if (session && slot.NetworkId() == lpZSERVICES->GetOwnPlayerId(session)) GLOBAL_GAME_DATA.SetThisPlayer(s);
    }
}

}  // namespace

u16 L_MISSION::CheckToken(const char* label) {
    for (const L_MISSION_TOKEN& t : L_MISSION_TOKEN_LIST)
        if (ZephraString::StringCompare(t.Name, label, 1)) return t.Code;
    // Unknown words get the code of "end", for which Execute has no case, so they are ignored.
    return L_MISSION_END;
}

u32 L_MISSION::AccessOnFile(char* name) {
    u32 length = 0;
    u8* text = LoadScript(name, length);
    if (!text) return 0;
    const bool ran = MISSION_RUN(*this, text, length).Run();
    // The scanner works on this text, so it is freed only after the run, and before the result is
    // tested so that a failed run frees it too.
    ZephraMemory::FreeMemory(text);
    if (!ran) return 0;
    GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
    for (u8 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
        C_CENTRAL* computer = game.Player[p].TakesPart ? GLOBAL_ComputerPlayerPresent(p) : nullptr;
        // Three turns for each computer player that takes part; for the others the pointer is null
        // and the loop ends at once.
        for (u32 turn = 0; computer && turn < 3; turn++) lpCSERVICES->WorkOnMilitary(computer);
    }
    lpXSERVICES->UpdatePlayerMapColors();
    lpXSERVICES->UpdatePlayerRemap();
    if (const u8* palette = lpXSERVICES->Palette()) SetZephraPalette(palette);
    return 1;
}

u16 L_MISSION::GetMaxPlayer(char* name) {
    u32 length = 0;
    u8* text = LoadScript(name, length);
    if (!text) return 0xFFFF;
    PARSER parser;
    parser.Construct((const char*)text, length);
    // This stays the answer when the script never gives the number of players.
    u16 result = 0xFFFF;
    while (parser.NextChar('!')) {
        char label[LABEL_SIZE];
        if (!parser.ReadLabel(label, sizeof label)) {
            parser.StepForward();
            continue;
        }
        // IF blocks are not followed here: the first SET_MAX_PLAYER in the text decides, even
        // inside a block that a run would skip.
        if (CheckToken(label) != L_MISSION_SET_MAX_PLAYER) continue;
        s32 v = 0;
        if (parser.ReadNum(v)) result = (u16)v;
        // The search ends here even if no number could be read.
        break;
    }
    ZephraMemory::FreeMemory(text);
    return result;
}

u32 L_MISSION::AddWeapon(u8 player, u8 ware, u8 count) {
    if (ware < FIRST_WEAPON) return 0;
    // With an empty pool HighestUsed cannot be relied on, since the <= would still visit slot 0;
    // hence the test of Used.
    for (u32 i = 0; lpHOUSEPOOL->Used && i <= lpHOUSEPOOL->HighestUsed; i++) {
        L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
        if (h->Type != L_HOUSE_TYPE_BARRACKS || h->Owner != player) continue;
        // The whole count goes to the player's first barracks in pool order. Without a barracks
        // nothing is added and the result is 0.
        h->Armament[ware - FIRST_WEAPON] = (u8)(h->Armament[ware - FIRST_WEAPON] + count);
        return 1;
    }
    return 0;
}
