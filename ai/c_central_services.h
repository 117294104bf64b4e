// The computer players as the game core reaches them (core/c_services.h).
#pragma once
#include "core/c_services.h"

// Implements the core's abstract computer-player services, so the core can run opponents without
// knowing their planners. After Install, calls made through the core's services pointer arrive
// here. A C_CENTRAL from Create or Load is passed back in with the later calls and ends with
// Delete.
class C_CENTRAL_SERVICES : public C_SERVICES {
public:
    // Makes these the core's computer-player services.
    static void Install();

    // Null for a player number of 8 or more; otherwise the caller owns the result.
    C_CENTRAL* Create(u8 player) override;
    // Also null when the block is short or fails its checks.
    C_CENTRAL* Load(int* file, u8 player) override;
    u32 Save(C_CENTRAL* computer, int* file) override;
    void Delete(C_CENTRAL* computer) override;
    C_CENTRAL_CHARACTER_STRUCT* GetCharacter(C_CENTRAL* computer) override;
    void SetBuildingAllowed(C_CENTRAL* computer, u32 allowed) override;
    void SetStartPosition(C_CENTRAL* computer, u8 x, u8 y) override;
    void AddTownDefensePosition(C_CENTRAL* computer, u8 x, u8 y, u8 direction, u8 soldierClass, u16 radius,
                                u32 joinsAttacks) override;
    void SetAttack(C_CENTRAL* computer, u8 slot, const C_MILITARY_ATTACK_STRUCT& attack) override;
    void SetAttackMainPosition(C_CENTRAL* computer, u8 main, u8 x, u8 y) override;
    void SetAttackSubPosition(C_CENTRAL* computer, u8 main, u8 sub, u8 x, u8 y) override;
    // Runs the military planner at once, while WorkOnAI waits for its countdown.
    void WorkOnMilitary(C_CENTRAL* computer) override;
    void WorkOnAI(C_CENTRAL* computer) override;
    void AddIrration(C_CENTRAL* computer, u16 enemyGroup, u8 x, u8 y) override;
    void CheckForLostIrration(C_CENTRAL* computer, u16 enemyGroup) override;
    void SetMarkingResult(C_CENTRAL* computer, u8 type, u8 x, u8 y, u32 success, u16 marking) override;
    void HouseAdjusting(C_CENTRAL* computer, u16 house) override;
    void HouseIsFinished(C_CENTRAL* computer, u8 x, u8 y) override;
    void HouseIsRemoved(C_CENTRAL* computer) override;
    void InformAboutHouseRemoving(C_CENTRAL* computer, u16 house) override;
    void InformAboutOrdering(C_CENTRAL* computer, u8 ware, u16 count) override;
};
