#include "core/sys_net_exchange.h"

#include <bit>
#include <cstring>

#include "core/g_message_pool.h"
#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_command_pool.h"
#include "core/ostvale-main.h"
#include "core/x_services.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "framework/zephra-app.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-net.h"
#include "framework/zephra-os.h"

// Packages are read as they lie in memory, little-endian, as the command queue packs them.
static_assert(std::endian::native == std::endian::little, "packages travel little-endian");

SYS_NET_TIMING SYS_NET_TIMES;

SYS_NET_EXCHANGE GLOBAL_NET_EXCHANGE(GLOBAL_GAME_DATA, GLOBAL_GAME_LIVE.PackageData, GLOBAL_SERVER_QUIT,
                                     GLOBAL_SERVER_IS_FINISHED);

namespace {

constexpr u32 EXCHANGE_PERIOD = 3;
constexpr u32 COMMAND_SIZE = 18;
constexpr u32 CLIENT_COMMANDS = 100;
constexpr u32 TOTAL_COMMANDS = 500;
constexpr u32 FIRST_PACKAGE = 1;
// The host numbers its first total one past its first package number.
constexpr u32 FIRST_TOTAL = FIRST_PACKAGE + 1;
// Packages that came before their turn are kept up to this many per machine, besides the
// one awaited, which always has room. A correct machine is never more than a few ahead.
constexpr u32 MAX_EARLY = 64;
constexpr u32 MAX_CHAT_WAITING = 64;
constexpr u32 RECEIVED_TEXT_SPARE = 176;
constexpr u16 SOUND_MESSAGE = 32;
// The game text of a player gone: a format with the player's name.
constexpr u16 TEXT_PLAYER_LEFT = 480;
constexpr u32 NAME_SIZE = sizeof(Z_MAIN_MULTIPLAYER_SLOT::Name);
static_assert(SYS_NET_HEADER_SIZE == 56);
// The largest package of the game, a full total, travels in one package of the session.
static_assert(SYS_NET_HEADER_SIZE + 2 + COMMAND_SIZE * TOTAL_COMMANDS <= ZEPNET_MAX_PACKAGE);

// The command count of a command package, or -1 when its length does not match it or it
// holds more than max.
s32 CommandCount(const std::vector<u8>& data, u32 max) {
    if (data.size() < 2) return -1;
    const u32 count = data[0] | (u32)data[1] << 8;
    if (count > max || data.size() != 2 + COMMAND_SIZE * count) return -1;
    return (s32)count;
}

// The format is a game text: only its first two "%s" are filled, and nothing is written
// past the buffer.
void FormatReceived(char* out, u32 size, const char* format, const char* name, const char* text) {
    const char* args[2] = {name, text};
    u32 used = 0, filled = 0;
    auto put = [&](char c) {
        if (used + 1 < size) out[used++] = c;
    };
    for (const char* f = format; *f; f++) {
        if (f[0] == '%' && f[1] == 's' && filled < 2) {
            for (const char* a = args[filled++]; *a; a++) put(*a);
            f++;
            continue;
        }
        put(*f);
    }
    out[used] = 0;
}

// A line of one player's: no line break, no mark and no control byte, so that it shows as
// the one line it is.
bool PlainText(const char* text) {
    for (; *text; text++)
        if (!ZepNetPlainChar((u8)*text)) return false;
    return true;
}

}  // namespace

bool SYS_NET_EXCHANGE::IsHost() const { return Transport && Session && Transport->IsHost(Session); }

bool SYS_NET_EXCHANGE::Holds(u32 slot) const {
    return Record->Package[slot].Type != SYS_NET_TYPE_NONE && PackageData[slot] != nullptr;
}

void SYS_NET_EXCHANGE::FreeSlot(u32 slot) {
    if (!PackageData[slot]) return;
    ZephraMemory::FreeMemory(PackageData[slot]);
    PackageData[slot] = nullptr;
}

bool SYS_NET_EXCHANGE::Place(u32 slot, const PACKAGE& package) {
    u8* data = (u8*)ZephraMemory::AllocMemory((u32)package.Data.size(), 0);
    if (!data) return false;
    std::memcpy(data, package.Data.data(), package.Data.size());
    Record->Package[slot] = package.Header;
    PackageData[slot] = data;
    return true;
}

void SYS_NET_EXCHANGE::Start() {
    Clear();
    Dropped = 0;
    HostGone = false;
    Waits = false;
    HostSlot = Z_MAIN_MULTIPLAYER_DATA.GetHostSlot();
    for (u8 p = 0; p < SYS_NET_PLAYERS; p++) {
        Connected[p] = Z_MAIN_MULTIPLAYER_DATA.Slot[p].Human();
        NextNumber[p] = FIRST_PACKAGE;
    }
    NextTotal = FIRST_TOTAL;
    // A seat whose machine went while the game was starting (the host let it go unanswered)
    // is not waited for, and the player hears who it was. A client's host is heard gone as
    // in the game.
    for (u8 p = 0; p < SYS_NET_PLAYERS; p++)
        if (Connected[p] && p != HostSlot && Transport && Session && !Transport->IsConnected(Session, p)) Gone(p);
}

void SYS_NET_EXCHANGE::Clear() {
    for (std::map<u32, PACKAGE>& early : Early) early.clear();
    Totals.clear();
    Chat.clear();
}

void SYS_NET_EXCHANGE::Begin() { Record->NetTickWord = 0; }

u32 SYS_NET_EXCHANGE::Hold() {
    GLOBAL_GAME_DATA_STRUCT& r = *Record;
    if (!Transport || !Session) HostGone = true;
    if (!HostGone) Pass();
    const u32 now = ZephraOS::Time();
    if (!Waits) WaitBegan = now;
    Waits = !HostGone && r.Tick + 1 == r.NextExchangeTick && !r.TotalReady;
    if (!Waits) {
        r.TimeOut = 0;
        return 0;
    }
    if (now - WaitBegan >= SYS_NET_TIMES.Notice) r.TimeOut = 1;
    // A client's host may itself be waiting the limit for a silent client, a wait that
    // began up to an exchange later and that a busy host may end late: the client gives it
    // as long again, so that only a host that is gone is given up.
    const u32 limit = IsHost() ? SYS_NET_TIMES.Limit : 2 * SYS_NET_TIMES.Limit;
    if (now - WaitBegan < limit) return 1;
    // Let go alike whether the session tells of it or not.
    const u32 silent = Missing();
    for (u8 p = 0; p < SYS_NET_PLAYERS; p++)
        if (silent & 1u << p) Transport->DropSlot(Session, p);
    Receive();
    for (u8 p = 0; p < SYS_NET_PLAYERS; p++)
        if (silent & 1u << p) Gone(p);
    // Whoever is still missing then has a limit of its own.
    Waits = false;
    return Hold();
}

u32 SYS_NET_EXCHANGE::WaitedFor() const { return Waits && Record->TimeOut ? Missing() : 0; }

u32 SYS_NET_EXCHANGE::Missing() const {
    const GLOBAL_GAME_DATA_STRUCT& r = *Record;
    if (!IsHost()) return HostSlot < SYS_NET_PLAYERS ? 1u << HostSlot : 0;
    u32 slots = 0;
    for (u8 p = 0; p < SYS_NET_PLAYERS; p++)
        if (p != r.ThisPlayer && Connected[p] && r.Player[p].TakesPart && !r.Player[p].Computer &&
            !Holds(SYS_NET_SLOT_FIRST_PLAYER + p))
            slots |= 1u << p;
    return slots;
}

void SYS_NET_EXCHANGE::Gone(u8 slot) {
    if (!IsHost() && slot == HostSlot) HostGone = true;
    if (!Connected[slot]) return;
    Connected[slot] = false;
    // The host's leaving ends the game, which the network error box says.
    if (slot == HostSlot || !lpMESSAGEPOOL || !lpGSERVICES) return;
    const char* format = lpGSERVICES->GetString(TEXT_PLAYER_LEFT);
    char name[NAME_SIZE + 1] = {};
    std::memcpy(name, Z_MAIN_MULTIPLAYER_DATA.Slot[slot].Name, NAME_SIZE);
    char text[NAME_SIZE + 128];
    FormatReceived(text, sizeof text, format ? format : "%s", name, "");
    if (lpMESSAGEPOOL->AddMessage(text, G_MESSAGE_CHAT_RECEIVED) != G_MESSAGE_NONE) lpGSERVICES->RefreshAllMessages();
}

u32 SYS_NET_EXCHANGE::Run() {
    GLOBAL_GAME_DATA_STRUCT& r = *Record;
    ZephraApp::RandomValue(0xFFFFFF);
    Begin();
    while (!Step() && ZephraApp::AppContinue) {
        ZephraOS::Pause(1);
        while (ZephraOS::OSUpdate()) {
        }
    }
    // The next tick is due a tick period after the wait.
    r.LogicTimer = ZephraOS::Time() + OSTVALE_LOGIC_SYNC / 2;
    char* text = nullptr;
    while (CheckForReceivedGameMessageAndRemove(text)) {
        if (lpMESSAGEPOOL && lpMESSAGEPOOL->AddMessage(text, G_MESSAGE_CHAT_RECEIVED) != G_MESSAGE_NONE) {
            lpGSERVICES->RefreshAllMessages();
            lpXSERVICES->PlayObject(SOUND_MESSAGE);
        }
        ZephraMemory::FreeMemory(text);
    }
    return HostGone || !ZephraApp::AppContinue;
}

void SYS_NET_EXCHANGE::Receive() {
    Z_NET_EVENT event;
    while (!HostGone && Transport->ReceiveMessage(Session, event)) Take(event);
}

void SYS_NET_EXCHANGE::Pass() {
    Receive();
    Admit();
    if (Record->SendNext) BuildAndSend();
}

u32 SYS_NET_EXCHANGE::Step() {
    GLOBAL_GAME_DATA_STRUCT& r = *Record;
    // Without a session no host can be heard.
    if (!Transport || !Session) HostGone = true;
    if (HostGone) return 1;
    Pass();
    u32 leave = 1;
    if (r.Tick == r.NextExchangeTick) {
        leave = 0;
        if (r.TotalReady) {
            Execute();
            r.TotalReady = 0;
            r.NextExchangeTick += EXCHANGE_PERIOD;
            leave = 1;
        }
    }
    return leave || HostGone;
}

void SYS_NET_EXCHANGE::BuildAndSend() {
    GLOBAL_GAME_DATA_STRUCT& r = *Record;
    FreeSlot(SYS_NET_SLOT_OUT);
    r.SendNext = 0;
    SYS_NET_PACKAGE_HEADER& out = r.Package[SYS_NET_SLOT_OUT];
    const bool host = IsHost();
    if (host && *ServerQuit) {
        // The host stops exchanging; its clients hear it leave and end their games.
        *ServerFinished = 1;
        r.NextExchangeTick = 0;
        Transport->Disconnect(Session);
        return;
    }
    out = {};
    out.Sender = r.ThisPlayer;
    if (host) {
        for (u8 p = 0; p < SYS_NET_PLAYERS; p++) {
            const u32 slot = SYS_NET_SLOT_FIRST_PLAYER + p;
            if (r.Player[p].TakesPart && p != r.ThisPlayer && Holds(slot))
                Queue->AddPackageToCommandData(r.Package[slot], PackageData[slot]);
        }
        Queue->MoveThisCommandBuffer();
        r.PackageNumber++;
        out.Type = SYS_NET_TYPE_TOTAL;
        out.Number = r.PackageNumber;
        Queue->GetTotalCommandPackage(out, PackageData[SYS_NET_SLOT_OUT]);
        SendPackage(out, PackageData[SYS_NET_SLOT_OUT], 0, 1);
        // The merged packages are spent; the total runs at the next exchange tick.
        r.TotalReady = 1;
        for (u8 p = 0; p < SYS_NET_PLAYERS; p++) FreeSlot(SYS_NET_SLOT_FIRST_PLAYER + p);
        Admit();
    } else {
        out.Type = SYS_NET_TYPE_COMMANDS;
        out.Number = r.PackageNumber;
        Queue->MoveBufferToPackage(out, PackageData[SYS_NET_SLOT_OUT]);
        r.PackageNumber++;
        SendPackage(out, PackageData[SYS_NET_SLOT_OUT], 1, 1);
    }
}

void SYS_NET_EXCHANGE::Admit() {
    GLOBAL_GAME_DATA_STRUCT& r = *Record;
    for (u32 slot = SYS_NET_SLOT_FIRST_CHAT; slot < SYS_NET_SLOT_CHAT_OUT && !Chat.empty(); slot++) {
        if (Holds(slot)) continue;
        if (Place(slot, Chat.front())) Chat.pop_front();
    }
    if (IsHost()) {
        bool allIn = true;
        for (u8 p = 0; p < SYS_NET_PLAYERS; p++) {
            const u32 slot = SYS_NET_SLOT_FIRST_PLAYER + p;
            std::map<u32, PACKAGE>& early = Early[p];
            if (!Holds(slot) && !early.empty() && early.begin()->first == NextNumber[p] &&
                Place(slot, early.begin()->second)) {
                early.erase(early.begin());
                NextNumber[p]++;
            }
            if (p != r.ThisPlayer && Connected[p] && r.Player[p].TakesPart && !r.Player[p].Computer && !Holds(slot))
                allIn = false;
        }
        // The previous total has run, so the next one cannot reach a client before it.
        if (allIn && !r.SendNext && !r.TotalReady && !*ServerFinished) r.SendNext = 1;
        return;
    }
    if (r.TotalReady || Totals.empty() || Totals.begin()->first != NextTotal) return;
    const PACKAGE& total = Totals.begin()->second;
    Queue->SetTotalCommandData(total.Header, total.Data.data());
    Totals.erase(Totals.begin());
    NextTotal++;
    r.TotalReady = 1;
    r.SendNext = 1;
}

void SYS_NET_EXCHANGE::Take(const Z_NET_EVENT& event) {
    const u8 from = event.Slot;
    if (from >= SYS_NET_PLAYERS) {
        Dropped++;
        return;
    }
    switch (event.Kind) {
        case Z_NET_JOINED:
            Connected[from] = Z_MAIN_MULTIPLAYER_DATA.Slot[from].Human();
            return;
        case Z_NET_LEFT:
            // A client gone is no longer waited for; the world's records of it stay, alike
            // on every machine.
            Gone(from);
            return;
        case Z_NET_PACKAGE: break;
        default: Dropped++; return;
    }
    const std::vector<u8>& bytes = event.Bytes;
    PACKAGE package;
    if (bytes.size() < SYS_NET_HEADER_SIZE) {
        Dropped++;
        return;
    }
    std::memcpy(&package.Header, bytes.data(), SYS_NET_HEADER_SIZE);
    if (package.Header.Length != bytes.size() - SYS_NET_HEADER_SIZE) {
        Dropped++;
        return;
    }
    package.Header.DataSlot = 0;
    package.Data.assign(bytes.begin() + SYS_NET_HEADER_SIZE, bytes.end());
    switch (package.Header.Type) {
        case SYS_NET_TYPE_COMMANDS: TakeCommands(from, package); break;
        case SYS_NET_TYPE_TOTAL: TakeTotal(from, package); break;
        case SYS_NET_TYPE_CHAT: TakeChat(from, package); break;
        default: Dropped++; break;
    }
}

void SYS_NET_EXCHANGE::TakeCommands(u8 from, PACKAGE& package) {
    const GLOBAL_GAME_DATA_STRUCT& r = *Record;
    const s32 count = CommandCount(package.Data, CLIENT_COMMANDS);
    std::map<u32, PACKAGE>& early = Early[from];
    const u32 number = package.Header.Number;
    if (!IsHost() || from == r.ThisPlayer || !r.Player[from].TakesPart || count < 0 || number < NextNumber[from] ||
        early.count(number)) {
        Dropped++;
        return;
    }
    // A machine that fills the window runs further ahead than the lock-step lets one: it is
    // over its bound and leaves, and the others go on without it.
    if (early.size() >= MAX_EARLY && number != NextNumber[from]) {
        Dropped++;
        Transport->Expel(Session, from, "its command packages run too far ahead of their turn");
        return;
    }
    // A client commands its own player alone.
    std::vector<u8> kept(2);
    u16 keptCount = 0;
    for (s32 i = 0; i < count; i++) {
        const u8* command = package.Data.data() + 2 + COMMAND_SIZE * i;
        if (command[0] != from) {
            Dropped++;
            continue;
        }
        kept.insert(kept.end(), command, command + COMMAND_SIZE);
        keptCount++;
    }
    kept[0] = (u8)keptCount;
    kept[1] = (u8)(keptCount >> 8);
    package.Data = std::move(kept);
    package.Header.Length = (u32)package.Data.size();
    package.Header.Sender = from;
    early.emplace(number, std::move(package));
}

void SYS_NET_EXCHANGE::TakeTotal(u8 from, PACKAGE& package) {
    const u32 number = package.Header.Number;
    if (IsHost() || from != HostSlot || CommandCount(package.Data, TOTAL_COMMANDS) < 0 || number < NextTotal ||
        Totals.count(number) || (Totals.size() >= MAX_EARLY && number != NextTotal)) {
        Dropped++;
        return;
    }
    Totals.emplace(number, std::move(package));
}

void SYS_NET_EXCHANGE::TakeChat(u8 from, PACKAGE& package) {
    const std::vector<u8>& data = package.Data;
    const bool host = IsHost();
    if (data.size() < SYS_NET_CHAT_MIN || data.size() > SYS_NET_CHAT_MAX || data.back() != 0 ||
        Chat.size() >= MAX_CHAT_WAITING || (host ? from == Record->ThisPlayer : from != HostSlot) ||
        !PlainText((const char*)data.data() + 4 * SYS_NET_CHAT_WORDS)) {
        Dropped++;
        return;
    }
    if (!host) {
        if (package.Header.Sender >= SYS_NET_PLAYERS) {
            Dropped++;
            return;
        }
        // A line not meant for this machine's player is not shown here.
        u32 toMe;
        std::memcpy(&toMe, data.data() + 4 * Record->ThisPlayer, 4);
        if (toMe) Chat.push_back(std::move(package));
        return;
    }
    package.Header.Sender = from;
    Relay(package.Header, data.data(), from);
    u32 toHost;
    std::memcpy(&toHost, data.data() + 4 * Record->ThisPlayer, 4);
    if (toHost) Chat.push_back(std::move(package));
}

void SYS_NET_EXCHANGE::Relay(const SYS_NET_PACKAGE_HEADER& header, const u8* data, u8 sender) {
    const u32 length = header.Length;
    u8* bytes = (u8*)ZephraMemory::AllocMemory(SYS_NET_HEADER_SIZE + length, 0);
    if (!bytes) return;
    std::memcpy(bytes, &header, SYS_NET_HEADER_SIZE);
    std::memcpy(bytes + SYS_NET_HEADER_SIZE, data, length);
    for (u8 p = 0; p < SYS_NET_PLAYERS; p++) {
        u32 chosen;
        std::memcpy(&chosen, data + 4 * p, 4);
        if (chosen && p != sender && p != Record->ThisPlayer && Connected[p])
            Transport->SendMessageToSlot(Session, p, bytes, SYS_NET_HEADER_SIZE + length, 0);
    }
    ZephraMemory::FreeMemory(bytes);
}

u32 SYS_NET_EXCHANGE::SendPackage(const SYS_NET_PACKAGE_HEADER& header, const u8* data, u32 toHost, u32 guaranteed) {
    if (!Transport || !Session) return 0;
    SYS_NET_PACKAGE_HEADER sent = header;
    if (!data) sent.Length = 0;
    sent.DataSlot = 0;
    std::memset(sent.Reserved, 0, sizeof sent.Reserved);
    const u32 size = SYS_NET_HEADER_SIZE + sent.Length;
    u8* bytes = (u8*)ZephraMemory::AllocMemory(size, 0);
    if (!bytes) return 0;
    std::memcpy(bytes, &sent, SYS_NET_HEADER_SIZE);
    if (sent.Length) std::memcpy(bytes + SYS_NET_HEADER_SIZE, data, sent.Length);
    const u32 result = toHost ? Transport->SendMessageToServer(Session, bytes, size, guaranteed)
                              : Transport->SendMessageToAll(Session, bytes, size, guaranteed);
    ZephraMemory::FreeMemory(bytes);
    return result;
}

u32 SYS_NET_EXCHANGE::SendNewGameMessage(const char* text, const u32* switches) {
    GLOBAL_GAME_DATA_STRUCT& r = *Record;
    const u32 slot = SYS_NET_SLOT_CHAT_OUT;
    if (Holds(slot) || !text) return 0;
    // A longer line is cut, so that every machine takes it.
    const u32 length = (u32)strnlen(text, SYS_NET_CHAT_MAX - SYS_NET_CHAT_MIN);
    const u32 size = SYS_NET_CHAT_MIN + length;
    u8* data = (u8*)ZephraMemory::AllocMemory(size, 0);
    if (!data) return 0;
    std::memcpy(data, switches, 4 * SYS_NET_CHAT_WORDS);
    std::memcpy(data + 4 * SYS_NET_CHAT_WORDS, text, length);
    data[size - 1] = 0;
    SYS_NET_PACKAGE_HEADER& header = r.Package[slot];
    header = {};
    header.Type = SYS_NET_TYPE_CHAT;
    header.Sender = r.ThisPlayer;
    header.Length = size;
    PackageData[slot] = data;
    if (IsHost())
        Relay(header, data, r.ThisPlayer);
    else
        SendPackage(header, data, 1, 0);
    FreeSlot(slot);
    return 1;
}

u32 SYS_NET_EXCHANGE::CheckForReceivedGameMessageAndRemove(char*& text) {
    const GLOBAL_GAME_DATA_STRUCT& r = *Record;
    for (u32 slot = SYS_NET_SLOT_FIRST_CHAT; slot < SYS_NET_SLOT_CHAT_OUT; slot++) {
        if (!Holds(slot)) continue;
        const SYS_NET_PACKAGE_HEADER& header = r.Package[slot];
        const u32 size = header.Length + RECEIVED_TEXT_SPARE;
        char* made = (char*)ZephraMemory::AllocMemory(size, 0);
        if (made) {
            char name[NAME_SIZE + 1] = {};
            if (header.Sender < SYS_NET_PLAYERS)
                std::memcpy(name, Z_MAIN_MULTIPLAYER_DATA.Slot[header.Sender].Name, NAME_SIZE);
            const char* format = lpGSERVICES->GetString(GT_NETWORK_MESSAGE_RECEIVE);
            FormatReceived(made, size, format ? format : "%s: %s", name,
                           (const char*)PackageData[slot] + 4 * SYS_NET_CHAT_WORDS);
        }
        FreeSlot(slot);
        if (!made) continue;
        text = made;
        return 1;
    }
    return 0;
}

void GLOBAL_StartNetExchange() {
    SYS_NET_EXCHANGE& e = GLOBAL_NET_EXCHANGE;
    e.Transport = lpZSERVICES;
    e.Session = GLOBAL_GAME_LIVE.Session;
    e.Queue = lpCOMMANDPOOL;
    e.Execute = [] { lpCOMMANDPOOL->WorkOnAllCommands(); };
    e.Start();
}

u32 GLOBAL_GAME_DATA_STRUCT::SendNewGameMessage(const char* text, const u32* switches) {
    return GLOBAL_NET_EXCHANGE.SendNewGameMessage(text, switches);
}

u32 GLOBAL_GAME_DATA_STRUCT::CheckForReceivedGameMessageAndRemove(char*& text) {
    return GLOBAL_NET_EXCHANGE.CheckForReceivedGameMessageAndRemove(text);
}
