// Stands in for the world display and the sound pool until they exist: the house
// sprite resource, sound objects, the game's positional samples, the frame's drawing
// and the palette's colour cycles.
#pragma once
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
    u32 SoundUpdates = 0;  // X_SOUND_POOL_Update
    u32 Displays = 0;      // MAIN_DisplayAll
    // Speech played from the archive, and the stops of every sound.
    u32 SpeechPlayed = 0;
    char LastSpeech[64] = {};
    u32 SoundStops = 0;
};

extern DISPLAY_STATE DisplayState;

// No sprites, nothing asked.
void ResetDisplay();

GFX_BOB* BOB_RESOURCE_GetHouseBob(u16 sprite);
// A sound object played without position.
void X_SOUND_POOL_PlayObject(u16 sound);
void X_SOUND_POOL_Play2DObjectFromDisk(u8 type, u8 kind, u8 x, u8 y);
// A sample at a map position, heard only where the local player has explored.
void GLOBAL_GAME_DATA_PlayPositionSample(u16 sound, u8 x, u8 y);
void X_SOUND_POOL_Update();
// The speech sample "<name>.wav" of the speech archive, played once without position in a
// sound slot of its own; nothing when it is missing.
void X_SOUND_POOL_Play2DFileFromDisk(const char* name);
// Every playing sound stops.
void X_SOUND_POOL_StopAllBuffers();
void MAIN_DisplayAll();
// 1 when a colour cycle rotated.
u32 GFX_PALETTE_UpdateAllColorCycles();

}  // namespace STANDIN
