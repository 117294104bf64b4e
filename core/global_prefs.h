// Language and data archives: the language is chosen from the speech archives
// present and selects the archives, fonts, interface sprites and text libraries.
// Speech samples, mission scripts and maps are entries of two archives, each a
// big-endian index (u32 count; per entry u32 size, u32 offset, NUL-terminated
// name) followed by the entry data, which starts at the end of the index.
#pragma once
#include "framework/zephra-types.h"

enum : u8 { LANGUAGE_ENGLISH = 0, LANGUAGE_GERMAN = 1, LANGUAGE_FRENCH = 2, LANGUAGE_SPANISH = 3 };

constexpr u32 SPEECH_INDEX_ENTRIES = 2000;
constexpr u32 MISSION_INDEX_ENTRIES = 100;
constexpr u32 ARCHIVE_NAME_SIZE = 256;
constexpr u32 FONT_PATHS = 10;

// Every byte of a mission script entry is stored xor this value; maps are plain.
constexpr u8 MISSION_SCRIPT_SCRAMBLE = 0xA7;

struct ArchiveEntry {
    u32 Offset;  // from the end of the index
    u32 Size;
    char Name[ARCHIVE_NAME_SIZE];  // lower case, '\' separators
};

class GlobalPrefs {
public:
    u8 Language = LANGUAGE_ENGLISH;
    char LanguageCode[4] = "eng";
    ArchiveEntry SpeechIndex[SPEECH_INDEX_ENTRIES] = {};
    ArchiveEntry MissionIndex[MISSION_INDEX_ENTRIES] = {};
    u32 SpeechCount = 0;
    u32 SpeechDataStart = 0;
    u32 MissionCount = 0;
    u32 MissionDataStart = 0;
    char SpeechPath[256] = {};
    char MissionPath[256] = {};
    u32 HighRes = 0;
    u16 GameSpeed = 28;
    // game, mini, outline, grey, metal, antiqua, maina, mainb, won, briefing
    char FontPath[FONT_PATHS][64] = {};
    char GuiResPath[100] = {};
    char MainResPath[102] = {};

    // Chooses the language, sets the paths, reads the archive indexes and the text ids.
    void SetLanguage();
    // 0 when the mission archive cannot be read. An archive that cannot be opened,
    // or whose index does not fit its capacity or the file, keeps the index held.
    u32 OstvaleLoadArchiveIndexes();
};

extern GlobalPrefs OstvalePrefs;

// Text ids of a block of game texts whose numbers depend on the language.
extern u16 GT_MESSAGE_SET_ALLIANCE;
extern u16 GT_MESSAGE_SET_ALLIANCE_HELP;
extern u16 GT_MESSAGE_PLAYER_ALLIED;
extern u16 GT_MESSAGE_PLAYER_HOSTILE;
extern u16 GT_MESSAGE_QUARRY_NO_RESOURCE;
extern u16 GT_MESSAGE_COALMINE_NO_RESOURCE;
extern u16 GT_MESSAGE_IRONMINE_NO_RESOURCE;
extern u16 GT_MESSAGE_GOLDMINE_NO_RESOURCE;
extern u16 GT_MESSAGE_HOUSE_NO_INHABITENT;
extern u16 GT_MESSAGE_UNIT_HAVE_TO_EAT;
extern u16 GT_ECONOMY_IRON_HELP;
extern u16 GT_ECONOMY_IRON_INFO;
extern u16 GT_ECONOMY_COAL_HELP;
extern u16 GT_ECONOMY_COAL_INFO;
extern u16 GT_ECONOMY_BOARD_HELP;
extern u16 GT_ECONOMY_BOARD_INFO;
extern u16 GT_ECONOMY_GRAIN_HELP;
extern u16 GT_ECONOMY_GRAIN_INFO;
extern u16 GT_NETWORK_MESSAGE_WRITE;
extern u16 GT_NETWORK_MESSAGE_RECEIVE;
extern u16 GT_NETWORK_MESSAGE_ALLIANCES;
extern u16 GT_PAUSE;

// The first of the block: 283 in English, 281 in the other languages.
void SetMessageConstants();

// The lookups first turn the caller's name into an entry name in place (ASCII
// capitals to lower case, '/' to '\'), then compare it exactly.
// The entry's bytes in a new block (freed with ZephraMemory::FreeMemory), or null.
u8* OstvaleLoadSpeech(char* name);
u8* OstvaleLoadMission(char* name);
// The mission archive open at the entry's first byte (the caller closes it), or null;
// size, when given, receives the entry's size in bytes.
int* OstvaleOpenMission(char* name, u32* size = nullptr);
u32 OstvaleMissionExists(char* name);
// The number a player knows a mission by, in the menu and in save names: its place in the
// campaign, which begins with mission 0.
inline u32 OstvaleMissionLabel(u32 mission) { return mission + 1; }
