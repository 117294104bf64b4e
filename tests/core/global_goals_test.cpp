#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/g_message_pool.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_unit_group_pool.h"
#include "core/l_map.h"
#include "core/l_statistic.h"
#include "core/x_services.h"
#include "core/text_lib.h"
#include "framework/zephra-app.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-wav.h"
#include "tests/support/computer-recorder.h"
#include "tests/support/display-recorder.h"
#include "tests/support/interface-recorder.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {


constexpr u8 FREE = 255;

GLOBAL_PLAYER_MISSION_STRUCT Goal(u8 type, u32 required, u32 loses, u16 text, u32 tickOrIndex = 0, u8 count = 0) {
    GLOBAL_PLAYER_MISSION_STRUCT g = {};
    g.Type = type;
    g.Required = required;
    g.Loses = loses;
    g.TextId = text;
    if (type == 2) {
        g.Tick = tickOrIndex;
    } else {
        g.Index = (u8)tickOrIndex;
        g.Count = count;
    }
    return g;
}

// A world of two players, its goals in the test's hands, with the game texts; frames on
// the virtual clock.
class Goals : public testing::Test {
protected:
    void SetUp() override {
        DISPLAY_RECORDER::Reset();
        InterfaceRecord = {};
        OstvalePrefs.SetLanguage();
        Rebuild();
        World.Os.Now = 100000;
    }
    // A new world without goals.
    void Rebuild() {
        ASSERT_TRUE(World.Build());
        lpNAME_LIBRARY = new TEXT_LIB("data/misc/text.eng");
        GLOBAL_GAME_DATA.Player[0].TakesPart = GLOBAL_GAME_DATA.Player[1].TakesPart = 1;
        Player(0).Goal[0].Type = FREE;  // the runner's goal that is never met
    }

    static GLOBAL_PLAYER_DATA_STRUCT& Player(u8 p) { return GLOBAL_GAME_DATA.Player[p]; }
    static u32 Add(u8 player, const GLOBAL_PLAYER_MISSION_STRUCT& g) {
        GLOBAL_PLAYER_MISSION_STRUCT copy = g;
        copy.Owner = player;
        return Player(player).AddNewMissionGoal(&copy);
    }
    // Frames until the tick, or until the game ended: the result of the last frame.
    u32 FramesTo(u32 tick) {
        u32 result = 0;
        while (result == 0 && GLOBAL_GAME_DATA.Tick < tick) {
            World.Os.Advance(OSTVALE_LOGIC_SYNC);
            result = GLOBAL_GAME_DATA.WorkOnGame();
        }
        return result;
    }
    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        if (!lpMESSAGEPOOL) return texts;
        for (u16 i = 0; i < lpMESSAGEPOOL->Capacity; i++)
            if (const char* t = lpMESSAGEPOOL->GetText(i)) texts.push_back(t);
        return texts;
    }
    // The player's statistics as finished houses would count them.
    static void Houses(u8 player, u8 type, u32 count) {
        L_STATISTIC_STRUCT& r = lpSTATISTIC->Records[player];
        const u16 before = r.Houses[type];
        r.Houses[type] = (u16)count;
        r.TotalHouses = (u16)(r.TotalHouses + count - before);
    }
    static u16 HousesOf(u8 player, u8 type) { return lpSTATISTIC->Records[player].Houses[type]; }
    static void Constructions(u8 player, u32 count) { lpSTATISTIC->Records[player].TotalConstructions = (u16)count; }
    static void ClearStatistics() { lpSTATISTIC->ClearStatistic(); }
    // As the group pool counts the player's groups.
    static void Groups(u8 player, u32 count) { lpUNITGROUPPOOL->GroupCount[player] = (u16)count; }

    WorldRunner World{SampleDataRoot()};
};

}  // namespace

TEST_F(Goals, ARequiredTickGoalIsMetAtTheNextEvaluationAndWonOneLater) {
    Add(0, Goal(2, 1, 0, 400, 500));
    EXPECT_EQ(FramesTo(519), 0u);
    EXPECT_TRUE(Messages().empty());
    const u32 sounds = DisplayRecord.SoundsPlayed;
    EXPECT_EQ(FramesTo(520), 0u);
    EXPECT_EQ(+Player(0).Goal[0].Type, FREE);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Spring has come, and the town of Ostvale has|come through the long winter.");
    EXPECT_EQ(+lpMESSAGEPOOL->GetPtr(0)->Kind, G_MESSAGE_GOAL);
    EXPECT_EQ(DisplayRecord.SoundsPlayed, sounds + 1);
    EXPECT_EQ(FramesTo(619), 0u);
    EXPECT_EQ(FramesTo(620), 2u);
    EXPECT_EQ(+GLOBAL_GAME_DATA.Tick, 620u);
    EXPECT_EQ(lpMAP, nullptr);
}

TEST_F(Goals, LostGoalsAloneAreWonAtTick20UnlessOneIsMet) {
    Add(0, Goal(2, 0, 1, 401, 1000));
    Add(0, Goal(3, 0, 1, 401, 0));
    Houses(0, 11, 1);
    EXPECT_EQ(FramesTo(20), 2u);

    Rebuild();
    // A required goal and a lost goal met in one evaluation: the mission is lost.
    Add(0, Goal(2, 1, 0, 400, 10));
    Add(0, Goal(2, 0, 1, 404, 10));
    EXPECT_EQ(FramesTo(20), 1u);
}

// Types 0, 3 and 4 by what the player examined has; indexes past the records are never
// met, and players past the eighth are player 0.
TEST_F(Goals, StatisticsHousesAndGroupsDecideTheirGoals) {
    const struct {
        const char* what;
        GLOBAL_PLAYER_MISSION_STRUCT goal;
        u32 houses;       // player 1's houses of type 9
        u32 storehouses;  // player 1's houses of type 11
        u32 groups;       // player 1's groups
        bool met;
    } cases[] = {
        {"three woodcutters counted", Goal(0, 0, 0, 0, 9, 3), 3, 0, 0, true},
        {"two of three", Goal(0, 0, 0, 0, 9, 3), 2, 0, 0, false},
        {"statistic word 141", Goal(0, 0, 0, 0, 141, 0), 0, 0, 0, true},
        {"statistic word 142", Goal(0, 0, 0, 0, 142, 0), 0, 0, 0, false},
        {"no houses at all", Goal(3, 0, 0, 402, 1), 0, 0, 0, true},
        {"houses, none of the three", Goal(3, 0, 0, 402, 1), 4, 0, 0, true},
        {"a storehouse", Goal(3, 0, 0, 402, 1), 4, 1, 0, false},
        {"no groups", Goal(4, 0, 0, 403, 1), 0, 0, 0, true},
        {"a group", Goal(4, 0, 0, 403, 1), 0, 0, 1, false},
        {"player 9 is player 0, who has none", Goal(4, 0, 0, 403, 9), 0, 0, 1, true},
        {"type 5 never", Goal(5, 0, 0, 403, 1), 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        ClearStatistics();
        Houses(1, 9, c.houses);
        Houses(1, 11, c.storehouses);
        Groups(1, c.groups);
        GLOBAL_PLAYER_MISSION_STRUCT goal = c.goal;
        goal.Owner = c.goal.Type == 0 ? 1 : 0;
        EXPECT_EQ(goal.WorkOnGoal(), c.met ? 1u : 0u) << c.what;
        EXPECT_EQ(+goal.Type, c.met ? FREE : c.goal.Type) << c.what;
    }
    // A met goal whose text the library lacks is freed and posts nothing; another player's
    // goal shows nothing here.
    const size_t shown = Messages().size();
    GLOBAL_PLAYER_MISSION_STRUCT silent = Goal(4, 0, 0, 999, 1);
    EXPECT_EQ(silent.WorkOnGoal(), 1u);
    GLOBAL_PLAYER_MISSION_STRUCT theirs = Goal(2, 0, 0, 400, 0);
    theirs.Owner = 1;
    EXPECT_EQ(theirs.WorkOnGoal(), 1u);
    EXPECT_EQ(Messages().size(), shown);
}

// A network game: lost without houses and groups, won when no other player has either;
// constructions count for nothing.
TEST_F(Goals, ANetworkGameIsDecidedByHousesAndGroups) {
    GLOBAL_GAME_DATA.GameType = 2;
    GLOBAL_GAME_DATA.PlayerAmount = 3;
    Player(2).TakesPart = 1;
    const struct {
        u32 houses[3];
        u32 groups[3];
        u32 constructions[3];
        u32 result;
    } cases[] = {
        {{1, 1, 0}, {0, 0, 0}, {0, 0, 0}, 1},
        {{0, 1, 1}, {0, 0, 0}, {0, 0, 0}, 3},
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, 2},
        {{1, 0, 0}, {0, 0, 0}, {0, 4, 4}, 2},
        {{1, 0, 0}, {0, 0, 1}, {0, 0, 0}, 1},
        {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, 3},
    };
    for (const auto& c : cases) {
        ClearStatistics();
        for (u8 p = 0; p < 3; p++) {
            Houses(p, 0, c.houses[p]);
            Groups(p, c.groups[p]);
            Constructions(p, c.constructions[p]);
        }
        EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), c.result);
    }
    // The goal records are not looked at.
    ClearStatistics();
    Houses(0, 0, 1);
    Houses(1, 0, 1);
    Add(0, Goal(2, 1, 1, 400, 0));
    EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), 1u);
    EXPECT_EQ(+Player(0).Goal[0].Type, 2);
    GLOBAL_GAME_DATA.GameType = 0;
}

// The course asks for one house after another; each step's text is shown as the step
// begins, and a step whose text finds the list full waits for room.
TEST_F(Goals, TheTrainingCourseLeadsFromHouseToHouse) {
    Add(0, Goal(1, 1, 0, 406, 0, 255));
    const u8 asked[] = {13, 27, 14, 9, 0, 8, 22, 7, 16, 25};
    const u16 texts[] = {501, 500, 502, 503, 504, 505, 506, 507, 508, 509};
    for (u32 step = 0; step < 10; step++) {
        EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), 1u) << step;
        ASSERT_EQ(Messages().size(), step + 1) << step;
        EXPECT_EQ(Messages().back(), lpNAME_LIBRARY->GetString(texts[step])) << step;
        // Asked once: nothing more until the house stands.
        EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), 1u);
        EXPECT_EQ(Messages().size(), step + 1);
        Houses(0, asked[step], HousesOf(0, asked[step]) + 1);
        EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), 1u) << step;  // the step's goal is met
    }
    // The closing step asks for the mint again, which stands: its goal is met as it is
    // set. The course ends at the next evaluation, and with it the last required goal.
    EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), 1u);
    EXPECT_EQ(Messages().back(), lpNAME_LIBRARY->GetString(510));
    EXPECT_EQ(+Player(0).Goal[1].Type, FREE);
    EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), 1u);
    EXPECT_EQ(+Player(0).Goal[0].Type, FREE);
    EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), 2u);
    EXPECT_EQ(Messages().size(), 11u);

    // A full list: the step's goal is taken back and the step tried again.
    Rebuild();
    for (u32 i = 0; i < G_MESSAGE_POOL_CAPACITY; i++) lpMESSAGEPOOL->AddMessage("news", G_MESSAGE_HOUSE);
    Add(0, Goal(1, 1, 0, 406, 0, 255));
    for (u32 n = 0; n < 3; n++) EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), 1u);
    EXPECT_EQ(+Player(0).Goal[0].Index, 0);
    EXPECT_EQ(+Player(0).Goal[1].Type, FREE);
    lpMESSAGEPOOL->RemoveMessage(0);
    EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), 1u);
    EXPECT_EQ(+Player(0).Goal[0].Index, 1);
    EXPECT_EQ(+Player(0).Goal[0].Count, 1);
    EXPECT_EQ(+Player(0).Goal[1].Type, 0);
    EXPECT_EQ(+Player(0).Goal[1].Index, 13);
    // A full goal list holds the step back too.
    Player(0).Goal[1].Type = FREE;
    Player(0).Goal[0].Count = 255;
    for (u32 k = 1; k < GLOBAL_GOAL_COUNT; k++) Add(0, Goal(5, 0, 0, 0));
    lpMESSAGEPOOL->RemoveMessage(1);
    EXPECT_EQ(GLOBAL_GAME_DATA.WorkOnAllGoals(), 1u);
    EXPECT_EQ(+Player(0).Goal[0].Index, 1);
    EXPECT_EQ(+Player(0).Goal[0].Count, 255);
}

// The local player hears an attack away from his view, at most once in 300 ticks; a
// computer player hears every one; nothing of it touches the world.
TEST_F(Goals, AttackAlerts) {
    GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
    GLOBAL_PLAYER_IRRATION.Init();
    DisplayRecord.Cursor = X_VIEW_CURSOR{20, 20, 20, 19};  // its centre is (30, 29)
    DisplayRecord.SpeechAnswer = 1;
    const u32 tick = game.Tick;
    const std::string world = WorldRunner::Checksum();
    ZephraApp::Randomize(5);
    const u32 next = ZephraApp::RandomValue(1000);
    ZephraApp::Randomize(5);
    auto heard = [&](u32 tick, u8 kind, u8 x, u8 y) {
        game.Tick = tick;
        const u32 before = DisplayRecord.SpeechPlayed;
        game.AddIrration(0, 7, x, y, kind);
        return DisplayRecord.SpeechPlayed > before;
    };
    // 40 steps away is 28 by the measure, 42 is 29.
    EXPECT_FALSE(heard(1000, 1, 70, 29));
    EXPECT_TRUE(heard(1000, 1, 72, 29));
    EXPECT_EQ(+GLOBAL_PLAYER_IRRATION.X, 72);
    const std::string town = DisplayRecord.LastSpeech;
    EXPECT_TRUE(town == "TOWN00" || town == "TOWN01") << town;
    EXPECT_FALSE(heard(1100, 2, 80, 80));
    EXPECT_FALSE(heard(1300, 2, 80, 80));
    EXPECT_TRUE(heard(1301, 2, 80, 80));
    EXPECT_EQ(std::string(DisplayRecord.LastSpeech).substr(0, 5), "CITIZ");
    // Soldiers attacked in a tactic mission are not announced; houses and people are.
    game.TacticMission = 1;
    EXPECT_FALSE(heard(2000, 0, 80, 80));
    EXPECT_TRUE(heard(2000, 1, 80, 80));
    game.TacticMission = 0;
    EXPECT_TRUE(heard(2301, 0, 70, 70));
    EXPECT_EQ(std::string(DisplayRecord.LastSpeech).substr(0, 5), "UNITS");
    // A call that could not be played leaves the memory: the next attack is announced.
    DisplayRecord.SpeechAnswer = 0;
    EXPECT_TRUE(heard(2700, 1, 10, 80));
    EXPECT_EQ(+GLOBAL_PLAYER_IRRATION.X, 70);
    DisplayRecord.SpeechAnswer = 1;
    EXPECT_TRUE(heard(2700, 1, 10, 80));
    EXPECT_EQ(+GLOBAL_PLAYER_IRRATION.X, 10);
    // Another human player, and a player not taking part, hear nothing here; player 9
    // is player 0.
    GLOBAL_PLAYER_IRRATION.Init();
    game.ThisPlayer = 1;
    EXPECT_FALSE(heard(5000, 1, 80, 10));
    game.ThisPlayer = 0;
    game.Tick = 5000;
    game.AddIrration(9, 7, 80, 10, 1);
    EXPECT_EQ(+GLOBAL_PLAYER_IRRATION.X, 80);
    // A computer player hears of every attack on it.
    int computer = 0;
    game.Player[1].Computer = 1;
    GLOBAL_GAME_LIVE.ComputerPlayer[1] = reinterpret_cast<C_CENTRAL*>(&computer);
    const u32 spoken = DisplayRecord.SpeechPlayed;
    game.AddIrration(1, 12, 31, 29, 0);
    game.AddIrration(1, 13, 31, 29, 0);
    EXPECT_EQ(ComputerCalls.Irrations, 2u);
    EXPECT_EQ(ComputerCalls.LastIrrationGroup, 13);
    game.CheckForLostIrration(13);
    EXPECT_EQ(ComputerCalls.LostIrrations, 1u);
    EXPECT_EQ(DisplayRecord.SpeechPlayed, spoken);
    GLOBAL_GAME_LIVE.ComputerPlayer[1] = nullptr;
    game.Player[1].Computer = 0;
    // The world and its generator are as they were.
    game.Tick = tick;
    EXPECT_EQ(WorldRunner::Checksum(), world);
    EXPECT_EQ(ZephraApp::RandomValue(1000), next);

    // The alert button centres the view on the last alert.
    EXPECT_EQ(GLOBAL_PLAYER_IRRATION.JumpToIrration(), 1u);
    EXPECT_EQ(+DisplayRecord.Cursor.X, 80 - 10);
    EXPECT_EQ(+DisplayRecord.Cursor.Y, 10 - 9);
    GLOBAL_PLAYER_IRRATION.Init();
    EXPECT_EQ(GLOBAL_PLAYER_IRRATION.JumpToIrration(), 0u);
    GLOBAL_PLAYER_IRRATION.X = 200;
    EXPECT_EQ(GLOBAL_PLAYER_IRRATION.JumpToIrration(), 0u);
}

// The six calls of the alerts are entries of the speech archive: sounds of a second or more.
TEST_F(Goals, TheAlarmCallsAreInTheSpeechArchive) {
    for (const char* call : {"UNITS00", "UNITS01", "TOWN00", "TOWN01", "CITIZ00", "CITIZ01"}) {
        char name[16];
        std::snprintf(name, sizeof name, "%s.wav", call);
        u8* wav = OstvaleLoadSpeech(name);
        ASSERT_NE(wav, nullptr) << call;
        const u32 size = ZephraMemory::MemorySize(wav);
        const u8* format = GetChunk(wav, size, "fmt ");
        const u8* data = GetChunk(wav, size, "data");
        ASSERT_TRUE(format && data) << call;
        u16 tag, channels;
        u32 rate, bytes;
        std::memcpy(&tag, format + 8, 2);
        std::memcpy(&channels, format + 10, 2);
        std::memcpy(&rate, format + 12, 4);
        std::memcpy(&bytes, data + 4, 4);
        EXPECT_EQ(tag, 1) << call;
        EXPECT_EQ(channels, 1) << call;
        EXPECT_GE(bytes, 2 * rate) << call;
        ZephraMemory::FreeMemory(wav);
    }
}

// The skirmish's battle between two human camps, each machine hearing the alerts of the
// camp it plays: the worlds run alike whoever this machine plays.
TEST(Alerts, TheLocalPlayerLeavesTheWorldAlike) {
    std::string world[2];
    u32 spoken[2] = {};
    for (u8 local = 0; local < 2; local++) {
        WorldRunner w(SampleDataRoot());
        ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, 3));
        GLOBAL_GAME_DATA.SetThisPlayer(local);
        GLOBAL_GAME_DATA.Player[1].Computer = 0;
        GLOBAL_GAME_DATA.TacticMission = 0;  // soldiers attacked are announced
        GLOBAL_PLAYER_IRRATION.Init();
        // The view far from both camps, so that every attack is announced.
        lpXSERVICES->SetCursorPosition(lpMAP->Width, lpMAP->Height);
        DisplayRecord.SpeechAnswer = 1;
        DisplayRecord.SpeechPlayed = 0;
        ASSERT_TRUE(w.RunTo(1500));
        spoken[local] = DisplayRecord.SpeechPlayed;
        world[local] = WorldRunner::Checksum();
        DisplayRecord.SpeechAnswer = -1;
    }
    EXPECT_GT(spoken[0], 0u);
    EXPECT_GT(spoken[1], 0u);
    EXPECT_EQ(world[1], world[0]);
}
