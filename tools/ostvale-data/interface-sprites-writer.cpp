// The interface sprites "data/gfx/res/guih.rx": a table with room for every slot the
// interface names, holding so far the pointer shapes in slots 0..8 and what the world
// display draws over the landscape.
#include <string>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/map-mark-sprites.h"
#include "tools/ostvale-data/pointer-sprites.h"
#include "tools/ostvale-data/sprite-files.h"

namespace {

constexpr u32 INTERFACE_SPRITE_SLOTS = 555;

bool WriteInterfaceSprites(const std::string& root) {
    SpriteResourceImage sprites(INTERFACE_SPRITE_SLOTS);
    u32 slot = 0;
    for (SpriteImage& pointer : PointerSprites()) sprites.Set(slot++, std::move(pointer));
    MapMarkSprites(sprites);
    return WriteDataFile(root, "data/gfx/res/guih.rx", sprites.Bytes());
}

}  // namespace

OSTVALE_DATA_WRITER("interface-sprites", WriteInterfaceSprites);
