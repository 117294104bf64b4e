// The game shell's data under "data/shell/", which the game itself never reads:
// its tile strips, frame tiles, pointer and font sheet, an archive of the
// keyboard's click sounds, and a high-score table written by the shell itself.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/zephra-app.h"
#include "shell/kestrum.h"
#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/shell-art.h"
#include "tools/ostvale-data/sound-compose.h"

namespace {

struct MadeUpScore {
    const char* Name;
    const char* Deed;
    s32 Score;
    s32 Years;  // of the reign
};

const MadeUpScore MadeUpScores[] = {
    {"Aldric", "held Ashford through the long winter", 18400, 31},
    {"Matilda", "raised the walls of Wyndmere", 16220, 27},
    {"Wulfstan", "drove the raiders from the fens", 14960, 22},
    {"Isolde", "filled seven granaries", 12300, 19},
    {"Godfrey", "built the bridge at Harrowford", 11080, 18},
    {"Rowena", "kept the mills turning", 9740, 15},
    {"Leofric", "cleared the Blackwood", 8120, 12},
    {"Hawise", "brewed for three kings", 6500, 9},
    {"Osric", "mined the iron hills", 4880, 7},
    {"Beatrix", "planted the first vineyard", 3260, 4},
};

// The shell lays the file out, so its scramble and digest exist only once.
bool WriteScores(const std::string& root) {
    auto shell = std::make_unique<KestrumClass>();
    shell->SetGameName("Ostvale");
    shell->SetUserName("Ostvale");
    shell->SetScoreEntries(std::size(MadeUpScores));
    ZephraApp::RandomPush();
    ZephraApp::Randomize(1387);
    for (const MadeUpScore& s : MadeUpScores) {
        shell->BeginNewScore();
        shell->SetNewScoreStrings(s.Name, s.Deed, "", "", "");
        shell->SetNewScoreValues(s.Score, s.Years, HiScoreRecord::None, HiScoreRecord::None, HiScoreRecord::None);
        shell->EndNewScore();
    }
    const std::string path = root + "/data/shell/scores.dat";
    const bool written = shell->SaveScores(path.c_str()) != 0;
    ZephraApp::RandomPop();
    shell->InitScores();
    return written;
}

bool WriteClicks(const std::string& root) {
    constexpr u32 rate = 22050;
    // Each kind of key knocks at its own pitch: shift, delete, OK, space, any other key.
    const std::vector<ArchiveEntry> clicks = {
        {"shift.wav", MakePcmWav(ComposeWoodClick(rate, 740.0, 60), rate, 16)},
        {"delete.wav", MakePcmWav(ComposeWoodClick(rate, 520.0, 80), rate, 16)},
        {"ok.wav", MakePcmWav(ComposeWoodClick(rate, 1180.0, 90), rate, 16)},
        {"space.wav", MakePcmWav(ComposeWoodClick(rate, 430.0, 70), rate, 16)},
        {"key.wav", MakePcmWav(ComposeWoodClick(rate, 960.0, 50), rate, 16)},
    };
    return WriteDataFile(root, "data/shell/clicks.dat", ArchiveImage(clicks));
}

bool WriteShell(const std::string& root) {
    std::error_code error;
    std::filesystem::create_directories(root + "/data/shell", error);
    return !error && WriteDataFile(root, "data/shell/buttons.tga", TgaImage(ShellButtonStrip())) &&
           WriteDataFile(root, "data/shell/textbox.tga", TgaImage(ShellTextStrip())) &&
           WriteDataFile(root, "data/shell/keys.tga", TgaImage(ShellKeyStrip())) &&
           WriteDataFile(root, "data/shell/frame.tga", TgaImage(ShellFrameTiles())) &&
           WriteDataFile(root, "data/shell/pointer.tga", TgaImage(ShellPointer())) &&
           WriteDataFile(root, "data/shell/font.tga", TgaImage(ShellFontSheet())) && WriteClicks(root) &&
           WriteScores(root);
}

}  // namespace

OSTVALE_DATA_WRITER("shell", WriteShell);
