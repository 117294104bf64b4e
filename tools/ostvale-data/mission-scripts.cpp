#include "tools/ostvale-data/mission-scripts.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "core/global_game_data.h"
#include "core/l_globals.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcheck.h"
#include "core/l_unit_group.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-file.h"
#include "tools/ostvale-data/map-tables.h"
#include "tools/ostvale-data/sample-map.h"

MissionScript& MissionScript::Key(const char* keyword, std::initializer_list<s32> values) {
    Body.push_back(Line{keyword, "", values});
    return *this;
}

MissionScript& MissionScript::Key(const char* keyword, const char* word, std::initializer_list<s32> values) {
    Body.push_back(Line{keyword, word, values});
    return *this;
}

// The title follows the first keyword, which sets the map.
std::string MissionScript::Text() const {
    std::string text;
    for (const Line& line : Body) {
        text += "!" + line.Keyword;
        if (!line.Word.empty()) text += " " + line.Word;
        for (s32 v : line.Values) text += " " + std::to_string(v);
        text += "\r\n";
        if (&line == &Body.front()) text += "; " + Title + "\r\n";
    }
    return text;
}

namespace {

// Game texts of the missions (in "text.eng").
constexpr s32 TEXT_SPRING = 400;
constexpr s32 TEXT_TOWN_LOST = 401;
constexpr s32 TEXT_HARROWMERE_FALLEN = 402;
constexpr s32 TEXT_RAIDERS_BEATEN = 403;
constexpr s32 TEXT_ARMY_LOST = 404;
constexpr s32 TEXT_GRANARIES = 405;
constexpr s32 TEXT_TRAINING = 406;
constexpr s32 TEXT_RELIEF = 407;
constexpr s32 TEXT_VILLAGE_BURNT = 408;
constexpr s32 TEXT_OATH = 409;
constexpr s32 TEXT_SUMMER_OVER = 410;
constexpr s32 TEXT_WATCH_REPORT = 411;
constexpr s32 TEXT_LORD_FALLEN = 412;

// Logic ticks of a game minute.
constexpr s32 MINUTE = 600;

// Goal types.
constexpr s32 STATISTIC = 0, TRAINING = 1, TICK = 2, NO_HOUSES = 3, NO_GROUPS = 4;

// House types.
constexpr s32 SAWMILL = 0, WEAPONSMITH = 2, BAKERY = 7, FIELD = 8, WOODCUTTER = 9, ARMOURY = 10, STOREHOUSE = 11,
              STABLE = 12, SCHOOL = 13, QUARRY = 14, PIGFARM = 16, TOWER = 17, WOODWORKSHOP = 19,
              LEATHERWORKSHOP = 20, BARRACKS = 21, MILL = 22, BUTCHER = 24, TANNERY = 25, INN = 27;
// Unit types.
constexpr s32 SERF = 0, WOODMAN = 1, HERDSMAN = 3, FARMER = 4, SAWYER = 5, BAKER = 6, BUTCHER_MAN = 7, KEEPER = 8,
              BUILDER = 9, STONEMASON = 10, SMITH = 11, RECRUIT = 13, MILITIA = 14, SWORDSMAN = 15, BOWMAN = 17,
              PIKEMAN = 19, KNIGHT = 21, DEER = 26;
// Wares.
constexpr s32 LOG = 0, STONE = 1, BOARD = 2, COAL = 5, IRON = 6, COIN = 7, WINE = 8, GRAIN = 9, BREAD = 10,
              SAUSAGE = 13, FIRST_WEAPON = 16, IRON_SHIELD = 17, MAIL = 19, AXE = 20, SWORD = 21, BOW = 24, LAST_WEAPON = 26;

const char* const BORDERLAND_MAP = "data\\maps\\borderland.map";
const char* const FORD_MAP = "data\\maps\\ford.map";
const char* const WATCH_MAP = "data\\maps\\watch.map";
const char* const SUMMER_MAP = "data\\maps\\summer.map";
const char* const FOUNDING_MAP = "data\\maps\\founding.map";
const char* const WINTER_MAP = "data\\maps\\winter.map";
const char* const HARROWMERE_MAP = "data\\maps\\harrowmere.map";

// The first steps of every town: its storehouse with the streets before it, people and
// wares to start with.
void Town(MissionScript& s, s32 x, s32 y) {
    s.Key("SET_STOCK", {x, y});
    for (s32 type : {SERF, SERF, SERF, SERF, BUILDER, BUILDER, WOODMAN, STONEMASON, FARMER})
        s.Key("SET_UNIT_BY_STOCK", {type});
    for (auto [ware, amount] : {std::pair{BOARD, 30}, {STONE, 25}, {LOG, 10}, {BREAD, 12}, {SAUSAGE, 8}, {COIN, 6}})
        s.Key("ADD_WARE", {ware, amount});
}

// The high street before a storehouse at (x, y), with room for three houses' doors on
// either side: wares go to a house along the streets.
void HighStreet(MissionScript& s, s32 x = 30, s32 y = 50) {
    for (s32 sx = x - 7; sx <= x + 6; sx++)
        if (sx < x - 2 || sx > x) s.Key("SET_STREET", {sx, y + 1});
}

// An inn on the high street with its keeper and the school's: the town eats before it has
// learnt to build.
void Inn(MissionScript& s, s32 x = 30, s32 y = 50) {
    s.Key("SET_HOUSE", {INN, x + 5, y});
    for (s32 type : {KEEPER, KEEPER}) s.Key("SET_UNIT_BY_STOCK", {type});
}

// What a computer lord needs beyond a town's start for its planner to reach a working
// food chain before the stores run out: the keepers of its schools and inns, builders and
// serfs enough to raise one house after another, the workers of the first houses, food
// for the whole game (a lord's fields begin to feed his mills only in the second hour, and
// then feed a few of his people), the coin its school trains with, and boards and stones for
// the whole game, for the stone near its town is soon quarried away and a quarry beyond
// the reach of its streets is given up for good.
void RivalHousehold(MissionScript& s) {
    for (s32 type : {KEEPER, KEEPER, KEEPER, KEEPER, SAWYER, SAWYER, WOODMAN, STONEMASON, FARMER, FARMER, FARMER,
                     BAKER, BAKER, BUTCHER_MAN, RECRUIT, RECRUIT})
        s.Key("SET_UNIT_BY_STOCK", {type});
    for (s32 i = 0; i < 4; i++) s.Key("SET_UNIT_BY_STOCK", {BUILDER});
    for (s32 i = 0; i < 10; i++) s.Key("SET_UNIT_BY_STOCK", {SERF});
    for (auto [ware, amount] : {std::pair{COIN, 200}, {BOARD, 200}, {STONE, 400}, {LOG, 40}, {WINE, 300}, {BREAD, 600},
                                {SAUSAGE, 600}, {IRON, 40}, {COAL, 40}})
        s.Key("ADD_WARE", {ware, amount});
    s.Key("SET_AI_CHARACTER", "CONSTRUCTORS", {8}).Key("SET_AI_CHARACTER", "WORKER_FACTOR", {5});
    // Recruits eat and cost coin: they come once the town feeds itself, a few at a time.
    s.Key("SET_AI_CHARACTER", "RECRUTS", {6}).Key("SET_AI_CHARACTER", "RECRUT_COUNT", {30000});
}

MissionScript TrainingCourse() {
    MissionScript s("The Founding of Ostvale: a steward learns to raise a town");
    s.Key("SET_MAP", FOUNDING_MAP).Key("SET_MAX_PLAYER", {1}).Key("SET_HUMAN_PLAYER", {0}).Key("ENABLE_PLAYER", {0});
    s.Key("SET_CURR_PLAYER", {0}).Key("CLEAR_UP", {255});
    Town(s, 30, 50);
    HighStreet(s);
    // An inn at the west end of the high street, so that the town eats before it has learnt
    // to build, with its keeper and the school's; serfs and builders enough to raise the
    // course's ten houses within 40 minutes, one after the other; the food the town lives
    // on until the course has taught it to make its own, two meals a head, so that a
    // steward slower than the course is not left to starve; and stone for the long roads
    // to the rocks and to the woods, laid before the quarry cuts any.
    s.Key("SET_HOUSE", {INN, 20, 50});
    for (s32 x = 20; x < 23; x++) s.Key("SET_STREET", {x, 51});
    for (s32 type : {KEEPER, KEEPER, SERF, SERF, SERF, SERF, BUILDER, BUILDER}) s.Key("SET_UNIT_BY_STOCK", {type});
    s.Key("ADD_WARE", {BREAD, 40}).Key("ADD_WARE", {SAUSAGE, 30}).Key("ADD_WARE", {STONE, 15});
    for (s32 type : {SCHOOL, INN, QUARRY, WOODCUTTER, SAWMILL, FIELD, MILL, BAKERY, PIGFARM, BUTCHER, TANNERY})
        s.Key("RELEASE_HOUSE", {type});
    s.Key("CENTER_SCREEN", {30, 50});
    s.Key("ADD_GOAL", {TRAINING, 1, TEXT_TRAINING});
    return s;
}

// The town's start, for its steward to build: the storehouse with its construction wares
// and food and its high street by the woods, the stone and the meadow, its people, and
// every house type released but the barracks.
MissionScript TownOfOstvale() {
    MissionScript s("The Long Winter: the town of Ostvale must last until the spring");
    s.Key("SET_MAP", WINTER_MAP).Key("SET_MAX_PLAYER", {2}).Key("SET_HUMAN_PLAYER", {0});
    s.Key("ENABLE_PLAYER", {0}).Key("ENABLE_PLAYER", {1});
    s.Key("SET_CURR_PLAYER", {0}).Key("CLEAR_UP", {255});
    s.Key("SET_STOCK", {30, 50});
    HighStreet(s);
    for (auto [ware, amount] : {std::pair{BOARD, 40}, {STONE, 40}, {LOG, 10}, {BREAD, 20}, {SAUSAGE, 20}, {WINE, 10}})
        s.Key("ADD_WARE", {ware, amount});
    // Twelve serfs, four builders and the workers of the first houses, north of the store.
    std::vector<s32> people(12, SERF);
    people.insert(people.end(), {BUILDER, BUILDER, BUILDER, BUILDER, WOODMAN, STONEMASON, SAWYER, FARMER, FARMER});
    for (u32 i = 0; i < people.size(); i++) s.Key("SET_UNIT", {people[i], 22 + 2 * (s32)(i % 11), 44 + 2 * (s32)(i / 11)});
    s.Key("SET_UNIT", {DEER, 60, 30}).Key("SET_UNIT", {DEER, 62, 31});
    s.Key("RELEASE_ALL_HOUSES").Key("BLOCK_HOUSE", {BARRACKS});
    // The older quarter south of the fields: a school, a bakery, a weaponsmith, a mill and
    // the old barracks with arms and recruits.
    for (auto [type, x, y] : {std::tuple{SCHOOL, 24, 66}, {BAKERY, 30, 66}, {WEAPONSMITH, 36, 66}, {MILL, 42, 66},
                              {BARRACKS, 48, 66}})
        s.Key("SET_HOUSE", {type, x, y});
    for (auto [ware, amount] : {std::pair{SWORD, 3}, {FIRST_WEAPON + 4, 2}, {BOW, 2}, {FIRST_WEAPON, 4}})
        s.Key("ADD_WEAPON", {ware, amount});
    for (s32 i = 0; i < 3; i++) s.Key("SET_UNIT", {RECRUIT, 22 + 2 * i, 69});
    // The quarter's keeper, baker, smith and miller, who move into its houses.
    const s32 quarter[4] = {KEEPER, BAKER, SMITH, BAKER};
    for (s32 i = 0; i < 4; i++) s.Key("SET_UNIT", {quarter[i], 30 + 2 * i, 69});
    // The town watch north of the people, fed: militia and, beside them, bowmen.
    s.Key("SET_GROUP", {MILITIA, 33, 42, 4, 3, 6}).Key("SET_GROUP_FOOD");
    s.Key("SET_GROUP", {BOWMAN, 38, 42, 4, 3, 6}).Key("SET_GROUP_FOOD");
    // Pikemen and knights at the old barracks, south of the quarter.
    s.Key("SET_GROUP", {PIKEMAN, 44, 72, 4, 3, 6}).Key("SET_GROUP_FOOD");
    s.Key("SET_GROUP", {KNIGHT, 50, 72, 4, 2, 4}).Key("SET_GROUP_FOOD");
    // A stranger's hut and its guard in the eastern woods, in sight but far beyond the
    // watch.
    s.Key("SET_CURR_PLAYER", {1}).Key("CLEAR_UP", {255}).Key("SET_MAP_COLOR", {106});
    s.Key("SET_NEW_REMAP", {104, 105, 106, 107, 108, 109, 110, 111});
    s.Key("SET_HOUSE", {WOODCUTTER, 85, 54}).Key("SET_UNIT", {SWORDSMAN, 83, 56});
    s.Key("SET_CURR_PLAYER", {0});
    s.Key("CENTER_SCREEN", {30, 50});
    s.Key("ADD_GOAL", {TICK, 1, TEXT_WATCH_REPORT, 480});
    s.Key("ADD_GOAL", {STATISTIC, 0, TEXT_GRANARIES});
    s.Key("ADD_GOAL", {TICK, 1, TEXT_SPRING, 6000});
    s.Key("ADD_LOST_GOAL", {NO_HOUSES, 0, TEXT_TOWN_LOST, 0});
    return s;
}

// One side of the ford: a storehouse with its people, a school, an armed barracks, an
// inn and a lookout tower, their inhabitants by the storehouse, and a group of every
// soldier class, fed full, facing the other side; the melee group attacks (ax, ay)
// when given.
void Camp(MissionScript& s, s32 x, const s32 (&houses)[4][2], s32 armyX, s32 facing, s32 ax = -1, s32 ay = -1) {
    const s32 types[4] = {SCHOOL, BARRACKS, INN, TOWER};
    for (u32 k = 0; k < 4; k++) s.Key("SET_HOUSE", {types[k], houses[k][0], houses[k][1]});
    Town(s, x, 35);
    for (s32 type : {RECRUIT, RECRUIT, RECRUIT, RECRUIT, KEEPER, KEEPER}) s.Key("SET_UNIT_BY_STOCK", {type});
    // Stone too for a road to the rocks, which lie far from either camp.
    s.Key("ADD_WARE", {WINE, 6}).Key("ADD_WARE", {COIN, 4}).Key("ADD_WARE", {STONE, 25});
    for (s32 ware = FIRST_WEAPON; ware <= LAST_WEAPON; ware++) s.Key("ADD_WEAPON", {ware, 3});
    const struct {
        s32 Type, Width, Count;
    } army[4] = {{MILITIA, 4, 8}, {PIKEMAN, 3, 6}, {BOWMAN, 3, 6}, {KNIGHT, 2, 4}};
    for (u32 k = 0; k < 4; k++) {
        s.Key("SET_GROUP", {army[k].Type, armyX, 42 + 5 * (s32)k, facing, army[k].Width, army[k].Count});
        s.Key("SET_GROUP_FOOD");
        if (k == 0 && ax >= 0) s.Key("ATTACK_POSITION", {ax, ay});
    }
}

// The tactic mission: two lords' camps on either side of the ford, near enough that the
// raiders' first attack starts a battle.
MissionScript BattleOfTheFord() {
    MissionScript s("The Ford of Brannock: two lords' armies meet at the river crossing");
    s.Key("SET_MAP", FORD_MAP).Key("SET_TACTIC").Key("SET_MAX_PLAYER", {2}).Key("SET_HUMAN_PLAYER", {0});
    s.Key("ENABLE_PLAYER", {0}).Key("ENABLE_PLAYER", {1});
    s.Key("SET_CURR_PLAYER", {0}).Key("CLEAR_UP", {255});
    const s32 west[4][2] = {{15, 39}, {11, 50}, {14, 57}, {14, 64}};
    Camp(s, 13, west, 44, 2);
    s.Key("CENTER_SCREEN", {40, 46});
    s.Key("SET_CURR_PLAYER", {1}).Key("SET_AI_PLAYER").Key("SET_AI_START_POSITION", {78, 34});
    s.Key("SET_NEW_REMAP", {32, 33, 34, 35, 36, 37, 38, 39}).Key("SET_MAP_COLOR", {36});
    s.Key("SET_AI_CHARACTER", "TOWN_DEFENSE", {0}).Key("SET_AI_NO_BUILD");
    const s32 east[4][2] = {{80, 43}, {80, 50}, {80, 57}, {80, 64}};
    // The raiders' militia goes for the leader of the other side's.
    Camp(s, 78, east, 56, 6, 44, 42);
    s.Key("SET_CURR_PLAYER", {0});
    s.Key("ADD_GOAL", {NO_GROUPS, 1, TEXT_RAIDERS_BEATEN, 1});
    s.Key("ADD_LOST_GOAL", {NO_GROUPS, 0, TEXT_ARMY_LOST, 0});
    return s;
}

MissionScript LongWatch() {
    MissionScript s("The Long Watch: the village must hold out until help comes");
    s.Key("SET_MAP", WATCH_MAP).Key("SET_MAX_PLAYER", {2}).Key("SET_HUMAN_PLAYER", {0});
    s.Key("ENABLE_PLAYER", {0}).Key("ENABLE_PLAYER", {1});
    s.Key("SET_CURR_PLAYER", {0}).Key("CLEAR_UP", {255});
    Town(s, 30, 50);
    s.Key("SET_HOUSE", {WOODCUTTER, 20, 50}).Key("SET_HOUSE", {SCHOOL, 24, 45}).Key("SET_HOUSE", {BARRACKS, 37, 43});
    HighStreet(s);
    Inn(s);
    s.Key("SET_GROUP", {MILITIA, 34, 52, 2, 3, 6}).Key("SET_GROUP_FOOD");
    s.Key("SET_GROUP", {BOWMAN, 27, 55, 2, 3, 6});
    s.Key("ADD_WEAPON", {SWORD, 4}).Key("ADD_WEAPON", {BOW, 4});
    s.Key("RELEASE_ALL_HOUSES").Key("CENTER_SCREEN", {30, 50});
    // The raiders come over the hills in the east and make for the storehouse.
    s.Key("SET_CURR_PLAYER", {1}).Key("SET_AI_PLAYER").Key("SET_AI_START_POSITION", {60, 20});
    s.Key("SET_NEW_REMAP", {32, 33, 34, 35, 36, 37, 38, 39}).Key("SET_MAP_COLOR", {36});
    s.Key("SET_AI_CHARACTER", "TOWN_DEFENSE", {0}).Key("SET_AI_NO_BUILD");
    s.Key("SET_GROUP", {SWORDSMAN, 60, 18, 6, 4, 12}).Key("ATTACK_POSITION", {30, 50});
    s.Key("SET_GROUP", {MILITIA, 62, 24, 6, 4, 12}).Key("ATTACK_POSITION", {30, 50});
    s.Key("SET_CURR_PLAYER", {0});
    // As long as the briefing says the relief needs.
    s.Key("ADD_GOAL", {TICK, 1, TEXT_RELIEF, LONG_WATCH_MINUTES * MINUTE});
    s.Key("ADD_LOST_GOAL", {NO_HOUSES, 0, TEXT_VILLAGE_BURNT, 0});
    return s;
}

MissionScript BuildersOath() {
    // The duke asks for the town the steward's course teaches, house after house, and the
    // course holds the victory back until its last house stands; when the summer is over
    // first, the land is lost. The village has its woodcutter, its keepers and food until
    // the inn the course asks for second is built.
    MissionScript s("The Builder's Oath: the duke's town must stand before the summer ends");
    s.Key("SET_MAP", SUMMER_MAP).Key("SET_MAX_PLAYER", {1}).Key("SET_HUMAN_PLAYER", {0}).Key("ENABLE_PLAYER", {0});
    s.Key("SET_CURR_PLAYER", {0}).Key("CLEAR_UP", {255});
    Town(s, 30, 50);
    s.Key("SET_HOUSE", {WOODCUTTER, 20, 50});
    HighStreet(s);
    for (s32 x = 20; x < 23; x++) s.Key("SET_STREET", {x, 51});
    for (s32 type : {KEEPER, KEEPER, SERF, SERF, SERF, SERF, BUILDER, BUILDER}) s.Key("SET_UNIT_BY_STOCK", {type});
    s.Key("ADD_WARE", {BREAD, 30}).Key("ADD_WARE", {SAUSAGE, 30});
    s.Key("RELEASE_ALL_HOUSES").Key("CENTER_SCREEN", {30, 50});
    s.Key("ADD_GOAL", {TRAINING, 1, TEXT_OATH});
    s.Key("ADD_LOST_GOAL", {TICK, 0, TEXT_SUMMER_OVER, OATH_MINUTES * MINUTE});
    return s;
}

// The borderland's six start positions; a map for n players uses the first n.
constexpr s32 START[6][2] = {{22, 24}, {106, 104}, {106, 24}, {22, 104}, {64, 18}, {64, 110}};

MissionScript Borderland(u32 players) {
    MissionScript s("The Borderland: " + std::to_string(players) + " lords meet at the mountain");
    s.Key("SET_MAP", BORDERLAND_MAP).Key("SET_MULTIPLAYER").Key("SET_MAX_PLAYER", {(s32)players});
    s.Key("DISTRIBUTE_MULTIPLAYER_POSITIONS");
    for (u32 p = 0; p < players; p++) {
        const s32 x = START[p][0], y = START[p][1];
        s.Key("SET_CURR_PLAYER", {(s32)p}).Key("IF", "VALID_PLAYER");
        s.Key("CLEAR_UP", {255});
        Town(s, x, y);
        s.Key("RELEASE_ALL_HOUSES");
        s.Key("IF", "MEDIUM_WARES").Key("ADD_WARE", {BOARD, 20}).Key("ADD_WARE", {STONE, 20});
        s.Key("ADD_WARE", {BREAD, 10}).Key("ENDIF");
        s.Key("IF", "MANY_WARES").Key("ADD_WARE", {BOARD, 30}).Key("ADD_WARE", {IRON, 10});
        s.Key("ADD_WARE", {COAL, 10}).Key("ADD_WARE", {SWORD, 4}).Key("ENDIF");
        s.Key("CENTER_SCREEN", {x, y}).Key("ENDIF");
    }
    return s;
}

// The houses three tiles wide; the others are two.
s32 Width(s32 house) {
    for (s32 wide :
         {WEAPONSMITH, ARMOURY, STOREHOUSE, STABLE, SCHOOL, PIGFARM, WOODWORKSHOP, LEATHERWORKSHOP, BARRACKS, INN})
        if (house == wide) return 3;
    return 2;
}

// Who works in a house of a settled town; -1 nobody.
s32 Inhabitant(s32 house) {
    switch (house) {
        case SAWMILL:
        case WOODWORKSHOP:
        case LEATHERWORKSHOP:
            return SAWYER;
        case BAKERY:
        case MILL:
            return BAKER;
        case BUTCHER:
        case TANNERY:
            return BUTCHER_MAN;
        case PIGFARM:
            return HERDSMAN;
        case WEAPONSMITH:
        case ARMOURY:
            return SMITH;
        case INN:
        case SCHOOL:
            return KEEPER;
        case TOWER:
            return RECRUIT;  // the watch
        default:
            return -1;
    }
}

// The land of a map where a quarter may be laid out: its houses need ground they may
// stand on and, like their streets, no tree or rock on it.
class Land {
public:
    explicit Land(void (*buildMap)(L_MAP& map)) { buildMap(Map); }
    bool Clear(s32 x, s32 y) const {
        if (x <= 0 || y <= 0 || x >= (s32)Map.Width - 1 || y >= (s32)Map.Height - 1) return false;
        const L_MAPPOS* t = Tile(x, y);
        return t->MapElement == 255 && (t->BuildFlags & L_MAPPOS_BUILD_WALKABLE);
    }
    bool Ground(s32 x, s32 y) const { return Clear(x, y) && (Tile(x, y)->BuildFlags & L_MAPPOS_BUILD_HOUSE); }

private:
    const L_MAPPOS* Tile(s32 x, s32 y) const { return Map.Tiles + y * (s32)Map.Width + x; }
    L_MAP Map;
};

// A quarter of a town beside its storehouse at (x, y), north of the storehouse or south
// of the lane behind it, in the clearings of the land: bands of houses between streets
// three rows apart, every house's door on the street south of it, and each street joined
// to the one before it by a lane between the houses of the band they enclose. The houses
// laid move from houses to placed.
void Quarter(MissionScript& s, const Land& land, s32 x, s32 y, bool north, std::vector<s32>& houses,
             std::vector<s32>& placed) {
    constexpr s32 BANDS = 7, HALF = 18;
    std::set<std::pair<s32, s32>> streets, footprints, rings;
    auto street = [&](s32 sx, s32 sy) { streets.insert({sx, sy}); };
    // The clear run of a street's row around column c, within the quarter.
    auto run = [&](s32 c, s32 row, s32& a, s32& b) {
        for (a = c; a > x - HALF && land.Clear(a - 1, row);) a--;
        for (b = c; b < x + HALF && land.Clear(b + 1, row);) b++;
    };
    // The first street meets the high street north of the storehouse, or is the lane
    // behind it.
    s32 row = north ? y - 4 : y + 5, c = north ? x - 3 : x, a, b;
    if (north)
        for (s32 sy = y; sy >= row; sy--) street(c, sy);
    run(c, row, a, b);
    // A house whose two rows end on row top, from column left on: its footprint on
    // ground a house may stand on, the ring around it clear, neither on another house.
    auto fits = [&](s32 left, s32 wide, s32 top) {
        for (s32 sy = top - 2; sy <= top; sy++) {
            for (s32 sx = left - 1; sx <= left + wide; sx++) {
                if (footprints.count({sx, sy})) return false;
                const bool ring = sy == top - 2 || sx < left || sx == left + wide;
                if (!(ring ? land.Clear(sx, sy) : land.Ground(sx, sy))) return false;
            }
        }
        return true;
    };
    for (s32 band = 0; band < BANDS && !houses.empty(); band++) {
        // North the houses open on this street and the next is above them; south the
        // next street, three rows on, is theirs.
        const s32 next = north ? row - 3 : row + 3;
        const s32 door = north ? row : next, top = north ? row - 1 : next - 1;
        // The lane to the next street: the column of this street's run from which the
        // longest run of the next goes on.
        s32 lane = -1, na = 0, nb = -1;
        for (s32 col = a; col <= b; col++) {
            s32 ra, rb;
            if (!land.Clear(col, top) || !land.Clear(col, top - 1) || !land.Clear(col, next)) continue;
            run(col, next, ra, rb);
            if (rb - ra <= nb - na) continue;
            lane = col;
            na = ra;
            nb = rb;
        }
        if (lane < 0) break;
        const s32 da = north ? a : na, db = north ? b : nb;  // the run the doors open on
        street(lane, top);
        street(lane, top - 1);
        // From west to east, each place takes the first house of the list that fits it.
        for (s32 at = da + 1; at < db && !houses.empty(); at++) {
            for (size_t i = 0; i < houses.size(); i++) {
                const s32 type = houses[i], wide = Width(type);
                if (type == STOREHOUSE || at + wide > db || (lane >= at && lane < at + wide) || !fits(at, wide, top))
                    continue;
                for (s32 sy = top - 2; sy <= top + 1; sy++) {
                    for (s32 sx = at - 1; sx <= at + wide; sx++) {
                        const bool foot = sy >= top - 1 && sy <= top && sx >= at && sx < at + wide;
                        (foot ? footprints : rings).insert({sx, sy});
                    }
                }
                const s32 px = at + (wide == 3 ? 1 : 0);
                for (s32 sx = std::min(px, lane); sx <= std::max(px, lane); sx++) street(sx, door);
                s.Key("SET_HOUSE", {type, px, top});
                placed.push_back(type);
                houses.erase(houses.begin() + (s32)i);
                at += wide;
                break;
            }
        }
        for (s32 sx = std::min(lane, c); sx <= std::max(lane, c); sx++) street(sx, row);
        row = next;
        c = lane;
        a = na;
        b = nb;
    }
    // A storehouse of the quarter: its door on one of the quarter's streets, as far from
    // the first storehouse as the land allows, so that the serfs share two doors.
    const auto depot = std::find(houses.begin(), houses.end(), STOREHOUSE);
    s32 far = -1, fx = 0, fy = 0;
    for (const auto& [px, door] : streets) {
        if (depot == houses.end() || (north ? door > y - 4 : door < y + 8)) continue;
        bool clear = true;
        for (s32 sy = door - 4; sy <= door && clear; sy++) {
            for (s32 sx = px - 2; sx <= px + 2 && clear; sx++) {
                const bool foot = sy >= door - 3 && sy < door && sx >= px - 1 && sx <= px + 1;
                clear = !footprints.count({sx, sy}) &&
                        (foot ? land.Ground(sx, sy) && !rings.count({sx, sy}) && !streets.count({sx, sy})
                              : land.Clear(sx, sy));
            }
        }
        const s32 d = std::abs(px - x) + std::abs(door - y);
        if (clear && d > far) far = d, fx = px, fy = door - 1;
    }
    if (far >= 0) {
        s.Key("SET_HOUSE", {STOREHOUSE, fx, fy});
        placed.push_back(STOREHOUSE);
        houses.erase(depot);
    }
    for (const auto& [sx, sy] : streets) s.Key("SET_STREET", {sx, sy});
}

// A settled town around the storehouse at (x, y): quarters on the side away from the
// map's edge and then on the other, as far as the land allows, and the people who work
// in them, who come after the houses so that none stands on a site.
void SettledTown(MissionScript& s, const Land& land, s32 x, s32 y, std::vector<s32> houses) {
    std::vector<s32> placed;
    for (bool north : {y > 64, y <= 64}) Quarter(s, land, x, y, north, houses, placed);
    for (s32 type : placed)
        if (Inhabitant(type) >= 0) s.Key("SET_UNIT_BY_STOCK", {Inhabitant(type)});
}

// A lord's settled town around his storehouse at (x, y): its street, a barracks by it
// (barracks tiles east or west), an inn, a school and a workshop on a lane behind (their
// tiles east or west), his household, wares and arms, and the quarters of a town settled
// before the game, for a lord raises one house at a time: its food chain, its workshops
// and towers.
void LordsTown(MissionScript& s, const Land& land, s32 x, s32 y, s32 barracks, s32 inn, s32 school, s32 workshop) {
    // An inn, a school and a wood workshop on a lane south of the high street, before
    // anyone stands there.
    s.Key("SET_HOUSE", {INN, x + inn, y + 4}).Key("SET_HOUSE", {SCHOOL, x + school, y + 4});
    s.Key("SET_HOUSE", {WOODWORKSHOP, x + workshop, y + 4});
    const s32 west = std::min({inn, school, workshop, 0}) - 2, east = std::max({inn, school, workshop, 0}) + 2;
    for (s32 sx = x + west; sx <= x + east; sx++) s.Key("SET_STREET", {sx, y + 5});
    for (s32 sy = y + 2; sy <= y + 4; sy++) s.Key("SET_STREET", {x, sy});
    Town(s, x, y);
    RivalHousehold(s);
    // The high street is two lanes wide before the storehouse, where everyone comes and goes.
    for (s32 sx = x - 6; sx <= x + 7; sx++) s.Key("SET_STREET", {sx, y + 1});
    for (s32 sx = x - 3; sx <= x + 3; sx++) s.Key("SET_STREET", {sx, y + 2});
    s.Key("SET_HOUSE", {BARRACKS, x + barracks, y});
    // Its people come after the barracks, whose site they would stand on.
    SettledTown(s, land, x, y,
                {MILL, BAKERY, BUTCHER, PIGFARM, SAWMILL, TOWER, TANNERY, LEATHERWORKSHOP, WEAPONSMITH, ARMOURY, TOWER,
                 MILL, BAKERY, BUTCHER, PIGFARM, SAWMILL, TOWER, STOREHOUSE, MILL, BAKERY});
    // One serf a house: more crowd the storehouse's door.
    s.Key("SET_AI_CHARACTER", "WORKER_FACTOR", {10});
    s.Key("ADD_WEAPON", {SWORD, 8}).Key("ADD_WEAPON", {AXE, 12}).Key("ADD_WEAPON", {MAIL, 4});
    s.Key("RELEASE_ALL_HOUSES");
}

// Guarded points in the clearings around a lord's town, beyond its quarters, where the
// groups that come back from a raid are posted again: a group left standing where its
// enemy fell is fed from home across the land, and the serfs who carry its food and the
// soldiers who wait for it starve on the way. A lord posts every group he has, and one he
// cannot post stands where it formed, before a door of his town: he has a point for every
// group his army fields. A point is for one soldier class (the mission's keys know no
// point for any class): pole arms, blades, bows and blades again, as his barracks trains them.
// None lies nearer another town, whose streets the soldiers standing there would block.
void GuardPoints(MissionScript& s, const Land& land, s32 x, s32 y, const std::vector<std::pair<s32, s32>>& towns) {
    constexpr s32 NEAR = 24, FAR = 40, POINTS = 10, APART = 8;
    constexpr s32 CLASSES[4] = {L_UNIT_GROUP_CLASS_POLEARM, L_UNIT_GROUP_CLASS_MELEE, L_UNIT_GROUP_CLASS_RANGED,
                                L_UNIT_GROUP_CLASS_MELEE};
    std::vector<std::pair<s32, s32>> points;
    // Ring by ring outwards, at sixteen bearings from north clockwise, each facing away, on
    // open land: a member whose place is in the woods stands where he can.
    for (s32 r = NEAR; r <= FAR && points.size() < POINTS; r += 2) {
        const s32 h = r / 2;
        const s32 RING[16][2] = {{0, -r}, {h, -r}, {r, -r}, {r, -h}, {r, 0},  {r, h},  {r, r},  {h, r},
                                 {0, r},  {-h, r}, {-r, r}, {-r, h}, {-r, 0}, {-r, -h}, {-r, -r}, {-h, -r}};
        for (s32 b = 0; b < 16 && points.size() < POINTS; b++) {
            const s32 gx = x + RING[b][0], gy = y + RING[b][1];
            auto reach = [&](s32 tx, s32 ty) { return std::max(std::abs(tx - gx), std::abs(ty - gy)); };
            bool clear = std::none_of(towns.begin(), towns.end(), [&](const std::pair<s32, s32>& t) {
                return (t.first != x || t.second != y) && reach(t.first, t.second) <= std::max(NEAR, r);
            });
            clear = clear && std::none_of(points.begin(), points.end(),
                                          [&](const std::pair<s32, s32>& p) { return reach(p.first, p.second) < APART; });
            for (s32 sy = gy - 1; sy <= gy + 1 && clear; sy++)
                for (s32 sx = gx - 1; sx <= gx + 1 && clear; sx++) clear = land.Clear(sx, sy);
            if (!clear) continue;
            s.Key("SET_AI_DEFENSE", {gx, gy, (b + 1) / 2 % 8, CLASSES[points.size() % 4], 14, 1});
            points.push_back({gx, gy});
        }
    }
}

// A rival lord of the borderland at (x, y) in his settled town, two guarded points, a
// raid when his army is ready and another whenever it is again; the character makes each
// lord his own.
void Rival(MissionScript& s, const Land& land, s32 player, s32 x, s32 y, s32 barracks, s32 inn, s32 school,
           s32 workshop, s32 defense, s32 attackFactor, s32 builders, s32 tick) {
    s.Key("SET_CURR_PLAYER", {player}).Key("SET_AI_PLAYER").Key("SET_AI_START_POSITION", {x, y});
    // The lords are leagued against the steward.
    for (s32 other = 1; other < 6; other++)
        if (other != player) s.Key("SET_ALLIANCE", {other, 1});
    LordsTown(s, land, x, y, barracks, inn, school, workshop);
    s.Key("SET_AI_CHARACTER", "TOWN_DEFENSE", {defense}).Key("SET_AI_CHARACTER", "ATTACK_FACTOR", {attackFactor});
    // Melee groups of twelve in rows of four.
    s.Key("SET_AI_CHARACTER", "TROUP_PARAM", {0, 12, 4});
    s.Key("SET_AI_CHARACTER", "CONSTRUCTORS", {builders});
    // Two guarded points beside the town, clear of its streets, where standing soldiers
    // would block the serfs.
    s.Key("SET_AI_DEFENSE", {x - 20, y + 2, 4, 0, 14, 1}).Key("SET_AI_DEFENSE", {x + 20, y - 2, 0, 2, 10, 0});
    std::vector<std::pair<s32, s32>> towns;
    for (const s32(&t)[2] : START) towns.push_back({t[0], t[1]});
    GuardPoints(s, land, x, y, towns);
    s.Key("SET_AI_ATTACK", "TYPE", {1}).Key("SET_AI_ATTACK", "TARGET", {1}).Key("SET_AI_ATTACK", "COUNTER", {tick});
    s.Key("SET_AI_ATTACK", "TOTAL_AMOUNT", {12}).Key("SET_AI_ATTACK", "TROUP_AMOUNT", {0, 1});
    s.Key("SET_AI_ATTACK", "RANGE", {150}).Key("COPY_AI_ATTACK", {0});
    // Again whenever one melee group is full: one group alone is counted, and a group
    // seldom grows past its twelve. Only against an enemy within a march that a soldier
    // fed at home comes back from: a raid across the whole land is fed by serfs walking
    // after it, and they and the raiders starve on the way.
    s.Key("SET_AI_ATTACK", "TYPE", {2}).Key("SET_AI_ATTACK", "TARGET", {2}).Key("SET_AI_ATTACK", "TOTAL_AMOUNT", {12});
    s.Key("SET_AI_ATTACK", "TROUP_AMOUNT", {0, 1}).Key("SET_AI_ATTACK", "RANGE", {70}).Key("COPY_AI_ATTACK", {1});
}

MissionScript Harrowmere() {
    MissionScript s("The Lord of Harrowmere: a rival town across the hills");
    s.Key("SET_MAP", HARROWMERE_MAP).Key("SET_MAX_PLAYER", {2}).Key("SET_HUMAN_PLAYER", {0});
    s.Key("ENABLE_PLAYER", {0}).Key("ENABLE_PLAYER", {1});
    s.Key("SET_CURR_PLAYER", {0}).Key("CLEAR_UP", {255}).Key("SET_MAP_COLOR", {26});
    Town(s, 30, 50);
    s.Key("SET_HOUSE", {WOODCUTTER, 20, 50}).Key("SET_HOUSE", {SCHOOL, 24, 45}).Key("SET_HOUSE", {BARRACKS, 37, 43});
    HighStreet(s);
    Inn(s);
    s.Key("ADD_WEAPON", {SWORD, 5}).Key("ADD_WEAPON", {BOW, 3});
    // Two groups keep watch on the road to Harrowmere.
    s.Key("SET_GROUP", {MILITIA, 62, 46, 2, 3, 6}).Key("SET_GROUP_FOOD");
    s.Key("SET_GROUP", {BOWMAN, 62, 52, 2, 3, 6}).Key("SET_GROUP_FOOD");
    s.Key("RELEASE_ALL_HOUSES").Key("CENTER_SCREEN", {30, 50});
    s.Key("SET_CURR_PLAYER", {1}).Key("SET_AI_PLAYER").Key("SET_AI_START_POSITION", {86, 44});
    s.Key("SET_MAP_COLOR", {106}).Key("SET_NEW_REMAP", {104, 105, 106, 107, 108, 109, 110, 111});
    // Harrowmere is an old town, settled long before the game, by its woods and its stone.
    const Land land(BuildHarrowmereMap);
    // The barracks west of the storehouse: east of it the land ends in a strip three tiles
    // wide, where the groups that formed before the barracks' door stood in the way of the
    // recruits going in and of the serfs, and a late game's crowd there starved for good.
    LordsTown(s, land, 86, 44, -6, -2, -8, -14);
    s.Key("ADD_WEAPON", {IRON_SHIELD, 4});
    s.Key("SET_GROUP", {MILITIA, 70, 40, 6, 4, 12}).Key("SET_GROUP_FOOD");
    s.Key("SET_GROUP", {BOWMAN, 70, 52, 6, 3, 6}).Key("SET_GROUP_FOOD");
    s.Key("SET_AI_CHARACTER", "TOWN_DEFENSE", {60});
    s.Key("SET_AI_CHARACTER", "RECRUTS", {8}).Key("SET_AI_CHARACTER", "ATTACK_FACTOR", {200});
    s.Key("SET_AI_CHARACTER", "TROUP_PARAM", {0, 9, 3}).Key("SET_AI_CHARACTER", "RECRUT_COUNT", {1500});
    s.Key("SET_AI_DEFENSE", {68, 42, 6, 0, 14, 1}).Key("SET_AI_DEFENSE", {68, 54, 6, 2, 10, 0});
    GuardPoints(s, land, 86, 44, {{30, 50}, {86, 44}});
    s.Key("SET_AI_ATTACK", "TARGET", {1}).Key("SET_AI_ATTACK", "TYPE", {1});
    s.Key("SET_AI_ATTACK", "COUNTER", {4000}).Key("SET_AI_ATTACK", "TOTAL_AMOUNT", {12});
    s.Key("SET_AI_ATTACK", "TROUP_AMOUNT", {0, 1}).Key("SET_AI_ATTACK", "RANGE", {120});
    s.Key("COPY_AI_ATTACK", {0});
    // And again whenever two melee groups are ready, against the nearest of the enemy: the
    // lord fills a group to nine, so two full groups bring the eighteen asked for.
    s.Key("SET_AI_ATTACK", "TYPE", {2}).Key("SET_AI_ATTACK", "TARGET", {2}).Key("SET_AI_ATTACK", "TOTAL_AMOUNT", {18});
    s.Key("SET_AI_ATTACK", "TROUP_AMOUNT", {0, 2});
    s.Key("COPY_AI_ATTACK", {1});
    s.Key("ADD_ATTACK_MAIN_POS", {0, 56, 48}).Key("ADD_ATTACK_SUB_POS", {0, 0, 50, 44});
    s.Key("SET_CURR_PLAYER", {0});
    s.Key("ADD_GOAL", {NO_HOUSES, 1, TEXT_HARROWMERE_FALLEN, 1});
    s.Key("ADD_LOST_GOAL", {NO_HOUSES, 0, TEXT_TOWN_LOST, 0});
    return s;
}

// The skirmish: the steward at the first start of the borderland, five rival lords leagued
// against him at the others; won when no house of theirs is left.
MissionScript SixBanners() {
    MissionScript s("The Six Banners: five rival lords around the mountain");
    const Land land(BuildBorderlandMap);
    s.Key("SET_MAP", BORDERLAND_MAP).Key("SET_MAX_PLAYER", {6}).Key("SET_HUMAN_PLAYER", {0});
    for (s32 p = 0; p < 6; p++) s.Key("ENABLE_PLAYER", {p});
    s.Key("SET_CURR_PLAYER", {0}).Key("CLEAR_UP", {255});
    Town(s, START[0][0], START[0][1]);
    HighStreet(s, START[0][0], START[0][1]);
    Inn(s, START[0][0], START[0][1]);
    // The steward's town is settled too, behind his high street: the lords' armies have
    // houses to march on, again and again, until the middle of the game.
    for (s32 sy = START[0][1] + 2; sy <= START[0][1] + 4; sy++) s.Key("SET_STREET", {START[0][0], sy});
    SettledTown(s, land, START[0][0], START[0][1],
                {MILL, BAKERY, BUTCHER, PIGFARM, SAWMILL, TOWER, TANNERY, WOODWORKSHOP, MILL, BAKERY, BUTCHER, SAWMILL,
                 TOWER, SCHOOL, INN, MILL, BAKERY, BUTCHER, SAWMILL, TOWER, MILL, BAKERY, SAWMILL, STOREHOUSE});
    s.Key("RELEASE_ALL_HOUSES").Key("CENTER_SCREEN", {START[0][0], START[0][1]});
    // The barracks, the inn, the school and the workshop, town defence, attack factor,
    // builders and the first raid's tick. The south-eastern lord's clearings lie farthest
    // from his storehouse: more builders lay his longer roads.
    const s32 lord[5][8] = {{6, -4, -9, -13, 50, 250, 8, 6000}, {6, 4, 9, 14, 70, 200, 4, 8000},
                            {6, -4, -9, -13, 30, 300, 6, 5000}, {-6, 4, 9, -2, 60, 150, 5, 9000},
                            {6, -4, 4, -10, 40, 250, 7, 7000}};
    for (s32 p = 1; p < 6; p++) {
        const s32* l = lord[p - 1];
        Rival(s, land, p, START[p][0], START[p][1], l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7]);
    }
    s.Key("SET_CURR_PLAYER", {0});
    for (s32 p = 1; p < 6; p++) s.Key("ADD_GOAL", {NO_HOUSES, 1, TEXT_LORD_FALLEN, p});
    return s;
}

// A world of the map, with the pools, as a mission builds it; removed with the object.
class PlacementWorld {
public:
    PlacementWorld(void (*buildMap)(L_MAP& map), const std::vector<u8>& houseDescriptions) {
        lpMAP = new L_MAP();
        buildMap(*lpMAP);
        L_GLOBALS_InitGameData();
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("ostvale-houses-" + std::to_string(getpid()) + ".tmp");
        std::ofstream(path, std::ios::binary)
            .write((const char*)houseDescriptions.data(), (std::streamsize)houseDescriptions.size());
        int* file = ZephraFile::FileOpen(path.string().c_str(), ZEPFILE_READ);
        Ready = file && L_HOUSE_DESCRIPTION_LOAD(file);
        if (file) ZephraFile::FileClose(file);
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    ~PlacementWorld() {
        L_GLOBALS_DeleteGameData();
        L_HOUSE_DESCRIPTION_RESET();
    }
    PlacementWorld(const PlacementWorld&) = delete;
    PlacementWorld& operator=(const PlacementWorld&) = delete;

    bool Ready = false;

private:
    SampleTables Tables;
};

bool PlaceHouse(s32 type, s32 x, s32 y, u8 player) {
    if (type < 0 || type >= (s32)L_HOUSE_TYPE_COUNT) return false;
    const L_HOUSE_DESCRIPTION_STRUCT& d = L_HOUSE_DESCRIPTION[type];
    return L_MAPCHECK_CanBuildHouseMarking((u8)(x + d.EntranceDx), (u8)(y + d.EntranceDy), (u8)type, player, nullptr) &&
           lpHOUSEPOOL->AddFinishedHouse((u8)x, (u8)y, (u8)type, player) != L_HOUSE_NONE;
}

bool PlaceUnit(s32 type, s32 x, s32 y, u8 player) {
    if (!lpMAP->CheckValidLongPosition(x, y)) return false;
    const L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    return (t->BuildFlags & L_MAPPOS_BUILD_WALKABLE) && t->Unit == L_MAPPOS_NO_OBJECT &&
           lpUNITPOOL->AddUnit((u8)type, player, (u8)x, (u8)y) != L_UNIT_NONE;
}

// A street goes where the ground takes one: no water, tree, rock or house in its way. A
// mission may also lay one on bare ore, where a player may not.
bool PlaceStreet(s32 x, s32 y) {
    if (!lpMAP->CheckValidLongPosition(x, y)) return false;
    const L_MAPPOS* t = lpMAP->GetMapPos(x, y);
    return (t->BuildFlags & L_MAPPOS_BUILD_STREET) ||
           (t->MapElement == 255 && (t->BuildFlags & L_MAPPOS_BUILD_WALKABLE));
}

}  // namespace

std::vector<SampleMission> SampleMissions() {
    std::vector<SampleMission> missions = {
        {"data\\mission\\mission0.dat", TrainingCourse(), BuildFoundingMap},
        {"data\\mission\\mission1.dat", TownOfOstvale(), BuildWinterMap},
        {"data\\mission\\mission2.dat", Harrowmere(), BuildHarrowmereMap},
        {"data\\mission\\mission3.dat", BattleOfTheFord(), BuildFordMap},
        {"data\\mission\\mission4.dat", LongWatch(), BuildWatchMap},
        {"data\\mission\\mission5.dat", BuildersOath(), BuildSummerMap},
        {"data\\mission\\mission6.dat", SixBanners(), BuildBorderlandMap},
    };
    for (u32 map = 0; map < 3; map++)
        missions.push_back({"data\\mission\\mmission" + std::to_string(map) + ".dat", Borderland(2 + 2 * map),
                            BuildBorderlandMap});
    return missions;
}

bool CheckPlacements(const SampleMission& mission, const std::vector<u8>& houseDescriptions, std::string& why) {
    PlacementWorld world(mission.BuildMap, houseDescriptions);
    if (!world.Ready) {
        why = "the house descriptions cannot be read";
        return false;
    }
    u8 player = 0;
    for (const MissionScript::Line& line : mission.Script.Lines()) {
        const std::vector<s32>& v = line.Values;
        bool placed = true;
        if (line.Keyword == "SET_CURR_PLAYER") player = (u8)v[0];
        else if ((line.Keyword == "CLEAR_UP" && v[0] == 255) || line.Keyword == "SET_AI_PLAYER") lpMAP->ClearUpAll(player);
        else if (line.Keyword == "SET_STOCK") placed = PlaceHouse(L_HOUSE_TYPE_STOREHOUSE, v[0], v[1], player);
        else if (line.Keyword == "SET_HOUSE") placed = PlaceHouse(v[0], v[1], v[2], player);
        else if (line.Keyword == "SET_UNIT") placed = PlaceUnit(v[0], v[1], v[2], player);
        else if (line.Keyword == "SET_STREET") placed = PlaceStreet(v[0], v[1]);
        else if (line.Keyword == "SET_FIELD") placed = lpMAP->CheckValidLongPosition(v[0], v[1]);
        if (placed) continue;
        why = mission.Entry + ": !" + line.Keyword;
        for (s32 value : v) why += " " + std::to_string(value);
        why += " is refused";
        return false;
    }
    return true;
}
