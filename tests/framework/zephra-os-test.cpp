/*
 * Drives the input, clock and thread code of ZephraOS from two sources: a headless platform whose
 * clock and message queue the tests set by hand, and the SDL layer fed with events pushed into
 * SDL's own queue. Key and mouse messages change the held state that KeyState and MouseState read,
 * and leave press and release events for GetQueuedKey and GetQueuedMouse. That state is global, so
 * the Input fixture resets it around each of its tests. The frame tests alternate Drain with
 * NextInputFrame, because some messages are held back until a new frame begins.
 */
#include "framework/zephra-os.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "framework/platform-headless.h"
#include "framework/platform-os.h"
#include "framework/zephra-app.h"
#include "framework/zephra-gfx.h"
#include "tests/support/scoped-platform.h"

namespace {

class Input : public testing::Test {
protected:
    ScopedHeadlessOS platform;
    // Refers into platform, so it has to be declared after it.
    HeadlessOS& os = platform.os;

    void SetUp() override {
        // Runs once the headless platform exists, and again in TearDown before that platform goes
        // away.
        ZephraOS::ResetState();
        // OSUpdate takes nothing while this flag is 0, and the close request in
        // OneMessagePerUpdate leaves it at 0; without this line later tests would drain no
        // messages.
        ZephraApp::AppContinue = 1;
        // Mouse positions are scaled by the render and window sizes, which the pointer test
        // changes.
        ZephraGFX::ResetDefaults();
    }
    void TearDown() override { ZephraOS::ResetState(); }
    // Goes straight to WindowProc, past the platform's queue and the frame rules of OSUpdate. That
    // is why several presses can be sent here without a NextInputFrame between them.
    void Send(const ZepOSMessage& m) { ZephraOS::WindowProc(m); }
    // The code is a key index, not a scancode: the headless platform translates indexes below 126
    // to themselves.
    void Key(u32 key, bool down) {
        ZepOSMessage m{};
        m.kind = down ? ZepOSMessage::KEY_DOWN : ZepOSMessage::KEY_UP;
        m.code = key;
        Send(m);
    }
};

}  // namespace

// The SDL layer's key table in use for the lifetime of the object.
struct ScopedSdlKeys {
    OSEnvironment sdl;
    OSGeneric* saved;
    // The old pointer is saved before it is replaced. The destructor body puts it back before the
    // member sdl is destroyed, so OS does not point at a dead object afterwards.
    ScopedSdlKeys() : saved(ZephraOS::OS) { ZephraOS::OS = &sdl; }
    ~ScopedSdlKeys() { ZephraOS::OS = saved; }
};

// Indexes are written as numbers, so a shifted table fails even if the ZEPKEY names moved with it.
// The last two cases have no key and must give 127. NoKeyCode needs its own case because unbound
// table entries hold that same value, and a plain search would stop at the first of them.
TEST(KeyTranslation, ScancodesGiveTheirKeyIndex) {
    ScopedSdlKeys keys;
    struct Case {
        u32 scancode;
        u32 key;
    } cases[] = {
        {SDL_SCANCODE_LEFT, 19},       {SDL_SCANCODE_UP, 20},        {SDL_SCANCODE_SPACE, 14},
        {SDL_SCANCODE_F1, 82},         {SDL_SCANCODE_F6, 87},        {SDL_SCANCODE_F11, 92},
        {SDL_SCANCODE_F12, 93},        {SDL_SCANCODE_HOME, 18},      {SDL_SCANCODE_END, 17},
        {SDL_SCANCODE_INSERT, 24},     {SDL_SCANCODE_LSHIFT, 108},   {SDL_SCANCODE_RSHIFT, 109},
        {SDL_SCANCODE_LCTRL, 110},     {SDL_SCANCODE_RALT, 113},     {SDL_SCANCODE_0, 27},
        {SDL_SCANCODE_1, 28},          {SDL_SCANCODE_9, 36},         {SDL_SCANCODE_A, 37},
        {SDL_SCANCODE_Z, 62},          {SDL_SCANCODE_KP_0, 66},      {SDL_SCANCODE_KP_9, 75},
        {SDL_SCANCODE_KP_PLUS, 77},    {SDL_SCANCODE_KP_MINUS, 79},  {SDL_SCANCODE_KP_ENTER, 78},
        {SDL_SCANCODE_MINUS, 114},     {SDL_SCANCODE_EQUALS, 115},   {SDL_SCANCODE_BACKSPACE, 4},
        {SDL_SCANCODE_RETURN, 7},      {SDL_SCANCODE_ESCAPE, 13},    {SDL_SCANCODE_F24, 105},
        {SDL_SCANCODE_BACKSLASH, 125}, {SDL_SCANCODE_NONUSHASH, 124}, {SDL_SCANCODE_AUDIOPLAY, 127},
        {OSGeneric::NoKeyCode, 127},
    };
    for (const Case& c : cases) EXPECT_EQ(ZephraOS::KeyTranslate(c.scancode), c.key) << c.scancode;
}

// Walks the table the other way, from index to scancode, and checks that KeyTranslate is its
// inverse.
TEST(KeyTranslation, EveryBoundKeyIsItsOwn) {
    ScopedSdlKeys keys;
    std::set<u32> seen;
    u32 bound = 0;
    for (u32 i = 0; i < ZEPKEY_COUNT; ++i) {
        u32 code = keys.sdl.OSKeyTranslate()[i];
        if (code == OSGeneric::NoKeyCode) continue;
        ++bound;
        // KeyTranslate gives one index for a code, so with a scancode bound twice one of the two
        // keys could not be reached.
        EXPECT_TRUE(seen.insert(code).second) << "scancode bound twice at index " << i;
        EXPECT_EQ(ZephraOS::KeyTranslate(code), i);
    }
    // The loop skips unbound entries silently; the total of 120 is what catches a binding that got
    // lost.
    EXPECT_EQ(bound, 126u - 6u);  // buttons 0, 1, 3 and the generic SHIFT, CONTROL, ALT
}

// 125 is the last index that maps to itself. 126 is the first out of range, and codes far beyond
// it must give the unknown key as well.
TEST(KeyTranslation, ThePortablePlatformSpeaksKeyIndexes) {
    ScopedHeadlessOS platform;
    for (u32 key : {0u, 19u, 93u, 125u}) EXPECT_EQ(ZephraOS::KeyTranslate(key), key);
    for (u32 code : {126u, 127u, 128u, 100000u, OSGeneric::NoKeyCode})
        EXPECT_EQ(ZephraOS::KeyTranslate(code), (u32)ZEPKEY_UNKNOWN) << code;
}

TEST_F(Input, HeldKeyQueuesPressAndReleaseWithHoldTime) {
    os.Now = 10;
    Key(ZEPKEY_LEFT, true);
    // The second argument false only looks; true would also clear the held state.
    EXPECT_TRUE(ZephraOS::KeyState(ZEPKEY_LEFT, false));
    os.Advance(300);
    Key(ZEPKEY_LEFT, false);
    EXPECT_FALSE(ZephraOS::KeyState(ZEPKEY_LEFT, false));
    ZepEvent press = ZephraOS::GetQueuedKey();
    ZepEvent release = ZephraOS::GetQueuedKey();
    EXPECT_EQ(press.type, ZEP_EVENT_PRESS);
    EXPECT_EQ(press.value, 19);
    EXPECT_EQ(press.time, 0);
    EXPECT_EQ(release.type, ZEP_EVENT_RELEASE);
    EXPECT_EQ(release.value, 19);
    // Down at 10 and up at 310, so the release carries 300, while the press carries 0.
    EXPECT_EQ(release.time, 300);
    // An empty queue answers with an event of type NONE.
    EXPECT_EQ(ZephraOS::GetQueuedKey().type, ZEP_EVENT_NONE);
}

// The held state is stored as the time of the press, so a press at time 0 must still differ from a
// key that is up.
TEST_F(Input, KeyDownAtClockZeroReadsAsDown) {
    Key(ZEPKEY_SPACE, true);
    EXPECT_TRUE(ZephraOS::KeyState(ZEPKEY_SPACE, false));
}

TEST_F(Input, ConsumedKeyQueuesNoRelease) {
    Key(ZEPKEY_F12, true);
    // The first read takes the press and clears the held state. The KEY_UP that follows finds no
    // held key, so only the press is in the queue.
    EXPECT_TRUE(ZephraOS::KeyState(ZEPKEY_F12, true));
    EXPECT_FALSE(ZephraOS::KeyState(ZEPKEY_F12, true));
    Key(ZEPKEY_F12, false);
    EXPECT_EQ(ZephraOS::GetQueuedKey().type, ZEP_EVENT_PRESS);
    EXPECT_EQ(ZephraOS::GetQueuedKey().type, ZEP_EVENT_NONE);
}

TEST_F(Input, AutoRepeatQueuesPressesAndKeepsTheFirstTime) {
    os.Now = 10;
    Key(ZEPKEY_A, true);
    os.Now = 50;
    Key(ZEPKEY_A, true);
    // The repeat at 50 queues a second press but leaves the stored time at 10, so the release at
    // 110 reports 100 and not 60.
    EXPECT_EQ(ZephraOS::keystate[ZEPKEY_A], 10u);
    os.Now = 110;
    Key(ZEPKEY_A, false);
    EXPECT_EQ(ZephraOS::GetQueuedKey().type, ZEP_EVENT_PRESS);
    EXPECT_EQ(ZephraOS::GetQueuedKey().type, ZEP_EVENT_PRESS);
    EXPECT_EQ(ZephraOS::GetQueuedKey().time, 100);
}

TEST_F(Input, FullQueueKeepsTheFirstFifty) {
    // 60 calls offer 120 events. The queue takes the first 50 and drops the newer ones instead of
    // overwriting the old.
    for (int i = 0; i < 60; ++i) ZephraOS::AddQueuedKey((u32)i);  // press and release each
    int n = 0;
    ZepEvent e;
    while ((e = ZephraOS::GetQueuedKey()).type != ZEP_EVENT_NONE) {
        // Two neighbouring events belong to each key: events 0 and 1 to key 0, events 48 and 49 to
        // key 24.
        EXPECT_EQ(e.value, n / 2);
        ++n;
    }
    EXPECT_EQ(n, 50);
}

TEST_F(Input, SyntheticMouseClick) {
    ZephraOS::AddQueuedMouse(0, 10, 20);
    ZepEvent press = ZephraOS::GetQueuedMouse();
    ZepEvent release = ZephraOS::GetQueuedMouse();
    EXPECT_EQ(press.type, ZEP_EVENT_PRESS);
    EXPECT_EQ(press.x, 10);
    EXPECT_EQ(press.y, 20);
    EXPECT_EQ(release.type, ZEP_EVENT_RELEASE);
    // The clock has not moved, yet the made-up release carries a hold time of 1.
    EXPECT_EQ(release.time, 1);
}

TEST_F(Input, MouseButtonsAndPosition) {
    ZepOSMessage move{};
    move.kind = ZepOSMessage::MOUSE_MOVE;
    move.x = 100;
    move.y = 50;
    Send(move);
    ZepOSMessage down{};
    down.kind = ZepOSMessage::MOUSE_DOWN;
    down.button = 2;
    // This message has x and y of 0; the events must take their position from the last move, which
    // is why the release is expected at 100, 50.
    Send(down);
    EXPECT_TRUE(ZephraOS::MouseState(2, false));
    // Button 2 reads as 3 here, one more than its index in the message.
    EXPECT_EQ(ZephraOS::MouseButtons(), 3);
    os.Advance(70);
    ZepOSMessage up = down;
    up.kind = ZepOSMessage::MOUSE_UP;
    Send(up);
    EXPECT_FALSE(ZephraOS::MouseState(2, false));
    ZephraOS::GetQueuedMouse();
    ZepEvent release = ZephraOS::GetQueuedMouse();
    EXPECT_EQ(release.time, 70);
    EXPECT_EQ(release.x, 100);
    EXPECT_EQ(release.y, 50);
}

TEST_F(Input, PointerScaledToTheRenderSizeAndClamped) {
    ZephraGFX::RenderWidth = 400;
    ZephraGFX::WindowWidth = 800;
    ZephraGFX::RenderHeight = ZephraGFX::WindowHeight = 300;
    // 799 * 400 / 800 is 399.5, cut to 399. Below, 2000 scales to 1000 and is clamped to the last
    // column, 399; the height has no scaling, so 400 is clamped to 299.
    ZephraOS::UpdateMouse(799, 10, 0, false);
    EXPECT_EQ(ZephraOS::MouseX, 399);
    ZephraOS::UpdateMouse(2000, 400, 0, false);
    EXPECT_EQ(ZephraOS::MouseX, 399);
    EXPECT_EQ(ZephraOS::MouseY, 299);
    ZephraOS::UpdateMouse(-5, -5, 0, false);
    EXPECT_EQ(ZephraOS::MouseX, 0);
    EXPECT_EQ(ZephraOS::MouseY, 0);
}

TEST_F(Input, LineEditorOverTheTextQueue) {
    char buf[8] = "";
    ZephraOS::AddTextKey('a');
    EXPECT_TRUE(ZephraOS::TextInput(buf, 5));
    // Character 8 erases the b, and 13 ends the line, which TextInput reports by returning false.
    // The text stays in buf, and the next call goes on from it.
    for (u8 c : {(u8)'b', (u8)8, (u8)'c', (u8)13}) ZephraOS::AddTextKey(c);
    EXPECT_FALSE(ZephraOS::TextInput(buf, 5));
    EXPECT_STREQ(buf, "ac");
    // 127 and 7 are control characters and are skipped, 0xE9 is kept as Latin-1, and g is dropped
    // because the limit of 5 characters is reached. The limit leaves out the terminator, so buf
    // needs at least 6 bytes.
    for (u8 c : {(u8)'d', (u8)127, (u8)0xE9, (u8)'f', (u8)'g', (u8)7}) ZephraOS::AddTextKey(c);
    EXPECT_TRUE(ZephraOS::TextInput(buf, 5));
    // The literal is split because \xE9f would be read as one longer hex escape.
    EXPECT_STREQ(buf, "acd\xE9"
                      "f");
}

TEST_F(Input, EditingKeysAlsoTypeTheirControlCharacter) {
    Key(ZEPKEY_BACK, true);
    Key(ZEPKEY_RETURN, true);
    Key(ZEPKEY_ENTER, true);
    Key(ZEPKEY_DELETE, true);  // an editing key, no character
    Key(ZEPKEY_A, true);
    EXPECT_EQ(ZephraOS::GetTextKey(), 8);
    EXPECT_EQ(ZephraOS::GetTextKey(), 13);
    EXPECT_EQ(ZephraOS::GetTextKey(), 13);
    EXPECT_EQ(ZephraOS::GetTextKey(), 0);  // letters come as typed text only
    EXPECT_TRUE(ZephraOS::KeyState(ZEPKEY_A, false));
    EXPECT_TRUE(ZephraOS::KeyState(ZEPKEY_DELETE, false));
}

TEST_F(Input, OneMessagePerUpdate) {
    // The whole string is one message, so the first update takes both letters and the key stays
    // waiting.
    os.PushText("hi");
    os.PushKey(ZEPKEY_SPACE, true);
    EXPECT_TRUE(ZephraOS::OSUpdate());
    EXPECT_EQ(ZephraOS::PeekTextKey(), 'h');
    EXPECT_FALSE(ZephraOS::KeyState(ZEPKEY_SPACE, false));
    EXPECT_TRUE(ZephraOS::OSUpdate());
    EXPECT_TRUE(ZephraOS::KeyState(ZEPKEY_SPACE, false));
    EXPECT_FALSE(ZephraOS::OSUpdate());
    os.PushClose();
    // A close request counts as a message taken, even though it clears the run flag.
    EXPECT_TRUE(ZephraOS::OSUpdate());
    EXPECT_EQ(ZephraApp::AppContinue, 0);
    os.PushText("x");
    EXPECT_FALSE(ZephraOS::OSUpdate());  // nothing is taken once the run flag is clear
}

// Everything the platform has before the next frame, as the main loop takes it.
static u32 Drain() {
    // OSUpdate returns false when the queue is empty and also when the next message must wait for
    // a new frame. The count tells callers how far the frame got.
    u32 taken = 0;
    while (ZephraOS::OSUpdate()) taken++;
    return taken;
}

TEST_F(Input, APressAndReleaseBetweenTwoFramesAreSeenInTwo) {
    // A tap of a key and a fast click, the pointer gone on before the frame.
    os.PushKey(ZEPKEY_A, true);
    os.PushKey(ZEPKEY_A, false);
    os.PushMouseMove(10, 20);
    os.PushMouseButton(0, true);
    os.PushMouseButton(0, false);
    os.PushMouseMove(100, 120);
    // Only the press of A is taken; its release would hide it from this frame.
    EXPECT_EQ(Drain(), 1u);
    EXPECT_TRUE(ZephraOS::KeyState(ZEPKEY_A, false));
    ZephraOS::NextInputFrame();
    // The release of A, the first move and the button press. The button's release has to wait in
    // turn.
    EXPECT_EQ(Drain(), 3u);
    EXPECT_FALSE(ZephraOS::KeyState(ZEPKEY_A, false));
    EXPECT_TRUE(ZephraOS::MouseState(0, false));
    ZephraOS::NextInputFrame();
    // The release alone. The move to 100 is kept for the next frame, so the code that sees the
    // button let go still finds the pointer at 10.
    EXPECT_EQ(Drain(), 1u);
    EXPECT_FALSE(ZephraOS::MouseState(0, false));
    EXPECT_EQ(ZephraOS::MouseX, 10);  // let go where it was pressed
    ZephraOS::NextInputFrame();
    EXPECT_EQ(Drain(), 1u);
    EXPECT_EQ(ZephraOS::MouseX, 100);
    EXPECT_EQ(os.Pending(), 0u);
    const struct {
        u32 type;
        s32 value;
        s16 x;
    } keys[] = {{ZEP_EVENT_PRESS, ZEPKEY_A, 0}, {ZEP_EVENT_RELEASE, ZEPKEY_A, 0}},
      clicks[] = {{ZEP_EVENT_PRESS, 0, 10}, {ZEP_EVENT_RELEASE, 0, 10}};
    for (const auto& k : keys) {
        const ZepEvent e = ZephraOS::GetQueuedKey();
        EXPECT_EQ(e.type, k.type);
        EXPECT_EQ(e.value, k.value);
    }
    for (const auto& c : clicks) {
        const ZepEvent e = ZephraOS::GetQueuedMouse();
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.x, c.x);
    }
}

TEST_F(Input, OnePressAFrameInTheOrderTyped) {
    // B before A, though A's key index is the lower; the repeats of a held key that a frame
    // cannot take are dropped, so none is left over after the key is let go.
    os.PushKey(ZEPKEY_A + 1, true);
    os.PushKey(ZEPKEY_A + 1, true);
    os.PushKey(ZEPKEY_A, true);
    os.PushKey(ZEPKEY_A, true);
    os.PushKey(ZEPKEY_A + 1, false);
    os.PushKey(ZEPKEY_A, false);
    std::vector<std::pair<u32, s32>> seen;
    // Five frames are more than enough here; Pending below confirms that nothing is left.
    for (int frame = 0; frame < 5; frame++) {
        Drain();
        ZephraOS::NextInputFrame();
    }
    // Ends at ZEP_EVENT_NONE, so it relies on that type being zero.
    for (ZepEvent e = ZephraOS::GetQueuedKey(); e.type; e = ZephraOS::GetQueuedKey()) seen.push_back({e.type, e.value});
    // Each key was sent down twice but shows one press, unlike in the auto-repeat test, which
    // bypasses OSUpdate.
    EXPECT_EQ(seen, (std::vector<std::pair<u32, s32>>{{ZEP_EVENT_PRESS, ZEPKEY_A + 1},
                                                      {ZEP_EVENT_PRESS, ZEPKEY_A},
                                                      {ZEP_EVENT_RELEASE, ZEPKEY_A + 1},
                                                      {ZEP_EVENT_RELEASE, ZEPKEY_A}}));
    EXPECT_EQ(os.Pending(), 0u);
}

TEST_F(Input, APressIsSeenWithTheKeysAsTheyWereWhenItCame) {
    // A capital as typing tools send it: Shift comes up right after its letter went down, and
    // the letter's frame must still find it down; a click after the press waits as well.
    os.PushKey(ZEPKEY_LSHIFT, true);
    os.PushKey(ZEPKEY_A, true);
    os.PushKey(ZEPKEY_LSHIFT, false);
    os.PushMouseButton(0, true);
    os.PushKey(ZEPKEY_A, false);
    const struct {
        bool shift, a, button;
    } frames[] = {{true, false, false}, {true, true, false}, {false, true, true}, {false, false, true}};
    // Frame 1 takes Shift down, frame 2 A down, frame 3 Shift up and the button down, frame 4 A
    // up. The state is read before NextInputFrame lets the next message through.
    for (const auto& f : frames) {
        Drain();
        EXPECT_EQ(ZephraOS::KeyState(ZEPKEY_LSHIFT, false), f.shift);
        EXPECT_EQ(ZephraOS::KeyState(ZEPKEY_A, false), f.a);
        EXPECT_EQ(ZephraOS::MouseState(0, false), f.button);
        ZephraOS::NextInputFrame();
    }
    EXPECT_EQ(os.Pending(), 0u);
}

TEST_F(Input, ClockAndPause) {
    os.Now = 5000;
    // Time counts from here: the platform clock of 5000 becomes 0.
    ZephraOS::ThreadRegister(0);
    EXPECT_EQ(ZephraOS::Time(), 0u);
    os.Advance(2500);
    EXPECT_EQ(ZephraOS::SecTime(), 2u);
    // A pause of 300000 or of 0 leaves the clock alone. 299999 is the longest one tested that is
    // accepted: 2500 + 299999 = 302499.
    ZephraOS::Pause(300000);
    EXPECT_EQ(ZephraOS::Time(), 2500u);
    ZephraOS::Pause(299999);
    EXPECT_EQ(ZephraOS::Time(), 302499u);
    ZephraOS::Pause(0);
    EXPECT_EQ(ZephraOS::Time(), 302499u);
    ZephraOS::ThreadRelease(0);
}

TEST_F(Input, NoThreadCanStart) {
    auto body = [] {};
    for (u16 id : {0, 1, 4, 5}) EXPECT_FALSE(ZephraOS::ThreadStart(id, body, "worker"));
    EXPECT_EQ(ZephraOS::Thread[1].Used, 0u);
    // Ending a thread that was not started must leave its slot stopped.
    ZephraOS::ThreadEnd(3);
    EXPECT_EQ(ZephraOS::Thread[3].Running, 0u);
    EXPECT_EQ(ZephraOS::OS->LockDepth, 0u);
}

// The SDL layer itself, on SDL's dummy video driver.
class SdlPump : public testing::Test {
protected:
    // Read directly through NextMessage and not installed in ZephraOS::OS, so the messages arrive
    // untranslated.
    OSEnvironment env;
    void SetUp() override {
        ASSERT_TRUE(env.OpenSystem()) << SDL_GetError();
        // Opening can queue events of its own, which would come out ahead of the pushed ones.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // GoogleTest runs this even when the assertion in SetUp fails, so CloseSystem also follows a
    // failed OpenSystem.
    void TearDown() override { env.CloseSystem(); }
    static void PushText(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event is zeroed and the last byte is not copied to, so the text stays terminated
        // even when cut.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }
    static void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlPump, TextBecomesLatin1) {
    // C3 A9 is U+00E9 and becomes the single byte E9; the euro sign is U+20AC, above FF, and is
    // left out. The literal is split so that the b is not taken into the hex escape.
    PushText("a\xC3\xA9\xE2\x82\xAC" "b");  // a, e acute, euro sign, b
    ZepOSMessage m{};
    ASSERT_TRUE(env.NextMessage(m));
    EXPECT_EQ(m.kind, ZepOSMessage::TEXT);
    EXPECT_STREQ(m.text, "a\xE9" "b");
}

TEST_F(SdlPump, PointerMotionIsMergedIntoTheLatest) {
    PushMotion(1, 1);
    PushMotion(2, 2);
    PushMotion(30, 40);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&click);
    ZepOSMessage m{};
    // Merging stops at the click, which stays a message of its own after the move, so the pointer
    // is in place before the button goes down.
    ASSERT_TRUE(env.NextMessage(m));
    EXPECT_EQ(m.kind, ZepOSMessage::MOUSE_MOVE);
    EXPECT_EQ(m.x, 30);
    EXPECT_EQ(m.y, 40);
    ASSERT_TRUE(env.NextMessage(m));
    EXPECT_EQ(m.kind, ZepOSMessage::MOUSE_DOWN);
    // SDL numbers the right button 3 and the middle one 2; here right is 1.
    EXPECT_EQ(m.button, 1);
    EXPECT_FALSE(env.NextMessage(m));
}

TEST_F(SdlPump, KeysAndCloseRequest) {
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym.scancode = SDL_SCANCODE_F12;
    SDL_PushEvent(&key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    ZepOSMessage m{};
    ASSERT_TRUE(env.NextMessage(m));
    EXPECT_EQ(m.kind, ZepOSMessage::KEY_UP);
    // The message carries the raw scancode; turning it into a key index is left to KeyTranslate.
    EXPECT_EQ(m.code, (u32)SDL_SCANCODE_F12);
    ASSERT_TRUE(env.NextMessage(m));
    EXPECT_EQ(m.kind, ZepOSMessage::CLOSE);
}
