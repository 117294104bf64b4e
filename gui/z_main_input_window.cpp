/*
 * A one-line text entry that takes its typing from invisible buttons, one per key. Construct adds
 * the text view and the buttons; the input pass turns a key into a command, and AccessCommand
 * sends it to AddNewChar, to AccessSpecialCommands or up to the owner. Buffer, Size and Cursor
 * hold the text, its room with the ending zero, and the insert position. The view is only a
 * display, so changes to them are followed by UpdateStringView.
 */
#include "gui/z_main_input_window.h"

#include "display/gfx_font.h"
#include "framework/zephra-mem.h"
#include "framework/zephra-os.h"
#include "framework/zephra-string.h"
#include "gui/gui_style.h"
#include "gui/gui_virtual_button.h"
#include "gui/z_main_text_view.h"

// Y and Z trade places, and the keys right of the digits and letters give the German signs.
const Z_MAIN_INPUT_KEY Z_MAIN_INPUT_WINDOW_KEYCODES[Z_MAIN_INPUT_KEYS] = {
    {28, '1', '!', '1'},   {29, '2', '"', '2'},   {30, '3', 0xA7, '3'},  {31, '4', '$', '4'},
    {32, '5', '%', '5'},   {33, '6', '&', '6'},   {34, '7', '/', '7'},   {35, '8', '(', '8'},
    {36, '9', ')', '9'},   {27, '0', '=', '0'},   {114, 0xDF, '?', '\\'}, {125, '#', '`', '#'},
    {123, '-', '_', '-'},  {53, 'q', 'Q', 'q'},   {59, 'w', 'W', 'w'},   {41, 'e', 'E', 'e'},
    {54, 'r', 'R', 'r'},   {56, 't', 'T', 't'},   {61, 'z', 'Z', 'z'},   {57, 'u', 'U', 'u'},
    {45, 'i', 'I', 'i'},   {51, 'o', 'O', 'o'},   {52, 'p', 'P', 'p'},   {37, 'a', 'A', 'a'},
    {55, 's', 'S', 's'},   {40, 'd', 'D', 'd'},   {42, 'f', 'F', 'f'},   {43, 'g', 'G', 'g'},
    {44, 'h', 'H', 'h'},   {46, 'j', 'J', 'j'},   {47, 'k', 'K', 'k'},   {48, 'l', 'L', 'l'},
    {62, 'y', 'Y', 'y'},   {60, 'x', 'X', 'x'},   {39, 'c', 'C', 'c'},   {58, 'v', 'V', 'v'},
    {38, 'b', 'B', 'b'},   {50, 'n', 'N', 'n'},   {49, 'm', 'M', 'm'},   {121, ',', ';', ','},
    {122, '.', ':', '.'},  {118, 0xF6, 0xD6, 0xF6}, {119, 0xE4, 0xC4, 0xE4}, {116, 0xFC, 0xDC, 0xFC},
    {14, ' ', ' ', ' '},
};

namespace {

constexpr u32 SHIFT_BIT = 1u << 30;
constexpr u32 ALT_BIT = 1u << 29;
constexpr u32 LALT = 112, RALT = 113;
// The command comes when the key goes down, and again with the key's repeats.
constexpr u16 ON_PRESS = GUI_STATE_LEFT_REPEAT | GUI_STATE_RIGHT_REPEAT | GUI_STATE_KEY_ON_PRESS;

}  // namespace

void Z_MAIN_INPUT_WINDOW::Clear() {
    Buffer = nullptr;
    Size = Cursor = 0;
    View = nullptr;
    Command = 0;
}

// Usable again on a window already in use, as Destruct empties it first. That also clears the
// owner, so the window has to be added to its parent afterwards.
void Z_MAIN_INPUT_WINDOW::Construct(SYS_RECT rect, u8 style, u16 size, u16 command, const u8* backgroundRemap,
                                    const u8* cursorRemap) {
    Destruct();
    GUI_WINDOW::Construct(rect, style);
    View = new Z_MAIN_TEXT_VIEW();
    View->Construct(SYS_RECT::Of(0, 0, rect.Width(), rect.Height()), "", style, 1, 0);
    View->SetBGRemap(backgroundRemap);
    View->SetCursorRemap(cursorRemap);
    // Once added, the view belongs to the element list; View is just a second pointer to it. If
    // adding fails it is deleted here and the window works on without a display.
    if (!AddElement(View)) {
        delete View;
        View = nullptr;
    }
    Size = size;
    Command = command;
    // The hot areas start at 2000, 2000, out of the pointer's way on smaller screens: these
    // buttons exist for their access keys.
    auto addKey = [this](u16 command, u32 key, u16 state) {
        auto* button = new GUI_VIRTUAL_BUTTON();
        button->Construct(SYS_RECT::Of(2000, 2000, 10, 10), command, key);
        button->SetState(state);
        if (!AddElement(button)) delete button;
    };
    // The command is the table index plus Z_MAIN_INPUT_CHARACTER, and AccessCommand subtracts it
    // again. Index 13, for example, is the entry for q, Q.
    for (u32 i = 0; i < Z_MAIN_INPUT_KEYS; i++)
        addKey((u16)(Z_MAIN_INPUT_CHARACTER + i), Z_MAIN_INPUT_WINDOW_KEYCODES[i].Key, ON_PRESS);
    // Enter acts when the key is let go.
    const struct {
        u16 Command;
        u32 Key;
    } edits[] = {{Z_MAIN_INPUT_RETURN, ZEPKEY_RETURN}, {Z_MAIN_INPUT_BACK, ZEPKEY_BACK},
                 {Z_MAIN_INPUT_ESCAPE, ZEPKEY_ESCAPE}, {Z_MAIN_INPUT_INSERT, ZEPKEY_INSERT},
                 {Z_MAIN_INPUT_DELETE, ZEPKEY_DELETE}, {Z_MAIN_INPUT_RIGHT, ZEPKEY_RIGHT},
                 {Z_MAIN_INPUT_LEFT, ZEPKEY_LEFT},     {Z_MAIN_INPUT_HOME, ZEPKEY_HOME},
                 {Z_MAIN_INPUT_END, ZEPKEY_END}};
    for (const auto& edit : edits) addKey(edit.Command, edit.Key, edit.Command == Z_MAIN_INPUT_RETURN ? 0 : ON_PRESS);
    Buffer = size ? (char*)ZephraMemory::AllocMemory(size, 0) : nullptr;
    if (Buffer) Buffer[0] = 0;
    Cursor = 0;
}

// The base call deletes the view and the key buttons with the other elements, so Clear just
// forgets the pointer to the view.
void Z_MAIN_INPUT_WINDOW::Destruct() {
    ZephraMemory::FreeMemory(Buffer);
    Buffer = nullptr;
    GUI_WINDOW::Destruct();
    Clear();
}

// Stops at Size even if no ending zero is found, and gives 0 without a buffer.
u32 Z_MAIN_INPUT_WINDOW::TextLength() const {
    u32 length = 0;
    while (Buffer && length < Size && Buffer[length]) length++;
    return length;
}

// Enter and Escape both go up as the window's own Command, so the owner sees one command for
// either. Events other than access keys are passed on unchanged.
u32 Z_MAIN_INPUT_WINDOW::AccessCommand(u16 command, u16 event, u32 parameter) {
    if (event != GUI_EVENT_ACCESS_KEY) return GUI_WINDOW::AccessCommand(command, event, parameter);
    if (command >= Z_MAIN_INPUT_CHARACTER && command < Z_MAIN_INPUT_CHARACTER + Z_MAIN_INPUT_KEYS) {
        const Z_MAIN_INPUT_KEY& key = Z_MAIN_INPUT_WINDOW_KEYCODES[command - Z_MAIN_INPUT_CHARACTER];
        // The modifiers are looked at, never taken: they stay down for the next key.
        const bool shift = (parameter & SHIFT_BIT) || ZephraOS::KeyState(ZEPKEY_LSHIFT, false) ||
                           ZephraOS::KeyState(ZEPKEY_RSHIFT, false);
        const bool alt = (parameter & ALT_BIT) || ZephraOS::KeyState(LALT, false) || ZephraOS::KeyState(RALT, false);
        // Shift wins when Alt is down as well.
        AddNewChar(shift ? key.Shift : alt ? key.Alt : key.Plain);
        return 1;
    }
    switch (command) {
        case Z_MAIN_INPUT_RETURN:
        case Z_MAIN_INPUT_ESCAPE: return GUI_WINDOW::AccessCommand(Command, GUI_EVENT_ACCESS_KEY, parameter);
        case Z_MAIN_INPUT_BACK:
        case Z_MAIN_INPUT_INSERT:
        case Z_MAIN_INPUT_DELETE:
        case Z_MAIN_INPUT_LEFT:
        case Z_MAIN_INPUT_RIGHT:
        case Z_MAIN_INPUT_HOME:
        case Z_MAIN_INPUT_END: AccessSpecialCommands(command); return 1;
        default: return GUI_WINDOW::AccessCommand(command, event, parameter);
    }
}

// The new text is built in a copy and replaces Buffer only if it fits the view's width. Characters
// the font has no width for are ignored, except the space.
void Z_MAIN_INPUT_WINDOW::AddNewChar(u8 c) {
    const GUI_STYLE* style = View ? View->GetStyle() : nullptr;
    const GFX_FONT* font = style ? style->Font : nullptr;
    if (c != ' ' && (!font || !font->GetCharWidth(c))) return;
    if (Buffer && Cursor < Size) {
        char* text = (char*)ZephraMemory::AllocMemory(Size, 0);
        if (!text) return;
        const u32 length = TextLength();
        ZephraMemory::MemoryCopy(text, Buffer, Size);
        // The characters from the cursor move one place on; a full text loses its last one.
        for (s32 i = Size - 2; i >= (s32)Cursor; i--) text[i + 1] = text[i];
        text[Cursor] = (char)c;
        // With Size 8, x typed at cursor 1 of abc gives axbc and the zero goes to place 4. With
        // Size 4 the text is full, so the zero lands on place 3 and axb remains.
        text[length + 1 < Size ? length + 1 : length] = 0;
        if (font && font->GetTextWidth(text) <= View->TextRoom()) {
            ZephraMemory::FreeMemory(Buffer);
            Buffer = text;
        } else {
            ZephraMemory::FreeMemory(text);
        }
    }
    // Has to follow the buffer swap: at the end of the text, the cursor can only advance because
    // the text has just grown.
    MoveCursorForward();
    UpdateStringView();
}

// Stepping stops at Size - 2, the last place before the ending zero: 6 for a Size of 8.
void Z_MAIN_INPUT_WINDOW::MoveCursorForward() {
    if (Cursor + 2 < Size && Cursor < TextLength()) Cursor++;
    if (View && Buffer) View->SetCursor(Cursor);
}

void Z_MAIN_INPUT_WINDOW::MoveCursorBackward() {
    if (Cursor > 0) Cursor--;
    if (View && Buffer) View->SetCursor(Cursor);
}

void Z_MAIN_INPUT_WINDOW::AccessSpecialCommands(u16 command) {
    if (!Buffer) return;
    char* text = (char*)ZephraMemory::AllocMemory(Size, 0);
    if (!text) return;
    ZephraMemory::MemoryCopy(text, Buffer, Size);
    const u32 length = TextLength();
    switch (command) {
        case Z_MAIN_INPUT_BACK:
            if (Cursor == 0) break;
            // The loop includes the ending zero. In abcd with the cursor at 2, c, d and the zero
            // move down one place, giving acd with the cursor at 1.
            for (u32 i = Cursor; i <= length && i < Size; i++) text[i - 1] = text[i];
            ZephraMemory::MemoryCopy(Buffer, text, Size);
            MoveCursorBackward();
            break;
        case Z_MAIN_INPUT_DELETE:
            if (Cursor >= length) break;
            // Starts one place further on than Back and leaves the cursor alone: abcd with the
            // cursor at 1 also becomes acd.
            for (u32 i = Cursor + 1; i <= length && i < Size; i++) text[i - 1] = text[i];
            ZephraMemory::MemoryCopy(Buffer, text, Size);
            break;
        case Z_MAIN_INPUT_LEFT: MoveCursorBackward(); break;
        case Z_MAIN_INPUT_RIGHT: MoveCursorForward(); break;
        case Z_MAIN_INPUT_HOME: Cursor = 0; break;
        case Z_MAIN_INPUT_END: Cursor = (u16)length; break;
        default: break;
    }
    ZephraMemory::FreeMemory(text);
    UpdateStringView();
}

void Z_MAIN_INPUT_WINDOW::UpdateStringView() {
    if (!View || !Buffer) return;
    View->SetText(Buffer);
    View->SetCursor(Cursor);
}

// A longer text raises Size, which never shrinks here: 12 characters in a Size of 8 make it 13, up
// to 65535. Null empties the text.
void Z_MAIN_INPUT_WINDOW::SetInputString(const char* text) {
    if (text) {
        const u32 length = ZephraString::StringLength(text);
        if (length + 1 > Size) Size = (u16)(length + 1 > 0xFFFF ? 0xFFFF : length + 1);
        char* buffer = (char*)ZephraMemory::AllocMemory(Size, 0);
        if (!buffer) return;
        ZephraString::StringCopyZ(buffer, Size, text);
        // Freed only after the copy, so the given text may itself lie in the old buffer.
        ZephraMemory::FreeMemory(Buffer);
        Buffer = buffer;
    } else if (Buffer) {
        Buffer[0] = 0;
    }
    // Typing goes on after a given text, as the player expects of a name to complete.
    Cursor = (u16)TextLength();
    UpdateStringView();
}
