// The display services as the core's tests see them: a least display record (a palette,
// the eight player remap tables, the pause remap table), the minimap's view cursor kept
// on the map, house sprites from a resource the test hands in, and a record of what the
// core asked: the pointer, the sound pool and its sounds, the landscape's redraw flag,
// the sprite layer and the fonts. Nothing is drawn.
#pragma once
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/bob_resource.h"
#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/sys_rect.h"
#include "core/x_services.h"
#include "framework/zephra-audio.h"

struct DISPLAY_RECORD {
    // The house sprite resource; borrowed.
    BOB_RESOURCE* HouseSprites = nullptr;
    // Sounds: effects and positional ones, speech.
    u32 SoundsPlayed = 0;
    u32 DeathSounds = 0;
    std::vector<u16> Sounds;
    u32 SpeechPlayed = 0;
    char LastSpeech[64] = {};  // the entry of the last speech asked for
    s32 SpeechAnswer = -1;     // what speech answers: -1 whether sound is on, else 0 or 1
    u32 SoundStops = 0;
    u32 Frames = 0;  // views handed out

    // The pointer.
    u32 MiceMade = 0;
    SYS_RECT MouseArea = {};
    GFX_BOB* MouseShape = nullptr;
    u32 MouseUpdates = 0;
    u32 MouseRestores = 0;
    u32 MouseSaves = 0;
    u32 MouseDisplays = 0;

    // The sound pool.
    u32 SoundPool = 0;  // 1 while it exists
    u32 SoundPoolsMade = 0;
    std::string SoundBank;
    u32 HearingDistance = 0;
    u32 SoundUpdates = 0;

    // What a frame is drawn into, as a test sets it; null: nowhere.
    GFX_VIEW* Screen = nullptr;

    // The display record.
    u32 Display = 0;  // 1 while it exists
    u8 Brightness = 0;
    u8 Palette[256 * 3] = {};
    u8 PlayerRemap[8][256] = {};
    u8 PauseRemap[256] = {};  // darkens every colour to 0, as an empty shading table does
    u32 ColorCycles = 0;      // UpdateAllColorCycles' answer
    u32 Remaps = 0;           // BarRemap
    SYS_RECT LastRemapArea = {};
    const u8* LastRemapTable = nullptr;

    // The minimap.
    u32 MapOverview = 0;
    SYS_RECT MapOverviewScreen = {};
    X_VIEW_CURSOR Cursor = {};
    u32 MinimapRows = 0;
    u32 AllLinesDrawn = 0;
    u32 NewMaps = 0;

    // The landscape and the sprites.
    u32 MapDisplay = 0;
    SYS_RECT MapDisplayArea = {};
    u32 RedrawAll = 0;  // the landscape's full-redraw flag
    u32 LandscapeDraws = 0;
    u32 BobDisplay = 0;
    u32 BobDraws = 0;

    // The fonts: the path each was made from, empty while it does not exist.
    std::string Font[X_FONT_COUNT];
    u32 FontsMade = 0;
    std::vector<std::string> Printed;
};

inline DISPLAY_RECORD DisplayRecord;

class DISPLAY_RECORDER : public X_SERVICES {
public:
    // Nothing asked, nothing made, no house sprites.
    static void Reset() { DisplayRecord = DISPLAY_RECORD(); }

    GFX_VIEW* ScreenView() override {
        DisplayRecord.Frames++;
        return DisplayRecord.Screen;
    }
    void BarRemap(GFX_VIEW*, const SYS_RECT& area, const u8* table) override {
        DisplayRecord.Remaps++;
        DisplayRecord.LastRemapArea = area;
        DisplayRecord.LastRemapTable = table;
    }

    void CreateMouse(const SYS_RECT& area) override {
        DisplayRecord.MiceMade++;
        DisplayRecord.MouseArea = area;
    }
    void SetMouseBob(GFX_BOB* shape) override {
        if (shape) DisplayRecord.MouseShape = shape;
    }
    void UpdateMouse() override { DisplayRecord.MouseUpdates++; }
    void RestoreMouse(GFX_VIEW*) override { DisplayRecord.MouseRestores++; }
    void SaveMouse(GFX_VIEW*) override { DisplayRecord.MouseSaves++; }
    void DisplayMouse(GFX_VIEW*) override { DisplayRecord.MouseDisplays++; }

    void CreateSoundPool(const char* bank, u32 hearingDistance) override {
        DisplayRecord.SoundPool = 1;
        DisplayRecord.SoundPoolsMade++;
        DisplayRecord.SoundBank = bank;
        DisplayRecord.HearingDistance = hearingDistance;
    }
    void DeleteSoundPool() override { DisplayRecord.SoundPool = 0; }
    void UpdateSoundPool() override { DisplayRecord.SoundUpdates++; }
    void PlayObject(u16 sound) override { Played(sound); }
    void Play2DObject(u16 sound, s32, s32) override { Played(sound); }
    void Play2DObjectFromDisk(u8, u8, s32, s32) override { DisplayRecord.DeathSounds++; }
    u32 Play2DFileFromDisk(const char* name) override {
        DisplayRecord.SpeechPlayed++;
        std::snprintf(DisplayRecord.LastSpeech, sizeof DisplayRecord.LastSpeech, "%s", name ? name : "");
        if (DisplayRecord.SpeechAnswer >= 0) return (u32)DisplayRecord.SpeechAnswer;
        return ZephraAudio::SoundActiveStatus ? 1 : 0;
    }
    void StopAllBuffers() override { DisplayRecord.SoundStops++; }

    void CreateDisplay(u8 brightness) override {
        DisplayRecord.Display = 1;
        std::memset(DisplayRecord.Palette, 0, sizeof DisplayRecord.Palette);
        ChangeGamma(brightness);
        UpdatePlayerRemap();
    }
    void DeleteDisplay() override { DisplayRecord.Display = 0; }
    const u8* Palette() override { return DisplayRecord.Display ? DisplayRecord.Palette : nullptr; }
    const u8* PauseRemap() override { return DisplayRecord.Display ? DisplayRecord.PauseRemap : nullptr; }
    // Without the palette files the colours stay; the two marker entries are set.
    void ChangeGamma(u8 level) override {
        DisplayRecord.Brightness = level;
        for (u32 entry : {0u, 255u}) SetEntry(entry, 255, 255, 0);
        UpdatePlayerMapColors();
    }
    void UpdatePlayerRemap() override {
        static constexpr u8 DEFAULT_SHADE_START[8] = {24, 32, 104, 16, 96, 209, 0, 0};
        for (u32 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
            u8* table = DisplayRecord.PlayerRemap[p];
            for (u32 i = 0; i < 256; i++) table[i] = (u8)i;
            const u8* shades = GLOBAL_GAME_DATA.PlayerShades[p];
            for (u32 j = 0; j < 8; j++)
                table[24 + j] = shades[0] < 255 ? shades[j] : DEFAULT_SHADE_START[p] ? (u8)(DEFAULT_SHADE_START[p] + j) : 0;
        }
    }
    void UpdatePlayerMapColors() override {
        for (u32 p = 0; p < GLOBAL_PLAYER_COUNT; p++) {
            const u8 colour = GLOBAL_GAME_DATA.PlayerMapColor[p];
            if (colour == 255) continue;
            const u8* rgb = DisplayRecord.Palette + colour * 3;
            SetEntry(229 + p, rgb[0], rgb[1], rgb[2]);
        }
    }
    u32 UpdateAllColorCycles() override { return DisplayRecord.ColorCycles; }

    void CreateMapOverview(const SYS_RECT& screen) override {
        DisplayRecord.MapOverview = 1;
        DisplayRecord.MapOverviewScreen = screen;
        DisplayRecord.Cursor = X_VIEW_CURSOR{0, 0, 10, 10};
        CheckBorder();
    }
    void DeleteMapOverview() override { DisplayRecord.MapOverview = 0; }
    void SetNewMap() override {
        DisplayRecord.NewMaps++;
        CheckBorder();
    }
    void SetCursorSize(u16 width, u16 height) override {
        DisplayRecord.Cursor.Width = width;
        DisplayRecord.Cursor.Height = height;
        CheckBorder();
    }
    void SetCursorPosition(s32 x, s32 y) override {
        DisplayRecord.Cursor.X = x;
        DisplayRecord.Cursor.Y = y;
        CheckBorder();
    }
    X_VIEW_CURSOR GetCursor() override { return DisplayRecord.Cursor; }
    void UpdateMapOverview(GFX_VIEW*) override { DisplayRecord.MinimapRows++; }
    void DrawAllLines() override { DisplayRecord.AllLinesDrawn++; }

    void CreateMapDisplay(const SYS_RECT& area) override {
        DisplayRecord.MapDisplay = 1;
        DisplayRecord.MapDisplayArea = area;
        DisplayRecord.RedrawAll = 1;
    }
    void DeleteMapDisplay() override { DisplayRecord.MapDisplay = 0; }
    void SetMapDisplayRedraw() override { DisplayRecord.RedrawAll = 1; }
    // The landscape's counting: a first use shows the picture once, then each raise of
    // the counter once more.
    u32 DisplayMap(GFX_VIEW*, u8, u8, u8& redraw) override {
        if (DisplayRecord.RedrawAll) {
            DisplayRecord.RedrawAll = 0;
            redraw = 1;
        }
        if (redraw == 0) return 0;
        redraw--;
        DisplayRecord.LandscapeDraws++;
        return 1;
    }
    SYS_RECT MapArea(const GFX_VIEW*) override { return {}; }

    void CreateBobDisplay(const SYS_RECT&) override { DisplayRecord.BobDisplay = 1; }
    void DeleteBobDisplay() override { DisplayRecord.BobDisplay = 0; }
    void DrawBobDisplay(GFX_VIEW*, u32, u32) override { DisplayRecord.BobDraws++; }
    GFX_BOB* GetHouseBob(u16 sprite) override {
        return DisplayRecord.HouseSprites ? DisplayRecord.HouseSprites->GetBob(sprite) : nullptr;
    }

    void CreateFont(X_FONT font, const char* path) override {
        DisplayRecord.Font[font] = path;
        DisplayRecord.FontsMade++;
    }
    void DeleteFont(X_FONT font) override { DisplayRecord.Font[font].clear(); }
    u16 GetTextWidth(X_FONT, const char*) override { return 0; }
    void Print(X_FONT, GFX_VIEW*, s32, s32, const char* text) override {
        if (text) DisplayRecord.Printed.push_back(text);
    }

private:
    static void Played(u16 sound) {
        DisplayRecord.SoundsPlayed++;
        DisplayRecord.Sounds.push_back(sound);
    }
    static void SetEntry(u32 entry, u8 r, u8 g, u8 b) {
        u8* rgb = DisplayRecord.Palette + entry * 3;
        rgb[0] = r;
        rgb[1] = g;
        rgb[2] = b;
    }
    // The position stays inside the map: x in 0 .. map width - cursor width - 1.
    static void CheckBorder() {
        X_VIEW_CURSOR& c = DisplayRecord.Cursor;
        if (lpMAP) {
            const s16 w = (s16)lpMAP->Width, h = (s16)lpMAP->Height;
            if ((s16)(c.X + c.Width) > (s16)(w - 1)) c.X = w - c.Width - 1;
            if ((s16)(c.Y + c.Height) > (s16)(h - 1)) c.Y = h - c.Height - 1;
        }
        if (c.X < 0) c.X = 0;
        if (c.Y < 0) c.Y = 0;
    }
};

inline DISPLAY_RECORDER DisplayRecorder;
