// The sample missions played headless as a player would: the training course built as its
// messages ask, every mission run a while, and the messages a town gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/g_message_pool.h"
#include "core/global_game_data.h"
#include "core/l_house_description.h"
#include "core/l_marking_pool.h"
#include "core/l_statistic.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "core/text_lib.h"
#include "tests/support/build-list.h"
#include "tests/support/sample-data.h"

namespace {

constexpr u8 TRAINING_COURSE = 0, LONG_WATCH = 4, BUILDERS_OATH = 5, MISSIONS = 7;
constexpr u32 WON = 2, LOST = 1;  // as a game's last tick ends it
constexpr u32 GOAL_STATISTIC = 0, GOAL_TICK = 2;
constexpr u32 TICKS_PER_MINUTE = 600, TICKS_PER_HOUR = 36000;
constexpr u16 TEXT_BRIEFING = 179;  // + the mission, in the front end's library
constexpr u32 REMINDER_TICKS = 2410;  // a house waiting for its inhabitant says so again

// The mission's briefing states the goal's tick in the unit the goal is set in.
void ExpectBriefingSays(const TEXT_LIB& frontEnd, u8 mission, u32 tick) {
    const char* briefing = frontEnd.GetString(TEXT_BRIEFING + mission);
    ASSERT_NE(briefing, nullptr);
    const std::string said = tick % TICKS_PER_HOUR == 0 ? std::to_string(tick / TICKS_PER_HOUR) + " hours"
                                                         : std::to_string(tick / TICKS_PER_MINUTE) + " minutes";
    EXPECT_NE(std::string(briefing).find(said), std::string::npos) << briefing;
}

std::string Lower(std::string text) {
    for (char& c : text) c = (char)std::tolower((unsigned char)c);
    return text;
}

// Every message posted, as the list got it.
struct PostedMessage {
    u32 Tick;
    u8 Kind, x, y;
    std::string Text;
};

// Takes each new message from the list after every tick; Full counts ticks that found the
// list full.
class MessageWatch {
public:
    std::vector<PostedMessage> Posted;
    u32 Full = 0;

    void Look() {
        for (u32 i = 0; i < lpMESSAGEPOOL->Capacity; i++) {
            const char* text = lpMESSAGEPOOL->GetText((u16)i);
            if (!text) continue;
            const G_MESSAGE* m = lpMESSAGEPOOL->GetPtr((u16)i);
            if (m->Sequence < Next) continue;
            Posted.push_back({GLOBAL_GAME_DATA.Tick, m->Kind, m->x, m->y, text});
            Next = m->Sequence + 1;
        }
        if (lpMESSAGEPOOL->Used >= lpMESSAGEPOOL->Capacity) Full++;
    }

    // A house's message of a text no sooner after its last one than the reminder's time,
    // the others once each.
    void ExpectNoMoreOftenThanTheRules() const {
        std::map<std::tuple<u8, u8, u8, std::string>, u32> last;
        for (const PostedMessage& m : Posted) {
            const auto key = std::make_tuple(m.Kind, m.x, m.y, m.Text);
            if (auto before = last.find(key); before != last.end()) {
                EXPECT_EQ(m.Kind, G_MESSAGE_HOUSE) << m.Text << " again at tick " << m.Tick;
                EXPECT_GE(m.Tick - before->second, REMINDER_TICKS) << m.Text << " at " << +m.x << "," << +m.y;
            }
            last[key] = m.Tick;
        }
        EXPECT_EQ(Full, 0u);
    }

private:
    u32 Next = 0;
};

// Follows a training course: whenever a step asks for a house (a statistic goal of a
// house type), a marking of that type goes on the row of houses along the high street,
// where the build list keeps its trade or else at the first free place from the
// storehouse outwards, with the road that reaches its door and, for a field house, its
// fields; not when a house of the type stands already. When a house says that nobody
// lives in it, its trade is queued at the school, once for each house.
class CourseFollower {
public:
    static constexpr u8 StreetWest = 23, StreetEast = 36;  // the mission's high street
    std::vector<u8> Asked;       // the house types, in the order the course asked for them
    std::vector<u16> AskedText;  // the text of each of these steps
    std::vector<u8> Trained;     // the unit types queued at the school, in their order

    explicit CourseFollower(WorldRunner& w) : W(w) {}
    // What the follower does after each tick.
    std::function<void()> Follow() {
        return [this] {
            Look();
            Answer();
        };
    }

private:
    WorldRunner& W;
    std::set<u8> Marked;
    MessageWatch Messages;
    size_t Read = 0;
    std::set<u16> Staffed;  // the houses whose trade was queued

    // A house message about a house still waiting for its inhabitant: the first finished
    // school of the player gets the inhabitant's type in its queue.
    void Answer() {
        Messages.Look();
        for (; Read < Messages.Posted.size(); Read++) {
            const PostedMessage& m = Messages.Posted[Read];
            if (m.Kind != G_MESSAGE_HOUSE) continue;
            const u16 waiting = FindHouse([&](const L_HOUSE& h) {
                return h.x == m.x && h.y == m.y && h.Mode == L_HOUSE_MODE_WAITING;
            });
            const u16 school = FindHouse([](const L_HOUSE& h) {
                return h.Type == L_HOUSE_TYPE_SCHOOL && h.IsFinished();
            });
            if (waiting == L_HOUSE_NONE || school == L_HOUSE_NONE || !Staffed.insert(waiting).second) continue;
            const u8 trade = lpHOUSEPOOL->GetPtr(waiting)->Desc().Inhabitant;
            Trained.push_back(trade);
            W.QueueAt(GLOBAL_GAME_DATA.Tick + 1, {BuildList::Player, L_COMMAND_ADD_JOB, school, trade, 0, 0});
        }
    }

    template <class Test>
    static u16 FindHouse(Test test) {
        for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed && i < lpHOUSEPOOL->Capacity; i++) {
            const L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
            if (lpHOUSEPOOL->InUse((void*)h) && h->Owner == BuildList::Player && test(*h)) return (u16)i;
        }
        return L_HOUSE_NONE;
    }

    void Mark(u32 tick, u8 x, u8 y, u8 type, u8 houseType = 0) {
        W.QueueAt(tick, {BuildList::Player, L_COMMAND_ADD_MARKING, x, y, type, houseType});
    }

    void Look() {
        if (GLOBAL_GAME_DATA.Tick % 20 != 0) return;
        for (const GLOBAL_PLAYER_MISSION_STRUCT& g : GLOBAL_GAME_DATA.Player[BuildList::Player].Goal) {
            if (g.Type != GOAL_STATISTIC || g.Index >= L_HOUSE_TYPE_COUNT || Marked.count(g.Index)) continue;
            Marked.insert(g.Index);
            Asked.push_back(g.Index);
            AskedText.push_back(u16{g.TextId});
            // A house that stands already answers the step by itself.
            if (lpSTATISTIC->Records[BuildList::Player].Houses[g.Index] < g.Count) MarkHouse(g.Index);
        }
    }

    u8 Place(u8 type) const {
        const std::map<u8, u8> places = {{L_HOUSE_TYPE_WOODCUTTER, BuildList::WoodcutterX},
                                         {L_HOUSE_TYPE_QUARRY, BuildList::QuarryX},
                                         {BuildList::SawmillType, BuildList::SawmillX},
                                         {L_HOUSE_TYPE_FIELD, BuildList::FieldHouseX}};
        if (auto p = places.find(type); p != places.end()) return p->second;
        auto free = [&](s32 x) {
            for (const auto& [trade, place] : places)
                if (std::abs(x - place) <= 3) return false;
            return lpMARKINGPOOL->CanMark(BuildList::Player, L_MAPPOS_MARKING_HOUSE, (u8)x, BuildList::HouseRow, type) != 0;
        };
        for (s32 d = 0; d < 30; d++)
            for (s32 x : {30 - d, 30 + d})
                if (x > 2 && x < 90 && free(x)) return (u8)x;
        return 0;
    }

    void MarkHouse(u8 type) {
        const u32 tick = GLOBAL_GAME_DATA.Tick + 1;
        const u8 x = Place(type);
        if (!x) {
            ADD_FAILURE() << "no place for house type " << +type;
            return;
        }
        Mark(tick, x, BuildList::HouseRow, L_MAPPOS_MARKING_HOUSE, type);
        for (u8 r = x; r < StreetWest; r++) Mark(tick, r, BuildList::Road, L_MAPPOS_MARKING_ROAD);
        for (u8 r = StreetEast + 1; r <= x; r++) Mark(tick, r, BuildList::Road, L_MAPPOS_MARKING_ROAD);
        if (type == L_HOUSE_TYPE_FIELD)
            for (u8 y = BuildList::Road + 2; y <= BuildList::Road + 3; y++)
                for (u8 f = 0; f < 2; f++) Mark(tick, (u8)(x - 1 + f), y, L_MAPPOS_MARKING_FIELD);
    }
};

// What a course followed to the end of its game came to, as the last tick before the end
// left the world.
struct CourseRun {
    u32 Ticks = 0;  // the tick that ended the game
    u32 Ended = 0;  // as WorldRunner::Ended
    u32 Lost = 0;   // the player's people lost
    u32 MostHungry = 0;
    u32 People = 0, FewestPeople = 0;
    // Per house type: released to the player, finished at the start and at the end.
    std::vector<u8> Released, StoodFirst, Standing;
    std::vector<u8> Asked, Trained;
    std::vector<u16> AskedText;
    MessageWatch Messages;
};

CourseRun FollowCourse(u8 mission, u32 limit) {
    CourseRun run;
    WorldRunner w(SampleDataRoot());
    EXPECT_TRUE(w.BuildGame(GAME_MODE_MISSION, mission));
    if (!lpUNITPOOL) return run;
    run.People = run.FewestPeople = lpUNITPOOL->Used;
    const L_STATISTIC_STRUCT& first = lpSTATISTIC->Records[BuildList::Player];
    run.StoodFirst.assign(first.Houses, first.Houses + L_HOUSE_TYPE_COUNT);
    CourseFollower course(w);
    const auto follow = course.Follow();
    w.AfterTick = [&] {
        follow();
        run.Messages.Look();
        const L_STATISTIC_STRUCT& own = lpSTATISTIC->Records[BuildList::Player];
        run.Released.assign(own.Released, own.Released + L_HOUSE_TYPE_COUNT);
        run.Standing.assign(own.Houses, own.Houses + L_HOUSE_TYPE_COUNT);
        run.Lost = GLOBAL_GAME_DATA.ResultCounter[0];
        u32 hungry = 0;
        for (u32 i = 0; i <= lpUNITPOOL->HighestUsed && i < lpUNITPOOL->Capacity; i++) {
            const L_UNIT* u = lpUNITPOOL->GetPtr((u16)i);
            if (u->Type != L_UNIT_FREE && u->IsPerson() && u->FoodCounter < 40) hungry++;
        }
        run.MostHungry = std::max(run.MostHungry, hungry);
        run.FewestPeople = std::min(run.FewestPeople, lpUNITPOOL->Used);
    };
    EXPECT_FALSE(w.RunTo(limit)) << w.Broken;
    EXPECT_TRUE(w.Broken.empty()) << w.Broken;
    run.Ticks = GLOBAL_GAME_DATA.Tick;
    run.Ended = w.Ended;
    run.Asked = course.Asked;
    run.AskedText = course.AskedText;
    run.Trained = course.Trained;
    return run;
}

// The house types of the steward's course, in the order of its steps, and the time the
// training course has to be won in.
const std::vector<u8> COURSE_HOUSES = {13, 27, 14, 9, 0, 8, 22, 7, 16, 25};
constexpr u32 COURSE_TICKS = 30000;

// The training course, and the Builder's Oath that asks for its houses before the summer
// ends, followed as their messages say: each step's message names the house it asks for,
// which the player may build; the houses the town raises get their trades from the school;
// the game is won once the last house stands, not before, and no one is lost to hunger.
TEST(MissionPlay, TheCoursesFollowedAreWonAndLoseNoOneToHunger) {
    const TEXT_LIB texts((SampleDataRoot() + "/data/misc/text.eng").c_str());
    const TEXT_LIB frontEnd((SampleDataRoot() + "/data/misc/setup.eng").c_str());
    for (const u8 mission : {TRAINING_COURSE, BUILDERS_OATH}) {
        SCOPED_TRACE(+mission);
        u32 limit = COURSE_TICKS;
        if (mission == BUILDERS_OATH) {
            // The summer: its lost goal's tick, which the briefing gives.
            WorldRunner w(SampleDataRoot());
            ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, mission));
            limit = 0;
            for (const GLOBAL_PLAYER_MISSION_STRUCT& g : GLOBAL_GAME_DATA.Player[0].Goal)
                if (g.Type == GOAL_TICK && g.Loses) limit = g.Tick;
            ASSERT_GT(limit, 0u);
            ExpectBriefingSays(frontEnd, mission, limit);
        }
        CourseRun run = FollowCourse(mission, limit);
        EXPECT_EQ(run.Ended, WON);
        EXPECT_LT(run.Ticks, limit);
        ASSERT_EQ(run.Standing.size(), L_HOUSE_TYPE_COUNT);
        for (u8 type : COURSE_HOUSES) {
            EXPECT_GT(run.Standing[type], 0) << "house type " << +type;
            EXPECT_TRUE(run.Released[type]) << "house type " << +type;
            // A step whose house stood from the start may be met before anyone sees it.
            if (!run.StoodFirst[type]) {
                EXPECT_EQ(std::count(run.Asked.begin(), run.Asked.end(), type), 1) << +type;
            }
        }
        // In the course's order.
        auto next = COURSE_HOUSES.begin();
        for (u8 type : run.Asked) next = std::find(next, COURSE_HOUSES.end(), type);
        EXPECT_NE(next, COURSE_HOUSES.end());
        for (size_t i = 0; i < run.Asked.size() && i < run.AskedText.size(); i++) {
            const u8 type = run.Asked[i];
            const char* name = texts.GetString(1 + type);
            const char* said = texts.GetString(run.AskedText[i]);
            ASSERT_TRUE(name && said);
            EXPECT_NE(Lower(said).find(Lower(name)), std::string::npos) << said;
        }
        EXPECT_EQ(run.Lost, 0u);
        EXPECT_GE(run.FewestPeople, run.People);
        EXPECT_FALSE(run.Trained.empty());
        run.Messages.ExpectNoMoreOftenThanTheRules();
        std::string trained;
        for (u8 t : run.Trained) trained += " " + std::to_string(t);
        std::printf("[ course   ] mission %u ended at tick %u (%u min of game time); trained%s; at most %u hungry; %zu "
                    "messages\n",
                    mission, run.Ticks, run.Ticks / TICKS_PER_MINUTE, trained.c_str(), run.MostHungry,
                    run.Messages.Posted.size());
    }
}

// Without a steward the oath's summer runs out: the mission is lost when its time has
// come, and not won before.
TEST(MissionPlay, TheBuildersOathIsLostWhenTheSummerEndsWithNothingBuilt) {
    WorldRunner w(SampleDataRoot());
    ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, BUILDERS_OATH));
    u32 summer = 0;
    for (const GLOBAL_PLAYER_MISSION_STRUCT& g : GLOBAL_GAME_DATA.Player[0].Goal)
        if (g.Type == GOAL_TICK && g.Loses) summer = g.Tick;
    ASSERT_GT(summer, 0u);
    ASSERT_TRUE(w.RunTo(summer)) << "ended at tick " << GLOBAL_GAME_DATA.Tick;
    EXPECT_FALSE(w.RunTo(summer + 200));
    EXPECT_EQ(w.Ended, LOST);
}

// The first mission with the build list queued, to its end: every message as often as
// its rule says, and no house of the mission's own waits for an inhabitant who cannot come.
TEST(MissionPlay, AWholeMissionsMessagesComeAsTheirRulesSay) {
    WorldRunner w(SampleDataRoot());
    ASSERT_TRUE(BuildList::Start(w));
    std::vector<std::pair<u8, u8>> placed;
    for (u32 i = 0; i <= lpHOUSEPOOL->HighestUsed && i < lpHOUSEPOOL->Capacity; i++) {
        const L_HOUSE* h = lpHOUSEPOOL->GetPtr((u16)i);
        if (lpHOUSEPOOL->InUse((void*)h) && h->Owner == BuildList::Player) placed.push_back({h->x, h->y});
    }
    ASSERT_FALSE(placed.empty());
    BuildList::Queue(w);
    MessageWatch messages;
    w.AfterTick = [&] { messages.Look(); };
    while (w.RunTo(GLOBAL_GAME_DATA.Tick + 100)) {
    }
    EXPECT_GT(GLOBAL_GAME_DATA.Tick, 6000u);  // the spring
    messages.ExpectNoMoreOftenThanTheRules();
    for (const PostedMessage& m : messages.Posted) {
        if (m.Kind != G_MESSAGE_HOUSE) continue;
        EXPECT_EQ(std::count(placed.begin(), placed.end(), std::make_pair(m.x, m.y)), 0)
            << m.Text << " at " << +m.x << "," << +m.y << ", tick " << m.Tick;
    }
    std::printf("[ messages ] %zu posted by tick %u\n", messages.Posted.size(), GLOBAL_GAME_DATA.Tick);
}

// Each mission runs 2000 ticks; the Long Watch is won only when its goal's time has come,
// which its briefing gives in the unit the goal is set in.
TEST(MissionPlay, EveryMissionRunsAndTheLongWatchLastsAsItsBriefingSays) {
    for (u8 mission = 0; mission < MISSIONS; mission++) {
        WorldRunner w(SampleDataRoot());
        ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, mission)) << +mission;
        EXPECT_TRUE(w.RunTo(2000)) << "mission " << +mission << " ended at tick " << GLOBAL_GAME_DATA.Tick;
    }
    WorldRunner w(SampleDataRoot());
    ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, LONG_WATCH));
    u32 tick = 0;
    for (const GLOBAL_PLAYER_MISSION_STRUCT& g : GLOBAL_GAME_DATA.Player[0].Goal)
        if (g.Type == GOAL_TICK && g.Required && !g.Loses) tick = g.Tick;
    ASSERT_GT(tick, 0u);
    ExpectBriefingSays(TEXT_LIB((SampleDataRoot() + "/data/misc/setup.eng").c_str()), LONG_WATCH, tick);
    ASSERT_TRUE(w.RunTo(tick)) << "won or lost at tick " << GLOBAL_GAME_DATA.Tick;
    EXPECT_GT(lpSTATISTIC->Records[0].TotalHouses, 0u);
    EXPECT_FALSE(w.RunTo(tick + 200));
}

}  // namespace
