/*
 * Feeds the framework from SDL2: events become ZepOSMessage values, and time and waiting come from
 * the host. OpenSystem must succeed before messages are taken. NextMessage reports keys as SDL
 * scancodes, and OSKeyTranslate supplies the table that relates those scancodes to framework key
 * indexes, so the two must stay in the same code space. Typed characters travel separately from
 * keys, as Latin-1 text.
 */
#include "framework/platform-os.h"

#include <SDL.h>

#include <chrono>
#include <cstring>

#include "framework/zephra-os.h"

// Audio is not started here; the sound platform opens and closes that subsystem itself.
bool OSEnvironment::OpenSystem() { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0; }

void OSEnvironment::CloseSystem() { SDL_Quit(); }

namespace {

// SDL scancodes are positional, like the raw key codes the key indexes were made
// for. The generic modifiers (SHIFT, CONTROL, ALT) and the mouse buttons have no
// key: modifiers arrive as their left and right keys, buttons as button messages.
#define NK OSGeneric::NoKeyCode
// The position in this list is the key index, so entries must not be added or removed in the
// middle. Entry 37 is the A key, for example. A list cut short would end in zeros, not in
// NoKeyCode.
const u32 SdlKeys[ZEPKEY_COUNT] = {
    NK, NK, SDL_SCANCODE_CANCEL, NK, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB, SDL_SCANCODE_CLEAR,
    SDL_SCANCODE_RETURN, NK, NK, NK, SDL_SCANCODE_PAUSE, SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_ESCAPE,
    SDL_SCANCODE_SPACE, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_END, SDL_SCANCODE_HOME,
    SDL_SCANCODE_LEFT, SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_SELECT,
    SDL_SCANCODE_INSERT, SDL_SCANCODE_DELETE, SDL_SCANCODE_HELP,
    // 27..36: digits 0..9
    SDL_SCANCODE_0, SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4, SDL_SCANCODE_5,
    SDL_SCANCODE_6, SDL_SCANCODE_7, SDL_SCANCODE_8, SDL_SCANCODE_9,
    // 37..62: letters A..Z
    SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D, SDL_SCANCODE_E, SDL_SCANCODE_F,
    SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_I, SDL_SCANCODE_J, SDL_SCANCODE_K, SDL_SCANCODE_L,
    SDL_SCANCODE_M, SDL_SCANCODE_N, SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_Q, SDL_SCANCODE_R,
    SDL_SCANCODE_S, SDL_SCANCODE_T, SDL_SCANCODE_U, SDL_SCANCODE_V, SDL_SCANCODE_W, SDL_SCANCODE_X,
    SDL_SCANCODE_Y, SDL_SCANCODE_Z,
    // 63..65
    SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI, SDL_SCANCODE_APPLICATION,
    // 66..75: keypad 0..9
    SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_2, SDL_SCANCODE_KP_3, SDL_SCANCODE_KP_4,
    SDL_SCANCODE_KP_5, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_9,
    // 76..81
    SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_MINUS,
    SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_KP_DIVIDE,
    // 82..105: F1..F24
    SDL_SCANCODE_F1, SDL_SCANCODE_F2, SDL_SCANCODE_F3, SDL_SCANCODE_F4, SDL_SCANCODE_F5, SDL_SCANCODE_F6,
    SDL_SCANCODE_F7, SDL_SCANCODE_F8, SDL_SCANCODE_F9, SDL_SCANCODE_F10, SDL_SCANCODE_F11, SDL_SCANCODE_F12,
    SDL_SCANCODE_F13, SDL_SCANCODE_F14, SDL_SCANCODE_F15, SDL_SCANCODE_F16, SDL_SCANCODE_F17,
    SDL_SCANCODE_F18, SDL_SCANCODE_F19, SDL_SCANCODE_F20, SDL_SCANCODE_F21, SDL_SCANCODE_F22,
    SDL_SCANCODE_F23, SDL_SCANCODE_F24,
    // 106..113
    SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT,
    SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT,
    // 114..125
    SDL_SCANCODE_MINUS, SDL_SCANCODE_EQUALS, SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_RIGHTBRACKET,
    SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_GRAVE, SDL_SCANCODE_COMMA,
    SDL_SCANCODE_PERIOD, SDL_SCANCODE_SLASH, SDL_SCANCODE_NONUSHASH, SDL_SCANCODE_BACKSLASH};
#undef NK

// UTF-8 text to Latin-1: code points above 0xFF have no character in the game's fonts.
void TextToLatin1(const char* utf8, char* out, size_t size) {
    size_t n = 0;
    const u8* p = (const u8*)utf8;
    // One byte is kept back for the terminator, so size must be at least 1; longer text is cut at
    // a whole character.
    while (*p && n + 1 < size) {
        u32 cp;
        int extra;
        // The lead byte tells how many continuation bytes follow and gives the top bits. For C3 A9
        // the lead leaves 3, and 3 << 6 | 0x29 is 0xE9, one Latin-1 byte. E2 82 AC makes 0x20AC,
        // which is dropped.
        if (*p < 0x80) {
            cp = *p;
            extra = 0;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else {
            cp = *p & 0x07;
            extra = 3;
        }
        ++p;
        // Stops at the first byte that is not a continuation, the terminator included, so a
        // truncated sequence cannot run past the end of the string.
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
        // A decoded zero is left out because it would end the output early.
        if (cp >= 1 && cp <= 0xFF) out[n++] = (char)cp;
    }
    out[n] = 0;
}

}  // namespace

bool OSEnvironment::NextMessage(ZepOSMessage& message) {
    SDL_Event e;
    // False means only that the queue is empty. Events without a use here still return true as
    // OTHER, so a caller that loops until false does not stop at one of them.
    if (!SDL_PollEvent(&e)) return false;
    message = ZepOSMessage{};
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            // Only the latest position counts: a fast mouse must not starve the frames.
            SDL_Event next;
            // Looks at the very next event and takes it only if it is another motion, so moves
            // never overtake a click. With moves to 10, 20 and 30, a click and a move to 40, this
            // call reports 30 and the click comes next.
            while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                   next.type == SDL_MOUSEMOTION)
                SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION);
            message.kind = ZepOSMessage::MOUSE_MOVE;
            message.x = (s16)e.motion.x;
            message.y = (s16)e.motion.y;
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            u8 button = e.button.button == SDL_BUTTON_LEFT    ? 0
                        : e.button.button == SDL_BUTTON_RIGHT ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : 255;
            // Buttons other than these three are reported as OTHER, so 255 never reaches the
            // caller as a button.
            if (button == 255) {
                message.kind = ZepOSMessage::OTHER;
                break;
            }
            message.kind = e.type == SDL_MOUSEBUTTONDOWN ? ZepOSMessage::MOUSE_DOWN : ZepOSMessage::MOUSE_UP;
            message.button = button;
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            message.kind = e.type == SDL_KEYDOWN ? ZepOSMessage::KEY_DOWN : ZepOSMessage::KEY_UP;
            // The scancode names the key's place, not its letter, whatever the keyboard layout.
            // SDL's repeats of a held key arrive as further KEY_DOWN messages.
            message.code = (u32)e.key.keysym.scancode;
            break;
        case SDL_TEXTINPUT:
            message.kind = ZepOSMessage::TEXT;
            TextToLatin1(e.text.text, message.text, sizeof message.text);
            break;
        case SDL_QUIT:
            message.kind = ZepOSMessage::CLOSE;
            break;
        case SDL_WINDOWEVENT:
            // SDL can queue both this event and SDL_QUIT when the last window closes, so a caller
            // may see CLOSE twice.
            message.kind = e.window.event == SDL_WINDOWEVENT_CLOSE ? ZepOSMessage::CLOSE : ZepOSMessage::OTHER;
            break;
        default:
            message.kind = ZepOSMessage::OTHER;
            break;
    }
    return true;
}

const u32* OSEnvironment::OSKeyTranslate() const { return SdlKeys; }

u32 OSEnvironment::Time() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set. Its start is arbitrary and the
    // value wraps after about 49.7 days, so compare times by unsigned subtraction.
    return (u32)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void OSEnvironment::Pause(u32 ms) { SDL_Delay(ms); }
