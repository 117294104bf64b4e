// Drawing of the sprite record into a view. Clipping is done once per put, on the
// rectangle; the pixel loops do no tests of their own.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/gfx_bob.h"
#include "display/gfx_view.h"
#include "framework/zephra-app.h"

namespace {

// Clips the rectangle of size w x h placed at (x, y) to the view; false when nothing is left.
bool Clip(const GFX_VIEW& v, s64& x, s64& y, s64& w, s64& h) {
    if (x >= v.Width || y >= v.Height || x + w <= 0 || y + h <= 0 || w <= 0 || h <= 0) return false;
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (x + w > v.Width) w = v.Width - x;
    if (y < 0) {
        h += y;
        y = 0;
    }
    if (y + h > v.Height) h = v.Height - y;
    return true;
}

// Runs row(destination, source, width) over the top rows of the bob placed at (x, y) plus its hot spot.
template <class Row>
void Draw(const GFX_BOB& b, GFX_VIEW* view, s32 x, s32 y, s64 rows, Row row) {
    if (!view || !b.Pixels) return;
    const s64 placedX = (s64)x + b.HotX, placedY = (s64)y + b.HotY;
    s64 cx = placedX, cy = placedY, w = b.Width, h = std::min<s64>(rows, b.Height);
    if (!Clip(*view, cx, cy, w, h)) return;
    const u8* src = b.Pixels + (cy - placedY) * b.Width + (cx - placedX);
    u8* dst = view->At((s32)cx, (s32)cy);
    for (s64 r = 0; r < h; r++, src += b.Width, dst += view->BytesPerRow) row(dst, src, w);
}

// A row operation that runs op(destination pixel, source pixel) on each pixel.
template <class Op>
auto EachPixel(Op op) {
    return [op](u8* dst, const u8* src, s64 w) {
        for (s64 c = 0; c < w; c++) op(dst[c], src[c]);
    };
}

u64 Load64(const u8* p) {
    u64 v;
    std::memcpy(&v, p, 8);
    return v;
}

// The row's pixels that are not 0 over the destination: sixteen at a time as one vector
// blend, then eight by bit arithmetic, then one by one. A group all 0 costs one test.
void PutOpaque(u8* dst, const u8* src, s64 w) {
    using V16 [[gnu::vector_size(16)]] = u8;
    s64 c = 0;
    for (; c + 16 <= w; c += 16) {
        if (!(Load64(src + c) | Load64(src + c + 8))) continue;
        V16 s, d;
        std::memcpy(&s, src + c, 16);
        std::memcpy(&d, dst + c, 16);
        s |= d & (V16)(s == 0);
        std::memcpy(dst + c, &s, 16);
    }
    constexpr u64 LOW7 = 0x7F7F7F7F7F7F7F7Full, HIGH = 0x8080808080808080ull;
    if (c + 8 <= w) {
        if (u64 s = Load64(src + c)) {
            // The top bit of every byte that is not 0 (no sum carries out of its byte), spread
            // over the byte.
            const u64 keep = (((((s & LOW7) + LOW7) | s) & HIGH) >> 7) * 0xFF;
            s |= Load64(dst + c) & ~keep;
            std::memcpy(dst + c, &s, 8);
        }
        c += 8;
    }
    for (; c < w; c++)
        if (src[c]) dst[c] = src[c];
}

}  // namespace

u32 GFX_BOB::CheckClipping(const GFX_VIEW* view, s32& x, s32& y, u16& width, u16& height) {
    s64 cx = x, cy = y, w = width, h = height;
    if (!view || !Clip(*view, cx, cy, w, h)) return 0;
    x = (s32)cx;
    y = (s32)cy;
    width = (u16)w;
    height = (u16)h;
    return 1;
}

void GFX_BOB::Put(GFX_VIEW* view, s32 x, s32 y, const u8* remap) const {
    PutVerSized(view, x, y, remap, Height);
}

void GFX_BOB::PutVerSized(GFX_VIEW* view, s32 x, s32 y, const u8* remap, s32 rows) const {
    if (rows <= 0) return;
    if (remap)
        Draw(*this, view, x, y, rows, EachPixel([remap](u8& d, u8 s) {
                 if (s) d = remap[s];
             }));
    else
        Draw(*this, view, x, y, rows, PutOpaque);
}

void GFX_BOB::PutColorized(GFX_VIEW* view, s32 x, s32 y, GFX_COLOR colour) const {
    const u8 c = colour.Index;
    Draw(*this, view, x, y, Height, EachPixel([c](u8& d, u8 s) {
             if (s) d = c;
         }));
}

void GFX_BOB::PutAbs(GFX_VIEW* view, s32 x, s32 y) const {
    Draw(*this, view, x, y, Height, [](u8* d, const u8* s, s64 w) { std::memcpy(d, s, (size_t)w); });
}

void GFX_BOB::PutMorphed(GFX_VIEW* view, s32 x, s32 y, u16 width, u16 height) const {
    if (!view || !Pixels || !width || !height) return;
    s32 left = x, top = y;
    s32 right = (s32)std::min<s64>((s64)x + width, INT32_MAX), bottom = (s32)std::min<s64>((s64)y + height, INT32_MAX);
    if (!view->ClipArea(left, top, right, bottom, "PutMorphed")) return;
    // Source column of target column c is c * xs / 1000, with xs the scale in thousandths.
    const s64 xs = (s64)Width * 1000 / width, ys = (s64)Height * 1000 / height;
    for (s32 ty = top; ty < bottom; ty++) {
        const u8* src = Pixels + (s64)(ty - y) * ys / 1000 * Width;
        u8* dst = view->At(left, ty);
        for (s32 tx = left; tx < right; tx++, dst++) {
            const u8 s = src[(s64)(tx - x) * xs / 1000];
            if (s) *dst = s;
        }
    }
}

void GFX_BOB::PutVerAskewed(GFX_VIEW* view, s32 x, s32 y, s32 skew) const {
    if (!view || !Pixels) return;
    // The area: one column per bob row, each bob-width high, sheared over |skew| rows.
    const s64 magnitude = std::llabs((s64)skew);
    const s64 left = (s64)x + HotX, top = (s64)y + HotY - (skew < 0 ? magnitude : 0);
    s64 cx = left, cy = top, w = Height, h = Width + magnitude;
    if (!Clip(*view, cx, cy, w, h)) return;
    const s64 step = magnitude * 256 / Height;
    for (s64 c = cx - left; c < cx - left + w; c++) {
        const s64 shift = skew >= 0 ? c * step / 256 : (magnitude * 256 - c * step) / 256;
        const s64 columnTop = top + shift;
        const s64 first = std::max<s64>(0, cy - columnTop), last = std::min<s64>(Width, cy + h - columnTop);
        const u8* src = Pixels + c * Width;
        for (s64 r = first; r < last; r++)
            if (src[r]) *view->At((s32)(left + c), (s32)(columnTop + r)) = src[r];
    }
}

void GFX_BOB::GrabFromView(const GFX_VIEW* view, s32 x, s32 y) {
    if (!view || !Pixels) return;
    s64 cx = x, cy = y, w = Width, h = Height;
    if (!Clip(*view, cx, cy, w, h)) return;
    u8* dst = Pixels + (cy - y) * Width + (cx - x);
    for (s64 r = 0; r < h; r++) memcpy(dst + r * Width, view->At((s32)cx, (s32)(cy + r)), (size_t)w);
}
