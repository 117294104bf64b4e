// The lobby and the saved game's transfer over the in-process network: the desktop as host
// and as client, the other machines played by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

#include "core/endian_convert.h"
#include "frontend/z_main_chat_view.h"
#include "frontend/z_main_text_button.h"
#include "gui/z_main_input_window.h"
#include "gui/z_main_text_view.h"
#include "tests/support/lobby-fixture.h"

namespace {

// The value goes out low byte first, so 0x01020304 becomes 04 03 02 01. Package payloads carry
// their numbers this way, while the record holds its numbers high byte first.
std::vector<u8> Word(u32 v) { return {(u8)v, (u8)(v >> 8), (u8)(v >> 16), (u8)(v >> 24)}; }
std::vector<u8> Half(u16 v) { return {(u8)v, (u8)(v >> 8)}; }
// Joins the parts in the order given, with no padding between them: any filler bytes a payload
// needs have to be passed as a part of their own.
std::vector<u8> Cat(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// A file that cannot be opened gives an empty vector, not an error, so a comparison with the
// expected bytes is what shows it.
std::vector<u8> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
}
std::vector<u8> CurrentRecord() { return RecordBytes(Z_MAIN_MULTIPLAYER_DATA); }
// The closing zero is part of the bytes (the + 1), because a chat without it is refused: "hi"
// gives three bytes.
std::vector<u8> Chars(const char* text) { return std::vector<u8>(text, text + std::strlen(text) + 1); }

class Lobby : public LobbyTest {
protected:
    // The desktop hosts with the two-player map chosen; a peer has joined and asked for the record.
    LobbyPeer& HostWithPeer(const char* name = "Ann") {
        // The order matters: the desktop has to host before anybody can join. Package 3 then asks
        // for the record, and two frames let the request reach the host and the answer come back.
        HostLobby();
        LobbyPeer& p = Join(name);
        p.Send(3);
        Frames(2);
        return p;
    }
    // Package 4 asks the host for a seat: the sender's id in four bytes, the slot in two, then two
    // zero bytes, eight in all. The host decides, so the call may change nothing, and asking for
    // the seat the player already has frees it.
    void Seat(LobbyPeer& p, u16 slot) {
        p.Send(4, Cat({Word(p.Net.OwnId()), Half(slot), {0, 0}}));
        Frames(2);
    }
    void ChooseMap(u16 row) {
        // The row is selected first because command 72 takes the list's current element as the
        // choice.
        desktop->GetMapList()->SetCurrentElement(row);
        desktop->AccessCommand(72, GUI_EVENT_LEFT_CLICK, 0);
        Frames(1);
    }
    const Z_MAIN_MULTIPLAYER_SLOT& Slot(u8 s) const { return Z_MAIN_MULTIPLAYER_DATA.Slot[s]; }
    std::string ChatText() const {
        // Gives an empty string when the chat element or its text is missing, so a test can
        // compare chats without checking the screen first.
        auto* chat = static_cast<Z_MAIN_CHAT_VIEW*>(desktop->GetLobbyElement(Z_MAIN_LOBBY_CHAT));
        return chat && chat->GetText() ? chat->GetText() : "";
    }
    // A package may be turned away by the session or by the desktop, and each keeps its own count.
    // The sum lets a test expect one more drop without knowing which refused it. It needs a live
    // session, so it cannot be called once the lobby is left.
    u32 Drops() const { return desktop->GetRefused() + desktop->GetSession()->GetDropped(); }
    // The game's session, which the game would own: the test frees it.
    void FreeHandedSession() {
        // The parameter is taken as a session only in mode 2. A failed ASSERT returns from this
        // helper alone, so the delete is skipped while the calling test goes on.
        ASSERT_EQ(desktop->GetGameMode(), 2);
        delete reinterpret_cast<SYS_NET_DPLAY*>(desktop->GetGameParam());
    }
    // A peer that acknowledges a map game's start from its seat.
    static void AcknowledgeStart(LobbyPeer& p, const std::vector<u8>& package) {
        // Only a start with a whole record is answered: 56 bytes of header and 403 of record, 459
        // together.
        if (LobbyPeer::TypeOf(package) != 5 || package.size() != 56 + 403) return;
        Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT r;
        // The payload is copied straight into the struct, which works because the struct's layout
        // is the record's layout on the wire.
        std::memcpy(&r, package.data() + 56, sizeof r);
        const u8 slot = r.GetPlayerFromID(p.Net.OwnId());
        // 255 means that the record does not seat this peer, which then has no seat to acknowledge
        // and stays silent.
        if (slot != 255) p.Send(6, Byte(slot));
    }
};

TEST_F(Lobby, TheRecordTravelsBigEndianFieldByField) {
    // Starts from zero so that each byte the test does not set is expected to be zero as well.
    Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT r = {};
    Z_MAIN_MULTIPLAYER_SLOT& s = r.Slot[1];
    s.SetHuman(1);
    s.SetHost(0);
    s.SetName("Ann of the Long Valley and beyond");  // cut at 24 characters
    s.Slot = 1;
    s.SetNetworkId(0x01020304);
    s.SetOpen(1);
    s.StartPosition = 5;
    r.SetMapNumber(0x0A0B0C0D);
    r.WaresLevel = 2;
    r.RandomStart = 1;
    r.MapPlayerCount = 4;
    // Six slots of 66 bytes take up 396, the map number four more and three single bytes the rest:
    // 403.
    std::vector<u8> golden(403, 0);
    // The second slot begins at 1 * 66. The offsets below count from here, and a one in a
    // four-byte field lands in its last byte, as at o + 3.
    const u32 o = 66;
    golden[o + 3] = 1;
    const char* cut = "Ann of the Long Valley a";
    // The name field runs from o + 8 to o + 51, 44 bytes. The 24 characters kept fill its start,
    // and the rest has to stay zero.
    std::memcpy(&golden[o + 8], cut, 24);
    golden[o + 52] = 1;
    for (u32 i = 0; i < 4; i++) golden[o + 53 + i] = (u8)(i + 1);
    golden[o + 60] = 1;
    golden[o + 65] = 5;
    for (u32 i = 0; i < 4; i++) golden[396 + i] = (u8)(0x0A + i);
    golden[400] = 2;
    golden[401] = 1;
    golden[402] = 4;
    EXPECT_EQ(RecordBytes(r), golden);
    EXPECT_EQ(r.GetPlayerFromID(0x01020304), 1);
    // The other five slots hold the id zero, yet zero finds none of them: an empty seat must not
    // pass for a player.
    EXPECT_EQ(r.GetPlayerFromID(0), 255);
}

TEST_F(Lobby, TheHostDecidesWhoSitsWhere) {
    LobbyPeer& ann = HostWithPeer();
    ASSERT_FALSE(ann.Of(2).empty()) << "the record answers the client's entry";
    EXPECT_EQ(Slot(0).Human(), 1u);
    EXPECT_EQ(Slot(0).Host(), 1u);
    EXPECT_STREQ(Slot(0).Name, "Host");
    EXPECT_EQ(Z_MAIN_MULTIPLAYER_DATA.MapPlayerCount, 2);
    // The chosen map has two seats, so slots 2 to 5 carry the text of a closed slot instead of a
    // name.
    for (u8 s = 2; s < 6; s++) EXPECT_STREQ(Slot(s).Name, desktop->GetText(Z_MAIN_TEXT_CLOSED_SLOT));
    EXPECT_FALSE(desktop->GetLobbyElement(Z_MAIN_LOBBY_START)->IsEnabled()) << "alone";

    Seat(ann, 1);
    EXPECT_EQ(Slot(1).NetworkId(), ann.Net.OwnId());
    EXPECT_STREQ(Slot(1).Name, "Ann");
    EXPECT_EQ(Slot(1).Host(), 0u);
    EXPECT_TRUE(desktop->GetLobbyElement(Z_MAIN_LOBBY_START)->IsEnabled());
    // The whole record is kept, not just Ann's slot, so that a refused request which changed
    // anything at all would show.
    const auto seated = CurrentRecord();
    for (u16 slot : {0, 3, 6}) {  // the host's, a closed one, none
        Seat(ann, slot);
        EXPECT_EQ(CurrentRecord(), seated) << slot;
    }
    Seat(ann, 1);  // its own seat: freed
    EXPECT_EQ(Slot(1).Human(), 0u);
    EXPECT_STREQ(Slot(1).Name, desktop->GetText(Z_MAIN_TEXT_FREE_SLOT));

    // The host sends a seated player away, and says so.
    Seat(ann, 1);
    // Slot buttons have the commands from 63 on, so 64 is slot 1, where Ann sits.
    desktop->AccessCommand(64, GUI_EVENT_LEFT_CLICK, 0);
    Frames(1);
    EXPECT_EQ(Slot(1).Human(), 0u);
    const auto notices = ann.Of(0);
    ASSERT_FALSE(notices.empty());
    // The text begins after the 56-byte header and is read up to its closing zero.
    EXPECT_NE(std::string((const char*)notices.back().data() + 56).find("Ann"), std::string::npos);
    EXPECT_NE(ChatText().find("Ann"), std::string::npos);

    // A smaller map closes the seats beyond it, and sends their players away.
    ChooseMap(2);
    EXPECT_EQ(Z_MAIN_MULTIPLAYER_DATA.MapPlayerCount, 6);
    Seat(ann, 3);
    EXPECT_EQ(Slot(3).NetworkId(), ann.Net.OwnId());
    ChooseMap(0);
    EXPECT_EQ(Z_MAIN_MULTIPLAYER_DATA.MapPlayerCount, 2);
    EXPECT_EQ(Slot(3).Human(), 0u);
    EXPECT_EQ(Slot(3).Open(), 0u);
    EXPECT_STREQ(Slot(3).Name, desktop->GetText(Z_MAIN_TEXT_CLOSED_SLOT));
    // Whoever the service no longer knows loses the seat at the next refresh.
    ChooseMap(1);
    Seat(ann, 2);
    // The connection is closed without a word to the lobby, so the host can learn of it only from
    // the session. The sixty frames leave time for the next refresh.
    ann.Net.Close();
    Frames(60);
    EXPECT_EQ(Slot(2).Human(), 0u);
}

TEST_F(Lobby, TheParametersStayInTheirBoundsAndOnlyTheHostMovesThem) {
    LobbyPeer& ann = HostWithPeer();
    // The rows build on each other and must keep their order: 73 raises the wares, 74 lowers them,
    // 75 and 76 turn the random start on and off. A click at a bound leaves the value alone and
    // must send nothing, as the second 73 does with the wares already at 2.
    struct {
        u16 Command;
        u8 Wares, Random;
        bool Sent;
    } const steps[] = {
        {73, 2, 0, true}, {73, 2, 0, false}, {74, 1, 0, true}, {74, 0, 0, true}, {74, 0, 0, false},
        {75, 0, 1, true}, {75, 0, 1, false}, {76, 0, 0, true}, {76, 0, 0, false},
    };
    for (const auto& step : steps) {
        // Package 17 carries the random start and 18 the wares. Counting them together also
        // catches a click that sends the wrong one of the two.
        const size_t before = ann.Of(17).size() + ann.Of(18).size();
        desktop->AccessCommand(step.Command, GUI_EVENT_LEFT_CLICK, 0);
        Frames(1);
        EXPECT_EQ(Z_MAIN_MULTIPLAYER_DATA.WaresLevel, step.Wares) << step.Command;
        EXPECT_EQ(Z_MAIN_MULTIPLAYER_DATA.RandomStart, step.Random) << step.Command;
        EXPECT_EQ(ann.Of(17).size() + ann.Of(18).size(), before + (step.Sent ? 1 : 0)) << step.Command;
    }
    // The steps end with the wares at 0, and text 43 is the one shown for that level.
    EXPECT_STREQ(static_cast<Z_MAIN_TEXT_VIEW*>(desktop->GetLobbyElement(Z_MAIN_LOBBY_WARES))->GetText(),
                 desktop->GetText(43));
}

TEST_F(Lobby, AClientFollowsTheHostAndCannotMoveTheParameters) {
    // The roles are turned round here: the peer hosts and the desktop joins it.
    LobbyPeer& host = JoinPeerHost();
    ASSERT_FALSE(host.Of(3).empty()) << "the client asks for the record";
    const u32 own = desktop->GetSession()->OwnPlayerId;
    Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT r = Record(4);
    r.Slot[2].SetHuman(1);
    // The host's record seats the desktop by its session id, in slot 2. The client has to show
    // what it was sent without having asked for the seat.
    r.Slot[2].SetNetworkId(own);
    r.Slot[2].SetName("Host");
    host.Send(2, RecordBytes(r));
    Frames(2);
    EXPECT_EQ(CurrentRecord(), RecordBytes(r));
    EXPECT_STREQ(static_cast<Z_MAIN_TEXT_BUTTON*>(desktop->GetSlotButton(2))->GetText(), "Host");
    // These are the four parameter commands, the map choice and the start. On a client none of
    // them may alter its copy of the record, or it would differ from the host's.
    for (u16 command : {73, 74, 75, 76, 72, 59}) desktop->AccessCommand(command, GUI_EVENT_LEFT_CLICK, 0);
    Frames(2);
    EXPECT_EQ(CurrentRecord(), RecordBytes(r));
    EXPECT_FALSE(desktop->GetLobbyElement(Z_MAIN_LOBBY_START)->IsEnabled());
    // A slot click asks the host, with this machine's id.
    desktop->AccessCommand(63 + 3, GUI_EVENT_LEFT_CLICK, 0);
    Frames(1);
    const auto asks = host.Of(4);
    // Exactly one request, since a second one for the same seat would free it again on the host.
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0], LobbyPackage(4, Cat({Word(own), Half(3), {0, 0}})));
    // Chat marks the name for the font's second colour.
    std::strcpy(GLOBAL_GAME_SETTINGS.PlayerName, "Ab");
    desktop->GetInputWindow()->SetInputString("hi");
    desktop->AccessCommand(70, GUI_EVENT_LEFT_CLICK, 0);
    Frames(1);
    ASSERT_EQ(host.Of(0).size(), 1u);
    // The marker stands before each character of the name and before the colon, but not before the
    // space or the text: "Ab" and "hi" give "~A~b~: hi" and a zero.
    EXPECT_EQ(host.Of(0)[0], LobbyPackage(0, {'~', 'A', '~', 'b', '~', ':', ' ', 'h', 'i', 0}));
    // The host going away sends the client back to the providers.
    host.Send(1);
    Frames(2);
    EXPECT_EQ(Screen(), Z_MAIN_SCREEN_PROVIDERS);
}

TEST_F(Lobby, RandomStartPositionsAreDistinctAndBelowTheCount) {
    HostLobby();
    ChooseMap(2);
    for (const char* name : {"Ann", "Bert", "Cora"}) {
        LobbyPeer& p = Join(name);
        p.Answer = AcknowledgeStart;
    }
    // The three peers take seats 1, 3 and 5. With the host in 0, seats 2 and 4 stay free between
    // taken ones, so the draw has to skip over gaps.
    for (u16 s = 0; s < 3; s++) Seat(*peers[s], (u16)(2 * s + 1));
    desktop->AccessCommand(75, GUI_EVENT_LEFT_CLICK, 0);
    // Each seat gets the same position first, so the distinct ones found later can only come from
    // the start itself.
    for (u8 s = 0; s < 6; s++) Z_MAIN_MULTIPLAYER_DATA.Slot[s].StartPosition = 5;
    Z_MAIN_MULTIPLAYER_DATA.Slot[2].StartPosition = 4;  // a free seat keeps what it had
    desktop->AccessCommand(59, GUI_EVENT_LEFT_CLICK, 0);
    // The start needs each peer's acknowledgement, which takes a few frames. The bound of 20 keeps
    // a start that never completes from hanging the test.
    for (u32 i = 0; i < 20 && desktop->GetGameMode() != 2; i++) Frames(1);
    FreeHandedSession();
    std::set<u8> positions;
    // The taken seats only. Four distinct values below 6 are required among them, while a free
    // seat may hold the same position as a player.
    for (u8 s : {0, 1, 3, 5}) {
        EXPECT_LT(Slot(s).StartPosition, 6);
        positions.insert(Slot(s).StartPosition);
    }
    EXPECT_EQ(positions.size(), 4u);
    EXPECT_EQ(Slot(2).StartPosition, 4);
    EXPECT_EQ(Slot(4).StartPosition, 5);
    for (auto& p : peers) EXPECT_FALSE(p->Of(5).empty());
}

TEST_F(Lobby, AStartWaitEndsWhenAPlayerLeavesOrNeverAnswers) {
    // Ann is the only other player, so without her the host has nobody to start with. Both rounds
    // must therefore end on the providers screen and not in a game.
    for (const bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "leaves" : "silent");
        LobbyPeer& ann = HostWithPeer();
        Seat(ann, 1);
        if (leaves)
            ann.Answer = [](LobbyPeer& p, const std::vector<u8>& package) {
                // Ann leaves at the moment the start arrives, so the host is already waiting for
                // her when she goes.
                if (LobbyPeer::TypeOf(package) == 5) p.Net.Close();
            };
        // The clock is the test's own and moves with the frames, so waiting out the limit costs no
        // real time.
        const u32 start = os.Now;
        desktop->AccessCommand(59, GUI_EVENT_LEFT_CLICK, 0);
        // The wait goes on frame by frame, the lobby drawn, until it gives up.
        u32 frames = 0;
        // One frame is counted as 20 on the clock. Ten frames beyond the limit leave room for the
        // wait to end, and a wait that never ends still leaves the loop.
        for (; Screen() == Z_MAIN_SCREEN_LOBBY && frames < SYS_NET_TIMES.Limit / 20 + 10; frames++) Frames(1);
        EXPECT_EQ(desktop->GetGameMode(), 0);
        EXPECT_LE(os.Now - start, SYS_NET_TIMES.Limit + 50);
        if (!leaves) {
            EXPECT_GE(frames, SYS_NET_TIMES.Limit / 20) << "the frames went on meanwhile";
        }
        // Sent again now and then while waiting, not at every pass.
        const size_t starts = ann.Of(5).size();
        EXPECT_GE(starts, 1u);
        if (!leaves) {
            // The first sending, then one for each resend interval that fits into the limit. A
            // start sent at each frame would go far beyond this.
            EXPECT_LE(starts, SYS_NET_TIMES.Limit / Z_MAIN_NET_TIMES.Resend + 1);
        }
        Frames(2);
        EXPECT_EQ(Screen(), Z_MAIN_SCREEN_PROVIDERS);
        EXPECT_FALSE(Status().empty());
        // The next round joins an Ann of its own, so this round's peers must be gone. The
        // reference to her ends here too.
        peers.clear();
    }
}

// A seated machine that leaves while the start waits, or never answers it, keeps nobody
// else from the game: the host lets it go (at once, or once the wait is over) and starts
// with the record the others started with, which still seats it.
TEST_F(Lobby, AStartGoesOnWithoutAPlayerWhoLeavesOrNeverAnswers) {
    for (const bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "leaves" : "silent");
        LobbyPeer& ann = HostWithPeer();
        LobbyPeer& bert = Join("Bert");
        // Map row 1 offers at least three seats, which the host, Ann and Bert need. It is chosen
        // before they sit down because the first map has only two.
        ChooseMap(1);
        ASSERT_GE(Z_MAIN_MULTIPLAYER_DATA.MapPlayerCount, 3);
        Seat(ann, 1);
        Seat(bert, 2);
        ASSERT_EQ(Slot(2).NetworkId(), bert.Net.OwnId());
        // Ann answers in both rounds, so Bert is the one the start waits for.
        ann.Answer = AcknowledgeStart;
        if (leaves)
            bert.Answer = [](LobbyPeer& p, const std::vector<u8>& package) {
                if (LobbyPeer::TypeOf(package) == 5) p.Net.Close();
            };
        // Taken before the start, with Bert in slot 2. Ann starts with this record, so the host
        // must not clear his seat when it lets him go, or the two machines would disagree.
        const auto record = CurrentRecord();
        const u32 start = os.Now;
        desktop->AccessCommand(59, GUI_EVENT_LEFT_CLICK, 0);
        for (u32 frames = 0; desktop->GetGameMode() != 2 && frames < SYS_NET_TIMES.Limit / 20 + 10; frames++) Frames(1);
        ASSERT_EQ(desktop->GetGameMode(), 2);
        const u32 took = os.Now - start;
        // A player who leaves must not cost the others the full wait, so that start has to come in
        // under half the limit. A silent one is given the whole of it.
        if (leaves)
            EXPECT_LT(took, SYS_NET_TIMES.Limit / 2);
        else
            EXPECT_GE(took, SYS_NET_TIMES.Limit);
        // The mark is kept by slot and apart from the record, which still names Bert there.
        EXPECT_TRUE(desktop->IsLetGo(2));
        EXPECT_FALSE(desktop->IsLetGo(1));
        EXPECT_EQ(CurrentRecord(), record) << "the record Ann started with";
        // The session is looked at before it is freed below: the pointer is the same one that
        // FreeHandedSession deletes.
        auto* session = reinterpret_cast<SYS_NET_DPLAY*>(desktop->GetGameParam());
        EXPECT_FALSE(session->IsPlayerInSession(bert.Net.OwnId()));
        EXPECT_TRUE(session->IsPlayerInSession(ann.Net.OwnId()));
        // Bert's side learns that it was cut off by taking in what has arrived, so this comes
        // before the check.
        bert.Take();
        EXPECT_FALSE(bert.Net.InSession()) << "its connection is cut";
        FreeHandedSession();
        peers.clear();
        // The desktop has gone over to the game and its session is freed, so the next round needs
        // a new one.
        desktop.reset();
    }
}

// The host leaves the lobby while its start waits for a silent player: the wait ends with
// it, and nothing more is sent.
TEST_F(Lobby, TheHostLeavesWhileItsStartWaits) {
    LobbyPeer& ann = HostWithPeer();
    Seat(ann, 1);
    desktop->AccessCommand(59, GUI_EVENT_LEFT_CLICK, 0);
    // Ten frames are well inside the limit: the wait is still on when the host leaves.
    Frames(10);
    EXPECT_EQ(Screen(), Z_MAIN_SCREEN_LOBBY);
    // The lobby is frozen during the wait, yet the leave command that follows must still work.
    EXPECT_TRUE(desktop->IsFrozen());
    desktop->AccessCommand(71, GUI_EVENT_LEFT_CLICK, 0);
    Frames(2);
    EXPECT_EQ(Screen(), Z_MAIN_SCREEN_PROVIDERS);
    EXPECT_EQ(desktop->GetSession(), nullptr);
    // Counted after leaving. The frames that follow outlast a whole wait, so one that was still
    // running would resend its start or hand over a game.
    const size_t starts = ann.Of(5).size();
    Frames(SYS_NET_TIMES.Limit / 20 + 5);
    EXPECT_EQ(ann.Of(5).size(), starts);
    EXPECT_EQ(desktop->GetGameMode(), 0);
}

TEST_F(Lobby, AMapGameStartsOnBothSides) {
    LobbyPeer& host = JoinPeerHost();
    const u32 own = desktop->GetSession()->OwnPlayerId;
    Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT r = Record(2);
    r.Slot[1].SetHuman(1);
    r.Slot[1].SetNetworkId(own);
    // The record has to seat the desktop's own id: from that seat comes the number in the answer,
    // here 1.
    host.Send(5, RecordBytes(r));
    Frames(1);
    // The whole list is compared, so the client must acknowledge exactly once and with nothing
    // else in the package.
    EXPECT_EQ(host.Of(6), std::vector<std::vector<u8>>{LobbyPackage(6, Byte(1))});
    FreeHandedSession();
    EXPECT_EQ(desktop->IsRunning(), 0u);
}

TEST_F(Lobby, AStartWithoutThisMachinesSeatSendsItBack) {
    LobbyPeer& host = JoinPeerHost();
    // This record names a host but not the desktop's id. There is no seat to acknowledge from, so
    // the client gives up the lobby instead of starting.
    host.Send(5, RecordBytes(Record(2)));
    Frames(2);
    EXPECT_EQ(desktop->GetGameMode(), 0);
    EXPECT_EQ(Screen(), Z_MAIN_SCREEN_PROVIDERS);
}

// Packages no machine of the game sends; each is dropped and changes nothing.
TEST_F(Lobby, HostileClientPackagesAreDroppedWithoutAChange) {
    LobbyPeer& ann = HostWithPeer();
    // Bert joins without taking a seat. His id and his name serve the cases in which Ann speaks
    // for somebody else.
    LobbyPeer& bert = Join("Bert");
    Seat(ann, 1);
    // 200 characters and a closing zero: the text is ended properly, so its length is the sole
    // reason to refuse it.
    std::vector<u8> longChat(201, 'x');
    longChat.back() = 0;
    std::vector<u8> header = LobbyPackage(4, Cat({Word(ann.Net.OwnId()), Half(1), {0, 0}}));
    // The payload is eight bytes long: four of id, two of slot and two of filler.
    header[9] = 9;  // the length says one more
    // Ann sits in slot 1 and her lines must begin with "~A~n~n~: ". Most cases start from a
    // package she could send and spoil one thing, so that the refusal can be put down to that one.
    const struct {
        const char* What;
        std::vector<u8> Bytes;
    } cases[] = {
        {"shorter than a header", std::vector<u8>(55, 0)},
        {"a length that is not the payload's", header},
        {"a choice in another's name", LobbyPackage(4, Cat({Word(bert.Net.OwnId()), Half(0), {0, 0}}))},
        {"a choice beyond the slots", LobbyPackage(4, Cat({Word(ann.Net.OwnId()), Half(6), {0, 0}}))},
        {"a choice too short", LobbyPackage(4, Cat({Word(ann.Net.OwnId()), Half(0)}))},
        {"a record from a client", LobbyPackage(2, CurrentRecord())},
        {"a start from a client", LobbyPackage(5, CurrentRecord())},
        {"a farewell from a client", LobbyPackage(1)},
        {"a map from a client", LobbyPackage(16, Word(1))},
        {"wares from a client", LobbyPackage(18, Byte(2))},
        {"an acknowledgement for another's seat", LobbyPackage(6, Byte(0))},
        {"an acknowledgement beyond the slots", LobbyPackage(6, Byte(9))},
        {"a chat without its end", LobbyPackage(0, {'h', 'i'})},
        {"a chat too long", LobbyPackage(0, longChat)},
        {"a chat in the host's name", LobbyPackage(0, Chars("~H~o~s~t~: I close the lobby"))},
        {"a chat in another player's name", LobbyPackage(0, Chars("~B~e~r~t~: hi"))},
        {"a chat with the name cut short", LobbyPackage(0, Chars("~A~n~: hi"))},
        {"a chat that breaks into a line of the host's", LobbyPackage(0, Chars("~A~n~n~: ok|~H~o~s~t~: you are out"))},
        {"a chat that marks another name", LobbyPackage(0, Chars("~A~n~n~: ~H~o~s~t"))},
        {"a chat with a control byte", LobbyPackage(0, Chars("~A~n~n~: \x1b[2J"))},
        {"a notice of a player removed, from a client", LobbyPackage(0, Chars("Bert was shown the door."))},
        {"a notice of the service", LobbyPackage(0xFFFFFFFF, std::vector<u8>(52, 0))},
        {"a type beyond the game's", LobbyPackage(99)},
        {"a game package in the lobby", LobbyPackage(19, Cat({Half(0)}))},
    };
    for (const auto& c : cases) {
        const auto record = CurrentRecord();
        const std::string chat = ChatText();
        // Records and chat lines are what a host sends out after a change. Their count must stand
        // still too, since a refused package must not be passed on to others.
        const size_t sent = ann.Of(2).size() + ann.Of(0).size();
        const u32 drops = Drops();
        // Sent as the bytes stand, so that a wrong header or length reaches the host unchanged.
        ann.SendRaw(c.Bytes);
        Frames(1);
        EXPECT_EQ(CurrentRecord(), record) << c.What;
        EXPECT_EQ(ChatText(), chat) << c.What;
        EXPECT_EQ(ann.Of(2).size() + ann.Of(0).size(), sent) << c.What;
        // One drop exactly: the package is neither lost without being counted nor counted by both
        // the session and the desktop.
        EXPECT_EQ(Drops(), drops + 1) << c.What;
        EXPECT_EQ(Screen(), Z_MAIN_SCREEN_LOBBY) << c.What;
    }
}

// A player's chat line carries the name the session knows it by; the host's lines, its
// notices among them, are taken as they come.
TEST_F(Lobby, ChatNamesAreTheSendersOwn) {
    LobbyPeer& ann = HostWithPeer();
    ann.SendRaw(LobbyPackage(0, Chars("~A~n~n~: hello")));
    Frames(1);
    EXPECT_NE(ChatText().find("hello"), std::string::npos);
}

TEST_F(Lobby, AClientTakesTheHostsNoticesAndEachPlayersOwnChat) {
    LobbyPeer& host = JoinPeerHost();
    // Bert is a second client, whose line reaches the desktop through the host. It is judged by
    // Bert's name, while the host's notice needs no name in front.
    LobbyPeer& bert = Join("Bert");
    host.SendRaw(LobbyPackage(0, Chars("Carl was shown the door.")));
    bert.SendRaw(LobbyPackage(0, Chars("~B~e~r~t~: hi all")));
    Frames(2);
    EXPECT_NE(ChatText().find("Carl was shown the door."), std::string::npos);
    EXPECT_NE(ChatText().find("hi all"), std::string::npos);
}

// What arrives waits only while something will read it: the game's packages are dropped as
// they come while the lobby is open, wait once the host starts, and the lobby's are dropped
// once the game has the session. What waits is bounded by sender.
TEST_F(Lobby, PackagesWaitOnlyForTheirReaderAndWithinTheirSendersShare) {
    LobbyPeer& ann = HostWithPeer();
    LobbyPeer& bert = Join("Bert");
    // The id is noted now because it is needed after Bert has been expelled.
    const u32 bertsId = bert.Net.OwnId();
    SYS_NET_DPLAY* session = desktop->GetSession();
    const u32 dropped = session->GetDropped();
    // The burst is dropped on arrival and never waits, so it does not count against Ann's share:
    // she can still take a seat afterwards.
    for (int i = 0; i < 200; i++) ann.SendRaw(LobbyPackage(19, Half(0)));
    Frames(2);
    EXPECT_EQ(session->GetDropped(), dropped + 200);
    Seat(ann, 1);
    EXPECT_EQ(Slot(1).NetworkId(), ann.Net.OwnId()) << "the lobby still hears Ann";

    // From here on the game's packages wait for the game while the lobby's are still read. Ann
    // sends one of each to show both.
    session->DisableJoining();
    ann.SendRaw(LobbyPackage(19, Half(0)));
    ann.SendRaw(LobbyPackage(0, Chars("~A~n~n~: ready")));
    Frames(1);
    EXPECT_NE(ChatText().find("ready"), std::string::npos);
    // Bert sends more than may wait for the game: it is expelled, Ann stays.
    for (int round = 0; round < 3; round++) {
        for (int i = 0; i < 100; i++) bert.SendRaw(LobbyPackage(19, Half(0)));
        Frames(1);
    }
    Frames(2);
    EXPECT_FALSE(bert.Net.InSession());
    EXPECT_TRUE(ann.Net.InSession());
    EXPECT_FALSE(session->IsPlayerInSession(bertsId));
    std::map<u32, u32> packages;
    SYS_NET_DPLAY::GAME_EVENT e;
    // Reading the waiting messages is what the game does once it owns the session, and it has to
    // go on until nothing is left for the checks below to hold.
    while (session->GetMessage(e))
        if (e.Kind == ZEPNET_PACKAGE) packages[e.Player]++;
    EXPECT_EQ(packages[ann.Net.OwnId()], 1u);
    // What Bert sent within his share is still delivered although he is gone. The packages beyond
    // it are not, and Ann's single one is not pushed out by his.
    EXPECT_EQ(packages[bertsId], ZepNetShare::MAX_PACKAGES);

    // The game has the session: the lobby's packages have no reader.
    const u32 before = session->GetDropped();
    ann.SendRaw(LobbyPackage(0, Chars("~A~n~n~: late")));
    ann.SendRaw(LobbyPackage(19, Half(0)));
    // The session is served directly, without a frame of the desktop, so the game's side is the
    // one that reads.
    session->Service();
    ASSERT_TRUE(session->GetMessage(e));
    // The chat was sent first, yet the first message read is the game's package: the chat was
    // dropped and accounts for the one more in the count.
    EXPECT_EQ(LobbyPeer::TypeOf(e.Bytes), 19u);
    EXPECT_FALSE(session->GetMessage(e));
    EXPECT_EQ(session->GetDropped(), before + 1);
}

TEST_F(Lobby, HostilePackagesToAClientAreDroppedWithoutAChange) {
    LobbyPeer& host = JoinPeerHost();
    LobbyPeer& bert = Join("Bert");  // another client: the host passes on what it sends
    const u32 own = desktop->GetSession()->OwnPlayerId;
    Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT r = Record(4);
    r.Slot[1].SetHuman(1);
    r.Slot[1].SetNetworkId(own);
    host.Send(2, RecordBytes(r));
    Frames(2);
    ASSERT_EQ(CurrentRecord(), RecordBytes(r));
    // Copies the good record, lets the caller spoil the copy and packs it as the host would. The
    // original stays as it is and serves for comparison after each case.
    auto broken = [&](auto change) {
        Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT b = r;
        change(b);
        return LobbyPackage(2, RecordBytes(b));
    };
    // The record has four seats with the desktop in slot 1. That makes slot 5 a closed one, and
    // gives slot 2 a double when it takes slot 1's id. The packages from Bert test the sender,
    // those from the host the contents.
    const struct {
        const char* What;
        LobbyPeer* From;
        std::vector<u8> Bytes;
    } cases[] = {
        {"a record from a client", &bert, LobbyPackage(2, RecordBytes(r))},
        {"a start from a client", &bert, LobbyPackage(5, RecordBytes(r))},
        {"wares from a client", &bert, LobbyPackage(18, Byte(0))},
        {"a record one byte short", &host, LobbyPackage(2, std::vector<u8>(402, 0))},
        {"a name without its end", &host, broken([](auto& b) { std::memset(b.Slot[3].Name, 'a', 44); })},
        {"a map beyond the maps", &host, broken([](auto& b) { b.SetMapNumber(60); })},
        {"wares of 3", &host, broken([](auto& b) { b.WaresLevel = 3; })},
        {"seven seats", &host, broken([](auto& b) { b.MapPlayerCount = 7; })},
        {"one player in two seats", &host, broken([](auto& b) {
             b.Slot[2].SetHuman(1);
             b.Slot[2].SetNetworkId(b.Slot[1].NetworkId());
         })},
        {"a player in a closed seat", &host, broken([](auto& b) {
             b.Slot[5].SetHuman(1);
             b.Slot[5].SetNetworkId(9);
         })},
        {"a seat numbered wrong", &host, broken([](auto& b) { b.Slot[4].Slot = 0; })},
        {"a start position beyond the seats", &host, broken([](auto& b) { b.Slot[1].StartPosition = 6; })},
        {"a map number beyond the maps", &host, LobbyPackage(16, Word(1000))},
        {"random start of 2", &host, LobbyPackage(17, Byte(2))},
        {"a chunk with no transfer", &host, LobbyPackage(11, Cat({Half(0), Half(1), {7}}))},
        {"a chat of another client in the host's name", &bert, LobbyPackage(0, Chars("~M~a~s~t~e~r~: go"))},
        {"a notice from another client", &bert, LobbyPackage(0, Chars("Host was shown the door."))},
    };
    for (const auto& c : cases) {
        const u32 drops = Drops();
        c.From->SendRaw(c.Bytes);
        Frames(2);  // a client's package comes by the host
        EXPECT_EQ(CurrentRecord(), RecordBytes(r)) << c.What;
        EXPECT_EQ(Screen(), Z_MAIN_SCREEN_LOBBY) << c.What;
        // The transfer's packages are not the lobby's: no lobby handler takes them.
        if (LobbyPeer::TypeOf(c.Bytes) != 11) {
            EXPECT_EQ(Drops(), drops + 1) << c.What;
        }
    }
}

// Seeded mutations of the packages of a lobby and a transfer, to both sides; what is taken
// leaves a record that holds together, and nothing else happens to either machine.
TEST_F(Lobby, MutatedPackagesNeverBreakTheRecord) {
    // The seed is fixed, so a failing run can be repeated with the same packages in the same
    // order.
    std::mt19937 random(2112);
    auto mutate = [&](std::vector<u8> p) {
        switch (random() % 4) {
            // The byte is combined with a value from 1 to 255, never 0, so it is sure to change.
            case 0: p[random() % p.size()] ^= (u8)(1 + random() % 255); break;
            // The new length runs from zero to the full one, so this may empty the package or
            // leave it as it was.
            case 1: p.resize(random() % (p.size() + 1)); break;
            // Adds one to eight bytes, which share one random value.
            case 2: p.resize(p.size() + 1 + random() % 8, (u8)random()); break;
            default:
                for (u32 i = 0; i < 4 && !p.empty(); i++) p[random() % p.size()] = (u8)random();
        }
        return p;
    };
    auto holds = [] {
        // Checks the live record against the bounds a lobby relies on. The last of a name's 44
        // bytes must be zero, or reading the name would run on into the next field.
        const Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT& r = Z_MAIN_MULTIPLAYER_DATA;
        EXPECT_LE(r.WaresLevel, 2);
        EXPECT_LE(r.RandomStart, 1);
        EXPECT_LE(r.MapPlayerCount, 6);
        for (const auto& s : r.Slot) EXPECT_EQ(s.Name[43], 0);
    };
    {
        LobbyPeer& host = JoinPeerHost();
        Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT r = Record(4);
        r.Slot[1].SetHuman(1);
        r.Slot[1].SetNetworkId(desktop->GetSession()->OwnPlayerId);
        const std::vector<std::vector<u8>> golden = {
            LobbyPackage(2, RecordBytes(r)), LobbyPackage(0, {'h', 'i', 0}), LobbyPackage(16, Word(1)),
            LobbyPackage(18, Byte(2)),       LobbyPackage(8, Cat({Half(1), Word(10)})),
            LobbyPackage(11, Cat({Half(0), Half(3), {1, 2, 3}})),
        };
        for (u32 i = 0; i < 400; i++) {
            host.SendRaw(mutate(golden[i % golden.size()]));
            Frames(1);
            // The packages come from the host, which may end the lobby. A mutation can make such a
            // package, for example by turning a type into 1, so leaving the screen is allowed
            // here.
            if (Screen() != Z_MAIN_SCREEN_LOBBY) break;
        }
        holds();
        peers.clear();
        desktop.reset();
    }
    // The second half begins with an empty record, so what the client's half left behind cannot
    // decide its result.
    Z_MAIN_MULTIPLAYER_DATA = {};
    LobbyPeer& ann = HostWithPeer();
    Seat(ann, 1);
    const std::vector<std::vector<u8>> golden = {
        LobbyPackage(4, Cat({Word(ann.Net.OwnId()), Half(1), {0, 0}})), LobbyPackage(3),
        LobbyPackage(6, Byte(1)), LobbyPackage(0, {'h', 'i', 0}), LobbyPackage(12, Cat({Half(0), Half(1)})),
    };
    for (u32 i = 0; i < 400; i++) {
        ann.SendRaw(mutate(golden[i % golden.size()]));
        Frames(1);
    }
    holds();
    // A client has no package that sends the host away, so here, unlike above, the lobby must
    // still be open at the end and the host still in slot 0.
    EXPECT_EQ(Screen(), Z_MAIN_SCREEN_LOBBY);
    EXPECT_EQ(Slot(0).NetworkId(), ZEPNET_HOST_ID);
}

// The host's side of a saved game's transfer, played by the test: the opening, the chunks
// acknowledged as they come, the end.
struct TransferHost {
    std::vector<u8> Save;
    u8 ClientSlot = 1;
    u16 Sent = 0;
    std::vector<u16> Lengths;
    u32 Done = 0;

    // Rounds up: 8000 bytes give 11999 / 4000 = 2 chunks, 8001 give 12000 / 4000 = 3, and an empty
    // save gives none.
    u16 Count() const { return (u16)((Save.size() + 3999) / 4000); }
    // Sends the part of the save that belongs to the index, with the index and the length in
    // front. For 8001 bytes, chunk 2 starts at 8000 and is 1 byte long. The index has to be below
    // Count(), since the length is found by an unsigned subtraction.
    void Chunk(LobbyPeer& p, u16 index) {
        const u32 at = 4000u * index, length = std::min<u32>(4000, (u32)Save.size() - at);
        std::vector<u8> payload = Cat({Half(index), Half((u16)length)});
        payload.insert(payload.end(), Save.begin() + at, Save.begin() + at + length);
        Lengths.push_back((u16)length);
        p.Send(11, payload);
    }
    // Drives the transfer from the client's answers: 9 brings the count and the size, the first 10
    // brings chunk 0, and each 12 brings the chunk after the one acknowledged, or the end once
    // that was the last.
    void Answer(LobbyPeer& p, const std::vector<u8>& package) {
        const u32 type = LobbyPeer::TypeOf(package);
        if (type == 9) p.Send(8, Cat({Half(Count()), Word((u32)Save.size())}));
        // A later package 10 must not begin the chunks again, so only the first one counts.
        if (type == 10 && ++Done == 1) Chunk(p, 0);
        if (type == 12) {
            const u16 index = ZephraEndian::GetWordLSB(package.data() + 56);
            // Adding 1u makes the sum 32 bits wide, so an index of 65535 does not wrap round to
            // chunk 0.
            if (index + 1u < Count())
                Chunk(p, (u16)(index + 1));
            else if (index + 1u == Count())
                p.Send(13);
        }
    }
};

TEST_F(Lobby, AClientReceivesASavedGameInChunksOfFourThousand) {
    // The sizes lie around the chunk limit: a single byte, one full chunk, two full ones with no
    // empty third, and a last chunk of one byte.
    const struct {
        u32 Size;
        std::vector<u16> Lengths;
    } cases[] = {{1, {1}}, {4000, {4000}}, {8000, {4000, 4000}}, {8001, {4000, 4000, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Size);
        LobbyPeer& host = JoinPeerHost();
        // Shared with the answering function, which keeps its own hold on it, so the transfer
        // lives as long as the peer may call it.
        auto transfer = std::make_shared<TransferHost>();
        // The bytes depend on their position, so a chunk stored in the wrong place or twice would
        // show in the comparison.
        for (u32 i = 0; i < c.Size; i++) transfer->Save.push_back((u8)(i * 7 + i / 251));
        host.Answer = [transfer](LobbyPeer& p, const std::vector<u8>& package) { transfer->Answer(p, package); };
        // A file already lies where the save will go. The received game must replace it whole: for
        // the size of 1, any leftover would make it too long.
        std::ofstream("data/save/temp.sav") << "an earlier game";
        Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT r = Record(2);
        r.SetMapNumber(50);
        r.Slot[1].SetHuman(1);
        r.Slot[1].SetNetworkId(desktop->GetSession()->OwnPlayerId);
        host.Send(7, RecordBytes(r));
        for (u32 i = 0; i < 20 && desktop->GetGameMode() != 2; i++) Frames(1);
        FreeHandedSession();
        // The list also shows that no chunk was sent twice.
        EXPECT_EQ(transfer->Lengths, c.Lengths);
        EXPECT_EQ(ReadFile("data/save/temp.sav"), transfer->Save);
        peers.clear();
        desktop.reset();
    }
}

TEST_F(Lobby, AHostSendsItsSavedGameAndDropsTheEmptySeats) {
    // A saved game of three players, the state in the file's order, then a tail.
    GLOBAL_GAME_DATA_STRUCT state = {};
    state.PlayerAmount = 3;
    for (u8 s = 0; s < 3; s++) state.Player[s].TakesPart = 1;
    // The state is turned into the file's byte order in place, so it must not be read as numbers
    // afterwards. The test converts its copy back before looking at the result.
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&state);
    std::vector<u8> save((const u8*)&state, (const u8*)&state + sizeof state);
    for (u32 i = 0; i < 3205; i++) save.push_back((u8)(i % 253));
    {
        // The block closes the stream, so the file is complete before the desktop opens and lists
        // the saved games.
        std::ofstream out("data/save/gamem001.sav", std::ios::binary);
        out.write((const char*)save.data(), (std::streamsize)save.size());
    }
    LobbyPeer& ann = HostWithPeer();
    // Ann's machine: seated, it takes what comes and answers as the transfer asks.
    std::vector<u8> got;
    bool ended = false;
    ann.Answer = [&](LobbyPeer& p, const std::vector<u8>& package) {
        const u32 type = LobbyPeer::TypeOf(package);
        // Ann answers the start of a transfer with 9 and the announced size with 10, which is what
        // lets the host go on to the chunks.
        if (type == 7 || type == 8) p.Send(type == 7 ? 9 : 10, Byte(1));
        if (type == 11) {
            const u16 index = ZephraEndian::GetWordLSB(package.data() + 56);
            // A chunk is added only if it begins where the data ends: chunk 1 when 4000 bytes are
            // there. A repeated chunk is thus not stored twice, but it is acknowledged all the
            // same. The data begins at 60, after the header and four bytes of index and length.
            if (index * 4000u == got.size()) got.insert(got.end(), package.begin() + 60, package.end());
            p.Send(12, Cat({Half(index), Half(1)}));
        }
        if (type == 13) {
            ended = true;
            p.Send(10, Byte(1));
        }
    };
    const u16 row = (u16)(desktop->GetMapList()->GetCount() - 1);  // the saved game, after the maps
    ChooseMap(row);
    ASSERT_EQ(Z_MAIN_MULTIPLAYER_DATA.MapNumber(), 51u);
    EXPECT_EQ(Z_MAIN_MULTIPLAYER_DATA.MapPlayerCount, 3);
    EXPECT_EQ(Slot(0).Human(), 0u) << "everybody takes a saved player's seat again";
    // The host lost its seat when the saved game was chosen and takes the first one with its own
    // slot button. Without this it would have no seat in the resumed game.
    desktop->AccessCommand(63, GUI_EVENT_LEFT_CLICK, 0);
    Seat(ann, 1);
    desktop->AccessCommand(59, GUI_EVENT_LEFT_CLICK, 0);
    EXPECT_TRUE(desktop->IsFrozen());
    for (u32 i = 0; i < 20 && desktop->GetGameMode() != 2; i++) Frames(1);
    FreeHandedSession();
    EXPECT_TRUE(ended);
    // The host writes the changed game to this file and sends the same bytes. If the two differed,
    // the machines would resume different games.
    const std::vector<u8> written = ReadFile("data/save/temp.sav");
    EXPECT_EQ(got, written);
    ASSERT_EQ(written.size(), save.size());
    GLOBAL_GAME_DATA_STRUCT resumed;
    std::memcpy(&resumed, written.data(), sizeof resumed);
    EndianConvert_GLOBAL_GAME_DATA_STRUCT(&resumed);
    EXPECT_EQ((u32)resumed.Player[0].TakesPart, 1u);
    EXPECT_EQ((u32)resumed.Player[1].TakesPart, 1u);
    EXPECT_EQ((u32)resumed.Player[2].TakesPart, 0u) << "nobody sat in the third seat";
    // Only the state may change when the empty seat is dropped. What follows it in the file has to
    // come through byte for byte.
    EXPECT_TRUE(std::equal(written.begin() + sizeof resumed, written.end(), save.begin() + sizeof resumed));
}

TEST_F(Lobby, TheTransferRefusesChunksThatDoNotFit) {
    LobbyPeer& host = JoinPeerHost();
    auto transfer = std::make_shared<TransferHost>();
    transfer->Save.assign(5000, 3);
    bool opened = false;
    // Announces the size but sends no chunk of its own, so the test decides which chunks arrive
    // and when.
    host.Answer = [&opened](LobbyPeer& p, const std::vector<u8>& package) {
        const u32 type = LobbyPeer::TypeOf(package);
        if (type == 9) p.Send(8, Cat({Half(2), Word(5000)}));
        if (type == 10) opened = true;
    };
    Z_MAIN_DESKTOP_MULTIPLAYER_STRUCT r = Record(2);
    r.SetMapNumber(50);
    r.Slot[1].SetHuman(1);
    r.Slot[1].SetNetworkId(desktop->GetSession()->OwnPlayerId);
    host.Send(7, RecordBytes(r));
    for (u32 i = 0; i < 10 && !opened; i++) Frames(1);
    ASSERT_TRUE(opened);
    // 5000 bytes make a chunk of 4000 and one of 1000. The cases below are measured against these
    // two lengths.
    ASSERT_EQ(desktop->GetChunkCount(), 2);
    const std::vector<u8> big(4001, 1), small(999, 1);
    // Each package misses the announced transfer in one point. The fourth, for instance, claims
    // 4000 bytes but carries 999, and the fifth has a fitting length for an index that does not
    // exist.
    const struct {
        const char* What;
        std::vector<u8> Bytes;
    } cases[] = {
        {"a second size", LobbyPackage(8, Cat({Half(1), Word(10)}))},
        {"a chunk longer than its place", LobbyPackage(11, Cat({Half(0), Half(4001), big}))},
        {"a last chunk shorter than the rest", LobbyPackage(11, Cat({Half(1), Half(999), small}))},
        {"a length past the payload", LobbyPackage(11, Cat({Half(0), Half(4000), small}))},
        {"a chunk beyond the count", LobbyPackage(11, Cat({Half(2), Half(1000), std::vector<u8>(1000, 1)}))},
        {"an end before the chunks", LobbyPackage(13)},
    };
    for (const auto& c : cases) {
        const u32 drops = Drops();
        host.SendRaw(c.Bytes);
        Frames(1);
        EXPECT_EQ(Drops(), drops + 1) << c.What;
        // The expected index and the size must stay put, so the proper chunks can still follow
        // after the refusals.
        EXPECT_EQ(desktop->GetChunkIndex(), 0) << c.What;
        EXPECT_EQ(desktop->GetSaveSize(), 5000u) << c.What;
    }
    EXPECT_EQ(Screen(), Z_MAIN_SCREEN_TRANSFER);
    // A chunk ahead is ignored, the expected one stored and acknowledged, a repeat acknowledged again.
    transfer->Chunk(host, 1);
    transfer->Chunk(host, 0);
    transfer->Chunk(host, 0);
    Frames(1);
    EXPECT_EQ(desktop->GetChunkIndex(), 1);
    const auto acks = host.Of(12);
    // Three chunks were sent but two answers come, both for chunk 0. The repeat is answered
    // because the first acknowledgement may have been lost.
    ASSERT_EQ(acks.size(), 2u);
    for (const auto& a : acks) EXPECT_EQ(a, LobbyPackage(12, Cat({Half(0), Half(1)})));
    // A host that falls silent ends the transfer on the providers screen, once it has had
    // twice its own wait.
    Frames(2 * SYS_NET_TIMES.Limit / 20 + 5);
    EXPECT_EQ(Screen(), Z_MAIN_SCREEN_PROVIDERS);
}

TEST_F(Lobby, TheScreensFollowTheirCommands) {
    Open();
    // The steps that name one screen twice start from it with different commands. The last row
    // leaves the lobby, and the check for an ended session after the loop depends on that.
    const struct {
        u8 From;
        u16 Command;
        u8 To;
    } steps[] = {
        {Z_MAIN_SCREEN_MENU, 4, Z_MAIN_SCREEN_NAME},
        {Z_MAIN_SCREEN_NAME, 54, Z_MAIN_SCREEN_MENU},
        {Z_MAIN_SCREEN_NAME, 53, Z_MAIN_SCREEN_PROVIDERS},
        {Z_MAIN_SCREEN_PROVIDERS, 56, Z_MAIN_SCREEN_NAME},
        {Z_MAIN_SCREEN_PROVIDERS, 49, Z_MAIN_SCREEN_SESSIONS},
        {Z_MAIN_SCREEN_SESSIONS, 58, Z_MAIN_SCREEN_SESSIONS},  // nothing to join
        {Z_MAIN_SCREEN_SESSIONS, 60, Z_MAIN_SCREEN_PROVIDERS},
        {Z_MAIN_SCREEN_PROVIDERS, 50, Z_MAIN_SCREEN_CREATE},
        {Z_MAIN_SCREEN_CREATE, 60, Z_MAIN_SCREEN_PROVIDERS},
        {Z_MAIN_SCREEN_CREATE, 61, Z_MAIN_SCREEN_LOBBY},
        {Z_MAIN_SCREEN_LOBBY, 71, Z_MAIN_SCREEN_PROVIDERS},
    };
    for (const auto& step : steps) {
        GoTo(step.From);
        ASSERT_EQ(Screen(), step.From);
        desktop->AccessCommand(step.Command, GUI_EVENT_LEFT_CLICK, 0);
        Frames(2);
        EXPECT_EQ(Screen(), step.To) << (int)step.From << " by " << step.Command;
    }
    EXPECT_EQ(desktop->GetSession(), nullptr) << "leaving the lobby ends the session";
    // Without a name the name screen stays.
    GLOBAL_GAME_SETTINGS.PlayerName[0] = 0;
    GoTo(Z_MAIN_SCREEN_NAME);
    desktop->AccessCommand(53, GUI_EVENT_LEFT_CLICK, 0);
    Frames(2);
    EXPECT_EQ(Screen(), Z_MAIN_SCREEN_NAME);
}

// The name entry goes on only with a name a host takes, trimmed; another is refused in the
// front end's words and the screen stays.
TEST_F(Lobby, TheNameEntryTakesOnlyANameAHostTakes) {
    Open();
    // A byte above the ASCII range is taken, and spaces at the ends are cut off. Refused are a
    // name of spaces alone, the sign that breaks a chat line, the marker for the second colour and
    // a control byte, each of which would upset the chat.
    const struct {
        const char* Typed;
        const char* Taken;  // null: refused
    } cases[] = {
        {"  Ann  ", "Ann"},
        {"J\xF6rg of the Vale", "J\xF6rg of the Vale"},
        {"   ", nullptr},
        {"Ann|Bert", nullptr},
        {"~A~n~n", nullptr},
        {"Ann\x1b", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // A known name is set before each case, so a refused entry can be seen to leave it
        // untouched.
        std::strcpy(GLOBAL_GAME_SETTINGS.PlayerName, "Host");
        GoTo(Z_MAIN_SCREEN_NAME);
        desktop->GetInputWindow()->SetInputString(c.Typed);
        desktop->AccessCommand(53, GUI_EVENT_LEFT_CLICK, 0);
        Frames(2);
        EXPECT_EQ(Screen(), c.Taken ? Z_MAIN_SCREEN_PROVIDERS : Z_MAIN_SCREEN_NAME);
        EXPECT_STREQ(GLOBAL_GAME_SETTINGS.PlayerName, c.Taken ? c.Taken : "Host");
        if (!c.Taken) {
            EXPECT_EQ(Status(), desktop->GetText(Z_MAIN_TEXT_NAME_REFUSED));
        }
    }
}

// A host refuses a name that another player of the session has, in any case, and one that
// is no name: the joining machine says so in the front end's words.
TEST_F(Lobby, AJoinWithANameTheHostRefusesSaysWhy) {
    peers.push_back(std::make_unique<LobbyPeer>());
    LobbyPeer& host = *peers.back();
    // The test's host is itself called Master, which is the name the first two cases run into.
    ASSERT_TRUE(host.Net.Create("Hall(V1.0)", "Master", 6, Z_MAIN_VERSION));
    Open();
    const struct {
        const char* Name;
        u16 Text;
    } cases[] = {{"Master", Z_MAIN_TEXT_NAME_TAKEN},
                 {"mASTER", Z_MAIN_TEXT_NAME_TAKEN},
                 {"Ma|ster", Z_MAIN_TEXT_NAME_REFUSED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::strcpy(GLOBAL_GAME_SETTINGS.PlayerName, c.Name);
        // Going back to the providers before the sessions gives each round the same way in,
        // wherever the round before ended.
        GoTo(Z_MAIN_SCREEN_PROVIDERS);
        GoTo(Z_MAIN_SCREEN_SESSIONS);
        desktop->AccessCommand(58, GUI_EVENT_LEFT_CLICK, 0);
        Frames(2);
        EXPECT_EQ(Screen(), Z_MAIN_SCREEN_PROVIDERS);
        EXPECT_EQ(Status(), desktop->GetText(c.Text));
        // Still the host alone: a refused player must not be left behind in the session.
        EXPECT_EQ(host.Net.Players().size(), 1u);
    }
}

TEST_F(Lobby, NoLobbyElementOverlapsAnotherOrTheStatusLine) {
    HostWithPeer();
    std::vector<SYS_RECT> areas;
    for (GUI_ELEMENT* e : ScreenElements()) areas.push_back(e->GetScreenArea());
    for (GUI_WINDOW* w : {(GUI_WINDOW*)desktop->GetListBox(), (GUI_WINDOW*)desktop->GetMapList(),
                          (GUI_WINDOW*)desktop->GetInputWindow()})
        areas.push_back(w->Size());
    // Keeps the test from passing on a nearly empty list, where there would be little to compare.
    ASSERT_GT(areas.size(), 30u);
    for (size_t i = 0; i < areas.size(); i++) {
        EXPECT_GE(areas[i].left, 0);
        EXPECT_LE(areas[i].bottom, (s32)H);
        // Starting at i + 1 compares each pair once and no area with itself.
        for (size_t j = i + 1; j < areas.size(); j++) {
            const SYS_RECT& a = areas[i];
            const SYS_RECT& b = areas[j];
            // Two areas are apart if one ends at or before the other's start, across or down.
            // Edges that touch are allowed: a right of 100 beside a left of 100 is no overlap.
            const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << "(" << a.left << "," << a.top << ")-(" << a.right << "," << a.bottom << ") and ("
                               << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
        }
    }
}

}  // namespace
