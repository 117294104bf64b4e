// The user's settings and the settings file "setup.cfg" in the current directory:
// one line per setting, '!', the key in exact case, a blank and the value.
#pragma once
#include "framework/zephra-types.h"

#pragma pack(push, 1)
struct MAIN_GAME_SETTING_STRUCT {
    u8 Palette = 1;
    u8 MusicType = 2;
    u32 SoundVolume = 65520;
    u32 MidiVolume = 49140;
    u32 CDVolume = 26208;
    char PlayerName[44] = "NoName";
    u16 MouseSpeed = 2;
    u32 AutoSave = 0;
    u32 Scrolling = 0;
    // 1 after InitMusic, 0 after ClearMusic; not in the file.
    u16 MusicState = 0;

    // Reads "setup.cfg" over the current values; a missing file changes nothing.
    // A value out of its range gives the setting's default.
    void Load();
    // Rewrites "setup.cfg" whole; false, with the old file kept, when it could not be
    // written completely.
    bool Save() const;

    void InitMusic();
    void ClearMusic();
    void DestructMusic();
    // The volumes are not handed to the audio layer.
    void SetVolumes() {}
};
#pragma pack(pop)
static_assert(sizeof(MAIN_GAME_SETTING_STRUCT) == 70);

// The characters of the player name that the file sets at most.
constexpr u32 PLAYER_NAME_CHARS = 24;

extern MAIN_GAME_SETTING_STRUCT GLOBAL_GAME_SETTINGS;
