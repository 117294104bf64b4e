#include <gtest/gtest.h>

#include "core/bob_resource.h"
#include "core/gfx_bob.h"
#include "core/l_unit.h"
#include "display/x_bobdisplay.h"
#include "ingame/g_map.h"
#include "tests/support/ingame-world.h"

namespace {

class MapPicking : public IngameWorld {
protected:
    // The cell under a screen point, or (255, 255) for none.
    std::pair<u8, u8> CellAt(s32 x, s32 y) {
        MoveTo(x, y);
        u8 cx = 255, cy = 255;
        if (!lpGMAP->GetMapPositionFromMouse(x, y, cx, cy)) return {255, 255};
        return {cx, cy};
    }
    static s32 Sx(s32 column) { return MAPDISPLAY_X + 40 * column; }
    static s32 Sy(s32 row) { return MAPDISPLAY_Y + 40 * row; }
    u16 UnitAt(s32 x, s32 y) {
        MoveTo(x, y);
        const lPoint p{x, y};
        return lpGMAP->FindSingleUnit(&p, 0);
    }
    // A picture of the unit resource that the test gives a unit as drawn last.
    u16 Picture() {
        for (u16 i = 0; i < lpBOBDISPLAY->Units->GetCount(); i++)
            if (const GFX_BOB* b = lpBOBDISPLAY->Units->GetBob(i); b && b->Width > 4 && b->Height > 4) return i;
        return 0xFFFF;
    }
    // The screen rectangle of a unit drawn with its last picture, edges included.
    SYS_RECT Drawn(u16 unit) {
        const L_UNIT* u = lpUNITPOOL->GetPtr(unit);
        const L_MAPPOS* t = lpMAP->GetMapPos(u->x, u->y);
        const GFX_BOB* b = lpBOBDISPLAY->Units->GetBob(u->LastFrame);
        SYS_RECT r;
        r.Assign(Sx(u->x) + 20 + b->HotX, Sy(u->y) - t->Height + t->YCenter + b->HotY, b->Width, b->Height);
        return r;
    }
};

TEST_F(MapPicking, TheCellUnderThePointerAllowsForTheHeights) {
    EXPECT_EQ(CellAt(Sx(3) + 5, Sy(4) + 5), (std::pair<u8, u8>{3, 4}));
    EXPECT_EQ(CellAt(MAPDISPLAY_X - 1, 300), (std::pair<u8, u8>{255, 255}));  // left of the view
    EXPECT_EQ(CellAt(400, MAPDISPLAY_Y - 1), (std::pair<u8, u8>{255, 255}));  // above it
    // A tile raised by 100 stands in front of the flat rows above it.
    lpMAP->GetMapPos(5, 8)->Height = 100;
    EXPECT_EQ(CellAt(Sx(5) + 5, Sy(7) + 20), (std::pair<u8, u8>{5, 8}));
    EXPECT_EQ(CellAt(Sx(5) + 5, Sy(8) + 39), (std::pair<u8, u8>{5, 8}));
    EXPECT_EQ(CellAt(Sx(5) + 5, Sy(6) + 20), (std::pair<u8, u8>{5, 6}));
    // The last row of the map is taken without further search.
    lpMAPOVERVIEW->SetCursorPosition(0, SIZE);
    const s32 top = lpMAPOVERVIEW->CursorY;
    lpMAP->GetMapPos(5, SIZE - 1)->Height = 40;
    EXPECT_EQ(CellAt(Sx(5) + 5, Sy(SIZE - 2 - top) + 10), (std::pair<u8, u8>{5, SIZE - 1}));
    // A view cursor past the map (a map narrower than the view) finds no cell.
    lpMAPOVERVIEW->CursorX = SIZE;
    EXPECT_EQ(CellAt(Sx(2), Sy(2)), (std::pair<u8, u8>{255, 255}));
    // The map cursor stays where it was when the pointer finds no cell.
    lpMAPCURSOR->SetPosition(7, 7);
    MoveTo(Sx(2), Sy(2));
    lpGMAP->Update(lpMouse);
    EXPECT_EQ(lpMAPCURSOR->x, 7);
    EXPECT_EQ(lpMAPCURSOR->y, 7);
}

TEST_F(MapPicking, UnitsAreFoundWhereTheyAreDrawn) {
    const u16 picture = Picture();
    ASSERT_NE(picture, 0xFFFF);
    L_UNIT* serf = lpUNITPOOL->GetPtr(Serf);
    serf->LastFrame = picture;
    SYS_RECT r = Drawn(Serf);
    EXPECT_EQ(UnitAt(r.left + 1, r.top + 1), Serf);
    EXPECT_EQ(UnitAt(r.right, r.bottom), Serf);  // the right and bottom edges still hit
    EXPECT_EQ(UnitAt(r.right + 1, r.bottom), 0xFFFF);
    // Half-way to the next tile it is drawn half a tile on.
    serf->RemainingStep = 128;
    serf->PixelDx = -40;
    serf->PixelDy = 0;
    EXPECT_EQ(UnitAt(r.left - 19, r.top + 1), Serf);
    EXPECT_EQ(UnitAt(r.right - 19, r.top + 1), 0xFFFF);
    serf->RemainingStep = 0;
    // Not drawn yet, in a house or at its door, an animal, a picture past the resource.
    const struct {
        u16 frame;
        u8 command, type;
    } hidden[] = {{0xFFFF, 0, 0},  {picture, L_UNIT_COMMAND_DOOR, 0}, {picture, L_UNIT_COMMAND_VISIT, 0},
                  {picture, L_UNIT_COMMAND_STAY, 0}, {picture, 0, 26}, {60000, 0, 0}};
    for (auto h : hidden) {
        serf->LastFrame = h.frame;
        serf->Command = h.command;
        serf->Type = h.type;
        EXPECT_EQ(UnitAt(r.left + 1, r.top + 1), 0xFFFF) << h.frame << " " << +h.command << " " << +h.type;
    }
    serf->Type = 0;
    serf->Command = 0;
    serf->LastFrame = picture;
}

TEST_F(MapPicking, TheUnitOnThePointersCellComesFirstAndAHouseAfterTheUnits) {
    const u16 picture = Picture();
    // Two units whose pictures overlap: the one on the pointer's cell wins.
    const u16 west = lpUNITPOOL->AddUnit(0, 0, 17, 17), east = lpUNITPOOL->AddUnit(0, 0, 18, 17);
    ASSERT_NE(west, L_UNIT_NONE);
    ASSERT_NE(east, L_UNIT_NONE);
    lpUNITPOOL->GetPtr(west)->LastFrame = lpUNITPOOL->GetPtr(east)->LastFrame = picture;
    lpUNITPOOL->GetPtr(west)->RemainingStep = 256;
    lpUNITPOOL->GetPtr(west)->PixelDx = 30;  // drawn over the east tile
    // On the east unit's own cell, inside both pictures.
    const s32 x = Drawn(east).left + 2, y = Sy(17) + 10;
    ASSERT_EQ(CellAt(x, y), (std::pair<u8, u8>{18, 17}));
    EXPECT_EQ(UnitAt(x, y), east);
    lpUNITPOOL->GetPtr(east)->LastFrame = 0xFFFF;
    EXPECT_EQ(UnitAt(x, y), west);
    // A house tile: the house, also under an animal.
    MoveTo(Sx(6) + 20, Sy(8) + 20);
    const lPoint p{Sx(6) + 20, Sy(8) + 20};
    u32 id = 0;
    u8 kind = 255;
    ASSERT_EQ(lpGMAP->GetObject(&p, id, kind, 0), 1u);
    EXPECT_EQ(kind, G_MAP_OBJECT_HOUSE);
    EXPECT_EQ(id, Store);
    MoveTo(Sx(2) + 20, Sy(2) + 20);
    const lPoint nothing{Sx(2) + 20, Sy(2) + 20};
    EXPECT_EQ(lpGMAP->GetObject(&nothing, id, kind, 0), 0u);
}

}  // namespace
