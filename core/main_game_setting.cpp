#include "core/main_game_setting.h"

#include <cstring>

#include "core/parser.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"

MAIN_GAME_SETTING_STRUCT GLOBAL_GAME_SETTINGS;

namespace {

enum : u16 {
    TOKEN_SOUND_VOLUME,
    TOKEN_MIDI_VOLUME,
    TOKEN_CD_VOLUME,
    TOKEN_MUSIC_TYPE,
    TOKEN_SCREEN_MODE,
    TOKEN_PLAYER_NAME,
    TOKEN_PALETTE,
    TOKEN_MOUSE_SPEED,
    TOKEN_AUTOSAVE,
    TOKEN_SCROLLING,
    TOKEN_COUNT
};

struct SettingToken {
    u16 Id;
    const char* Key;
};

// Matched in this order, exactly.
constexpr SettingToken MAIN_DESKTOP_TOKEN_LIST[TOKEN_COUNT] = {
    {TOKEN_SOUND_VOLUME, "SOUND_VOLUME"}, {TOKEN_MIDI_VOLUME, "MIDI_VOLUME"}, {TOKEN_CD_VOLUME, "CD_VOLUME"},
    {TOKEN_MUSIC_TYPE, "MUSIC_TYPE"},     {TOKEN_SCREEN_MODE, "SCREEN_MODE"}, {TOKEN_PLAYER_NAME, "PLAYER_NAME"},
    {TOKEN_PALETTE, "PALETTE"},           {TOKEN_MOUSE_SPEED, "MOUSE_SPEED"}, {TOKEN_AUTOSAVE, "AUTOSAVE"},
    {TOKEN_SCROLLING, "SCROLLING"}};

// Room for a key or a line of the file; longer ones are cut.
constexpr u32 LINE_SIZE = 224;

const char* Key(u16 id) { return MAIN_DESKTOP_TOKEN_LIST[id].Key; }

u16 FindToken(const char* label) {
    for (const SettingToken& t : MAIN_DESKTOP_TOKEN_LIST)
        if (ZephraString::StringCompare(label, t.Key, 1)) return t.Id;
    return TOKEN_COUNT;
}

// The next number of the file when it lies in lo..hi, else the default; a file
// without a further number keeps the current value.
template <typename Field>
Field ReadSetting(PARSER& parser, Field current, s32 lo, s32 hi, Field fallback) {
    s32 v = 0;
    if (!parser.ReadNum(v)) return current;
    return (v >= lo && v <= hi) ? (Field)v : fallback;
}

}  // namespace

void MAIN_GAME_SETTING_STRUCT::Load() {
    char* text = static_cast<char*>(ZephraMemory::FileToMemory("setup.cfg", nullptr));
    if (!text) return;
    const MAIN_GAME_SETTING_STRUCT defaults;
    PARSER parser;
    parser.Construct(text, ZephraMemory::MemorySize(text));
    char label[LINE_SIZE];
    while (parser.NextChar('!') && parser.ReadLabel(label, sizeof label)) {
        switch (FindToken(label)) {
            case TOKEN_SOUND_VOLUME:
                SoundVolume = ReadSetting(parser, SoundVolume, 0, 65535, defaults.SoundVolume);
                break;
            case TOKEN_MIDI_VOLUME:
                MidiVolume = ReadSetting(parser, MidiVolume, 0, 65535, defaults.MidiVolume);
                break;
            case TOKEN_CD_VOLUME:
                CDVolume = ReadSetting(parser, CDVolume, 0, 65535, defaults.CDVolume);
                break;
            case TOKEN_MUSIC_TYPE:
                MusicType = ReadSetting(parser, MusicType, 0, 255, defaults.MusicType);
                break;
            case TOKEN_PALETTE:
                Palette = ReadSetting(parser, Palette, 0, 5, defaults.Palette);
                break;
            case TOKEN_MOUSE_SPEED:
                MouseSpeed = ReadSetting(parser, MouseSpeed, 0, 65535, defaults.MouseSpeed);
                break;
            case TOKEN_AUTOSAVE:
                AutoSave = ReadSetting(parser, AutoSave, 0, 1, defaults.AutoSave);
                break;
            case TOKEN_SCROLLING:
                Scrolling = ReadSetting(parser, Scrolling, 0, 1, defaults.Scrolling);
                break;
            case TOKEN_PLAYER_NAME: {
                // The name starts at the next letter: a leading number is dropped.
                char line[LINE_SIZE];
                if (parser.NextAlpha() && parser.ReadLine(line, sizeof line)) {
                    ZephraString::StringCopy(PlayerName, line, PLAYER_NAME_CHARS);
                    PlayerName[PLAYER_NAME_CHARS] = 0;
                }
                break;
            }
            default:  // SCREEN_MODE and unknown keys: the value is skipped
                break;
        }
    }
    ZephraMemory::FreeMemory(text);
}

bool MAIN_GAME_SETTING_STRUCT::Save() const {
    int* file = ZephraFile::FileOpen("setup.cfg", ZEPFILE_WRITE);
    if (!file) return false;
    const struct {
        u16 Id;
        s32 Value;
    } numbers[] = {{TOKEN_MOUSE_SPEED, MouseSpeed}, {TOKEN_SOUND_VOLUME, (s32)SoundVolume},
                   {TOKEN_MIDI_VOLUME, (s32)MidiVolume}, {TOKEN_CD_VOLUME, (s32)CDVolume},
                   {TOKEN_MUSIC_TYPE, MusicType}, {TOKEN_PALETTE, Palette},
                   {TOKEN_AUTOSAVE, (s32)AutoSave}, {TOKEN_SCROLLING, (s32)Scrolling}};
    for (const auto& n : numbers) ZephraFile::FileWriteString(file, "!%s %d \r\n", Key(n.Id), n.Value);
    if (PlayerName[0]) {
        // The name may hold more than the file sets, but never runs past its field.
        char name[sizeof PlayerName + 1] = {};
        std::memcpy(name, PlayerName, sizeof PlayerName);
        ZephraFile::FileWriteString(file, "!%s %s\r\n", Key(TOKEN_PLAYER_NAME), name);
    }
    return ZephraFile::FileClose(file);
}

void MAIN_GAME_SETTING_STRUCT::InitMusic() {
    MusicState = 1;
    SetVolumes();
}

void MAIN_GAME_SETTING_STRUCT::ClearMusic() { MusicState = 0; }

void MAIN_GAME_SETTING_STRUCT::DestructMusic() { ClearMusic(); }
