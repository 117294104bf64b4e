// The game palettes "data/gfx/pal0.bbm" .. "pal5.bbm": one design at six brightness
// levels, each an ILBM picture of its colours as 16 x 16 swatches.
#include <string>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/ilbm-image.h"

namespace {

constexpr u16 Swatch = 8;

bool WritePalettes(const std::string& root) {
    IlbmPicture picture;
    picture.Width = picture.Height = 16 * Swatch;
    picture.Pixels.resize((size_t)picture.Width * picture.Height);
    for (u32 y = 0; y < picture.Height; y++)
        for (u32 x = 0; x < picture.Width; x++) picture.Pixels[y * picture.Width + x] = (u8)(y / Swatch * 16 + x / Swatch);
    for (u32 level = 0; level < GamePal::Levels; level++) {
        GamePal::Colours(level, picture.Palette);
        const std::string name = "data/gfx/pal" + std::to_string(level) + ".bbm";
        if (!WriteDataFile(root, name, IlbmImage(picture, true))) return false;
    }
    return true;
}

}  // namespace

OSTVALE_DATA_WRITER("palettes", WritePalettes);
