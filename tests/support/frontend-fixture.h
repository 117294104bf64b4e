// The front end on the headless platform: graphics of 1024 x 768, a pointer, and a scratch
// folder as the current directory. UseSampleData links the tool's data into it (saves and
// settings stay in the scratch folder). A frame runs as the desktop's Work does, drawn into
// the test's own screen.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/main_display.h"
#include "core/ostvale-main.h"
#include "display/gfx_font.h"
#include "display/sys_mouse.h"
#include "framework/zephra-os.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_text_button.h"
#include "gui/gui_element.h"
#include "gui/gui_style.h"
#include "gui/gui_window.h"
#include "tests/support/display-recorder.h"
#include "tests/support/graphics-fixture.h"
#include "tests/support/gui-fixture.h"
#include "tests/support/sample-data.h"

class FrontEndTest : public GraphicsFixture {
protected:
    static constexpr u16 W = 1024, H = 768;
    std::vector<u8> pixels = std::vector<u8>((size_t)W * H, 0);
    GFX_VIEW screen{W, H, W, pixels.data()};
    SYS_MOUSE mouse;
    SYS_MOUSE* savedMouse = nullptr;
    std::unique_ptr<Z_MAIN_DESKTOP> desktop;

    void SetUp() override {
        StartGraphics(W, H);
        ZephraOS::ResetState();
        SCREEN_WIDTH = W;
        SCREEN_HEIGHT = H;
        Z_MAIN_X_START = 112;
        Z_MAIN_Y_START = 99;
        SYS_RECT area;
        area.Assign(0, 0, W, H);
        mouse.Construct(nullptr, &area);
        savedMouse = lpMouse;
        lpMouse = &mouse;
        GLOBAL_GAME_DATA = {};
        DISPLAY_RECORDER::Reset();
        std::srand(1);
        OstvalePrefs.SetLanguage();
    }

    void TearDown() override {
        desktop.reset();
        EXPECT_EQ(lpMAIN_DESKTOP, nullptr);
        lpMAINDESKTOP = nullptr;
        lpMouse = savedMouse;
        GraphicsFixture::TearDown();
    }

    // The sample data under data/, but for the saves, which start empty.
    static void UseSampleData() {
        namespace fs = std::filesystem;
        const fs::path data = fs::path(SampleDataRoot()) / "data";
        fs::create_directories("data/save");
        for (const fs::directory_entry& entry : fs::directory_iterator(data))
            if (entry.path().filename() != "save") fs::create_symlink(entry.path(), fs::path("data") / entry.path().filename());
        OstvalePrefs.SetLanguage();
    }

    Z_MAIN_DESKTOP& Open(u8 result = 6) {
        desktop = std::make_unique<Z_MAIN_DESKTOP>(result);
        return *desktop;
    }

    // One front-end frame: the drawing, the pointer and the input pass, the screen's work.
    u32 Frame() {
        desktop->DrawDesktop(&screen);
        mouse.Update();
        desktop->Update(lpMouse);
        desktop->UpdateWindow();
        MAIN_UpdateInput();
        return desktop->IsRunning();
    }

    static void MoveTo(s16 x, s16 y) {
        ZephraOS::MouseX = x;
        ZephraOS::MouseY = y;
    }
    // A left click in the middle of a screen rectangle: pressed in one frame, let go in the next.
    void Click(const SYS_RECT& area) {
        MoveTo((s16)((area.left + area.right) / 2), (s16)((area.top + area.bottom) / 2));
        ZephraOS::MousePressDown(0);
        Frame();
        ZephraOS::MousePressUp(0);
        Frame();
    }

    u8 Pixel(s32 x, s32 y) const { return pixels[(size_t)y * W + x]; }

    std::vector<GUI_ELEMENT*> ScreenElements() const { return GuiFixture::WindowElements(desktop->GetDesktopWindow()); }
    // The screen's elements of one class.
    template <class T>
    std::vector<T*> All() const {
        std::vector<T*> out;
        for (GUI_ELEMENT* e : ScreenElements())
            if (typeid(*e) == typeid(T)) out.push_back(static_cast<T*>(e));
        return out;
    }
};

namespace FrontEndFixture {

constexpr u8 FILL = 5;     // what the screen holds before a frame: no background picture
constexpr u8 WINDOW = 50;  // the root window's fill under a button
constexpr u8 OWN = 1;      // style 1 prints in the glyphs' own colours
constexpr u8 GLYPH = GuiFixture::GLYPH;
// Element style s, colour slot i.
inline u8 Colour(u8 style, u8 slot) { return (u8)(100 + 20 * style + slot); }
// What remap table k makes of pixel p.
inline u8 Table(u8 k, u8 p) { return (u8)(p + 10 * (k + 1)); }

}  // namespace FrontEndFixture

// A desktop without data and with an empty screen, whose styles 0 to 4 hold the interface
// tests' fixture font (style 1 prints in the glyphs' own colours) and a texture of values 1..7,
// and whose remap tables tell which one touched a pixel.
class FrontEndElementTest : public FrontEndTest {
protected:
    GFX_FONT font;
    GFX_BOB texture;

    void SetUp() override {
        using namespace FrontEndFixture;
        FrontEndTest::SetUp();
        Open();
        desktop->DeleteContents();
        GuiFixture::BuildFont(font);
        std::vector<u8> tex(80 * 40);
        for (u32 y = 0; y < 40; y++)
            for (u32 x = 0; x < 80; x++) tex[y * 80 + x] = (u8)(1 + (x + 2 * y) % 7);
        texture.Construct(80, 40, tex.data());
        for (u8 s = 0; s < 5; s++) {
            GUI_STYLE style;
            style.Font = &font;
            style.OwnColours = s == OWN;
            for (u8 i = 0; i < 8; i++) style.Color[i] = GFX_COLOR{Colour(s, i)};
            style.Texture = &texture;
            desktop->DefineStyle(s, &style);
        }
        GUI_WINDOW_STYLE window;
        window.Background = GFX_COLOR{WINDOW};
        desktop->DefineWinStyle(0, &window);
        for (u8 k = 0; k < Z_MAIN_REMAP_TABLES; k++)
            for (u32 p = 0; p < 256; p++) desktop->GetRemap(k)[p] = Table(k, (u8)p);
        MoveTo(1000, 760);
        mouse.Update();
    }
    void TearDown() override {
        desktop.reset();
        texture.Destruct();
        FrontEndTest::TearDown();
    }

    // The changed elements drawn over a screen that holds FILL.
    void Draw() {
        std::fill(pixels.begin(), pixels.end(), FrontEndFixture::FILL);
        desktop->Draw(&screen);
    }
    // The input pass and the drawing, as a frame runs them.
    void Pass() {
        mouse.Update();
        desktop->Update(lpMouse);
        Draw();
    }
    template <class T>
    T* Add(T* element) {
        EXPECT_EQ(desktop->AddElement(element), 1u);
        return element;
    }
    // The texture's pixel under a button's (x, y).
    u8 Texel(const Z_MAIN_TEXT_BUTTON* b, s32 x, s32 y) const {
        return texture.GetColor((u16)(x + b->GetTextureX()), (u16)(y + b->GetTextureY()));
    }
};
