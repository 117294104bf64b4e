// The desktop of the front end: everything the player sees outside a running game. It owns
// the front end's palette, four fonts, texts, sprites and five remap tables, defines the
// front end's styles, switches between the screens (main menu, load list, credits, the
// results, the briefing and the multiplayer screens), runs the timers of the current
// screen, and receives every command of the front end's elements. When the player has
// chosen, Work returns 0 and the program main reads the game mode and parameter.
//
// Screen changes are requested (RequestScreen) and built by the next UpdateWindow, in the
// same frame when the request comes from the frame's input; the last request wins.
#pragma once
#include <cstdint>

#include "core/z_main_front_end.h"
#include "framework/zephra-types.h"
#include "gui/gui_desktop.h"

class BOB_RESOURCE;
class GFX_FONT;
class GFX_PALETTE;
class TEXT_LIB;
class Z_MAIN_INPUT_WINDOW;
class Z_MAIN_LISTBOX_WINDOW;
class Z_MAIN_SCROLL_VIEW;
class Z_MAIN_TEXT_VIEW;
class GUI_ELEMENT;
struct GFX_BOB;

// The screens.
enum : u8 {
    Z_MAIN_SCREEN_MENU = 0,
    Z_MAIN_SCREEN_LOAD = 2,
    Z_MAIN_SCREEN_CREDITS = 6,
    Z_MAIN_SCREEN_WON = 7,
    Z_MAIN_SCREEN_LOST = 8,
    Z_MAIN_SCREEN_BRIEFING = 9,
    Z_MAIN_SCREEN_NAME = 13,
    Z_MAIN_SCREEN_PROVIDERS = 14,
    Z_MAIN_SCREEN_SESSIONS = 15,
    Z_MAIN_SCREEN_CREATE = 16,
    Z_MAIN_SCREEN_LOBBY = 17,
    Z_MAIN_SCREEN_TRANSFER = 18,
    Z_MAIN_SCREEN_LAST = 18,
};

// The front end's sprites, by slot.
enum : u16 {
    Z_MAIN_BOB_POINTER = 0,
    Z_MAIN_BOB_BACKGROUND = 1,
    Z_MAIN_BOB_TEXTURE = 2,
    Z_MAIN_BOB_LOGO = 3,
    Z_MAIN_BOB_ORNAMENT_LEFT = 4,
    Z_MAIN_BOB_ORNAMENT_RIGHT = 5,
    Z_MAIN_BOB_RESULT_BACKGROUND = 6,
    Z_MAIN_BOB_RESULT_POINTER = 7,
    Z_MAIN_BOB_RESULT_TEXTURE = 8,
    Z_MAIN_BOB_FLAG = 9,
    Z_MAIN_BOB_FLAG_REACHED = 10,
    Z_MAIN_BOB_MAP = 11,
    Z_MAIN_BOB_MAP_POINTER = 12,
    Z_MAIN_BOB_MAP_TEXTURE = 13,
    Z_MAIN_BOB_PAPER = 14,
    Z_MAIN_BOB_ROUTE_DOT = 15,
};

// The fonts, the remap tables.
enum : u8 { Z_MAIN_FONT_MAIN = 0, Z_MAIN_FONT_SMALL = 1, Z_MAIN_FONT_RESULT = 2, Z_MAIN_FONT_BRIEFING = 3 };
enum : u8 {
    Z_MAIN_REMAP_DARKEN = 0,     // chat views, list boxes and text entries
    Z_MAIN_REMAP_DARK = 1,       // dark bevel; pressed and disabled buttons
    Z_MAIN_REMAP_LIGHT = 2,      // light bevel
    Z_MAIN_REMAP_HIGHLIGHT = 3,  // a button under the pointer
    Z_MAIN_REMAP_CURSOR = 4,     // the text cursor
    Z_MAIN_REMAP_TABLES = 5,
};

// The campaign's missions; the briefing's map shows one flag for each.
constexpr u8 Z_MAIN_CAMPAIGN_MISSIONS = 20;

class Z_MAIN_DESKTOP : public GUI_DESKTOP, public Z_MAIN_FRONT_END {
public:
    // The desktop for the result of the previous game (Construct).
    explicit Z_MAIN_DESKTOP(u8 result);
    ~Z_MAIN_DESKTOP() override;

    // Builds the front end for the result (1 lost, 2 won, anything else the main menu).
    void Construct(u8 result);
    // Frees the palette, texts, sprites, fonts and remap tables.
    void Destruct() override;
    void Clear();
    // Sets the language again and loads the front-end texts of that language (the argument
    // is not used).
    void InitializeGameLanguage(u8 language);

    // One front-end frame: draw, input, the screen's work; 0 once the player has chosen.
    u32 Work() override;
    void UpdateWindow();
    // Tears the current screen down and builds the given one at once.
    void SetNewMode(u8 screen);
    void RequestScreen(u8 screen) { RequestedScreen = screen; }
    // One frame's drawing into the screen view.
    void DrawDesktop(GFX_VIEW* view);

    u32 AccessCommand(u16 command, u16 event, u32 parameter) override;
    // The background picture of the screen inside a screen rectangle.
    void RefreshRegion(GFX_VIEW* view, const SYS_RECT& area) override;

    // Removes every element and child window of the screen; the result of RemoveAllElements.
    u32 DeleteContents();
    void RebuildAll(u32 flag);
    void ResetCounter();
    // The five tables from a file of exactly five tables; anything else keeps them.
    void ReloadTables(const char* file);

    u8 GetGameMode() override { return GameMode; }
    uintptr_t GetGameParam() override { return GameParam; }
    u8 GetCurrentScreen() const { return CurrentScreen; }
    u8 GetRequestedScreen() const { return RequestedScreen; }
    u32 IsRunning() const { return Running; }
    // The front-end text of that number, null when there is none.
    const char* GetString(u16 number) const;
    // The text, "" when there is none: what elements show.
    const char* GetText(u16 number) const;
    // Table n (0..4), null above.
    u8* GetRemap(u16 n) const { return n < Z_MAIN_REMAP_TABLES ? Remap[n] : nullptr; }
    GFX_PALETTE* GetPalette() const { return Palette; }
    GFX_FONT* GetFont(u8 n) const { return n < 4 ? Fonts[n] : nullptr; }
    // The sprite of a slot, null when the resource or the slot is missing.
    GFX_BOB* GetBob(u16 slot) const;
    u32 GetTimeCounter() const { return Elapsed; }
    s32 GetBriefingBoxX() const { return BriefingX; }
    s32 GetBriefingBoxY() const { return BriefingY; }
    Z_MAIN_INPUT_WINDOW* GetInputWindow() const { return InputWindow; }
    Z_MAIN_LISTBOX_WINDOW* GetListBox() const { return ListBox; }
    Z_MAIN_TEXT_VIEW* GetStatusView() const { return StatusView; }
    const char* GetSessionName() const { return SessionName; }

    // The screen builders.
    void InitMain();
    void InitLoadGame();
    void InitCredits();
    void InitNewGame() {}
    void InitMissionBriefing();
    void InitMissionWon();
    void InitMissionLost();
    void AddOverview();

protected:
    // The background picture put into a view whose first pixel lies at (left, top) of the screen.
    void PutBackground(GFX_VIEW* view, s32 left, s32 top);
    // Adds an element to the root window; deleted at once when it cannot be added.
    template <class T>
    T* Add(T* element) {
        if (AddElement(element)) return element;
        delete element;
        return nullptr;
    }
    void Start(u8 mode, uintptr_t param);
    void DefineStyles();
    void LoadPalette(const char* picture);

    u8 CurrentScreen = 0;
    u8 GameMode = 0;
    u8 RequestedScreen = 0;
    uintptr_t GameParam = 0;  // on the briefing: the mission briefed
    u32 Running = 0;
    u32 BackgroundRedraw = 0;
    GFX_PALETTE* Palette = nullptr;
    GFX_FONT* Fonts[4] = {};
    TEXT_LIB* Texts = nullptr;
    BOB_RESOURCE* Sprites = nullptr;
    char SessionName[120] = {};
    // Borrowed: elements and windows of the screen, which the root window owns.
    Z_MAIN_LISTBOX_WINDOW* ListBox = nullptr;
    GUI_ELEMENT* LobbyElements[7] = {};
    GUI_ELEMENT* SlotButtons[6] = {};
    Z_MAIN_INPUT_WINDOW* InputWindow = nullptr;
    Z_MAIN_TEXT_VIEW* StatusView = nullptr;
    Z_MAIN_SCROLL_VIEW* CreditsScroller = nullptr;
    u8* Remap[Z_MAIN_REMAP_TABLES] = {};
    u32 Elapsed = 0;
    u32 CounterStart = 0;
    s32 BriefingX = 0;
    s32 BriefingY = 0;
};

// The front-end desktop while the front end runs, else null; the front end's elements reach
// its texts and remap tables through it (the program main knows only its Z_MAIN_FRONT_END).
extern Z_MAIN_DESKTOP* lpMAIN_DESKTOP;

// The drawing hook handed to the display glue: DrawDesktop of the desktop in lpMAIN_DESKTOP.
void Z_MAIN_DESKTOP_DRAW(GFX_VIEW* view);

// The version of the build, shown by the version line and sent with session names.
extern const char* const Z_MAIN_VERSION;
// The notice line of the main menu.
extern const char* const Z_MAIN_NOTICE;
