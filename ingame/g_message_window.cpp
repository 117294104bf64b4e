#include "ingame/g_message_window.h"

#include "core/g_message_pool.h"
#include "core/ostvale-main.h"
#include "core/global_prefs.h"
#include "gui/gui_text_view.h"
#include "ingame/g_text_remap_button.h"
#include "ingame/ggui_desktop.h"

namespace {

constexpr u8 STYLE = 5;
constexpr u16 TEXT_DELETE = 273, TEXT_GO_TO = 277, TEXT_CLOSE = 279;
constexpr u32 KEY_DELETE = 25, KEY_ESCAPE = 13, NO_KEY = 126;

}  // namespace

void G_MESSAGE_WINDOW::Construct(const SYS_RECT& area, u8 windowStyle) {
    Clear();
    G_GAME_WINDOW::Construct(area, windowStyle);
}

void G_MESSAGE_WINDOW::Clear() {
    PictureRedraw = 0;
    Message = 0xFFFF;
}

void G_MESSAGE_WINDOW::SetNewMessage(u16 message) {
    const s32 margin = OstvalePrefs.HighRes ? 50 : 40, w = Area.Width();
    RemoveAllElements();
    RemoveAllWindows();
    Message = message;
    const G_MESSAGE* record = lpMESSAGEPOOL && message < lpMESSAGEPOOL->Capacity ? lpMESSAGEPOOL->GetPtr(message) : nullptr;
    if (const char* text = lpMESSAGEPOOL ? lpMESSAGEPOOL->GetText(message) : nullptr) {
        auto* view = new GUI_TEXT_VIEW();
        view->Construct(SYS_RECT::Of(margin + 7, 46, w - 127, 80), text, STYLE, GUI_TEXT_TOP_LEFT);
        AddElement(view);
    }
    auto button = [&](s32 y, u16 command, u16 text, u32 key) {
        auto* b = new G_TEXT_REMAP_BUTTON();
        b->Construct(SYS_RECT::Of(w - 110, y, 100, 24), command, text, STYLE, (u16)(text + 1), key);
        AddElement(b);
        return b;
    };
    G_TEXT_REMAP_BUTTON* goTo = button(56, GGUI_COMMAND_GO_TO, TEXT_GO_TO, NO_KEY);
    if (!record || record->x == 255) goTo->Enable(0);
    button(86, GGUI_COMMAND_DELETE_MESSAGE, TEXT_DELETE, KEY_DELETE);
    button(116, GGUI_COMMAND_CLOSE, TEXT_CLOSE, KEY_ESCAPE);
    TotalRedraw();
}
