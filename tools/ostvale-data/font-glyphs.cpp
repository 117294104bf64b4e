/*
 * Turns a Latin-1 code into a one-bit picture. Table text is parsed into strokes on an integer
 * grid, serifs and accents are added as further strokes, and one of two rasterisers then draws the
 * strokes into a GlyphShape. The metric functions at the end repeat the rasterisers' own
 * arithmetic, so text code can line glyphs up without drawing them; a change to the grid or the
 * rounding has to be made on both sides. Nothing is kept between calls except the constant tables.
 */
#include "tools/ostvale-data/font-glyphs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// A grid position, not a pixel: y grows downwards, and x may be negative once serifs or accents
// are added.
struct Point {
    s32 x, y;
};
using Stroke = std::vector<Point>;
using Strokes = std::vector<Stroke>;

// Both ends count, so the cell is 11 - (-3) + 1 = 15 rows. The rasterisers subtract this value,
// which puts grid row -3 into pixel row 0 and the base line, row 8, into pixel row 11.
constexpr s32 CellTop = -3;
constexpr s32 CellBottom = 11;

// Pen strokes as "x,y x,y ...", '|' lifting the pen; a stroke of one point is a dot.
const std::map<u8, const char*>& Letters() {
    // A code missing both here and in AccentedLetters has no glyph. The base letters of
    // AccentedLetters must stay in this table, because GlyphStrokes fetches them with at(), which
    // throws on a missing key.
    static const std::map<u8, const char*> letters = {
        // Capitals, rounded like a book hand's.
        {'A', "0,8 0,3 2,0 3,0 5,3 5,8|0,5 5,5"},
        {'B', "0,0 0,8|0,0 4,0 5,1 5,3 4,4 0,4|4,4 5,5 5,7 4,8 0,8"},
        {'C', "5,1 4,0 1,0 0,1 0,7 1,8 4,8 5,7"},
        {'D', "0,0 0,8|0,0 3,0 5,2 5,6 3,8 0,8"},
        {'E', "5,0 0,0 0,8 5,8|0,4 4,4"},
        {'F', "5,0 0,0 0,8|0,4 4,4"},
        {'G', "5,1 4,0 1,0 0,1 0,7 1,8 4,8 5,7 5,5 3,5"},
        {'H', "0,0 0,8|5,0 5,8|0,4 5,4"},
        {'I', "2,0 2,8|0,0 4,0|0,8 4,8"},
        {'J', "2,0 6,0|4,0 4,7 3,8 1,8 0,7"},
        {'K', "0,0 0,8|5,0 1,4 0,4|1,4 5,8"},
        {'L', "0,0 0,8 5,8"},
        {'M', "0,8 0,0 3,4 6,0 6,8"},
        {'N', "0,8 0,0 5,8 5,0"},
        {'O', "1,0 4,0 5,1 5,7 4,8 1,8 0,7 0,1 1,0"},
        {'P', "0,8 0,0 4,0 5,1 5,3 4,4 0,4"},
        {'Q', "1,0 4,0 5,1 5,7 4,8 1,8 0,7 0,1 1,0|3,7 5,10"},
        {'R', "0,8 0,0 4,0 5,1 5,3 4,4 0,4|2,4 5,8"},
        {'S', "5,1 4,0 1,0 0,1 0,3 1,4 4,4 5,5 5,7 4,8 1,8 0,7"},
        {'T', "0,0 6,0|3,0 3,8"},
        {'U', "0,0 0,7 1,8 4,8 5,7 5,0"},
        {'V', "0,0 3,8 6,0"},
        {'W', "0,0 2,8 4,2 6,8 8,0"},
        {'X', "0,0 5,8|5,0 0,8"},
        {'Y', "0,0 3,4 6,0|3,4 3,8"},
        {'Z', "0,0 5,0 0,8 5,8"},
        // Small letters.
        {'a', "1,3 4,3 5,4 5,8|5,5 1,5 0,6 0,7 1,8 5,8"},
        {'b', "0,0 0,8|0,4 1,3 4,3 5,4 5,7 4,8 0,8"},
        {'c', "5,4 4,3 1,3 0,4 0,7 1,8 4,8 5,7"},
        {'d', "5,0 5,8|5,4 4,3 1,3 0,4 0,7 1,8 5,8"},
        {'e', "0,5 5,5 5,4 4,3 1,3 0,4 0,7 1,8 5,8"},
        {'f', "5,0 3,0 2,1 2,8|0,3 4,3"},
        {'g', "5,3 5,10 4,11 1,11 0,10|5,4 4,3 1,3 0,4 0,6 1,7 5,7"},
        {'h', "0,0 0,8|0,4 1,3 4,3 5,4 5,8"},
        {'i', "0,3 0,8|0,1"},
        {'j', "2,3 2,10 1,11 0,11|2,1"},
        {'k', "0,0 0,8|5,3 1,6|2,6 5,8"},
        {'l', "0,0 0,7 1,8"},
        {'m', "0,3 0,8|0,4 1,3 3,3 4,4 4,8|4,4 5,3 7,3 8,4 8,8"},
        {'n', "0,3 0,8|0,4 1,3 4,3 5,4 5,8"},
        {'o', "1,3 4,3 5,4 5,7 4,8 1,8 0,7 0,4 1,3"},
        {'p', "0,3 0,11|0,4 1,3 4,3 5,4 5,7 4,8 0,8"},
        {'q', "5,3 5,11|5,4 4,3 1,3 0,4 0,7 1,8 5,8"},
        {'r', "0,3 0,8|0,5 2,3 4,3 5,4"},
        {'s', "5,4 4,3 1,3 0,4 1,5 4,6 5,7 4,8 0,8"},
        {'t', "1,1 1,7 2,8 4,8|0,3 4,3"},
        {'u', "0,3 0,7 1,8 4,8 5,7|5,3 5,8"},
        {'v', "0,3 3,8 6,3"},
        {'w', "0,3 2,8 4,4 6,8 8,3"},
        {'x', "0,3 5,8|5,3 0,8"},
        {'y', "0,3 0,7 1,8 5,8|5,3 5,10 4,11 1,11 0,10"},
        {'z', "0,3 5,3 0,8 5,8"},
        // Figures.
        {'0', "1,0 3,0 4,1 4,7 3,8 1,8 0,7 0,1 1,0"},
        {'1', "0,2 2,0 2,8|0,8 4,8"},
        {'2', "0,1 1,0 4,0 5,1 5,3 0,8 5,8"},
        {'3', "0,1 1,0 4,0 5,1 5,3 4,4 2,4|4,4 5,5 5,7 4,8 1,8 0,7"},
        {'4', "4,8 4,0 0,5 5,5"},
        {'5', "5,0 0,0 0,4 4,4 5,5 5,7 4,8 1,8 0,7"},
        {'6', "4,0 2,0 0,2 0,7 1,8 4,8 5,7 5,5 4,4 0,4"},
        {'7', "0,0 5,0 5,1 2,8"},
        {'8', "1,4 0,3 0,1 1,0 4,0 5,1 5,3 4,4 1,4 0,5 0,7 1,8 4,8 5,7 5,5 4,4"},
        {'9', "5,4 1,4 0,3 0,1 1,0 4,0 5,1 5,6 3,8 1,8"},
        // Signs.
        {'!', "0,0 0,5|0,7 0,8"},
        {'"', "0,0 0,2|3,0 3,2"},
        {'#', "1,1 1,8|4,1 4,8|0,3 6,3|0,6 6,6"},
        {'$', "5,2 4,1 1,1 0,2 0,3 1,4 4,4 5,5 5,6 4,7 0,7|2,0 2,8"},
        {'%', "0,8 5,0|0,1 0,2|5,6 5,7"},
        {'&', "5,8 1,4 1,1 2,0 3,0 4,1 4,2 0,5 0,7 1,8 3,8 5,5"},
        {'\'', "0,0 0,2"},
        {'(', "2,0 1,1 0,3 0,5 1,7 2,8"},
        {')', "0,0 1,1 2,3 2,5 1,7 0,8"},
        {'*', "2,1 2,5|0,2 4,4|4,2 0,4"},
        {'+', "2,2 2,7|0,4 4,4"},
        {',', "1,7 1,8 0,10"},
        {'-', "0,5 3,5"},
        {'.', "0,7 0,8"},
        {'/', "0,8 5,0"},
        {':', "0,3 0,4|0,7 0,8"},
        {';', "1,3 1,4|1,7 1,8 0,10"},
        {'<', "4,2 0,5 4,8"},
        {'=', "0,4 4,4|0,6 4,6"},
        {'>', "0,2 4,5 0,8"},
        {'?', "0,1 1,0 4,0 5,1 5,2 2,5 2,6|2,8"},
        {'@', "6,7 5,8 1,8 0,7 0,1 1,0 5,0 6,1 6,5|6,5 3,5 2,4 3,3 6,3"},
        {'[', "2,0 0,0 0,8 2,8"},
        {'\\', "0,0 5,8"},
        {']', "0,0 2,0 2,8 0,8"},
        {'^', "0,3 2,0 4,3"},
        {'_', "0,10 5,10"},
        {'`', "0,0 1,1"},
        {'{', "3,0 2,0 1,1 1,3 0,4 1,5 1,7 2,8 3,8"},
        {'}', "0,0 1,0 2,1 2,3 3,4 2,5 2,7 1,8 0,8"},
        // Latin-1 signs.
        {161, "0,3 0,4|0,6 0,11"},
        {162, "5,4 4,3 1,3 0,4 0,7 1,8 4,8 5,7|2,2 2,9"},
        {163, "5,1 4,0 2,0 1,1 1,8|0,4 3,4|0,8 5,8"},
        {164, "1,2 4,2 5,3 5,5 4,6 1,6 0,5 0,3 1,2|0,1 1,2|5,1 4,2|0,7 1,6|5,7 4,6"},
        {165, "0,0 3,3 6,0|3,3 3,8|1,4 5,4|1,6 5,6"},
        {166, "0,0 0,3|0,5 0,8"},
        {167, "4,0 1,0 0,1 0,2 4,5 4,6 3,7|1,2 0,3 0,4 4,6|4,8 1,8 0,7"},
        {168, "0,0|3,0"},
        {169, "1,0 6,0 7,1 7,7 6,8 1,8 0,7 0,1 1,0|5,3 4,2 3,2 2,3 2,5 3,6 4,6 5,5"},
        {170, "0,0 2,0 3,1 3,3 1,3 0,2 1,1 3,1|0,5 3,5"},
        {171, "2,3 0,5 2,7|5,3 3,5 5,7"},
        {172, "0,4 5,4 5,6"},
        {173, "0,5 3,5"},
        {174, "1,0 6,0 7,1 7,7 6,8 1,8 0,7 0,1 1,0|2,6 2,2 4,2 5,3 4,4 2,4|3,4 5,6"},
        {175, "0,-1 5,-1"},
        {176, "1,0 3,0 4,1 3,2 1,2 0,1 1,0"},
        {177, "2,1 2,5|0,3 4,3|0,7 4,7"},
        {178, "0,0 2,0 3,1 0,4 3,4"},
        {179, "0,0 3,0 1,2 3,3 2,4 0,4"},
        {180, "0,1 1,0"},
        {181, "0,3 0,11|0,7 1,8 4,8 5,7|5,3 5,8"},
        {182, "5,0 5,8|3,0 3,8|3,0 1,0 0,1 0,3 1,4 3,4"},
        {183, "0,4 0,5"},
        {184, "1,9 1,10 0,11"},
        {185, "0,1 1,0 1,4"},
        {186, "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0|0,5 4,5"},
        {187, "0,3 2,5 0,7|3,3 5,5 3,7"},
        {188, "0,1 1,0 1,3|6,0 0,8|4,5 4,8|4,5 3,7 6,7"},
        {189, "0,1 1,0 1,3|6,0 0,8|4,5 6,5 6,6 4,8 6,8"},
        {190, "0,0 2,0 1,1 2,2 0,3|6,0 0,8|4,5 4,8|4,5 3,7 6,7"},
        {191, "3,0 3,1|3,3 3,4 0,6 0,7 1,8 4,8 5,7"},
        {198, "0,8 0,3 2,0 7,0|0,5 4,5|3,0 3,8 7,8|3,4 6,4"},
        {208, "1,0 1,8|1,0 4,0 6,2 6,6 4,8 1,8|0,4 3,4"},
        {215, "0,2 4,6|4,2 0,6"},
        {216, "1,0 4,0 5,1 5,7 4,8 1,8 0,7 0,1 1,0|0,8 5,0"},
        {222, "0,0 0,8|0,2 4,2 5,3 5,5 4,6 0,6"},
        {223, "0,8 0,1 1,0 4,0 5,1 5,2 3,4 5,5 5,7 4,8 2,8"},
        {230, "0,3 3,3 4,4 4,8|4,5 1,5 0,6 0,7 1,8 4,8|4,5 8,5 8,4 7,3 5,3 4,4|4,7 5,8 8,8"},
        {240, "1,4 4,4 5,5 5,7 4,8 1,8 0,7 0,5 1,4|5,5 4,2 2,0|2,2 5,1"},
        {247, "0,5 4,5|2,2 2,3|2,7 2,8"},
        {248, "1,3 4,3 5,4 5,7 4,8 1,8 0,7 0,4 1,3|0,8 5,3"},
        {254, "0,0 0,11|0,4 1,3 4,3 5,4 5,7 4,8 0,8"},
    };
    return letters;
}

// Accents as strokes around an anchor: x centred on the letter, y the accent's top row.
const char* const Grave = "-1,0 0,1";
const char* const Acute = "1,0 0,1";
const char* const Circumflex = "-1,1 0,0 1,0 2,1";
const char* const Tilde = "-1,1 0,0 1,1 2,0";
// Two strokes of one point each, so two dots three columns apart.
const char* const Diaeresis = "-1,1|2,1";
const char* const Ring = "0,0 1,0 2,1 1,2 0,2 -1,1 0,0";
// GlyphStrokes recognises this accent by its address, not its text, so the table has to name this
// very constant.
const char* const Cedilla = "1,9 1,10 0,11";  // its rows are absolute

// A letter put together from the strokes of Base and those of Accent. Letters() is searched first,
// so a code listed there would hide its row here.
struct Accented {
    u8 Code;
    char Base;
    const char* Accent;
};

const Accented AccentedLetters[] = {
    {192, 'A', Grave}, {193, 'A', Acute}, {194, 'A', Circumflex}, {195, 'A', Tilde}, {196, 'A', Diaeresis},
    {197, 'A', Ring}, {199, 'C', Cedilla}, {200, 'E', Grave}, {201, 'E', Acute}, {202, 'E', Circumflex},
    {203, 'E', Diaeresis}, {204, 'I', Grave}, {205, 'I', Acute}, {206, 'I', Circumflex}, {207, 'I', Diaeresis},
    {209, 'N', Tilde}, {210, 'O', Grave}, {211, 'O', Acute}, {212, 'O', Circumflex}, {213, 'O', Tilde},
    {214, 'O', Diaeresis}, {217, 'U', Grave}, {218, 'U', Acute}, {219, 'U', Circumflex}, {220, 'U', Diaeresis},
    {221, 'Y', Acute}, {224, 'a', Grave}, {225, 'a', Acute}, {226, 'a', Circumflex}, {227, 'a', Tilde},
    {228, 'a', Diaeresis}, {229, 'a', Ring}, {231, 'c', Cedilla}, {232, 'e', Grave}, {233, 'e', Acute},
    {234, 'e', Circumflex}, {235, 'e', Diaeresis}, {236, 'i', Grave}, {237, 'i', Acute}, {238, 'i', Circumflex},
    {239, 'i', Diaeresis}, {241, 'n', Tilde}, {242, 'o', Grave}, {243, 'o', Acute}, {244, 'o', Circumflex},
    {245, 'o', Tilde}, {246, 'o', Diaeresis}, {249, 'u', Grave}, {250, 'u', Acute}, {251, 'u', Circumflex},
    {252, 'u', Diaeresis}, {253, 'y', Acute}, {255, 'y', Diaeresis},
};

// Adds (dx, dy) to each point: "1,0 0,1" with dx 2 and dy -3 gives (3,-3) and (2,-2). The result
// holds at least one stroke, which is empty for an empty text.
Strokes Parse(const char* text, s32 dx = 0, s32 dy = 0) {
    Strokes strokes(1);
    const char* p = text;
    while (*p) {
        if (*p == '|') {
            strokes.emplace_back();
            ++p;
        } else if (*p == ' ') {
            ++p;
        } else {
            char* end = nullptr;
            const s32 x = (s32)std::strtol(p, &end, 10);
            // The + 1 steps over the comma. Afterwards end rests on the blank, bar or NUL behind
            // the pair, where the loop goes on.
            const s32 y = (s32)std::strtol(end + 1, &end, 10);
            strokes.back().push_back({x + dx, y + dy});
            p = end;
        }
    }
    return strokes;
}

// Starts at 0, so strokes lying wholly left of the origin, or none at all, give 0.
s32 MaxX(const Strokes& strokes) {
    s32 m = 0;
    for (const Stroke& s : strokes)
        for (const Point& q : s) m = std::max(m, q.x);
    return m;
}

bool IsLetter(u8 c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The book hand's serifs: stems of letters end on the base line in a foot, capitals' stems at the top in a
// bar, small letters' stems at the top in a flag to the left.
void AddSerifs(Strokes& strokes, bool capital) {
    // Gathered apart, because appending to strokes inside the loop would invalidate its references
    // and let serifs be searched for stems themselves.
    Strokes serifs;
    for (const Stroke& s : strokes) {
        if (s.size() < 2) continue;
        // Each end is paired with its neighbour, which tells in what direction the stroke leaves
        // that end. A dot has no neighbour and was skipped above.
        const std::pair<Point, Point> ends[2] = {{s[0], s[1]}, {s.back(), s[s.size() - 2]}};
        for (const auto& [end, next] : ends) {
            // A stem is an end segment that is exactly vertical. The capital A begins 0,8 0,3 and
            // gets a foot from (-1,8) to (1,8); the slanted ends of V get nothing.
            if (end.x != next.x) continue;
            // Row 8 is the base line and row 11 the foot of descenders such as p. A stem ending on
            // another row stays bare.
            if (end.y > next.y && (end.y == 8 || end.y == 11)) serifs.push_back({{end.x - 1, end.y}, {end.x + 1, end.y}});
            // Rows 0 and 3 are the tops of tall and of short stems. For h the flag runs from
            // (-1,1) to (0,0), so the glyph now starts at x = -1, which the rasterisers allow for
            // by shifting to the smallest x.
            if (end.y < next.y && (end.y == 0 || end.y == 3)) {
                if (capital)
                    serifs.push_back({{end.x - 1, end.y}, {end.x + 1, end.y}});
                else
                    serifs.push_back({{end.x - 1, end.y + 1}, {end.x, end.y}});
            }
        }
    }
    strokes.insert(strokes.end(), serifs.begin(), serifs.end());
}

// The strokes of a code, or none; serifs when asked.
Strokes GlyphStrokes(u8 code, bool serifs) {
    const auto& letters = Letters();
    if (auto it = letters.find(code); it != letters.end()) {
        Strokes strokes = Parse(it->second);
        // Figures, signs and the Latin-1 letters drawn directly in the table, such as 198, take no
        // serifs. IsLetter leaves two ranges, so comparing with 'Z' is enough to tell capitals.
        if (serifs && IsLetter(code)) AddSerifs(strokes, code <= 'Z');
        return strokes;
    }
    for (const Accented& a : AccentedLetters) {
        if (a.Code != code) continue;
        // Accented i and j lose their dot.
        Strokes base = a.Base == 'i' ? Parse("0,3 0,8") : Parse(letters.at((u8)a.Base));
        // Has to come before the accent is appended, or the accent's own strokes would be searched
        // for stems. It also comes before MaxX, so the anchor takes the serifs into account: A
        // reaches x = 6 with its right foot and is anchored at 3, without serifs at 5 / 2 = 2.
        if (serifs) AddSerifs(base, a.Base <= 'Z');
        const s32 anchor = MaxX(base) / 2;
        const bool capital = a.Base >= 'A' && a.Base <= 'Z';
        // Capitals fill the rows from 0, so their accents start at row -3. Small letters leave
        // rows 0 to 2 free above the x-height, and the cedilla already carries absolute rows.
        const s32 top = a.Accent == Cedilla ? 0 : capital ? CellTop : 0;
        Strokes accent = Parse(a.Accent, a.Accent == Cedilla ? anchor - 1 : anchor, top);
        base.insert(base.end(), accent.begin(), accent.end());
        return base;
    }
    return {};
}

// Rounds halves upwards for negative values too, which a cast would not do: 8 gives 6, 11 gives 8,
// and -3 gives floor(-1.75) = -2.
s32 Round34(s32 v) { return (s32)std::floor(v * 0.75 + 0.5); }

// The pen is w pixels wide but one row high, so upright lines come out w thick and level ones a
// single pixel. Pixels outside the picture are dropped.
void Stamp(GlyphShape& g, s32 x, s32 y, s32 w) {
    for (s32 i = 0; i < w; i++)
        if (x + i >= 0 && x + i < g.Width && y >= 0 && y < g.Height) g.Ink[(size_t)y * g.Width + x + i] = 1;
}

// Integer line from a to b with a pen w pixels wide.
void PixelLine(GlyphShape& g, Point a, Point b, s32 w) {
    // Bresenham's line with dy held negative, so one error term serves all directions. From (0,0)
    // to (2,1) the error starts at 2 - 1 = 1, and the pen visits (0,0), (1,1) and (2,1). The
    // parameter a is a copy and serves as the moving pen.
    s32 dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const s32 sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    s32 error = dx + dy;
    for (;;) {
        Stamp(g, a.x, a.y, w);
        if (a.x == b.x && a.y == b.y) return;
        // Taken once for both tests below; when both hold, the pen steps diagonally. Reading error
        // again after the first step would bend the line.
        const s32 e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            error += dx;
            a.y += sy;
        }
    }
}

GlyphShape RenderPixels(const Strokes& strokes, s32 penWidth, bool small) {
    auto mapX = [&](s32 x) { return small ? Round34(x) : x; };
    // Both terms are rounded before the subtraction, as in GlyphBaseline: row 8 becomes 6 - (-2) =
    // 8. Rounding the difference instead could put letters a row off the reported base line.
    auto mapY = [&](s32 y) { return (small ? Round34(y) - Round34(CellTop) : y - CellTop); };
    s32 minX = 1 << 30, maxX = -(1 << 30);
    for (const Stroke& s : strokes)
        for (const Point& q : s) {
            // Measured after mapping, since rounding can change the distance between two columns.
            // At least one point is needed, otherwise the starting values remain and the width has
            // no meaning.
            minX = std::min(minX, mapX(q.x));
            maxX = std::max(maxX, mapX(q.x));
        }
    GlyphShape g;
    // The pen extends to the right of its position. The book l with its flag spans x = -1 to 1 and
    // is therefore 1 + 1 + 2 = 4 pixels wide.
    g.Width = maxX - minX + penWidth;
    g.Height = small ? Round34(CellBottom) - Round34(CellTop) + 1 : CellBottom - CellTop + 1;
    g.Ink.assign((size_t)g.Width * g.Height, 0);
    for (const Stroke& s : strokes) {
        if (s.empty()) continue;
        Point previous{mapX(s[0].x) - minX, mapY(s[0].y)};
        // Draws the strokes of one point, for which the loop below does nothing.
        Stamp(g, previous.x, previous.y, penWidth);
        for (size_t i = 1; i < s.size(); i++) {
            const Point next{mapX(s[i].x) - minX, mapY(s[i].y)};
            PixelLine(g, previous, next, penWidth);
            previous = next;
        }
    }
    return g;
}

// A slanted broad nib dragged along the strokes, sampled four times per pixel each way.
GlyphShape RenderBroad(const Strokes& strokes, f32 scale) {
    // Each pixel is tested at 4 x 4 sample points, kept in a finer picture until the end.
    constexpr s32 Sub = 4;
    const f32 angle = 0.5f;  // about 29 degrees
    // Half the nib's length and half its thickness in pixels. At scale 1.4 these are 1.61 and
    // 0.364, so a stroke is broad or fine depending on its direction to the slanted nib.
    const f32 half = 1.15f * scale, thin = 0.26f * scale;
    const f32 ca = std::cos(angle), sa = std::sin(angle);
    s32 minX = 1 << 30, maxX = -(1 << 30);
    for (const Stroke& s : strokes)
        for (const Point& q : s) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
        }
    GlyphShape g;
    // One grid unit of margin is left on each side for the nib's overhang: a letter 5 units wide
    // at scale 1.4 takes 7 * 1.4 = 9.8, rounded to 10 pixels. The left margin reappears in place
    // as the added scale.
    g.Width = (s32)std::lround((maxX - minX + 2) * scale);
    g.Height = (s32)std::lround((CellBottom - CellTop + 1) * scale);
    const s32 sw = g.Width * Sub, sh = g.Height * Sub;
    std::vector<u8> fine((size_t)sw * sh, 0);
    auto stamp = [&](f32 cx, f32 cy) {
        // No corner of the nib lies farther from its centre than this sum, so the box searched
        // below holds the whole nib.
        const f32 reach = half + thin;
        for (s32 y = std::max(0, (s32)((cy - reach) * Sub)); y < std::min(sh, (s32)((cy + reach) * Sub) + 1); y++)
            for (s32 x = std::max(0, (s32)((cx - reach) * Sub)); x < std::min(sw, (s32)((cx + reach) * Sub) + 1); x++) {
                const f32 px = (x + 0.5f) / Sub - cx, py = (y + 0.5f) / Sub - cy;
                // The offset turned into the nib's own axes, u along its length and v across it,
                // so the test that follows is a plain rectangle test.
                const f32 u = px * ca + py * sa, v = -px * sa + py * ca;
                if (std::fabs(u) <= half && std::fabs(v) <= thin) fine[(size_t)y * sw + x] = 1;
            }
    };
    auto place = [&](const Point& q, f32& x, f32& y) {
        x = (f32)(q.x - minX) * scale + scale;
        // The added half unit aims at the middle of the grid row. At scale 8, row 8 lands at 11 *
        // 8 + 4 = 92.
        y = (f32)(q.y - CellTop) * scale + scale * 0.5f;
    };
    for (const Stroke& s : strokes) {
        if (s.empty()) continue;
        f32 x0, y0;
        place(s[0], x0, y0);
        stamp(x0, y0);
        for (size_t i = 1; i < s.size(); i++) {
            f32 x1, y1;
            place(s[i], x1, y1);
            // About one stamp for each sample of distance leaves no gaps along the line; a line of
            // 5 pixels takes 20. The minimum of 1 avoids dividing by zero when two points
            // coincide.
            const s32 steps = std::max(1, (s32)(std::hypot(x1 - x0, y1 - y0) * Sub));
            for (s32 k = 1; k <= steps; k++) stamp(x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps);
            x0 = x1;
            y0 = y1;
        }
    }
    g.Ink.assign((size_t)g.Width * g.Height, 0);
    for (s32 y = 0; y < g.Height; y++)
        for (s32 x = 0; x < g.Width; x++) {
            s32 n = 0;
            for (s32 j = 0; j < Sub; j++)
                for (s32 i = 0; i < Sub; i++) n += fine[(size_t)(y * Sub + j) * sw + x * Sub + i];
            // A pixel is inked when at least 8 of its 16 samples are, as the result has no grey
            // levels.
            g.Ink[(size_t)y * g.Width + x] = n * 2 >= Sub * Sub ? 1 : 0;
        }
    return g;
}

}  // namespace

// Four grid units in each style: Round34(4) is 3 for the small pen, and scale 1.4 gives 5.6,
// rounded to 6.
s32 GlyphSpaceWidth(const GlyphStyle& style) {
    switch (style.Pen) {
        case GlyphPen::Book: return 4;
        case GlyphPen::Small: return 3;
        case GlyphPen::Broad: return (s32)std::lround(4 * style.Scale);
    }
    return 4;
}

// The pixel row of grid row 0, counted from the cell's top: 3 for Book, 2 for Small and 4 for
// Broad at scale 1.4.
s32 GlyphCapTop(const GlyphStyle& style) {
    switch (style.Pen) {
        case GlyphPen::Book: return -CellTop;
        case GlyphPen::Small: return -Round34(CellTop);
        case GlyphPen::Broad: return (s32)std::lround(-CellTop * style.Scale);
    }
    return 0;
}

// Must agree with the heights set in RenderPixels and RenderBroad, since callers lay out text by
// it: 15 rows for Book, 11 for Small and 21 for Broad at 1.4.
s32 GlyphCellHeight(const GlyphStyle& style) {
    switch (style.Pen) {
        case GlyphPen::Book: return CellBottom - CellTop + 1;
        case GlyphPen::Small: return Round34(CellBottom) - Round34(CellTop) + 1;
        case GlyphPen::Broad: return (s32)std::lround((CellBottom - CellTop + 1) * style.Scale);
    }
    return 0;
}

s32 GlyphBaseline(const GlyphStyle& style) {
    switch (style.Pen) {
        case GlyphPen::Book: return 8 - CellTop;
        case GlyphPen::Small: return Round34(8) - Round34(CellTop);
        // The last term is the half unit that place adds, cut to whole pixels: 88 + 4 = 92 at
        // scale 8, but 15 + 0 = 15 at scale 1.4.
        case GlyphPen::Broad: return (s32)std::lround((8 - CellTop) * style.Scale) + (s32)(style.Scale / 2);
    }
    return 0;
}

// Code 160 has no strokes and has to be named apart. Serifs are left out because they do not
// change whether there are strokes.
bool HasGlyph(u8 code) { return code == 160 || !GlyphStrokes(code, false).empty(); }

GlyphShape RenderGlyph(u8 code, const GlyphStyle& style) {
    if (code == 160) {
        GlyphShape blank;
        blank.Width = GlyphSpaceWidth(style);
        blank.Height = GlyphCellHeight(style);
        blank.Ink.assign((size_t)blank.Width * blank.Height, 0);
        return blank;
    }
    // At three quarters of the grid with a one-pixel pen the serifs are left off, so the small
    // hand is also narrower.
    const Strokes strokes = GlyphStrokes(code, style.Pen != GlyphPen::Small);
    switch (style.Pen) {
        case GlyphPen::Book: return RenderPixels(strokes, 2, false);
        case GlyphPen::Small: return RenderPixels(strokes, 1, true);
        case GlyphPen::Broad: return RenderBroad(strokes, style.Scale);
    }
    return {};
}
