// The build-flag byte of the tiles of an area.
#pragma once
#include "core/sys_rect.h"

// Recomputes the build flags of the tiles of r, clipped to the map; r itself stays.
void L_WHATTOBUILD_Update(SYS_RECT& r);
