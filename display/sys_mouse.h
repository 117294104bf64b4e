// The pointer the game draws itself into the 8-bit back buffer, behind lpMouse. Each frame
// the screen under the old pointer is restored first, then the frame is drawn, the screen
// under the new position saved and the pointer drawn last.
#pragma once
#include "core/sys_rect.h"
#include "framework/zephra-types.h"

struct GFX_BOB;
struct GFX_VIEW;

class SYS_MOUSE {
public:
    s32 X = 0;  // the point the pointer shows; the shape is drawn at it plus its hot spot
    s32 Y = 0;
    s32 SavedX = 0;  // where the save-under area was taken
    s32 SavedY = 0;
    s32 MinX = 0;
    s32 MinY = 0;
    s32 MaxX = 0;
    s32 MaxY = 0;
    SYS_RECT Area = {};  // what the pointer may cover
    s32 SpeedX = 0;
    s32 SpeedY = 0;
    GFX_BOB* MouseBob = nullptr;  // the shape; borrowed
    GFX_BOB* UnderBob = nullptr;  // the screen under the pointer, of the shape's size and hot spot; owned
    u32 LeftButton = 0;           // 1 while held; the interface clears a click it has used
    u32 RightButton = 0;
    u32 HasChanged = 0;
    u32 IsHidden = 0;
    u32 IsLocked = 0;
    u32 RebuildPending = 0;  // the save-under bob is rebuilt for a new shape at the next RestoreBob
    u16 Acceleration = 0;

    SYS_MOUSE() = default;
    ~SYS_MOUSE() { Destruct(); }
    SYS_MOUSE(const SYS_MOUSE&) = delete;
    SYS_MOUSE& operator=(const SYS_MOUSE&) = delete;

    // At the area's top-left + (1, 1), limited to the area; a null shape draws nothing until one is set.
    void Construct(GFX_BOB* shape, const SYS_RECT* area);
    // Null is ignored. The save-under area of an old shape is still put back, at its old size, by the next
    // RestoreBob, which then rebuilds it for the new one.
    void SetMouseBob(GFX_BOB* shape);
    // The shape never leaves the area to the left or top, and to the right and bottom by two thirds at most.
    void SetMouseArea(const SYS_RECT& area);
    // Position, movement and buttons from the framework's input.
    void Update();
    void CheckBorder();
    // The changed flag, cleared.
    u32 Changed();
    void Display(GFX_VIEW* view);
    void SaveBob(GFX_VIEW* view);
    // Puts back the saved area, every pixel as it was (index 0 too).
    void RestoreBob(GFX_VIEW* view);
    void Hide(u32 flag) { IsHidden = flag; }
    void SetPosition(s32 x, s32 y);
    void Lock() { IsLocked = 1; }
    // Clamped to 0..15.
    void SetAcceleration(s16 value);
    void Destruct();

private:
    u32 UnderSaved = 0;  // the save-under bob holds a saved area
    void NewUnderBob();
};

extern SYS_MOUSE* lpMouse;
