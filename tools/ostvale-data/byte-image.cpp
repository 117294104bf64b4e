/*
 * Builds file images in memory, with the byte order fixed by shifts rather than by the host, and
 * writes them below a root folder.
 */
#include "tools/ostvale-data/byte-image.h"

#include <filesystem>
#include <fstream>

void ByteImage::U16LE(u16 v) { Bytes.insert(Bytes.end(), {(u8)v, (u8)(v >> 8)}); }

void ByteImage::U32LE(u32 v) { Bytes.insert(Bytes.end(), {(u8)v, (u8)(v >> 8), (u8)(v >> 16), (u8)(v >> 24)}); }

void ByteImage::U32BE(u32 v) { Bytes.insert(Bytes.end(), {(u8)(v >> 24), (u8)(v >> 16), (u8)(v >> 8), (u8)v}); }

void ByteImage::Text(const std::string& s, bool terminate) {
    Bytes.insert(Bytes.end(), s.begin(), s.end());
    if (terminate) Bytes.push_back(0);
}

void ByteImage::Append(const std::vector<u8>& bytes) { Bytes.insert(Bytes.end(), bytes.begin(), bytes.end()); }

std::vector<u8> ArchiveImage(const std::vector<ArchiveEntry>& entries) {
    ByteImage file;
    file.U32BE((u32)entries.size());
    u32 offset = 0;
    for (const ArchiveEntry& e : entries) {
        file.U32BE((u32)e.Bytes.size());
        // Counts from the end of the directory, not the start of the file: entries of 10 and 4
        // bytes get offsets 0 and 10.
        file.U32BE(offset);
        file.Text(e.Name, true);
        offset += (u32)e.Bytes.size();
    }
    // Must keep the directory's order, in which the offsets were summed.
    for (const ArchiveEntry& e : entries) file.Append(e.Bytes);
    return file.Bytes;
}

bool WriteDataFile(const std::string& root, const std::string& path, const std::vector<u8>& bytes) {
    std::filesystem::path file = std::filesystem::path(root) / path;
    std::error_code error;
    // A folder that already exists sets no error.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    // A failed open also leaves the stream false here.
    return (bool)out;
}
