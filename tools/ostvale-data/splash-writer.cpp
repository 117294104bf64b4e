// The picture shown when the program ends: the castle at dusk under the title.
#include <algorithm>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/picture-files.h"
#include "tools/ostvale-data/scene-painter.h"

namespace {

bool WriteSplash(const std::string& root) {
    Canvas canvas(800, 600);
    Scene scene;
    scene.Title = "OSTVALE";
    scene.TitleY = 20;
    scene.TitleSize = 0.75f;
    PaintScene(canvas, scene, 7);
    IndexedPicture picture;
    picture.Width = 800;
    picture.Height = 600;
    picture.Pixels = canvas.Pixels;
    std::copy(canvas.Palette, canvas.Palette + 768, picture.Palette);
    return WriteDataFile(root, "data/splash.tga", TgaImage(picture));
}

}  // namespace

OSTVALE_DATA_WRITER("splash", WriteSplash);
