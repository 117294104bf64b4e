// The sprite layer behind lpBOBDISPLAY: everything that stands on the landscape, drawn
// after it in painter's order, row by row from the top of the view down, so that what
// stands further south covers what stands behind it: construction markings and field
// borders, houses, map elements (trees, stones, crops), units, missiles and, while the
// player places a road, field or house, the placement preview under the pointer.
//
// Sprites come from "data/gfx/res/trees.rx", "units.rx" and "houses.rx", owned here, and
// from the interface sprites (marking strips and preview marks). Every index taken from a
// world or definition record is bounded before use, and heights are read on the map only.
#pragma once
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

class BOB_RESOURCE;
struct GFX_BOB;
struct GFX_VIEW;
struct L_MAPPOS;
struct L_UNIT;
struct X_ANIMATION;

// The standing frame of the walking animation per direction.
extern const u8 X_BOBDISPLAY_UNIT_WAITING_FRAMES[8];
// The first houses sprite of the piles of construction wares 0 and 1 (one to six of them).
extern const u16 X_BOBDISPLAY_WARE_BOB_START[2];
// The offsets of the inn's six seats.
extern const s32 X_BOBDISPLAY_EATING_POSITIONS[6][2];

// The tiles the layer visits around a view with top-left field (x, y): extra rows above
// and columns left and right, so that tall sprites standing outside reach in.
struct X_BOBDISPLAY_AREA {
    s32 FirstColumn;
    s32 Columns;
    s32 ExtraLeft;   // columns left of the view
    s32 FirstRow;
    s32 Rows;
    s32 ExtraAbove;  // rows above the view
};

class X_BOBDISPLAY {
public:
    SYS_RECT View = {};  // left, top in screen pixels; width and height in fields
    u32 CutOff = 0;
    u32 Width = 0;
    u32 Height = 0;
    u32 CutOffHeight = 0;
    u8* PlayerRemap[8] = {};   // the display's, handed in after Construct
    u8* CycleRemap[8][2] = {};  // the glowing variants
    BOB_RESOURCE* Trees = nullptr;
    BOB_RESOURCE* Units = nullptr;
    BOB_RESOURCE* Houses = nullptr;
    // Refreshed by every Draw.
    u8 ViewingPlayer = 0;
    u16 ChosenGroup = 0xFFFF;
    u32 AnimationCounter = 0;  // its low 16 bits are the animations' phase

    X_BOBDISPLAY() = default;
    ~X_BOBDISPLAY() { Destruct(); }
    X_BOBDISPLAY(const X_BOBDISPLAY&) = delete;
    X_BOBDISPLAY& operator=(const X_BOBDISPLAY&) = delete;

    // Keeps the view and loads the three sprite resources (empty where a file is missing).
    void Construct(const SYS_RECT& view);
    void Destruct();
    void Clear();
    // On: sprites are cut at that many pixels below the view's top.
    void SetCutOff(u32 on, u32 height);

    // The layer for the view with top-left field (x, y).
    void Draw(GFX_VIEW* screen, u32 x, u32 y);
    X_BOBDISPLAY_AREA GetArea(u32 x, u32 y) const;
    // One unit at its foot point; writes the sprite shown into the unit's last frame.
    void DrawUnit(GFX_VIEW* view, s32 x, s32 y, L_UNIT* unit);
    // One house with its tile's top-left at (x, y), raised by the height.
    void DrawBuilding(GFX_VIEW* view, s32 x, s32 y, u16 house);
    // Every missile, also over land the viewing player has not explored.
    void DrawMissiles(GFX_VIEW* view, u32 x, u32 y);
    void DisplayHouseCursor(GFX_VIEW* view, u8 houseType, u32 x, u32 y);
    void DisplayFieldCursor(GFX_VIEW* view, u32 x, u32 y, u32 allowed);
    // The two halves of a flat map element.
    void DrawSurfacedMapElementA(GFX_VIEW* view, s32 px, s32 py, u8 tx, u8 ty);
    void DrawSurfacedMapElementB(GFX_VIEW* view, s32 pxc, s32 py, u8 tx, u8 ty);

private:
    u16 Phase() const { return (u16)AnimationCounter; }
    // The frame of an animation (none for 0xFFFF or no frames), put at the position plus the
    // animation's offsets.
    static u16 Frame(const X_ANIMATION& a, u32 frame);
    void PutAnimation(GFX_VIEW* view, BOB_RESOURCE* sprites, const X_ANIMATION& a, u32 frame, s32 x, s32 y,
                      const u8* remap);
    const u8* OwnerRemap(u8 owner) const { return PlayerRemap[owner & 7]; }
    u16 MapElementSprite(const L_MAPPOS& tile) const;
    void DrawMarkings(GFX_VIEW* view, u8 tx, u8 ty, s32 px, s32 py);
    void DrawBorderSides(GFX_VIEW* view, u8 tx, u8 ty, s32 px, s32 py, GFX_BOB* h, GFX_BOB* v, u32 sides);
    void DrawCellOutline(GFX_VIEW* view, s32 mx, s32 my, s32 px, s32 py);
    void DrawUnitOn(GFX_VIEW* view, const L_MAPPOS& tile, s32 pxc, s32 pyu, u32 sweep);
};

extern X_BOBDISPLAY* lpBOBDISPLAY;
