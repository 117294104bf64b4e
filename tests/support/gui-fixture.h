// A 200 x 200 desktop on the headless platform, with a fixture font and style set, elements
// that record what happens to them and a desktop that records the (command, event) pairs it
// receives. Each frame takes the injected pointer and keys into the pointer object, then
// runs the desktop's input pass and its draw pass.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "display/sys_mouse.h"
#include "framework/zephra-os.h"
#include "gui/gui_desktop.h"
#include "gui/gui_element.h"
#include "gui/gui_window.h"
#include "tests/support/scoped-platform.h"

namespace GuiFixture {

constexpr u16 SIZE = 200;
// Element style s colour slot i is palette index COLOUR + 10 * s + i.
constexpr u8 COLOUR = 100;
constexpr u8 GLYPH = 1;        // the fixture font's own colour
constexpr u8 BACKGROUND = 2;   // window style 0
constexpr u8 BACKGROUND1 = 3;  // window style 1
constexpr u8 OWN_COLOURS = 1;  // element style 1 prints in the glyphs' colours

inline u8 Colour(u8 style, u8 slot) { return (u8)(COLOUR + 10 * style + slot); }

// The elements of a window, in the order they were added.
inline std::vector<GUI_ELEMENT*> WindowElements(GUI_WINDOW* window) {
    struct Open : GUI_WINDOW {
        using GUI_WINDOW::Elements;
    };
    std::vector<GUI_ELEMENT*> out;
    for (SYS_LIST_NODE* node = (window->*(&Open::Elements)).FirstNode(); node; node = node->Next)
        if (node->Data) out.push_back((GUI_ELEMENT*)node->Data);
    return out;
}

// Glyphs of 4 x 6 pixels for '!'..'~' ("W" and "M" 8 wide), each a hollow box but "X",
// which is solid; spacing 1, space 3, so a line of n glyphs covers 5n - 1 pixels.
inline void BuildFont(GFX_FONT& font) {
    font.Construct(6, 1, 3);
    for (u32 c = '!'; c <= '~'; c++) {
        const u16 w = c == 'W' || c == 'M' ? 8 : 4;
        std::vector<u8> pixels((size_t)w * 6, GLYPH);
        if (c != 'X')
            for (u32 y = 1; y < 5; y++)
                for (u32 x = 1; x + 1 < w; x++) pixels[y * w + x] = 0;
        GFX_BOB glyph;
        glyph.Construct(w, 6, pixels.data());
        font.AddCharBob((u8)c, &glyph);
        glyph.Destruct();
    }
}

struct Event {
    u16 Command;
    u16 Code;
    bool operator==(const Event&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << "(" << e.Command << ", " << e.Code << ")";
}

// Receives what no window consumed; answers Result unless a handler is set.
class RecordingDesktop : public GUI_DESKTOP {
public:
    std::vector<Event> Events;
    u32 Result = 0;
    std::function<u32(u16 command, u16 event)> Handler;

    u32 AccessCommand(u16 command, u16 event, u32) override {
        Events.push_back({command, event});
        return Handler ? Handler(command, event) : Result;
    }
};

// Fills its area with its colour when drawn; counts draws and pointer reports.
class RecordingElement : public GUI_ELEMENT {
public:
    u8 Fill = 0;
    u32 Draws = 0;
    std::vector<lPoint> Positions;
    u32* Deleted = nullptr;  // counts the deletion when set

    ~RecordingElement() override {
        if (Deleted) ++*Deleted;
    }
    void Draw(GFX_VIEW* view) override {
        Draws++;
        SYS_RECT area = GetScreenArea();
        view->Bar(area, GFX_COLOR{Fill});
    }
    u32 InformAboutPosition(s32 x, s32 y) override {
        Positions.push_back({x, y});
        return 1;
    }
};

// Counts its per-frame hook and its deletion.
class RecordingWindow : public GUI_WINDOW {
public:
    u32 Updates = 0;
    u32* Deleted = nullptr;

    ~RecordingWindow() override {
        if (Deleted) ++*Deleted;
    }
    void UpdateWindow() override { Updates++; }
};

class GuiTest : public testing::Test {
protected:
    ScopedHeadlessOS platform;
    std::vector<u8> pixels = std::vector<u8>((size_t)SIZE * SIZE, 0);
    GFX_VIEW screen{SIZE, SIZE, SIZE, pixels.data()};
    GFX_FONT font;
    SYS_MOUSE mouse;
    SYS_MOUSE* savedMouse = nullptr;
    RecordingDesktop desktop;

    void SetUp() override {
        ZephraOS::ResetState();
        BuildFont(font);
        desktop.Construct(SYS_RECT::Of(0, 0, SIZE, SIZE));
        for (u8 s = 0; s < 2; s++) {
            GUI_STYLE style;
            style.Font = &font;
            style.OwnColours = s == OWN_COLOURS;
            for (u8 i = 0; i < 8; i++) style.Color[i] = GFX_COLOR{Colour(s, i)};
            desktop.DefineStyle(s, &style);
            GUI_WINDOW_STYLE winStyle;
            winStyle.Background = GFX_COLOR{s ? BACKGROUND1 : BACKGROUND};
            desktop.DefineWinStyle(s, &winStyle);
        }
        const SYS_RECT area = SYS_RECT::Of(0, 0, SIZE, SIZE);
        mouse.Construct(nullptr, &area);
        savedMouse = lpMouse;
        lpMouse = &mouse;
        MoveTo(199, 199);
    }

    void TearDown() override {
        desktop.Destruct();
        lpMouse = savedMouse;
        ZephraOS::ResetState();
    }

    GUI_WINDOW* Root() { return desktop.GetDesktopWindow(); }

    RecordingElement* AddRecorder(GUI_WINDOW* window, SYS_RECT area, u16 command, u16 state = 0, u8 fill = 50) {
        auto* e = new RecordingElement();
        e->Construct(area, command, 0, GUI_NO_HELP);
        e->SetState(state);
        e->Fill = fill;
        EXPECT_EQ(window->AddElement(e), 1u);
        return e;
    }

    RecordingWindow* AddWindow(GUI_WINDOW* owner, SYS_RECT area, u8 style = 1) {
        auto* w = new RecordingWindow();
        w->Construct(area, style);
        EXPECT_EQ(owner->AddWindow(w), 1u);
        return w;
    }

    static void MoveTo(s16 x, s16 y) {
        ZephraOS::MouseX = x;
        ZephraOS::MouseY = y;
    }
    static void Press(u8 button = 0) { ZephraOS::MousePressDown(button); }
    static void Release(u8 button = 0) { ZephraOS::MousePressUp(button); }
    // A key-down, as the platform gives one for the first press and every auto-repeat.
    static void KeyDown(u32 key) { ZephraOS::KeyPressDown(key); }
    static void KeyUp(u32 key) { ZephraOS::KeyPressUp(key); }

    // One frame: the pointer takes the input, then the input pass and the draw pass.
    u32 Frame() {
        mouse.Update();
        const u32 result = desktop.Update(lpMouse);
        desktop.Draw(&screen);
        return result;
    }

    // One frame of the main loop: what the platform has for it, then the frame, and the input
    // frame closed.
    u32 PlatformFrame() {
        while (ZephraOS::OSUpdate()) {
        }
        const u32 result = Frame();
        ZephraOS::NextInputFrame();
        return result;
    }

    std::vector<Event> TakeEvents() {
        std::vector<Event> events;
        events.swap(desktop.Events);
        return events;
    }

    u8 Pixel(s32 x, s32 y) const { return pixels[(size_t)y * SIZE + x]; }
};

}  // namespace GuiFixture
