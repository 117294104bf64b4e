// The sample mission scripts: "!"-keywords with their values, one to a line, as the game
// reads them from the mission archive (stored there scrambled). Built line by line, so
// that the houses and units they place can be checked against their map by the game's
// own rules before they are written.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/zephra-types.h"

class L_MAP;

class MissionScript {
public:
    struct Line {
        std::string Keyword;
        std::string Word;  // a key or condition keyword, or a file name
        std::vector<s32> Values;
    };

    explicit MissionScript(const std::string& title) : Title(title) {}

    MissionScript& Key(const char* keyword, std::initializer_list<s32> values = {});
    MissionScript& Key(const char* keyword, const char* word, std::initializer_list<s32> values = {});

    const std::vector<Line>& Lines() const { return Body; }
    std::string Text() const;

private:
    std::string Title;
    std::vector<Line> Body;
};

struct SampleMission {
    std::string Entry;  // the archive's entry name
    MissionScript Script;
    void (*BuildMap)(L_MAP& map);  // the map the script sets
};

// How long the village of the Long Watch (mission 4) must hold, in game minutes: its goal and
// its briefing both say it.
constexpr s32 LONG_WATCH_MINUTES = 20;
// How long the summer of the Builder's Oath (mission 5) lasts, in game minutes, for the
// houses of the steward's course to be raised: its lost goal and its briefing both say it.
constexpr s32 OATH_MINUTES = 70;

// Missions 0 to 6, each on a land of its own, multiplayer maps 0 to 2 on the borderland.
std::vector<SampleMission> SampleMissions();

// Replays what the script places (storehouses, houses, units, streets) on a new world of
// its map with the game's placement rules and the given house descriptions; the first
// refused placement is named in why.
bool CheckPlacements(const SampleMission& mission, const std::vector<u8>& houseDescriptions, std::string& why);
