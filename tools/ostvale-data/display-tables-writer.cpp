// The world display's tables: the landscape texture pages "data/gfx/text0.dat" ..
// "text3.dat" (ILBM pictures of 256 x 256 texels, every byte of the file stored xor the
// game's scramble key) and the shading table "data/gfx/gouraud.dat": 33 rows of 256
// palette indexes, row r holding for colour c the nearest colour at r / 16 of its
// brightness (row 0 black, row 16 the colour itself); the cycling colours, entry 0 and
// entry 255 are kept as they are, so that water and fire go on cycling in every shade.
#include <algorithm>
#include <string>

#include "display/lbm.h"
#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/ilbm-image.h"
#include "tools/ostvale-data/paint-kit.h"
#include "tools/ostvale-data/terrain-textures.h"

namespace {

constexpr u32 SHADES = 33;

bool Kept(u32 c) {
    using namespace GamePal;
    auto in = [c](const Ramp& r) { return c >= r.First && c <= r.Last(); };
    return c == 0 || c == 255 || in(Fire) || in(Ember) || in(Water) || in(Glint);
}

std::vector<u8> ShadingTable() {
    const u8* rgb = Paint::Design();
    std::vector<u8> table(SHADES * 256);
    for (u32 r = 0; r < SHADES; r++) {
        const f32 k = (f32)r / 16.0f;
        for (u32 c = 0; c < 256; c++) {
            if (Kept(c) || (r == 16 && !Paint::Reserved(c))) {
                table[r * 256 + c] = (u8)c;
                continue;
            }
            table[r * 256 + c] = Paint::Nearest(std::min(255.0f, rgb[3 * c] * k), std::min(255.0f, rgb[3 * c + 1] * k),
                                                std::min(255.0f, rgb[3 * c + 2] * k));
        }
    }
    return table;
}

bool WriteDisplayTables(const std::string& root) {
    IlbmPicture page;
    page.Width = page.Height = 256;
    GamePal::Colours(GamePal::DesignLevel, page.Palette);
    const std::vector<TerrainPage>& pages = TerrainPages();
    for (u32 i = 0; i < TERRAIN_PAGES; i++) {
        page.Pixels.assign(pages[i].begin(), pages[i].end());
        std::vector<u8> file = IlbmImage(page, true);
        for (u8& b : file) b ^= LBM_TEXTURE_SCRAMBLE;
        if (!WriteDataFile(root, "data/gfx/text" + std::to_string(i) + ".dat", file)) return false;
    }
    return WriteDataFile(root, "data/gfx/gouraud.dat", ShadingTable());
}

}  // namespace

OSTVALE_DATA_WRITER("display tables", WriteDisplayTables);
