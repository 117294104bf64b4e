// The lock-step exchange of a network game on one machine. Every third tick from the
// first exchange tick on, each machine executes the same commands: each client sends its
// buffered commands to the host, the host merges them with its own into one total
// package and sends that to every client, and every machine executes the total at the
// same exchange tick. Chat texts travel in packages of the same form.
//
// The exchange works on a context: the exchange words and the twelve package slots of a
// state record with the data buffers beside them, a command queue, the session's end of
// the transport (core/z_services.h) and what executes the queue. The game's context is
// GLOBAL_NET_EXCHANGE on GLOBAL_GAME_DATA; a test gives its nodes contexts of their own.
//
// What arrives is checked before anything is taken: the sender is the connection's
// lobby slot, never the package's word for it; lengths and counts must agree; a client
// sends only commands for its own player; a chat line is plain text (ZepNetPlainChar), so
// that the sender's name the receiver puts before it is the only name it shows. A package
// that fails is dropped and counted.
//
// Packages travel as the 56 header bytes and the data, in this machine's order, which is
// little-endian (the command queue packs its records as they lie in memory); the data
// slot and the reserved bytes travel as 0.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "core/sys_net_package_header.h"
#include "core/z_services.h"
#include "framework/zephra-types.h"

class L_COMMAND_POOL;
struct GLOBAL_GAME_DATA_STRUCT;

constexpr u32 SYS_NET_TYPE_NONE = 0xFFFFFFFF;
constexpr u32 SYS_NET_TYPE_COMMANDS = 19;
constexpr u32 SYS_NET_TYPE_CHAT = 20;
constexpr u32 SYS_NET_TYPE_TOTAL = 21;
constexpr u32 SYS_NET_HEADER_SIZE = sizeof(SYS_NET_PACKAGE_HEADER);
// Six recipient switches, then at least the terminating 0; at most 198 characters.
constexpr u32 SYS_NET_CHAT_WORDS = 6;
constexpr u32 SYS_NET_CHAT_MIN = 4 * SYS_NET_CHAT_WORDS + 1;
constexpr u32 SYS_NET_CHAT_MAX = 223;
// The package slots of the state record.
constexpr u32 SYS_NET_SLOT_OUT = 0;
constexpr u32 SYS_NET_SLOT_FIRST_PLAYER = 1;  // 1 + p: player p's commands, on the host
constexpr u32 SYS_NET_SLOT_FIRST_CHAT = 7;    // 7..10: chat received
constexpr u32 SYS_NET_SLOT_CHAT_OUT = 11;
constexpr u32 SYS_NET_PLAYERS = 6;

// How long a network game waits for a machine, in milliseconds; tests shorten them.
struct SYS_NET_TIMING {
    u32 Notice = 3000;  // from here the time-out flag is set and the screen names whom it waits for
    u32 Limit = 20000;  // a client waited for this long is let go as one gone; a host, twice as long
};
extern SYS_NET_TIMING SYS_NET_TIMES;

class SYS_NET_EXCHANGE {
public:
    SYS_NET_EXCHANGE(GLOBAL_GAME_DATA_STRUCT& record, u8** packageData, u32& serverQuit, u32& serverFinished)
        : Record(&record), PackageData(packageData), ServerQuit(&serverQuit), ServerFinished(&serverFinished) {}
    SYS_NET_EXCHANGE(const SYS_NET_EXCHANGE&) = delete;
    SYS_NET_EXCHANGE& operator=(const SYS_NET_EXCHANGE&) = delete;
    ~SYS_NET_EXCHANGE() { Clear(); }

    // The rest of the context, set before Start.
    L_COMMAND_POOL* Queue = nullptr;
    Z_SERVICES* Transport = nullptr;
    SYS_NET_DPLAY* Session = nullptr;
    std::function<void()> Execute;  // executes and empties the queue at an exchange tick
    // Packages and commands refused on arrival.
    u32 Dropped = 0;

    // A game starts: the machines of the lobby are connected, but those the session has
    // lost meanwhile; no package has come, every package number is the first.
    void Start();
    // Forgets what arrived and was not taken.
    void Clear();

    // Before the game's next tick, once a frame while it is due: takes what arrived and
    // sends what is due; 1 while the next tick is an exchange tick whose total is not
    // there. The tick waits and the frame goes on: the screen is drawn, the pointer moves.
    // Past the notice time the time-out flag is set; past the limit whoever is waited for
    // is let go (DropSlot) and heard as gone: the host goes on without the silent clients,
    // in lock-step, since its totals say which commands every machine runs; a client whose
    // host is silent ends its game.
    u32 Hold();
    // The lobby slots waited for, one bit each, while the time-out flag is set; else 0.
    u32 WaitedFor() const;
    // The game's exchange in a network tick: it draws and drops one number of the world's
    // generator, then passes until the tick may go on (which Hold has made sure of),
    // pausing a millisecond at a time and taking window messages while it waits; then it
    // re-bases the tick timer and posts the chat received. 0 while the game goes on; 1
    // when it must end: the host is gone or has finished, or the program is closing.
    u32 Run();
    // A tick's exchange begins.
    void Begin();
    // One pass: takes what arrived, builds and sends the next command package when due,
    // and at the exchange tick executes the total when it is there. 1 when the tick may go
    // on, 0 while the exchange tick waits for its total.
    u32 Step();
    // This client's host is gone.
    u32 Over() const { return HostGone; }

    // The header with the data after it, to the host or to every machine reached; the
    // session layer's result, 0 without memory.
    u32 SendPackage(const SYS_NET_PACKAGE_HEADER& header, const u8* data, u32 toHost, u32 guaranteed);
    // A chat line with the six recipient switches (one per lobby slot): 1 sent, 0 when the
    // outgoing chat slot is busy or memory is short. The host sends it to the machines
    // chosen; a client sends it to the host, which passes it on to them.
    u32 SendNewGameMessage(const char* text, const u32* switches);
    // The oldest chat received, as the game text shows it with the sender's lobby name: 1
    // with a new text the caller frees (ZephraMemory::FreeMemory), 0 when none waits.
    u32 CheckForReceivedGameMessageAndRemove(char*& text);

private:
    struct PACKAGE {
        SYS_NET_PACKAGE_HEADER Header;
        std::vector<u8> Data;
    };

    GLOBAL_GAME_DATA_STRUCT* Record;
    u8** PackageData;
    u32* ServerQuit;
    u32* ServerFinished;
    // The frame clock when the next tick began to wait for its total; whether it waits.
    u32 WaitBegan = 0;
    bool Waits = false;
    bool HostGone = false;
    u8 HostSlot = 255;
    bool Connected[SYS_NET_PLAYERS] = {};  // the machine in each lobby slot, this one's included
    // On the host: the next package number of each client, and its packages that came
    // before their turn, by number.
    u32 NextNumber[SYS_NET_PLAYERS] = {};
    std::map<u32, PACKAGE> Early[SYS_NET_PLAYERS];
    // On a client: the next total's number, and the totals that came before their turn.
    u32 NextTotal = 0;
    std::map<u32, PACKAGE> Totals;
    // Chat waiting for a free slot 7..10.
    std::deque<PACKAGE> Chat;

    bool IsHost() const;
    bool Holds(u32 slot) const;
    void FreeSlot(u32 slot);
    bool Place(u32 slot, const PACKAGE& package);
    // Takes the events that arrived, until the host is gone.
    void Receive();
    // Takes what arrived, then builds and sends the next package when due.
    void Pass();
    // The slots whose packages the exchange tick still needs, one bit each.
    u32 Missing() const;
    // The machine in the slot is gone: it is no longer waited for, and every player is told.
    void Gone(u8 slot);
    // One event of the transport.
    void Take(const Z_NET_EVENT& event);
    void TakeCommands(u8 from, PACKAGE& package);
    void TakeTotal(u8 from, PACKAGE& package);
    void TakeChat(u8 from, PACKAGE& package);
    // The host passes a chat on to the machines chosen, the sender excepted.
    void Relay(const SYS_NET_PACKAGE_HEADER& header, const u8* data, u8 sender);
    // Moves what waits into free slots and raises the flags it allows.
    void Admit();
    void BuildAndSend();
};

// The game's exchange, on GLOBAL_GAME_DATA and the package buffers beside it.
extern SYS_NET_EXCHANGE GLOBAL_NET_EXCHANGE;
// Starts it over the game's session, executing the world's command queue; the tick sets
// the queue it runs on, which follows the world.
void GLOBAL_StartNetExchange();
