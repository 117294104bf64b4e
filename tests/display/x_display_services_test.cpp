#include "display/x_display_services.h"

#include <gtest/gtest.h>

#include "core/standins_display.h"
#include "framework/zephra-gfx.h"
#include "tests/support/gfx-fixture.h"

namespace {

class DisplayServices : public GfxTest {};

TEST_F(DisplayServices, TheScreenIsTheRenderBufferAndThePointerIsMadeOnce) {
    X_DISPLAY_SERVICES services(STANDIN::DisplayServices());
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
    // What the graphics objects do not draw yet goes on to the least form.
    STANDIN::ResetDisplay();
    services.CreateSoundPool("data/sfx/sounds.dat", 60);
    EXPECT_EQ(STANDIN::DisplayState.SoundPoolsMade, 1u);
    services.DeleteSoundPool();
    lpMouse = saved;
}

}  // namespace
