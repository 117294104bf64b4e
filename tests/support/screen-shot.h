// With OSTVALE_SHOTS set, writes an 8-bit picture there as a TGA file, in the palette's
// own colours or, with screen, as the game's display shows them (it compresses every
// colour into its brightness range).
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/gfx_palette.h"
#include "tools/ostvale-data/picture-files.h"

inline void WriteShot(const std::string& name, const std::vector<u8>& pixels, u16 w, u16 h, const GFX_PALETTE& pal,
                      bool screen) {
    const char* folder = std::getenv("OSTVALE_SHOTS");
    if (!folder) return;
    IndexedPicture picture;
    picture.Width = w;
    picture.Height = h;
    picture.Pixels = pixels;
    for (u32 i = 0; i < 256; i++) {
        const GFX_RGB& c = pal.Entry[i];
        picture.Palette[3 * i] = screen ? (u8)(c.Red / 1.2 + 12) : c.Red;
        picture.Palette[3 * i + 1] = screen ? (u8)(c.Green / 1.4 + 20) : c.Green;
        picture.Palette[3 * i + 2] = screen ? (u8)(c.Blue / 1.2 + 12) : c.Blue;
    }
    const std::vector<u8> tga = TgaImage(picture);
    std::filesystem::create_directories(folder);
    std::ofstream((std::filesystem::path(folder) / name).string(), std::ios::binary)
        .write((const char*)tga.data(), (std::streamsize)tga.size());
}
