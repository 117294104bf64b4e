#include "core/main_game_setting.h"

#include <cstdint>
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

constexpr const char* SETTINGS_FILE = "setup.cfg";
constexpr const char* SETTINGS_WRITING = "setup.cfg.new";

// Room for a key or a line of the file; longer ones are cut.
constexpr u32 LINE_SIZE = 224;

const char* Key(u16 id) { return MAIN_DESKTOP_TOKEN_LIST[id].Key; }

u16 FindToken(const char* label) {
    for (const SettingToken& t : MAIN_DESKTOP_TOKEN_LIST)
        if (ZephraString::StringCompare(label, t.Key, 1)) return t.Id;
    return TOKEN_COUNT;
}

using Setting = MAIN_GAME_SETTING_STRUCT;

// A numeric setting: its range and how its field is read and written. The fields
// are packed, so they are reached by value, never through a pointer.
struct NumberSetting {
    u16 Id;
    s32 Lo, Hi;
    s32 (*Get)(const Setting&);
    void (*Set)(Setting&, s32);
};

// In the order the file is written.
constexpr NumberSetting NUMBER_SETTINGS[] = {
    {TOKEN_MOUSE_SPEED, 0, 65535, [](const Setting& s) -> s32 { return s.MouseSpeed; },
     [](Setting& s, s32 v) { s.MouseSpeed = (u16)v; }},
    {TOKEN_SOUND_VOLUME, 0, 65535, [](const Setting& s) -> s32 { return (s32)s.SoundVolume; },
     [](Setting& s, s32 v) { s.SoundVolume = (u32)v; }},
    {TOKEN_MIDI_VOLUME, 0, 65535, [](const Setting& s) -> s32 { return (s32)s.MidiVolume; },
     [](Setting& s, s32 v) { s.MidiVolume = (u32)v; }},
    {TOKEN_CD_VOLUME, 0, 65535, [](const Setting& s) -> s32 { return (s32)s.CDVolume; },
     [](Setting& s, s32 v) { s.CDVolume = (u32)v; }},
    {TOKEN_MUSIC_TYPE, 0, 255, [](const Setting& s) -> s32 { return s.MusicType; },
     [](Setting& s, s32 v) { s.MusicType = (u8)v; }},
    {TOKEN_PALETTE, 0, 5, [](const Setting& s) -> s32 { return s.Palette; },
     [](Setting& s, s32 v) { s.Palette = (u8)v; }},
    // On for any value but 0.
    {TOKEN_AUTOSAVE, INT32_MIN, INT32_MAX, [](const Setting& s) -> s32 { return (s32)s.AutoSave; },
     [](Setting& s, s32 v) { s.AutoSave = (u32)v; }},
    {TOKEN_SCROLLING, INT32_MIN, INT32_MAX, [](const Setting& s) -> s32 { return (s32)s.Scrolling; },
     [](Setting& s, s32 v) { s.Scrolling = (u32)v; }},
};

const NumberSetting* FindNumber(u16 id) {
    for (const NumberSetting& n : NUMBER_SETTINGS)
        if (n.Id == id) return &n;
    return nullptr;
}

}  // namespace

void MAIN_GAME_SETTING_STRUCT::Load() {
    char* text = static_cast<char*>(ZephraMemory::FileToMemory(SETTINGS_FILE, nullptr));
    if (!text) return;
    const MAIN_GAME_SETTING_STRUCT defaults;
    PARSER parser;
    parser.Construct(text, ZephraMemory::MemorySize(text));
    char label[LINE_SIZE];
    while (parser.NextChar('!') && parser.ReadLabel(label, sizeof label)) {
        const u16 id = FindToken(label);
        if (const NumberSetting* n = FindNumber(id)) {
            // Out of range gives the default; a file without a further number keeps the value.
            s32 v = 0;
            if (parser.ReadNum(v)) n->Set(*this, (v >= n->Lo && v <= n->Hi) ? v : n->Get(defaults));
        } else if (id == TOKEN_PLAYER_NAME) {
            // The name starts at the next letter: a leading number is dropped.
            char line[LINE_SIZE];
            if (parser.NextAlpha() && parser.ReadLine(line, sizeof line)) {
                ZephraString::StringCopy(PlayerName, line, PLAYER_NAME_CHARS);
                PlayerName[PLAYER_NAME_CHARS] = 0;
            }
        }  // SCREEN_MODE and unknown keys: the value is skipped
    }
    ZephraMemory::FreeMemory(text);
}

bool MAIN_GAME_SETTING_STRUCT::Save() const {
    // Written aside and put in place whole, so that a failed write keeps the old file.
    int* file = ZephraFile::FileOpen(SETTINGS_WRITING, ZEPFILE_WRITE);
    if (!file) return false;
    for (const NumberSetting& n : NUMBER_SETTINGS)
        ZephraFile::FileWriteString(file, "!%s %d \r\n", Key(n.Id), n.Get(*this));
    if (PlayerName[0]) {
        // The name may hold more than the file sets, but never runs past its field.
        char name[sizeof PlayerName + 1] = {};
        std::memcpy(name, PlayerName, sizeof PlayerName);
        ZephraFile::FileWriteString(file, "!%s %s\r\n", Key(TOKEN_PLAYER_NAME), name);
    }
    if (ZephraFile::FileClose(file) && ZephraFile::FileRename(SETTINGS_WRITING, SETTINGS_FILE)) return true;
    ZephraFile::FileDelete(SETTINGS_WRITING);
    return false;
}

void MAIN_GAME_SETTING_STRUCT::InitMusic() {
    MusicState = 1;
    SetVolumes();
}

void MAIN_GAME_SETTING_STRUCT::ClearMusic() { MusicState = 0; }

void MAIN_GAME_SETTING_STRUCT::DestructMusic() { ClearMusic(); }
