// The English speech archive "data/sfx/speech-eng.wav" (the intro's soundtrack and the
// units' speech) and the English mission
// archive "data/missions-eng.dat"; entry names are lower case with '\' separators.
// The mission archive holds the sample missions and multiplayer maps, their scripts
// scrambled, and the two maps they are played on.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/house-descriptions.h"
#include "tools/ostvale-data/mission-scripts.h"
#include "tools/ostvale-data/sample-map.h"
#include "tools/ostvale-data/sound-compose.h"
#include "tools/ostvale-data/unit-speech.h"

namespace {

// Every byte of a mission script is stored xor this value of the game's.
constexpr u8 MissionScramble = 0xA7;

std::vector<u8> Scrambled(const std::string& script) {
    std::vector<u8> bytes(script.begin(), script.end());
    for (u8& b : bytes) b ^= MissionScramble;
    return bytes;
}

bool WriteArchives(const std::string& root) {
    constexpr u32 rate = 22050;
    std::vector<ArchiveEntry> speech = {{"intro.wav", MakePcmWav(ComposeIntroTheme(rate, 20000), rate, 16)}};
    for (ArchiveEntry& e : UnitSpeech()) speech.push_back(std::move(e));
    // A herald's call before each briefed mission's briefing.
    for (u32 m = 1; m <= 5; m++) {
        char name[32];
        std::snprintf(name, sizeof name, "briefings\\miss%02u.wav", m);
        speech.push_back({name, MakePcmWav(ComposeHeraldCall(rate, m - 1), rate, 16)});
    }
    // The alarm calls of attacks far from the view: soldiers, a house, other people.
    const char* alarms[3] = {"units", "town", "citiz"};
    for (u32 kind = 0; kind < 3; kind++)
        for (u32 variant = 0; variant < 2; variant++)
            speech.push_back({std::string(alarms[kind]) + "0" + std::to_string(variant) + ".wav",
                              MakePcmWav(ComposeAlarmCall(rate, kind, variant), rate, 16)});
    std::vector<ArchiveEntry> missions = {{"data\\maps\\sample.map", SampleMapBytes()},
                                          {"data\\maps\\borderland.map", BorderlandMapBytes()},
                                          {"data\\maps\\ford.map", FordMapBytes()},
                                          {"data\\maps\\watch.map", WatchMapBytes()},
                                          {"data\\maps\\summer.map", SummerMapBytes()},
                                          {"data\\maps\\founding.map", FoundingMapBytes()},
                                          {"data\\maps\\winter.map", WinterMapBytes()},
                                          {"data\\maps\\harrowmere.map", HarrowmereMapBytes()}};
    const std::vector<u8> houses = HouseDescriptionsFile();
    for (const SampleMission& m : SampleMissions()) {
        std::string why;
        if (!CheckPlacements(m, houses, why)) {
            std::fprintf(stderr, "ostvale-data: %s\n", why.c_str());
            return false;
        }
        missions.push_back({m.Entry, Scrambled(m.Script.Text())});
    }
    return WriteDataFile(root, "data/sfx/speech-eng.wav", ArchiveImage(speech)) &&
           WriteDataFile(root, "data/missions-eng.dat", ArchiveImage(missions));
}

}  // namespace

OSTVALE_DATA_WRITER("archives", WriteArchives);
