#include "core/standins_display.h"

#include "core/global_prefs.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-string.h"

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

void X_SOUND_POOL_Play2DFileFromDisk(const char* name) {
    DisplayState.SpeechPlayed++;
    ZephraString::StringCopyZ(DisplayState.LastSpeech, sizeof DisplayState.LastSpeech, name ? name : "");
    char entry[sizeof DisplayState.LastSpeech + 4];
    ZephraString::StringPrint(entry, sizeof entry, "%s.wav", DisplayState.LastSpeech);
    // The slot after the movies' soundtrack.
    constexpr u32 SpeechSlot = 1;
    u8* wav = OstvaleLoadSpeech(entry);
    if (!wav) return;
    // The decoder takes the loaded bytes over and frees them.
    if (ZephraAudio::DecodeWAV(SpeechSlot, wav, ZephraMemory::MemorySize(wav), 1))
        ZephraAudio::PlaySound(SpeechSlot, 0, 100, 0, 0);
}

void X_SOUND_POOL_StopAllBuffers() {
    DisplayState.SoundStops++;
    ZephraAudio::StopAllSounds();
}

void MAIN_DisplayAll() { DisplayState.Displays++; }

u32 GFX_PALETTE_UpdateAllColorCycles() { return 0; }

}  // namespace STANDIN
