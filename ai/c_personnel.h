// A computer player's personnel planner: keeps its school busy with one job at a time.
#pragma once
#include "framework/zephra-types.h"

class C_CENTRAL;

class C_PERSONNEL {
public:
    u8 Player = 0;
    u8 Training = 255;  // the unit type in training, 255 none
    C_CENTRAL* Central = nullptr;

    void Construct(u8 player);
    void Clear();
    void Destruct() { Clear(); }
    // 1 while a job is in hand.
    u32 WorkOnPersonnel(u16 buildersWanted, u16 workerFactor);
    // The unit type of the open job order to take over, or 255.
    u8 SearchJobOrder() const;
};
