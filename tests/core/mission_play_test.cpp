// The sample missions played headless as a player would: the training course built as its
// messages ask, every mission run a while, and the messages a town gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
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

constexpr u8 TRAINING_COURSE = 0, LONG_WATCH = 4, MISSIONS = 7;
constexpr u32 GOAL_STATISTIC = 0, GOAL_TICK = 2;
constexpr u32 TICKS_PER_MINUTE = 600, TICKS_PER_HOUR = 36000;
constexpr u16 TEXT_BRIEFING = 179;  // + the mission, in the front end's library
constexpr u32 REMINDER_TICKS = 2410;  // a house waiting for its inhabitant says so again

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
// fields.
class CourseFollower {
public:
    static constexpr u8 StreetWest = 23, StreetEast = 36;  // the mission's high street
    std::vector<u8> Asked;  // the house types, in the order the course asked for them

    explicit CourseFollower(WorldRunner& w) : W(w) { W.AfterTick = [this] { Look(); }; }

private:
    WorldRunner& W;
    std::set<u8> Marked;

    void Mark(u32 tick, u8 x, u8 y, u8 type, u8 houseType = 0) {
        W.QueueAt(tick, {BuildList::Player, L_COMMAND_ADD_MARKING, x, y, type, houseType});
    }

    void Look() {
        if (GLOBAL_GAME_DATA.Tick % 20 != 0) return;
        for (const GLOBAL_PLAYER_MISSION_STRUCT& g : GLOBAL_GAME_DATA.Player[BuildList::Player].Goal) {
            if (g.Type != GOAL_STATISTIC || g.Index >= L_HOUSE_TYPE_COUNT || Marked.count(g.Index)) continue;
            Marked.insert(g.Index);
            Asked.push_back(g.Index);
            MarkHouse(g.Index);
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

TEST(MissionPlay, TheTrainingCourseFollowedLosesNoOneToHunger) {
    WorldRunner w(SampleDataRoot());
    ASSERT_TRUE(w.BuildGame(GAME_MODE_MISSION, TRAINING_COURSE));
    const u32 people = lpUNITPOOL->Used;
    CourseFollower course(w);
    u32 hungry = 0;
    MessageWatch messages;
    const auto follow = w.AfterTick;
    w.AfterTick = [&] {
        follow();
        messages.Look();
        u32 now = 0;
        for (u32 i = 0; i <= lpUNITPOOL->HighestUsed && i < lpUNITPOOL->Capacity; i++) {
            const L_UNIT* u = lpUNITPOOL->GetPtr((u16)i);
            if (u->Type != L_UNIT_FREE && u->IsPerson() && u->FoodCounter < 40) now++;
        }
        hungry = std::max(hungry, now);
    };
    ASSERT_TRUE(w.RunTo(30000)) << w.Broken;
    EXPECT_EQ(GLOBAL_GAME_DATA.ResultCounter[0], 0u);
    EXPECT_GE(lpUNITPOOL->Used, people);
    // The course went on past the inn it starts with.
    EXPECT_GE(course.Asked.size(), 3u);
    messages.ExpectNoMoreOftenThanTheRules();
    std::string asked;
    for (u8 t : course.Asked) asked += " " + std::to_string(t);
    std::printf("[ course   ] asked for the house types%s; at most %u hungry at once; %zu messages\n", asked.c_str(),
                hungry, messages.Posted.size());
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
    const TEXT_LIB texts((SampleDataRoot() + "/data/misc/setup.eng").c_str());
    const char* briefing = texts.GetString(TEXT_BRIEFING + LONG_WATCH);
    ASSERT_NE(briefing, nullptr);
    const std::string said = tick % TICKS_PER_HOUR == 0 ? std::to_string(tick / TICKS_PER_HOUR) + " hours"
                                                         : std::to_string(tick / TICKS_PER_MINUTE) + " minutes";
    EXPECT_NE(std::string(briefing).find(said), std::string::npos) << briefing;
    ASSERT_TRUE(w.RunTo(tick)) << "won or lost at tick " << GLOBAL_GAME_DATA.Tick;
    EXPECT_GT(lpSTATISTIC->Records[0].TotalHouses, 0u);
    EXPECT_FALSE(w.RunTo(tick + 200));
}

}  // namespace
