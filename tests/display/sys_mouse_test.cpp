/*
 * Checks a mouse pointer's limits and input, and that drawing it leaves the picture beneath
 * unchanged. The first test sets positions with and without a shape and feeds Update through the
 * ZephraOS globals. The second repeats the frame order restore, move, save, display on a view and
 * compares the screen with a kept copy before each move.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/gfx_bob.h"
#include "display/gfx_view.h"
#include "display/sys_mouse.h"
#include "framework/zephra-os.h"

namespace {

// Frees its own pixels, so it must not be copied. Both sizes must be at least 1 for the corner.
struct Shape : GFX_BOB {
    Shape(u16 w, u16 h, u8 colour, lPoint hot) {
        std::vector<u8> p((size_t)w * h, colour);
        p[0] = 0;  // a transparent corner
        Construct(w, h, p.data());
        SetHotShot(hot);
    }
    ~Shape() { Destruct(); }
};

SYS_RECT Screen(s32 w, s32 h) {
    SYS_RECT r;
    r.Assign(0, 0, w, h);
    return r;
}

class SysMouse : public testing::Test {
protected:
    // The input state is global, so a button or position left by one test would reach the next.
    void SetUp() override { ZephraOS::ResetState(); }
    void TearDown() override { ZephraOS::ResetState(); }
};

TEST_F(SysMouse, LimitsKeepTheShapeInTheArea) {
    Shape arrow(30, 30, 5, {0, 0});
    const SYS_RECT screen = Screen(1024, 768);
    SYS_MOUSE mouse;
    mouse.Construct(&arrow, &screen);
    EXPECT_EQ(mouse.X, 1);
    EXPECT_EQ(mouse.Y, 1);
    EXPECT_EQ(mouse.Acceleration, 100);
    // A third of the shape stays in view at the far edges: 1024 - 30 / 3 = 1014 and 768 - 10 =
    // 758.
    for (auto [x, y, cx, cy] : {std::tuple{-50, -1, 0, 0}, {5000, 5000, 1014, 758}, {1014, 758, 1014, 758}, {300, 20, 300, 20}}) {
        mouse.SetPosition(x, y);
        EXPECT_EQ(mouse.X, cx);
        EXPECT_EQ(mouse.Y, cy);
    }
    // Limits follow the hot spot; a null shape changes nothing.
    Shape centred(12, 9, 5, {-6, -3});
    mouse.SetMouseBob(&centred);
    EXPECT_EQ(mouse.MinX, 6);
    EXPECT_EQ(mouse.MinY, 3);
    EXPECT_EQ(mouse.MaxX, 1024 - 4 + 6);
    EXPECT_EQ(mouse.MaxY, 768 - 3 + 3);
    mouse.SetMouseBob(nullptr);
    EXPECT_EQ(mouse.MouseBob, &centred);
    mouse.SetAcceleration(-5);
    // The setter holds values to 0 to 15, though Construct leaves 100.
    EXPECT_EQ(mouse.Acceleration, 0);
    mouse.SetAcceleration(40);
    EXPECT_EQ(mouse.Acceleration, 15);

    // Input each frame: position, movement and buttons, clamped.
    ZephraOS::MouseX = 2000;
    ZephraOS::MouseY = 40;
    ZephraOS::MouseSpeedX = 7;
    ZephraOS::MousePressDown(0);
    mouse.Update();
    EXPECT_EQ(mouse.X, mouse.MaxX);
    EXPECT_EQ(mouse.Y, 40);
    EXPECT_EQ(mouse.SpeedX, 7);
    EXPECT_EQ(mouse.LeftButton, 1u);
    EXPECT_EQ(mouse.RightButton, 0u);
    EXPECT_EQ(mouse.Changed(), 1u);
    EXPECT_EQ(mouse.Changed(), 0u);
    ZephraOS::MousePressUp(0);

    // Without a shape the area's edges are the limits, and a first shape gets its save-under area at once.
    SYS_MOUSE bare;
    bare.Construct(nullptr, &screen);
    EXPECT_EQ(bare.MaxX, 1024);
    EXPECT_EQ(bare.UnderBob, nullptr);
    bare.SetMouseBob(&arrow);
    ASSERT_NE(bare.UnderBob, nullptr);
    EXPECT_EQ(bare.UnderBob->Width, 30);
    EXPECT_EQ(bare.RebuildPending, 0u);
}

TEST_F(SysMouse, FramesLeaveNoTrail) {
    // A patterned screen, index 0 included.
    const u16 w = 64, h = 48;
    std::vector<u8> background(w * h);
    // The values 0 to 4 differ from the shapes' 9 and 8, so a leftover shows; where the screen is
    // 0, the save-under must put 0 back too.
    for (u32 i = 0; i < background.size(); i++) background[i] = (u8)(i * 7 % 5);
    std::vector<u8> screen = background;
    GFX_VIEW view{w, h, w, screen.data()};
    Shape arrow(6, 8, 9, {0, 0});
    Shape big(10, 4, 8, {-5, -2});
    const SYS_RECT area = Screen(w, h);
    SYS_MOUSE mouse;
    mouse.Construct(&arrow, &area);

    // Restoring comes before the move because the saved pixels belong to the old position, and
    // saving before the display, or the pointer itself would be saved.
    auto frame = [&](s32 x, s32 y) {
        mouse.RestoreBob(&view);
        EXPECT_EQ(screen, background) << "before the frame at " << x << "," << y;
        mouse.SetPosition(x, y);
        mouse.SaveBob(&view);
        mouse.Display(&view);
    };
    frame(10, 10);
    EXPECT_EQ(screen[10 * w + 11], 9);
    frame(12, 11);
    frame(60, 45);  // partly outside the screen
    mouse.SetMouseBob(&big);
    EXPECT_EQ(mouse.RebuildPending, 1u);
    EXPECT_EQ(mouse.UnderBob->Width, 6);  // still the old size until it was put back
    frame(20, 20);
    EXPECT_EQ(mouse.UnderBob->Width, 10);
    // The hot spot puts the shape's transparent corner at (15, 18), so (16, 19) is inside it.
    EXPECT_EQ(screen[19 * w + 16], 8);
    frame(3, 2);
    frame(30, 30);
    mouse.Hide(1);
    frame(40, 5);
    // Hidden, the pointer still has its position saved.
    EXPECT_EQ(mouse.SavedX, 40);
    mouse.RestoreBob(&view);
    EXPECT_EQ(screen, background);
}

}  // namespace
