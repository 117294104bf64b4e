// The front end's pictures and sprites, painted in true colour: the torch-lit hall of the
// menus with its title, banners, oak and gauntlet; the field at dusk of the results with its
// iron and sword; the campaign map of the briefings with its towns, roads, flags, route dots,
// paper, parchment and quill. Each is the same on every run.
#pragma once
#include <vector>

#include "tools/ostvale-data/rgb-painter.h"

namespace FrontArt {

struct Place {
    s32 X, Y;
};

// A part of a picture: left and top inside it, right and bottom just outside.
struct Area {
    s32 Left, Top, Right, Bottom;
};

// The field of the hall's hanging, inside its gold border: what the menus, the credits and
// the lobby write on it keeps within.
constexpr s32 TapestryBorder = 12;
constexpr Area TapestryField = {150 + TapestryBorder, 18 + TapestryBorder, 874 - TapestryBorder, 738 - TapestryBorder};

// The campaign's towns (the top-left corners of their flags) and, per mission, the dots of
// the road leading to it (their top-left corners).
extern const Place Towns[20];
extern const std::vector<Place> Roads[20];

Art::RgbImage Hall();
Art::RgbImage DuskField();
Art::RgbImage CampaignMap();

Art::RgbImage Logo();
// The hall's banners: left a crimson one with a tower, right a blue one with a cross.
Art::RgbImage Banner(bool left);
Art::RgbImage Oak();
Art::RgbImage Iron();
Art::RgbImage Parchment();
Art::RgbImage Paper();
Art::RgbImage Flag(bool reached);
Art::RgbImage RouteDot();

// Pointers with the pixel their point lies on.
struct Pointer {
    Art::RgbImage Image;
    s32 TipX, TipY;
};
Pointer Gauntlet();
Pointer Sword();
Pointer Quill();

}  // namespace FrontArt
