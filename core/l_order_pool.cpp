/*
 * Keeps the transport and job orders of all players in one fixed pool and moves each through its
 * states until it is finished or its house, serf or unit is gone. Create functions file an order,
 * the sort functions age the waiting ones and pick the oldest, and CheckForPositionOrders finds a
 * house for orders that start without a source. Ware orders are also counted in the houses at both
 * ends, so each path that ends or redirects an order must lower the matching counter. Load accepts
 * a saved pool only when its records pass the range tests.
 */
#include "core/l_order_pool.h"

#include <cstring>

#include "core/endian_convert.h"
#include "core/l_cursor.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_unit_description.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-app.h"
#include "framework/zephra-endian.h"

L_ORDER_POOL* lpORDERPOOL = nullptr;

// Kind doubles as the slot's use mark, so a record whose Kind is still free counts as unused by
// the pool.
u32 L_ORDER_InUse(void* record) { return ((L_ORDER*)record)->Kind != L_ORDER_KIND_FREE; }

void L_ORDER_ClearUse(void* record) { ((L_ORDER*)record)->Kind = L_ORDER_KIND_FREE; }

namespace {

// The two equal numbers are unrelated: one bounds ware types, the other is a house type.
constexpr u8 WARE_TYPES = 27;
constexpr u8 INN = 27;

// Ages saturate: an urgent order that waits long stays urgent.
void Older(L_ORDER* o) {
    if (o->Age < 0xFFFF) o->Age++;
}

L_HOUSE* House(u16 n) { return lpHOUSEPOOL->GetPtr(n); }

// Food for a hungry unit and wares to an inn are served before the others.
bool Urgent(const L_ORDER* o) {
    // Kind must be tested before the house lookup, because the Target of a food order is a unit
    // number and would pick an arbitrary house.
    return o->Kind == L_ORDER_KIND_FOOD || (o->Kind == L_ORDER_KIND_WARE && House(o->Target)->Type == INN);
}

// The serf that serves an order in these states gives it up.
void ReleaseServingSerf(u16 order, const L_ORDER* o) {
    // Takes effect only while State still says that a serf serves the order, so callers run it
    // before they change State or free the slot, whose number may go to a new order.
    if (o->State == L_ORDER_STATE_UNDER_WAY || o->State == L_ORDER_STATE_ASSIGNED) lpUNITPOOL->OrderRemoved(order, o->Player);
}

}  // namespace

void L_ORDER_POOL::Construct(u32 capacity) { L_POOL::Construct(capacity, sizeof(L_ORDER), L_ORDER_InUse, L_ORDER_ClearUse); }

u16 L_ORDER_POOL::NewRecord() {
    u32 n = AddElement();
    if (n == NoElement) return L_ORDER_NONE;
    L_ORDER* o = (L_ORDER*)GetElementPtr(n);
    // A slot keeps its last order's bytes; none of them may reach the new one.
    std::memset((void*)o, 0, sizeof(L_ORDER));
    // A provisional kind that marks the slot as used; the Create functions put the real one in its
    // place.
    o->Kind = L_ORDER_KIND_WARE;
    return (u16)n;
}

// The shared start of ware and job orders, both aimed at a house whose owner becomes the order's
// player. The source may be L_ORDER_NONE, which job orders use; a missing target aborts, since the
// owner could not be looked up.
u16 L_ORDER_POOL::AddOrder(u16 source, u16 target) {
    if (target == L_ORDER_NONE) {
        ZephraApp::Abort("L_ORDER_POOL::AddOrder: no target");
        return L_ORDER_NONE;
    }
    u16 n = NewRecord();
    if (n == L_ORDER_NONE) return n;
    L_ORDER* o = GetPtr(n);
    o->State = L_ORDER_STATE_WAITING;
    o->Source = source;
    o->Target = target;
    o->Player = House(target)->Owner;
    return n;
}

// Both houses must exist, as both are looked up unconditionally. The target counts the ware as
// ordered and the source counts it as promised.
u16 L_ORDER_POOL::CreateWareOrder(u16 source, u16 target, u8 ware) {
    u16 n = AddOrder(source, target);
    if (n == L_ORDER_NONE) return n;
    L_ORDER* o = GetPtr(n);
    o->Kind = L_ORDER_KIND_WARE;
    o->Type = ware;
    L_HOUSE* t = House(target);
    t->IncOrderedWares(ware);
    House(source)->IncOrderedGoods(ware);
    // Urgent reads Kind and Target, so the age can be set only after both are in place.
    if (Urgent(o)) o->Age = L_ORDER_URGENT_AGE;
    return n;
}

u16 L_ORDER_POOL::CreateJobOrder(u16 house, u8 unitType) {
    u16 n = AddOrder(L_ORDER_NONE, house);
    if (n == L_ORDER_NONE) return n;
    L_ORDER* o = GetPtr(n);
    o->Kind = L_ORDER_KIND_JOB;
    o->Type = unitType;
    o->Age = L_ORDER_URGENT_AGE;
    return n;
}

// Has no house to fetch from yet: it stays in NO_SOURCE, which SortWareOrders passes over, until
// CheckForPositionOrders gives it one.
u16 L_ORDER_POOL::CreatePositionOrder(u8 x, u8 y, u8 player, u8 ware) {
    u16 n = NewRecord();
    if (n == L_ORDER_NONE) return n;
    L_ORDER* o = GetPtr(n);
    o->State = L_ORDER_STATE_NO_SOURCE;
    o->Source = L_ORDER_NONE;
    o->Position.X = x;
    o->Position.Y = y;
    o->Player = player;
    o->Kind = L_ORDER_KIND_POSITION;
    o->Type = ware;
    o->Age = L_ORDER_POSITION_AGE;
    return n;
}

u16 L_ORDER_POOL::CreateFoodOrder(u16 unit) {
    u16 n = NewRecord();
    if (n == L_ORDER_NONE) return n;
    L_ORDER* o = GetPtr(n);
    o->State = L_ORDER_STATE_NO_SOURCE;
    o->Source = L_ORDER_NONE;
    o->Target = unit;
    o->Player = lpUNITPOOL->GetPtr(unit)->Owner;
    o->Kind = L_ORDER_KIND_FOOD;
    // Only a first value: CheckForPositionOrders overwrites it with the food ware that the chosen
    // house offers.
    o->Type = 10;
    o->Age = L_ORDER_URGENT_AGE;
    return n;
}

// The target's counter is lowered first, while Target and Type can still be read from the record.
// The source's counter is left alone, so a caller that gives up an unfetched ware lowers that
// itself. The caller's order number becomes L_ORDER_NONE.
void L_ORDER_POOL::FinishOrder(u16& n) {
    L_ORDER* o = GetPtr(n);
    if (o->Kind == L_ORDER_KIND_WARE) House(o->Target)->DecOrderedWares(o->Type);
    RemoveOrder(n);
}

void L_ORDER_POOL::RemoveOrder(u16& n) {
    RemoveElement(n);
    n = L_ORDER_NONE;
}

// Fills list with the player's oldest waiting orders, oldest first, and returns how many there
// are. Each call also ages every waiting order it considers by one, including those that don't
// fit, so neglected orders climb from call to call.
u16 L_ORDER_POOL::SortWareOrders(u16 n, u8 player, L_ORDER_POOL_LIST_ELEMENT* list) {
    for (u32 i = 0; i < n; i++) list[i] = {L_ORDER_NONE, 0, 0, 0};
    // HighestUsed is itself a valid slot, hence the inclusive bound; free slots in between are
    // passed over by their Kind.
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_ORDER* o = (L_ORDER*)GetElementPtr(i);
        if (o->Kind == L_ORDER_KIND_FREE || o->Kind == L_ORDER_KIND_JOB || o->Player != player ||
            o->State != L_ORDER_STATE_WAITING)
            continue;
        Older(o);
        for (u32 at = 0; at < n; at++) {
            // Equal ages keep slot order. With n = 3 and ages 9, 5, 2 in the list, an order aged
            // to 5 passes the 9 and the 5, takes the third place and pushes the 2 out.
            if (list[at].Order != L_ORDER_NONE && list[at].Age >= o->Age) continue;
            if (list[at].Order != L_ORDER_NONE)
                for (u32 k = n - 1; k > at; k--) list[k] = list[k - 1];
            u8 dx, dy;
            // Needs a real source house, which waiting orders have here because job orders were
            // skipped above.
            House(o->Source)->GetAbsDoorPosition(dx, dy);
            list[at] = {(u16)i, o->Age, dx, dy};
            break;
        }
    }
    // Places fill from the front without gaps, so the count is also the length of the used part.
    u16 filled = 0;
    for (u32 i = 0; i < n; i++)
        if (list[i].Order != L_ORDER_NONE) filled++;
    return filled;
}

// Finds for each unit type the oldest waiting job of the player, leaving L_ORDER_NONE where there
// is none. Types whose entry in available is L_ORDER_NONE are skipped, and their orders don't age.
u32 L_ORDER_POOL::SortJobOrders(u8 player, const u16* available, u16* result) {
    for (u32 t = 0; t < L_UNIT_TYPE_COUNT; t++) result[t] = L_ORDER_NONE;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_ORDER* o = (L_ORDER*)GetElementPtr(i);
        if (o->Kind != L_ORDER_KIND_JOB || o->Player != player || o->State != L_ORDER_STATE_WAITING) continue;
        const u8 t = o->Type;
        // The type indexes both arrays, so its range is tested first.
        if (t >= L_UNIT_TYPE_COUNT || available[t] == L_ORDER_NONE) continue;
        if (result[t] == L_ORDER_NONE || GetPtr(result[t])->Age < o->Age) {
            result[t] = (u16)i;
        } else {
            // Settles ties over time: of two orders aged 10 the lower slot wins, the other becomes
            // 11 and wins the next call if both still wait.
            Older(o);
        }
    }
    return 1;
}

u16 L_ORDER_POOL::FindOrderToTransportFrom(u16 house) {
    u16 result = L_ORDER_NONE;
    u16 v = 0;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        const L_ORDER* o = (const L_ORDER*)GetElementPtr(i);
        if ((o->Kind != L_ORDER_KIND_WARE && o->Kind != L_ORDER_KIND_POSITION) || o->Source != house) continue;
        u16 key;
        if (o->State == L_ORDER_STATE_WAITING) {
            key = (u16)(o->Age + 1);
        } else if (o->State == L_ORDER_STATE_ASSIGNED) {
            key = 0;
        } else {
            continue;
        }
        if (key >= v) {
            result = (u16)i;
            v = o->Age;
        }
    }
    return result;
}

// The order keeps its source and the houses' counters stay as they are, since the ware is still to
// be fetched. Urgent orders regain their head start, others queue again from age 0.
void L_ORDER_POOL::HandBack(u16 n) {
    L_ORDER* o = GetPtr(n);
    o->State = L_ORDER_STATE_WAITING;
    o->Age = Urgent(o) ? L_ORDER_URGENT_AGE : 0;
}

// With carried set, only a meal already under way counts; otherwise a food order in any state
// does.
u32 L_ORDER_POOL::FoodOrderedFor(u16 unit, u32 carried) const {
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        const L_ORDER* o = (const L_ORDER*)GetElementPtr(i);
        if (o->Kind == L_ORDER_KIND_FOOD && o->Target == unit && (!carried || o->State == L_ORDER_STATE_UNDER_WAY)) return 1;
    }
    return 0;
}

u32 L_ORDER_POOL::WaresOnTheirWay(u16 house) const {
    u32 n = 0;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        const L_ORDER* o = (const L_ORDER*)GetElementPtr(i);
        n += o->Kind == L_ORDER_KIND_WARE && o->Target == house &&
             (o->State == L_ORDER_STATE_ASSIGNED || o->State == L_ORDER_STATE_UNDER_WAY);
    }
    return n;
}

// Offers a ware of this house to the owner's position and food orders and takes on the best one;
// returns 0 when none fits. A food order accepts any food ware, a position order only its own
// type.
u32 L_ORDER_POOL::CheckForPositionOrders(u16 house, u8 ware) {
    L_HOUSE* h = House(house);
    lpCURSOR->SetPosition(h->x, h->y);
    const bool food = L_ORDER_FoodWare(ware);
    const bool storehouse = h->Type == L_HOUSE_TYPE_STOREHOUSE;
    u16 best = L_ORDER_NONE;
    u32 bestValue = 0xFFFFFFFF;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_ORDER* o = (L_ORDER*)GetElementPtr(i);
        if (o->Player != h->Owner) continue;
        if (o->Kind == L_ORDER_KIND_FOOD) {
            if (!food) continue;
        } else if (o->Kind != L_ORDER_KIND_POSITION || o->Type != ware) {
            continue;
        }
        if (o->State == L_ORDER_STATE_WAITING) {
            // A waiting order already has a source. It may be moved only from a storehouse to a
            // house that is not one, so orders don't wander between stores or between producers.
            if (storehouse || o->Source == L_ORDER_NONE || House(o->Source)->Type != L_HOUSE_TYPE_STOREHOUSE) continue;
        } else if (o->State != L_ORDER_STATE_NO_SOURCE) {
            continue;
        }
        u8 px = o->Position.X, py = o->Position.Y;
        if (o->Kind == L_ORDER_KIND_FOOD) {
            const L_UNIT* u = lpUNITPOOL->GetPtr(o->Target);
            px = u->x;
            py = u->y;
        }
        const u16 age = o->Age;
        // The candidate ages even if it is not chosen, while this call still compares with the age
        // read before.
        Older(o);
        const u32 d = L_MAP_Distance(h->x, h->y, px, py);
        // A meal's urgent age makes every distance alike: a producer far off would take it
        // from the store beside the hungry one, who starves while a serf walks there.
        if (o->Kind == L_ORDER_KIND_FOOD && o->State == L_ORDER_STATE_WAITING) {
            const L_HOUSE* store = House(o->Source);
            if (d >= L_MAP_Distance(store->x, store->y, px, py)) continue;
        }
        // Age shortens the distance, down to 0: distance 20 at age 15 gives 5 and beats distance 8
        // at age 2, which gives 6. On equal values the lower slot stays.
        const u32 value = d >= age ? d - age : 0;
        if (value < bestValue) {
            best = (u16)i;
            bestValue = value;
        }
    }
    if (best == L_ORDER_NONE) return 0;
    L_ORDER* o = GetPtr(best);
    // Must come before Type and Source are overwritten: the old store has to release the ware type
    // it had promised, which for a meal may differ from the new one.
    if (o->State == L_ORDER_STATE_WAITING) House(o->Source)->DecOrderedGoods(o->Type);
    if (o->Kind == L_ORDER_KIND_FOOD) o->Type = ware;
    h->IncOrderedGoods(ware);
    o->Source = house;
    o->State = L_ORDER_STATE_WAITING;
    return 1;
}

// Call this while the house's record is still intact, since finishing a ware order touches the
// target's counter even when the target is the house being removed.
void L_ORDER_POOL::HouseRemoved(u16 order, u16 house) {
    if (order == L_ORDER_NONE || house == L_HOUSE_NONE) {
        ZephraApp::Abort("L_ORDER_POOL::HouseRemoved: order %u, house %u", order, house);
        return;
    }
    L_ORDER* o = GetPtr(order);
    switch (o->Kind) {
        case L_ORDER_KIND_WARE:
            if (o->Source != house && o->Target != house) return;
            // Only a surviving source needs its promise taken back.
            if (o->Target == house && o->Source != L_ORDER_NONE) House(o->Source)->DecOrderedGoods(o->Type);
            ReleaseServingSerf(order, o);
            FinishOrder(order);
            return;
        case L_ORDER_KIND_JOB:
            if (o->Target != house) return;
            if (o->State == L_ORDER_STATE_UNDER_WAY) lpUNITPOOL->OrderRemoved(order, o->Player);
            FinishOrder(order);
            return;
        case L_ORDER_KIND_POSITION:
        case L_ORDER_KIND_FOOD:
            if (o->Source != house) return;
            // The order outlives its source and waits for another house. The serf is released
            // first because that step reads the State changed next.
            ReleaseServingSerf(order, o);
            o->State = L_ORDER_STATE_NO_SOURCE;
            o->Source = L_ORDER_NONE;
            return;
        default:
            FinishOrder(order);
            return;
    }
}

void L_ORDER_POOL::WorkerLost(u16 order) {
    L_ORDER* o = GetPtr(order);
    switch (o->Kind) {
        case L_ORDER_KIND_POSITION:
        case L_ORDER_KIND_FOOD:
            // Once under way the ware is gone with its carrier, so a new source is needed; before
            // that the old source still holds it.
            o->State = o->State == L_ORDER_STATE_UNDER_WAY ? L_ORDER_STATE_NO_SOURCE : L_ORDER_STATE_WAITING;
            o->Age = 0;
            return;
        case L_ORDER_KIND_JOB:
            o->Age = 0;
            return;
        default:
            if (o->State == L_ORDER_STATE_UNDER_WAY) {
                // The carried ware won't arrive, so the target must stop counting on it.
                FinishOrder(order);
                return;
            }
            o->State = L_ORDER_STATE_WAITING;
            o->Age = 0;
            return;
    }
}

// The unit's record must still be readable for its owner. With carriedLeft set, meals already
// under way are left in place.
void L_ORDER_POOL::UnitLost(u16 unit, u32 carriedLeft) {
    const u8 owner = lpUNITPOOL->GetPtr(unit)->Owner;
    for (u32 i = 0; i < Capacity && i <= HighestUsed; i++) {
        L_ORDER* o = (L_ORDER*)GetElementPtr(i);
        if (o->Kind != L_ORDER_KIND_FOOD || o->Player != owner || o->Target != unit) continue;
        if (carriedLeft && o->State == L_ORDER_STATE_UNDER_WAY) continue;
        if (o->Source != L_ORDER_NONE) House(o->Source)->DecOrderedGoods(o->Type);
        // A copy, because FinishOrder sets its argument to L_ORDER_NONE and would otherwise upset
        // the loop.
        u16 n = (u16)i;
        ReleaseServingSerf(n, o);
        FinishOrder(n);
    }
}

u32 L_ORDER_POOL::Save(int* file) {
    // As for the units: no passes on a host in file order.
    const bool convert = !ZephraEndian::HostIsLSB;
    for (u32 n = 0; convert && n < Capacity; n++) EndianConvert_L_ORDER((L_ORDER*)GetElementPtr(n));
    u32 result = WriteToFile(file);
    // Turns the live records back even when writing failed; between the two passes the pool is in
    // file order and must not be used.
    for (u32 n = 0; convert && n < Capacity; n++) EndianConvert_L_ORDER((L_ORDER*)GetElementPtr(n));
    return result;
}

namespace {

// Tests the range only, not whether a house stands in that slot.
bool HouseIndex(u16 n) { return n < L_HOUSE_POOL::GameCapacity; }

// Whether a loaded order can be worked on without reaching outside a table or the map.
bool ValidOrder(const L_ORDER& o) {
    if (o.Player >= 8 || o.Kind > L_ORDER_KIND_FOOD) return false;
    const bool supplied = o.Kind == L_ORDER_KIND_POSITION || o.Kind == L_ORDER_KIND_FOOD;
    // NO_SOURCE is legal only for position and food orders, the two kinds that are created without
    // a house.
    if (o.State > L_ORDER_STATE_ASSIGNED && !(supplied && o.State == L_ORDER_STATE_NO_SOURCE)) return false;
    if (o.Source != L_ORDER_NONE && !HouseIndex(o.Source)) return false;
    // A waiting or assigned ware is fetched from its source.
    if (o.Kind != L_ORDER_KIND_JOB && (o.State == L_ORDER_STATE_WAITING || o.State == L_ORDER_STATE_ASSIGNED) &&
        o.Source == L_ORDER_NONE)
        return false;
    switch (o.Kind) {
        case L_ORDER_KIND_WARE: return o.Type < WARE_TYPES && HouseIndex(o.Target);
        case L_ORDER_KIND_JOB: return o.Type < L_UNIT_TYPE_COUNT && HouseIndex(o.Target);
        case L_ORDER_KIND_POSITION:
            return o.Type < WARE_TYPES && (!lpMAP || lpMAP->CheckValidPosition(o.Position.X, o.Position.Y));
        // A meal's Target is a unit, so it is held against the unit pool's size.
        default: return o.Type < WARE_TYPES && o.Target < L_UNIT_POOL::GameCapacity;
    }
}

}  // namespace

// Reads into a local pool and takes it over only after every used record has passed, so a rejected
// file leaves the current orders untouched.
u32 L_ORDER_POOL::Load(int* file) {
    L_ORDER_POOL loaded;
    if (!loaded.LoadPool(file, sizeof(L_ORDER), L_ORDER_InUse, L_ORDER_ClearUse)) return 0;
    if (loaded.Capacity != GameCapacity) return 0;
    for (u32 n = 0; n < loaded.Capacity; n++) {
        L_ORDER* o = (L_ORDER*)loaded.GetElementPtr(n);
        // Conversion comes before the test, as Kind and the indices mean nothing in foreign byte
        // order.
        EndianConvert_L_ORDER(o);
        if (o->Kind != L_ORDER_KIND_FREE && !ValidOrder(*o)) return 0;
    }
    TakeOver(loaded);
    return 1;
}
