// The build-flag byte of the tiles of an area.
#pragma once
#include "core/sys_rect.h"

// Recomputes the build flags of the tiles of r (already clipped to the map).
void L_WHATTOBUILD_Update(SYS_RECT& r);
