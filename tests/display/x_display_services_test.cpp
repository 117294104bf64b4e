#include "display/x_display_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/bob_resource.h"
#include "core/global_game_data.h"
#include "display/sys_mouse.h"
#include "display/x_bobdisplay.h"
#include "display/x_mapoverview.h"
#include "display/x_sound_pool.h"
#include "framework/platform-headless-sound.h"
#include "framework/zephra-audio.h"
#include "tests/support/display-recorder.h"
#include "tests/support/gfx-fixture.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

class DisplayServices : public GfxTest {};

TEST_F(DisplayServices, TheScreenIsTheRenderBufferAndThePointerIsMadeOnce) {
    X_DISPLAY_SERVICES services;
    EXPECT_EQ(services.ScreenView(), nullptr);  // no display yet
    Start(64, 48);
    GFX_VIEW* screen = services.ScreenView();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Width, 64);
    EXPECT_EQ(screen->Height, 48);
    screen->At(3, 2)[0] = 77;
    EXPECT_EQ(ZephraGFX::ChunkyAddress(0)[2 * 64 + 3], 77);

    SYS_MOUSE* saved = lpMouse;
    SYS_RECT area;
    area.Assign(0, 0, 64, 48);
    services.CreateMouse(area);
    SYS_MOUSE* made = lpMouse;
    ASSERT_NE(made, nullptr);
    services.CreateMouse(area);
    EXPECT_EQ(lpMouse, made);
    lpMouse = saved;
}

// The first mission played by the game's own start and frames, its display drawn into
// the headless render buffer and its sounds played on the headless platform.
class DrawnGame : public GfxTest {
protected:
    HeadlessSound sound;
    SoundGeneric* savedSound = nullptr;
    X_SERVICES* savedServices = lpXSERVICES;

    void SetUp() override {
        GfxTest::SetUp();
        Start(1024, 768);
        savedSound = ZephraAudio::Platform;
        ZephraAudio::Platform = &sound;
        ASSERT_TRUE(ZephraAudio::SoundInit());
    }
    void TearDown() override {
        lpXSERVICES = savedServices;
        ZephraAudio::SoundShutDown();
        ZephraAudio::Platform = savedSound;
        GfxTest::TearDown();
    }

    // The checksum after 2000 ticks of mission 1 with the services given.
    std::string Play(X_SERVICES* services, u32& drawnPixels, u32& sounds) {
        lpXSERVICES = services;
        WorldRunner world(SampleDataRoot());
        SYS_RECT screen;
        screen.Assign(0, 0, 1024, 768);
        lpXSERVICES->CreateMouse(screen);
        lpXSERVICES->CreateSoundPool("data/sfx/sounds.dat", 60);
        // Without the display the recorder hands out the house sprites the display would hold.
        BOB_RESOURCE houses("data/gfx/res/houses.rx");
        DisplayRecord.HouseSprites = &houses;
        EXPECT_TRUE(world.BuildGame(0, 1));
        // The player takes markings away now and then, which the game answers with a sound.
        for (u32 tick = 100; tick < 2000; tick += 300) world.QueueAt(tick, {0, 30, 30, 52, 0, 0});
        ZephraGFX::ClearChunky(0, ZepCol::FromIndex(0), 0);
        sound.Played.clear();
        EXPECT_TRUE(world.RunTo(2000));
        const std::string checksum = WorldRunner::Checksum();
        drawnPixels = 0;
        const u8* pixels = ZephraGFX::ChunkyAddress(0);
        for (u32 i = 0; i < 1024u * 768u; i++) drawnPixels += pixels[i] != 0;
        sounds = (u32)sound.Played.size();
        GLOBAL_GAME_DATA.RemoveAllData();
        lpXSERVICES->DeleteSoundPool();
        lpMouse = nullptr;
        DISPLAY_RECORDER::Reset();
        return checksum;
    }
};

TEST_F(DrawnGame, TwoThousandTicksDrawnAndHeardKeepTheHeadlessChecksum) {
    X_DISPLAY_SERVICES display;
    u32 drawn = 0, heard = 0, recorded = 0, silent = 0;
    const std::string shown = Play(&display, drawn, heard);
    const std::string headless = Play(&DisplayRecorder, recorded, silent);
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown, headless);
    // The landscape view and the minimap were drawn, and the town was heard.
    EXPECT_GT(drawn, 600000u);
    EXPECT_GT(heard, 0u);
    EXPECT_EQ(recorded, 0u);
}

}  // namespace
