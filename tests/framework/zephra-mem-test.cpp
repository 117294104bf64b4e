/*
 * Checks the tracked allocator, its optional private heap, the loading and saving of blocks, and
 * the cache of named blocks. Live blocks are listed in MallocList, whose first MallocsUsed entries
 * hold address, size and flags, and freeing, size queries and the cache all depend on finding a
 * block there. The fixtures compare the number of live blocks before and after a test, so a leak
 * shows at once. As the list, heap and cache are static, each test has to put back what it
 * changes.
 */
#include "framework/zephra-mem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "framework/zephra-file.h"
#include "framework/zephra-os.h"
#include "tests/support/scoped-platform.h"
#include "tests/support/scratch-dir.h"

namespace {

// Every test gives back what it allocated.
class TrackedMemory : public testing::Test {
protected:
    // Other tests may hold blocks, so the fixture compares with the count at the start and not
    // with zero.
    void SetUp() override { UsedAtStart = ZephraMemory::MallocsUsed; }
    void TearDown() override { EXPECT_EQ(ZephraMemory::MallocsUsed, UsedAtStart); }
    u32 UsedAtStart = 0;
};

bool AllZero(const void* p, u32 n) {
    const u8* b = (const u8*)p;
    return std::all_of(b, b + n, [](u8 c) { return c == 0; });
}

// Live entries stand without gaps at the front of the list, so a scan up to MallocsUsed finds them
// all. Use the result at once, since a later allocation or free may move entries.
const ZepMallocObject* EntryOf(const void* p) {
    for (u32 i = 0; i < ZephraMemory::MallocsUsed; ++i)
        if (ZephraMemory::MallocList[i].Address == p) return &ZephraMemory::MallocList[i];
    return nullptr;
}

TEST_F(TrackedMemory, SizeZeroAndOverflowingSizesAreRefused) {
    EXPECT_EQ(ZephraMemory::AllocMemory(0, 0), nullptr);
    EXPECT_EQ(ZephraMemory::AllocMemory(0xFFFFFFFFu, 0), nullptr);
    // With 7 extra bytes, as size 5 gets in the next test, this size comes to exactly 2^32 and
    // would wrap to 0 in 32 bits. It must be refused and not served as a tiny block.
    EXPECT_EQ(ZephraMemory::AllocMemory(0xFFFFFFF9u, ZEPMEM_SYSTEM), nullptr);
    EXPECT_EQ(ZephraMemory::MallocsUsed, UsedAtStart);
}

TEST_F(TrackedMemory, BlocksAreZeroedWhateverTheFlags) {
    u8* small = (u8*)ZephraMemory::AllocMemory(5, ZEPMEM_CLEAR);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(ZephraMemory::MemorySize(small), 5u);
    ASSERT_NE(EntryOf(small), nullptr);
    EXPECT_EQ(EntryOf(small)->Extra, 7);  // 12 bytes reserved
    EXPECT_TRUE(AllZero(small, 5));

    // A block without the clear flag that may reuse dirty memory reads as zero too.
    u8* dirty = (u8*)ZephraMemory::AllocMemory(4000, 0);
    ASSERT_NE(dirty, nullptr);
    // Fills the block before freeing it, so that a reused piece of memory would show 0xAB if it
    // were handed out uncleared.
    std::memset(dirty, 0xAB, 4000);
    ZephraMemory::FreeMemory(dirty);
    u8* again = (u8*)ZephraMemory::AllocMemory(4000, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(AllZero(again, 4000));
    ZephraMemory::FreeMemory(again);
    ZephraMemory::FreeMemory(small);
}

TEST_F(TrackedMemory, DoubleAndUntrackedFreesAreIgnored) {
    // MallocCount counts the blocks taken from the system, so a wrong second free would show here
    // as one block too few.
    u32 system = ZephraMemory::MallocCount;
    void* a = ZephraMemory::AllocMemory(16, 0);
    void* b = ZephraMemory::AllocMemory(16, 0);
    EXPECT_EQ(ZephraMemory::MallocCount, system + 2);
    ZephraMemory::FreeMemory(a);
    ZephraMemory::FreeMemory(a);
    int local = 0;
    // An address that isn't in the list must be left alone. Passing a stack variable on to the
    // system would corrupt its heap.
    ZephraMemory::FreeMemory(&local);
    ZephraMemory::FreeMemory(nullptr);
    EXPECT_EQ(ZephraMemory::MallocCount, system + 1);
    EXPECT_EQ(ZephraMemory::MemorySize(a), 0u);
    EXPECT_EQ(ZephraMemory::MemorySize(&local), 0u);
    EXPECT_EQ(ZephraMemory::MemorySize(b), 16u);
    ZephraMemory::FreeMemory(b);
    EXPECT_EQ(ZephraMemory::MallocCount, system);
}

// Removing entries from the middle closes the gaps in the list, and each surviving address must
// keep its own size. Sizes run from 1 to 300, so a mixed-up pair is very likely to show.
TEST_F(TrackedMemory, FreeingInRandomOrderKeepsTheSurvivorsSizes) {
    std::vector<std::pair<u8*, u32>> blocks;
    for (u32 i = 0; i < 1000; ++i) {
        u32 size = 1 + (i * 37) % 300;
        u8* p = (u8*)ZephraMemory::AllocMemory(size, 0);
        ASSERT_NE(p, nullptr);
        std::memset(p, (int)(i & 0xFF), size);
        blocks.push_back({p, size});
    }
    std::mt19937 order(12345);
    std::shuffle(blocks.begin(), blocks.end(), order);
    // Frees the even positions of the shuffled order, 500 of the 1000 blocks, and leaves the odd
    // ones to be checked.
    for (size_t i = 0; i < blocks.size(); i += 2) ZephraMemory::FreeMemory(blocks[i].first);
    for (size_t i = 1; i < blocks.size(); i += 2) EXPECT_EQ(ZephraMemory::MemorySize(blocks[i].first), blocks[i].second);
    EXPECT_EQ(ZephraMemory::MallocsUsed, UsedAtStart + 500);
    for (size_t i = 1; i < blocks.size(); i += 2) ZephraMemory::FreeMemory(blocks[i].first);
}

// Has no fixture, because the shutdown also frees blocks that were live before the test, and the
// count would then not match the one at the start.
TEST(TrackedMemoryShutDown, FreesAllButPersistentBlocks) {
    void* a = ZephraMemory::AllocMemory(10, 0);
    void* b = ZephraMemory::AllocMemory(10, ZEPMEM_PERSISTENT);
    void* c = ZephraMemory::AllocMemory(10, 0);
    ZephraMemory::MemorySystemShutDown();
    EXPECT_EQ(ZephraMemory::MemorySize(a), 0u);
    EXPECT_EQ(ZephraMemory::MemorySize(b), 10u);
    EXPECT_EQ(ZephraMemory::MemorySize(c), 0u);
    for (u32 i = 0; i < ZephraMemory::MallocsUsed; ++i)
        EXPECT_TRUE(ZephraMemory::MallocList[i].Flags & ZEPMEM_PERSISTENT);
    // The persistent block outlives the shutdown and stays tracked, so it is still the test's to
    // free.
    ZephraMemory::FreeMemory(b);
}

// Blocks other tests of the program keep alive are set aside, so the test starts from
// an empty allocation list of its own, and handed back afterwards.
class TrackedMemoryList : public testing::Test {
protected:
    // The three members describe one list and are swapped together under the lock. After the swap
    // the allocator sees no list, size 0 and no blocks.
    void SetUp() override {
        ZephraOS::ScopedLock lock;
        std::swap(SavedList, ZephraMemory::MallocList);
        std::swap(SavedSize, ZephraMemory::MallocListSize);
        std::swap(SavedUsed, ZephraMemory::MallocsUsed);
    }
    // The test's blocks are freed first, while its own list is still installed. The list itself is
    // not a tracked block, so it goes straight back to the system before the saved one returns.
    void TearDown() override {
        while (ZephraMemory::MallocsUsed) ZephraMemory::FreeMemory(ZephraMemory::MallocList[0].Address);
        ZephraOS::ScopedLock lock;
        if (ZephraMemory::MallocList) ZephraOS::OS->Free(ZephraMemory::MallocList, 0);
        ZephraMemory::MallocList = SavedList;
        ZephraMemory::MallocListSize = SavedSize;
        ZephraMemory::MallocsUsed = SavedUsed;
    }
    ZepMallocObject* SavedList = nullptr;
    u32 SavedSize = 0;
    u32 SavedUsed = 0;
};

TEST_F(TrackedMemoryList, FullListsGrowEvenWhenTiny) {
    ASSERT_EQ(ZephraMemory::MallocsUsed, 0u) << "needs an empty allocation list";
    struct Case {
        u32 size;
        u32 grown;
    };
    // A full list grows by a fifth, 10 to 12 and 10000 to 12000. A fifth of 1 or 4 is cut to 0, so
    // at least one entry must be added or the list would stay full.
    for (Case c : {Case{1, 2}, Case{4, 5}, Case{10, 12}, Case{10000, 12000}, Case{12000, 14400}}) {
        ZephraMemory::SetMaxMallocs(c.size);
        ASSERT_EQ(ZephraMemory::MallocListSize, c.size);
        std::vector<void*> blocks;
        // Runs one past the capacity, so the last allocation forces exactly one growth.
        for (u32 i = 0; i <= c.size; ++i) {
            blocks.push_back(ZephraMemory::AllocMemory(8, 0));
            ASSERT_NE(blocks.back(), nullptr);
        }
        EXPECT_EQ(ZephraMemory::MallocListSize, c.grown) << "from " << c.size;
        // The entries must survive the move to the larger list.
        for (void* p : blocks) EXPECT_EQ(ZephraMemory::MemorySize(p), 8u);
        for (void* p : blocks) ZephraMemory::FreeMemory(p);
    }
}

TEST_F(TrackedMemory, ResizingTheListKeepsLiveBlocks) {
    void* a = ZephraMemory::AllocMemory(3, 0);
    void* b = ZephraMemory::AllocMemory(7, 0);
    // The new size leaves five free entries, and the live ones have to be carried over whether the
    // list shrinks or grows.
    ZephraMemory::SetMaxMallocs(ZephraMemory::MallocsUsed + 5);
    EXPECT_EQ(ZephraMemory::MallocListSize, ZephraMemory::MallocsUsed + 5);
    EXPECT_EQ(ZephraMemory::MemorySize(a), 3u);
    EXPECT_EQ(ZephraMemory::MemorySize(b), 7u);
    // Not more than the live entries: nothing changes.
    u32 size = ZephraMemory::MallocListSize;
    ZephraMemory::SetMaxMallocs(ZephraMemory::MallocsUsed);
    EXPECT_EQ(ZephraMemory::MallocListSize, size);
    ZephraMemory::FreeMemory(a);
    ZephraMemory::FreeMemory(b);
}

TEST_F(TrackedMemory, PrivateHeapHandsOutFirstFitBlocks) {
    // This size is too small for a heap, so AllocHeap leaves none.
    ZephraMemory::SetHeapSize(99999);
    ZephraMemory::AllocHeap();
    EXPECT_EQ(ZephraMemory::ZephraHeap, nullptr);

    // The size is cut to whole blocks of 1024 bytes: the 500 odd bytes are dropped and 100 blocks
    // remain.
    ZephraMemory::SetHeapSize(100 * 1024 + 500);
    ZephraMemory::AllocHeap();
    ASSERT_NE(ZephraMemory::ZephraHeap, nullptr);
    EXPECT_EQ(ZephraMemory::HeapSize, 100u * 1024);
    EXPECT_EQ(ZephraMemory::HeapListBlocks, 100u);
    u8* heap = ZephraMemory::ZephraHeap;
    u32 system = ZephraMemory::MallocCount;

    u8* a = (u8*)ZephraMemory::AllocMemory(1020, 0);  // 1024 reserved: two blocks
    u8* b = (u8*)ZephraMemory::AllocMemory(10, 0);
    EXPECT_EQ(a, heap);
    // The first block of memory took two heap blocks, so the next starts at 2 * 1024 = 2048.
    EXPECT_EQ(b, heap + 2048);
    EXPECT_TRUE(EntryOf(a)->Flags & ZEPMEM_HEAP);
    EXPECT_EQ(ZephraMemory::MallocCount, system);
    u8* forced = (u8*)ZephraMemory::AllocMemory(10, ZEPMEM_SYSTEM);
    // As large as the whole heap, part of which is in use, so it falls back to the system like the
    // block forced there by its flag. That makes two system allocations.
    u8* tooBig = (u8*)ZephraMemory::AllocMemory(100 * 1024, 0);
    EXPECT_FALSE(EntryOf(forced)->Flags & ZEPMEM_HEAP);
    EXPECT_FALSE(EntryOf(tooBig)->Flags & ZEPMEM_HEAP);
    EXPECT_EQ(ZephraMemory::MallocCount, system + 2);

    ZephraMemory::FreeMemory(a);
    std::memset(b, 0x55, 10);
    u8* c = (u8*)ZephraMemory::AllocMemory(10, 0);
    // Freeing the first block opened a gap before the second, and the search starts from the
    // front.
    EXPECT_EQ(c, heap);
    EXPECT_TRUE(AllZero(c, 10));

    // Blocks inside the heap must be freed before FreeHeap takes their memory away.
    for (u8* p : {b, c, forced, tooBig}) ZephraMemory::FreeMemory(p);
    ZephraMemory::FreeHeap();
    EXPECT_EQ(ZephraMemory::ZephraHeap, nullptr);
    EXPECT_EQ(ZephraMemory::ZephraHeapList, nullptr);
    EXPECT_EQ(ZephraMemory::HeapSize, 0u);
    EXPECT_EQ(ZephraMemory::HeapListBlocks, 0u);
    // Back to no heap, so later tests allocate from the system.
    ZephraMemory::SetHeapSize(0);
}

TEST_F(TrackedMemory, FileToMemoryLoadsOnlyIntoBlocksThatHoldTheFile) {
    ScratchDir dir;
    std::vector<u8> twenty(20);
    for (u8 i = 0; i < 20; ++i) twenty[i] = (u8)(i + 1);
    ScratchDir::Write("twenty.bin", twenty);
    ScratchDir::Write("empty.bin", std::vector<u8>{});
    // Compared again at the end: the failed loads, too, must give their file entry back.
    u32 files = ZephraFile::FileListUsed;

    EXPECT_EQ(ZephraMemory::FileToMemory("empty.bin", nullptr), nullptr);
    EXPECT_EQ(ZephraMemory::FileToMemory("missing.bin", nullptr), nullptr);

    // With no destination the loader allocates a block of the file's size, and the caller has to
    // free it.
    u8* whole = (u8*)ZephraMemory::FileToMemory("twenty.bin", nullptr);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(ZephraMemory::MemorySize(whole), 20u);
    EXPECT_EQ(std::vector<u8>(whole, whole + 20), twenty);

    u8* small = (u8*)ZephraMemory::AllocMemory(10, 0);
    // A block of 10 bytes receives the first 10 of the 20 and the call still returns null. A null
    // result thus does not mean that the block is unchanged.
    EXPECT_EQ(ZephraMemory::FileToMemory("twenty.bin", small), nullptr);
    EXPECT_EQ(std::vector<u8>(small, small + 10), std::vector<u8>(twenty.begin(), twenty.begin() + 10));

    u8* large = (u8*)ZephraMemory::AllocMemory(32, 0);
    EXPECT_EQ(ZephraMemory::FileToMemory("twenty.bin", large), large);
    EXPECT_EQ(std::vector<u8>(large, large + 20), twenty);

    // An untracked buffer has no size to respect.
    u8 untracked[4] = {9, 9, 9, 9};
    EXPECT_EQ(ZephraMemory::FileToMemory("twenty.bin", untracked), nullptr);
    EXPECT_EQ(untracked[0], 9);

    EXPECT_EQ(ZephraFile::FileListUsed, files);
    for (u8* p : {whole, small, large}) ZephraMemory::FreeMemory(p);
}

TEST_F(TrackedMemory, MemoryToFileWritesTheBlockAndReportsFailures) {
    ScratchDir dir;
    u8* block = (u8*)ZephraMemory::AllocMemory(3000, 0);
    for (u32 i = 0; i < 3000; ++i) block[i] = (u8)(i * 7);
    // Length 0 stands for the whole block, whose 3000 bytes are known from the list. An untracked
    // buffer has no such length, so the same call fails further down.
    EXPECT_TRUE(ZephraMemory::MemoryToFile("block.bin", block, 0));
    EXPECT_EQ(ScratchDir::Read("block.bin"), std::vector<u8>(block, block + 3000));
    EXPECT_TRUE(ZephraMemory::MemoryToFile("part.bin", block, 5));
    EXPECT_EQ(ScratchDir::Read("part.bin").size(), 5u);

    u8 untracked[8] = {};
    EXPECT_FALSE(ZephraMemory::MemoryToFile("untracked.bin", untracked, 0));
    EXPECT_FALSE(ZephraMemory::MemoryToFile("null.bin", nullptr, 10));
    // Where this device exists, opening it works and writing fails for lack of space. The result
    // must therefore reflect the writing, not just the opening.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_FALSE(ZephraMemory::MemoryToFile("/dev/full", block, 0));
        EXPECT_FALSE(ZephraMemory::MemoryToFile("/dev/full", block, 10));
    }
    ZephraMemory::FreeMemory(block);
}

// The cache reads the framework clock, which a headless platform lets the test move.
class MallocCache : public TrackedMemory {
protected:
    void SetUp() override {
        TrackedMemory::SetUp();
        ZephraOS::TimeCheckReset = 0;
    }
    // The cache owns its blocks, and they count as live, so it must be emptied before the base
    // class compares the counts.
    void TearDown() override {
        ZephraMemory::ClearMallocCache();
        EXPECT_EQ(ZephraMemory::CurrentCacheSize, 0u);
        TrackedMemory::TearDown();
    }
    // Sets the clock before adding, since the cache stamps the entry with the current time. The
    // block then belongs to the cache, and a later purge may free it behind the returned pointer.
    void* AddAt(u32 now, u32 size, const std::string& name) {
        Platform.os.Now = now;
        void* p = ZephraMemory::AllocMemory(size, 0);
        EXPECT_TRUE(ZephraMemory::AddMallocCache(p, name.c_str()));
        return p;
    }
    ScopedHeadlessOS Platform;
};

// The times 100 + (i * 7) % 20 are all different and out of order, so the purge has to go by age
// and not by position. Block 3, for instance, gets 100 + 21 % 20 = 101.
TEST_F(MallocCache, A21stBlockPurgesTheFourOldest) {
    std::vector<void*> blocks;
    for (u32 i = 0; i < ZephraMemory::MaxCacheEntries; ++i)
        blocks.push_back(AddAt(100 + (i * 7) % 20, 10 + i, "block" + std::to_string(i)));
    u32 total = ZephraMemory::CurrentCacheSize;
    EXPECT_EQ(total, 20u * 10 + 190);

    void* extra = AddAt(200, 1, "extra");
    // Times 100..103 belong to blocks 0, 3, 6 and 9.
    for (u32 i = 0; i < blocks.size(); ++i) {
        bool purged = i == 0 || i == 3 || i == 6 || i == 9;
        EXPECT_EQ(ZephraMemory::MemorySize(blocks[i]), purged ? 0u : 10 + i) << "block " << i;
    }
    // The 20 blocks hold 390 bytes. The purge takes 58 and the new block adds 1, which leaves 333.
    EXPECT_EQ(ZephraMemory::CurrentCacheSize, total - (10 + 13 + 16 + 19) + 1);
    EXPECT_EQ(ZephraMemory::TakeMallocCache("extra"), extra);
    ZephraMemory::FreeMemory(extra);
}

// All entries and the new block share the time 50, so nothing is older and no room can be made.
// The refused block stays with the caller, who frees it.
TEST_F(MallocCache, EntriesOfTheCurrentMillisecondAreNeverPurged) {
    std::vector<void*> blocks;
    for (u32 i = 0; i < ZephraMemory::MaxCacheEntries; ++i) blocks.push_back(AddAt(50, 4, "b" + std::to_string(i)));
    void* extra = ZephraMemory::AllocMemory(4, 0);
    EXPECT_FALSE(ZephraMemory::AddMallocCache(extra, "extra"));
    for (void* p : blocks) EXPECT_EQ(ZephraMemory::MemorySize(p), 4u);
    ZephraMemory::FreeMemory(extra);
}

// Names are compared with regard to case. Taking an entry removes it from the cache but not from
// the allocation list, so the block keeps its size and the caller must free it.
TEST_F(MallocCache, TakingANameHandsTheBlockOutOnce) {
    void* p = AddAt(1, 64, "picture");
    EXPECT_EQ(ZephraMemory::TakeMallocCache("Picture"), nullptr);
    EXPECT_EQ(ZephraMemory::TakeMallocCache("picture"), p);
    EXPECT_EQ(ZephraMemory::TakeMallocCache("picture"), nullptr);
    EXPECT_EQ(ZephraMemory::CurrentCacheSize, 0u);
    EXPECT_EQ(ZephraMemory::MemorySize(p), 64u);
    ZephraMemory::FreeMemory(p);
}

TEST_F(MallocCache, RefusesUntrackedBlocksAndBadNames) {
    int local = 0;
    EXPECT_FALSE(ZephraMemory::AddMallocCache(&local, "local"));
    void* p = ZephraMemory::AllocMemory(8, 0);
    EXPECT_FALSE(ZephraMemory::AddMallocCache(p, ""));
    EXPECT_FALSE(ZephraMemory::AddMallocCache(p, nullptr));
    // A name may have at most 255 characters. The refusals before leave the block untouched, so it
    // can still be added under a valid name.
    EXPECT_FALSE(ZephraMemory::AddMallocCache(p, std::string(256, 'n').c_str()));
    EXPECT_TRUE(ZephraMemory::AddMallocCache(p, std::string(255, 'n').c_str()));
    // Cut to 255 characters this name would match the cached one, so the lookup must refuse it and
    // not shorten it.
    EXPECT_EQ(ZephraMemory::TakeMallocCache(std::string(256, 'n').c_str()), nullptr);
    EXPECT_EQ(ZephraMemory::TakeMallocCache(""), nullptr);
    // Clearing frees what is still cached.
    ZephraMemory::ClearMallocCache();
    EXPECT_EQ(ZephraMemory::MemorySize(p), 0u);
}

}  // namespace
