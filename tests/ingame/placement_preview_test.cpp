// The placement preview and the click that places a house, on the training course's land
// with the houses of its first steps standing, being built and planned: wherever the
// preview's mark on the house's position says the house may go, a click places it, and
// wherever it says no, the click is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/l_mapmodify.h"
#include "core/l_mappos.h"
#include "core/l_statistic.h"
#include "ingame/g_misc.h"
#include "tests/support/ingame-world.h"
#include "tests/support/steward-plan.h"

namespace {

constexpr u8 TRAINING_COURSE = 0;
constexpr u16 MARK_GOOD_POSITION = 480, MARK_BLOCKED_POSITION = 481;
constexpr u16 SOUND_REFUSED = 29;
constexpr u8 SAWMILL = 0;

class CoursePlacement : public IngameWorld {
protected:
    void SetUp() override {
        IngameWorld::SetUp();
        ASSERT_TRUE(Runner.BuildGame(GAME_MODE_MISSION, TRAINING_COURSE));
        const u8 p = GLOBAL_GAME_DATA.ThisPlayer;
        // The school, the quarry and the woodcutter's hut stand, the sawmill is being
        // built, the farmstead is planned; each with its road marked.
        const std::vector<u8>& course = StewardPlan::COURSE_HOUSES;
        for (size_t i = 0; i < course.size() && course[i] != L_HOUSE_TYPE_FIELD; i++) {
            const u8 type = course[i];
            if (lpSTATISTIC->Records[p].Houses[type]) continue;
            const StewardPlan::Plan plan = StewardPlan::Choose(p, type);
            ASSERT_TRUE(plan.Found) << +type;
            for (const StewardPlan::Tile& t : plan.Road) lpMARKINGPOOL->AddMarking(p, t.first, t.second, L_MAPPOS_MARKING_ROAD, 0);
            if (type == SAWMILL) {
                const u16 site = lpHOUSEPOOL->AddHouse(plan.x, plan.y, type, p);
                ASSERT_NE(site, L_HOUSE_NONE);
                lpMAPMODIFY->SetConstructionBorder(type, p, plan.x, plan.y, 1);
            } else {
                ASSERT_NE(lpHOUSEPOOL->AddFinishedHouse(plan.x, plan.y, type, p), L_HOUSE_NONE) << +type;
            }
        }
        const StewardPlan::Plan farm = StewardPlan::Choose(p, L_HOUSE_TYPE_FIELD);
        ASSERT_TRUE(farm.Found);
        ASSERT_NE(lpMARKINGPOOL->AddMarking(p, farm.x, farm.y, L_MAPPOS_MARKING_HOUSE, L_HOUSE_TYPE_FIELD), L_MARKING_NONE);
        lpGSERVICES->SetNewMode(GMW_MODE_BUILD, 0);
    }

    // The colour at the middle of a mark, where the preview puts it on a cell.
    static u8 Middle(u16 mark) {
        const GFX_BOB* b = G_MISC_GetIconBob(mark);
        return b ? b->GetColor(-b->HotX, -b->HotY) : 0;
    }
};

TEST_F(CoursePlacement, ThePreviewOnEveryTileSaysWhatAClickThereDoes) {
    ASSERT_NE(Middle(MARK_GOOD_POSITION), Middle(MARK_BLOCKED_POSITION));
    const u8 good = Middle(MARK_GOOD_POSITION), blocked = Middle(MARK_BLOCKED_POSITION);
    u32 placed = 0, refused = 0;
    for (u8 type = 0; type < L_HOUSE_TYPE_COUNT; type++) {
        SCOPED_TRACE("house type " + std::to_string(type));
        for (u32 y = 0; y < lpMAP->Height; y++) {
            for (u32 x = 0; x < lpMAP->Width; x++) {
                lpMAPCURSOR->SetPosition((u16)x, (u16)y);
                // The pointer never stands on the last column or row, which only neighbour the land.
                if (lpMAPCURSOR->x != (s32)x || lpMAPCURSOR->y != (s32)y) continue;
                // The view's top-left five fields up and left of the position, or at the edge.
                const u32 vx = x > 5 ? x - 5 : 0, vy = y > 5 ? y - 5 : 0;
                const L_MAPPOS* t = lpMAP->GetMapPos((s32)x, (s32)y);
                const s32 px = (s32)(x - vx) * 40 + 20, py = (s32)(y - vy) * 40 - t->Height + t->YCenter;
                const bool seen = px >= 0 && py >= 0 && px < Screen.Width && py < Screen.Height;
                if (seen) Pixels[(size_t)py * Screen.Width + (size_t)px] = 0;
                lpBOBDISPLAY->DisplayHouseCursor(&Screen, type, vx, vy);
                lpGAME_HANDLER->InitMarkingMode(L_MAPPOS_MARKING_HOUSE, type);
                Display.Sounds.clear();
                lpCOMMANDPOOL->Clear();
                lpGAME_HANDLER->AccessMouseButtons(1, 0);
                lpGAME_HANDLER->AccessMouseButtons(0, 0);
                const bool place = lpCOMMANDPOOL->Count == 1 && lpCOMMANDPOOL->Command[0].Code == L_COMMAND_ADD_MARKING;
                const bool refuse = lpCOMMANDPOOL->Count == 0 &&
                                    std::count(Display.Sounds.begin(), Display.Sounds.end(), SOUND_REFUSED) == 1;
                ASSERT_TRUE(place != refuse) << x << "," << y;
                (place ? placed : refused)++;
                // A position the view cannot show at the map's top edge shows nothing.
                if (!seen) continue;
                const u8 shown = Pixels[(size_t)py * Screen.Width + (size_t)px];
                ASSERT_EQ(shown, place ? good : blocked) << x << "," << y << (place ? " placed" : " refused");
            }
        }
    }
    EXPECT_GT(placed, 0u);
    EXPECT_GT(refused, 0u);
}

}  // namespace
