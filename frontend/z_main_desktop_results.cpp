// The results of a mission won or lost: the headline, the local player's results of the
// game that just ended, back to the menu and, after a defeat, another try.
#include "core/global_game_data.h"
#include "core/ostvale-main.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_text_button.h"
#include "gui/z_main_text_view.h"

namespace {

enum : u16 { TEXT_RETRY = 13, TEXT_BACK = 14, TEXT_WON = 54, TEXT_LOST = 55, TEXT_FIRST_RESULT = 56 };

constexpr u32 TICKS_PER_HOUR = 36000, TICKS_PER_MINUTE = 600;
constexpr u8 NETWORK_GAME = 2;

}  // namespace

void Z_MAIN_DESKTOP::InitMissionWon() {
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(20, SCREEN_HEIGHT - 54, 180, 34), 47, TEXT_BACK, 0, ZEPKEY_RETURN));
    auto* headline = new Z_MAIN_TEXT_VIEW();
    headline->Construct(SYS_RECT::Of(0, 70, SCREEN_WIDTH, 176), GetText(TEXT_WON), 0, 0, Z_MAIN_ALIGN_CENTRED);
    Add(headline);
    AddOverview();
}

void Z_MAIN_DESKTOP::InitMissionLost() {
    // A network game cannot be played again from here.
    if (auto* retry = Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(20, SCREEN_HEIGHT - 54, 240, 34), 46, TEXT_RETRY, 0, ZEPKEY_RETURN)))
        if (GLOBAL_GAME_DATA.GameType == NETWORK_GAME) retry->Enable(0);
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(SCREEN_WIDTH - 260, SCREEN_HEIGHT - 54, 240, 34), 47, TEXT_BACK, 0,
                               GUI_NO_ACCESS_KEY));
    auto* headline = new Z_MAIN_TEXT_VIEW();
    headline->Construct(SYS_RECT::Of(0, 70, SCREEN_WIDTH, 176), GetText(TEXT_LOST), 0, 0, Z_MAIN_ALIGN_CENTRED);
    Add(headline);
    AddOverview();
}

void Z_MAIN_DESKTOP::AddOverview() {
    // A gap of 10 pixels before rows 3, 6, 7 and 9.
    static const s32 Gap[9] = {0, 0, 10, 0, 0, 10, 10, 0, 10};
    const GLOBAL_GAME_DATA_STRUCT& game = GLOBAL_GAME_DATA;
    s32 y = 200;
    for (u32 row = 0; row < 9; row++) {
        if (row) y += 24 + Gap[row];
        char value[16];
        if (row < 8)
            ZephraString::StringPrint(value, sizeof value, "%d", (int)game.ResultCounter[row]);
        else
            ZephraString::StringPrint(value, sizeof value, "%2.2u:%2.2u", game.Tick / TICKS_PER_HOUR,
                                      game.Tick % TICKS_PER_HOUR / TICKS_PER_MINUTE);
        auto* label = new Z_MAIN_TEXT_VIEW();
        label->Construct(SYS_RECT::Of(60, y, 230, 24), GetText((u16)(TEXT_FIRST_RESULT + row)), 0, 0, Z_MAIN_ALIGN_LEFT);
        Add(label);
        auto* number = new Z_MAIN_TEXT_VIEW();
        number->Construct(SYS_RECT::Of(290, y, 60, 24), value, 0, 0, Z_MAIN_ALIGN_CENTRED);
        Add(number);
    }
}
