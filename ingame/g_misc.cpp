/*
 * Finds sprites, texts and shading rows by number, mostly by adding a type to the start of its
 * group and asking the loaded resource. Sprite lookups meet in G_MISC_GetIconBob and text lookups
 * in G_MISC_GetString, so the check for a resource not loaded sits there once. The border
 * functions repeat a middle sprite along the view and set an end piece on both sides.
 */
#include "ingame/g_misc.h"

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/text_lib.h"
#include "display/gfx_view.h"
#include "display/x_display.h"

GFX_BOB* G_MISC_GetIconBob(u16 id) { return lpGUIBOBRESOURCE ? lpGUIBOBRESOURCE->GetBob(id) : nullptr; }

GFX_BOB* G_MISC_GetUnitIcon(u8 type) { return G_MISC_GetIconBob((u16)(140 + type)); }

GFX_BOB* G_MISC_GetLargeUnitIcon(u8 type) { return G_MISC_GetIconBob((u16)(520 + type)); }

GFX_BOB* G_MISC_GetHouseIcon(u8 type) { return G_MISC_GetIconBob((u16)(300 + type)); }

GFX_BOB* G_MISC_GetHouseMiniIcon(u8 type) { return G_MISC_GetIconBob((u16)(250 + type)); }

GFX_BOB* G_MISC_GetWareIcon(u8 ware) { return G_MISC_GetIconBob((u16)(350 + ware)); }

BOB_RESOURCE* G_MISC_GetGuiResource() { return lpGUIBOBRESOURCE; }

const char* G_MISC_GetString(u16 id) { return lpNAME_LIBRARY ? lpNAME_LIBRARY->GetString(id) : nullptr; }

const char* G_MISC_GetHouseName(u8 type) { return G_MISC_GetString((u16)(1 + type)); }

const char* G_MISC_GetWareName(u8 ware) { return G_MISC_GetString((u16)(40 + ware)); }

const char* G_MISC_GetUnitName(u8 type) { return G_MISC_GetString((u16)(70 + type)); }

const u8* G_MISC_GetRemapTable(u16 row) {
    // Row 260 is thus row 4, which starts 4 * 256 = 1024 bytes into the table.
    const u32 r = row & 0xFF;
    if (!lpDISPLAY || !lpDISPLAY->ShadingTable || r >= X_DISPLAY_SHADES) return nullptr;
    return lpDISPLAY->ShadingTable + 256 * r;
}

const u8* G_MISC_GetGuiRemapTable(u8 effect) {
    if (!lpDISPLAY || effect >= X_DISPLAY_EFFECT_ROWS) return nullptr;
    return lpDISPLAY->EffectRow[effect];
}

GFX_PALETTE* G_MISC_GetPalette() { return lpDISPLAY ? lpDISPLAY->Palette : nullptr; }

void G_MISC_DrawHorLine(GFX_VIEW* view, s32 y, GFX_BOB* middle, GFX_BOB* end) {
    // A middle piece of width 0 is turned away here because the count below divides by it.
    if (!view || !middle || !end || !middle->Width) return;
    // One piece more than fits, so no gap is left before the right end. A view of 640 with ends of
    // 20 and a middle of 50 gives 600 / 50 + 1 = 13 pieces; the end piece is drawn afterwards and
    // covers them from 620 on.
    const s16 n = (s16)(((s32)view->Width - 2 * end->Width) / middle->Width + 1);
    for (s32 i = 0; i < n; i++) middle->Put(view, end->Width + i * middle->Width, y);
    end->Put(view, 0, y);
    end->Put(view, view->Width - end->Width, y);
}

void G_MISC_DrawVerLine(GFX_VIEW* view, s32 x, GFX_BOB* middle, GFX_BOB* end) {
    if (!view || !middle || !end || !middle->Height) return;
    // Counted down the height in the same way: 480 with ends of 16 and a middle of 32 gives 448 /
    // 32 + 1 = 15 pieces.
    const s16 n = (s16)(((s32)view->Height - 2 * end->Height) / middle->Height + 1);
    for (s32 i = 0; i < n; i++) middle->Put(view, x, end->Height + i * middle->Height);
    end->Put(view, x, 0);
    end->Put(view, x, view->Height - end->Height);
}
