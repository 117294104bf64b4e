// The front end's pictures, sprites and remap tables: "data/gfx/res/guimainh.rx", the pictures
// "data/gfx/setup.bbm" (the hall of the menus), "setup2.bbm" (the field at dusk of the results)
// and "map.bbm" (the campaign map of the briefings), whose palettes the screens take, and the
// remap tables "data/gfx/remap.dat" and "remap2.dat" (five tables of 256 bytes: darkened,
// dark bevel, light bevel, highlight, cursor), found with the game's nearest-colour search.
//
// Every palette keeps the game palette's linen, gold, parchment and ink ramps, black and
// highlight, which the front end's fonts draw with, the exact colours of the front end's
// styles in entries 1 to 12 (so every palette gives them the same indexes), and the rubric
// ink of the briefing's style in 223; the hall's palette holds the six players' colours in
// 220 to 225 instead, for the lobby's seats. The other entries serve the screen's own pictures.
#include <algorithm>
#include <string>
#include <vector>

#include "display/gfx_palette.h"
#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/frontend-art.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/ilbm-image.h"
#include "tools/ostvale-data/sprite-files.h"

namespace {

using namespace Art;

constexpr u32 FRONT_END_SLOTS = 16;
enum : u32 {
    Z_POINTER = 0,
    Z_BACKGROUND = 1,
    Z_TEXTURE = 2,
    Z_LOGO = 3,
    Z_ORNAMENT_LEFT = 4,
    Z_ORNAMENT_RIGHT = 5,
    Z_RESULT_BACKGROUND = 6,
    Z_RESULT_POINTER = 7,
    Z_RESULT_TEXTURE = 8,
    Z_FLAG = 9,
    Z_FLAG_REACHED = 10,
    Z_MAP = 11,
    Z_MAP_POINTER = 12,
    Z_MAP_TEXTURE = 13,
    Z_PAPER = 14,
    Z_ROUTE_DOT = 15,
};

// The colours the front end asks for in its styles.
const u8 StyleColours[12][3] = {{170, 120, 30},  {80, 80, 140},   {30, 30, 0},   {20, 20, 20},
                                {200, 200, 210}, {180, 140, 10},  {250, 250, 250}, {180, 180, 180},
                                {100, 70, 0},    {0, 0, 0},       {200, 200, 200}, {50, 50, 50}};
constexpr u8 RUBRIC = 223;

FrontPalette BasePalette() {
    FrontPalette p;
    u8 game[768];
    GamePal::Colours(GamePal::DesignLevel, game);
    p.SetFixed(0, 0, 0, 0);
    p.SetFixed(255, 0, 0, 0);
    for (u32 i = 0; i < 12; i++) p.SetFixed(1 + i, StyleColours[i][0], StyleColours[i][1], StyleColours[i][2]);
    auto keep = [&](u32 index) { p.SetFixed(index, game[3 * index], game[3 * index + 1], game[3 * index + 2]); };
    for (const GamePal::Ramp ramp : {GamePal::Linen, GamePal::Gold, GamePal::Parchment, GamePal::Ink})
        for (u32 i = ramp.First; i <= ramp.Last(); i++) keep(i);
    keep(GamePal::Black);
    keep(GamePal::Highlight);
    p.SetFixed(RUBRIC, 150, 26, 20);
    return p;
}

// The variants of a screen's button texture and background that its remap tables make, so
// that its palette holds colours near them.
std::vector<RgbImage> RemapSamples(const RgbImage& texture, const RgbImage& background) {
    std::vector<RgbImage> out;
    for (f32 k : {0.62f, 1.35f}) {
        RgbImage v = texture;
        v.Each([k](s32, s32, Rgb c) { return k < 1 ? c * k : Mix(c, {255, 255, 255}, 0.35f); });
        out.push_back(v);
    }
    RgbImage lit = texture;
    lit.Each([](s32, s32, Rgb c) { return c * 1.18f + Rgb{28, 22, 6}; });
    out.push_back(lit);
    RgbImage dark = background;
    dark.Each([](s32, s32, Rgb c) { return c * 0.5f; });
    out.push_back(dark);
    return out;
}

// The five remap tables of a palette, by the game's own search.
std::vector<u8> RemapTables(const FrontPalette& p) {
    GFX_PALETTE palette;
    for (u32 i = 0; i < 256; i++) palette.SetRGB((u8)i, p.Stored[3 * i], p.Stored[3 * i + 1], p.Stored[3 * i + 2]);
    auto find = [&](Rgb shown) {
        u8 r, g, b;
        StoredColour({std::clamp(shown.r, 0.0f, 255.0f), std::clamp(shown.g, 0.0f, 255.0f), std::clamp(shown.b, 0.0f, 255.0f)}, r, g, b);
        return palette.FindBestColor(r, g, b);
    };
    std::vector<u8> tables;
    for (u32 table = 0; table < 5; table++)
        for (u32 i = 0; i < 256; i++) {
            const Rgb c = ShownColour(p.Stored[3 * i], p.Stored[3 * i + 1], p.Stored[3 * i + 2]);
            switch (table) {
                case 0: tables.push_back(find(c * 0.5f)); break;
                case 1: tables.push_back(find(c * 0.62f)); break;
                case 2: tables.push_back(find(Mix(c, {255, 255, 255}, 0.35f))); break;
                case 3: tables.push_back(find(c * 1.18f + Rgb{28, 22, 6})); break;
                default: tables.push_back(find(Mix(c, {255, 230, 140}, 0.6f))); break;
            }
        }
    return tables;
}

SpriteImage Sprite(const FrontPalette& p, const RgbImage& img, bool dither, s32 hotX = 0, s32 hotY = 0) {
    SpriteImage s((u16)img.Width, (u16)img.Height, hotX, hotY);
    s.Pixels = p.Map(img, dither);
    return s;
}

std::vector<u8> Picture(const FrontPalette& p, const RgbImage& img) {
    IlbmPicture picture;
    picture.Width = (u16)img.Width;
    picture.Height = (u16)img.Height;
    picture.Pixels = p.Map(img, true);
    std::copy(p.Stored, p.Stored + 768, picture.Palette);
    return IlbmImage(picture, true);
}

struct Screen {
    FrontPalette Palette;
    std::vector<u8> PictureFile;
};

// The players' colours: the middle of each player's shades in the game palette.
constexpr u8 SLOT_COLOURS = 220;
void SetPlayerColours(FrontPalette& p) {
    u8 game[768];
    GamePal::Colours(GamePal::DesignLevel, game);
    const GamePal::Ramp shades[6] = {GamePal::Owner,   GamePal::Player1, GamePal::Player2,
                                     GamePal::Player3, GamePal::Player4, GamePal::Player5};
    for (u32 s = 0; s < 6; s++) {
        const u8 i = shades[s][4];
        p.SetFixed(SLOT_COLOURS + s, game[3 * i], game[3 * i + 1], game[3 * i + 2]);
    }
}

// A palette for what a screen shows, and its picture file.
Screen BuildScreen(const RgbImage& background, const std::vector<const RgbImage*>& sprites, const RgbImage& texture,
                   bool playerColours = false) {
    Screen s{BasePalette(), {}};
    if (playerColours) SetPlayerColours(s.Palette);
    const std::vector<RgbImage> variants = RemapSamples(texture, background);
    std::vector<const RgbImage*> samples = sprites;
    samples.push_back(&background);
    samples.push_back(&texture);
    for (const RgbImage& v : variants) samples.push_back(&v);
    s.Palette.ReduceInto(samples);
    s.PictureFile = Picture(s.Palette, background);
    return s;
}

bool WriteFrontEnd(const std::string& root) {
    using namespace FrontArt;
    SpriteResourceImage sprites(FRONT_END_SLOTS);

    const RgbImage hall = Hall(), oak = Oak(), logo = Logo(), left = Banner(true), right = Banner(false);
    const Pointer gauntlet = Gauntlet();
    const Screen menus = BuildScreen(hall, {&logo, &left, &right, &gauntlet.Image}, oak, true);
    sprites.Set(Z_BACKGROUND, Sprite(menus.Palette, hall, true));
    sprites.Set(Z_TEXTURE, Sprite(menus.Palette, oak, true));
    sprites.Set(Z_LOGO, Sprite(menus.Palette, logo, true));
    sprites.Set(Z_ORNAMENT_LEFT, Sprite(menus.Palette, left, true));
    sprites.Set(Z_ORNAMENT_RIGHT, Sprite(menus.Palette, right, true));
    sprites.Set(Z_POINTER, Sprite(menus.Palette, gauntlet.Image, false, -gauntlet.TipX, -gauntlet.TipY));

    const RgbImage dusk = DuskField(), iron = Iron();
    const Pointer sword = Sword();
    const Screen results = BuildScreen(dusk, {&sword.Image}, iron);
    sprites.Set(Z_RESULT_BACKGROUND, Sprite(results.Palette, dusk, true));
    sprites.Set(Z_RESULT_TEXTURE, Sprite(results.Palette, iron, true));
    sprites.Set(Z_RESULT_POINTER, Sprite(results.Palette, sword.Image, false, -sword.TipX, -sword.TipY));

    const RgbImage map = CampaignMap(), parchment = Parchment(), paper = Paper(), flag = Flag(false), reached = Flag(true),
                   dot = RouteDot();
    const Pointer quill = Quill();
    const Screen briefing = BuildScreen(map, {&paper, &flag, &reached, &dot, &quill.Image}, parchment);
    sprites.Set(Z_MAP, Sprite(briefing.Palette, map, true));
    sprites.Set(Z_MAP_TEXTURE, Sprite(briefing.Palette, parchment, true));
    sprites.Set(Z_PAPER, Sprite(briefing.Palette, paper, true));
    sprites.Set(Z_FLAG, Sprite(briefing.Palette, flag, false));
    sprites.Set(Z_FLAG_REACHED, Sprite(briefing.Palette, reached, false));
    // Centred in the 20-pixel view that shows it.
    sprites.Set(Z_ROUTE_DOT, Sprite(briefing.Palette, dot, false, 4, 4));
    sprites.Set(Z_MAP_POINTER, Sprite(briefing.Palette, quill.Image, false, -quill.TipX, -quill.TipY));

    // The briefing's elements use no remap table: remap.dat serves the hall's palette.
    return WriteDataFile(root, "data/gfx/res/guimainh.rx", sprites.Bytes()) &&
           WriteDataFile(root, "data/gfx/setup.bbm", menus.PictureFile) &&
           WriteDataFile(root, "data/gfx/setup2.bbm", results.PictureFile) &&
           WriteDataFile(root, "data/gfx/map.bbm", briefing.PictureFile) &&
           WriteDataFile(root, "data/gfx/remap.dat", RemapTables(menus.Palette)) &&
           WriteDataFile(root, "data/gfx/remap2.dat", RemapTables(results.Palette));
}

}  // namespace

OSTVALE_DATA_WRITER("front end", WriteFrontEnd);
