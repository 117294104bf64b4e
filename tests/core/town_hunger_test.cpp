// A town hungry all at once, as every town is once its people's first food has run
// down: a storehouse full of bread at one end of the street, an inn with its keeper at
// the other, empty, a few serfs to carry, and two dozen people who get hungry in the
// same hundred ticks. Beside them stands an inn full of bread that still waits for its
// keeper. Nobody starves beside the full store and nobody is lost in the inn without a
// keeper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/l_house_pool.h"
#include "core/l_mapmodify.h"
#include "core/l_order_pool.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_pool.h"
#include "framework/zephra-app.h"
#include "tests/support/hunger-watch.h"
#include "tests/support/sample-data.h"
#include "tests/support/world-runner.h"

namespace {

constexpr u8 BREAD = 10;
constexpr u8 PEOPLE = 24, SERFS = 4;
constexpr u8 WORKER = 5;
// The people eat the last of their first food at tick 2100 and starve at 6000.
constexpr u8 FIRST_FOOD = 60;
constexpr u32 END = 9000;

class HungryTown {
public:
    bool Build() {
        if (!World.BuildFlat(48)) return false;
        const u16 store = lpHOUSEPOOL->AddFinishedHouse(8, 20, L_HOUSE_TYPE_STOREHOUSE, 0);
        const u16 inn = lpHOUSEPOOL->AddFinishedHouse(30, 20, L_HOUSE_TYPE_INN, 0);
        Keeperless = lpHOUSEPOOL->AddFinishedHouse(24, 32, L_HOUSE_TYPE_INN, 0);
        if (store == L_HOUSE_NONE || inn == L_HOUSE_NONE || Keeperless == L_HOUSE_NONE) return false;
        lpSTOCKPOOL->AddWareToStock(0, BREAD, 200, 1);
        u8 sx, sy, ix, iy;
        lpHOUSEPOOL->GetPtr(store)->GetAbsDoorPosition(sx, sy);
        lpHOUSEPOOL->GetPtr(inn)->GetAbsDoorPosition(ix, iy);
        for (u8 x = sx; x <= ix; x++) lpMAPMODIFY->SetNewStreet(x, sy, 0);
        // The inn's keeper is at home, come in through its door; the other inn's job
        // order stays open.
        L_HOUSE* h = lpHOUSEPOOL->GetPtr(inn);
        const u16 keeper = lpUNITPOOL->AddUnit(h->Desc().Inhabitant, 0, ix, (u8)(iy - 1));
        if (keeper == L_UNIT_NONE) return false;
        lpUNITPOOL->GetPtr(keeper)->HomeHouse = inn;
        lpUNITPOOL->AddUnitToStayInHouse(inn, keeper);
        for (u32 i = 0; i <= lpORDERPOOL->HighestUsed; i++) {
            u16 o = (u16)i;
            const L_ORDER* order = lpORDERPOOL->GetPtr(o);
            if (lpORDERPOOL->InUse((void*)order) && order->Kind == L_ORDER_KIND_JOB && order->Target == inn)
                lpORDERPOOL->FinishOrder(o);
        }
        L_HOUSE* keeperless = lpHOUSEPOOL->GetPtr(Keeperless);
        keeperless->InputStock[1] = 5;  // its bread
        if (World.PlaceUnits(0, SERFS, {L_UNIT_TYPE_SERF}) != SERFS) return false;
        for (u8 n = 0; n < PEOPLE; n++)
            if (lpUNITPOOL->AddUnit(WORKER, 0, (u8)(20 + n % 8), (u8)(26 + 2 * (n / 8))) == L_UNIT_NONE) return false;
        // The whole town, serfs and keeper too.
        for (u32 i = 0; i <= lpUNITPOOL->HighestUsed; i++) lpUNITPOOL->GetPtr((u16)i)->FoodCounter = FIRST_FOOD;
        World.AfterTick = [this] { Watch.Look(); };
        return true;
    }
    WorldRunner World{SampleDataRoot()};
    HUNGER_WATCH Watch;
    u16 Keeperless = L_HOUSE_NONE;
};

TEST(TownHunger, NobodyStarvesBesideAFullStoreNorIsLostInAnInnWithoutKeeper) {
    ZephraApp::ResetAbortCount();
    HungryTown town;
    ASSERT_TRUE(town.Build());
    // In the middle of it, with the hungry waiting at the inn, the town is saved; loaded
    // into a new world twice, it goes on alike.
    ASSERT_TRUE(town.World.RunTo(3000)) << town.World.Broken;
    ASSERT_TRUE(town.World.Save("town.sav"));
    std::vector<std::string> sums;
    for (u32 load = 0; load < 2; load++) {
        ASSERT_TRUE(town.World.Load("town.sav"));
        ASSERT_TRUE(town.World.RunTo(END)) << town.World.Broken;
        EXPECT_EQ(+lpHOUSEPOOL->GetPtr(town.Keeperless)->FirstResident, L_UNIT_NONE);
        sums.push_back(WorldRunner::Checksum());
    }
    EXPECT_EQ(sums[0], sums[1]);
    // Nobody starved, before the save or in either game after it.
    EXPECT_EQ(town.Watch.WithFoodInStore(0), 0u);
    EXPECT_EQ(ZephraApp::AbortCount(), 0u);
}

}  // namespace
