// The display services that the graphics objects already give the core: the screen view over
// the framework's render buffer, remaps into it, and the software pointer behind lpMouse,
// which lives across games. The world display, its fonts and the sound pool are handed on to
// the core's least form until they exist. The program's entry installs it as lpXSERVICES.
#pragma once
#include "core/x_services.h"
#include "display/gfx_view.h"
#include "display/sys_mouse.h"

class X_DISPLAY_SERVICES : public X_SERVICES {
public:
    explicit X_DISPLAY_SERVICES(X_SERVICES* rest) : Rest(rest) {}
    ~X_DISPLAY_SERVICES() override;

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

    void CreateSoundPool(const char* bank, u32 hearingDistance) override { Rest->CreateSoundPool(bank, hearingDistance); }
    void DeleteSoundPool() override { Rest->DeleteSoundPool(); }
    void UpdateSoundPool() override { Rest->UpdateSoundPool(); }
    void CreateDisplay(u8 brightness) override { Rest->CreateDisplay(brightness); }
    void DeleteDisplay() override { Rest->DeleteDisplay(); }
    const u8* Palette() override { return Rest->Palette(); }
    const u8* PauseRemap() override { return Rest->PauseRemap(); }
    void ChangeGamma(u8 level) override { Rest->ChangeGamma(level); }
    void UpdatePlayerRemap() override { Rest->UpdatePlayerRemap(); }
    void UpdatePlayerMapColors() override { Rest->UpdatePlayerMapColors(); }
    u32 UpdateAllColorCycles() override { return Rest->UpdateAllColorCycles(); }
    void CreateMapOverview(const SYS_RECT& screen) override { Rest->CreateMapOverview(screen); }
    void DeleteMapOverview() override { Rest->DeleteMapOverview(); }
    void SetNewMap() override { Rest->SetNewMap(); }
    void SetCursorSize(u16 width, u16 height) override { Rest->SetCursorSize(width, height); }
    void SetCursorPosition(s32 x, s32 y) override { Rest->SetCursorPosition(x, y); }
    X_VIEW_CURSOR GetCursor() override { return Rest->GetCursor(); }
    void UpdateMapOverview(GFX_VIEW* view) override { Rest->UpdateMapOverview(view); }
    void DrawAllLines() override { Rest->DrawAllLines(); }
    void CreateMapDisplay(const SYS_RECT& area) override { Rest->CreateMapDisplay(area); }
    void DeleteMapDisplay() override { Rest->DeleteMapDisplay(); }
    void SetMapDisplayRedraw() override { Rest->SetMapDisplayRedraw(); }
    u32 DisplayMap(GFX_VIEW* view, u8 x, u8 y, u8& redraw) override { return Rest->DisplayMap(view, x, y, redraw); }
    void CreateBobDisplay(const SYS_RECT& area) override { Rest->CreateBobDisplay(area); }
    void DeleteBobDisplay() override { Rest->DeleteBobDisplay(); }
    void DrawBobDisplay(GFX_VIEW* view, u32 x, u32 y) override { Rest->DrawBobDisplay(view, x, y); }
    void CreateFont(X_FONT font, const char* path) override { Rest->CreateFont(font, path); }
    void DeleteFont(X_FONT font) override { Rest->DeleteFont(font); }
    u16 GetTextWidth(X_FONT font, const char* text) override { return Rest->GetTextWidth(font, text); }
    void Print(X_FONT font, GFX_VIEW* view, s32 x, s32 y, const char* text) override { Rest->Print(font, view, x, y, text); }

private:
    X_SERVICES* Rest;
    GFX_VIEW Screen = {};
    SYS_MOUSE Mouse;
    bool MouseMade = false;
};
