/*
 * The pool's save block is compared with one built by hand: the next sequence number, five header
 * words, 50 records of 11 bytes, then the zero-terminated texts of the messages in use. Saved
 * collects a block in memory, and Loaded passes bytes through a scratch file into Load. Blocks
 * with single bytes changed or their end cut off then show what a load refuses and what it
 * corrects. A refused load must leave the pool's messages untouched.
 */
#include "core/g_message_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/zephra-file.h"
#include "tests/support/scratch-dir.h"

namespace {

std::vector<u8> Saved(G_MESSAGE_POOL& pool) {
    std::vector<u8> bytes;
    int* f = ZephraFile::MemoryOpen(bytes);
    // EXPECT is used because gtest's ASSERT macros return without a value, which a function
    // returning bytes can't do.
    EXPECT_EQ(pool.Save(f), 1u);
    EXPECT_TRUE(ZephraFile::FileClose(f));
    return bytes;
}

u32 Loaded(G_MESSAGE_POOL& pool, const std::vector<u8>& bytes) {
    ScratchDir::Write("messages.sav", bytes);
    int* f = ZephraFile::FileOpen("messages.sav", ZEPFILE_READ);
    // The result is handed back unchecked, as some callers expect the load to fail.
    const u32 ok = pool.Load(f);
    ZephraFile::FileClose(f);
    return ok;
}

void Word(std::vector<u8>& b, u32 v) {
    // Least significant byte first: 50 becomes 50, 0, 0, 0.
    for (u32 i = 0; i < 4; i++) b.push_back((u8)(v >> (8 * i)));
}

class Messages : public testing::Test {
protected:
    void SetUp() override { Pool.Construct(G_MESSAGE_POOL_CAPACITY); }
    ScratchDir Dir;
    G_MESSAGE_POOL Pool;
};

TEST_F(Messages, TheSaveBlockAndItsTexts) {
    EXPECT_EQ(Pool.AddMessage("The quarry has no stone left.", G_MESSAGE_HOUSE, 3, 4), 0);
    EXPECT_EQ(Pool.AddMessage("Gerd: 100% ready", G_MESSAGE_CHAT_RECEIVED), 1);
    EXPECT_EQ(Pool.AddMessage("gone", G_MESSAGE_GOAL), 2);
    // Removing the message doesn't give its sequence number back, so the next one is still 3.
    Pool.RemoveMessage(2);
    std::vector<u8> expected;
    Word(expected, 3);  // the next sequence number
    // The first word is the capacity and the last the size of a record in bytes.
    for (u32 v : {50u, 2u, 2u, 1u, 11u}) Word(expected, v);
    // A removed message keeps its other bytes; only its text word says it is free.
    const u8 records[3][11] = {{0, 0, 0, 0, 1, 1, 0, 0, 0, 3, 4},
                               {1, 0, 0, 0, 4, 1, 0, 0, 0, 255, 255},
                               {2, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255}};
    // A record is the sequence number in four bytes, the kind, the text word in four bytes, then
    // the position, which is 255, 255 for messages added without one.
    for (const auto& r : records) expected.insert(expected.end(), r, r + 11);
    // The 47 slots never used are zeros, so the texts start at 4 + 20 + 550 = 574.
    expected.resize(expected.size() + 47 * 11, 0);
    for (const char* text : {"The quarry has no stone left.", "Gerd: 100% ready"})
        expected.insert(expected.end(), text, text + std::string(text).size() + 1);
    EXPECT_EQ(Saved(Pool), expected);

    // Read back whole, the '%' included; new messages keep to the order of age.
    G_MESSAGE_POOL loaded;
    // This pool was not constructed first; the load alone makes it ready for use.
    ASSERT_EQ(Loaded(loaded, expected), 1u);
    EXPECT_EQ(loaded.Used, 2u);
    EXPECT_STREQ(loaded.GetText(1), "Gerd: 100% ready");
    EXPECT_EQ(+loaded.GetPtr(0)->x, 3);
    EXPECT_EQ(loaded.AddMessage("next", G_MESSAGE_UNIT), 2);
    // The load took 3 over from the block's first word. The unary plus passes a value, as
    // EXPECT_EQ would otherwise bind a reference to the field itself.
    EXPECT_EQ(+loaded.GetPtr(2)->Sequence, 3u);
}

TEST_F(Messages, FiftyFitAndTextsAreCut) {
    for (u32 i = 0; i < G_MESSAGE_POOL_CAPACITY; i++) ASSERT_EQ(Pool.AddMessage("note", G_MESSAGE_GOAL), i);
    EXPECT_EQ(Pool.AddMessage("one too many", G_MESSAGE_GOAL), G_MESSAGE_NONE);
    EXPECT_EQ(Pool.Used, G_MESSAGE_POOL_CAPACITY);
    Pool.RemoveMessage(49);
    // Freeing the last slot moves the highest used index down from 49 to 48.
    EXPECT_EQ(Pool.HighestUsed, 48u);
    // Slot 49 is free at this point, so it is the null text that is refused, not a full pool.
    EXPECT_EQ(Pool.AddMessage(nullptr, G_MESSAGE_GOAL), G_MESSAGE_NONE);
    // A text longer than a load can take back is cut to it.
    const std::string longText(1500, 'x');
    const u16 n = Pool.AddMessage(longText.c_str(), G_MESSAGE_CHAT_RECEIVED);
    ASSERT_EQ(n, 49);
    EXPECT_EQ(std::string(Pool.GetText(n)).size(), G_MESSAGE_MAX_TEXT);
    G_MESSAGE_POOL loaded;
    ASSERT_EQ(Loaded(loaded, Saved(Pool)), 1u);
    EXPECT_EQ(std::string(loaded.GetText(n)), longText.substr(0, G_MESSAGE_MAX_TEXT));
    EXPECT_STREQ(loaded.GetText(48), "note");
}

TEST_F(Messages, ABadBlockLeavesTheListAsItWas) {
    Pool.AddMessage("kept", G_MESSAGE_GOAL);
    G_MESSAGE_POOL other;
    other.Construct(G_MESSAGE_POOL_CAPACITY);
    other.AddMessage("first", G_MESSAGE_GOAL);
    other.AddMessage("second", G_MESSAGE_UNIT);
    const std::vector<u8> good = Saved(other);
    // That puts the records at 24 and the texts at 574.
    const u32 header = 4, records = header + 20, texts = records + 50 * 11;
    struct Case {
        const char* what;
        std::vector<u8> bytes;
    };
    std::vector<Case> cases = {{"empty", {}}, {"only the sequence number", {good.begin(), good.begin() + 4}}};
    // Returns a changed copy, so each case differs from the good block in one byte only.
    auto changed = [&](u32 at, u8 v) {
        std::vector<u8> b = good;
        b[at] = v;
        return b;
    };
    cases.push_back({"capacity 51", changed(header, 51)});
    cases.push_back({"element size 12", changed(header + 16, 12)});
    // The missing byte belongs to the last record, which is free, yet the block is still refused.
    cases.push_back({"records cut", {good.begin(), good.begin() + texts - 1}});
    cases.push_back({"texts missing", {good.begin(), good.begin() + texts}});
    cases.push_back({"the last text unterminated", {good.begin(), good.end() - 1}});
    for (const Case& c : cases) {
        EXPECT_EQ(Loaded(Pool, c.bytes), 0u) << c.what;
        EXPECT_EQ(Pool.Used, 1u) << c.what;
        // The same pool takes every bad block in turn, so a load that replaced anything before
        // finding the error would show here.
        EXPECT_STREQ(Pool.GetText(0), "kept") << c.what;
    }
    // Any non-zero text word marks a message; the record is kept as one in use.
    std::vector<u8> marked = changed(records + 5, 0x7F);
    ASSERT_EQ(Loaded(Pool, marked), 1u);
    EXPECT_EQ(+Pool.GetPtr(0)->TextSlot, 1u);
    EXPECT_STREQ(Pool.GetText(0), "first");
    // A kind past the six the game posts is read as a goal.
    ASSERT_EQ(Loaded(Pool, changed(records + 11 + 4, 200)), 1u);
    EXPECT_EQ(+Pool.GetPtr(1)->Kind, G_MESSAGE_GOAL);
}

}  // namespace
