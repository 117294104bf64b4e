// The English text libraries: "data/misc/text.eng" (game) and "data/misc/setup.eng"
// (front end). File layout, little-endian: u16 count, u32 block size, count u16
// offsets (0xFFFF: no text), then the block of NUL-terminated texts.
#include <map>
#include <string>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"

namespace {

using Texts = std::map<u16, std::string>;

// Number 200 needs a text of its own for the program's credits to be shown.
const char* const CreditsMarker = "Credits";

const Texts GameTexts = {
    {200, CreditsMarker},
    // The buttons of the message reader, each with its help.
    {273, "Delete"},
    {274, "Throw this message away"},
    {275, "Send"},
    {276, "Send your words to the lords chosen below"},
    {277, "Go to"},
    {278, "Look at the place the message speaks of"},
    {279, "Close"},
    {280, "Roll the message up again"},
    {281, "Answer"},
    {282, "Write back to the lords"},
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
    {293, "Iron ore"},
    {294, "Choose which houses receive iron ore first."},
    {295, "Coal"},
    {296, "Choose which houses receive coal first."},
    {297, "Boards"},
    {298, "Choose which houses receive boards first."},
    {299, "Grain"},
    {300, "Choose which houses receive grain first."},
    {301, "Write a message"},
    {302, "%s: %s"},
    {303, "Alliances: choose your friends and your foes"},
    {304, "Paused"},
    // The box of a network game that lost a player or its host.
    {479, "The Messenger Returns"},
    {480, "%s has left the game."},
    {481, "A lord is no longer heard from."},
    {482, "The host is gone. SPACE ends the game."},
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
    {409, "Raise a school, as the duke's oath demands."},
    {410, "The summer is over and no house stands: the land is lost."},
    // The steps of the training course, each asking for the next house.
    {500, "Your folk must eat. Build an inn, where tired workers take their bread and sausage."},
    {501, "Welcome, steward of Ostvale! Every trade is learnt at the school: build a school near your storehouse."},
    {502, "Stone is wanted for every wall. Build a quarry beside the grey rocks."},
    {503, "Timber comes first. Build a woodcutter's hut where the trees stand thick."},
    {504, "Logs alone raise no roof. Build a sawmill to cut them into boards."},
    {505, "Build a field house on open ground; its farmer sows and reaps the grain."},
    {506, "Pigs become sausage at the butcher's. Build a butcher's shop."},
    {507, "Flour is baked into bread. Build a bakery."},
    {508, "A pig farm fattens pigs on grain for the butcher. Build one."},
    {509, "Gold and ore are struck into coin at the mint, and coin pays the school. Build a mint."},
    {510, "Your town stands on its own feet. The training is over: rule Ostvale well!"},
};

// The front end's: the menus, the load list, the briefing's start, the results, and the
// briefings of the sample missions (179 + the mission). A '|' starts a new line.
const Texts FrontEndTexts = {
    {3, "New Campaign"},
    {8, "Credits"},
    {9, "Quit"},
    {10, "- empty slot -"},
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
    {32, "- open seat -"},
    {33, "- closed -"},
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
    {53, "Autosave"},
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
    {183, "THE LONG WATCH||Raiders gather in the eastern hills|and will fall upon the village before|long. The relief from the west needs|three hours to reach us.||Hold the village until its horns|are heard. As long as the storehouse,|the school or the barracks stands,|the village holds."},
    {184, "THE BUILDER'S OATH||The duke will grant us this valley|if a house of ours stands upon it|before the summer ends.||Send the builders out, bring them|boards and stone, and raise a school|for the young of the valley. When|the summer is over with nothing|built, the land is lost."},
    {200, CreditsMarker},
};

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
    return WriteDataFile(root, "data/misc/text.eng", TextLibrary(GameTexts)) &&
           WriteDataFile(root, "data/misc/setup.eng", TextLibrary(FrontEndTexts));
}

}  // namespace

OSTVALE_DATA_WRITER("text libraries", WriteTextLibraries);
