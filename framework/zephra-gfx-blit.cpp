// Drawing into the current target: blits with their modes, scaling, boxes, lines,
// ellipses, single pixels, shape trimming, flipping, and the once-per-frame
// conversion of the render target into the display's frame buffer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/zephra-gfx.h"
#include "framework/zephra-mem.h"

// Entry i of a table is the source column or row that destination column or row i starts at. The
// sizes count entries, not bytes, and the last_ values record the length and ratio a table was
// filled for.
u16* ZephraGFX::xscaletable = nullptr;
u16* ZephraGFX::yscaletable = nullptr;
u32 ZephraGFX::xscaletable_size = 0;
u32 ZephraGFX::yscaletable_size = 0;
s32 ZephraGFX::last_x_scale = 0;
f32 ZephraGFX::last_x_ratio = 0.0f;
s32 ZephraGFX::last_y_scale = 0;
f32 ZephraGFX::last_y_ratio = 0.0f;

namespace {

// The current drawing target when it holds pixels, else null.
ChunkyObject* Target() {
    ZephraGFX::UsedChunky();
    ChunkyObject* t = ZephraGFX::pTargetChunky;
    return t && t->PixelData() ? t : nullptr;
}

// The byte depth every buffer drawn or drawn into must have at the render depth.
u8 RenderPixelBytes() { return ZephraGFX::RenderBitDepth == 8 ? 1 : 2; }

// The mix table of the 8-bit modes, built on first need; null when it cannot be.
const u8* MixTable() {
    if (!ZephraGFX::TransTable) ZephraGFX::LoadTransTable(nullptr, 2);
    return ZephraGFX::TransTable;
}

// A source rectangle [left, right) x [top, bottom) of src whose pixel (i, j)
// lands on (i + dx, j + dy) of the target; already clipped to both.
struct Span {
    // right and bottom are exclusive. The loops do no clipping of their own, so a span reaching
    // outside either buffer would read or write out of bounds.
    s32 left, top, right, bottom, dx, dy;
};

// The mix table is indexed first * 256 + second. Shade looks up the colour with the target pixel,
// translucent the source pixel with the target pixel, and tint the colour with the source pixel.
// The mix is fixed by the table, so no percent is passed in.
void Loop8(ChunkyObject& dst, const ChunkyObject& src, const Span& s, u8 key, s16 flags, u8 colour) {
    const s32 m = flags & ~ZEPBLIT_OPAQUE;
    const bool opaque = (flags & ZEPBLIT_OPAQUE) != 0;
    const u8* T = nullptr;
    if (m == ZEPBLIT_SHADE || m == ZEPBLIT_TRANSLUCENT || m == ZEPBLIT_TINT) {
        T = MixTable();
        if (!T) return;
    } else if (m != 0 && m != ZEPBLIT_SILHOUETTE) {
        // An unknown mode draws nothing; the same return keeps T from being null in the three
        // modes that read it.
        return;
    }
    const s32 n = s.right - s.left;
    for (s32 j = s.top; j < s.bottom; ++j) {
        const u8* sp = src.PixelData() + (size_t)j * src.Width() + s.left;
        u8* dp = dst.PixelData() + (size_t)(j + s.dy) * dst.Width() + s.left + s.dx;
        switch (m) {
            case 0:
                if (opaque) {
                    // memmove rather than memcpy, because a buffer blitted onto itself can have
                    // source and target overlapping within a row.
                    std::memmove(dp, sp, (size_t)n);
                } else {
                    for (s32 i = 0; i < n; ++i)
                        if (sp[i] != key) dp[i] = sp[i];
                }
                break;
            case ZEPBLIT_SILHOUETTE:
                for (s32 i = 0; i < n; ++i)
                    if (sp[i] != key) dp[i] = colour;
                break;
            case ZEPBLIT_SHADE:
                for (s32 i = 0; i < n; ++i)
                    if (sp[i] != key) dp[i] = T[colour * 256 + dp[i]];
                break;
            case ZEPBLIT_TRANSLUCENT:
                for (s32 i = 0; i < n; ++i)
                    if (opaque || sp[i] != key) dp[i] = T[sp[i] * 256 + dp[i]];
                break;
            default:  // tint
                for (s32 i = 0; i < n; ++i)
                    if (opaque || sp[i] != key) dp[i] = T[colour * 256 + sp[i]];
                break;
        }
    }
}

// In 16 bits the percent is the share that the colour or source does not cover: low values draw
// almost solid, high ones leave the target for shade and translucent, or the source picture for
// tint, nearly as it was.
void Loop16(ChunkyObject& dst, const ChunkyObject& src, const Span& s, u16 key, s16 flags, u16 colour, s16 percent) {
    s32 m = flags & ~ZEPBLIT_OPAQUE;
    const bool opaque = (flags & ZEPBLIT_OPAQUE) != 0;
    // The percent thresholds where a mix equals a plain mode or draws nothing.
    if (m == ZEPBLIT_SHADE) {
        // Shade at 2 percent or less writes the plain colour, above 97 it draws nothing, and 50
        // goes through the blend.
        if (percent <= 2) m = ZEPBLIT_SILHOUETTE;
        else if (percent > 97) return;
        else ZephraGFX::Prepare16BitBlend(colour, percent);
    } else if (m == ZEPBLIT_TRANSLUCENT) {
        if (percent <= 2) m = 0;
        else if (percent > 97) return;
        else ZephraGFX::Prepare16BitBlend(0, percent);
    } else if (m == ZEPBLIT_TINT) {
        // Tint mixes the colour into the source pixels, so its high end is a plain copy of the
        // source and not, as for shade, an untouched target.
        if (percent <= 2) m = ZEPBLIT_SILHOUETTE;
        else if (percent >= 98) m = 0;
        else ZephraGFX::Prepare16BitBlend(colour, percent);
    } else if (m != 0 && m != ZEPBLIT_SILHOUETTE) {
        return;
    }
    // The blend is prepared once before the rows: the raster calls below take neither colour nor
    // percent and work from what Prepare16BitBlend set up. Another Prepare16BitBlend in between
    // would change the rest of the picture.
    const s32 n = s.right - s.left;
    for (s32 j = s.top; j < s.bottom; ++j) {
        const u16* sp = (const u16*)src.PixelData() + (size_t)j * src.Width() + s.left;
        u16* dp = (u16*)dst.PixelData() + (size_t)(j + s.dy) * dst.Width() + s.left + s.dx;
        switch (m) {
            case 0:
                if (opaque) {
                    std::memmove(dp, sp, (size_t)n * 2);
                } else {
                    for (s32 i = 0; i < n; ++i)
                        if (sp[i] != key) dp[i] = sp[i];
                }
                break;
            case ZEPBLIT_SILHOUETTE:
                for (s32 i = 0; i < n; ++i)
                    if (opaque || sp[i] != key) dp[i] = colour;
                break;
            case ZEPBLIT_SHADE:
                // The raster tint changes the target pixels in place, which is what shade means
                // here; the source serves only as a mask, and not at all when opaque.
                if (opaque) ZephraGFX::Do16BitRasterTint(dp, (u32)n);
                else ZephraGFX::Do16BitRasterTintCookie(dp, sp, (u32)n, key);
                break;
            case ZEPBLIT_TRANSLUCENT:
                if (opaque) ZephraGFX::Do16BitRasterBlend2(dp, sp, (u32)n);
                else ZephraGFX::Do16BitRasterBlend2Cookie(dp, sp, (u32)n, key);
                break;
            default:  // tint
                for (s32 i = 0; i < n; ++i)
                    if (opaque || sp[i] != key) dp[i] = ZephraGFX::Do16BitTint(sp[i]);
                break;
        }
    }
}

// Mixes the target pixel d with s, where e is the weight of s out of 255. With e = 128, a channel
// of 200 under one of 100 gives (200 * 127 + 100 * 128) >> 8 = 149.
u16 MixAlpha(u16 d, u16 s, s32 e) {
    u8 dr, dg, db, sr, sg, sb;
    ZephraGFX::Get16BitRGB(d, dr, dg, db);
    ZephraGFX::Get16BitRGB(s, sr, sg, sb);
    return ZephraGFX::Make16BitPixel((u8)((dr * (255 - e) + sr * e) >> 8), (u8)((dg * (255 - e) + sg * e) >> 8),
                                     (u8)((db * (255 - e) + sb * e) >> 8));
}

// The alpha plane has one byte a pixel, hence no factor 2 in its row offset. The colour key is not
// consulted: a pixel's alpha alone decides whether it shows.
void LoopAlpha(ChunkyObject& dst, const ChunkyObject& src, const Span& s, s16 flags, u16 colour, s16 percent) {
    // Fading is subtracted from each alpha value instead of scaling it. At 50 percent the fade is
    // 255 - 128 = 127, so alpha 200 draws with weight 73 and alpha 120 not at all; at 100 nothing
    // is taken off.
    const s32 fade = percent <= 99 ? (s32)std::trunc(255.0f - (f32)percent * 2.56f) : 0;
    const bool silhouette = (flags & ZEPBLIT_SILHOUETTE) != 0;
    const s32 n = s.right - s.left;
    for (s32 j = s.top; j < s.bottom; ++j) {
        const u16* sp = (const u16*)src.PixelData() + (size_t)j * src.Width() + s.left;
        const u8* ap = src.AlphaData() + (size_t)j * src.Width() + s.left;
        u16* dp = (u16*)dst.PixelData() + (size_t)(j + s.dy) * dst.Width() + s.left + s.dx;
        for (s32 i = 0; i < n; ++i) {
            const u16 v = silhouette ? colour : sp[i];
            // Mixing a value with itself is skipped, which also saves unpacking both pixels.
            if (dp[i] == v) continue;
            const s32 e = ap[i] - fade;
            // Weights above 251 count as solid and those of 3 or less, negative ones included, as
            // invisible, so MixAlpha gets only 4 to 251 and its weights stay in range.
            if (e > 251) dp[i] = v;
            else if (e > 3) dp[i] = MixAlpha(dp[i], v, e);
        }
    }
}

void StoreRGB(u8* p, u8 r, u8 g, u8 b) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
}

// The load and store helpers copy through memcpy, so the addresses need no alignment and the byte
// buffers are never accessed through a wider pointer type.
void Store32(u8* p, u32 v) { std::memcpy(p, &v, 4); }

u64 Load64(const u8* p) {
    u64 v;
    std::memcpy(&v, p, 8);
    return v;
}

// n palette indexes through the 32-bit lookup. Eight indexes are read at once
// into a local, so the stores through the byte pointer never make the
// compiler reload the source between pixels; four pixels go out as one
// 16-byte store.
void Lookup32(u8* o, const u8* s, u32 n, const u32* lut) {
    using V4 [[gnu::vector_size(16)]] = u32;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        u8 b[8];
        std::memcpy(b, s + i, sizeof b);
        const V4 low = {lut[b[0]], lut[b[1]], lut[b[2]], lut[b[3]]};
        const V4 high = {lut[b[4]], lut[b[5]], lut[b[6]], lut[b[7]]};
        std::memcpy(o + 4 * i, &low, 16);
        std::memcpy(o + 4 * i + 16, &high, 16);
    }
    // The remainder below eight pixels. Calls with n of 4 or 1, as the dirty comparison makes
    // them, run through this loop alone.
    for (; i < n; ++i) Store32(o + 4 * i, lut[s[i]]);
}

u32 Load32(const u8* p) {
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

}  // namespace

// Places the picture so that its hotspot falls on (x, y), clips it to the target and hands the
// remaining span to the loop for the depth and mode. An invalid id, a missing target or a wrong
// pixel depth draws nothing.
void ZephraGFX::Blit(u32 id, s32 x, s32 y, s16 flags, ZepCol colour, s16 percent) {
    ChunkyObject* dst = Target();
    if (!ValidChunky(id) || !dst) return;
    const ChunkyObject& src = Chunky[id];
    if (flags & ZEPBLIT_ALPHA) {
        // -1 stands for the default, 100 with alpha and 50 without. It is settled before a source
        // without an alpha plane loses the alpha flag, so such a picture keeps 100 in the plain
        // loops.
        if (percent == -1) percent = 100;
        if (!src.AlphaData()) flags = (s16)(flags & ~ZEPBLIT_ALPHA);
    } else if (percent == -1) {
        percent = 50;
    }
    // A picture without key pixels can skip the key test, which lets mode 0 copy whole rows.
    if (!src.NeedsCookie()) flags |= ZEPBLIT_OPAQUE;
    // Both buffers must have the render depth's pixels, or the loops would over-read.
    const u8 bytes = RenderPixelBytes();
    if (src.ByteDepth() != bytes || dst->ByteDepth() != bytes) return;
    x -= src.HotspotX();
    y -= src.HotspotY();
    const s32 w = src.Width(), h = src.Height();
    // vw and vh are the exclusive right and bottom ends inside the source. A picture 16 wide at x
    // = 310 on a target 320 wide overhangs by 6, so vw is 10.
    const s32 vw = w - std::max(0, x + w - (s32)dst->Width());
    const s32 vh = h - std::max(0, y + h - (s32)dst->Height());
    if (vw <= 0 || vh <= 0) return;
    // The part left of or above the target is skipped: at x = -4 drawing starts with source column
    // 4, which lands on 4 + x = 0.
    const s32 sx = std::max(0, -x), sy = std::max(0, -y);
    if (sx >= vw || sy >= vh) return;
    const Span span{sx, sy, vw, vh, x, y};
    if (bytes == 1) {
        if (!(flags & ZEPBLIT_ALPHA)) Loop8(*dst, src, span, ChunkyObject::ColourKey.Index(), flags, colour.Index());
    } else if (flags & ZEPBLIT_ALPHA) {
        LoopAlpha(*dst, src, span, flags, colour.Pixel(), percent);
    } else {
        Loop16(*dst, src, span, ChunkyObject::ColourKey.Pixel(), flags, colour.Pixel(), percent);
    }
}

// Unlike Blit this ignores the hotspot, and the caller's mode alone decides about opacity, since
// NeedsCookie is not asked. The percent is passed on as it is, with no default for -1.
void ZephraGFX::BlitArea(u32 id, s32 sx, s32 sy, s32 w, s32 h, s32 dx, s32 dy, u8 mode, ZepCol colour,
                         s16 percent) {
    ChunkyObject* dst = Target();
    if (!ValidChunky(id) || !dst) return;
    const ChunkyObject& src = Chunky[id];
    const u8 bytes = RenderPixelBytes();
    if (src.ByteDepth() != bytes || dst->ByteDepth() != bytes) return;
    // An area that starts left of or above the buffer loses that part, drawn where it would have been.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    s32 right = std::min(sx + w, (s32)src.Width());
    s32 bottom = std::min(sy + h, (s32)src.Height());
    // The offset from source to target is taken before the left and top are cut, so cutting never
    // shifts the picture. With sx = 8 and dx = -3 it is -11, left becomes 11, and column 11 lands
    // on 0.
    const s32 ox = dx - sx, oy = dy - sy;
    if (ox + right > (s32)dst->Width()) right -= ox + right - (s32)dst->Width();
    if (oy + bottom > (s32)dst->Height()) bottom -= oy + bottom - (s32)dst->Height();
    const s32 left = dx < 0 ? sx - dx : sx;
    const s32 top = dy < 0 ? sy - dy : sy;
    if (left >= right || top >= bottom) return;
    const Span span{left, top, right, bottom, ox, oy};
    if (bytes == 1)
        Loop8(*dst, src, span, ChunkyObject::ColourKey.Index(), mode, colour.Index());
    else
        Loop16(*dst, src, span, ChunkyObject::ColourKey.Pixel(), mode, colour.Pixel(), percent);
}

// Makes both tables long enough first and then fills those whose length or ratio changed. Returns
// 0 when memory runs out; that axis then has a null table and size 0, so a later call tries again.
s32 ZephraGFX::UpdateScaleTables(s32 width, s32 height, f32 xRatio, f32 yRatio) {
    // The table, size and last fields are references, so the loops below write straight to the
    // class's static members for either axis.
    struct Axis {
        u16*& table;
        u32& size;
        s32& last;
        f32& lastRatio;
        s32 n;
        f32 ratio;
    };
    Axis axes[2] = {{xscaletable, xscaletable_size, last_x_scale, last_x_ratio, width, xRatio},
                    {yscaletable, yscaletable_size, last_y_scale, last_y_ratio, height, yRatio}};
    for (Axis& a : axes) {
        // Tables only grow here, so a smaller picture reuses the longer table. Resetting last and
        // lastRatio after a new allocation forces the fill below, as the fresh memory holds no
        // positions yet.
        if (a.n > 0 && a.size < (u32)a.n) {
            if (a.table) ZephraMemory::FreeMemory(a.table);
            a.size = 0;
            a.table = (u16*)ZephraMemory::AllocMemory((u32)a.n * 2, ZEPMEM_PERSISTENT);
            if (!a.table) return 0;
            a.size = (u32)a.n;
            a.last = 0;
            a.lastRatio = 0.0f;
        }
    }
    for (Axis& a : axes) {
        // Scaling repeatedly by the same ratio to the same size costs no refill. Both values must
        // match, since a longer table needs more entries even at an equal ratio.
        if (a.lastRatio == a.ratio && a.last == a.n) continue;
        a.last = a.n;
        a.lastRatio = a.ratio;
        f32 s = 0.0f;
        // Adds up the ratio and cuts off the fraction: 10 source pixels over 20 give a ratio of
        // 0.5 and entries 0, 0, 1, 1, 2; 30 over 10 give 0, 3, 6. The clamp keeps entries within
        // 16 bits.
        for (s32 i = 0; i < a.n; ++i) {
            const f32 t = std::trunc(s);
            a.table[i] = t <= 0.0f ? 0 : t >= 65535.0f ? 65535 : (u16)t;
            s += a.ratio;
        }
    }
    return 1;
}

// Setting the size to 0 is enough to have the next UpdateScaleTables allocate and refill, so the
// remembered length and ratio can stay.
void ZephraGFX::FreeXScaleTable() {
    if (xscaletable) ZephraMemory::FreeMemory(xscaletable);
    xscaletable = nullptr;
    xscaletable_size = 0;
}

void ZephraGFX::FreeYScaleTable() {
    if (yscaletable) ZephraMemory::FreeMemory(yscaletable);
    yscaletable = nullptr;
    yscaletable_size = 0;
}

// Equal rectangles go to BlitArea, since nothing needs scaling. Otherwise the tables must be
// filled before ChunkyScale8 or ChunkyScale16 runs, as these take their source positions from
// them.
void ZephraGFX::BlitScale(u32 id, const ZepRect& source, const ZepRect& destination, u8 flags) {
    if (!ValidChunky(id)) return;
    if (source == destination) {
        BlitArea(id, source.left, source.top, source.Width(), source.Height(), destination.left, destination.top,
                 (flags & 16) ? 0 : 1, COLOUR_WHITE, 50);
        return;
    }
    // Guards the divisions below against an empty destination.
    if (destination.Width() < 1 || destination.Height() < 1) return;
    const f32 xr = (f32)source.Width() / (f32)destination.Width();
    const f32 yr = (f32)source.Height() / (f32)destination.Height();
    if (!UpdateScaleTables(destination.Width(), destination.Height(), xr, yr)) return;
    if (Chunky[id].ByteDepth() == 1)
        ChunkyScale8(Chunky[id], destination, flags);
    else
        ChunkyScale16(Chunky[id], destination, flags);
}

namespace {

// Walks the visible part of a scaled destination rectangle; the callback gets the
// column and row inside the rectangle, the source pixel they start at and the
// target pixel index. Source positions beyond the buffer are cut off.
template <typename F>
void ScaleWalk(const ChunkyObject& src, const ChunkyObject& dst, const ZepRect& r, F&& pixel) {
    const s32 L = r.left, T = r.top, W = r.Width(), H = r.Height();
    // The tables must cover the whole rectangle, not just its visible part, because they are
    // indexed by the position inside the rectangle.
    if (W <= 0 || H <= 0 || (u32)W > ZephraGFX::xscaletable_size || (u32)H > ZephraGFX::yscaletable_size) return;
    // c0 and c1 bound the visible columns inside the rectangle: with left -5 and width 20 drawing
    // starts at column 5, which still reads table entry 5, so clipping does not shift the scaled
    // picture.
    const s32 c0 = std::max(0, -L), c1 = W - std::max(0, L + W - (s32)dst.Width());
    const s32 r0 = std::max(0, -T), r1 = H - std::max(0, T + H - (s32)dst.Height());
    for (s32 row = r0; row < r1; ++row) {
        const u32 sy = ZephraGFX::yscaletable[row];
        // Table entries never decrease, so once one lies past the buffer the rest do too and the
        // loop can stop.
        if (sy >= src.Height()) break;
        pixel.StartRow();
        for (s32 c = c0; c < c1; ++c) {
            const u32 sx = ZephraGFX::xscaletable[c];
            if (sx >= src.Width()) break;
            pixel(c, row, sx, sy, (size_t)(T + row) * dst.Width() + (size_t)(L + c));
        }
    }
}

// The colour of a pixel of either depth.
void PixelRGB(u8 v, u8& r, u8& g, u8& b) {
    r = ZephraGFX::PalTable[v].red;
    g = ZephraGFX::PalTable[v].green;
    b = ZephraGFX::PalTable[v].blue;
}
void PixelRGB(u16 v, u8& r, u8& g, u8& b) { ZephraGFX::Get16BitRGB(v, r, g, b); }

// One destination pixel of a scale: a plain pick of the source pixel, or with
// flag 4 the average of the source block it covers, leaving out key pixels.
// 8-bit targets carry the error of each palette choice along the row.
template <typename P>
struct ScalePixel {
    const ChunkyObject& src;
    const ZepRect& r;
    const P* sp;
    P* dp;
    P key;
    u8 flags;
    s32 er = 0, eg = 0, eb = 0;
    // The carried error belongs to one row; starting each row at zero keeps the colours of one
    // row's end from reaching the start of the next.
    void StartRow() { er = eg = eb = 0; }
    void operator()(s32 c, s32 row, u32 sx, u32 sy, size_t at) {
        if (!(flags & 4)) {
            const P v = sp[(size_t)sy * src.Width() + sx];
            if (!(flags & 16) || v != key) dp[at] = v;
            return;
        }
        const s32 W = r.Width(), H = r.Height();
        // The block reaches to the next table entry, 3 pixels wide for entries 0, 3, 6. Enlarging
        // can give a difference of 0, which is raised to 1. The last two columns and rows use a
        // single pixel.
        u32 bw = c < W - 2 ? std::max<s32>(1, ZephraGFX::xscaletable[c + 1] - ZephraGFX::xscaletable[c]) : 1;
        u32 bh = row < H - 2 ? std::max<s32>(1, ZephraGFX::yscaletable[row + 1] - ZephraGFX::yscaletable[row]) : 1;
        // Cuts the block at the source's edge. ScaleWalk passes only sx and sy inside the buffer,
        // so these differences are at least 1.
        bw = std::min<u32>(bw, src.Width() - sx);
        bh = std::min<u32>(bh, src.Height() - sy);
        u32 sr = 0, sg = 0, sb = 0, n = 0;
        for (u32 y = 0; y < bh; ++y)
            for (u32 x = 0; x < bw; ++x) {
                const P v = sp[(size_t)(sy + y) * src.Width() + sx + x];
                if (v == key) continue;
                u8 pr, pg, pb;
                PixelRGB(v, pr, pg, pb);
                sr += pr;
                sg += pg;
                sb += pb;
                ++n;
            }
        if constexpr (sizeof(P) == 2) {
            // A block with nothing but key pixels stays key, which also avoids dividing by zero.
            // With some key pixels, only the others count in the average, so the key colour does
            // not bleed into edges.
            dp[at] = n == 0 ? key : ZephraGFX::Make16BitPixel((u8)(sr / n), (u8)(sg / n), (u8)(sb / n));
        } else {
            if (n == 0) {
                dp[at] = key;
            } else {
                // The earlier pixels' error is added before the palette choice. If 100 was wanted
                // and the palette gave 90, the error of 10 is halved to 5 and the next pixel aims
                // 5 higher.
                const s32 wr = std::clamp((s32)(sr / n) + er, 0, 255);
                const s32 wg = std::clamp((s32)(sg / n) + eg, 0, 255);
                const s32 wb = std::clamp((s32)(sb / n) + eb, 0, 255);
                const u8 i = ZephraGFX::Make8BitPixel((u8)wr, (u8)wg, (u8)wb, 1);
                dp[at] = i;
                er += wr - ZephraGFX::PalTable[i].red;
                eg += wg - ZephraGFX::PalTable[i].green;
                eb += wb - ZephraGFX::PalTable[i].blue;
            }
            // Halving after every pixel, key blocks included, makes an error fade out along the
            // row instead of building up.
            er /= 2;
            eg /= 2;
            eb /= 2;
        }
    }
};

}  // namespace

void ZephraGFX::ChunkyScale8(const ChunkyObject& src, const ZepRect& r, u8 flags) {
    ChunkyObject* dst = Target();
    if (!dst || src.ByteDepth() != 1 || dst->ByteDepth() != 1) return;
    ScaleWalk(src, *dst, r,
              ScalePixel<u8>{src, r, src.PixelData(), dst->PixelData(), ChunkyObject::ColourKey.Index(), flags});
}

void ZephraGFX::ChunkyScale16(const ChunkyObject& src, const ZepRect& r, u8 flags) {
    ChunkyObject* dst = Target();
    if (!dst || src.ByteDepth() != 2 || dst->ByteDepth() != 2) return;
    ScaleWalk(src, *dst, r,
              ScalePixel<u16>{src, r, (const u16*)src.PixelData(), (u16*)dst->PixelData(),
                              ChunkyObject::ColourKey.Pixel(), flags});
}

// The corners may come in any order and both belong to the box: x from 330 to 300 on a target 320
// wide fills columns 300 to 319. Mode 2 fills solid, mode 4 mixes, and other modes draw nothing.
void ZephraGFX::BoxFill(s16 x1, s16 y1, s16 x2, s16 y2, const ZepCol& colour, u8 mode, s16 percent) {
    ChunkyObject* dst = Target();
    if (!dst) return;
    const s32 left = std::max<s32>(0, std::min(x1, x2)), right = std::min<s32>(dst->Width() - 1, std::max(x1, x2));
    const s32 top = std::max<s32>(0, std::min(y1, y2)), bottom = std::min<s32>(dst->Height() - 1, std::max(y1, y2));
    const s32 w = right - left + 1, h = bottom - top + 1;
    if (w <= 0 || h <= 0) return;
    if (dst->ByteDepth() == 1) {
        const u8 c = colour.Index();
        const u8* T = nullptr;
        // The 8-bit mix comes from the table, so percent matters only for 16-bit targets.
        if (mode == 4) {
            T = MixTable();
            if (!T) return;
        } else if (mode != 2) {
            return;
        }
        for (s32 y = top; y <= bottom; ++y) {
            u8* p = dst->PixelData() + (size_t)y * dst->Width() + left;
            if (mode == 2)
                std::memset(p, c, (size_t)w);
            else
                for (s32 i = 0; i < w; ++i) p[i] = T[c * 256 + p[i]];
        }
    } else if (dst->ByteDepth() == 2) {
        if (mode != 2 && mode != 4) return;
        if (mode == 4) Prepare16BitBlend(colour.Pixel(), percent);
        for (s32 y = top; y <= bottom; ++y) {
            u16* p = (u16*)dst->PixelData() + (size_t)y * dst->Width() + left;
            if (mode == 2)
                std::fill(p, p + w, colour.Pixel());
            else
                Do16BitRasterTint(p, (u32)w);
        }
    }
}

namespace {

bool Inside(const ChunkyObject& t, s32 x, s32 y) { return x >= 0 && y >= 0 && x < t.Width() && y < t.Height(); }

// One point of a line: solid, or mixed half and half with what is there.
void LinePoint(s32 x, s32 y, const ZepCol& colour, u8 mode) {
    const ChunkyObject* t = Target();
    if (!t || !Inside(*t, x, y)) return;
    if (mode != 4) {
        ZephraGFX::Plot((u16)x, (u16)y, colour);
    } else if (ZephraGFX::RenderBitDepth == 8) {
        const u8* T = MixTable();
        if (T) ZephraGFX::Plot8((u16)x, (u16)y, T[colour.Index() * 256 + ZephraGFX::Point8((u16)x, (u16)y)]);
    } else {
        // Both values are halved before they are added, so the sum stays within 16 bits. The mask
        // is applied after each shift, before the halves meet.
        const u16 m = ZephraGFX::TransparentMask16;
        const u16 p = ZephraGFX::Point((u16)x, (u16)y).Pixel();
        ZephraGFX::Plot((u16)x, (u16)y, ZepCol::FromPixel((u16)((m & (p >> 1)) + (m & (colour.Pixel() >> 1)))));
    }
}

}  // namespace

// Steps along the longer axis and moves on the other when the error term reaches zero. From (0,0)
// to (4,2) this draws (0,0), (1,1), (2,1), (3,2), (4,2). Both ends are drawn, and equal ends give
// one point.
void ZephraGFX::Line(s16 x1, s16 y1, s16 x2, s16 y2, const ZepCol& colour, u8 mode) {
    // 32-bit error terms: twice a 16-bit distance does not fit 16 bits.
    const s32 ax = 2 * std::abs(x2 - x1), ay = 2 * std::abs(y2 - y1);
    const s32 sx = x2 < x1 ? -1 : 1, sy = y2 < y1 ? -1 : 1;
    s32 x = x1, y = y1;
    if (ax > ay) {
        s32 e = ay - ax / 2;
        for (;;) {
            // Clipping happens point by point in LinePoint, so a line that runs partly outside
            // keeps its exact slope, though the hidden points are still walked.
            LinePoint(x, y, colour, mode);
            if (x == x2) break;
            if (e >= 0) {
                y += sy;
                e -= ax;
            }
            x += sx;
            e += ay;
        }
    } else {
        s32 e = ax - ay / 2;
        for (;;) {
            LinePoint(x, y, colour, mode);
            if (y == y2) break;
            if (e >= 0) {
                x += sx;
                e -= ay;
            }
            y += sy;
            e += ax;
        }
    }
}

void ZephraGFX::Box(s16 x1, s16 y1, s16 x2, s16 y2, const ZepCol& colour, u8 mode) {
    Line(x1, y1, x2, y1, colour, mode);
    Line(x1, y1, x1, y2, colour, mode);
    Line(x2, y1, x2, y2, colour, mode);
    Line(x1, y2, x2, y2, colour, mode);
}

// Computes one quarter of the outline and mirrors each point into the other three. The sums are
// 64-bit, as products of two squared 16-bit radii exceed 32 bits.
void ZephraGFX::DrawCircle(s32 cx, s32 cy, u16 rx, u16 ry, const ZepCol& colour) {
    const ChunkyObject* t = Target();
    if (!t) return;
    auto plot = [&](s64 dx, s64 dy) {
        const s64 xs[2] = {cx - dx, cx + dx}, ys[2] = {cy - dy, cy + dy};
        for (s64 y : ys)
            for (s64 x : xs)
                if (x >= 0 && y >= 0 && x < t->Width() && y < t->Height()) Plot((u16)x, (u16)y, colour);
    };
    // A midpoint ellipse, in quarter units: every point within the radii, the
    // four extremes exact.
    const s64 a2 = (s64)rx * rx, b2 = (s64)ry * ry;
    s64 x = 0, y = ry;
    s64 gx = 0, gy = 2 * a2 * y;  // the gradient terms 2 b2 x and 2 a2 y
    s64 d = 4 * b2 - 4 * a2 * ry + a2;
    // The flat part of the curve, where x moves every time and y only when the midpoint test d is
    // not negative. With both radii 2 it plots (0,2) and (1,2), then the second loop plots (2,1)
    // and (2,0).
    while (gx < gy) {
        plot(x, y);
        ++x;
        gx += 2 * b2;
        if (d < 0) {
            d += 4 * (gx + b2);
        } else {
            --y;
            gy -= 2 * a2;
            d += 4 * (gx - gy + b2);
        }
    }
    // Beyond the turning point the test moves to the midpoint between two columns, so d is
    // computed anew. The factor 4 clears the halves and keeps it in whole numbers.
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        // x can step past the radius near the end, and the cap keeps the plotted point on it.
        plot(std::min<s64>(x, rx), y);
        --y;
        gy -= 2 * a2;
        if (d > 0) {
            d += 4 * (a2 - gy);
        } else {
            ++x;
            gx += 2 * b2;
            d += 4 * (gx - gy + a2);
        }
    }
    // A flat ellipse reaches its ends along the axis.
    for (s64 i = std::min<s64>(x, rx); i <= rx; ++i) plot(i, 0);
}

// Points outside the target are dropped, so callers need not clip. The buffer's own byte depth
// decides whether the colour's index or its pixel value is stored.
void ZephraGFX::Plot(u16 x, u16 y, const ZepCol& colour) {
    ChunkyObject* t = Target();
    if (!t || x >= t->Width() || y >= t->Height()) return;
    const size_t at = (size_t)y * t->Width() + x;
    if (t->ByteDepth() == 1)
        t->PixelData()[at] = colour.Index();
    else if (t->ByteDepth() == 2)
        ((u16*)t->PixelData())[at] = colour.Pixel();
}

// Outside the target, or without one, the result is a default ZepCol, which a caller cannot tell
// apart from a stored pixel of that colour.
ZepCol ZephraGFX::Point(u16 x, u16 y) {
    const ChunkyObject* t = Target();
    if (!t || x >= t->Width() || y >= t->Height()) return ZepCol();
    const size_t at = (size_t)y * t->Width() + x;
    if (t->ByteDepth() == 1) return ZepCol::FromIndex(t->PixelData()[at]);
    if (t->ByteDepth() == 2) return ZepCol::FromPixel(((const u16*)t->PixelData())[at]);
    return ZepCol();
}

void ZephraGFX::Plot8(u16 x, u16 y, u8 index) {
    ChunkyObject* t = Target();
    if (t && t->ByteDepth() == 1 && x < t->Width() && y < t->Height()) t->PixelData()[(size_t)y * t->Width() + x] = index;
}

u8 ZephraGFX::Point8(u16 x, u16 y) {
    const ChunkyObject* t = Target();
    if (!t || t->ByteDepth() != 1 || x >= t->Width() || y >= t->Height()) return 0;
    return t->PixelData()[(size_t)y * t->Width() + x];
}

// Returns 1 for a pixel that is not the colour key. No bounds are checked, so the caller must keep
// x and y inside the buffer, as CalcShapeClip does by testing its rectangle first.
u32 FastPoint8(s32 x, s32 y, const u8* pixels, s32 width) {
    return pixels[(size_t)y * width + x] != ChunkyObject::ColourKey.Index() ? 1 : 0;
}

u32 FastPoint16(s32 x, s32 y, const u16* pixels, s32 width) {
    return pixels[(size_t)y * width + x] != ChunkyObject::ColourKey.Pixel() ? 1 : 0;
}

// Shrinks rect to the visible pixels inside it. 0 means the rectangle reaches outside the buffer;
// an invalid id or an unsupported depth returns 1 with rect unchanged, so 1 does not prove that it
// was trimmed.
s32 ZephraGFX::CalcShapeClip(u32 id, ZepRect& rect) {
    if (!ValidChunky(id)) return 1;
    // The pixels are read from the buffer itself, whatever the target is.
    const ChunkyObject& b = Chunky[id];
    if (rect.left < 0 || rect.top < 0 || rect.right > b.Width() || rect.bottom > b.Height()) return 0;
    if ((RenderBitDepth != 8 && RenderBitDepth != 16) || (b.ByteDepth() != 1 && b.ByteDepth() != 2)) return 1;
    auto visible = [&](s32 x, s32 y) {
        return b.ByteDepth() == 1 ? FastPoint8(x, y, b.PixelData(), b.Width()) != 0
                                  : FastPoint16(x, y, (const u16*)b.PixelData(), b.Width()) != 0;
    };
    auto rowEmpty = [&](s32 y, s32 l, s32 r) {
        for (s32 x = l; x < r; ++x)
            if (visible(x, y)) return false;
        return true;
    };
    auto columnEmpty = [&](s32 x, s32 t, s32 bt) {
        for (s32 y = t; y < bt; ++y)
            if (visible(x, y)) return false;
        return true;
    };
    // Every side stops at one pixel, so rect never becomes empty: an 8 by 8 area of key pixels
    // ends as its bottom right pixel. Each pass searches only what the earlier ones left.
    s32 l = rect.left, t = rect.top, r = rect.right, bt = rect.bottom;
    while (bt - t > 1 && rowEmpty(t, l, r)) ++t;
    while (r - l > 1 && columnEmpty(l, t, bt)) ++l;
    while (bt - t > 1 && rowEmpty(bt - 1, l, r)) --bt;
    while (r - l > 1 && columnEmpty(r - 1, t, bt)) --r;
    rect.Set(l, t, r, bt);
    return 1;
}

// Works on bytes with the buffer's own depth, so it serves 16-bit pixels too. Flag 2 swaps rows
// top to bottom and flag 1 pixels left to right; both together turn the picture by 180 degrees.
void ZephraGFX::ChunkyFlip8(ChunkyObject& buffer, u8 flags) {
    const u32 w = buffer.Width(), h = buffer.Height(), d = buffer.ByteDepth();
    u8* p = buffer.PixelData();
    if (!p) return;
    if (flags & 2) {
        for (u32 y = 0; y < h / 2; ++y) std::swap_ranges(p + y * w * d, p + (y + 1) * w * d, p + (h - 1 - y) * w * d);
    }
    if (flags & 1) {
        for (u32 y = 0; y < h; ++y) {
            u8* row = p + y * w * d;
            // Stops at half the width, or every pair would be swapped back. With 5 pixels, 0 and 4
            // change places, then 1 and 3, and the middle one stays.
            for (u32 x = 0; x < w / 2; ++x) std::swap_ranges(row + x * d, row + (x + 1) * d, row + (w - 1 - x) * d);
        }
    }
}

// With useDirty, DirtyList holds the indexes last sent, one byte per pixel, and only pixels that
// differ are written to the display. It stores indexes, not colours, so a palette change alone
// marks nothing as different.
void ZephraGFX::DumpChunkyBuffer8(const ChunkyObject& source, u8* destination, s32 bytesPerRow, bool useDirty) {
    const u32 w = source.Width(), h = source.Height();
    const u8* src = source.PixelData();
    u8* dirty = DirtyList;
    // The lookups need their table; one rebuild is tried when it is not there.
    if (SystemBitDepth == 16 || SystemBitDepth == 32) {
        // 256 entries of 2 or 4 bytes. The size also tells which format the table was built for,
        // so a table left from the other depth is rebuilt before it is read.
        const u32 need = SystemBitDepth == 16 ? 512 : 1024;
        if (PalLookupSize != need) UpdatePaletteTables(nullptr);
        if (PalLookupSize != need) return;
    }
    for (u32 y = 0; y < h; ++y) {
        const u8* s = src + (size_t)y * w;
        u8* o = destination + (size_t)y * bytesPerRow;
        u8* d = useDirty ? dirty + (size_t)y * w : nullptr;
        switch (SystemBitDepth) {
            case 8: {
                u32 x = 0;
                if (d) {
                    // Groups of 8: the second word is written alone when only it changed.
                    for (; x + 8 <= w; x += 8) {
                        if (Load32(s + x) != Load32(d + x)) {
                            std::memcpy(o + x, s + x, 8);
                            std::memcpy(d + x, s + x, 8);
                        } else if (Load32(s + x + 4) != Load32(d + x + 4)) {
                            std::memcpy(o + x + 4, s + x + 4, 4);
                            std::memcpy(d + x + 4, s + x + 4, 4);
                        }
                    }
                    for (; x < w; ++x)
                        if (s[x] != d[x]) o[x] = d[x] = s[x];
                } else if ((u32)bytesPerRow == w) {
                    std::memcpy(destination, src, (size_t)w * h);
                    return;
                } else {
                    std::memcpy(o, s, w);
                }
                break;
            }
            case 16: {
                const u16* lut = (const u16*)PalLookup;
                u32 x = 0;
                if (d) {
                    for (; x + 4 <= w; x += 4) {
                        if (Load32(s + x) == Load32(d + x)) continue;
                        std::memcpy(d + x, s + x, 4);
                        for (u32 k = x; k < x + 4; ++k) std::memcpy(o + 2 * k, &lut[s[k]], 2);
                    }
                }
                // Takes the pixels left over from the groups of four, or the entire row when there
                // is no dirty list and x is still 0.
                for (; x < w; ++x) {
                    if (d) {
                        if (s[x] == d[x]) continue;
                        d[x] = s[x];
                    }
                    std::memcpy(o + 2 * x, &lut[s[x]], 2);
                }
                break;
            }
            case 24:
                for (u32 x = 0; x < w; ++x) {
                    if (d) {
                        if (s[x] == d[x]) continue;
                        d[x] = s[x];
                    }
                    const PalEntry& p = PalTable[s[x]];
                    StoreRGB(o + 3 * x, p.red, p.green, p.blue);
                }
                break;
            case 32: {
                const u32* lut = (const u32*)PalLookup;
                if (!d) {
                    Lookup32(o, s, w, lut);
                    break;
                }
                u32 x = 0;
                for (; x + 8 <= w; x += 8) {
                    // Unchanged groups of eight cost one comparison. In a changed group each half
                    // is tested again, so a single new pixel rewrites four at most.
                    if (Load64(s + x) == Load64(d + x)) continue;
                    for (u32 k = x; k < x + 8; k += 4) {
                        if (Load32(s + k) == Load32(d + k)) continue;
                        std::memcpy(d + k, s + k, 4);
                        Lookup32(o + 4 * k, s + k, 4, lut);
                    }
                }
                for (; x < w; ++x) {
                    if (s[x] == d[x]) continue;
                    d[x] = s[x];
                    Lookup32(o + 4 * x, s + x, 1, lut);
                }
                break;
            }
            default:
                return;
        }
    }
}

// The 16-bit counterpart, with two bytes per pixel in the dirty list. Pixels are compared in
// pairs, so one changed pixel also rewrites its neighbour with the same value.
void ZephraGFX::DumpChunkyBuffer16(const ChunkyObject& source, u8* destination, s32 bytesPerRow, bool useDirty) {
    const u32 w = source.Width(), h = source.Height();
    const u8* src = source.PixelData();
    for (u32 y = 0; y < h; ++y) {
        const u8* s = src + (size_t)y * w * 2;
        u8* d = useDirty ? DirtyList + (size_t)y * w * 2 : nullptr;
        switch (SystemBitDepth) {
            case 16: {
                u8* o = destination + (size_t)y * bytesPerRow;
                if (!d) {
                    std::memcpy(o, s, (size_t)w * 2);
                    break;
                }
                u32 x = 0;
                for (; x + 2 <= w; x += 2) {
                    if (Load32(s + 2 * x) == Load32(d + 2 * x)) continue;
                    std::memcpy(d + 2 * x, s + 2 * x, 4);
                    std::memcpy(o + 2 * x, s + 2 * x, 4);
                }
                // With an odd width the last pixel has no partner, and a four-byte read here would
                // run past the row.
                if (x < w && std::memcmp(s + 2 * x, d + 2 * x, 2) != 0) {
                    std::memcpy(d + 2 * x, s + 2 * x, 2);
                    std::memcpy(o + 2 * x, s + 2 * x, 2);
                }
                break;
            }
            case 24: {
                // The OpenGL variant packs the rows with no gap between them.
                u8* o = destination + (size_t)y * (OpenGL ? (s32)w * 3 : bytesPerRow);
                // This depth converts the full row on every call and neither reads nor updates the
                // dirty list.
                for (u32 x = 0; x < w; ++x) {
                    u16 p;
                    std::memcpy(&p, s + 2 * x, 2);
                    u8 r, g, b;
                    Get16BitRGB(p, r, g, b);
                    StoreRGB(o + 3 * x, r, g, b);
                }
                break;
            }
            case 32: {
                u8* o = destination + (size_t)y * bytesPerRow;
                u32 x = 0;
                // Converts pixel k of the row from two bytes to four. The dirty list must be
                // updated by the caller, since this writes only to the display.
                auto put = [&](u32 k) {
                    u16 p;
                    std::memcpy(&p, s + 2 * k, 2);
                    Store32(o + 4 * k, Make32BitFrom16(p));
                };
                if (d) {
                    for (; x + 2 <= w; x += 2) {
                        if (Load32(s + 2 * x) == Load32(d + 2 * x)) continue;
                        std::memcpy(d + 2 * x, s + 2 * x, 4);
                        put(x);
                        put(x + 1);
                    }
                    if (x < w && std::memcmp(s + 2 * x, d + 2 * x, 2) != 0) {
                        std::memcpy(d + 2 * x, s + 2 * x, 2);
                        put(x);
                    }
                } else {
                    for (; x < w; ++x) put(x);
                }
                break;
            }
            default:
                return;
        }
    }
}

// xStep and yStep are distances in bytes between neighbouring pixels and rows, so negative or
// exchanged steps mirror or turn the picture. The destination then has to point at the place of
// the first pixel, not at the lowest address.
void ZephraGFX::DumpChunkyBufferPDA(const ChunkyObject& source, u16* destination, s32 xStep, s32 yStep) {
    if (source.ByteDepth() != 2) return;
    const u32 w = std::min<u32>(RenderWidth, source.Width()), h = std::min<u32>(RenderHeight, source.Height());
    const u16* src = (const u16*)source.PixelData();
    u8* row = (u8*)destination;
    for (u32 y = 0; y < h; ++y) {
        u8* o = row;
        for (u32 x = 0; x < w; ++x) {
            std::memcpy(o, &src[(size_t)y * source.Width() + x], 2);
            // Rounds the step to whole pixels of two bytes, so 5 moves on by 4.
            o += (xStep / 2) * 2;
        }
        row += (yStep / 2) * 2;
    }
}
