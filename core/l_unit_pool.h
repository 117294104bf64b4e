// The world's units: their records, single tile steps, the units inside houses, the
// behaviour of every unit once per tick, and the save block.
#pragma once
#include "core/endian_convert.h"
#include "core/l_pool.h"
#include "core/l_unit.h"

class L_UNIT_POOL : public L_POOL {
public:
    static constexpr u32 GameCapacity = 2000;

    // Every slot free.
    void Construct(u32 capacity);
    void Destruct() { L_POOL::Destruct(); }
    void Clear() {}

    // A bad index is reported and gets a zeroed scratch record.
    L_UNIT* GetPtr(u16 n) { return (L_UNIT*)L_POOL::GetPtr(n); }

    // The new unit's index, or 0xFFFF when the pool is full, the type is unknown, the
    // place lies outside the usable area, or a soldier finds no group.
    u16 AddUnit(u8 type, u8 player, u8 x, u8 y);
    u16 AddUnitNearByStock(u8 type, u8 player);
    u32 RemoveUnit(u16& index);
    // 1 when the step started; 0 when the tile is taken (only the direction changes).
    // A person steps onto land that is not walkable only `walledIn`, trading tiles with
    // another where a house site has covered both.
    u32 MoveUnitToDir(u16 index, u8 direction, bool walledIn = false);
    void EnterHouse(u16 index, u16 house);
    // 0 when the unit cannot step out now.
    u32 LeaveHouse(u16 index, u16 house);
    // The visitor steps out onto the tile one step from the entrance in that direction.
    void StepOutOfHouse(u16 index, u16 house, u8 direction);
    // A visitor refused leaving steps out through the door one steps in at.
    void LetOutHeldVisitor(u16 house);
    void InitHouseMoving(u16 index, u8 direction, u32 enter, u8 a, u8 b);
    void AddUnitToHouse(u16 house, u16 index);
    void AddUnitToStayInHouse(u16 house, u16 index);
    void RemoveStayingUnitFromHouse(u16 house, u16 index);
    void RemoveUnitFromHouse(u16 house, u16 index, u16 next);

    // Every tenth tick the idle units of every player that takes part take the open
    // orders: one worker per type its job, the serfs the wares.
    void UpdateOrders();
    void AccessOrder(u8 player);
    // Builders and outdoor workers: a builder arrived at its marking, a tick of building,
    // a builder taking over a construction of its own player, an outdoor worker arrived
    // at the job's place, and a tick of command 8.
    void StartConstructor(u16 index, L_UNIT* unit);
    void WorkOnConstructor(u16 index, L_UNIT* unit);
    void DirectConstruct(u16 index, u16 house);
    void FinishOutdoorJob(u16 index, L_UNIT* unit);
    void WorkOnWorkingUnit(u16 index, L_UNIT* unit);

    // Every 100 ticks: hunger and healing.
    void UpdateFoodCounter();
    void OrderRemoved(u16 order, u8 player);
    // A house that goes lets go of its units: homes, occupants, units on their way in,
    // hungry units walking to an inn and builders at work on it.
    void SearchInhabitentOfHouseAndClearHome(u16 house);
    // Puts a unit that stands on no tile on the first free tile near (x, y); 0 when none is.
    u32 PlaceNear(u16 index, u8 x, u8 y);
    // Puts a unit of a removed house back on the map near (x, y); 0 when no tile is
    // free, and the unit is removed.
    u32 HouseRemoved(u16 index, u8 x, u8 y);
    void ResetAllUnitsEnteringHouse(u16 house);
    void ResetAllUnitsGoingToInn(u16 house);
    void ResetAllHouseConstructors(u16 house);
    // Every soldier attacking the target (a house for command 4, a unit for command 6) stops.
    void ResetAllAttackers(u8 command, u16 target);
    // The unit is a soldier in use that belongs to the player; any index is answered.
    u32 CheckForValidSoldier(u32 index, u8 player);
    void ResetWorkerForOrder(u8 player, u16 order);
    // Removes the unit and frees everything bound to it; nothing for a free slot.
    void KillUnit(u16& index);
    // A soldier who has left a house: his group takes in a group of his class that
    // stands within 3 tiles; 1 when one was bound.
    u32 SearchSoldierToBind(u16 index);

    // The tick's unit step and its parts, each for one unit.
    void WorkOnAllUnits();
    void WorkOnWaitingUnit(u16 index, L_UNIT* unit);
    void WorkOnGoingUnit(u16 index, L_UNIT* unit);
    void FinishUnitWalk(u16 index, L_UNIT* unit);
    void WorkOnEnterHouse(u16 index, L_UNIT* unit);
    void WorkOnUnitWaitingInHouse(u16 index, L_UNIT* unit);
    // What a visitor does as it steps out: a serf takes a ware along, and it leaves the visitors.
    void VisitorLeft(u16 index, L_UNIT* unit, u16 house, u16 next);
    void WorkOnDyingUnit(u16 index, L_UNIT* unit);
    void WorkOnEatingUnit(u16 index, L_UNIT* unit);

    // Fighting units and animals.
    void WorkOnAttackingUnit(u16 index, L_UNIT* unit);
    void WorkOnHouseAttackingUnit(u16 index, L_UNIT* unit);
    void WorkOnBerserkingUnit(u16 index, L_UNIT* unit);
    void WorkOnAnimal(u16 index, L_UNIT* unit);

    // Walkers that meet: the walk sub-states 1 blocked, 2 avoiding, 3 going around and
    // 5 going beside, and the manoeuvres that start them.
    void WorkOnBlockedUnit(u16 index, L_UNIT* unit);
    void WorkOnAvoiding(u16 index, L_UNIT* unit);
    void WorkOnGoingAround(u16 index, L_UNIT* unit);
    void WorkOnGoingBeside(u16 index, L_UNIT* unit);
    // 1 when a manoeuvre got the unit past the one on the tile ahead.
    u32 StartAvoiding(u16 index, u16 other, u32 unused);
    u32 TryToGoBeside(L_UNIT* unit, u16 index);
    u32 ToGoAround(u16 index, L_UNIT* unit, u8 blocked, u8 following);
    u32 TryToSearchUnitAndExchange(u16 index, L_UNIT* unit);
    // The unit and the one on the neighbour tile in that direction swap places.
    u32 StartExchanging(u16 index, L_UNIT* unit, u8 direction);
    // An idle person steps one tile aside, pushing others aside in turn; 1 when it moved.
    u32 ChaseAway(u16 index);

    // A site stops being levelled with its builder: it goes, and with it the computer
    // player's job, which starts again; nobody else takes up a site left half levelled.
    void SiteLost(const L_UNIT* builder);
    // Every slot's 16- and 32-bit fields between memory order and file order.
    void EndianFix(const ENDIAN_SWAPS& swaps = ENDIAN_FILE_ORDER);
    u32 Save(int* file);
    // A block of another size or capacity, or one with a record that is out of range
    // (type, place, command, indexes), gives 0 and leaves the pool as it was.
    u32 Load(int* file);

private:
    void StepGeometry(L_UNIT* unit, u8 direction, u16 step);
    void LeaveTile(u16 index, const L_UNIT* unit);
    void UnitDied(L_UNIT* unit);
};

u32 L_UNIT_InUse(void* record);
void L_UNIT_ClearUse(void* record);

extern L_UNIT_POOL* lpUNITPOOL;
