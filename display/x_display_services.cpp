#include "display/x_display_services.h"

#include "framework/zephra-gfx.h"

X_DISPLAY_SERVICES::~X_DISPLAY_SERVICES() {
    if (lpMouse == &Mouse) lpMouse = nullptr;
}

GFX_VIEW* X_DISPLAY_SERVICES::ScreenView() {
    if (!ZephraGFX::ValidChunky(0) || ZephraGFX::ChunkyBitDepth(0) != 8) return nullptr;
    Screen = GFX_VIEW{ZephraGFX::ChunkyWidth(0), ZephraGFX::ChunkyHeight(0), ZephraGFX::ChunkyWidth(0),
                      ZephraGFX::ChunkyAddress(0)};
    return &Screen;
}

void X_DISPLAY_SERVICES::BarRemap(GFX_VIEW* view, const SYS_RECT& area, const u8* table) {
    if (view) view->BarRemap(area, table);
}

void X_DISPLAY_SERVICES::CreateMouse(const SYS_RECT& area) {
    if (MouseMade) return;
    MouseMade = true;
    Mouse.Construct(nullptr, &area);
    lpMouse = &Mouse;
}

void X_DISPLAY_SERVICES::SetMouseBob(GFX_BOB* shape) {
    if (lpMouse) lpMouse->SetMouseBob(shape);
}

void X_DISPLAY_SERVICES::UpdateMouse() {
    if (lpMouse) lpMouse->Update();
}

void X_DISPLAY_SERVICES::RestoreMouse(GFX_VIEW* view) {
    if (lpMouse && view) lpMouse->RestoreBob(view);
}

void X_DISPLAY_SERVICES::SaveMouse(GFX_VIEW* view) {
    if (lpMouse && view) lpMouse->SaveBob(view);
}

void X_DISPLAY_SERVICES::DisplayMouse(GFX_VIEW* view) {
    if (lpMouse && view) lpMouse->Display(view);
}
