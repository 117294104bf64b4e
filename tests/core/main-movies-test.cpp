/*
 * Plays the program's movies from the sample data over a simulated system, display and sound
 * output. Input is queued with times before a movie starts, because the play call returns when the
 * movie has ended. A hook on each presented picture notes how far the player got, and the sound
 * record shows how many soundtracks were started. After a movie the tests look for a closed player
 * and a freed picture buffer.
 */
#include "core/main_movies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/global_prefs.h"
#include "framework/zephra-app.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-movie.h"
#include "tests/support/graphics-fixture.h"
#include "tests/support/sample-data.h"

namespace {

class ProgramMovies : public GraphicsFixture {
protected:
    u32 LastFrame = 0;  // the highest frame number the player reached while open

    // The movies are found relative to the current folder, hence the change to the sample data.
    void SetUp() override {
        StartGraphics(320, 240);
        std::filesystem::current_path(SampleDataRoot());
        // The frame number is noted during play, as the player is closed by the time the call
        // returns.
        display.OnPresent = [this] {
            if (ZephraMovie::State.Open) LastFrame = std::max<u32>(LastFrame, ZephraMovie::State.FrameNumber);
        };
    }
};

}  // namespace

TEST_F(ProgramMovies, ANamedMoviePlaysToItsLastFrameWithItsSoundtrack) {
    EXPECT_EQ(OstvalePlayMovie("ostlogo"), 1u);
    EXPECT_EQ(LastFrame, 23u);
    EXPECT_EQ(sound.Played.size(), 1u);
    EXPECT_EQ(ZephraGFX::ValidChunky(10), 0u);
    EXPECT_EQ(ZephraMovie::State.Open, 0u);
}

TEST_F(ProgramMovies, ALeftClickEndsTheMovieAndARightClickDoesNot) {
    os.PushMouseButton(1, true, 300);
    os.PushMouseButton(1, false, 350);
    os.PushMouseButton(0, true, 800);
    os.PushMouseButton(0, false, 850);
    // The right button comes first, at 300 to 350. At least 850 ms must pass, so the movie
    // outlasts that click and ends no earlier than the left button's release.
    const u32 start = os.Now;
    OstvalePlayMovie("victory");
    EXPECT_GE(LastFrame, 3u);
    EXPECT_LT(LastFrame, 12u);
    EXPECT_GE(os.Now - start, 850u);
    EXPECT_EQ(ZephraMovie::State.Open, 0u);
}

TEST_F(ProgramMovies, AClosedWindowEndsTheMovie) {
    os.PushClose(400);
    // The result is 1 here too; the closed window shows in AppContinue, not in what the call
    // returns.
    EXPECT_EQ(OstvalePlayMovie("lost"), 1u);
    EXPECT_EQ(ZephraApp::AppContinue, 0);
    EXPECT_LT(LastFrame, 10u);
    EXPECT_EQ(ZephraGFX::ValidChunky(10), 0u);
}

TEST_F(ProgramMovies, AMissingMoviePlaysNothing) {
    // Differs from "ostlogo" in one capital letter, so names must match in exact case. A missing
    // movie also returns 1.
    EXPECT_EQ(OstvalePlayMovie("Ostlogo"), 1u);
    EXPECT_EQ(OstvalePlayMovie(std::string(300, 'm').c_str()), 1u);
    EXPECT_TRUE(sound.Played.empty());
    EXPECT_EQ(LastFrame, 0u);
}

TEST_F(ProgramMovies, TheIntroPlaysItsFiveMovies) {
    EXPECT_EQ(MAIN_DISK_PLAY_INTRO(), 1u);
    // Each of the five movies starts its own soundtrack once.
    EXPECT_EQ(sound.Played.size(), 5u);
}

TEST_F(ProgramMovies, TheCampaignOpeningSpeaksFromTheSpeechArchiveInOtherLanguages) {
    // The movie's own soundtrack is at 6000 Hz, the archive's "intro.wav" at 22050 Hz.
    u32 rate = 0;
    // Takes the place of the fixture's hook, so LastFrame stays 0 in this test.
    display.OnPresent = [&] {
        if (ZephraMovie::State.Open) rate = ZephraAudio::Sound[0].SampleRate;
    };
    OstvalePlayMovie("intro");
    EXPECT_EQ(rate, 6000u);

    const std::filesystem::path sample = std::filesystem::current_path();
    std::filesystem::current_path(scratch->Path);
    std::filesystem::create_directories("data/sfx");
    std::filesystem::copy_file(sample / "data/intro.zpa", "data/intro.zpa");
    // The folder holds a German archive and no English one, and that decides the language. The
    // recording is the same; only its name differs.
    std::filesystem::copy_file(sample / "data/sfx/speech-eng.wav", "data/sfx/speech-ger.wav");
    OstvalePrefs.SetLanguage();
    ASSERT_EQ(OstvalePrefs.Language, LANGUAGE_GERMAN);
    // Cleared so that the second rate cannot be left over from the first movie.
    rate = 0;
    OstvalePlayMovie("intro");
    EXPECT_EQ(rate, 22050u);
    EXPECT_EQ(sound.Played, (std::vector<u32>{0, 0}));
    // Back to the English sample data for the tests that follow.
    std::filesystem::current_path(sample);
    // The language is found from the current folder, so it is set after the folder has changed
    // back.
    OstvalePrefs.SetLanguage();
    EXPECT_EQ(OstvalePrefs.Language, LANGUAGE_ENGLISH);
}
