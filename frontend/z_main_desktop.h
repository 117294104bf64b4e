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
#include <vector>

#include "core/z_main_front_end.h"
#include "framework/zephra-types.h"
#include "gui/gui_desktop.h"

class BOB_RESOURCE;
class GFX_FONT;
class GFX_PALETTE;
class SYS_NET_DPLAY;
class SYS_NET_PROVIDER;
class TEXT_LIB;
class Z_MAIN_CHAT_VIEW;
class Z_MAIN_INPUT_WINDOW;
class Z_MAIN_LISTBOX_WINDOW;
class Z_MAIN_SCROLL_VIEW;
class Z_MAIN_TEXT_BUTTON;
class Z_MAIN_TEXT_VIEW;
class GUI_ELEMENT;
struct GFX_BOB;
struct SYS_NET_PROVIDER_DATA;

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

// The front-end texts of a free and of a closed lobby slot, and of the names a host refuses:
// another player's, and one that is not a name (ZepNetTrimName).
enum : u16 {
    Z_MAIN_TEXT_NAME_TAKEN = 31,
    Z_MAIN_TEXT_FREE_SLOT = 32,
    Z_MAIN_TEXT_CLOSED_SLOT = 33,
    Z_MAIN_TEXT_NAME_REFUSED = 34,
};

// The lobby's views, by their place among the lobby elements.
enum : u8 {
    Z_MAIN_LOBBY_CHAT = 0,
    Z_MAIN_LOBBY_MAP_NAME = 1,
    Z_MAIN_LOBBY_MAP_DESCRIPTION = 2,
    Z_MAIN_LOBBY_WARES = 3,
    Z_MAIN_LOBBY_RANDOM = 4,
    Z_MAIN_LOBBY_START = 5,
    Z_MAIN_LOBBY_TEXT_BOX = 6,
    Z_MAIN_LOBBY_ELEMENTS = 7,
};

// The pace of a network game's start and of a saved game's transfer, in milliseconds; tests
// shorten them. Their waits last as long as the game's own (SYS_NET_TIMES.Limit): a host
// lets go of a player that has not answered by then, a client gives its host twice as long.
struct Z_MAIN_NET_TIMING {
    u32 Resend = 250;          // a package waited for is sent again at most this often
    u32 TransferPause = 2000;  // a client's pause before it answers the transfer's opening
};
extern Z_MAIN_NET_TIMING Z_MAIN_NET_TIMES;

// The slot of the transfer's chunk count while it is not known, and once it is over.
constexpr u16 Z_MAIN_NO_CHUNKS = 0xFFFF;
constexpr u32 Z_MAIN_CHUNK_SIZE = 4000;
constexpr u32 Z_MAIN_MAX_SAVE_SIZE = 16u << 20;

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
    Z_MAIN_LISTBOX_WINDOW* GetMapList() const { return MapList; }
    Z_MAIN_TEXT_VIEW* GetStatusView() const { return StatusView; }
    GUI_ELEMENT* GetLobbyElement(u8 n) const { return n < Z_MAIN_LOBBY_ELEMENTS ? LobbyElements[n] : nullptr; }
    GUI_ELEMENT* GetSlotButton(u8 s) const { return s < 6 ? SlotButtons[s] : nullptr; }
    const char* GetSessionName() const { return SessionName; }
    SYS_NET_DPLAY* GetSession() const { return Session; }
    SYS_NET_PROVIDER* GetProviders() const { return Providers; }
    SYS_NET_PROVIDER_DATA* GetChosenProvider() const { return ChosenProvider; }
    // The transfer's progress.
    u16 GetChunkIndex() const { return ChunkIndex; }
    u16 GetChunkCount() const { return ChunkCount; }
    u32 GetSaveSize() const { return SaveSize; }
    u32 IsAcknowledged(u8 slot) const { return slot < 6 ? Acknowledged[slot] : 0; }
    // Whether the start or the transfer let go of the machine in the seat.
    bool IsLetGo(u8 slot) const { return slot < 6 && (LetGoSeats >> slot & 1); }
    // Set once the host starts: the record changes no more.
    u32 IsFrozen() const { return Frozen; }
    // Lobby packages dropped as unfit.
    u32 GetRefused() const { return Refused; }

    // The screen builders.
    void InitMain();
    void InitLoadGame();
    void InitCredits();
    void InitNewGame() {}
    void InitMissionBriefing();
    void InitMissionWon();
    void InitMissionLost();
    void AddOverview();
    // The multiplayer screens: name entry, provider choice, session list, session creation
    // (built by SetNewMode itself), the lobby and the save-game transfer.
    void InitPlayerName();
    void InitProviders();
    void InitSessions();
    void InitCreateSession();
    void InitChatroom();
    void InitGameTransfer();

    // Ends the session object; a host tells the others first (type 1).
    void DeleteDPlay();
    // Refills the session list, keeping the session chosen; the player list, freeing the
    // slots of players who left.
    void SearchSessions();
    void SearchPlayers();
    void UpdateStartButton();

    // The lobby's packages: a 56-byte header, then the payload, to every other machine.
    void SendMessage(u32 type, const u8* payload, u32 length, u32 receiver = 0);
    // The lobby's and the transfer's handlers of one package from the session.
    void MessageHandler(u8* package, u32 length);
    void MessageHandlerB(u8* package, u32 length);
    void SendChatMessage();
    void SendChoiceMessage(u16 slot);
    void SendOrderMessage();
    // The lobby record.
    void InitAllMultiplayerValues();
    void SetPlayerSlot(u32 id, u16 slot);
    void RemovePlayerFromSlot(u16 slot);
    void UpdateMultiplayerData();
    void UpdatePlayers();
    void DistributePositions();
    void InitMapList();
    void UpdateMapChoice();
    void UpdateMapNames();
    void UpdateGameParameter();
    u32 LoadMultiGameValues(u16 saveSlot);
    // One step of the transfer, every frame of its screen.
    void UpdateGameTransfer();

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
    // The network game starts with the session, which the game owns from here.
    void StartNetworkGame();
    // The host's start (command 59): a map game once every player acknowledged, or the
    // transfer of a saved game.
    void StartGame();
    // The multiplayer screens' work of a frame: lists filled and refreshed, packages taken.
    void UpdateNetworkScreen();
    // The multiplayer commands: 1 handled.
    u32 AccessNetworkCommand(u16 command);
    // A new session object with the chosen provider; null, its error shown, when it cannot be had.
    SYS_NET_DPLAY* NewSession();
    void ShowStatus(const char* text);
    // The session's last error as the player reads it: a refused name in the front end's
    // words, else the session's text.
    const char* SessionError() const;
    // Screen 14 with the reason shown: a start or transfer that failed.
    void GiveUp(const char* reason);
    // What the next screen's status line shows first.
    void StatusNote(const char* text);
    // The slot of this machine's player, 255 none.
    u8 OwnSlot() const;
    bool IsHost() const;
    // Every human in an open slot but this machine's has acknowledged, or was let go.
    bool AllAcknowledged() const;
    void ResetAcknowledged();
    // Sends the package, and again now and then, until every seated player acknowledged;
    // the wait goes on frame by frame (WorkOnAwait), the screen drawn and its commands
    // taken, and then runs once they all did. A player whose machine is gone, or that has
    // not answered within the limit, is let go (LetGo) and the others go on without it;
    // with nobody left to play with, the reason is shown and screen 14 requested. Leaving
    // the screen (the host's cancel) drops the wait.
    void AwaitAll(u32 type, const u8* payload, u32 length, void (*handler)(u8*, u32), void (Z_MAIN_DESKTOP::*then)());
    // A frame of the wait; false when none is going on.
    bool WorkOnAwait();
    // The steps of a host's start and transfer once all acknowledged.
    void AnnounceSize();
    void SendChunks();
    void ChunkTaken();
    void TransferEnded();
    // A client's opening of a transfer, frame by frame; false once it is over.
    bool WorkOnOpening();
    // The machine in the seat is cut off, and the start and transfer wait for it no more;
    // the game's exchange finds it gone from the first tick (core/sys_net_exchange.h).
    void LetGo(u8 slot);
    // A seat is held by another machine, not let go.
    bool OthersSeated() const;
    // The checks every lobby package passes first (a system message is handled here); the
    // payload and its length, false when nothing is left for the handler.
    bool Admit(u8* package, u32 length, const u8*& payload, u32& size);
    void HandleSystemMessage(const u8* message, u32 length);
    // The transfer's client side once its opening is done, and the writing of temp.sav.
    void FinishTransfer();
    void FreeSave();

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
    SYS_NET_DPLAY* Session = nullptr;       // owned until a network game starts
    SYS_NET_PROVIDER* Providers = nullptr;  // owned
    u8 ProvidersListed = 0;
    SYS_NET_PROVIDER_DATA* ChosenProvider = nullptr;  // one of the table's
    // Borrowed: elements and windows of the screen, which the root window owns.
    Z_MAIN_LISTBOX_WINDOW* ListBox = nullptr;
    Z_MAIN_LISTBOX_WINDOW* MapList = nullptr;
    GUI_ELEMENT* LobbyElements[Z_MAIN_LOBBY_ELEMENTS] = {};
    GUI_ELEMENT* SlotButtons[6] = {};
    Z_MAIN_INPUT_WINDOW* InputWindow = nullptr;
    Z_MAIN_TEXT_VIEW* StatusView = nullptr;
    Z_MAIN_SCROLL_VIEW* CreditsScroller = nullptr;
    // Start and transfer: per lobby slot, acknowledged (or nobody to wait for).
    u32 Acknowledged[6] = {};
    u8 LetGoSeats = 0;  // one bit per seat whose machine the start or transfer let go
    struct AWAIT {
        bool On = false;
        u32 Type = 0;
        std::vector<u8> Payload;
        void (*Handler)(u8*, u32) = nullptr;
        void (Z_MAIN_DESKTOP::*Then)() = nullptr;
        u32 Began = 0;
        u32 SentAt = 0;
    } Await;
    // A client's opening of a transfer: its pause, the wait for the size, its second pause.
    enum : u8 { OPENING_PAUSE, OPENING_SIZE, OPENING_ANSWER, OPENED } Opening = OPENED;
    u32 OpeningSince = 0;
    u32 Frozen = 0;
    u16 ChunkIndex = 0;
    u16 ChunkCount = Z_MAIN_NO_CHUNKS;
    u32 SaveSize = 0;
    u8* SaveBuffer = nullptr;  // owned, SaveSize bytes
    u32 SavePosition = 0;      // next byte to send or to fill
    u32 TransferDone = 0;      // a client heard the end of the transfer
    u32 LastProgress = 0;      // when a client's transfer last moved
    u32 Refused = 0;
    Z_MAIN_TEXT_VIEW* ProgressView = nullptr;  // borrowed
    char Note[160] = {};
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
// The handlers handed to the session's WorkOnMessages: the lobby's and the transfer's of
// the desktop in lpMAIN_DESKTOP.
void Z_MAIN_DESKTOP_MESSAGE_HANDLER(u8* package, u32 length);
void Z_MAIN_DESKTOP_MESSAGE_HANDLER_B(u8* package, u32 length);
// A name of another machine as a list or a button shows it: at most size - 1 bytes, '|' as
// byte 252, since '|' would start a new line.
void Z_MAIN_TranslateName(char* out, u32 size, const char* in);
// A text of the text library with its one conversion filled: "%s" with text, or "%d" with
// number when text is null. A text with any other conversion, or more, is shown as it stands.
void Z_MAIN_FormatOne(char* out, u32 size, const char* format, const char* text, s32 number);

// The version of the build, shown by the version line and sent with session names.
extern const char* const Z_MAIN_VERSION;
// The notice line of the main menu.
extern const char* const Z_MAIN_NOTICE;
