#include "tools/ostvale-data/interface-icons.h"

#include <algorithm>
#include <cmath>

#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/icon-painter.h"

namespace {

using namespace GamePal;

constexpr s32 SCREEN_W = 1024, SCREEN_H = 768;
constexpr s32 COLUMN = 224;  // the left column beside the landscape
constexpr s32 VIEW_TOP = 4, VIEW_BOTTOM = 764;
// The minimap's area and the panel's top.
constexpr s32 MAP_LEFT = 12, MAP_TOP = 13, MAP_SIZE = 176;
constexpr s32 STRIP_TOP = 200, PANEL_TOP = 368;
// The help line's band over the landscape's bottom.
constexpr s32 HELP_LEFT = 255 - 12, HELP_TOP = 748, HELP_WIDTH = 560 + 24;

void Blit(SpriteImage& to, const SpriteImage& from, s32 x, s32 y) {
    for (s32 r = 0; r < from.Height; r++)
        for (s32 c = 0; c < from.Width; c++)
            if (u8 p = from.At(c, r)) to.Plot(x + c, y + r, p);
}

// A darker board: the same grain two shades lower.
void Darken(SpriteImage& s, s32 x, s32 y, s32 w, s32 h, u32 steps) {
    for (s32 r = y; r < y + h; r++)
        for (s32 c = x; c < x + w; c++) {
            const u8 p = s.At(c, r);
            if (p >= Timber.First && p <= Timber.Last()) s.Plot(c, r, (u8)std::max<s32>(Timber.First, p - (s32)steps));
        }
}

// The iron-bound recess of the minimap.
void MinimapFrame(SpriteImage& s) {
    const s32 x = MAP_LEFT - 6, y = MAP_TOP - 6, size = MAP_SIZE + 12;
    for (s32 r = y; r < y + size; r++)
        for (s32 c = x; c < x + size; c++) s.Plot(c, r, Steel[1]);
    BevelFrame(s, x, y, size, size, 4, Steel);
    for (s32 r = MAP_TOP - 2; r < MAP_TOP + MAP_SIZE + 2; r++)
        for (s32 c = MAP_LEFT - 2; c < MAP_LEFT + MAP_SIZE + 2; c++) s.Plot(c, r, Ink[0]);
    IconPainter p(s);
    for (s32 corner = 0; corner < 4; corner++) {
        const f32 cx = (f32)(corner % 2 ? x + size - 4 : x + 3), cy = (f32)(corner / 2 ? y + size - 4 : y + 3);
        p.Ellipse(cx + 0.7f, cy + 0.7f, 3.2f, 3.2f, Steel[0]);
        p.Ellipse(cx, cy, 3.0f, 3.0f, Steel, 2, 7);
    }
}

// The carved board between the minimap and the panel: a shield with the tower of Ostvale
// between two iron bands.
void CrestBoard(SpriteImage& s, s32 top, s32 height) {
    IronBand(s, 0, top, COLUMN - 14, 8, 22);
    IronBand(s, 0, top + height - 8, COLUMN - 14, 8, 22);
    IconPainter p(s);
    const f32 cx = (COLUMN - 14) / 2.0f, cy = (f32)top + (f32)height / 2;
    const std::vector<Pt> shield = {{cx - 34, cy - 58}, {cx + 34, cy - 58}, {cx + 34, cy - 8}, {cx + 22, cy + 30},
                                    {cx, cy + 48},      {cx - 22, cy + 30}, {cx - 34, cy - 8}};
    p.Polygon(IconPainter::Moved(shield, 2, 2), Timber[0]);
    p.Polygon(shield, Gold, 2, 7);
    const std::vector<Pt> field = IconPainter::Moved(shield, cx * 0.1f, (cy - 5) * 0.1f, 0.9f);
    p.Polygon(field, Roof, 3, 6);
    // The tower: a keep with battlements and a gate.
    p.Rect(cx - 12, cy - 22, 24, 44, Stone, 3, 7);
    for (s32 i = 0; i < 3; i++) p.Rect(cx - 14 + (f32)i * 10, cy - 30, 7, 9, Stone, 3, 7);
    p.Ellipse(cx, cy + 12, 6, 8, Ink[0]);
    p.Rect(cx - 6, cy + 12, 12, 10, Ink[0]);
    p.Rect(cx - 2, cy - 12, 4, 7, Ink[1]);
}

// The frame beams of the left column and the beam along the landscape's left edge.
void Beam(SpriteImage& s, s32 x, s32 y, s32 w, s32 h) {
    SpriteImage beam = WoodTexture((u16)h, (u16)w, 41, (u32)w + 1);
    // Grain along the beam: the texture turned.
    for (s32 r = 0; r < h; r++)
        for (s32 c = 0; c < w; c++) s.Plot(x + c, y + r, beam.At(r, c));
    for (s32 r = 0; r < h; r++) {
        s.Plot(x, y + r, Timber[8]);
        s.Plot(x + w - 1, y + r, Timber[0]);
    }
}

}  // namespace

SpriteImage ButtonTexture() {
    // Dark oak, boards as tall as a button: the light steel and linen of the labels stand
    // out from it.
    SpriteImage s = WoodTexture(256, 64, 5, 16);
    Darken(s, 0, 0, s.Width, s.Height, 6);
    return s;
}

SpriteImage PanelBackground() {
    constexpr s32 W = COLUMN, H = 448;
    SpriteImage s = WoodTexture(W, H, 17, 23);
    // The board of the main buttons, the recessed board of the panel's contents: dark, for
    // the labels on them.
    Darken(s, 0, 0, W, H, 5);
    Darken(s, 6, 46, W - 12 - 14, H - 52, 1);
    BevelFrame(s, 4, 44, W - 8 - 14, H - 48, 2, Timber);
    IronBand(s, 0, 0, W - 14, 3, 0);
    Beam(s, W - 14, 0, 14, H);
    // Rivets along the recess.
    IconPainter p(s);
    for (s32 y = 60; y < H - 10; y += 64)
        for (s32 x : {9, W - 24}) {
            p.Ellipse((f32)x + 0.6f, (f32)y + 0.6f, 2.2f, 2.2f, Steel[0]);
            p.Ellipse((f32)x, (f32)y, 2.0f, 2.0f, Steel, 2, 7);
        }
    return s;
}

SpriteImage ScreenBackground() {
    SpriteImage s(SCREEN_W, SCREEN_H);
    Blit(s, WoodTexture(COLUMN, SCREEN_H, 23, 29), 0, 0);
    Darken(s, 0, 0, COLUMN, SCREEN_H, 1);
    MinimapFrame(s);
    Beam(s, COLUMN - 14, 0, 14, SCREEN_H);
    // Iron bands across the top and bottom rims of the landscape (the game fills the
    // rims' inside with its own colour).
    IronBand(s, COLUMN, 0, SCREEN_W - COLUMN, VIEW_TOP, 0);
    IronBand(s, COLUMN, VIEW_BOTTOM, SCREEN_W - COLUMN, SCREEN_H - VIEW_BOTTOM, 0);
    // The help line's band: dark wood between iron caps.
    SpriteImage band = WoodTexture(HELP_WIDTH, SCREEN_H - HELP_TOP, 31, 30);
    Blit(s, band, HELP_LEFT, HELP_TOP);
    Darken(s, HELP_LEFT, HELP_TOP, HELP_WIDTH, SCREEN_H - HELP_TOP, 6);
    IronBand(s, HELP_LEFT, HELP_TOP, HELP_WIDTH, 3, 0);
    IronBand(s, HELP_LEFT - 10, HELP_TOP, 10, SCREEN_H - HELP_TOP, 0);
    IronBand(s, HELP_LEFT + HELP_WIDTH, HELP_TOP, 10, SCREEN_H - HELP_TOP, 0);
    return s;
}

SpriteImage MessagePaper() {
    constexpr s32 W = 800, H = 170, ROLLER = 20;
    SpriteImage s = ParchmentTexture(W, H, 3);
    // A rule under the text and a wax seal in the corner above the buttons (the message
    // buttons cover the left edge).
    IconPainter p(s);
    for (s32 x = 50; x < W - 130; x++) s.Plot(x, 40, Parchment[1]);
    p.Ellipse(770, 28, 12, 12, Wine, 0, 2);
    p.Ellipse(770, 28, 7, 7, Wine, 1, 2);
    // The dark roller the paper is wound on at its foot: the help line is written on it
    // while the paper is down, as on its band of dark wood.
    const f32 top = H - ROLLER;
    p.Polygon({{0, top + 1}, {(f32)W, top + 1}, {(f32)W, (f32)H}, {0, (f32)H}}, Timber, 0, 1);
    for (s32 x = 0; x < W; x++) s.Plot(x, (s32)top, Parchment[1]);
    return s;
}

SpriteImage PaperEdge() {
    // The wooden roller the paper hangs from, with iron end caps.
    SpriteImage s(800, 20);
    IconPainter p(s);
    const std::vector<Pt> rod = {{10, 6}, {790, 6}, {790, 17}, {10, 17}};
    p.Polygon(rod, Timber, 2, 8);
    for (s32 x = 0; x < 800; x++) {
        s.Plot(x, 19, Parchment[3]);
        if (x >= 10 && x < 790) s.Plot(x, 6, Timber[9]);
    }
    p.Ellipse(8, 11.5f, 8, 8, Steel, 1, 7);
    p.Ellipse(792, 11.5f, 8, 8, Steel, 1, 7);
    p.Ellipse(8, 11.5f, 2.5f, 2.5f, Gold, 3, 7);
    p.Ellipse(792, 11.5f, 2.5f, 2.5f, Gold, 3, 7);
    return s;
}

SpriteImage CrestStrip() {
    constexpr s32 H = PANEL_TOP - STRIP_TOP;
    SpriteImage s = WoodTexture(COLUMN, H, 29, 28);
    Darken(s, 0, 0, COLUMN, H, 1);
    CrestBoard(s, 0, H);
    Beam(s, COLUMN - 14, 0, 14, H);
    return s;
}
