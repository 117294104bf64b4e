/*
 * Drives the front end's desktop through commands, screen requests and typed keys, and checks the
 * choices, elements, tables and pixels that result. A command changes the game mode, its parameter
 * or the running flag at once, but a screen is only requested and becomes current in the next
 * Frame. Tests therefore read the requested screen right after a command and the elements after a
 * frame. Data files have to be in place before Open, since the desktop loads from them. The global
 * game data and settings are shared with the desktop, so the tests set the fields they depend on.
 */
#include "frontend/z_main_desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/gfx_bob.h"
#include "core/main_game_setting.h"
#include "display/gfx_palette.h"
#include "display/lbm.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "frontend/z_main_bob_view.h"
#include "frontend/z_main_scroll_view.h"
#include "frontend/z_main_text_button.h"
#include "gui/z_main_input_window.h"
#include "gui/z_main_text_view.h"
#include "tests/support/display-recorder.h"
#include "tests/support/frontend-fixture.h"
#include "tests/support/sdl-typing.h"

namespace {

using namespace FrontEndFixture;

// Joins the tables in the order of the remap file, 256 bytes each, so the result can be compared
// with the whole file: 5 * 256 = 1280 bytes.
std::vector<u8> Remaps(const Z_MAIN_DESKTOP& d) {
    std::vector<u8> out;
    for (u16 k = 0; k < Z_MAIN_REMAP_TABLES; k++) out.insert(out.end(), d.GetRemap(k), d.GetRemap(k) + 256);
    return out;
}

// Fixture with the sample data and a clock that moves with each shown frame, plus helpers to find
// a button by its command and to replace the mission archive.
class Desktop : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The movies run on the clock: each shown frame takes a little time.
        display.OnPresent = [this] { os.Advance(5); };
        UseSampleData();
    }
    // Gives the first button with the command, or null when the current screen has none, so a test
    // asserts on it before using the result where it may be absent.
    const Z_MAIN_TEXT_BUTTON* Button(u16 command) const {
        for (auto* b : All<Z_MAIN_TEXT_BUTTON>())
            if (b->GetCommand() == command) return b;
        return nullptr;
    }
    // A mission archive of its own, holding the missions given (an empty script each):
    // a big-endian count, then size, offset and name of every entry.
    static void Missions(std::initializer_list<u32> missions) {
        std::vector<u8> index;
        auto u32be = [&](u32 v) {
            // Highest byte first: 7 becomes 0, 0, 0, 7.
            for (s32 shift = 24; shift >= 0; shift -= 8) index.push_back((u8)(v >> shift));
        };
        u32be((u32)missions.size());
        for (u32 m : missions) {
            // Size and offset are both zero, which makes the entry an empty script with no data
            // behind the index.
            u32be(0);
            u32be(0);
            const std::string name = "data\\mission\\mission" + std::to_string(m) + ".dat";
            index.insert(index.end(), name.begin(), name.end());
            // The NUL ends the name; the next entry's size follows directly.
            index.push_back(0);
        }
        std::filesystem::remove("data/missions-eng.dat");
        ScratchDir::Write("data/missions-eng.dat", index);
        // Comes after the new archive is written, and the tests call this helper before Open, so
        // that the menu is built from these missions.
        OstvalePrefs.SetLanguage();
    }
};

TEST_F(Desktop, TheResultOfTheLastGameChoosesTheFirstScreen) {
    // Only 1 and 2 lead to a results screen. No result, 6 and the largest byte all fall back to
    // the menu.
    for (const auto& [result, screen] : {std::pair<u8, u8>{1, Z_MAIN_SCREEN_LOST}, {2, Z_MAIN_SCREEN_WON}, {0, Z_MAIN_SCREEN_MENU},
                                         {6, Z_MAIN_SCREEN_MENU}, {255, Z_MAIN_SCREEN_MENU}}) {
        Open(result);
        EXPECT_EQ(desktop->GetCurrentScreen(), screen) << (int)result;
        EXPECT_EQ(lpMAIN_DESKTOP, desktop.get());
        EXPECT_EQ(desktop->IsRunning(), 1u);
        // Destroyed here rather than by the next Open, so that the global pointer can be seen to
        // go back to null.
        desktop.reset();
        EXPECT_EQ(lpMAIN_DESKTOP, nullptr);
    }
}

TEST_F(Desktop, AFreeScreenShowsOnlyTheFrameAndEachScreenItsOwnTables) {
    Open();
    // Screen 3 has no contents of its own, which leaves the frame: two ornaments and the version
    // line.
    desktop->RequestScreen(3);
    Frame();
    ASSERT_EQ(desktop->GetCurrentScreen(), 3);
    const auto elements = ScreenElements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(All<Z_MAIN_BOB_VIEW>().size(), 2u);
    ASSERT_EQ(All<Z_MAIN_TEXT_VIEW>().size(), 1u);
    EXPECT_STREQ(All<Z_MAIN_TEXT_VIEW>()[0]->GetText(), "V1.0 eng");
    EXPECT_EQ(All<Z_MAIN_BOB_VIEW>()[0]->Size().top, 400);
    EXPECT_EQ(All<Z_MAIN_BOB_VIEW>()[1]->Size().left, 734);

    // The multiplayer screens show their status line too, the lobby without ornaments.
    for (u8 screen : {Z_MAIN_SCREEN_NAME, Z_MAIN_SCREEN_LOBBY}) {
        desktop->RequestScreen(screen);
        Frame();
        ASSERT_NE(desktop->GetStatusView(), nullptr);
        EXPECT_EQ(desktop->GetStatusView()->Size().left, 392);
        // The line starts at 392 and is 744 wide, so it ends at 1136, beyond the 1024 pixels of
        // the screen.
        EXPECT_EQ(desktop->GetStatusView()->Size().Width(), 744);
        EXPECT_EQ(All<Z_MAIN_BOB_VIEW>().size(), screen == Z_MAIN_SCREEN_LOBBY ? 0u : 2u);
    }

    const std::vector<u8> remap = ScratchDir::Read("data/gfx/remap.dat"), remap2 = ScratchDir::Read("data/gfx/remap2.dat");
    ASSERT_EQ(remap.size(), 1280u);
    // If the two files were alike, the comparisons below could not tell whether the tables had
    // been exchanged.
    ASSERT_NE(remap, remap2);
    EXPECT_EQ(Remaps(*desktop), remap);
    GFX_PALETTE setup2;
    ASSERT_EQ(LBM_GetPaletteFromLBM("data/gfx/setup2.bbm", &setup2), 1u);
    desktop->RequestScreen(Z_MAIN_SCREEN_WON);
    Frame();
    EXPECT_EQ(Remaps(*desktop), remap2);
    // Compares entries 1 to 254, three bytes each. The first and last colours are left out.
    EXPECT_EQ(std::memcmp(desktop->GetPalette()->Entry + 1, setup2.Entry + 1, 254 * 3), 0);
    EXPECT_EQ(mouse.MouseBob, desktop->GetBob(Z_MAIN_BOB_RESULT_POINTER));
    // Going back has to bring back the first tables and pointer too, so nothing of the results
    // screen stays behind.
    desktop->RequestScreen(Z_MAIN_SCREEN_MENU);
    Frame();
    EXPECT_EQ(Remaps(*desktop), remap);
    EXPECT_EQ(mouse.MouseBob, desktop->GetBob(Z_MAIN_BOB_POINTER));
}

TEST_F(Desktop, OnlyAWholeRemapFileReplacesTheTables) {
    Open();
    const std::vector<u8> before = Remaps(*desktop);
    // An empty file, one byte too few and one too many around the full 1280.
    for (size_t size : {0u, 1279u, 1281u}) {
        // Filled with 7, so even a partly copied file would change the tables and be noticed.
        ScratchDir::Write("odd.dat", std::vector<u8>(size, 7));
        desktop->ReloadTables("odd.dat");
        EXPECT_EQ(Remaps(*desktop), before) << size;
    }
    desktop->ReloadTables("missing.dat");
    EXPECT_EQ(Remaps(*desktop), before);
}

TEST_F(Desktop, TheCreditsGoBackToTheMenuOnceScrolledOut) {
    Open();
    desktop->RequestScreen(Z_MAIN_SCREEN_CREDITS);
    Frame();
    ASSERT_EQ(desktop->GetCurrentScreen(), Z_MAIN_SCREEN_CREDITS);
    EXPECT_EQ(All<Z_MAIN_BOB_VIEW>()[0]->Size().top, 300);  // the ornaments 100 higher
    EXPECT_TRUE(All<Z_MAIN_TEXT_VIEW>().empty());        // no version line
    // A frame every 30 ms until the menu comes back by itself.
    u32 frames = 0;
    // The limit ends the loop if the credits never finish, and the check after it then fails
    // instead of hanging.
    while (desktop->GetCurrentScreen() == Z_MAIN_SCREEN_CREDITS && frames < 20000) {
        os.Advance(30);
        Frame();
        frames++;
    }
    EXPECT_EQ(desktop->GetCurrentScreen(), Z_MAIN_SCREEN_MENU);
    // 700 frames of 30 ms are 21 seconds of scrolling, so a screen that gave up early would fail
    // here.
    EXPECT_GT(frames, 700u);  // the credits are longer than their view
}

TEST_F(Desktop, TheMenuOffersTheMissionsThereAre) {
    // Each labelled by its place in the campaign, which begins with mission 0 (the number
    // its save games carry too).
    Missions({0, 1, 2, 3, 5, 8, 21});
    Open();
    std::vector<std::string> labels;
    std::vector<u16> commands;
    // The mission buttons are the ones 44 wide, which keeps the menu's other entries out of both
    // lists.
    for (auto* b : All<Z_MAIN_TEXT_BUTTON>())
        if (b->Size().Width() == 44) {
            labels.push_back(b->GetText());
            commands.push_back(b->GetCommand());
        }
    // The label is the mission number plus one: mission 0 shows 1 and mission 8 shows 9. Mission
    // 21 is in the archive but gets no button.
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4", "6", "9"}));
    // The command is 22 plus the mission number, so mission 5 has 27. The gaps in the archive stay
    // gaps here.
    EXPECT_EQ(commands, (std::vector<u16>{22, 23, 24, 25, 27, 30}));
    ASSERT_NE(Button(27), nullptr);
    EXPECT_EQ(Button(27)->Size().left, 112 + 280 + 4 * 49);
    EXPECT_EQ(Button(22)->Size().top, 596);
    // Mission 8 falls into the second row, 33 pixels below the first.
    EXPECT_EQ(Button(30)->Size().top, 596 + 33);
    // The menu's own entries, and quit on Q.
    EXPECT_EQ(Button(0)->Size().top, 430);
    EXPECT_EQ(Button(3)->Size().top, 506);
    EXPECT_EQ(Button(6)->Size().top, 468);
    EXPECT_EQ(Button(7)->Size().top, 551);
    EXPECT_EQ(Button(7)->GetAccessKey(), ZEPKEY_A + 16);
    EXPECT_STREQ(Button(3)->GetText(), desktop->GetText(11));
}

TEST_F(Desktop, Commands) {
    // A known choice before each command, to see what it changes.
    class Choosing : public Z_MAIN_DESKTOP {
    public:
        using Z_MAIN_DESKTOP::GameMode;
        using Z_MAIN_DESKTOP::GameParam;
        using Z_MAIN_DESKTOP::Z_MAIN_DESKTOP;
    };
    // Ends at mission 8, so after winning mission 7 command 44 leads to the briefing of 8, while
    // after 8 there is no next mission and it asks for screen 6.
    Missions({1, 2, 3, 4, 5, 6, 7, 8});
    // Gives command 14 a save to load, with mode 1 and parameter 3. Command 11 finds none, and so
    // returns 1 but changes nothing.
    ScratchDir::Write("data/save/game003.sav", std::string("a save"));
    constexpr u8 KEEP = 0xEE, MODE = 5;  // a screen and a mode no command asks for
    constexpr uintptr_t PARAM = 66;
    const struct {
        // The commands that act do so on event 1 or 7. The rows with events 3 and 5 show that
        // others are turned down, even for a command that would start a game.
        u16 Command, Event;
        u8 Played;  // the mission byte of the game just played
        // 1 when the command was taken, 0 when it was not. A command can be taken and still change
        // nothing.
        u32 Result;
        u8 Mode;
        uintptr_t Param;
        // 0 when the command ends the desktop. Mission 0 and number 99 start without a briefing,
        // so they end it at once, while missions 1 and 98 first go to screen 9.
        u32 Running;
        // The screen asked for, or KEEP when the command asks for none.
        u8 Screen;
    } cases[] = {
        {0, 1, 0, 1, 0, 0, 0, KEEP},          {2, 1, 0, 1, 0, 99, 0, KEEP},        {3, 7, 0, 1, MODE, PARAM, 1, 2},
        {4, 1, 0, 1, MODE, PARAM, 1, 13},     {5, 1, 0, 0, MODE, PARAM, 1, KEEP},  {6, 1, 0, 1, MODE, PARAM, 1, 6},
        {7, 7, 0, 1, 3, PARAM, 0, KEEP},      {8, 1, 0, 1, 0, 1, 0, KEEP},         {9, 1, 0, 1, 3, PARAM, 0, KEEP},
        {11, 1, 0, 1, MODE, PARAM, 1, KEEP},  {14, 1, 0, 1, 1, 3, 0, KEEP},        {21, 1, 0, 1, MODE, PARAM, 1, 0},
        {22, 1, 0, 1, 0, 0, 0, KEEP},         {23, 1, 0, 1, 0, 1, 1, 9},           {42, 1, 0, 1, 0, 20, 1, 9},
        {43, 1, 0, 0, MODE, PARAM, 1, KEEP},  {44, 1, 7, 1, 0, 8, 1, 9},           {44, 1, 8, 1, MODE, PARAM, 1, 6},
        {44, 1, 20, 1, MODE, PARAM, 1, 6},    {45, 1, 0, 1, MODE, PARAM, 0, KEEP}, {46, 1, 0, 1, 0, 0, 0, KEEP},
        {46, 1, 5, 1, 0, 5, 1, 9},            {46, 1, 98, 1, 0, 98, 1, 9},         {46, 1, 99, 1, 0, 99, 0, KEEP},
        {47, 1, 0, 1, MODE, PARAM, 1, 0},     {49, 1, 0, 1, MODE, PARAM, 1, KEEP}, {54, 1, 0, 1, MODE, PARAM, 1, 0},
        {56, 1, 0, 1, MODE, PARAM, 1, 13},    {60, 1, 0, 1, MODE, PARAM, 1, 14},   {63, 1, 0, 1, MODE, PARAM, 1, KEEP},
        {69, 1, 0, 0, MODE, PARAM, 1, KEEP},  {77, 1, 0, 1, MODE, PARAM, 1, 14}, {78, 1, 0, 0, MODE, PARAM, 1, KEEP},
        {0, 3, 0, 0, MODE, PARAM, 1, KEEP},   {23, 5, 0, 0, MODE, PARAM, 1, KEEP}, {14, 3, 0, 0, MODE, PARAM, 1, KEEP},
    };
    for (const auto& c : cases) {
        auto* d = new Choosing(6);
        // A new desktop for each row, because an earlier command may have stopped the old one.
        desktop.reset(d);
        d->GameMode = MODE;
        d->GameParam = PARAM;
        d->RequestScreen(KEEP);
        GLOBAL_GAME_DATA.MissionNumber = c.Played;
        const std::string what = std::to_string(c.Command) + " (event " + std::to_string(c.Event) + ") after " + std::to_string(c.Played);
        EXPECT_EQ(d->AccessCommand(c.Command, c.Event, 0), c.Result) << what;
        EXPECT_EQ(d->GetGameMode(), c.Mode) << what;
        EXPECT_EQ(d->GetGameParam(), c.Param) << what;
        EXPECT_EQ(d->IsRunning(), c.Running) << what;
        // No frame runs in this loop, so the request is still waiting and can be read.
        EXPECT_EQ(d->GetRequestedScreen(), c.Screen) << what;
    }
    // Quitting writes the settings; the briefing's start stops every sound.
    EXPECT_TRUE(std::filesystem::exists("setup.cfg"));
    // The count covers all the rows above, so exactly one command among them stopped the sounds.
    EXPECT_EQ(DisplayRecord.SoundStops, 1u);
}

TEST_F(Desktop, ThePlayerNameTakesTwentyFourCharactersAndNothingOfTheOldOne) {
    // The name entry screen comes with the network session; its commands work on any entry.
    class Named : public Z_MAIN_DESKTOP {
    public:
        using Z_MAIN_DESKTOP::InputWindow;
        using Z_MAIN_DESKTOP::Z_MAIN_DESKTOP;
    };
    auto* d = new Named(6);
    desktop.reset(d);
    auto* entry = new Z_MAIN_INPUT_WINDOW();
    entry->Construct(SYS_RECT::Of(100, 100, 600, 20), 1, 23, 51, nullptr, nullptr);
    d->AddWindow(entry);
    // The name commands read their text through this pointer, which would otherwise be set by the
    // screen that holds the entry.
    d->InputWindow = entry;
    // Fills the buffer up to its last byte, so anything left of the old name would show behind the
    // new one.
    std::memset(GLOBAL_GAME_SETTINGS.PlayerName, 'x', sizeof GLOBAL_GAME_SETTINGS.PlayerName - 1);
    entry->SetInputString("Sir Aldric of the Northern March");
    EXPECT_EQ(d->AccessCommand(51, 7, 0), 1u);
    // The text entered has 32 characters. The first 24 end within the word Northern, and the rest
    // is cut off.
    EXPECT_STREQ(GLOBAL_GAME_SETTINGS.PlayerName, "Sir Aldric of the Northe");
    // Position 30 lies beyond the end of the new name and held an x before, so the rest of the
    // buffer has been cleared as well.
    EXPECT_EQ(GLOBAL_GAME_SETTINGS.PlayerName[30], 0);
    // An empty entry does not wipe the stored name, and with a name stored the player may go on to
    // the next screen.
    entry->SetInputString("");
    EXPECT_EQ(d->AccessCommand(53, 1, 0), 1u);
    EXPECT_STREQ(GLOBAL_GAME_SETTINGS.PlayerName, "Sir Aldric of the Northe");
    EXPECT_EQ(d->GetRequestedScreen(), Z_MAIN_SCREEN_PROVIDERS);
    // Now neither the entry nor the settings hold a name, so command 53 must leave the request on
    // the name screen.
    GLOBAL_GAME_SETTINGS.PlayerName[0] = 0;
    d->RequestScreen(Z_MAIN_SCREEN_NAME);
    d->AccessCommand(53, 1, 0);
    EXPECT_EQ(d->GetRequestedScreen(), Z_MAIN_SCREEN_NAME);
    entry->SetInputString("a session");
    d->AccessCommand(52, 7, 0);
    EXPECT_STREQ(d->GetSessionName(), "a session");
    // The settings are global and outlive this test, so the emptied name is not left behind.
    std::strcpy(GLOBAL_GAME_SETTINGS.PlayerName, "NoName");
}

TEST_F(Desktop, AFastTypistsNameAndHallNameArriveWhole) {
    for (const u8 screen : {Z_MAIN_SCREEN_NAME, Z_MAIN_SCREEN_CREATE})
        for (const FastTyping& t : FastTypings()) {
            Open();
            desktop->RequestScreen(screen);
            Frame();
            Z_MAIN_INPUT_WINDOW* entry = desktop->GetInputWindow();
            ASSERT_NE(entry, nullptr);
            // Starts from an empty entry, because the result is compared with the typed text
            // alone.
            entry->SetInputString(nullptr);
            {
                // The keyboard lasts only for this block and is gone before the text is checked
                // and the desktop destroyed.
                ScopedSdlKeyboard keyboard;
                keyboard.Type(t.Text, t.Way);
                keyboard.Frames([this] { Frame(); });
            }
            // The string expected is the one given for this way of typing, which need not be the
            // text sent.
            EXPECT_STREQ(entry->GetInputString(), t.Typed) << Describe(t) << " on screen " << (int)screen;
            desktop.reset();
        }
}

TEST_F(Desktop, DeleteContentsForgetsEveryElementItHeld) {
    class Lobby : public Z_MAIN_DESKTOP {
    public:
        using Z_MAIN_DESKTOP::LobbyElements;
        using Z_MAIN_DESKTOP::SlotButtons;
        using Z_MAIN_DESKTOP::StatusView;
        using Z_MAIN_DESKTOP::Z_MAIN_DESKTOP;
    };
    auto* d = new Lobby(6);
    desktop.reset(d);
    auto view = [&] {
        auto* v = new Z_MAIN_TEXT_VIEW();
        v->Construct(SYS_RECT::Of(0, 0, 10, 10), "", 1, 0, 0);
        // Adding the view to the desktop makes it part of the contents that DeleteContents
        // removes.
        d->AddElement(v);
        return v;
    };
    // Looping by reference writes into the arrays themselves, so every place holds a view before
    // the deletion.
    for (GUI_ELEMENT*& e : d->LobbyElements) e = view();
    for (GUI_ELEMENT*& e : d->SlotButtons) e = view();
    d->StatusView = view();
    d->DeleteContents();
    // The elements are gone at this point, so a pointer kept in one of these members would lead to
    // freed memory.
    for (GUI_ELEMENT* e : d->LobbyElements) EXPECT_EQ(e, nullptr);
    for (GUI_ELEMENT* e : d->SlotButtons) EXPECT_EQ(e, nullptr);
    EXPECT_EQ(d->StatusView, nullptr);
    EXPECT_TRUE(ScreenElements().empty());
}

TEST_F(Desktop, TheStylesFindTheSameColoursInEveryPalette) {
    std::vector<std::vector<u8>> picks;
    for (const char* picture : {"data/gfx/setup.bbm", "data/gfx/setup2.bbm", "data/gfx/map.bbm"}) {
        GFX_PALETTE p;
        ASSERT_EQ(LBM_GetPaletteFromLBM(picture, &p), 1u) << picture;
        std::vector<u8> found;
        // The search returns the index of the nearest colour, and the indices are collected in
        // this order for each picture.
        for (const auto& c : {GFX_RGB{170, 120, 30}, GFX_RGB{80, 80, 140}, GFX_RGB{30, 30, 0}, GFX_RGB{20, 20, 20},
                              GFX_RGB{200, 200, 210}, GFX_RGB{180, 140, 10}, GFX_RGB{250, 250, 250}, GFX_RGB{180, 180, 180},
                              GFX_RGB{100, 70, 0}, GFX_RGB{0, 0, 0}, GFX_RGB{200, 200, 200}, GFX_RGB{50, 50, 50}})
            found.push_back(p.FindBestColor(c));
        picks.push_back(found);
        // The ink of the briefing style, and the colours the front end's fonts draw in.
        EXPECT_NE(p.Entry[223].Red, p.Entry[223].Green) << picture;
    }
    // Equal indices mean that a colour looked up under one palette can still be used after a
    // screen brings in another.
    EXPECT_EQ(picks[0], picks[1]);
    EXPECT_EQ(picks[0], picks[2]);
}

// Every screen without pictures, fonts, remap tables and texts, and with a sprite resource of
// empty slots: nothing is drawn where a sprite is missing, texts are empty, the tables leave
// the colours alone, and nothing breaks.
TEST_F(Desktop, MissingDataDrawsNothing) {
    std::filesystem::remove("data/gfx");
    std::filesystem::remove("data/misc");
    std::filesystem::create_directories("data/gfx/res");
    // The file begins with 16 as a little-endian number, followed by sixteen zero bytes. It can be
    // opened, but holds no sprite.
    std::vector<u8> partial = {16, 0, 0, 0};
    partial.resize(4 + 16, 0);
    ScratchDir::Write("data/gfx/res/guimainh.rx", partial);
    Open();
    EXPECT_EQ(desktop->GetBob(Z_MAIN_BOB_BACKGROUND), nullptr);
    // The plain lookup gives null for a missing text, while the button below turns it into an
    // empty string.
    EXPECT_EQ(desktop->GetString(3), nullptr);
    ASSERT_NE(Button(0), nullptr);
    EXPECT_STREQ(Button(0)->GetText(), "");
    for (u16 k = 0; k < Z_MAIN_REMAP_TABLES; k++)
        for (u32 p = 0; p < 256; p++) ASSERT_EQ(desktop->GetRemap(k)[p], p);
    std::fill(pixels.begin(), pixels.end(), 9);
    for (u8 screen = 0; screen <= 20; screen++) {
        GLOBAL_GAME_DATA.MissionNumber = 3;
        // Has to come before the request below, because this command asks for the briefing itself
        // and the later request replaces that.
        desktop->AccessCommand(22 + 2, 1, 0);  // the briefing's mission
        desktop->RequestScreen(screen);
        Frame();
        // The first frame brings up the screen and the second runs it once more, so a screen that
        // left by itself would be noticed below.
        Frame();
        EXPECT_EQ(desktop->GetCurrentScreen(), screen);
    }
    // The value filled in before the loop is still there after all the screens, so no background
    // was drawn over it.
    EXPECT_EQ(Pixel(900, 384), 9);
}

TEST_F(Desktop, TheBackgroundIsRepaintedOnlyOnTheScreen) {
    Open();
    Frame();
    // A view reaching 112 pixels past the right edge, as the status line does.
    std::vector<u8> before = pixels;
    std::fill(pixels.begin(), pixels.end(), 0);
    SYS_RECT status = SYS_RECT::Of(392, 748, 744, 15);
    // The rectangle ends at 392 + 744 = 1136, so the repaint has to cut it at the edge of the
    // screen.
    desktop->RefreshRegion(&screen, status);
    for (s32 y = 748; y < 763; y++) {
        EXPECT_EQ(Pixel(1023, y), before[(size_t)y * W + 1023]);
        // Uncut, the extra 112 pixels of a row would land at the start of the next row in memory,
        // which is where this looks.
        EXPECT_EQ(Pixel(0, y + 1), 0) << y;
        // The pixel just left of the rectangle stays cleared, so the repaint keeps to its region.
        EXPECT_EQ(Pixel(391, y), 0) << y;
    }
    EXPECT_EQ(Pixel(700, 755), before[(size_t)755 * W + 700]);
}

}  // namespace
