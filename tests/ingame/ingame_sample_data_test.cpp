/*
 * Checks the sample data's sprite and text files against the numbers and sizes the interface
 * relies on, without starting a game. Each test opens its files afresh under SampleDataRoot and
 * shares nothing with the others but the RANGE type, whose tables list the numbers to walk.
 * Presence is asserted before anything is read through a pointer, so a missing entry ends its
 * test, while a wrong size or text is reported and the walk goes on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/text_lib.h"
#include "tests/support/sample-data.h"

namespace {

// Both ends are included, so a single number is written twice, as in {131, 131}.
struct RANGE {
    u16 First, Last;
};

TEST(InterfaceSampleData, EverySpriteTheInterfaceNamesIsThereInItsSize) {
    BOB_RESOURCE sprites((SampleDataRoot() + "/data/gfx/res/guih.rx").c_str());
    // The highest number in the table below is 554, which needs at least 555 entries.
    ASSERT_GE(sprites.GetCount(), 555u);
    const RANGE present[] = {{0, 8},     {22, 32},   {34, 48},   {131, 131}, {140, 174}, {300, 328}, {334, 336},
                             {339, 339}, {350, 376}, {401, 406}, {438, 442}, {449, 449}, {451, 452}, {454, 454},
                             {456, 456}, {458, 459}, {490, 495}, {510, 518}, {520, 554}};
    for (const RANGE& r : present)
        for (u32 id = r.First; id <= r.Last; id++) {
            const GFX_BOB* b = sprites.GetBob(id);
            ASSERT_NE(b, nullptr) << id;
            EXPECT_GT(b->Width * b->Height, 0) << id;
        }
    // There is no null check here: the numbers passed to it below all lie in the ranges above,
    // whose loop has already ended the test if one was missing.
    auto size = [&](u16 id) { return std::pair<u16, u16>{sprites.GetBob(id)->Width, sprites.GetBob(id)->Height}; };
    EXPECT_GE(size(401).first, 182);
    EXPECT_GE(size(401).second, 42);
    EXPECT_GE(size(402).first, 224);
    EXPECT_GE(size(402).second, 400);
    EXPECT_EQ(size(403), (std::pair<u16, u16>{1024, 768}));
    EXPECT_GE(size(404).first, 800);
    EXPECT_GE(size(404).second, 170);
    for (u16 k = 0; k < 6; k++) EXPECT_EQ(size((u16)(490 + k)), (std::pair<u16, u16>{30, 48})) << k;
    for (const RANGE& r : {RANGE{140, 174}, RANGE{300, 328}}) {
        for (u16 id = r.First; id <= r.Last; id++) {
            EXPECT_LE(size(id).first, 30) << id;
            EXPECT_LE(size(id).second, 30) << id;
        }
    }
    for (u16 id = 520; id <= 554; id++) EXPECT_EQ(size(id), (std::pair<u16, u16>{54, 100})) << id;
    // The screen picture leaves the landscape to the world display (the help line's band aside).
    const GFX_BOB* screen = sprites.GetBob(403);
    EXPECT_EQ(screen->GetColor(500, 300), 0);
    EXPECT_NE(screen->GetColor(100, 500), 0);
}

TEST(InterfaceSampleData, TheWorldsShapesAreTheSameInEveryLanguage) {
    const std::string root = SampleDataRoot() + "/data/gfx";
    BOB_RESOURCE english((root + "/res/guih.rx").c_str());
    u32 languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // The rfind from position 0 is a prefix test, so res itself is walked too and compared
        // with itself.
        if (name.rfind("res", 0) != 0 || !std::filesystem::exists(entry.path() / "guih.rx")) continue;
        languages++;
        BOB_RESOURCE other((entry.path() / "guih.rx").c_str());
        for (const RANGE& r : {RANGE{50, 58}, RANGE{411, 435}})
            for (u32 id = r.First; id <= r.Last; id++) {
                const GFX_BOB* a = english.GetBob(id);
                const GFX_BOB* b = other.GetBob(id);
                ASSERT_NE(a, nullptr);
                ASSERT_NE(b, nullptr) << name << " " << id;
                EXPECT_EQ(a->Width, b->Width) << name << " " << id;
                EXPECT_EQ(a->Height, b->Height) << name << " " << id;
                // A pixel takes one byte, so width times height is the length compared.
                EXPECT_EQ(std::memcmp(a->Pixels, b->Pixels, (size_t)a->Width * a->Height), 0) << name << " " << id;
            }
    }
    // A count of zero would mean that the loop had compared nothing.
    EXPECT_GE(languages, 1u);
}

TEST(InterfaceSampleData, TheLoadListsBeforeAndInAGameNameTheirSlotsAlike) {
    const TEXT_LIB game((SampleDataRoot() + "/data/misc/text.eng").c_str());
    const TEXT_LIB frontEnd((SampleDataRoot() + "/data/misc/setup.eng").c_str());
    // A free slot, then the automatic save: the game's text, the front end's.
    for (const auto& [inGame, before] : {std::pair<u16, u16>{202, 10}, {203, 53}}) {
        // EXPECT_STREQ takes two null pointers as equal, so both texts must be shown to exist
        // first.
        ASSERT_NE(game.GetString(inGame), nullptr);
        ASSERT_NE(frontEnd.GetString(before), nullptr);
        EXPECT_STREQ(game.GetString(inGame), frontEnd.GetString(before)) << inGame << " and " << before;
    }
}

TEST(InterfaceSampleData, TheGameTextsHoldEveryNumberTheInterfaceShows) {
    TEXT_LIB texts((SampleDataRoot() + "/data/misc/text.eng").c_str());
    // Numbers in the gaps, such as 163 or 169, are not checked. Number 0 is left out because it
    // must be there but empty, as tested after the loop.
    const RANGE present[] = {{1, 29},    {40, 66},   {70, 113},  {160, 162}, {164, 168}, {170, 170}, {172, 191},
                             {194, 195}, {202, 206}, {210, 215}, {218, 219}, {225, 225}, {227, 243}, {245, 248},
                             {251, 262}, {266, 304}};
    for (const RANGE& r : present)
        for (u32 id = r.First; id <= r.Last; id++) {
            const char* text = texts.GetString((u16)id);
            ASSERT_NE(text, nullptr) << id;
            EXPECT_GT(std::strlen(text), 0u) << id;
        }
    EXPECT_STREQ(texts.GetString(0), "");
    // The save names take three whole numbers and nothing else.
    for (u16 id : {205, 206}) {
        const std::string format = texts.GetString(id);
        size_t conversions = 0;
        // A doubled percent sign adds nothing and skips its second half, so that this is not taken
        // for the start of a conversion: "%02d%%%d" counts 2. A percent sign at the very end is
        // not counted.
        for (size_t i = 0; i + 1 < format.size(); i++)
            if (format[i] == '%') conversions += format[i + 1] == '%' ? (i++, 0) : 1;
        EXPECT_EQ(conversions, 3u) << id;
        // The count alone would accept a string conversion among the three, so that is ruled out
        // separately.
        EXPECT_EQ(format.find("%s"), std::string::npos) << id;
    }
}

}  // namespace
