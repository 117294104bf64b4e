/*
 * Keeps each computer player as its raw save block and counts what the world reports to it. The
 * service methods create, load, change, save and delete C_CENTRAL objects, writing script values
 * little-endian at fixed block offsets. The character is the exception: it lives beside the block
 * in host order and is exchanged with it only in Load and Save. The free functions at the end
 * touch no player; they add to ComputerCalls or do nothing.
 */
#include "core/standins_computer.h"

#include <cstring>

#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"

namespace STANDIN {

COMPUTER_CALLS ComputerCalls;

namespace {

// Where the block keeps what the mission script writes.
constexpr u32 BUILDING_START_X = 1;
constexpr u32 BUILDING_START_Y = 2;
constexpr u32 ECONOMY_PLAYER = 106;
constexpr u32 PERSONNEL_PLAYER = 107;
// Offsets of the military part count from here. Its tables from TROOPS on lie without gaps: 30
// troops of 17 bytes fill +69 to +578, ten alerts of 9 bytes reach +668, and 20 defense positions
// of 10 bytes reach +868. Changing a size or count shifts what follows and breaks the saved
// format.
constexpr u32 MILITARY = 109;
constexpr u32 INFLUENCE = MILITARY + 45;
constexpr u32 TROOPS = MILITARY + 69;
constexpr u32 TROOP_SIZE = 17;
constexpr u32 TROOP_COUNT = 30;
constexpr u32 ALERTS = MILITARY + 579;
constexpr u32 ALERT_SIZE = 9;
constexpr u32 ALERT_COUNT = 10;
constexpr u32 DEFENSE = MILITARY + 669;
constexpr u32 DEFENSE_SIZE = 10;
constexpr u32 DEFENSE_COUNT = 20;
constexpr u32 EXPLICIT_DEFENSE = MILITARY + 869;
constexpr u32 DEFENSE_USED = MILITARY + 873;
constexpr u32 ATTACKS = MILITARY + 874;
constexpr u32 ATTACK_SIZE = 18;
constexpr u32 MAIN_POSITIONS = MILITARY + 1054;
constexpr u32 SUB_POSITIONS = MILITARY + 1084;
constexpr u32 OWN_PLAYER = 1495;
constexpr u32 CHARACTER = 1496;
constexpr u16 MIN_DEFENSE_RADIUS = 12;

constexpr C_CENTRAL_CHARACTER_STRUCT DEFAULT_CHARACTER = {9, 7, 2, 2, 2, 15, 10, 10, 6, 7, 10, 0, 50,
                                                         {9, 9, 6, 12}, {3, 3, 3, 4}, 250};

// The character between host order and the block's little-endian order.
void ConvertCharacter(C_CENTRAL_CHARACTER_STRUCT& c) {
    // The same conversion serves both directions, so each multi-byte field listed here must be
    // converted once on loading and once on saving.
    for (u16* w : {&c.BuildTurns, &c.PersonnelTurns, &c.MilitaryTurns, &c.MaxConstructions, &c.Unused, &c.InnDivisor,
                   &c.TowerDivisor, &c.StorehouseDivisor, &c.Constructors, &c.WorkerFactor, &c.Recruits,
                   &c.AttackFactor})
        ZephraEndian::ConvertWordLSB(w);
    ZephraEndian::ConvertLongLSB(&c.RecruitTick);
}

// Works on a copy, so the block itself stays in file order.
C_CENTRAL_CHARACTER_STRUCT CharacterOfBlock(const u8* block) {
    C_CENTRAL_CHARACTER_STRUCT c;
    std::memcpy(&c, block + CHARACTER, sizeof c);
    ConvertCharacter(c);
    return c;
}

class COMPUTER_SERVICES : public C_SERVICES {
public:
    // The caller owns the result and gives it back through Delete. Whatever is not set here stays
    // zero from the initializer of Block.
    C_CENTRAL* Create(u8 player) override {
        C_CENTRAL* c = new C_CENTRAL();
        u8* b = c->Block;
        // The player number is stored five times, once at the head of each part that carries it.
        for (u32 at : {0u, ECONOMY_PLAYER, PERSONNEL_PLAYER, MILITARY, OWN_PLAYER}) b[at] = player;
        // Free troops, alerts, attacks and attack positions.
        for (u32 i = 0; i < TROOP_COUNT; i++) ZephraEndian::PutWordLSB(b + TROOPS + i * TROOP_SIZE, 0xFFFF);
        for (u32 i = 0; i < ALERT_COUNT; i++) ZephraEndian::PutWordLSB(b + ALERTS + i * ALERT_SIZE, 0xFFFF);
        // Zero is a valid coordinate or number, so free entries need their own mark: 255 in the
        // first byte here, 0xFFFF in the words above.
        for (u32 i = 0; i < C_MILITARY_ATTACK_SLOTS; i++) b[ATTACKS + i * ATTACK_SIZE] = 255;
        for (u32 i = 0; i < C_MILITARY_MAIN_POSITIONS; i++) b[MAIN_POSITIONS + 2 * i] = 255;
        for (u32 i = 0; i < C_MILITARY_MAIN_POSITIONS * C_MILITARY_SUB_POSITIONS; i++) b[SUB_POSITIONS + 2 * i] = 255;
        // Only the host-order copy is set; the block gets these values when Save runs.
        c->Character = DEFAULT_CHARACTER;
        ComputerCalls.Made++;
        return c;
    }
    C_CENTRAL* Load(int* file) override {
        C_CENTRAL* c = new C_CENTRAL();
        // A short read yields null and leaves nothing behind, and Made does not count it.
        if (ZephraFile::FileRead(file, c->Block, C_CENTRAL_BLOCK_SIZE, 0) != (s32)C_CENTRAL_BLOCK_SIZE) {
            delete c;
            return nullptr;
        }
        c->Character = CharacterOfBlock(c->Block);
        ComputerCalls.Made++;
        return c;
    }
    u32 Save(C_CENTRAL* c, int* file) override {
        // Converting a copy leaves the running character in host order, so play can go on after
        // saving. BuildingAllowed and MilitaryTurns lie outside the block and are not written.
        C_CENTRAL_CHARACTER_STRUCT stored = c->Character;
        ConvertCharacter(stored);
        std::memcpy(c->Block + CHARACTER, &stored, sizeof stored);
        return ZephraFile::FileWrite(file, c->Block, C_CENTRAL_BLOCK_SIZE) == (s32)C_CENTRAL_BLOCK_SIZE;
    }
    // Counterpart of both Create and Load, which each raised Made by one.
    void Delete(C_CENTRAL* c) override {
        delete c;
        ComputerCalls.Made--;
    }

    C_CENTRAL_CHARACTER_STRUCT* GetCharacter(C_CENTRAL* c) override { return &c->Character; }
    void SetBuildingAllowed(C_CENTRAL* c, u32 allowed) override { c->BuildingAllowed = allowed; }
    void SetStartPosition(C_CENTRAL* c, u8 x, u8 y) override {
        c->Block[BUILDING_START_X] = x;
        c->Block[BUILDING_START_Y] = y;
        // The influence area starts as the 3 x 3 tiles around the position.
        const s32 edges[4] = {x - 1, y - 1, x + 2, y + 2};
        // The right and lower edges are exclusive: position (10, 20) stores 9, 19, 12, 22,
        // covering x 9..11 and y 19..21. At x = 0 the left edge is -1, kept as a signed 32-bit
        // value.
        for (u32 i = 0; i < 4; i++) ZephraEndian::PutLongLSB(c->Block + INFLUENCE + 4 * i, (u32)edges[i]);
    }
    void AddTownDefensePosition(C_CENTRAL* c, u8 x, u8 y, u8 direction, u8 soldierClass, u16 radius,
                                u32 joinsAttacks) override {
        u8* b = c->Block;
        // Once all 20 entries are used, further positions are dropped without notice.
        if (b[DEFENSE_USED] >= DEFENSE_COUNT) return;
        ZephraEndian::PutLongLSB(b + EXPLICIT_DEFENSE, 1);
        // The count is raised after its use as index: with two entries used, the new one goes to
        // DEFENSE + 20 and the count becomes 3.
        u8* d = b + DEFENSE + b[DEFENSE_USED]++ * DEFENSE_SIZE;
        d[0] = x;
        d[1] = y;
        d[2] = direction;
        d[3] = soldierClass;
        // A radius of 5 is stored as 12, while 20 stays 20.
        ZephraEndian::PutWordLSB(d + 4, radius < MIN_DEFENSE_RADIUS ? MIN_DEFENSE_RADIUS : radius);
        ZephraEndian::PutLongLSB(d + 6, joinsAttacks);
    }
    void SetAttack(C_CENTRAL* c, u8 slot, const C_MILITARY_ATTACK_STRUCT& attack) override {
        // The caller's structure is const and in host order, so a copy is converted. The slot goes
        // straight into the offset and must be below C_MILITARY_ATTACK_SLOTS.
        C_MILITARY_ATTACK_STRUCT stored = attack;
        ZephraEndian::ConvertLongLSB(&stored.Counter);
        ZephraEndian::ConvertLongLSB(&stored.TotalSoldiers);
        ZephraEndian::ConvertWordLSB(&stored.Range);
        std::memcpy(c->Block + ATTACKS + slot * ATTACK_SIZE, &stored, sizeof stored);
    }
    void SetAttackMainPosition(C_CENTRAL* c, u8 main, u8 x, u8 y) override {
        c->Block[MAIN_POSITIONS + 2 * main] = x;
        c->Block[MAIN_POSITIONS + 2 * main + 1] = y;
    }
    void SetAttackSubPosition(C_CENTRAL* c, u8 main, u8 sub, u8 x, u8 y) override {
        // Positions are byte pairs, grouped by main position: main 2, sub 3 is pair 2 *
        // C_MILITARY_SUB_POSITIONS + 3. Both indices must be in range.
        const u32 at = SUB_POSITIONS + 2 * (main * C_MILITARY_SUB_POSITIONS + sub);
        c->Block[at] = x;
        c->Block[at + 1] = y;
    }
    void WorkOnMilitary(C_CENTRAL* c) override { c->MilitaryTurns++; }
};

COMPUTER_SERVICES Services;

}  // namespace

// Frees no players. Delete them beforehand, since a later Delete would take Made from 0 to
// 4294967295.
void ResetComputer() { ComputerCalls = COMPUTER_CALLS(); }

void C_BUILDING_HouseIsFinished(u8) { ComputerCalls.HousesFinished++; }

void C_BUILDING_HouseIsRemoved(u8, u8, u8, u8) { ComputerCalls.HousesRemoved++; }

void C_BUILDING_HouseAdjusting(u8, u16) { ComputerCalls.HousesAdjusting++; }

void C_BUILDING_SetMarkingResult(u8, u8, u8, u8, u32, u16) { ComputerCalls.MarkingResults++; }

void C_MILITARY_CheckInfluenceRegion(u8, u8, u8) {}

void C_MILITARY_InformAboutHouseRemoving(u8, u16) {}

void C_MILITARY_InformAboutOrdering(u8, u8, u16) { ComputerCalls.Orderings++; }

// Only the latest group is remembered; earlier ones survive just in the count.
void C_CENTRAL_AddIrration(u8, u16 group, u8, u8) {
    ComputerCalls.Irrations++;
    ComputerCalls.LastIrrationGroup = group;
}

void C_CENTRAL_CheckForLostIrration(u8, u16 group) {
    ComputerCalls.LostIrrations++;
    ComputerCalls.LastLostGroup = group;
}

void C_CENTRAL_WorkOnAI(u8) { ComputerCalls.Thinks++; }

C_SERVICES* ComputerServices() { return &Services; }

}  // namespace STANDIN
