// The lobby: the record the machines of a session agree on (slots, map, parameters), the
// packages that keep it equal everywhere, the chat, and the start of a map game. The host
// owns the record; clients ask and follow. Every package is checked before it is taken:
// its length, who may send it (the sender is the connection it came on) and who takes it;
// a package that fails changes nothing and is counted.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/endian_convert.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_mission.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/sys_net_exchange.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "frontend/sys_net_dplay.h"
#include "frontend/z_main_chat_view.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_listbox_window.h"
#include "frontend/z_main_text_button.h"
#include "gui/z_main_input_window.h"
#include "gui/z_main_text_view.h"

// WorkOnAwait reads Resend from here on each pass, so a change takes effect even in a wait already
// running. The end of such a wait comes from SYS_NET_TIMES.Limit instead.
Z_MAIN_NET_TIMING Z_MAIN_NET_TIMES;

namespace {

// The bases leave just enough room for their offsets: wares levels 0 to 2 use 43 to 45 and the
// random flag starts at 46; maps 0 to 49 use 100 to 149 and their descriptions start at 150.
enum : u16 {
    TEXT_REMOVED = 36,
    TEXT_WARES_LEVEL = 43,  // + the level
    TEXT_RANDOM_START = 46, // + the flag
    TEXT_SAVED_MAP = 51,
    TEXT_PLAYER_COUNT = 52,
    TEXT_MAP_NAME = 100,         // + the map
    TEXT_MAP_DESCRIPTION = 150,  // + the map
};

// These numbers travel as the first four bytes of a package, so all machines must agree on them.
// DeleteDPlay sends 1, and AccessNetworkCommand 17 and 18, as plain numbers; a change here has to
// be made there too.
enum : u32 {
    TYPE_CHAT = 0,
    TYPE_HOST_LEFT = 1,
    TYPE_RECORD = 2,
    TYPE_ORDER = 3,
    TYPE_CHOICE = 4,
    TYPE_START = 5,
    TYPE_START_ACK = 6,
    TYPE_TRANSFER = 7,
    TYPE_MAP = 16,
    TYPE_RANDOM = 17,
    TYPE_WARES = 18,
};

constexpr u32 HEADER = SYS_NET_PACKAGE_HEADER_SIZE;
// The record is sent as its raw bytes, so the struct must have the same size and layout on every
// machine. MessageHandler refuses any other payload length.
constexpr u32 RECORD = sizeof(Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT);
// Counts the terminating zero. The longest notice of RemovePlayerFromSlot is 128 bytes with its
// zero, so it stays below this.
constexpr u32 CHAT_MAX = 200;
// Map numbers 0 to 49 are missions, and the ten from 50 on are saved games: 53 means gamem003.sav,
// shown to the player as number 4.
constexpr u32 MAPS = 50;
constexpr u32 SAVE_SLOTS = 10;
// OwnSlot gives it for "no seat", and DistributePositions uses it to mark a position already
// handed out.
constexpr u8 NO_SLOT = 255;

// Never gives 0, because DistributePositions divides by the result; a count of 0 becomes 1.
u8 PlayerCount(u32 count) { return (u8)std::clamp<u32>(count, 1, Z_MAIN_MULTIPLAYER_SLOTS); }

// A record another machine sent: every field in its range, names ended, or it is not taken.
bool ValidRecord(const u8* bytes) {
    // The bytes lie somewhere inside a package with no promise of alignment, so they are copied
    // into a real struct before a field is read.
    Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT r;
    std::memcpy(&r, bytes, sizeof r);
    // These limits protect later lookups: the map number and the two settings are added to text
    // numbers, and a map number from 50 on becomes a save number.
    if (r.MapNumber() >= MAPS + SAVE_SLOTS || r.WaresLevel > 2 || r.RandomStart > 1 ||
        r.MapPlayerCount > Z_MAIN_MULTIPLAYER_SLOTS)
        return false;
    u32 seated = 0;
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
        const Z_MAIN_MULTIPLAYER_SLOT& slot = r.Slot[s];
        const u32 reserved = ZephraEndian::GetLongMSB(slot.Reserved);
        if (slot.Human() > 1 || slot.Host() > 1 || slot.Open() > 1 || reserved || slot.Slot != s ||
            slot.StartPosition >= Z_MAIN_MULTIPLAYER_SLOTS)
            return false;
        // A name must be all zero from byte 24 on; one stray byte there refuses the whole record.
        for (u32 i = 24; i < sizeof slot.Name; i++)
            if (slot.Name[i]) return false;
        // A free slot must be entirely free: an id or host flag left in it would contradict the
        // missing human.
        if (!slot.Human()) {
            if (slot.NetworkId() || slot.Host()) return false;
            continue;
        }
        // GetPlayerFromID gives one slot for an id, so when two slots carry the same id, at least
        // one of them fails this comparison. That keeps every machine to a single seat.
        if (!slot.Open() || !slot.NetworkId() || r.GetPlayerFromID(slot.NetworkId()) != s) return false;
        seated++;
    }
    return seated <= r.MapPlayerCount || (seated == 0 && r.MapPlayerCount == 0);
}

// A chat line of a player is the name the session knows it by, every character marked, then
// "~: " (SendChatMessage) and plain text: no line break, no mark and no control byte, so
// that it shows as one line of that player's alone. Any other line (a notice such as a
// player removed) and any line of the host come from the host alone, which owns the lobby.
bool SpeaksForItself(const SYS_NET_DPLAY& session, u32 sender, const char* line) {
    // Notices carry no name in front, so the host's lines have to pass before the name is
    // compared.
    if (sender == ZEPNET_HOST_ID) return true;
    char* name = nullptr;
    if (!session.GetRealPlayerName(sender, name)) return false;
    u32 at = 0;
    bool same = true;
    // For the name "Al" the line must begin "~A~l". A line that is too short stops the comparison
    // at its terminating zero, because line[at] is tested before line[at + 1] is read.
    for (const char* c = name; *c && same; c++, at += 2) same = line[at] == '~' && line[at + 1] == *c;
    // GetRealPlayerName hands over an allocated name, so it is freed here, ahead of all the
    // returns below.
    ZephraMemory::FreeMemory(name);
    // The test of same has to come first: after a mismatch, at has already moved on and may point
    // past the end of the line.
    if (!same || std::strncmp(line + at, "~: ", 3) != 0) return false;
    for (const char* c = line + at + 3; *c; c++)
        if (!ZepNetPlainChar((u8)*c)) return false;
    return true;
}

}  // namespace

// The session delivers packages through a plain function pointer, which cannot carry an object, so
// this passes them to the current desktop and drops them when there is none.
void Z_MAIN_DESKTOP_MESSAGE_HANDLER(u8* package, u32 length) {
    if (lpMAIN_DESKTOP) lpMAIN_DESKTOP->MessageHandler(package, length);
}

void Z_MAIN_DESKTOP_MESSAGE_HANDLER_B(u8* package, u32 length) {
    if (lpMAIN_DESKTOP) lpMAIN_DESKTOP->MessageHandlerB(package, length);
}

// Formats come from the text library, so the conversion is checked against the argument before it
// reaches StringPrint. With a null text and the number 4, "%d players" gives "4 players"; "%s
// players" would not match and is copied unchanged.
void Z_MAIN_FormatOne(char* out, u32 size, const char* format, const char* text, s32 number) {
    // One conversion and no other: anything else in a text library is shown as it stands.
    u32 conversions = 0;
    char kind = 0;
    for (const char* f = format ? format : ""; *f; f++) {
        if (*f != '%') continue;
        // Both characters of "%%" are skipped, or the second would be counted as the start of a
        // conversion.
        if (f[1] == '%') {
            f++;
            continue;
        }
        conversions++;
        // Only the character straight after the percent sign counts, so "%5d" has the kind '5' and
        // is not formatted. A lone percent sign at the end gives kind 0, which fits neither case.
        kind = f[1];
    }
    const bool fits = conversions == 1 && (text ? kind == 's' : kind == 'd');
    if (!format || !fits) {
        ZephraString::StringCopyZ(out, size, format ? format : "");
        return;
    }
    if (text)
        ZephraString::StringPrint(out, size, format, text);
    else
        ZephraString::StringPrint(out, size, format, number);
}

// Builds one block of header and payload: the type at byte 0, the payload length at byte 9, both
// little-endian. Without a session nothing is sent, so callers need not test for one. The block is
// freed as soon as SendMessageToAll returns.
void Z_MAIN_DESKTOP::SendMessage(u32 type, const u8* payload, u32 length, u32) {
    if (!Session) return;
    u8* block = (u8*)ZephraMemory::AllocMemory(HEADER + length, 0);
    if (!block) return;
    // Clears the header bytes not written here, such as 4 to 8, so they do not go out with
    // leftover memory.
    std::memset(block, 0, HEADER + length);
    ZephraEndian::PutLongLSB(block, type);
    ZephraEndian::PutLongLSB(block + 9, length);
    if (payload && length) std::memcpy(block + HEADER, payload, length);
    Session->SendMessageToAll(block, HEADER + length, 1);
    ZephraMemory::FreeMemory(block);
}

// The common gate in front of the package types. It returns true only when payload and size have
// been set; on false the caller must not use them.
bool Z_MAIN_DESKTOP::Admit(u8* package, u32 length, const u8*& payload, u32& size) {
    if (!Running) return false;
    // System messages have their own layout without the length field at byte 9, so they are taken
    // out before the header check, which would refuse them. They are not counted as refused.
    if (length >= 4 && ZephraEndian::GetLongLSB(package) == SYS_NET_SYSTEM_TYPE) {
        HandleSystemMessage(package, length);
        return false;
    }
    // The length is compared with HEADER first; otherwise a short package would be read past its
    // end and length - HEADER would wrap round to a huge number.
    if (!Session || !package || length < HEADER || ZephraEndian::GetLongLSB(package + 9) != length - HEADER) {
        Refused++;
        return false;
    }
    payload = package + HEADER;
    size = length - HEADER;
    return true;
}

void Z_MAIN_DESKTOP::HandleSystemMessage(const u8* message, u32 length) {
    if (length < SYS_NET_SYSTEM_MESSAGE_SIZE) return;
    char text[SYS_NET_SYSTEM_TEXT];
    std::memcpy(text, message + 8, sizeof text);
    // The text may fill its field without a terminating zero, so the last byte is overwritten with
    // one.
    text[sizeof text - 1] = 0;
    ShowStatus(text);
    const u32 kind = ZephraEndian::GetLongLSB(message + 4);
    const u32 player = ZephraEndian::GetLongLSB(message + 48);
    // Covers every kind up to SYS_NET_MESSAGE_HOST_LOST, so the order of those constants matters.
    // Only a client in the lobby is sent back, and only when the message is about its own id; for
    // anything else the status text is all that happens.
    if (kind <= SYS_NET_MESSAGE_HOST_LOST && Session && player == Session->OwnPlayerId && !Session->HostFlag &&
        CurrentScreen == Z_MAIN_SCREEN_LOBBY)
        RequestedScreen = Z_MAIN_SCREEN_PROVIDERS;
}

// Sorts one package by type. Each case checks size and sender before it touches the record;
// outside the lobby screen the record may still change, but the lobby's elements are left alone.
void Z_MAIN_DESKTOP::MessageHandler(u8* package, u32 length) {
    const u8* p = nullptr;
    u32 size = 0;
    if (!Admit(package, length, p, size)) return;
    const u32 type = ZephraEndian::GetLongLSB(package);
    const u32 sender = Session->GetLastSenderId();
    const bool host = Session->HostFlag != 0;
    // Who may send it, and who takes it.
    const bool fromHost = !host && sender == ZEPNET_HOST_ID;
    const bool lobby = CurrentScreen == Z_MAIN_SCREEN_LOBBY;
    auto refuse = [this] { Refused++; };
    switch (type) {
        case TYPE_CHAT:
            // The order matters: memchr needs a sensible size, and SpeaksForItself reads the
            // payload as a string, which is only possible once a zero has been found inside it.
            if (size == 0 || size > CHAT_MAX || !std::memchr(p, 0, size) ||
                !SpeaksForItself(*Session, sender, (const char*)p))
                return refuse();
            if (lobby && LobbyElements[Z_MAIN_LOBBY_CHAT])
                static_cast<Z_MAIN_CHAT_VIEW*>(LobbyElements[Z_MAIN_LOBBY_CHAT])->AddText((const char*)p);
            return;
        case TYPE_HOST_LEFT:
            if (!fromHost || size) return refuse();
            if (lobby) RequestedScreen = Z_MAIN_SCREEN_PROVIDERS;
            return;
        case TYPE_RECORD:
        case TYPE_START:
        case TYPE_TRANSFER: {
            if (!fromHost || size != RECORD || !ValidRecord(p)) return refuse();
            // The whole record is replaced at once and only after ValidRecord has passed, so a
            // refused package leaves the previous one in force.
            std::memcpy(&Z_MAIN_MULTIPLAYER_DATA, p, RECORD);
            if (type == TYPE_RECORD) {
                if (!lobby) return;
                UpdatePlayers();
                UpdateMapNames();
                UpdateGameParameter();
                return;
            }
            const u8 own = OwnSlot();
            // A machine without a seat in the record cannot play, so it goes back to the providers
            // instead of starting.
            if (own == NO_SLOT) {
                if (lobby) RequestedScreen = Z_MAIN_SCREEN_PROVIDERS;
                return;
            }
            if (type == TYPE_TRANSFER) {
                RequestedScreen = Z_MAIN_SCREEN_TRANSFER;
                return;
            }
            // The answer must go out before StartNetworkGame, which gives the session away;
            // SendMessage does nothing without one.
            SendMessage(TYPE_START_ACK, &own, 1);
            StartNetworkGame();
            return;
        }
        case TYPE_ORDER:
            if (!host || size || Frozen) return refuse();
            if (!lobby) return;
            // The answer is the full record to everybody, not only to the client that asked.
            UpdateMultiplayerData();
            UpdateStartButton();
            return;
        case TYPE_CHOICE: {
            // The payload repeats the chooser's id, which must be that of the connection, so a
            // client can only move itself. While Frozen the seats no longer change, because the
            // record is already on its way to the others.
            if (!host || size != 8 || Frozen || ZephraEndian::GetLongLSB(p) != sender) return refuse();
            const u16 slot = ZephraEndian::GetWordLSB(p + 4);
            if (slot >= Z_MAIN_MULTIPLAYER_SLOTS) return refuse();
            if (lobby && Z_MAIN_MULTIPLAYER_DATA.Slot[slot].Open()) SetPlayerSlot(sender, slot);
            return;
        }
        case TYPE_START_ACK: {
            if (!host || size != 1 || p[0] >= Z_MAIN_MULTIPLAYER_SLOTS) return refuse();
            const Z_MAIN_MULTIPLAYER_SLOT& slot = Z_MAIN_MULTIPLAYER_DATA.Slot[p[0]];
            // A client can only acknowledge for the seat it holds. The same answer arriving twice,
            // after a repeated start package, just sets the mark again.
            if (!slot.Human() || slot.NetworkId() != sender) return refuse();
            Acknowledged[p[0]] = 1;
            return;
        }
        case TYPE_MAP:
            if (!fromHost || size != 4 || ZephraEndian::GetLongLSB(p) >= MAPS + SAVE_SLOTS) return refuse();
            Z_MAIN_MULTIPLAYER_DATA.SetMapNumber(ZephraEndian::GetLongLSB(p));
            if (lobby) UpdateMapNames();
            return;
        case TYPE_RANDOM:
        case TYPE_WARES:
            // The random flag may be 0 or 1 and the wares level 0 to 2, the same limits as in
            // ValidRecord.
            if (!fromHost || size != 1 || p[0] > (type == TYPE_RANDOM ? 1 : 2)) return refuse();
            (type == TYPE_RANDOM ? Z_MAIN_MULTIPLAYER_DATA.RandomStart : Z_MAIN_MULTIPLAYER_DATA.WaresLevel) = p[0];
            if (lobby) UpdateGameParameter();
            return;
        // Unknown types are passed over without being counted as refused.
        default: return;
    }
}

u8 Z_MAIN_DESKTOP::OwnSlot() const {
    return Session ? Z_MAIN_MULTIPLAYER_DATA.GetPlayerFromID(Session->OwnPlayerId) : NO_SLOT;
}

// Builds the line in just the form SpeaksForItself expects at the other end; if one changes, the
// other has to follow.
void Z_MAIN_DESKTOP::SendChatMessage() {
    const char* text = InputWindow ? InputWindow->GetInputString() : nullptr;
    if (!text || !*text) {
        if (InputWindow) InputWindow->SetInputString(nullptr);
        return;
    }
    // The name in the font's second colour: every character marked.
    const char* name = GLOBAL_GAME_SETTINGS.PlayerName;
    const u32 nameLength = (u32)strnlen(name, PLAYER_NAME_CHARS);
    // For the name "Al" and the text "hi" this is 4 + 3 + 2 + 1 = 10 bytes: "~A~l~: hi" and its
    // terminating zero.
    const u32 size = 2 * nameLength + 3 + ZephraString::StringLength(text) + 1;
    char* line = (char*)ZephraMemory::AllocMemory(size, 0);
    if (!line) return;
    u32 at = 0;
    for (u32 i = 0; i < nameLength; i++) {
        line[at++] = '~';
        line[at++] = name[i];
    }
    line[at++] = '~';
    line[at++] = ':';
    line[at++] = ' ';
    std::memcpy(line + at, text, size - at);
    line[size - 1] = 0;
    SendMessage(TYPE_CHAT, (const u8*)line, size);
    if (LobbyElements[Z_MAIN_LOBBY_CHAT]) static_cast<Z_MAIN_CHAT_VIEW*>(LobbyElements[Z_MAIN_LOBBY_CHAT])->AddText(line);
    // The text belongs to the input window, so it may be cleared only after it has been copied
    // into the line. When the allocation above fails, the text stays for another try.
    InputWindow->SetInputString(nullptr);
    ZephraMemory::FreeMemory(line);
}

// Only a request: nothing changes on the client until the host has run SetPlayerSlot and sent the
// new record back.
void Z_MAIN_DESKTOP::SendChoiceMessage(u16 slot) {
    if (!Session) return;
    u8 payload[8] = {};
    ZephraEndian::PutLongLSB(payload, Session->OwnPlayerId);
    ZephraEndian::PutWordLSB(payload + 4, slot);
    SendMessage(TYPE_CHOICE, payload, sizeof payload);
}

void Z_MAIN_DESKTOP::SendOrderMessage() { SendMessage(TYPE_ORDER, nullptr, 0); }

// Frees every seat and puts the host into slot 0. The open flags of the other slots and the player
// count are not set here; they follow from the map, so InitMapList has to run afterwards.
void Z_MAIN_DESKTOP::InitAllMultiplayerValues() {
    Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT& r = Z_MAIN_MULTIPLAYER_DATA;
    r.WaresLevel = 1;
    r.RandomStart = 0;
    r.SetMapNumber(0);
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
        Z_MAIN_MULTIPLAYER_SLOT& slot = r.Slot[s];
        slot.SetHuman(0);
        slot.SetHost(0);
        slot.SetNetworkId(0);
        slot.Slot = s;
        slot.SetName(GetText(Z_MAIN_TEXT_FREE_SLOT));
    }
    if (IsHost()) {
        Z_MAIN_MULTIPLAYER_SLOT& own = r.Slot[0];
        own.SetHuman(1);
        own.SetHost(1);
        // ValidRecord refuses a human in a closed slot, so the host's own slot is opened together
        // with seating it.
        own.SetOpen(1);
        own.SetNetworkId(Session->OwnPlayerId);
        char* name = nullptr;
        if (Session->GetRealPlayerName(Session->OwnPlayerId, name)) {
            own.SetName(name);
            ZephraMemory::FreeMemory(name);
        }
        UpdateMultiplayerData();
    }
    UpdatePlayers();
}

// Works as a switch on the host. A player in slot 1 who picks the free slot 3 is moved there;
// picking slot 3 again frees it. A seat held by somebody else is left as it is.
void Z_MAIN_DESKTOP::SetPlayerSlot(u32 id, u16 slot) {
    if (!IsHost() || slot >= Z_MAIN_MULTIPLAYER_SLOTS) return;
    Z_MAIN_MULTIPLAYER_SLOT& chosen = Z_MAIN_MULTIPLAYER_DATA.Slot[slot];
    auto free = [this](Z_MAIN_MULTIPLAYER_SLOT& s) {
        s.SetHuman(0);
        s.SetNetworkId(0);
        s.SetHost(0);
        s.SetName(GetText(Z_MAIN_TEXT_FREE_SLOT));
    };
    if (chosen.Human()) {
        if (chosen.NetworkId() != id) return;
        free(chosen);
    } else {
        if (!chosen.Open()) return;
        // The old seat is given up before the new one is taken; with one id in two slots,
        // ValidRecord would refuse the record on every client.
        for (Z_MAIN_MULTIPLAYER_SLOT& s : Z_MAIN_MULTIPLAYER_DATA.Slot)
            if (s.Human() && s.NetworkId() == id) free(s);
        chosen.Slot = (u8)slot;
        chosen.SetHuman(1);
        chosen.SetNetworkId(id);
        chosen.SetHost(id == Session->OwnPlayerId ? 1 : 0);
        char* name = nullptr;
        if (Session->GetRealPlayerName(id, name)) {
            chosen.SetName(name);
            ZephraMemory::FreeMemory(name);
        }
    }
    UpdateMultiplayerData();
    UpdatePlayers();
}

// Frees the seat only: the machine stays in the session and may choose a slot again. The host can
// remove itself this way too, and UpdateStartButton then disables the start.
void Z_MAIN_DESKTOP::RemovePlayerFromSlot(u16 slot) {
    if (!IsHost() || slot >= Z_MAIN_MULTIPLAYER_SLOTS) return;
    Z_MAIN_MULTIPLAYER_SLOT& s = Z_MAIN_MULTIPLAYER_DATA.Slot[slot];
    if (!s.Human()) return;
    s.SetHuman(0);
    s.SetNetworkId(0);
    s.SetHost(0);
    // One byte longer than the field, so the copy is ended even if the name fills it. It is taken
    // before SetName below overwrites the name that the notice needs.
    char name[sizeof s.Name + 1] = {};
    std::memcpy(name, s.Name, sizeof s.Name);
    char notice[128];
    Z_MAIN_FormatOne(notice, sizeof notice, GetText(TEXT_REMOVED), name, 0);
    SendMessage(TYPE_CHAT, (const u8*)notice, ZephraString::StringLength(notice) + 1);
    if (LobbyElements[Z_MAIN_LOBBY_CHAT]) static_cast<Z_MAIN_CHAT_VIEW*>(LobbyElements[Z_MAIN_LOBBY_CHAT])->AddText(notice);
    s.SetName(GetText(Z_MAIN_TEXT_FREE_SLOT));
    UpdateMultiplayerData();
    UpdatePlayers();
}

// Does nothing on a client, so code shared by host and client, such as UpdateMapChoice, can call
// it without asking who it runs for.
void Z_MAIN_DESKTOP::UpdateMultiplayerData() {
    if (!IsHost()) return;
    SendMessage(TYPE_RECORD, (const u8*)&Z_MAIN_MULTIPLAYER_DATA, RECORD);
    UpdateStartButton();
}

void Z_MAIN_DESKTOP::UpdatePlayers() {
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
        if (!SlotButtons[s]) continue;
        char name[sizeof Z_MAIN_MULTIPLAYER_SLOT::Name + 1] = {};
        std::memcpy(name, Z_MAIN_MULTIPLAYER_DATA.Slot[s].Name, sizeof Z_MAIN_MULTIPLAYER_SLOT::Name);
        char shown[sizeof name];
        Z_MAIN_TranslateName(shown, sizeof shown, name);
        static_cast<Z_MAIN_TEXT_BUTTON*>(SlotButtons[s])->SetText(shown);
    }
}

// Gives each human slot a different start position below the map's player count. StartGame calls
// it before the record is copied for sending, so all machines receive the same draw.
void Z_MAIN_DESKTOP::DistributePositions() {
    ZephraApp::Randomize(ZephraOS::Time());
    const u8 count = PlayerCount(Z_MAIN_MULTIPLAYER_DATA.MapPlayerCount);
    u8 pool[Z_MAIN_MULTIPLAYER_SLOTS];
    // With a count of 4 the pool begins 0, 1, 2, 3 and the rest is NO_SLOT. A position handed out
    // is replaced by NO_SLOT as well.
    for (u8 i = 0; i < Z_MAIN_MULTIPLAYER_SLOTS; i++) pool[i] = i < count ? i : NO_SLOT;
    for (Z_MAIN_MULTIPLAYER_SLOT& slot : Z_MAIN_MULTIPLAYER_DATA.Slot) {
        if (!slot.Human()) continue;
        u32 r = (u32)std::rand() % count;
        // Drawn until a free position comes up; after many draws the first free one.
        for (u32 draw = 0; pool[r] == NO_SLOT && draw < 1000; draw++) r = (u32)std::rand() % count;
        for (u8 i = 0; pool[r] == NO_SLOT && i < count; i++) r = i;
        // No position is left, which means more humans than positions; the remaining slots keep
        // the position they had.
        if (pool[r] == NO_SLOT) return;
        slot.StartPosition = pool[r];
        pool[r] = NO_SLOT;
    }
}

void Z_MAIN_DESKTOP::InitMapList() {
    if (!MapList) return;
    bool first = true;
    for (u32 n = 0; n < MAPS; n++) {
        char name[40];
        ZephraString::StringPrint(name, sizeof name, "data\\mission\\mmission%u.dat", n);
        // Missing missions leave gaps, so the number stored with a list element, not its place in
        // the list, is the map number.
        if (!OstvaleMissionExists(name)) continue;
        MapList->AddNewListElement((u16)n, GetText((u16)(TEXT_MAP_NAME + n)));
        if (first) Z_MAIN_MULTIPLAYER_DATA.SetMapNumber(n);
        first = false;
    }
    // The network games saved, each under its slot.
    for (u32 k = 0; k < SAVE_SLOTS; k++) {
        char path[40], text[64];
        ZephraString::StringPrint(path, sizeof path, "data/save/gamem%3.3u.sav", k);
        if (!ZephraFile::FileExists(path, ZEPFILE_READ)) continue;
        Z_MAIN_FormatOne(text, sizeof text, GetText(TEXT_SAVED_MAP), nullptr, (s32)k + 1);
        MapList->AddNewListElement((u16)(MAPS + k), text);
    }
    MapList->UpdateTextView();
    // Needed even though a map number was set above: this also sets the player count and opens or
    // closes the slots.
    UpdateMapChoice();
}

// Applies the chosen list element to the record, then shows and sends it. With a mission for 3,
// slots 0 to 2 are open and keep their players, while anybody in a later slot loses the seat.
void Z_MAIN_DESKTOP::UpdateMapChoice() {
    if (!MapList || MapList->GetCount() == 0) return;
    Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT& r = Z_MAIN_MULTIPLAYER_DATA;
    const u32 map = MapList->GetCurrentElementNumber();
    r.SetMapNumber(map);
    if (map < MAPS) {
        char name[40];
        ZephraString::StringPrint(name, sizeof name, "data\\mission\\mmission%u.dat", map);
        // A script without the count, 255 as a byte, offers one slot.
        const u16 max = L_MISSION::GetMaxPlayer(name);
        const u8 count = PlayerCount((u8)max == 255 ? 1 : max);
        r.MapPlayerCount = count;
        UpdateMapNames();
        for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
            Z_MAIN_MULTIPLAYER_SLOT& slot = r.Slot[s];
            if (s < count) {
                slot.SetOpen(1);
                if (slot.Human()) continue;
                slot.SetNetworkId(0);
                slot.SetName(GetText(Z_MAIN_TEXT_FREE_SLOT));
                continue;
            }
            slot.SetOpen(0);
            slot.SetHuman(0);
            slot.SetHost(0);
            slot.SetNetworkId(0);
            slot.SetName(GetText(Z_MAIN_TEXT_CLOSED_SLOT));
        }
    } else if (!LoadMultiGameValues((u16)(map - MAPS))) {
        return;
    }
    UpdatePlayers();
    UpdateMultiplayerData();
}

// Returns 0 and leaves the record untouched when the file is missing or too short; otherwise it
// sets the player count and the slots and returns 1.
u32 Z_MAIN_DESKTOP::LoadMultiGameValues(u16 saveSlot) {
    char path[40];
    ZephraString::StringPrint(path, sizeof path, "data/save/gamem%3.3u.sav", (u32)saveSlot);
    int* file = ZephraFile::FileOpen(path, ZEPFILE_READ);
    if (!file) return 0;
    GLOBAL_GAME_DATA_STRUCT saved;
    const bool whole = ZephraFile::FileRead(file, &saved, sizeof saved, 0) == (s32)sizeof saved;
    ZephraFile::FileClose(file);
    if (!whole) return 0;
    // The byte order has to be put right before any field of the save is read.
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&saved);
    Z_MAIN_MULTIPLAYER_DATA.MapPlayerCount = PlayerCount(saved.PlayerAmount);
    UpdateMapNames();
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
        Z_MAIN_MULTIPLAYER_SLOT& slot = Z_MAIN_MULTIPLAYER_DATA.Slot[s];
        // Every human flag is cleared, also of the saved players who take part: a flag left
        // with no machine behind it would keep anybody from taking that seat, and the game
        // would count a human player whom no machine plays. Everybody takes a seat again.
        slot.SetHuman(0);
        slot.SetHost(0);
        slot.SetNetworkId(0);
        // The slots follow the save and need not be in a row: if players 0 and 2 took part, slot 1
        // is closed between two open ones.
        const bool takesPart = saved.Player[s].TakesPart != 0;
        slot.SetOpen(takesPart ? 1 : 0);
        slot.SetName(GetText(takesPart ? Z_MAIN_TEXT_FREE_SLOT : Z_MAIN_TEXT_CLOSED_SLOT));
    }
    return 1;
}

// A saved game has no name or description of its own in the text library, so its number and player
// count are shown. MapPlayerCount must therefore be set before this call.
void Z_MAIN_DESKTOP::UpdateMapNames() {
    auto* name = static_cast<Z_MAIN_TEXT_VIEW*>(LobbyElements[Z_MAIN_LOBBY_MAP_NAME]);
    auto* description = static_cast<Z_MAIN_TEXT_VIEW*>(LobbyElements[Z_MAIN_LOBBY_MAP_DESCRIPTION]);
    const u32 map = Z_MAIN_MULTIPLAYER_DATA.MapNumber();
    if (map >= MAPS) {
        char text[64];
        Z_MAIN_FormatOne(text, sizeof text, GetText(TEXT_SAVED_MAP), nullptr, (s32)(map - MAPS + 1));
        if (name) name->SetText(text);
        Z_MAIN_FormatOne(text, sizeof text, GetText(TEXT_PLAYER_COUNT), nullptr, Z_MAIN_MULTIPLAYER_DATA.MapPlayerCount);
        if (description) description->SetText(text);
        return;
    }
    if (name) name->SetText(GetText((u16)(TEXT_MAP_NAME + map)));
    if (description) description->SetText(GetText((u16)(TEXT_MAP_DESCRIPTION + map)));
}

void Z_MAIN_DESKTOP::UpdateGameParameter() {
    if (auto* wares = static_cast<Z_MAIN_TEXT_VIEW*>(LobbyElements[Z_MAIN_LOBBY_WARES]))
        wares->SetText(GetText((u16)(TEXT_WARES_LEVEL + std::min<u8>(Z_MAIN_MULTIPLAYER_DATA.WaresLevel, 2))));
    if (auto* random = static_cast<Z_MAIN_TEXT_VIEW*>(LobbyElements[Z_MAIN_LOBBY_RANDOM]))
        random->SetText(GetText((u16)(TEXT_RANDOM_START + std::min<u8>(Z_MAIN_MULTIPLAYER_DATA.RandomStart, 1))));
}

// Empty slots and seats let go count as answered from the start, so only machines that can still
// answer hold up the wait.
void Z_MAIN_DESKTOP::ResetAcknowledged() {
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++)
        Acknowledged[s] = Z_MAIN_MULTIPLAYER_DATA.Slot[s].Human() && !IsLetGo(s) ? 0 : 1;
}

bool Z_MAIN_DESKTOP::AllAcknowledged() const {
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
        const Z_MAIN_MULTIPLAYER_SLOT& slot = Z_MAIN_MULTIPLAYER_DATA.Slot[s];
        if (slot.Human() && !slot.Host() && !Acknowledged[s]) return false;
    }
    return true;
}

// The record keeps the seat, because the others may already have started with it; only the bit in
// LetGoSeats marks it as gone, for slot 2 the value 4. Setting Acknowledged keeps the wait from
// hanging on it.
void Z_MAIN_DESKTOP::LetGo(u8 slot) {
    Session->DropPlayer(Z_MAIN_MULTIPLAYER_DATA.Slot[slot].NetworkId());
    LetGoSeats |= (u8)(1u << slot);
    Acknowledged[slot] = 1;
}

bool Z_MAIN_DESKTOP::OthersSeated() const {
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
        const Z_MAIN_MULTIPLAYER_SLOT& slot = Z_MAIN_MULTIPLAYER_DATA.Slot[s];
        if (slot.Human() && !slot.Host() && !IsLetGo(s)) return true;
    }
    return false;
}

void Z_MAIN_DESKTOP::GiveUp(const char* reason) {
    ZephraString::StringCopyZ(Note, sizeof Note, reason ? reason : "");
    FreeSave();
    RequestedScreen = Z_MAIN_SCREEN_PROVIDERS;
}

// Sends a package and sets up the wait that WorkOnAwait then carries on, call by call.
// Acknowledged has to be reset beforehand, or old marks would end the wait at once.
void Z_MAIN_DESKTOP::AwaitAll(u32 type, const u8* payload, u32 length, void (*handler)(u8*, u32),
                              void (Z_MAIN_DESKTOP::*then)()) {
    AWAIT& a = Await;
    a.On = true;
    a.Type = type;
    // The wait keeps its own copy, so every repeat sends the same bytes even if the record changes
    // meanwhile.
    a.Payload.assign(payload, payload + (payload ? length : 0));
    a.Handler = handler;
    a.Then = then;
    a.Began = a.SentAt = ZephraOS::Time();
    SendMessage(type, a.Payload.empty() ? nullptr : a.Payload.data(), (u32)a.Payload.size());
}

// One step of the wait: repeat the package if due, take the answers, let go of silent machines,
// then finish or go on. The result is false only if no wait was on or it has just been cancelled;
// the step that finishes it still gives true.
bool Z_MAIN_DESKTOP::WorkOnAwait() {
    AWAIT& a = Await;
    if (!a.On) return false;
    if (!Session || RequestedScreen != CurrentScreen) {
        a.On = false;
        return false;
    }
    const Z_MAIN_NET_TIMING& t = Z_MAIN_NET_TIMES;
    const u32 now = ZephraOS::Time();
    // Unsigned subtraction stays right when the clock wraps: sent at 0xFFFFFFF0 and now at 5 makes
    // 21.
    if (now - a.SentAt >= t.Resend) {
        SendMessage(a.Type, a.Payload.empty() ? nullptr : a.Payload.data(), (u32)a.Payload.size());
        a.SentAt = now;
    }
    Session->WorkOnMessages(a.Handler);
    // A machine gone, or silent to the end of the wait, keeps nobody else from the game: the
    // record the others started with still seats it, and their games find it gone.
    const bool over = now - a.Began >= SYS_NET_TIMES.Limit;
    for (u8 s = 0; s < Z_MAIN_MULTIPLAYER_SLOTS; s++) {
        const Z_MAIN_MULTIPLAYER_SLOT& slot = Z_MAIN_MULTIPLAYER_DATA.Slot[s];
        if (slot.Human() && !slot.Host() && !Acknowledged[s] && (over || !Session->IsPlayerInSession(slot.NetworkId())))
            LetGo(s);
    }
    if (!AllAcknowledged()) return true;
    // Switched off before the next step runs, so that a new wait begun by that step is not ended
    // here.
    a.On = false;
    if (OthersSeated())
        (this->*a.Then)();
    else
        GiveUp("Nobody else answered: the game cannot start.");
    return true;
}

// Closes the session to newcomers and freezes the lobby, so the seats stay as they are while the
// answers come in. Saved games go to the transfer screen first; missions send the start package
// straight away.
void Z_MAIN_DESKTOP::StartGame() {
    if (!IsHost() || Frozen || !LobbyElements[Z_MAIN_LOBBY_START] || !LobbyElements[Z_MAIN_LOBBY_START]->IsEnabled())
        return;
    Session->DisableJoining();
    Frozen = 1;
    LetGoSeats = 0;
    UpdateStartButton();
    if (Z_MAIN_MULTIPLAYER_DATA.MapNumber() >= MAPS) {
        SetNewMode(Z_MAIN_SCREEN_TRANSFER);
        return;
    }
    // LetGoSeats must already be 0 here, since seats let go in an earlier attempt would otherwise
    // be counted as answered.
    ResetAcknowledged();
    if (Z_MAIN_MULTIPLAYER_DATA.RandomStart) DistributePositions();
    AwaitAll(TYPE_START, (const u8*)&Z_MAIN_MULTIPLAYER_DATA, RECORD, Z_MAIN_DESKTOP_MESSAGE_HANDLER,
             &Z_MAIN_DESKTOP::StartNetworkGame);
}

// Both sides end here: a client from the start package, the host from WorkOnAwait once the others
// have answered. With Session null, a later DeleteDPlay cannot delete the session under the
// running game.
void Z_MAIN_DESKTOP::StartNetworkGame() {
    Start(GAME_MODE_NETWORK, reinterpret_cast<uintptr_t>(Session));
    // From here the game owns the session.
    Session = nullptr;
}
