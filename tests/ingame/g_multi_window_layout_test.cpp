// The control panel's modes on the sample data, drawn headless: no two of a panel's elements
// share pixels unless one lies wholly on the other, every label fits its area, and every
// label's letters stand out from the pixels behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/sys_list.h"
#include "display/gfx_font.h"
#include "display/gfx_palette.h"
#include "display/x_display.h"
#include "gui/gui_style.h"
#include "gui/gui_text_view.h"
#include "core/g_message_pool.h"
#include "ingame/g_message_window.h"
#include "ingame/g_misc.h"
#include "ingame/g_multi_window.h"
#include "ingame/ggui_desktop.h"
#include "ingame/g_text_remap_button.h"
#include "tests/support/ingame-world.h"
#include "tests/support/screen-layout.h"

namespace {

using namespace ScreenLayout;

class PanelLayout : public IngameWorld {
protected:
    struct Label {
        GUI_ELEMENT* Element;
        std::string Text;
    };
    static std::string TextOf(GUI_ELEMENT* e) {
        if (auto* b = dynamic_cast<G_TEXT_REMAP_BUTTON*>(e)) return b->GetText() ? b->GetText() : "";
        if (auto* v = dynamic_cast<GUI_TEXT_VIEW*>(e)) return v->GetText() ? v->GetText() : "";
        return "";
    }
    static void Empty(GUI_ELEMENT* e) {
        if (auto* b = dynamic_cast<G_TEXT_REMAP_BUTTON*>(e)) b->SetText("");
        if (auto* v = dynamic_cast<GUI_TEXT_VIEW*>(e)) v->SetText("");
        e->SetChanged();
    }

    // A whole new picture, the panel in it.
    void DrawAll() {
        Frame();
        GLOBAL_GAME_DATA.Redraw = 1;
        Draw();
    }
    // The panel as a mode shows it: its areas, its labels' widths, their contrast.
    void Check(const std::string& name) {
        DrawAll();
        const std::vector<GUI_ELEMENT*> elements = PANEL_ELEMENTS::Of(*lpMULTIWINDOW);
        ASSERT_FALSE(elements.empty()) << name;
        std::vector<Label> labels;
        for (size_t i = 0; i < elements.size(); i++) {
            const SYS_RECT a = elements[i]->GetScreenArea();
            for (size_t j = i + 1; j < elements.size(); j++) {
                const SYS_RECT b = elements[j]->GetScreenArea();
                EXPECT_TRUE(Apart(a, b) || Holds(a, b) || Holds(b, a))
                    << name << ": " << Name(a) << " \"" << TextOf(elements[i]) << "\" overlaps " << Name(b) << " \""
                    << TextOf(elements[j]) << "\"";
            }
            const std::string text = TextOf(elements[i]);
            const GUI_STYLE* style = elements[i]->GetStyle();
            if (text.empty() || !style || !style->Font) continue;
            // A view breaks its lines at '|' (and at the last character that fits, which the
            // texts never leave it to do).
            std::vector<std::string> lines{""};
            for (char c : text)
                if (c == '|') lines.emplace_back();
                else lines.back() += c;
            for (const std::string& line : lines)
                EXPECT_LE(style->Font->GetTextWidth(line.c_str()), a.Width()) << name << ": \"" << line << "\" is cut";
            if (elements[i]->IsEnabled()) labels.push_back({elements[i], text});
        }
        // The panel drawn again with its labels emptied tells their letters' pixels and what
        // lies behind each; the letters' body (not a rim drawn in the darkest colours) reaches
        // 4.5:1 on most of its pixels.
        const std::vector<u8> with = Pixels;
        for (const Label& l : labels) Empty(l.Element);
        DrawAll();
        const GFX_PALETTE* palette = lpDISPLAY->Palette;
        ASSERT_NE(palette, nullptr);
        u32 measured = 0;
        for (const Label& l : labels) {
            const SYS_RECT a = l.Element->GetScreenArea();
            std::vector<double> contrast;
            for (s32 y = std::max(a.top, 0); y < std::min<s32>(a.bottom, 768); y++)
                for (s32 x = std::max(a.left, 0); x < std::min<s32>(a.right, 1024); x++) {
                    const size_t at = (size_t)y * 1024 + x;
                    const double ink = Luminance(palette->Entry[with[at]]);
                    if (with[at] != Pixels[at] && ink >= 0.012)
                        contrast.push_back(Contrast(ink, Luminance(palette->Entry[Pixels[at]])));
                }
            if (contrast.empty()) continue;
            measured++;
            std::sort(contrast.begin(), contrast.end());
            EXPECT_GE(contrast[contrast.size() / 2], 4.5) << name << ": \"" << l.Text << "\" at " << Name(a);
        }
        // The settings' brightness word is written again by every frame: all but it are measured.
        EXPECT_GE(measured + 1, (u32)labels.size()) << name;
    }
};

TEST_F(PanelLayout, EveryModeKeepsItsElementsApartAndItsLabelsWholeAndLegible) {
    for (u8 mode : std::initializer_list<u8>{GMW_MODE_MAIN, GMW_MODE_BUILD, GMW_MODE_ECONOMY, GMW_MODE_ECONOMY + 3, GMW_MODE_STATISTICS,
                    GMW_MODE_MENU, GMW_MODE_LOAD, GMW_MODE_SAVE, GMW_MODE_SETTINGS, GMW_MODE_QUIT}) {
        lpMULTIWINDOW->SetNewMode(mode, 0);
        Check("mode " + std::to_string(mode));
    }
    for (u16 house : {Store, Hut}) {
        lpMULTIWINDOW->SetNewMode(GMW_MODE_HOUSE, house);
        Check("house " + std::to_string(house));
    }
    for (u16 unit : {Militia, Serf}) {
        lpMULTIWINDOW->SetNewMode(GMW_MODE_UNIT, unit);
        Check("unit " + std::to_string(unit));
    }
}

// Every message the game posts, in the reader: its lines break between words, clear of the
// reader's buttons, and all of them fit the paper.
TEST_F(PanelLayout, TheReadersMessagesStayClearOfItsButtons) {
    const std::pair<u16, u16> posted[] = {{287, 292}, {400, 412}, {480, 483}, {500, 510}};
    u32 read = 0;
    for (const auto& [first, last] : posted)
        for (u16 id = first; id <= last; id++) {
            const char* text = G_MISC_GetString(id);
            if (!text || !*text) continue;
            const u16 message = lpMESSAGEPOOL->AddMessage(text, G_MESSAGE_HOUSE, 20, 20);
            ASSERT_NE(message, G_MESSAGE_NONE);
            lpDESKTOP->EnableMessage(1, message);
            Frame();
            G_MESSAGE_WINDOW* reader = lpDESKTOP->GetMessageWindow();
            ASSERT_NE(reader, nullptr);
            GUI_TEXT_VIEW* view = nullptr;
            s32 buttons = 1024;
            for (GUI_ELEMENT* e : PANEL_ELEMENTS::Of(*reader)) {
                if (auto* v = dynamic_cast<GUI_TEXT_VIEW*>(e)) view = v;
                if (dynamic_cast<G_TEXT_REMAP_BUTTON*>(e)) buttons = std::min(buttons, e->GetScreenArea().left);
            }
            ASSERT_NE(view, nullptr) << id;
            const GFX_FONT* font = view->GetStyle()->Font;
            const SYS_RECT area = view->GetScreenArea();
            std::vector<std::string> lines{""};
            for (const char* c = text; *c; c++)
                if (*c == '|') lines.emplace_back();
                else lines.back() += *c;
            for (const std::string& line : lines)
                EXPECT_LE(area.left + font->GetTextWidth(line.c_str()), buttons) << id << ": \"" << line << "\"";
            // The first line starts a pixel down; the last needs only its letters' height.
            EXPECT_LE(1 + (s32)(lines.size() - 1) * font->GetLineFeed() + font->CharHeight, area.Height()) << id;
            lpDESKTOP->EnableMessage(0, 0);
            lpMESSAGEPOOL->RemoveMessage(message);
            read++;
        }
    EXPECT_GT(read, 30u);
}

}  // namespace
