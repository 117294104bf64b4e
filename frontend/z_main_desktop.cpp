/*
 * Runs the front end's screens: each call of Work handles input, lets UpdateWindow change or
 * advance the current screen, and returns 0 once Start has cleared Running. A screen change is
 * asked for by setting RequestedScreen; the next UpdateWindow passes it to SetNewMode, which
 * empties the root window, builds the new contents and loads their tables, pointer and palette.
 * Drawing arrives separately through Z_MAIN_DESKTOP_DRAW and uses CurrentScreen to pick the
 * background. The palette, texts, sprites, fonts, remap tables and providers are owned here and
 * freed by Destruct.
 */
#include "frontend/z_main_desktop.h"

#include <algorithm>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/global_prefs.h"
#include "core/main_display.h"
#include "core/main_movies.h"
#include "core/ostvale-main.h"
#include "core/text_lib.h"
#include "display/gfx_font.h"
#include "display/gfx_palette.h"
#include "display/lbm.h"
#include "display/sys_mouse.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "frontend/sys_net_dplay.h"
#include "frontend/sys_net_provider.h"
#include "frontend/z_main_bob_view.h"
#include "frontend/z_main_listbox_window.h"
#include "frontend/z_main_scroll_view.h"
#include "gui/gui_element.h"
#include "gui/gui_window.h"
#include "gui/z_main_draw.h"
#include "gui/z_main_input_window.h"
#include "gui/z_main_text_view.h"

Z_MAIN_DESKTOP* lpMAIN_DESKTOP = nullptr;
const char* const Z_MAIN_VERSION = "1.0";
const char* const Z_MAIN_NOTICE = "Ostvale  -  every field, song and map of this realm was made for it";

namespace {

constexpr u32 REMAP_TABLE_SIZE = 256;
constexpr s32 ORNAMENT_LEFT_X = 90, ORNAMENT_RIGHT_X = 734, ORNAMENT_Y = 400, CREDITS_LIFT = 100;

struct RGB {
    u8 Red, Green, Blue;
};

// The colour slots every style starts from.
constexpr RGB BaseColours[8] = {{170, 120, 30},  {80, 80, 140},   {30, 30, 0},     {20, 20, 20},
                                {200, 200, 210}, {180, 140, 10},  {250, 250, 250}, {180, 180, 180}};
constexpr u8 INK_INDEX = 223;

}  // namespace

// A plain function that finds the desktop through the global pointer; once Destruct has cleared
// that, a late call draws nothing.
void Z_MAIN_DESKTOP_DRAW(GFX_VIEW* view) {
    if (lpMAIN_DESKTOP && view) lpMAIN_DESKTOP->DrawDesktop(view);
}

Z_MAIN_DESKTOP::Z_MAIN_DESKTOP(u8 result) { Construct(result); }

Z_MAIN_DESKTOP::~Z_MAIN_DESKTOP() {
    Destruct();
    GUI_DESKTOP::Destruct();
}

// Forgets the pointers without freeing them, so it belongs before they are filled, as in
// Construct, or after they are freed, as in Destruct.
void Z_MAIN_DESKTOP::Clear() {
    Session = nullptr;
    Providers = nullptr;
    ProvidersListed = 0;
    ChosenProvider = nullptr;
    Palette = nullptr;
    Texts = nullptr;
    Sprites = nullptr;
    std::fill(std::begin(Fonts), std::end(Fonts), nullptr);
    std::fill(std::begin(Remap), std::end(Remap), nullptr);
}

// The order matters: styles look up colours in the palette and take fonts and sprites, so all of
// these come before DefineStyles, and SetNewMode then changes style 0 for the first screen. A
// result of 1 opens the lost screen, 2 the won screen and any other value the menu.
void Z_MAIN_DESKTOP::Construct(u8 result) {
    lpMAINDESKTOP = this;
    Clear();
    ClearZephraDisplay();
    GUI_DESKTOP::Construct(SYS_RECT::Of(0, 0, 640, 480));
    Palette = new GFX_PALETTE();
    InitializeGameLanguage(OstvalePrefs.Language);
    for (u32 f = 0; f < 4; f++) Fonts[f] = new GFX_FONT(OstvalePrefs.FontPath[6 + f]);
    if (int* file = ZephraFile::FileOpen(OstvalePrefs.MainResPath, ZEPFILE_READ)) {
        Sprites = new BOB_RESOURCE();
        Sprites->ReadfromFile(file);
        ZephraFile::FileClose(file);
    }
    // Until a remap file is read every table leaves the colours as they are.
    for (u8*& table : Remap) {
        table = (u8*)ZephraMemory::AllocMemory(REMAP_TABLE_SIZE, 0);
        if (table)
            for (u32 i = 0; i < REMAP_TABLE_SIZE; i++) table[i] = (u8)i;
    }
    lpMAIN_DESKTOP = this;
    Running = 1;
    BackgroundRedraw = 1;
    LoadPalette("data/gfx/setup.bbm");
    DefineStyles();
    SetNewMode(result == 1 ? Z_MAIN_SCREEN_LOST : result == 2 ? Z_MAIN_SCREEN_WON : Z_MAIN_SCREEN_MENU);
    if (Root) Root->SetState(GUI_WINSTATE_NO_BACKGROUND);
    MAIN_UpdateInput();
}

void Z_MAIN_DESKTOP::Destruct() {
    // The pointer must not keep a shape of the sprites freed here.
    if (lpMouse && Sprites)
        for (u32 slot = 0; slot < Sprites->GetCount(); slot++)
            if (lpMouse->MouseBob && lpMouse->MouseBob == Sprites->GetBob(slot)) lpMouse->MouseBob = nullptr;
    delete Palette;
    delete Texts;
    delete Sprites;
    for (GFX_FONT* font : Fonts) delete font;
    delete Providers;
    // A network game that starts has taken the session already.
    DeleteDPlay();
    FreeSave();
    for (u8* table : Remap) ZephraMemory::FreeMemory(table);
    Clear();
    if (lpMAIN_DESKTOP == this) lpMAIN_DESKTOP = nullptr;
}

void Z_MAIN_DESKTOP::InitializeGameLanguage(u8) {
    OstvalePrefs.SetLanguage();
    delete Texts;
    char path[64];
    ZephraString::StringPrint(path, sizeof path, "data/misc/setup.%s", OstvalePrefs.LanguageCode);
    Texts = new TEXT_LIB(path);
}

void Z_MAIN_DESKTOP::LoadPalette(const char* picture) {
    if (!Palette) return;
    LBM_GetPaletteFromLBM(picture, Palette);
    // Entries 0 and 255 are black whatever the picture holds there.
    Palette->SetRGB(0, 0, 0, 0);
    Palette->SetRGB(255, 0, 0, 0);
}

void Z_MAIN_DESKTOP::DefineStyles() {
    // Finds the nearest entry of the palette loaded at this moment, so the result is an index that
    // may show another colour once a different picture's palette is in use; without a palette it
    // is 0.
    auto colour = [this](const RGB& c) { return GFX_COLOR{Palette ? Palette->FindBestColor(c.Red, c.Green, c.Blue) : (u8)0}; };
    GUI_STYLE base;
    for (u32 i = 0; i < 8; i++) base.Color[i] = colour(BaseColours[i]);
    base.Texture = GetBob(Z_MAIN_BOB_TEXTURE);
    // All five start as copies of base, so the lines below give just the differences. OwnColours
    // makes a user such as Z_MAIN_CHAT_VIEW print without passing slots 4 and 5.
    GUI_STYLE style[5] = {base, base, base, base, base};
    style[0].Font = Fonts[Z_MAIN_FONT_MAIN];
    style[0].OwnColours = 1;
    for (u32 s = 1; s <= 3; s++) style[s].Font = Fonts[Z_MAIN_FONT_SMALL];
    style[2].Color[4] = colour({100, 70, 0});
    style[3].Color[0] = colour({0, 0, 0});
    style[3].Color[4] = colour({200, 200, 200});
    style[3].Color[5] = colour({50, 50, 50});
    style[4].Font = Fonts[Z_MAIN_FONT_BRIEFING];
    style[4].OwnColours = 1;
    style[4].Color[0] = style[4].Color[4] = GFX_COLOR{INK_INDEX};
    style[4].Color[5] = colour({50, 50, 50});
    for (u8 s = 0; s < 5; s++) DefineStyle(s, &style[s]);
    GUI_WINDOW_STYLE window;
    window.Background = base.Color[1];
    DefineWinStyle(0, &window);
}

GFX_BOB* Z_MAIN_DESKTOP::GetBob(u16 slot) const { return Sprites ? Sprites->GetBob(slot) : nullptr; }

const char* Z_MAIN_DESKTOP::GetString(u16 number) const { return Texts ? Texts->GetString(number) : nullptr; }

const char* Z_MAIN_DESKTOP::GetText(u16 number) const {
    const char* text = GetString(number);
    return text ? text : "";
}

// Only records the choice: the frame goes on, and Work returns 0 at its end, with the mode and
// parameter left for its caller.
void Z_MAIN_DESKTOP::Start(u8 mode, uintptr_t param) {
    GameMode = mode;
    GameParam = param;
    Running = 0;
}

u32 Z_MAIN_DESKTOP::Work() {
    // Set again on every call, because SetNewMode may have cleared the display function while
    // changing the pointer.
    SetZephraDisplay(Z_MAIN_DESKTOP_DRAW);
    Update(lpMouse);
    UpdateWindow();
    MAIN_UpdateInput();
    if (!Running) ClearZephraDisplay();
    return Running;
}

void Z_MAIN_DESKTOP::UpdateWindow() {
    Elapsed = ZephraOS::Time() - CounterStart;
    // Done here, after Update has returned, so an element that asks for another screen is not
    // removed while it is still handling its input.
    if (RequestedScreen != CurrentScreen) {
        SetNewMode(RequestedScreen);
        return;
    }
    if (CurrentScreen == Z_MAIN_SCREEN_CREDITS && CreditsScroller && !CreditsScroller->WorkOnScrolling())
        RequestedScreen = Z_MAIN_SCREEN_MENU;
    if (CurrentScreen == Z_MAIN_SCREEN_TRANSFER) {
        UpdateGameTransfer();
        return;
    }
    // A start waiting for the players takes the frame's packages.
    if (WorkOnAwait()) return;
    if (CurrentScreen >= Z_MAIN_SCREEN_NAME && CurrentScreen <= Z_MAIN_SCREEN_LOBBY) UpdateNetworkScreen();
}

void Z_MAIN_DESKTOP::StatusNote(const char* text) { ZephraString::StringCopyZ(Note, sizeof Note, text ? text : ""); }

u32 Z_MAIN_DESKTOP::DeleteContents() {
    if (Root) {
        Root->RemoveAllWindows();
        Root->RemoveAllElements();
    }
    // These point at elements of the window just emptied; a null tells the per-frame code that the
    // screen has none, as the credits test in UpdateWindow expects.
    ListBox = nullptr;
    MapList = nullptr;
    ProgressView = nullptr;
    std::fill(std::begin(LobbyElements), std::end(LobbyElements), nullptr);
    std::fill(std::begin(SlotButtons), std::end(SlotButtons), nullptr);
    InputWindow = nullptr;
    StatusView = nullptr;
    CreditsScroller = nullptr;
    BackgroundRedraw = 1;
    return 1;
}

void Z_MAIN_DESKTOP::RebuildAll(u32 flag) {
    if (!flag) return;
    BackgroundRedraw = 1;
    TotalRedraw();
}

void Z_MAIN_DESKTOP::ResetCounter() {
    CounterStart = ZephraOS::Time();
    Elapsed = 0;
}

void Z_MAIN_DESKTOP::ReloadTables(const char* file) {
    int* handle = ZephraFile::FileOpen(file, ZEPFILE_READ);
    if (!handle) return;
    // Read into a local buffer first, so a short or failed read leaves the tables in use untouched
    // rather than half replaced.
    u8 tables[Z_MAIN_REMAP_TABLES * REMAP_TABLE_SIZE];
    // Only a file of exactly the five tables replaces them.
    const bool whole = ZephraFile::FileSize(handle) == (s32)sizeof tables &&
                       ZephraFile::FileRead(handle, tables, sizeof tables, 0) == (s32)sizeof tables;
    ZephraFile::FileClose(handle);
    if (!whole) return;
    // Table n starts at n times 256, so table 2 comes from byte 512; one whose allocation failed
    // is passed over.
    for (u32 n = 0; n < Z_MAIN_REMAP_TABLES; n++)
        if (Remap[n]) ZephraMemory::MemoryCopy(Remap[n], tables + n * REMAP_TABLE_SIZE, REMAP_TABLE_SIZE);
}

// Rebuilds everything for the screen: the old contents go first, the switch builds the new ones
// and picks the pointer, font, texture, picture and remap file, and the code after it applies
// them.
void Z_MAIN_DESKTOP::SetNewMode(u8 screen) {
    s32 lift = 0;
    DeleteContents();
    ResetCounter();
    // Equal values keep UpdateWindow from building the screen again. They are set before the Init
    // call, so a request made during it survives until the next UpdateWindow.
    RequestedScreen = CurrentScreen = screen;
    u16 pointer = Z_MAIN_BOB_POINTER, texture = Z_MAIN_BOB_TEXTURE;
    const char* picture = "data/gfx/setup.bbm";
    const char* remap = "data/gfx/remap.dat";
    bool ornaments = true, version = true;
    u8 font = Z_MAIN_FONT_MAIN;
    switch (screen) {
        case Z_MAIN_SCREEN_MENU: InitMain(); break;
        case Z_MAIN_SCREEN_LOAD: InitLoadGame(); break;
        case Z_MAIN_SCREEN_CREDITS:
            InitCredits();
            lift = CREDITS_LIFT;
            version = false;
            break;
        case Z_MAIN_SCREEN_WON:
        case Z_MAIN_SCREEN_LOST:
            pointer = Z_MAIN_BOB_RESULT_POINTER;
            remap = "data/gfx/remap2.dat";
            font = Z_MAIN_FONT_RESULT;
            texture = Z_MAIN_BOB_RESULT_TEXTURE;
            picture = "data/gfx/setup2.bbm";
            ReloadTables(remap);
            ornaments = version = false;
            if (screen == Z_MAIN_SCREEN_WON)
                InitMissionWon();
            else
                InitMissionLost();
            break;
        case Z_MAIN_SCREEN_BRIEFING:
            if (GameParam == 1) {
                OstvalePlayMovie("intro");
                ZephraOS::Pause(1000);
            }
            picture = "data/gfx/map.bbm";
            ornaments = version = false;
            pointer = Z_MAIN_BOB_MAP_POINTER;
            font = Z_MAIN_FONT_BRIEFING;
            texture = Z_MAIN_BOB_MAP_TEXTURE;
            InitMissionBriefing();
            break;
        case Z_MAIN_SCREEN_NAME:
            // Going back to this screen or to the three cases below ends the session; the lobby
            // and the transfer keep it.
            DeleteDPlay();
            InitPlayerName();
            break;
        case Z_MAIN_SCREEN_PROVIDERS:
            DeleteDPlay();
            InitProviders();
            break;
        case Z_MAIN_SCREEN_SESSIONS:
            DeleteDPlay();
            InitSessions();
            break;
        case Z_MAIN_SCREEN_CREATE:
            DeleteDPlay();
            InitCreateSession();
            break;
        // The lobby's own views take the ornaments' place.
        case Z_MAIN_SCREEN_LOBBY:
            InitChatroom();
            ornaments = false;
            break;
        case Z_MAIN_SCREEN_TRANSFER: break;
        default: break;
    }
    // Style 0 is shared by the screens, so it is set each time; otherwise a briefing's font and
    // texture would stay for the menu.
    if (GUI_STYLE* style = GetStyle(0)) {
        style->Texture = GetBob(texture);
        style->Font = Fonts[font];
    }
    ReloadTables(remap);
    GFX_BOB* shape = GetBob(pointer);
    if (lpMouse && shape && lpMouse->MouseBob != shape) {
        lpMouse->SetMouseBob(shape);
        ClearZephraDisplay();
    }
    LoadPalette(picture);
    if (Palette) SetZephraPalette(&Palette->Entry[0].Red);
    if (ornaments) {
        // In the credits the lift moves both from y 400 to 300. A missing sprite gives a view of
        // no size that draws no picture.
        for (const auto& [slot, x] : {std::pair{Z_MAIN_BOB_ORNAMENT_LEFT, ORNAMENT_LEFT_X},
                                      std::pair{Z_MAIN_BOB_ORNAMENT_RIGHT, ORNAMENT_RIGHT_X}}) {
            GFX_BOB* bob = GetBob(slot);
            auto* view = new Z_MAIN_BOB_VIEW();
            view->Construct(SYS_RECT::Of(x, ORNAMENT_Y - lift, bob ? bob->Width : 0, bob ? bob->Height : 0), bob);
            Add(view);
        }
    }
    if (screen >= Z_MAIN_SCREEN_NAME && screen <= Z_MAIN_SCREEN_TRANSFER) {
        auto* status = new Z_MAIN_TEXT_VIEW();
        status->Construct(SYS_RECT::Of(Z_MAIN_X_START + 280, SCREEN_HEIGHT - 20, SCREEN_WIDTH - 280, 15), Note, 2, 0,
                          Z_MAIN_ALIGN_CENTRED);
        // Emptied once the view has been constructed with it, so a note left by the last screen is
        // handed on a single time.
        Note[0] = 0;
        StatusView = Add(status);
    }
    // The session list is made with its screen's status line, which shows its errors; the
    // transfer opens once its screen stands.
    if (screen == Z_MAIN_SCREEN_SESSIONS) {
        Session = NewSession();
        SearchSessions();
    }
    if (screen == Z_MAIN_SCREEN_TRANSFER) InitGameTransfer();
    if (version) {
        char line[64];
        ZephraString::StringPrint(line, sizeof line, "V%s %s", Z_MAIN_VERSION, OstvalePrefs.LanguageCode);
        auto* view = new Z_MAIN_TEXT_VIEW();
        view->Construct(SYS_RECT::Of(30, 23, 300, 20), line, 2, 0, Z_MAIN_ALIGN_TOP_LEFT);
        Add(view);
    }
}

// The pointer is lifted off before anything is painted and put back last, saving what lies under
// it first; in another order the saved patch would hold an old picture or the pointer itself.
void Z_MAIN_DESKTOP::DrawDesktop(GFX_VIEW* view) {
    if (lpMouse) lpMouse->RestoreBob(view);
    if (BackgroundRedraw) {
        PutBackground(view, 0, 0);
        BackgroundRedraw = 0;
    }
    Draw(view);
    if (lpMouse) {
        lpMouse->SaveBob(view);
        lpMouse->Display(view);
    }
}

// The left and top arguments are the screen position of the view's first pixel: in a view starting
// at 100, 50 a sprite meant for 0, 0 is put at -100, -50.
void Z_MAIN_DESKTOP::PutBackground(GFX_VIEW* view, s32 left, s32 top) {
    auto put = [&](u16 slot, s32 x, s32 y) {
        if (const GFX_BOB* bob = GetBob(slot)) bob->Put(view, x - left, y - top);
    };
    switch (CurrentScreen) {
        case Z_MAIN_SCREEN_WON:
        case Z_MAIN_SCREEN_LOST: put(Z_MAIN_BOB_RESULT_BACKGROUND, 0, 0); break;
        case Z_MAIN_SCREEN_BRIEFING:
            put(Z_MAIN_BOB_MAP, 0, 0);
            put(Z_MAIN_BOB_PAPER, BriefingX, BriefingY);
            break;
        default: put(Z_MAIN_BOB_BACKGROUND, 0, 0); break;
    }
}

void Z_MAIN_DESKTOP::RefreshRegion(GFX_VIEW* view, const SYS_RECT& area) {
    if (!view) return;
    lPoint origin;
    GFX_VIEW part = Z_MAIN_ClippedView(view, area, origin);
    if (!part.Width) return;
    // Taking the smaller edge lets the area be given with its sides swapped. Subtracting the
    // origin allows for clipping: an area from -10 with an origin of -10 starts at 0.
    const s32 left = std::min(area.left, area.right) - origin.x, top = std::min(area.top, area.bottom) - origin.y;
    PutBackground(&part, left, top);
}
