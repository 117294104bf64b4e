/*
 * Runs one house from building site to working producer and keeps the books of its wares.
 * StartConstruction lays the footprint; CheckConstructing then says whether there is work and
 * WorkOnConstruction does one step of it, until FinishConstruction sets up stocks, job orders and
 * markings. After that WorkOnHouseCycle handles the idle time, and StartProduction hands over to
 * WorkOnProducing, which counts Timer down to FinishProduction. Mode, Timer and AtHome are shared
 * by these steps and decide which may go on. The ware methods count goods present, ordered and
 * promised, on the site's stages before completion and on the input and output slots after it.
 */
#include "core/l_house.h"

#include "core/g_message_pool.h"
#include "core/g_services.h"
#include "core/gfx_bob.h"
#include "core/c_services.h"
#include "core/global_game_data.h"
#include "core/global_prefs.h"
#include "core/l_house_pool.h"
#include "core/l_cursor.h"
#include "core/l_map.h"
#include "core/l_unit_pool.h"
#include "core/l_mapcheck.h"
#include "core/l_mapmodify.h"
#include "core/l_marking_pool.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_whattobuild.h"
#include "core/x_services.h"
#include "framework/zephra-app.h"
#include "framework/zephra-mem.h"


// The index is the construction stage: ware 2 feeds stage 0 and ware 1 feeds stage 1.
const u8 L_HOUSE_CONSTRUCTION_WARES[2] = {2, 1};

// The row is the job number that StartProduction and StartOutdoorJob write as a literal, so the
// rows cannot change places on their own. Row 1 is not asked for directly; a woodcutter falls back
// to it when the search of row 0 finds nothing.
const L_HOUSE_JOB_DEFINE L_HOUSE_JOB_DEFINES[L_HOUSE_JOB_COUNT] = {
    {1, 1, 10, 160},   // woodcutter fells a tree
    {2, 1, 10, 90},    // woodcutter plants a tree
    {5, 10, 10, 80},   // quarry cuts stone
    {3, 4, 10, 100},   // field house harvests grain
    {4, 4, 10, 120},   // vineyard house harvests wine
};

// Indexed by a random 0..3 in StartOutdoorJob, which tests for r < 3 first, so the last entry is
// not passed to Move.
const u8 L_HOUSE_LUMBERJACK_DIRECTIONS[4] = {6, 7, 0, 255};

// The row is the output ware minus L_HOUSE_FIRST_WEAPON, and each pair is a ware and the amount
// one piece uses. The second row, for example, takes one of ware 6 and one of ware 5.
const L_HOUSE_WEAPON_PAIR L_HOUSE_WEAPON_NECESSITY[L_HOUSE_WEAPON_COUNT][3] = {
    {{2, 1}, {255, 0}, {255, 0}}, {{6, 1}, {5, 1}, {255, 0}}, {{12, 1}, {255, 0}, {255, 0}},
    {{6, 1}, {5, 1}, {255, 0}},   {{2, 2}, {255, 0}, {255, 0}}, {{6, 1}, {5, 1}, {255, 0}},
    {{2, 2}, {255, 0}, {255, 0}}, {{6, 1}, {5, 1}, {255, 0}},   {{2, 2}, {255, 0}, {255, 0}},
    {{6, 1}, {5, 1}, {255, 0}},   {{6, 1}, {2, 1}, {255, 0}},
};

namespace {

u32 LocalOwner(u8 player) { return player == GLOBAL_GAME_DATA.ThisPlayer; }

// Tells the local player about a place on the map. When the pool takes no message, the refresh and
// the sound are left out too.
void PostMessage(u16 id, u8 x, u8 y) {
    const char* text = lpGSERVICES->GetString(id);
    // A library without the text posts nothing rather than an empty message.
    if (!text || lpMESSAGEPOOL->AddMessage(text, G_MESSAGE_HOUSE, x, y) == G_MESSAGE_NONE) return;
    lpGSERVICES->RefreshAllMessages();
    lpXSERVICES->PlayObject(32);
}

// The next production animation after a finished one.
u8 NextAnimation(const L_HOUSE_DESCRIPTION_STRUCT& d, u8 a) {
    // The opening 0 leads into the loop 1, 2, 3, 1; the closing 4 leads nowhere. With animation 1
    // empty the chain ends at 255, which keeps the loop from turning for ever without a frame to
    // show.
    switch (a) {
        case 0: return 1;
        case 1: return d.Animation[1].FrameCount ? 2 : 255;
        case 2: return 3;
        case 3: return 1;
        default: return 255;
    }
}

// The resident and visitor chains come from saves, so no walk trusts them to end.
constexpr u32 ChainLimit = L_MAP_UNIT_CAPACITY;

}  // namespace

// These houses produce only what is in ItemsOrdered, one recipe at a time, and share one limit
// over all their output slots.
u32 L_HOUSE::IsWorkshop() const {
    return Type == L_HOUSE_TYPE_WEAPONSMITH || Type == L_HOUSE_TYPE_ARMOURY || Type == L_HOUSE_TYPE_WOODWORKSHOP ||
           Type == L_HOUSE_TYPE_LEATHERWORKSHOP;
}

// The work of these houses is done by a resident who leaves the house, so their production time
// stands still while AtHome is 0.
u32 L_HOUSE::IsOutdoorHouse() const {
    return Type == L_HOUSE_TYPE_FIELD || Type == L_HOUSE_TYPE_WOODCUTTER || Type == L_HOUSE_TYPE_QUARRY ||
           Type == L_HOUSE_TYPE_VINEYARD;
}

// Gives the stage a ware is built into, or -1 for a ware no site takes; callers must test for it
// before indexing.
s32 L_HOUSE::ConstructionStage(u8 ware) {
    for (s32 s = 0; s < 2; s++)
        if (L_HOUSE_CONSTRUCTION_WARES[s] == ware) return s;
    return -1;
}

GFX_BOB* L_HOUSE::GetConstructionPicture() const { return lpHOUSEPOOL ? lpHOUSEPOOL->GetPicture(Index) : nullptr; }

// ---------------------------------------------------------------------------------------
// Construction

void L_HOUSE::StartConstruction() {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    for (u32 r = 0; r < 10; r++) {
        for (u32 c = 0; c < 10; c++) {
            if (!(d.Plan[r][c] & L_HOUSE_PLAN_FOOTPRINT)) continue;
            // The plan is centred on its cell [5][5], which is the house's own tile: cell [0][0]
            // is x - 5, y - 5. Signed numbers let a plan reach over the map's edge, where the next
            // line drops the tile.
            s32 tx = x + (s32)c - 5, ty = y + (s32)r - 5;
            if (!lpMAP->CheckValidLongPosition(tx, ty)) continue;
            L_MAPPOS* t = lpMAP->GetMapPos(tx, ty);
            t->SetBuilding(1);
            t->MapElement = 255;
            t->Owner = Owner;
        }
    }
    // Walkers read the build flags, not the building bit: the footprint closes to them
    // only once its flags are made again, whatever the levelled ground let them do.
    SYS_RECT plan;
    plan.Assign(x - 5, y - 5, 10, 10);
    L_WHATTOBUILD_Update(plan);
    InitMode(L_HOUSE_MODE_CONSTRUCTION);
    Stage = 0;
    // Steps count from 1 because a mask pixel holds the number of the step that uncovers it; a
    // mask value of 0 is therefore not drawn.
    Step = 1;
    Delay = d.ConstructionDelay;
    PictureSlot = 0;
    GFX_BOB* picture = new GFX_BOB();
    const GFX_BOB* finished = lpXSERVICES->GetHouseBob(d.Sprite);
    // The site's picture gets the size and hot spot of the finished sprite, so that the pixels
    // copied in step by step land where the finished house will show them.
    if (finished) {
        picture->Construct(finished->Width, finished->Height, nullptr);
        picture->HotX = finished->HotX;
        picture->HotY = finished->HotY;
    }
    lpHOUSEPOOL->SetPicture(Index, picture);
    // A slot may have held another house, so the counts of both stages start from zero.
    for (u32 s = 0; s < 2; s++) Delivered[s] = Ordered[s] = BuiltIn[s] = 0;
}

// Goes from the first stage to the second. Both CheckConstructing and WorkOnConstruction may be
// the one to notice the end of stage 0, and Step must start again for the second mask.
void L_HOUSE::EndStage() {
    Stage = 1;
    Step = 1;
    lpMAPMODIFY->SetConstructionBorder(Type, Owner, x, y, 0);
}

// Tells whether a builder has something to do now. It is more than a question: it also books wares
// as built in, adds their hit points and may move the site to its second stage. A finished house
// needs work only while its repair flag is set and it is damaged.
u32 L_HOUSE::CheckConstructing() {
    if (IsFinished()) return RepairFlag && HitPoints < Desc().MaxHitPoints;
    if (Stage > 1) return 0;  // a site not started yet keeps its slot's old bytes
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    u32 steps = d.ConstructionSteps[Stage];
    u32 wares = d.ConstructionWares[Stage];
    if (steps == 0) {
        // A stage without steps is complete as it stands.
        if (BuiltIn[Stage] != (u8)wares) {
            // Remembering the wares as built in keeps repeated calls from adding the hit points
            // again.
            BuiltIn[Stage] = (u8)wares;
            HitPoints += 50;
        }
    } else {
        // Delivered wares release a share of the steps. With 20 steps and 4 wares, 2 delivered
        // wares allow 10 steps; at Step 10 the wares built in are 10 * 4 / 20 = 2. A stage that
        // needs no wares allows all its steps, which also avoids a division by zero.
        u32 allowed = wares ? Delivered[Stage] * steps / wares : steps;
        if (allowed > 0) {
            u8 built = (u8)(Step * wares / steps);
            if (built != BuiltIn[Stage]) {
                BuiltIn[Stage] = built;
                HitPoints += 50;
            }
        }
        if (Step < allowed) return 1;
        // The released steps are used up but the stage is not complete, so the site waits for its
        // next ware.
        if (Step < steps) return 0;
    }
    // The second stage is complete, yet there is work: one more call of WorkOnConstruction is what
    // finishes the house.
    if (Stage == 1) return 1;
    EndStage();
    // The new stage offers work only if one of its wares came early, during the first stage.
    return Delivered[1] >= 1;
}

// Does one tick of a builder's work and gives 1 while he should go on. It does not look at the
// delivered wares; holding Step within them is the part of CheckConstructing.
u32 L_HOUSE::WorkOnConstruction() {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    if (IsFinished()) {
        if (HitPoints >= d.MaxHitPoints) return 0;
        // Repair adds 5 points a call and stops at the maximum: with a maximum of 200, 198 becomes
        // 200, not 203.
        HitPoints = (u16)(HitPoints + 5 > d.MaxHitPoints ? d.MaxHitPoints : HitPoints + 5);
        UpdateDamagePicture();
        return 1;
    }
    if (Stage > 1) return 0;
    // The delay runs before each step. With a delay of 3, three calls only count down and the
    // fourth draws.
    if (Delay > 0) {
        Delay--;
        return 1;
    }
    // Step is the next step to draw, so the last one drawn is ConstructionSteps - 1. The end of
    // stage 0 leads on to stage 1; the end of stage 1 completes the house and lets the builder go.
    if (Step >= d.ConstructionSteps[Stage]) {
        if (Stage == 0) {
            EndStage();
            return 1;
        }
        FinishConstruction();
        return 0;
    }
    SetConstructionGrafix(Step);
    Step++;
    Delay = d.ConstructionDelay;
    return 1;
}

// Uncovers one step of the site's picture: where the stage's mask holds this step number, the
// pixel is copied from the base sprite in stage 0 or from the finished sprite in stage 1. A
// missing sprite or picture only leaves the drawing out; construction goes on.
void L_HOUSE::SetConstructionGrafix(u16 step) {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    if (Stage > 1 || d.StageMaskSprite[Stage] == L_HOUSE_NO_SPRITE) return;
    const GFX_BOB* m = lpXSERVICES->GetHouseBob(d.StageMaskSprite[Stage]);
    const GFX_BOB* p = lpXSERVICES->GetHouseBob(Stage == 1 ? d.Sprite : d.StageBaseSprite);
    const GFX_BOB* h = lpXSERVICES->GetHouseBob(d.Sprite);
    GFX_BOB* c = GetConstructionPicture();
    if (!m || !p || !h || !c || !m->Pixels || !p->Pixels || !c->Pixels) return;
    s32 dyC = p->HotY - h->HotY > 0 ? p->HotY - h->HotY : 0;
    s32 dxC = p->HotX - h->HotX > 0 ? p->HotX - h->HotX : 0;
    s32 dyP = m->HotY - p->HotY > 0 ? m->HotY - p->HotY : 0;
    // Shifts come from the hot spots and are not taken below 0. With HotX 12 in the mask, 10 in
    // the source and 7 in the finished sprite, dxM is 2 and dxC is 3: mask column 0 reads source
    // column 2 and writes column 5.
    s32 dxM = m->HotX - p->HotX > 0 ? m->HotX - p->HotX : 0;
    for (s32 r = 0; r < m->Height; r++) {
        for (s32 col = 0; col < m->Width; col++) {
            if (m->Pixels[r * m->Width + col] != step) continue;
            // Clipped to both pictures: the masks come with the data, the pictures may come from a save.
            s64 cy = (s64)r + dyC, cx = (s64)col + dxM + dxC;
            s64 py = (s64)r + dyP, px = (s64)col + dxM;
            if (cy >= c->Height || cx >= c->Width || py >= p->Height || px >= p->Width) continue;
            c->Pixels[cy * c->Width + cx] = p->Pixels[py * p->Width + px];
        }
    }
}

// Turns the site into a house. A house without an inhabitant works at once; others order one and
// wait for him, except the barracks, which start working at once and order three.
void L_HOUSE::FinishConstruction() {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    lpHOUSEPOOL->SetPicture(Index, nullptr);
    lpMAPMODIFY->ClearUpHouse(Index, Owner);
    InitSpecialHouseData();
    if (d.Inhabitant == L_HOUSE_NO_INHABITANT) {
        InitMode(L_HOUSE_MODE_WORKING);
        AnimCounter = 0;
    } else {
        lpORDERPOOL->CreateJobOrder(Index, d.Inhabitant);
        if (Type == L_HOUSE_TYPE_BARRACKS) {
            InitMode(L_HOUSE_MODE_WORKING);
            lpORDERPOOL->CreateJobOrder(Index, d.Inhabitant);
            lpORDERPOOL->CreateJobOrder(Index, d.Inhabitant);
        } else {
            InitMode(L_HOUSE_MODE_WAITING);
        }
    }
    // Must follow InitMode, which sets the timer to 0.
    Timer = d.PauseTime;
    lpMARKINGPOOL->SetHouseMarkings((u8)(x + d.EntranceDx), (u8)(y + d.EntranceDy), Type, Owner, 0);
    // The two calls belong together: the house leaves the count of sites and enters the count of
    // houses.
    lpSTATISTIC->RemoveConstruction(Owner, Type);
    lpSTATISTIC->AddHouse(Owner, Type);
    if (C_CENTRAL* computer = GLOBAL_ComputerPlayerPresent(Owner)) lpCSERVICES->HouseIsFinished(computer, x, y);
    if (LocalOwner(Owner)) GLOBAL_GAME_DATA.ResultCounter[4]++;
}

// Sets the mode and, from L_HOUSE_MODE_WAITING upwards, empties the stocks, the ware orders and
// the unit chains. A house already running therefore changes mode by writing Mode directly; a call
// here would lose its goods and its residents.
void L_HOUSE::InitMode(u8 mode) {
    Mode = mode;
    if (mode < L_HOUSE_MODE_WAITING) return;
    for (u32 s = 0; s < 4; s++) InputStock[s] = InputOrdered[s] = OutputStock[s] = OutputPromised[s] = 0;
    Timer = 0;
    Reserved = 0;
    // 0xFFFF ends a chain, so both start empty.
    FirstVisitor = FirstResident = 0xFFFF;
    MovedIn = 0;
    AtHome = mode == L_HOUSE_MODE_WAITING ? 0 : 1;
    RepairFlag = 0;
    AcceptsDeliveries = 1;
}

void L_HOUSE::UpdateDamagePicture() {
    // Construction may leave the hit points above the maximum: that house is undamaged.
    u32 max = Desc().MaxHitPoints;
    // The test for 0 also guards the division below.
    if (max == 0 || HitPoints >= max) {
        DamagePicture = 0;
        return;
    }
    // Picks a picture from 1, lightly damaged, to 7. Of 100 points, 99 left give 8 - 7 = 1 and 50
    // left give 8 - 4 = 4; 5 left give 8, which is held to 7.
    u32 v = 8 - HitPoints * 8 / max;
    DamagePicture = (u8)(v >= 8 ? 7 : v);
}

// Gives 0 when the damage would use up the house, and then changes nothing: 50 points hit by 50
// stay 50. The caller has to act on the 0, since the points do not reach zero here.
u32 L_HOUSE::DecrementHitPoints(u16 damage) {
    if (HitPoints <= damage) return 0;
    HitPoints = (u16)(HitPoints - damage);
    UpdateDamagePicture();
    return 1;
}

// Switching repair off also releases the builders assigned to the house. Sites have no such
// switch.
void L_HOUSE::ToggleRepairFlag() {
    if (!IsFinished() || Type == L_HOUSE_TYPE_NONE) return;
    if (RepairFlag) lpUNITPOOL->ResetAllHouseConstructors(Index);
    RepairFlag = RepairFlag ? 0 : 1;
}

// Only the asking player's own alliance entry counts, not the owner's entry for him. The range
// tests come first because both numbers are used as indexes.
u32 L_HOUSE::CanAttackHouse(u8 player) const {
    if (player >= GLOBAL_PLAYER_COUNT || Owner >= GLOBAL_PLAYER_COUNT || player == Owner) return 0;
    return GLOBAL_GAME_DATA.Player[player].Alliance[Owner] == 0;
}

// Gives the tile in front of the entrance, one row below it, as map coordinates in spite of the
// parameter names. For a house at 20, 30 with entrance offset 1, 0 this is 21, 31.
void L_HOUSE::GetAbsDoorPosition(u8& dx, u8& dy) const {
    dx = (u8)(x + Desc().EntranceDx);
    dy = (u8)(y + Desc().EntranceDy + 1);
}

// Tests the entrance tile itself, without the extra row of GetAbsDoorPosition: 21, 30 in the
// example there.
u32 L_HOUSE::CheckDoorPosition(u8 px, u8 py) const {
    return px == (u8)(x + Desc().EntranceDx) && py == (u8)(y + Desc().EntranceDy);
}

// ---------------------------------------------------------------------------------------
// Production

void L_HOUSE::InitSpecialHouseData() {
    // Prepares the data that only certain kinds of house have and that InitMode does not touch.
    if (Type < 2 || Type >= L_HOUSE_TYPE_COUNT) return;
    if (IsWorkshop()) {
        for (u8& n : ItemsOrdered) n = 0;
    } else if (IsOutdoorHouse()) {
        SearchTimer = 0;
    } else if (Type == L_HOUSE_TYPE_STOREHOUSE) {
        // House and store name each other by index, and L_GLOBALS_BrokenLink refuses a world where
        // the two disagree.
        StockIndex = lpSTOCKPOOL->AddStock(Index);
    } else if (Type == L_HOUSE_TYPE_STABLE || Type == L_HOUSE_TYPE_PIGFARM) {
        for (u8& s : AnimalStage) s = 0;
    } else {
        InitSchoolBarracksInnTower();
    }
}

// One tick of an idle house. Meals go before work: when somebody leaves to eat, no production
// starts in that call, and Timer stays 0 so the next call looks again. A house that cannot produce
// waits PauseTime before it checks once more.
void L_HOUSE::WorkOnHouseCycle() {
    if (Timer > 0) {
        Timer--;
        return;
    }
    if (CheckForDinner()) return;
    if (CheckForNewProduction())
        StartProduction();
    else
        Timer = Desc().PauseTime;
    if (Type == L_HOUSE_TYPE_INN) SendOutNonEatingUnits();
}

// The ware must be a real one: L_HOUSE_NO_WARE would match the first unused slot.
s32 L_HOUSE::InputSlot(u8 ware) const {
    for (s32 s = 0; s < 4; s++)
        if (Desc().InputWare[s] == ware) return s;
    return -1;
}

s32 L_HOUSE::OutputSlot(u8 ware) const {
    for (s32 s = 0; s < 4; s++)
        if (Desc().OutputWare[s] == ware) return s;
    return -1;
}

// A slot can be made when the player has ordered it and the stock covers its recipe. The range
// test comes first because the ware becomes the row of the recipe table. A recipe ware the house
// does not take counts as 0 and so blocks the slot.
u32 L_HOUSE::HasWeaponRecipe(u32 slot) const {
    u8 ware = Desc().OutputWare[slot];
    if (ware < L_HOUSE_FIRST_WEAPON || ware >= L_HOUSE_FIRST_WEAPON + L_HOUSE_WEAPON_COUNT) return 0;
    if (ItemsOrdered[slot] == 0) return 0;
    for (const L_HOUSE_WEAPON_PAIR& pair : L_HOUSE_WEAPON_NECESSITY[ware - L_HOUSE_FIRST_WEAPON]) {
        if (pair.Ware != L_HOUSE_NO_WARE && GetWareAmount(pair.Ware) < pair.Amount) return 0;
    }
    return 1;
}

// Tests all that must hold before StartProduction, which takes the input wares without checking
// them again.
u32 L_HOUSE::CheckForNewProduction() {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    if (Mode == L_HOUSE_MODE_NO_RESOURCE) return 0;
    if (Type == L_HOUSE_TYPE_BARRACKS) return 0;
    if (Type == L_HOUSE_TYPE_SCHOOL) {
        if (!SchoolCanTrain()) return 0;
    } else if (IsWorkshop()) {
        u32 sum = 0;
        for (u32 s = 0; s < 4; s++)
            if (d.OutputWare[s] != L_HOUSE_NO_WARE) sum += OutputStock[s];
        // A workshop's limit is over all its slots together, other houses' over each slot alone:
        // outputs of 2, 2 and 1 stop a workshop, while 4 and 4 let another house go on.
        if (sum > 4) return 0;
    } else {
        for (u32 s = 0; s < 4; s++)
            if (d.OutputWare[s] != L_HOUSE_NO_WARE && OutputStock[s] > 4) return 0;
    }
    // The 0 means that any resident at home will do, hungry or not.
    if (d.Inhabitant != L_HOUSE_NO_INHABITANT && SearchInhabitent(0) == 0xFFFF) return 0;
    if (IsWorkshop()) {
        for (u32 s = 0; s < 4; s++)
            if (HasWeaponRecipe(s)) return 1;
        // A workshop needs the wares of one recipe, not one of each input as the houses below do.
        return 0;
    }
    if (Type == L_HOUSE_TYPE_INN) return 1;
    // Without an enemy in reach the tower does not start, whatever its stock.
    if (Type == L_HOUSE_TYPE_LOOKOUT_TOWER && !SearchForEnemies()) return 0;
    for (u32 s = 0; s < 4; s++)
        if (d.InputWare[s] != L_HOUSE_NO_WARE && InputStock[s] < 1) return 0;
    return 1;
}

// Takes the inputs and starts the production time. Cases that return early skip the common end:
// outdoor jobs and the inn manage themselves, and a school or tower that could not begin has not
// entered production.
void L_HOUSE::StartProduction() {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    switch (Type) {
        case L_HOUSE_TYPE_WOODCUTTER:
        case L_HOUSE_TYPE_QUARRY:
        case L_HOUSE_TYPE_FIELD:
        case L_HOUSE_TYPE_VINEYARD:
            SetProductionAnim(L_HOUSE_NO_ANIMATION);
            StartOutdoorJob(Type == L_HOUSE_TYPE_WOODCUTTER ? 0 : Type == L_HOUSE_TYPE_QUARRY ? 2
                            : Type == L_HOUSE_TYPE_FIELD    ? 3
                                                            : 4);
            return;
        case L_HOUSE_TYPE_WEAPONSMITH:
        case L_HOUSE_TYPE_ARMOURY:
        case L_HOUSE_TYPE_WOODWORKSHOP:
        case L_HOUSE_TYPE_LEATHERWORKSHOP:
            for (u32 k = 1; k <= 4; k++) {
                // The search starts behind the slot made last, so one large order does not hold up
                // the others: after slot 1 the order is 2, 3, 0, 1.
                u32 s = (LastSlot + k) % 4;
                if (!HasWeaponRecipe(s)) continue;
                const L_HOUSE_WEAPON_PAIR* recipe = L_HOUSE_WEAPON_NECESSITY[d.OutputWare[s] - L_HOUSE_FIRST_WEAPON];
                for (u32 p = 0; p < 3; p++) {
                    const L_HOUSE_WEAPON_PAIR& pair = recipe[p];
                    if (pair.Ware == L_HOUSE_NO_WARE) continue;
                    for (u32 i = 0; i < 4; i++)
                        if (d.InputWare[i] == pair.Ware) InputStock[i] = (u8)(InputStock[i] - pair.Amount);
                }
                ItemsOrdered[s]--;
                // FinishProduction puts the finished piece into this slot, so it must stay
                // unchanged until then.
                LastSlot = (u8)s;
                break;
            }
            break;
        case L_HOUSE_TYPE_STABLE:
        case L_HOUSE_TYPE_PIGFARM: {
            u32 a = ZephraApp::RandomValue(5);
            // One of five animals is picked at random. Three picks feed it, each for one of every
            // input ware, and raise its stage from 0 to 3; the fourth gives the goods, costs no
            // feed and starts it again at 0.
            if (AnimalStage[a] >= 3) {
                for (u32 s = 0; s < 4; s++)
                    if (d.OutputWare[s] != L_HOUSE_NO_WARE) OutputStock[s] = (u8)(OutputStock[s] + d.OutputAmount);
                AnimalStage[a] = 0;
            } else {
                AnimalStage[a]++;
                for (u32 s = 0; s < 4; s++)
                    if (d.InputWare[s] != L_HOUSE_NO_WARE) InputStock[s]--;
            }
            break;
        }
        case L_HOUSE_TYPE_SCHOOL:
            if (!SchoolStartProduction()) return;
            break;
        case L_HOUSE_TYPE_LOOKOUT_TOWER:
            // Without an attack the tower keeps its input wares and its timer at 0, so it can try
            // again on the next idle call.
            if (!WorkOnAttacking()) {
                Mode = L_HOUSE_MODE_WORKING;
                return;
            }
            for (u32 s = 0; s < 4; s++)
                if (d.InputWare[s] != L_HOUSE_NO_WARE) InputStock[s]--;
            break;
        case L_HOUSE_TYPE_INN:
            // The inn serves its guests and never produces.
            InnStartProduction();
            return;
        default:
            for (u32 s = 0; s < 4; s++)
                if (d.InputWare[s] != L_HOUSE_NO_WARE) InputStock[s]--;
            break;
    }
    Mode = L_HOUSE_MODE_PRODUCING;
    Timer = d.ProductionTime;
    SetProductionAnim(0);
}

// Starts an animation, or none for a number above 4. The first frame's sound is played here
// because WorkOnAnimation advances the counter before it looks for a sound.
void L_HOUSE::SetProductionAnim(u8 animation) {
    Animation = animation;
    AnimCounter = 0;
    if (animation > 4) return;
    const X_ANIMATION& a = Desc().Animation[animation];
    if (!a.FrameCount) return;
    u8 sound = Desc().Sounds.CheckForValidFrame(a.Sprite[0]);
    if (sound != 255) GLOBAL_GAME_DATA.PlayPositionSample(sound, x, y);
}

void L_HOUSE::WorkOnAnimation() {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    if (Animation > 4) return;
    AnimCounter++;
    // An empty animation ends here on its first tick, so the chain moves on to one with frames or
    // stops.
    if (AnimCounter >= d.Animation[Animation].FrameCount) {
        AnimCounter = 0;
        u8 next = NextAnimation(d, Animation);
        // Every rule leads out of the empty animations within a few steps; the bound is for safety.
        for (u32 i = 0; i < 5 && next != L_HOUSE_NO_ANIMATION && !d.Animation[next].FrameCount; i++)
            next = NextAnimation(d, next);
        Animation = next != L_HOUSE_NO_ANIMATION && d.Animation[next].FrameCount ? next : L_HOUSE_NO_ANIMATION;
    }
    if (Animation > 4) return;
    const X_ANIMATION& a = d.Animation[Animation];
    // FrameCount is not 0 here: either the counter is still below it, or the animation was just
    // chosen for having frames.
    u32 frame = AnimCounter % a.FrameCount;
    if (frame >= X_ANIMATION_MAX_FRAMES) return;
    u8 sound = d.Sounds.CheckForValidFrame(a.Sprite[frame]);
    if (sound != 255) GLOBAL_GAME_DATA.PlayPositionSample(sound, x, y);
}

// Counts the production time down. For an outdoor house it stands still until the worker is back
// and StartOutdoorHouseProduction sets AtHome.
void L_HOUSE::WorkOnProducing() {
    if (IsOutdoorHouse() && AtHome == 0) return;
    if (Timer > 0) {
        Timer--;
        // The closing animation starts two ticks before the timer runs out. A production time
        // below 3 never passes through this value and goes without it.
        if (Timer == 2) SetProductionAnim(4);
        return;
    }
    FinishProduction();
}

void L_HOUSE::FinishProduction() {
    const L_HOUSE_DESCRIPTION_STRUCT& d = Desc();
    Timer = d.PauseTime;
    if (IsWorkshop()) {
        // The slot was chosen by StartProduction; the remainder keeps the index within the four
        // slots.
        OutputStock[LastSlot % 4] = (u8)(OutputStock[LastSlot % 4] + d.OutputAmount);
        Mode = L_HOUSE_MODE_WORKING;
        if (LocalOwner(Owner)) GLOBAL_GAME_DATA.ResultCounter[6]++;
        return;
    }
    // Houses that draw on no deposit keep this 1 and so never count as exhausted.
    u32 left = 1;
    switch (Type) {
        case L_HOUSE_TYPE_COALMINE: left = lpMAPMODIFY->ReduceResource(2, x - 5, y - 4, 10, 8); break;
        case L_HOUSE_TYPE_IRONMINE: left = lpMAPMODIFY->ReduceResource(1, x - 7, y - 10, 13, 14); break;
        case L_HOUSE_TYPE_GOLDMINE: left = lpMAPMODIFY->ReduceResource(0, x - 7, y - 10, 14, 14); break;
        // The keeper's house goes on working; its keeper, who never sees the idle cycle,
        // goes to eat from here.
        case L_HOUSE_TYPE_KEEPER: CheckForDinner(); return;
        case L_HOUSE_TYPE_INN: return;
        // The goods, if an animal was ready, were already added in StartProduction.
        case L_HOUSE_TYPE_STABLE:
        case L_HOUSE_TYPE_PIGFARM:
            AnimCounter = 0;
            Mode = L_HOUSE_MODE_WORKING;
            return;
        case L_HOUSE_TYPE_SCHOOL: SchoolFinishProduction(); return;
        default: break;
    }
    for (u32 s = 0; s < 4; s++)
        if (d.OutputWare[s] != L_HOUSE_NO_WARE) OutputStock[s] = (u8)(OutputStock[s] + d.OutputAmount);
    Mode = L_HOUSE_MODE_WORKING;
    AnimCounter = 0;
    // The last load has been added to the stock before the mine closes. From then on
    // CheckForNewProduction refuses it.
    if (!left) {
        Mode = L_HOUSE_MODE_NO_RESOURCE;
        if (LocalOwner(Owner)) CreateNoResourceMessage();
    }
}

// Finds a target near the door and sends a resident there. If nobody is in or nothing is found,
// SearchTimer spaces out the searches: it falls by one a call, and no search is made until it is
// 0.
void L_HOUSE::StartOutdoorJob(u8 job) {
    if (job >= L_HOUSE_JOB_COUNT) return;
    if (SearchTimer > 0) {
        SearchTimer--;
        return;
    }
    u16 worker = SearchInhabitent(0);
    if (worker == 0xFFFF) {
        SearchTimer = L_HOUSE_JOB_DEFINES[job].RetryDelay;
        return;
    }
    u8 dx, dy;
    GetAbsDoorPosition(dx, dy);
    bCoord list[256];  // a search stops at its hit limit + 1, a byte
    u32 count = L_MAPCHECK_SearchForObject(L_HOUSE_JOB_DEFINES[job].SearchKind, dx, dy, list, Owner);
    if (count == 0 && job == 0) {
        count = L_MAPCHECK_SearchForObject(L_HOUSE_JOB_DEFINES[1].SearchKind, dx, dy, list, Owner);
        if (count) job = 1;
    }
    if (count == 0) {
        SearchTimer = L_HOUSE_JOB_DEFINES[job].RetryDelay;
        // Only the quarry gives up for good reason of an empty search, since trees and crops can
        // come back; the other houses just try again.
        if (Type == L_HOUSE_TYPE_QUARRY) {
            Mode = L_HOUSE_MODE_NO_RESOURCE;
            if (LocalOwner(Owner)) CreateNoResourceMessage();
        }
        return;
    }
    bCoord target = list[ZephraApp::RandomValue(count)];
    u8 stand = job == 3 ? 255 : 0;
    if (job == 0) {
        // Three times in four the woodcutter tries a tile beside the tree, and takes it only if it
        // is walkable; otherwise he works on the tree's own tile with direction 7. For r = 1 he
        // moves in direction 7 and works with direction 2 * 1 + 1 = 3.
        u32 r = ZephraApp::RandomValue(4);
        lpCURSOR->SetPosition(target.x, target.y);
        if (r < 3 && lpCURSOR->Move(L_HOUSE_LUMBERJACK_DIRECTIONS[r]) &&
            (lpMAP->GetMapPos(lpCURSOR->x, lpCURSOR->y)->BuildFlags & L_MAPPOS_BUILD_WALKABLE)) {
            target.x = lpCURSOR->x;
            target.y = lpCURSOR->y;
            stand = (u8)(2 * r + 1);
        } else {
            stand = 7;
        }
    }
    u8 carry = 255;
    if (job == 0) carry = 10;
    if (job == 1) carry = 9;
    if (job == 3 || job == 4) {
        const L_MAPPOS* t = lpMAP->GetMapPos(target.x, target.y);
        u8 border = t->Border & 0x0F;
        if (border == L_MAPPOS_BORDER_FIELD && t->MapElement == 59) carry = 9;
        if (border == L_MAPPOS_BORDER_VINEYARD) carry = 11;
    }
    L_UNIT* u = lpUNITPOOL->GetPtr(worker);
    u->Outdoor.Product = 0;
    u->Outdoor.Direction = stand;
    u->Mind = L_UNIT_MIND_NONE;
    u->WorkAnimation = 255;
    u->CarryAnimation = carry;
    TargetX = target.x;
    TargetY = target.y;
    AtHome = 0;
    Mode = L_HOUSE_MODE_PRODUCING;
    Timer = Desc().ProductionTime;
    // He must leave the chain of residents, or SearchInhabitent would still find him at home and
    // could send him out again.
    lpUNITPOOL->RemoveStayingUnitFromHouse(Index, worker);
    u->SetMode(L_UNIT_MODE_OUTDOOR_JOB);
}

// Begins the indoor part of an outdoor job. The full time is set anew, and AtHome lets
// WorkOnProducing count it down.
void L_HOUSE::StartOutdoorHouseProduction() {
    Timer = Desc().ProductionTime;
    SetProductionAnim(0);
    AtHome = 1;
}

// Walks the residents for the first one whose home is this house; others staying here are passed
// over. With hungry set, his food must also be down to L_UNIT_HUNGRY. Gives 0xFFFF when there is
// none.
u16 L_HOUSE::SearchInhabitent(u32 hungry) const {
    u16 u = FirstResident;
    for (u32 i = 0; i < ChainLimit && u != 0xFFFF; i++) {
        const L_UNIT* unit = lpUNITPOOL->GetPtr(u);
        if (unit->HomeHouse == Index && (!hungry || unit->FoodCounter <= L_UNIT_HUNGRY)) return u;
        u = unit->Resident.Next;
    }
    return 0xFFFF;
}

// Sends out all hungry residents who live here and gives 1 if anyone went, which makes
// WorkOnHouseCycle put off production.
u32 L_HOUSE::CheckForDinner() {
    // The inn sends its own out (SendOutNonEatingUnits); the school's keeper eats as
    // every other worker does, or he would starve at his desk.
    if (Type == L_HOUSE_TYPE_INN) return 0;
    u32 sent = 0;
    for (u32 i = 0; i < ChainLimit; i++) {
        u16 u = SearchInhabitent(1);
        if (u == 0xFFFF) break;
        L_UNIT* unit = lpUNITPOOL->GetPtr(u);
        unit->SetMode(L_UNIT_MODE_EAT);
        unit->SetMind(L_UNIT_MIND_HUNGRY, 250);
        unit->WorkAnimation = 255;
        unit->CarryAnimation = 255;
        // Taking him off the chain is what lets the next search find the next one; otherwise the
        // loop would meet the same unit until its limit.
        lpUNITPOOL->RemoveStayingUnitFromHouse(Index, u);
        if (Type == L_HOUSE_TYPE_BARRACKS && Recruits > 0) Recruits--;
        AtHome = 0;
        sent = 1;
    }
    return sent;
}

// Books one delivered ware where this house keeps it: site stage, store, armament or input slot.
// Gives 0 when the house has no place for it. The order count is separate and is lowered by
// DecOrderedWares.
u32 L_HOUSE::AddResource(u8 ware) {
    if (!IsFinished()) {
        s32 s = ConstructionStage(ware);
        if (s < 0) return 0;
        Delivered[s]++;
        return 1;
    }
    if (Type == L_HOUSE_TYPE_STOREHOUSE) {
        L_STOCK* stock = GetPtrToStock();
        if (!stock) return 0;
        stock->AddWareToStock(ware);
        return 1;
    }
    if (Type == L_HOUSE_TYPE_BARRACKS) {
        // Only the weapons, armour and mounts have a count here.
        if (ware < L_HOUSE_FIRST_WEAPON || ware >= L_HOUSE_FIRST_WEAPON + L_HOUSE_WEAPON_COUNT) return 0;
        IncrementArmament(ware);
        return 1;
    }
    s32 s = InputSlot(ware);
    if (s < 0) return 0;
    InputStock[s]++;
    return 1;
}

// Takes one finished ware out and gives 0 if there is none. A promise made for it stays until
// DecOrderedGoods is called.
u32 L_HOUSE::DecrementGoods(u8 ware) {
    if (Type == L_HOUSE_TYPE_STOREHOUSE) {
        L_STOCK* stock = GetPtrToStock();
        return stock ? stock->DecrementGoods(ware) : 0;
    }
    for (u32 s = 0; s < 4; s++) {
        if (Desc().OutputWare[s] == ware && OutputStock[s] > 0) {
            OutputStock[s]--;
            return 1;
        }
    }
    return 0;
}

// Counts a ware ordered for this house but not the ware itself. Finished storehouses and barracks
// keep no such count, and DecOrderedWares passes over them in the same way.
void L_HOUSE::IncOrderedWares(u8 ware) {
    if (!IsFinished()) {
        s32 s = ConstructionStage(ware);
        if (s >= 0) Ordered[s]++;
        return;
    }
    if (Type == L_HOUSE_TYPE_STOREHOUSE || Type == L_HOUSE_TYPE_BARRACKS) return;
    s32 s = InputSlot(ware);
    if (s >= 0) InputOrdered[s]++;
}

void L_HOUSE::DecOrderedWares(u8 ware) {
    if (!IsFinished()) {
        s32 s = ConstructionStage(ware);
        // The test for 0 keeps the unsigned count from wrapping round; the one for the input slots
        // below does the same, as InitMode may have cleared a count whose order still runs.
        if (s >= 0 && Ordered[s] > 0) Ordered[s]--;
        return;
    }
    if (Type == L_HOUSE_TYPE_STOREHOUSE || Type == L_HOUSE_TYPE_BARRACKS) return;
    s32 s = InputSlot(ware);
    if (s >= 0 && InputOrdered[s] > 0) InputOrdered[s]--;
}

u32 L_HOUSE::GetOrderedWares(u8 ware) const {
    if (!IsFinished()) {
        s32 s = ConstructionStage(ware);
        return s >= 0 ? Ordered[s] : 0;
    }
    s32 s = InputSlot(ware);
    return s >= 0 ? InputOrdered[s] : 0;
}

// Promises one output ware to an order, so that GetFirstWareToExport does not offer it twice. A
// storehouse keeps its promises in its store.
void L_HOUSE::IncOrderedGoods(u8 ware) {
    if (Type == L_HOUSE_TYPE_STOREHOUSE) {
        if (L_STOCK* stock = GetPtrToStock()) stock->IncWareOrder(ware);
        return;
    }
    s32 s = OutputSlot(ware);
    if (s >= 0) OutputPromised[s]++;
}

void L_HOUSE::DecOrderedGoods(u8 ware) {
    if (Type == L_HOUSE_TYPE_STOREHOUSE) {
        if (L_STOCK* stock = GetPtrToStock()) stock->DecWareOrder(ware);
        return;
    }
    s32 s = OutputSlot(ware);
    if (s >= 0 && OutputPromised[s] > 0) OutputPromised[s]--;
}

u32 L_HOUSE::GetOrderedGoods(u8 ware) const {
    s32 s = OutputSlot(ware);
    return s >= 0 ? OutputPromised[s] : 0;
}

u32 L_HOUSE::GetWareAmount(u8 ware) const {
    s32 s = InputSlot(ware);
    return s >= 0 ? InputStock[s] : 0;
}

// Offers the first slot with more in stock than promised: 3 in stock with 2 promised leaves one to
// offer, with 3 promised none.
u8 L_HOUSE::GetFirstWareToExport() const {
    for (u32 s = 0; s < 4; s++)
        if (Desc().OutputWare[s] != L_HOUSE_NO_WARE && OutputStock[s] > OutputPromised[s]) return Desc().OutputWare[s];
    return L_HOUSE_NO_WARE;
}

// Asking for a ware this house does not make is a caller's error and aborts the program.
u8 L_HOUSE::GetPlayerOrderedItemSlot(u8 ware) const {
    s32 s = OutputSlot(ware);
    if (s < 0) {
        ZephraApp::Abort("house %d of type %d makes no ware %d", Index, Type, ware);
        return 0;
    }
    return (u8)s;
}

// Null when the house has no store, which callers must test.
L_STOCK* L_HOUSE::GetPtrToStock() const {
    return StockIndex == L_STOCK_NONE ? nullptr : lpSTOCKPOOL->GetPtr(StockIndex);
}

// The owner is not checked here: callers test LocalOwner first, because the message appears on
// this machine. Types without a text post nothing.
void L_HOUSE::CreateNoResourceMessage() const {
    u16 text;
    switch (Type) {
        case L_HOUSE_TYPE_COALMINE: text = GT_MESSAGE_COALMINE_NO_RESOURCE; break;
        case L_HOUSE_TYPE_IRONMINE: text = GT_MESSAGE_IRONMINE_NO_RESOURCE; break;
        case L_HOUSE_TYPE_GOLDMINE: text = GT_MESSAGE_GOLDMINE_NO_RESOURCE; break;
        case L_HOUSE_TYPE_QUARRY: text = GT_MESSAGE_QUARRY_NO_RESOURCE; break;
        default: return;
    }
    PostMessage(text, x, y);
}

// As above, it is for the caller to see that the house belongs to the local player.
void L_HOUSE::CreateNoInhabitentMessage() const { PostMessage(GT_MESSAGE_HOUSE_NO_INHABITENT, x, y); }
