// The paper that unrolls over the bottom of the landscape when the player opens a
// message: its text and, by the message's kind, buttons to look at the place it names, to
// throw it away and to roll the paper up again; in network games the chat line with a
// switch for each other player it may go to, the answer to a received line, or the
// alliance switches. The desktop makes it on the first message opened, fills it for each
// further one and removes it on closing; its buttons' commands go to the desktop, only the
// switches are handled here.
#pragma once
#include "ingame/g_game_window.h"

class G_SWITCH_BUTTON;
class GUI_ELEMENT;
class Z_MAIN_INPUT_WINDOW;

constexpr u32 G_MESSAGE_WINDOW_PLAYERS = 6;
// The window's remembered elements: the text view, the go-to button, the recipient and
// the alliance switches of players 0..5.
constexpr u32 G_MESSAGE_WINDOW_ELEMENTS = 19;
constexpr u32 G_MESSAGE_WINDOW_TEXT = 1;
constexpr u32 G_MESSAGE_WINDOW_GO_TO = 2;
constexpr u32 G_MESSAGE_WINDOW_FIRST_RECIPIENT = 5;
constexpr u32 G_MESSAGE_WINDOW_FIRST_ALLY = 12;

// The switches' commands: + the player.
enum : u16 {
    G_MESSAGE_WINDOW_RECIPIENT_COMMAND = 30,
    G_MESSAGE_WINDOW_ALLY_COMMAND = 37,
};

class G_MESSAGE_WINDOW : public G_GAME_WINDOW {
public:
    ~G_MESSAGE_WINDOW() override { Destruct(); }

    // Recipient switches 30..35 flip a recipient; alliance switches 37..42 ask for the
    // alliance to change, which the switch shows once the command has run; the rest goes
    // to the desktop.
    u32 AccessCommand(u16 command, u16 event, u32 parameter) override;
    void Destruct() override;

    // Every recipient chosen: a line goes to all until the player says otherwise.
    void Construct(const SYS_RECT& area, u8 windowStyle);
    void Clear();
    // Everything for the message (an index of the message list), built afresh: the
    // previous elements and chat line go, and with them the keyboard focus.
    void SetNewMessage(u16 message);
    // The switches show the recipients, or the alliances of the running game.
    void UpdatePlayerData();
    u16 GetMessage() const { return Message; }
    // The chat line's text; null without one.
    const char* GetInputText() const;
    // Empties the chat line.
    void RemoveInputText();
    // Per player 0..5: the next chat line goes to that player.
    const u32* GetPlayerFlags() const { return Recipients; }
    G_SWITCH_BUTTON* GetRecipientSwitch(u32 player) const;
    G_SWITCH_BUTTON* GetAllySwitch(u32 player) const;
    Z_MAIN_INPUT_WINDOW* GetChatLine() const { return ChatInput; }

private:
    u16 Message = 0xFFFF;
    GUI_ELEMENT* Remembered[G_MESSAGE_WINDOW_ELEMENTS] = {};  // owned by the window's lists
    Z_MAIN_INPUT_WINDOW* ChatInput = nullptr;                 // a child window
    u32 Recipients[G_MESSAGE_WINDOW_PLAYERS] = {};
};
