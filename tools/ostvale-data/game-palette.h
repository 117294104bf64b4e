// The game palette of the sample data: where each colour ramp lies, and its colours at
// each of the six brightness levels ("data/gfx/pal0.bbm" .. "pal5.bbm", level 1 the
// design as drawn). Ramps run from dark to light. Sprites and fonts of the sample data
// draw with these indexes.
//
// Fixed by the game: 0 and 255 are unused (the game shows them yellow); 24..31 are the
// owner colours of sprites, remapped per player (players 0..5 have their shades at 24, 32,
// 104, 16, 96 and 209); 224..228, 237..239, 240..247 and 248..250 cycle; 229 + p is player
// p's minimap colour. The nearest-colour search never picks a cycling entry, nor 229 or 251.
#pragma once
#include "framework/zephra-types.h"

namespace GamePal {

struct Ramp {
    u8 First;
    u8 Count;
    u8 operator[](u32 shade) const { return (u8)(First + (shade < Count ? shade : Count - 1)); }
    u8 Last() const { return (u8)(First + Count - 1); }
};

constexpr Ramp Grey{1, 15};  // 1 almost black .. 15 white
constexpr Ramp Player3{16, 8};
constexpr Ramp Owner{24, 8};  // player 0's shades, and the owner colours of every sprite
constexpr Ramp Player1{32, 8};
constexpr Ramp Grass{40, 12};
constexpr Ramp Forest{52, 8};
constexpr Ramp Earth{60, 10};  // soil and roads
constexpr Ramp Sand{70, 6};
constexpr Ramp Rock{76, 10};
constexpr Ramp Straw{86, 6};  // grain and dry grass
constexpr Ramp Bark{92, 4};
constexpr Ramp Player4{96, 8};
constexpr Ramp Player2{104, 8};
constexpr Ramp Timber{112, 10};
constexpr Ramp Plaster{122, 8};
constexpr Ramp Roof{130, 10};  // red roof tiles
constexpr Ramp Thatch{140, 6};
constexpr Ramp Stone{146, 8};  // dressed building stone
constexpr Ramp Skin{154, 6};
constexpr Ramp ClothBrown{160, 4};
constexpr Ramp ClothGreen{164, 4};
constexpr Ramp ClothBlue{168, 4};
constexpr Ramp Linen{172, 4};
constexpr Ramp Steel{176, 8};
constexpr Ramp Gold{184, 8};
constexpr Ramp Parchment{192, 8};
constexpr Ramp Ink{200, 6};
constexpr Ramp Wine{206, 3};
constexpr Ramp Player5{209, 8};
constexpr Ramp Flowers{217, 3};  // violet, yellow, white blossoms
constexpr Ramp Sky{220, 4};
constexpr Ramp Fire{224, 5};    // cycles fast
constexpr Ramp MapColour{229, 8};
constexpr Ramp Ember{237, 3};   // cycles slowly
constexpr Ramp Water{240, 8};   // cycles fast
constexpr Ramp Glint{248, 3};   // cycles slowly
constexpr u8 Black = 251;
constexpr u8 SelectGreen = 252;
constexpr u8 RefuseRed = 253;
constexpr u8 Highlight = 254;

constexpr u32 Levels = 6;
constexpr u32 DesignLevel = 1;

// 256 x (red, green, blue) at a brightness level 0..5.
void Colours(u32 level, u8 (&rgb)[768]);

}  // namespace GamePal
