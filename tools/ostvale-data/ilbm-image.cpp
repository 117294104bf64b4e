/*
 * Builds a picture file in memory. Header, palette and pixel rows are gathered as byte blocks
 * first and wrapped as chunks afterwards, because a chunk's length stands before its data; the
 * FORM around them comes last for the same reason. With compression on, each row goes through
 * ByteRun1 alone, so no run crosses into the next row.
 */
#include "tools/ostvale-data/ilbm-image.h"

#include <string>

#include "tools/ostvale-data/byte-image.h"

namespace {

void U16BE(ByteImage& out, u16 v) { out.Bytes.insert(out.Bytes.end(), {(u8)(v >> 8), (u8)v}); }

void Chunk(ByteImage& out, const char* tag, const std::vector<u8>& data) {
    out.Text(tag, false);
    out.U32BE((u32)data.size());
    out.Append(data);
    // The pad byte keeps the next chunk on an even offset. The length written above leaves it out,
    // while the FORM length counts it.
    if (data.size() & 1) out.Bytes.push_back(0);
}

}  // namespace

std::vector<u8> ByteRun1(const std::vector<u8>& row) {
    std::vector<u8> out;
    size_t i = 0;
    while (i < row.size()) {
        size_t run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 3) {
            // 3 equal bytes give the code 254 and 128 give 129, so repeats stay clear of the
            // literal codes 0..127.
            out.push_back((u8)(257 - run));
            out.push_back(row[i]);
            i += run;
            continue;
        }
        // Literal bytes up to the next repeat of three.
        size_t n = 0;
        while (i + n < row.size() && n < 128) {
            if (i + n + 2 < row.size() && row[i + n] == row[i + n + 1] && row[i + n] == row[i + n + 2]) break;
            ++n;
        }
        // n is at least 1 here, as a repeat of three at i was taken above; 5 literals are coded as
        // 4.
        out.push_back((u8)(n - 1));
        out.insert(out.end(), row.begin() + (long)i, row.begin() + (long)(i + n));
        i += n;
    }
    return out;
}

std::vector<u8> IlbmImage(const IlbmPicture& picture, bool compressed) {
    ByteImage header;
    U16BE(header, picture.Width);
    U16BE(header, picture.Height);
    U16BE(header, 0);  // x, y
    U16BE(header, 0);
    header.Bytes.push_back(8);  // planes
    header.Bytes.push_back(0);  // masking
    header.Bytes.push_back(compressed ? 1 : 0);
    header.Bytes.push_back(0);  // pad
    U16BE(header, 0);           // transparent colour
    header.Bytes.push_back(1);  // aspect
    header.Bytes.push_back(1);
    U16BE(header, picture.Width);
    U16BE(header, picture.Height);

    const size_t rowLength = picture.Width + (picture.Width & 1u);
    std::vector<u8> body;
    for (size_t y = 0; y < picture.Height; ++y) {
        std::vector<u8> row(rowLength, 0);
        for (size_t x = 0; x < picture.Width; ++x) row[x] = picture.Pixels[y * picture.Width + x];
        if (compressed) row = ByteRun1(row);
        body.insert(body.end(), row.begin(), row.end());
    }

    ByteImage chunks;
    chunks.Text("PBM ", false);
    Chunk(chunks, "BMHD", header.Bytes);
    Chunk(chunks, "CMAP", std::vector<u8>(picture.Palette, picture.Palette + 768));
    Chunk(chunks, "BODY", body);
    ByteImage file;
    file.Text("FORM", false);
    file.U32BE((u32)chunks.Bytes.size());
    file.Append(chunks.Bytes);
    return file.Bytes;
}
