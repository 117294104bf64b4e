// One element of a control-panel section, as the section's constant table gives it: its
// class, slot, place and what it shows. The panel builds a table in order with one routine
// (G_MULTI_WINDOW::AddEntries); contents that depend on the shown house or unit are named
// by the tokens below.
#pragma once
#include "framework/zephra-types.h"

enum G_PANEL_KIND : u8 {
    G_PANEL_TEXT,           // GUI_TEXT_VIEW: Text, Style, Mode = alignment
    G_PANEL_BOB,            // GUI_BOB_VIEW: Sprite, Remap, Mode = display mode, Help
    G_PANEL_ICON_BUTTON,    // G_ICON_REMAP_BUTTON: Id, Sprite, Style, Help, Key, Remap
    G_PANEL_SHADOW_BUTTON,  // G_ICON_SHADOW_BUTTON: Id, Sprite, Help, Key, Remap, Style
    G_PANEL_TEXT_BUTTON,    // G_TEXT_REMAP_BUTTON: Id, Text, Style, Help, Key
    G_PANEL_BAR,            // G_REMAP_PERCENT_BAR: Maximum, Mode = bar mode, Style
    G_PANEL_WARE_VIEW,      // G_ICON_WARE_VIEW: Sprite, Text = its number, Mode = layout, Style
    G_PANEL_GROUP,          // G_ICON_GROUP_BUTTON: Sprite = the base
    G_PANEL_OPTION,         // GUI_OPTION_BUTTON: Id, Text, Style, Key (value 0)
    G_PANEL_SLIDER,         // G_SLIDE_CONTROL: Id, Text = label, Style, Help, Maximum
};

// Texts past the library, sprites past the resource.
enum : u16 {
    G_PANEL_NO_TEXT = 0xF000,  // empty
    G_PANEL_HOUSE_NAME,        // the context's house type
    G_PANEL_UNIT_NAME,         // the context's unit type
    G_PANEL_INHABITANT_NAME,   // the inhabitant's name (as a help text)
};
enum : u16 {
    G_PANEL_NO_SPRITE = 0xF000,
    G_PANEL_HOUSE_ICON,
    G_PANEL_LARGE_UNIT,
    G_PANEL_INHABITANT_ICON,
};
enum : u8 {
    G_PANEL_NO_REMAP = 0,
    G_PANEL_PLAYER_COLOURS = 1,
    G_PANEL_DARKENED = 2,
};
constexpr u8 G_PANEL_NO_SLOT = 255;

struct G_PANEL_ENTRY {
    G_PANEL_KIND Kind;
    u8 Slot;
    s16 X, Y, Width, Height;
    u16 Id = 0;
    u16 Text = G_PANEL_NO_TEXT;
    u16 Sprite = G_PANEL_NO_SPRITE;
    u8 Style = 0;
    u16 Help = 0;
    u32 Key = 126;
    u8 Mode = 0;
    u8 Remap = G_PANEL_NO_REMAP;
    s32 Maximum = 0;
    const char* Label = nullptr;  // in place of Text: a text made by the panel
};

// The entries by class, in the order of the tables' columns.
constexpr G_PANEL_ENTRY G_PanelText(u8 slot, s16 x, s16 y, s16 w, s16 h, u16 text, u8 style, u8 alignment) {
    G_PANEL_ENTRY e{G_PANEL_TEXT, slot, x, y, w, h};
    e.Text = text;
    e.Style = style;
    e.Mode = alignment;
    return e;
}
constexpr G_PANEL_ENTRY G_PanelBob(u8 slot, s16 x, s16 y, s16 w, s16 h, u16 sprite, u8 remap, u8 mode, u16 help = 0) {
    G_PANEL_ENTRY e{G_PANEL_BOB, slot, x, y, w, h};
    e.Sprite = sprite;
    e.Remap = remap;
    e.Mode = mode;
    e.Help = help;
    return e;
}
constexpr G_PANEL_ENTRY G_PanelIconButton(u8 slot, u16 id, s16 x, s16 y, s16 w, s16 h, u16 sprite, u8 style, u16 help,
                                          u32 key = 126, u8 remap = G_PANEL_NO_REMAP) {
    G_PANEL_ENTRY e{G_PANEL_ICON_BUTTON, slot, x, y, w, h};
    e.Id = id;
    e.Sprite = sprite;
    e.Style = style;
    e.Help = help;
    e.Key = key;
    e.Remap = remap;
    return e;
}
constexpr G_PANEL_ENTRY G_PanelShadowButton(u8 slot, u16 id, s16 x, s16 y, s16 w, s16 h, u16 sprite, u16 help,
                                            u8 remap = G_PANEL_NO_REMAP, u8 style = 1) {
    G_PANEL_ENTRY e{G_PANEL_SHADOW_BUTTON, slot, x, y, w, h};
    e.Id = id;
    e.Sprite = sprite;
    e.Help = help;
    e.Remap = remap;
    e.Style = style;
    return e;
}
constexpr G_PANEL_ENTRY G_PanelTextButton(u8 slot, u16 id, s16 x, s16 y, s16 w, s16 h, u16 text, u8 style, u16 help,
                                          u32 key = 126) {
    G_PANEL_ENTRY e{G_PANEL_TEXT_BUTTON, slot, x, y, w, h};
    e.Id = id;
    e.Text = text;
    e.Style = style;
    e.Help = help;
    e.Key = key;
    return e;
}
constexpr G_PANEL_ENTRY G_PanelBar(u8 slot, s16 x, s16 y, s16 w, s16 h, s32 maximum, u8 mode, u8 style) {
    G_PANEL_ENTRY e{G_PANEL_BAR, slot, x, y, w, h};
    e.Maximum = maximum;
    e.Mode = mode;
    e.Style = style;
    return e;
}
constexpr G_PANEL_ENTRY G_PanelWareView(u8 slot, s16 x, s16 y, s16 w, s16 h, u16 sprite, u16 text, u8 layout, u8 style) {
    G_PANEL_ENTRY e{G_PANEL_WARE_VIEW, slot, x, y, w, h};
    e.Sprite = sprite;
    e.Text = text;
    e.Mode = layout;
    e.Style = style;
    return e;
}
constexpr G_PANEL_ENTRY G_PanelGroup(u8 slot, s16 x, s16 y, s16 w, s16 h, u16 base) {
    G_PANEL_ENTRY e{G_PANEL_GROUP, slot, x, y, w, h};
    e.Sprite = base;
    return e;
}
constexpr G_PANEL_ENTRY G_PanelOption(u8 slot, u16 id, s16 x, s16 y, s16 w, s16 h, u16 text, u8 style) {
    G_PANEL_ENTRY e{G_PANEL_OPTION, slot, x, y, w, h};
    e.Id = id;
    e.Text = text;
    e.Style = style;
    return e;
}
constexpr G_PANEL_ENTRY G_PanelSlider(u8 slot, u16 id, s16 x, s16 y, s16 w, s16 h, u16 label, u8 style, u16 help,
                                      s32 maximum) {
    G_PANEL_ENTRY e{G_PANEL_SLIDER, slot, x, y, w, h};
    e.Id = id;
    e.Text = label;
    e.Style = style;
    e.Help = help;
    e.Maximum = maximum;
    return e;
}
