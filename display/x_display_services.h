// What the game core asks of the graphics objects, the world display and the sound
// (core/x_services.h), carried out by the real objects behind their global pointers: the
// pointer and the sound pool across games, and per game the display resources, the
// minimap, the landscape, the sprite layer and the six fonts. The program's entry
// installs it as lpXSERVICES.
#pragma once
#include "core/x_services.h"
#include "display/gfx_view.h"
#include "display/sys_mouse.h"

class X_DISPLAY_SERVICES : public X_SERVICES {
public:
    X_DISPLAY_SERVICES() = default;
    ~X_DISPLAY_SERVICES() override;
    X_DISPLAY_SERVICES(const X_DISPLAY_SERVICES&) = delete;
    X_DISPLAY_SERVICES& operator=(const X_DISPLAY_SERVICES&) = delete;

    // Null while render buffer 0 is not an 8-bit picture.
    GFX_VIEW* ScreenView() override;
    void BarRemap(GFX_VIEW* view, const SYS_RECT& area, const u8* table) override;

    // The pointer becomes lpMouse; a second call changes nothing.
    void CreateMouse(const SYS_RECT& area) override;
    void SetMouseBob(GFX_BOB* shape) override;
    void UpdateMouse() override;
    void RestoreMouse(GFX_VIEW* view) override;
    void SaveMouse(GFX_VIEW* view) override;
    void DisplayMouse(GFX_VIEW* view) override;

    void CreateSoundPool(const char* bank, u32 hearingDistance) override;
    void DeleteSoundPool() override;
    void UpdateSoundPool() override;
    void PlayObject(u16 sound) override;
    void Play2DObject(u16 sound, s32 x, s32 y) override;
    void Play2DObjectFromDisk(u8 type, u8 kind, s32 x, s32 y) override;
    u32 Play2DFileFromDisk(const char* name) override;
    void StopAllBuffers() override;

    void CreateDisplay(u8 brightness) override;
    void DeleteDisplay() override;
    const u8* Palette() override;
    const u8* PauseRemap() override;
    void ChangeGamma(u8 level) override;
    void UpdatePlayerRemap() override;
    void UpdatePlayerMapColors() override;
    u32 UpdateAllColorCycles() override;

    void CreateMapOverview(const SYS_RECT& screen) override;
    void DeleteMapOverview() override;
    void SetNewMap() override;
    void SetCursorSize(u16 width, u16 height) override;
    void SetCursorPosition(s32 x, s32 y) override;
    X_VIEW_CURSOR GetCursor() override;
    void UpdateMapOverview(GFX_VIEW* view) override;
    void DrawAllLines() override;

    void CreateMapDisplay(const SYS_RECT& area) override;
    void DeleteMapDisplay() override;
    void SetMapDisplayRedraw() override;
    u32 DisplayMap(GFX_VIEW* view, u8 x, u8 y, u8& redraw) override;
    SYS_RECT MapArea(const GFX_VIEW* view) override;

    void CreateBobDisplay(const SYS_RECT& area) override;
    void DeleteBobDisplay() override;
    void DrawBobDisplay(GFX_VIEW* view, u32 x, u32 y) override;
    GFX_BOB* GetHouseBob(u16 sprite) override;

    void CreateFont(X_FONT font, const char* path) override;
    void DeleteFont(X_FONT font) override;
    u16 GetTextWidth(X_FONT font, const char* text) override;
    void Print(X_FONT font, GFX_VIEW* view, s32 x, s32 y, const char* text) override;

private:
    GFX_VIEW Screen = {};
    SYS_MOUSE Mouse;
    bool MouseMade = false;
};
