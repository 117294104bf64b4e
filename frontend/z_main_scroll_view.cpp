/*
 * Scrolls a text upward through a view and notices when it has left. WorkOnScrolling, polled by
 * the owner, paces the redraws, and each Draw places the lines by Scrolled and then adds one to
 * it. NextRedraw is shared by both: normally a time, but SCROLLED_OUT once a Draw has printed
 * nothing, which ends the polling with 0.
 */
#include "frontend/z_main_scroll_view.h"

#include <string>

#include "display/gfx_font.h"
#include "framework/zephra-os.h"
#include "gui/gui_style.h"
#include "gui/z_main_draw.h"

namespace {
constexpr u32 FRAME_MS = 25;
// A line stays drawn while its top is below this row of the view.
constexpr s32 LINE_GONE = -20;
}  // namespace

void Z_MAIN_SCROLL_VIEW::Construct(const SYS_RECT& area, u8, const char* text) {
    Clear();
    GUI_ELEMENT::Construct(area, 0, 0, GUI_NO_HELP);
    Text = text;
    SetState(GUI_STATE_PASSIVE);
    NextRedraw = ZephraOS::Time();
    Scrolled = 1;
}

u32 Z_MAIN_SCROLL_VIEW::WorkOnScrolling() {
    if (NextRedraw == SCROLLED_OUT) return 0;
    const u32 now = ZephraOS::Time();
    if (now > NextRedraw) {
        NextRedraw = now + FRAME_MS;
        Redraw();
    }
    return 1;
}

void Z_MAIN_SCROLL_VIEW::Draw(GFX_VIEW* view) {
    Z_MAIN_RefreshUnder(this, view);
    const GUI_STYLE* style = GetStyle();
    const GFX_FONT* font = style ? style->Font : nullptr;
    bool printed = false;
    if (font && Text) {
        GFX_VIEW inside = CreateElementView(view);
        const SYS_RECT area = GetScreenArea();
        const s32 height = area.Height(), lineFeed = font->GetLineFeed() ? font->GetLineFeed() : 1;
        // The first draw has Scrolled 1, so in a view 100 high the first line starts at 99, its
        // bottom row.
        s32 y = height - (s32)Scrolled;
        for (const char* line = Text; y < height;) {
            const char* end = line;
            while (*end && *end != '|') end++;
            if (end != line && y > LINE_GONE) {
                // Print needs a terminated string, and the borrowed text may not be cut in place.
                const std::string text(line, end);
                style->Font->Print(&inside, (area.Width() - font->GetTextWidth(text.c_str())) / 2, y, text.c_str());
                printed = true;
            }
            if (!*end) break;
            y += lineFeed;
            line = end + 1;
        }
    }
    // Without a font or a text nothing is printed either, so the first draw already ends the
    // scrolling.
    if (!printed) NextRedraw = SCROLLED_OUT;
    Scrolled++;
}
