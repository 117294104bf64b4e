/*
 * Runs the in-game screen: it sets up styles, help line and message buttons, routes events and
 * paints the background. Work updates the help text, scrolls by keyboard and calls the base
 * desktop's Update. AccessCommand first closes a finished facing drag, then Dispatch chooses by
 * event and command. Map clicks go on to the game handler, message commands to EnableMessage,
 * which opens or closes the reader and sets MessageOpen. That flag also decides whether the paper
 * and its edge are painted. RefreshAllMessages has to follow a change in the message pool, or the
 * buttons keep old entries.
 */
#include "ingame/ggui_desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/g_message_pool.h"
#include "core/gfx_bob.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_map.h"
#include "core/main_display.h"
#include "core/main_game_setting.h"
#include "core/ostvale-main.h"
#include "core/x_services.h"
#include "display/gfx_font.h"
#include "display/gfx_palette.h"
#include "display/sys_mouse.h"
#include "display/x_bobdisplay.h"
#include "display/x_mapdisplay.h"
#include "display/x_mapoverview.h"
#include "framework/zephra-os.h"
#include "gui/gui_text_view.h"
#include "gui/gui_window.h"
#include "ingame/g_desktop_help_view.h"
#include "ingame/g_map.h"
#include "ingame/g_message_element.h"
#include "ingame/g_message_window.h"
#include "ingame/g_misc.h"
#include "ingame/game_handler.h"

GGUI_DESKTOP* lpDESKTOP = nullptr;

// Indexed by the zone number that Dispatch derives from the command: 1 to 4 are left, right, up
// and down, 5 to 8 the diagonals, and 0 stands still.
const GGUI_SCROLL_STEP GGUI_DESKTOP_MOUSE_SCROLLING[9] = {{0, 0},  {-1, 0}, {1, 0},  {0, -1}, {0, 1},
                                                           {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

namespace {

constexpr u8 STYLES = 8;
// Style 6 is the chat line's: the message paper, as style 5.
constexpr u8 WINDOW_STYLES = 7;
constexpr u16 SPRITE_BUTTON_FACE = 401;
constexpr u16 SPRITE_PANEL = 402;
constexpr u16 SPRITE_SCREEN = 403;
constexpr u16 SPRITE_PAPER = 404;
constexpr u16 SPRITE_PAPER_EDGE = 405;
constexpr u16 SPRITE_CREST = 406;
constexpr s32 CREST_TOP = 200;
constexpr s32 READER_HEIGHT = 170;
constexpr s32 MESSAGE_BUTTON_HEIGHT = 48;
constexpr s32 MESSAGE_BUTTON_WIDTH = 30;
constexpr s32 RIM = 4;
constexpr u8 RIM_COLOUR = 3;
constexpr s32 CORNER_WIDTH = 210;
constexpr s32 CORNER_HEIGHT = 200;
constexpr u16 SOUND_OPEN = 30;
constexpr u16 SOUND_CLOSE = 31;
constexpr u16 NO_HELP = 0xFFFF;

// The game's looks, filled by Construct and copied into the desktop.
GUI_STYLE GAME_GUI_STYLES[STYLES];
GUI_WINDOW_STYLE GAME_GUI_WIN_STYLES[WINDOW_STYLES];

struct RGB {
    u8 r, g, b;
};
constexpr RGB BASE_COLOURS[8] = {{190, 190, 190}, {100, 100, 100}, {25, 25, 25},  {20, 20, 20},
                                 {180, 180, 180}, {170, 0, 0},     {250, 250, 150}, {180, 180, 180}};
// One colour slot of one style that departs from the base colours.
struct STYLE_COLOUR {
    u8 Style, Slot;
    RGB Colour;
};
constexpr STYLE_COLOUR STYLE_COLOURS[] = {
    {1, 2, {40, 40, 40}},  {1, 4, {240, 180, 130}}, {1, 5, {250, 60, 60}}, {3, 4, {220, 220, 200}},
    {3, 5, {180, 50, 0}},  {5, 4, {50, 25, 0}},     {5, 5, {60, 45, 10}},
};

// Without a palette the answer is colour 0, so the palette has to be in place before Construct
// fills the styles.
GFX_COLOR Nearest(const RGB& c) {
    const GFX_PALETTE* palette = G_MISC_GetPalette();
    return GFX_COLOR{palette ? palette->FindBestColor(c.r, c.g, c.b) : (u8)0};
}

void PlaySound(u16 sound) { lpXSERVICES->PlayObject(sound); }

GFX_BOB* Shown() { return lpMouse ? lpMouse->MouseBob : nullptr; }

// A null shape leaves the pointer as it is, and a shape already shown is not set again.
void ShowPointer(GFX_BOB* shape) {
    if (lpMouse && shape && lpMouse->MouseBob != shape) lpMouse->SetMouseBob(shape);
}

}  // namespace

GGUI_DESKTOP::~GGUI_DESKTOP() {
    Destruct();
    GUI_DESKTOP::Destruct();
}

void GGUI_DESKTOP::Clear() {
    EndFlag = 0;
    // Makes the first Draw paint the whole background.
    FullRedraw = 1;
    CornerRedraw = 0;
    DebugView = nullptr;
    for (GUI_STYLE& s : GAME_GUI_STYLES) s.Clear();
    for (GUI_WINDOW_STYLE& s : GAME_GUI_WIN_STYLES) s.Clear();
    for (G_MESSAGE_ELEMENT*& b : Buttons) b = nullptr;
    HelpView = nullptr;
    // Equal to the value for no help, so Work leaves the help view alone until some element offers
    // a text.
    LastHelp = 0xFFFF;
    MessageOpen = 0;
    MessageWindow = nullptr;
}

void GGUI_DESKTOP::Construct(SYS_RECT screen) {
    const SYS_RECT help = SYS_RECT::Of(MAPDISPLAY_X + 31, SCREEN_HEIGHT - 20, 560, 20);
    Clear();
    GUI_DESKTOP::Construct(screen);
    GUI_STYLE& base = GAME_GUI_STYLES[0];
    // Style 0 is completed first because the loop below copies it into the others.
    for (u32 i = 0; i < 8; i++) base.Color[i] = Nearest(BASE_COLOURS[i]);
    base.OwnColours = 0;
    for (GUI_STYLE& s : GAME_GUI_STYLES) {
        // Replaces the whole style, so the colours of STYLE_COLOURS, the paper texture and the
        // fonts have to be set after this loop.
        s = base;
        s.Texture = G_MISC_GetIconBob(SPRITE_BUTTON_FACE);
    }
    GAME_GUI_WIN_STYLES[0].Background = base.Color[1];
    // The entry {1, 4, ...} for example changes slot 4 of style 1 and leaves the other slots at
    // the base colours.
    for (const STYLE_COLOUR& c : STYLE_COLOURS) GAME_GUI_STYLES[c.Style].Color[c.Slot] = Nearest(c.Colour);
    for (u32 w = 1; w <= 4; w++) GAME_GUI_WIN_STYLES[w].Picture = G_MISC_GetIconBob(SPRITE_PANEL);
    GAME_GUI_WIN_STYLES[5].Picture = G_MISC_GetIconBob(SPRITE_PAPER);
    // Copied after style 5 has its picture; earlier, the chat line's style would get none.
    GAME_GUI_WIN_STYLES[6] = GAME_GUI_WIN_STYLES[5];
    GAME_GUI_STYLES[5].Texture = G_MISC_GetIconBob(SPRITE_PAPER);
    GFX_FONT* const fonts[STYLES] = {lpFONT_NORMAL,         lpFONT_SMALL, lpFONT_LARGE, lpFONT_NORMAL,
                                     lpFONT_NORMAL_OUTLINE, lpFONT_LARGE, lpFONT_GREY,  lpFONT_METAL};
    for (u8 s = 0; s < STYLES; s++) {
        GAME_GUI_STYLES[s].Font = fonts[s];
        // Styles 4 to 7 carry the flag for the font's own colours, styles 0 to 3 the style's.
        GAME_GUI_STYLES[s].OwnColours = s >= 4;
        DefineStyle(s, &GAME_GUI_STYLES[s]);
    }
    for (u8 w = 0; w < WINDOW_STYLES; w++) DefineWinStyle(w, &GAME_GUI_WIN_STYLES[w]);
    // Refresh paints the background of the screen, so the root window must not paint one over it.
    Root->SetState(GUI_WINSTATE_NO_BACKGROUND);
    HelpView = new G_DESKTOP_HELP_VIEW();
    HelpView->Construct(help, 4);
    AddElement(HelpView);
    SYS_RECT button = SYS_RECT::Of(MAPDISPLAY_X, SCREEN_HEIGHT - MESSAGE_BUTTON_HEIGHT, MESSAGE_BUTTON_WIDTH, MESSAGE_BUTTON_HEIGHT);
    for (u32 i = 0; i < GGUI_MAX_MESSAGE_BUTTONS && i < GGUI_MESSAGE_BUTTONS; i++) {
        Buttons[i] = new G_MESSAGE_ELEMENT();
        // Command and index go together: Dispatch subtracts the first command to find the button
        // again.
        Buttons[i]->Construct(button, (u16)(GGUI_FIRST_MESSAGE_COMMAND + i), 0);
        AddElement(Buttons[i]);
        // The buttons stack upwards from the bottom edge: the first starts 48 pixels above it, the
        // second 96.
        button.Move(0, -MESSAGE_BUTTON_HEIGHT);
    }
    // In a network game Return acts as a click on the second button, since Dispatch treats an
    // access key like a left click.
    if (GLOBAL_GAME_DATA.GameType == GAME_MODE_NETWORK && Buttons[1]) Buttons[1]->SetAccessKey(ZEPKEY_RETURN);
}

u32 GGUI_DESKTOP::Work() {
    const u16 help = GetHelpText();
    // The help view is told just of changes. No help becomes text number 0.
    if (help != LastHelp) {
        LastHelp = help;
        if (HelpView) HelpView->SetTextID(help == NO_HELP ? 0 : help);
    }
    // Pausing by F12 is left out of network games. The minimap is marked for redrawing along with
    // the pause.
    if (MAIN_GetAccessKey() == ZEPKEY_F12 && GLOBAL_GAME_DATA.GameType != GAME_MODE_NETWORK) {
        GLOBAL_GAME_DATA.MinimapRedraw = 1;
        MAIN_PAUSE_FLAG = 1;
    }
    // The arrows belong to a window that has the keyboard.
    if (!GetKeyboardFocus()) {
        const u32 right = ZephraOS::KeyState(ZEPKEY_RIGHT, true), left = ZephraOS::KeyState(ZEPKEY_LEFT, true);
        const u32 up = ZephraOS::KeyState(ZEPKEY_UP, true), down = ZephraOS::KeyState(ZEPKEY_DOWN, true);
        // Opposite arrows do not cancel out: right wins over left and down over up. Right and up
        // together give (1, -1).
        const s32 dx = right ? 1 : left ? -1 : 0, dy = down ? 1 : up ? -1 : 0;
        if (dx || dy) Scroll(dx, dy);
    }
    Update(lpMouse);
    // Read after Update, so an end command handled during that call already counts in this pass.
    return EndFlag ? 0 : 1;
}

// The scrolling setting doubles the way by a second move of the same size: (1, 0) takes the cursor
// two cells right when it is on.
void GGUI_DESKTOP::Scroll(s32 dx, s32 dy) {
    if (!lpMAPOVERVIEW) return;
    lpMAPOVERVIEW->MoveCursor(dx, dy);
    if (GLOBAL_GAME_SETTINGS.Scrolling) lpMAPOVERVIEW->MoveCursor(dx, dy);
}

// A button without a message does not count, so the map below it stays clickable.
bool GGUI_DESKTOP::PointerOnMessage() const {
    for (const G_MESSAGE_ELEMENT* b : Buttons)
        if (b && b->GetMessage() != G_MESSAGE_ELEMENT_NONE && b->CheckState(GUI_STATE_MOUSEOVER | GUI_STATE_LEFT_PRESSED))
            return true;
    return false;
}

u32 GGUI_DESKTOP::AccessCommand(u16 command, u16 event, u32) {
    GAME_HANDLER* handler = lpGAME_HANDLER;
    // A finished drag rebuilds the panel: the event is taken, whatever its own answer.
    u32 finished = 0;
    // Tested at whatever event comes first after both buttons are up, because the release itself
    // may not arrive as a map event.
    if (handler && handler->IsDragging() && lpMouse && !lpMouse->LeftButton && !lpMouse->RightButton) {
        handler->FinishGoing();
        finished = 1;
    }
    // Dispatch runs in both cases; the bitwise or merely adds the finished drag to its answer.
    return Dispatch(command, event) | finished;
}

// Returns non-zero when the event is used up. An ended drag has already been cleared by
// AccessCommand, so IsDragging here means that a button is still held.
u32 GGUI_DESKTOP::Dispatch(u16 command, u16 event) {
    GAME_HANDLER* handler = lpGAME_HANDLER;
    switch (event) {
        case GUI_EVENT_LEFT_CLICK:
        case GUI_EVENT_ACCESS_KEY: {
            if (command >= GGUI_FIRST_MESSAGE_COMMAND && command < GGUI_FIRST_MESSAGE_COMMAND + GGUI_MESSAGE_BUTTONS) {
                const G_MESSAGE_ELEMENT* b = Buttons[command - GGUI_FIRST_MESSAGE_COMMAND];
                const u16 message = b ? b->GetMessage() : G_MESSAGE_ELEMENT_NONE;
                // A click on an empty button is used up without a sound.
                if (message == G_MESSAGE_ELEMENT_NONE) return 1;
                EnableMessage(1, message);
                PlaySound(SOUND_OPEN);
                return 1;
            }
            switch (command) {
                case GGUI_COMMAND_MINIMAP:
                    if (lpMAPOVERVIEW) lpMAPOVERVIEW->SetCursorFromScreenPos(ZephraOS::MouseX, ZephraOS::MouseY);
                    return 1;
                case GGUI_COMMAND_MAP:
                    // During a drag, map events feed the facing and must not reach
                    // AccessMouseButtons, which could start another action.
                    if (handler && handler->IsDragging()) {
                        handler->AccessGoing();
                        return 1;
                    }
                    // The message button lies over the map; the click belongs to it and not to the
                    // landscape behind.
                    if (PointerOnMessage()) return 0;
                    if (handler) handler->AccessMouseButtons(1, 0);
                    return 1;
                case GGUI_COMMAND_ALERT:
                    GLOBAL_PLAYER_IRRATION.JumpToIrration();
                    return 1;
                case GGUI_COMMAND_END:
                    EndFlag = 1;
                    return 1;
                case GGUI_COMMAND_DELETE_MESSAGE:
                    if (MessageWindow && MessageWindow->GetMessage() != G_MESSAGE_ELEMENT_NONE && lpMESSAGEPOOL) {
                        // The number has to be read before EnableMessage drops the window. The
                        // buttons are filled again after the removal, as they would otherwise pick
                        // up the same record.
                        lpMESSAGEPOOL->RemoveMessage(MessageWindow->GetMessage());
                        EnableMessage(0, G_MESSAGE_ELEMENT_NONE);
                        RefreshAllMessages();
                        PlaySound(SOUND_CLOSE);
                    }
                    return 1;
                case GGUI_COMMAND_SEND:
                case GGUI_COMMAND_RETURN:
                    if (MessageWindow) {
                        // The text is taken before the window closes, since the pointer comes from
                        // it. An empty line sends nothing but still closes the reader.
                        const char* text = MessageWindow->GetInputText();
                        if (text && *text) GLOBAL_GAME_DATA.SendNewGameMessage(text, MessageWindow->GetPlayerFlags());
                    }
                    EnableMessage(0, G_MESSAGE_ELEMENT_NONE);
                    PlaySound(SOUND_CLOSE);
                    return 1;
                case GGUI_COMMAND_CLOSE:
                    EnableMessage(0, G_MESSAGE_ELEMENT_NONE);
                    PlaySound(SOUND_CLOSE);
                    return 1;
                case GGUI_COMMAND_GO_TO:
                    if (MessageOpen && MessageWindow && lpMESSAGEPOOL && lpMAP && lpMAPOVERVIEW) {
                        const u16 m = MessageWindow->GetMessage();
                        if (m != G_MESSAGE_ELEMENT_NONE && m < lpMESSAGEPOOL->Capacity) {
                            const G_MESSAGE* record = lpMESSAGEPOOL->GetPtr(m);
                            // The cursor's position is its corner, so half its size is taken off
                            // to centre the place: x = 50 with a cursor 20 wide gives 40. Messages
                            // without a valid place leave the view alone.
                            if (lpMAP->CheckValidPosition(record->x, record->y))
                                lpMAPOVERVIEW->SetCursorPosition(record->x - lpMAPOVERVIEW->CursorWidth / 2,
                                                                 record->y - lpMAPOVERVIEW->CursorHeight / 2);
                        }
                    }
                    return 1;
                case GGUI_COMMAND_ANSWER: {
                    // The answer command opens the message held by the second button, whatever the
                    // reader shows at the moment.
                    const u16 message = Buttons[1] ? Buttons[1]->GetMessage() : G_MESSAGE_ELEMENT_NONE;
                    if (message != G_MESSAGE_ELEMENT_NONE) {
                        EnableMessage(1, message);
                        PlaySound(SOUND_OPEN);
                    }
                    return 1;
                }
                default: return 0;
            }
        }
        case GUI_EVENT_RIGHT_CLICK:
            if (command == GGUI_COMMAND_MINIMAP) {
                u8 x = 0, y = 0;
                // x and y are used only if the position lookup succeeds; a click outside the map
                // picture sends nobody.
                if (lpMouse && lpMAPOVERVIEW &&
                    lpMAPOVERVIEW->GetMapPositionFromMouse((s16)lpMouse->X, (s16)lpMouse->Y, x, y) && handler)
                    handler->CheckForDirectSend(x, y, 1);
                return 1;
            }
            if (command == GGUI_COMMAND_MAP) {
                if (handler && handler->IsDragging()) {
                    handler->AccessGoing();
                    return 1;
                }
                return handler && handler->AccessMouseButtons(0, 1) ? 1 : 0;
            }
            return 0;
        case GUI_EVENT_INSIDE: {
            // Commands below the inner area wrap round in 16 bits: one less becomes 65535, which
            // passes both zone tests and falls through to the map check.
            const u16 c = (u16)(command - GGUI_COMMAND_INNER_AREA);
            if (c == 0) {
                if (!handler) return 0;
                // Another part may have changed the mouse's shape in the meantime, so the
                // handler's choice is compared with what is really shown.
                if (handler->GetMouseBob() == Shown()) return 0;
                if (handler->GetMouseBob()) {
                    ShowPointer(handler->GetMouseBob());
                } else {
                    ShowPointer(lpMOUSE_BOB[0]);
                    // Without a choice of its own the handler takes over the normal pointer, so
                    // both agree next time.
                    handler->SetMouseBob(lpMOUSE_BOB[0]);
                }
                return 0;
            }
            // The eight edge zones scroll while the pointer rests in them and show the matching
            // arrow.
            if (c <= 8) {
                ShowPointer(lpMOUSE_BOB[c]);
                Scroll(GGUI_DESKTOP_MOUSE_SCROLLING[c].dx, GGUI_DESKTOP_MOUSE_SCROLLING[c].dy);
                return 0;
            }
            if ((handler && handler->IsDragging()) || command != GGUI_COMMAND_MAP) return 0;
            // The map is brought up to date first, as the handler then asks it for the object
            // under the pointer.
            if (lpGMAP) lpGMAP->Update(lpMouse);
            if (PointerOnMessage()) return 0;
            // Passing the real button state lets the handler see a release. The click path passes
            // 1 for left, and without a later 0 here the next press would not count as new.
            return handler && lpMouse && handler->AccessMouseButtons(lpMouse->LeftButton, lpMouse->RightButton) ? 1 : 0;
        }
        case GUI_EVENT_LEAVE:
            if (command == GGUI_COMMAND_MAP && handler) handler->SetMouseBob(lpMOUSE_BOB[0]);
            return 1;
        default: return 0;
    }
}

// Opens the reader or gives an open one a new message when on, and closes it otherwise. Closing a
// closed reader does nothing.
void GGUI_DESKTOP::EnableMessage(u32 on, u16 message) {
    const SYS_RECT reader = SYS_RECT::Of(MAPDISPLAY_X, SCREEN_HEIGHT - READER_HEIGHT, MAP_DISPLAY_WIDTH * 40, READER_HEIGHT);
    if (on) {
        if (!MessageOpen || !MessageWindow) {
            // The height of the map left visible above the reader; a map area 600 pixels high
            // would leave 430.
            const u32 h = (u32)(MAP_DISPLAY_HEIGHT * 40 - READER_HEIGHT);
            // Terrain, objects and the map element get the same limit, so that they agree on where
            // the map ends.
            if (lpMAPDISPLAY) lpMAPDISPLAY->SetCutOff(1, h);
            if (lpBOBDISPLAY) lpBOBDISPLAY->SetCutOff(1, h);
            if (lpGMAP) lpGMAP->SetCutOff(1, (u16)h);
            MessageWindow = new G_MESSAGE_WINDOW();
            MessageWindow->Construct(reader, 5);
            AddWindow(MessageWindow);
        }
        MessageWindow->SetNewMessage(message);
    } else if (MessageOpen && MessageWindow) {
        // The limits are lifted on closing; otherwise the strip behind the reader would stay cut
        // off from the map.
        if (lpGMAP) lpGMAP->SetCutOff(0, 0);
        if (lpMAPDISPLAY) lpMAPDISPLAY->SetCutOff(0, 0);
        if (lpBOBDISPLAY) lpBOBDISPLAY->SetCutOff(0, 0);
        RemoveWindow(MessageWindow);
        MessageWindow = nullptr;
    }
    // Set last, when it is settled whether a window exists; the painting code reads this flag.
    MessageOpen = on && MessageWindow ? 1 : 0;
}

// Fills the buttons with messages in rising sequence order, searching the pool once per button for
// the lowest number not below minimum. Sequences 7, 3 and 5 put 3 on the first button, 5 on the
// second and 7 on the third. Messages beyond the last button are not shown.
void GGUI_DESKTOP::RefreshAllMessages() {
    const G_MESSAGE_POOL* pool = lpMESSAGEPOOL;
    const u32 highest = pool ? pool->HighestUsed : 0;
    u32 minimum = 0;
    u32 b = 0;
    for (; pool && b < GGUI_MESSAGE_BUTTONS && Buttons[b]; b++) {
        u32 best = 0xFFFFFFFF, bestSequence = 0;
        for (u32 i = 0; i <= highest && i < pool->Capacity; i++) {
            // An entry without text is not a message and is passed over.
            if (!pool->GetText((u16)i)) continue;
            const u32 sequence = ((const G_MESSAGE*)pool->GetElementPtr(i))->Sequence;
            if (sequence < minimum) continue;
            // Of two entries with the same sequence the later index wins, and the other is then
            // skipped because minimum moves past both.
            if (best == 0xFFFFFFFF || sequence <= bestSequence) {
                best = i;
                bestSequence = sequence;
            }
        }
        if (best == 0xFFFFFFFF) break;
        Buttons[b]->SetMessage((u16)best);
        minimum = bestSequence + 1;
        // The last sequence number of all leaves no later ones.
        if (minimum == 0) {
            b++;
            break;
        }
    }
    // Buttons left over are emptied, so removed messages do not linger on them.
    for (; b < GGUI_MESSAGE_BUTTONS; b++)
        if (Buttons[b]) Buttons[b]->SetMessage(G_MESSAGE_ELEMENT_NONE);
}

void GGUI_DESKTOP::RedrawAllMessages(GFX_VIEW* view) {
    for (G_MESSAGE_ELEMENT* b : Buttons)
        if (b && b->GetMessage() != G_MESSAGE_ELEMENT_NONE) b->Draw(view);
    // The help line comes last and so lies over the message buttons.
    if (HelpView) HelpView->Draw(view);
}

void GGUI_DESKTOP::RedrawAllOverlays(GFX_VIEW* view) {
    if (!view) return;
    if (MessageOpen)
        if (GFX_BOB* edge = G_MISC_GetIconBob(SPRITE_PAPER_EDGE))
            edge->Put(view, MAPDISPLAY_X, SCREEN_HEIGHT - READER_HEIGHT - PAPER_OVERLAY_HEIGHT);
    // Drawn after the paper's edge, so the edge does not cover the buttons or the help line.
    RedrawAllMessages(view);
}

void GGUI_DESKTOP::UpdatePlayerData() {
    if (MessageWindow) MessageWindow->UpdatePlayerData();
}

void GGUI_DESKTOP::Draw(GFX_VIEW* view, const SYS_RECT& covered) {
    if (!view) return;
    if (FullRedraw) {
        Refresh(view, SYS_RECT::Of(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT), covered);
        // The full area includes the corner, so one pass settles both requests.
        FullRedraw = CornerRedraw = 0;
    } else if (CornerRedraw) {
        Refresh(view, SYS_RECT::Of(0, 0, CORNER_WIDTH, CORNER_HEIGHT), covered);
        CornerRedraw = 0;
    }
    // The base desktop draws after the background, or its windows would be painted over.
    GUI_DESKTOP::Draw(view);
}

void GGUI_DESKTOP::TotalRedraw() {
    FullRedraw = 1;
    GUI_DESKTOP::TotalRedraw();
}

// Nothing is covered here, so the background is painted over the whole clipped area.
void GGUI_DESKTOP::RefreshRegion(GFX_VIEW* view, const SYS_RECT& area) { Refresh(view, area, SYS_RECT{}); }

void GGUI_DESKTOP::Refresh(GFX_VIEW* view, const SYS_RECT& area, const SYS_RECT& covered) {
    if (!view) return;
    const s32 left = std::max(area.left, 0), top = std::max(area.top, 0);
    const s32 right = std::min(area.right, (s32)view->Width), bottom = std::min(area.bottom, (s32)view->Height);
    // Areas wholly outside the view end here, before the 16-bit sizes below could take a negative
    // width.
    if (left >= right || top >= bottom) return;
    // The sub-view shares the view's pixels and row length but begins at the clipped corner, so
    // positions inside it are screen positions minus left and top.
    GFX_VIEW sub{(u16)(right - left), (u16)(bottom - top), view->BytesPerRow, view->At(left, top)};
    // The two large pictures go only where nothing paints over them; a put's pixels do not
    // depend on one another, so the bands around the covered area give the same picture.
    const SYS_RECT shown = SYS_RECT::Of(left, top, right - left, bottom - top);
    SYS_RECT c;
    if (shown.Intersect(covered, c)) {
        // The bands are above, below, left and right of the covered part. For 0 to 100 both ways,
        // covered from (20, 30) to (60, 80), they hold 3000, 2000, 1000 and 2000 pixels: the full
        // 10000 less the covered 2000, with no overlap.
        const SYS_RECT bands[4] = {{left, top, right, c.top},
                                   {left, c.bottom, right, bottom},
                                   {left, c.top, c.left, c.bottom},
                                   {c.right, c.top, right, c.bottom}};
        for (const SYS_RECT& band : bands)
            if (band.left < band.right && band.top < band.bottom) PutBackground(view, band);
    } else {
        PutBackground(view, shown);
    }
    if (!OstvalePrefs.HighRes) return;
    SYS_RECT rim = SYS_RECT::Of(MAPDISPLAY_X, 0, SCREEN_WIDTH - MAPDISPLAY_X, RIM);
    view->Bar(rim, GFX_COLOR{RIM_COLOUR});
    rim = SYS_RECT::Of(MAPDISPLAY_X, SCREEN_HEIGHT - RIM, SCREEN_WIDTH - MAPDISPLAY_X, RIM);
    view->Bar(rim, GFX_COLOR{RIM_COLOUR});
    if (GFX_BOB* crest = G_MISC_GetIconBob(SPRITE_CREST)) crest->Put(&sub, -left, CREST_TOP - top);
}

void GGUI_DESKTOP::PutBackground(GFX_VIEW* view, const SYS_RECT& area) {
    GFX_VIEW sub{(u16)area.Width(), (u16)area.Height(), view->BytesPerRow, view->At(area.left, area.top)};
    // Shifting by the negative corner keeps the picture fixed to the screen: for a band at (100,
    // 50) its pixel (100, 50) lands in the band's first pixel.
    if (GFX_BOB* screen = G_MISC_GetIconBob(SPRITE_SCREEN)) screen->Put(&sub, -area.left, -area.top);
    // The paper lies over the screen picture, at the reader's place. On a screen 600 high with
    // area.top 500 it is put at -70, which is screen row 430.
    if (MessageOpen)
        if (GFX_BOB* paper = G_MISC_GetIconBob(SPRITE_PAPER))
            paper->Put(&sub, MAPDISPLAY_X - area.left, SCREEN_HEIGHT - (area.top + READER_HEIGHT));
}

void GGUI_DESKTOP::DebugPrint(const char* text) {
    static char buffer[300];
    // Longer texts are cut to 299 characters and the closing zero.
    std::snprintf(buffer, sizeof buffer, "%s", G_MISC_Printable(text));
    // The previous view is taken out first, so one debug line shows at a time.
    if (DebugView) RemoveElement(DebugView);
    DebugView = new GUI_TEXT_VIEW();
    // Allows 10 pixels for each character: a text of 12 gets a view 120 wide.
    DebugView->Construct(SYS_RECT::Of(0, 400, 10 * (s32)std::strlen(buffer), 40), buffer, 0, GUI_TEXT_CENTRED);
    AddElement(DebugView);
}
