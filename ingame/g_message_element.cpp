/*
 * Shows one message of the pool as a scroll sprite chosen by its kind. SetMessage stores the index
 * and switches the element on or off, while Draw looks the record up afresh, so an index the pool
 * no longer covers leaves just the background.
 */
#include "ingame/g_message_element.h"

#include "core/g_message_pool.h"
#include "core/gfx_bob.h"
#include "gui/gui_desktop.h"
#include "gui/gui_window.h"
#include "ingame/g_misc.h"

namespace {

// The sprites follow the order of the kinds: kind 3 is sprite 490 + 3 = 493.
constexpr u16 SPRITE_FIRST_KIND = 490;
constexpr u8 LAST_KIND = G_MESSAGE_ALLIANCES;

}  // namespace

void G_MESSAGE_ELEMENT::Construct(const SYS_RECT& area, u16 command, u8 style) {
    GUI_ELEMENT::Construct(area, command, style, GUI_NO_HELP);
    SetAccessKey(0);
    Message = G_MESSAGE_ELEMENT_NONE;
    SetState(GUI_STATE_DISABLED);
}

void G_MESSAGE_ELEMENT::SetMessage(u16 message) {
    if (Message != message) {
        Message = message;
        Redraw();
    }
    Enable(Message != G_MESSAGE_ELEMENT_NONE);
}

void G_MESSAGE_ELEMENT::Draw(GFX_VIEW* view) {
    const SYS_RECT a = GetScreenArea();
    // The background is restored first, which wipes out the former scroll even when no new one
    // follows.
    if (GUI_DESKTOP* desktop = Owner ? Owner->GetDesktop() : nullptr) desktop->RefreshRegion(view, a);
    if (Message == G_MESSAGE_ELEMENT_NONE || !lpMESSAGEPOOL || Message >= lpMESSAGEPOOL->Capacity) return;
    const u8 kind = lpMESSAGEPOOL->GetPtr(Message)->Kind;
    if (kind > LAST_KIND) return;
    GFX_BOB* scroll = G_MISC_GetIconBob((u16)(SPRITE_FIRST_KIND + kind));
    if (scroll) scroll->Put(view, a.left, a.top, CheckState(GUI_STATE_MOUSEOVER) ? G_MISC_GetGuiRemapTable(3) : nullptr);
}
