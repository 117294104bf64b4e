#include "core/standins_display.h"

namespace STANDIN {

DISPLAY_STATE DisplayState;

void ResetDisplay() { DisplayState = DISPLAY_STATE(); }

GFX_BOB* BOB_RESOURCE_GetHouseBob(u16 sprite) {
    return sprite < DisplayState.HouseSpriteCount ? DisplayState.HouseSprites[sprite] : nullptr;
}

void X_SOUND_POOL_PlayObject(u16) { DisplayState.SoundsPlayed++; }

void X_SOUND_POOL_Play2DObjectFromDisk(u8, u8, u8, u8) { DisplayState.DeathSounds++; }

void GLOBAL_GAME_DATA_PlayPositionSample(u16, u8, u8) { DisplayState.SoundsPlayed++; }

void X_SOUND_POOL_Update() { DisplayState.SoundUpdates++; }

void MAIN_DisplayAll() { DisplayState.Displays++; }

u32 GFX_PALETTE_UpdateAllColorCycles() { return 0; }

}  // namespace STANDIN
