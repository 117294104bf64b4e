/*
 * Draws a pointer shape into the 8-bit view and keeps a copy of the screen beneath it, so that the
 * pointer can be taken off again. SaveBob notes where it grabbed, because X and Y may have moved
 * by the time RestoreBob puts those pixels back. Every change of position or area ends in
 * CheckBorder, and the limits it applies depend on the shape's size and hot spot.
 */
#include "display/sys_mouse.h"

#include <algorithm>

#include "core/gfx_bob.h"
#include "framework/zephra-os.h"

SYS_MOUSE* lpMouse = nullptr;

void SYS_MOUSE::NewUnderBob() {
    Destruct();
    if (!MouseBob) return;
    UnderBob = new GFX_BOB();
    UnderBob->Construct(MouseBob->Width, MouseBob->Height, nullptr);
    UnderBob->SetHotShot(MouseBob->GetHotShot());
}

void SYS_MOUSE::Construct(GFX_BOB* shape, const SYS_RECT* area) {
    Destruct();
    LeftButton = RightButton = 0;
    Acceleration = 100;
    IsHidden = IsLocked = RebuildPending = 0;
    MouseBob = shape;
    NewUnderBob();
    const SYS_RECT given = area ? *area : SYS_RECT{};
    X = SavedX = given.left + 1;
    Y = SavedY = given.top + 1;
    SetMouseArea(given);
}

void SYS_MOUSE::SetMouseBob(GFX_BOB* shape) {
    if (!shape) return;
    const bool hadShape = MouseBob != nullptr;
    MouseBob = shape;
    if (hadShape)
        RebuildPending = 1;
    else if (!UnderBob)
        NewUnderBob();
    SetMouseArea(Area);
}

void SYS_MOUSE::SetMouseArea(const SYS_RECT& area) {
    Area = area;
    if (MouseBob) {
        MinX = area.left - MouseBob->HotX;
        MinY = area.top - MouseBob->HotY;
        // The shape is drawn at X plus its hot spot, so a third of it stays inside: with right
        // 640, width 24 and hot spot 0, MaxX is 632 and 8 columns remain.
        MaxX = area.right - MouseBob->Width / 3 - MouseBob->HotX;
        MaxY = area.bottom - MouseBob->Height / 3 - MouseBob->HotY;
    } else {
        MinX = area.left;
        MinY = area.top;
        MaxX = area.right;
        MaxY = area.bottom;
    }
    CheckBorder();
}

void SYS_MOUSE::Update() {
    X = ZephraOS::MouseX;
    Y = ZephraOS::MouseY;
    SpeedX = ZephraOS::MouseSpeedX;
    SpeedY = ZephraOS::MouseSpeedY;
    LeftButton = ZephraOS::MouseState(0, false);
    RightButton = ZephraOS::MouseState(1, false);
    CheckBorder();
    HasChanged = 1;
}

void SYS_MOUSE::CheckBorder() {
    // The lower limits are applied last and win when the area is too small for both.
    if (X > MaxX) X = MaxX;
    if (X < MinX) X = MinX;
    if (Y > MaxY) Y = MaxY;
    if (Y < MinY) Y = MinY;
}

u32 SYS_MOUSE::Changed() {
    const u32 changed = HasChanged;
    HasChanged = 0;
    return changed;
}

void SYS_MOUSE::Display(GFX_VIEW* view) {
    if (!IsHidden && MouseBob) MouseBob->Put(view, X, Y);
}

void SYS_MOUSE::SaveBob(GFX_VIEW* view) {
    if (UnderBob) {
        UnderBob->GrabFromView(view, X + UnderBob->HotX, Y + UnderBob->HotY);
        UnderSaved = 1;
    }
    SavedX = X;
    SavedY = Y;
}

void SYS_MOUSE::RestoreBob(GFX_VIEW* view) {
    // Opaque, so that index 0 under the pointer comes back as well; nothing before the first save.
    if (UnderBob && UnderSaved) UnderBob->PutAbs(view, SavedX, SavedY);
    if (RebuildPending) {
        NewUnderBob();
        RebuildPending = 0;
    }
}

// The point holds until the next Update, which takes the framework's position again.
void SYS_MOUSE::SetPosition(s32 x, s32 y) {
    X = x;
    Y = y;
    CheckBorder();
}

void SYS_MOUSE::SetAcceleration(s16 value) { Acceleration = (u16)std::clamp<s16>(value, 0, 15); }

void SYS_MOUSE::Destruct() {
    if (UnderBob) UnderBob->Destruct();
    delete UnderBob;
    UnderBob = nullptr;
    // A new bob holds no screen yet; RestoreBob waits for SaveBob to set this again.
    UnderSaved = 0;
}
