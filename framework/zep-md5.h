// MD5 digests as published in RFC 1321.
#pragma once
#include "zephra-types.h"

// Update may be called repeatedly until the digest is asked for; that finalizes the object, and
// later data is ignored.
class ZepMD5 {
public:
    ZepMD5();
    explicit ZepMD5(const char* text);

    void Update(const u8* data, u32 len);
    void Finalize();
    const u8* GetDigest();
    const char* GetDigestString();

private:
    void Transform(const u8* block);

    u32 State[4];
    u32 Count[2];
    u8 Block[64];
    u8 Digest[16];
    char DigestText[33];
    u32 Finished;
};
