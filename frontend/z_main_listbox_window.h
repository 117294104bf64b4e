// The front end's scrolling single-choice list: entries of (number, text), one line per
// row, a frame around the current entry, two small scroll buttons, row clicks and the
// cursor keys. Whenever the current entry changes by the user's action the window sends its
// own command to its owner, with the event that caused it.
#pragma once
#include "core/sys_list.h"
#include "gui/gui_window.h"

class GUI_FRAME_COLOR_VIEW;
class Z_MAIN_TEXT_VIEW;

enum : u16 {
    Z_MAIN_LIST_UP = 64000,
    Z_MAIN_LIST_DOWN = 64001,
    Z_MAIN_LIST_PAGE_UP = 64002,
    Z_MAIN_LIST_PAGE_DOWN = 64003,
    Z_MAIN_LIST_SCROLL_UP = 64004,
    Z_MAIN_LIST_SCROLL_DOWN = 64005,
    Z_MAIN_LIST_ROW = 64006,  // + the visible row
};

class Z_MAIN_LISTBOX_WINDOW : public GUI_WINDOW {
public:
    ~Z_MAIN_LISTBOX_WINDOW() override { Destruct(); }

    // Only the elements repaint.
    void RefreshRegion(GFX_VIEW*, const SYS_RECT&, u8) override {}
    void RedrawWindow(GFX_VIEW*) override {}
    // At the first update: the row hot areas and the frame of the current entry.
    void UpdateWindow() override;
    u32 AccessCommand(u16 command, u16 event, u32 parameter) override;
    void Destruct() override;

    // Scroll buttons "-" and "+" of the style, the rows' text view darkened with the front
    // end's first remap table, and the cursor keys; as many rows as lines of the style's font
    // fit the height.
    void Construct(SYS_RECT rect, u16 command, u8 style, u8* remap);
    // A copy of the text appended: 1, or 0 for a null text or when memory is short.
    u32 AddNewListElement(u16 number, const char* text);
    // Every entry freed; current, count and top 0.
    void RemoveAllElements();
    // The number of the current entry; 0xFFFF when there is none.
    u16 GetCurrentElementNumber() const;
    u16 GetCurrentElement() const { return Current; }
    // The entry of that index (the last for an index past the end) becomes current, in view;
    // no command is sent.
    void SetCurrentElement(u16 index);
    SYS_LIST& GetList() { return List; }
    u16 GetTop() const { return Top; }
    u16 GetRows() const { return Rows; }
    u16 GetCount() const { return Count; }
    const Z_MAIN_TEXT_VIEW* GetTextView() const { return TextView; }
    const GUI_FRAME_COLOR_VIEW* GetHighlight() const { return Highlight; }
    // The visible rows into the text view, the frame onto the current row.
    void UpdateTextView();

private:
    // Refreshes, then the window's own command goes upward.
    u32 Send(u16 event, u32 parameter);
    void Clear();

    u16 Command = 0;
    u16 Top = 0;
    u16 Current = 0;
    u16 Rows = 0;
    u16 Count = 0;
    u16 LineFeed = 1;
    SYS_LIST List;  // data: the entries' text copies, owned
    Z_MAIN_TEXT_VIEW* TextView = nullptr;
    GUI_FRAME_COLOR_VIEW* Highlight = nullptr;
    u8* Remap = nullptr;  // kept for the screen that made the list
    u32 FirstUpdate = 0;
};
