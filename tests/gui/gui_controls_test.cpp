// The stock controls, drawn with the fixture's styles and probed pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bob_resource.h"
#include "gui/gui_anim_view.h"
#include "gui/gui_bob_view.h"
#include "gui/gui_frame_color_view.h"
#include "gui/gui_icon_button.h"
#include "gui/gui_option_button.h"
#include "gui/gui_single_color_view.h"
#include "gui/gui_switch_button.h"
#include "gui/gui_text_button.h"
#include "gui/gui_text_view.h"
#include "tests/support/gui-fixture.h"

namespace {

using namespace GuiFixture;

using GuiControls = GuiTest;

// The pixels in p are gone once the bob is returned, so the tests depend on Construct having
// copied them. The caller ends the bob with Destruct, after the last frame that draws it.
GFX_BOB Solid(u16 w, u16 h, u8 colour) {
    std::vector<u8> p((size_t)w * h, colour);
    GFX_BOB b;
    b.Construct(w, h, p.data());
    return b;
}

// What a bevelled button looks like at its corners, its face and its label.
struct Look {
    const char* name;
    u16 state;
    u8 style;
    // light is probed at the button's first pixel and dark at its last. In TextButtonLooks a
    // shadow of 0 means the label casts none, and the face colour is expected in its place.
    u8 light, face, dark, text, shadow;
    // Pixels the label moves both right and down: 1 while pressed, 2 for a switch that is on.
    s32 shift;
};

// Probed on a button over (20, 20, 60, 20) whose label "AB" (10 pixels wide) starts at
// (45, 27): the left column of the A, and the right column of the shadow's B, 9 to the right.
TEST_F(GuiControls, TextButtonLooks) {
    auto* button = new GUI_TEXT_BUTTON();
    // The label is centred in the area: 20 + (60 - 10) / 2 = 45 across and, for glyphs 6 high, 20
    // + (20 - 6) / 2 = 27 down. The probes at y = 28 hit its second row.
    button->Construct(SYS_RECT::Of(20, 20, 60, 20), "AB", 3, 0, ZEPKEY_A);
    EXPECT_EQ(button->GetAccessKey(), ZEPKEY_A);
    Root()->AddElement(button);
    const u8 c0 = Colour(0, 0), c1 = Colour(0, 1), c2 = Colour(0, 2), c3 = Colour(0, 3), c4 = Colour(0, 4),
             c6 = Colour(0, 6);
    // Either mouse button swaps light and dark and leaves the face alone. Disabled wins over the
    // pointer: the text stays colour 4 instead of 6, and the bevel moves one colour on, from 0, 1,
    // 2 to 1, 2, 3. With own colours the bevel comes from the second style, while the label keeps
    // the glyph's colour and loses its shadow.
    for (const Look& l : {Look{"raised", 0, 0, c0, c1, c2, c4, c2, 0},
                          Look{"under the pointer", GUI_STATE_MOUSEOVER, 0, c0, c1, c2, c6, c2, 0},
                          Look{"pressed", GUI_STATE_LEFT_PRESSED | GUI_STATE_MOUSEOVER, 0, c2, c1, c0, c4, c2, 1},
                          Look{"right pressed", GUI_STATE_RIGHT_PRESSED, 0, c2, c1, c0, c4, c2, 1},
                          Look{"disabled", GUI_STATE_DISABLED | GUI_STATE_MOUSEOVER, 0, c1, c2, c3, c4, c2, 0},
                          Look{"own colours", 0, OWN_COLOURS, Colour(1, 0), Colour(1, 1), Colour(1, 2), GLYPH, 0, 0}}) {
        SCOPED_TRACE(l.name);
        // This wipes the changed bit along with the look, so each row has to ask for a Redraw
        // before the desktop draws, or the previous row's picture could be left standing.
        button->ClearState(0xFFFF);
        button->SetState(l.state);
        button->SetStyleID(l.style);
        button->Redraw();
        desktop.Draw(&screen);
        EXPECT_EQ(Pixel(20, 20), l.light);
        EXPECT_EQ(Pixel(79, 39), l.dark);
        EXPECT_EQ(Pixel(25, 25), l.face);
        EXPECT_EQ(Pixel(45 + l.shift, 28 + l.shift), l.text);
        EXPECT_EQ(Pixel(54 + l.shift, 28 + l.shift), l.shadow ? l.shadow : l.face);
    }
    // A null label is held as an empty string, so GetText can be read without a null check.
    // GUI_TEXT_VIEW differs: there an empty text is null. The last Draw shows that a button
    // without a label can still be drawn.
    button->SetText(nullptr);
    ASSERT_NE(button->GetText(), nullptr);
    EXPECT_STREQ(button->GetText(), "");
    desktop.Draw(&screen);
}

// Goes through the switch's looks by state and value together, then checks how Toggle treats
// values other than 0 and 1.
TEST_F(GuiControls, SwitchButtonLooks) {
    auto* button = new GUI_SWITCH_BUTTON();
    button->Construct(SYS_RECT::Of(20, 20, 60, 20), "AB", 3, 0, 5, GUI_NO_ACCESS_KEY);
    // The value is kept as given, not reduced to 0 or 1 as the check box does it.
    EXPECT_EQ(button->GetValue(), 5u);
    Root()->AddElement(button);
    const u8 c0 = Colour(0, 0), c1 = Colour(0, 1), c2 = Colour(0, 2), c3 = Colour(0, 3), c4 = Colour(0, 4),
             c6 = Colour(0, 6);
    struct Case {
        Look look;
        u32 value;
    };
    // Whether the switch is on decides first. While on, neither the pointer nor the disabled bit
    // changes the look, and any value but 0 counts, as the 7 shows. While off, the pointer only
    // recolours the text, and disabling moves the bevel and the shadow one colour on.
    for (const Case& c : {Case{{"off", 0, 0, c0, c1, c2, c4, c2, 0}, 0},
                          Case{{"off, pressed: no pressed look", GUI_STATE_LEFT_PRESSED, 0, c0, c1, c2, c4, c2, 0}, 0},
                          Case{{"off, under the pointer", GUI_STATE_MOUSEOVER, 0, c0, c1, c2, c6, c2, 0}, 0},
                          Case{{"off, disabled", GUI_STATE_DISABLED, 0, c1, c2, c3, c4, c3, 0}, 0},
                          Case{{"on", GUI_STATE_MOUSEOVER, 0, c3, c2, c0, c1, c0, 2}, 1},
                          Case{{"on and disabled", GUI_STATE_DISABLED, 0, c3, c2, c0, c1, c0, 2}, 7}}) {
        SCOPED_TRACE(c.look.name);
        const Look& l = c.look;
        button->ClearState(0xFFFF);
        button->SetState(l.state);
        // No Redraw follows here: the third row has the same value as the second but another text
        // colour, so setting the state or the value must itself get the button drawn again.
        button->SetValue(c.value);
        desktop.Draw(&screen);
        EXPECT_EQ(Pixel(20, 20), l.light);
        EXPECT_EQ(Pixel(79, 39), l.dark);
        EXPECT_EQ(Pixel(25, 25), l.face);
        EXPECT_EQ(Pixel(45 + l.shift, 28 + l.shift), l.text);
        EXPECT_EQ(Pixel(54 + l.shift, 28 + l.shift), l.shadow);
    }
    button->SetValue(5);
    // Toggle tests for zero and does not flip bits: 5 becomes 0, and 0 becomes 1, not 5 again.
    button->Toggle();
    EXPECT_EQ(button->GetValue(), 0u);
    button->Toggle();
    EXPECT_EQ(button->GetValue(), 1u);
}

// The icon is solid colour 9, yet the label colours are expected, so only its shape is used and
// the ink comes from the style.
TEST_F(GuiControls, IconButtonSilhouette) {
    GFX_BOB icon = Solid(6, 4, 9);
    icon.SetHotShot({-3, -2});  // drawn at its hot spot
    auto* button = new GUI_ICON_BUTTON();
    button->Construct(SYS_RECT::Of(20, 20, 20, 20), &icon, 3, 0, GUI_NO_ACCESS_KEY);
    Root()->AddElement(button);
    // The 6 x 4 icon is centred in 20 x 20: 20 + (20 - 6) / 2 = 27 and 20 + (20 - 4) / 2 = 28.
    // Pressing moves it one pixel each way, to (28, 29).
    for (auto [state, x, y, ink] : {std::tuple{0, 27, 28, Colour(0, 4)}, {GUI_STATE_MOUSEOVER, 27, 28, Colour(0, 6)},
                                    {GUI_STATE_LEFT_PRESSED, 28, 29, Colour(0, 4)}}) {
        button->ClearState(0xFFFF);
        button->SetState((u16)state);
        button->Redraw();
        desktop.Draw(&screen);
        // Centred: (27, 28) plus the hot spot (-3, -2).
        EXPECT_EQ(Pixel(x - 3, y - 2), ink);
        // With the hot spot applied the icon covers x 24 to 29 and y 26 to 29 when not pressed.
        // This probe is on its bottom row, and the next one, at x = 23, is just left of it and
        // must show the face.
        EXPECT_EQ(Pixel(x + 2 - 3, y + 3 - 2), ink);
        EXPECT_EQ(Pixel(x - 4, y - 2), Colour(0, 1));
    }
    // The button was given the icon's address, so the icon has to last until the final Draw.
    icon.Destruct();
}

TEST_F(GuiControls, CheckBox) {
    auto* box = new GUI_OPTION_BUTTON();
    box->Construct(SYS_RECT::Of(20, 60, 100, 14), "AB", 8, 0, 5, ZEPKEY_SPACE);
    // A check box stores only 0 or 1: the 5 passed to Construct reads back as 1.
    EXPECT_EQ(box->GetValue(), 1u);
    Root()->AddElement(box);
    // The label "O AB" from (22, 64): the O's hollow centre shows the window through it,
    // unless the X is printed over it.
    struct Case {
        const char* name;
        u16 state;
        u8 style;
        u32 value;
        u8 text, shadow, centre;
    };
    for (const Case& c : {Case{"off", 0, 0, 0, Colour(0, 4), Colour(0, 2), BACKGROUND},
                          Case{"on", 0, 0, 1, Colour(0, 4), Colour(0, 2), Colour(0, 4)},
                          Case{"on, under the pointer", GUI_STATE_MOUSEOVER, 0, 1, Colour(0, 6), Colour(0, 2), Colour(0, 6)},
                          Case{"on, disabled", GUI_STATE_DISABLED, 0, 1, Colour(0, 2), Colour(0, 3), Colour(0, 2)},
                          Case{"own colours, on", 0, OWN_COLOURS, 1, GLYPH, BACKGROUND, GLYPH}}) {
        SCOPED_TRACE(c.name);
        box->ClearState(0xFFFF);
        box->SetState(c.state);
        box->SetStyleID(c.style);
        box->SetValue(c.value);
        // A foreign colour is planted in the O's centre. The unchecked row then gets BACKGROUND
        // there only if the box has its background repainted before the label is printed.
        pixels[66 * SIZE + 24] = 99;
        desktop.Draw(&screen);
        EXPECT_EQ(Pixel(22, 65), c.text);
        EXPECT_EQ(Pixel(26, 65), c.shadow);
        EXPECT_EQ(Pixel(24, 66), c.centre);
        EXPECT_EQ(Pixel(21, 65), BACKGROUND);
    }
    box->Toggle();
    EXPECT_EQ(box->GetValue(), 0u);

    // A label past 125 characters is cut there, on a screen wide enough to show it.
    std::vector<u8> wide(1024 * 16, 0);
    // The fixture's screen is too narrow for 125 characters, so a second desktop with its own
    // pixels is used. It borrows style 0 and window style 0 from the first, and both must be
    // defined before it draws.
    GFX_VIEW view{1024, 16, 1024, wide.data()};
    RecordingDesktop wideDesktop;
    wideDesktop.Construct(SYS_RECT::Of(0, 0, 1024, 16));
    wideDesktop.DefineStyle(0, desktop.GetStyle(0));
    wideDesktop.DefineWinStyle(0, desktop.GetWinStyle(0));
    auto* cut = new GUI_OPTION_BUTTON();
    cut->Construct(SYS_RECT::Of(0, 0, 1024, 16), std::string(300, 'A').c_str(), 1, 0, 0, GUI_NO_ACCESS_KEY);
    wideDesktop.AddElement(cut);
    wideDesktop.Draw(&view);
    // "O " takes 8 pixels from x = 2; the 125th A starts at 10 + 124 * 5.
    EXPECT_EQ(wide[6 * 1024 + 630], Colour(0, 4));
    EXPECT_EQ(wide[6 * 1024 + 636], BACKGROUND);
    cut->SetText(nullptr);
    wideDesktop.Draw(&view);
    EXPECT_EQ(wide[6 * 1024 + 10], BACKGROUND);
}

TEST_F(GuiControls, TextViewBreaksLinesAtTheLastCharacterThatFits) {
    struct Line {
        s32 dx;      // from the area's left edge
        u32 glyphs;  // 0: an empty line
    };
    struct Case {
        const char* text;
        s32 width;
        u8 alignment;
        s32 top;  // of the first line
        std::vector<Line> lines;
    };
    const s32 centred = 100 + (60 - 6) / 2;
    // Glyphs advance by 5, so 22 pixels hold four (20) but not five (25). A bar starts a new line,
    // and a W in an area 6 wide gets an empty line before the text goes on. Centring down the area
    // counts one line only: two lines start at the same height as one. Across, "ABC" starts at
    // (100 - 15) / 2 = 42.
    for (const Case& c : {Case{"ABCDEFGH", 22, GUI_TEXT_TOP_LEFT, 101, {{0, 4}, {0, 4}}},
                          Case{"AB|CD", 100, GUI_TEXT_TOP_LEFT, 101, {{0, 2}, {0, 2}}},
                          Case{"AWB", 6, GUI_TEXT_TOP_LEFT, 101, {{0, 1}, {0, 0}, {0, 1}}},
                          Case{"ABCDEFGH", 22, GUI_TEXT_CENTRED, centred, {{0, 4}, {1, 4}}},
                          Case{"ABC", 100, GUI_TEXT_CENTRED, centred, {{42, 3}}},
                          Case{"ABC", 100, GUI_TEXT_LEFT, centred, {{0, 3}}}}) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        auto* view = new GUI_TEXT_VIEW();
        view->Construct(SYS_RECT::Of(10, 100, c.width, 60), c.text, 0, c.alignment);
        EXPECT_NE(view->CheckState(GUI_STATE_PASSIVE), 0);
        Root()->AddElement(view);
        Frame();
        for (size_t i = 0; i < c.lines.size(); i++) {
            const s32 y = c.top + (s32)i * 8;  // the font's line feed: four thirds of 6
            // The glyphs are counted from the span between the outermost text pixels of the row.
            // Four glyphs span 18 from first to last, and (18 + 2) / 5 = 4; a single one gives (3
            // + 2) / 5 = 1.
            s32 first = -1, last = -1;
            for (s32 x = 0; x < SIZE; x++)
                if (Pixel(x, y) == Colour(0, 4)) {
                    if (first < 0) first = x;
                    last = x;
                }
            const u32 glyphs = first < 0 ? 0 : (u32)(last - first + 2) / 5;
            EXPECT_EQ(glyphs, c.lines[i].glyphs) << "line " << i;
            if (glyphs) {
                EXPECT_EQ(first - 10, c.lines[i].dx) << "line " << i;
            }
        }
        // The views of all rows start at the same place and the scan covers the whole screen
        // width, so the old text has to be painted away before the next row.
        Root()->RemoveElement(view);
        desktop.TotalRedraw();
        Frame();
    }
    // Null and empty texts keep no copy.
    GUI_TEXT_VIEW loose;
    loose.Construct(SYS_RECT::Of(0, 0, 10, 10), "x", 0, 0);
    EXPECT_STREQ(loose.GetText(), "x");
    loose.SetText("");
    EXPECT_EQ(loose.GetText(), nullptr);
    loose.SetText(nullptr);
    EXPECT_EQ(loose.GetText(), nullptr);
}

TEST_F(GuiControls, PictureViewPlacesAndKeepsTheBackground) {
    // 4 x 2, two pixels transparent; stretched over 8 x 4.
    const u8 p[] = {7, 0, 7, 7, 7, 7, 7, 0};
    GFX_BOB picture;
    picture.Construct(4, 2, p);
    auto* view = new GUI_BOB_VIEW();
    view->Construct(SYS_RECT::Of(10, 150, 8, 4), &picture, nullptr, GUI_BOB_STRETCHED | GUI_BOB_NO_BACKGROUND);
    EXPECT_NE(view->CheckState(GUI_STATE_PASSIVE), 0);
    Root()->AddElement(view);
    Frame();
    // The frame before this has already painted the window, so the planted 99 can only vanish if
    // the view itself has its background repainted.
    for (s32 y = 150; y < 154; y++)
        for (s32 x = 10; x < 18; x++) pixels[(size_t)y * SIZE + x] = 99;
    view->Redraw();
    Frame();
    EXPECT_EQ(Pixel(10, 150), 7);
    // The picture is doubled each way, so (2, 1) in the view comes from column 1, row 0 of the
    // picture, which is 0. Likewise (7, 3) comes from column 3, row 1, the other transparent
    // pixel.
    EXPECT_EQ(Pixel(12, 151), 99);  // under a transparent pixel, as it was
    EXPECT_EQ(Pixel(17, 153), 99);
    EXPECT_EQ(Pixel(15, 153), 7);

    // Without 0x80 the window's background is repainted first.
    auto* plain = new GUI_BOB_VIEW();
    plain->Construct(SYS_RECT::Of(30, 150, 8, 4), &picture, nullptr, GUI_BOB_STRETCHED);
    Root()->AddElement(plain);
    pixels[151 * SIZE + 32] = 99;
    Frame();
    EXPECT_EQ(Pixel(32, 151), BACKGROUND);
    EXPECT_EQ(Pixel(30, 150), 7);

    // The remap table marks the view only when it changes; the picture always does.
    u8 remap[256];
    for (u32 i = 0; i < 256; i++) remap[i] = (u8)(i + 1);
    // The view was built without a table, so null is no change. The checks rely on the Frame calls
    // between them to clear the changed bit.
    view->SetRemap(nullptr);
    EXPECT_EQ(view->CheckState(GUI_STATE_CHANGED), 0);
    view->SetRemap(remap);
    EXPECT_NE(view->CheckState(GUI_STATE_CHANGED), 0);
    Frame();
    view->SetRemap(remap);
    EXPECT_EQ(view->CheckState(GUI_STATE_CHANGED), 0);
    view->SetBob(&picture);
    EXPECT_NE(view->CheckState(GUI_STATE_CHANGED), 0);

    // Top-left and centred through the remap table; nothing while disabled or into no area.
    struct Case {
        u8 mode;
        SYS_RECT area;
        s32 x, y;
        u8 colour;
    };
    picture.SetHotShot({-2, -1});
    // The middle of the 10 x 10 area is (65, 155), and the hot spot (-2, -1) puts the picture's
    // corner at (63, 154). Colour 7 comes out as 8 through the table. An area without width or
    // height must leave the window untouched.
    for (const Case& c : {Case{GUI_BOB_TOP_LEFT, SYS_RECT::Of(60, 150, 10, 10), 60, 150, 8},
                          Case{GUI_BOB_CENTRED, SYS_RECT::Of(60, 150, 10, 10), 63, 154, 8},
                          Case{GUI_BOB_STRETCHED, SYS_RECT::Of(60, 150, 0, 10), 60, 150, BACKGROUND},
                          Case{GUI_BOB_STRETCHED, SYS_RECT::Of(60, 150, 10, 0), 60, 150, BACKGROUND}}) {
        auto* v = new GUI_BOB_VIEW();
        v->Construct(c.area, &picture, remap, c.mode);
        Root()->AddElement(v);
        Frame();
        EXPECT_EQ(Pixel(c.x, c.y), c.colour) << (int)c.mode;
        v->Activate(0);
        Frame();
        EXPECT_EQ(Pixel(c.x, c.y), BACKGROUND);
        Root()->RemoveElement(v);
    }
    // Two views in the tree still point at the picture, so it is released only after the last
    // frame.
    picture.Destruct();
}

TEST_F(GuiControls, ColourViews) {
    auto* fill = new GUI_SINGLE_COLOR_VIEW();
    fill->Construct(SYS_RECT::Of(10, 10, 20, 20), GFX_COLOR{44});
    auto* frame = new GUI_FRAME_COLOR_VIEW();
    frame->Construct(SYS_RECT::Of(50, 10, 20, 20), GFX_COLOR{45});
    Root()->AddElement(fill);
    Root()->AddElement(frame);
    Frame();
    EXPECT_EQ(Pixel(29, 29), 44);
    EXPECT_EQ(Pixel(69, 29), 45);
    EXPECT_EQ(Pixel(60, 20), BACKGROUND);
    // The frame's far corner moves from (69, 29) to (59, 19). Neither setter is followed by a
    // Redraw, so both must get their view drawn again.
    frame->SetNewSize(SYS_RECT::Of(50, 10, 10, 10));
    fill->SetColor(GFX_COLOR{46});
    Frame();
    EXPECT_EQ(Pixel(59, 19), 45);
    EXPECT_EQ(Pixel(29, 29), 46);
}

TEST_F(GuiControls, AnimationStepsOverMissingFrames) {
    BOB_RESOURCE frames;
    frames.Construct(3);
    GFX_BOB a = Solid(2, 2, 71), c = Solid(2, 2, 73);
    frames.AddBob(0, &a);
    frames.AddBob(2, &c);  // frame 1 missing
    auto* anim = new GUI_ANIM_VIEW();
    anim->Construct(SYS_RECT::Of(150, 10, 4, 4), &frames, 0, 2);
    Root()->AddElement(anim);
    std::vector<u8> shown;
    // Each draw shows the current frame and then steps, wrapping from the last to the first. A
    // missing frame still takes its turn and shows the background: 0, 1, 2, 0.
    for (int i = 0; i < 4; i++) {
        anim->Redraw();
        Frame();
        shown.push_back(Pixel(150, 10));
    }
    EXPECT_EQ(shown, (std::vector<u8>{71, BACKGROUND, 73, 71}));
    // Frames past the table draw nothing.
    anim->SetAnimation(2, 6);
    shown.clear();
    for (int i = 0; i < 6; i++) {
        anim->Redraw();
        Frame();
        shown.push_back(Pixel(150, 10));
    }
    EXPECT_EQ(shown, (std::vector<u8>{73, BACKGROUND, BACKGROUND, BACKGROUND, BACKGROUND, 73}));
    anim->Activate(0);
    Frame();
    EXPECT_EQ(Pixel(150, 10), BACKGROUND);
    // Drawing while inactive paints the background but does not step, so the animation would go on
    // where it stopped.
    EXPECT_EQ(anim->GetCurrentFrame(), 3u);
    a.Destruct();
    c.Destruct();
}

}  // namespace
