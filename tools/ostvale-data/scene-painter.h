// Painted pictures of the sample data: landscapes with a castle on a hill, the
// makers' emblems and titles in drawn letters, on an 8-bit canvas with its palette.
#pragma once
#include <string>
#include <vector>

#include "framework/zephra-types.h"

struct Canvas {
    s32 Width;
    s32 Height;
    std::vector<u8> Pixels;
    u8 Palette[768] = {};

    Canvas(s32 width, s32 height) : Width(width), Height(height), Pixels((size_t)width * height) {}
    void Plot(s32 x, s32 y, u8 colour) {
        if (x >= 0 && y >= 0 && x < Width && y < Height) Pixels[(size_t)y * Width + x] = colour;
    }
    u8 At(s32 x, s32 y) const { return Pixels[(size_t)y * Width + x]; }
};

enum class SceneLight { Dusk, Dawn, Night, Ember, Winter };
enum class SceneCastle { None, Castle, Ruin, Tower };

struct Scene {
    SceneLight Light = SceneLight::Dusk;
    SceneCastle Castle = SceneCastle::Castle;
    std::string Title;       // drawn in gold letters, empty for none
    f32 TitleSize = 1.0f;    // letter height as a share of a fifth of the picture
    f32 TitleReveal = 1.0f;  // share of the title already written, left to right
    s32 TitleY = -1;         // top of the letters; -1 picks a place over the sky
    u32 Seed = 1;            // shapes of hills and fields
    u8 Banner = 0;           // banner colour: 0 red, 1 blue
};

// A landscape picture at the given animation time (in frames).
void PaintScene(Canvas& canvas, const Scene& scene, s32 time);
// The makers' emblems: a candle on a shield, a ribbon with a word, a lark on a vane.
void PaintCandleEmblem(Canvas& canvas, const std::string& name, s32 time);
void PaintRibbon(Canvas& canvas, const std::string& word, s32 time);
void PaintWeatherVane(Canvas& canvas, const std::string& name, s32 time);

// Gold letters with a dark outline, the top-left of the text at (x, y).
void DrawTitle(Canvas& canvas, const std::string& text, s32 x, s32 y, s32 height, f32 reveal);
s32 TitleWidth(const std::string& text, s32 height);

// The canvas palette scaled by level/steps (a fade from or to black).
void FadedPalette(const u8* palette, s32 level, s32 steps, u8* out);
