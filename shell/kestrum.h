// Kestrum, a small generic game shell on the Zephra framework: a table of screen
// modes with the game's set-up and update functions, button and text gadgets
// drawn from tile strips, a cross-fade from the previous screen, the pointer, a
// framed background, a high-score table file, an on-screen keyboard and picture
// conversion. All of it lives in the one global object Kestrum.
#pragma once
#include "framework/zephra-types.h"
#include "shell/hi-score-record.h"
#include "shell/kestrum-gadget.h"

enum : u8 {
    KESTRUM_MODE_PLAYING = 0,
    KESTRUM_MODE_PAUSED = 1,
    KESTRUM_MODE_INGAME_MENU = 2,
    KESTRUM_MODE_CHOOSE_LEVEL = 3,
    KESTRUM_MODE_TITLE = 4,
    KESTRUM_MODE_GAME_INTRO = 6,
    KESTRUM_MODE_HISCORES = 7,
    KESTRUM_MODE_GAME_OVER = 8
};

// The picture slots the shell draws with (SetKestrumChunky).
enum : u32 {
    KESTRUM_CHUNKY_KEYS = 0,    // three key pieces: left end, middle, right end
    KESTRUM_CHUNKY_STORED = 1,  // the stored screen of the cross-fade
    KESTRUM_CHUNKY_POINTER = 2,
    KESTRUM_CHUNKY_BUTTONS = 3,    // three button pieces
    KESTRUM_CHUNKY_TEXT = 4,       // three text-box pieces
    KESTRUM_CHUNKY_BACKGROUND = 5  // the first of nine 32 x 32 frame tiles
};

// The click sounds of the on-screen keyboard (SetKestrumSound).
enum : u32 {
    KESTRUM_SOUND_SHIFT = 0,
    KESTRUM_SOUND_DELETE = 1,
    KESTRUM_SOUND_OK = 2,
    KESTRUM_SOUND_SPACE = 3,
    KESTRUM_SOUND_KEY = 4
};

class KestrumClass {
public:
    typedef bool (*SetupFunction)(u8 argument);
    typedef void (*UpdateFunction)();

    static constexpr u32 MaxGadgets = 32;
    static constexpr u32 ModeCount = 9;
    static constexpr u32 ChunkyCount = 6;
    static constexpr u32 SoundCount = 5;
    static constexpr u32 NameSize = 64;
    static constexpr u32 MaxScoreEntries = 100;
    static constexpr u32 KeyRows = 4;
    static constexpr u32 KeyColumns = 14;
    // '~' no key, '<' delete, '@' OK, '_' shift, ' ' space.
    static const char KeyBoardKeys[KeyRows][KeyColumns + 1];

    char UserName[NameSize];
    char GameName[NameSize];  // in capitals
    KestrumGadget Gadgets[MaxGadgets];
    u8 CurrentMode;
    u16 ScreenWidth;
    u16 ScreenHeight;
    u16 ScreenDepth;
    u16 Scale;  // the pixel unit of offsets and positions
    u32 ShowPointer;
    u32 FadeLevel;     // while above 0 the stored screen is blended over the frame
    u32 StoreRequest;  // the next Update stores the frame for a cross-fade
    u32 CapitalKeyLabels;
    u32 KeyboardShown;
    u32 ShiftPending;  // the next letter typed is a capital
    SetupFunction SetupFunctions[ModeCount];
    UpdateFunction UpdateFunctions[ModeCount];
    s32 ChunkyIds[ChunkyCount];  // -1 none
    s32 SoundIds[SoundCount];    // -1 none
    u32 ScoreEntries;
    // The table, then at [ScoreEntries] the working record of a new score.
    HiScoreRecord Scores[MaxScoreEntries + 1];
    s32 ClickedKey;  // row * KeyColumns + column of the last clicked key, -1 none
    u32 ClickDepth;

    // Only sets fields and function pointers: the global object is built before
    // the framework runs. Nothing is freed at destruction either: the framework
    // has freed its blocks by then.
    KestrumClass();

    // ---- Modes and frame ----
    void SetModeFunction(u8 mode, SetupFunction setup, UpdateFunction update);
    void SetupDefaultModeFunctions();
    s32 SetupPlaying(u8 argument);
    s32 SetupPaused(u8 argument);
    s32 SetupInGameMenu(u8 argument);
    s32 SetupChooseLevel(u8 argument);
    s32 SetupTitleScreen(u8 argument);
    s32 SetupGameIntro(u8 argument);
    s32 SetupHiScores(u8 argument);
    s32 SetupGameOver(u8 argument);
    void Update();
    void SetScreenMode(u16 width, u16 height, u16 depth, u16 scale);
    void CheckAccumulationBuffer();
    // A mode calls it before switching, so that the new mode fades in over the old screen.
    void Accumulate();
    void SetKestrumChunky(u32 k, u32 chunky);
    void SetKestrumSound(u32 k, u32 sound);
    void RenderDefaultBackground();
    // At most NameSize - 1 characters; the game name is kept in capitals.
    void SetUserName(const char* name);
    void SetGameName(const char* name);
    static bool DefaultSetupFunction(u8 argument);
    static void DefaultUpdateFunction();

    // ---- Gadgets (indexes from MaxGadgets on are ignored) ----
    s32 AddButtonGadget(u32 index, s16 x, s16 y, s16 width, const char* text, u8 mode);
    s32 AddTextGadget(u32 index, s16 x, s16 y, s16 width, const char* text, u8 mode);
    void SetGadgetText(u32 index, const char* text);
    void SetGadgetMode(u32 index, u8 mode);
    void ClearGadget(u32 index);
    void ClearAllGadgets();
    // Draws every gadget in use; the highest hovered gadget that is not ghosted, or -1.
    s32 UpdateGadgets();
    // 1 when drawn pressed.
    s32 DrawButton(u32 index);
    s32 DrawTextGadget(u32 index);

    // ---- High scores ----
    void SetScoreEntries(u16 n);
    void InitScores();
    s32 BeginNewScore();
    // Each text keeps at most 255 characters; a null text is empty.
    void SetNewScoreStrings(const char* s0, const char* s1, const char* s2, const char* s3, const char* s4);
    void SetNewScoreValues(s32 v0, s32 v1, s32 v2, s32 v3, s32 v4);
    void SetNewScoreData(const void* data, u32 size);
    void SetNewScoreID(s32 id);
    void EndNewScore();
    const char* GetScoreString(u16 entry, u16 k) const;
    s32 GetScoreValue(u16 entry, u16 k) const;
    void LoadFakeScores(s32 low, s32 high);
    s32 SaveScores(const char* path);
    // 1 when read; 0 leaves the table as it was.
    s32 LoadScores(const char* path);
    s32 AppendMD5Hash(const char* path);
    s32 CheckAppendedMD5Hash(const char* path);
    // One string stored scrambled, terminator included; returns the bytes written.
    static u32 EncodedString(u8* out, const char* text);
    // Reads one scrambled string of at most HiScoreRecord::StringSize bytes from
    // the available ones into text (of that size); the bytes consumed, or 0 when
    // no terminator comes within them.
    static u32 DecodeString(const u8* in, u32 available, char* text);

    // ---- On-screen keyboard and pictures ----
    void OnScreenKeyboard(int click, bool keepShift);
    // The label (at least 3 bytes) and the width in pixels of a key; 0 and an
    // empty label where there is no key.
    s32 MakeStringAndWidth(char* label, int column, int row);
    void PlayKestrumSound(u32 k);
    // Converts a picture into the framework's compressed picture format at 24
    // bits through the first free picture slot; 1 when written.
    s32 ConvertGraphic24Bit(const char* source, const char* target);

private:
    s32 SetupMode(u8 mode, u8 argument, bool onlyWhenSetUp);
    s32 DrawGadget(u32 index, u32 tiles, s32 shadow);
    u32 ScoreImage(u8* out, u32 random) const;
    bool ReadScoreImage(const u8* image, u32 size, bool insert);
};

extern KestrumClass Kestrum;
