/*
 * Keeps a scrolling list of text entries, one of them current. Construct creates the fixed
 * children and works out how many rows fit, while the row hot areas and the highlight wait for the
 * first UpdateWindow. Clicks and keys arrive in AccessCommand as command numbers, which move
 * Current and Top and then either refresh the text or go through Send to the owner. What is shown
 * is rebuilt from List by UpdateTextView, so a change to List, Top or Current has to end there.
 */
#include "frontend/z_main_listbox_window.h"

#include <algorithm>

#include "display/gfx_font.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "frontend/z_main_desktop.h"
#include "frontend/z_main_text_button.h"
#include "gui/gui_element.h"
#include "gui/gui_frame_color_view.h"
#include "gui/gui_style.h"
#include "gui/gui_virtual_button.h"
#include "gui/z_main_text_view.h"

namespace {

constexpr s32 BUTTON = 20;
// One pixel more than the button: in a window 200 wide the buttons cover 179 to 198 and the text 0
// to 178.
constexpr s32 SCROLLBAR = BUTTON + 1;

}  // namespace

// Drops the child pointers without freeing them and leaves List alone, so entries have to be freed
// before this.
void Z_MAIN_LISTBOX_WINDOW::Clear() {
    Command = Top = Current = Rows = Count = 0;
    LineFeed = 1;
    TextView = nullptr;
    Highlight = nullptr;
    Remap = nullptr;
    FirstUpdate = 0;
}

void Z_MAIN_LISTBOX_WINDOW::Construct(SYS_RECT rect, u16 command, u8 style, u8* remap) {
    GUI_WINDOW::Construct(rect, 0);
    Clear();
    const s32 w = rect.Width(), h = rect.Height();
    AddElement(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(w - SCROLLBAR, 0, BUTTON, BUTTON), Z_MAIN_LIST_SCROLL_UP, "-", style,
                                      GUI_NO_ACCESS_KEY));
    AddElement(new Z_MAIN_TEXT_BUTTON(SYS_RECT::Of(w - SCROLLBAR, h - BUTTON, BUTTON, BUTTON), Z_MAIN_LIST_SCROLL_DOWN, "+",
                                      style, GUI_NO_ACCESS_KEY));
    TextView = new Z_MAIN_TEXT_VIEW();
    TextView->Construct(SYS_RECT::Of(0, 0, w - SCROLLBAR, h), "", style, 1, Z_MAIN_ALIGN_TOP_LEFT);
    if (lpMAIN_DESKTOP) TextView->SetBGRemap(lpMAIN_DESKTOP->GetRemap(Z_MAIN_REMAP_DARKEN));
    // A refused element still belongs to this window and is deleted here; with TextView null,
    // UpdateTextView does nothing.
    if (!AddElement(TextView)) {
        delete TextView;
        TextView = nullptr;
    }
    const GUI_STYLE* look = lpMAIN_DESKTOP ? lpMAIN_DESKTOP->GetStyle(style) : nullptr;
    // A font without height still gives rows of one pixel.
    LineFeed = (u16)std::max(look && look->Font ? look->Font->GetLineFeed() : 0, 1);
    // Rounds down, so a part row is not counted: height 100 with a line feed of 12 gives 8 rows.
    Rows = (u16)std::clamp(h / LineFeed, 0, 0xFFFF);
    const struct {
        u16 Command;
        u32 Key;
    } keys[] = {{Z_MAIN_LIST_DOWN, ZEPKEY_DOWN},
                {Z_MAIN_LIST_UP, ZEPKEY_UP},
                {Z_MAIN_LIST_PAGE_DOWN, 16},
                {Z_MAIN_LIST_PAGE_UP, 15}};
    for (const auto& key : keys) {
        auto* button = new GUI_VIRTUAL_BUTTON();
        // An area without size leaves nothing to click; the button is there to turn its key into a
        // list command.
        button->Construct(SYS_RECT::Of(1200, 1200, 0, 0), key.Command, key.Key);
        if (!AddElement(button)) delete button;
    }
    FirstUpdate = 1;
    Command = command;
    Remap = remap;
}

void Z_MAIN_LISTBOX_WINDOW::UpdateWindow() {
    if (!FirstUpdate) return;
    FirstUpdate = 0;
    const s32 width = Area.Width() - SCROLLBAR;
    for (u16 r = 0; r < Rows; r++) {
        auto* row = new GUI_VIRTUAL_BUTTON();
        // The row is coded in the command: row 3 sends 64009, which AccessCommand turns back into
        // 3.
        row->Construct(SYS_RECT::Of(0, r * LineFeed, width, LineFeed), (u16)(Z_MAIN_LIST_ROW + r), GUI_NO_ACCESS_KEY);
        if (!AddElement(row)) delete row;
    }
    const GUI_STYLE* look = TextView ? TextView->GetStyle() : nullptr;
    Highlight = new GUI_FRAME_COLOR_VIEW();
    Highlight->Construct(SYS_RECT::Of(0, 0, width, LineFeed), look ? look->Color[6] : GFX_COLOR{});
    if (!AddElement(Highlight)) {
        delete Highlight;
        Highlight = nullptr;
    }
    // Needed even if the text is already up to date, because earlier refreshes had no highlight to
    // place.
    UpdateTextView();
}

u32 Z_MAIN_LISTBOX_WINDOW::AddNewListElement(u16 number, const char* text) {
    if (!text) return 0;
    const u32 size = ZephraString::StringLength(text) + 1;
    char* copy = (char*)ZephraMemory::AllocMemory(size, 0);
    if (!copy) return 0;
    ZephraMemory::MemoryCopy(copy, text, (s32)size);
    // Count rises only after the list has taken the copy, which keeps it equal to the number of
    // nodes.
    if (!List.AddObject(number, copy)) {
        ZephraMemory::FreeMemory(copy);
        return 0;
    }
    Count++;
    UpdateTextView();
    return 1;
}

void Z_MAIN_LISTBOX_WINDOW::RemoveAllElements() {
    // The texts go first, since the nodes hold the pointers to them.
    for (SYS_LIST_NODE* node = List.FirstNode(); node; node = node->Next) ZephraMemory::FreeMemory(node->Data);
    List.RemoveAllObjects();
    Current = Count = Top = 0;
    UpdateTextView();
}

// Walks the list to position Current. An entry numbered 0xFFFF cannot be told from no entry.
u16 Z_MAIN_LISTBOX_WINDOW::GetCurrentElementNumber() const {
    u32 index = 0;
    for (SYS_LIST_NODE* node = List.FirstNode(); node; node = node->Next, index++)
        if (index == Current) return (u16)node->Number;
    return 0xFFFF;
}

void Z_MAIN_LISTBOX_WINDOW::SetCurrentElement(u16 index) {
    Current = Count ? std::min<u16>(index, (u16)(Count - 1)) : 0;
    if (Current < Top) Top = Current;
    // Scrolls just far enough to make the entry the bottom row: index 9 with 4 rows gives Top 6.
    if (Rows && Current >= Top + Rows) Top = (u16)(Current - Rows + 1);
    UpdateTextView();
}

// Two passes over the visible entries: the first measures, the second copies. Both must skip the
// same entries, or the copy would not fit the buffer. "ab" and "cde" count 3 + 4 = 7, get 8 bytes
// and become "ab|cde|" with its end zero.
void Z_MAIN_LISTBOX_WINDOW::UpdateTextView() {
    if (!TextView) return;
    // Signed, so that no rows at Top 0 gives last = -1 and an empty range.
    const s32 first = Top, last = Top + Rows - 1;
    u32 sum = 0, index = 0;
    for (SYS_LIST_NODE* node = List.FirstNode(); node; node = node->Next, index++)
        if ((s32)index >= first && (s32)index <= last && node->Data)
            sum += ZephraString::StringLength((const char*)node->Data) + 1;
    if (!sum) {
        TextView->SetText(nullptr);
        return;
    }
    char* rows = (char*)ZephraMemory::AllocMemory(sum + 1, 0);
    if (!rows) return;
    char* end = rows;
    index = 0;
    for (SYS_LIST_NODE* node = List.FirstNode(); node; node = node->Next, index++) {
        if ((s32)index < first || (s32)index > last || !node->Data) continue;
        const u32 length = ZephraString::StringLength((const char*)node->Data);
        ZephraMemory::MemoryCopy(end, node->Data, (s32)length);
        end += length;
        *end++ = '|';
    }
    *end = 0;
    // The buffer is freed right after this call, so the text view must not keep the pointer.
    TextView->SetText(rows);
    ZephraMemory::FreeMemory(rows);
    if (Highlight) {
        const SYS_RECT old = Highlight->Size();
        Highlight->SetNewSize(SYS_RECT::Of(0, old.Height() * (Current - Top), old.Width(), old.Height()));
    }
}

// Calls the base class by name, so Command is not taken for one of the list's own commands.
u32 Z_MAIN_LISTBOX_WINDOW::Send(u16 event, u32 parameter) {
    UpdateTextView();
    return GUI_WINDOW::AccessCommand(Command, event, parameter);
}

u32 Z_MAIN_LISTBOX_WINDOW::AccessCommand(u16 command, u16 event, u32 parameter) {
    if (event != GUI_EVENT_LEFT_CLICK && event != GUI_EVENT_ACCESS_KEY)
        return GUI_WINDOW::AccessCommand(command, event, parameter);
    // Signed copies from before any change: top - rows may drop below 0 here without wrapping.
    const s32 top = Top, current = Current, rows = Rows, count = Count;
    if (command >= Z_MAIN_LIST_ROW && command < Z_MAIN_LIST_ROW + Rows) {
        // A click below the last entry is swallowed; one on the entry that is already current is
        // still sent.
        if (top + (command - Z_MAIN_LIST_ROW) >= count) return 1;
        Current = (u16)(top + (command - Z_MAIN_LIST_ROW));
        return Send(event, parameter);
    }
    switch (command) {
        case Z_MAIN_LIST_UP:
            if (current <= 0) return 1;
            Current--;
            if (Current < Top) Top = Current;
            return Send(event, parameter);
        case Z_MAIN_LIST_DOWN:
            if (current >= count - 1) return 1;
            Current++;
            if (top + rows - 1 < Current) Top = (u16)(Current - rows + 1);
            return Send(event, parameter);
        case Z_MAIN_LIST_PAGE_UP:
            if (top <= 0) return 1;
            // From Top 3 with 8 rows, Top becomes 0. Current 5 is still visible and nothing is
            // sent; Current 9 is pulled to 7 and sent.
            Top = (u16)std::max(top - rows, 0);
            if (current <= Top + rows - 1) {
                UpdateTextView();
                return 1;
            }
            Current = (u16)(Top + rows - 1);
            return Send(event, parameter);
        case Z_MAIN_LIST_PAGE_DOWN:
            // Whole pages, so the last may be partly empty: 20 entries in 8 rows stop at Top 16.
            if (top + rows >= count) return 1;
            Top = (u16)(top + rows);
            if (current >= Top) {
                UpdateTextView();
                return 1;
            }
            Current = Top;
            return Send(event, parameter);
        case Z_MAIN_LIST_SCROLL_UP:
            if (top <= 0) return 1;
            Top--;
            if (current <= Top + rows - 1) {
                UpdateTextView();
                return 1;
            }
            Current = (u16)(Top + rows - 1);
            return Send(event, parameter);
        case Z_MAIN_LIST_SCROLL_DOWN:
            // Scrolling goes on until the last entry stands alone in the top row.
            if (top + 1 >= count) return 1;
            Top++;
            if (current >= Top) {
                UpdateTextView();
                return 1;
            }
            Current = Top;
            return Send(event, parameter);
        default: return GUI_WINDOW::AccessCommand(command, event, parameter);
    }
}

void Z_MAIN_LISTBOX_WINDOW::Destruct() {
    // Must come first, as it still refreshes the text view; Clear then drops the pointers to the
    // children.
    RemoveAllElements();
    GUI_WINDOW::Destruct();
    Clear();
}
