// The framework's rectangle: four signed edges, point tests inclusive on all edges.
#pragma once
#include "zephra-types.h"

// The edges are stored as given and never put in order. If left exceeds right or top exceeds
// bottom, no point is inside and Width or Height is negative.
class ZepRect {
public:
    s32 left = 0;
    s32 top = 0;
    s32 right = 0;
    s32 bottom = 0;

    ZepRect() = default;
    ZepRect(s32 l, s32 t, s32 r, s32 b) : left(l), top(t), right(r), bottom(b) {}
    ZepRect(const lPoint& a, const lPoint& b) : left(a.x), top(a.y), right(b.x), bottom(b.y) {}

    void Set(s32 l, s32 t, s32 r, s32 b) { left = l; top = t; right = r; bottom = b; }
    void Set(const ZepRect& r) { *this = r; }

    s32 Left() const { return left; }
    s32 Top() const { return top; }
    s32 Right() const { return right; }
    s32 Bottom() const { return bottom; }
    // The distance between the edges, one less than the number of columns PointInRect accepts:
    // left 0 and right 9 give a width of 9, while ten values of x are inside.
    s32 Width() const { return right - left; }
    s32 Height() const { return bottom - top; }

    bool PointInRect(s32 x, s32 y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    bool PointInRect(const lPoint& p) const { return PointInRect(p.x, p.y); }
    void OffsetRect(s32 dx, s32 dy) { left += dx; right += dx; top += dy; bottom += dy; }

    bool operator==(const ZepRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const ZepRect& o) const { return !(*this == o); }
};
