// What the layout tests of screens and panels measure: element areas against each other,
// and the contrast of letters against what lies behind them.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/main_display.h"
#include "core/sys_rect.h"
#include "display/gfx_font.h"
#include "display/gfx_palette.h"
#include "framework/zephra-gfx.h"

namespace ScreenLayout {

inline std::string Name(const SYS_RECT& a) {
    return "(" + std::to_string(a.left) + "," + std::to_string(a.top) + " " + std::to_string(a.Width()) + "x" +
           std::to_string(a.Height()) + ")";
}
inline bool Apart(const SYS_RECT& a, const SYS_RECT& b) {
    return a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
}
// One area wholly inside the other: the inner element is meant to lie on the outer one (a
// label on its panel, a flag on the map's box).
inline bool Holds(const SYS_RECT& a, const SYS_RECT& b) {
    return a.left <= b.left && a.top <= b.top && b.right <= a.right && b.bottom <= a.bottom;
}
// A text's lines, broken at '|'.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines{""};
    for (char c : text)
        if (c == '|') lines.emplace_back();
        else lines.back() += c;
    return lines;
}
// Relative luminance of an 8-bit colour, as the contrast ratio reads it.
inline double Luminance(const GFX_RGB& c) {
    auto lin = [](u8 v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.Red) + 0.7152 * lin(c.Green) + 0.0722 * lin(c.Blue);
}
inline double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// The luminance of every colour of a palette as the screen shows it: installed as the game
// installs every palette, whose colours it compresses.
inline std::array<double, 256> Shown(const GFX_PALETTE& palette) {
    SetZephraPalette(&palette.Entry[0].Red);
    std::array<double, 256> shown{};
    for (u32 i = 0; i < 256; i++)
        shown[i] = Luminance({ZephraGFX::PaletteEntryRed((u8)i), ZephraGFX::PaletteEntryGreen((u8)i),
                              ZephraGFX::PaletteEntryBlue((u8)i)});
    return shown;
}

// While it lives, the fonts print nothing: the screen drawn meanwhile is the screen without
// its letters, every other pixel as it was.
class WithoutLetters {
public:
    explicit WithoutLetters(const std::vector<GFX_FONT*>& fonts) {
        for (GFX_FONT* f : fonts) {
            if (!f || std::find(Fonts.begin(), Fonts.end(), f) != Fonts.end()) continue;
            Fonts.push_back(f);
            Kept.emplace_back(std::begin(f->Glyph), std::end(f->Glyph));
            std::fill(std::begin(f->Glyph), std::end(f->Glyph), nullptr);
        }
    }
    ~WithoutLetters() {
        for (size_t i = 0; i < Fonts.size(); i++) std::copy(Kept[i].begin(), Kept[i].end(), Fonts[i]->Glyph);
    }
    WithoutLetters(const WithoutLetters&) = delete;
    WithoutLetters& operator=(const WithoutLetters&) = delete;

private:
    std::vector<GFX_FONT*> Fonts;
    std::vector<std::vector<GFX_BOB*>> Kept;
};

// The darkest colours, a rim's around light letters.
constexpr double RIM = 0.012;
// The contrast of the letters printed in an area (of a screen width pixels wide, its colours'
// luminance as shown) against what
// lies behind them, of the pixels that differ between the screen with its letters and without.
// Letters are drawn light over a rim or shadow in the darkest colours, or dark inside a light
// rim: they read by the side that stands out more, the median of their pixels lighter than
// what lies behind (the dark rim left out) or of those darker. 0 when no letter shows in the
// area.
inline double LetterContrast(const std::vector<u8>& with, const std::vector<u8>& without,
                             const std::array<double, 256>& shown, const SYS_RECT& area, s32 width) {
    const s32 height = (s32)(with.size() / (size_t)width);
    // The area's edges copied first: a rectangle's fields may lie unaligned.
    const s32 areaLeft = area.left, areaTop = area.top, areaRight = area.right, areaBottom = area.bottom;
    const s32 left = std::max(areaLeft, 0), top = std::max(areaTop, 0);
    const s32 right = std::min(areaRight, width), bottom = std::min(areaBottom, height);
    std::vector<double> lighter, darker;
    for (s32 y = top; y < bottom; y++)
        for (s32 x = left; x < right; x++) {
            const size_t at = (size_t)y * (size_t)width + (size_t)x;
            if (with[at] == without[at]) continue;
            const double ink = shown[with[at]], behind = shown[without[at]];
            if (ink < behind) darker.push_back(Contrast(ink, behind));
            else if (ink >= RIM) lighter.push_back(Contrast(ink, behind));
        }
    auto median = [](std::vector<double>& v) {
        if (v.empty()) return 0.0;
        std::nth_element(v.begin(), v.begin() + (long)(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    return std::max(median(lighter), median(darker));
}

}  // namespace ScreenLayout
