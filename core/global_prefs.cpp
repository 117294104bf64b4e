/*
 * Probes for the speech archives to settle the language, derives the paths from it, and keeps the
 * indexes of the speech and mission archives in memory. SetLanguage comes first: until it has run
 * the entry counts are zero and no lookup finds a name. A lookup converts the caller's name,
 * searches the index held in OstvalePrefs and reopens the archive by its path, so no archive stays
 * open between calls. The same language also decides where the block of text ids begins.
 */
#include "core/global_prefs.h"

#include <initializer_list>

#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"

// Static storage suits its size: the two indexes alone take 2100 entries of 264 bytes, about 554
// KB.
GlobalPrefs OstvalePrefs;

// These ids are 0 until SetMessageConstants has run.
u16 GT_MESSAGE_SET_ALLIANCE;
u16 GT_MESSAGE_SET_ALLIANCE_HELP;
u16 GT_MESSAGE_PLAYER_ALLIED;
u16 GT_MESSAGE_PLAYER_HOSTILE;
u16 GT_MESSAGE_QUARRY_NO_RESOURCE;
u16 GT_MESSAGE_COALMINE_NO_RESOURCE;
u16 GT_MESSAGE_IRONMINE_NO_RESOURCE;
u16 GT_MESSAGE_GOLDMINE_NO_RESOURCE;
u16 GT_MESSAGE_HOUSE_NO_INHABITENT;
u16 GT_MESSAGE_UNIT_HAVE_TO_EAT;
u16 GT_ECONOMY_IRON_HELP;
u16 GT_ECONOMY_IRON_INFO;
u16 GT_ECONOMY_COAL_HELP;
u16 GT_ECONOMY_COAL_INFO;
u16 GT_ECONOMY_BOARD_HELP;
u16 GT_ECONOMY_BOARD_INFO;
u16 GT_ECONOMY_GRAIN_HELP;
u16 GT_ECONOMY_GRAIN_INFO;
u16 GT_NETWORK_MESSAGE_WRITE;
u16 GT_NETWORK_MESSAGE_RECEIVE;
u16 GT_NETWORK_MESSAGE_ALLIANCES;
u16 GT_PAUSE;

namespace {

// Indexed by the LANGUAGE_ values, so the order must follow that enum.
constexpr const char* LanguageCodes[] = {"eng", "ger", "fre", "spa"};
constexpr const char* FontNames[FONT_PATHS] = {"game",    "mini",  "outline", "grey", "metal",
                                               "antiqua", "maina", "mainb",   "won",  "briefing"};

// Reads a whole index into entries (capacity entries); false, with nothing
// committed, when it does not fit the capacity or the file.
bool ReadIndex(int* file, ArchiveEntry* entries, u32 capacity, u32& count, u32& data_start) {
    u32 file_size = (u32)ZephraFile::FileSize(file);
    if (file_size < 4) return false;
    u32 n = ZephraEndian::FileReadLongMSB(file);
    // Checked before the allocation, which also bounds its size: 2000 entries need 528000 bytes.
    if (n > capacity) return false;
    // An empty archive is valid; its data area begins right after the four bytes of the count.
    if (n == 0) {
        count = 0;
        data_start = 4;
        return true;
    }
    auto* read = static_cast<ArchiveEntry*>(ZephraMemory::AllocMemory(n * (u32)sizeof(ArchiveEntry), 0));
    if (!read) return false;
    bool ok = true;
    for (u32 i = 0; ok && i < n; i++) {
        if ((u32)ZephraFile::FilePoss(file) + 8 > file_size) {
            ok = false;
            break;
        }
        // The file holds the size before the offset, the reverse of ArchiveEntry, so an entry is
        // read field by field.
        read[i].Size = ZephraEndian::FileReadLongMSB(file);
        read[i].Offset = ZephraEndian::FileReadLongMSB(file);
        // At most 255 characters and the NUL are accepted; a name still running at c == 256
        // rejects the whole index.
        for (u32 c = 0;; c++) {
            // A name must end inside the file and fit its field with the terminator.
            if ((u32)ZephraFile::FilePoss(file) >= file_size || c == ARCHIVE_NAME_SIZE) {
                ok = false;
                break;
            }
            char ch = (char)ZephraFile::FileReadByte(file);
            if (ch == 0) break;
            read[i].Name[c] = ch;
        }
    }
    u32 start = (u32)ZephraFile::FilePoss(file);
    // The sum is made in 64 bits because it could wrap in 32: offset 0xFFFFFFF0 with size 0x20
    // would come out as 0x10 and pass.
    for (u32 i = 0; ok && i < n; i++)
        ok = (u64)start + read[i].Offset + read[i].Size <= file_size;
    // Entries, count and data start change together, so a refused file leaves the former three
    // still matching. Old entries beyond a smaller count stay in the array, but FindEntry stops at
    // the count.
    if (ok) {
        ZephraMemory::MemoryCopy(entries, read, (s32)(n * sizeof(ArchiveEntry)));
        count = n;
        data_start = start;
    }
    ZephraMemory::FreeMemory(read);
    return ok;
}

bool LoadIndex(const char* path, ArchiveEntry* entries, u32 capacity, u32& count, u32& data_start) {
    int* file = ZephraFile::FileOpen(path, ZEPFILE_READ);
    if (!file) return false;
    bool ok = ReadIndex(file, entries, capacity, count, data_start);
    ZephraFile::FileClose(file);
    return ok;
}

// Works in the caller's buffer, which must be writable; the length stays the same. "Maps/One.DAT"
// becomes "maps\one.dat", and converting it again changes nothing.
void EntryName(char* name) {
    for (char* c = name; *c; c++) {
        if (*c >= 'A' && *c <= 'Z') *c = (char)(*c + ('a' - 'A'));
        if (*c == '/') *c = '\\';
    }
}

// The first of several equal names wins. The result points into the index itself, so it is good
// only until that index is read again.
const ArchiveEntry* FindEntry(const ArchiveEntry* entries, u32 count, const char* name) {
    for (u32 i = 0; i < count; i++)
        if (ZephraString::StringCompare(entries[i].Name, name, 1)) return &entries[i];
    return nullptr;
}

// The archive open at the entry's first byte; null when the archive cannot be
// opened, has no such entry or no longer holds the entry's bytes.
int* OpenEntry(const char* path, const ArchiveEntry* entries, u32 count, u32 data_start, char* name,
               const ArchiveEntry** found) {
    EntryName(name);
    int* file = ZephraFile::FileOpen(path, ZEPFILE_READ);
    if (!file) return nullptr;
    const ArchiveEntry* entry = FindEntry(entries, count, name);
    // The index was read earlier, so the entry is measured against the size the file has now.
    if (!entry || (u64)data_start + entry->Offset + entry->Size > (u32)ZephraFile::FileSize(file)) {
        ZephraFile::FileClose(file);
        return nullptr;
    }
    // Offsets count from the data area: with data_start 120 and offset 30 the entry begins at byte
    // 150.
    ZephraFile::FileSeek(file, (s32)(data_start + entry->Offset), 0);
    *found = entry;
    return file;
}

u8* LoadEntry(const char* path, const ArchiveEntry* entries, u32 count, u32 data_start, char* name) {
    const ArchiveEntry* entry = nullptr;
    int* file = OpenEntry(path, entries, count, data_start, name, &entry);
    if (!file) return nullptr;
    auto* data = static_cast<u8*>(ZephraMemory::AllocMemory(entry->Size, 0));
    // A short read counts as a failure, so the caller gets the complete entry or null. The block
    // carries no length; OstvaleOpenMission is the way to learn an entry's size.
    if (data && ZephraFile::FileRead(file, data, (s32)entry->Size, 0) != (s32)entry->Size) {
        ZephraMemory::FreeMemory(data);
        data = nullptr;
    }
    ZephraFile::FileClose(file);
    return data;
}

}  // namespace

void GlobalPrefs::SetLanguage() {
    Language = LANGUAGE_ENGLISH;
    // The last archive found in this order wins.
    if (ZephraFile::FileExists("data/sfx/speech-ger.wav", 0)) Language = LANGUAGE_GERMAN;
    if (ZephraFile::FileExists("data/sfx/speech-fre.wav", 0)) Language = LANGUAGE_FRENCH;
    if (ZephraFile::FileExists("data/sfx/speech-spa.wav", 0)) Language = LANGUAGE_SPANISH;
    // English needs no speech archive, being the choice when none of the three is found.
    const char* code = LanguageCodes[Language];
    ZephraString::StringCopyZ(LanguageCode, sizeof LanguageCode, code);
    ZephraString::StringPrint(SpeechPath, sizeof SpeechPath, "data/sfx/speech-%s.wav", code);
    // French and Spanish share the English missions.
    ZephraString::StringCopyZ(MissionPath, sizeof MissionPath,
                              Language == LANGUAGE_GERMAN ? "data/missions-ger.dat" : "data/missions-eng.dat");
    // FontPath keeps the order of FontNames. Index 0 gives "data/gfx/fonts/game.fnt" in English
    // and "data/gfx/fonts.ger/game.fnt" in German.
    for (u32 i = 0; i < FONT_PATHS; i++) {
        if (Language == LANGUAGE_ENGLISH)
            ZephraString::StringPrint(FontPath[i], sizeof FontPath[i], "data/gfx/fonts/%s.fnt", FontNames[i]);
        else
            ZephraString::StringPrint(FontPath[i], sizeof FontPath[i], "data/gfx/fonts.%s/%s.fnt", code, FontNames[i]);
    }
    if (Language == LANGUAGE_ENGLISH) {
        ZephraString::StringCopyZ(GuiResPath, sizeof GuiResPath, "data/gfx/res/guih.rx");
        ZephraString::StringCopyZ(MainResPath, sizeof MainResPath, "data/gfx/res/guimainh.rx");
    } else {
        ZephraString::StringPrint(GuiResPath, sizeof GuiResPath, "data/gfx/res.%s/guih.rx", code);
        ZephraString::StringPrint(MainResPath, sizeof MainResPath, "data/gfx/res.%s/guimainh.rx", code);
    }
    // Needs both archive paths set above. The result is not used, so the remaining setup runs even
    // without a mission archive.
    OstvaleLoadArchiveIndexes();
    SetMessageConstants();
}

u32 GlobalPrefs::OstvaleLoadArchiveIndexes() {
    // Speech is optional: its result is dropped and the mission archive alone decides the return
    // value.
    LoadIndex(SpeechPath, SpeechIndex, SPEECH_INDEX_ENTRIES, SpeechCount, SpeechDataStart);
    return LoadIndex(MissionPath, MissionIndex, MISSION_INDEX_ENTRIES, MissionCount, MissionDataStart) ? 1 : 0;
}

void SetMessageConstants() {
    u16 id = OstvalePrefs.Language == LANGUAGE_ENGLISH ? 283 : 281;
    // The list order is the numbering: 22 consecutive ids, 283 to 304 in English and 281 to 302
    // otherwise. An id inserted in the middle shifts those after it.
    for (u16* text : {&GT_MESSAGE_SET_ALLIANCE,        &GT_MESSAGE_SET_ALLIANCE_HELP,    &GT_MESSAGE_PLAYER_ALLIED,
                      &GT_MESSAGE_PLAYER_HOSTILE,      &GT_MESSAGE_QUARRY_NO_RESOURCE,   &GT_MESSAGE_COALMINE_NO_RESOURCE,
                      &GT_MESSAGE_IRONMINE_NO_RESOURCE, &GT_MESSAGE_GOLDMINE_NO_RESOURCE, &GT_MESSAGE_HOUSE_NO_INHABITENT,
                      &GT_MESSAGE_UNIT_HAVE_TO_EAT,    &GT_ECONOMY_IRON_HELP,            &GT_ECONOMY_IRON_INFO,
                      &GT_ECONOMY_COAL_HELP,           &GT_ECONOMY_COAL_INFO,            &GT_ECONOMY_BOARD_HELP,
                      &GT_ECONOMY_BOARD_INFO,          &GT_ECONOMY_GRAIN_HELP,           &GT_ECONOMY_GRAIN_INFO,
                      &GT_NETWORK_MESSAGE_WRITE,       &GT_NETWORK_MESSAGE_RECEIVE,      &GT_NETWORK_MESSAGE_ALLIANCES,
                      &GT_PAUSE})
        *text = id++;
}

u8* OstvaleLoadSpeech(char* name) {
    const GlobalPrefs& p = OstvalePrefs;
    return LoadEntry(p.SpeechPath, p.SpeechIndex, p.SpeechCount, p.SpeechDataStart, name);
}

u8* OstvaleLoadMission(char* name) {
    const GlobalPrefs& p = OstvalePrefs;
    return LoadEntry(p.MissionPath, p.MissionIndex, p.MissionCount, p.MissionDataStart, name);
}

int* OstvaleOpenMission(char* name, u32* size) {
    const GlobalPrefs& p = OstvalePrefs;
    const ArchiveEntry* entry = nullptr;
    int* file = OpenEntry(p.MissionPath, p.MissionIndex, p.MissionCount, p.MissionDataStart, name, &entry);
    // The size is written only on success. The caller needs it to know where to stop, since the
    // open file runs on into whatever follows the entry.
    if (file && size) *size = entry->Size;
    return file;
}

u32 OstvaleMissionExists(char* name) {
    const GlobalPrefs& p = OstvalePrefs;
    EntryName(name);
    // Opened only to see that the archive is still there. The entry's extent is not checked, so 1
    // means listed, not that a load must succeed.
    int* file = ZephraFile::FileOpen(p.MissionPath, ZEPFILE_READ);
    if (!file) return 0;
    ZephraFile::FileClose(file);
    return FindEntry(p.MissionIndex, p.MissionCount, name) ? 1 : 0;
}
