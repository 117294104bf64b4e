/*
 * Checks the shell's high-score table: the order of its entries, saving and loading, the refusal
 * of malformed files and the filling with made-up scores. The tests work on the global Kestrum;
 * Add enters a score through the begin, set and end calls, Table turns the entries into text to
 * compare, and FreshShell rebuilds the object so that a load cannot lean on what was in memory.
 * ScoreFile writes the file format by hand, which lets a test break one field and still append a
 * matching digest.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/zep-md5.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "shell/kestrum.h"
#include "tests/support/shell-fixture.h"

namespace {

// Marks a value that was not given, and as an Id an empty table entry.
constexpr s32 N = HiScoreRecord::None;

class Scores : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        ZephraApp::Randomize(666);
        // The game name is in mixed case here but in capitals in FreshShell and ScoreFile, so
        // files pass between the two only if case does not matter.
        Kestrum.SetGameName("Ostvale");
        Kestrum.SetUserName("Edith");
    }
    static void Add(const char* name, s32 value, s32 id = -1) {
        // BeginNewScore opens the entry that the setters fill and returns the id drawn for it; the
        // entry reaches the table at EndNewScore.
        const s32 drawn = Kestrum.BeginNewScore();
        Kestrum.SetNewScoreStrings(name, "", "", "", "");
        Kestrum.SetNewScoreValues(value, N, N, N, N);
        // Passing the id of an existing entry lets a test build an exact duplicate, which a newly
        // drawn id would prevent.
        Kestrum.SetNewScoreID(id < 0 ? drawn : id);
        Kestrum.EndNewScore();
    }
    // The table as name:value lines, empty entries as "-".
    static std::vector<std::string> Table() {
        std::vector<std::string> out;
        for (u16 i = 0; i < Kestrum.ScoreEntries; ++i)
            out.push_back(Kestrum.Scores[i].Id == N ? "-"
                                                    : std::string(Kestrum.GetScoreString(i, 0)) + ":" +
                                                          std::to_string(Kestrum.GetScoreValue(i, 0)));
        return out;
    }
    // A fresh shell object of the same game, as a later run of the program has.
    static void FreshShell(const char* user) {
        Kestrum.InitScores();
        // The slot just past the table is freed separately, and before the destructor runs,
        // because its index is read from the object itself.
        Kestrum.Scores[Kestrum.ScoreEntries].Free();
        std::destroy_at(&Kestrum);
        // The new object takes the same address, so the global name stays usable, but the game and
        // user names must be set again.
        std::construct_at(&Kestrum);
        Kestrum.SetGameName("OSTVALE");
        Kestrum.SetUserName(user);
    }
};

}  // namespace

TEST_F(Scores, EntriesAreClampedAndInsertedInOrder) {
    Kestrum.SetScoreEntries(3);
    EXPECT_EQ(Kestrum.ScoreEntries, 5u);
    Kestrum.SetScoreEntries(250);
    EXPECT_EQ(Kestrum.ScoreEntries, 100u);
    Kestrum.SetScoreEntries(5);
    Add("Agnes", 500);
    Add("Osric", 300);
    Add("Wystan", N);
    Add("Cuthbert", 300);
    // An entry equal in every field goes in once only; one without a value never
    // rises above another entry, not even an empty one, so it stays out.
    Add("Agnes", 500, Kestrum.Scores[0].Id);
    // Osric and Cuthbert tie at 300, and the one added later goes below.
    EXPECT_EQ(Table(), (std::vector<std::string>{"Agnes:500", "Osric:300", "Cuthbert:300", "-", "-"}));
    // A full table drops what ends below it.
    Add("Eadric", 100);
    Add("Mildred", 900);
    EXPECT_EQ(Table(),
              (std::vector<std::string>{"Mildred:900", "Agnes:500", "Osric:300", "Cuthbert:300", "Eadric:100"}));
    // With five entries of five strings and five values, index 5 is the first one out of range; it
    // reads as an empty string or 0.
    EXPECT_STREQ(Kestrum.GetScoreString(5, 0), "");
    EXPECT_STREQ(Kestrum.GetScoreString(0, 5), "");
    EXPECT_EQ(Kestrum.GetScoreValue(0, 5), 0);
    EXPECT_EQ(Kestrum.GetScoreValue(0, 1), 0);  // no value
    // The owner is kept as the digest of the user name in capitals, not as the name.
    EXPECT_EQ(std::string(Kestrum.Scores[0].OwnerTag), ZepMD5("EDITH").GetDigestString());
}

TEST_F(Scores, ATableWithDataBlocksSurvivesSaveAndLoadInAFreshShell) {
    Kestrum.SetScoreEntries(10);
    const std::vector<u8> crest = {3, 1, 4, 1, 5, 9, 2, 6};
    Kestrum.BeginNewScore();
    // The empty string between two filled ones shows that each string keeps its own position
    // through the file.
    Kestrum.SetNewScoreStrings("Aethelflaed", "Lady of Mercia", "", "fen", "");
    Kestrum.SetNewScoreValues(7200, 14, -3, N, 0);
    Kestrum.SetNewScoreData(crest.data(), (u32)crest.size());
    Kestrum.EndNewScore();
    Add("Brihtnoth", 4100);
    Kestrum.Scores[1].Extra = 77;
    ASSERT_EQ(Kestrum.SaveScores("scores.dat"), 1);
    EXPECT_EQ(Kestrum.CheckAppendedMD5Hash("scores.dat"), 1);

    // A different user than the one who saved, so the owner tag checked at the end can only come
    // from loading.
    FreshShell("Ealdred");
    Kestrum.SetScoreEntries(10);
    ASSERT_EQ(Kestrum.LoadScores("scores.dat"), 1);
    EXPECT_EQ(Table()[0], "Aethelflaed:7200");
    EXPECT_EQ(Table()[1], "Brihtnoth:4100");
    EXPECT_EQ(Table()[2], "-");
    const HiScoreRecord& first = Kestrum.Scores[0];
    EXPECT_STREQ(first.Strings[1], "Lady of Mercia");
    EXPECT_STREQ(first.Strings[3], "fen");
    // Read straight from the record, since GetScoreValue gives 0 for a missing value and would
    // hide the difference between the last two.
    EXPECT_EQ(std::vector<s32>(first.Values, first.Values + 5), (std::vector<s32>{7200, 14, -3, N, 0}));
    ASSERT_EQ(first.DataSize, crest.size());
    EXPECT_EQ(std::vector<u8>(first.Data, first.Data + first.DataSize), crest);
    // An entry saved without a data block comes back with a null pointer.
    EXPECT_EQ(Kestrum.Scores[1].Data, nullptr);
    EXPECT_EQ(Kestrum.Scores[1].Extra, 77u);
    // Loaded entries are tagged anew with the current user.
    EXPECT_EQ(std::string(first.OwnerTag), ZepMD5("EALDRED").GetDigestString());
}

TEST_F(Scores, TheToolsTableLoads) {
    FreshShell("Anyone");
    ASSERT_EQ(Kestrum.LoadScores(ShellData("scores.dat").c_str()), 1);
    EXPECT_EQ(Table()[0], "Aldric:18400");
    EXPECT_EQ(Table()[9], "Beatrix:3260");
    // Index 10 is still inside a new shell's table, and the file leaves it empty.
    EXPECT_EQ(Table()[10], "-");
    EXPECT_STREQ(Kestrum.GetScoreString(0, 1), "held Ashford through the long winter");
}

namespace {

// Builds a high-score file byte by byte; Finish appends the shell's digest.
struct ScoreFile {
    std::vector<u8> bytes;
    void Byte(u8 v) { bytes.push_back(v); }
    void Long(u32 v) {
        // Lowest byte first: 1234 is 0x04D2 and is written as D2 04 00 00.
        for (u32 i = 0; i < 4; ++i) bytes.push_back((u8)(v >> (8 * i)));
    }
    void Text(const std::string& s) {
        std::vector<u8> out(s.size() + 1);
        // The buffer has room for the text and its terminator; EncodedString returns the length
        // used, and the rest is cut off.
        out.resize(KestrumClass::EncodedString(out.data(), s.c_str()));
        bytes.insert(bytes.end(), out.begin(), out.end());
    }
    void Header(u32 count, u8 version = 1, const char* game = "OSTVALE") {
        bytes.insert(bytes.end(), {'Z', 'K', 'R', 'S'});
        Long(1234);
        Byte(version);
        Text(game);
        Byte(1);
        bytes.insert(bytes.end(), {'Z', 'H', 'S', 'B'});
        Byte(0);
        Long(count);
        // The length of the extension bytes, none here; one case below replaces these last four
        // bytes with 1000.
        Long(0);
    }
    // Each group of strings, values and blocks is preceded by its count, so a wrong count still
    // comes with that many items. For a block only the size is written, so a size above 0 promises
    // bytes that do not follow.
    void Entry(const char* name, s32 value, u8 strings = 5, u8 values = 5, u8 blocks = 1, u32 block = 0) {
        Long(42);
        Long(0);
        Text("tag");
        Byte(strings);
        for (u8 k = 0; k < strings; ++k) Text(k == 0 ? name : "");
        Byte(values);
        for (u8 k = 0; k < values; ++k) Long(k == 0 ? (u32)value : (u32)N);
        Byte(blocks);
        for (u8 k = 0; k < blocks; ++k) Long(block);
        Long(0);
    }
    void Finish(const char* path) {
        ScratchDir::Write(path, bytes);
        // With a matching digest, a refusal must come from the contents. A failed ASSERT leaves
        // only Finish, not the test that called it.
        ASSERT_EQ(Kestrum.AppendMD5Hash(path), 1);
    }
};

}  // namespace

TEST_F(Scores, AHostileFileIsRefusedAndTheTableIsKept) {
    Kestrum.SetScoreEntries(5);
    Add("Guthrum", 800);
    Add("Sigeric", 200);
    // Guthrum:800, Sigeric:200 and three empty entries, which must be unchanged after each case.
    const std::vector<std::string> before = Table();
    ASSERT_EQ(Kestrum.SaveScores("good.dat"), 1);
    const std::vector<u8> good = ScratchDir::Read("good.dat");

    struct Case {
        const char* name;
        std::function<void(ScoreFile&)> build;
        bool digest = true;  // false: the bytes are written as they stand
    };
    // The first three cases damage or lack the digest itself and are written as they stand; the
    // others carry a matching one and differ from a readable file in their contents.
    const Case cases[] = {
        {"a changed byte", [&](ScoreFile& f) { f.bytes = good; f.bytes[20] ^= 1; }, false},
        {"a changed last byte", [&](ScoreFile& f) { f.bytes = good; f.bytes.back() ^= 0x40; }, false},
        {"no digest at all", [&](ScoreFile& f) { f.bytes.assign(good.begin(), good.begin() + 30); }, false},
        {"another game", [](ScoreFile& f) { f.Header(1, 1, "KINGDOMS"); f.Entry("Offa", 900); }},
        {"version 2", [](ScoreFile& f) { f.Header(1, 2); f.Entry("Offa", 900); }},
        {"six strings", [](ScoreFile& f) { f.Header(1); f.Entry("Offa", 900, 6); }},
        {"six values", [](ScoreFile& f) { f.Header(1); f.Entry("Offa", 900, 5, 6); }},
        {"two data blocks", [](ScoreFile& f) { f.Header(1); f.Entry("Offa", 900, 5, 5, 2); }},
        {"an unterminated string",
         [](ScoreFile& f) {
             f.Header(1);
             // These two fields come before the tag in an entry, so the bad string stands where
             // the tag is read.
             f.Long(42);
             f.Long(0);
             std::vector<u8> text(301);
             KestrumClass::EncodedString(text.data(), std::string(300, 'O').c_str());
             // All but the last byte is copied, which leaves out the terminator; 64 filler bytes
             // follow instead.
             f.bytes.insert(f.bytes.end(), text.begin(), text.end() - 1);
             f.bytes.resize(f.bytes.size() + 64, 0xEE);
         }},
        {"a string running off the end",
         [](ScoreFile& f) {
             f.Header(1);
             f.Long(42);
             f.Long(0);
             f.Text("tagtagtag");
             // Without its last byte the tag has no end before the digest that follows it.
             f.bytes.pop_back();
         }},
        {"a block beyond the file", [](ScoreFile& f) { f.Header(1); f.Entry("Offa", 900, 5, 5, 1, 0xFFFF0000u); }},
        {"count 0xFFFFFFFF", [](ScoreFile& f) { f.Header(0xFFFFFFFFu); f.Entry("Offa", 900); }},
        {"one entry short", [](ScoreFile& f) { f.Header(3); f.Entry("Offa", 900); f.Entry("Penda", 700); }},
        {"extension bytes beyond the file",
         [](ScoreFile& f) { f.Header(1); f.bytes.resize(f.bytes.size() - 4); f.Long(1000); }},
    };
    for (const Case& c : cases) {
        ScoreFile f;
        c.build(f);
        if (c.digest)
            f.Finish("bad.dat");
        else
            ScratchDir::Write("bad.dat", f.bytes);
        EXPECT_EQ(Kestrum.LoadScores("bad.dat"), 0) << c.name;
        // Offa's 900 would land above Guthrum's 800, so even one entry taken before the refusal
        // would show. In the case one entry short, two readable entries come before the gap.
        EXPECT_EQ(Table(), before) << c.name;
    }
    // The builder itself makes files the shell reads.
    ScoreFile f;
    f.Header(2);
    f.Entry("Offa", 900);
    // Fewer strings, values and blocks than the full number are accepted.
    f.Entry("Penda", 700, 1, 1, 0);
    f.Finish("fine.dat");
    ASSERT_EQ(Kestrum.LoadScores("fine.dat"), 1);
    // Loading merges the file into the table by value instead of replacing what is there.
    EXPECT_EQ(Table(), (std::vector<std::string>{"Offa:900", "Guthrum:800", "Penda:700", "Sigeric:200", "-"}));
}

TEST_F(Scores, AFullTableOfLongStringsIsSavedAndReadBack) {
    Kestrum.SetScoreEntries(100);
    // Longer than the 255 characters a string keeps, to show that data blocks are not cut to that
    // length.
    const std::vector<u8> block(300, 0x5A);
    for (s32 i = 0; i < 100; ++i) {
        const std::string text(300, (char)('a' + i % 26));
        Kestrum.BeginNewScore();
        Kestrum.SetNewScoreStrings(text.c_str(), text.c_str(), text.c_str(), text.c_str(), text.c_str());
        // Values rise with i, so each new entry goes in at the top and the table ends in reverse
        // order of adding.
        Kestrum.SetNewScoreValues(1000 + i, i, i, i, i);
        Kestrum.SetNewScoreData(block.data(), (u32)block.size());
        Kestrum.EndNewScore();
    }
    ASSERT_EQ(Kestrum.SaveScores("full.dat"), 1);
    // 100 entries of 5 strings, each 255 characters and a terminator, make 128,000 bytes; the
    // other fields bring the file above that.
    EXPECT_GT(std::filesystem::file_size("full.dat"), 100u * 5 * 256);
    FreshShell("Edith");
    ASSERT_EQ(Kestrum.LoadScores("full.dat"), 1);
    for (u16 i = 0; i < 100; ++i) {
        // Entry i was added as number 99 - i: entry 0 holds the letter for 99 % 26 = 21, a "v",
        // and the value 1099. Of the 300 characters 255 remain.
        const std::string want(255, (char)('a' + (99 - i) % 26));
        for (u16 k = 0; k < 5; ++k) ASSERT_EQ(Kestrum.GetScoreString(i, k), want) << i;
        ASSERT_EQ(Kestrum.GetScoreValue(i, 0), 1099 - i);
        ASSERT_EQ(Kestrum.Scores[i].DataSize, 300u);
    }
}

TEST_F(Scores, MadeUpScoresFillOnlyAnEmptyTableAndANarrowRangeEnds) {
    Kestrum.SetScoreEntries(5);
    Kestrum.LoadFakeScores(100, 1000);
    std::vector<s32> values;
    for (u16 i = 0; i < 5; ++i) {
        EXPECT_STRNE(Kestrum.GetScoreString(i, 0), "");
        values.push_back(Kestrum.GetScoreValue(i, 0));
        EXPECT_EQ(values.back() % 20, 0);
        EXPECT_GE(values.back(), 100);
        // As a multiple of 20 is also required, 1000 is the highest value that passes; 1020 would
        // not.
        EXPECT_LE(values.back(), 1019);
    }
    // Read from the back the values must not fall, so from the front they run from highest to
    // lowest.
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend()));
    // A filled table gets no more.
    const std::vector<std::string> full = Table();
    // Scores of 5000 and more would top every entry here, so an unchanged table shows that none
    // was added.
    Kestrum.LoadFakeScores(5000, 9000);
    EXPECT_EQ(Table(), full);

    // One value and 25 names make at most 25 distinct entries: the filling gives up.
    Kestrum.InitScores();
    Kestrum.SetScoreEntries(100);
    Kestrum.LoadFakeScores(500, 500);
    std::set<std::string> names;
    for (u16 i = 0; i < 100; ++i)
        if (Kestrum.Scores[i].Id != N) {
            EXPECT_EQ(Kestrum.GetScoreValue(i, 0), 500);
            names.insert(Kestrum.GetScoreString(i, 0));
        }
    EXPECT_LE(names.size(), 25u);
    // Names are drawn with repeats, so not all 25 need turn up, but the filling must get well
    // beyond a few.
    EXPECT_GT(names.size(), 10u);
    // The last entry is still empty, so the call returned without filling the table.
    EXPECT_EQ(Kestrum.Scores[99].Id, N);
}
