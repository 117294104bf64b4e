// Every front-end screen on the sample data, drawn headless: no two elements of a screen share
// pixels, every label fits its area, and every label's colour stands out from the pixels behind
// it. With OSTVALE_SCREEN_SHOTS naming a folder, each drawn screen is written there as a PPM,
// in the colours the screen shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "display/gfx_palette.h"
#include "frontend/z_main_chat_view.h"
#include "frontend/z_main_scroll_view.h"
#include "frontend/z_main_text_button.h"
#include "gui/gui_bob_view.h"
#include "gui/gui_window.h"
#include "gui/z_main_input_window.h"
#include "gui/z_main_text_view.h"
#include "frontend/z_main_text_paper_button.h"
#include "tests/support/lobby-fixture.h"
#include "tests/support/screen-layout.h"
#include "tools/ostvale-data/frontend-art.h"

namespace {

// A desktop whose chosen mission a test can set.
class Choosing : public Z_MAIN_DESKTOP {
public:
    using Z_MAIN_DESKTOP::GameParam;
    using Z_MAIN_DESKTOP::Z_MAIN_DESKTOP;
};

using namespace ScreenLayout;

// The part of an area on the screen: an area may reach past the edge, its drawing is clipped.
SYS_RECT OnScreen(SYS_RECT a, s32 w, s32 h) {
    a.left = std::max(a.left, 0);
    a.top = std::max(a.top, 0);
    a.right = std::min(a.right, w);
    a.bottom = std::min(a.bottom, h);
    return a;
}

class Layout : public LobbyTest {
protected:
    // The screen's elements and the windows it holds, by their areas, each with its label.
    struct Item {
        SYS_RECT Area;
        std::string Text;
        GFX_FONT* Font = nullptr;
        bool Lines = false;  // '|' starts a new line
        SYS_RECT Room = {};  // what the label may fill
        bool Picture = false;  // a mark of the map: a route's dots may touch their flag
        GUI_ELEMENT* Element = nullptr;
    };
    static std::vector<std::string> Lines(const Item& item) {
        std::vector<std::string> lines{""};
        for (char c : item.Text)
            if (item.Lines && (c == '|' || c == '\n')) lines.emplace_back();
            else lines.back() += c;
        return lines;
    }
    // Where a view's text is printed: from the top-left corner, or one line centred vertically
    // (and across, when centred and narrower than the view).
    static SYS_RECT Ink(const Item& item, u8 alignment) {
        s32 width = 0;
        const std::vector<std::string> lines = Lines(item);
        for (const std::string& line : lines) width = std::max<s32>(width, item.Font->GetTextWidth(line.c_str()));
        if (item.Text.empty()) return SYS_RECT::Of(item.Area.left, item.Area.top, 0, 0);
        const s32 w = std::min(width, item.Area.Width());
        if (alignment == Z_MAIN_ALIGN_TOP_LEFT)
            return SYS_RECT::Of(item.Area.left, item.Area.top, w, std::min<s32>((s32)lines.size() * item.Font->GetLineFeed(), item.Area.Height()));
        const s32 x = alignment == Z_MAIN_ALIGN_CENTRED ? (item.Area.Width() - w) / 2 : 0;
        const s32 y = (item.Area.Height() - item.Font->CharHeight) / 2;
        return SYS_RECT::Of(item.Area.left + x, item.Area.top + std::max(y, 0), w, std::min<s32>(item.Font->CharHeight, item.Area.Height()));
    }
    // One element as an item: a label's text where it has one.
    Item Of(GUI_ELEMENT* e) const {
        Item item{OnScreen(e->GetScreenArea(), W, H), "", e->GetStyle() ? e->GetStyle()->Font : nullptr};
        item.Room = item.Area;
        item.Element = e;
        item.Picture = dynamic_cast<GUI_BOB_VIEW*>(e) != nullptr;
        if (auto* b = dynamic_cast<Z_MAIN_TEXT_BUTTON*>(e)) item.Text = b->GetText() ? b->GetText() : "";
        if (auto* c = dynamic_cast<Z_MAIN_CHAT_VIEW*>(e)) {
            item.Text = c->GetText() ? c->GetText() : "";
            item.Lines = true;
        }
        if (auto* v = dynamic_cast<Z_MAIN_TEXT_VIEW*>(e)) {
            item.Text = v->GetText() ? v->GetText() : "";
            item.Lines = v->GetAlignment() == Z_MAIN_ALIGN_TOP_LEFT;
            // A view without its darkened panel covers only the lines it prints.
            if (!v->HasBackground() && item.Font) item.Area = Ink(item, v->GetAlignment());
            item.Room = OnScreen(e->GetScreenArea(), W, H);
        }
        return item;
    }
    // The screen's elements and the windows it holds, by their areas, each with its label;
    // the text a window prints (a list's rows, an entry's line) as a label of its own.
    std::vector<Item> Items() const {
        std::vector<Item> out;
        for (GUI_ELEMENT* e : ScreenElements()) out.push_back(Of(e));
        for (GUI_WINDOW* w : {(GUI_WINDOW*)desktop->GetListBox(), (GUI_WINDOW*)desktop->GetMapList(),
                              (GUI_WINDOW*)desktop->GetInputWindow()}) {
            if (!w) continue;
            out.push_back({OnScreen(w->Size(), W, H), "", nullptr});
            for (GUI_ELEMENT* e : GuiFixture::WindowElements(w))
                if (dynamic_cast<Z_MAIN_TEXT_VIEW*>(e)) out.push_back(Of(e));
        }
        return out;
    }

    void Shoot(const std::string& name) const {
        const char* folder = std::getenv("OSTVALE_SCREEN_SHOTS");
        const GFX_PALETTE* palette = desktop->GetPalette();
        if (!folder || !palette) return;
        std::ofstream out(std::string(folder) + "/" + name + ".ppm", std::ios::binary);
        out << "P6\n" << W << " " << H << "\n255\n";
        // In the colours the screen shows: the palette as the game installs it.
        SetZephraPalette(&palette->Entry[0].Red);
        for (u8 p : pixels)
            out.put((char)ZephraGFX::PaletteEntryRed(p)).put((char)ZephraGFX::PaletteEntryGreen(p)).put((char)ZephraGFX::PaletteEntryBlue(p));
    }

    // The drawn screen's checks.
    void Check(const std::string& name) {
        MoveTo(1012, 6);  // the pointer out of the way
        Frames(2);
        Shoot(name);
        const std::vector<Item> items = Items();
        ASSERT_FALSE(items.empty()) << name;
        for (size_t i = 0; i < items.size(); i++) {
            const Item& a = items[i];
            for (size_t j = i + 1; j < items.size(); j++)
                EXPECT_TRUE(Apart(a.Area, items[j].Area) || Holds(a.Area, items[j].Area) || Holds(items[j].Area, a.Area) ||
                            (a.Picture && items[j].Picture))
                    << name << ": " << Name(a.Area) << " \"" << a.Text << "\" overlaps " << Name(items[j].Area) << " \""
                    << items[j].Text << "\"";
            if (a.Text.empty() || !a.Font) continue;
            const std::vector<std::string> lines = Lines(a);
            for (const std::string& line : lines)
                EXPECT_LE(a.Font->GetTextWidth(line.c_str()), a.Room.Width()) << name << ": \"" << line << "\" is cut";
            EXPECT_LE((s32)lines.size() * a.Font->GetLineFeed() - (a.Font->GetLineFeed() - a.Font->CharHeight),
                      a.Room.Height())
                << name << ": \"" << a.Text << "\" is cut at its foot";
        }
        CheckContrast(name, items);
    }
    // Every label's letters against the pixels behind them: the screen drawn again without
    // letters tells their pixels and what lies under each.
    void CheckContrast(const std::string& name, const std::vector<Item>& items) {
        const GFX_PALETTE* palette = desktop->GetPalette();
        ASSERT_NE(palette, nullptr);
        const std::vector<u8> with = pixels;
        {
            std::vector<GFX_FONT*> fonts;
            for (u8 f = 0; f < 4; f++) fonts.push_back(desktop->GetFont(f));
            for (const Item& item : items) fonts.push_back(item.Font);
            const WithoutLetters hidden(fonts);
            desktop->RebuildAll(1);
            Frames(1);
        }
        desktop->RebuildAll(1);
        const std::array<double, 256> shown = Shown(*palette);
        for (const Item& item : items) {
            // The letters of a text on a darkened box of its own keep off the box's edges.
            if (auto* v = dynamic_cast<Z_MAIN_TEXT_VIEW*>(item.Element); v && v->HasBackground()) {
                for (s32 y = item.Room.top; y < item.Room.bottom; y++)
                    for (s32 x : {item.Room.left, item.Room.right - 1}) {
                        EXPECT_EQ(with[(size_t)y * W + x], pixels[(size_t)y * W + x])
                            << name << ": \"" << item.Text << "\" touches the edge of its box at " << x << ", " << y;
                    }
            }
            // A disabled button is darkened whole: it is not to be read as one in use.
            if (item.Text.empty() || !item.Font || !item.Element->IsEnabled()) continue;
            const double body = LetterContrast(with, pixels, shown, item.Room, W);
            if (body == 0) continue;
            EXPECT_GE(body, 4.5) << name << ": \"" << item.Text << "\" at " << Name(item.Room);
        }
    }
};

TEST_F(Layout, EveryScreenKeepsItsElementsApartAndItsLabelsWhole) {
    Open();
    Check("menu");
    desktop->RequestScreen(Z_MAIN_SCREEN_LOAD);
    Check("load");
    desktop->RequestScreen(Z_MAIN_SCREEN_CREDITS);
    Frames(1);
    // Every line of the credits fits across their view.
    SYS_RECT column = {};
    for (GUI_ELEMENT* e : ScreenElements()) {
        if (!dynamic_cast<Z_MAIN_SCROLL_VIEW*>(e)) continue;
        column = e->GetScreenArea();
        for (const std::string& line : Lines({e->Size(), desktop->GetText(200), e->GetStyle()->Font, true}))
            EXPECT_LE(e->GetStyle()->Font->GetTextWidth(line.c_str()), e->Size().Width()) << "\"" << line << "\" is cut";
    }
    ASSERT_GT(column.Width(), 0);
    // Over their whole run, from the first line's coming to the last one's going, not a letter
    // of the credits lies on the hanging's border or below it; half-way up, the screen's checks.
    const GFX_BOB* hall = desktop->GetBob(1);
    ASSERT_NE(hall, nullptr);
    const FrontArt::Area field = FrontArt::TapestryField;
    EXPECT_GE(column.left, field.Left);
    EXPECT_LE(column.right, field.Right);
    MoveTo(1012, 6);
    u32 frames = 0, crossings = 0;
    for (; Screen() == Z_MAIN_SCREEN_CREDITS && frames < 20000; frames++) {
        if (frames == 400) Check("credits");
        Frames(1, 30);
        for (s32 y = 0; y < H; y++) {
            if (y == field.Top) y = field.Bottom;
            for (s32 x = column.left; x < column.right; x++)
                if (Pixel(x, y) != hall->GetColor(x, y) && crossings++ == 0)
                    ADD_FAILURE() << "a letter of the credits at " << x << ", " << y << " after " << frames << " frames";
        }
    }
    EXPECT_GT(frames, 400u);
    EXPECT_EQ(Screen(), Z_MAIN_SCREEN_MENU);
    for (u8 result : {1, 2}) {
        Open(result);
        Check(result == 1 ? "lost" : "won");
    }
    // The briefing of every mission that has one, and the paper's other place (mission 12's).
    std::vector<uintptr_t> briefed;
    for (uintptr_t mission = 1; mission <= 20; mission++)
        if (desktop->GetString((u16)(179 + mission)) || mission == 12) briefed.push_back(mission);
    EXPECT_GE(briefed.size(), 6u);
    for (uintptr_t mission : briefed) {
        auto* d = new Choosing(6);
        desktop.reset(d);
        d->GameParam = mission;
        d->RequestScreen(Z_MAIN_SCREEN_BRIEFING);
        const std::string name = "briefing" + std::to_string(mission);
        Check(name);
        // The paper's picture stays inside its own frame, and the text and the start button
        // lie on its sheet with room around them.
        const GFX_BOB* paper = desktop->GetBob(14);
        ASSERT_NE(paper, nullptr);
        for (s32 y = 0; y < paper->Height; y++)
            for (s32 x : {0, paper->Width - 1}) {
                EXPECT_EQ(paper->GetColor(x, y), 0) << "the paper's edge at " << x << ", " << y;
            }
        SYS_RECT placed = {};
        for (GUI_ELEMENT* e : ScreenElements())
            if (e->Size().Width() == paper->Width && e->Size().Height() == paper->Height) placed = e->GetScreenArea();
        ASSERT_GT(placed.Width(), 0) << name;
        for (GUI_ELEMENT* e : ScreenElements()) {
            if (!dynamic_cast<Z_MAIN_TEXT_VIEW*>(e) && !dynamic_cast<Z_MAIN_TEXT_PAPER_BUTTON*>(e)) continue;
            SYS_RECT a = e->GetScreenArea();
            a = SYS_RECT::Of(a.left - 4, a.top - 4, a.Width() + 8, a.Height() + 8);
            u32 off = 0;
            for (s32 y = a.top; y < a.bottom; y++)
                for (s32 x = a.left; x < a.right; x++) {
                    const s32 px = x - placed.left, py = y - placed.top;
                    if (px < 0 || py < 0 || px >= paper->Width || py >= paper->Height || !paper->GetColor(px, py)) off++;
                }
            EXPECT_EQ(off, 0u) << name << ": " << Name(a) << " lies off the paper's sheet";
        }
    }
    Open();
    // A hall on this computer, for the list of halls found.
    peers.push_back(std::make_unique<LobbyPeer>());
    ASSERT_TRUE(peers.back()->Net.Create("Hall of the Ford(V1.0)", "Ann", 6, Z_MAIN_VERSION));
    for (u8 screen : {Z_MAIN_SCREEN_NAME, Z_MAIN_SCREEN_PROVIDERS, Z_MAIN_SCREEN_SESSIONS, Z_MAIN_SCREEN_CREATE}) {
        GoTo(screen);
        Check("multi" + std::to_string(screen));
    }
    peers.clear();
    HostLobby();
    LobbyPeer& ann = Join("Ann");
    // A player's line and the host's own in the chat, the players listed, a line being typed.
    const char said[] = "~A~n~n~: Well met, my lord.";
    ann.SendRaw(LobbyPackage(0, std::vector<u8>(said, said + sizeof said)));
    Frames(60);
    desktop->GetInputWindow()->SetInputString("Hail");
    Check("lobby");
}

}  // namespace
