/*
 * Drives the shared Kestrum object through its gadgets, its mode switches and its screen fade,
 * with the pointer and the input queues of ZephraOS set by hand. Tests add gadgets by index, place
 * the pointer and read what drawing and updating return, or register functions for a mode and run
 * frames with Update. State lies in globals and static members, so a test sets the mode, fade
 * level or counters it depends on before it runs frames. The last test plays the default mode from
 * picture to clicks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"
#include "shell/kestrum.h"
#include "tests/support/shell-fixture.h"

namespace {

// The base fixture is set up before the shell's art is loaded.
class Gadgets : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        LoadShellArt();
    }
    // Moves the pointer without queuing an event, so a gadget can be hovered but is not clicked.
    static void PointAt(s16 x, s16 y) {
        ZephraOS::MouseX = x;
        ZephraOS::MouseY = y;
    }
};

// Copies the object's raw bytes, so a comparison finds a change in any field without naming it.
std::vector<u8> Bytes(const KestrumClass& k) {
    const u8* p = reinterpret_cast<const u8*>(&k);
    return std::vector<u8>(p, p + sizeof k);
}

}  // namespace

TEST_F(Gadgets, IndexThirtyTwoIsRefusedEverywhere) {
    // Index 31 is the last one accepted; it is filled so that the highest gadget holds something a
    // wrong write could alter.
    Kestrum.AddButtonGadget(31, 100, 50, 4, "Last", 1);
    const std::vector<std::function<void()>> calls = {
        [] { EXPECT_EQ(Kestrum.AddButtonGadget(32, 1, 2, 3, "x", 2), 0); },
        [] { EXPECT_EQ(Kestrum.AddTextGadget(32, 1, 2, 3, "x", 2), 0); },
        [] { Kestrum.SetGadgetText(32, "overrun"); },
        [] { Kestrum.SetGadgetMode(32, 0xFF); },
        [] { Kestrum.ClearGadget(32); },
        [] { EXPECT_EQ(Kestrum.DrawButton(32), 0); },
        [] { EXPECT_EQ(Kestrum.DrawTextGadget(32), 0); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        // Taken anew before each call, so a difference belongs to that call alone.
        const std::vector<u8> before = Bytes(Kestrum);
        calls[i]();
        EXPECT_TRUE(Bytes(Kestrum) == before) << "call " << i;
    }
}

TEST_F(Gadgets, ALongTextIsCutTo127Characters) {
    const std::string long_text(200, 'w');
    // Gadget 0 gets the long text when it is added, gadget 1 only later through SetGadgetText, so
    // both ways in are held to the same limit.
    Kestrum.AddButtonGadget(0, 120, 50, 4, long_text.c_str(), 1);
    Kestrum.AddTextGadget(1, 120, 90, 4, "short", 1);
    Kestrum.SetGadgetText(1, long_text.c_str());
    for (u32 i : {0u, 1u}) EXPECT_EQ(std::string(Kestrum.Gadgets[i].Text), long_text.substr(0, 127)) << i;
}

TEST_F(Gadgets, AGhostedButtonUnderThePointerIsDrawnPressedButNotReported) {
    Kestrum.AddButtonGadget(0, 120, 100, 4, "Back", KESTRUM_GADGET_GHOSTED);
    Kestrum.AddButtonGadget(1, 120, 160, 4, "Go", 1);
    PointAt(120, 110);
    EXPECT_EQ(Kestrum.DrawButton(0), 1);
    // -1 means that no gadget is hovered; the ghosted one does not count although the pointer is
    // on it.
    EXPECT_EQ(Kestrum.UpdateGadgets(), -1);
    // Away from the pointer a ghosted button still sits pressed; a live one does not.
    PointAt(10, 10);
    EXPECT_EQ(Kestrum.DrawButton(0), 1);
    EXPECT_EQ(Kestrum.DrawButton(1), 0);
    PointAt(120, 170);
    EXPECT_EQ(Kestrum.UpdateGadgets(), 1);
}

TEST_F(Gadgets, TheHighestHoveredIndexWinsAndEdgesAreOutside) {
    Kestrum.AddTextGadget(3, 120, 100, 6, "Under", 1);
    Kestrum.AddButtonGadget(7, 120, 100, 2, "Over", 1);
    PointAt(120, 110);
    EXPECT_EQ(Kestrum.UpdateGadgets(), 7);
    // The button spans 104..136 by 100..122; the pointer must lie strictly inside.
    PointAt(104, 110);
    // x 104 is the button's left edge and so outside it, but still within the text gadget below,
    // which therefore answers.
    EXPECT_EQ(Kestrum.UpdateGadgets(), 3);
    PointAt(130, 122);
    // y 122 is the button's bottom edge, and the text gadget does not reach this point either.
    EXPECT_EQ(Kestrum.UpdateGadgets(), -1);
}

namespace {

// A set-up function that records its calls and returns what the test asks.
struct SetupSpy {
    // Modes take plain functions without an object, so what the spy sees and returns has to be
    // static.
    static inline bool result = true;
    static inline std::vector<u8> arguments;
    static bool Setup(u8 argument) {
        arguments.push_back(argument);
        return result;
    }
    static inline u32 updates = 0;
    static void Update() { ++updates; }
};

}  // namespace

TEST_F(Gadgets, SetupOperationsClearInputAndGadgetsAndSwitchAsTheirModeSays) {
    // passes_argument tells whether the 7 given below reaches the set-up function or 0 does;
    // only_when_set_up tells whether the mode stays as it was when that function returns false.
    struct Case {
        s32 (KestrumClass::*setup)(u8);
        u8 mode;
        bool passes_argument;
        bool only_when_set_up;
    };
    const Case cases[] = {
        {&KestrumClass::SetupPlaying, 0, true, false},      {&KestrumClass::SetupPaused, 1, true, true},
        {&KestrumClass::SetupInGameMenu, 2, false, true},   {&KestrumClass::SetupChooseLevel, 3, false, false},
        {&KestrumClass::SetupTitleScreen, 4, false, false}, {&KestrumClass::SetupGameIntro, 6, false, false},
        {&KestrumClass::SetupHiScores, 7, false, false},    {&KestrumClass::SetupGameOver, 8, false, false},
    };
    for (u8 m = 0; m < KestrumClass::ModeCount; ++m) Kestrum.SetModeFunction(m, SetupSpy::Setup, SetupSpy::Update);
    for (const Case& c : cases) {
        for (bool result : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << (int)c.mode << " set up " << result);
            // No case switches to mode 5, so staying and switching can be told apart.
            Kestrum.CurrentMode = 5;
            // A gadget, a key and a mouse press are left over from the old mode; all of them must
            // be gone after the switch.
            Kestrum.AddButtonGadget(9, 10, 10, 2, "old", 1);
            ZephraOS::AddQueuedKey(ZEPKEY_A);
            ZephraOS::AddQueuedMouse(0, 5, 5);
            SetupSpy::result = result;
            SetupSpy::arguments.clear();
            // The operation returns 1 even when the set-up function returned false.
            EXPECT_EQ((Kestrum.*c.setup)(7), 1);
            EXPECT_EQ(SetupSpy::arguments, std::vector<u8>{(u8)(c.passes_argument ? 7 : 0)});
            // With a false result SetupPaused stays in mode 5, while SetupPlaying goes to mode 0
            // all the same.
            EXPECT_EQ(Kestrum.CurrentMode, !result && c.only_when_set_up ? 5 : c.mode);
            EXPECT_EQ(Kestrum.Gadgets[9].InUse, 0u);
            EXPECT_EQ(ZephraOS::GetQueuedKey().type, (u32)ZEP_EVENT_NONE);
            EXPECT_EQ(ZephraOS::GetQueuedMouse().type, (u32)ZEP_EVENT_NONE);
        }
    }
    // Modes past the table are ignored, by the table and by the frame.
    Kestrum.SetModeFunction(9, nullptr, nullptr);
    Kestrum.CurrentMode = 9;
    SetupSpy::updates = 0;
    Kestrum.Update();
    EXPECT_EQ(SetupSpy::updates, 0u);
    // Mode 8 is in the table, so one update here shows that the zero before came from the mode
    // number and not from a spy that never runs.
    Kestrum.CurrentMode = 8;
    Kestrum.Update();
    EXPECT_EQ(SetupSpy::updates, 1u);
}

namespace {

// The old screen is light, the new one dark; the mode asks for the fade on its first frame.
struct FadeMode {
    static inline u32 frame = 0;
    static void Update() {
        const ZepCol c = ZephraGFX::Colour(frame == 0 ? 230 : 20, frame == 0 ? 200 : 60, frame == 0 ? 120 : 90, 0);
        ZephraGFX::ClearChunky(0, c, 0);
        // Called after the clear, so the screen stored is the light one. The counter moves on
        // every frame, so the fade is asked for once.
        if (frame++ == 0) Kestrum.Accumulate();
    }
};

}  // namespace

TEST_F(Gadgets, AfterAccumulateTheNextNineFramesBlendTheStoredScreenFromTenToNinetyPercent) {
    Kestrum.SetKestrumChunky(KESTRUM_CHUNKY_POINTER, (u32)-1);
    Kestrum.SetModeFunction(KESTRUM_MODE_TITLE, nullptr, FadeMode::Update);
    Kestrum.FadeLevel = 0;
    FadeMode::frame = 0;
    // Draws the light screen and stores it; the blending starts with the next frame.
    Kestrum.Update();
    const u16 old_screen = Pixel(17, 23);
    EXPECT_EQ(ZephraGFX::ChunkyBitDepth(STORED), 16);
    // The reference blend of each percent, made the way the framework blends.
    constexpr u32 Reference = 98;
    // Same size and depth as the screen, so pixel (17, 23) is at 23 * 240 + 17 = 5537 in both.
    ASSERT_EQ(ZephraGFX::InitChunky(Reference, 240, 240, 16), 1);
    for (s16 percent = 10; percent <= 90; percent += 10) {
        Kestrum.Update();
        const u16 got = Pixel(17, 23);
        // Drawing goes to the reference until slot 0 is chosen again, which must happen before the
        // next Update draws the screen. The new colour is laid down first and the stored screen
        // blended over it.
        ZephraGFX::UseChunky(Reference);
        ZephraGFX::ClearChunky(Reference, ZephraGFX::Colour(20, 60, 90, 0), 0);
        ZephraGFX::Blit(STORED, 0, 0, ZEPBLIT_TRANSLUCENT | ZEPBLIT_OPAQUE, ZephraGFX::COLOUR_WHITE, percent);
        ZephraGFX::UseChunky(0);
        EXPECT_EQ(got, ((const u16*)ZephraGFX::ChunkyAddress(Reference))[23 * 240 + 17]) << percent;
        EXPECT_NE(got, old_screen) << percent;
    }
    // The tenth frame after the store shows the new screen unblended and the fade is over.
    Kestrum.Update();
    EXPECT_EQ(Pixel(17, 23), ZephraGFX::Colour(20, 60, 90, 0).Pixel());
    EXPECT_EQ(Kestrum.FadeLevel, 0u);
}

namespace {

// The position goes both into the pointer and into the queued press. The two frames also move a
// running fade on by two steps.
void Click(s16 x, s16 y) {
    ZephraOS::MouseX = x;
    ZephraOS::MouseY = y;
    ZephraOS::AddQueuedMouse(0, x, y);
    // One frame takes the press, the next the release.
    Kestrum.Update();
    Kestrum.Update();
}

}  // namespace

TEST_F(Gadgets, TheDefaultModeDrawsItsFrameFromTheToolsTilesAndAnswersItsTwoGadgets) {
    ZephraOS::MouseX = 60;
    ZephraOS::MouseY = 70;
    Kestrum.SetupHiScores(0);
    // The first frames fade in from the stored screen, black at first.
    for (u32 i = 0; i < 10; ++i) Kestrum.Update();
    EXPECT_EQ(Kestrum.FadeLevel, 0u);
    SaveFrame("shell-default-screen");
    // Holds for the exact picture: a change to the tiles, the text or the drawing changes the
    // digest.
    EXPECT_EQ(FrameDigest(), "0e3ac1007f0095339a778d15f7a9dd8f");

    // "Back" leads to the title, fading over the old screen.
    Click(120, 210);
    EXPECT_EQ(Kestrum.CurrentMode, KESTRUM_MODE_TITLE);
    // Not yet zero: the fade that the click began is still running after its two frames.
    EXPECT_EQ(Kestrum.FadeLevel, 90u);
    // The text gadget ghosts "Back", which then no longer answers.
    Click(120, 130);
    EXPECT_EQ(Kestrum.Gadgets[0].Mode, KESTRUM_GADGET_GHOSTED);
    EXPECT_STREQ(Kestrum.Gadgets[1].Text, "Ghosted Button");
    // Lets the fade end before the frame is saved.
    for (u32 i = 0; i < 10; ++i) Kestrum.Update();
    SaveFrame("shell-default-screen-ghosted");
    Kestrum.SetupHiScores(0);
    // Has to follow the set-up, which clears the gadgets and would undo the ghosting. The click
    // that led to the title before now leaves the mode alone.
    Kestrum.SetGadgetMode(0, KESTRUM_GADGET_GHOSTED);
    Click(120, 210);
    EXPECT_EQ(Kestrum.CurrentMode, KESTRUM_MODE_HISCORES);
}
