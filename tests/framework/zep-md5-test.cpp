/*
 * Checks the MD5 class against fixed pairs of text and digest, then that cutting the input into
 * pieces changes nothing and that a digest, once read, stays as it is.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/zep-md5.h"

namespace {

struct Vector {
    const char* text;
    const char* digest;
};

const Vector RfcVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5Test, PublishedVectors) {
    for (const Vector& v : RfcVectors) {
        ZepMD5 digest(v.text);
        EXPECT_STREQ(digest.GetDigestString(), v.digest) << '"' << v.text << '"';
    }
}

TEST(MD5Test, ChunkedUpdatesEqualOneShot) {
    std::string text;
    // The step of 7 shares no factor with 26, so the text runs through the whole alphabet before
    // it repeats: a, h, o, v, c.
    for (int i = 0; i < 1000; i++) text += (char)('a' + i * 7 % 26);
    ZepMD5 whole;
    whole.Update((const u8*)text.data(), (u32)text.size());
    // MD5 works in blocks of 64 bytes, and its padding needs nine more: 55 bytes still fit one
    // block, 56 spill into a second. The sizes sit on both sides of these limits.
    for (u32 chunk : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u, 999u}) {
        ZepMD5 parts;
        for (u32 pos = 0; pos < text.size(); pos += chunk) {
            u32 len = std::min<u32>(chunk, (u32)text.size() - pos);
            parts.Update((const u8*)text.data() + pos, len);
        }
        EXPECT_EQ(std::memcmp(parts.GetDigest(), whole.GetDigest(), 16), 0) << chunk;
    }
}

TEST(MD5Test, FinishedDigestIgnoresMoreData) {
    ZepMD5 digest;
    digest.Update((const u8*)"abc", 3);
    // Reading the string finishes the digest without a call to Finalize.
    const std::string first = digest.GetDigestString();
    digest.Update((const u8*)"more", 4);
    digest.Finalize();
    EXPECT_EQ(first, "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_STREQ(digest.GetDigestString(), first.c_str());
    EXPECT_EQ(std::strlen(digest.GetDigestString()), 32u);
    EXPECT_EQ(digest.GetDigest()[0], 0x90);
}

}  // namespace
