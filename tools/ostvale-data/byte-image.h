// Building a file image byte by byte and writing it below the data root.
#pragma once
#include <string>
#include <vector>

#include "framework/zephra-types.h"

struct ByteImage {
    std::vector<u8> Bytes;

    void U16LE(u16 v);
    void U32LE(u32 v);
    void U32BE(u32 v);
    // The text and, with terminate, its NUL.
    void Text(const std::string& s, bool terminate);
    void Append(const std::vector<u8>& bytes);
};

// An archive of named entries. Layout, big-endian: u32 count; per entry u32 size,
// u32 offset from the end of the index, the NUL-terminated name; then the
// entries' bytes, in order.
struct ArchiveEntry {
    std::string Name;
    std::vector<u8> Bytes;
};
std::vector<u8> ArchiveImage(const std::vector<ArchiveEntry>& entries);

// Writes bytes to root/path, creating the folders; false when that fails.
bool WriteDataFile(const std::string& root, const std::string& path, const std::vector<u8>& bytes);
