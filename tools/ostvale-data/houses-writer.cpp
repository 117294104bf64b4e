// "data/defines/houses.dat": the animal places of the pig farm and the stable, then the
// description of each of the 29 house types, all little-endian. The economy is our own,
// numbered as the game core and the computer players name its houses and wares:
//
//   wares  0 log      1 stone     2 board     3 iron ore   4 gold ore   5 coal
//          6 iron     7 coins     8 wine      9 grain     10 bread     11 flour
//         12 leather 13 sausage  14 pig      15 hide
//         16 wooden shield 17 iron shield 18 leather armour 19 mail 20 axe 21 sword
//         22 lance 23 pike 24 bow 25 crossbow 26 horse
//
// Logs become boards and coal, grain becomes flour, bread, pigs, hides and horses; ore and
// coal become iron and coins; the food (wine, bread, sausage) feeds the mines and the inn;
// coins are the school's training ware; the four workshops make the weapons and armour to
// order from boards, iron, coal and leather (the leather workshop the wooden shield and
// the leather armour, the armoury the iron shield and the mail, the wood workshop the
// axe, the lance and the bow, the weaponsmith the sword, the pike and the crossbow); the
// stable raises the horses of the mounted soldiers; the lookout tower throws stones.
//
// Sprites of the house resource are laid out as tools/ostvale-data/house-sprite-plan.h
// plans them.
#include <string>
#include <vector>

#include "tools/ostvale-data/byte-image.h"
#include "tools/ostvale-data/data-writer.h"
#include "tools/ostvale-data/house-descriptions.h"
#include "tools/ostvale-data/house-sprite-plan.h"

namespace {

constexpr u32 RecordSize = 1688;
constexpr u32 AnimationSize = 70;
constexpr u8 None = 255;

struct HouseType {
    u8 Width, Height;  // footprint in tiles
    u8 Input[4];
    u8 Output[4];
    u8 Inhabitant;
    u16 ProductionTime, Pause;
    u8 Wares[2];  // boards, stones
    u16 MaxHitPoints, Sight;
};

#define W(...) {__VA_ARGS__}
const HouseType Types[29] = {
    {2, 2, W(0, None, None, None), W(2, None, None, None), 5, 12, 5, W(2, 1), 300, 5},       //  0 sawmill
    {2, 2, W(3, 5, None, None), W(6, None, None, None), 12, 14, 5, W(2, 2), 350, 5},         //  1 smelter
    {3, 2, W(6, 5, None, None), W(21, 23, 25, None), 11, 20, 6, W(3, 2), 400, 5},            //  2 weaponsmith
    {2, 2, W(10, None, None, None), W(5, None, None, None), 2, 16, 6, W(2, 2), 300, 4},      //  3 coal mine
    {2, 2, W(13, None, None, None), W(3, None, None, None), 2, 16, 6, W(2, 2), 300, 4},      //  4 iron mine
    {2, 2, W(8, None, None, None), W(4, None, None, None), 2, 18, 6, W(2, 2), 300, 4},       //  5 gold mine
    {2, 2, W(None, None, None, None), W(None, None, None, None), 8, 20, 10, W(2, 2), 300, 6}, //  6 chapel
    {2, 2, W(11, None, None, None), W(10, None, None, None), 6, 10, 5, W(2, 1), 300, 5},     //  7 bakery
    {2, 2, W(None, None, None, None), W(9, None, None, None), 4, 6, 4, W(2, 0), 200, 6},     //  8 field house
    {2, 2, W(None, None, None, None), W(0, None, None, None), 1, 5, 4, W(2, 0), 200, 6},     //  9 woodcutter
    {3, 2, W(6, 5, None, None), W(17, 19, None, None), 11, 20, 6, W(3, 2), 400, 5},          // 10 armoury
    {3, 3, W(None, None, None, None), W(None, None, None, None), None, 10, 5, W(4, 3), 600, 7}, // 11 storehouse
    {3, 2, W(9, None, None, None), W(26, None, None, None), 3, 14, 6, W(3, 1), 350, 5},      // 12 stable
    {3, 2, W(7, None, None, None), W(None, None, None, None), 8, 30, 8, W(3, 2), 400, 6},    // 13 school
    {2, 2, W(None, None, None, None), W(1, None, None, None), 10, 5, 4, W(2, 0), 200, 6},    // 14 quarry
    {2, 2, W(4, 5, None, None), W(7, None, None, None), 12, 18, 6, W(2, 2), 350, 5},         // 15 mint
    {3, 2, W(9, None, None, None), W(14, 15, None, None), 3, 14, 6, W(3, 1), 350, 5},        // 16 pig farm
    {2, 2, W(1, None, None, None), W(None, None, None, None), 13, 4, 3, W(2, 3), 500, 10},   // 17 lookout tower
    {2, 2, W(11, None, None, None), W(10, None, None, None), 8, 12, 5, W(2, 1), 300, 5},     // 18 oven
    {3, 2, W(2, None, None, None), W(20, 22, 24, None), 5, 18, 6, W(3, 2), 400, 5},          // 19 wood workshop
    {3, 2, W(2, 12, None, None), W(16, 18, None, None), 5, 16, 6, W(3, 1), 350, 5},          // 20 leather workshop
    {3, 3, W(None, None, None, None), W(None, None, None, None), 13, 10, 5, W(4, 3), 600, 7}, // 21 barracks
    {2, 2, W(9, None, None, None), W(11, None, None, None), 6, 12, 5, W(2, 1), 300, 5},      // 22 mill
    {2, 2, W(0, None, None, None), W(5, None, None, None), 8, 16, 6, W(2, 1), 300, 5},       // 23 charcoal burner
    {2, 2, W(14, None, None, None), W(13, None, None, None), 7, 10, 5, W(2, 1), 300, 5},     // 24 butcher
    {2, 2, W(15, None, None, None), W(12, None, None, None), 7, 12, 5, W(2, 1), 300, 5},     // 25 tannery
    {2, 2, W(0, None, None, None), W(2, None, None, None), 8, 12, 5, W(2, 1), 300, 5},       // 26 carpenter
    {3, 2, W(8, 10, 13, None), W(None, None, None, None), 8, 10, 5, W(3, 1), 350, 6},        // 27 inn
    {2, 2, W(None, None, None, None), W(8, None, None, None), 4, 8, 4, W(2, 0), 200, 6},     // 28 vineyard house
};
#undef W

struct Record {
    std::vector<u8> Bytes;
    explicit Record(u32 size) : Bytes(size, 0) {}
    void U8(u32 at, u8 v) { Bytes[at] = v; }
    void U16(u32 at, u16 v) {
        Bytes[at] = (u8)v;
        Bytes[at + 1] = (u8)(v >> 8);
    }
    void S32(u32 at, s32 v) {
        for (u32 i = 0; i < 4; i++) Bytes[at + i] = (u8)((u32)v >> (8 * i));
    }
    // An animation of frames first, first + 1, ...; count 0 leaves it absent.
    void Animation(u32 at, u16 first, u16 count, s32 dx, s32 dy) {
        for (u32 f = 0; f < 30; f++) U16(at + 2 * f, f < count ? (u16)(first + f) : 0xFFFF);
        U16(at + 60, count);
        S32(at + 62, dx);
        S32(at + 66, dy);
    }
};

// Plan: the footprint's bottom row is the house position's row and holds the
// entrance; a ring of surrounding cells keeps neighbours apart, and the ring's row in
// front of the house and its sides are where builders and attackers stand.
u32 WritePlan(Record& r, const HouseType& t, u32& builders, u32& archers) {
    const u32 plan = 1428;
    s32 c0 = 5 - (t.Width - 1) / 2, r0 = 5 - (t.Height - 1);
    s32 c1 = c0 + t.Width - 1;
    builders = archers = 0;
    for (s32 row = 0; row < 10; row++) {
        for (s32 col = 0; col < 10; col++) {
            u8 flags = 0;
            bool foot = row >= r0 && row <= 5 && col >= c0 && col <= c1;
            bool ring = !foot && row >= r0 - 1 && row <= 6 && col >= c0 - 1 && col <= c1 + 1;
            if (foot) {
                flags = 1 | 2 | 16;
                archers++;
            } else if (ring) {
                flags = 8 | 2;
                bool front = row == 6 && col != 5;
                bool side = (col == c0 - 1 || col == c1 + 1) && row >= r0 && row <= 5;
                if (front || side) {
                    flags |= 4;
                    builders++;
                }
            }
            r.U8(plan + 10 * row + col, flags);
        }
    }
    // The free rectangle the computer players look for is the ringed footprint.
    r.U8(1630, (u8)(t.Width + 2));
    r.U8(1631, (u8)(t.Height + 2));
    r.U8(1632, (u8)(5 - (c0 - 1)));
    r.U8(1633, (u8)(5 - (r0 - 1)));
    return 1;
}

std::vector<u8> Description(u32 type) {
    const HouseType& t = Types[type];
    Record r(RecordSize);
    const u16 base = (u16)HouseSprites::Picture(type);
    r.U16(0, base);
    r.U16(2, (u16)(base + HouseSprites::STAGE_BASE));
    r.U16(4, (u16)(base + HouseSprites::STAGE_MASK));
    r.U16(6, (u16)(base + HouseSprites::STAGE_MASK + 1));
    for (u32 slot = 0; slot < 4; slot++) {
        for (u32 k = 0; k < 5; k++) {
            r.U16(8 + 10 * slot + 2 * k, t.Input[slot] == None ? 0xFFFF : (u16)HouseSprites::Pile(t.Input[slot], k));
            r.U16(48 + 10 * slot + 2 * k, t.Output[slot] == None ? 0xFFFF : (u16)HouseSprites::Pile(t.Output[slot], k));
        }
    }
    // Animations: 0 start, 1 loop, 4 end of a production, 5 the hearth's smoke beside
    // it; 6 what moves all the time (the mill's sails); 7 while the inhabitant is at
    // home; 8 the owner's pennant on the roof; 11..17 fire on the roof. Houses that never
    // produce have no production animations.
    const u16 anim = (u16)HouseSprites::Animations(type);
    bool produces = t.Inhabitant != None && type != 21;
    const bool hearth = HouseSprites::HasHearth(type);
    const HouseSprites::Point flag = HouseSprites::FlagPoint(type);
    for (u32 a = 0; a < 19; a++) {
        u32 at = 88 + AnimationSize * a;
        if (produces && a == 0) r.Animation(at, (u16)(anim + HouseSprites::START), 2, 0, 0);
        else if (produces && a == 1) r.Animation(at, (u16)(anim + HouseSprites::LOOP), 4, 0, 0);
        else if (produces && a == 4) r.Animation(at, (u16)(anim + HouseSprites::END), 2, 0, 0);
        else if (produces && hearth && a == 5) r.Animation(at, (u16)(anim + HouseSprites::COMPANION), 4, 0, 0);
        else if (a == 6 && type == 22) r.Animation(at, (u16)(anim + HouseSprites::IDLE), 4, 0, 0);
        else if (a == 7 && t.Inhabitant != None) r.Animation(at, (u16)(anim + HouseSprites::AT_HOME), 4, 0, 0);
        else if (a == 8) r.Animation(at, (u16)HouseSprites::Flag(HouseSprites::FlagStyle(type)), 4, flag.X, flag.Y);
        else if (a >= 11 && a <= 17) r.Animation(at, (u16)HouseSprites::Fire(type, a - 11), 4, 0, 0);
        else r.Animation(at, 0, 0, 0, 0);
    }
    // Steps: the masks hold the step numbers 1 .. steps - 1.
    const u16 steps[2] = {(u16)HouseSprites::ConstructionSteps(type, 0), (u16)HouseSprites::ConstructionSteps(type, 1)};
    r.U16(1418, steps[0]);
    r.U16(1420, steps[1]);
    r.U16(1422, 4);
    r.U8(1424, 0);  // the entrance is the house position
    r.U8(1425, 0);
    r.U8(1426, 20);
    r.U8(1427, 12);
    u32 builders, archers;
    WritePlan(r, t, builders, archers);
    r.U8(1528, t.Wares[0]);
    r.U8(1529, t.Wares[1]);
    for (u32 kind = 0; kind < 2; kind++) {
        // Boards and stones stacked before the site's front corners, each stack growing
        // where it stands.
        const HouseSprites::Point pile = HouseSprites::SitePile(type, kind);
        for (u32 n = 1; n <= 6; n++) {
            u32 at = 1530 + 48 * kind + 8 * (n - 1);
            r.S32(at, pile.X);
            r.S32(at + 4, pile.Y);
        }
    }
    r.U16(1626, (u16)builders);
    r.U16(1628, (u16)archers);
    r.U16(1634, t.ProductionTime);
    r.U16(1636, t.Pause);
    for (u32 slot = 0; slot < 4; slot++) {
        r.U8(1638 + slot, t.Input[slot]);
        r.U8(1642 + slot, t.Output[slot]);
    }
    r.U8(1646, 1);
    r.U16(1647, t.MaxHitPoints);
    r.U16(1649, t.Sight);
    r.U8(1651, t.Inhabitant);
    // Sound set: the loop's first frame and the end's first frame make a sound.
    const u32 sounds = 1652;
    for (u32 i = 0; i < 12; i++) {
        r.U8(sounds + i, None);
        r.U16(sounds + 12 + 2 * i, 0xFFFF);
    }
    if (produces) {
        r.U8(sounds, (u8)(84 + type));  // the bank's production sound of the type
        r.U16(sounds + 12, (u16)(anim + HouseSprites::LOOP));
        r.U8(sounds + 1, 113);
        r.U16(sounds + 14, (u16)(anim + HouseSprites::END));
    }
    return r.Bytes;
}

}  // namespace

u32 HouseSprites::ConstructionSteps(u32 type, u32 stage) {
    const HouseType& t = Types[type < 29 ? type : 0];
    return stage == 0 ? 2u * t.Wares[0] + 2 : 2u * t.Wares[1] + 4;
}

std::vector<u8> HouseDescriptionsFile() {
    ByteImage file;
    // The animal places: four pictures per growth stage, slightly apart per place.
    Record general(30 * AnimationSize);
    for (u32 i = 0; i < 30; i++)
        general.Animation(AnimationSize * i, (u16)HouseSprites::Animal(i), 4, (s32)(i / 3 % 5) * 12 - 24, 16);
    file.Append(general.Bytes);
    for (u32 t = 0; t < 29; t++) file.Append(Description(t));
    return file.Bytes;
}

namespace {

bool WriteHouses(const std::string& root) {
    return WriteDataFile(root, "data/defines/houses.dat", HouseDescriptionsFile());
}

}  // namespace

OSTVALE_DATA_WRITER("houses", WriteHouses);
