// The network error box: its text by kind, the keys that close it, and its look.
#include "frontend/global_network_exception_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/text_lib.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-os.h"
#include "display/gfx_font.h"
#include "frontend/sys_net_dplay.h"
#include "gui/gui_style.h"
#include "tests/support/display-recorder.h"
#include "tests/support/frontend-fixture.h"
#include "display/x_display.h"
#include "ingame/g_misc.h"
#include "tests/support/ingame-world.h"
#include "tests/support/interface-recorder.h"
#include "tests/support/screen-layout.h"

namespace {

// Drives the network error handler with hand-built system messages and queued key events, then
// checks what it returns, shows and leaves behind. The fixture seats one player and hooks the
// pause callback, the only place a test can look while the handler is still running. Keys must
// therefore be queued before the call. The later in-game test skips the handler: it sets the
// global text itself, draws the box directly and compares the picture with and without letters.
class NetworkErrorBox : public FrontEndTest {
protected:
    u8 message[SYS_NET_SYSTEM_MESSAGE_SIZE] = {};
    // Copied at the first pause, because the global text pointer is null again once the handler
    // returns.
    std::string seen;  // the box's text while it stood
    u32 pauses = 0;

    std::unique_ptr<TEXT_LIB> texts;

    void SetUp() override {
        FrontEndTest::SetUp();
        UseSampleData();
        texts = std::make_unique<TEXT_LIB>("data/misc/text.eng");
        lpNAME_LIBRARY = texts.get();
        Z_MAIN_MULTIPLAYER_DATA = {};
        Z_MAIN_MULTIPLAYER_DATA.Slot[2].SetHuman(1);
        Z_MAIN_MULTIPLAYER_DATA.Slot[2].SetNetworkId(7);
        Z_MAIN_MULTIPLAYER_DATA.Slot[2].SetName("Brynja");
        // The message starts with its type; the player's number is filled in later by Open.
        ZephraEndian::PutLongLSB(message, SYS_NET_SYSTEM_TYPE);
        os.OnPause = [this](u32) {
            // Only the first pause after a reset of the count takes the text, so a test that opens
            // several boxes must set pauses to 0 before each.
            if (pauses++ == 0) seen = GLOBAL_EXCEPTION_TEXT_STRING ? GLOBAL_EXCEPTION_TEXT_STRING : "(none)";
        };
    }
    void TearDown() override {
        os.OnPause = nullptr;
        // The library pointer is borrowed from texts, so it is cleared before the fixture frees
        // it.
        lpNAME_LIBRARY = nullptr;
        Z_MAIN_MULTIPLAYER_DATA = {};
        FrontEndTest::TearDown();
    }
    u32 Open(u8 kind, u32 player) {
        // The number takes bytes 48 to 51, low byte first, so a message cut to 51 bytes lacks its
        // last byte.
        ZephraEndian::PutLongLSB(message + 48, player);
        return GLOBAL_NETWORK_EXCEPTION_HANDLER(kind, message, sizeof message, nullptr);
    }
};

TEST_F(NetworkErrorBox, APlayerNoSeatHoldsOpensNoBox) {
    // Slot 2 holds number 7, so 9 matches no seat. The result 1 is also what a box closed by Space
    // gives; the pause count of 0 tells the two apart.
    EXPECT_EQ(Open(0, 9), 1u);
    EXPECT_EQ(pauses, 0u);
    EXPECT_EQ(GLOBAL_EXCEPTION_REMAP_FLAG, 0u);
    // A message too short to name anybody opens none either.
    EXPECT_EQ(GLOBAL_NETWORK_EXCEPTION_HANDLER(0, message, 51, nullptr), 1u);
}

TEST_F(NetworkErrorBox, SpaceClosesItAndF1TooWhenTheHostIsLost) {
    const struct {
        u8 Kind;
        u32 Key;
        u32 Result;
    } cases[] = {{0, ZEPKEY_SPACE, 1}, {1, ZEPKEY_SPACE, 1}, {2, ZEPKEY_SPACE, 1}, {2, ZEPKEY_F1, 0}};
    for (const auto& c : cases) {
        pauses = 0;
        // Key times are counted from the present clock, which differs from one case to the next.
        os.PushKey(c.Key, true, os.Now + 30);
        os.PushKey(c.Key, false, os.Now + 40);
        EXPECT_EQ(Open(c.Kind, 7), c.Result) << (int)c.Kind;
        EXPECT_GT(pauses, 0u) << "it stands a while";
        if (c.Kind == 0) {
            EXPECT_NE(seen.find("Brynja"), std::string::npos) << seen;
        } else {
            EXPECT_EQ(seen, texts->GetString(c.Kind == 1 ? 481 : 482));
        }
        EXPECT_EQ(GLOBAL_EXCEPTION_TEXT_STRING, nullptr);
        EXPECT_EQ(GLOBAL_EXCEPTION_REMAP_FLAG, 0u);
    }
    // F1 does not close a box about a player who left.
    pauses = 0;
    os.PushKey(ZEPKEY_F1, true, os.Now + 30);
    os.PushKey(ZEPKEY_F1, false, os.Now + 40);
    os.PushKey(ZEPKEY_SPACE, true, os.Now + 200);
    os.PushKey(ZEPKEY_SPACE, false, os.Now + 210);
    EXPECT_EQ(Open(0, 7), 1u);
    // Many pauses show that the box outlasted the F1 at 30 and stood on towards the Space at 200.
    EXPECT_GE(pauses, 15u);
}

TEST_F(NetworkErrorBox, ItStandsInTheFirstStylesColoursWithItsTitleAndText) {
    // A style whose every colour can be told apart, and the game's normal font.
    GUI_STYLE style;
    // Colours become 200 to 207 while the screen is filled with 7, so a pixel's value names the
    // style colour that drew it: 206 is Color[6].
    for (u8 c = 0; c < 8; c++) style.Color[c] = GFX_COLOR{(u8)(200 + c), 0};
    GFX_FONT font("data/gfx/fonts/game.fnt");
    ASSERT_NE(font.Glyph['B'], nullptr);
    GFX_FONT* const savedFont = lpFONT_NORMAL;
    G_SERVICES* const savedInterface = lpGSERVICES;
    lpFONT_NORMAL = &font;
    lpGSERVICES = &InterfaceRecorder;
    InterfaceRecord = {};
    InterfaceRecord.Desktop = 1;
    InterfaceRecord.Style[0] = &style;
    DisplayRecord.Screen = &screen;
    std::fill(pixels.begin(), pixels.end(), 7);
    std::vector<u8> frame;
    // Replaces the fixture's hook, so seen and pauses stay untouched here; only the first picture
    // is kept.
    os.OnPause = [&](u32) {
        if (frame.empty()) frame = pixels;
    };
    Z_MAIN_MULTIPLAYER_DATA.Slot[2].SetName("~B~r~y~n~j~a");  // a name marked for the second colour
    os.PushKey(ZEPKEY_SPACE, true, os.Now + 30);
    os.PushKey(ZEPKEY_SPACE, false, os.Now + 40);
    EXPECT_EQ(Open(0, 7), 1u);
    DisplayRecord.Screen = nullptr;
    // The globals point at locals of this test, so they are restored before the next ASSERT, which
    // could leave early.
    lpGSERVICES = savedInterface;
    lpFONT_NORMAL = savedFont;
    InterfaceRecord = {};
    ASSERT_EQ(frame.size(), pixels.size());

    const s32 left = 280, top = 285, right = 700, bottom = 345, titleEnd = top + 4 + font.GetLineFeed();
    std::set<u8> title, text;
    // The bounds start crossed over and close in on the letters found; the right one is exclusive,
    // hence x + 1 below.
    s32 textLeft = right, textRight = left;
    for (s32 y = 0; y < H; y++)
        for (s32 x = 0; x < W; x++) {
            const u8 p = frame[(size_t)y * W + x];
            if (x < left || x >= right || y < top || y >= bottom) {
                ASSERT_EQ(p, 7) << x << "," << y << ": nothing outside the box";
                continue;
            }
            // The rim is two pixels wide: columns 280, 281, 698 and 699, rows 285, 286, 343 and
            // 344.
            const bool rim = x < left + 2 || x >= right - 2 || y < top + 2 || y >= bottom - 2;
            if (rim) {
                ASSERT_EQ(p, 201) << x << "," << y << ": the face as its rim";
                continue;
            }
            ASSERT_TRUE(p == 203 || p == 204 || p == 206) << x << "," << y << ": " << +p;
            if (p == 203) continue;
            (y < titleEnd ? title : text).insert(p);
            if (y >= titleEnd) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x + 1);
            }
        }
    EXPECT_EQ(title, (std::set<u8>{206})) << "the title in the highlight";
    EXPECT_EQ(text, (std::set<u8>{204, 206})) << "the text in the text colour, the marked name in the highlight";
    EXPECT_GE(textLeft, left + 10) << "the text keeps its margin";
    EXPECT_LE(textRight, right - 10);
}

}  // namespace

namespace {

// Over a running game, in the game's own first style and font: every text the box shows, a
// player's name of the longest kind among them, fits within its margins, and its letters and
// its title's stand out from the box at every brightness.
class NetworkErrorBoxInGame : public IngameWorld {};

TEST_F(NetworkErrorBoxInGame, ItsTextsFitItsMarginsAndStandOut) {
    ASSERT_NE(lpDISPLAY->Palette, nullptr);
    char left[128] = {};
    Z_MAIN_FormatOne(left, sizeof left, G_MISC_GetString(480), "Wulfhild of the Marshes", 0);
    const s32 rows = lpFONT_NORMAL->GetLineFeed();
    // Both strips lie inside the rim: 280 + 2 across, 285 + 2 down, and 420 - 4 = 416 wide.
    const SYS_RECT title = SYS_RECT::Of(282, 287, 416, rows), message = SYS_RECT::Of(282, 287 + rows, 416, rows);
    for (const char* text : {(const char*)left, G_MISC_GetString(481), G_MISC_GetString(482)}) {
        // The box is 420 wide with 10 kept free on either side, which leaves 400 for the text.
        EXPECT_LE(lpFONT_NORMAL->GetTextWidth(text), 420 - 2 * 10) << text;
        std::vector<char> copy(text, text + std::strlen(text) + 1);
        GLOBAL_EXCEPTION_TEXT_STRING = copy.data();
        Draw();
        GLOBAL_NETWORK_EXCEPTION_DISPLAY(&Screen);
        const std::vector<u8> with = Pixels;
        {
            // Letters are hidden only within this block; the second drawing leaves in Pixels what
            // lies behind them.
            const ScreenLayout::WithoutLetters hidden({lpFONT_NORMAL});
            Draw();
            GLOBAL_NETWORK_EXCEPTION_DISPLAY(&Screen);
        }
        // Cleared before copy goes out of scope, or the global would point at freed memory.
        GLOBAL_EXCEPTION_TEXT_STRING = nullptr;
        // At every brightness the settings offer.
        for (u8 level = 0; level <= X_DISPLAY_BRIGHTEST; level++) {
            lpXSERVICES->ChangeGamma(level);
            // Pixels hold palette indices, so a new brightness needs only this table worked out
            // again, not another drawing.
            const std::array<double, 256> shown = ScreenLayout::Shown(*lpDISPLAY->Palette);
            for (const SYS_RECT& lines : {title, message})
                EXPECT_GE(ScreenLayout::LetterContrast(with, Pixels, shown, lines, 1024), 4.5)
                    << text << ", brightness " << +level << ", line at " << lines.top;
        }
    }
}

}  // namespace
