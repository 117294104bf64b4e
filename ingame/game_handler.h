// The map mouse handler behind lpGAME_HANDLER: turns the player's clicks on the landscape
// into commands for the world. In select mode a click on an own unit or house opens its
// panel; in marking mode a click places or takes away a road, field, vineyard or house
// marking, or erases; with a soldier group chosen a right click sends it (dragging sets
// the facing) or attacks what lies there, and the walk, attack and link modes of the unit
// panel wait for their target. It changes the world only through the command queue, for
// the local player, and plays the refusal sound when an action cannot be done.
#pragma once
#include "core/g_services.h"
#include "framework/zephra-types.h"

struct GFX_BOB;

enum : u8 {
    GAME_HANDLER_SELECT = 0,
    GAME_HANDLER_MARKING = 1,
    GAME_HANDLER_WALK = 3,
    GAME_HANDLER_ATTACK = 4,
    GAME_HANDLER_LINK = 7,
};

class GAME_HANDLER {
public:
    void Construct() { Clear(); }
    void Destruct() {}
    // Select mode, no buttons held, no drag, no pointer shape.
    void Clear();

    // Select mode with the normal pointer.
    void ResetMode();
    void SetModeMouseBob();
    // Shown when it differs from the one chosen last.
    void SetMouseBob(GFX_BOB* bob);
    GFX_BOB* GetMouseBob() const { return MouseBob; }
    // Placing markings of a type (0 eraser, 1 road, 2 house with its type, 3 field,
    // 4 vineyard).
    void InitMarkingMode(u8 type, u8 parameter);
    // Waiting for the target of the soldier's group: walk (3), attack (4) or link (7).
    void InitUnitMode(u8 mode, u32 unit);

    // The buttons as the desktop hands them over: a press on the map, and while the
    // pointer rests on it the buttons held; non-zero when the event is used up.
    u32 AccessMouseButtons(u32 left, u32 right);
    // The chosen group is sent to (x, y), or attacks what stands there; from the map the
    // facing is dragged first. Always 1.
    u32 CheckForDirectSend(u8 x, u8 y, u32 fromMinimap);
    // The facing drag: begun, followed at every map event, and given as an order when
    // both buttons are up.
    void StartGoing();
    void AccessGoing();
    void FinishGoing();

    u32 IsDragging() const { return Dragging; }
    G_HANDLER_STATE GetState() const { return {Mode, MarkingType, MarkingParameter}; }
    u16 GetUnit() const { return Unit; }
    u8 GetDragDirection() const { return DragDirection; }

private:
    // The group of the handler's unit while it is still a soldier of the local player;
    // else select mode and 0xFFFF.
    u16 CurrentGroup();
    void Refuse();
    void HoverPointer();

    u8 Mode = GAME_HANDLER_SELECT;
    u32 LastLeft = 0;
    u32 LastRight = 0;
    u32 Dragging = 0;
    GFX_BOB* MouseBob = nullptr;  // borrowed
    u8 MarkingType = 0;
    u8 MarkingParameter = 0;
    u16 Unit = 0;
    u8 DragDirection = 255;
    s32 SumX = 0;
    s32 SumY = 0;
};

extern GAME_HANDLER* lpGAME_HANDLER;
