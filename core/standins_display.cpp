/*
 * Takes the place of screen, mouse, sound and map display by recording calls in DisplayState,
 * drawing nothing. Some parts do real work: the palette entries and player remap tables are
 * computed from GLOBAL_GAME_DATA, the map cursor is held inside lpMAP, and DisplayMap keeps the
 * redraw count. Speech goes furthest, since it is loaded, decoded and played through ZephraAudio.
 * The service object has no data of its own, so ResetDisplay restores everything kept here.
 */
#include "core/standins_display.h"

#include <cstring>

#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_map.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"

namespace STANDIN {

DISPLAY_STATE DisplayState;

namespace {

// The eight shades of palette entries 24..31 for each player, before a mission sets its own.
constexpr u8 DEFAULT_SHADE_START[8] = {24, 32, 104, 16, 96, 209, 0, 0};
constexpr u8 FIRST_PLAYER_ENTRY = 24;
// Player p's map colour is palette entry 229 + p.
constexpr u8 FIRST_MAP_COLOUR = 229;

class DISPLAY_SERVICES : public X_SERVICES {
public:
    // There is no view to hand out, and the methods here that take one ignore it.
    GFX_VIEW* ScreenView() override { return nullptr; }
    void BarRemap(GFX_VIEW*, const SYS_RECT& area, const u8* table) override {
        DisplayState.Remaps++;
        DisplayState.LastRemapArea = area;
        DisplayState.LastRemapTable = table;
    }

    void CreateMouse(const SYS_RECT& area) override {
        DisplayState.MiceMade++;
        DisplayState.MouseArea = area;
    }
    void SetMouseBob(GFX_BOB* shape) override {
        // Null keeps the shape set last.
        if (shape) DisplayState.MouseShape = shape;
    }
    void UpdateMouse() override { DisplayState.MouseUpdates++; }
    void RestoreMouse(GFX_VIEW*) override { DisplayState.MouseRestores++; }
    void SaveMouse(GFX_VIEW*) override { DisplayState.MouseSaves++; }
    void DisplayMouse(GFX_VIEW*) override { DisplayState.MouseDisplays++; }

    void CreateSoundPool(const char* bank, u32 hearingDistance) override {
        DisplayState.SoundPool = 1;
        DisplayState.SoundPoolsMade++;
        DisplayState.SoundBank = bank;
        DisplayState.HearingDistance = hearingDistance;
    }
    void DeleteSoundPool() override { DisplayState.SoundPool = 0; }
    void UpdateSoundPool() override { DisplayState.SoundUpdates++; }

    void CreateDisplay(u8 brightness) override {
        DisplayState.Display = 1;
        // Clearing must come first, because ChangeGamma then writes the marker entries and the map
        // colours into this palette.
        std::memset(DisplayState.Palette, 0, sizeof DisplayState.Palette);
        ChangeGamma(brightness);
        UpdatePlayerRemap();
    }
    void DeleteDisplay() override { DisplayState.Display = 0; }
    // Null before CreateDisplay and after DeleteDisplay; otherwise a pointer into DisplayState,
    // whose contents change with later calls.
    const u8* Palette() override { return DisplayState.Display ? DisplayState.Palette : nullptr; }
    const u8* PauseRemap() override { return DisplayState.Display ? DisplayState.PauseRemap : nullptr; }
    // Without the palette files the colours stay; the two marker entries are set.
    void ChangeGamma(u8 level) override {
        // The level is only recorded and does not alter any colour.
        DisplayState.Brightness = level;
        for (u32 entry : {0u, 255u}) SetEntry(entry, 255, 255, 0);
        // Comes after the marker entries, since a player whose map colour is 0 copies entry 0.
        UpdatePlayerMapColors();
    }
    void UpdatePlayerRemap() override {
        for (u32 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
            u8* table = DisplayState.PlayerRemap[p];
            // Starting from the identity leaves every colour but entries 24..31 unchanged.
            for (u32 i = 0; i < 256; i++) table[i] = (u8)i;
            const u8* shades = GLOBAL_GAME_DATA.PlayerShades[p];
            // A first shade of 255 means the mission set none, and the default applies: for player
            // 1, entries 24..31 become 32..39. A default start of 0, as for players 6 and 7, sends
            // all eight to colour 0 instead of counting up from it.
            for (u32 j = 0; j < 8; j++)
                table[FIRST_PLAYER_ENTRY + j] =
                    shades[0] < 255 ? shades[j] : DEFAULT_SHADE_START[p] ? (u8)(DEFAULT_SHADE_START[p] + j) : 0;
        }
    }
    void UpdatePlayerMapColors() override {
        for (u32 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
            const u8 colour = GLOBAL_GAME_DATA.PlayerMapColor[p];
            // 255 stands for no colour chosen, and the player's entry keeps what it had.
            if (colour == 255) continue;
            // Entries are three bytes each: colour 10 is read from byte 30, and for player 2 it is
            // copied to entry 231.
            const u8* rgb = DisplayState.Palette + colour * 3;
            SetEntry(FIRST_MAP_COLOUR + p, rgb[0], rgb[1], rgb[2]);
        }
    }
    u32 UpdateAllColorCycles() override { return DisplayState.ColorCycles; }

    void CreateMapOverview(const SYS_RECT& screen) override {
        DisplayState.MapOverview = 1;
        DisplayState.MapOverviewScreen = screen;
        DisplayState.Cursor = X_VIEW_CURSOR{0, 0, 10, 10};
        CheckBorder();
    }
    void DeleteMapOverview() override { DisplayState.MapOverview = 0; }
    void SetNewMap() override {
        DisplayState.NewMaps++;
        // The new map may be smaller than the last, so the old position is checked again.
        CheckBorder();
    }
    void SetCursorSize(u16 width, u16 height) override {
        DisplayState.Cursor.Width = width;
        DisplayState.Cursor.Height = height;
        // A larger cursor can reach over the edge from a position that was valid before.
        CheckBorder();
    }
    void SetCursorPosition(s32 x, s32 y) override {
        DisplayState.Cursor.X = x;
        DisplayState.Cursor.Y = y;
        CheckBorder();
    }
    X_VIEW_CURSOR GetCursor() override { return DisplayState.Cursor; }
    void UpdateMapOverview(GFX_VIEW*) override { DisplayState.MinimapRows++; }
    void DrawAllLines() override { DisplayState.AllLinesDrawn++; }

    void CreateMapDisplay(const SYS_RECT& area) override {
        DisplayState.MapDisplay = 1;
        DisplayState.MapDisplayArea = area;
        DisplayState.RedrawAll = 1;
    }
    void DeleteMapDisplay() override { DisplayState.MapDisplay = 0; }
    void SetMapDisplayRedraw() override { DisplayState.RedrawAll = 1; }
    // The landscape's counting: a first use shows the picture once, then each raise of
    // the counter once more.
    u32 DisplayMap(GFX_VIEW*, u8, u8, u8& redraw) override {
        // The request works once and sets the caller's counter to 1 whatever it held, so a pending
        // 3 shrinks to one draw. Without a request, a counter of 2 gives two calls that return 1,
        // then 0 until it is raised again.
        if (DisplayState.RedrawAll) {
            DisplayState.RedrawAll = 0;
            redraw = 1;
        }
        if (redraw == 0) return 0;
        redraw--;
        DisplayState.LandscapeDraws++;
        return 1;
    }

    void CreateBobDisplay(const SYS_RECT&) override { DisplayState.BobDisplay = 1; }
    void DeleteBobDisplay() override { DisplayState.BobDisplay = 0; }
    void DrawBobDisplay(GFX_VIEW*, u32, u32) override { DisplayState.BobDraws++; }

    void CreateFont(X_FONT font, const char* path) override {
        DisplayState.Font[font] = path;
        DisplayState.FontsMade++;
    }
    // An empty path marks the font as gone; FontsMade keeps counting creations only.
    void DeleteFont(X_FONT font) override { DisplayState.Font[font].clear(); }
    u16 GetTextWidth(X_FONT, const char*) override { return 0; }
    void Print(X_FONT, GFX_VIEW*, s32, s32, const char* text) override {
        if (text) DisplayState.Printed.push_back(text);
    }

private:
    static void SetEntry(u32 entry, u8 r, u8 g, u8 b) {
        u8* rgb = DisplayState.Palette + entry * 3;
        rgb[0] = r;
        rgb[1] = g;
        rgb[2] = b;
    }
    // The position stays inside the map: x in 0 .. map width - cursor width - 1.
    static void CheckBorder() {
        X_VIEW_CURSOR& c = DisplayState.Cursor;
        if (c.X < 0) c.X = 0;
        if (c.Y < 0) c.Y = 0;
        // Without a map only the lower limit of 0 can be applied.
        if (!lpMAP) return;
        const s16 w = (s16)lpMAP->Width, h = (s16)lpMAP->Height;
        // With a map 64 wide and a cursor 10 wide, x = 60 reaches 70, beyond 63, and is set back
        // to 53.
        if ((s16)(c.X + c.Width) > (s16)(w - 1)) c.X = w - c.Width - 1;
        if ((s16)(c.Y + c.Height) > (s16)(h - 1)) c.Y = h - c.Height - 1;
    }
};

DISPLAY_SERVICES Services;

}  // namespace

void ResetDisplay() { DisplayState = DISPLAY_STATE(); }

GFX_BOB* BOB_RESOURCE_GetHouseBob(u16 sprite) {
    // Sprite numbers at or above the count give null instead of reading past the table.
    return sprite < DisplayState.HouseSpriteCount ? DisplayState.HouseSprites[sprite] : nullptr;
}

void X_SOUND_POOL_PlayObject(u16) { DisplayState.SoundsPlayed++; }

void X_SOUND_POOL_Play2DObjectFromDisk(u8, u8, u8, u8) { DisplayState.DeathSounds++; }

void GLOBAL_GAME_DATA_PlayPositionSample(u16, u8, u8) { DisplayState.SoundsPlayed++; }

X_SERVICES* DisplayServices() { return &Services; }

u32 X_SOUND_POOL_Play2DFileFromDisk(const char* name) {
    // Count and name are recorded before any early return, so they hold even when nothing is
    // played.
    DisplayState.SpeechPlayed++;
    ZephraString::StringCopyZ(DisplayState.LastSpeech, sizeof DisplayState.LastSpeech, name ? name : "");
    // A SpeechAnswer of 0 or more is returned as the result and skips playback; a negative one
    // lets the sound really play.
    if (DisplayState.SpeechAnswer >= 0) return (u32)DisplayState.SpeechAnswer;
    if (!ZephraAudio::SoundActiveStatus) return 0;
    // LastSpeech already has room for its NUL, so four more characters are enough for ".wav".
    char entry[sizeof DisplayState.LastSpeech + 4];
    ZephraString::StringPrint(entry, sizeof entry, "%s.wav", DisplayState.LastSpeech);
    // The slot after the movies' soundtrack.
    constexpr u32 SpeechSlot = 1;
    // These bytes belong to this function only until DecodeWAV is called; they must be neither
    // used nor freed after it, even when it fails.
    u8* wav = OstvaleLoadSpeech(entry);
    if (!wav) return 0;
    // The decoder takes the loaded bytes over and frees them.
    if (!ZephraAudio::DecodeWAV(SpeechSlot, wav, ZephraMemory::MemorySize(wav), 1)) return 0;
    // The result is 1 only if the sound was started.
    return ZephraAudio::PlaySound(SpeechSlot, 0, 100, 0, 0) ? 1 : 0;
}

void X_SOUND_POOL_StopAllBuffers() {
    DisplayState.SoundStops++;
    // Stops all sounds, not just the speech slot.
    ZephraAudio::StopAllSounds();
}

}  // namespace STANDIN
