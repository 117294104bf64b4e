// Every house of the world behind lpHOUSEPOOL.
#pragma once
#include "core/l_house.h"
#include "core/l_pool.h"

struct GFX_BOB;

class L_HOUSE_POOL : public L_POOL {
public:
    static constexpr u32 GameCapacity = 500;

    L_HOUSE_POOL() = default;
    ~L_HOUSE_POOL() { Destruct(); }

    // Every slot free and zeroed.
    void Construct(u32 capacity);
    // Frees the construction pictures, then the slots.
    void Destruct();
    void Clear() {}

    L_HOUSE* GetPtr(u16 n);
    // The construction picture kept for house n; null for none or a bad index.
    GFX_BOB* GetPicture(u16 n) const;
    // Replaces (and frees) the picture of house n; the pool owns the new one.
    void SetPicture(u16 n, GFX_BOB* picture);

    // A new site in a zeroed slot; 0xFFFF for a full pool or a type beyond the last.
    u16 AddHouse(u8 x, u8 y, u8 type, u8 owner);
    // Refuses a type beyond the last, and a footprint off the usable map or with a unit on it.
    u16 AddFinishedHouse(u8 x, u8 y, u8 type, u8 owner);
    void RemoveHouse(u16& index);
    void DestroyHouse(u16 index);
    void FreeAllOrderFromHouse(u16 index);

    void WorkOnAllHouses();
    void WorkOnAllHouseAnimCounter();
    // TryToExportWare while it exports, at most as often as the house holds wares.
    void ExportWares(u16 house);
    u32 TryToExportWare(u16 house);
    u16 SearchHouseForWare(u16 source, u8 ware);
    u16 SearchForHouseInConstruction(u8 player, u8 x, u8 y);
    u16 SearchNextInnForDinner(u8 x, u8 y, u8 player);

    // House commands; the parameters come from peers and are checked here.
    // The unit type becomes the next job of the player's first finished school that can
    // start it now: its keeper at home, coin in stock, no training running.
    void CreateJob(u8 player, u8 unitType);
    void ToggleSchool(u16 house, u8 player);
    void ModifyWareOrders(u16 house, u8 player, u32 slot, u32 up);
    void ModifyMoreWareOrders(u16 house, u8 player, u32 slot, u32 up);
    u32 CheckForValidHouse(u32 house, u8 player);
    void CheckForLookoutTowerTarget(u16 unit);

    // The pool block with every record little-endian in its stored fields, then one
    // picture record per house under construction (an empty one for a missing picture).
    u32 WriteToFile(int* file);
    // A bad block gives 0 and leaves the pool as it was.
    u32 Load(int* file);
    void EndianFix();

private:
    GFX_BOB** Pictures = nullptr;  // Capacity entries beside the records
    // The workshop of a ware-order command, or null when the command is not valid.
    L_HOUSE* OrderedWorkshop(u16 house, u8 player, u32 slot);
    void FreePictures(u32 count);
};

u32 L_HOUSE_InUse(void* record);
void L_HOUSE_ClearUse(void* record);

extern L_HOUSE_POOL* lpHOUSEPOOL;
