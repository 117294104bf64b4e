#include "core/main_movies.h"

#include "core/global_prefs.h"
#include "core/main_display.h"
#include "core/x_services.h"
#include "framework/zephra-app.h"
#include "framework/zephra-audio.h"
#include "framework/zephra-file.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"

namespace {

constexpr u32 MovieSlot = 10;
constexpr u32 SoundtrackSlot = 0;

// In the other languages the campaign's opening speaks from the speech archive;
// -1 leaves the movie its own soundtrack.
s32 SoundTrack(const char* name) {
    if (OstvalePrefs.Language == LANGUAGE_ENGLISH || !ZephraString::StringCompare(name, "intro", 1)) return -1;
    char entry[] = "intro.wav";
    u8* wav = OstvaleLoadSpeech(entry);
    if (!wav) return -1;
    // The decoder takes the loaded bytes over and frees them.
    return ZephraAudio::DecodeWAV(SoundtrackSlot, wav, ZephraMemory::MemorySize(wav), 1) ? (s32)SoundtrackSlot : -1;
}

}  // namespace

u32 OstvalePlayMovie(const char* name) {
    char path[256];
    const bool fits = ZephraString::StringPrint(path, sizeof path, "data/%s.zpa", name) < (s32)sizeof path - 1;
    lpXSERVICES->StopAllBuffers();
    ZephraAudio::StopAllSounds();
    ClearZephraDisplay();
    if (fits && ZephraFile::FileExists(path, ZEPFILE_READ)) {
        ZephraGFX::InitChunky(MovieSlot, 800, 240, 8);
        ZephraGFX::MovieOpen(MovieSlot, path, SoundTrack(name));
        ZephraGFX::UseChunky(0);
        ZephraOS::InitKeyQueue();
        ZephraOS::InitMouseQueue();
        // A closed window ends the movie as a left click does.
        while (ZephraApp::AppContinue && ZephraGFX::MovieUpdate(1)) {
            ZephraGFX::RedrawDisplay();
            ZephraOS::OSUpdate();
            const ZepEvent click = ZephraOS::GetQueuedMouse();
            if (click.type == ZEP_EVENT_RELEASE && click.value == 0) {
                ZephraGFX::MovieClose();
                ZephraOS::InitMouseQueue();
            }
            ZephraOS::NextInputFrame();
            ZephraOS::RelaxThread(0, "movie");
        }
        ZephraGFX::MovieClose();
        ZephraGFX::FreeChunky(MovieSlot);
    }
    ClearZephraDisplay();
    return 1;
}

u32 MAIN_DISK_PLAY_INTRO() {
    static const char* const Intro[] = {"Tallowin", "publish", "Larkvane", "velmoor", "ostlogo"};
    ZephraAudio::StopAllSounds();
    ClearZephraDisplay();
    // Each movie ends with the screen cleared to the black palette.
    for (const char* name : Intro) {
        if (!ZephraApp::AppContinue) break;
        OstvalePlayMovie(name);
    }
    const u8 black[256 * 3] = {};
    SetZephraPalette(black);
    return 1;
}
