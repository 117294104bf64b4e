/*
 * Builds small movies in memory with ZepaBuilder, writes them to files and plays them through
 * ZephraGFX, checking what reaches the drawing target. A movie is opened into a slot and
 * MovieUpdate is then called until it returns zero, while hooks on the fixture's display and clock
 * record each presented picture or push time forward. Expected pixels and palettes come from the
 * same generators that fed the builder, so results are compared byte for byte. Playback state is
 * global in ZephraMovie::State, so a movie has to end or be closed before the next one opens.
 */
#include "framework/zephra-movie.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/zephra-audio.h"
#include "framework/zephra-gfx.h"
#include "tests/support/graphics-fixture.h"
#include "tools/ostvale-data/picture-files.h"
#include "tools/ostvale-data/sound-compose.h"

namespace {

constexpr s16 W = 32, H = 16;

// The left 24 columns hold one flat colour, 10 + k, and the right 8 a pattern that changes with x,
// with every fourth row and with k. For k = 1, x = 24, y = 4 the pixel is 72 + 7 + 29 = 108.
std::vector<u8> Frame(u32 k) {
    std::vector<u8> f((size_t)W * H);
    for (u32 y = 0; y < (u32)H; ++y)
        for (u32 x = 0; x < (u32)W; ++x) f[y * W + x] = (u8)(x < 24 ? 10 + k : (x * 3 + y / 4 * 7 + k * 29) & 0xFF);
    return f;
}

std::vector<u8> Palette(u32 seed) {
    std::vector<u8> p(768);
    for (u32 i = 0; i < 768; ++i) p[i] = (u8)(i * seed + 17);
    return p;
}

// Rows are stepped by the slot's own width, not by W, because slot 0 is wider than the frame.
std::vector<u8> TargetRegion(u32 x0, u32 y0) {
    std::vector<u8> out;
    const u8* p = ZephraGFX::ChunkyAddress(0);
    for (u32 y = 0; y < (u32)H; ++y)
        for (u32 x = 0; x < (u32)W; ++x) out.push_back(p[(y0 + y) * ZephraGFX::ChunkyWidth(0) + x0 + x]);
    return out;
}

// Flattens the entries to red, green, blue, the byte order Palette() uses, so the two compare
// directly.
std::vector<u8> Table(const PalEntry* table) {
    std::vector<u8> out;
    for (u32 i = 0; i < 256; ++i) out.insert(out.end(), {table[i].red, table[i].green, table[i].blue});
    return out;
}

class Movies : public GraphicsFixture {
protected:
    // Calls MovieUpdate until it ends; the number of calls, bounded.
    u32 PlayToEnd(u8 flags) {
        // The last call, the one that returns zero, is not counted. The bound keeps a movie that
        // never ends from hanging the test.
        u32 calls = 0;
        while (calls < 100000 && ZephraGFX::MovieUpdate(flags)) ++calls;
        return calls;
    }
    std::string Write(const char* name, const std::vector<u8>& bytes) {
        WriteFile(name, bytes);
        return name;
    }
};

}  // namespace

TEST_F(Movies, PlaysEveryFrameOnItsClockWithItsPalettesAndSoundtrack) {
    const std::vector<u8> p0 = Palette(3), p3 = Palette(5);
    ZepaBuilder movie(W, H, 40, MakePcmWav(std::vector<s16>(400, 1000), 8000, 8));
    // Each type from 0 to 7 occurs once. Only frames 0 and 3 bring a palette; the others pass null
    // and keep the one before, hence p0 for frames 0 to 2 and p3 from then on.
    const u8 types[] = {2, 3, 5, 7, 1, 4, 6, 0};
    for (u32 k = 0; k < 8; ++k)
        ASSERT_TRUE(movie.AddFrame(Frame(k), k == 0 ? p0.data() : k == 3 ? p3.data() : nullptr, types[k])) << k;
    const std::string path = Write("m.zpa", movie.Bytes());

    // Each shown frame is captured as the display presents it.
    std::vector<std::vector<u8>> shown, palettes;
    std::vector<u32> times;
    display.OnPresent = [&] {
        // A 32 by 16 frame centred in the 64 by 48 target starts at (16, 16).
        shown.push_back(TargetRegion((64 - W) / 2, (48 - H) / 2));
        palettes.push_back(Table(ZephraGFX::PalTable));
        times.push_back(os.Now);
    };
    ASSERT_EQ(ZephraGFX::MovieOpen(1, path.c_str(), -1), 1);
    EXPECT_EQ(ZephraMovie::State.SoundID, 0);
    EXPECT_EQ(Table(ZephraGFX::PalTable), std::vector<u8>(768, 0));
    // Set after opening, so the movie's clock must start with the first update: frame k is due at
    // 1000 + 40 * k, frame 7 at 1280, with 2 ms of tolerance.
    os.Now = 1000;
    PlayToEnd(1);
    ASSERT_EQ(shown.size(), 8u);
    for (u32 k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shown[k], Frame(k));
        EXPECT_EQ(palettes[k], k < 3 ? p0 : p3);
        EXPECT_GE(times[k], 1000 + 40 * k);
        EXPECT_LE(times[k], 1000 + 40 * k + 2);
    }
    EXPECT_EQ(Table(ZephraGFX::CheckTable), p3);
    // The soundtrack started once, with the first frame, and closing freed its slot.
    EXPECT_EQ(sound.Played, std::vector<u32>{0});
    EXPECT_EQ(ZephraAudio::ValidSound(0), 0u);
    EXPECT_EQ(ZephraMovie::State.Open, 0u);
    EXPECT_EQ(ZephraMovie::State.Picture, nullptr);
}

TEST_F(Movies, AFrameIsCentredInASlotThatIsTheDrawingTarget) {
    ZepaBuilder movie(W, H, 10, {});
    ASSERT_TRUE(movie.AddFrame(Frame(1), Palette(2).data(), 2));
    const std::string path = Write("c.zpa", movie.Bytes());
    // The spare 5 columns and 4 rows put the frame at (2, 2), the odd column rounding down.
    // Opening must keep this slot at its size, and the border stays zero.
    ASSERT_EQ(ZephraGFX::InitChunky(2, W + 5, H + 4, 8), 1);
    ZephraGFX::UseChunky(2);
    ASSERT_EQ(ZephraGFX::MovieOpen(2, path.c_str(), -1), 1);
    EXPECT_EQ(ZephraGFX::ChunkyWidth(2), W + 5);
    PlayToEnd(0);
    const u8* slot = ZephraGFX::ChunkyAddress(2);
    const std::vector<u8> want = Frame(1);
    for (u32 y = 0; y < (u32)H; ++y)
        EXPECT_EQ(std::memcmp(slot + (y + 2) * (W + 5) + 2, &want[y * W], W), 0) << y;
    EXPECT_EQ(slot[0], 0);
}

TEST_F(Movies, FrameTimesOutsideTheRangeMeanAHundredMilliseconds) {
    for (u32 ft : {0u, 1u, 100u, 250u}) {
        ZepaBuilder movie(W, H, ft, {});
        ASSERT_TRUE(movie.AddFrame(Frame(0), nullptr, 2));
        ASSERT_EQ(ZephraGFX::MovieOpen(1, Write("t.zpa", movie.Bytes()).c_str(), -1), 1);
        EXPECT_EQ(ZephraMovie::State.FrameTime, ft == 1 || ft == 100 ? ft : 100u) << ft;
        // Nothing was played to its end here, so the movie is closed by hand before the next
        // round.
        ZephraGFX::MovieClose();
    }
}

TEST_F(Movies, LateDeltaFramesAreDroppedOnlyAfterFrameHundredAndWithTheFlag) {
    ZepaBuilder movie(W, H, 10, {});
    // Frames 0 and 103 are of type 2, those between of type 3. The last picture therefore comes
    // out right even when two frames before it were dropped.
    for (u32 k = 0; k < 104; ++k) ASSERT_TRUE(movie.AddFrame(Frame(k), nullptr, (u8)(k == 0 || k == 103 ? 2 : 3)));
    const std::string path = Write("d.zpa", movie.Bytes());
    for (u8 flags : {0, 1}) {
        SCOPED_TRACE(flags);
        ASSERT_EQ(ZephraGFX::MovieOpen(1, path.c_str(), -1), 1);
        // The program falls far behind just before frame 100.
        os.OnPause = [&](u32) {
            if (ZephraMovie::State.FrameNumber == 100) os.Now += 10000;
        };
        PlayToEnd(flags);
        os.OnPause = nullptr;
        EXPECT_EQ(ZephraMovie::State.SkippedFrames, flags ? 2u : 0u);
        EXPECT_EQ(TargetRegion((64 - W) / 2, (48 - H) / 2), Frame(103));
    }
}

TEST_F(Movies, DamagedMoviesEndCleanly) {
    ZepaBuilder good(W, H, 10, MakePcmWav(std::vector<s16>(50, 0), 8000, 16));
    for (u32 k = 0; k < 4; ++k) ASSERT_TRUE(good.AddFrame(Frame(k), nullptr, (u8)(k == 0 ? 2 : 1)));
    const std::vector<u8> bytes = good.Bytes();
    const size_t header = 15 + 8 + MakePcmWav(std::vector<s16>(50, 0), 8000, 16).size();
    // Two 4-byte tags, the type and a 4-byte length make 13, so a record is 13 + 512 = 525 bytes.
    // Frames 1 to 3 are all raw, which lets the cuts count back from the end: size - 3 * 525 + 20
    // leaves frame 1 its 13 leading bytes and 7 pixels.
    const size_t record = 13 + W * H;  // a raw frame record
    const size_t first_length = header + 4 + 4 + 1;  // the data length of frame 0
    // Takes the vector by value, so each case damages its own copy. The offset is not checked and
    // must leave room for the new bytes.
    auto With = [](std::vector<u8> v, size_t at, std::initializer_list<u8> b) {
        for (u8 x : b) v[at++] = x;
        return v;
    };
    auto Cut = [](std::vector<u8> v, size_t n) {
        v.resize(n);
        return v;
    };
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        s32 opens;
        u32 frames_shown;
    } cases[] = {
        {"intact", bytes, 1, 4},
        {"no frames", With(bytes, 5, {0, 0}), 0, 0},
        {"no width", With(bytes, 11, {0, 0}), 0, 0},
        {"negative height", With(bytes, 13, {0x80, 0}), 0, 0},
        {"huge", With(bytes, 11, {0x7F, 0xFF, 0x7F, 0xFF}), 0, 0},
        {"magic", With(bytes, 0, {'Z', 'E', 'P', 'O'}), 0, 0},
        {"sound beyond the file", With(bytes, 19, {0x7F, 0, 0, 0}), 0, 0},
        {"header only", Cut(bytes, 10), 0, 0},
        {"cut in frame 1", Cut(bytes, bytes.size() - 3 * record + 20), 1, 1},
        {"cut after frame 2", Cut(bytes, bytes.size() - record + 4), 1, 3},
        {"length beyond the file", With(bytes, first_length, {0x7F, 0, 0, 0}), 1, 0},
        {"damaged zlib", With(bytes, first_length + 4, {0xDE, 0xAD, 0xBE, 0xEF}), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u32 presents = 0;
        display.OnPresent = [&] { ++presents; };
        ASSERT_EQ(ZephraGFX::MovieOpen(1, Write("bad.zpa", c.bytes).c_str(), -1), c.opens);
        // Also runs when opening was refused, where nothing may be presented. Frame 0 with damaged
        // data ends the movie, though the records after it are intact.
        PlayToEnd(1);
        EXPECT_EQ(presents, c.frames_shown);
        EXPECT_EQ(ZephraMovie::State.Open, 0u);
    }
}

TEST_F(Movies, ARecordLongerThanAFrameShowsNothingAndTheMovieGoesOn) {
    // Frame 1 declares more data than a frame holds; its bytes are in the file.
    ZepaBuilder movie(W, H, 10, {});
    ASSERT_TRUE(movie.AddFrame(Frame(0), nullptr, 2));
    std::vector<u8> big((size_t)W * H + 40, 7);
    std::vector<u8> bytes = movie.Bytes();
    // The length is stored high byte first: 552 is 2 * 256 + 40, so its last two bytes are 2 and
    // 40.
    const u8 record[] = {'n', 'o', 'n', 'e', 'F', 'R', 'A', 'M', 1, 0, 0, (u8)(big.size() >> 8), (u8)big.size()};
    bytes.insert(bytes.end(), record, record + sizeof record);
    bytes.insert(bytes.end(), big.begin(), big.end());
    ZepaBuilder tail(W, H, 10, {});
    ASSERT_TRUE(tail.AddFrame(Frame(2), nullptr, 2));
    const std::vector<u8> last = tail.Bytes();
    bytes.insert(bytes.end(), last.begin() + 19, last.end());  // its one record, after the header
    // Low byte of the frame count at offset 5. The builder wrote 1, which would end the movie
    // before the added records.
    bytes[6] = 3;  // three records
    u32 presents = 0;
    display.OnPresent = [&] { ++presents; };
    ASSERT_EQ(ZephraGFX::MovieOpen(1, Write("long.zpa", bytes).c_str(), -1), 1);
    PlayToEnd(0);
    EXPECT_EQ(presents, 2u);
    EXPECT_EQ(TargetRegion((64 - W) / 2, (48 - H) / 2), Frame(2));
}
