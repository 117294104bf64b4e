/*
 * Forwards the calls of the game and interface to the display objects behind global pointers, and
 * creates and deletes those objects. Calls for an object that does not exist do nothing or return
 * 0, null or an empty value, so callers need not ask first. Each Create replaces the object before
 * it. CreateDisplay has to come before CreateMapDisplay and CreateBobDisplay, which take their
 * tables from lpDISPLAY.
 */
#include "display/x_display_services.h"

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "display/gfx_palette.h"
#include "display/gfx_view.h"
#include "display/x_bobdisplay.h"
#include "display/x_display.h"
#include "display/x_mapdisplay.h"
#include "display/x_mapoverview.h"
#include "display/x_sound_pool.h"
#include "framework/zephra-gfx.h"

namespace {

// Indexed by X_FONT. It holds the addresses of the global font pointers, so creating or deleting a
// font here changes what users of those globals see.
GFX_FONT** const FONTS[X_FONT_COUNT] = {&lpFONT_NORMAL,          &lpFONT_SMALL, &lpFONT_LARGE,
                                        &lpFONT_NORMAL_OUTLINE, &lpFONT_GREY,  &lpFONT_METAL};

// A font number past the six is a broken invariant and gets a scratch slot that stays empty.
GFX_FONT*& FontOf(X_FONT font) {
    // Static because a reference to it is returned; cleared on each call so that nothing stored
    // there is found again.
    static GFX_FONT* none;
    none = nullptr;
    return font < X_FONT_COUNT ? *FONTS[font] : none;
}

template <class T>
void Delete(T*& p) {
    // Takes the pointer by reference to null it, which the existence checks in this file rely on.
    delete p;
    p = nullptr;
}

}  // namespace

X_DISPLAY_SERVICES::~X_DISPLAY_SERVICES() {
    // The mouse is a member and dies with this object, so the global must not keep pointing at it.
    // A different mouse set there is left alone.
    if (lpMouse == &Mouse) lpMouse = nullptr;
}

GFX_VIEW* X_DISPLAY_SERVICES::ScreenView() {
    // Sprites and remap tables work on palette indices, so only an 8-bit screen will do. The null
    // returned otherwise is accepted by the drawing calls below, which then draw nothing.
    if (!ZephraGFX::ValidChunky(0) || ZephraGFX::ChunkyBitDepth(0) != 8) return nullptr;
    // Filled anew on every call, as the screen's address and size may change. All callers share
    // this one view, so an earlier pointer shows the new values too.
    Screen = GFX_VIEW{ZephraGFX::ChunkyWidth(0), ZephraGFX::ChunkyHeight(0), ZephraGFX::ChunkyWidth(0),
                      ZephraGFX::ChunkyAddress(0)};
    return &Screen;
}

void X_DISPLAY_SERVICES::BarRemap(GFX_VIEW* view, const SYS_RECT& area, const u8* table) {
    // The table may be null, as PauseRemap returns when there is no display; the area then stays
    // as it is.
    if (view && table) view->BarRemap(area, table);
}

void X_DISPLAY_SERVICES::CreateMouse(const SYS_RECT& area) {
    // Only the first call counts; a later one with another area changes nothing.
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

void X_DISPLAY_SERVICES::CreateSoundPool(const char* bank, u32 hearingDistance) {
    // The old pool goes before the new one is built, so the two never exist together.
    DeleteSoundPool();
    lpSOUND_POOL = new X_SOUND_POOL(bank);
    lpSOUND_POOL->HearingDistance = hearingDistance;
}

void X_DISPLAY_SERVICES::DeleteSoundPool() { Delete(lpSOUND_POOL); }

void X_DISPLAY_SERVICES::UpdateSoundPool() {
    if (lpSOUND_POOL) lpSOUND_POOL->Update();
}

void X_DISPLAY_SERVICES::PlayObject(u16 sound) {
    if (lpSOUND_POOL) lpSOUND_POOL->PlayObject(sound);
}

void X_DISPLAY_SERVICES::Play2DObject(u16 sound, s32 x, s32 y) {
    if (lpSOUND_POOL) lpSOUND_POOL->Play2DObject(sound, x, y);
}

void X_DISPLAY_SERVICES::Play2DObjectFromDisk(u8 type, u8 kind, s32 x, s32 y) {
    if (lpSOUND_POOL) lpSOUND_POOL->Play2DObjectFromDisk(type, kind, x, y);
}

u32 X_DISPLAY_SERVICES::Play2DFileFromDisk(const char* name) {
    return lpSOUND_POOL ? lpSOUND_POOL->Play2DFileFromDisk(name) : 0;
}

void X_DISPLAY_SERVICES::StopAllBuffers() {
    if (lpSOUND_POOL) lpSOUND_POOL->StopAllBuffers();
}

void X_DISPLAY_SERVICES::CreateDisplay(u8 brightness) {
    // This frees the remap tables whose addresses an existing bob display holds, so
    // CreateBobDisplay must run again before the next sprites are drawn.
    DeleteDisplay();
    lpDISPLAY = new X_DISPLAY();
    lpDISPLAY->Construct(brightness);
}

void X_DISPLAY_SERVICES::DeleteDisplay() { Delete(lpDISPLAY); }

const u8* X_DISPLAY_SERVICES::Palette() {
    // Points at the red byte of entry 0, the start of the colour table inside the palette. It is
    // good only until the display is deleted. Palette is checked as well, since a display that got
    // no memory exists without one.
    return lpDISPLAY && lpDISPLAY->Palette ? &lpDISPLAY->Palette->Entry[0].Red : nullptr;
}

const u8* X_DISPLAY_SERVICES::PauseRemap() { return lpDISPLAY ? lpDISPLAY->EffectRow[0] : nullptr; }

void X_DISPLAY_SERVICES::ChangeGamma(u8 level) {
    if (lpDISPLAY) lpDISPLAY->ChangeGamma(level);
}

void X_DISPLAY_SERVICES::UpdatePlayerRemap() {
    if (lpDISPLAY) lpDISPLAY->UpdatePlayerRemap();
}

void X_DISPLAY_SERVICES::UpdatePlayerMapColors() {
    if (lpDISPLAY) lpDISPLAY->UpdatePlayerMapColors();
}

u32 X_DISPLAY_SERVICES::UpdateAllColorCycles() {
    return lpDISPLAY && lpDISPLAY->Palette ? lpDISPLAY->Palette->UpdateAllColorCycles() : 0;
}

void X_DISPLAY_SERVICES::CreateMapOverview(const SYS_RECT& screen) {
    DeleteMapOverview();
    lpMAPOVERVIEW = new X_MAPOVERVIEW();
    lpMAPOVERVIEW->Construct(&screen);
}

void X_DISPLAY_SERVICES::DeleteMapOverview() { Delete(lpMAPOVERVIEW); }

void X_DISPLAY_SERVICES::SetNewMap() {
    if (lpMAPOVERVIEW) lpMAPOVERVIEW->SetNewMap();
}

void X_DISPLAY_SERVICES::SetCursorSize(u16 width, u16 height) {
    if (lpMAPOVERVIEW) lpMAPOVERVIEW->SetCursorSize(width, height);
}

void X_DISPLAY_SERVICES::SetCursorPosition(s32 x, s32 y) {
    if (lpMAPOVERVIEW) lpMAPOVERVIEW->SetCursorPosition(x, y);
}

X_VIEW_CURSOR X_DISPLAY_SERVICES::GetCursor() {
    if (!lpMAPOVERVIEW) return {};
    return {lpMAPOVERVIEW->CursorX, lpMAPOVERVIEW->CursorY, lpMAPOVERVIEW->CursorWidth, lpMAPOVERVIEW->CursorHeight};
}

void X_DISPLAY_SERVICES::UpdateMapOverview(GFX_VIEW* view) {
    if (lpMAPOVERVIEW && view) lpMAPOVERVIEW->Update(view);
}

void X_DISPLAY_SERVICES::DrawAllLines() {
    if (lpMAPOVERVIEW) lpMAPOVERVIEW->DrawAllLines();
}

void X_DISPLAY_SERVICES::CreateMapDisplay(const SYS_RECT& area) {
    // Done before the check, so a call without a display still removes the old map display and
    // leaves none.
    DeleteMapDisplay();
    if (!lpDISPLAY) return;
    lpMAPDISPLAY = new X_MAPDISPLAY();
    lpMAPDISPLAY->Construct(&area, lpDISPLAY->TexturePage, lpDISPLAY->ShadingTable);
}

void X_DISPLAY_SERVICES::DeleteMapDisplay() { Delete(lpMAPDISPLAY); }

void X_DISPLAY_SERVICES::SetMapDisplayRedraw() {
    // Nothing is drawn here; the flag waits for the map display's own drawing.
    if (lpMAPDISPLAY) lpMAPDISPLAY->RedrawAll = 1;
}

u32 X_DISPLAY_SERVICES::DisplayMap(GFX_VIEW* view, u8 x, u8 y, u8& redraw) {
    // Without a map display or view, redraw keeps the caller's value.
    return lpMAPDISPLAY && view ? lpMAPDISPLAY->Display(view, x, y, redraw) : 0;
}

SYS_RECT X_DISPLAY_SERVICES::MapArea(const GFX_VIEW* view) {
    SYS_RECT area{};
    if (!lpMAPDISPLAY || !view) return area;
    // What X_MAPDISPLAY::CopyBufferToView writes: the visible rows at the view's corner, cut to the screen.
    const SYS_RECT copied = SYS_RECT::Of(lpMAPDISPLAY->View.left, lpMAPDISPLAY->View.top, (s32)lpMAPDISPLAY->BufferWidth,
                                         (s32)lpMAPDISPLAY->VisibleHeight);
    // A view at left 224 with a buffer 640 wide on a screen of 800 leaves 576 columns. Without any
    // overlap an empty rectangle is returned, whatever Intersect left in area.
    return SYS_RECT::Of(0, 0, view->Width, view->Height).Intersect(copied, area) ? area : SYS_RECT{};
}

void X_DISPLAY_SERVICES::CreateBobDisplay(const SYS_RECT& area) {
    DeleteBobDisplay();
    lpBOBDISPLAY = new X_BOBDISPLAY();
    lpBOBDISPLAY->Construct(area);
    // Without a display the layer still exists, but its remap tables stay null.
    if (!lpDISPLAY) return;
    for (u32 p = 0; p < X_DISPLAY_PLAYERS; p++) {
        // Only addresses are copied and the display keeps ownership. UpdatePlayerRemap rewrites
        // the tables in place, so new player colours reach the sprites without another hand-over.
        lpBOBDISPLAY->PlayerRemap[p] = lpDISPLAY->PlayerRemap[p];
        lpBOBDISPLAY->CycleRemap[p][0] = lpDISPLAY->CycleRemap[p][0];
        lpBOBDISPLAY->CycleRemap[p][1] = lpDISPLAY->CycleRemap[p][1];
    }
}

void X_DISPLAY_SERVICES::DeleteBobDisplay() { Delete(lpBOBDISPLAY); }

void X_DISPLAY_SERVICES::DrawBobDisplay(GFX_VIEW* view, u32 x, u32 y) {
    if (lpBOBDISPLAY && view) lpBOBDISPLAY->Draw(view, x, y);
}

GFX_BOB* X_DISPLAY_SERVICES::GetHouseBob(u16 sprite) {
    // The picture comes from the sprite layer's own house resource, so there is none before
    // CreateBobDisplay.
    return lpBOBDISPLAY && lpBOBDISPLAY->Houses ? lpBOBDISPLAY->Houses->GetBob(sprite) : nullptr;
}

void X_DISPLAY_SERVICES::CreateFont(X_FONT font, const char* path) {
    // A reference to the global pointer itself, so the new font replaces the old one for everybody
    // who reads that global.
    GFX_FONT*& f = FontOf(font);
    delete f;
    f = new GFX_FONT(path);
}

void X_DISPLAY_SERVICES::DeleteFont(X_FONT font) { Delete(FontOf(font)); }

u16 X_DISPLAY_SERVICES::GetTextWidth(X_FONT font, const char* text) {
    const GFX_FONT* f = FontOf(font);
    return f ? f->GetTextWidth(text) : 0;
}

void X_DISPLAY_SERVICES::Print(X_FONT font, GFX_VIEW* view, s32 x, s32 y, const char* text) {
    GFX_FONT* f = FontOf(font);
    if (f && view && text) f->Print(view, x, y, text);
}
