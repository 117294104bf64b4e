// The landscape of the running game behind lpMAPDISPLAY. Every map field is a 40 x 40
// square whose corners stand at their tiles' heights, cut into two triangles filled with
// an affine-mapped terrain texture and shaded between the tiles' lights (black where the
// viewing player has not explored a tile). Roads are painted into the field's texture.
//
// The picture lives in an off-screen buffer kept between frames: a scroll copies what
// stays and draws the exposed strips, a changed field is drawn again alone, and the visible
// part is copied to the screen. Field row r of the view has its top edge at buffer row
// (r + 5) x 40: five field rows of room above for fields rising into the view, and five
// rows drawn below it for the same reason; the screen shows buffer rows 200 onwards.
#pragma once
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

struct GFX_COLOR;
struct GFX_VIEW;
struct L_MAPPOS;

constexpr u32 X_MAPDISPLAY_FIELD = 40;
// Buffer rows above the view's top row.
constexpr u32 X_MAPDISPLAY_TOP_MARGIN = 5 * X_MAPDISPLAY_FIELD;
// Rows of the span table: the highest buffer there may be.
constexpr u32 X_MAPDISPLAY_SPAN_ROWS = 1600;

// One corner of a triangle: position in 1/16 pixel, shade with 8 fractional bits.
struct X_DISPLAY_VERTEX {
    s32 X;
    s32 Y;
    u32 Shade;
};

// A triangle for TEXPOLY_DRAW and the tables it reads; texture points with 8 fractional bits.
struct X_DISPLAY_TVEK {
    u8* Buffer;
    u32 BufferWidth;
    u32 BufferHeight;
    X_DISPLAY_VERTEX Vertex[3];
    u32 U[3];
    u32 V[3];
    u32 VertexCount;
    const u8* Texture;
    const u8* Shading;
};

// Draws one affine-textured, linearly shaded triangle into the buffer; rows outside it
// are left out.
void TEXPOLY_DRAW(const X_DISPLAY_TVEK& t);

class X_MAPDISPLAY {
public:
    u8* ShadingTable = nullptr;
    u8* TexturePage[4] = {};
    SYS_RECT View = {};        // left, top on the screen in pixels; width and height in fields
    SYS_RECT LastView = {};    // the map field at the buffer's top-left, and the size
    SYS_RECT PixelView = {};   // the view on the screen, right and bottom inclusive
    u8* Block = nullptr;
    u8* BufferA = nullptr;     // the picture of the last position
    u8* BufferB = nullptr;     // scratch for a scroll
    u32 BufferWidth = 0;
    u32 BufferHeight = 0;
    u32 VisibleHeight = 0;     // rows copied to the screen
    u32 FullVisibleHeight = 0;
    u16 Width = 0;             // in fields
    u16 Height = 0;
    u32 RedrawAll = 0;         // the next Display draws everything
    u32 CutOff = 0;
    u32 BufferSize = 0;

    X_MAPDISPLAY() = default;
    ~X_MAPDISPLAY() { Destruct(); }
    X_MAPDISPLAY(const X_MAPDISPLAY&) = delete;
    X_MAPDISPLAY& operator=(const X_MAPDISPLAY&) = delete;

    void Construct(const SYS_RECT* view, u8* const* texturePages, u8* shadingTable);
    void Destruct();
    // On: only the top rows are copied to the screen (the message reader covers the rest).
    void SetCutOff(u32 on, u32 height);
    // Brings the buffer to the view with top-left field (x, y) and copies it to the screen
    // when that is due: after a scroll, a changed field, or while the redraw counter is above
    // 0, which each copy lowers. 1 when it copied.
    u32 Display(GFX_VIEW* screen, u8 x, u8 y, u8& redraw);
    // Fields (x + c, y + r) into buffer field (column + c, row + r), rows top to bottom.
    void DrawLandscape(u8 x, u8 y, u16 column, u16 row, u16 columns, u16 rows);
    // The same for the fields the viewing player must see again; 1 when one was drawn.
    u32 DrawChangedLandscape(u8 x, u8 y, u16 column, u16 row, u16 columns, u16 rows);
    // One field, its buffer position in 1/16 pixel before the heights; a field whose
    // corners leave the map is not drawn.
    void DrawField(u8 x, u8 y, u32 px, u32 py);
    // The field's terrain with its road over it, into the road work tile.
    void InitStreetPattern(const L_MAPPOS& tile);
    // Buffer A's rectangle into buffer B at (column x 40, row x 40).
    void CopyBlock(const SYS_RECT& source, u16 column, u16 row);
    // No row reads below the map's last row.
    void ClipMapArea(u8 x, u8 y, u16& columns, u16& rows) const;
    void CopyBufferToView(GFX_VIEW* screen) const;
    // Draws nothing: the landscape marks no cell of its own; in marking mode the sprite
    // layer's placement preview marks the cell under the pointer.
    void DisplayMapCursor(GFX_VIEW* screen, GFX_COLOR colour) const;

private:
    u8* Target = nullptr;  // the buffer drawn into
    void DrawAll(u8 x, u8 y);
    void DrawStrip(u8 x, u8 y, u16 column, u16 row, u16 columns, u16 rows);
};

extern X_MAPDISPLAY* lpMAPDISPLAY;
