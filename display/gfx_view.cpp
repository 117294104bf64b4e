/*
 * Draws into a surface of one byte per pixel whose memory belongs to someone else. Rectangle,
 * frame and straight-line operations pass their area to ClipArea, which reports and cuts an area
 * reaching outside the view, before the pixels are written. Line and Ellipse compute single points
 * and put each through PutClippedPixel, which silently drops those outside. LineWithClip shortens
 * a line and hands it to Line, and Fill narrows its clip rectangle to the view before it reads a
 * pixel.
 */
#include "display/gfx_view.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "framework/zephra-app.h"

namespace {

// Fills or remaps the pixels x1 <= x < x2 of row y, clipped to the view without a report (the public
// operations have reported already).
void Span(GFX_VIEW& v, s32 x1, s32 x2, s32 y, u8 index) {
    x1 = std::max(x1, 0);
    x2 = std::min(x2, (s32)v.Width);
    // The empty test also protects the memset, whose length would turn huge if x2 - x1 were
    // negative.
    if (y < 0 || y >= v.Height || x1 >= x2) return;
    memset(v.At(x1, y), index, (size_t)(x2 - x1));
}

void Column(GFX_VIEW& v, s32 y1, s32 y2, s32 x, u8 index) {
    y1 = std::max(y1, 0);
    y2 = std::min(y2, (s32)v.Height);
    if (x < 0 || x >= v.Width) return;
    for (s32 y = y1; y < y2; y++) *v.At(x, y) = index;
}

// Does no clipping of its own, so the area must have come through ClipArea. The table is indexed
// by a pixel byte and needs 256 entries.
void RemapArea(GFX_VIEW& v, s32 left, s32 top, s32 right, s32 bottom, const u8* table) {
    for (s32 y = top; y < bottom; y++) {
        u8* p = v.At(left, y);
        for (s32 x = left; x < right; x++, p++) *p = table[*p];
    }
}

}  // namespace

bool GFX_VIEW::ClipArea(s32& left, s32& top, s32& right, s32& bottom, const char* op) const {
    // Empty or inverted areas are turned away first, so they are never reported, wherever they
    // lie.
    if (right <= left || bottom <= top) return false;
    if (left >= 0 && top >= 0 && right <= Width && bottom <= Height) return true;
    ZephraApp::Abort("GFX_VIEW::%s: area (%d, %d)-(%d, %d) outside the %u x %u view", op, left, top, right, bottom,
                     Width, Height);
    // Cutting the area down after the report keeps the drawing inside the view when Abort returns.
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, (s32)Width);
    bottom = std::min(bottom, (s32)Height);
    return right > left && bottom > top;
}

GFX_COLOR GFX_VIEW::GetPixel(u32 x, u32 y) const {
    // The coordinates are unsigned, so a negative value passed in arrives as a huge one and fails
    // this same test.
    if (x >= Width || y >= Height) {
        ZephraApp::Abort("GFX_VIEW::GetPixel: (%u, %u) outside the %u x %u view", x, y, Width, Height);
        return {};
    }
    return {*At((s32)x, (s32)y), 0};
}

void GFX_VIEW::PutPixel(u32 x, u32 y, GFX_COLOR colour) {
    if (x >= Width || y >= Height) {
        ZephraApp::Abort("GFX_VIEW::PutPixel: (%u, %u) outside the %u x %u view", x, y, Width, Height);
        return;
    }
    *At((s32)x, (s32)y) = colour.Index;
}

void GFX_VIEW::PutClippedPixel(s32 x, s32 y, GFX_COLOR colour) {
    if (x >= 0 && y >= 0 && x < Width && y < Height) *At(x, y) = colour.Index;
}

void GFX_VIEW::Bar(SYS_RECT& rect, GFX_COLOR colour) {
    // After these clamps only a negative left or top can still make ClipArea report. A rectangle
    // wholly to the right of the view or below it becomes empty and is skipped quietly.
    rect.right = std::min(rect.right, (s32)Width);
    rect.bottom = std::min(rect.bottom, (s32)Height);
    s32 left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    if (!ClipArea(left, top, right, bottom, "Bar")) return;
    for (s32 y = top; y < bottom; y++) memset(At(left, y), colour.Index, (size_t)(right - left));
}

void GFX_VIEW::BarRemap(const SYS_RECT& rect, const u8* table) {
    s32 left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    if (table && ClipArea(left, top, right, bottom, "BarRemap")) RemapArea(*this, left, top, right, bottom, table);
}

void GFX_VIEW::HorLine(u16 x1, u16 x2, u16 y, GFX_COLOR colour) {
    // Held in s32, so that y + 1 cannot wrap at 65535.
    s32 left = x1, top = y, right = x2, bottom = y + 1;
    if (ClipArea(left, top, right, bottom, "HorLine")) Span(*this, left, right, top, colour.Index);
}

void GFX_VIEW::VerLine(u16 y1, u16 y2, u16 x, GFX_COLOR colour) {
    s32 left = x, top = y1, right = x + 1, bottom = y2;
    if (ClipArea(left, top, right, bottom, "VerLine")) Column(*this, top, bottom, left, colour.Index);
}

void GFX_VIEW::HorRemapLine(u16 x1, u16 x2, u16 y, const u8* table) {
    s32 left = x1, top = y, right = x2, bottom = y + 1;
    if (table && ClipArea(left, top, right, bottom, "HorRemapLine")) RemapArea(*this, left, top, right, bottom, table);
}

void GFX_VIEW::VerRemapLine(u16 y1, u16 y2, u16 x, const u8* table) {
    s32 left = x, top = y1, right = x + 1, bottom = y2;
    if (table && ClipArea(left, top, right, bottom, "VerRemapLine")) RemapArea(*this, left, top, right, bottom, table);
}

void GFX_VIEW::DrawFrame(const SYS_RECT& rect, GFX_COLOR colour) {
    s32 l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    // The clipped copies only serve the report and the test for an empty area. The edges are drawn
    // from the original rectangle, because clipped coordinates would move an outside edge onto the
    // border of the view.
    s32 cl = l, ct = t, cr = r, cb = b;
    if (!ClipArea(cl, ct, cr, cb, "DrawFrame")) return;
    const u8 c = colour.Index;
    Span(*this, l, r, t, c);
    // Stops one pixel short because the right column below covers that corner.
    Span(*this, l, r - 1, b - 1, c);
    Column(*this, t, b, l, c);
    Column(*this, t, b, r - 1, c);
}

void GFX_VIEW::Draw3DFrame(const SYS_RECT& rect, GFX_COLOR light, GFX_COLOR dark) {
    s32 l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    s32 cl = l, ct = t, cr = r, cb = b;
    if (!ClipArea(cl, ct, cr, cb, "Draw3DFrame")) return;
    // Later lines overwrite the corners they share with earlier ones.
    Span(*this, l, r, t, light.Index);
    Span(*this, l, r, t + 1, light.Index);
    Column(*this, t, b, l, light.Index);
    Column(*this, t, b - 1, l + 1, light.Index);
    Span(*this, l, r - 1, b - 1, dark.Index);
    Span(*this, l + 1, r - 1, b - 2, dark.Index);
    Column(*this, t, b, r - 1, dark.Index);
    Column(*this, t + 1, b - 1, r - 2, dark.Index);
}

// Integer line stepping: error tells when the minor axis has to follow the major one. From (0, 0)
// to (4, 2) it starts at 2 * 2 - 4 = 0 and then alternates between 4 and 0, which plots (0, 0),
// (1, 0), (2, 1), (3, 1) and (4, 2). Every point of the line is visited, also those outside the
// view.
void GFX_VIEW::Line(s32 x1, s32 y1, s32 x2, s32 y2, GFX_COLOR colour) {
    if (x1 == x2 && y1 == y2) {
        PutClippedPixel(x1, y1, colour);
        return;
    }
    // Ordering the ends by x makes a line cover the same pixels whichever end is given first.
    if (x1 > x2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Folded onto the first octant: x steps by one, y by at most one.
    s64 dx = (s64)x2 - x1, dy = (s64)y2 - y1;
    const s32 ySign = dy < 0 ? -1 : 1;
    dy = std::llabs(dy);
    const bool steep = dy > dx;
    if (steep) std::swap(dx, dy);
    s64 error = 2 * dy - dx;
    s64 major = 0, minor = 0;
    for (; major <= dx; major++) {
        if (steep)
            PutClippedPixel(x1 + (s32)minor, y1 + ySign * (s32)major, colour);
        else
            PutClippedPixel(x1 + (s32)major, y1 + ySign * (s32)minor, colour);
        if (error > 0) {
            minor++;
            error += 2 * (dy - dx);
        } else {
            error += 2 * dy;
        }
    }
}

// Left and right exclude each other, as do above and below, so a corner region is a sum such as 5
// for left and above. Code 0 means inside, edges included.
u32 GFX_VIEW::GetPointSector(s32 x, s32 y, const SYS_RECT& rect) {
    u32 code = 0;
    if (x < rect.left)
        code = 1;
    else if (x > rect.right)
        code = 2;
    if (y < rect.top)
        code |= 4;
    else if (y > rect.bottom)
        code |= 8;
    return code;
}

// Cuts the end points one edge at a time until both codes are 0. With clip 0..9 both ways, the
// line (-5, 0) to (5, 10) has its first end moved to (0, 5) and its second to (4, 9).
void GFX_VIEW::LineWithClip(s32 x1, s32 y1, s32 x2, s32 y2, GFX_COLOR colour, const SYS_RECT& clip) {
    s64 ax = x1, ay = y1, bx = x2, by = y2;
    u32 a = GetPointSector(x1, y1, clip), b = GetPointSector(x2, y2, clip);
    while (a | b) {
        // A shared bit puts both ends beyond the same edge, so nothing can be visible. Past this
        // test the other end is not beyond the edge in use, which keeps the divisors below from
        // being zero.
        if (a & b) return;
        // Moves the outer end point onto the edge its code names, left or right first.
        const bool first = a != 0;
        const u32 code = first ? a : b;
        s64& px = first ? ax : bx;
        s64& py = first ? ay : by;
        const s64 ox = first ? bx : ax, oy = first ? by : ay;
        if (code & 3) {
            const s64 edge = (code & 1) ? clip.left : clip.right;
            py = py + (oy - py) * (edge - px) / (ox - px);
            px = edge;
        } else {
            const s64 edge = (code & 4) ? clip.top : clip.bottom;
            px = px + (ox - px) * (edge - py) / (oy - py);
            py = edge;
        }
        (first ? a : b) = GetPointSector((s32)px, (s32)py, clip);
    }
    if (ax >= 0 && ay >= 0 && bx >= 0 && by >= 0) Line((s32)ax, (s32)ay, (s32)bx, (s32)by, colour);
}

u32 GFX_VIEW::Fill(s32 x, s32 y, SYS_RECT clip, GFX_COLOR colour) {
    // The fill stays inside the view as well as inside clip.
    clip.left = std::max(clip.left, 0);
    clip.top = std::max(clip.top, 0);
    // Fill's clip edges are inclusive, hence the last column and row rather than the width and
    // height.
    clip.right = std::min(clip.right, (s32)Width - 1);
    clip.bottom = std::min(clip.bottom, (s32)Height - 1);
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return 0;
    const u8 old = *At(x, y), fill = colour.Index;
    // Filled pixels must stop matching the old index, or the scan would find them again and never
    // end.
    if (old == fill) return 0;

    // A filled run x1..x2 on row y whose neighbour row y + dy is still to be scanned.
    struct Segment {
        s32 y, x1, x2, dy;
    };
    constexpr u32 StackSize = 2000;
    Segment stack[StackSize];
    u32 sp = 0;
    auto push = [&](s32 row, s32 a, s32 b, s32 dy) {
        // Rows outside clip are never stored, so the scan needs no row test. A segment that finds
        // the stack full is dropped.
        if (sp < StackSize && row + dy >= clip.top && row + dy <= clip.bottom) stack[sp++] = {row, a, b, dy};
    };
    auto holdsOld = [&](s32 px, s32 py) { return *At(px, py) == old; };
    push(y, x, x, 1);
    // Popped first, this one scans the start row itself; the segment under it then covers the row
    // below the start pixel.
    push(y + 1, x, x, -1);
    while (sp) {
        Segment s = stack[--sp];
        const s32 row = s.y + s.dy, x1 = s.x1, x2 = s.x2, dy = s.dy;
        s32 px = x1;
        // Extends left from the parent's first column. If that column already fails, nothing is
        // filled and skip leads straight to the search for the next open pixel.
        for (; px >= clip.left && holdsOld(px, row); px--) *At(px, row) = fill;
        s32 l = px + 1;
        bool skip = px >= x1;
        if (!skip) {
            // The run reaches left beyond its parent, so the row it came from may be open there
            // and is scanned again in that stretch. For a parent run 5..8 and an open run 2..10,
            // columns 2..4 go back, 2..10 go on, and 9..10 go back as the overhang on the right.
            if (l < x1) push(row, l, x1 - 1, -dy);
            px = x1 + 1;
        }
        do {
            if (!skip) {
                for (; px <= clip.right && holdsOld(px, row); px++) *At(px, row) = fill;
                push(row, l, px - 1, dy);
                if (px > x2 + 1) push(row, x2 + 1, px - 1, -dy);
            }
            skip = false;
            // Passes over blocked pixels under the parent run; another open run starting by x2 is
            // handled by the next turn of the loop.
            for (px++; px <= x2 && !holdsOld(px, row); px++) {
            }
            l = px;
        } while (px <= x2);
    }
    return 1;
}

void GFX_VIEW::Ellipse(s32 cx, s32 cy, u16 radiusX, u16 radiusY, GFX_COLOR colour) {
    // Mirrors one quadrant point into all four. Points on an axis are simply written twice.
    auto plot4 = [&](s64 dx, s64 dy) {
        PutClippedPixel((s32)(cx - dx), (s32)(cy - dy), colour);
        PutClippedPixel((s32)(cx + dx), (s32)(cy - dy), colour);
        PutClippedPixel((s32)(cx - dx), (s32)(cy + dy), colour);
        PutClippedPixel((s32)(cx + dx), (s32)(cy + dy), colour);
    };
    // Traced from the top point down the quadrant: each step takes the neighbour nearest the outline.
    const s64 a2 = (s64)radiusX * radiusX, b2 = (s64)radiusY * radiusY;
    // Distance from the ellipse equation multiplied out by both squared radii, which avoids
    // fractions.
    auto error = [&](s64 dx, s64 dy) { return std::llabs(b2 * dx * dx + a2 * dy * dy - a2 * b2); };
    s64 dx = 0, dy = radiusY;
    plot4(dx, dy);
    while (dy > 0 || dx < radiusX) {
        // The clamps turn the diagonal into a plain step once one axis is finished, so each turn
        // makes progress and the loop ends at (radiusX, 0). For radii of 2 the points are (0, 2),
        // (1, 2), (2, 1) and (2, 0).
        const s64 diagonalX = std::min(dx + 1, (s64)radiusX), diagonalY = std::max(dy - 1, (s64)0);
        s64 nx = diagonalX, ny = diagonalY, best = error(nx, ny);
        if (dx < radiusX && error(dx + 1, dy) < best) {
            nx = dx + 1;
            ny = dy;
            best = error(nx, ny);
        }
        if (dy > 0 && error(dx, dy - 1) < best) {
            nx = dx;
            ny = dy - 1;
        }
        dx = nx;
        dy = ny;
        plot4(dx, dy);
    }
}

void GFX_VIEW::DrawCircle(s32 cx, s32 cy, u16 radius, GFX_COLOR colour) { Ellipse(cx, cy, radius, radius, colour); }
