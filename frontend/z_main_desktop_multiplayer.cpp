// The multiplayer screens: the player's name, the provider, the sessions found, a new
// session, and the lobby; their lists and their commands.
#include <algorithm>

#include "core/global_prefs.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "display/gfx_font.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "frontend/sys_net_dplay.h"
#include "frontend/sys_net_provider.h"
#include "frontend/z_main_chat_view.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_listbox_window.h"
#include "frontend/z_main_text_button.h"
#include "gui/gui_single_color_view.h"
#include "gui/gui_style.h"
#include "gui/z_main_input_window.h"
#include "gui/z_main_text_view.h"

namespace {

enum : u16 {
    TEXT_NAME_TITLE = 16,
    TEXT_OK = 17,
    TEXT_BACK = 18,
    TEXT_JOIN_PROVIDER = 20,
    TEXT_HOST = 21,
    TEXT_CREATE_TITLE = 22,
    TEXT_CREATE = 23,
    TEXT_SESSIONS_TITLE = 24,
    TEXT_JOIN = 25,
    TEXT_REFRESH = 26,
    TEXT_PLAYERS = 27,
    TEXT_CHAT = 28,
    TEXT_SAY = 29,
    TEXT_START = 30,
    TEXT_SESSION_SUFFIX = 35,
    TEXT_MAP_LIST = 37,
    TEXT_MAP = 38,
    TEXT_DESCRIPTION = 39,
    TEXT_WARES = 40,
    TEXT_RANDOM = 41,
    TEXT_LOBBY_BOX = 42,
};

// The slot commands are computed as CMD_SLOT plus the slot, 63 to 68 for six players. A seventh
// would collide with CMD_PLAYER_CHOICE at 69.
enum : u16 {
    CMD_PROVIDER_CHOICE = 48,
    CMD_JOIN_PROVIDER = 49,
    CMD_HOST_PROVIDER = 50,
    CMD_NAME_ENTER = 51,
    CMD_SESSION_NAME_ENTER = 52,
    CMD_NAME_OK = 53,
    CMD_NAME_BACK = 54,
    CMD_ADDRESS_ENTER = 55,
    CMD_PROVIDERS_BACK = 56,
    CMD_SESSION_CHOICE = 57,
    CMD_JOIN = 58,
    CMD_START = 59,
    CMD_SESSIONS_BACK = 60,
    CMD_CREATE = 61,
    CMD_REFRESH = 62,
    CMD_SLOT = 63,  // .. 68
    CMD_PLAYER_CHOICE = 69,
    CMD_CHAT = 70,
    CMD_LEAVE = 71,
    CMD_MAP_CHOICE = 72,
    CMD_MORE_WARES = 73,
    CMD_FEWER_WARES = 74,
    CMD_RANDOM_ON = 75,
    CMD_RANDOM_OFF = 76,
    CMD_CANCEL = 77,
};

constexpr u32 PLAYER_NAME_BUFFER = 23;
constexpr u32 SESSION_NAME_BUFFER = 40;
constexpr u32 CHAT_BUFFER = 55;
constexpr u32 CHAT_LINES = 16;
// Elapsed must be greater than this, so 4000 is the first value that starts a new search; likewise
// 1000 for the players.
constexpr u32 SESSION_REFRESH = 3999;
constexpr u32 PLAYER_REFRESH = 999;
// Sets the number of slot buttons and the limit given to CreateSession. It also bounds the index
// into the record's slots, so it must not exceed Z_MAIN_MULTIPLAYER_SLOTS.
constexpr u8 MAX_PLAYERS = 6;
// Each slot takes the next colour index: 220 for slot 0 up to 225 for slot 5.
constexpr u8 SLOT_COLOUR = 220;

}  // namespace

// For display only: it changes the copy in out, while the record and the session keep the name as
// it was sent. A null name gives an empty string, and a name too long for out is cut.
void Z_MAIN_TranslateName(char* out, u32 size, const char* in) {
    ZephraString::StringCopyZ(out, size, in ? in : "");
    for (char* c = out; *c; c++)
        if (*c == '|') *c = (char)252;
}

void Z_MAIN_DESKTOP::ShowStatus(const char* text) {
    if (StatusView) StatusView->SetText(text);
}

// Two error codes have their own texts in the library; otherwise the session's own text is
// returned, or an empty string. That text belongs to the session, so it must be used before the
// session is deleted.
const char* Z_MAIN_DESKTOP::SessionError() const {
    if (!Session) return "";
    switch (Session->GetErrorCode()) {
        case ZEPNET_ERR_NAME_TAKEN: return GetText(Z_MAIN_TEXT_NAME_TAKEN);
        case ZEPNET_ERR_NAME: return GetText(Z_MAIN_TEXT_NAME_REFUSED);
        default: return Session->ErrorText ? Session->ErrorText : "";
    }
}

void Z_MAIN_DESKTOP::DeleteDPlay() {
    if (!Session) return;
    // The 1 is the package that tells clients the host has left. It has to go out while Session is
    // still set, because SendMessage uses it.
    if (Session->HostFlag) SendMessage(1, nullptr, 0);
    // Forgotten before it goes, which takes a while.
    SYS_NET_DPLAY* gone = Session;
    Session = nullptr;
    delete gone;
}

// Gives a session built on the chosen provider, which the caller then owns, or null after showing
// the reason.
SYS_NET_DPLAY* Z_MAIN_DESKTOP::NewSession() {
    auto* session = new SYS_NET_DPLAY();
    if (session->Construct(ChosenProvider)) return session;
    // The error text belongs to the session, so it is shown before the delete.
    ShowStatus(session->ErrorText);
    delete session;
    return nullptr;
}

// False without a session as well, so callers that get true may use Session directly.
bool Z_MAIN_DESKTOP::IsHost() const { return Session && Session->HostFlag; }

void Z_MAIN_DESKTOP::InitPlayerName() {
    const s32 X = Z_MAIN_X_START, Y = Z_MAIN_Y_START;
    auto* title = new Z_MAIN_TEXT_VIEW();
    title->Construct(SYS_RECT::Of(X + 250, Y + 160, 300, 30), GetText(TEXT_NAME_TITLE), 0, 0, Z_MAIN_ALIGN_CENTRED);
    Add(title);
    auto* input = new Z_MAIN_INPUT_WINDOW();
    input->Construct(SYS_RECT::Of(X + 250, Y + 190, 300, 30), 0, PLAYER_NAME_BUFFER, CMD_NAME_ENTER, GetRemap(Z_MAIN_REMAP_DARKEN),
                     GetRemap(Z_MAIN_REMAP_CURSOR));
    input->SetInputString(GLOBAL_GAME_SETTINGS.PlayerName);
    // A window that could not be added still belongs to this method and is deleted; otherwise
    // InputWindow keeps it for the commands to read. The other screens do the same.
    if (AddWindow(input))
        InputWindow = input;
    else
        delete input;
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 280, Y + 460, 240, 33), CMD_NAME_BACK, TEXT_BACK, 0, ZEPKEY_ESCAPE));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 280, Y + 417, 240, 33), CMD_NAME_OK, TEXT_OK, 0, GUI_NO_ACCESS_KEY));
}

// Starts the search for providers and lays out the screen. The list stays empty here:
// UpdateNetworkScreen adds the entries once Providers->Count differs from ProvidersListed.
void Z_MAIN_DESKTOP::InitProviders() {
    const s32 X = Z_MAIN_X_START, Y = Z_MAIN_Y_START;
    delete Providers;
    Providers = new SYS_NET_PROVIDER();
    Providers->Construct();
    ProvidersListed = 0;
    // It pointed into the provider object just deleted, so it is cleared until a provider of the
    // new one is chosen.
    ChosenProvider = nullptr;
    Providers->Enumerate();
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 280, Y + 260, 240, 33), CMD_PROVIDERS_BACK, TEXT_BACK, 0, ZEPKEY_ESCAPE));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 280, Y + 217, 240, 33), CMD_JOIN_PROVIDER, TEXT_JOIN_PROVIDER, 0,
                               GUI_NO_ACCESS_KEY));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 280, Y + 174, 240, 33), CMD_HOST_PROVIDER, TEXT_HOST, 0, GUI_NO_ACCESS_KEY));
    const GUI_STYLE* style = GetStyle(1);
    // At least 1, so that without a style or font the list still gets a height: 4 * lf is then 4,
    // not 0.
    const s32 lf = std::max(style && style->Font ? (s32)style->Font->GetLineFeed() : 0, 1);
    auto* list = new Z_MAIN_LISTBOX_WINDOW();
    list->Construct(SYS_RECT::Of(X + 250, Y + 60, 300, 4 * lf), CMD_PROVIDER_CHOICE, 1, GetRemap(Z_MAIN_REMAP_DARKEN));
    if (AddWindow(list))
        ListBox = list;
    else
        delete list;
    // The address of the "Address" provider: a host name or IPv4 address, an optional ":port".
    auto* address = new Z_MAIN_INPUT_WINDOW();
    address->Construct(SYS_RECT::Of(X + 250, Y + 130, 300, 30), 0, SYS_NET_ADDRESS_SIZE, CMD_ADDRESS_ENTER,
                       GetRemap(Z_MAIN_REMAP_DARKEN), GetRemap(Z_MAIN_REMAP_CURSOR));
    if (AddWindow(address))
        InputWindow = address;
    else
        delete address;
}

// Only lays out the screen. The list is filled by SearchSessions, either through the refresh
// button or from UpdateNetworkScreen when the interval has passed.
void Z_MAIN_DESKTOP::InitSessions() {
    const s32 X = Z_MAIN_X_START, Y = Z_MAIN_Y_START;
    auto* title = new Z_MAIN_TEXT_VIEW();
    title->Construct(SYS_RECT::Of(X + 250, Y + 140, 300, 30), GetText(TEXT_SESSIONS_TITLE), 0, 0, Z_MAIN_ALIGN_CENTRED);
    Add(title);
    const GUI_STYLE* style = GetStyle(1);
    const s32 lf = std::max(style && style->Font ? (s32)style->Font->GetLineFeed() : 0, 1);
    auto* list = new Z_MAIN_LISTBOX_WINDOW();
    list->Construct(SYS_RECT::Of(X + 250, Y + 170, 300, 8 * lf), CMD_SESSION_CHOICE, 1, GetRemap(Z_MAIN_REMAP_DARKEN));
    if (AddWindow(list))
        ListBox = list;
    else
        delete list;
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 280, Y + 460, 240, 33), CMD_SESSIONS_BACK, TEXT_BACK, 0, ZEPKEY_ESCAPE));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 280, Y + 417, 240, 33), CMD_JOIN, TEXT_JOIN, 0, GUI_NO_ACCESS_KEY));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 280, Y + 374, 240, 33), CMD_REFRESH, TEXT_REFRESH, 0, GUI_NO_ACCESS_KEY));
}

void Z_MAIN_DESKTOP::InitCreateSession() {
    const s32 X = Z_MAIN_X_START, Y = Z_MAIN_Y_START;
    auto* title = new Z_MAIN_TEXT_VIEW();
    title->Construct(SYS_RECT::Of(X + 200, Y + 180, 400, 30), GetText(TEXT_CREATE_TITLE), 0, 0, Z_MAIN_ALIGN_CENTRED);
    Add(title);
    // The suggested name is the player's name with the suffix from the text library. It stays in
    // SessionName, so CMD_CREATE still has a name to use if the field is emptied.
    ZephraString::StringPrint(SessionName, sizeof SessionName, "%s%s", GLOBAL_GAME_SETTINGS.PlayerName,
                              GetText(TEXT_SESSION_SUFFIX));
    auto* input = new Z_MAIN_INPUT_WINDOW();
    input->Construct(SYS_RECT::Of(X + 250, Y + 210, 300, 30), 0, SESSION_NAME_BUFFER, CMD_SESSION_NAME_ENTER,
                     GetRemap(Z_MAIN_REMAP_DARKEN), GetRemap(Z_MAIN_REMAP_CURSOR));
    input->SetInputString(SessionName);
    if (AddWindow(input))
        InputWindow = input;
    else
        delete input;
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 280, Y + 460, 240, 33), CMD_SESSIONS_BACK, TEXT_BACK, 0, GUI_NO_ACCESS_KEY));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 280, Y + 417, 240, 33), CMD_CREATE, TEXT_CREATE, 0, GUI_NO_ACCESS_KEY));
}

// Lays out the lobby and then fills it. The order counts: first the elements, then the record's
// defaults, then the map list, and last the client's request for the host's record, whose answer
// writes into these elements.
void Z_MAIN_DESKTOP::InitChatroom() {
    const s32 X = Z_MAIN_X_START, Y = Z_MAIN_Y_START;
    const GUI_STYLE* style = GetStyle(1);
    const s32 lf = std::max(style && style->Font ? (s32)style->Font->GetLineFeed() : 0, 1);
    // An earlier start may have left the lobby frozen and seats marked as let go; both would
    // otherwise carry over into this session.
    Frozen = 0;
    LetGoSeats = 0;
    auto label = [&](s32 x, s32 y, s32 w, s32 h, u16 text, u8 alignment) {
        auto* view = new Z_MAIN_TEXT_VIEW();
        view->Construct(SYS_RECT::Of(x, y, w, h), GetText(text), alignment == Z_MAIN_ALIGN_CENTRED ? 0 : 1, 0, alignment);
        return Add(view);
    };
    auto list = [&](s32 x, s32 y, s32 w, s32 h, u16 command) {
        auto* box = new Z_MAIN_LISTBOX_WINDOW();
        box->Construct(SYS_RECT::Of(x, y, w, h), command, 1, GetRemap(Z_MAIN_REMAP_DARKEN));
        if (AddWindow(box)) return box;
        delete box;
        return (Z_MAIN_LISTBOX_WINDOW*)nullptr;
    };
    // Builds one setting: the value's view between a "<" and a ">" button. The view is kept under
    // slot in LobbyElements so that UpdateGameParameter can write to it.
    auto value = [&](s32 x, s32 y, u8 slot, u16 less, u16 more) {
        auto* view = new Z_MAIN_TEXT_VIEW();
        view->Construct(SYS_RECT::Of(x + 20, y, 180, 30), "", 1, 1, Z_MAIN_ALIGN_CENTRED);
        view->SetBGRemap(GetRemap(Z_MAIN_REMAP_DARKEN));
        LobbyElements[slot] = Add(view);
        // With x at 60 the "<" takes 60 to 80, the value 80 to 260 and the ">" 260 to 280.
        for (const auto& [bx, command, text] : {std::tuple{x, less, "<"}, std::tuple{x + 200, more, ">"}}) {
            auto* button = new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(bx, y, 20, 30), command, text, 0, GUI_NO_ACCESS_KEY);
            // Everybody sees the buttons, but only the host can press them, since the settings
            // belong to its record.
            if (Add(button)) button->Enable(IsHost());
        }
    };

    label(X + 60, Y + 30, 170, 30, TEXT_PLAYERS, Z_MAIN_ALIGN_CENTRED);
    ListBox = list(X + 60, Y + 60, 170, 8 * lf, CMD_PLAYER_CHOICE);
    label(X + 240, Y + 30, 500, 30, TEXT_CHAT, Z_MAIN_ALIGN_LEFT);
    auto* chat = new Z_MAIN_CHAT_VIEW();
    chat->Construct(SYS_RECT::Of(X + 240, Y + 60, 500, 16 * lf), 1, CHAT_LINES);
    LobbyElements[Z_MAIN_LOBBY_CHAT] = Add(chat);
    // The prompt line follows the chat's height: with a line feed of 12 it is at 60 + 192 + 5 =
    // 257 below Y.
    const s32 promptY = Y + 60 + 16 * lf + 5;
    label(X + 240, promptY, 80, 25, TEXT_SAY, Z_MAIN_ALIGN_LEFT);
    auto* input = new Z_MAIN_INPUT_WINDOW();
    input->Construct(SYS_RECT::Of(X + 320, promptY, 420, 25), 1, CHAT_BUFFER, CMD_CHAT, GetRemap(Z_MAIN_REMAP_DARKEN),
                     GetRemap(Z_MAIN_REMAP_CURSOR));
    if (AddWindow(input)) {
        InputWindow = input;
        SetKeyboardFocus(input);
    } else {
        delete input;
    }
    LobbyElements[Z_MAIN_LOBBY_START] =
        Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 60, Y + 520, 105, 33), CMD_START, TEXT_START, 0, GUI_NO_ACCESS_KEY));
    Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 175, Y + 520, 105, 33), CMD_LEAVE, TEXT_BACK, 0, ZEPKEY_ESCAPE));
    // One row per slot, 25 apart: slot 0 has its button at 225, slot 5 at 350. The button's
    // command carries the slot number, which AccessNetworkCommand takes out again.
    for (u8 s = 0; s < MAX_PLAYERS; s++) {
        auto* colour = new GUI_SINGLE_COLOR_VIEW();
        colour->Construct(SYS_RECT::Of(X + 60, Y + 227 + 25 * s, 20, 20), GFX_COLOR{(u8)(SLOT_COLOUR + s)});
        Add(colour);
        SlotButtons[s] =
            Add(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(X + 85, Y + 225 + 25 * s, 145, 24), (u16)(CMD_SLOT + s), "", 3,
                                       GUI_NO_ACCESS_KEY));
    }
    // The parameters below the slots, the map below the chat.
    s32 y = Y + 225 + 25 * (MAX_PLAYERS - 1) + 24 + 10;
    // Here y is Y + 384: the last slot button starts at 350, is 24 high, and 10 are left free
    // below it.
    label(X + 60, y, 220, 30, TEXT_WARES, Z_MAIN_ALIGN_LEFT);
    value(X + 60, y + 30, Z_MAIN_LOBBY_WARES, CMD_FEWER_WARES, CMD_MORE_WARES);
    label(X + 60, y + 60, 220, 30, TEXT_RANDOM, Z_MAIN_ALIGN_LEFT);
    value(X + 60, y + 90, Z_MAIN_LOBBY_RANDOM, CMD_RANDOM_OFF, CMD_RANDOM_ON);
    y = promptY + 25 + 5;
    label(X + 295, y, 220, 30, TEXT_MAP, Z_MAIN_ALIGN_LEFT);
    auto* name = new Z_MAIN_TEXT_VIEW();
    name->Construct(SYS_RECT::Of(X + 295, y + 30, 220, 30), "", 1, 0, Z_MAIN_ALIGN_CENTRED);
    LobbyElements[Z_MAIN_LOBBY_MAP_NAME] = Add(name);
    label(X + 295, y + 60, 220, 30, TEXT_DESCRIPTION, Z_MAIN_ALIGN_LEFT);
    auto* description = new Z_MAIN_TEXT_VIEW();
    description->Construct(SYS_RECT::Of(X + 295, y + 90, 220, 60), "", 1, 0, Z_MAIN_ALIGN_TOP_LEFT);
    LobbyElements[Z_MAIN_LOBBY_MAP_DESCRIPTION] = Add(description);
    label(X + 295, y + 150, 220, 30, TEXT_MAP_LIST, Z_MAIN_ALIGN_LEFT);
    // Runs once the slot buttons exist, because it ends in UpdatePlayers, which writes the names
    // on them.
    InitAllMultiplayerValues();
    MapList = list(X + 295, y + 180, 220, 7 * lf, CMD_MAP_CHOICE);
    // Needs MapList and the views for map name and description in place: it applies the first
    // choice through UpdateMapChoice, which fills those views. It also comes after the defaults,
    // so the host already sits in slot 0 when the slots are opened and closed.
    InitMapList();
    auto* box = new Z_MAIN_TEXT_VIEW();
    box->Construct(SYS_RECT::Of(X + 295, y + 180 + 7 * lf, 220, 90), GetText(TEXT_LOBBY_BOX), 1, 1, Z_MAIN_ALIGN_TOP_LEFT);
    box->SetBGRemap(GetRemap(Z_MAIN_REMAP_DARKEN));
    LobbyElements[Z_MAIN_LOBBY_TEXT_BOX] = Add(box);
    UpdateGameParameter();
    SearchPlayers();
    UpdateStartButton();
    // What a client has shown so far comes from its own defaults and files; the host's record,
    // requested here, replaces it.
    if (Session && !Session->HostFlag) SendOrderMessage();
}

// Asks the network again and rebuilds the list from the answer, putting the selection back on the
// same session even if its place has changed.
void Z_MAIN_DESKTOP::SearchSessions() {
    if (!Session) return;
    // The session chosen stays chosen.
    ZepNetSessionInfo chosen;
    const ZepNetSessionInfo* was = ListBox ? Session->GetSessionGuid(ListBox->GetCurrentElement()) : nullptr;
    const bool hadChoice = was != nullptr;
    // Copied by value, because the entry behind the pointer goes away with DeleteAllSessions.
    if (was) chosen = *was;
    Session->DeleteAllSessions();
    if (!Session->EnumSession(0, 0) && Session->ErrorText) ShowStatus(Session->ErrorText);
    if (!ListBox) return;
    ListBox->RemoveAllElements();
    for (u16 i = 0; i < Session->SessionCount; i++) {
        char name[ZEPNET_SESSION_NAME];
        Z_MAIN_TranslateName(name, sizeof name, Session->GetSessionName(i));
        // The element number is the index into the session's own list; CMD_JOIN hands it back to
        // GetSessionGuid to find the session.
        ListBox->AddNewListElement(i, name);
        const ZepNetSessionInfo* id = Session->GetSessionGuid(i);
        if (hadChoice && id && id->SameSession(chosen)) ListBox->SetCurrentElement(i);
    }
    ListBox->UpdateTextView();
}

// Rebuilds the player list on every machine. The host also compares it with the seats and frees
// those whose machine is no longer listed.
void Z_MAIN_DESKTOP::SearchPlayers() {
    if (!Session) return;
    if (ListBox) ListBox->RemoveAllElements();
    Session->DeleteAllPlayers();
    const u32 listed = Session->EnumPlayers();
    if (!listed && Session->ErrorText) ShowStatus(Session->ErrorText);
    for (u16 i = 0; ListBox && i < Session->PlayerCount; i++) {
        char name[ZEPNET_NAME];
        Z_MAIN_TranslateName(name, sizeof name, Session->GetPlayerName(i));
        ListBox->AddNewListElement(i, name);
    }
    if (ListBox) ListBox->UpdateTextView();
    // A player list that could not be had says nothing of who left.
    if (!listed || !Session->HostFlag || Frozen) return;
    bool freed = false;
    for (Z_MAIN_MULTIPLAYER_SLOT& slot : Z_MAIN_MULTIPLAYER_DATA.Slot) {
        if (!slot.Human() || Session->IsPlayerInList(slot.NetworkId())) continue;
        slot.SetHuman(0);
        slot.SetNetworkId(0);
        slot.SetHost(0);
        slot.SetName(GetText(Z_MAIN_TEXT_FREE_SLOT));
        freed = true;
    }
    // Without this, the host would send the whole record to everybody at each refresh, even with
    // nothing changed.
    if (!freed) return;
    UpdateMultiplayerData();
    UpdatePlayers();
}

// Start needs the host, a lobby not frozen, and two seated players of whom one is the host itself.
// Two clients seated while the host has no slot are not enough.
void Z_MAIN_DESKTOP::UpdateStartButton() {
    GUI_ELEMENT* start = LobbyElements[Z_MAIN_LOBBY_START];
    if (!start) return;
    u32 seated = 0;
    bool hostSeated = false;
    for (const Z_MAIN_MULTIPLAYER_SLOT& slot : Z_MAIN_MULTIPLAYER_DATA.Slot) {
        if (!slot.Human() || !slot.Open()) continue;
        seated++;
        if (Session && slot.Host() && slot.NetworkId() == Session->OwnPlayerId) hostSeated = true;
    }
    start->Enable(IsHost() && !Frozen && seated >= 2 && hostSeated);
}

// The regular step of the network screens: refresh what the current screen lists, then take the
// packages that have come in.
void Z_MAIN_DESKTOP::UpdateNetworkScreen() {
    switch (CurrentScreen) {
        case Z_MAIN_SCREEN_PROVIDERS:
            if (Providers && ListBox && Providers->Count != ProvidersListed) {
                // Only the providers found since the last call are added; with 2 listed and 3
                // found, just index 2 is new.
                for (u8 i = ProvidersListed; i < Providers->Count; i++) {
                    char name[64];
                    Z_MAIN_TranslateName(name, sizeof name, Providers->Name[i]);
                    ListBox->AddNewListElement(i, name);
                }
                ListBox->UpdateTextView();
                ProvidersListed = Providers->Count;
                // The first provider is preselected, so the join and host buttons work without a
                // click in the list.
                ChosenProvider = Providers->Data[0];
            }
            break;
        case Z_MAIN_SCREEN_SESSIONS:
            if (Elapsed > SESSION_REFRESH) {
                SearchSessions();
                // Counted from the end of the search, so a slow search does not lead straight into
                // the next one.
                ResetCounter();
            }
            break;
        case Z_MAIN_SCREEN_LOBBY:
            if (Elapsed > PLAYER_REFRESH) {
                SearchPlayers();
                ResetCounter();
            }
            break;
        default: break;
    }
    if (!Session) return;
    // A handler may clear Session in here, for instance when the start package hands it to the
    // game, so it is tested again before the error text is read.
    Session->WorkOnMessages(Z_MAIN_DESKTOP_MESSAGE_HANDLER);
    // An error is shown once; what comes after may replace it.
    if (Session && Session->ErrorText && StatusView) {
        ShowStatus(Session->ErrorText);
        Session->SetNewErrorString("");
    }
}

// Returns 1 for a command dealt with here, even when it had no effect, and 0 for one left to the
// caller.
u32 Z_MAIN_DESKTOP::AccessNetworkCommand(u16 command) {
    if (command >= CMD_SLOT && command < CMD_SLOT + MAX_PLAYERS) {
        // Turns the command back into the slot: 65 is slot 2.
        const u16 s = (u16)(command - CMD_SLOT);
        if (!Session || Frozen) return 1;
        // A client never changes the record itself; it asks, and sees the result when the host's
        // new record arrives.
        if (!Session->HostFlag) {
            SendChoiceMessage(s);
            return 1;
        }
        const Z_MAIN_MULTIPLAYER_SLOT& slot = Z_MAIN_MULTIPLAYER_DATA.Slot[s];
        // For the host a click on a taken slot removes whoever sits there, itself included, and a
        // click on a free open one seats the host. A closed slot does nothing.
        if (slot.Human())
            RemovePlayerFromSlot(s);
        else if (slot.Open())
            SetPlayerSlot(Session->OwnPlayerId, s);
        return 1;
    }
    switch (command) {
        case CMD_PROVIDER_CHOICE:
            if (ListBox && Providers) {
                const u8 index = (u8)ListBox->GetCurrentElement();
                // The index is checked because a list without a usable selection may give a number
                // beyond the providers found.
                if (index < Providers->Count) ChosenProvider = Providers->Data[index];
            }
            return 1;
        case CMD_JOIN_PROVIDER:
        case CMD_HOST_PROVIDER: {
            // The address has to be in the provider before NewSession, which constructs the
            // session from that provider.
            if (ChosenProvider && ChosenProvider->Search == ZEPNET_ADDRESS && InputWindow)
                ZephraString::StringCopyZ(ChosenProvider->Address, sizeof ChosenProvider->Address,
                                          InputWindow->GetInputString());
            // Only whether the provider can be used.
            if (SYS_NET_DPLAY* test = NewSession()) {
                // The trial session is thrown away at once; CMD_CREATE builds its own later. If
                // the trial failed, NewSession has shown the reason and the screen stays.
                delete test;
                RequestedScreen = command == CMD_JOIN_PROVIDER ? Z_MAIN_SCREEN_SESSIONS : Z_MAIN_SCREEN_CREATE;
            }
            return 1;
        }
        case CMD_ADDRESS_ENTER:
        case CMD_SESSION_CHOICE:
        case CMD_PLAYER_CHOICE: return 0;
        case CMD_REFRESH:
            SearchSessions();
            ResetCounter();
            return 1;
        case CMD_JOIN: {
            const ZepNetSessionInfo* id =
                Session && ListBox && ListBox->GetCount() ? Session->GetSessionGuid(ListBox->GetCurrentElement()) : nullptr;
            // Reached with an empty list or no valid selection; there is nothing to join.
            if (!id) return 1;
            if (!Session->JoinSession(id, Z_MAIN_VERSION)) {
                if (Session->ErrorText) ShowStatus(Session->ErrorText);
                return 1;
            }
            RequestedScreen = Z_MAIN_SCREEN_LOBBY;
            if (!Session->CreatePlayer(GLOBAL_GAME_SETTINGS.PlayerName, nullptr, nullptr, 0, 0)) {
                // The reason must be fetched before DeleteDPlay, since SessionError reads it from
                // the session. The lobby requested above is then replaced by the provider screen.
                StatusNote(SessionError());
                DeleteDPlay();
                RequestedScreen = Z_MAIN_SCREEN_PROVIDERS;
            }
            return 1;
        }
        case CMD_CREATE: {
            const char* text = InputWindow ? InputWindow->GetInputString() : nullptr;
            if (text && *text)
                ZephraString::StringCopyZ(SessionName, sizeof SessionName, text);
            else if (InputWindow)
                InputWindow->SetInputString(nullptr);
            // An earlier session is closed first, and if it was hosted here its clients are told;
            // assigning over the pointer would leave it running.
            DeleteDPlay();
            Session = NewSession();
            if (!Session) return 1;
            char name[ZEPNET_SESSION_NAME];
            // The version becomes part of the name other players see in their list: "Test" is
            // shown as "Test(V", the version and ")".
            ZephraString::StringPrint(name, sizeof name, "%s(V%s)", SessionName, Z_MAIN_VERSION);
            if (Session->CreateSession(name, GLOBAL_GAME_SETTINGS.PlayerName, MAX_PLAYERS, Z_MAIN_VERSION)) {
                RequestedScreen = Z_MAIN_SCREEN_LOBBY;
                return 1;
            }
            char why[160];
            // Put together before the session is deleted, because the reason may be the session's
            // own text.
            ZephraString::StringPrint(why, sizeof why, "ERROR:Cannot create session! %s", SessionError());
            delete Session;
            Session = nullptr;
            ShowStatus(why);
            return 1;
        }
        case CMD_CHAT: {
            const char* text = InputWindow ? InputWindow->GetInputString() : nullptr;
            if (text && *text)
                SendChatMessage();
            else if (InputWindow)
                InputWindow->SetInputString(nullptr);
            return 1;
        }
        case CMD_LEAVE:
        case CMD_CANCEL:
            // For a host this also sends its clients back to the provider screen, through the
            // package DeleteDPlay sends.
            DeleteDPlay();
            FreeSave();
            RequestedScreen = Z_MAIN_SCREEN_PROVIDERS;
            return 1;
        case CMD_MAP_CHOICE:
            // Clients have the map list too, but a click there must not change their copy of the
            // host's record.
            if (IsHost() && !Frozen) UpdateMapChoice();
            return 1;
        case CMD_MORE_WARES:
        case CMD_FEWER_WARES:
        case CMD_RANDOM_ON:
        case CMD_RANDOM_OFF: {
            if (!IsHost() || Frozen) return 1;
            Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT& r = Z_MAIN_MULTIPLAYER_DATA;
            const bool wares = command == CMD_MORE_WARES || command == CMD_FEWER_WARES;
            // A reference into the record, so the steps below change the record itself and not a
            // copy.
            u8& v = wares ? r.WaresLevel : r.RandomStart;
            const u8 before = v;
            // Steps only from 0 or 1, so the level ends at 2, the highest ValidRecord accepts.
            if (command == CMD_MORE_WARES && v <= 1) v++;
            if (command == CMD_FEWER_WARES && v > 0) v--;
            if (command == CMD_RANDOM_ON && v == 0) v = 1;
            if (command == CMD_RANDOM_OFF && v > 0) v--;
            // At either end of the range nothing has changed, so no package is sent.
            if (v == before) return 1;
            // The numbers are the wares and random types of MessageHandler. One byte is enough
            // here, since no seat or map has changed.
            SendMessage(wares ? 18 : 17, &v, 1);
            UpdateGameParameter();
            return 1;
        }
        case CMD_START: StartGame(); return 1;
        default: return 0;
    }
}
