// The English speech archive "data/sfx/speech-eng.wav" and the English mission
// archive "data/missions-eng.dat". Layout, big-endian: u32 count; per entry u32
// size, u32 offset from the end of the index, the NUL-terminated name (lower
// case, '\' separators); then the entries' bytes.
#include <string>
#include <vector>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/sound-compose.h"

namespace {

// Every byte of a mission script is stored xor this value of the game's.
constexpr u8 MissionScramble = 0xA7;

struct Entry {
    std::string Name;
    std::vector<u8> Bytes;
};

std::vector<u8> Archive(const std::vector<Entry>& entries) {
    ByteImage file;
    file.U32BE((u32)entries.size());
    u32 offset = 0;
    for (const Entry& e : entries) {
        file.U32BE((u32)e.Bytes.size());
        file.U32BE(offset);
        file.Text(e.Name, true);
        offset += (u32)e.Bytes.size();
    }
    for (const Entry& e : entries) file.Append(e.Bytes);
    return file.Bytes;
}

std::vector<u8> Scrambled(const std::string& script) {
    std::vector<u8> bytes(script.begin(), script.end());
    for (u8& b : bytes) b ^= MissionScramble;
    return bytes;
}

bool WriteArchives(const std::string& root) {
    constexpr u32 rate = 22050;
    std::vector<Entry> speech = {{"intro.wav", MakePcmWav(ComposeIntroTheme(rate, 20000), rate, 16)}};
    // A stand-in until the missions are written: one player on an empty map.
    std::vector<Entry> missions = {{"data\\mission\\mission1.dat", Scrambled("!SET_MAX_PLAYER 1\r\n")}};
    return WriteDataFile(root, "data/sfx/speech-eng.wav", Archive(speech)) &&
           WriteDataFile(root, "data/missions-eng.dat", Archive(missions));
}

}  // namespace

OSTVALE_DATA_WRITER("archives", WriteArchives);
