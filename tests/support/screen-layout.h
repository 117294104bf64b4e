// What the layout tests of screens and panels measure: element areas against each other,
// and the contrast of letters against what lies behind them.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>

#include "core/sys_rect.h"
#include "display/gfx_palette.h"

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
// Relative luminance of an 8-bit colour, as the contrast ratio reads it.
inline double Luminance(const GFX_RGB& c) {
    auto lin = [](u8 v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.Red) + 0.7152 * lin(c.Green) + 0.0722 * lin(c.Blue);
}
inline double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

}  // namespace ScreenLayout
