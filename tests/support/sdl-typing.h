// Typing on the real event path: the SDL platform on SDL's dummy video driver becomes the
// framework's, and a text is queued as SDL events at once, as a fast typist's keys arrive
// between two frames. Each way of typing orders the key-downs, text events and key-ups as
// keyboards and typing tools do; only a keyboard's repeats come at its own pace, each once
// what came before it has been taken. The table of texts and ways is shared by every place
// a player types into.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/platform-os.h"
#include "framework/zephra-os.h"
#include "gui/z_main_input_window.h"

class ScopedSdlKeyboard {
public:
    ScopedSdlKeyboard() : Saved(ZephraOS::OS) {
        Open = Sdl.OpenSystem();
        EXPECT_TRUE(Open) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ZephraOS::OS = &Sdl;
    }
    ~ScopedSdlKeyboard() {
        ZephraOS::OS = Saved;
        if (Open) Sdl.CloseSystem();
    }
    ScopedSdlKeyboard(const ScopedSdlKeyboard&) = delete;
    ScopedSdlKeyboard& operator=(const ScopedSdlKeyboard&) = delete;

    // How the key events of one text follow each other.
    enum Way {
        ONE_AFTER_ANOTHER,   // each key let go before the next goes down, Shift around its letter
        SHIFT_LET_GO_FIRST,  // Shift comes up before its letter does, as typing tools send it
        SHIFT_HELD,          // Shift held down over a run of capitals
        ROLLING,             // each key goes down before the one before it comes up
        REPEATED,            // each key held until the keyboard has repeated it twice
    };

    // Queues the text typed the given way on the entry's layout; a repeated key types three.
    void Type(const std::string& text, Way way) {
        const SDL_Scancode shift = Scancode(ZEPKEY_LSHIFT);
        bool shifted = false;
        SDL_Scancode rolling = SDL_SCANCODE_UNKNOWN;
        for (size_t i = 0; i < text.size(); i++) {
            const char typed[2] = {text[i], 0};
            bool capital = false;
            const SDL_Scancode key = KeyOf(text[i], capital);
            switch (way) {
                case ONE_AFTER_ANOTHER:
                case SHIFT_LET_GO_FIRST:
                    if (capital) Push(SDL_KEYDOWN, shift);
                    Push(SDL_KEYDOWN, key);
                    PushText(typed);
                    if (capital && way == SHIFT_LET_GO_FIRST) Push(SDL_KEYUP, shift);
                    Push(SDL_KEYUP, key);
                    if (capital && way == ONE_AFTER_ANOTHER) Push(SDL_KEYUP, shift);
                    break;
                case SHIFT_HELD:
                    if (capital && !shifted) Push(SDL_KEYDOWN, shift);
                    shifted = capital;
                    Push(SDL_KEYDOWN, key);
                    PushText(typed);
                    Push(SDL_KEYUP, key);
                    if (shifted && !(i + 1 < text.size() && text[i + 1] >= 'A' && text[i + 1] <= 'Z')) {
                        Push(SDL_KEYUP, shift);
                        shifted = false;
                    }
                    break;
                case ROLLING:
                    EXPECT_FALSE(capital) << "rolling keys are typed without Shift";
                    // A doubled letter is one key, let go before it goes down again.
                    if (rolling == key) Push(SDL_KEYUP, key);
                    Push(SDL_KEYDOWN, key);
                    PushText(typed);
                    if (rolling != SDL_SCANCODE_UNKNOWN && rolling != key) Push(SDL_KEYUP, rolling);
                    rolling = key;
                    break;
                case REPEATED:
                    if (capital) Push(SDL_KEYDOWN, shift);
                    for (int n = 0; n < 3; n++) {
                        if (n > 0) Later();
                        Push(SDL_KEYDOWN, key, n > 0);
                        PushText(typed);
                    }
                    Later();
                    Push(SDL_KEYUP, key);
                    if (capital) Push(SDL_KEYUP, shift);
                    break;
            }
        }
        if (rolling != SDL_SCANCODE_UNKNOWN) Push(SDL_KEYUP, rolling);
    }

    // Runs frames of the main loop (what the platform has, then the frame, then the input
    // frame closed) until everything typed has been taken, and two frames more.
    void Frames(const std::function<void()>& frame) {
        for (int quiet = 0, n = 0; quiet < 2 && n < 1000; n++) {
            bool pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 ||
                           ZephraOS::MessageHeld;
            if (!pending && Next < Bursts.size()) {
                for (SDL_Event& e : Bursts[Next]) SDL_PushEvent(&e);
                pending = !Bursts[Next++].empty();
            }
            quiet = pending ? 0 : quiet + 1;
            while (ZephraOS::OSUpdate()) {
            }
            frame();
            ZephraOS::NextInputFrame();
        }
        EXPECT_EQ(Next, Bursts.size());
    }

private:
    SDL_Scancode Scancode(u32 key) const { return (SDL_Scancode)Sdl.OSKeyTranslate()[key]; }

    // The key of the entry's layout that types c, and whether it needs Shift.
    SDL_Scancode KeyOf(char c, bool& capital) const {
        for (const Z_MAIN_INPUT_KEY& k : Z_MAIN_INPUT_WINDOW_KEYCODES) {
            if (k.Plain == (u8)c || k.Shift == (u8)c) {
                capital = k.Plain != (u8)c;
                return Scancode(k.Key);
            }
        }
        ADD_FAILURE() << "no key types '" << c << "'";
        return SDL_SCANCODE_UNKNOWN;
    }

    // What follows waits until everything before it has been taken.
    void Later() { Bursts.emplace_back(); }
    void Push(Uint32 type, SDL_Scancode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = key;
        Bursts.back().push_back(e);
    }
    void PushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        Bursts.back().push_back(e);
    }

    OSEnvironment Sdl;
    OSGeneric* Saved;
    bool Open = false;
    std::vector<std::vector<SDL_Event>> Bursts = std::vector<std::vector<SDL_Event>>(1);
    size_t Next = 0;
};

// Fast texts, the way each is typed, and what the entry holds afterwards.
struct FastTyping {
    const char* Text;
    ScopedSdlKeyboard::Way Way;
    const char* Typed;
};

inline const std::vector<FastTyping>& FastTypings() {
    using K = ScopedSdlKeyboard;
    static const std::vector<FastTyping> table = {
        {"Host", K::ONE_AFTER_ANOTHER, "Host"},
        {"building a school", K::ONE_AFTER_ANOTHER, "building a school"},
        {"a a a a", K::ONE_AFTER_ANOTHER, "a a a a"},
        {"Host GL HF", K::SHIFT_LET_GO_FIRST, "Host GL HF"},
        {"GL HF Wulf", K::SHIFT_HELD, "GL HF Wulf"},
        {"building a school", K::ROLLING, "building a school"},
        {"ab ba", K::ROLLING, "ab ba"},
        {"No", K::REPEATED, "NNNooo"},
    };
    return table;
}

inline std::string Describe(const FastTyping& t) {
    static const char* const ways[] = {"one after another", "Shift let go first", "Shift held", "rolling",
                                       "repeated"};
    return std::string("\"") + t.Text + "\" typed " + ways[t.Way];
}
