/*
 * Fills the message paper for one message at a time and handles its switches. SetNewMessage
 * removes the previous content, builds text and buttons by the kind of the message, and notes
 * elements in Remembered under fixed indices, where UpdatePlayerData later finds the switches. The
 * chosen recipients are kept by the window itself across messages, whereas alliances are read from
 * the running game and changed only by a command put into the command pool.
 */
#include "ingame/g_message_window.h"

#include <cstdio>
#include <cstring>

#include "core/g_message_pool.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_command_pool.h"
#include "core/ostvale-main.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "gui/gui_desktop.h"
#include "gui/gui_text_view.h"
#include "gui/z_main_input_window.h"
#include "ingame/g_misc.h"
#include "ingame/g_switch_button.h"
#include "ingame/g_text_remap_button.h"
#include "ingame/ggui_desktop.h"

namespace {

constexpr u8 STYLE = 5;
constexpr u8 SWITCH_STYLE = 6;
constexpr u8 CHAT_STYLE = 6;
constexpr u16 CHAT_SIZE = 199;
constexpr s32 RECIPIENT_WIDTH = 90;
constexpr u16 TEXT_DELETE = 273, TEXT_SEND = 275, TEXT_GO_TO = 277, TEXT_CLOSE = 279, TEXT_ANSWER = 281;
constexpr u32 KEY_DELETE = 25, KEY_ESCAPE = 13, NO_KEY = 126;
// The chat line's background is darkened, its cursor lightened.
constexpr u8 CHAT_BACKGROUND_EFFECT = 0, CHAT_CURSOR_EFFECT = 4;
// The size of the name field itself; copies are one byte longer to hold a closing zero.
constexpr u32 NAME_SIZE = sizeof(Z_MAIN_MULTIPLAYER_SLOT::Name);

// A lobby slot whose player is somebody else at the table.
bool OtherPlayer(u32 slot) {
    return Z_MAIN_MULTIPLAYER_DATA.Slot[slot].Human() && slot != GLOBAL_GAME_DATA.ThisPlayer;
}

// The slot's name, cut at its field whether or not it ends there.
void SlotName(u32 slot, char (&name)[NAME_SIZE + 1]) {
    std::memcpy(name, Z_MAIN_MULTIPLAYER_DATA.Slot[slot].Name, NAME_SIZE);
    name[NAME_SIZE] = 0;
}

// The local player's word for the other (the record is packed: read, never bound).
u32 AllianceWith(u32 player) { return GLOBAL_GAME_DATA.GetPlayer(GLOBAL_GAME_DATA.ThisPlayer).Alliance[player]; }

}  // namespace

void G_MESSAGE_WINDOW::Construct(const SYS_RECT& area, u8 windowStyle) {
    Clear();
    // Set here and not in Clear, because SetNewMessage calls Clear for each message and would
    // otherwise lose the player's choice.
    for (u32& r : Recipients) r = 1;
    G_GAME_WINDOW::Construct(area, windowStyle);
}

void G_MESSAGE_WINDOW::Clear() {
    // Only forgets the pointers and frees nothing, as the elements belong to the window's lists.
    // Whoever calls it on a filled window has to remove them there too.
    PictureRedraw = 0;
    Message = 0xFFFF;
    for (GUI_ELEMENT*& e : Remembered) e = nullptr;
    ChatInput = nullptr;
}

void G_MESSAGE_WINDOW::Destruct() {
    // The base class releases the contents before the pointers are dropped. The destructor calls
    // this again, so it has to bear a second run.
    GUI_WINDOW::Destruct();
    Clear();
}

G_SWITCH_BUTTON* G_MESSAGE_WINDOW::GetRecipientSwitch(u32 player) const {
    // The cast holds because entries 5 to 10 are filled only with what playerSwitch makes. The
    // result is also null for a player who has no switch.
    return player < G_MESSAGE_WINDOW_PLAYERS ? (G_SWITCH_BUTTON*)Remembered[G_MESSAGE_WINDOW_FIRST_RECIPIENT + player]
                                              : nullptr;
}

G_SWITCH_BUTTON* G_MESSAGE_WINDOW::GetAllySwitch(u32 player) const {
    return player < G_MESSAGE_WINDOW_PLAYERS ? (G_SWITCH_BUTTON*)Remembered[G_MESSAGE_WINDOW_FIRST_ALLY + player]
                                              : nullptr;
}

const char* G_MESSAGE_WINDOW::GetInputText() const { return ChatInput ? ChatInput->GetInputString() : nullptr; }

void G_MESSAGE_WINDOW::RemoveInputText() {
    if (ChatInput) ChatInput->SetInputString(nullptr);
}

void G_MESSAGE_WINDOW::SetNewMessage(u16 message) {
    const s32 margin = OstvalePrefs.HighRes ? 50 : 40, w = Area.Width();
    SYS_RECT textArea = SYS_RECT::Of(margin + 7, 46, w - 127, 80);
    // The order matters: the old contents go before Clear drops the pointers to them, and Message
    // is set after Clear, which resets it to 0xFFFF.
    RemoveAllElements();
    RemoveAllWindows();
    Clear();
    Message = message;
    // An index outside the pool, or no pool, leaves record null. The message is then laid out as a
    // goal, with its go-to button disabled further down.
    const G_MESSAGE* record = lpMESSAGEPOOL && message < lpMESSAGEPOOL->Capacity ? lpMESSAGEPOOL->GetPtr(message) : nullptr;
    const u8 kind = record ? record->Kind : (u8)G_MESSAGE_GOAL;
    if (kind == G_MESSAGE_CHAT_RECEIVED) textArea.right -= 20;
    if (const char* text = lpMESSAGEPOOL ? lpMESSAGEPOOL->GetText(message) : nullptr) {
        auto* view = new GUI_TEXT_VIEW();
        view->Construct(textArea, text, STYLE, GUI_TEXT_TOP_LEFT);
        if (AddElement(view))
            Remembered[G_MESSAGE_WINDOW_TEXT] = view;
        else
            delete view;
    }
    // Hands the element to the window, or frees it and returns null if the window refuses. The
    // switches' results can be stored unchecked, since null in Remembered means no element.
    auto add = [this](GUI_ELEMENT* element) {
        if (AddElement(element)) return element;
        delete element;
        return (GUI_ELEMENT*)nullptr;
    };
    auto button = [&](s32 y, u16 command, u16 text, u32 key) {
        auto* b = new G_TEXT_REMAP_BUTTON();
        // The help text is the number after the label: delete has label 273 and help 274. The
        // label constants therefore go up in twos.
        b->Construct(SYS_RECT::Of(w - 110, y, 100, 24), command, text, STYLE, (u16)(text + 1), key);
        return add(b);
    };
    auto playerSwitch = [&](const SYS_RECT& area, u16 command) {
        auto* s = new G_SWITCH_BUTTON();
        // Made with an empty label; the name and value come from UpdatePlayerData once the
        // switches are in Remembered.
        s->Construct(area, command, "", SWITCH_STYLE, 0);
        return add(s);
    };
    // The close button takes the third row, below buttons at 56 and 86. The kinds that leave row
    // 86 free move it up there.
    s32 closeY = 116;
    switch (kind) {
        case G_MESSAGE_CHAT_WRITE: {
            auto* chat = new Z_MAIN_INPUT_WINDOW();
            // The chat line is a window and is placed in screen coordinates, so Area.left and
            // Area.top are added; the elements below are placed relative to this window.
            chat->Construct(SYS_RECT::Of(Area.left + margin, Area.top + 86, 420, 30), CHAT_STYLE, CHAT_SIZE,
                            GGUI_COMMAND_RETURN, G_MISC_GetGuiRemapTable(CHAT_BACKGROUND_EFFECT),
                            G_MISC_GetGuiRemapTable(CHAT_CURSOR_EFFECT));
            if (AddWindow(chat)) {
                // Stays null if the window refuses the chat line, and GetInputText then returns
                // null.
                ChatInput = chat;
                // Typing goes to it; the desktop forgets the focus when the line goes.
                if (GUI_DESKTOP* desktop = GetDesktop()) desktop->SetKeyboardFocus(chat);
            } else {
                delete chat;
            }
            // One switch for each other player at the table, side by side.
            s32 x = margin;
            for (u32 i = 0; i < G_MESSAGE_WINDOW_PLAYERS; i++) {
                if (!OtherPlayer(i)) continue;
                // Index and command follow the player number, but x moves on only for players
                // shown, so the row has no gaps. With others 0, 2 and 5 and a margin of 50 the
                // switches stand at 50, 140 and 230, and player 2 has command 32.
                Remembered[G_MESSAGE_WINDOW_FIRST_RECIPIENT + i] =
                    playerSwitch(SYS_RECT::Of(x, 128, RECIPIENT_WIDTH, 16), (u16)(G_MESSAGE_WINDOW_RECIPIENT_COMMAND + i));
                x += RECIPIENT_WIDTH;
            }
            button(56, GGUI_COMMAND_SEND, TEXT_SEND, NO_KEY);
            UpdatePlayerData();
            closeY = 86;
            break;
        }
        case G_MESSAGE_ALLIANCES:
            for (u32 i = 0; i < G_MESSAGE_WINDOW_PLAYERS; i++) {
                if (!OtherPlayer(i)) continue;
                // Three switches to a column, placed by player number, so a player left out leaves
                // a gap. Player 4 goes to column 1, row 1: margin + 230 across and 80 + 24 = 104
                // down.
                Remembered[G_MESSAGE_WINDOW_FIRST_ALLY + i] = playerSwitch(
                    SYS_RECT::Of(margin + (s32)(i / 3) * 230, 80 + (s32)(i % 3) * 24, 230, 16),
                    (u16)(G_MESSAGE_WINDOW_ALLY_COMMAND + i));
            }
            UpdatePlayerData();
            closeY = 86;
            break;
        case G_MESSAGE_CHAT_RECEIVED:
            button(56, GGUI_COMMAND_ANSWER, TEXT_ANSWER, NO_KEY);
            button(86, GGUI_COMMAND_DELETE_MESSAGE, TEXT_DELETE, KEY_DELETE);
            break;
        default:
            if (GUI_ELEMENT* goTo = button(56, GGUI_COMMAND_GO_TO, TEXT_GO_TO, NO_KEY)) {
                Remembered[G_MESSAGE_WINDOW_GO_TO] = goTo;
                // An x of 255 is taken as no place to go to; the button stays visible but
                // disabled.
                if (!record || record->x == 255) goTo->Enable(0);
            }
            button(86, GGUI_COMMAND_DELETE_MESSAGE, TEXT_DELETE, KEY_DELETE);
            break;
    }
    button(closeY, GGUI_COMMAND_CLOSE, TEXT_CLOSE, KEY_ESCAPE);
    TotalRedraw();
}

void G_MESSAGE_WINDOW::UpdatePlayerData() {
    // After Clear there is no message and there are no switches to fill.
    if (Message == 0xFFFF) return;
    for (u32 i = 0; i < G_MESSAGE_WINDOW_PLAYERS; i++) {
        if (G_SWITCH_BUTTON* recipient = GetRecipientSwitch(i)) {
            char name[NAME_SIZE + 1];
            SlotName(i, name);
            recipient->SetText(name);
            recipient->SetValue(Recipients[i]);
        }
        if (G_SWITCH_BUTTON* ally = GetAllySwitch(i)) {
            char name[NAME_SIZE + 1];
            SlotName(i, name);
            // Read once, so the label and the switch value agree.
            const u32 allied = AllianceWith(i);
            // snprintf cuts a longer label to 127 characters and a zero. G_MISC_Printable keeps a
            // text that is not found from reaching %s as null.
            char label[128];
            std::snprintf(label, sizeof label, "'%s' %s", name,
                          G_MISC_Printable(G_MISC_GetString(allied ? GT_MESSAGE_PLAYER_ALLIED : GT_MESSAGE_PLAYER_HOSTILE)));
            ally->SetText(label);
            ally->SetValue(allied);
        }
    }
}

u32 G_MESSAGE_WINDOW::AccessCommand(u16 command, u16 event, u32 parameter) {
    if (command >= G_MESSAGE_WINDOW_RECIPIENT_COMMAND &&
        command < G_MESSAGE_WINDOW_RECIPIENT_COMMAND + G_MESSAGE_WINDOW_PLAYERS) {
        u32& chosen = Recipients[command - G_MESSAGE_WINDOW_RECIPIENT_COMMAND];
        // The choice is local to this window, so it flips at once and needs no command. Command 33
        // is player 3; the event is not looked at.
        chosen = chosen ? 0 : 1;
        UpdatePlayerData();
        return 1;
    }
    if (command >= G_MESSAGE_WINDOW_ALLY_COMMAND && command < G_MESSAGE_WINDOW_ALLY_COMMAND + G_MESSAGE_WINDOW_PLAYERS) {
        // Command 40 is player 3. The request is for the opposite of the present alliance, and it
        // counts as handled even without a command pool.
        const u32 player = command - G_MESSAGE_WINDOW_ALLY_COMMAND;
        // Every machine changes the alliance at the same tick; the switch follows then.
        if (lpCOMMANDPOOL)
            lpCOMMANDPOOL->AddNewCommand(GLOBAL_GAME_DATA.ThisPlayer, L_COMMAND_SET_ALLIANCE, player,
                                         AllianceWith(player) ? 0 : 1, 0, 0);
        return 1;
    }
    return G_GAME_WINDOW::AccessCommand(command, event, parameter);
}
