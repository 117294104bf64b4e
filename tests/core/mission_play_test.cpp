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
#include "core/l_stock_pool.h"
#include "core/l_unit.h"
#include "core/l_unit_pool.h"
#include "core/text_lib.h"
#include "tests/support/build-list.h"
#include "tests/support/sample-data.h"
#include "tests/support/steward-plan.h"

namespace {

constexpr u8 TRAINING_COURSE = 0, LONG_WATCH = 4, BUILDERS_OATH = 5, MISSIONS = 7;
constexpr u32 WON = 2, LOST = 1;  // as a game's last tick ends it
constexpr u32 GOAL_STATISTIC = 0, GOAL_TRAINING = 1, GOAL_TICK = 2;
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

// Follows a training course as a new player does: with the first step he lays the long
// roads the land asks, to where the quarry will stand beside the grey rocks and the
// woodcutter's hut where the trees stand thick; whenever a step asks for a house (a
// statistic goal of a house type), a marking of that type goes where the steward's plan
// puts it, with the road from the streets to its door and, for a field house, its fields;
// not when a house of the type stands already. When a house says that nobody lives in it,
// its trade is queued at the school, once for each house.
class CourseFollower {
public:
    std::vector<u8> Asked;       // the house types, in the order the course asked for them
    std::vector<u16> AskedText;  // the text of each of these steps
    std::vector<u8> Trained;     // the unit types queued at the school, in their order
    std::map<u8, size_t> Road;   // per house type marked: the road tiles marked to its door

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
    std::map<u8, StewardPlan::Plan> Planned;  // the houses whose road went first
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
            if (Marked.empty()) LayLongRoads();
            Marked.insert(g.Index);
            Asked.push_back(g.Index);
            AskedText.push_back(u16{g.TextId});
            // A house that stands already answers the step by itself.
            if (lpSTATISTIC->Records[BuildList::Player].Houses[g.Index] < g.Count) MarkHouse(g.Index);
        }
    }

    void LayLongRoads() {
        for (u8 type : {L_HOUSE_TYPE_QUARRY, L_HOUSE_TYPE_WOODCUTTER}) {
            if (lpSTATISTIC->Records[BuildList::Player].Houses[type]) continue;
            const StewardPlan::Plan plan = StewardPlan::Choose(BuildList::Player, type);
            if (!plan.Found) continue;
            for (const StewardPlan::Tile& r : plan.Road) Mark(GLOBAL_GAME_DATA.Tick + 1, r.first, r.second, L_MAPPOS_MARKING_ROAD);
            Road[type] = plan.Road.size();
            Planned[type] = plan;
        }
    }

    void MarkHouse(u8 type) {
        const u32 tick = GLOBAL_GAME_DATA.Tick + 1;
        auto planned = Planned.find(type);
        const bool first = planned != Planned.end() &&
                           lpMARKINGPOOL->CanMark(BuildList::Player, L_MAPPOS_MARKING_HOUSE, planned->second.x,
                                                  planned->second.y, type);
        StewardPlan::Plan plan = first ? planned->second : StewardPlan::Choose(BuildList::Player, type);
        if (!plan.Found) {
            ADD_FAILURE() << "no place for house type " << +type;
            return;
        }
        if (first) plan.Road.clear();
        Mark(tick, plan.x, plan.y, L_MAPPOS_MARKING_HOUSE, type);
        for (const StewardPlan::Tile& r : plan.Road) Mark(tick, r.first, r.second, L_MAPPOS_MARKING_ROAD);
        if (!first) Road[type] = plan.Road.size();
        if (type == L_HOUSE_TYPE_FIELD)
            for (const StewardPlan::Tile& f : StewardPlan::Fields(BuildList::Player, plan, 4))
                Mark(tick, f.first, f.second, L_MAPPOS_MARKING_FIELD);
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
    std::map<u8, size_t> Road;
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
    run.Road = course.Road;
    return run;
}

// The time the training course has to be won in, and the road a new player lays to the
// quarry by the rocks and to the woodcutter's hut in the woods, far from the high street.
constexpr u32 COURSE_TICKS = 30000;
constexpr size_t LONG_ROAD = 9;

// The training course, and the Builder's Oath that asks for its houses before the summer
// ends, followed as their messages say: each step's message names the house it asks for,
// which the player may build where its trade is, with the long roads the land asks for;
// the houses the town raises get their trades from the school; the game is won once the
// last house stands, not before, and no one is lost to hunger or waits for a ware that
// nothing of the town can make.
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
        for (u8 type : StewardPlan::COURSE_HOUSES) {
            EXPECT_GT(run.Standing[type], 0) << "house type " << +type;
            EXPECT_TRUE(run.Released[type]) << "house type " << +type;
            // A step whose house stood from the start may be met before anyone sees it.
            if (!run.StoodFirst[type]) {
                EXPECT_EQ(std::count(run.Asked.begin(), run.Asked.end(), type), 1) << +type;
            }
        }
        // In the course's order.
        auto next = StewardPlan::COURSE_HOUSES.begin();
        for (u8 type : run.Asked) next = std::find(next, StewardPlan::COURSE_HOUSES.end(), type);
        EXPECT_NE(next, StewardPlan::COURSE_HOUSES.end());
        for (size_t i = 0; i < run.Asked.size() && i < run.AskedText.size(); i++) {
            const u8 type = run.Asked[i];
            const char* name = texts.GetString(1 + type);
            const char* said = texts.GetString(run.AskedText[i]);
            ASSERT_TRUE(name && said);
            EXPECT_NE(Lower(said).find(Lower(name)), std::string::npos) << said;
        }
        for (u8 type : {L_HOUSE_TYPE_QUARRY, L_HOUSE_TYPE_WOODCUTTER}) {
            if (!run.StoodFirst[type]) {
                EXPECT_GE(run.Road[type], LONG_ROAD) << "house type " << +type;
            }
        }
        EXPECT_EQ(run.Lost, 0u);
        EXPECT_GE(run.FewestPeople, run.People);
        EXPECT_FALSE(run.Trained.empty());
        run.Messages.ExpectNoMoreOftenThanTheRules();
        std::string trained;
        for (u8 t : run.Trained) trained += " " + std::to_string(t);
        std::string roads;
        for (const auto& [type, tiles] : run.Road) roads += " " + std::to_string(tiles) + " to " + std::to_string(type);
        std::printf("[ course   ] mission %u ended at tick %u (%u min of game time); roads%s; trained%s; at most %u "
                    "hungry; %zu messages\n",
                    mission, run.Ticks, run.Ticks / TICKS_PER_MINUTE, roads.c_str(), trained.c_str(), run.MostHungry,
                    run.Messages.Posted.size());
    }
}

// Before his town makes its own, a new player builds what the mission asks first: the
// training course's houses up to the sawmill, which makes the last construction ware, or
// else the makers of the construction wares; each where the steward's plan puts it, with
// its road. The start stock covers their boards and stones, and the stones of their roads
// half as much again, for no new player lays the shortest road.
TEST(MissionPlay, EveryMissionsStartStockCoversTheRoadsAndHousesOfItsFirstSteps) {
    const std::vector<u8> makers = {L_HOUSE_TYPE_QUARRY, L_HOUSE_TYPE_WOODCUTTER, BuildList::SawmillType};
    for (u8 mission = 0; mission < MISSIONS; mission++) {
        SCOPED_TRACE(+mission);
        WorldRunner w(SampleDataRoot());
        ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, mission));
        const u8 p = GLOBAL_GAME_DATA.ThisPlayer;
        bool course = false;
        for (const GLOBAL_PLAYER_MISSION_STRUCT& g : GLOBAL_GAME_DATA.Player[p].Goal) course |= g.Type == GOAL_TRAINING;
        const std::vector<u8>& houses = StewardPlan::COURSE_HOUSES;
        const std::vector<u8> steps =
            course ? std::vector<u8>(houses.begin(), std::find(houses.begin(), houses.end(), BuildList::SawmillType) + 1)
                   : makers;
        const L_STATISTIC_STRUCT& own = lpSTATISTIC->Records[p];
        u32 boards = 0, stones = 0, road = 0;
        std::string plan;
        for (u8 type : steps) {
            if (own.Houses[type] || !own.Released[type]) continue;
            const StewardPlan::Plan at = StewardPlan::Choose(p, type);
            ASSERT_TRUE(at.Found) << "house type " << +type;
            ASSERT_NE(lpMARKINGPOOL->AddMarking(p, at.x, at.y, L_MAPPOS_MARKING_HOUSE, type), L_MARKING_NONE);
            for (const StewardPlan::Tile& t : at.Road)
                ASSERT_NE(lpMARKINGPOOL->AddMarking(p, t.first, t.second, L_MAPPOS_MARKING_ROAD, 0), L_MARKING_NONE);
            boards += L_HOUSE_DESCRIPTION[type].ConstructionWares[0];
            stones += L_HOUSE_DESCRIPTION[type].ConstructionWares[1];
            road += (u32)at.Road.size();
            plan += " " + std::to_string(type) + " at " + std::to_string(at.x) + "," + std::to_string(at.y) + " with " +
                    std::to_string(at.Road.size()) + " road tiles;";
        }
        u32 stored[2] = {};
        for (u32 i = 0; i <= lpSTOCKPOOL->HighestUsed && i < lpSTOCKPOOL->Capacity; i++) {
            const L_STOCK* k = lpSTOCKPOOL->GetPtr((u16)i);
            if (k->House == L_STOCK_NONE || k->Owner != p) continue;
            stored[0] += k->Amount[L_HOUSE_CONSTRUCTION_WARES[0]];
            stored[1] += k->Amount[L_HOUSE_CONSTRUCTION_WARES[1]];
        }
        EXPECT_GE(stored[0], boards) << plan;
        EXPECT_GE(stored[1], stones + (road * 3 + 1) / 2) << plan;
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
