/*
 * Writes archive files byte by byte into a scratch folder, loads them through ArchiveClass and
 * checks which are accepted, what a refusal leaves behind and which entries decode as sound. An
 * archive is loaded first and its entries are then asked for by name, each decoded into a numbered
 * sound slot of ZephraAudio. The last two tests leave archives aside: they convert a picture
 * through the shared Kestrum object and look at the written file and at the picture slots of
 * ZephraGFX.
 */
#include "shell/archive-class.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/zephra-audio.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-mem.h"
#include "shell/kestrum.h"
#include "tests/support/shell-fixture.h"
#include "tools/ostvale-data/picture-files.h"
#include "tools/ostvale-data/sound-compose.h"

namespace {

using Archives = ShellFixture;

// An archive file as the shell reads it: the index, then the block.
struct ArchiveFile {
    std::vector<u8> bytes;
    void Long(u32 v) {
        // The highest byte goes first: 0x80000010 is written as 80 00 00 10. The counter is signed
        // so that the loop can end below zero.
        for (s32 i = 3; i >= 0; --i) bytes.push_back((u8)(v >> (8 * i)));
    }
    // The offset counts from the start of the block, not of the file, so the first entry has 0
    // however long the index is. An entry named "a" takes 4 + 4 + 1 + 1 = 10 bytes.
    void Entry(u32 size, u32 offset, const std::string& name) {
        Long(size);
        Long(offset);
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
    }
    // Appends to what is already there, so it has to come after the index.
    void Block(u32 size) { bytes.resize(bytes.size() + size, 0x80); }
};

std::vector<u8> Wav(u32 samples) { return MakePcmWav(std::vector<s16>(samples, 1000), 22050, 16); }

}  // namespace

TEST_F(Archives, TheToolsClickArchiveDecodesAndNamesMatchExactly) {
    ArchiveClass archive;
    ASSERT_EQ(archive.LoadArchive(ShellData("clicks.dat").c_str()), 1);
    EXPECT_EQ(archive.EntryCount, 5u);
    EXPECT_EQ(archive.LoadArchiveSound(3, "ok.wav"), 1u);
    EXPECT_EQ(ZephraAudio::ValidSound(3), 1u);
    EXPECT_GT(ZephraAudio::SoundLength(3), 0u);
    // Case, a missing extension, a trailing space and an empty name each have to fail. Slot 4 is
    // used because slot 3 already holds a sound.
    for (const char* other : {"OK.wav", "ok", "ok.wav ", ""})
        EXPECT_EQ(archive.LoadArchiveSound(4, other), 0u) << other;
    // A second load gives the first block back.
    const u32 blocks = ZephraMemory::MallocsUsed;
    ASSERT_EQ(archive.LoadArchive(ShellData("clicks.dat").c_str()), 1);
    EXPECT_EQ(ZephraMemory::MallocsUsed, blocks);
}

TEST_F(Archives, AHostileArchiveIsRefusedAndLeftEmpty) {
    struct Index {
        u32 size, offset;
        std::string name;
    };
    // Entries of one byte each, one after the other.
    auto many = [](u32 n) {
        // Offsets run from 0 to n - 1, so a block of n bytes is filled exactly and only the number
        // of entries decides.
        std::vector<Index> out;
        for (u32 i = 0; i < n; ++i) out.push_back({1, i, "e" + std::to_string(i)});
        return out;
    };
    struct Case {
        const char* name;
        std::vector<Index> entries;
        u32 block;              // bytes after the index
        bool loads;
        // -1 writes the number of entries, -2 writes no count at all and so leaves an empty file.
        s32 count = -1;         // the count the file gives, when not the entries'
        std::vector<u8> tail{};  // bytes that follow the index in place of the block
    };
    // Limits are tried from both sides: 40 and 41 entries, 63 and 64 characters. The entry outside
    // the block ends at 12 + 8 = 20, past 16. The wrapping sizes add up to 0x100000010, which is
    // 16 in 32 bits and would match the block if only the sum were compared.
    const Case cases[] = {
        {"forty entries", many(40), 40, true},
        {"forty-one entries", many(41), 41, false},
        {"a name of 63 characters", {{4, 0, std::string(63, 'n')}}, 4, true},
        {"a name of 64 characters", {{4, 0, std::string(64, 'n')}}, 4, false},
        {"a name of 300 characters", {{4, 0, std::string(300, 'n')}}, 4, false},
        {"an entry outside the block", {{8, 0, "a"}, {8, 12, "b"}}, 16, false},
        {"sizes whose sum wraps", {{0x80000000u, 0, "a"}, {0x80000010u, 0, "b"}}, 16, false},
        {"a short block", {{100, 0, "a"}}, 99, false},
        {"an index cut short", {{1, 0, "a"}}, 0, false, 3, {0, 0, 0, 1}},
        {"a name without its end", {}, 0, false, 1, {0, 0, 0, 1, 0, 0, 0, 0, 'a'}},
        {"nothing at all", {}, 0, false, -2},
    };
    for (const Case& c : cases) {
        ArchiveFile f;
        if (c.count != -2) f.Long(c.count >= 0 ? (u32)c.count : (u32)c.entries.size());
        for (const Index& e : c.entries) f.Entry(e.size, e.offset, e.name);
        f.bytes.insert(f.bytes.end(), c.tail.begin(), c.tail.end());
        f.Block(c.block);
        ScratchDir::Write("hostile.dat", f.bytes);
        ArchiveClass archive;
        EXPECT_EQ(archive.LoadArchive("hostile.dat"), c.loads ? 1 : 0) << c.name;
        if (!c.loads) {
            EXPECT_EQ(archive.EntryCount, 0u) << c.name;
            EXPECT_EQ(archive.Data, nullptr) << c.name;
            // Several refused files do name an entry "a", so an index kept by half would show
            // here.
            EXPECT_EQ(archive.LoadArchiveSound(1, "a"), 0u) << c.name;
        }
    }
    ArchiveClass archive;
    EXPECT_EQ(archive.LoadArchive("missing.dat"), 0);
}

TEST_F(Archives, AWavEntryIsDecodedWithinItsOwnSize) {
    // The first entry's data chunk claims more than the entry holds; the bytes after it are another entry's.
    std::vector<u8> cut = Wav(400);
    // Keeps the 44 header bytes and 100 bytes of samples, while the header still announces 400
    // samples of two bytes, 800 in all.
    cut.resize(44 + 100);
    const std::vector<u8> next = Wav(400);
    ArchiveFile f;
    f.Long(2);
    f.Entry((u32)cut.size(), 0, "cut.wav");
    f.Entry((u32)next.size(), (u32)cut.size(), "next.wav");
    f.bytes.insert(f.bytes.end(), cut.begin(), cut.end());
    f.bytes.insert(f.bytes.end(), next.begin(), next.end());
    ScratchDir::Write("two.dat", f.bytes);
    ArchiveClass archive;
    ASSERT_EQ(archive.LoadArchive("two.dat"), 1);
    // The index is valid, so the archive loads and only this sound fails; the next entry must
    // still decode.
    EXPECT_EQ(archive.LoadArchiveSound(1, "cut.wav"), 0u);
    EXPECT_EQ(archive.LoadArchiveSound(2, "next.wav"), 1u);
}

TEST_F(Archives, APictureConvertedToTwentyFourBitsKeepsItsPixels) {
    TrueColourPicture source;
    source.Width = 37;
    source.Height = 21;
    // A row is 37 * 3 = 111 bytes, no multiple of four, so padded rows would shift the pixels. The
    // third byte wraps, as 36 * 20 = 720 becomes 208.
    for (u32 y = 0; y < source.Height; ++y)
        for (u32 x = 0; x < source.Width; ++x)
            source.Pixels.insert(source.Pixels.end(), {(u8)(x * 7), (u8)(y * 12), (u8)(x * y)});
    ScratchDir::Write("crest.tga", TgaImage(source));
    ASSERT_EQ(Kestrum.ConvertGraphic24Bit("crest.tga", "crest.zpp"), 1);
    EXPECT_EQ(ZephraGFX::ValidChunky(1), 0u);  // the slot it used is free again
    ASSERT_EQ(ZephraGFX::LoadChunky(7, "crest.zpp", 8), 1);
    ASSERT_EQ(ZephraGFX::ChunkyBitDepth(7), 24);
    const u8* got = ZephraGFX::ChunkyAddress(7);
    EXPECT_TRUE(std::equal(source.Pixels.begin(), source.Pixels.end(), got));
    EXPECT_EQ(Kestrum.ConvertGraphic24Bit("missing.tga", "none.zpp"), 0);
    EXPECT_FALSE(std::filesystem::exists("none.zpp"));
}

TEST_F(Archives, WithEveryPictureSlotInUseNothingIsConverted) {
    ScratchDir::Write("crest.tga", TgaImage(TrueColourPicture{2, 2, 3, std::vector<u8>(12, 90)}));
    // Fills each slot from 1 up, which leaves the conversion none to load its source into.
    for (u32 id = 1; id < ZephraGFX::MaxChunkies; ++id) ASSERT_EQ(ZephraGFX::InitChunky(id, 1, 1, 16), 1);
    EXPECT_EQ(Kestrum.ConvertGraphic24Bit("crest.tga", "crest.zpp"), 0);
    EXPECT_FALSE(std::filesystem::exists("crest.zpp"));
}
