// The numbered pixel-buffer table and the operations on buffers by id.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "framework/zephra-app.h"
#include "framework/zephra-gfx.h"

// Manages a table of pixel buffers addressed by number and the work done on them: creating,
// copying, cutting out, scaling, flipping, tinting and sending one to display memory. Ids go
// through ValidChunky, so a bad or empty source gives zero or does nothing. Drawing helpers act on
// one shared target, held as TargetChunkyID and pTargetChunky; an operation that redirects it
// saves the id and selects it again through UseChunky. Cutting and scaling can create the
// destination themselves and then set its hotspot. The limit may change only while no table
// exists, because bounds tests and loops rely on it matching the table's length.
void ZephraGFX::SetMaxChunkies(u32 n) {
    if (!Chunky) MaxChunkies = n;
}

// The order of the tests matters: the table pointer, then the range, then the entry itself. An
// entry in range but without pixels is invalid too, which is why functions that create a
// destination test its range instead.
u32 ZephraGFX::ValidChunky(u32 id) { return Chunky && id < MaxChunkies && Chunky[id].PixelData() ? 1 : 0; }

u8* ZephraGFX::ChunkyAddress(u32 id) { return ValidChunky(id) ? Chunky[id].PixelData() : nullptr; }
u16 ZephraGFX::ChunkyWidth(u32 id) { return ValidChunky(id) ? Chunky[id].Width() : 0; }
u16 ZephraGFX::ChunkyHeight(u32 id) { return ValidChunky(id) ? Chunky[id].Height() : 0; }
u8 ZephraGFX::ChunkyBitDepth(u32 id) { return ValidChunky(id) ? Chunky[id].BitDepth() : 0; }

// ValidChunky cannot be used here, since the entry to be created normally has no pixels yet.
s32 ZephraGFX::InitChunky(u32 id, u16 width, u16 height, u8 bits) {
    if (!Chunky || id >= MaxChunkies) return 0;
    return Chunky[id].Init(width, height, bits) ? 1 : 0;
}

// Buffer 0 is left alone because UsedChunky falls back on it; FreeAllChunkies does release it.
void ZephraGFX::FreeChunky(u32 id) {
    if (id != 0 && ValidChunky(id)) Chunky[id].Free();
}

// The target pointer leads into the array, so it is cleared along with it. With Chunky null,
// ValidChunky rejects every id, a second call returns at once and SetMaxChunkies works again.
void ZephraGFX::FreeAllChunkies() {
    if (!Chunky) return;
    for (u32 i = 0; i < MaxChunkies; ++i) Chunky[i].Free();
    delete[] Chunky;
    Chunky = nullptr;
    TargetChunkyID = 0;
    pTargetChunky = nullptr;
}

// Id and pointer change together, or on failure neither does, so the old target stays selected.
s32 ZephraGFX::UseChunky(u32 id) {
    if (!ValidChunky(id)) return 0;
    TargetChunkyID = id;
    pTargetChunky = &Chunky[id];
    return 1;
}

u32 ZephraGFX::UsedChunky() {
    if (TargetChunkyID >= MaxChunkies) UseChunky(0);
    return TargetChunkyID;
}

// A line count of 0, or one above the height, means the whole buffer.
void ZephraGFX::ClearChunky(u32 id, const ZepCol& colour, u32 lines) {
    if (!ValidChunky(id)) return;
    ChunkyObject& b = Chunky[id];
    if (lines == 0 || lines > b.Height()) lines = b.Height();
    if (b.ByteDepth() == 1) {
        std::memset(b.PixelData(), colour.Index(), (size_t)lines * b.Width());
        return;
    }
    // Any other depth is cleared as 16-bit pixels, row by row within the data.
    u16* row = (u16*)b.PixelData();
    // Only the first row is filled pixel by pixel; the others are copied from it. At a width of
    // 320, row 3 starts at byte 3 * 320 * 2 = 1920.
    std::fill(row, row + b.Width(), colour.Pixel());
    for (u32 y = 1; y < lines; ++y) std::memcpy((u8*)row + (size_t)y * b.Width() * 2, row, (size_t)b.Width() * 2);
}

// Copies straight into a destination that already fits and otherwise has GrabChunky build a new
// one.
void ZephraGFX::ChunkyCopy(u32 source, u32 destination, u32 lines) {
    if (source == destination || !ValidChunky(source)) return;
    const ChunkyObject& s = Chunky[source];
    if (lines == 0 || lines > s.Height()) lines = s.Height();
    if (ValidChunky(destination)) {
        ChunkyObject& d = Chunky[destination];
        // Equal width and depth let the rows go over as one block. A taller destination is
        // accepted, and its rows below the copied lines keep their pixels.
        if (d.Width() == s.Width() && d.ByteDepth() == s.ByteDepth() && d.Height() >= lines) {
            std::memcpy(d.PixelData(), s.PixelData(), (size_t)s.Width() * s.ByteDepth() * lines);
            d.SetOffsets(s.HotspotX(), s.HotspotY());
            d.CheckCookie();
            return;
        }
    }
    // An untrimmed grab: the copy keeps the source's size and drawn position.
    if (GrabChunky(destination, source, 0, 0, s.Width(), (s32)lines, 1, 10, COLOUR_BLACK) && ValidChunky(destination))
        Chunky[destination].SetOffsets(s.HotspotX(), s.HotspotY());
}

namespace {

// Red, green and blue of pixel (x, y) of an 8- or 16-bit buffer.
void PixelRGB(const ChunkyObject& b, s32 x, s32 y, u8& r, u8& g, u8& bl) {
    // The position counts pixels, not bytes, so the same value serves both depths. Callers must
    // have checked that x and y lie inside the buffer.
    const size_t at = (size_t)y * b.Width() + x;
    if (b.ByteDepth() == 1) {
        const PalEntry& p = ZephraGFX::PalTable[b.PixelData()[at]];
        r = p.red;
        g = p.green;
        bl = p.blue;
    } else {
        ZephraGFX::Get16BitRGB(((const u16*)b.PixelData())[at], r, g, bl);
    }
}

// Compares stored values, not colours: two palette indices with the same red, green and blue
// remain different here.
bool IsKey(const ChunkyObject& b, s32 x, s32 y) {
    const size_t at = (size_t)y * b.Width() + x;
    if (b.ByteDepth() == 1) return b.PixelData()[at] == ChunkyObject::ColourKey.Index();
    return ((const u16*)b.PixelData())[at] == ChunkyObject::ColourKey.Pixel();
}

// The form of a ZepCol follows the render depth, as SetColour stores an index only in 8-bit mode.
// A buffer's own depth therefore plays no part.
void ColourRGB(const ZepCol& c, u8& r, u8& g, u8& b) {
    if (ZephraGFX::RenderBitDepth == 8) {
        const PalEntry& p = ZephraGFX::PalTable[c.Index()];
        r = p.red;
        g = p.green;
        b = p.blue;
    } else {
        ZephraGFX::Get16BitRGB(c.Pixel(), r, g, b);
    }
}

}  // namespace

// Bit 1 takes the area as given instead of trimming it. Bit 4 makes an alpha plane from brightness
// and copies no pixels, bit 8 makes a soft-edged alpha plane from the shape, and bit 16 also lets
// the softness spread outwards and colours the fringe. A result of 0 from the later alpha checks
// can come after the pixels have been copied.
s32 ZephraGFX::GrabChunky(u32 destination, u32 source, s32 x, s32 y, s32 width, s32 height, u8 flags,
                          u16 softness, ZepCol colour) {
    // A buffer cannot be cut into itself: making the copy would free what it reads.
    if (!ValidChunky(source) || destination >= MaxChunkies || destination == source) return 0;
    const u32 savedTarget = TargetChunkyID;
    // The destructor selects the old target again on whichever return is taken.
    struct Restore {
        u32 id;
        ~Restore() { ZephraGFX::UseChunky(id); }
    } restore{savedTarget};
    const ChunkyObject& src = Chunky[source];
    // An untrimmed area keeps the key-coloured margin around the shape, where the fringe needs
    // room.
    if (flags & 16) flags |= 1;
    ZepRect area(x, y, x + width, y + height);
    if (!(flags & 1)) {
        if (area.left < 0 || area.top < 0 || area.right > src.Width() || area.bottom > src.Height()) return 0;
        UseChunky(source);
        CalcShapeClip(source, area);
    }
    // Tested after the clip so that an empty result ends here. Without the upper bound the cast
    // below would turn a width of 65537 into 1.
    if (area.Width() <= 0 || area.Height() <= 0 || area.Width() > 0xFFFF || area.Height() > 0xFFFF) return 0;
    const u16 aw = (u16)area.Width(), ah = (u16)area.Height();
    ChunkyObject& dst = Chunky[destination];
    if (!(flags & 4)) {
        if (!dst.Init(aw, ah, src.BitDepth())) return 0;
        // The area's pixels that lie inside the source, row by row.
        const s32 l = std::max(0, area.left), r = std::min<s32>(src.Width(), area.right);
        const s32 t = std::max(0, area.top), b = std::min<s32>(src.Height(), area.bottom);
        const u32 d = src.ByteDepth();
        // An area may stick out of the source. With a source 10 wide and an area from -2 to 6, l
        // is 0 and r is 6, so six pixels land from destination column 2 onwards.
        for (s32 row = t; row < b && l < r; ++row)
            std::memcpy(dst.PixelData() + ((size_t)(row - area.top) * aw + (l - area.left)) * d,
                        src.PixelData() + ((size_t)row * src.Width() + l) * d, (size_t)(r - l) * d);
        // Records how far the corner moved: asked for x = 2 with the area now starting at 5, the
        // offset is -3.
        dst.SetOffsets((s16)(x - area.left), (s16)(y - area.top));
    }
    dst.CheckCookie();
    if (!(flags & (4 | 8 | 16))) return 1;

    // The alpha plane is read from 8-bit (through the palette) or 16-bit pixels only.
    if (src.ByteDepth() != 1 && src.ByteDepth() != 2) return 0;
    // With bit 4 the destination was not rebuilt, so an image already there must have the size of
    // the alpha plane.
    if (dst.PixelData() && (dst.Width() != aw || dst.Height() != ah)) return 0;
    if (!dst.InitAlpha(aw, ah)) return 0;
    u8* alpha = dst.AlphaData();
    // Positions outside the area count as empty even where the source has pixels, and the source
    // limits keep reads in bounds.
    auto inside = [&](s32 sx, s32 sy) {
        return sx >= area.left && sx < area.right && sy >= area.top && sy < area.bottom && sx >= 0 && sy >= 0 &&
               sx < src.Width() && sy < src.Height();
    };
    if (flags & 4) {
        for (s32 row = 0; row < ah; ++row)
            for (s32 col = 0; col < aw; ++col) {
                const s32 sx = area.left + col, sy = area.top + row;
                u8 r = 0, g = 0, b = 0;
                if (inside(sx, sy)) PixelRGB(src, sx, sy, r, g, b);
                // Dividing by 2.9 rather than 3 lets near-white reach full alpha: sums from 740 up
                // give 255, while a grey of 128 gives 384 / 2.9, cut to 132.
                const f32 a = std::trunc((f32)(r + g + b) / 2.9f);
                alpha[(size_t)row * aw + col] = a >= 255.0f ? 255 : (u8)a;
            }
    } else {
        u32 s = softness;
        if (flags & 16) s = (u32)std::trunc((f32)s * 1.6f);
        const f32 unit = 6.0f / (f32)(s + 1);
        // Softness below 16 gives a radius of 1, a 3 by 3 square; 24 gives 3. Bit 16 enlarges the
        // softness first, so 10 becomes 16 and the radius 2.
        s32 R = (s32)(s / 8);
        if (R < 2) R = 1;
        // One more than the whole distance to the corner, so the corner still weighs 1 and the
        // weight grows towards the centre.
        const s32 D = (s32)ZephraApp::DistanceExact(0, 0, R, R) + 1;
        const s32 side = 2 * R + 1;
        std::vector<s32> weight((size_t)side * side);
        // The centre and its four direct neighbours each add an extra unit, yet the total counts
        // four. A fully covered pixel thus passes 256 and is capped at 255.
        f32 total = 4.0f * unit;
        for (s32 dy = -R; dy <= R; ++dy)
            for (s32 dx = -R; dx <= R; ++dx) {
                const s32 wgt = D - (s32)ZephraApp::DistanceExact(0, 0, dx, dy);
                weight[(size_t)(dy + R) * side + dx + R] = wgt;
                total += (f32)wgt;
            }
        for (s32 row = 0; row < ah; ++row)
            for (s32 col = 0; col < aw; ++col) {
                const s32 sx = area.left + col, sy = area.top + row;
                const bool key = !inside(sx, sy) || IsKey(src, sx, sy);
                u8& a = alpha[(size_t)row * aw + col];
                // Without bit 16 softening only eats into the shape; with it, key pixels near the
                // shape get some alpha as well.
                if (key && !(flags & 16)) {
                    a = 0;
                    continue;
                }
                f32 sum = 0.0f;
                for (s32 dy = -R; dy <= R; ++dy)
                    for (s32 dx = -R; dx <= R; ++dx) {
                        // Skipped neighbours still count in the total, and that is what makes the
                        // alpha fall towards an edge.
                        if (!inside(sx + dx, sy + dy) || IsKey(src, sx + dx, sy + dy)) continue;
                        sum += (f32)weight[(size_t)(dy + R) * side + dx + R];
                        if (std::abs(dx) + std::abs(dy) <= 1) sum += unit;
                    }
                const f32 v = std::trunc(sum * 256.0f / total);
                a = v <= 0.0f ? 0 : v >= 255.0f ? 255 : (u8)v;
            }
    }
    if (flags & 16) {
        // The fringe takes on the colour: key pixels wholly, others mixed twice.
        u8 cr, cg, cb;
        ColourRGB(colour, cr, cg, cb);
        for (s32 row = 0; row < ah; ++row)
            for (s32 col = 0; col < aw; ++col) {
                const u32 a = alpha[(size_t)row * aw + col];
                // Fully transparent and fully opaque pixels are no part of the fringe and stay as
                // copied.
                if (a < 1 || a > 254) continue;
                const size_t at = (size_t)row * aw + col;
                if (IsKey(dst, col, row)) {
                    if (dst.ByteDepth() == 1)
                        dst.PixelData()[at] = colour.Index();
                    else
                        ((u16*)dst.PixelData())[at] = colour.Pixel();
                    continue;
                }
                u8 pr, pg, pb;
                PixelRGB(dst, col, row, pr, pg, pb);
                // For colour 200, pixel 100 and alpha 128 the first pass gives 149 and the second
                // 123. Lower alpha moves the result towards the colour.
                auto mix = [a](u32 c, u32 p) {
                    const u32 c1 = (c * (255 - a) + p * a) >> 8;
                    return (u8)((c1 * (255 - a) + p * a) >> 8);
                };
                const u8 r = mix(cr, pr), g = mix(cg, pg), b = mix(cb, pb);
                if (dst.ByteDepth() == 1)
                    dst.PixelData()[at] = Make8BitPixel(r, g, b, 1);
                else
                    ((u16*)dst.PixelData())[at] = Make16BitPixel(r, g, b);
            }
    }
    return 1;
}

// A width or height of 0 is derived from the other side to keep the proportions. Bit 8 frees the
// destination first so that it is made to measure; otherwise an existing one keeps its size and
// the picture is centred in it.
void ZephraGFX::ChunkyScale(u32 source, u32 destination, s32 width, s32 height, u8 flags) {
    if (!ValidChunky(source) || destination >= MaxChunkies || destination == source) return;
    if ((width == 0 && height == 0) || width < 0 || height < 0) return;
    if (flags & 8) FreeChunky(destination);
    const ChunkyObject& s = Chunky[source];
    if (width == s.Width() && height == s.Height()) {
        ChunkyCopy(source, destination, 0);
        return;
    }
    f32 xr, yr;
    s32 nw = width, nh = height;
    if (width > 0 && height > 0) {
        xr = (f32)s.Width() / (f32)width;
        yr = (f32)s.Height() / (f32)height;
    } else if (width == 0) {
        yr = xr = (f32)s.Height() / (f32)height;
        nw = (s32)std::trunc((f32)s.Width() / xr);
    } else {
        // Ratios are source pixels per result pixel: 200 by 100 scaled to width 50 gives 4 and a
        // height of 25.
        xr = yr = (f32)s.Width() / (f32)width;
        nh = (s32)std::trunc((f32)s.Height() / yr);
    }
    // Truncation can reduce a thin picture to nothing: 100 by 2 at width 10 has a height of 0.
    if (nw <= 0 || nh <= 0 || nw > 0xFFFF || nh > 0xFFFF) return;
    if (ValidChunky(destination)) {
        // The scaler is picked by the source's depth alone, so the destination must share it.
        if (Chunky[destination].ByteDepth() != s.ByteDepth()) return;
        // The margin around a smaller picture must read as the colour key.
        ClearChunky(destination, ChunkyObject::ColourKey, 0);
    } else if (!InitChunky(destination, (u16)nw, (u16)nh, s.BitDepth())) {
        return;
    }
    if (!UpdateScaleTables(nw, nh, xr, yr)) return;
    ChunkyObject& d = Chunky[destination];
    const u32 savedTarget = TargetChunkyID;
    UseChunky(destination);
    // A 60 wide picture in a 100 wide buffer starts at 20; a picture wider than the buffer gets a
    // negative start.
    const s32 ox = (d.Width() - nw) >> 1, oy = (d.Height() - nh) >> 1;
    const ZepRect rect(ox, oy, ox + nw, oy + nh);
    if (s.ByteDepth() == 1)
        ChunkyScale8(s, rect, flags);
    else
        ChunkyScale16(s, rect, flags);
    UseChunky(savedTarget);
    d.SetOffsets((s16)std::trunc((f32)s.HotspotX() / xr), (s16)std::trunc((f32)s.HotspotY() / yr));
    d.CheckCookie();
}

// Heights at or above the buffer's own return the unscaled width, so enlargement is not reported.
// For 200 by 100, height 50 gives 100.
s16 ZephraGFX::ChunkyScaledWidth(u32 id, s32 height) {
    if (!ValidChunky(id) || height <= 0) return 0;
    const ChunkyObject& b = Chunky[id];
    if (height >= b.Height()) return (s16)b.Width();
    return (s16)std::trunc((f32)b.Width() / ((f32)b.Height() / (f32)height));
}

s16 ZephraGFX::ChunkyScaledHeight(u32 id, s32 width) {
    if (!ValidChunky(id) || width <= 0) return 0;
    const ChunkyObject& b = Chunky[id];
    if (width >= b.Width()) return (s16)b.Height();
    return (s16)std::trunc((f32)b.Height() / ((f32)b.Width() / (f32)width));
}

// The hotspot is mirrored with the picture: at width 64, a hotspot x of 10 becomes 54.
void ZephraGFX::ChunkyFlip(u32 id, u8 flags) {
    if (!ValidChunky(id)) return;
    ChunkyObject& b = Chunky[id];
    ChunkyFlip8(b, flags);
    s16 hx = b.HotspotX(), hy = b.HotspotY();
    if (flags & 1) hx = (s16)(b.Width() - hx);
    if (flags & 2) hy = (s16)(b.Height() - hy);
    b.SetOffsets(hx, hy);
}

// The buffer is both source and target of the blit, hence the target switch. Blit receives the
// remaining share, so a tint of 30 is passed as 70.
void ZephraGFX::ChunkyTint(u32 id, ZepCol colour, s16 percent) {
    if (!ValidChunky(id)) return;
    const u32 savedTarget = TargetChunkyID;
    UseChunky(id);
    Blit(id, Chunky[id].HotspotX(), Chunky[id].HotspotY(), ZEPBLIT_SHADE, colour, (s16)(100 - percent));
    UseChunky(savedTarget);
}

void ZephraGFX::DumpChunkyBuffer(u32 source, u8* destination, s32 bytesPerRow) {
    // Only a render target of the render size and depth is converted, so neither
    // the frame buffer nor the dirty list can be over-run.
    if (!ValidChunky(source)) return;
    const ChunkyObject& s = Chunky[source];
    if (s.Width() != RenderWidth || s.Height() != RenderHeight || s.ByteDepth() != (RenderBitDepth == 8 ? 1 : 2))
        return;
    // The dirty list is used only when its size equals the picture's byte size.
    const bool fits = DirtyList && DirtyListSize == s.DataSize();
    const bool dirty = fits && !ForceNoDirty;
    if (RenderBitDepth == 8)
        DumpChunkyBuffer8(s, destination, bytesPerRow, dirty);
    else
        DumpChunkyBuffer16(s, destination, bytesPerRow, dirty);
    // The force flag lasts for one dump. The list is refilled with the picture just sent, so that
    // the next dump starts from what is now displayed.
    if (ForceNoDirty) {
        if (!dirty && fits) std::memcpy(DirtyList, s.PixelData(), s.DataSize());
        ForceNoDirty = 0;
    }
}
