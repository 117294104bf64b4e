/*
 * Lets the game core drive computer players through the C_SERVICES interface. Create and Load hand
 * out a C_CENTRAL which the caller gives back to Delete; the other calls pass their arguments to
 * its building or military planner or to the object itself. Most have no null check, so they need
 * an object from Create or Load.
 */
#include "ai/c_central_services.h"

#include "ai/c_building.h"
#include "ai/c_central.h"
#include "ai/c_military.h"

void C_CENTRAL_SERVICES::Install() {
    // The static object lives until the program ends, so the global pointer stays valid after this
    // returns.
    static C_CENTRAL_SERVICES services;
    lpCSERVICES = &services;
}

C_CENTRAL* C_CENTRAL_SERVICES::Create(u8 player) {
    if (player >= 8) return nullptr;
    C_CENTRAL* c = new C_CENTRAL();
    c->Construct(player);
    return c;
}

C_CENTRAL* C_CENTRAL_SERVICES::Load(int* file, u8 player) {
    if (player >= 8) return nullptr;
    C_CENTRAL* c = new C_CENTRAL(file, player);
    // A refused block still leaves an object behind, which is deleted here so that the caller sees
    // either a loaded player or null.
    if (c->Loaded) return c;
    delete c;
    return nullptr;
}

u32 C_CENTRAL_SERVICES::Save(C_CENTRAL* c, int* file) { return c->Save(file); }
void C_CENTRAL_SERVICES::Delete(C_CENTRAL* c) { delete c; }
C_CENTRAL_CHARACTER_STRUCT* C_CENTRAL_SERVICES::GetCharacter(C_CENTRAL* c) { return &c->Character; }
void C_CENTRAL_SERVICES::SetBuildingAllowed(C_CENTRAL* c, u32 allowed) { c->BuildingAllowed = allowed; }

// Sets the centre for later construction searches and the start of the military influence. A
// running job keeps the centre it copied when it began.
void C_CENTRAL_SERVICES::SetStartPosition(C_CENTRAL* c, u8 x, u8 y) {
    c->Building->StartX = x;
    c->Building->StartY = y;
    c->Military->SetInfluenceStart(x, y);
}

void C_CENTRAL_SERVICES::AddTownDefensePosition(C_CENTRAL* c, u8 x, u8 y, u8 direction, u8 soldierClass, u16 radius,
                                                u32 joinsAttacks) {
    c->Military->AddTownDefensePosition(x, y, direction, soldierClass, radius, joinsAttacks);
}

void C_CENTRAL_SERVICES::SetAttack(C_CENTRAL* c, u8 slot, const C_MILITARY_ATTACK_STRUCT& attack) {
    // A slot out of range is ignored without a report, as are the position indices below.
    if (slot < C_MILITARY_ATTACK_SLOTS) c->Military->Attacks[slot] = attack;
}

void C_CENTRAL_SERVICES::SetAttackMainPosition(C_CENTRAL* c, u8 main, u8 x, u8 y) {
    if (main >= C_MILITARY_MAIN_POSITIONS) return;
    c->Military->MainPosition[main][0] = x;
    c->Military->MainPosition[main][1] = y;
}

void C_CENTRAL_SERVICES::SetAttackSubPosition(C_CENTRAL* c, u8 main, u8 sub, u8 x, u8 y) {
    if (main >= C_MILITARY_MAIN_POSITIONS || sub >= C_MILITARY_SUB_POSITIONS) return;
    c->Military->SubPosition[main][sub][0] = x;
    c->Military->SubPosition[main][sub][1] = y;
}

// Goes straight to the military planner, without reading or resetting MilitaryCountdown.
void C_CENTRAL_SERVICES::WorkOnMilitary(C_CENTRAL* c) { c->Military->WorkOnMilitary(); }
void C_CENTRAL_SERVICES::WorkOnAI(C_CENTRAL* c) { c->WorkOnAI(); }
void C_CENTRAL_SERVICES::AddIrration(C_CENTRAL* c, u16 group, u8 x, u8 y) { c->AddIrration(group, x, y); }
void C_CENTRAL_SERVICES::CheckForLostIrration(C_CENTRAL* c, u16 group) { c->CheckForLostIrration(group); }

void C_CENTRAL_SERVICES::SetMarkingResult(C_CENTRAL* c, u8 type, u8 x, u8 y, u32 success, u16 marking) {
    c->Building->SetMarkingResult(type, x, y, success, marking);
}

void C_CENTRAL_SERVICES::HouseAdjusting(C_CENTRAL* c, u16 house) { c->Building->HouseAdjusting(house); }

// One event serves two planners: the job learns that its house stands, and the military planner
// checks its influence at the house's position.
void C_CENTRAL_SERVICES::HouseIsFinished(C_CENTRAL* c, u8 x, u8 y) {
    c->Building->HouseIsFinished();
    c->Military->CheckInfluenceRegion(x, y);
}

void C_CENTRAL_SERVICES::HouseIsRemoved(C_CENTRAL* c) { c->Building->HouseIsRemoved(); }

void C_CENTRAL_SERVICES::InformAboutHouseRemoving(C_CENTRAL* c, u16 house) {
    c->Military->InformAboutHouseRemoving(house);
}

void C_CENTRAL_SERVICES::InformAboutOrdering(C_CENTRAL* c, u8 ware, u16 count) {
    c->Military->InformAboutOrdering(ware, count);
}
