// Stands in for the world display and the sound pool until they exist: the house
// sprite resource, sound objects, the game's positional samples, and the least form of
// the display services (core/x_services.h): a display record with a palette, the eight
// player remap tables and the pause remap table, the minimap's view cursor clamped to
// the map, and recorders for the pointer, the sound pool, the landscape's redraw flag,
// the sprite display and the fonts. Nothing is drawn.
#pragma once
#include <string>
#include <vector>

#include "core/sys_rect.h"
#include "core/x_services.h"
#include "framework/zephra-types.h"

struct GFX_BOB;

namespace STANDIN {

struct DISPLAY_STATE {
    // The house sprite resource.
    GFX_BOB** HouseSprites = nullptr;
    u32 HouseSpriteCount = 0;
    // Asked.
    u32 SoundsPlayed = 0;
    u32 DeathSounds = 0;

    // The pointer.
    u32 MiceMade = 0;
    SYS_RECT MouseArea = {};
    GFX_BOB* MouseShape = nullptr;
    u32 MouseUpdates = 0;
    u32 MouseRestores = 0;
    u32 MouseSaves = 0;
    u32 MouseDisplays = 0;

    // The sound pool.
    u32 SoundPool = 0;  // 1 while it exists
    u32 SoundPoolsMade = 0;
    std::string SoundBank;
    u32 HearingDistance = 0;
    u32 SoundUpdates = 0;

    // The display record.
    u32 Display = 0;  // 1 while it exists
    u8 Brightness = 0;
    u8 Palette[256 * 3] = {};
    u8 PlayerRemap[8][256] = {};
    u8 PauseRemap[256] = {};  // darkens every colour to 0, as an empty shading table does
    u32 ColorCycles = 0;      // UpdateAllColorCycles' answer
    u32 Remaps = 0;           // BarRemap
    SYS_RECT LastRemapArea = {};
    const u8* LastRemapTable = nullptr;

    // The minimap.
    u32 MapOverview = 0;
    SYS_RECT MapOverviewScreen = {};
    X_VIEW_CURSOR Cursor = {};
    u32 MinimapRows = 0;
    u32 AllLinesDrawn = 0;
    u32 NewMaps = 0;

    // The landscape and the sprites.
    u32 MapDisplay = 0;
    SYS_RECT MapDisplayArea = {};
    u32 RedrawAll = 0;  // the landscape's full-redraw flag
    u32 LandscapeDraws = 0;
    u32 BobDisplay = 0;
    u32 BobDraws = 0;

    // The fonts: the path each was made from, empty while it does not exist.
    std::string Font[X_FONT_COUNT];
    u32 FontsMade = 0;
    std::vector<std::string> Printed;

    // Speech played from the archive, and the stops of every sound.
    u32 SpeechPlayed = 0;
    char LastSpeech[64] = {};
    s32 SpeechAnswer = -1;  // -1: whether the sample plays; 0 or 1: that answer
    u32 SoundStops = 0;
};

extern DISPLAY_STATE DisplayState;

// No sprites, nothing asked, nothing made.
void ResetDisplay();

GFX_BOB* BOB_RESOURCE_GetHouseBob(u16 sprite);
// A sound object played without position.
void X_SOUND_POOL_PlayObject(u16 sound);
void X_SOUND_POOL_Play2DObjectFromDisk(u8 type, u8 kind, u8 x, u8 y);
// A sample at a map position, heard only where the local player has explored.
void GLOBAL_GAME_DATA_PlayPositionSample(u16 sound, u8 x, u8 y);
// The speech sample "<name>.wav" of the speech archive, played once without position in a
// sound slot of its own: 1 when it plays, 0 when it is missing or cannot be played, or
// the answer a test has set.
u32 X_SOUND_POOL_Play2DFileFromDisk(const char* name);
// Every playing sound stops.
void X_SOUND_POOL_StopAllBuffers();

// The least form of the display services, recording into DisplayState.
X_SERVICES* DisplayServices();

}  // namespace STANDIN
