// The load list, the briefing and the results screens on the sample data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/z_main_desktop.h"
#include "frontend/z_main_text_button.h"
#include "frontend/z_main_text_paper_button.h"
#include "gui/gui_bob_view.h"
#include "gui/z_main_text_view.h"
#include "tests/support/display-recorder.h"
#include "tests/support/frontend-fixture.h"

namespace {

using namespace FrontEndFixture;

// A desktop whose choice a test can set.
class Choosing : public Z_MAIN_DESKTOP {
public:
    using Z_MAIN_DESKTOP::GameParam;
    using Z_MAIN_DESKTOP::Z_MAIN_DESKTOP;
};

// Fixture for screens on the sample data. Showing a frame moves the test clock on by 5 ms, so
// waits that run on the clock can end, and a pause is noted in a list instead of being slept
// through.
class Screens : public FrontEndTest {
protected:
    std::vector<u32> pauses;

    void SetUp() override {
        FrontEndTest::SetUp();
        display.OnPresent = [this] { os.Advance(5); };
        os.OnPause = [this](u32 ms) { pauses.push_back(ms); };
        UseSampleData();
    }
    // Result 6 makes the desktop begin on the menu. The fixture's desktop pointer takes ownership,
    // so the reference stays good only until the next Open or OpenChoosing.
    Choosing& OpenChoosing(u8 result = 6) {
        auto* d = new Choosing(result);
        desktop.reset(d);
        return *d;
    }
    // Picks buttons by width, which tells a screen's large buttons from its smaller ones. The
    // texts keep the order in which All yields the elements.
    std::vector<std::string> ButtonTexts(s32 width) const {
        std::vector<std::string> out;
        for (auto* b : All<Z_MAIN_TEXT_BUTTON>())
            if (b->Size().Width() == width) out.push_back(b->GetText());
        return out;
    }
    // A frame runs while the key is down and another after its release, so both events are handled
    // and a screen asked for by the key is current on return.
    void Key(u32 key) {
        ZephraOS::KeyPressDown(key);
        Frame();
        ZephraOS::KeyPressUp(key);
        Frame();
    }
};

TEST_F(Screens, LoadListNames) {
    // The first initializer opens the desktop, and the second relies on it. Text 10 names an empty
    // slot and text 53 the automatic save in the last one.
    const std::string empty = Open().GetText(10), automatic = desktop->GetText(53);
    ASSERT_FALSE(empty.empty());
    ASSERT_NE(empty, automatic);
    const struct {
        const char* Name;
        std::vector<u8> File;  // none when empty
        std::vector<std::string> Names;
    } cases[] = {
        {"no list", {}, {empty, empty, empty, empty, empty, empty, empty, empty, empty, automatic}},
        // 483 bytes: four names and the first three bytes of the fifth, over the defaults.
        {"a short list", [] {
             std::vector<u8> f(483, 0);
             // Each name takes 120 bytes, so slot 3 begins at byte 360. The zeros around the
             // letter end the name after one character.
             for (u32 slot = 0; slot < 4; slot++) f[slot * 120] = (u8)('a' + slot);
             // Byte 480 is 4 * 120, the start of the fifth name. No NUL follows the three letters,
             // so the default text shows again from its fourth character.
             f[480] = f[481] = f[482] = 'Z';
             return f;
         }(),
         {"a", "b", "c", "d", "ZZZ" + empty.substr(3), empty, empty, empty, empty, automatic}},
        // Names without their NUL end at 119 characters.
        {"names without an end", std::vector<u8>(1200, 'q'), std::vector<std::string>(10, std::string(119, 'q'))},
    };
    for (const auto& c : cases) {
        // Each case begins without a list, otherwise the file of the case before would still be
        // read.
        std::filesystem::remove("data/save/saves.dat");
        if (!c.File.empty()) ScratchDir::Write("data/save/saves.dat", c.File);
        desktop->RequestScreen(Z_MAIN_SCREEN_LOAD);
        Frame();
        // The button with text 18 is 240 wide too, so it follows the ten slot names in the
        // expected list.
        EXPECT_EQ(ButtonTexts(240), [&] {
            std::vector<std::string> n = c.Names;
            n.push_back(desktop->GetText(18));
            return n;
        }()) << c.Name;
        // Leaving the load screen makes the next request build it anew from the next file.
        desktop->RequestScreen(Z_MAIN_SCREEN_MENU);
        Frame();
    }
}

TEST_F(Screens, LoadListLayoutAndKeys) {
    Open();
    desktop->AccessCommand(3, 1, 0);
    Frame();
    ASSERT_EQ(desktop->GetCurrentScreen(), Z_MAIN_SCREEN_LOAD);
    std::vector<s32> tops;
    for (auto* b : All<Z_MAIN_TEXT_BUTTON>()) tops.push_back(b->Size().top);
    // Ten slots 30 pixels apart, from 245 to 245 + 9 * 30 = 515, and then the button below the
    // list at 591.
    EXPECT_EQ(tops, (std::vector<s32>{245, 275, 305, 335, 365, 395, 425, 455, 485, 515, 591}));
    ASSERT_EQ(All<Z_MAIN_TEXT_VIEW>().size(), 2u);
    EXPECT_STREQ(All<Z_MAIN_TEXT_VIEW>()[0]->GetText(), desktop->GetText(11));
    // A slot without its save does nothing; ESCAPE goes back.
    Click(All<Z_MAIN_TEXT_BUTTON>()[2]->GetScreenArea());
    EXPECT_EQ(desktop->IsRunning(), 1u);
    EXPECT_EQ(desktop->GetCurrentScreen(), Z_MAIN_SCREEN_LOAD);
    Key(ZEPKEY_ESCAPE);
    EXPECT_EQ(desktop->GetCurrentScreen(), Z_MAIN_SCREEN_MENU);
}

TEST_F(Screens, Briefing) {
    const struct {
        uintptr_t Mission;
        // The flags shown as reached follow the mission number up to 20. Mission 0 and the numbers
        // above 20 show all twenty as reached and have no route dots.
        u32 Reached, Dots;
        s32 BoxX, BoxY;
        s32 Text;  // the text number shown, -1 for none
        const char* Speech;
    } cases[] = {
        {1, 1, 5, 664, 368, 180, "briefings/miss01"},  {2, 2, 8, 664, 368, 181, "briefings/miss02"},
        {10, 10, 2, 664, 368, 189, "briefings/miss10"}, {11, 11, 2, 664, 368, 190, "briefings/miss11"},
        {12, 12, 5, 0, 0, 191, "briefings/miss12"},    {16, 16, 9, 0, 0, 195, "briefings/miss16"},
        {20, 20, 3, 0, 0, 199, "briefings/miss20"},    {0, 20, 0, 664, 368, 179, "briefings/miss00"},
        {21, 20, 0, 664, 368, -1, "briefings/miss21"}, {98, 20, 0, 664, 368, -1, "briefings/miss98"},
    };
    for (const auto& c : cases) {
        Choosing& d = OpenChoosing();
        pauses.clear();
        // Set directly because the commands do not lead to every briefing here: the one for
        // mission 0 starts the game at once, and the mission commands tried end at 20.
        d.GameParam = c.Mission;
        d.RequestScreen(Z_MAIN_SCREEN_BRIEFING);
        Frame();
        const std::string what = "mission " + std::to_string(c.Mission);
        ASSERT_EQ(d.GetCurrentScreen(), Z_MAIN_SCREEN_BRIEFING) << what;
        u32 reached = 0, flags = 0, dots = 0;
        for (auto* v : All<GUI_BOB_VIEW>()) {
            // A flag is known by its width of 30, reached or not, while the next two lines compare
            // the picture itself. Each comparison adds 0 or 1.
            flags += v->Size().Width() == 30;
            reached += v->GetBob() == d.GetBob(Z_MAIN_BOB_FLAG_REACHED);
            dots += v->GetBob() == d.GetBob(Z_MAIN_BOB_ROUTE_DOT);
        }
        EXPECT_EQ(flags, 20u) << what;
        EXPECT_EQ(reached, c.Reached) << what;
        EXPECT_EQ(dots, c.Dots) << what;
        EXPECT_EQ(d.GetBriefingBoxX(), c.BoxX) << what;
        EXPECT_EQ(d.GetBriefingBoxY(), c.BoxY) << what;
        // The text view is there even for a mission without a text, and then holds an empty
        // string.
        ASSERT_EQ(All<Z_MAIN_TEXT_VIEW>().size(), 1u) << what;
        EXPECT_STREQ(All<Z_MAIN_TEXT_VIEW>()[0]->GetText(), c.Text < 0 ? "" : d.GetText((u16)c.Text)) << what;
        ASSERT_EQ(All<Z_MAIN_TEXT_PAPER_BUTTON>().size(), 1u);
        // The start button moves with the box: 664 + 260 = 924 across for mission 1, but 260 for
        // mission 12, whose box is at 0.
        EXPECT_EQ(All<Z_MAIN_TEXT_PAPER_BUTTON>()[0]->Size().left, c.BoxX + 260) << what;
        EXPECT_EQ(All<Z_MAIN_TEXT_PAPER_BUTTON>()[0]->Size().top, c.BoxY + 360) << what;
        EXPECT_STREQ(DisplayRecord.LastSpeech, c.Speech) << what;
        // The campaign's opening plays before the first mission's briefing.
        EXPECT_EQ(std::count(pauses.begin(), pauses.end(), 1000u), c.Mission == 1 ? 1 : 0) << what;
    }
}

TEST_F(Screens, BriefingStartStopsTheSpeechAndStartsTheMission) {
    Open();
    // Mission commands begin at 22, so this asks for the briefing of mission 3.
    desktop->AccessCommand(22 + 3, 1, 0);
    Frame();
    ASSERT_EQ(desktop->GetCurrentScreen(), Z_MAIN_SCREEN_BRIEFING);
    EXPECT_EQ(DisplayRecord.SpeechPlayed, 1u);
    Click(All<Z_MAIN_TEXT_PAPER_BUTTON>()[0]->GetScreenArea());
    // Start ends the desktop's loop and leaves the choice behind: mode 0 with the mission number
    // as its parameter.
    EXPECT_EQ(desktop->IsRunning(), 0u);
    EXPECT_EQ(desktop->GetGameMode(), 0);
    EXPECT_EQ(desktop->GetGameParam(), 3u);
    EXPECT_EQ(DisplayRecord.SoundStops, 1u);
}

TEST_F(Screens, ResultsShowTheGamesCounters) {
    // An hour is 36000 ticks and a minute 600, with the rest dropped. 35999 ticks give 59 minutes,
    // and the last case gives 3 hours and 7 minutes with 599 ticks left over.
    const struct {
        u8 Result;
        u32 Tick;
        u16 Counter;
        const char* Time;
    } cases[] = {{2, 35999, 7, "00:59"}, {2, 36000, 65535, "01:00"}, {1, 36000 * 3 + 600 * 7 + 599, 0, "03:07"}};
    for (const auto& c : cases) {
        GLOBAL_GAME_DATA.Tick = c.Tick;
        // Every row gets its own value, so swapped rows would show. From 65535 the next counter
        // wraps to 0. They are set before Open, which builds the results screen.
        for (u16 i = 0; i < 8; i++) GLOBAL_GAME_DATA.ResultCounter[i] = (u16)(c.Counter + i);
        Open(c.Result);
        const auto views = All<Z_MAIN_TEXT_VIEW>();
        // One heading and nine rows of a label and a value: 1 + 2 * 9 = 19. Row 8 therefore uses
        // views 17 and 18.
        ASSERT_EQ(views.size(), 19u);
        EXPECT_STREQ(views[0]->GetText(), desktop->GetText(c.Result == 2 ? 54 : 55));
        std::vector<s32> rows;
        for (u32 row = 0; row < 9; row++) {
            const Z_MAIN_TEXT_VIEW* label = views[1 + 2 * row];
            const Z_MAIN_TEXT_VIEW* value = views[2 + 2 * row];
            EXPECT_STREQ(label->GetText(), desktop->GetText((u16)(56 + row)));
            EXPECT_EQ(value->Size().left, 290);
            EXPECT_EQ(value->Size().top, label->Size().top);
            rows.push_back(label->Size().top);
            const std::string expected = row < 8 ? std::to_string((u16)(c.Counter + row)) : std::string(c.Time);
            EXPECT_EQ(value->GetText(), expected) << row;
        }
        // Rows within a group are 24 apart and groups 34, as in 200, 224 and then 258.
        EXPECT_EQ(rows, (std::vector<s32>{200, 224, 258, 282, 306, 340, 374, 398, 432}));
    }
}

TEST_F(Screens, WonLeadsBackToTheMenuAndLostToAnotherTry) {
    GLOBAL_GAME_DATA.MissionNumber = 3;
    Open(2);
    EXPECT_EQ(ButtonTexts(240).size(), 0u);  // no retry after a victory
    Key(ZEPKEY_RETURN);
    EXPECT_EQ(desktop->GetCurrentScreen(), Z_MAIN_SCREEN_MENU);

    Open(1);
    // RETURN takes the retry, which goes through the briefing of the mission just played.
    ASSERT_EQ(ButtonTexts(240).size(), 2u);
    Key(ZEPKEY_RETURN);
    EXPECT_EQ(desktop->GetCurrentScreen(), Z_MAIN_SCREEN_BRIEFING);
    EXPECT_EQ(desktop->GetGameParam(), 3u);

    // After a network game the retry is there but disabled, and RETURN does nothing.
    GLOBAL_GAME_DATA.GameType = 2;
    Open(1);
    const Z_MAIN_TEXT_BUTTON* retry = All<Z_MAIN_TEXT_BUTTON>()[0];
    // The retry command itself would still open a briefing, so it is the disabled button that
    // keeps RETURN from doing anything.
    EXPECT_EQ(retry->GetCommand(), 46);
    EXPECT_FALSE(retry->IsEnabled());
    Key(ZEPKEY_RETURN);
    EXPECT_EQ(desktop->GetCurrentScreen(), Z_MAIN_SCREEN_LOST);
    EXPECT_EQ(desktop->IsRunning(), 1u);
}

}  // namespace
