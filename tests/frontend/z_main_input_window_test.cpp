#include "gui/z_main_input_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/z_main_text_view.h"
#include "tests/support/frontend-fixture.h"

namespace {

using namespace FrontEndFixture;

// Takes what its child windows pass up; paints no background of its own.
class Owner : public GUI_WINDOW {
public:
    std::vector<GuiFixture::Event> Events;
    void RedrawWindow(GFX_VIEW*) override {}
    u32 AccessCommand(u16 command, u16 event, u32) override {
        Events.push_back({command, event});
        return 1;
    }
};

// Keys of the layout by the framework key they sit on.
u16 KeyCommand(u32 key) {
    for (u32 i = 0; i < Z_MAIN_INPUT_KEYS; i++)
        if (Z_MAIN_INPUT_WINDOW_KEYCODES[i].Key == key) return (u16)(Z_MAIN_INPUT_CHARACTER + i);
    ADD_FAILURE() << "no key " << key;
    return 0;
}
constexpr u32 KEY_Y = ZEPKEY_A + 24, KEY_Z = ZEPKEY_A + 25, KEY_SPACE = ZEPKEY_SPACE;
constexpr u32 SHIFT = 1u << 30, ALT = 1u << 29;

// An entry of the fixture font (each letter 5 pixels with its spacing) in a window 200 wide.
class InputWindow : public FrontEndElementTest {
protected:
    Owner* owner = nullptr;
    Z_MAIN_INPUT_WINDOW* input = nullptr;

    void SetUp() override {
        FrontEndElementTest::SetUp();
        owner = new Owner();
        owner->Construct(SYS_RECT::Of(0, 0, 1024, 768), 0);
        desktop->AddWindow(owner);
        input = Make(23, 200);
    }
    Z_MAIN_INPUT_WINDOW* Make(u16 size, s32 width) {
        auto* window = new Z_MAIN_INPUT_WINDOW();
        window->Construct(SYS_RECT::Of(100, 100, width, 20), 0, size, 70, desktop->GetRemap(0), desktop->GetRemap(4));
        owner->AddWindow(window);
        return window;
    }
    void Type(u32 key, u32 modifiers = 0) { input->AccessCommand(KeyCommand(key), GUI_EVENT_ACCESS_KEY, modifiers); }
    void Edit(u16 command) { EXPECT_EQ(input->AccessCommand(command, GUI_EVENT_ACCESS_KEY, 0), 1u); }
    std::string Text() const { return input->GetInputString(); }
};

TEST_F(InputWindow, Editing) {
    const u32 A = ZEPKEY_A, B = ZEPKEY_A + 1, C = ZEPKEY_A + 2;
    const struct {
        const char* Name;
        std::vector<std::pair<u32, u16>> Steps;  // a key to type, or 0 and an edit command
        const char* Text;
        u16 Cursor;
    } cases[] = {
        {"typed", {{A, 0}, {B, 0}, {C, 0}}, "abc", 3},
        {"inserted in the middle", {{A, 0}, {C, 0}, {0, Z_MAIN_INPUT_LEFT}, {B, 0}}, "abc", 2},
        {"backspace at the start", {{A, 0}, {0, Z_MAIN_INPUT_HOME}, {0, Z_MAIN_INPUT_BACK}}, "a", 0},
        {"backspace", {{A, 0}, {B, 0}, {0, Z_MAIN_INPUT_BACK}}, "a", 1},
        {"delete at the end", {{A, 0}, {B, 0}, {0, Z_MAIN_INPUT_DELETE}}, "ab", 2},
        {"home then delete", {{A, 0}, {B, 0}, {0, Z_MAIN_INPUT_HOME}, {0, Z_MAIN_INPUT_DELETE}}, "b", 0},
        {"end", {{A, 0}, {B, 0}, {0, Z_MAIN_INPUT_HOME}, {0, Z_MAIN_INPUT_END}}, "ab", 2},
        {"right stops at the end", {{A, 0}, {0, Z_MAIN_INPUT_RIGHT}, {0, Z_MAIN_INPUT_RIGHT}}, "a", 1},
        {"insert and escape change nothing", {{A, 0}, {0, Z_MAIN_INPUT_INSERT}}, "a", 1},
        {"Y and Z trade places", {{KEY_Y, 0}, {KEY_Z, 0}, {KEY_SPACE, 0}}, "zy ", 3},
    };
    for (const auto& c : cases) {
        input->SetInputString(nullptr);
        for (const auto& [key, command] : c.Steps)
            if (key)
                Type(key);
            else
                Edit(command);
        EXPECT_EQ(Text(), c.Text) << c.Name;
        EXPECT_EQ(input->GetCursor(), c.Cursor) << c.Name;
        EXPECT_EQ(input->GetView()->GetCursor(), c.Cursor) << c.Name;
        EXPECT_STREQ(input->GetView()->GetText(), c.Text) << c.Name;
    }
}

TEST_F(InputWindow, SizeLimitsTheText) {
    // Size 23: 22 characters; the cursor stays on the last one, and at the very end (after
    // END) a 23rd changes nothing.
    for (int i = 0; i < 22; i++) Type(ZEPKEY_A);
    EXPECT_EQ(Text(), std::string(22, 'a'));
    EXPECT_EQ(input->GetCursor(), 21);
    Edit(Z_MAIN_INPUT_END);
    Type(ZEPKEY_A + 1);
    EXPECT_EQ(Text(), std::string(22, 'a'));
}

TEST_F(InputWindow, WidthLimitsTheText) {
    // Six letters fill 30 pixels, all that a box 34 wide leaves inside its edges; a seventh
    // is not taken, but the cursor moves on.
    Z_MAIN_INPUT_WINDOW* narrow = Make(40, 30 + 2 * Z_MAIN_BOX_INSET);
    input = narrow;
    for (int i = 0; i < 6; i++) Type(ZEPKEY_A);
    EXPECT_EQ(Text(), "aaaaaa");
    Edit(Z_MAIN_INPUT_HOME);
    Type(ZEPKEY_A + 1);
    EXPECT_EQ(Text(), "aaaaaa");
    EXPECT_EQ(input->GetCursor(), 1);
    // A character the font has no glyph for is left out and the cursor stays.
    input->AddNewChar(0xDF);
    EXPECT_EQ(Text(), "aaaaaa");
    EXPECT_EQ(input->GetCursor(), 1);
}

TEST_F(InputWindow, ShiftAndAltByBitOrHeldKey) {
    GFX_BOB sharp;
    std::vector<u8> ink(16, GLYPH);
    sharp.Construct(4, 4, ink.data());
    font.AddCharBob(0xDF, &sharp);
    sharp.Destruct();
    Type(KEY_Y, SHIFT);
    Type(ZEPKEY_MINUS);
    Type(ZEPKEY_MINUS, ALT);
    Type(ZEPKEY_MINUS, SHIFT | ALT);
    EXPECT_EQ(Text(), "Z\xDF\\?");
    // Held shift and alt keys are looked at and stay down.
    ZephraOS::KeyPressDown(ZEPKEY_LSHIFT);
    Type(ZEPKEY_0 + 1);
    ZephraOS::KeyPressUp(ZEPKEY_LSHIFT);
    ZephraOS::KeyPressDown(113);
    Type(ZEPKEY_MINUS);
    EXPECT_TRUE(ZephraOS::KeyState(113, false));
    ZephraOS::KeyPressUp(113);
    Type(ZEPKEY_A);
    EXPECT_EQ(Text(), "Z\xDF\\?!\\a");
}

TEST_F(InputWindow, KeysThroughTheInputPass) {
    // A character comes when its key goes down; Enter when it is let go.
    ZephraOS::KeyPressDown(ZEPKEY_A + 7);
    Pass();
    EXPECT_EQ(Text(), "h");
    // The text darkened over the window, two pixels in from its edge, the cursor box after it.
    EXPECT_EQ(Pixel(150, 101), Table(0, FILL));
    EXPECT_EQ(Pixel(101, 107), Table(0, FILL));
    EXPECT_EQ(Pixel(102, 107), Colour(0, 4));
    EXPECT_EQ(Pixel(107, 119), Table(4, Table(0, FILL)));
    EXPECT_EQ(Pixel(110, 119), Table(0, FILL));
    ZephraOS::KeyPressUp(ZEPKEY_A + 7);
    Pass();
    ZephraOS::KeyPressDown(ZEPKEY_RETURN);
    Pass();
    EXPECT_TRUE(owner->Events.empty());
    ZephraOS::KeyPressUp(ZEPKEY_RETURN);
    Pass();
    EXPECT_EQ(owner->Events, (std::vector<GuiFixture::Event>{{70, GUI_EVENT_ACCESS_KEY}}));
    EXPECT_EQ(Text(), "h");
    Edit(Z_MAIN_INPUT_ESCAPE);
    EXPECT_EQ(owner->Events.back(), (GuiFixture::Event{70, GUI_EVENT_ACCESS_KEY}));
    EXPECT_EQ(Text(), "h");
}

TEST_F(InputWindow, TypingGoesOnAfterAGivenText) {
    input->SetInputString("ab");
    EXPECT_EQ(input->GetCursor(), 2);
    EXPECT_EQ(input->GetView()->GetCursor(), 2);
    Type(ZEPKEY_A + 2);
    EXPECT_EQ(Text(), "abc");
    Edit(Z_MAIN_INPUT_BACK);
    Edit(Z_MAIN_INPUT_BACK);
    EXPECT_EQ(Text(), "a");
}

TEST_F(InputWindow, EditKeysAtEveryPosition) {
    // "abc" with the cursor before character p (3: at the end).
    const struct {
        u16 Command;
        const char* Text[4];
        u16 Cursor[4];
    } cases[] = {
        {Z_MAIN_INPUT_BACK, {"abc", "bc", "ac", "ab"}, {0, 0, 1, 2}},
        {Z_MAIN_INPUT_DELETE, {"bc", "ac", "ab", "abc"}, {0, 1, 2, 3}},
        {Z_MAIN_INPUT_HOME, {"abc", "abc", "abc", "abc"}, {0, 0, 0, 0}},
        {Z_MAIN_INPUT_END, {"abc", "abc", "abc", "abc"}, {3, 3, 3, 3}},
        {Z_MAIN_INPUT_LEFT, {"abc", "abc", "abc", "abc"}, {0, 0, 1, 2}},
        {Z_MAIN_INPUT_RIGHT, {"abc", "abc", "abc", "abc"}, {1, 2, 3, 3}},
    };
    for (const auto& c : cases)
        for (u16 p = 0; p <= 3; p++) {
            input->SetInputString("abc");
            for (u16 left = p; left < 3; left++) Edit(Z_MAIN_INPUT_LEFT);
            ASSERT_EQ(input->GetCursor(), p);
            Edit(c.Command);
            EXPECT_EQ(Text(), c.Text[p]) << c.Command << " at " << p;
            EXPECT_EQ(input->GetCursor(), c.Cursor[p]) << c.Command << " at " << p;
            EXPECT_EQ(input->GetView()->GetCursor(), c.Cursor[p]) << c.Command << " at " << p;
            EXPECT_STREQ(input->GetView()->GetText(), c.Text[p]);
        }
}

TEST_F(InputWindow, KeysTypedFasterThanTheFramesComeInOrder) {
    // b, a and Enter, each pressed before the key before it is let go, all between two frames.
    os.PushKey(ZEPKEY_A + 1, true);
    os.PushKey(ZEPKEY_A, true);
    os.PushKey(ZEPKEY_A + 1, false);
    os.PushKey(ZEPKEY_RETURN, true);
    os.PushKey(ZEPKEY_A, false);
    os.PushKey(ZEPKEY_RETURN, false);
    for (int frame = 0; frame < 8; frame++) {
        while (ZephraOS::OSUpdate()) {
        }
        Pass();
        ZephraOS::NextInputFrame();
    }
    EXPECT_EQ(Text(), "ba");
    EXPECT_EQ(owner->Events, (std::vector<GuiFixture::Event>{{70, GUI_EVENT_ACCESS_KEY}}));
    EXPECT_EQ(os.Pending(), 0u);
}

TEST_F(InputWindow, SetInputString) {
    input->SetInputString("a longer text than twenty-three");
    EXPECT_EQ(Text(), "a longer text than twenty-three");
    EXPECT_EQ(input->GetSize(), 32);
    EXPECT_EQ(input->GetCursor(), 31);
    input->SetInputString(nullptr);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(input->GetSize(), 32);
    EXPECT_EQ(input->GetCursor(), 0);
    // Without a buffer nothing is written.
    Z_MAIN_INPUT_WINDOW* none = Make(0, 100);
    EXPECT_EQ(none->GetInputString(), nullptr);
    none->SetInputString(nullptr);
    none->AddNewChar('a');
    EXPECT_EQ(none->GetInputString(), nullptr);
}

}  // namespace
