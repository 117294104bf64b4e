// The main menu, the load list and the credits.
#include "core/gfx_bob.h"
#include "core/global_prefs.h"
#include "core/ostvale-main.h"
#include "core/save_name_list.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "frontend/z_main_bob_view.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_scroll_view.h"
#include "frontend/z_main_text_button.h"
#include "gui/z_main_text_view.h"

namespace {

// Builds the views of three screens, placing each by fixed pixel offsets and handing it to Add.
// The main menu looks on disk for the missions it offers, and the load list takes its slot names
// from the save name file. Nothing here reacts to a click: a button just carries its command
// number. The credits builder also keeps its scroller in CreditsScroller for use after it returns.
enum : u16 {
    TEXT_CAMPAIGN = 3,
    TEXT_MULTIPLAYER = 16,
    TEXT_CREDITS = 8,
    TEXT_QUIT = 9,
    TEXT_EMPTY_SLOT = 10,
    TEXT_LOAD = 11,
    TEXT_BACK = 14,
    TEXT_LOAD_BACK = 18,
    TEXT_AUTOMATIC_SLOT = 53,
    TEXT_CREDITS_LIST = 200,
};

constexpr u32 KEY_Q = 53;
// The mission choice: one small button per mission there is, five to a row under quit.
constexpr s32 MISSION_W = 44, MISSION_H = 28, MISSION_GAP = 5, MISSION_ROW = 33, MISSION_TOP = 596;

}  // namespace

void Z_MAIN_DESKTOP::InitMain() {
    const s32 x = Z_MAIN_X_START + 280;
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(x, 392, 240, 33), 4, TEXT_MULTIPLAYER, 0, GUI_NO_ACCESS_KEY));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(x, 430, 240, 33), 0, TEXT_CAMPAIGN, 0, GUI_NO_ACCESS_KEY));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(x, 468, 240, 33), 6, TEXT_CREDITS, 0, GUI_NO_ACCESS_KEY));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(x, 506, 240, 33), 3, TEXT_LOAD, 0, GUI_NO_ACCESS_KEY));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(x, 551, 240, 33), 7, TEXT_QUIT, 0, KEY_Q));
    u32 shown = 0;
    // The bound is inclusive, so mission 0 and mission Z_MAIN_CAMPAIGN_MISSIONS are both tried. A
    // mission without a file is passed over and leaves no hole in the grid, because shown counts
    // the added buttons alone.
    for (u32 mission = 0; mission <= Z_MAIN_CAMPAIGN_MISSIONS; mission++) {
        char name[40], label[4];
        ZephraString::StringPrint(name, sizeof name, "data\\mission\\mission%u.dat", mission);
        if (!OstvaleMissionExists(name)) continue;
        ZephraString::StringPrint(label, sizeof label, "%u", OstvaleMissionLabel(mission));
        // The seventh button has shown = 6, so column 1 and row 1: it stands at x + 49 and y 629.
        const s32 column = (s32)(shown % 5), row = (s32)(shown / 5);
        Add(new Z_MAIN_TEXT_BUTTON(
            SYS_RECT::Of(x + column * (MISSION_W + MISSION_GAP), MISSION_TOP + row * MISSION_ROW, MISSION_W, MISSION_H),
            (u16)(22 + mission), label, 0, GUI_NO_ACCESS_KEY));
        // The command above follows the mission number and not this count, so a missing file moves
        // the buttons but never changes which mission a command means.
        shown++;
    }
    GFX_BOB* logo = GetBob(Z_MAIN_BOB_LOGO);
    // Without a logo the view gets an empty rectangle, and the null pointer is not read.
    const s32 width = logo ? logo->Width : 0, height = logo ? logo->Height : 0;
    auto* view = new Z_MAIN_BOB_VIEW();
    view->Construct(SYS_RECT::Of((SCREEN_WIDTH - width) / 2, 80, width, height), logo);
    Add(view);
    auto* notice = new Z_MAIN_TEXT_VIEW();
    notice->Construct(SYS_RECT::Of(0, SCREEN_HEIGHT - 36, SCREEN_WIDTH, 22), Z_MAIN_NOTICE, 2, 0, Z_MAIN_ALIGN_CENTRED);
    Add(notice);
}

void Z_MAIN_DESKTOP::InitLoadGame() {
    const s32 x = Z_MAIN_X_START + 280, y = Z_MAIN_Y_START;
    auto* title = new Z_MAIN_TEXT_VIEW();
    title->Construct(SYS_RECT::Of(x, y + 120, 240, 26), GetText(TEXT_LOAD), 0, 0, Z_MAIN_ALIGN_CENTRED);
    Add(title);
    SAVE_NAME_LIST names;
    names.SetDefaults(GetText(TEXT_EMPTY_SLOT), GetText(TEXT_AUTOMATIC_SLOT));
    names.Read("data/save/saves.dat");
    // Each slot has its own command, 11 + slot: slot 2 stands at y + 206 and carries 13.
    for (u32 slot = 0; slot < SAVE_NAME_SLOTS; slot++)
        Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(x, y + 146 + 30 * (s32)slot, 240, 26), (u16)(11 + slot), names.Name[slot], 0,
                                   GUI_NO_ACCESS_KEY));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(x, y + 492, 240, 33), 21, TEXT_LOAD_BACK, 0, ZEPKEY_ESCAPE));
}

void Z_MAIN_DESKTOP::InitCredits() {
    // On the field of the hall's hanging, from under its upper gold border to above its lower
    // one: the lines come and go there, never over the border or the hem below it.
    constexpr s32 top = 30, bottom = 726;
    auto* scroller = new Z_MAIN_SCROLL_VIEW();
    // The rectangle takes a height and not a lower edge, hence bottom - top, 696 pixels.
    scroller->Construct(SYS_RECT::Of(Z_MAIN_X_START + 250, top, 300, bottom - top), 0, GetString(TEXT_CREDITS_LIST));
    CreditsScroller = Add(scroller);
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(15, SCREEN_HEIGHT - 54, 180, 34), 47, TEXT_BACK, 0, GUI_NO_ACCESS_KEY));
}
