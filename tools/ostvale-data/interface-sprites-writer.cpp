// "data/gfx/res/guih.rx", the in-game interface's sprite resource, as far as the game
// reads it so far: the pointer shapes (slots 0..8) and the shapes the world reads
// (views and vision circles, slots 50..58 and 411..435); the other slots are empty.
#include <string>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/pointer-sprites.h"
#include "tools/ostvale-data/world-shapes.h"

namespace {

bool WriteInterfaceSprites(const std::string& root) {
    SpriteResourceImage resource(VISION_CIRCLE_SLOT + VISION_CIRCLES);
    u32 slot = 0;
    for (const SpriteImage& s : PointerSprites()) resource.Set(slot++, s);
    for (const auto& [n, s] : WorldShapeSprites()) resource.Set(n, s);
    return WriteDataFile(root, "data/gfx/res/guih.rx", resource.Bytes());
}

}  // namespace

OSTVALE_DATA_WRITER("interface sprites", WriteInterfaceSprites);
