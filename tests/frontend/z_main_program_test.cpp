// The whole program on the headless platform with its front end, as a player meets it: the
// intro, the main menu, a mission's briefing and the game it starts, the results and back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/global_game_data.h"
#include "core/ostvale-main.h"
#include "core/x_services.h"
#include "display/sys_mouse.h"
#include "display/x_display.h"
#include "display/x_display_services.h"
#include "display/x_sound_pool.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_text_button.h"
#include "frontend/z_main_text_paper_button.h"
#include "gui/z_main_text_view.h"
#include "tests/support/display-recorder.h"
#include "tests/support/frontend-fixture.h"
#include "tests/support/headless-app.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"

namespace {

class Program : public testing::Test {
protected:
    HeadlessApp app;
    ScratchDir scratch;
    X_SERVICES* savedServices = nullptr;
    // The real display and sound, noting the speech they are asked for.
    struct LISTENING : X_DISPLAY_SERVICES {
        u32 Play2DFileFromDisk(const char* name) override {
            std::snprintf(DisplayRecord.LastSpeech, sizeof DisplayRecord.LastSpeech, "%s", name);
            return X_DISPLAY_SERVICES::Play2DFileFromDisk(name);
        }
    };
    LISTENING* services = nullptr;
    Z_MAIN_FRONT_END* (*savedFrontEnd)(u8) = nullptr;
    // Called after every frame; returns when the next step may come.
    std::function<void()> step;
    u32 frames = 0;

    void SetUp() override {
        namespace fs = std::filesystem;
        fs::create_directories("data/save");
        for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(SampleDataRoot()) / "data"))
            if (entry.path().filename() != "save") fs::create_symlink(entry.path(), fs::path("data") / entry.path().filename());
        GLOBAL_GAME_DATA = {};
        savedServices = lpXSERVICES;
        services = new LISTENING();
        lpXSERVICES = services;
        savedFrontEnd = MAIN_NewFrontEnd;
        MAIN_NewFrontEnd = [](u8 result) -> Z_MAIN_FRONT_END* { return new Z_MAIN_DESKTOP(result); };
        app.display.OnPresent = [this] { app.os.Advance(5); };
        app.config = ZephraAppConfig;
        app.setup = ZephraAppSetup;
        app.frame = [this] {
            ZephraMain();
            frames++;
            if (step) step();
        };
    }
    void TearDown() override {
        // Whatever screen the window closed on, nothing of the front end, the game's display
        // or the sound pool outlives the memory system that held their buffers.
        EXPECT_EQ(lpMAINDESKTOP, nullptr);
        EXPECT_EQ(lpMAIN_DESKTOP, nullptr);
        EXPECT_EQ(lpSOUND_POOL, nullptr);
        EXPECT_EQ(lpDISPLAY, nullptr);
        MAIN_NewFrontEnd = savedFrontEnd;
        lpXSERVICES = savedServices;
        delete services;
        GLOBAL_GAME_DATA = {};
    }

    // The screen's button of that command, in screen coordinates.
    template <class T>
    static bool Find(u16 command, SYS_RECT& area) {
        if (!lpMAIN_DESKTOP) return false;
        for (GUI_ELEMENT* e : GuiFixture::WindowElements(lpMAIN_DESKTOP->GetDesktopWindow()))
            if (e->GetCommand() == command && dynamic_cast<T*>(e)) {
                area = e->GetScreenArea();
                return true;
            }
        return false;
    }
    // A click at the middle of an area: pressed in this frame, let go in the next.
    u32 pressedAt = 0;
    void Click(const SYS_RECT& area) {
        ZephraOS::MouseX = (s16)((area.left + area.right) / 2);
        ZephraOS::MouseY = (s16)((area.top + area.bottom) / 2);
        ZephraOS::MousePressDown(0);
        pressedAt = frames;
    }
    void LetGo() {
        if (pressedAt && frames > pressedAt) {
            ZephraOS::MousePressUp(0);
            pressedAt = 0;
        }
    }
    bool OnScreen(u8 screen) const {
        return LoopState == LOOP_FRONTEND && lpMAIN_DESKTOP && lpMAIN_DESKTOP->GetCurrentScreen() == screen;
    }
    // Clicks the button of that command once its screen is shown; true when it clicked.
    template <class T>
    bool ClickOn(u8 screen, u16 command) {
        SYS_RECT area;
        if (!OnScreen(screen) || !Find<T>(command, area)) return false;
        Click(area);
        return true;
    }
    // A run that does not reach its end in time fails and closes the window.
    void GiveUpWhenStuck(int stage) {
        if (frames != 40000) return;
        ADD_FAILURE() << "stuck at stage " << stage;
        app.os.PushClose(app.os.Now);
    }
};

TEST_F(Program, AMissionFromTheMenuIsBriefedPlayedAndItsResultsShown) {
    enum { MENU, BRIEFING, GAME, RESULTS, BACK, QUIT } stage = MENU;
    u32 gameFrames = 0;
    std::string time;
    step = [&] {
        LetGo();
        if (pressedAt) return;
        switch (stage) {
            case MENU:
                if (ClickOn<Z_MAIN_TEXT_BUTTON>(Z_MAIN_SCREEN_MENU, 22 + 4)) stage = BRIEFING;
                break;
            case BRIEFING:
                if (ClickOn<Z_MAIN_TEXT_PAPER_BUTTON>(Z_MAIN_SCREEN_BRIEFING, 45)) {
                    EXPECT_STREQ(DisplayRecord.LastSpeech, "briefings/miss04");
                    stage = GAME;
                }
                break;
            case GAME:
                if (LoopState != LOOP_GAME) break;
                EXPECT_EQ(GLOBAL_GAME_DATA.MissionNumber, 4);
                // A while of play, then the goals decide for the player: without a goal
                // left, the mission is won at the next evaluation.
                if (++gameFrames == 200) {
                    GLOBAL_GAME_DATA.ResultCounter[4] = 17;
                    for (GLOBAL_PLAYER_DATA_STRUCT& p : GLOBAL_GAME_DATA.Player)
                        for (GLOBAL_PLAYER_MISSION_STRUCT& g : p.Goal) g.Type = 255;
                    stage = RESULTS;
                }
                break;
            case RESULTS:
                if (!OnScreen(Z_MAIN_SCREEN_WON)) break;
                EXPECT_EQ(MissionResult, 2);
                {
                    const auto views = GuiFixture::WindowElements(lpMAIN_DESKTOP->GetDesktopWindow());
                    std::vector<std::string> values;
                    for (GUI_ELEMENT* e : views)
                        if (auto* v = dynamic_cast<Z_MAIN_TEXT_VIEW*>(e); v && v->Size().left == 290) values.push_back(v->GetText());
                    ASSERT_EQ(values.size(), 9u);
                    EXPECT_EQ(values[4], "17");
                    char expected[24];
                    std::snprintf(expected, sizeof expected, "%02u:%02u", GLOBAL_GAME_DATA.Tick / 36000, GLOBAL_GAME_DATA.Tick % 36000 / 600);
                    EXPECT_EQ(values[8], expected);
                    EXPECT_GT(GLOBAL_GAME_DATA.Tick, 100u);
                }
                ZephraOS::KeyPressDown(ZEPKEY_RETURN);
                stage = BACK;
                break;
            case BACK:
                ZephraOS::KeyPressUp(ZEPKEY_RETURN);
                if (ClickOn<Z_MAIN_TEXT_BUTTON>(Z_MAIN_SCREEN_MENU, 7)) stage = QUIT;
                break;
            case QUIT:
                // Quitting shows the splash until a click.
                app.os.OnPause = [](u32 ms) {
                    if (ms == 5) ZephraOS::MousePressDown(0);
                };
                break;
        }
        GiveUpWhenStuck(stage);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(stage, QUIT);
    EXPECT_EQ(ymode, GAME_MODE_QUIT);
}

TEST_F(Program, ALostMissionIsTriedAgainAfterItsBriefing) {
    enum { MENU, BRIEFING, GAME, RESULTS, AGAIN, CLOSE } stage = MENU;
    u32 games = 0;
    step = [&] {
        LetGo();
        if (pressedAt) return;
        switch (stage) {
            case MENU:
                if (ClickOn<Z_MAIN_TEXT_BUTTON>(Z_MAIN_SCREEN_MENU, 22 + 5)) stage = BRIEFING;
                break;
            case BRIEFING:
                if (ClickOn<Z_MAIN_TEXT_PAPER_BUTTON>(Z_MAIN_SCREEN_BRIEFING, 45)) stage = GAME;
                break;
            case GAME: {
                if (LoopState != LOOP_GAME) break;
                games++;
                // A goal that loses the mission, met at the next evaluation.
                GLOBAL_PLAYER_MISSION_STRUCT lost = {};
                lost.Type = 2;
                lost.Loses = 1;
                lost.Owner = GLOBAL_GAME_DATA.ThisPlayer;
                GLOBAL_GAME_DATA.GetPlayer(lost.Owner).AddNewMissionGoal(&lost);
                stage = RESULTS;
                break;
            }
            case RESULTS:
                if (ClickOn<Z_MAIN_TEXT_BUTTON>(Z_MAIN_SCREEN_LOST, 46)) stage = AGAIN;
                break;
            case AGAIN:
                if (!OnScreen(Z_MAIN_SCREEN_BRIEFING)) break;
                EXPECT_EQ(lpMAIN_DESKTOP->GetGameParam(), 5u);
                // The window closes on the briefing: everything of the front end is freed.
                app.os.PushClose(app.os.Now);
                stage = CLOSE;
                break;
            case CLOSE: break;
        }
        GiveUpWhenStuck(stage);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(stage, CLOSE);
    EXPECT_EQ(games, 1u);
}

TEST_F(Program, AWindowClosedDuringAGameTakesTheGameDown) {
    enum { MENU, BRIEFING, GAME, CLOSE } stage = MENU;
    step = [&] {
        LetGo();
        if (pressedAt) return;
        switch (stage) {
            case MENU:
                if (ClickOn<Z_MAIN_TEXT_BUTTON>(Z_MAIN_SCREEN_MENU, 22 + 4)) stage = BRIEFING;
                break;
            case BRIEFING:
                if (ClickOn<Z_MAIN_TEXT_PAPER_BUTTON>(Z_MAIN_SCREEN_BRIEFING, 45)) stage = GAME;
                break;
            case GAME:
                if (LoopState != LOOP_GAME) break;
                EXPECT_NE(lpDISPLAY, nullptr);
                app.os.PushClose(app.os.Now);
                stage = CLOSE;
                break;
            case CLOSE: break;
        }
        GiveUpWhenStuck(stage);
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(stage, CLOSE);
}

}  // namespace
