#include "core/g_misc.h"

namespace {

// The interface resource holds fewer sprites than this.
constexpr u32 ICON_COUNT = 1024;
GFX_BOB* Icons[ICON_COUNT];

}  // namespace

GFX_BOB* G_MISC_GetIconBob(u16 id) { return id < ICON_COUNT ? Icons[id] : nullptr; }

void G_MISC_SetIconBob(u16 id, GFX_BOB* bob) {
    if (id < ICON_COUNT) Icons[id] = bob;
}
