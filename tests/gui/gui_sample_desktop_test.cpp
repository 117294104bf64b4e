// A desktop built over the sample data's book font and interface sprites, showing every
// stock control in its states, drawn in one frame. With OSTVALE_SHOTS set, the frame is
// written there as a TGA picture in the colours the game's display shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "display/gfx_font.h"
#include "display/gfx_palette.h"
#include "display/lbm.h"
#include "display/sys_mouse.h"
#include "framework/zephra-os.h"
#include "gui/gui_anim_view.h"
#include "gui/gui_bob_view.h"
#include "gui/gui_desktop.h"
#include "gui/gui_frame_color_view.h"
#include "gui/gui_icon_button.h"
#include "gui/gui_option_button.h"
#include "gui/gui_single_color_view.h"
#include "gui/gui_switch_button.h"
#include "gui/gui_text_button.h"
#include "gui/gui_text_view.h"
#include "gui/gui_virtual_button.h"
#include "gui/gui_window.h"
#include "tests/support/sample-data.h"
#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/game-palette.h"
#include "tools/ostvale-data/picture-files.h"

namespace {

using namespace GamePal;

GFX_COLOR C(u8 index) { return GFX_COLOR{index}; }

// Element and window styles live in separate tables of the desktop, so both lists may start at 0.
// The numbers are the slots that SetUp fills.
enum : u8 { WOOD, OWN, INK };           // element styles
enum : u8 { DESK, PARCHMENT, STONE };   // window styles

// Holds the loaded data, the desktop and the frame it is drawn into. Members are built in the
// order they are declared: gfx has to come before the fonts and sprites that use it as their path,
// and pixels before screen, which takes its address. The desktop is destroyed before the fonts and
// sprites its controls were given.
class SampleDesktop : public testing::Test {
protected:
    const std::string gfx = SampleDataRoot() + "/data/gfx/";
    GFX_FONT font{(gfx + "fonts/game.fnt").c_str()};
    GFX_FONT ink{(gfx + "fonts/briefing.fnt").c_str()};
    BOB_RESOURCE sprites{(gfx + "res/guih.rx").c_str()};
    GFX_PALETTE palette;
    GUI_DESKTOP desktop;
    static constexpr u16 W = 640, H = 400;
    std::vector<u8> pixels = std::vector<u8>((size_t)W * H, 0);
    GFX_VIEW screen{W, H, W, pixels.data()};

    // The constructors above cannot report a failed load, so it is checked here. A failed ASSERT
    // in SetUp keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(LBM_GetPaletteFromLBM((gfx + "pal1.bbm").c_str(), &palette), 1u);
        ASSERT_NE(font.CharHeight, 0);
        ASSERT_NE(sprites.GetBob(0), nullptr);
        desktop.Construct(SYS_RECT::Of(0, 0, W, H));
        GUI_STYLE wood;
        wood.Font = &font;
        // The place in the list is the slot the controls read: 0, 1 and 2 for the light edge, face
        // and dark edge, 4 for the label and 6 for the label under the pointer. A disabled button
        // takes its bevel from 1, 2 and 3.
        const u8 woodColours[8] = {Timber[8], Timber[5], Timber[1], Timber[0], Parchment[7], Gold[6], Highlight, 0};
        for (u32 i = 0; i < 8; i++) wood.Color[i] = C(woodColours[i]);
        desktop.DefineStyle(WOOD, &wood);
        // The same bevel as WOOD, but labels are printed in the font's own colours instead of the
        // style's.
        GUI_STYLE own = wood;
        own.OwnColours = 1;
        desktop.DefineStyle(OWN, &own);
        GUI_STYLE inkStyle;
        inkStyle.Font = &ink;
        // This style is used for text and check boxes, which stand directly on the window without
        // a bevel, so slots 0 and 1 are left at 0.
        const u8 inkColours[8] = {0, 0, Parchment[3], Parchment[2], Ink[0], Roof[5], Wine[2], 0};
        for (u32 i = 0; i < 8; i++) inkStyle.Color[i] = C(inkColours[i]);
        // The styles are locals of SetUp but are used when the test draws, so the desktop must
        // keep copies of them. Only the fonts, which are members, are held by address.
        desktop.DefineStyle(INK, &inkStyle);
        // Listed in the order of DESK, PARCHMENT and STONE, because the loop index is used as the
        // style number.
        const u8 backgrounds[3] = {Timber[2], Parchment[5], Stone[3]};
        for (u8 s = 0; s < 3; s++) {
            GUI_WINDOW_STYLE style;
            style.Background = C(backgrounds[s]);
            desktop.DefineWinStyle(s, &style);
        }
    }

    // The area is in screen coordinates even when the owner is not the root, while the areas of
    // elements are relative to their window.
    static GUI_WINDOW* Window(GUI_WINDOW* owner, SYS_RECT area, u8 style) {
        auto* w = new GUI_WINDOW();
        w->Construct(area, style);
        owner->AddWindow(w);
        return w;
    }
    // Puts the look on by its state bits before the element joins the window, so no mouse movement
    // has to be played. Returns the element with its own type, ready for further calls.
    template <class T>
    static T* Add(GUI_WINDOW* window, T* element, u16 state = 0) {
        element->SetState(state);
        window->AddElement(element);
        return element;
    }
    // Text in the ink style, against the left edge, unless the caller chooses otherwise. The plain
    // headings are not kept by the test; the samples of wrapping and alignment are added to its
    // list of controls to check.
    static GUI_TEXT_VIEW* Caption(GUI_WINDOW* window, SYS_RECT area, const char* text, u8 style = INK,
                                  u8 alignment = GUI_TEXT_LEFT) {
        auto* v = new GUI_TEXT_VIEW();
        v->Construct(area, text, style, alignment);
        return Add(window, v);
    }

    // The caller must have checked that OSTVALE_SHOTS is set, since it is read again here as the
    // folder. A failing ASSERT leaves only this function, not the test that called it.
    void WriteShot(const char* name) const {
        IndexedPicture picture;
        picture.Width = W;
        picture.Height = H;
        picture.Pixels = pixels;
        for (u32 i = 0; i < 256; i++) {
            const GFX_RGB& c = palette.Entry[i];
            // The display compresses every colour into its brightness range.
            picture.Palette[3 * i] = (u8)(c.Red / 1.2 + 12);
            picture.Palette[3 * i + 1] = (u8)(c.Green / 1.4 + 20);
            picture.Palette[3 * i + 2] = (u8)(c.Blue / 1.2 + 12);
        }
        ASSERT_TRUE(WriteDataFile(std::getenv("OSTVALE_SHOTS"), name, TgaImage(picture)));
    }
};

// Fills two windows with controls, draws several frames so that the animations move on, then
// repaints everything once and looks for marks inside the area of each listed control.
TEST_F(SampleDesktop, EveryStockControlInItsStates) {
    GUI_WINDOW* root = desktop.GetDesktopWindow();
    GUI_WINDOW* left = Window(root, SYS_RECT::Of(8, 8, 308, 384), PARCHMENT);
    GUI_WINDOW* right = Window(root, SYS_RECT::Of(324, 8, 308, 384), PARCHMENT);
    Caption(left, SYS_RECT::Of(0, 4, 308, 20), "The ~Stock ~Controls of Ostvale", INK, GUI_TEXT_CENTRED);

    // Bevelled buttons: raised, under the pointer, pressed, disabled.
    const char* labels[4] = {"Build", "Demolish", "Recruit", "Trade"};
    const u16 pressLooks[4] = {0, GUI_STATE_MOUSEOVER, GUI_STATE_LEFT_PRESSED | GUI_STATE_MOUSEOVER, GUI_STATE_DISABLED};
    // Collects the controls that must be seen in the frame. Headings, selection frames and
    // whatever draws nothing by design stay out of it.
    std::vector<GUI_ELEMENT*> shown;
    for (s32 i = 0; i < 4; i++) {
        auto* b = new GUI_TEXT_BUTTON();
        // Four columns of 70 with gaps of 4 end at 8 + 3 * 74 + 70 = 300, inside the window's 308.
        // The tens digit of the command tells the kind of control, which helps to read a failure
        // message. The second button shows the font's own colours as well as the pointer's look.
        b->Construct(SYS_RECT::Of(8 + i * 74, 30, 70, 24), labels[i], (u16)(10 + i), i == 1 ? OWN : WOOD, GUI_NO_ACCESS_KEY);
        shown.push_back(Add(left, b, pressLooks[i]));
    }
    // Switches: off, off under the pointer, on, on and disabled.
    const char* switches[4] = {"Roads", "Fields", "Wine", "Pause"};
    const u32 values[4] = {0, 0, 1, 1};
    const u16 switchLooks[4] = {0, GUI_STATE_MOUSEOVER, 0, GUI_STATE_DISABLED};
    for (s32 i = 0; i < 4; i++) {
        auto* b = new GUI_SWITCH_BUTTON();
        b->Construct(SYS_RECT::Of(8 + i * 74, 60, 70, 24), switches[i], (u16)(20 + i), WOOD, values[i], GUI_NO_ACCESS_KEY);
        shown.push_back(Add(left, b, switchLooks[i]));
    }
    // Icon buttons with the pointer shape as their silhouette.
    const u16 iconLooks[4] = {0, GUI_STATE_MOUSEOVER, GUI_STATE_LEFT_PRESSED, GUI_STATE_DISABLED};
    for (s32 i = 0; i < 4; i++) {
        auto* b = new GUI_ICON_BUTTON();
        // Sprites 0, 2, 4 and 6, so that each look is shown with another shape.
        b->Construct(SYS_RECT::Of(8 + i * 74, 90, 70, 34), sprites.GetBob((u32)(i * 2)), (u16)(30 + i), WOOD,
                     GUI_NO_ACCESS_KEY);
        shown.push_back(Add(left, b, iconLooks[i]));
    }
    // Check boxes on the parchment.
    const char* options[4] = {"Autosave", "Scroll at the edges", "Show the ~help line", "Music"};
    const u32 checks[4] = {0, 1, 1, 1};
    const u16 optionLooks[4] = {0, 0, GUI_STATE_MOUSEOVER, GUI_STATE_DISABLED};
    for (s32 i = 0; i < 4; i++) {
        auto* b = new GUI_OPTION_BUTTON();
        b->Construct(SYS_RECT::Of(8, 132 + i * 22, 292, 20), options[i], (u16)(40 + i), INK, checks[i], GUI_NO_ACCESS_KEY);
        shown.push_back(Add(left, b, optionLooks[i]));
    }
    // Word-wrapped text, left, top-left and centred.
    shown.push_back(Caption(left, SYS_RECT::Of(8, 224, 292, 70),
                            "The miller asks for grain, the baker for flour. Carts wait at the ford, and the "
                            "smiths of the ~north call for iron ore.",
                            INK, GUI_TEXT_TOP_LEFT));
    shown.push_back(Caption(left, SYS_RECT::Of(8, 300, 140, 50), "A line that breaks|where the bar is", INK,
                            GUI_TEXT_CENTRED));
    shown.push_back(Caption(left, SYS_RECT::Of(156, 300, 144, 50), "Left, in the middle", INK, GUI_TEXT_LEFT));
    shown.push_back(Caption(left, SYS_RECT::Of(8, 356, 292, 20), "Ink of the ~briefing hand", INK, GUI_TEXT_LEFT));

    // Pictures: top-left, centred on the hot spot, stretched, stretched over a colour without
    // repainting the background, and disabled (background only).
    // Window areas are screen coordinates.
    GUI_WINDOW* stone = Window(right, SYS_RECT::Of(332, 16, 292, 124), STONE);
    Caption(right, SYS_RECT::Of(8, 134, 292, 16), "Pictures, colours and frames", INK, GUI_TEXT_CENTRED);
    GFX_BOB* arrow = sprites.GetBob(0);
    const struct {
        SYS_RECT area;
        u8 mode;
        u16 state;
    } pictures[] = {{SYS_RECT::Of(8, 8, 40, 40), GUI_BOB_TOP_LEFT, 0},
                    {SYS_RECT::Of(56, 8, 40, 40), GUI_BOB_CENTRED, 0},
                    {SYS_RECT::Of(104, 8, 80, 100), GUI_BOB_STRETCHED, 0},
                    {SYS_RECT::Of(192, 8, 40, 100), GUI_BOB_STRETCHED | GUI_BOB_NO_BACKGROUND, 0},
                    {SYS_RECT::Of(240, 8, 40, 40), GUI_BOB_TOP_LEFT, GUI_STATE_DISABLED}};
    // Added before the pictures so that it is painted beneath them: the fourth picture has the
    // same area and, keeping its background, lets this colour show through.
    auto* under = new GUI_SINGLE_COLOR_VIEW();
    under->Construct(SYS_RECT::Of(192, 8, 40, 100), C(Sky[2]));
    Add(stone, under);
    Caption(stone, SYS_RECT::Of(8, 108, 276, 14), "Own colours of the book hand", OWN, GUI_TEXT_LEFT);
    for (const auto& p : pictures) {
        auto* v = new GUI_BOB_VIEW();
        v->Construct(p.area, arrow, nullptr, p.mode);
        GUI_BOB_VIEW* added = Add(stone, v, p.state);
        // The disabled picture paints only the background, so looking for a mark there would fail.
        if (!(p.state & GUI_STATE_DISABLED)) shown.push_back(added);
    }
    // The six players' colours and a selection frame around the second.
    const u8 players[6] = {Owner[5], Player1[5], Player2[5], Player3[5], Player4[5], Player5[5]};
    for (s32 i = 0; i < 6; i++) {
        auto* v = new GUI_SINGLE_COLOR_VIEW();
        v->Construct(SYS_RECT::Of(14 + i * 48, 154, 40, 24), C(players[i]));
        shown.push_back(Add(right, v));
    }
    auto* frame = new GUI_FRAME_COLOR_VIEW();
    // The second colour starts at 14 + 48 = 62 and is 40 x 24, so the frame leaves 4 pixels on
    // each side: it starts at 58 and is 48 wide.
    frame->Construct(SYS_RECT::Of(58, 150, 48, 32), C(Gold[7]));
    Add(right, frame);

    // The scroll arrows as animations, each stepped on a different number of frames, and an
    // invisible hot area marked by a frame around it. The arrows' points are their hot spots:
    // the frames here are put with their top-left corner at the view's.
    BOB_RESOURCE arrows;
    // Slot 0 stays empty so that frame numbers 1 to 8 are also the sprite numbers. The table is a
    // local, while the views that use it stay in the desktop until the fixture is destroyed, so
    // nothing may draw them after the test body ends.
    arrows.Construct(9);
    for (u32 i = 1; i < 9; i++) {
        arrows.AddBob(i, sprites.GetBob(i));
        arrows.GetBob(i)->SetHotShot({0, 0});
    }
    Caption(right, SYS_RECT::Of(8, 190, 292, 16), "Animations and a hot area", INK, GUI_TEXT_CENTRED);
    std::vector<GUI_ANIM_VIEW*> anims;
    for (s32 i = 0; i < 4; i++) {
        auto* a = new GUI_ANIM_VIEW();
        a->Construct(SYS_RECT::Of(40 + i * 64, 220, 40, 40), &arrows, 1, 8);
        anims.push_back(Add(right, a));
        shown.push_back(a);
    }
    auto* hot = new GUI_VIRTUAL_BUTTON();
    hot->Construct(SYS_RECT::Of(40, 296, 228, 30), 50, ZEPKEY_SPACE);
    // Not listed in shown, as it draws nothing. The frame after it is one pixel larger on each
    // side and marks where it lies.
    Add(right, hot, GUI_STATE_NOTIFY_INSIDE);
    auto* hotFrame = new GUI_FRAME_COLOR_VIEW();
    hotFrame->Construct(SYS_RECT::Of(39, 295, 230, 32), C(Ink[2]));
    Add(right, hotFrame);
    Caption(right, SYS_RECT::Of(40, 296, 228, 30), "(space)", INK, GUI_TEXT_CENTRED);
    Caption(right, SYS_RECT::Of(8, 340, 292, 36), "Nothing draws the hot area itself: it takes the pointer and the key.",
            INK, GUI_TEXT_TOP_LEFT);

    // Frames drawn one by one, the animations stepped on a different number of times each.
    for (s32 step = 0; step < 6; step++) {
        // Being drawn is what steps an animation. View i asks for a redraw in the first 2 * i of
        // the six steps, so none, two, four and six times, and the four end up on different
        // frames.
        for (s32 i = 0; i < 4; i++)
            if (step < 2 * i) anims[(size_t)i]->Redraw();
        desktop.Draw(&screen);
    }
    // Repaints the whole tree, so the checked picture is one complete frame and not the leftovers
    // of the steps before it.
    desktop.TotalRedraw();
    desktop.Draw(&screen);

    // Every control but the invisible ones left its mark over the window background.
    for (GUI_ELEMENT* e : shown) {
        const SYS_RECT area = e->GetScreenArea();
        // The background is taken from the window that owns the control, because parchment and
        // stone differ. A single pixel of another colour is enough to count as a mark.
        const u8 background = e->GetOwnerWindow()->GetWinStyle()->Background.Index;
        u32 marked = 0;
        for (s32 y = area.top; y < area.bottom; y++)
            for (s32 x = area.left; x < area.right; x++) marked += screen.At(x, y)[0] != background;
        EXPECT_GT(marked, 0u) << "command " << e->GetCommand() << " at " << area.left << "," << area.top;
    }

    // The pointer over the button it lights.
    SYS_MOUSE pointer;
    const SYS_RECT area = SYS_RECT::Of(0, 0, W, H);
    pointer.Construct(arrow, &area);
    // Window offset, button offset, one column and a little more: x = 130 and y = 52, inside the
    // second button, which spans 90 to 160 and 38 to 62 and was given the pointer's look. The
    // pointer is drawn after the marks are counted, so it cannot stand in for a control.
    pointer.SetPosition(8 + 8 + 74 + 40, 8 + 30 + 14);
    pointer.SaveBob(&screen);
    pointer.Display(&screen);

    if (std::getenv("OSTVALE_SHOTS")) WriteShot("gui-desktop.tga");
}

}  // namespace
