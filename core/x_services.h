// What the game core asks of the graphics objects, the world display and the sound: the
// software pointer and the sound pool, which live across games, and per game the display
// resources (palette, player remap tables, effect rows), the minimap with the view cursor,
// the landscape and sprite displays and the six game fonts. The services make, keep and
// remove these objects; the library that implements them keeps the pointers its
// neighbours read (lpMouse, lpSOUND_POOL, lpDISPLAY, lpMAPOVERVIEW, lpFONT_LARGE, ...). The
// core never includes that library: a GFX_VIEW reaches it only as a pointer it hands back.
//
// The display library implements these services and the program's entry
// (program/ostvale.cpp) installs them; tests install recorders. Until then lpXSERVICES is
// a world without a display, as the data tool and headless runs have it: nothing is drawn
// or heard, there are no house sprites and the view cursor stays at 0, 0.
#pragma once
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

struct GFX_BOB;
struct GFX_VIEW;

// The game fonts, in the order a game makes them.
enum X_FONT : u8 {
    X_FONT_NORMAL = 0,
    X_FONT_SMALL = 1,
    X_FONT_LARGE = 2,
    X_FONT_NORMAL_OUTLINE = 3,
    X_FONT_GREY = 4,
    X_FONT_METAL = 5,
    X_FONT_COUNT = 6,
};

// The landscape view's top-left tile and its size in tiles, as the minimap keeps it.
struct X_VIEW_CURSOR {
    s32 X;
    s32 Y;
    u16 Width;
    u16 Height;
};

class X_SERVICES {
public:
    virtual ~X_SERVICES() = default;

    // The view over the framework's render buffer 0, for one frame's drawing.
    virtual GFX_VIEW* ScreenView() = 0;
    // Every pixel p of the rectangle becomes table[p].
    virtual void BarRemap(GFX_VIEW* view, const SYS_RECT& area, const u8* table) = 0;

    // The pointer: made once, without a shape, limited to the area; never removed.
    virtual void CreateMouse(const SYS_RECT& area) = 0;
    // A null shape is ignored.
    virtual void SetMouseBob(GFX_BOB* shape) = 0;
    // Position and buttons from the framework's input.
    virtual void UpdateMouse() = 0;
    // Around a frame's drawing: restore first, then save and display last.
    virtual void RestoreMouse(GFX_VIEW* view) = 0;
    virtual void SaveMouse(GFX_VIEW* view) = 0;
    virtual void DisplayMouse(GFX_VIEW* view) = 0;

    // The sound pool from its bank (empty, and working, when the file is missing) with
    // positional sounds silent beyond the hearing distance in map cells.
    virtual void CreateSoundPool(const char* bank, u32 hearingDistance) = 0;
    virtual void DeleteSoundPool() = 0;
    // Once per logic tick.
    virtual void UpdateSoundPool() = 0;
    // A sound object by number without position.
    virtual void PlayObject(u16 sound) = 0;
    // A sound object at a map tile, quieter with the distance from the view's centre.
    virtual void Play2DObject(u16 sound, s32 x, s32 y) = 0;
    // A unit's speech, of a kind (0 select, 10 death, 11 the storm cry, 12 the battle
    // cry), at a map tile.
    virtual void Play2DObjectFromDisk(u8 type, u8 kind, s32 x, s32 y) = 0;
    // The speech-archive entry name + ".wav", without position; 0 when it did not play
    // (sound off, every slot busy, the entry missing).
    virtual u32 Play2DFileFromDisk(const char* name) = 0;
    // Every sound the pool plays stops (before movies).
    virtual void StopAllBuffers() = 0;

    // The display resources of a game for a brightness level.
    virtual void CreateDisplay(u8 brightness) = 0;
    virtual void DeleteDisplay() = 0;
    // The game palette as 256 entries of red, green and blue; null without a display.
    virtual const u8* Palette() = 0;
    // The first effect remap table, which darkens a paused frame; null without a display.
    virtual const u8* PauseRemap() = 0;
    // The palette of another brightness level, with the players' minimap colours.
    virtual void ChangeGamma(u8 level) = 0;
    // The eight player remap tables from the mission shades of the state record.
    virtual void UpdatePlayerRemap() = 0;
    // Entry 229 + p takes the colour that the mission gave player p for the minimap.
    virtual void UpdatePlayerMapColors() = 0;
    // One animation step of the palette's colour cycles; 1 when any cycle rotated.
    virtual u32 UpdateAllColorCycles() = 0;

    // The minimap in its screen rectangle, with its view cursor (10 x 10 at 0, 0).
    virtual void CreateMapOverview(const SYS_RECT& screen) = 0;
    virtual void DeleteMapOverview() = 0;
    // Rebuilt for the current map.
    virtual void SetNewMap() = 0;
    // Size and position of the view cursor, clamped to the map.
    virtual void SetCursorSize(u16 width, u16 height) = 0;
    virtual void SetCursorPosition(s32 x, s32 y) = 0;
    virtual X_VIEW_CURSOR GetCursor() = 0;
    // One minimap row, round robin, and the cursor frame.
    virtual void UpdateMapOverview(GFX_VIEW* view) = 0;
    // Every row, and the round robin starts again.
    virtual void DrawAllLines() = 0;

    // The landscape view: area in pixels at its top-left, width and height in cells.
    virtual void CreateMapDisplay(const SYS_RECT& area) = 0;
    virtual void DeleteMapDisplay() = 0;
    // The next Display redraws the whole landscape.
    virtual void SetMapDisplayRedraw() = 0;
    // The landscape with top-left cell (x, y) when needed; lowers the redraw counter and
    // gives 1 when it drew.
    virtual u32 DisplayMap(GFX_VIEW* view, u8 x, u8 y, u8& redraw) = 0;
    // The part of the view DisplayMap copies the landscape over whenever the counter it is
    // given is raised (the interface leaves its background out there); empty without one.
    virtual SYS_RECT MapArea(const GFX_VIEW* view) = 0;

    // The sprites over the landscape, with the display's player remap tables.
    virtual void CreateBobDisplay(const SYS_RECT& area) = 0;
    virtual void DeleteBobDisplay() = 0;
    virtual void DrawBobDisplay(GFX_VIEW* view, u32 x, u32 y) = 0;
    // A sprite of the sprite display's house resource; null without it or for a slot it
    // does not hold.
    virtual GFX_BOB* GetHouseBob(u16 sprite) = 0;

    // A game font from its file (empty when the file is missing).
    virtual void CreateFont(X_FONT font, const char* path) = 0;
    virtual void DeleteFont(X_FONT font) = 0;
    // Width up to the end or the first '|'; 0 for a null text.
    virtual u16 GetTextWidth(X_FONT font, const char* text) = 0;
    // In the glyphs' own colours; a null text prints nothing.
    virtual void Print(X_FONT font, GFX_VIEW* view, s32 x, s32 y, const char* text) = 0;
};

extern X_SERVICES* lpXSERVICES;
