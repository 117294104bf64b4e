/*
 * Does rectangle arithmetic on four stored edges; sizes are worked out from the edges when asked
 * for. Edge changes go through the wrapping helpers, so extreme coordinates stay defined, and a
 * negative size is stored as it comes, with right below left. Width and Height return magnitudes,
 * which Intersect uses for its starting copy.
 */
#include "core/sys_rect.h"

namespace {

// Edges may come from anywhere on the map or screen; sums wrap rather than overflow.
s32 Add(s32 a, s32 b) { return (s32)((u32)a + (u32)b); }
s32 Sub(s32 a, s32 b) { return (s32)((u32)a - (u32)b); }
// Negating in unsigned form keeps the lowest s32 defined; it has no positive counterpart and comes
// back negative.
s32 Magnitude(s32 v) { return v < 0 ? (s32)(0u - (u32)v) : v; }

}  // namespace

SYS_RECT SYS_RECT::Of(s32 x, s32 y, s32 w, s32 h) {
    SYS_RECT r;
    r.Assign(x, y, w, h);
    return r;
}

void SYS_RECT::Assign(s32 x, s32 y, s32 w, s32 h) {
    left = x;
    top = y;
    right = Add(x, w);
    bottom = Add(y, h);
}

void SYS_RECT::Size(s32 w, s32 h) {
    right = Add(left, w);
    bottom = Add(top, h);
}

void SYS_RECT::Move(s32 dx, s32 dy) {
    left = Add(left, dx);
    right = Add(right, dx);
    top = Add(top, dy);
    bottom = Add(bottom, dy);
}

void SYS_RECT::MoveTo(s32 x, s32 y) {
    // The far edges go first because they need the old left and top to recover the size.
    right = Add(x, Sub(right, left));
    bottom = Add(y, Sub(bottom, top));
    left = x;
    top = y;
}

void SYS_RECT::Grow(s32 dx, s32 dy) {
    left = Sub(left, dx);
    right = Add(right, dx);
    top = Sub(top, dy);
    bottom = Add(bottom, dy);
}

u32 SYS_RECT::CheckPosition(s32 x, s32 y) const {
    return left <= x && x <= right && top <= y && y <= bottom;
}

u32 SYS_RECT::IsOverlapping(const SYS_RECT& other) const {
    // Touching edges do not overlap: 0..10 and 10..20 give 0.
    return !(right <= other.left || other.right <= left || bottom <= other.top || other.bottom <= top);
}

u32 SYS_RECT::Intersect(const SYS_RECT& other, SYS_RECT& out) const {
    // Built aside, so that out may be either rectangle.
    SYS_RECT result;
    result.Assign(other.left, other.top, other.Width(), other.Height());
    u32 overlapping = IsOverlapping(other);
    if (overlapping) {
        // Only edges outside this rectangle are pulled in: 0..10 against other 5..20 gives 5..10.
        if (top > other.top) result.top = top;
        if (bottom < other.bottom) result.bottom = bottom;
        if (left > other.left) result.left = left;
        if (right < other.right) result.right = right;
    }
    out = result;
    return overlapping;
}

s32 SYS_RECT::Width() const { return Magnitude(Sub(right, left)); }

s32 SYS_RECT::Height() const { return Magnitude(Sub(bottom, top)); }
