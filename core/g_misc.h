// The interface sprites by number, as the world reads them.
#pragma once
#include "framework/zephra-types.h"

struct GFX_BOB;

// The sprite with that id, or null when none is installed.
GFX_BOB* G_MISC_GetIconBob(u16 id);
// Installs the sprite behind an id (null removes it); the caller keeps it alive.
void G_MISC_SetIconBob(u16 id, GFX_BOB* bob);
