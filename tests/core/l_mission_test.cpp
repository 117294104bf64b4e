/*
 * Each test writes a short mission script, has L_MISSION run it on the sample map's world, and
 * then reads the effects from the pools, the map and the global game data. The script goes
 * scrambled into a small archive on disk together with the map, the preferences are pointed at
 * that archive and its index is read again, so a run takes the whole path from file to world.
 * Several runs in one test share the same world and globals, so later scripts build on earlier
 * ones, while the current player starts afresh with each new L_MISSION. The fixture sets two
 * players and an empty lobby beforehand, and many expectations rest on those starting values.
 */
#include "core/l_mission.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/c_services.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_pool.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-file.h"
#include "tests/support/computer-recorder.h"
#include "tests/support/abort-expect.h"
#include "tests/support/sample-data.h"
#include "tests/support/session-recorder.h"
#include "tests/support/scratch-dir.h"
#include "tests/support/world-runner.h"
#include "tools/ostvale-data/sample-map.h"

namespace {

// The scripts spell these house types as plain digits, such as "!SET_HOUSE 9", so a change to a
// value here has to be carried into the script strings by hand.
constexpr u8 WOODCUTTER = 9;
constexpr u8 STOREHOUSE = 11;
constexpr u8 BARRACKS = 21;

// A mission archive: u32 count, per entry u32 size, u32 offset from the end of the
// index and the NUL-terminated name, then the entries; words big-endian.
std::vector<u8> MissionArchive(const std::vector<std::pair<std::string, std::vector<u8>>>& entries) {
    // Index and data grow side by side, because the offsets count from the end of the index and
    // its length is not known until the last name is in.
    std::vector<u8> index, data;
    auto word = [&index](u32 v) {
        // The highest byte goes first: 260 is written as 0, 0, 1, 4.
        for (s32 shift = 24; shift >= 0; shift -= 8) index.push_back((u8)(v >> shift));
    };
    word((u32)entries.size());
    for (const auto& [name, bytes] : entries) {
        word((u32)bytes.size());
        // The offset is the data size before this entry is appended. With entries of 10 and 4
        // bytes the offsets are 0 and 10; moving this after the data insert would make them 10 and
        // 14.
        word((u32)data.size());
        index.insert(index.end(), name.begin(), name.end());
        index.push_back(0);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    index.insert(index.end(), data.begin(), data.end());
    return index;
}

// Scripts run on the sample map's world, read from a mission archive of their own that
// also holds the sample map.
class Mission : public testing::Test {
protected:
    // Two players is the count that the scanner rows expect to find unchanged when a script sets
    // none. The lobby record is zeroed so that a test fills in only the slots and levels it needs.
    void SetUp() override {
        ASSERT_TRUE(World.Build());
        GLOBAL_GAME_DATA.PlayerAmount = 2;
        Z_MAIN_MULTIPLAYER_DATA = {};
    }
    void TearDown() override {
        // The lobby record is a global that outlives the fixture, so the slots one test fills must
        // not reach the next.
        Z_MAIN_MULTIPLAYER_DATA = {};
        OstvalePrefs.SetLanguage();
    }

    // The archive holds the script under the name given.
    void Archive(const std::string& script, const std::string& entry = "data\\mission\\test.dat") {
        std::vector<u8> scrambled(script.begin(), script.end());
        // XOR with the same byte undoes itself, so the script is stored unreadable and comes back
        // as plain text when the reader applies the constant again. Only the script is treated
        // this way; the map entry goes in as it is.
        for (u8& b : scrambled) b ^= MISSION_SCRIPT_SCRAMBLE;
        // The map bytes are the same for all scripts, so they are made once per test program and
        // not once per run.
        static const std::vector<u8> map = SampleMapBytes();
        ScratchDir::Write("data/save/missions.dat", MissionArchive({{entry, scrambled}, {"data\\maps\\sample.map", map}}));
        std::strcpy(OstvalePrefs.MissionPath, "data/save/missions.dat");
        // The index has to be read again after each write, since a script of another length moves
        // the map's offset. A failed assertion here leaves only this helper, not the test that
        // called it.
        ASSERT_EQ(OstvalePrefs.OstvaleLoadArchiveIndexes(), 1u);
    }
    // Returns what AccessOnFile reports: 1 for a script that ran through, 0 for one that could not
    // be read or broke off. The temporary L_MISSION means the current player is 0 again in each
    // run, so rows meant for another player must select it themselves. The name uses slashes while
    // the archive entry uses backslashes, and the lookup has to treat them as equal.
    u32 Run(const std::string& script) {
        Archive(script);
        char name[] = "data/mission/test.dat";
        return L_MISSION().AccessOnFile(name);
    }

    GLOBAL_GAME_DATA_STRUCT& Game() { return GLOBAL_GAME_DATA; }
    u8 MapColour(u8 p) { return GLOBAL_GAME_DATA.PlayerMapColor[p]; }
    L_HOUSE* House(u16 n) { return lpHOUSEPOOL->GetPtr(n); }
    // The tiles that carry a street.
    static u32 Streets() {
        u32 n = 0;
        // Only the lowest bit of Street marks a street, so the other bits are masked off before
        // counting.
        for (u32 i = 0; i < lpMAP->Width * lpMAP->Height; i++) n += lpMAP->Tiles[i].Street & 1;
        return n;
    }

    WorldRunner World{SampleDataRoot()};
};

// Colour 12 on player 1 shows that the outer block goes on after the inner one was skipped, and 13
// on player 0 that the script goes on after the last !ENDIF. Player 5 is not valid, and the block
// under "!IF !VALID_PLAYER" is expected to leave TacticMission at 0, so the mark before the
// condition does not work as a negation. A skipped block must still count the !IF and !ENDIF
// inside it, or it would end too early.
TEST_F(Mission, NestedBlocksRunOnlyForValidPlayers) {
    ASSERT_EQ(Run("!SET_CURR_PLAYER 1\n"
                  "!IF VALID_PLAYER\n"
                  "  !SET_MAP_COLOR 11\n"
                  "  !SET_CURR_PLAYER 5\n"
                  "  !IF !VALID_PLAYER\n"
                  "    !SET_TACTIC\n"
                  "    !IF VALID_PLAYER !SET_MAP_COLOR 99 !ENDIF\n"
                  "  !ENDIF\n"
                  "  !SET_CURR_PLAYER 1\n"
                  "  !SET_MAP_COLOR 12\n"
                  "!ENDIF\n"
                  "!SET_CURR_PLAYER 0 !SET_MAP_COLOR 13\n"),
              1u);
    EXPECT_EQ(MapColour(1), 12);
    EXPECT_EQ(MapColour(5), 255);
    EXPECT_EQ(+Game().TacticMission, 0u);
    EXPECT_EQ(MapColour(0), 13);
}

TEST_F(Mission, TheLobbysWaresDecideTheirBlocks) {
    // 255 stands for a colour that was not set. Level 1 opens the medium block only, and level 2
    // opens both, so the levels add up and do not exclude each other.
    const struct {
        u8 level;
        u8 medium, many;
    } cases[] = {{0, 255, 255}, {1, 1, 255}, {2, 1, 2}};
    for (const auto& c : cases) {
        // Colours survive from one run to the next, so without this reset the 1 set at level 1
        // would hide a block that failed to run at level 2.
        Game().PlayerMapColor[0] = Game().PlayerMapColor[1] = 255;
        Z_MAIN_MULTIPLAYER_DATA.WaresLevel = c.level;
        Run("!IF MEDIUM_WARES !SET_MAP_COLOR 1 !ENDIF !SET_CURR_PLAYER 1 !IF MANY_WARES !SET_MAP_COLOR 2 !ENDIF");
        EXPECT_EQ(MapColour(0), c.medium) << +c.level;
        EXPECT_EQ(MapColour(1), c.many) << +c.level;
    }
}

TEST_F(Mission, TheScannerKeepsToTheRulesOfTheText) {
    // Far longer than a keyword needs to be, to show that the scanner bounds what it copies into
    // its label buffer.
    const std::string longKeyword(1000, 'K');
    // A row that expects 2 players or colour 255 says that the keyword had no effect. In the row
    // with the missing value, !SET_MAP_COLOR reads on to the next number, the 3 after
    // !SET_MAX_PLAYER; that keyword is thereby used up, so the colour becomes 3 and the count
    // stays 2. In the last two rows a stray condition or !ENDIF must not switch off the keywords
    // after it.
    const struct {
        const char* what;
        std::string script;
        u8 players;  // the player count afterwards
        u8 colour;   // player 0's map colour afterwards
    } cases[] = {
        {"keywords match in their case only", "!set_max_player 5 !SET_MAX_PLAYER 3", 3, 255},
        {"a trailing bare \"!\"", "!SET_MAX_PLAYER 4 !", 4, 255},
        {"a 1000-byte keyword", "!" + longKeyword + " 7 !SET_MAX_PLAYER 6", 6, 255},
        {"a keyword cut to the label buffer", "!SET_MAX_PLAYER" + longKeyword + " 7", 2, 255},
        {"a missing value comes from later text", "!SET_MAP_COLOR !SET_MAX_PLAYER 3", 2, 3},
        {"values that run out at the end", "!SET_MAX_PLAYER 5 !SET_MAP_COLOR", 5, 255},
        {"a condition outside every block", "!SET_CURR_PLAYER 7 !VALID_PLAYER !SET_MAX_PLAYER 1", 1, 255},
        {"an ENDIF too many", "!ENDIF !SET_MAX_PLAYER 8", 8, 255},
    };
    for (const auto& c : cases) {
        Game().PlayerAmount = 2;
        Game().PlayerMapColor[0] = 255;
        // Odd text does not fail a script: the result is 1 in each of these rows, and only the
        // values tell what was understood.
        EXPECT_EQ(Run(c.script), 1u) << c.what;
        EXPECT_EQ(+Game().PlayerAmount, +c.players) << c.what;
        EXPECT_EQ(MapColour(0), c.colour) << c.what;
    }
}

TEST_F(Mission, TheFrontEndAsksForThePlayerCount) {
    char name[] = "data/mission/test.dat";
    Archive("!SET_MULTIPLAYER !SET_MAX_PLAYER 260 !SET_MAX_PLAYER 3");
    // The first !SET_MAX_PLAYER counts, not the last, and its value comes back unchecked and wider
    // than a byte: 260, neither 3 nor 260 & 0xFF = 4. A caller has to check the range itself.
    EXPECT_EQ(L_MISSION::GetMaxPlayer(name), 260);
    Archive("!SET_MULTIPLAYER !SET_CURR_PLAYER 1");
    // 0xFFFF is the answer both for a script without a player count and for a file that is not
    // there, so callers cannot tell the two apart.
    EXPECT_EQ(L_MISSION::GetMaxPlayer(name), 0xFFFF);
    char missing[] = "data/mission/none.dat";
    EXPECT_EQ(L_MISSION::GetMaxPlayer(missing), 0xFFFF);
    EXPECT_EQ(L_MISSION().AccessOnFile(missing), 0u);
}

TEST_F(Mission, AStorehouseWithItsStreetsAndAStartPosition) {
    ASSERT_EQ(Run("!CLEAR_UP 255 !SET_STOCK 30 50"), 1u);
    ASSERT_EQ(lpHOUSEPOOL->Used, 1u);
    EXPECT_EQ(+House(0)->Type, STOREHOUSE);
    EXPECT_EQ(+House(0)->x, 30);
    EXPECT_EQ(+House(0)->y, 50);
    EXPECT_EQ(+House(0)->Owner, 0);
    // Four before the door, one at it.
    const u8 streets[][2] = {{28, 51}, {29, 51}, {30, 51}, {29, 50}, {30, 50}};
    for (const auto& t : streets) EXPECT_EQ(lpMAP->GetMapPos(t[0], t[1])->Street & 1, 1) << +t[0] << ", " << +t[1];
    EXPECT_EQ(Streets(), 5u);
    EXPECT_EQ(+Game().Player[0].StartX, 30);
    EXPECT_EQ(+Game().Player[0].StartY, 50);
    // An unexplored place is refused; the streets are laid all the same.
    ASSERT_EQ(Run("!SET_CURR_PLAYER 1 !SET_STOCK 60 50"), 1u);
    EXPECT_EQ(lpHOUSEPOOL->Used, 1u);
    // The four tiles before the door are added to the 5 of the first storehouse, which makes 9.
    // The fifth tile, at the door, is missing because no house was placed. Player 1 is refused
    // since the !CLEAR_UP in the first script was run for player 0 only.
    EXPECT_EQ(Streets(), 9u);
    EXPECT_EQ(+lpMAP->GetMapPos(59, 50)->Owner, 1);
}

TEST_F(Mission, TheEconomyKeywordsFillStoresLayStreetsFieldsAndVinesAndReleaseHouses) {
    ASSERT_EQ(Run("!CLEAR_UP 255 !SET_STOCK 30 50 !SET_STOCK 60 50 !ADD_WARE 2 20 !ADD_WARE_TO_SECOND 1 7\n"
                  "!ADD_WARE_TO_ALL 8 3 !SET_FIELD 40 60 !SET_WINEFIELD 42 60 !SET_STREET 44 60\n"
                  "!BLOCK_HOUSE 22 !RELEASE_ALL_HOUSES !RELEASE_HOUSE 16 !SET_CURR_PLAYER 1 !CLEAR_UP 255"),
              1u);
    ASSERT_EQ(lpSTOCKPOOL->Used, 2u);
    const L_STOCK* first = House(0)->GetPtrToStock();
    const L_STOCK* second = House(1)->GetPtrToStock();
    EXPECT_EQ(+first->Amount[2], 20);
    EXPECT_EQ(+second->Amount[1], 7);
    EXPECT_EQ(+first->Amount[8], 3);  // player 1 has no store
    // The low four bits of Border tell the kinds apart: 1 for a field, 2 for vines, 0 for neither.
    // Another test relies on this when it checks that no tile at the edge was planted.
    EXPECT_EQ(lpMAP->GetMapPos(40, 60)->Border, 0xF1);
    EXPECT_EQ(lpMAP->GetMapPos(40, 60)->Pattern, 62);
    EXPECT_EQ(lpMAP->GetMapPos(42, 60)->Border, 0xF2);
    EXPECT_EQ(lpMAP->GetMapPos(42, 60)->Pattern, 55);
    EXPECT_EQ(lpMAP->GetMapPos(42, 60)->MapElement, 54);
    EXPECT_EQ(lpMAP->GetMapPos(44, 60)->Street & 1, 1);
    const L_STATISTIC_STRUCT& stats = lpSTATISTIC->Records[0];
    for (u8 u = 0; u < 35; u++) EXPECT_EQ(stats.Available[u], 1) << +u;
    // The block was set before !RELEASE_ALL_HOUSES and still stands: that keyword fills Available
    // but does not lift Blocked.
    EXPECT_EQ(stats.Blocked[22], 1);
    EXPECT_EQ(stats.Blocked[16], 0);
    // Explored holds one bit per player. Both players ran !CLEAR_UP 255, so the tile has 1 | 2 =
    // 3.
    EXPECT_EQ(lpMAP->GetMapPos(90, 90)->Explored, 3);
}

TEST_F(Mission, DamageHitsTheLastHousePlaced) {
    const u16 full = L_HOUSE_DESCRIPTION[WOODCUTTER].MaxHitPoints;
    // The second !SET_HOUSE finds its place taken and is refused. The damage therefore still goes
    // to the woodcutter, because a refused house does not replace the last one placed.
    ASSERT_EQ(Run("!CLEAR_UP 255 !SET_HOUSE 9 20 50 !SET_HOUSE 11 20 50 !SET_HOUSE_DAMAGE 50"), 1u);
    ASSERT_EQ(lpHOUSEPOOL->Used, 1u);
    EXPECT_EQ(+House(0)->HitPoints, full - 50);
    // Damage to the last point destroys it, and there is no last house after it.
    ASSERT_EQ(Run("!SET_HOUSE 9 85 54 !SET_HOUSE_DAMAGE " + std::to_string(full) + " !SET_HOUSE_DAMAGE 10"), 1u);
    EXPECT_EQ(lpHOUSEPOOL->Used, 1u);
    EXPECT_EQ(+House(0)->HitPoints, full - 50);
}

TEST_F(Mission, ANewMapKeepsPlayersGoalsAndColours) {
    ASSERT_EQ(Run("!SET_MAX_PLAYER 3 !SET_CURR_PLAYER 1 !SET_MAP_COLOR 40 !SET_NEW_REMAP 1 2 3 4 5 6 7 8\n"
                  "!ADD_GOAL 2 1 400 500 !CLEAR_UP 255 !SET_HOUSE 9 20 50\n"
                  "!SET_MAP data\\maps\\sample.map !SET_HOUSE_DAMAGE 1"),
              1u);
    EXPECT_EQ(+Game().PlayerAmount, 3);
    EXPECT_EQ(MapColour(1), 40);
    EXPECT_EQ(+Game().PlayerShades[1][7], 8);
    EXPECT_EQ(+Game().Player[1].Goal[0].Type, 2);
    // The fourth value of a goal whose third is 400 is stored as its Tick.
    EXPECT_EQ(+Game().Player[1].Goal[0].Tick, 500u);
    EXPECT_EQ(lpMAP->Width, 96u);
    // The new map starts without houses, and the !SET_HOUSE_DAMAGE after it must not reach for the
    // house of the old world.
    EXPECT_EQ(lpHOUSEPOOL->Used, 0u);
    // A map that cannot be read fails the script and leaves no world.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Run("!SET_MAP data\\maps\\none.map !SET_MAX_PLAYER 1"), 0u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("none.map"), std::string::npos);
    EXPECT_EQ(lpMAP, nullptr);
    // The script stops at the map that failed, so the !SET_MAX_PLAYER 1 behind it is not carried
    // out and the count is still 3.
    EXPECT_EQ(+Game().PlayerAmount, 3);
}

TEST_F(Mission, PlayersTakeTheLobbysStartPositions) {
    // Humans in slots 0 and 3; this machine plays slot 3.
    Z_MAIN_MULTIPLAYER_DATA.Slot[0].SetHuman(1);
    Z_MAIN_MULTIPLAYER_DATA.Slot[3].SetHuman(1);
    Z_MAIN_MULTIPLAYER_DATA.Slot[3].SetNetworkId(77);
    // The record is its wire image, big-endian.
    EXPECT_EQ(((const u8*)&Z_MAIN_MULTIPLAYER_DATA)[3 * 66 + 53 + 3], 77);
    Z_MAIN_MULTIPLAYER_DATA.Slot[0].StartPosition = 4;
    Z_MAIN_MULTIPLAYER_DATA.Slot[3].StartPosition = 1;
    GLOBAL_GAME_LIVE.Session = NewRecordedSession(77, 0);
    const std::string script = "!SET_MULTIPLAYER !SET_MAX_PLAYER 6 !SET_HUMAN_PLAYER 5 !ENABLE_PLAYER 4\n"
                               "!DISTRIBUTE_MULTIPLAYER_POSITIONS\n"
                               "!SET_CURR_PLAYER 1 !IF VALID_PLAYER !SET_MAP_COLOR 41 !ENDIF\n"
                               "!SET_CURR_PLAYER 3 !IF VALID_PLAYER !SET_MAP_COLOR 43 !ENDIF\n"
                               "!SET_CURR_PLAYER 4 !IF VALID_PLAYER !SET_MAP_COLOR 44 !ENDIF\n";
    // With RandomStart 0 the numbers in the script are slots: 1 and 4 are not played, and 3
    // colours slot 3 with 43. With RandomStart 1 they are start positions: 1 is held by slot 3,
    // which gets 41, and 4 by slot 0, which gets 44, while nobody holds 3.
    const struct {
        u8 random;
        u8 slot0, slot3;  // colours
    } cases[] = {{0, 255, 43}, {1, 44, 41}};
    for (const auto& c : cases) {
        // Colours, participation and the local player are globals that the first case has already
        // changed; cleared, they show what this case does.
        for (u8& colour : Game().PlayerMapColor) colour = 255;
        for (GLOBAL_PLAYER_DATA_STRUCT& p : Game().Player) p.TakesPart = 0;
        Game().ThisPlayer = 0;
        Z_MAIN_MULTIPLAYER_DATA.RandomStart = c.random;
        ASSERT_EQ(Run(script), 1u);
        EXPECT_EQ(MapColour(0), c.slot0) << +c.random;
        EXPECT_EQ(MapColour(3), c.slot3) << +c.random;
        EXPECT_EQ(MapColour(1), 255);
        EXPECT_EQ(MapColour(4), 255);
        EXPECT_EQ(+Game().ThisPlayer, 3);
        // The lobby outweighs the script: !ENABLE_PLAYER 4 and !SET_HUMAN_PLAYER 5 add no player,
        // and the local player is slot 3, found by network id 77.
        EXPECT_EQ(+Game().Player[0].TakesPart + Game().Player[3].TakesPart + Game().Player[4].TakesPart, 2u);
    }
    // A position nobody holds makes the current player none.
    L_MISSION mission;
    Archive("!SET_MULTIPLAYER !DISTRIBUTE_MULTIPLAYER_POSITIONS !SET_CURR_PLAYER 2");
    char name[] = "data/mission/test.dat";
    ASSERT_EQ(mission.AccessOnFile(name), 1u);
    EXPECT_EQ(mission.CurrentPlayer, L_MISSION_NO_PLAYER);
    GLOBAL_GAME_DATA.RemoveAllData();
}

TEST_F(Mission, AComputerPlayerTakesItsCharacterAttacksAndTurns) {
    ASSERT_EQ(Run("!SET_CURR_PLAYER 1 !SET_AI_PLAYER !SET_AI_START_POSITION 60 40\n"
                  "!SET_AI_CHARACTER TOWN_DEFENSE 70 !SET_AI_CHARACTER ATTACK_FACTOR 300\n"
                  "!SET_AI_CHARACTER TROUP_PARAM 2 8 4 !SET_AI_CHARACTER RECRUT_COUNT 100000\n"
                  "!SET_AI_ATTACK TARGET 3 !SET_AI_ATTACK POSITION 20 30 !SET_AI_ATTACK TROUP_AMOUNT 1 2\n"
                  "!SET_AI_ATTACK TROUP_AMOUNT 4 9\n"
                  "!COPY_AI_ATTACK 4 !SET_AI_DEFENSE 58 38 9 7 5 3 !SET_AI_NO_BUILD\n"),
              1u);
    C_CENTRAL* c = GLOBAL_GAME_LIVE.ComputerPlayer[1];
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(+Game().Player[1].Computer, 1u);
    EXPECT_EQ(+Game().Player[1].StartX, 60);
    const C_CENTRAL_CHARACTER_STRUCT& ch = *lpCSERVICES->GetCharacter(c);
    EXPECT_EQ(+ch.TownDefense, 70);
    // The character keeps this value in a byte, so 300 wraps to 44 and is not refused or capped.
    EXPECT_EQ(+ch.AttackFactor, 300 & 0xFF);
    EXPECT_EQ(+ch.TroopSize[2], 8);
    EXPECT_EQ(+ch.TroopRows[2], 4);
    EXPECT_EQ(+ch.RecruitTick, 100000u);
    EXPECT_EQ(+ch.BuildTurns, 9);
    EXPECT_EQ(Recorded(c)->BuildingAllowed, 0u);
    EXPECT_EQ(Recorded(c)->MilitaryTurns, 3u);
    // The block keeps what was written where the save block has it.
    const u8* attack = Recorded(c)->Block + 109 + 874 + 4 * 18;
    EXPECT_EQ(attack[0], 0);     // the type was not set
    EXPECT_EQ(attack[5], 20);    // the position, for target 3
    EXPECT_EQ(attack[8], 2);     // groups of class 1
    for (u32 i = 11; i < 15; i++) EXPECT_EQ(attack[i], 0);  // no class 4 to spill into the total
    EXPECT_EQ(attack[15], 3);
    EXPECT_EQ(attack[16], 200);  // the range it started with
    // Unlike most values tested for range here, those of !SET_AI_DEFENSE are brought into range
    // and the defence is kept: direction 9 and class 7 become 0, and radius 5 is raised to 12.
    const u8* defence = Recorded(c)->Block + 109 + 669;
    EXPECT_EQ(defence[2], 0);    // a direction past 7 is north
    EXPECT_EQ(defence[3], 0);    // a class past 3 is class 0
    EXPECT_EQ(defence[4], 12);   // the smallest radius
    EXPECT_EQ(Recorded(c)->Block[1], 60);
    // Saved and read back whole: the character goes into its place in the block.
    std::vector<u8> saved;
    int* f = ZephraFile::MemoryOpen(saved);
    ASSERT_EQ(lpCSERVICES->Save(c, f), 1u);
    ZephraFile::FileClose(f);
    ASSERT_EQ(saved.size(), 1544u);
    // The character begins at byte 1496 of the saved data and the town defence at byte 26 of it.
    // It lives apart from the block in memory, which is why block and character are compared
    // separately after loading.
    EXPECT_EQ(saved[1496 + 26], 70);
    ScratchDir::Write("data/save/computer.sav", saved);
    f = ZephraFile::FileOpen("data/save/computer.sav", ZEPFILE_READ);
    C_CENTRAL* loaded = lpCSERVICES->Load(f, 1);
    ZephraFile::FileClose(f);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(std::memcmp(Recorded(loaded)->Block, Recorded(c)->Block, RECORDED_COMPUTER::BlockSize), 0);
    EXPECT_EQ(std::memcmp(lpCSERVICES->GetCharacter(loaded), &ch, sizeof ch), 0);
    lpCSERVICES->Delete(loaded);
    GLOBAL_GAME_DATA.RemoveAllData();
}

// One row per kind of bad value or bad moment: each keyword reads its values and does
// nothing.
TEST_F(Mission, OutOfRangeValuesDoNothing) {
    // Player 0 explored, with a barracks; player 1 a computer player.
    ASSERT_EQ(Run("!CLEAR_UP 255 !SET_HOUSE 21 30 50 !SET_CURR_PLAYER 1 !SET_AI_PLAYER"), 1u);
    ASSERT_EQ(lpHOUSEPOOL->Used, 1u);
    C_CENTRAL* ai = GLOBAL_GAME_LIVE.ComputerPlayer[1];
    ASSERT_NE(ai, nullptr);
    // These copies are the yardstick for the rows below. They are taken after the set-up script,
    // which changes the same data.
    std::vector<u8> block(Recorded(ai)->Block, Recorded(ai)->Block + RECORDED_COMPUTER::BlockSize);
    const C_CENTRAL_CHARACTER_STRUCT character = *lpCSERVICES->GetCharacter(ai);
    const u32 units = lpUNITPOOL->Used, streets = Streets();
    const std::vector<u8> statistics((u8*)lpSTATISTIC->Records, (u8*)lpSTATISTIC->Records + 8 * sizeof(L_STATISTIC_STRUCT));
    const GLOBAL_GAME_DATA_STRUCT before = GLOBAL_GAME_DATA;
    // The rows run one after another in the same world, so a row that does change something also
    // makes later ones fail; look at the first failure. Some rows use good values at a bad moment:
    // the !SET_AI_DEFENSE row speaks to player 0, who is no computer player, and the last row
    // gives group orders after its group was refused.
    const std::vector<std::string> rows = {
        "!SET_MAX_PLAYER 9",
        "!SET_HUMAN_PLAYER 8",
        "!SET_HOUSE 29 40 40",
        "!SET_UNIT 35 40 40",
        "!SET_UNIT 0 255 255",
        "!SET_UNIT_BY_STOCK 35",
        "!ADD_WARE 27 5 !ADD_WARE_TO_SECOND 27 5 !ADD_WARE_TO_ALL 27 5",
        "!ADD_WEAPON 27 5 !ADD_WEAPON 15 5",
        "!SET_ALLIANCE 8 1",
        "!RELEASE_HOUSE 29 !BLOCK_HOUSE 29",
        "!ADD_GOAL 3 1 400 8 !ADD_GOAL 4 1 400 9",
        "!SET_STREET 95 95 !SET_STREET 200 3 !SET_FIELD 0 95 !SET_WINEFIELD 95 0",
        "!SET_STOCK 0 0",
        "!SET_CURR_PLAYER 1 !COPY_AI_ATTACK 10 !ADD_ATTACK_MAIN_POS 15 1 1 !ADD_ATTACK_SUB_POS 0 10 1 1",
        "!SET_CURR_PLAYER 1 !ADD_ATTACK_SUB_POS 15 0 1 1 !SET_AI_CHARACTER TROUP_PARAM 4 1 1",
        "!SET_AI_NO_BUILD !SET_AI_DEFENSE 1 1 1 1 1 1 !SET_AI_CHARACTER TOWN_DEFENSE 9",
        "!SET_CURR_PLAYER 8 !SET_MAP_COLOR 5 !SET_NEW_REMAP 1 1 1 1 1 1 1 1 !SET_STOCK 40 40 !SET_AI_PLAYER",
        "!SET_CURR_PLAYER 300 !ADD_GOAL 2 1 400 5 !SET_ALLIANCE 1 1 !ADD_WEAPON 21 3 !CLEAR_UP 255",
        "!SET_GROUP 14 30 30 9 0 20 !SEND_GROUP 1 1 1 !ATTACK_POSITION 1 1 !SET_GROUP_FOOD",
    };
    for (const std::string& row : rows) {
        Run(row);
        EXPECT_EQ(std::memcmp(&before, &GLOBAL_GAME_DATA, sizeof before), 0) << row;
        EXPECT_EQ(lpHOUSEPOOL->Used, 1u) << row;
        EXPECT_EQ(lpUNITPOOL->Used, units) << row;
        EXPECT_EQ(lpSTOCKPOOL->Used, 0u) << row;
        EXPECT_EQ(std::vector<u8>((u8*)lpSTATISTIC->Records, (u8*)lpSTATISTIC->Records + statistics.size()), statistics)
            << row;
        EXPECT_EQ(std::memcmp(block.data(), Recorded(ai)->Block, block.size()), 0) << row;
        EXPECT_EQ(std::memcmp(&character, lpCSERVICES->GetCharacter(ai), sizeof character), 0) << row;
        // The barracks is there to give !ADD_WEAPON somewhere to deliver, so an empty Armament
        // means that the ware was refused and not that no house was found.
        for (u8 w = 0; w < 11; w++) EXPECT_EQ(+House(0)->Armament[w], 0) << row;
    }
    // The street rows laid only the tiles on the map.
    EXPECT_EQ(Streets(), streets + 1);
    for (u32 i = 0; i < lpMAP->Width * lpMAP->Height; i++) EXPECT_EQ(lpMAP->Tiles[i].Border & 0x0F, 0) << i;
    GLOBAL_GAME_DATA.RemoveAllData();
}

}  // namespace
