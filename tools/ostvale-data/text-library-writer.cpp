// The English text libraries: "data/misc/text.eng" (game) and "data/misc/setup.eng"
// (front end). File layout, little-endian: u16 count, u32 block size, count u16
// offsets (0xFFFF: no text), then the block of NUL-terminated texts.
#include <map>
#include <string>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/mission-scripts.h"

namespace {

using Texts = std::map<u16, std::string>;

// Number 200 needs a text of its own for the program's credits to be shown.
const char* const CreditsMarker = "Credits";

// The load list before a game (front end) and the one in a game name a free slot and the
// automatic save alike. "Automatic save" also labels the settings' option that makes it.
const char* const EmptySlot = "Empty slot";
const char* const AutomaticSave = "Automatic save";

const Texts GameTexts = {
    // Shown where a view has no text.
    {0, ""},
    // The names of the 29 house types, from 1.
    {1, "Sawmill"}, {2, "Smelting works"}, {3, "Weaponsmith"}, {4, "Coal mine"}, {5, "Iron mine"}, {6, "Gold mine"},
    {7, "Chapel"}, {8, "Bakery"}, {9, "Farmstead"}, {10, "Woodcutter's hut"}, {11, "Armoury"},
    {12, "Storehouse"}, {13, "Stable"}, {14, "School"}, {15, "Quarry"}, {16, "Mint"},
    {17, "Pig farm"}, {18, "Lookout tower"}, {19, "Oven"}, {20, "Wheelwright"}, {21, "Saddler"},
    {22, "Barracks"}, {23, "Mill"}, {24, "Charcoal burner"}, {25, "Butcher's shop"}, {26, "Tannery"},
    {27, "Carpenter"}, {28, "Inn"}, {29, "Vineyard"},
    // The names of the 27 wares, from 40.
    {40, "Logs"}, {41, "Stone"}, {42, "Boards"}, {43, "Iron ore"}, {44, "Gold ore"}, {45, "Coal"},
    {46, "Iron"}, {47, "Coins"}, {48, "Wine"}, {49, "Grain"}, {50, "Bread"}, {51, "Flour"},
    {52, "Leather"}, {53, "Sausages"}, {54, "Pigs"}, {55, "Hides"}, {56, "Wooden shields"}, {57, "Iron shields"},
    {58, "Leather jerkins"}, {59, "Mail shirts"}, {60, "Axes"}, {61, "Swords"}, {62, "Lances"}, {63, "Pikes"},
    {64, "Bows"}, {65, "Crossbows"}, {66, "Horses"},
    // The names of the 35 unit types, from 70; the animals past 29 give way to the
    // descriptions below, for no panel ever shows an animal.
    {70, "Serf"}, {71, "Woodcutter"}, {72, "Miner"}, {73, "Herdsman"}, {74, "Farmer"}, {75, "Joiner"},
    {76, "Baker"}, {77, "Butcher"}, {78, "Journeyman"}, {79, "Builder"}, {80, "Stonemason"}, {81, "Smith"},
    {82, "Smelter"}, {83, "Recruit"}, {84, "Militiaman"}, {85, "Axeman"}, {86, "Swordsman"}, {87, "Bowman"},
    {88, "Crossbowman"}, {89, "Lanceman"}, {90, "Pikeman"}, {91, "Horseman"}, {92, "Knight"},
    {93, "Barbarian"}, {94, "Deer"}, {95, "Hare"}, {96, "Boar"}, {97, "Fox"}, {98, "Pheasant"}, {99, "Duck"},
    // What each trade of the town does, for the panel of a citizen.
    {100, "The serf carries every ware from house to house and from the storehouse to the building sites. "
          "Where serfs are few, the whole town waits."},
    {101, "The woodcutter fells the trees about his hut and brings the logs home. Plant no house where "
          "his forest stands."},
    {102, "The miner digs coal, ore and gold out of the mountain, as long as bread, sausage or wine "
          "reach his mine."},
    {103, "The herdsman keeps the pigs and horses of the farms and fattens them on grain."},
    {104, "The farmer sows and reaps the grain on his fields and tends the vines on the hillsides."},
    {105, "The joiner saws boards and shapes shields, lances and bows in the workshops."},
    {106, "The baker grinds the grain at the mill and bakes the bread that feeds the miners and the "
          "soldiers."},
    {107, "The butcher makes sausages of the pigs and tans their hides into leather."},
    {108, "The journeyman serves wherever a hand is wanted: at the inn, the oven, the charcoal kiln, the "
          "carpenter's bench and the chapel."},
    {109, "The builder levels the ground and raises every house from the boards and stones the serfs "
          "bring him."},
    {110, "The stonemason breaks the stone at the quarry for the walls of the town."},
    {111, "The smith forges axes, swords and pikes and beats out mail and iron shields."},
    {112, "The smelter melts the ore into iron and strikes the town's coin at the mint."},
    {113, "The recruit has left his trade to take up arms. At the barracks he is armed and becomes a "
          "soldier."},
    // The control panel: main buttons, cancel, titles.
    {160, "Build houses, roads, fields and vineyards"},
    {161, "Share out iron, coal, boards and grain"},
    {162, "Count your houses and your folk"},
    {164, "Game menu: save, load, settings and leave"},
    {165, "Back"},
    {166, "Building"},
    {167, "Wares"},
    {168, "The town"},
    {170, "Game menu"},
    {172, "Load a game"},
    {173, "Save the game"},
    // The game menu, the quit question and the settings.
    {174, "Load a game"},
    {175, "Save the game"},
    {176, "Do you truly wish to leave this game?"},
    {177, "Yes, leave"},
    {178, "No, stay"},
    {179, "Settings"},
    {180, "Leave the game"},
    {181, "Brightness"},
    {182, "+"},
    {183, "-"},
    {184, "Brighter"},
    {185, "Darker"},
    {186, "Night"},
    {187, "Dusk"},
    {188, "Overcast"},
    {189, "Daylight"},
    {190, "Bright day"},
    {191, "High summer"},
    {194, "Sound"},
    {195, "How loud the game is"},
    // The save-game list: the names of empty slots, and how a save is named (the mission,
    // the hours and the minutes played).
    {202, EmptySlot},
    {203, AutomaticSave},
    {204, "Fast scrolling"},
    {205, "Mission %d, %d:%02d"},
    {206, "Network game %d, %d:%02d"},
    // The build menu.
    {210, "Clear away"},
    {211, "Clear away a marking, or tear down your own house"},
    {212, "Road"},
    {213, "Mark a road; click it again to take it away"},
    {214, "Field"},
    {215, "Mark a field for the farmer to sow"},
    {218, "Vineyard"},
    {219, "Mark a vineyard on a sunny slope"},
    {248, "This house is not yet granted to you"},
    // The house panels.
    {225, "Stop the training"},
    {227, "Takes in:"},
    {228, "Condition"},
    {229, "Makes"},
    {230, "Builders raise the house from the boards and stones that serfs bring by road."},
    {231, "Tear it down"},
    {232, "Shall this house be torn down? What stands in it is lost."},
    {233, "Tear the house down for good"},
    {234, "Order one less (right click: ten)"},
    {235, "Order one more (right click: ten)"},
    {236, "The builders wait for boards, and your storehouses have none left."},
    {237, "The soldier before"},
    {238, "The next soldier"},
    {239, "The builders wait for stone, and your storehouses have none left."},
    {240, "Arm a recruit as this soldier"},
    {241, "The next trade"},
    {242, "The trade before"},
    {243, "Teach a citizen this trade"},
    {245, "Each piece needs:"},
    {246, "Take wares in, or let no serf deliver here"},
    {247, "Repair the house, or leave it as it is"},
    // The unit panel.
    {251, "Provisions"},
    {252, "Turn the troop to the left"},
    {253, "Turn the troop to the right"},
    {254, "Attack"},
    {255, "Halt"},
    {256, "March"},
    {257, "Join another troop of the same arms"},
    {258, "Split the troop in two"},
    {259, "Send for food"},
    {260, "Storm forward"},
    {261, "One more man in each rank"},
    {262, "One man fewer in each rank"},
    {266, "Choose where the troop shall go."},
    {267, "Choose where the troop shall go."},
    {268, "Click where the troop shall march; drag to face."},
    {269, "Click a troop of the same arms to join."},
    {270, "Click what the troop shall attack."},
    {271, "Back"},
    {272, "These folk are not yet in your service"},
    // The message reader.
    {273, "Delete"},
    {274, "Throw this message away"},
    {275, "Send"},
    {276, "Send your words to the lords chosen below"},
    {277, "Go there"},
    {278, "Look at the place of this message"},
    {279, "Close"},
    {280, "Roll the paper up again"},
    {281, "Answer"},
    {282, "Write back to the lords"},
    {200, CreditsMarker},
    // The message, economy-help, chat and pause block, from 283 in English.
    {283, "Alliances"},
    {284, "Choose your allies and your foes"},
    {285, "allied"},
    {286, "hostile"},
    {287, "The quarry has no stone left to cut."},
    {288, "The coal mine has no coal left."},
    {289, "The iron mine has no ore left."},
    {290, "The gold mine has no gold left."},
    {291, "A house stands ready but nobody lives in it."},
    {292, "Your soldiers are hungry and need food."},
    {293, "Share out the iron"},
    {294, "Iron goes to"},
    {295, "Share out the coal"},
    {296, "Coal goes to"},
    {297, "Share out the boards"},
    {298, "Boards go to"},
    {299, "Share out the grain"},
    {300, "Grain goes to"},
    {301, "Write a message"},
    {302, "%s: %s"},
    {303, "Alliances: choose your friends and your foes"},
    {304, "Paused"},
    // The box of a network game that lost a player or its host.
    {479, "The Messenger Returns"},
    {480, "%s has left the game."},
    {481, "A lord is no longer heard from."},
    {482, "The host is gone. SPACE ends the game."},
    // What a network game's screen says while it waits long for other machines.
    {483, "Waiting for word from %s."},
    // What the mission goals announce when they are met.
    {400, "Spring has come, and the town of Ostvale has come through the long winter."},
    {401, "Your storehouse, school and barracks have fallen. Ostvale is lost."},
    {402, "The halls of Harrowmere stand burnt and empty. The valley is yours."},
    {403, "The last banner of the raiders has fallen at the ford."},
    {404, "Your last soldiers have fallen on the field."},
    {405, "The granaries of Ostvale are counted and found full."},
    {406, "The founding of Ostvale"},
    {407, "The horns of the relief sound from the west: the village has held."},
    {408, "The raiders have burnt the village to the ground."},
    {409, "Raise the town the duke's oath demands, house after house."},
    {410, "The summer is over and the duke's town is not built: the land is lost."},
    {411, "The watch reports a stranger's hut in the eastern woods, and a swordsman guarding it."},
    {412, "Another of the five lords has lost his last house."},
    // The steps of the training course, each asking for the next house.
    {500, "Your folk eat at the inn: keep it stocked with bread and sausage as the town grows."},
    {501, "Welcome, steward! Every trade is learnt at the school: build one near your storehouse."},
    {502, "Walls and roads want stone. Build a quarry by the grey rocks, with a road to its door."},
    {503, "Timber comes first. Build a woodcutter's hut and its road where the trees stand thick."},
    {504, "Logs alone raise no roof. Build a sawmill; the school trains its joiner."},
    {505, "Build a farmstead on open ground; its farmer sows and reaps the grain."},
    {506, "Grain is ground into flour at the mill. Build a mill."},
    {507, "Flour is baked into bread. Build a bakery."},
    {508, "A pig farm fattens pigs on grain for the butcher's shop. Build one."},
    {509, "The butcher's hides are tanned into leather. Build a tannery."},
    {510, "Your town stands on its own feet. The training is over: rule Ostvale well!"},
};

// The front end's: the menus, the load list, the briefing's start, the results, and the
// briefings of the sample missions (179 + the mission). A '|' starts a new line.
const Texts FrontEndTexts = {
    {3, "New Campaign"},
    {8, "Credits"},
    {9, "Quit"},
    {10, EmptySlot},
    {11, "Load a Game"},
    {12, "Begin"},
    {13, "Try Again"},
    {14, "Main Menu"},
    // The network games: the name, the provider, the sessions, the lobby, the transfer.
    {16, "Multiplayer"},
    {17, "OK"},
    {18, "Back"},
    {20, "Join a Game"},
    {21, "Host a Game"},
    {22, "Name your hall"},
    {23, "Open the Hall"},
    {24, "Halls found"},
    {25, "Join"},
    {26, "Search Again"},
    {27, "Lords"},
    {28, "Council of the lords"},
    {29, "Say:"},
    {30, "Start"},
    {31, "That name is taken."},
    {32, "- open seat -"},
    {33, "- closed -"},
    {34, "That is no name: use 1 to 24 letters."},
    {35, "'s hall"},
    {36, "%s was shown the door."},
    {37, "Lands and saved games"},
    {38, "Land"},
    {39, "Of the land"},
    {40, "Wares at the start"},
    {41, "Where each lord begins"},
    {42, "Click an open seat to sit|down. The host chooses the|land, the wares and where|each lord begins, and starts|once two lords are seated."},
    {43, "Few wares"},
    {44, "Some wares"},
    {45, "Many wares"},
    {46, "As the land says"},
    {47, "Drawn by lot"},
    {48, "The saved game is sent"},
    {49, "Cancel"},
    {50, "%d%% sent"},
    {51, "Saved game %d"},
    {52, "for %d lords"},
    {53, AutomaticSave},
    {54, "Victory!"},
    {55, "Defeat"},
    {56, "Men fallen"},
    {57, "Foes slain"},
    {58, "Houses lost"},
    {59, "Houses razed"},
    {60, "Houses built"},
    {61, "Citizens trained"},
    {62, "Arms forged"},
    {63, "Soldiers raised"},
    {64, "Time in the field"},
    // The multiplayer lands (100 + n) and what is said of them (150 + n).
    {100, "Two Banners"},
    {101, "Four Fiefs"},
    {102, "Six Crowns"},
    {150, "Two lords share the|borderland, each from a|storehouse of his own."},
    {151, "Four houses claim the|borderland, one at each|corner of the valley."},
    {152, "Six rivals on one valley:|room is scarce, and true|allies are few."},
    {180, "THE LONG WINTER||Sire, the snows have come early to|Ostvale, and the town must live on|what it gathers until the spring.||Keep the woodcutters and the mill at|work, fill the granaries and see that|bread reaches every house. Should the|storehouse, the school and the|barracks fall, the town is lost."},
    {181, "THE LORD OF HARROWMERE||Across the hills the lord of|Harrowmere has raised his own walls|and claims the fields that feed us.||Build your town swiftly, arm your men|in the barracks and burn his|storehouse, school and barracks to|the ground before he does the same|to ours."},
    {182, "THE FORD OF BRANNOCK||Raiders have crossed the river at|the ford of Brannock. There is no town|here, only the soldiers you lead.||Keep your groups together, choose|where to fight and let not one of|the raiders' banners escape. If your|last soldier falls, the ford is lost."},
    {183, "THE LONG WATCH||Raiders gather in the eastern hills|and will fall upon the village before|long. The relief from the west needs|" +
              std::to_string(LONG_WATCH_MINUTES) +
              " minutes to reach us.||Hold the village until its horns|are heard. As long as the storehouse,|the school or the barracks stands,|the village holds."},
    {185, "THE SIX BANNERS||Five lords have raised their banners|around the mountain of the borderland,|and each builds his town to rule it.||Build, arm and hold your own. The|borderland is yours when not one|house of theirs is left standing."},
    {184, "THE BUILDER'S OATH||The duke will grant us this valley|if our town stands upon it before|the summer ends, in " +
              std::to_string(OATH_MINUTES) +
              " minutes.||Raise the houses the messages ask|for, one after the other, from the|school to the tannery. Should the|summer end before the last stands,|the land is lost."},
    {200, CreditsMarker},
};

// The panel's texts are shown in views 180 pixels wide, which break a line at the last
// character that fits: they get a '|' at the last space before each line's end, at most
// so many characters of the view's font to a line.
struct PANEL_TEXTS {
    u16 First, Last;
    u32 Columns;
};
// The message reader's texts share its paper with the buttons at its right: 48 characters
// of its large font stay clear of them.
constexpr PANEL_TEXTS PANEL_TEXT_WIDTHS[] = {{100, 113, 21}, {176, 176, 20}, {230, 232, 21}, {236, 236, 21},
                                             {239, 239, 21},  {266, 270, 20}, {287, 292, 48}, {400, 412, 48},
                                             {480, 483, 48},  {500, 510, 48}};

std::string Wrapped(const std::string& text, u32 columns) {
    std::string out = text;
    size_t lineStart = 0, lastSpace = std::string::npos;
    for (size_t i = 0; i < out.size(); i++) {
        if (out[i] == ' ') lastSpace = i;
        if (i - lineStart >= columns && lastSpace != std::string::npos && lastSpace > lineStart) {
            out[lastSpace] = '|';
            lineStart = lastSpace + 1;
            lastSpace = std::string::npos;
        }
    }
    return out;
}

Texts WithPanelLines(Texts texts) {
    for (const PANEL_TEXTS& p : PANEL_TEXT_WIDTHS)
        for (u32 id = p.First; id <= p.Last; id++)
            if (auto t = texts.find((u16)id); t != texts.end()) t->second = Wrapped(t->second, p.Columns);
    return texts;
}

std::vector<u8> TextLibrary(const Texts& texts) {
    u16 count = texts.empty() ? 0 : (u16)(texts.rbegin()->first + 1);
    std::vector<u16> offsets(count, 0xFFFF);
    ByteImage block;
    for (const auto& [id, text] : texts) {
        offsets[id] = (u16)block.Bytes.size();
        block.Text(text, true);
    }
    ByteImage file;
    file.U16LE(count);
    file.U32LE((u32)block.Bytes.size());
    for (u16 offset : offsets) file.U16LE(offset);
    file.Append(block.Bytes);
    return file.Bytes;
}

bool WriteTextLibraries(const std::string& root) {
    return WriteDataFile(root, "data/misc/text.eng", TextLibrary(WithPanelLines(GameTexts))) &&
           WriteDataFile(root, "data/misc/setup.eng", TextLibrary(FrontEndTexts));
}

}  // namespace

OSTVALE_DATA_WRITER("text libraries", WriteTextLibraries);
