/*
 * Shows a modal box about a network event and holds the caller in its own loop until it is
 * answered. The handler builds the message and puts it into a global string, because the display
 * function, which draws the box, receives nothing but the view. The string exists only while the
 * loop runs.
 */
#include "frontend/global_network_exception_handler.h"

#include <cstring>

#include "core/g_services.h"
#include "core/global_game_data.h"
#include "core/main_display.h"
#include "core/sys_rect.h"
#include "core/text_lib.h"
#include "core/z_main_desktop_multiplayer_struct.h"
#include "display/gfx_font.h"
#include "display/gfx_view.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-gfx.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "frontend/sys_net_dplay.h"
#include "frontend/z_main_desktop.h"
#include "gui/gui_style.h"

char* GLOBAL_EXCEPTION_TEXT_STRING = nullptr;
u32 GLOBAL_EXCEPTION_REMAP_FLAG = 0;

namespace {

enum : u16 { TEXT_TITLE = 479, TEXT_LEFT = 480, TEXT_TIMED_OUT = 481, TEXT_HOST_LOST = 482 };

// Missing text becomes an empty string, so callers can format, copy and measure the result without
// a null test.
const char* GameText(u16 id) {
    const char* text = lpNAME_LIBRARY ? lpNAME_LIBRARY->GetString(id) : nullptr;
    return text ? text : "";
}

}  // namespace

u32 GLOBAL_NETWORK_EXCEPTION_HANDLER(u8 kind, const u8* message, u32 length, SYS_NET_DPLAY* session) {
    char text[128] = {};
    if (kind == 0) {
        if (!message || length < SYS_NET_SYSTEM_MESSAGE_SIZE) return 1;
        // Offset 48 is where WorkOnMessages of the session stores the player's id in a system
        // message.
        const u8 slot = Z_MAIN_MULTIPLAYER_DATA.GetPlayerFromID(ZephraEndian::GetLongLSB(message + 48));
        if (slot == 255) return 1;
        // One byte more than the slot's field and zeroed, so a name that fills the whole field
        // still ends in a terminator.
        char name[sizeof Z_MAIN_MULTIPLAYER_SLOT::Name + 1] = {};
        std::memcpy(name, Z_MAIN_MULTIPLAYER_DATA.Slot[slot].Name, sizeof Z_MAIN_MULTIPLAYER_SLOT::Name);
        Z_MAIN_FormatOne(text, sizeof text, GameText(TEXT_LEFT), name, 0);
    } else {
        ZephraString::StringCopyZ(text, sizeof text, GameText(kind == 1 ? TEXT_TIMED_OUT : TEXT_HOST_LOST));
    }
    const u32 size = ZephraString::StringLength(text) + 1;
    // The text is copied to the heap because the display function reaches it through the global
    // pointer.
    GLOBAL_EXCEPTION_TEXT_STRING = (char*)ZephraMemory::AllocMemory(size, 0);
    if (GLOBAL_EXCEPTION_TEXT_STRING) std::memcpy(GLOBAL_EXCEPTION_TEXT_STRING, text, size);
    GLOBAL_EXCEPTION_REMAP_FLAG = 1;
    // Stays 0 when the loop ends because AppContinue was cleared or by F1.
    u32 result = 0;
    // Each pass updates the system, draws the box and only then reads the keys, so the box is
    // drawn at least once before an answer is taken.
    while (ZephraApp::AppContinue) {
        ZephraOS::OSUpdate();
        SetZephraDisplay(GLOBAL_NETWORK_EXCEPTION_DISPLAY);
        ZephraGFX::RedrawDisplay();
        MAIN_UpdateInput();
        if (MAIN_GetAccessKey() == ZEPKEY_SPACE) {
            result = 1;
            break;
        }
        // F1 is honoured only for a lost host; for the other kinds it does not close the box.
        if (kind == 2 && ZephraOS::KeyState(ZEPKEY_F1, true)) break;
        ZephraOS::NextInputFrame();
        // What still comes waits; the connections stay alive meanwhile.
        if (session) session->Service();
        ZephraOS::Pause(10);
    }
    // The pointer and the flag are reset after the loop, so nothing refers to the freed text once
    // the handler returns.
    ZephraMemory::FreeMemory(GLOBAL_EXCEPTION_TEXT_STRING);
    GLOBAL_EXCEPTION_TEXT_STRING = nullptr;
    GLOBAL_EXCEPTION_REMAP_FLAG = 0;
    return result;
}

void GLOBAL_NETWORK_EXCEPTION_DISPLAY(GFX_VIEW* view) {
    // In the colours of the running game's first style: its face as the box's rim, its
    // darkest colour inside, its highlight for the title and for a name marked with '~', its
    // text colour for the message, which keeps a margin from the rim.
    const GUI_STYLE* style = lpGSERVICES->GetStyle(0);
    if (!view || !style) return;
    constexpr s32 RIM = 2, MARGIN = 10;
    SYS_RECT box;
    box.Assign(280, 285, 420, 60);
    view->Bar(box, style->Color[1]);
    SYS_RECT inside;
    // Inset by RIM on all four sides, which leaves the first bar visible as a frame: the inside
    // starts at 282, 287 and measures 416 by 56.
    inside.Assign(box.left + RIM, box.top + RIM, box.Width() - 2 * RIM, box.Height() - 2 * RIM);
    view->Bar(inside, style->Color[3]);
    // Without a font the box is still drawn, only empty.
    if (!lpFONT_NORMAL) return;
    const char* title = GameText(TEXT_TITLE);
    const s32 width = lpFONT_NORMAL->GetTextWidth(title);
    const s32 top = inside.top + RIM;
    // Half of the free width goes to the left of the title: a title 100 wide starts at 280 + (420
    // - 100) / 2 = 440.
    lpFONT_NORMAL->Print(view, box.left + (box.Width() - width) / 2, top, title, style->Color[6], style->Color[6], 0);
    lpFONT_NORMAL->Print(view, box.left + MARGIN, top + lpFONT_NORMAL->GetLineFeed(), GLOBAL_EXCEPTION_TEXT_STRING,
                         style->Color[4], style->Color[6], 0);
}
