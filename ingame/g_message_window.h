// The paper that unrolls over the bottom of the landscape when the player opens a
// message: its text, with buttons to look at the place it names, to throw it away and to
// roll the paper up again. The desktop makes it on the first message opened, fills it for
// each further one and removes it on closing; its buttons' commands go to the desktop.
#pragma once
#include "ingame/g_game_window.h"

class G_MESSAGE_WINDOW : public G_GAME_WINDOW {
public:
    void Construct(const SYS_RECT& area, u8 windowStyle);
    void Clear();
    // Everything for the message (an index of the message list): the text, go to (disabled
    // without a place), delete, close.
    void SetNewMessage(u16 message);
    void UpdatePlayerData() {}
    u16 GetMessage() const { return Message; }
    // The chat line's text; null without one.
    const char* GetInputText() const { return nullptr; }
    // Per player 0..5: the next chat line goes to that player.
    const u32* GetPlayerFlags() const { return Recipients; }

private:
    u16 Message = 0xFFFF;
    u32 Recipients[6] = {};
};
