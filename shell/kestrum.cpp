// The shell object: its defaults, the frame update with the cross-fade and the
// pointer, the framed background, names and picture conversion.
#include "shell/kestrum.h"

#include <cstring>

#include "framework/zephra-gfx.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"

KestrumClass Kestrum;

namespace {

// The level falls from 90 to 10 in steps of 10, so a fade lasts nine frames, with 10, 20 and so on
// up to 90 passed to the blit.
constexpr u32 FadeStart = 90;
constexpr u32 FadeStep = 10;
constexpr s32 TileSize = 32;

// The stored screen is laid over the frame whole, blended.
enum : s16 { BLIT_BLEND = ZEPBLIT_TRANSLUCENT | ZEPBLIT_OPAQUE };

// Copies a name cut to the field's size.
void CopyName(char* field, const char* name) {
    const size_t n = name ? strnlen(name, KestrumClass::NameSize - 1) : 0;
    std::memcpy(field, name ? name : "", n);
    field[n] = 0;
}

}  // namespace

KestrumClass::KestrumClass() {
    std::memset(UserName, 0, sizeof UserName);
    std::memset(GameName, 0, sizeof GameName);
    CurrentMode = KESTRUM_MODE_TITLE;
    ScreenWidth = 240;
    ScreenHeight = 240;
    ScreenDepth = 16;
    Scale = 1;
    ShowPointer = 1;
    // The shell starts in mid-fade, so the first frames are blended with the stored screen, which
    // CheckAccumulationBuffer makes black when it creates it.
    FadeLevel = FadeStart;
    StoreRequest = 0;
    CapitalKeyLabels = 1;
    KeyboardShown = 0;
    ShiftPending = 1;
    SetupDefaultModeFunctions();
    for (s32& id : ChunkyIds) id = -1;
    for (s32& id : SoundIds) id = -1;
    ScoreEntries = MaxScoreEntries;
    ClickedKey = -1;
    ClickDepth = 0;
}

// Set the size before the first Update or Accumulate, since the stored screen is created once with
// the size known at that moment.
void KestrumClass::SetScreenMode(u16 width, u16 height, u16 depth, u16 scale) {
    ScreenWidth = width;
    ScreenHeight = height;
    ScreenDepth = depth;
    Scale = scale;
}

void KestrumClass::SetKestrumChunky(u32 k, u32 chunky) {
    if (k < ChunkyCount) ChunkyIds[k] = (s32)chunky;
}

void KestrumClass::SetKestrumSound(u32 k, u32 sound) {
    if (k < SoundCount) SoundIds[k] = (s32)sound;
}

void KestrumClass::SetUserName(const char* name) { CopyName(UserName, name); }

// The name is written into score files and compared when they are read, so it must be set before
// SaveScores or LoadScores.
void KestrumClass::SetGameName(const char* name) {
    CopyName(GameName, name);
    ZephraString::StringToUpper(GameName);
}

void KestrumClass::CheckAccumulationBuffer() {
    const u32 stored = (u32)ChunkyIds[KESTRUM_CHUNKY_STORED];
    // An existing stored screen is kept with its contents, so calling this before each use costs
    // little and doesn't disturb a running fade.
    if (ZephraGFX::ValidChunky(stored)) return;
    if (ZephraGFX::InitChunky(stored, ScreenWidth, ScreenHeight, (u8)ScreenDepth))
        ZephraGFX::ClearChunky(stored, ZephraGFX::COLOUR_BLACK, 0);
}

void KestrumClass::Accumulate() {
    CheckAccumulationBuffer();
    StoreRequest = 1;
}

void KestrumClass::Update() {
    if (CurrentMode < ModeCount && UpdateFunctions[CurrentMode]) UpdateFunctions[CurrentMode]();
    const u32 stored = (u32)ChunkyIds[KESTRUM_CHUNKY_STORED];
    // The frame is copied after the mode has drawn it but before the pointer is added, so no
    // pointer is frozen into the stored screen. Storing skips the blend for that frame, so a
    // request made during a fade captures the plain new screen.
    if (StoreRequest) {
        CheckAccumulationBuffer();
        ZephraGFX::ChunkyCopy(0, stored, 0);
        FadeLevel = FadeStart;
        StoreRequest = 0;
    } else if (FadeLevel > 0) {
        CheckAccumulationBuffer();
        ZephraGFX::Blit(stored, 0, 0, BLIT_BLEND, ZephraGFX::COLOUR_WHITE, (s16)(100 - FadeLevel));
        // The level is unsigned, so the comparison stops it at 0 instead of letting it wrap.
        FadeLevel = FadeLevel > FadeStep ? FadeLevel - FadeStep : 0;
    }
    const s32 pointer = ChunkyIds[KESTRUM_CHUNKY_POINTER];
    if (pointer >= 0 && ShowPointer)
        ZephraGFX::Blit((u32)pointer, ZephraOS::MouseX - 1, ZephraOS::MouseY - 1, ZEPBLIT_ALPHA,
                        ZephraGFX::COLOUR_WHITE, -1);
}

void KestrumClass::RenderDefaultBackground() {
    const s32 base = ChunkyIds[KESTRUM_CHUNKY_BACKGROUND];
    if (base < 0) return;
    const s32 w = ScreenWidth, h = ScreenHeight;
    // The nine tiles lie row by row from base: 0 to 2 along the top, 3 to 5 across the middle and
    // 6 to 8 along the bottom.
    auto tile = [base](s32 k, s32 x, s32 y) {
        ZephraGFX::Blit((u32)(base + k), x, y, ZEPBLIT_OPAQUE, ZephraGFX::COLOUR_WHITE, -1);
    };
    for (s32 x = TileSize; x < w - TileSize; x += TileSize) {
        tile(1, x, 0);
        tile(7, x, h - TileSize);
    }
    for (s32 y = TileSize; y < h - TileSize; y += TileSize) {
        tile(3, 0, y);
        tile(5, w - TileSize, y);
        for (s32 x = TileSize; x < w - TileSize; x += TileSize) tile(4, x, y);
    }
    // The corners are drawn last to cover edge tiles that run into them: at width 240 the last top
    // tile spans 192 to 224, while the corner starts at 208.
    tile(0, 0, 0);
    tile(2, w - TileSize, 0);
    tile(6, 0, h - TileSize);
    tile(8, w - TileSize, h - TileSize);
}

s32 KestrumClass::ConvertGraphic24Bit(const char* source, const char* target) {
    // Slot 0 is the frame itself, so the search starts at 1. Only the first free slot is tried,
    // and it is freed again whether or not the conversion worked; with no free slot the result is
    // 0.
    for (u32 slot = 1; slot < ZephraGFX::MaxChunkies; ++slot) {
        if (ZephraGFX::ValidChunky(slot)) continue;
        const s32 written = ZephraGFX::LoadChunky(slot, source, 8) && ZephraGFX::SaveChunky(slot, target, 1, 9) ? 1 : 0;
        ZephraGFX::FreeChunky(slot);
        return written;
    }
    return 0;
}
