/*
 * Allocates and fills the tables that the landscape, the sprites and the interface draw through.
 * Construct lays texture pages, shading table and player remaps into two large blocks, then loads
 * the files into them; the remaining methods refresh a table in place, so pointers handed to other
 * displays stay good until Destruct. Mission colours come from GLOBAL_GAME_DATA, and the update
 * methods must run again when those change. Palette work has its own order: load, cycles, fixed
 * entries, then the map colours copied from the loaded entries.
 */
#include "display/x_display.h"

#include <cstdint>
#include <cstring>

#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "display/gfx_palette.h"
#include "display/lbm.h"
#include "framework/zephra-app.h"
#include "framework/zephra-file.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"

X_DISPLAY* lpDISPLAY = nullptr;

const u8 X_DISPLAY_PLAYER_DEFAULT_REMAP[X_DISPLAY_PLAYERS][8] = {
    {24, 25, 26, 27, 28, 29, 30, 31},         {32, 33, 34, 35, 36, 37, 38, 39},
    {104, 105, 106, 107, 108, 109, 110, 111}, {16, 17, 18, 19, 20, 21, 22, 23},
    {96, 97, 98, 99, 100, 101, 102, 103},     {209, 210, 211, 212, 213, 214, 215, 216},
    {0, 0, 0, 0, 0, 0, 0, 0},                 {0, 0, 0, 0, 0, 0, 0, 0},
};
const s32 X_DISPLAY_PLAYER_REMAP_CYCLES[2] = {4, 7};

namespace {
// The cycles of the game palette: water, its glints, fire and embers.
struct CYCLE {
    u16 First, Count, Delay;
};
constexpr CYCLE GAME_CYCLES[] = {{240, 8, 0}, {248, 3, 2}, {224, 5, 0}, {237, 3, 2}};
// Rows of the 33-row shading table; the first effect row starts 4 * 256 = 1024 bytes into it.
constexpr u32 EFFECT_SHADES[X_DISPLAY_EFFECT_ROWS] = {4, 20, 7, 18, 30};

// The first 64 KB boundary in a block.
u8* Aligned(u8* block) {
    // Rounds up: 0x2A1234 becomes 0x2B0000, and an address already on a boundary stays.
    return (u8*)(((uintptr_t)block + X_DISPLAY_ALIGNMENT - 1) & ~(uintptr_t)(X_DISPLAY_ALIGNMENT - 1));
}
}  // namespace

void X_DISPLAY::Construct(u8 brightness) {
    Destruct();
    // In the worst case alignment skips 0xFFFF bytes: 0x40000 of pages still fit into 0x50000, and
    // 0x2100 of shading ends exactly with its block.
    static_assert(X_DISPLAY_TEXTURE_BLOCK >= X_DISPLAY_PAGES * X_DISPLAY_PAGE_SIZE + X_DISPLAY_ALIGNMENT - 1);
    static_assert(X_DISPLAY_SHADING_BLOCK >= X_DISPLAY_SHADING_SIZE + X_DISPLAY_ALIGNMENT - 1);
    TextureBlock = (u8*)ZephraMemory::AllocMemory(X_DISPLAY_TEXTURE_BLOCK, 0);
    ShadingBlock = (u8*)ZephraMemory::AllocMemory(X_DISPLAY_SHADING_BLOCK, 0);
    bool whole = TextureBlock && ShadingBlock;
    for (u32 p = 0; p < X_DISPLAY_PLAYERS; p++)
        for (u32 k = 0; k < 2; k++) {
            CycleRemap[p][k] = (u8*)ZephraMemory::AllocMemory(256, 0);
            whole = whole && CycleRemap[p][k];
        }
    if (!whole) {
        ZephraApp::Abort("X_DISPLAY::Construct: no memory for the texture pages and the shading table");
        Destruct();
        return;
    }
    for (u32 i = 0; i < X_DISPLAY_PAGES; i++) TexturePage[i] = Aligned(TextureBlock) + i * X_DISPLAY_PAGE_SIZE;
    ShadingTable = Aligned(ShadingBlock);
    Palette = new GFX_PALETTE();
    ChangeGamma(brightness);
    // The player remap tables take the room behind the shading table, or before it when
    // the boundary lies too far into the block to leave enough behind.
    const u32 remaps = X_DISPLAY_PLAYERS * 256;
    // With the table at offset o, 0x10000 - o bytes are left behind it. If that is under the 0x800
    // needed, o is above 0xF800, so the room in front is more than enough.
    const u32 behind = X_DISPLAY_SHADING_BLOCK - (u32)(ShadingTable - ShadingBlock) - X_DISPLAY_SHADING_SIZE;
    u8* remap = behind >= remaps ? ShadingTable + X_DISPLAY_SHADING_SIZE : ShadingBlock;
    for (u32 p = 0; p < X_DISPLAY_PLAYERS; p++) PlayerRemap[p] = remap + 256 * p;
    UpdatePlayerRemap();
    // These point into the shading table, so LoadGouraud fills them without setting them again.
    for (u32 i = 0; i < X_DISPLAY_EFFECT_ROWS; i++) EffectRow[i] = ShadingTable + 256 * EFFECT_SHADES[i];
    ReloadTexture();
    LoadGouraud();
}

// Pages, player remaps and effect rows lie inside the two blocks and are not freed on their own.
// Clear then drops every pointer, so that a repeated call does not free the same memory twice.
void X_DISPLAY::Destruct() {
    ZephraMemory::FreeMemory(TextureBlock);
    ZephraMemory::FreeMemory(ShadingBlock);
    for (auto& player : CycleRemap)
        for (u8* table : player) ZephraMemory::FreeMemory(table);
    delete Palette;
    Clear();
}

void X_DISPLAY::Clear() {
    ShadingTable = nullptr;
    std::memset(TexturePage, 0, sizeof TexturePage);
    TextureBlock = ShadingBlock = nullptr;
    std::memset(PlayerRemap, 0, sizeof PlayerRemap);
    std::memset(CycleRemap, 0, sizeof CycleRemap);
    std::memset(EffectRow, 0, sizeof EffectRow);
    Palette = nullptr;
    Brightness = 0;
}

void X_DISPLAY::ChangeGamma(u8 level) {
    if (!Palette) return;
    if (level > X_DISPLAY_BRIGHTEST) level = X_DISPLAY_BRIGHTEST;
    Brightness = level;
    char name[32];
    ZephraString::StringPrint(name, sizeof name, "data/gfx/pal%d.bbm", level);
    LBM_GetPaletteFromLBM(name, Palette);
    // Without this reset each change of brightness would add the four cycles once more.
    Palette->CycleCount = 0;
    for (const CYCLE& c : GAME_CYCLES) Palette->CreateColorCycling(c.First, c.Count, c.Delay);
    Palette->SetRGB(0, 255, 255, 0);
    Palette->SetRGB(255, 255, 255, 0);
    // Last, because it copies entries of the palette just loaded, in the new brightness.
    UpdatePlayerMapColors();
}

void X_DISPLAY::UpdatePlayerMapColors() {
    if (!Palette) return;
    for (u32 p = 0; p < X_DISPLAY_PLAYERS; p++) {
        const u8 colour = GLOBAL_GAME_DATA.PlayerMapColor[p];
        // 255 means the mission named no colour. The eight targets, 229 to 236, lie between the
        // cycled ranges 224 to 228 and 237 to 239, so cycling does not move them.
        if (colour < 255) Palette->SetRGB((u8)(X_DISPLAY_FIRST_MAP_COLOUR + p), Palette->Entry[colour]);
    }
}

void X_DISPLAY::UpdatePlayerRemap() {
    if (!ShadingTable) return;
    for (u32 p = 0; p < X_DISPLAY_PLAYERS; p++) {
        const u8* mission = GLOBAL_GAME_DATA.PlayerShades[p];
        // A first shade of 255 marks a player without mission shades; the other seven are not
        // looked at.
        const u8* shades = mission[0] < 255 ? mission : X_DISPLAY_PLAYER_DEFAULT_REMAP[p];
        u8* remap = PlayerRemap[p];
        for (u32 i = 0; i < 256; i++) remap[i] = (u8)i;
        std::memcpy(remap + X_DISPLAY_OWNER_ENTRY, shades, 8);
        for (u32 k = 0; k < 2; k++) {
            u8* cycle = CycleRemap[p][k];
            for (u32 i = 0; i < 256; i++) cycle[i] = (u8)i;
            for (s32 j = 0; j < 8; j++) {
                // Shifted by 4, shades 0 to 7 become 4, 5, 6, 7, 7, 7, 7, 7; shifted by 7, all
                // become the last one.
                const s32 shade = j + X_DISPLAY_PLAYER_REMAP_CYCLES[k];
                cycle[X_DISPLAY_OWNER_ENTRY + j] = remap[X_DISPLAY_OWNER_ENTRY + (shade > 7 ? 7 : shade)];
            }
        }
    }
}

void X_DISPLAY::LoadGouraud() {
    if (!ShadingTable) return;
    int* file = ZephraFile::FileOpen("data/gfx/gouraud.dat", ZEPFILE_READ);
    if (!file) return;
    // Read aside first, so that a short file cannot leave the table half replaced.
    u8 read[X_DISPLAY_SHADING_SIZE];
    if (ZephraFile::FileRead(file, read, (s32)sizeof read, 0) == (s32)sizeof read)
        std::memcpy(ShadingTable, read, sizeof read);
    ZephraFile::FileClose(file);
}

u32 X_DISPLAY::SaveGouraud() const {
    if (!ShadingTable) return 0;
    int* file = ZephraFile::FileOpen("data/gfx/gouraud.dat", ZEPFILE_WRITE);
    if (!file) return 0;
    const bool written = ZephraFile::FileWrite(file, ShadingTable, (s32)X_DISPLAY_SHADING_SIZE) == (s32)X_DISPLAY_SHADING_SIZE;
    // The close stands first in the condition, so the file is closed after a failed write too, and
    // a failed close also counts as failure.
    return ZephraFile::FileClose(file) && written ? 1 : 0;
}

void X_DISPLAY::ReloadTexture() {
    for (u32 i = 0; i < X_DISPLAY_PAGES && TexturePage[i]; i++) {
        char name[32];
        ZephraString::StringPrint(name, sizeof name, "data/gfx/text%u.dat", i);
        GFX_BOB* page = LBM_CreateBobFromLBM(name, 1);
        if (!page) continue;
        // The copy takes a full 64 KB, so a picture of another size would be read past its end or
        // land with shifted rows.
        if (page->Width == 256 && page->Height == 256) std::memcpy(TexturePage[i], page->Pixels, X_DISPLAY_PAGE_SIZE);
        page->Destruct();
        delete page;
    }
}
