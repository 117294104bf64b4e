/*
 * Drives the message reader from a posted message to what leaves the game, checking the elements,
 * labels, focus and sent bytes on the way. A test posts a message to the pool, opens it by the
 * returned number through the desktop, then clicks or types and reads the same reader again. Chat
 * lines end in the recorder the fixture puts in place of the net transport, while alliance changes
 * wait in the command pool until the test runs it. The lobby, the game data and the session are
 * globals, so a lobby has to be set before the message that shows it is opened.
 */
#include "ingame/g_message_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/g_message_pool.h"
#include "core/sys_net_exchange.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "gui/z_main_input_window.h"
#include "ingame/g_message_element.h"
#include "ingame/g_switch_button.h"
#include "tests/support/gui-fixture.h"
#include "tests/support/ingame-world.h"
#include "tests/support/sdl-typing.h"

namespace {

constexpr const char* NAMES[6] = {"Adelind", "Bertram", "Cuno", "Dietlind", "Ebbo", "Frowin"};
// Top-left corner of the reader on the screen, y being 598. The elements' areas count from this
// corner, the chat line's window from the screen's.
constexpr s32 READER_X = 224, READER_Y = 768 - 170;
// The number expected where an element has no access key; Layout also writes it for a passive
// element, whatever key that one holds.
constexpr u32 NO_KEY = 126;

// The session's end of a client: what the game sends to its host is kept.
class SENT_TO_HOST : public Z_SERVICES {
public:
    // Copies of the packages in the order sent, header included. The bytes are copied because the
    // sender's buffer need not outlive the call.
    std::vector<std::vector<u8>> Packages;
    u32 GetOwnPlayerId(SYS_NET_DPLAY*) override { return 1; }
    u32 IsHost(SYS_NET_DPLAY*) override { return 0; }
    void DeleteSession(SYS_NET_DPLAY*) override {}
    u32 SendMessageToServer(SYS_NET_DPLAY*, const u8* data, u32 length, u32) override {
        Packages.emplace_back(data, data + length);
        return 1;
    }
    // This and the send to a slot end in the same list, so a test finds a package whichever way it
    // was sent. The slot number is dropped and cannot be checked later.
    u32 SendMessageToAll(SYS_NET_DPLAY* s, const u8* data, u32 length, u32 g) override {
        return SendMessageToServer(s, data, length, g);
    }
    u32 SendMessageToSlot(SYS_NET_DPLAY* s, u8, const u8* data, u32 length, u32 g) override {
        return SendMessageToServer(s, data, length, g);
    }
    u32 ReceiveMessage(SYS_NET_DPLAY*, Z_NET_EVENT&) override { return 0; }
    void Disconnect(SYS_NET_DPLAY*) override {}
    void Expel(SYS_NET_DPLAY*, u8, const char*) override {}
    void DropSlot(SYS_NET_DPLAY*, u8) override {}
    u32 IsConnected(SYS_NET_DPLAY*, u8) override { return 1; }
};

// The game's reader over a lobby of several players, this machine's player in one slot.
class MessageReader : public IngameWorld {
protected:
    SENT_TO_HOST Host;
    Z_SERVICES* SavedTransport = nullptr;
    SYS_NET_DPLAY* SavedSession = nullptr;
    // Only the address counts: it gives a session pointer that is not null. The recorder never
    // reads through it.
    int SessionToken = 0;

    // The base world comes first, as Lobby then writes its own players over the game data.
    void SetUp() override {
        IngameWorld::SetUp();
        SavedTransport = GLOBAL_NET_EXCHANGE.Transport;
        SavedSession = GLOBAL_NET_EXCHANGE.Session;
        GLOBAL_NET_EXCHANGE.Transport = &Host;
        GLOBAL_NET_EXCHANGE.Session = reinterpret_cast<SYS_NET_DPLAY*>(&SessionToken);
        Lobby(2, 0);
    }
    // The transport must be put back here: Host is a member and dies with the fixture, which would
    // leave the global pointing at a dead object.
    void TearDown() override {
        GLOBAL_NET_EXCHANGE.Transport = SavedTransport;
        GLOBAL_NET_EXCHANGE.Session = SavedSession;
        Z_MAIN_MULTIPLAYER_DATA = {};
        IngameWorld::TearDown();
    }

    // Fills slots 0 to players - 1 with named humans and makes local this machine's player. NAMES
    // has six entries, so players may be 6 at most. The slots are cleared first, so a smaller
    // lobby keeps no names of a larger one; alliances and the TakesPart of later players stay as
    // they were.
    static void Lobby(u8 players, u8 local) {
        Z_MAIN_MULTIPLAYER_DATA = {};
        for (u8 s = 0; s < players; s++) {
            Z_MAIN_MULTIPLAYER_DATA.Slot[s].SetHuman(1);
            Z_MAIN_MULTIPLAYER_DATA.Slot[s].SetName(NAMES[s]);
        }
        GLOBAL_GAME_DATA.PlayerAmount = players;
        for (u8 p = 0; p < players; p++) GLOBAL_GAME_DATA.Player[p].TakesPart = 1;
        GLOBAL_GAME_DATA.ThisPlayer = local;
    }
    // Takes a message number as Post returns it and gives back the desktop's reader, which is null
    // when none is open.
    static G_MESSAGE_WINDOW* Open(u16 message) {
        lpDESKTOP->EnableMessage(1, message);
        return lpDESKTOP->GetMessageWindow();
    }
    // The default 255 for x and y posts a message without a place on the map.
    static u16 Post(u8 kind, u8 x = 255, u8 y = 255) { return lpMESSAGEPOOL->AddMessage("A few words", kind, x, y); }
    // The middle of an element of the reader on the screen.
    static void MoveToElement(const GUI_ELEMENT* e) {
        const SYS_RECT a = e->GetScreenArea();
        MoveTo((a.left + a.right) / 2, (a.top + a.bottom) / 2);
    }
    // The frame between the move and the press lets the game take in the pointer's new position
    // first.
    void ClickOn(const GUI_ELEMENT* e) {
        MoveToElement(e);
        Frame();
        Click();
    }
    // A character key of the text entry's layout.
    void Type(const char* text) {
        // Takes small letters and blanks only: 'c' becomes ZEPKEY_A + 2, and another character
        // would land on an unrelated key.
        for (const char* c = text; *c; c++) Tap(*c == ' ' ? ZEPKEY_SPACE : ZEPKEY_A + (*c - 'a'));
    }
};

using Box = std::array<s32, 4>;  // x, y, width, height
Box BoxOf(const SYS_RECT& a) { return {a.left, a.top, a.Width(), a.Height()}; }

// One element as the tables below write it. The defaulted comparison covers each field, so a wrong
// key fails a row just as a wrong place does.
struct Placed {
    s32 x, y, w, h;
    u16 command;
    u32 key;
    bool enabled;
    bool operator==(const Placed&) const = default;
};

// The elements come in the reader's own order and are compared in it, so a reader that adds the
// same elements in another order fails too.
std::vector<Placed> Layout(G_MESSAGE_WINDOW* reader) {
    std::vector<Placed> out;
    for (GUI_ELEMENT* e : GuiFixture::WindowElements(reader)) {
        const SYS_RECT& a = e->Size();
        out.push_back({a.left, a.top, a.Width(), a.Height(), e->GetCommand(),
                       e->CheckState(GUI_STATE_PASSIVE) ? NO_KEY : e->GetAccessKey(), e->IsEnabled()});
    }
    return out;
}

// The lobby has two players with this machine's in slot 0, so the chat and the alliances show one
// switch each, for player 1. Command 44 is the way to the message's place, disabled for the goal
// that has none.
TEST_F(MessageReader, EachKindHasItsElements) {
    const Placed text{57, 46, 673, 80, 0, NO_KEY, true}, narrower{57, 46, 653, 80, 0, NO_KEY, true};
    const struct {
        const char* name;
        u8 kind, x;
        std::vector<Placed> elements;
    } kinds[] = {
        {"goal without a place", G_MESSAGE_GOAL, 255,
         {text, {690, 56, 100, 24, 44, NO_KEY, false}, {690, 86, 100, 24, 28, 25, true}, {690, 116, 100, 24, 43, 13, true}}},
        {"house", G_MESSAGE_HOUSE, 20,
         {text, {690, 56, 100, 24, 44, NO_KEY, true}, {690, 86, 100, 24, 28, 25, true}, {690, 116, 100, 24, 43, 13, true}}},
        {"received chat", G_MESSAGE_CHAT_RECEIVED, 255,
         {narrower, {690, 56, 100, 24, 46, NO_KEY, true}, {690, 86, 100, 24, 28, 25, true},
          {690, 116, 100, 24, 43, 13, true}}},
        {"chat", G_MESSAGE_CHAT_WRITE, 255,
         {text, {50, 128, 90, 16, 31, 0, true}, {690, 56, 100, 24, 29, NO_KEY, true}, {690, 86, 100, 24, 43, 13, true}}},
        {"alliances", G_MESSAGE_ALLIANCES, 255, {text, {50, 104, 230, 16, 38, 0, true}, {690, 86, 100, 24, 43, 13, true}}},
    };
    for (const auto& k : kinds) {
        // One number serves as both coordinates: the house lies at (20, 20), and 255 twice means
        // no place.
        G_MESSAGE_WINDOW* reader = Open(Post(k.kind, k.x, k.x));
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(Layout(reader), k.elements) << k.name;
        Z_MAIN_INPUT_WINDOW* chat = reader->GetChatLine();
        EXPECT_EQ(chat != nullptr, k.kind == G_MESSAGE_CHAT_WRITE) << k.name;
        // Without a chat line the pointer is null, so this also demands that no window holds the
        // keyboard for the other kinds.
        EXPECT_EQ(lpDESKTOP->GetKeyboardFocus(), (GUI_WINDOW*)chat) << k.name;
        EXPECT_EQ(reader->GetInputText() != nullptr, chat != nullptr) << k.name;
        if (chat) {
            // Over the paper, in screen coordinates, taking 198 characters at most.
            EXPECT_EQ(BoxOf(static_cast<GUI_WINDOW*>(chat)->Size()), (Box{READER_X + 50, READER_Y + 86, 420, 30}));
            // One more than the characters allowed, for the zero that ends the text.
            EXPECT_EQ(chat->GetSize(), 199);
            EXPECT_NE(chat->GetWinStyle(), nullptr);
            EXPECT_EQ(chat->GetWinStyle()->Picture, reader->GetWinStyle()->Picture);
        }
    }
}

TEST_F(MessageReader, SwitchesForTheOtherPlayersOfTheLobby) {
    const struct {
        u8 players, local;
        std::vector<u8> others;
    } lobbies[] = {{2, 0, {1}}, {2, 1, {0}}, {6, 0, {1, 2, 3, 4, 5}}, {6, 3, {0, 1, 2, 4, 5}}};
    // Both messages are posted once and opened again for each lobby, so the switches have to be
    // made from the lobby at the time of opening.
    const u16 chatMessage = Post(G_MESSAGE_CHAT_WRITE), alliances = Post(G_MESSAGE_ALLIANCES);
    for (const auto& l : lobbies) {
        Lobby(l.players, l.local);
        // Set for the first of the others alone, so exactly one label must say allied and the rest
        // hostile.
        GLOBAL_GAME_DATA.Player[l.local].Alliance[l.others.front()] = 1;
        const std::string at = std::to_string(l.players) + " players, local " + std::to_string(l.local);
        // Recipients side by side in the order of the slots, each named after its player.
        G_MESSAGE_WINDOW* reader = Open(chatMessage);
        s32 x = 50;
        for (u8 p = 0; p < 6; p++) {
            G_SWITCH_BUTTON* s = reader->GetRecipientSwitch(p);
            const bool other = std::find(l.others.begin(), l.others.end(), p) != l.others.end();
            ASSERT_EQ(s != nullptr, other) << at << " player " << (int)p;
            if (!s) continue;
            EXPECT_EQ(BoxOf(s->Size()), (Box{x, 128, 90, 16})) << at;
            EXPECT_STREQ(s->GetText(), NAMES[p]);
            EXPECT_EQ(s->GetValue(), 1u);
            // Moves on only past a player who has a switch, so the local player leaves no gap:
            // with local 3, player 4 follows player 2 at 50 + 3 * 90 = 320.
            x += 90;
        }
        // Alliances in two columns of three by the player's slot.
        reader = Open(alliances);
        for (u8 p = 0; p < 6; p++) {
            G_SWITCH_BUTTON* s = reader->GetAllySwitch(p);
            const bool other = std::find(l.others.begin(), l.others.end(), p) != l.others.end();
            ASSERT_EQ(s != nullptr, other) << at << " player " << (int)p;
            EXPECT_EQ(reader->GetRecipientSwitch(p), nullptr);
            if (!s) continue;
            // Here the local player's cell stays empty, as the place comes from the slot itself:
            // player 4 is at x 280, y 80 + 24 * 1 = 104.
            EXPECT_EQ(BoxOf(s->Size()), (Box{p < 3 ? 50 : 280, 80 + 24 * (p % 3), 230, 16})) << at;
            const bool allied = p == l.others.front();
            EXPECT_EQ(s->GetText(), "'" + std::string(NAMES[p]) + (allied ? "' allied" : "' hostile")) << at;
            EXPECT_EQ(s->GetValue(), allied ? 1u : 0u) << at;
        }
        // Taken back so that the next lobby does not start with this one's alliance.
        GLOBAL_GAME_DATA.Player[l.local].Alliance[l.others.front()] = 0;
    }
    // Alone at the table: nothing to choose, and a line reaches nobody.
    Lobby(1, 0);
    G_MESSAGE_WINDOW* reader = Open(chatMessage);
    for (u8 p = 0; p < 6; p++) EXPECT_EQ(reader->GetRecipientSwitch(p), nullptr);
    // The text and the two buttons, which is the chat's layout without a switch.
    EXPECT_EQ(Layout(reader).size(), 3u);
}

// A click must only queue the wish; value and label follow the game data, which changes when the
// command pool is worked through.
TEST_F(MessageReader, AnAllianceChangesOnlyOnceItsCommandHasRun) {
    G_MESSAGE_WINDOW* reader = Open(Post(G_MESSAGE_ALLIANCES));
    G_SWITCH_BUTTON* bertram = reader->GetAllySwitch(1);
    ASSERT_NE(bertram, nullptr);
    ClickOn(bertram);
    const std::vector<L_COMMAND_POOL_COMMANDO> queued = Queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].Player, 0);
    EXPECT_EQ(queued[0].Code, L_COMMAND_SET_ALLIANCE);
    // P1 is the other player, P2 the state asked for: 1 for allied.
    EXPECT_EQ((u32)queued[0].P1, 1u);
    EXPECT_EQ((u32)queued[0].P2, 1u);
    EXPECT_EQ(bertram->GetValue(), 0u);
    EXPECT_STREQ(bertram->GetText(), "'Bertram' hostile");
    // The tick runs it; the core tells the desktop, and the switch follows.
    lpCOMMANDPOOL->WorkOnAllCommands();
    EXPECT_EQ((u32)GLOBAL_GAME_DATA.Player[0].Alliance[1], 1u);
    EXPECT_EQ(bertram->GetValue(), 1u);
    EXPECT_STREQ(bertram->GetText(), "'Bertram' allied");
    // Clicked again, it asks for the enmity back.
    ClickOn(bertram);
    // One again and not two, since the first command left the pool when it ran. P2 is now the
    // opposite of the alliance in force.
    ASSERT_EQ(Queued().size(), 1u);
    EXPECT_EQ((u32)Queued()[0].P2, 0u);
    EXPECT_EQ(bertram->GetValue(), 1u);
}

// Follows a chat from the key that opens it to the bytes that leave, then makes sure the next one
// inherits neither text nor choice.
TEST_F(MessageReader, TypedLinesGoToTheChosenPlayers) {
    Lobby(6, 0);
    // As in a network game: alliances on button 0, the chat on button 1 with RETURN.
    Post(G_MESSAGE_ALLIANCES);
    Post(G_MESSAGE_CHAT_WRITE);
    lpDESKTOP->RefreshAllMessages();
    lpDESKTOP->GetMessageButton(1)->SetAccessKey(ZEPKEY_RETURN);
    // A known place for the view, so that an arrow key reaching the map instead of the line would
    // show below.
    lpMAPOVERVIEW->SetCursorPosition(5, 5);
    Tap(ZEPKEY_RETURN);
    G_MESSAGE_WINDOW* reader = lpDESKTOP->GetMessageWindow();
    ASSERT_NE(reader, nullptr);
    ASSERT_NE(reader->GetChatLine(), nullptr);
    EXPECT_EQ(lpDESKTOP->GetKeyboardFocus(), reader->GetChatLine());
    // Cuno is left out; clicked twice, Ebbo is chosen again.
    ClickOn(reader->GetRecipientSwitch(2));
    ClickOn(reader->GetRecipientSwitch(4));
    ClickOn(reader->GetRecipientSwitch(4));
    EXPECT_EQ(reader->GetRecipientSwitch(2)->GetValue(), 0u);
    EXPECT_EQ(reader->GetRecipientSwitch(4)->GetValue(), 1u);
    // SPACE and the arrows reach the line: the blank is typed, the view stays put.
    const s32 viewX = lpMAPOVERVIEW->CursorX;
    Type("ho ho");
    Tap(ZEPKEY_LEFT);
    Tap(ZEPKEY_LEFT);
    Type("x");
    // Two steps left from the end of "ho ho" put the caret before the second "ho", where the x
    // goes in.
    EXPECT_STREQ(reader->GetInputText(), "ho xho");
    EXPECT_EQ(lpMAPOVERVIEW->CursorX, viewX);
    EXPECT_EQ(lpMAPOVERVIEW->CursorY, 5);
    EXPECT_TRUE(Host.Packages.empty());
    // RETURN sends the line through the desktop and rolls the paper up.
    Display.Sounds.clear();
    Tap(ZEPKEY_RETURN);
    EXPECT_EQ(lpDESKTOP->GetMessageWindow(), nullptr);
    EXPECT_EQ(lpDESKTOP->GetKeyboardFocus(), nullptr);
    EXPECT_EQ(Display.Sounds, std::vector<u16>{31});
    ASSERT_EQ(Host.Packages.size(), 1u);
    const std::vector<u8>& sent = Host.Packages[0];
    // The six characters of "ho xho" come on top of the smallest chat package.
    ASSERT_EQ(sent.size(), SYS_NET_HEADER_SIZE + SYS_NET_CHAT_MIN + 6);
    u32 words[6];
    // Copied out, as the bytes behind the header need not be aligned for a u32.
    std::memcpy(words, sent.data() + SYS_NET_HEADER_SIZE, sizeof words);
    // One word per slot, 1 for a chosen player. Slot 2 is Cuno, left out; slot 0 is this machine's
    // own and is set as well.
    EXPECT_EQ(std::vector<u32>(words, words + 6), (std::vector<u32>{1, 1, 0, 1, 1, 1}));
    // The text begins behind the six words, 6 * 4 = 24 bytes in, and must end with a zero inside
    // the package.
    EXPECT_STREQ((const char*)sent.data() + SYS_NET_HEADER_SIZE + 24, "ho xho");
    // The next chat starts empty, every player chosen; ESCAPE closes it and sends nothing.
    Frame();
    Tap(ZEPKEY_RETURN);
    reader = lpDESKTOP->GetMessageWindow();
    ASSERT_NE(reader, nullptr);
    EXPECT_STREQ(reader->GetInputText(), "");
    EXPECT_EQ(reader->GetRecipientSwitch(2)->GetValue(), 1u);
    Type("no");
    // Empties the line but leaves the reader open, so ESCAPE below has freshly typed text to throw
    // away.
    reader->RemoveInputText();
    EXPECT_STREQ(reader->GetInputText(), "");
    Type("no");
    Tap(ZEPKEY_ESCAPE);
    EXPECT_EQ(lpDESKTOP->GetMessageWindow(), nullptr);
    // Still the one package of the first chat.
    EXPECT_EQ(Host.Packages.size(), 1u);
}

TEST_F(MessageReader, GoingThereIsOfferedOnlyForAMessageWithAPlace) {
    const struct {
        const char* name;
        u8 kind, x, y;
        bool enabled;
    } messages[] = {{"goal without a place", G_MESSAGE_GOAL, 255, 255, false},
                    {"house without a place", G_MESSAGE_HOUSE, 255, 255, false},
                    {"house at (20, 20)", G_MESSAGE_HOUSE, 20, 20, true}};
    for (const auto& m : messages) {
        SCOPED_TRACE(m.name);
        // The view starts at 0, so a CursorX other than 0 after the click means the button took it
        // to the house.
        lpMAPOVERVIEW->SetCursorPosition(0, 0);
        G_MESSAGE_WINDOW* reader = Open(Post(m.kind, m.x, m.y));
        // Element 0 is the text; the button follows it for goals and houses alike, whether enabled
        // or not.
        GUI_ELEMENT* goTo = GuiFixture::WindowElements(reader)[1];
        ASSERT_EQ(goTo->GetCommand(), GGUI_COMMAND_GO_TO);
        EXPECT_EQ(goTo->IsEnabled(), m.enabled);
        ClickOn(goTo);
        EXPECT_EQ(lpMAPOVERVIEW->CursorX != 0, m.enabled);
        lpDESKTOP->EnableMessage(0, G_MESSAGE_ELEMENT_NONE);
    }
}

// Each way of fast typing gets a newly opened chat, so no text is left from the case before.
TEST_F(MessageReader, AFastTypistsChatLineArrivesWhole) {
    const u16 chat = Post(G_MESSAGE_CHAT_WRITE);
    // The pointer on the landscape, which hears of it every frame.
    MoveTo(600, 300);
    for (const FastTyping& t : FastTypings()) {
        G_MESSAGE_WINDOW* reader = Open(chat);
        ASSERT_NE(reader->GetChatLine(), nullptr);
        {
            // Lives in a block of its own, so this keyboard is gone before the line is read and
            // the next case makes another.
            ScopedSdlKeyboard keyboard;
            keyboard.Type(t.Text, t.Way);
            keyboard.Frames([this] { Frame(); });
        }
        EXPECT_STREQ(reader->GetInputText(), t.Typed) << Describe(t);
    }
}

// The reader is one object used again for each message, while its chat line comes and goes with
// the message shown. A pointer to the chat line must therefore be fetched anew after each change.
TEST_F(MessageReader, AnotherMessageTakesTheChatLineAndTheKeyboard) {
    // As in a network game: the alliances on button 0, the chat on button 1.
    Post(G_MESSAGE_ALLIANCES);
    const u16 chatMessage = Post(G_MESSAGE_CHAT_WRITE), received = Post(G_MESSAGE_CHAT_RECEIVED);
    lpDESKTOP->RefreshAllMessages();
    G_MESSAGE_WINDOW* reader = Open(chatMessage);
    ASSERT_NE(reader->GetChatLine(), nullptr);
    EXPECT_EQ(lpDESKTOP->GetKeyboardFocus(), reader->GetChatLine());
    EXPECT_EQ(Open(received), reader);
    EXPECT_EQ(reader->GetChatLine(), nullptr);
    EXPECT_EQ(reader->GetInputText(), nullptr);
    EXPECT_EQ(lpDESKTOP->GetKeyboardFocus(), nullptr);
    // The answer opens the chat of button 1 in the same reader, from inside its own pass.
    ClickOn(GuiFixture::WindowElements(reader)[1]);
    EXPECT_EQ(lpDESKTOP->GetMessageWindow(), reader);
    // The answer button has to find the chat's own message, not make a new one.
    EXPECT_EQ(reader->GetMessage(), chatMessage);
    ASSERT_NE(reader->GetChatLine(), nullptr);
    EXPECT_EQ(lpDESKTOP->GetKeyboardFocus(), reader->GetChatLine());
    // Closed, nothing of it stays with the desktop; keys reach the game again.
    lpDESKTOP->EnableMessage(0, G_MESSAGE_NONE);
    EXPECT_EQ(lpDESKTOP->GetKeyboardFocus(), nullptr);
    // Draws once more, so a desktop still holding the closed chat line would use it here.
    Draw();
}

TEST_F(MessageReader, AHostileNameGivesABoundedLabel) {
    // A name that fills its field with no end, made of format signs.
    std::memset(Z_MAIN_MULTIPLAYER_DATA.Slot[1].Name, '%', sizeof Z_MAIN_MULTIPLAYER_DATA.Slot[1].Name);
    // A label that read on past the name into this field would come out longer than expected.
    Z_MAIN_MULTIPLAYER_DATA.Slot[1].Slot = '%';
    const std::string name(sizeof Z_MAIN_MULTIPLAYER_DATA.Slot[1].Name, '%');
    const u16 saved = GT_MESSAGE_PLAYER_HOSTILE;
    // The label then has to do without its last word, which leaves the quoted name and a blank.
    GT_MESSAGE_PLAYER_HOSTILE = 0xFFF0;  // a text the library does not hold
    G_MESSAGE_WINDOW* reader = Open(Post(G_MESSAGE_ALLIANCES));
    // Put back before the checks can leave the test. The label was already made while the reader
    // opened.
    GT_MESSAGE_PLAYER_HOSTILE = saved;
    ASSERT_NE(reader->GetAllySwitch(1), nullptr);
    // Each '%' must come out as itself, so the name is never taken for a format.
    EXPECT_EQ(reader->GetAllySwitch(1)->GetText(), "'" + name + "' ");
    reader = Open(Post(G_MESSAGE_CHAT_WRITE));
    EXPECT_EQ(reader->GetRecipientSwitch(1)->GetText(), name);
    Draw();
}

}  // namespace
