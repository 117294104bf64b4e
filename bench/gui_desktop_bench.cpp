// A frame of the interface toolkit over a desktop of 500 elements in nested windows: idle
// (the input pass and the draw pass with nothing changed), against the frame after a total
// redraw of the same desktop, which repaints every window and element.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "display/gfx_view.h"
#include "display/sys_mouse.h"
#include "gui/gui_bob_view.h"
#include "gui/gui_desktop.h"
#include "gui/gui_option_button.h"
#include "gui/gui_single_color_view.h"
#include "gui/gui_text_button.h"
#include "gui/gui_text_view.h"
#include "gui/gui_window.h"

namespace {

// The desktop both benchmarks draw, with all it needs. View keeps a pointer into Pixels, so Pixels
// has to be declared, and so constructed, before it.
struct Interface {
    std::vector<u8> Pixels = std::vector<u8>(1024 * 768, 0);
    GFX_VIEW View{1024, 768, 1024, Pixels.data()};
    GFX_FONT Font;
    GFX_BOB Picture;
    SYS_MOUSE Mouse;
    // Initialised before the constructor body points lpMouse at Mouse, so the destructor can put
    // the earlier pointer back.
    SYS_MOUSE* SavedMouse = lpMouse;
    GUI_DESKTOP Desktop;
    u32 Elements = 0;

    Interface() {
        Font.Construct(12, 1, 4);
        std::vector<u8> glyph(7 * 12);
        for (size_t i = 0; i < glyph.size(); i++) glyph[i] = i % 3 ? 15 : 0;
        GFX_BOB g;
        g.Construct(7, 12, glyph.data());
        for (u32 c = 33; c < 127; c++) Font.AddCharBob((u8)c, &g);
        g.Destruct();
        std::vector<u8> p(24 * 24);
        for (size_t i = 0; i < p.size(); i++) p[i] = (u8)(i % 5 ? 24 + i % 8 : 0);
        Picture.Construct(24, 24, p.data());

        Desktop.Construct(SYS_RECT::Of(0, 0, 1024, 768));
        GUI_STYLE style;
        style.Font = &Font;
        for (u8 i = 0; i < 8; i++) style.Color[i] = GFX_COLOR{(u8)(100 + i)};
        Desktop.DefineStyle(0, &style);
        // One window style per nesting depth, as the calls to Window below use them: 0 for
        // columns, 1 for panels, 2 for inner panels, with backgrounds 10, 11 and 12.
        for (u8 s = 0; s < 3; s++) {
            GUI_WINDOW_STYLE win;
            win.Background = GFX_COLOR{(u8)(10 + s)};
            Desktop.DefineWinStyle(s, &win);
        }
        // Five columns, each with four panels that hold one inner panel: 100 elements a column.
        for (s32 c = 0; c < 5; c++) {
            GUI_WINDOW* column = Window(Desktop.GetDesktopWindow(), SYS_RECT::Of(c * 204, 0, 200, 768), 0);
            Fill(column, 20);
            for (s32 p = 0; p < 4; p++) {
                // The column's own elements end at 4 + 9 * 16 + 2 + 14 = 164, so the first panel
                // at 170 clears them; the fourth starts at 614 and ends at 758, inside the 768
                // rows.
                const s32 top = 170 + p * 148;
                GUI_WINDOW* panel = Window(column, SYS_RECT::Of(c * 204 + 4, top, 192, 144), 1);
                Fill(panel, 10);
                GUI_WINDOW* inner = Window(panel, SYS_RECT::Of(c * 204 + 100, top + 4, 92, 136), 2);
                Fill(inner, 10);
            }
        }
        const SYS_RECT screen = SYS_RECT::Of(0, 0, 1024, 768);
        Mouse.Construct(nullptr, &screen);
        // The last column spans x 816 to 1016, so at 1022 the pointer touches no window.
        Mouse.SetPosition(1022, 766);  // over bare background
        lpMouse = &Mouse;
        // The first frame is drawn here, outside the timed loops, so the idle benchmark starts
        // from a desktop already drawn. It needs lpMouse set, because Frame hands it to Update.
        Frame();
    }
    // The desktop goes first, while the Picture and Font its elements and style were given still
    // exist; lpMouse is restored before Mouse itself is gone.
    ~Interface() {
        Desktop.Destruct();
        lpMouse = SavedMouse;
        Picture.Destruct();
    }

    // The area is in desktop coordinates at every depth: a panel's x includes its column's c * 204
    // again.
    static GUI_WINDOW* Window(GUI_WINDOW* owner, SYS_RECT area, u8 style) {
        auto* w = new GUI_WINDOW();
        w->Construct(area, style);
        owner->AddWindow(w);
        return w;
    }
    // Rows of buttons, check boxes, captions, swatches and pictures, 16 pixels apart.
    void Fill(GUI_WINDOW* window, s32 count) {
        for (s32 i = 0; i < count; i++) {
            // Element 12 gets y = 4 + 2 * 16 + 2 = 38, two pixels below element 2 at 36.
            const SYS_RECT area = SYS_RECT::Of(4, 4 + (i % 10) * 16 + (i / 10) * 2, 80, 14);
            GUI_ELEMENT* e = nullptr;
            // The five kinds take turns, so a count of 10 makes two of each and 20 makes four.
            switch (i % 5) {
                case 0: {
                    auto* b = new GUI_TEXT_BUTTON();
                    b->Construct(area, "Build", (u16)i, 0, (u32)(37 + i % 26));
                    e = b;
                    break;
                }
                case 1: {
                    auto* b = new GUI_OPTION_BUTTON();
                    b->Construct(area, "Autosave", (u16)i, 0, 1, 126);
                    e = b;
                    break;
                }
                case 2: {
                    auto* v = new GUI_TEXT_VIEW();
                    v->Construct(area, "Stones 12", 0, 2);
                    e = v;
                    break;
                }
                case 3: {
                    auto* v = new GUI_SINGLE_COLOR_VIEW();
                    v->Construct(area, GFX_COLOR{(u8)(30 + i)});
                    e = v;
                    break;
                }
                default: {
                    auto* v = new GUI_BOB_VIEW();
                    v->Construct(area, &Picture, nullptr, 1);
                    e = v;
                    break;
                }
            }
            window->AddElement(e);
            Elements++;
        }
    }

    void Frame() {
        Desktop.Update(lpMouse);
        Desktop.Draw(&View);
    }
};

// Interface is built before the loop, so only the unchanged frames are timed.
void BM_GuiIdleFrame(benchmark::State& state) {
    Interface ui;
    for (auto _ : state) {
        ui.Frame();
        // Makes the compiler treat the pixels as read, so it can't drop the drawing.
        benchmark::ClobberMemory();
    }
    state.counters["elements"] = ui.Elements;
}
BENCHMARK(BM_GuiIdleFrame);

void BM_GuiFrameAfterTotalRedraw(benchmark::State& state) {
    Interface ui;
    for (auto _ : state) {
        // Inside the timed loop, so marking the desktop for redraw counts towards the result along
        // with the repaint.
        ui.Desktop.TotalRedraw();
        ui.Frame();
        benchmark::ClobberMemory();
    }
    state.counters["elements"] = ui.Elements;
}
BENCHMARK(BM_GuiFrameAfterTotalRedraw);

}  // namespace
