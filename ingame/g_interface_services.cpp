/*
 * Passes the game core's requests on to the live interface objects behind the global pointers, and
 * answers with a neutral value while the object concerned does not exist. The desktop has to come
 * first, because the panel, map, minimap and button methods do nothing without it. Each of them
 * builds its object, offers it to the desktop and keeps it only if the desktop accepts. The game
 * handler has a separate lifetime and can be created and deleted independently of the desktop.
 */
#include "ingame/g_interface_services.h"

#include "gui/gui_virtual_button.h"
#include "ingame/g_map.h"
#include "ingame/g_mapoverview.h"
#include "ingame/g_misc.h"
#include "ingame/g_multi_window.h"
#include "ingame/game_handler.h"
#include "ingame/ggui_desktop.h"

void G_INTERFACE_SERVICES::CreateDesktop(const SYS_RECT& screen) {
    // A desktop still standing is removed first, so a second call replaces it and also clears the
    // panel, map and minimap pointers that belonged to it.
    DeleteDesktop();
    lpDESKTOP = new GGUI_DESKTOP();
    lpDESKTOP->Construct(screen);
}

void G_INTERFACE_SERVICES::DeleteDesktop() {
    if (!lpDESKTOP) return;
    // What was added to it goes with it.
    lpMULTIWINDOW = nullptr;
    lpGMAP = nullptr;
    lpGMAPOVERVIEW = nullptr;
    // The element pointers are already null here, so code that runs during the destruction and
    // checks them finds nothing to call.
    delete lpDESKTOP;
    lpDESKTOP = nullptr;
}

void G_INTERFACE_SERVICES::AddControlPanel(const SYS_RECT& area, u8 player) {
    if (!lpDESKTOP) return;
    auto* panel = new G_MULTI_WINDOW();
    panel->Construct(area, player);
    // Ownership passes to the desktop only when AddWindow succeeds. A refused panel is freed here
    // and lpMULTIWINDOW keeps its former value.
    if (lpDESKTOP->AddWindow(panel))
        lpMULTIWINDOW = panel;
    else
        delete panel;
}

void G_INTERFACE_SERVICES::AddMinimapElement(u16 id) {
    if (!lpDESKTOP) return;
    auto* minimap = new G_MAPOVERVIEW();
    minimap->Construct(id);
    if (lpDESKTOP->AddElement(minimap))
        lpGMAPOVERVIEW = minimap;
    else
        delete minimap;
}

void G_INTERFACE_SERVICES::AddMapElement(u16 id) {
    if (!lpDESKTOP) return;
    auto* map = new G_MAP();
    map->Construct(id);
    if (lpDESKTOP->AddElement(map))
        lpGMAP = map;
    else
        delete map;
}

void G_INTERFACE_SERVICES::AddVirtualButton(const SYS_RECT& area, u16 command, u32 key, u16 state) {
    if (!lpDESKTOP) return;
    auto* button = new GUI_VIRTUAL_BUTTON();
    button->Construct(area, command, key);
    // The state is applied only once the desktop has taken the button. No global pointer is kept,
    // so it is out of reach from here afterwards.
    if (lpDESKTOP->AddElement(button))
        button->SetState(state);
    else
        delete button;
}

// Without a desktop the caller gets 1, not 0.
u32 G_INTERFACE_SERVICES::Work() { return lpDESKTOP ? lpDESKTOP->Work() : 1; }

void G_INTERFACE_SERVICES::Draw(GFX_VIEW* view, const SYS_RECT& covered) {
    if (lpDESKTOP) lpDESKTOP->Draw(view, covered);
}

void G_INTERFACE_SERVICES::TotalRedraw() {
    if (lpDESKTOP) lpDESKTOP->TotalRedraw();
}

void G_INTERFACE_SERVICES::RedrawAllOverlays(GFX_VIEW* view) {
    if (lpDESKTOP) lpDESKTOP->RedrawAllOverlays(view);
}

void G_INTERFACE_SERVICES::RefreshAllMessages() {
    if (lpDESKTOP) lpDESKTOP->RefreshAllMessages();
}

void G_INTERFACE_SERVICES::SetCornerRedraw() {
    if (lpDESKTOP) lpDESKTOP->RedrawMapBG();
}

void G_INTERFACE_SERVICES::UpdatePlayerData() {
    if (lpDESKTOP) lpDESKTOP->UpdatePlayerData();
}

void G_INTERFACE_SERVICES::SetNewPlayer(u8 player) {
    if (lpMULTIWINDOW) lpMULTIWINDOW->SetNewPlayer(player);
}

void G_INTERFACE_SERVICES::SetNewMode(u8 mode, u32 object) {
    if (lpMULTIWINDOW) lpMULTIWINDOW->SetNewMode(mode, object);
}

// NoGroup also covers the time without a control panel, so the caller needs no check of its own.
u16 G_INTERFACE_SERVICES::GetChoosedGroup() { return lpMULTIWINDOW ? lpMULTIWINDOW->GetChoosedGroup() : NoGroup; }

void G_INTERFACE_SERVICES::SetNewSize() {
    if (lpGMAPOVERVIEW) lpGMAPOVERVIEW->SetNewSize();
}

void G_INTERFACE_SERVICES::CreateGameHandler() {
    DeleteGameHandler();
    lpGAME_HANDLER = new GAME_HANDLER();
    lpGAME_HANDLER->Construct();
}

void G_INTERFACE_SERVICES::DeleteGameHandler() {
    if (!lpGAME_HANDLER) return;
    // lpGAME_HANDLER stays set while Destruct and the destructor run and is cleared last; a
    // repeated call then returns at the check above.
    lpGAME_HANDLER->Destruct();
    delete lpGAME_HANDLER;
    lpGAME_HANDLER = nullptr;
}

void G_INTERFACE_SERVICES::ResetMode() {
    if (lpGAME_HANDLER) lpGAME_HANDLER->ResetMode();
}

G_HANDLER_STATE G_INTERFACE_SERVICES::GetHandlerState() { return lpGAME_HANDLER ? lpGAME_HANDLER->GetState() : G_HANDLER_STATE{}; }

const char* G_INTERFACE_SERVICES::GetString(u16 id) { return G_MISC_GetString(id); }

GFX_BOB* G_INTERFACE_SERVICES::GetIconBob(u16 id) { return G_MISC_GetIconBob(id); }

const GUI_STYLE* G_INTERFACE_SERVICES::GetStyle(u8 id) { return lpDESKTOP ? lpDESKTOP->GetStyle(id) : nullptr; }

GFX_BOB* G_INTERFACE_SERVICES::GetHouseMiniIcon(u8 houseType) { return G_MISC_GetHouseMiniIcon(houseType); }
