#include "display/x_sound_pool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/global_prefs.h"
#include "core/main_game_setting.h"
#include "framework/zephra-audio.h"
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

std::vector<u8> Bank(const std::vector<std::vector<u8>>& waves, const std::vector<Object>& objects, u32 recordSize = 26) {
    struct Bytes b;
    b.U16LE((u16)objects.size());
    b.U16LE((u16)waves.size());
    for (const auto& w : waves) b.U32LE((u32)w.size());
    for (size_t i = 0; i < waves.size(); i++) b.U16LE((u16)(100 + i));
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

std::vector<u8> Tone() { return MakePcmWav(std::vector<s16>(22050, 1000), 22050, 16); }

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
}

}  // namespace
