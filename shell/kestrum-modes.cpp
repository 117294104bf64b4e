// The mode table: each mode's set-up and per-frame update functions, the set-up
// operations that switch modes, and the placeholder mode every slot starts with.
#include "framework/zephra-app.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "shell/kestrum.h"

namespace {

// Shown by the placeholder mode; mode 5 has no set-up operation and no label.
const char* const ModeLabels[KestrumClass::ModeCount] = {
    "In Game", "Paused Mode", "In-Game Menu", "Choose Level", "Title", "", "Game Intro", "Hi-Scores", "GameOver"};

enum : u8 { PRINT_CENTRED = 1 };

}  // namespace

// A mode past the end of the table is ignored. Null is accepted for either function: SetupMode
// then counts the set-up as done, and Update skips the call.
void KestrumClass::SetModeFunction(u8 mode, SetupFunction setup, UpdateFunction update) {
    if (mode >= ModeCount) return;
    SetupFunctions[mode] = setup;
    UpdateFunctions[mode] = update;
}

void KestrumClass::SetupDefaultModeFunctions() {
    for (u32 mode = 0; mode < ModeCount; ++mode) SetModeFunction((u8)mode, DefaultSetupFunction, DefaultUpdateFunction);
}

// Every mode starts with empty input queues, zones and gadgets.
s32 KestrumClass::SetupMode(u8 mode, u8 argument, bool onlyWhenSetUp) {
    ZephraOS::InitKeyQueue();
    ZephraOS::InitMouseQueue();
    ZephraApp::InitZones();
    // The old gadgets must go before the set-up function runs, because that function adds its own
    // to the same slots. They are cleared even when it then returns false.
    ClearAllGadgets();
    const bool setUp = SetupFunctions[mode] ? SetupFunctions[mode](argument) : true;
    // CurrentMode still names the old mode while the set-up function runs. With onlyWhenSetUp, as
    // for the paused mode and the in-game menu, a set-up that returns false leaves the old mode
    // current; the result is 1 in both cases.
    if (setUp || !onlyWhenSetUp) CurrentMode = mode;
    return 1;
}

s32 KestrumClass::SetupPlaying(u8 argument) { return SetupMode(KESTRUM_MODE_PLAYING, argument, false); }
s32 KestrumClass::SetupPaused(u8 argument) { return SetupMode(KESTRUM_MODE_PAUSED, argument, true); }
s32 KestrumClass::SetupInGameMenu(u8) { return SetupMode(KESTRUM_MODE_INGAME_MENU, 0, true); }
s32 KestrumClass::SetupChooseLevel(u8) { return SetupMode(KESTRUM_MODE_CHOOSE_LEVEL, 0, false); }
s32 KestrumClass::SetupTitleScreen(u8) { return SetupMode(KESTRUM_MODE_TITLE, 0, false); }
s32 KestrumClass::SetupGameIntro(u8) { return SetupMode(KESTRUM_MODE_GAME_INTRO, 0, false); }
s32 KestrumClass::SetupHiScores(u8) { return SetupMode(KESTRUM_MODE_HISCORES, 0, false); }
s32 KestrumClass::SetupGameOver(u8) { return SetupMode(KESTRUM_MODE_GAME_OVER, 0, false); }

bool KestrumClass::DefaultSetupFunction(u8) {
    KestrumClass& k = Kestrum;
    // On the default 240 x 240 screen at scale 1 the button is placed at 120, 200.
    k.AddButtonGadget(0, (s16)(k.ScreenWidth / 2), (s16)(k.ScreenHeight - k.Scale * 40), 4, "Back", 1);
    k.AddTextGadget(1, (s16)(k.ScreenWidth / 2), (s16)(k.ScreenHeight / 2), 10, "Text Goes Here", 1);
    return true;
}

void KestrumClass::DefaultUpdateFunction() {
    KestrumClass& k = Kestrum;
    k.RenderDefaultBackground();
    char line[96];
    ZephraString::StringPrint(line, sizeof line, "[The '%s' Screen Goes here]",
                              k.CurrentMode < ModeCount ? ModeLabels[k.CurrentMode] : "");
    ZephraGFX::FontPrint((u16)(k.ScreenWidth / 2), (u16)((k.Scale * 20) & ~3), line, PRINT_CENTRED,
                         ZephraGFX::COLOUR_WHITE, -1);
    const s32 hovered = k.UpdateGadgets();
    // One mouse event is taken from the queue per frame, and only a release with value 0 goes on
    // to act on the hovered gadget.
    const ZepEvent e = ZephraOS::GetQueuedMouse();
    if (e.type != ZEP_EVENT_RELEASE || e.value != 0) return;
    if (hovered == 0) {
        // The request is served by the Update call that is running this function, so the frame
        // just drawn for the old mode is stored and the title screen fades in from the next frame.
        k.Accumulate();
        k.SetupTitleScreen(0);
    } else if (hovered == 1) {
        k.Accumulate();
        // A ghosted gadget is no longer reported as hovered, so after this the Back button can't
        // be clicked.
        k.SetGadgetMode(0, KESTRUM_GADGET_GHOSTED);
        k.SetGadgetText(1, "Ghosted Button");
    }
}
