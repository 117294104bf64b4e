/*
 * Checks the in-place packers of ZephraCompress: a run-tag coding, a zlib coding, and a
 * combination that puts a length word and a run-tag block into a zlib stream. Helpers build inputs
 * of known shape, which are packed and unpacked in one buffer with room for the unpacked data. A
 * packer that gains nothing answers 0 and must leave its input as it was, and an unpacker answers
 * -1 for a damaged block or too little room. The last test covers the static work area behind
 * LockCompressBuffer and ReleaseCompressBuffer.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <vector>

#include "framework/zephra-compress.h"
#include "framework/zephra-endian.h"

namespace {

using C = ZephraCompress;
using Bytes = std::vector<u8>;

Bytes Repeat(u8 value, size_t n) { return Bytes(n, value); }

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Every byte value equally often and never twice in a row.
Bytes Incompressible(size_t rounds) {
    // Multiplying by 7, an odd number, visits all 256 values once per round. Neighbours differ by
    // 7, and by 8 where rounds meet: round 0 ends with 249 and round 1 starts with 1.
    Bytes b;
    for (size_t r = 0; r < rounds; r++) {
        for (u32 v = 0; v < 256; v++) b.push_back((u8)((v * 7 + r) & 255));
    }
    return b;
}

// A fixed pseudo-random byte stream.
Bytes Noise(size_t n, u32 seed) {
    Bytes b(n);
    for (u8& x : b) {
        seed = seed * 1103515245u + 12345u;
        x = (u8)(seed >> 16);
    }
    return b;
}

// Packs and unpacks; the packed size (0 when not packed).
s32 RoundTrip(const Bytes& data) {
    Bytes buf = data;
    s32 packed = C::Compress(buf.data(), (s32)buf.size());
    if (packed == 0) {
        EXPECT_EQ(buf, data);
        return 0;
    }
    EXPECT_LT(packed, (s32)data.size());
    Bytes out(buf.begin(), buf.begin() + packed);
    out.resize(data.size());
    EXPECT_EQ(C::DeCompress(out.data(), packed, (s32)out.size()), (s32)data.size());
    EXPECT_EQ(out, data);
    return packed;
}

TEST(RunTagTest, ThreeHundredZeros) {
    Bytes buf = Repeat(0, 300);
    // One count byte, 32 tags and two long runs make 1 + 32 + 3 + 3 = 39. Values 1 to 32 do not
    // occur in the data and become the tags. A long run is tag[0], count, value, and its one-byte
    // count splits 300 into 255 + 45.
    ASSERT_EQ(C::Compress(buf.data(), 300), 39);
    EXPECT_EQ(buf[0], 32);
    for (int k = 0; k < 32; k++) EXPECT_EQ(buf[1 + k], k + 1);
    EXPECT_EQ(Bytes(buf.begin() + 33, buf.begin() + 39), (Bytes{1, 255, 0, 1, 45, 0}));
    EXPECT_EQ(RoundTrip(Repeat(0, 300)), 39);
}

TEST(RunTagTest, RoundTrips) {
    const Bytes text = {'a', 'b', 'c', 'd'};
    struct Case {
        const char* name;
        Bytes data;
    };
    // The lengths sit on the borders of the two run forms. A short run is tag[k] and the value,
    // with k as the length, so it ends at 31. The long form's count ends at 255, so 600 needs 255
    // + 255 + 90.
    const Case cases[] = {
        {"run 2", Join({Repeat(9, 100), Repeat(4, 2), Repeat(9, 100)})},
        {"run 31", Join({Repeat(200, 31), Repeat(201, 100)})},
        {"run 32", Join({Repeat(200, 32), Repeat(201, 100)})},
        {"run 255", Repeat(77, 255)},
        {"run 256", Repeat(77, 256)},
        {"run 600", Join({Repeat(77, 600), text})},
        {"runs of a tag byte", Join({Repeat(100, 300), Repeat(5, 2), Repeat(100, 50), Repeat(5, 40)})},
        {"lone tag bytes", Join({Repeat(100, 300), {5, 100, 6, 7, 100, 100, 8}, Repeat(100, 30)})},
        {"noise with runs", Join({Noise(500, 1), Repeat(3, 250), Noise(500, 2), Repeat(4, 250)})},
        {"one byte", {42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoundTrip(c.data);
    }
    // RoundTrip also accepts data that was not packed, so this makes sure that packing happens: 33
    // header bytes and one long run, 36 in total.
    EXPECT_GT(RoundTrip(cases[3].data), 0);
}

TEST(RunTagTest, RunOfATagByteUsesTheLongForm) {
    // Values 2..32 are missing, so they are tags 0..30; 1 (40 times) is the next rarest.
    Bytes data = Repeat(1, 40);
    for (u32 v = 33; v < 256; v++) data.insert(data.end(), 50, (u8)v);
    data.insert(data.end(), 50, 0);
    Bytes buf = data;
    s32 packed = C::Compress(buf.data(), (s32)buf.size());
    ASSERT_GT(packed, 0);
    EXPECT_EQ(buf[1], 2);   // tag[0]
    EXPECT_EQ(buf[32], 1);  // tag[31]
    // The run of 40 is past the short form's 31, so it is tag[0], count, value. The value 1 is
    // itself tag[31], yet it stands there plainly, since the third byte of a long run is not
    // looked up as a tag.
    EXPECT_EQ(Bytes(buf.begin() + 33, buf.begin() + 36), (Bytes{2, 40, 1}));
    RoundTrip(data);
}

TEST(RunTagTest, NotPackedLeavesTheData) {
    Bytes data = Incompressible(4);
    Bytes buf = data;
    EXPECT_EQ(C::Compress(buf.data(), (s32)buf.size()), 0);
    EXPECT_EQ(buf, data);
    u8 none = 5;
    EXPECT_EQ(C::Compress(&none, 0), 0);
    EXPECT_EQ(none, 5);
    Bytes tiny = Repeat(0, 20);  // smaller than its own header
    EXPECT_EQ(C::Compress(tiny.data(), 20), 0);
    EXPECT_EQ(tiny, Repeat(0, 20));
}

TEST(RunTagTest, DecodesTheDocumentedBlock) {
    // Two tags, 7 and 9, then the data: 5 is a literal, 9 6 is a short run of one 6, 7 3 8 is a
    // long run of three 8s, and 7 0 stands for the byte 7 itself. That gives 6 bytes.
    Bytes buf = {2, 7, 9, 5, 9, 6, 7, 3, 8, 7, 0};
    buf.resize(16);
    EXPECT_EQ(C::DeCompress(buf.data(), 11, 16), 6);
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 6), (Bytes{5, 6, 8, 8, 8, 7}));
    // IsRunTag gets a value and the tag count but no table, so it answers from the tags the
    // DeCompress above has left behind.
    EXPECT_EQ(C::IsRunTag(9, 2), 1);
    EXPECT_EQ(C::IsRunTag(5, 2), -1);

    Bytes literal = {0, 1, 2, 3};  // no tags: every byte is itself
    EXPECT_EQ(C::DeCompress(literal.data(), 4, 4), 3);
    EXPECT_EQ(Bytes(literal.begin(), literal.begin() + 3), (Bytes{1, 2, 3}));
}

TEST(RunTagTest, DamagedBlocksAreRejected) {
    struct Case {
        const char* name;
        Bytes block;
        s32 capacity;
    };
    Bytes manyTags = {200};
    for (int k = 0; k < 200; k++) manyTags.push_back((u8)k);
    // The first two blocks hold enough bytes for all their tags, so only the limit of 32 can
    // reject them.
    const Case cases[] = {
        {"more than 32 tags", manyTags, 4096},
        {"33 tags", Join({{33}, Noise(40, 3)}), 4096},
        {"tags cut off", {5, 1, 2}, 64},
        {"empty", {}, 64},
        {"short run without its byte", {2, 7, 9, 5, 9}, 64},
        {"long run without its count", {2, 7, 9, 5, 7}, 64},
        {"long run without its byte", {2, 7, 9, 5, 7, 3}, 64},
        {"beyond the capacity", {2, 7, 9, 7, 255, 1}, 254},
        {"beyond the capacity by one literal", {0, 1, 2, 3, 4}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The block sits in a buffer of exactly the larger of its size and the capacity.
        Bytes buf = c.block;
        buf.resize(std::max<size_t>(c.block.size(), (size_t)c.capacity));
        EXPECT_EQ(C::DeCompress(buf.data(), (s32)c.block.size(), c.capacity), -1);
    }
    Bytes exact = {2, 7, 9, 7, 255, 1};
    exact.resize(255);
    EXPECT_EQ(C::DeCompress(exact.data(), 6, 255), 255);
}

Bytes Sample(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; i++) b[i] = (u8)("the quick brown fox "[i % 20] + (i / 997) % 3);
    return b;
}

TEST(ZlibTest, RoundTrip) {
    Bytes data = Sample(5000);
    Bytes buf = data;
    s32 packed = C::ZCompress(buf.data(), (s32)buf.size(), 9);
    ASSERT_GT(packed, 0);
    ASSERT_LT(packed, 5000);
    Bytes out(buf.begin(), buf.begin() + packed);
    out.resize(5000);
    EXPECT_EQ(C::ZDeCompress(out.data(), packed, 5000), 5000);
    EXPECT_EQ(out, data);

    // Too small an output, a damaged stream and an empty one fail.
    Bytes small(buf.begin(), buf.begin() + packed);
    small.resize(std::max<size_t>(packed, 4999));
    EXPECT_EQ(C::ZDeCompress(small.data(), packed, 4999), -1);
    Bytes damaged(buf.begin(), buf.begin() + packed);
    damaged[packed / 2] ^= 0x55;
    damaged.resize(5000);
    EXPECT_EQ(C::ZDeCompress(damaged.data(), packed, 5000), -1);
    Bytes cut(buf.begin(), buf.begin() + packed / 2);
    cut.resize(5000);
    EXPECT_EQ(C::ZDeCompress(cut.data(), packed / 2, 5000), -1);
    EXPECT_EQ(C::ZDeCompress(cut.data(), 0, 5000), -1);
}

TEST(ZlibTest, NotPackedLeavesTheData) {
    // 63 zeros would shrink well under zlib, so the 0 comes from the length alone.
    Bytes short63 = Repeat(0, 63);
    EXPECT_EQ(C::ZCompress(short63.data(), 63, 9), 0);
    EXPECT_EQ(C::XCompress(short63.data(), 63, 9), 0);
    EXPECT_EQ(short63, Repeat(0, 63));

    Bytes noise = Noise(4000, 9);
    Bytes buf = noise;
    EXPECT_EQ(C::ZCompress(buf.data(), (s32)buf.size(), 9), 0);
    EXPECT_EQ(buf, noise);
    EXPECT_EQ(C::ZCompress(buf.data(), (s32)buf.size(), 42), 0);  // no such level
    EXPECT_EQ(buf, noise);
}

TEST(CombinedTest, RoundTrip) {
    Bytes data = Join({Sample(3000), Repeat(0, 4000), Noise(300, 4), Repeat(255, 700)});
    Bytes buf = data;
    s32 packed = C::XCompress(buf.data(), (s32)buf.size(), 9);
    ASSERT_GT(packed, 0);
    ASSERT_LT(packed, (s32)data.size());

    // The stream holds the big-endian length and the run-tag block.
    Bytes inflated(data.size());
    uLongf length = inflated.size();
    ASSERT_EQ(uncompress(inflated.data(), &length, buf.data(), packed), Z_OK);
    EXPECT_EQ(ZephraEndian::GetLongMSB(inflated.data()), length - 4);
    EXPECT_EQ(inflated[4], 32);

    Bytes out(buf.begin(), buf.begin() + packed);
    out.resize(data.size());
    EXPECT_EQ(C::XDeCompress(out.data(), packed, (s32)out.size()), (s32)data.size());
    EXPECT_EQ(out, data);
}

TEST(CombinedTest, NotPackedLeavesTheData) {
    // Packs by runs, but zlib at level 0 only stores and so cannot shrink it.
    Bytes data = Join({Noise(2000, 5), Repeat(0, 3000)});
    Bytes buf = data;
    // The run-tag block is far below 5000 bytes, and so would be its stored stream. The result is
    // still 0: the zlib step has to shrink the block itself, and when it fails the caller's bytes
    // must be intact.
    EXPECT_EQ(C::XCompress(buf.data(), (s32)buf.size(), 0), 0);
    EXPECT_EQ(buf, data);
    // Each round is the one before it rotated by 183 places, as 7 * 183 = 1281 = 5 * 256 + 1, and
    // zlib would shrink that. The 0 therefore comes from the run-tag step, which finds no runs.
    Bytes noise = Incompressible(8);
    buf = noise;
    EXPECT_EQ(C::XCompress(buf.data(), (s32)buf.size(), 9), 0);
    EXPECT_EQ(buf, noise);
}

TEST(CombinedTest, PackedBlocksUnpackInABufferOfTheInputsSize) {
    // A run of zeros and a pattern without runs: the run-tag block comes out 40 - R bytes
    // shorter than the input, and zlib shrinks it well. From R = 37 to 39 the length word
    // and the block together do not fit where the input was.
    for (s32 run = 36; run <= 44; ++run) {
        SCOPED_TRACE(run);
        Bytes data = Repeat(0, (size_t)run);
        for (s32 i = run; i < 200; ++i) data.push_back((u8)(1 + i % 2));
        Bytes buf = data;
        const s32 packed = C::XCompress(buf.data(), (s32)buf.size(), 9);
        // For 40 zeros the block has 33 header bytes, 3 for the long run and 160 literals, 196 in
        // all, and the length word makes it 200, exactly the input. With 39 zeros the sum is 201,
        // more than the output room in which XDeCompress would have to inflate it.
        if (run < 40) {
            EXPECT_EQ(packed, 0);
            EXPECT_EQ(buf, data);
            continue;
        }
        ASSERT_GT(packed, 0);
        EXPECT_EQ(C::XDeCompress(buf.data(), packed, (s32)buf.size()), (s32)data.size());
        EXPECT_EQ(buf, data);
    }
}

// A zlib stream of the given content in a buffer of the given size.
Bytes Zipped(const Bytes& content, size_t size, s32* n) {
    Bytes buf(compressBound(content.size()) + size);
    uLongf packed = buf.size();
    EXPECT_EQ(compress2(buf.data(), &packed, content.data(), content.size(), 9), Z_OK);
    *n = (s32)packed;
    buf.resize(std::max<size_t>(packed, size));
    return buf;
}

TEST(CombinedTest, DamagedBlocksAreRejected) {
    const Bytes block = {2, 7, 9, 5, 9, 6, 7, 3, 8, 7, 0};
    s32 n;
    struct Case {
        const char* name;
        Bytes content;
        s32 capacity;
        s32 result;
    };
    Bytes good = {0, 0, 0, 11};
    good.insert(good.end(), block.begin(), block.end());
    Bytes longer = good;
    longer[3] = 12;
    Bytes hostile = good;
    // As an s32 this length is -16, so a signed comparison with the inflated size would let it
    // through.
    ZephraEndian::PutLongMSB(hostile.data(), 0xFFFFFFF0u);
    // The valid content inflates to 4 + 11 = 15 bytes and unpacks to 6. Room for 10 would hold the
    // result but not the inflated bytes, and that is refused too.
    const Case cases[] = {
        {"valid", good, 64, 6},
        {"length beyond the inflated data", longer, 64, -1},
        {"huge length", hostile, 64, -1},
        {"no length", {0, 0, 1}, 64, -1},
        {"run-tag block too long for the output", good, 5, -1},
        {"inflated data too long for the output", good, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes buf = Zipped(c.content, (size_t)c.capacity, &n);
        EXPECT_EQ(C::XDeCompress(buf.data(), n, c.capacity), c.result);
    }
    Bytes junk = Noise(100, 6);
    EXPECT_EQ(C::XDeCompress(junk.data(), 100, 100), -1);
}

TEST(WorkAreaTest, SmallAreaIsKeptLargeAreaIsDropped) {
    ASSERT_TRUE(C::LockCompressBuffer(1000));
    // A request for 1000 still gets at least 204800 bytes, and that area survives the release. One
    // grown for 500000 is given up and the pointer reset, so a pointer into the area must not be
    // used after a release.
    EXPECT_GE(C::CompressBufferSize, 204800u);
    u8* kept = C::CompressBuffer;
    C::ReleaseCompressBuffer();
    EXPECT_EQ(C::CompressBuffer, kept);

    ASSERT_TRUE(C::LockCompressBuffer(500000));
    EXPECT_GE(C::CompressBufferSize, 500000u);
    C::ReleaseCompressBuffer();
    EXPECT_EQ(C::CompressBuffer, nullptr);

    // A large block still packs and unpacks through a fresh area.
    Bytes big = Join({Repeat(1, 300000), Noise(300000, 7)});
    RoundTrip(big);
}

}  // namespace
