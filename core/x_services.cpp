#include "core/x_services.h"

namespace {

// Holds no state, so one instance serves all callers. A new pure virtual in X_SERVICES needs an
// override here, or NoDisplay no longer compiles.
class NO_DISPLAY : public X_SERVICES {
public:
    GFX_VIEW* ScreenView() override { return nullptr; }
    void BarRemap(GFX_VIEW*, const SYS_RECT&, const u8*) override {}
    void CreateMouse(const SYS_RECT&) override {}
    void SetMouseBob(GFX_BOB*) override {}
    void UpdateMouse() override {}
    void RestoreMouse(GFX_VIEW*) override {}
    void SaveMouse(GFX_VIEW*) override {}
    void DisplayMouse(GFX_VIEW*) override {}
    void CreateSoundPool(const char*, u32) override {}
    void DeleteSoundPool() override {}
    void UpdateSoundPool() override {}
    void PlayObject(u16) override {}
    void Play2DObject(u16, s32, s32) override {}
    void Play2DObjectFromDisk(u8, u8, s32, s32) override {}
    u32 Play2DFileFromDisk(const char*) override { return 0; }
    void StopAllBuffers() override {}
    void CreateDisplay(u8) override {}
    void DeleteDisplay() override {}
    const u8* Palette() override { return nullptr; }
    const u8* PauseRemap() override { return nullptr; }
    void ChangeGamma(u8) override {}
    void UpdatePlayerRemap() override {}
    void UpdatePlayerMapColors() override {}
    u32 UpdateAllColorCycles() override { return 0; }
    void CreateMapOverview(const SYS_RECT&) override {}
    void DeleteMapOverview() override {}
    void SetNewMap() override {}
    void SetCursorSize(u16, u16) override {}
    void SetCursorPosition(s32, s32) override {}
    // Positions set earlier are not kept: after SetCursorPosition(5, 7) this still gives 0, 0, and
    // width and height are 0 too.
    X_VIEW_CURSOR GetCursor() override { return {}; }
    void UpdateMapOverview(GFX_VIEW*) override {}
    void DrawAllLines() override {}
    void CreateMapDisplay(const SYS_RECT&) override {}
    void DeleteMapDisplay() override {}
    void SetMapDisplayRedraw() override {}
    // The redraw counter stays as it was, so a caller must not loop until it reaches 0.
    u32 DisplayMap(GFX_VIEW*, u8, u8, u8&) override { return 0; }
    SYS_RECT MapArea(const GFX_VIEW*) override { return {}; }
    void CreateBobDisplay(const SYS_RECT&) override {}
    void DeleteBobDisplay() override {}
    void DrawBobDisplay(GFX_VIEW*, u32, u32) override {}
    GFX_BOB* GetHouseBob(u16) override { return nullptr; }
    void CreateFont(X_FONT, const char*) override {}
    void DeleteFont(X_FONT) override {}
    u16 GetTextWidth(X_FONT, const char*) override { return 0; }
    void Print(X_FONT, GFX_VIEW*, s32, s32, const char*) override {}
};

NO_DISPLAY NoDisplay;

}  // namespace

// NoDisplay has static storage: whoever installs another service must not delete the old pointer
// while it points here.
X_SERVICES* lpXSERVICES = &NoDisplay;
