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
#include "gui/z_main_input_window.h"
#include "gui/z_main_text_view.h"
#include "ingame/g_desktop_help_view.h"
#include "core/g_message_pool.h"
#include "ingame/g_message_window.h"
#include "ingame/g_misc.h"
#include "ingame/g_multi_window.h"
#include "ingame/g_slide_control.h"
#include "ingame/ggui_desktop.h"
#include "ingame/g_text_remap_button.h"
#include "tests/support/ingame-world.h"
#include "tests/support/screen-layout.h"

namespace {

using namespace ScreenLayout;

class PanelLayout : public IngameWorld {
protected:
    // The text an element prints: a label's, the help line's, a chat line's, a slider's.
    static std::string TextOf(GUI_ELEMENT* e) {
        const char* text = nullptr;
        if (auto* b = dynamic_cast<G_TEXT_REMAP_BUTTON*>(e)) text = b->GetText();
        if (auto* v = dynamic_cast<GUI_TEXT_VIEW*>(e)) text = v->GetText();
        if (auto* v = dynamic_cast<Z_MAIN_TEXT_VIEW*>(e)) text = v->GetText();
        if (auto* h = dynamic_cast<G_DESKTOP_HELP_VIEW*>(e))
            text = h->GetCurrentTextID() ? G_MISC_GetString(h->GetCurrentTextID()) : nullptr;
        // A slider writes its amount on its knob.
        if (auto* s = dynamic_cast<G_SLIDE_CONTROL*>(e); s && s->GetMaxAmount()) return std::to_string(s->GetAmount());
        return text ? text : "";
    }

    // What an element covers: a text view printed from its top-left corner only its lines
    // (the reader's reaches under its buttons, its lines stay clear of them).
    static SYS_RECT Covered(GUI_ELEMENT* e) {
        const SYS_RECT a = e->GetScreenArea();
        auto* v = dynamic_cast<GUI_TEXT_VIEW*>(e);
        const GUI_STYLE* style = e->GetStyle();
        if (!v || v->GetAlignment() != GUI_TEXT_TOP_LEFT || !style || !style->Font) return a;
        const std::vector<std::string> lines = Lines(TextOf(e));
        s32 width = 0;
        for (const std::string& line : lines) width = std::max<s32>(width, style->Font->GetTextWidth(line.c_str()));
        const s32 height = 1 + (s32)(lines.size() - 1) * style->Font->GetLineFeed() + style->Font->CharHeight;
        return SYS_RECT::Of(a.left, a.top, std::min(width, a.Width()), std::min(height, a.Height()));
    }
    // Where an element's letters are measured: a slider's amount where it is written on the
    // knob, any other element's text over its area.
    static SYS_RECT Lettered(GUI_ELEMENT* e) {
        const SYS_RECT a = e->GetScreenArea();
        auto* slider = dynamic_cast<G_SLIDE_CONTROL*>(e);
        const GUI_STYLE* style = e->GetStyle();
        if (!slider || !style || !style->Font) return a;
        const s32 width = style->Font->GetTextWidth(TextOf(e).c_str()), feed = style->Font->GetLineFeed();
        const s32 mid = a.top + (a.bottom - a.top) / 2, y = mid + (a.bottom - mid) / 2;
        const s32 x = a.left + (s32)slider->CalcButtonXPosition();
        return SYS_RECT::Of(x - width / 2, y - feed / 2, width, feed);
    }
    // A whole new picture, every element in it drawn again.
    void DrawAll() {
        Frame();
        lpDESKTOP->TotalRedraw();
        GLOBAL_GAME_DATA.Redraw = 1;
        Draw();
    }
    // What the screen shows in the panel's mode: the panel's elements, the reader's when it is
    // open (its chat line's too) and the help line.
    static std::vector<GUI_ELEMENT*> ShownElements() {
        std::vector<GUI_ELEMENT*> all = PANEL_ELEMENTS::Of(*lpMULTIWINDOW);
        if (G_MESSAGE_WINDOW* reader = lpDESKTOP->GetMessageWindow()) {
            for (GUI_ELEMENT* e : PANEL_ELEMENTS::Of(*reader)) all.push_back(e);
            if (Z_MAIN_INPUT_WINDOW* line = reader->GetChatLine()) all.push_back(line->GetView());
        }
        all.push_back(lpDESKTOP->GetHelpView());
        return all;
    }
    // The screen as a mode shows it: its areas apart, its labels' widths, their contrast.
    void Check(const std::string& name) {
        DrawAll();
        const std::vector<GUI_ELEMENT*> elements = ShownElements();
        ASSERT_GT(elements.size(), 1u) << name;
        std::vector<GUI_ELEMENT*> labels;
        for (size_t i = 0; i < elements.size(); i++) {
            const SYS_RECT a = Covered(elements[i]);
            for (size_t j = i + 1; j < elements.size(); j++) {
                const SYS_RECT b = Covered(elements[j]);
                EXPECT_TRUE(Apart(a, b) || Holds(a, b) || Holds(b, a))
                    << name << ": " << Name(a) << " \"" << TextOf(elements[i]) << "\" overlaps " << Name(b) << " \""
                    << TextOf(elements[j]) << "\"";
            }
            const std::string text = TextOf(elements[i]);
            const GUI_STYLE* style = elements[i]->GetStyle();
            if (text.empty() || !style || !style->Font) continue;
            // A view breaks its lines at '|' (and at the last character that fits, which the
            // texts never leave it to do).
            for (const std::string& line : Lines(text))
                EXPECT_LE(style->Font->GetTextWidth(line.c_str()), elements[i]->GetScreenArea().Width())
                    << name << ": \"" << line << "\" is cut";
            if (elements[i]->IsEnabled()) labels.push_back(elements[i]);
        }
        // The screen drawn again without letters tells their pixels and what lies behind
        // each: every label's letters show and stand out from it.
        const std::vector<u8> with = Pixels;
        {
            const WithoutLetters hidden(
                {lpFONT_NORMAL, lpFONT_SMALL, lpFONT_LARGE, lpFONT_NORMAL_OUTLINE, lpFONT_GREY, lpFONT_METAL});
            DrawAll();
        }
        const GFX_PALETTE* palette = lpDISPLAY->Palette;
        ASSERT_NE(palette, nullptr);
        const std::array<double, 256> shown = Shown(*palette);
        for (GUI_ELEMENT* l : labels) {
            const double body = LetterContrast(with, Pixels, shown, Lettered(l), 1024);
            EXPECT_GE(body, 4.5) << name << ": \"" << TextOf(l) << "\" at " << Name(l->GetScreenArea());
        }
    }
};

TEST_F(PanelLayout, EveryModeKeepsItsElementsApartAndItsLabelsWholeAndLegible) {
    // The pointer on the panel's first button: the help line tells of it.
    MoveToPanel(28, 22);
    const u16 message = lpMESSAGEPOOL->AddMessage(G_MISC_GetString(400), G_MESSAGE_HOUSE, 20, 20);
    ASSERT_NE(message, G_MESSAGE_NONE);
    // A construction site, waiting for the boards the empty storehouse lacks.
    const u16 Site = lpHOUSEPOOL->AddHouse(18, 14, 2, 0);
    ASSERT_NE(Site, L_HOUSE_NONE);
    // At every brightness the settings offer.
    for (u8 level = 0; level <= X_DISPLAY_BRIGHTEST; level++) {
        lpXSERVICES->ChangeGamma(level);
        const std::string at = "brightness " + std::to_string(level) + ", ";
        for (u8 mode : std::initializer_list<u8>{GMW_MODE_MAIN, GMW_MODE_BUILD, GMW_MODE_ECONOMY, GMW_MODE_ECONOMY + 3,
                                                 GMW_MODE_STATISTICS, GMW_MODE_MENU, GMW_MODE_LOAD, GMW_MODE_SAVE,
                                                 GMW_MODE_SETTINGS, GMW_MODE_QUIT}) {
            lpMULTIWINDOW->SetNewMode(mode, 0);
            Check(at + "mode " + std::to_string(mode));
        }
        for (u16 house : {Store, Hut, Site}) {
            lpMULTIWINDOW->SetNewMode(GMW_MODE_HOUSE, house);
            Check(at + "house " + std::to_string(house));
        }
        for (u16 unit : {Militia, Serf}) {
            lpMULTIWINDOW->SetNewMode(GMW_MODE_UNIT, unit);
            Check(at + "unit " + std::to_string(unit));
        }
        // A message in the reader.
        lpDESKTOP->EnableMessage(1, message);
        lpMULTIWINDOW->SetNewMode(GMW_MODE_MAIN, 0);
        Check(at + "reader");
        lpDESKTOP->EnableMessage(0, 0);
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
            const std::vector<std::string> lines = Lines(text);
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
