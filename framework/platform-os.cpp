#include "framework/platform-os.h"

#include <SDL.h>

#include <chrono>
#include <cstring>

bool OSEnvironment::OpenSystem() { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0; }

void OSEnvironment::CloseSystem() { SDL_Quit(); }

namespace {

// UTF-8 text to Latin-1: code points above 0xFF have no character in the game's fonts.
void TextToLatin1(const char* utf8, char* out, size_t size) {
    size_t n = 0;
    const u8* p = (const u8*)utf8;
    while (*p && n + 1 < size) {
        u32 cp;
        int extra;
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
        for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i, ++p) cp = (cp << 6) | (*p & 0x3F);
        if (cp >= 1 && cp <= 0xFF) out[n++] = (char)cp;
    }
    out[n] = 0;
}

}  // namespace

bool OSEnvironment::NextMessage(ZepOSMessage& message) {
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    message = ZepOSMessage{};
    switch (e.type) {
        case SDL_MOUSEMOTION: {
            // Only the latest position counts: a fast mouse must not starve the frames.
            SDL_Event next;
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
            message.kind = e.window.event == SDL_WINDOWEVENT_CLOSE ? ZepOSMessage::CLOSE : ZepOSMessage::OTHER;
            break;
        default:
            message.kind = ZepOSMessage::OTHER;
            break;
    }
    return true;
}


u32 OSEnvironment::Time() {
    using namespace std::chrono;
    return (u32)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void OSEnvironment::Pause(u32 ms) { SDL_Delay(ms); }
