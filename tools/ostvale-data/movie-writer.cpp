// The movies the program plays: the intro sequence, the campaign's opening and
// the result movies, each a few seconds of painted frames with the theme as soundtrack.
#include <algorithm>
#include <functional>
#include <map>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/picture-files.h"
#include "tools/ostvale-data/scene-painter.h"
#include "tools/ostvale-data/sound-compose.h"

namespace {

// The canvas and the movie builder are both given these two sizes, so a frame's pixels and the
// file's picture size stay in step.
constexpr s16 MovieWidth = 800;
constexpr s16 MovieHeight = 240;
constexpr u32 FrameTime = 100;
constexpr u32 SoundRate = 6000;
// The level counts from 1 at both ends of a movie, so a value of 3 dims two frames at each end;
// the third already shows full colours.
constexpr s32 FadeFrames = 3;

struct Movie {
    const char* Name;  // "data/<name>.zpa", case as the program asks for it
    s32 Frames;
    // Called once per frame, with t rising from 0 to Frames - 1, on one canvas kept for the whole
    // movie: a painter finds what the frame before has left there.
    std::function<void(Canvas&, s32)> Paint;
};

Scene Landscape(SceneLight light, SceneCastle castle, const char* title, u32 seed, u8 banner = 0) {
    Scene s;
    s.Light = light;
    s.Castle = castle;
    s.Title = title;
    s.Seed = seed;
    s.Banner = banner;
    return s;
}

// The title is written during the first part of the movie.
std::function<void(Canvas&, s32)> Written(Scene s, s32 frames) {
    // The lambda owns its copy of the scene and changes it at every frame, hence mutable. The
    // frames given here must equal the movie's Frames, or the title's pace no longer fits its
    // length.
    return [s, frames](Canvas& c, s32 t) mutable {
        // Reaches 1 at the middle and goes on rising: with 20 frames it is 0.5 at t = 5, 1 at t =
        // 10 and 1.9 at t = 19.
        s.TitleReveal = (f32)t / (frames / 2);
        PaintScene(c, s, t);
    };
}

std::vector<Movie> Movies() {
    return {
        {"Tallowin", 20, [](Canvas& c, s32 t) { PaintCandleEmblem(c, "TALLOWIN", t); }},
        {"publish", 20, [](Canvas& c, s32 t) { PaintRibbon(c, "PRESENTS", t); }},
        {"Larkvane", 22, [](Canvas& c, s32 t) { PaintWeatherVane(c, "LARKVANE", t); }},
        {"velmoor", 20, Written(Landscape(SceneLight::Winter, SceneCastle::Tower, "VELMOOR", 3, 1), 20)},
        {"ostlogo", 24, Written(Landscape(SceneLight::Dusk, SceneCastle::Castle, "OSTVALE", 1), 24)},
        {"intro", 24, Written(Landscape(SceneLight::Dawn, SceneCastle::Castle, "THE REALM AWAKES", 2), 24)},
        {"lost", 20, Written(Landscape(SceneLight::Ember, SceneCastle::Ruin, "DEFEAT", 4), 20)},
        {"victory", 20, Written(Landscape(SceneLight::Dawn, SceneCastle::Castle, "VICTORY", 5, 1), 20)},
        {"m1", 20, Written(Landscape(SceneLight::Dusk, SceneCastle::Tower, "THE RIVER FORT", 6), 20)},
        {"m2", 20, Written(Landscape(SceneLight::Dawn, SceneCastle::Castle, "THE BORDER HOLDS", 7), 20)},
        {"m5", 20, Written(Landscape(SceneLight::Night, SceneCastle::Castle, "THE IRON HILLS", 8, 1), 20)},
        {"m6", 20, Written(Landscape(SceneLight::Winter, SceneCastle::Castle, "THE LONG WINTER", 9), 20)},
        {"m20", 20, Written(Landscape(SceneLight::Ember, SceneCastle::Castle, "THE LAST SIEGE", 10), 20)},
        {"outro", 24, Written(Landscape(SceneLight::Dusk, SceneCastle::Castle, "PEACE IN OSTVALE", 11, 1), 24)},
    };
}

// The theme for a movie's length; movies of one length share it.
const std::vector<u8>& Soundtrack(u32 milliseconds) {
    // Keyed by length: the list's 20, 22 and 24 frames make 2000, 2200 and 2400 ms, so fourteen
    // movies need three compositions. Map entries stay in place when others are added, which keeps
    // the returned reference valid.
    static std::map<u32, std::vector<u8>> made;
    std::vector<u8>& wav = made[milliseconds];
    if (wav.empty()) wav = MakePcmWav(ComposeIntroTheme(SoundRate, milliseconds), SoundRate, 8);
    return wav;
}

std::vector<u8> MovieFile(const Movie& m) {
    const std::vector<u8>& wav = Soundtrack(m.Frames * FrameTime);
    ZepaBuilder movie(MovieWidth, MovieHeight, FrameTime, wav);
    Canvas canvas(MovieWidth, MovieHeight);
    for (s32 t = 0; t < m.Frames; ++t) {
        m.Paint(canvas, t);
        // Fades from and to black through palette changes; the full palette otherwise stays.
        const s32 level = std::min(t + 1, m.Frames - t);
        // Filled only after Paint, because it derives from the palette the canvas holds at that
        // frame.
        u8 palette[768];
        FadedPalette(canvas.Palette, level, FadeFrames, palette);
        const bool fading = level < FadeFrames;
        // With 20 frames the level is 1, 2, 3 at t = 0, 1, 2 and 3, 2, 1 at t = 17, 18, 19. The
        // full palette must be sent once at t = 2 to end the fade-in; at t = 17 it is still in
        // force, which the test for the first half sorts out.
        const bool restored = level == FadeFrames && t < m.Frames / 2;
        const u8* shown = fading ? palette : restored ? canvas.Palette : nullptr;
        movie.AddBestFrame(canvas.Pixels, shown, t == 0);
    }
    return movie.Bytes();
}

bool WriteMovies(const std::string& root) {
    // Each movie is built and written before the next is begun. The first failed write ends the
    // run, and the files written before it stay.
    for (const Movie& m : Movies())
        if (!WriteDataFile(root, std::string("data/") + m.Name + ".zpa", MovieFile(m))) return false;
    return true;
}

}  // namespace

OSTVALE_DATA_WRITER("movies", WriteMovies);
