/*
 * Draws the landscape with a software triangle rasteriser and scrolls it inside a picture kept
 * between calls. Display compares the wanted position with LastView, then either redraws
 * everything or shifts the old picture with CopyBlock, swaps the buffers and draws the exposed
 * strips; changed fields follow, and the result is copied to the screen. DrawField turns a map
 * field into two triangles for TEXPOLY_DRAW, which writes their edges into TEXTPIX and then fills
 * the rows between them. TEXTPIX, Target and the road work tile are shared scratch state, so
 * triangles must be drawn one after another, and only after Construct.
 */
#include "display/x_mapdisplay.h"

#include <algorithm>
#include <cstring>

#include <emmintrin.h>

#include "core/global_game_data.h"
#include "core/l_map.h"
#include "core/x_pattern.h"
#include "display/gfx_view.h"

X_MAPDISPLAY* lpMAPDISPLAY = nullptr;

namespace {

// One edge's values at a row, each with 16 fractional bits.
struct alignas(16) SPAN_EDGE {
    // The order X, U, V, Shade is that of the register lanes in FillEdge, which stores all four at
    // once; the 16-byte alignment is what the aligned store demands.
    s32 X;
    s32 U;
    s32 V;
    s32 Shade;
};
// Per buffer row: 0 the right edge (edges going down), 1 the left edge (edges going up).
SPAN_EDGE TEXTPIX[X_MAPDISPLAY_SPAN_ROWS][2];

constexpr s32 SUB = 16;  // vertex units per pixel
constexpr u32 FIELD_UNITS = X_MAPDISPLAY_FIELD * SUB;
constexpr u8 ROAD_PAGE = 3;
// Tile 54 is column 6 and row 6 of a page with 8 tiles a row, and 6 * 32 = 192, so this number and
// ROAD_WORK_TEXEL name the same place and must change together.
constexpr u32 ROAD_WORK_TILE = 54;
constexpr u32 ROAD_WORK_TEXEL = 192;
// The road textures stand side by side in the page's last 32 rows; eight of them, 32 texels wide,
// fill the 256 columns.
constexpr u32 ROAD_TEXTURE_ROW = 224;
constexpr u8 LAST_ROAD = 8;
constexpr u8 BRIGHTEST = 32;

// Plain division would round -1 up to row 0. This rounds down on both sides of zero: -1 and -16
// give row -1, -17 gives row -2.
s32 FloorRow(s32 y) { return y >= 0 ? y / SUB : -((-y + SUB - 1) / SUB); }

// a / d rounded towards zero for d up to 1024 (a span's pixels, an edge's rows), by a
// reciprocal of 40 bits: exact while |a| stays below 2^24, as every interpolant's
// difference does (division is the rasteriser's dearest step).
constexpr u32 RECIPROCALS = 1024;
struct RECIPROCAL_TABLE {
    u64 Of[RECIPROCALS + 1];
    constexpr RECIPROCAL_TABLE() : Of() {
        // Rounded up, because a reciprocal rounded down would lose exact quotients: for 9 / 3 the
        // product would fall just short of 3 * 2^40 and the shift would give 2.
        for (u32 d = 1; d <= RECIPROCALS; d++) Of[d] = ((1ull << 40) + d - 1) / d;
    }
};
constexpr RECIPROCAL_TABLE RECIPROCAL;

// Needs d above 0, since a negative d would pass the range test and index before the table.
// FillEdge and TEXPOLY_DRAW both return or skip the row before calling it with less than 1.
s32 Divide(s32 a, s32 d) {
    const u32 m = a < 0 ? (u32)-(s64)a : (u32)a;
    if (d > (s32)RECIPROCALS || m >= (1u << 24)) return a / d;
    const s32 q = (s32)((m * RECIPROCAL.Of[d]) >> 40);
    return a < 0 ? -q : q;
}

// Walks the edge downwards from vertex a to vertex b, so a must be the upper one, and writes its
// values into column record of TEXTPIX for each buffer row it crosses.
void FillEdge(const X_DISPLAY_TVEK& t, u32 a, u32 b, u32 record) {
    const X_DISPLAY_VERTEX &from = t.Vertex[a], &to = t.Vertex[b];
    const s32 dy = to.Y - from.Y;
    const s32 n = dy / SUB;
    if (n <= 0) return;
    // Upright edges, the most common kind, need no division.
    const s32 stepX = to.X == from.X ? 0 : (s32)(((s64)(to.X - from.X) << 16) / dy);
    // Texture points and shades come with 8 fractional bits; the shift by 8 brings them to the 16
    // that SPAN_EDGE holds. A difference of 255 texels becomes 255 * 65536, still below the 2^24
    // that Divide handles by reciprocal.
    const s32 stepU = Divide(((s32)t.U[b] - (s32)t.U[a]) << 8, n);
    const s32 stepV = Divide(((s32)t.V[b] - (s32)t.V[a]) << 8, n);
    const s32 stepShade = Divide(((s32)to.Shade - (s32)from.Shade) << 8, n);
    const s32 row0 = FloorRow(from.Y);
    // Rows above the buffer are skipped by starting later, not by moving the vertex: with row0 =
    // -3 the loop begins at i = 3 and the start values below are advanced by three steps. The
    // upper bound keeps the store inside TEXTPIX, as Construct limits BufferHeight to its rows.
    const s32 first = std::max<s32>(0, -row0), last = std::min<s32>(n, (s32)t.BufferHeight - row0);
    const s32 x = ((from.X / SUB) << 16) + first * stepX;
    const s32 u = ((s32)t.U[a] << 8) + first * stepU, v = ((s32)t.V[a] << 8) + first * stepV;
    const s32 shade = ((s32)from.Shade << 8) + first * stepShade;
    // The four values step together in one register: a row costs a store and an add.
    __m128i at = _mm_setr_epi32(x, u, v, shade);
    const __m128i step = _mm_setr_epi32(stepX, stepU, stepV, stepShade);
    for (s32 i = first; i < last; i++) {
        _mm_store_si128(reinterpret_cast<__m128i*>(&TEXTPIX[row0 + i][record]), at);
        at = _mm_add_epi32(at, step);
    }
}

// The texel at (u, v), each with 16 fractional bits: the row from v's integer part and the
// column from u's. u is held 8 bits higher, with its column in the top byte; the sums
// wrap in those bits exactly as in the original ones.
inline u8 Texel(const u8* page, u32 uHigh, u32 v) { return page[(v >> 8 & 0xFF00) | uHigh >> 24]; }

// The row of the shading table for shade s (16 fractional bits).
inline const u8* ShadeRow(const u8* shading, u32 s) { return shading + (s >> 8 & 0xFF00); }

// n pixels of a span from p leftwards, the first at texture point (u, v) and shade s, each
// next one a step further. A span whose shade keeps its integer part takes its shading row
// once.
template <bool SHADED>
void DrawSpan(u8* p, s32 n, const u8* page, const u8* shading, u32 u, u32 v, u32 s, u32 du, u32 dv, u32 ds) {
    u32 u0 = u << 8, v0 = v, s0 = s;
    const u32 du1 = du << 8;
    const u8* row = ShadeRow(shading, s);
    // Four pixels a step, each from the step's first point: their lookups are independent,
    // which the processor overlaps, and the loop's own work is shared by four.
    for (; n >= 4; n -= 4, p -= 4) {
        p[0] = (SHADED ? ShadeRow(shading, s0) : row)[Texel(page, u0, v0)];
        p[-1] = (SHADED ? ShadeRow(shading, s0 + ds) : row)[Texel(page, u0 + du1, v0 + dv)];
        p[-2] = (SHADED ? ShadeRow(shading, s0 + 2 * ds) : row)[Texel(page, u0 + 2 * du1, v0 + 2 * dv)];
        p[-3] = (SHADED ? ShadeRow(shading, s0 + 3 * ds) : row)[Texel(page, u0 + 3 * du1, v0 + 3 * dv)];
        // Advanced once per four pixels from the step's first point, so the offsets above must
        // stay 0 to 3 steps.
        u0 += 4 * du1;
        v0 += 4 * dv;
        if (SHADED) s0 += 4 * ds;
    }
    for (; n > 0; n--, p--) {
        *p = (SHADED ? ShadeRow(shading, s0) : row)[Texel(page, u0, v0)];
        u0 += du1;
        v0 += dv;
        if (SHADED) s0 += ds;
    }
}

// Gives the shade with 8 fractional bits, so light 20 becomes 5120 and selects shading row 20. An
// unexplored tile takes row 0 whatever its light, and light above 32 counts as 32.
u32 Shade(const L_MAPPOS& tile, u8 player) {
    if (!(tile.Explored & (1u << player))) return 0;
    return 256u * std::min(tile.Light, BRIGHTEST);
}

}  // namespace

// The corners must run clockwise on the screen: edges going down then bound the right side and
// edges going up the left. In the opposite order left would not be less than right in any row, and
// nothing would be drawn.
void TEXPOLY_DRAW(const X_DISPLAY_TVEK& t) {
    s32 top = 0x7FFFFFFF, bottom = -0x7FFFFFFF;
    for (u32 e = 0; e < 3; e++) {
        const u32 a = e, b = (e + 1) % 3;
        const s32 ya = t.Vertex[a].Y, yb = t.Vertex[b].Y;
        if (ya == yb) continue;
        if (ya < yb) {
            FillEdge(t, a, b, 0);
            top = std::min(top, ya);
            bottom = std::max(bottom, yb);
        } else {
            FillEdge(t, b, a, 1);
            top = std::min(top, yb);
            bottom = std::max(bottom, ya);
        }
    }
    if (top >= bottom) return;
    // TEXTPIX is not cleared between triangles, so the rows read here must be those this
    // triangle's edges have just written on both sides.
    const s32 firstRow = std::max<s32>(0, FloorRow(top)), endRow = std::min<s32>((s32)t.BufferHeight, FloorRow(bottom));
    const u8* page = t.Texture;
    const u8* shading = t.Shading;
    for (s32 row = firstRow; row < endRow; row++) {
        const SPAN_EDGE &r = TEXTPIX[row][0], &l = TEXTPIX[row][1];
        // The right column is excluded and the left one included, so two triangles that share an
        // edge neither overlap nor leave a gap along it.
        s32 left = l.X >> 16, right = r.X >> 16;
        if (left >= right) continue;
        const s32 count = right - left;
        // The span is filled from right to left, hence the differences left minus right.
        const s32 du = Divide(l.U - r.U, count), dv = Divide(l.V - r.V, count);
        // Every shade of the span lies between its ends': equal integer parts there keep
        // one shading row over the whole span.
        const bool flat = l.Shade >> 16 == r.Shade >> 16;
        const s32 ds = flat ? 0 : Divide(l.Shade - r.Shade, count);
        u32 u = (u32)r.U, v = (u32)r.V, s = (u32)r.Shade;
        // The part past the buffer is skipped by advancing the texture point: with a width of 800
        // and right = 810 it moves 10 steps. The left end needs no such correction, since the span
        // starts at the right.
        if (right > (s32)t.BufferWidth) {
            const u32 skip = (u32)(right - (s32)t.BufferWidth);
            u += skip * (u32)du;
            v += skip * (u32)dv;
            s += skip * (u32)ds;
            right = (s32)t.BufferWidth;
        }
        left = std::max(left, 0);
        if (left >= right) continue;
        u8* p = t.Buffer + (size_t)row * t.BufferWidth + right - 1;
        if (flat)
            DrawSpan<false>(p, right - left, page, shading, u, v, s, (u32)du, (u32)dv, 0);
        else
            DrawSpan<true>(p, right - left, page, shading, u, v, s, (u32)du, (u32)dv, (u32)ds);
    }
}

// Calling it again first frees the old buffers. The texture pages and the shading table are kept
// as pointers and not freed here; page 3 must be writable, because roads are composed in it.
void X_MAPDISPLAY::Construct(const SYS_RECT* view, u8* const* texturePages, u8* shadingTable) {
    Destruct();
    ShadingTable = shadingTable;
    for (u32 i = 0; i < 4; i++) TexturePage[i] = texturePages[i];
    View = *view;
    Width = (u16)View.Width();
    Height = (u16)View.Height();
    LastView.Assign(0, 0, Width, Height);
    PixelView = {View.left, View.top, View.left + Width * (s32)X_MAPDISPLAY_FIELD - 1,
                 View.top + Height * (s32)X_MAPDISPLAY_FIELD - 1};
    BufferWidth = Width * X_MAPDISPLAY_FIELD;
    BufferHeight = std::min<u32>((Height + 10u) * X_MAPDISPLAY_FIELD, X_MAPDISPLAY_SPAN_ROWS);
    FullVisibleHeight = VisibleHeight = Height * X_MAPDISPLAY_FIELD;
    BufferSize = BufferWidth * BufferHeight;
    // Both buffers lie in one zeroed allocation that is freed through Block alone, so Display may
    // swap BufferA and BufferB freely.
    Block = new u8[2 * (size_t)BufferSize + 2000]();
    BufferA = Block;
    BufferB = Block + BufferSize;
    RedrawAll = 1;
    CutOff = 0;
}

void X_MAPDISPLAY::Destruct() {
    delete[] Block;
    Block = BufferA = BufferB = Target = nullptr;
    BufferSize = BufferWidth = BufferHeight = 0;
    Width = Height = 0;
}

// Limits only the rows copied to the screen. The buffer is still drawn in full, so ending the
// cut-off needs a copy but no new drawing.
void X_MAPDISPLAY::SetCutOff(u32 on, u32 height) {
    CutOff = on;
    VisibleHeight = on ? std::min(height, FullVisibleHeight) : FullVisibleHeight;
}

// A field reads the tile row below it, so the last row that can be drawn is mapHeight - 2. With 64
// map rows, y = 60 and 15 rows asked for, 3 remain: 60, 61 and 62. The columns stay as they are;
// DrawField refuses those past the map.
void X_MAPDISPLAY::ClipMapArea(u8, u8 y, u16&, u16& rows) const {
    const u32 mapHeight = lpMAP->Height;
    if (y >= mapHeight - 1)
        rows = 0;
    else if ((u32)y + rows > mapHeight - 2)
        rows = (u16)(mapHeight - (y + 1u));
}

void X_MAPDISPLAY::DrawStrip(u8 x, u8 y, u16 column, u16 row, u16 columns, u16 rows) {
    ClipMapArea(x, y, columns, rows);
    DrawLandscape(x, y, column, row, columns, rows);
}

void X_MAPDISPLAY::DrawAll(u8 x, u8 y) { DrawStrip(x, y, 0, 0, Width, (u16)(Height + 5)); }

void X_MAPDISPLAY::DrawLandscape(u8 x, u8 y, u16 column, u16 row, u16 columns, u16 rows) {
    Target = BufferA;
    for (u32 r = 0; r < rows; r++)
        for (u32 c = 0; c < columns; c++)
            DrawField((u8)(x + c), (u8)(y + r), (column + c) * FIELD_UNITS, (row + r + 5) * FIELD_UNITS);
}

// Looks at the viewing player's bit of Changed and redraws just the fields that carry it.
// DrawStrip's fields have had theirs cleared by DrawField, so they are not drawn twice after a
// scroll.
u32 X_MAPDISPLAY::DrawChangedLandscape(u8 x, u8 y, u16 column, u16 row, u16 columns, u16 rows) {
    Target = BufferA;
    const u8 bit = (u8)(1u << (GLOBAL_GAME_DATA.ThisPlayer & 7));
    u32 drew = 0;
    for (u32 r = 0; r < rows; r++) {
        const u32 my = (u8)(y + r);
        if (my >= lpMAP->Height) continue;
        for (u32 c = 0; c < columns; c++) {
            const u32 mx = (u8)(x + c);
            if (mx >= lpMAP->Width || !(lpMAP->Tiles[my * lpMAP->Width + mx].Changed & bit)) continue;
            DrawField((u8)mx, (u8)my, (column + c) * FIELD_UNITS, (row + r + 5) * FIELD_UNITS);
            drew = 1;
        }
    }
    return drew;
}

// The tile supplies the field's top-left corner, and its right, lower and diagonal neighbours the
// others. A change of a tile's height or light therefore shows in up to four fields, and each of
// them must be marked to be redrawn.
void X_MAPDISPLAY::DrawField(u8 x, u8 y, u32 px, u32 py) {
    const u32 w = lpMAP->Width;
    if ((u32)x + 1 >= w || (u32)y + 1 >= lpMAP->Height) return;
    L_MAPPOS* tl = lpMAP->Tiles + y * w + x;
    const L_MAPPOS *tr = tl + 1, *bl = tl + w, *br = bl + 1;
    tl->Changed = 0;
    u32 page, tile;
    const u8 road = tl->Street & 0x0F;
    // The low four bits of Street are the road's kind. Kinds 1 to 8 have a texture; 0 and anything
    // above 8 draw the bare terrain.
    if (road && road <= LAST_ROAD) {
        InitStreetPattern(*tl);
        page = ROAD_PAGE;
        tile = ROAD_WORK_TILE;
    } else {
        page = tl->Pattern / X_PATTERN_TILES_PER_PAGE;
        tile = tl->Pattern % X_PATTERN_TILES_PER_PAGE;
    }
    const X_PATTERN_POINT* p = X_PATTERN_STATIC_LIST[tile][tl->GetTextureDirection()];
    const u8 player = GLOBAL_GAME_DATA.ThisPlayer & 7;
    auto corner = [&](const L_MAPPOS& t, u32 cx, u32 cy) {
        // One unit of height lifts the corner by one pixel, which is 16 vertex units.
        return X_DISPLAY_VERTEX{(s32)cx, (s32)cy - SUB * t.Height, Shade(t, player)};
    };
    const X_DISPLAY_VERTEX TL = corner(*tl, px, py), TR = corner(*tr, px + FIELD_UNITS, py),
                           BL = corner(*bl, px, py + FIELD_UNITS), BR = corner(*br, px + FIELD_UNITS, py + FIELD_UNITS);
    X_DISPLAY_TVEK t = {Target, BufferWidth, BufferHeight, {TL, BR, BL}, {p[0].U, p[1].U, p[2].U},
                        {p[0].V, p[1].V, p[2].V}, 3, TexturePage[page], ShadingTable};
    TEXPOLY_DRAW(t);
    // The second triangle is TL, TR, BR, again clockwise. Both share the diagonal from TL to BR,
    // and the pattern's points belong to TL, BR, BL and TR in that order.
    t.Vertex[1] = TR;
    t.Vertex[2] = BR;
    t.U[1] = p[3].U;
    t.V[1] = p[3].V;
    t.U[2] = p[1].U;
    t.V[2] = p[1].V;
    TEXPOLY_DRAW(t);
}

// Overwrites the single work tile, so the field must be drawn before the next road is prepared.
// The road kind must be 1 to 8, or the texture address leaves the road row.
void X_MAPDISPLAY::InitStreetPattern(const L_MAPPOS& tile) {
    u8* work = TexturePage[ROAD_PAGE];
    const u8* terrain = TexturePage[tile.Pattern / X_PATTERN_TILES_PER_PAGE];
    const u32 t = tile.Pattern % X_PATTERN_TILES_PER_PAGE;
    const u32 tx = t % 8 * 32, ty = t / 8 * 32;
    for (u32 r = 0; r < 32; r++)
        std::memcpy(work + (ROAD_WORK_TEXEL + r) * 256 + ROAD_WORK_TEXEL, terrain + (ty + r) * 256 + tx, 32);
    const u32 kind = tile.Street & 0x0F;
    const u8* road = work + ROAD_TEXTURE_ROW * 256 + (kind - 1) * 32;
    // Turned against the terrain's own rotation, so that the road keeps its direction: work
    // texel (dx, dy) takes road texel Origin + dx * Across + dy * Down.
    static constexpr struct {
        s32 Origin, Across, Down;
    } TURN[4] = {{0, 1, 256}, {31 * 256, -256, 1}, {31 * 256 + 31, -1, -256}, {31, 256, -1}};
    // The added 4 keeps the index from going negative: terrain direction 3 and road direction 1
    // give 4 - 3 + 1 = 2, half a turn.
    const auto& turn = TURN[(4 - tile.GetTextureDirection() + (tile.Street >> 4 & 3)) % 4];
    for (s32 dy = 0; dy < 32; dy++) {
        u8* d = work + (ROAD_WORK_TEXEL + dy) * 256 + ROAD_WORK_TEXEL;
        const u8* from = road + turn.Origin + dy * turn.Down;
        // Road texel 0 is transparent and leaves the terrain copied above.
        for (s32 dx = 0; dx < 32; dx++, from += turn.Across)
            if (*from) d[dx] = *from;
    }
}

// The source is in buffer pixels while the target is in fields. Nothing is clipped, so both
// rectangles must lie inside the buffers.
void X_MAPDISPLAY::CopyBlock(const SYS_RECT& source, u16 column, u16 row) {
    const u32 w = (u32)source.Width(), h = (u32)source.Height();
    for (u32 r = 0; r < h; r++)
        std::memcpy(BufferB + (row * X_MAPDISPLAY_FIELD + r) * BufferWidth + column * X_MAPDISPLAY_FIELD,
                    BufferA + (source.top + r) * BufferWidth + source.left, w);
}

void X_MAPDISPLAY::CopyBufferToView(GFX_VIEW* screen) const {
    s32 left = View.left, top = View.top, right = left + (s32)BufferWidth, bottom = top + (s32)VisibleHeight;
    if (!screen->ClipArea(left, top, right, bottom, "X_MAPDISPLAY::CopyBufferToView")) return;
    // Whatever the clipping took from the left or top is skipped in the source too: a view cut by
    // 10 rows at the top starts at buffer row 210.
    const u8* from = BufferA + (X_MAPDISPLAY_TOP_MARGIN + (top - View.top)) * BufferWidth + (left - View.left);
    for (s32 y = top; y < bottom; y++, from += BufferWidth) std::memcpy(screen->At(left, y), from, (size_t)(right - left));
}

void X_MAPDISPLAY::DisplayMapCursor(GFX_VIEW*, GFX_COLOR) const {}

u32 X_MAPDISPLAY::Display(GFX_VIEW* screen, u8 x, u8 y, u8& redraw) {
    const s32 dx = x - LastView.left, dy = y - LastView.top;
    const bool moved = dx != 0 || dy != 0;
    if (RedrawAll) {
        RedrawAll = 0;
        DrawAll(x, y);
        redraw = 1;
    } else {
        if (moved) {
            const u32 adx = (u32)std::abs(dx), ady = (u32)std::abs(dy);
            // Shifting pays only while some of the drawn area stays; otherwise everything is drawn
            // anew.
            if (adx < Width && ady < Height + 5u) {
                SYS_RECT source;
                // With Width = 20 and dx = 3, buffer columns 120 to 799 move to the left edge, and
                // the strip for fields 17 to 19 is drawn afterwards.
                source.left = dx > 0 ? dx * (s32)X_MAPDISPLAY_FIELD : 0;
                source.right = source.left + (s32)((Width - adx) * X_MAPDISPLAY_FIELD);
                u16 row = 0;
                if (dy >= 0) {
                    source.top = dy * (s32)X_MAPDISPLAY_FIELD;
                    source.bottom = source.top + (s32)((Height + 10u - ady) * X_MAPDISPLAY_FIELD);
                } else {
                    // Moving up, the old picture slides down: for dy = -2, buffer field row 1
                    // lands in row 3, and the height is shortened so that the copy ends at the
                    // buffer's last row.
                    source.top = X_MAPDISPLAY_FIELD;
                    source.bottom = source.top + (s32)((Height + 9u - ady) * X_MAPDISPLAY_FIELD);
                    row = (u16)(ady + 1);
                }
                CopyBlock(source, dx < 0 ? (u16)adx : 0, row);
                // Must precede the strips, which draw into BufferA.
                std::swap(BufferA, BufferB);
                if (dx > 0) DrawStrip((u8)(x + Width - dx), y, (u16)(Width - dx), 0, (u16)dx, (u16)(Height + 5));
                if (dx < 0) DrawStrip(x, y, 0, 0, (u16)adx, (u16)(Height + 5));
                if (dy > 0) DrawStrip(x, (u8)(y + Height + 5 - dy), 0, (u16)(Height + 5 - dy), Width, (u16)dy);
                if (dy < 0) DrawStrip(x, y, 0, 0, Width, (u16)ady);
            } else {
                DrawAll(x, y);
            }
            redraw = 1;
        }
        u16 columns = Width, rows = (u16)(Height + 5);
        ClipMapArea(x, y, columns, rows);
        const u32 changed = DrawChangedLandscape(x, y, 0, 0, columns, rows);
        // The buffer already holds the right picture here, so it is copied only while the caller's
        // counter asks for it.
        if (!changed && !moved) {
            if (redraw == 0) return 0;
            CopyBufferToView(screen);
            redraw--;
            return 1;
        }
    }
    // Must match what the buffer now shows, as the next call takes its scroll distance from it.
    LastView.Assign(x, y, Width, Height);
    CopyBufferToView(screen);
    if (redraw > 0) redraw--;
    return 1;
}
