// Picture files: ZPP, TGA, BMP and PCX into pixel buffers and back. Every reader checks the file's sizes against the
// bytes it holds and against the buffer it fills before it copies anything.
#include <cstring>
#include <utility>

#include "framework/zephra-compress.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"

namespace {

enum : u8 { LOAD_PALETTE = 1, LOAD_8BIT = 2, LOAD_16BIT = 4, LOAD_24BIT = 8, LOAD_KEEP_DEPTH = 32 };
enum : u8 { FORMAT_BMP = 0, FORMAT_ZPP = 1, FORMAT_TGA = 2, FORMAT_PCX = 3 };
enum : u8 { ORDER_BGR = 10, ORDER_RGB = 0 };

constexpr u32 MaxName = 256;
// No picture of the framework comes near this; a header asking for more is damaged.
constexpr u64 MaxPictureBytes = 256u << 20;

// A picture of this size fits in memory at four bytes a pixel, whatever depth it is read at.
bool SaneSize(u32 width, u32 height) { return width && height && (u64)width * height * 4 <= MaxPictureBytes; }

// A tracked block that frees itself.
struct Block {
    u8* Data = nullptr;
    u32 Size = 0;
    explicit Block(u32 size) : Data(size ? (u8*)ZephraMemory::AllocMemory(size, 0) : nullptr), Size(Data ? size : 0) {}
    ~Block() {
        if (Data) ZephraMemory::FreeMemory(Data);
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
};

// The rest of an open file, read whole; bounded reads from it.
struct FileImage {
    Block Bytes;
    bool Complete;
    explicit FileImage(int* file)
        : Bytes((u32)(ZephraFile::FileSize(file) > ZephraFile::FilePoss(file) ? ZephraFile::FileSize(file) - ZephraFile::FilePoss(file) : 0)),
          Complete(Bytes.Size == 0 || ZephraFile::FileRead(file, Bytes.Data, (s32)Bytes.Size, 1) == (s32)Bytes.Size) {}
    u32 Size() const { return Complete ? Bytes.Size : 0; }
    // Null unless n bytes exist at offset.
    const u8* At(u32 offset, u32 n) const {
        return offset <= Size() && n <= Size() - offset ? Bytes.Data + offset : nullptr;
    }
    u8 Byte(u32 offset) const { return At(offset, 1) ? Bytes.Data[offset] : 0; }
    u16 LE16(u32 offset) const { return At(offset, 2) ? ZephraEndian::GetWordLSB(Bytes.Data + offset) : 0; }
    u32 LE32(u32 offset) const { return At(offset, 4) ? ZephraEndian::GetLongLSB(Bytes.Data + offset) : 0; }
    u16 BE16(u32 offset) const { return At(offset, 2) ? ZephraEndian::GetWordMSB(Bytes.Data + offset) : 0; }
    u32 BE32(u32 offset) const { return At(offset, 4) ? ZephraEndian::GetLongMSB(Bytes.Data + offset) : 0; }
};

// The depth a true-colour picture is converted to.
u8 WantedDepth(u8 flags, u8 file_depth) {
    if (flags & LOAD_16BIT) return 16;
    if (flags & LOAD_24BIT) return 24;
    if (flags & LOAD_8BIT) return 8;
    if (flags & LOAD_KEEP_DEPTH) return file_depth;
    return ZephraGFX::RenderBitDepth;
}

void LoadPalette(const u8* p, u32 first, u32 count, u32 step, bool bgr) {
    for (u32 i = 0; i < count && first + i < 256; ++i, p += step) {
        if (bgr)
            ZephraGFX::PalTable[first + i].Set(p[2], p[1], p[0], 0);
        else
            ZephraGFX::PalTable[first + i].Set(p[0], p[1], p[2], 0);
    }
}

u8* RowOf(u32 id, u32 row) {
    return ZephraGFX::ChunkyAddress(id) + (size_t)row * ZephraGFX::ChunkyWidth(id) * ((ZephraGFX::ChunkyBitDepth(id) + 1) / 8);
}

s32 Clamp255(s32 v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Converts count 24-bit pixels (order ORDER_BGR: blue, green, red; else red, green,
// blue) into a row of the given depth; down to 8 and 16 bits with error diffusion
// along the row that never crosses a pixel of the colour key.
void ScanLineToBuffer(u8* dst, const u8* src, u32 count, u8 bits, u8 order) {
    const u32 ri = order == ORDER_BGR ? 2 : 0, bi = order == ORDER_BGR ? 0 : 2;
    s32 er = 0, eg = 0, eb = 0;
    for (u32 i = 0; i < count; ++i, src += 3) {
        const u8 r = src[ri], g = src[1], b = src[bi];
        if (bits == 24) {
            dst[i * 3] = r;
            dst[i * 3 + 1] = g;
            dst[i * 3 + 2] = b;
            continue;
        }
        er /= 2;
        eg /= 2;
        eb /= 2;
        const s32 cr = Clamp255(r + er), cg = Clamp255(g + eg), cb = Clamp255(b + eb);
        if (bits == 8) {
            if (ZephraGFX::Make8BitPixel(r, g, b, 2) == ChunkyObject::ColourKey.Index()) {
                dst[i] = ChunkyObject::ColourKey.Index();
                er = eg = eb = 0;
                continue;
            }
            const u8 index = ZephraGFX::Make8BitPixel((u8)cr, (u8)cg, (u8)cb, 2);
            dst[i] = index;
            er += cr - ZephraGFX::PalTable[index].red;
            eg += cg - ZephraGFX::PalTable[index].green;
            eb += cb - ZephraGFX::PalTable[index].blue;
        } else if (bits == 16) {
            u16* out = (u16*)dst;
            const u16 own = ZephraGFX::Make16BitPixel(r, g, b);
            if (own == ChunkyObject::ColourKey.Pixel()) {
                out[i] = own;
                er = eg = eb = 0;
                continue;
            }
            out[i] = ZephraGFX::Make16BitPixel((u8)cr, (u8)cg, (u8)cb);
            er += cr & 7;
            eg += cg & (ZephraGFX::SystemGreenBits == 5 ? 7 : 3);
            eb += cb & 7;
        }
    }
}

// 16-bit pixels are stored big-endian in ZPP files; the same step turns them to host order and back.
void ConvertWordsMSB(u8* p, u32 bytes) {
    for (u32 i = 0; i + 1 < bytes; i += 2) ZephraEndian::ConvertWordMSB(p + i);
}

s32 LoadChunkyZPP(u32 id, int* file, u8 flags) {
    const FileImage f(file);
    if (!f.At(0, 16)) return 0;
    const bool has_palette = f.Byte(5) == 1;
    const u16 width = f.BE16(6), height = f.BE16(8);
    const u8 bits = f.Byte(10), packed = f.Byte(11);
    const u32 size = f.BE32(12);
    const u32 data_at = has_palette ? 16 + 768 : 16;
    if (!SaneSize(width, height) || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return 0;
    const u8* data = f.At(data_at, size);
    if (!data) return 0;
    if (has_palette && (flags & LOAD_PALETTE)) LoadPalette(f.At(16, 768), 0, 256, 3, false);
    // Packed data never outgrows the pixels it stands for; raw data is exactly them.
    const u32 pixels = (u32)width * height * (bits / 8);
    if (size > pixels || (!packed && size != pixels)) return 0;
    if (bits == 24) {
        Block rgb(pixels);
        if (!rgb.Data || !ZephraGFX::InitChunky(id, width, height, WantedDepth(flags, 24))) return 0;
        std::memcpy(rgb.Data, data, size);
        if (packed && ZephraCompress::ZDeCompress(rgb.Data, (s32)size, (s32)pixels) != (s32)pixels) return 0;
        const u8 depth = ZephraGFX::ChunkyBitDepth(id);
        if (depth == 8 || depth == 16 || depth == 24)
            for (u32 y = 0; y < height; ++y) ScanLineToBuffer(RowOf(id, y), rgb.Data + (size_t)y * width * 3, width, depth, ORDER_RGB);
        return 1;
    }
    if (!ZephraGFX::InitChunky(id, width, height, bits)) return 0;
    u8* target = ZephraGFX::ChunkyAddress(id);
    std::memcpy(target, data, size);
    if (packed) {
        const s32 got = bits == 8 ? ZephraCompress::DeCompress(target, (s32)size, (s32)pixels)
                                  : ZephraCompress::ZDeCompress(target, (s32)size, (s32)pixels);
        if (got != (s32)pixels) return 0;
    }
    if (bits == 16) ConvertWordsMSB(target, pixels);
    return 1;
}

s32 LoadChunkyTGA(u32 id, int* file, u8 flags) {
    const FileImage f(file);
    if (!f.At(0, 18)) return 0;
    const u8 id_length = f.Byte(0), map_type = f.Byte(1), image_type = f.Byte(2);
    const u16 map_first = f.LE16(3), map_length = f.LE16(5);
    const u8 map_bits = f.Byte(7);
    const u16 width = f.LE16(12), height = f.LE16(14);
    const u8 depth = f.Byte(16);
    // The descriptor's origin bit: rows run from the top down instead of from the bottom up.
    const bool top_down = (f.Byte(17) & 0x20) != 0;
    if ((image_type != 1 && image_type != 2) || !SaneSize(width, height)) return 0;
    auto target_row = [&](u32 file_row) { return top_down ? file_row : height - 1 - file_row; };
    const u32 map_at = 18 + id_length;
    const u32 map_bytes = map_type ? (u32)map_length * ((map_bits + 7) / 8) : 0;
    const u32 data_at = map_at + map_bytes;
    if (!f.At(map_at, map_bytes)) return 0;
    if (depth == 8) {
        if (map_type && map_bits == 24 && (flags & LOAD_PALETTE)) LoadPalette(f.At(map_at, map_bytes), map_first, map_length, 3, true);
        const u8* data = f.At(data_at, (u32)width * height);
        if (!data || !ZephraGFX::InitChunky(id, width, height, 8)) return 0;
        for (u32 y = 0; y < height; ++y) std::memcpy(RowOf(id, target_row(y)), data + (size_t)y * width, width);
        return 1;
    }
    if (depth != 24 && depth != 32) return 0;
    const u32 bytes = depth / 8;
    const u8* data = f.At(data_at, (u32)width * height * bytes);
    if (!data || !ZephraGFX::InitChunky(id, width, height, WantedDepth(flags, depth))) return 0;
    const u8 target = ZephraGFX::ChunkyBitDepth(id);
    Block row((u32)width * 4);
    if (!row.Data) return 0;
    for (u32 y = 0; y < height; ++y) {
        const u8* src = data + (size_t)y * width * bytes;
        u8* out = RowOf(id, target_row(y));
        if (target == 32) {
            // Stored pixels as they are; 24-bit ones gain an opaque fourth byte.
            for (u32 x = 0; x < width; ++x) {
                std::memcpy(out + x * 4, src + x * bytes, 3);
                out[x * 4 + 3] = bytes == 4 ? src[x * 4 + 3] : 255;
            }
        } else if (target == 8 || target == 16 || target == 24) {
            if (bytes == 4)
                for (u32 x = 0; x < width; ++x) std::memcpy(row.Data + x * 3, src + x * 4, 3);
            ScanLineToBuffer(out, bytes == 4 ? row.Data : src, width, target, ORDER_BGR);
        }
    }
    return 1;
}

s32 LoadChunkyBMP(u32 id, int* file, u8 flags) {
    const FileImage f(file);
    // Only the 40-byte information header is known here: the later, longer kinds put the palette further on.
    if (!f.At(0, 54) || f.Byte(0) != 'B' || f.Byte(1) != 'M' || f.LE32(14) != 40 || f.LE16(28) != 8) return 0;
    if (flags & LOAD_PALETTE) {
        const u8* table = f.At(54, 1024);
        if (!table) return 0;
        LoadPalette(table, 0, 256, 4, true);
    }
    const s32 width = (s32)f.LE32(18), height = (s32)f.LE32(22);
    const u32 size = f.LE32(34);
    if (f.LE32(30) != 0 || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || !SaneSize(width, height))
        return 0;
    // Rows are padded to four bytes, unless the image size says they are not; an image size of 0
    // leaves the size to the rows.
    const u32 stride = (u64)size == (u64)width * height ? (u32)width : ((u32)width + 3) & ~3u;
    const u64 rows = (u64)stride * height;
    const u64 bytes = size ? size : rows;
    if (bytes < rows || bytes > f.Size() - 54) return 0;
    const u8* data = f.At(f.Size() - (u32)bytes, (u32)bytes);
    if (!ZephraGFX::InitChunky(id, (u16)width, (u16)height, 8)) return 0;
    for (s32 y = 0; y < height; ++y) std::memcpy(RowOf(id, height - 1 - y), data + (size_t)y * stride, width);
    return 1;
}

s32 LoadChunkyPCX(u32 id, int* file, u8 flags) {
    const FileImage f(file);
    if (!f.At(0, 128 + 768)) return 0;
    // One plane of 8-bit indexes; true-colour files hold their colours in three or four planes.
    if (f.Byte(0) != 10 || f.Byte(1) != 5 || f.Byte(2) != 1 || f.Byte(3) != 8 || f.Byte(65) != 1) return 0;
    // The picture spans xmin..xmax and ymin..ymax; every row is coded in bytes-per-line bytes, of which the
    // first width are pixels (writers pad the rows to an even length). No wider row than a slot's fits in
    // bytes-per-line.
    const s32 width = (s16)f.LE16(8) - (s16)f.LE16(4) + 1, height = (s16)f.LE16(10) - (s16)f.LE16(6) + 1;
    const u32 line = f.LE16(66);
    if (width <= 0 || height <= 0 || height > 0xFFFF || line < (u32)width || !SaneSize(width, height)) return 0;
    if (!ZephraGFX::InitChunky(id, (u16)width, (u16)height, 8)) return 0;
    const u32 palette_at = f.Size() - 768;
    if (flags & LOAD_PALETTE) LoadPalette(f.At(palette_at, 768), 0, 256, 3, false);
    // One stream of runs over all coded rows (a run may go on into the next row, as other readers take it);
    // it ends with the last row or with the data.
    u8* out = ZephraGFX::ChunkyAddress(id);
    u32 x = 0, y = 0;
    for (u32 at = 128; at < palette_at && y < (u32)height;) {
        const u8 b = f.Byte(at++);
        u32 count = 1;
        u8 value = b;
        if ((b & 0xC0) == 0xC0) {
            if (at >= palette_at) break;
            count = b & 0x3F;
            value = f.Byte(at++);
        }
        for (; count && y < (u32)height; --count) {
            if (x < (u32)width) out[(size_t)y * width + x] = value;
            if (++x == line) {
                x = 0;
                ++y;
            }
        }
    }
    return 1;
}

// The writers return false when any byte did not reach the file.
bool Put(int* file, const void* p, u32 n) { return ZephraFile::FileWrite(file, p, (s32)n) == (s32)n; }
bool PutLE16(int* file, u16 v) { return ZephraEndian::FileWriteWordLSB(file, v) == 2; }
bool PutLE32(int* file, u32 v) { return ZephraEndian::FileWriteLongLSB(file, v) == 4; }
bool PutPaletteBGR(int* file, bool pad) {
    for (u32 i = 0; i < 256; ++i) {
        const u8 e[4] = {ZephraGFX::PalTable[i].blue, ZephraGFX::PalTable[i].green, ZephraGFX::PalTable[i].red, 0};
        if (!Put(file, e, pad ? 4 : 3)) return false;
    }
    return true;
}

u32 RowBytes(u32 id) { return ZephraGFX::ChunkyWidth(id) * ((ZephraGFX::ChunkyBitDepth(id) + 1) / 8); }

// BMP rows are padded with zeros to a multiple of four bytes.
u32 PaddedRowBytes(u32 id) { return (RowBytes(id) + 3) & ~3u; }

// Rows from the bottom up, each stride bytes; 24-bit pixels as blue, green, red.
bool PutRowsBottomUp(u32 id, int* file, u32 stride) {
    const u32 width = ZephraGFX::ChunkyWidth(id), height = ZephraGFX::ChunkyHeight(id);
    const u32 bytes = (ZephraGFX::ChunkyBitDepth(id) + 1) / 8;
    Block row(stride);
    if (!row.Data) return false;
    for (u32 y = height; y-- > 0;) {
        std::memcpy(row.Data, RowOf(id, y), RowBytes(id));
        if (bytes == 3)
            for (u32 x = 0; x < width; ++x) std::swap(row.Data[x * 3], row.Data[x * 3 + 2]);
        if (!Put(file, row.Data, row.Size)) return false;
    }
    return true;
}

u32 DataSize(u32 id) { return ZephraGFX::Chunky[id].DataSize(); }

bool SaveChunkyBMP(u32 id, int* file) {
    const u32 size = PaddedRowBytes(id) * ZephraGFX::ChunkyHeight(id);
    return Put(file, "BM", 2) && PutLE32(file, size + 1078) && PutLE32(file, 0) && PutLE32(file, 1078) &&
           PutLE32(file, 40) && PutLE32(file, ZephraGFX::ChunkyWidth(id)) && PutLE32(file, ZephraGFX::ChunkyHeight(id)) &&
           PutLE16(file, 1) && PutLE16(file, ZephraGFX::ChunkyBitDepth(id)) && PutLE32(file, 0) && PutLE32(file, size) &&
           PutLE32(file, 1000) && PutLE32(file, 1000) && PutLE32(file, 256) && PutLE32(file, 256) &&
           PutPaletteBGR(file, true) && PutRowsBottomUp(id, file, PaddedRowBytes(id));
}

bool SaveChunkyZPP(u32 id, int* file, s8 level) {
    const u8 bits = ZephraGFX::ChunkyBitDepth(id);
    const u32 size = DataSize(id);
    Block copy(size + 16);
    if (!copy.Data) return false;
    std::memcpy(copy.Data, ZephraGFX::ChunkyAddress(id), size);
    if (bits == 16) ConvertWordsMSB(copy.Data, size);
    s32 packed = 0;
    if (bits == 8)
        packed = ZephraCompress::Compress(copy.Data, (s32)size);
    else if (level != 0)
        packed = ZephraCompress::ZCompress(copy.Data, (s32)size, level);
    const u32 stored = packed > 0 ? (u32)packed : size;
    const u8 head[12] = {'Z', 'P', 'P', '1', 1, (u8)(bits == 8), (u8)(ZephraGFX::ChunkyWidth(id) >> 8),
                         (u8)ZephraGFX::ChunkyWidth(id), (u8)(ZephraGFX::ChunkyHeight(id) >> 8),
                         (u8)ZephraGFX::ChunkyHeight(id), bits, (u8)(packed > 0)};
    if (!Put(file, head, 12) || ZephraFile::FileWriteLong(file, stored) != 4) return false;
    if (bits == 8)
        for (u32 i = 0; i < 256; ++i) {
            const u8 e[3] = {ZephraGFX::PalTable[i].red, ZephraGFX::PalTable[i].green, ZephraGFX::PalTable[i].blue};
            if (!Put(file, e, 3)) return false;
        }
    return Put(file, copy.Data, stored);
}

bool SaveChunkyTGA(u32 id, int* file) {
    const u8 bits = ZephraGFX::ChunkyBitDepth(id);
    const u16 width = ZephraGFX::ChunkyWidth(id), height = ZephraGFX::ChunkyHeight(id);
    // No id field, a colour map of 256 24-bit entries, origin (0, 0), descriptor 0.
    const u8 head[18] = {0, 1, (u8)(bits == 8 ? 1 : 2), 0, 0, 0, 1, 24, 0, 0, 0, 0,
                         (u8)width, (u8)(width >> 8), (u8)height, (u8)(height >> 8), bits, 0};
    return Put(file, head, 18) && PutPaletteBGR(file, false) && PutRowsBottomUp(id, file, RowBytes(id));
}

}  // namespace

s32 ZephraGFX::LoadChunky(u32 id, const char* name, u8 flags) {
    if (id >= MaxChunkies || !name || !name[0] || ZephraString::StringLength(name) >= MaxName) return 0;
    char lower[MaxName];
    ZephraString::StringCopyZ(lower, MaxName, name);
    ZephraString::StringToLower(lower);
    const bool zpp = ZephraString::StringSearch(lower, ".zpp", 1) != nullptr;
    if (!zpp && (ZephraString::StringSearch(lower, ".jpg", 1) || ZephraString::StringSearch(lower, ".jpeg", 1))) return 0;
    int* file = ZephraFile::FileOpen(lower, ZEPFILE_READ);
    if (!file) return 0;
    s32 result;
    if (zpp)
        result = LoadChunkyZPP(id, file, flags);
    else if (ZephraString::StringSearch(lower, ".pcx", 1))
        result = LoadChunkyPCX(id, file, flags);
    else if (ZephraString::StringSearch(lower, ".bmp", 1))
        result = LoadChunkyBMP(id, file, flags);
    else
        result = LoadChunkyTGA(id, file, flags);
    ZephraFile::FileClose(file);
    return result;
}

s32 ZephraGFX::SaveChunky(u32 id, const char* name, u8 format, s8 level) {
    if (!name || !name[0] || ZephraString::StringLength(name) >= MaxName || !ValidChunky(id)) return 0;
    // A format this framework cannot write is refused before any file exists.
    if (format != FORMAT_BMP && format != FORMAT_ZPP && format != FORMAT_TGA) return 0;
    int* file = ZephraFile::FileOpen(name, ZEPFILE_WRITE);
    if (!file) return 0;
    bool written;
    if (format == FORMAT_BMP)
        written = SaveChunkyBMP(id, file);
    else if (format == FORMAT_ZPP)
        written = SaveChunkyZPP(id, file, level);
    else
        written = SaveChunkyTGA(id, file);
    written = ZephraFile::FileClose(file) && written;
    // No half-written picture is left behind.
    if (!written) ZephraFile::FileDelete(name);
    return written ? 1 : 0;
}
