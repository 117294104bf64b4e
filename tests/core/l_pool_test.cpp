/*
 * Checks how L_POOL hands out, frees, saves and reloads fixed-size slots. The tests drive real
 * pools of 4-byte records through two callbacks, one that tells a live record from a free one and
 * one that clears it. After each operation they compare the free hint, the highest used slot and
 * the used count, which must agree with the records themselves. The file tests turn a pool into
 * bytes, edit them where needed and load them again, so they cover both the stored layout and what
 * a failed load leaves behind.
 */
#include "core/l_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/zephra-file.h"
#include "tests/support/abort-expect.h"
#include "tests/support/scratch-dir.h"

namespace {

// A 4-byte record whose first byte is 255 while the slot is free.
u32 RecordInUse(void* record) { return ((u8*)record)[0] != 255; }
// Filling with 255 is what makes RecordInUse report the slot as free, so the two callbacks have to
// agree on this value.
void RecordClear(void* record) { std::memset(record, 255, 4); }

// Adds like an owner does: takes the slot and marks it in use at once.
u32 Add(L_POOL& pool) {
    u32 n = pool.AddElement();
    // The index doubles as the fill byte, which lets later checks see whose record a slot holds.
    // It works for indexes below 255 only, since a first byte of 255 would read as free.
    if (n != L_POOL::NoElement) std::memset(pool.GetElementPtr(n), (u8)n, 4);
    return n;
}

struct Step {
    char op;       // 'A' add (expect = index), 'R' remove (expect = slot)
    u32 expect;
    // FreeHint after the step. It equals the capacity once no slot is free, as in the first
    // script, where it ends at 4.
    u32 hint;
    // HighestUsed after the step. It is 0 both for an empty pool and for one whose only live slot
    // is 0, so Used has to tell them apart.
    u32 highest;
    u32 used;
};

struct Script {
    const char* name;
    u32 capacity;
    std::vector<Step> steps;
};

const u32 NONE = L_POOL::NoElement;

// Replays each script on a new pool and compares all three counters after every step, so a wrong
// counter shows at the step that broke it. In the fourth script slots 1 and 2 are freed while 3
// stays live: the adds return 1 and then 2, and the hint jumps from 2 to 4 because it skips the
// live slot 3.
TEST(LPool, ScriptsKeepIndexHintHighestAndUsed) {
    const Script scripts[] = {
        {"fills up and refuses", 4,
         {{'A', 0, 1, 0, 1}, {'A', 1, 2, 1, 2}, {'A', 2, 3, 2, 3}, {'A', 3, 4, 3, 4}, {'A', NONE, 4, 3, 4}}},
        {"highest walks down to 0 past a free slot 0", 4,
         {{'A', 0, 1, 0, 1}, {'A', 1, 2, 1, 2}, {'A', 2, 3, 2, 3},
          {'R', 0, 0, 2, 2}, {'R', 2, 0, 1, 1}, {'R', 1, 0, 0, 0}}},
        {"a slot below the hint is handed out next", 4,
         {{'A', 0, 1, 0, 1}, {'A', 1, 2, 1, 2}, {'A', 2, 3, 2, 3}, {'R', 1, 1, 2, 2}, {'A', 1, 3, 2, 3}}},
        {"removing above the hint keeps it", 5,
         {{'A', 0, 1, 0, 1}, {'A', 1, 2, 1, 2}, {'A', 2, 3, 2, 3}, {'A', 3, 4, 3, 4},
          {'R', 1, 1, 3, 3}, {'R', 2, 1, 3, 2}, {'A', 1, 2, 3, 3}, {'A', 2, 4, 3, 4}}},
        // The pool fills at slot 0, leaving its hint on slot 1; slot 1 must not be handed out again.
        {"a live slot is never handed out", 3,
         {{'A', 0, 1, 0, 1}, {'A', 1, 2, 1, 2}, {'A', 2, 3, 2, 3}, {'R', 0, 0, 2, 2},
          {'A', 0, 1, 2, 3}, {'R', 2, 1, 1, 2}, {'A', 2, 3, 2, 3}, {'A', NONE, 3, 2, 3}}},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.name);
        L_POOL pool;
        pool.Construct(script.capacity, 4, RecordInUse, RecordClear);
        EXPECT_EQ(pool.Used, 0u);
        EXPECT_EQ(pool.FreeHint, 0u);
        EXPECT_EQ(pool.HighestUsed, 0u);
        for (size_t i = 0; i < script.steps.size(); i++) {
            const Step& s = script.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            if (s.op == 'A') {
                EXPECT_EQ(Add(pool), s.expect);
            } else {
                // For a removal the expect field is the slot to free, not a result to compare.
                pool.RemoveElement(s.expect);
            }
            EXPECT_EQ(pool.FreeHint, s.hint);
            EXPECT_EQ(pool.HighestUsed, s.highest);
            EXPECT_EQ(pool.Used, s.used);
        }
    }
}

TEST(LPool, LiveSlotsSurviveChurnOfAFullPool) {
    L_POOL pool;
    pool.Construct(3, 4, RecordInUse, RecordClear);
    for (int i = 0; i < 3; i++) Add(pool);
    pool.RemoveElement(0);
    Add(pool);
    pool.RemoveElement(2);
    // Slot 0 was refilled just before, so slot 2 is the only free one. Getting 1 here would mean
    // that a live record was handed out twice.
    u32 n = Add(pool);
    EXPECT_EQ(n, 2u);
    // Each record still holds the index it was given.
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(((u8*)pool.GetElementPtr(i))[0], i);
}

TEST(LPool, RemovingAFreeOrMissingSlotChangesNothing) {
    L_POOL pool;
    pool.Construct(4, 4, RecordInUse, RecordClear);
    Add(pool);
    Add(pool);
    pool.RemoveElement(0);
    // Slot 0 is already free, 2 was never taken, 4 equals the capacity and 0xFFFF lies far beyond
    // it. Each call must report one abort and leave the single live slot 1 counted as before.
    for (u32 bad : {0u, 2u, 4u, 0xFFFFu}) {
        SCOPED_TRACE(bad);
        pool.RemoveElement(bad);
        EXPECT_ABORTS(1);
        EXPECT_EQ(pool.Used, 1u);
        EXPECT_EQ(pool.FreeHint, 0u);
        EXPECT_EQ(pool.HighestUsed, 1u);
    }
}

TEST(LPool, GetPtrOnABadIndexGivesAZeroedScratchRecord) {
    L_POOL pool;
    pool.Construct(2, 4, RecordInUse, RecordClear);
    EXPECT_EQ(pool.GetPtr(1), pool.GetElementPtr(1));
    u8* scratch = (u8*)pool.GetPtr(0xFFFF);
    EXPECT_ABORTS(1);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(scratch[0], 0);
    scratch[0] = 7;
    // Index 2 is the first one past the capacity. The 7 written through the earlier scratch
    // pointer must be gone, so the record is zeroed on each bad call and not just once.
    EXPECT_EQ(((u8*)pool.GetPtr(2))[0], 0);
    EXPECT_ABORTS(1);
    // Both real slots still hold the clear value, so the write to the scratch record did not land
    // in the pool.
    EXPECT_EQ(((u8*)pool.GetElementPtr(0))[0], 255);
    EXPECT_EQ(((u8*)pool.GetElementPtr(1))[0], 255);
}

class LPoolFile : public testing::Test {
protected:
    std::vector<u8> Save(const L_POOL& pool) {
        int* f = ZephraFile::FileOpen(path, ZEPFILE_WRITE);
        EXPECT_EQ(pool.WriteToFile(f), 1u);
        ZephraFile::FileClose(f);
        return ScratchDir::Read(path);
    }
    // Passes on the result of LoadPool, 1 for success and 0 for failure, and closes the file in
    // both cases. The element size is what the caller expects, which may differ from the stored
    // one.
    u32 Load(L_POOL& pool, u32 elementSize = 4) {
        int* f = ZephraFile::FileOpen(path, ZEPFILE_READ);
        u32 result = pool.LoadPool(f, elementSize, RecordInUse, RecordClear);
        ZephraFile::FileClose(f);
        return result;
    }

    ScratchDir dir;
    const char* path = "pool.bin";
};

// Overwrites four bytes with v, lowest byte first, as the header stores its numbers: 0x10000
// becomes 0, 0, 1, 0. The vector must already reach to at + 3.
void PutLong(std::vector<u8>& b, size_t at, u32 v) {
    for (int i = 0; i < 4; i++) b[at + i] = (u8)(v >> (8 * i));
}

TEST_F(LPoolFile, SaveBlockIsTheHeaderThenTheSlots) {
    L_POOL pool;
    pool.Construct(3, 4, RecordInUse, RecordClear);
    Add(pool);
    Add(pool);
    // The header is five 32-bit numbers: capacity 3, used 2, hint 2, highest 1 and element size 4.
    // The 12 bytes of slots follow, with the free third slot saved as it stands.
    const std::vector<u8> expected = {
        3, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 4, 0, 0, 0,
        0, 0, 0, 0, 1, 1, 1, 1, 255, 255, 255, 255,
    };
    EXPECT_EQ(Save(pool), expected);
    EXPECT_EQ(pool.WriteToFile(nullptr), 0u);
}

TEST_F(LPoolFile, LoadTakesTheStoredCapacityAndRecords) {
    L_POOL saved;
    saved.Construct(3, 4, RecordInUse, RecordClear);
    Add(saved);
    Add(saved);
    saved.RemoveElement(0);
    Save(saved);

    L_POOL pool;
    // A different capacity and null callbacks make sure that the values checked below come from
    // the load.
    pool.Construct(5, 4, nullptr, nullptr);
    ASSERT_EQ(Load(pool), 1u);
    EXPECT_EQ(pool.Capacity, 3u);
    EXPECT_EQ(pool.Used, 1u);
    EXPECT_EQ(pool.FreeHint, 0u);
    EXPECT_EQ(pool.HighestUsed, 1u);
    EXPECT_EQ(pool.InUse, &RecordInUse);
    EXPECT_EQ(pool.ClearUse, &RecordClear);
    EXPECT_EQ(0, std::memcmp(pool.Data, saved.Data, 12));
    EXPECT_EQ(Add(pool), 0u);
}

TEST_F(LPoolFile, LoadRecountsAHeaderThatLies) {
    L_POOL saved;
    saved.Construct(4, 4, RecordInUse, RecordClear);
    for (int i = 0; i < 3; i++) Add(saved);
    saved.RemoveElement(1);
    std::vector<u8> bytes = Save(saved);
    PutLong(bytes, 4, 4);  // used
    PutLong(bytes, 8, 2);  // hint on a live slot
    PutLong(bytes, 12, 0); // highest below a live slot
    ScratchDir::Write(path, bytes);

    L_POOL pool;
    // This pool was never constructed, so the load has to set it up by itself.
    ASSERT_EQ(Load(pool), 1u);
    // Slots 0 and 2 are live, which gives 2 used, the first gap at 1 and the highest at 2,
    // whatever the header claims.
    EXPECT_EQ(pool.Used, 2u);
    EXPECT_EQ(pool.FreeHint, 1u);
    EXPECT_EQ(pool.HighestUsed, 2u);
}

TEST_F(LPoolFile, HostileBlocksFailAndKeepThePool) {
    L_POOL saved;
    saved.Construct(3, 4, RecordInUse, RecordClear);
    Add(saved);
    const std::vector<u8> good = Save(saved);

    struct Case {
        const char* name;
        std::vector<u8> bytes;
        u32 elementSize;
    };
    std::vector<Case> cases;
    cases.push_back({"another element size", good, 8});
    std::vector<u8> b = good;
    PutLong(b, 16, 2);
    cases.push_back({"stored element size differs", b, 4});
    b = good;
    PutLong(b, 0, 0x10000);
    cases.push_back({"capacity beyond 16-bit indexes", b, 4});
    b = good;
    // Four bytes for each of that many slots do not fit in 32 bits, so the size must not be
    // trusted after a plain multiplication.
    PutLong(b, 0, 0xFFFFFFFF);
    cases.push_back({"capacity that overflows", b, 4});
    b = good;
    // Four slots need 16 bytes after the header, but the file has 12.
    PutLong(b, 0, 4);
    cases.push_back({"slots missing from the file", b, 4});
    cases.push_back({"short header", std::vector<u8>(good.begin(), good.begin() + 12), 4});
    cases.push_back({"empty file", {}, 4});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir::Write(path, c.bytes);
        L_POOL pool;
        pool.Construct(2, 4, RecordInUse, RecordClear);
        Add(pool);
        // Kept to show that a failed load neither replaces the slot memory nor touches the
        // counters or the record in it.
        u8* data = pool.Data;
        EXPECT_EQ(Load(pool, c.elementSize), 0u);
        EXPECT_EQ(pool.Data, data);
        EXPECT_EQ(pool.Capacity, 2u);
        EXPECT_EQ(pool.Used, 1u);
        EXPECT_EQ(pool.FreeHint, 1u);
        EXPECT_EQ(((u8*)pool.GetElementPtr(0))[0], 0);
    }
}

}  // namespace
