#include "display/x_sound_pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/global_prefs.h"
#include "core/main_game_setting.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-file.h"
#include "tests/support/headless-sound-test.h"
#include "tests/support/sample-data.h"
#include "tests/support/scratch-dir.h"
#include "tools/ostvale-data/sound-compose.h"

namespace {

struct Object {
    u32 Volume;
    u16 Wave;
    u32 Random = 0;
    u16 Spread = 0;
};

// A bank of the given waves (each a second-long PCM file unless given) and objects.
struct Bytes {
    std::vector<u8> Bytes;
    void U16LE(u16 v) { Bytes.insert(Bytes.end(), {(u8)v, (u8)(v >> 8)}); }
    void U32LE(u32 v) { Bytes.insert(Bytes.end(), {(u8)v, (u8)(v >> 8), (u8)(v >> 16), (u8)(v >> 24)}); }
    void Append(const std::vector<u8>& more) { Bytes.insert(Bytes.end(), more.begin(), more.end()); }
};

// The waves are numbered 100 on unless numbers are given; every object is in use.
std::vector<u8> Bank(const std::vector<std::vector<u8>>& waves, const std::vector<Object>& objects, u32 recordSize = 26,
                     const std::vector<u16>& numbers = {}) {
    struct Bytes b;
    b.U16LE((u16)objects.size());
    b.U16LE((u16)waves.size());
    for (const auto& w : waves) b.U32LE((u32)w.size());
    for (size_t i = 0; i < waves.size(); i++) b.U16LE(i < numbers.size() ? numbers[i] : (u16)(100 + i));
    for (const auto& w : waves) {
        b.U32LE(1);
        b.Append(w);
    }
    b.U32LE((u32)objects.size());
    b.U32LE((u32)objects.size());
    b.U32LE((u32)objects.size());
    b.U32LE((u32)objects.size() - 1);
    b.U32LE(recordSize);
    for (const Object& o : objects) {
        b.U32LE(0);
        b.U32LE(o.Volume);
        b.U32LE(0);
        b.U32LE(o.Random);
        b.U16LE(0);
        b.U16LE(o.Spread);
        b.U32LE(0);
        b.U16LE(o.Wave);
    }
    return b.Bytes;
}

std::vector<u8> Tone(u32 samples = 22050) { return MakePcmWav(std::vector<s16>(samples, 1000), 22050, 16); }

// What the pool writes.
std::vector<u8> Written(X_SOUND_POOL& pool) {
    std::vector<u8> bytes;
    int* file = ZephraFile::MemoryOpen(bytes);
    EXPECT_EQ(pool.WriteToFile(file), 1u);
    EXPECT_TRUE(ZephraFile::FileClose(file));
    return bytes;
}

class SoundPool : public HeadlessSoundTest {
protected:
    std::filesystem::path Old = std::filesystem::current_path();
    void SetUp() override {
        HeadlessSoundTest::SetUp();
        GLOBAL_GAME_SETTINGS.SoundVolume = 65520;  // setting 20
    }
    void TearDown() override {
        std::filesystem::current_path(Old);
        GLOBAL_GAME_SETTINGS.SoundVolume = 65520;
        HeadlessSoundTest::TearDown();
    }
    // A pool read from bank bytes written to a scratch file.
    static std::unique_ptr<X_SOUND_POOL> Pool(const std::vector<u8>& bytes) {
        ScratchDir dir;
        ScratchDir::Write("bank.dat", bytes);
        auto pool = std::make_unique<X_SOUND_POOL>("bank.dat");
        pool->HearingDistance = 60;
        return pool;
    }
};

TEST_F(SoundPool, TheSampleBankHoldsEverySoundTheGamePlays) {
    std::filesystem::current_path(SampleDataRoot());
    X_SOUND_POOL pool("data/sfx/sounds.dat");
    EXPECT_EQ(pool.SoundEnabled, 1u);
    EXPECT_GT(pool.WaveCount, 20u);
    const u16 numbers[] = {7, 8, 15, 16, 17, 18, 20, 26, 29, 30, 31, 32, 33, 56, 57, 58, 59, 60, 61, 65, 68, 69, 70, 71, 72, 83, 84, 112, 113};
    for (u16 n : numbers) {
        EXPECT_EQ(pool.PlayObject(n), 1u) << n;
        pool.StopAllBuffers();
    }
    EXPECT_EQ(pool.BusySlots, 0u);
    EXPECT_EQ(pool.PlayObject(9), 0u);    // no such sound
    EXPECT_EQ(pool.PlayObject(500), 0u);  // past the pool
}

TEST_F(SoundPool, VolumesFollowTheObjectTheSettingAndTheDistance) {
    auto pool = Pool(Bank({Tone()}, {{100, 0}, {50, 0}, {0, 0}, {100, 7}}));
    EXPECT_EQ(pool->PlayObject(0), 1u);
    EXPECT_EQ(pool->SlotVolume[0], 100);
    // Volume 50: -1000, a tenth off; reckoned in real numbers, not in whole twentieths.
    EXPECT_EQ(pool->PlayObject(1), 1u);
    EXPECT_EQ(pool->SlotVolume[1], 90);
    SYS_SOUND_OBJECT* quiet = (SYS_SOUND_OBJECT*)pool->Objects.GetElementPtr(2);
    EXPECT_EQ(quiet->GetRealVolume(), -4000);
    EXPECT_EQ(quiet->Volume, 1u);
    EXPECT_EQ(pool->PlayObject(3), 0u);  // its wave lies past the bank's
    // At the hearing distance's edge: 10 east and 10 north is 28 tiles, 75 percent.
    pool->ListenerX = 20;
    pool->ListenerY = 20;
    pool->StopAllBuffers();
    EXPECT_EQ(pool->Play2DObject(0, 30, 10), 1u);
    EXPECT_EQ(pool->SlotVolume[0], 75);
    EXPECT_EQ(pool->BusySlots, 1u);
    EXPECT_EQ(pool->Play2DObject(0, 70, 20), 1u);  // beyond hearing: silent, no slot taken
    EXPECT_EQ(pool->Play2DObject(0, 20, 63), 1u);  // 43 tiles south: 60, the hearing distance
    EXPECT_EQ(pool->BusySlots, 1u);
    // The sound setting 0 plays nothing; the slot taken goes back at the next update.
    pool->StopAllBuffers();
    GLOBAL_GAME_SETTINGS.SoundVolume = 100;
    sound.Played.clear();
    EXPECT_EQ(pool->PlayObject(0), 1u);
    EXPECT_TRUE(sound.Played.empty());
    pool->Update();
    EXPECT_EQ(pool->BusySlots, 0u);
}

TEST_F(SoundPool, SlotsAreCountedAndSpeechHasOneMore) {
    std::filesystem::current_path(SampleDataRoot());
    OstvalePrefs.SetLanguage();
    auto pool = Pool(Bank({Tone()}, {{100, 0}}));
    for (u32 i = 0; i < 11; i++) EXPECT_EQ(pool->PlayObject(0), 1u) << i;
    EXPECT_EQ(pool->BusySlots, 11u);
    EXPECT_EQ(pool->PlayObject(0), 0u);
    EXPECT_EQ(pool->Play2DObjectFromDisk(3, 1, X_SOUND_POOL_NO_POSITION, 0), 1u);
    EXPECT_EQ(pool->BusySlots, 12u);
    EXPECT_EQ(pool->Play2DFileFromDisk("militia\\select0"), 0u);
    // Finished sounds give their slots back at the next update.
    os.Advance(2000);
    pool->Update();
    EXPECT_EQ(pool->BusySlots, 0u);
    EXPECT_EQ(pool->Play2DFileFromDisk("militia\\select0"), 1u);
    EXPECT_EQ(pool->Play2DFileFromDisk("no\\such"), 0u);
    // Speech of animals and of kinds past the table is never heard.
    EXPECT_EQ(pool->Play2DObjectFromDisk(26, 10, X_SOUND_POOL_NO_POSITION, 0), 1u);
    EXPECT_EQ(pool->Play2DObjectFromDisk(15, 13, X_SOUND_POOL_NO_POSITION, 0), 1u);
    EXPECT_EQ(pool->BusySlots, 1u);
    pool->StopAllBuffers();
    EXPECT_EQ(pool->BusySlots, 0u);
}

TEST_F(SoundPool, SpeechPathsComeFromTheTablesAndVariantsStayInThem) {
    auto pool = Pool(Bank({}, {}));
    char path[32];
    ASSERT_TRUE(pool->SpeechPath(3, 1, path));
    EXPECT_STREQ(path, "swordman/death2");
    ASSERT_TRUE(pool->SpeechPath(3, 0, path));
    EXPECT_STREQ(path, "swordman/select0");
    EXPECT_FALSE(pool->SpeechPath(24, 10, path));
    EXPECT_FALSE(pool->SpeechPath(15, 13, path));
    // A bowman's storm cry is his death cry; the variants are the table's digits.
    std::set<std::string> heard;
    for (u32 i = 0; i < 200; i++) {
        ASSERT_TRUE(pool->SpeechPath(17, 11, path));
        heard.insert(path);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"bowman/death0", "bowman/death1", "bowman/death2"}));
    // Other languages draw from up to eight variants; one past the table's five takes the last.
    const u8 language = OstvalePrefs.Language;
    OstvalePrefs.Language = LANGUAGE_GERMAN;
    heard.clear();
    for (u32 i = 0; i < 400; i++) {
        ASSERT_TRUE(pool->SpeechPath(23, 12, path));
        heard.insert(path);
    }
    OstvalePrefs.Language = language;
    EXPECT_EQ(heard, (std::set<std::string>{"barbarian/battle0", "barbarian/battle1", "barbarian/battle2",
                                            "barbarian/battle3", "barbarian/battle4"}));
}

TEST_F(SoundPool, HostileBanksGiveAnEmptyPool) {
    std::vector<u8> good = Bank({Tone(), Tone()}, {{100, 0}, {100, 1}, {100, 1}});
    std::vector<std::vector<u8>> bad;
    std::vector<u8> many = good;
    many[2] = 0xE9, many[3] = 0x03;  // 1001 waves
    bad.push_back(many);
    bad.push_back(Bank({Tone()}, {{100, 0}}, 25));  // records of 25 bytes
    std::vector<u8> longWave = good;
    longWave[4] = 0xFF, longWave[5] = 0xFF, longWave[6] = 0xFF;  // a wave larger than the file
    bad.push_back(longWave);
    bad.push_back(Bank({std::vector<u8>(10, 0)}, {{100, 0}}));  // an image shorter than a WAV header
    bad.push_back(std::vector<u8>(good.begin(), good.end() - 30));  // the records cut short
    bad.push_back({1});
    std::vector<u8> huge = Bank({Tone()}, {{100, 0}});
    const size_t header = huge.size() - 26 - 20;
    huge[header] = 0x71, huge[header + 1] = 0x11, huge[header + 2] = 0x01;  // 70001 records
    bad.push_back(huge);
    for (size_t i = 0; i < bad.size(); i++) {
        auto pool = Pool(bad[i]);
        EXPECT_EQ(pool->WaveCount, 0u) << i;
        EXPECT_EQ(pool->Objects.Capacity, 0u) << i;
        EXPECT_EQ(pool->PlayObject(0), 0u) << i;
        EXPECT_EQ(pool->SoundEnabled, 1u) << i;  // an empty pool still works
    }
    auto pool = Pool(good);
    EXPECT_EQ(pool->WaveCount, 2u);
    EXPECT_EQ(pool->PlayObject(2), 1u);

    // Whole but odd: a wave marked absent, an object naming a slot past the waves. Read,
    // edited and written again, they play nothing and harm nothing.
    std::vector<u8> odd = Bank({Tone(), Tone()}, {{100, 0}, {100, 1}, {100, 7}});
    const size_t flag = 4 + 2 * 6 + Tone().size() + 4;  // the second wave's presence word
    odd[flag] = 0;
    odd.erase(odd.begin() + (long)flag + 4, odd.begin() + (long)flag + 4 + (long)Tone().size());
    pool = Pool(odd);
    ASSERT_EQ(pool->Objects.Capacity, 3u);
    EXPECT_EQ(pool->WaveImage[1], nullptr);
    EXPECT_EQ(pool->PlayObject(0), 1u);
    EXPECT_EQ(pool->PlayObject(1), 0u);
    EXPECT_EQ(pool->Play2DObject(2, 0, 0), 0u);
    EXPECT_EQ(pool->RemoveObject(2), 1u);
    EXPECT_EQ(Written(*pool).size(), odd.size());
}

TEST_F(SoundPool, ABankIsWrittenEditedAndReadBackAlike) {
    ScratchDir dir;
    const std::vector<u8> a = Tone(), b = Tone(3000), c = Tone(5000);
    const std::vector<u8> bytes = Bank({a, b}, {{100, 0}, {80, 1}, {50, 1, 1, 20}});
    ScratchDir::Write("bank.dat", bytes);
    ScratchDir::Write("c.wav", c);
    ScratchDir::Write("d.wav", Tone(7000));
    ScratchDir::Write("short.wav", std::vector<u8>(a.begin(), a.begin() + 40));
    int* file = ZephraFile::FileOpen("bank.dat", ZEPFILE_READ);
    ASSERT_NE(file, nullptr);
    X_SOUND_POOL pool(file);
    ZephraFile::FileClose(file);
    EXPECT_EQ(Written(pool), bytes);
    EXPECT_EQ(pool.SearchWaveNum(101), 1u);
    EXPECT_EQ(pool.SearchWaveNum(102), SYS_SOUND_NO_WAVE);
    EXPECT_EQ(pool.SearchWaveNum(SYS_SOUND_NO_WAVE), SYS_SOUND_NO_WAVE);

    // Object 1 goes and its wave stays for object 2; with object 2 the wave goes too.
    EXPECT_EQ(pool.RemoveObject(1), 1u);
    EXPECT_NE(pool.WaveImage[1], nullptr);
    EXPECT_EQ(pool.RemoveObject(2), 1u);
    EXPECT_EQ(pool.WaveImage[1], nullptr);
    EXPECT_EQ(pool.WaveNumber[1], SYS_SOUND_NO_WAVE);
    EXPECT_EQ(pool.WaveSize[1], 0u);
    EXPECT_EQ(pool.RemoveObject(2), 0u);  // no longer there
    EXPECT_EQ(pool.RemoveObject(9), 0u);  // past the pool
    // A wave that is not a WAV, a missing file or the number of a free slot is refused.
    EXPECT_EQ(pool.AddWave(105, "short.wav"), SYS_SOUND_NO_WAVE);
    EXPECT_EQ(pool.AddWave(105, "none.wav"), SYS_SOUND_NO_WAVE);
    EXPECT_EQ(pool.AddWave(SYS_SOUND_NO_WAVE, "c.wav"), SYS_SOUND_NO_WAVE);

    // An object of a wave the bank holds, then one whose wave comes from a file.
    SYS_SOUND_OBJECT o;
    o.Clear();
    o.Volume = 60;
    o.Wave = 100;
    EXPECT_EQ(pool.AddObject(&o, nullptr), 1u);
    o.Volume = 70;
    o.Wave = 102;
    EXPECT_EQ(pool.AddObject(&o, "c.wav"), 1u);
    EXPECT_EQ(pool.SearchWaveNum(102), 1u);
    // The pool is full: nothing is added, not even the wave.
    o.Wave = 103;
    EXPECT_EQ(pool.AddObject(&o, "d.wav"), 0u);
    EXPECT_EQ(pool.SearchWaveNum(103), SYS_SOUND_NO_WAVE);

    const std::vector<u8> edited = Written(pool);
    EXPECT_EQ(edited, Bank({a, c}, {{100, 0}, {60, 0}, {70, 1}}, 26, {100, 102}));
    ScratchDir::Write("edited.dat", edited);
    file = ZephraFile::FileOpen("edited.dat", ZEPFILE_READ);
    ASSERT_NE(file, nullptr);
    X_SOUND_POOL again("bank.dat");
    EXPECT_EQ(again.Load(file), 1u);
    ZephraFile::FileClose(file);
    EXPECT_EQ(Written(again), edited);
    EXPECT_EQ(std::vector<u8>(again.WaveImage[1], again.WaveImage[1] + again.WaveSize[1]), c);
    EXPECT_EQ(again.PlayObject(2), 1u);

    // A wave that no object plays is still written, a freed slot as an empty one, and
    // both read back.
    EXPECT_EQ(again.RemoveObject(2), 1u);
    EXPECT_EQ(again.AddWave(104, "d.wav"), 1u);
    EXPECT_EQ(again.RemoveObject(0), 1u);
    EXPECT_EQ(again.RemoveObject(1), 1u);
    const std::vector<u8> bare = Written(again);
    ScratchDir::Write("bare.dat", bare);
    X_SOUND_POOL bareAgain("bare.dat");
    EXPECT_EQ(Written(bareAgain), bare);
    EXPECT_EQ(bareAgain.WaveNumber[0], SYS_SOUND_NO_WAVE);
    EXPECT_EQ(bareAgain.SearchWaveNum(104), 1u);
    EXPECT_EQ(bareAgain.Objects.Used, 0u);
}

TEST_F(SoundPool, VolumesFarOutsideTheirRangeAreTakenAtItsEnds) {
    // Stored volumes as a bank may hold them, and what plays at setting 20 without and
    // with position (at the listener's tile; -1 for silence).
    const struct {
        u32 Volume;
        s32 Plain;
        s32 Positional;
    } cases[] = {
        {100, 100, 80},       {101, 100, 80},       {1000, 100, 80},      {0x7FFF, 100, 80},
        {0x80000000u, 100, -1}, {0xFFFFFFFFu, 100, -1}, {0x8000, 100, -1}, {0x10064, 100, 80},
    };
    std::vector<Object> objects;
    for (const auto& c : cases) objects.push_back({c.Volume, 0});
    objects.push_back({0x7FFF, 0, 1, 99});  // and a random spread that lifts it past 100
    auto pool = Pool(Bank({Tone()}, objects));
    ASSERT_EQ(pool->Objects.Capacity, objects.size());
    for (u16 i = 0; i < std::size(cases); i++) {
        SYS_SOUND_OBJECT* o = (SYS_SOUND_OBJECT*)pool->Objects.GetElementPtr(i);
        const s32 real = o->GetRealVolume();
        EXPECT_TRUE(real <= 0 && real >= -4000) << i;
        EXPECT_EQ(pool->PlayObject(i), 1u) << i;
        EXPECT_EQ(pool->SlotVolume[0], cases[i].Plain) << i;
        pool->StopAllBuffers();
        pool->SlotVolume[0] = -1;
        EXPECT_EQ(pool->Play2DObject(i, 0, 0), 1u) << i;
        EXPECT_EQ(pool->SlotVolume[0], cases[i].Positional) << i;
        pool->StopAllBuffers();
    }
    for (u32 i = 0; i < 50; i++) {
        EXPECT_EQ(pool->Play2DObject((u16)std::size(cases), 0, 0), 1u);
        pool->StopAllBuffers();
    }
}

}  // namespace
