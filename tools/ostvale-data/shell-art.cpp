/*
 * Draws the shell's small pictures pixel by pixel, mostly from formulas, with a glyph table for
 * the font. Each public function fills its own Painter, working out a base texture first, then
 * light and shade, then outlines, so later steps override earlier ones. The result passes through
 * Set, and pixels that are never set keep the colour key. Scatter depends only on coordinates and
 * a salt, so the functions share no changing state and can run in any order with the same result.
 * Pieces meant to repeat use textures whose period fits the piece.
 */
#include "tools/ostvale-data/shell-art.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Channels run on a 0 to 255 scale but may leave it while shades are multiplied together; rounding
// and clamping happen once, in Painter::Set.
struct Rgb {
    double r, g, b;
    Rgb operator*(double k) const { return {r * k, g * k, b * k}; }
};

// t = 0 gives a and t = 1 gives b. t is not clamped, so callers keep it within 0 to 1.
Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// A fixed scatter in [0, 1): the same pictures on every run.
double Noise(s32 x, s32 y, u32 salt) {
    // The casts make negative coordinates wrap in unsigned arithmetic instead of overflowing. A
    // different salt gives an unrelated pattern at the same spot.
    u32 h = (u32)x * 73856093u ^ (u32)y * 19349663u ^ salt * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Only the low 16 bits count, so the largest result is 65535/65536, just under 1.
    return (double)(h & 0xFFFF) / 65536.0;
}

// Owns one picture with three bytes a pixel in the order r, g, b, row by row from the top.
class Painter {
public:
    TrueColourPicture Picture;

    Painter(u16 width, u16 height) {
        Picture.Width = width;
        Picture.Height = height;
        Picture.Bytes = 3;
        // Zero is the colour key, so the picture starts fully transparent and only pixels passed
        // to Set become visible.
        Picture.Pixels.assign((size_t)width * height * 3, 0);
    }
    // Drawn pixels stay clear of the colour key.
    void Set(s32 x, s32 y, const Rgb& c) {
        // Points outside the picture are dropped, so callers need not check their bounds.
        if (x < 0 || y < 0 || x >= Picture.Width || y >= Picture.Height) return;
        u8* p = &Picture.Pixels[((size_t)y * Picture.Width + x) * 3];
        // The floor of 10 keeps even the darkest shade apart from the key, and the ceiling catches
        // highlights: 246 * 1.08 is about 266 and is stored as 255.
        p[0] = (u8)std::clamp(std::lround(c.r), 10L, 255L);
        p[1] = (u8)std::clamp(std::lround(c.g), 10L, 255L);
        p[2] = (u8)std::clamp(std::lround(c.b), 10L, 255L);
    }
};

// Inside a rectangle of w x h whose corners are rounded by radius r (pixel centres).
bool InRounded(s32 x, s32 y, s32 w, s32 h, double r) {
    // The nearest point of the inner rectangle, inset by r, serves as the circle's centre; along
    // straight sides this leaves only the distance to that side. r must not exceed half of w or h,
    // or clamp's bounds cross. For 48 x 22 with r = 4, pixel (0, 0) gives 3.5² + 3.5² = 24.5 > 16
    // and is out, while (1, 1) gives 12.5 and is in.
    const double cx = std::clamp(x + 0.5, r, w - r), cy = std::clamp(y + 0.5, r, h - r);
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    return dx * dx + dy * dy <= r * r;
}

// An edge pixel is inside with at least one of its four direct neighbours outside. Neighbours
// beyond the rectangle count as outside, so the straight sides are found as well as the corners.
bool OnRoundedEdge(s32 x, s32 y, s32 w, s32 h, double r) {
    return InRounded(x, y, w, h, r) && (!InRounded(x - 1, y, w, h, r) || !InRounded(x + 1, y, w, h, r) ||
                                        !InRounded(x, y - 1, w, h, r) || !InRounded(x, y + 1, w, h, r));
}

// Oak grain running along the length; x repeats every 16 pixels so the middle piece tiles.
Rgb Oak(s32 x, s32 y) {
    // Both terms use x % 16, and the sine completes one turn in 16 pixels, so column 16 matches
    // column 0 without a seam.
    const double wobble = 1.6 * std::sin(2.0 * Pi * (x % 16) / 16.0) + 2.2 * Noise(x % 16, y, 3);
    const double grain = 0.5 + 0.5 * std::sin(y * 1.3 + wobble);
    return Mix({128, 84, 42}, {176, 124, 68}, grain) * (0.94 + 0.1 * Noise(x % 16, y, 4));
}

}  // namespace

// The middle piece, columns 16 to 31, must stay free of caps and rivets so that it can repeat
// between the ends.
TrueColourPicture ShellButtonStrip() {
    constexpr s32 W = 48, H = 22;
    Painter p(W, H);
    const Rgb iron{98, 104, 114}, rivet{214, 218, 226}, outline{54, 32, 16};
    for (s32 y = 0; y < H; ++y)
        for (s32 x = 0; x < W; ++x) {
            if (!InRounded(x, y, W, H, 4.0)) continue;
            Rgb c = Oak(x, y);
            // The caps: an iron band at each end, rounded by the light from above.
            const s32 end = std::min(x, W - 1 - x);
            // end is the distance to the nearer side, which mirrors the caps. Column 2 gets an
            // extra 0.25 as a highlight, and column 6 below is the shadow the band throws on the
            // oak.
            if (end >= 1 && end <= 5) c = iron * (1.25 - 0.02 * y + (end == 2 ? 0.25 : 0.0));
            if (end == 6) c = c * 0.6;
            if (y <= 2) c = c * (1.3 - 0.08 * y);
            if (y >= H - 3) c = c * (0.85 - 0.1 * (y - (H - 3)));
            // The outline comes after all shading, so it keeps one even colour around the button.
            if (OnRoundedEdge(x, y, W, H, 4.0)) c = outline;
            p.Set(x, y, c);
        }
    // Rivets go on after the main loop, or the iron would paint over them. They sit at x = 3 and
    // 44, y = 6 and 15, each with two darker pixels below as a shadow.
    for (s32 rx : {3, W - 4})
        for (s32 ry : {6, H - 7}) {
            p.Set(rx, ry, rivet);
            p.Set(rx + 1, ry + 1, iron * 0.55);
            p.Set(rx, ry + 1, iron * 0.7);
        }
    return p.Picture;
}

TrueColourPicture ShellTextStrip() {
    constexpr s32 W = 48, H = 22;
    Painter p(W, H);
    const Rgb sheet{188, 152, 98}, ink{96, 64, 34};
    for (s32 y = 0; y < H; ++y)
        for (s32 x = 0; x < W; ++x) {
            // The top and bottom rows carry ink only from x = 5 to 42. The rest of these rows
            // stays transparent, so the rolls end one pixel short of the sheet at top and bottom.
            if (y == 0 || y == H - 1) {
                if (x >= 5 && x < W - 5) p.Set(x, y, ink);
                continue;
            }
            // Aged parchment: blotches that repeat every 16 pixels, darker towards the edges.
            const double blotch = 0.5 * Noise((x % 16) / 3, y / 3, 7) + 0.5 * Noise(x % 16, y, 8);
            Rgb c = sheet * (0.9 + 0.16 * blotch);
            if (y <= 2 || y >= H - 3) c = c * 0.86;
            // The rolled ends: a cylinder lit from the left, with its shadow on the sheet.
            const s32 end = std::min(x, W - 1 - x);
            // This replaces the parchment colour, including the darkening of the outer rows. The
            // sine is about 0.31, 0.81, 1, 0.81, 0.31 for end 0 to 4, so the roll is brightest in
            // its middle; end 0 is then inked over.
            if (end <= 4) c = Mix(sheet * 0.55, sheet * 1.2, std::sin(Pi * (end + 0.5) / 5.0));
            if (end == 5) c = c * 0.62;
            if (end == 0) c = ink;
            p.Set(x, y, c);
        }
    return p.Picture;
}

// The end pieces are treated as halves of one key 26 pixels wide, so no outline appears where they
// join another piece. The middle piece has an outline only on its top and bottom rows.
TrueColourPicture ShellKeyStrip() {
    constexpr s32 P = 13, H = 18;
    Painter p(3 * P, H);
    const Rgb walnut{118, 78, 42}, outline{40, 24, 12};
    for (s32 piece = 0; piece < 3; ++piece)
        for (s32 y = 0; y < H; ++y)
            for (s32 lx = 0; lx < P; ++lx) {
                // The left piece rounds the left corners, the right piece the right ones.
                const s32 sx = piece == 0 ? lx : piece == 2 ? lx + P : P / 2;
                // sx is the column within that 26-pixel key: the left piece covers 0 to 12, the
                // right one 13 to 25. The middle piece has no corners to cut, so it skips the
                // test.
                if (piece != 1 && !InRounded(sx, y, 2 * P, H, 3.0)) continue;
                const bool edge = piece != 1 ? OnRoundedEdge(sx, y, 2 * P, H, 3.0) : (y == 0 || y == H - 1);
                Rgb c = walnut * (0.92 + 0.14 * Noise(lx, y / 2 + piece, 11));
                if (y <= 2 || (piece == 0 && lx <= 2)) c = Mix(c, {176, 128, 78}, 0.7);
                // Shade follows light, so where both apply, as at the bottom left, the lightened
                // wood is darkened too.
                if (y >= H - 3 || (piece == 2 && lx >= P - 3)) c = c * 0.58;
                if (edge) c = outline;
                p.Set(piece * P + lx, y, c);
            }
    return p.Picture;
}

namespace {

constexpr s32 Tile = 32;
constexpr s32 Band = 11;  // depth of the stone frame

// Dark planks running down the screen, two to a tile, each with a joint and its nails.
Rgb Wood(s32 x, s32 y) {
    // x and y are positions within one tile, 0 to 31. The staggered joints, at rows 10 and 26,
    // keep the planks from ending side by side.
    const s32 plank = x / 16, px = x % 16;
    const s32 joint = plank == 0 ? 10 : 26;
    // The inner sine completes one turn over Tile rows, so the grain meets itself when tiles are
    // stacked.
    const double grain = 0.5 + 0.5 * std::sin(px * 1.1 + 2.0 * std::sin(2.0 * Pi * y / Tile) + plank * 2.0);
    Rgb c = Mix({52, 34, 22}, {78, 52, 32}, grain) * (0.92 + 0.12 * Noise(px, y, 20 + plank));
    // The returns set the priority: the gap between planks runs unbroken, the joint comes next,
    // then the nails, and none of these takes the grain.
    if (px == 0) return {28, 18, 12};
    if (px == 1) c = c * 1.15;
    if (y == joint) return {30, 20, 13};
    // Nails lie two rows either side of the joint, wrapped to the tile: rows 8 and 12 on the first
    // plank, 24 and 28 on the second.
    if ((px == 4 || px == 12) && (y == (joint + 2) % Tile || y == (joint + Tile - 2) % Tile)) return {150, 150, 158};
    return c;
}

// A stone of the frame: u runs along the frame, v inwards from the screen's edge.
Rgb Stone(s32 u, s32 v, u32 side) {
    // Stones are 16 pixels long, so a tile holds two and their mortar lines continue into the next
    // tile. v must lie in 0 to Band - 1, the last value being the dark inner rim.
    const s32 pu = u % 16;
    if (pu == 0 || v == Band - 1) return {46, 43, 40};
    // One tone for the whole stone, since u / 16 is constant along it; the next line adds a finer
    // scatter per pixel.
    const double tone = 0.88 + 0.22 * Noise(u / 16, 0, 30 + side);
    Rgb c = Rgb{122, 118, 110} * (tone * (0.93 + 0.1 * Noise(u, v, 31 + side)));
    if (pu == 1 || v == 0) c = c * 1.22;
    if (pu == 15 || v == Band - 2) c = c * 0.72;
    return c;
}

}  // namespace

TrueColourPicture ShellFrameTiles() {
    Painter p(3 * Tile, 3 * Tile);
    for (s32 ty = 0; ty < 3; ++ty)
        for (s32 tx = 0; tx < 3; ++tx)
            for (s32 y = 0; y < Tile; ++y)
                for (s32 x = 0; x < Tile; ++x) {
                    // Depth into the frame from each screen edge this tile lies on; far away when none.
                    const s32 top = ty == 0 ? y : 99, bottom = ty == 2 ? Tile - 1 - y : 99;
                    const s32 left = tx == 0 ? x : 99, right = tx == 2 ? Tile - 1 - x : 99;
                    const s32 across = std::min(top, bottom), down = std::min(left, right);
                    Rgb c;
                    // Corners must be tested before the bands, which would otherwise claim these
                    // pixels. Both depths are small only in the four corner tiles, giving a block
                    // of 13 x 13.
                    if (across < Band + 2 && down < Band + 2) {
                        // The corner block with an iron boss.
                        const double dx = down - 5.5, dy = across - 5.5, d = std::sqrt(dx * dx + dy * dy);
                        // u = 6 avoids the mortar and bevel columns, and the remainder keeps v
                        // below Band - 1, so the rim colour never appears inside the block.
                        c = Stone(6, std::min(across, down) % (Band - 1), 40) * 1.05;
                        if (across >= Band + 1 || down >= Band + 1) c = {40, 37, 34};
                        // Brightness falls with distance from the boss's centre and rises towards
                        // the screen's corner, where dx + dy is negative.
                        if (d < 3.2) c = Rgb{120, 124, 134} * (1.3 - 0.12 * d - 0.04 * (dx + dy));
                    } else if (across < Band) {
                        c = Stone(x, across, (u32)ty);
                    } else if (down < Band) {
                        // Adding 3 gives the sides salts 3 and 5, apart from the 0 and 2 of the
                        // top and bottom, so their stones differ.
                        c = Stone(y, down, (u32)tx + 3);
                    } else {
                        c = Wood(x, y);
                        // The frame's shadow falls on the planks.
                        const s32 near = std::min(across, down) - Band;
                        // The three planks' pixels next to the frame are scaled by 0.5, 0.65 and
                        // 0.8, fading the shadow out.
                        if (near < 3) c = c * (0.5 + 0.15 * near);
                    }
                    p.Set(tx * Tile + x, ty * Tile + y, c);
                }
    return p.Picture;
}

TrueColourPicture ShellPointer() {
    constexpr s32 W = 12, H = 19;
    Painter p(W, H);
    const double poly[][2] = {{0, 0}, {0, 15.5}, {3.6, 12.3}, {6.3, 18.8}, {10, 17.3}, {7.4, 11.2}, {11.8, 11}};
    auto inside = [&](double px, double py) {
        bool in = false;
        // Even-odd test: each outline edge crossed to the right of the point flips the answer. j
        // trails i and starts at the last corner, which closes the shape.
        for (size_t i = 0, j = std::size(poly) - 1; i < std::size(poly); j = i++) {
            const double xi = poly[i][0], yi = poly[i][1], xj = poly[j][0], yj = poly[j][1];
            // The first condition also excludes level edges, so yj - yi is never zero in the
            // division.
            if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
    auto in = [&](s32 x, s32 y) { return inside(x + 0.5, y + 0.5); };
    for (s32 y = 0; y < H; ++y)
        for (s32 x = 0; x < W; ++x) {
            // The tip is drawn whatever the polygon test says, so reshaping the arrow cannot lose
            // its pointing pixel.
            if (!in(x, y) && !(x == 0 && y == 0)) continue;
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            // Burnished gold, brighter along the left edge.
            const Rgb gold = Mix({246, 216, 130}, {172, 122, 44}, (double)y / H) * (x <= 2 ? 1.08 : 1.0);
            p.Set(x, y, edge ? Rgb{40, 26, 12} : gold);
        }
    return p.Picture;
}

namespace {

// 5 x 7 glyphs of '!' to '~', one row a byte, the leftmost pixel the highest bit.
const u8 Glyphs[94][7] = {
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}, {0x0A, 0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00},
    {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A}, {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04},
    {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03}, {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D},
    {0x0C, 0x04, 0x08, 0x00, 0x00, 0x00, 0x00}, {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02},
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}, {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00},
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08},
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},
    {0x00, 0x01, 0x02, 0x04, 0x08, 0x10, 0x00}, {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}, {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}, {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}, {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}, {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00},
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08}, {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02},
    {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}, {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}, {0x0E, 0x11, 0x01, 0x0D, 0x15, 0x15, 0x0E},
    {0x0E, 0x11, 0x11, 0x11, 0x1F, 0x11, 0x11}, {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}, {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}, {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}, {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}, {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}, {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}, {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}, {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},
    {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}, {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},
    {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E}, {0x00, 0x10, 0x08, 0x04, 0x02, 0x01, 0x00},
    {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E}, {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F}, {0x08, 0x04, 0x02, 0x00, 0x00, 0x00, 0x00},
    {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}, {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x1E},
    {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}, {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F},
    {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}, {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08},
    {0x00, 0x0F, 0x11, 0x11, 0x0F, 0x01, 0x0E}, {0x10, 0x10, 0x16, 0x19, 0x11, 0x11, 0x11},
    {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}, {0x02, 0x00, 0x06, 0x02, 0x02, 0x12, 0x0C},
    {0x10, 0x10, 0x12, 0x14, 0x18, 0x14, 0x12}, {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}, {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11},
    {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}, {0x00, 0x00, 0x1E, 0x11, 0x1E, 0x10, 0x10},
    {0x00, 0x00, 0x0D, 0x13, 0x0F, 0x01, 0x01}, {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10},
    {0x00, 0x00, 0x0E, 0x10, 0x0E, 0x01, 0x1E}, {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06},
    {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}, {0x00, 0x00, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x00, 0x00, 0x11, 0x11, 0x15, 0x15, 0x0A}, {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11},
    {0x00, 0x00, 0x11, 0x11, 0x0F, 0x01, 0x0E}, {0x00, 0x00, 0x1F, 0x02, 0x04, 0x08, 0x1F},
    {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02}, {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},
    {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08}, {0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00},
};

}  // namespace

TrueColourPicture ShellFontSheet() {
    // Rounds up to whole rows: (94 + 15) / 16 = 6, a sheet of 128 x 66 pixels.
    constexpr s32 rows = (94 + ShellFontCellsPerRow - 1) / ShellFontCellsPerRow;
    Painter p(ShellFontCellWidth * ShellFontCellsPerRow, (u16)(ShellFontCellHeight * rows));
    for (s32 g = 0; g < 94; ++g) {
        // The offsets leave one empty column before the glyph and two after, with two empty rows
        // above and below. 'A' is glyph 32, so it goes to column 0 of row 2 and starts at (1, 24).
        const s32 cx = g % ShellFontCellsPerRow * ShellFontCellWidth + 1;
        const s32 cy = g / ShellFontCellsPerRow * ShellFontCellHeight + 2;
        // The mask 0x10 >> x walks the five columns from the left: 0x0E, the top row of 'A',
        // lights columns 1 to 3. Unlit pixels are left as the key.
        for (s32 y = 0; y < 7; ++y)
            for (s32 x = 0; x < 5; ++x)
                // Ivory ink, a touch warmer towards the foot of each letter.
                if (Glyphs[g][y] & (0x10 >> x)) p.Set(cx + x, cy + y, Rgb{255, 250, 232} * (1.0 - 0.025 * y));
    }
    return p.Picture;
}
