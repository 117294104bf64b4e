// A recorder in place of the computer players for tests of the game core: it counts what
// the world tells them, and keeps a computer player as its 1544-byte save block holding
// what a mission script writes at the places the block keeps it, beside its character
// and building-allowed word; military turns are counted. Installed by the core's test
// program, reset before every test.
#pragma once
#include <cstring>

#include "core/c_services.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"

// Stands in for the computer players by turning each service call into either a bumped counter or
// bytes at fixed offsets of a per-player block. Create or Load makes a record and hands it out
// disguised as a C_CENTRAL pointer; the other calls cast it back, so these pointers must not reach
// code that expects a real C_CENTRAL. The counters are one global shared by all players, while the
// block, the character and the military turns belong to one player. The character lives outside
// the block in host byte order and is copied into it by Save.
struct COMPUTER_CALLS {
    u32 HousesFinished = 0;
    u32 HousesRemoved = 0;
    u32 Orderings = 0;
    u32 MarkingResults = 0;
    u32 HousesAdjusting = 0;
    u32 Thinks = 0;
    u32 Irrations = 0;
    u16 LastIrrationGroup = 0xFFFF;
    u32 LostIrrations = 0;
    u16 LastLostGroup = 0xFFFF;
    u32 Made = 0;  // computer players made or read, not yet removed
};

inline COMPUTER_CALLS ComputerCalls;

struct RECORDED_COMPUTER {
    static constexpr u32 BlockSize = 1544;
    u8 Block[BlockSize] = {};  // file order
    C_CENTRAL_CHARACTER_STRUCT Character = {};
    // This word and the turn count below lie outside the block, so Save drops them and a loaded
    // player starts again at 1 and 0.
    u32 BuildingAllowed = 1;
    u32 MilitaryTurns = 0;
};

inline RECORDED_COMPUTER* Recorded(C_CENTRAL* c) { return reinterpret_cast<RECORDED_COMPUTER*>(c); }

class COMPUTER_RECORDER : public C_SERVICES {
public:
    // Where the block keeps what the mission script writes.
    static constexpr u32 Military = 109;
    // Offsets are relative to the start of the military part, so this one comes to 109 + 45 = 154
    // in the block.
    static constexpr u32 Influence = Military + 45;
    static constexpr u32 Troops = Military + 69;
    static constexpr u32 Alerts = Military + 579;
    static constexpr u32 Defense = Military + 669;
    static constexpr u32 ExplicitDefense = Military + 869;
    static constexpr u32 DefenseUsed = Military + 873;
    static constexpr u32 Attacks = Military + 874;
    static constexpr u32 MainPositions = Military + 1054;
    static constexpr u32 SubPositions = Military + 1084;
    static constexpr u32 CharacterAt = 1496;

    // Serves both directions, file to host after a load and host to file before a save. Byte-sized
    // members need no conversion and are left out; a new word or long member has to be added here.
    static void Convert(C_CENTRAL_CHARACTER_STRUCT& c) {
        for (void* w : {(void*)&c.BuildTurns, (void*)&c.PersonnelTurns, (void*)&c.MilitaryTurns,
                        (void*)&c.MaxConstructions, (void*)&c.Unused, (void*)&c.InnDivisor, (void*)&c.TowerDivisor,
                        (void*)&c.StorehouseDivisor, (void*)&c.Constructors, (void*)&c.WorkerFactor,
                        (void*)&c.Recruits, (void*)&c.AttackFactor})
            ZephraEndian::ConvertWordLSB(w);
        ZephraEndian::ConvertLongLSB(&c.RecruitTick);
    }

    C_CENTRAL* Create(u8 player) override {
        RECORDED_COMPUTER* c = new RECORDED_COMPUTER();
        u8* b = c->Block;
        // The owner's number is repeated at five places of the block.
        for (u32 at : {0u, 106u, 107u, Military, 1495u}) b[at] = player;
        // Entries are preset to 0xFFFF or 255 because zero, which the block is filled with, is
        // also a possible number or coordinate. In the position tables just the x byte is preset;
        // y stays 0.
        for (u32 i = 0; i < 30; i++) ZephraEndian::PutWordLSB(b + Troops + i * 17, 0xFFFF);
        for (u32 i = 0; i < 10; i++) ZephraEndian::PutWordLSB(b + Alerts + i * 9, 0xFFFF);
        for (u32 i = 0; i < C_MILITARY_ATTACK_SLOTS; i++) b[Attacks + i * 18] = 255;
        for (u32 i = 0; i < C_MILITARY_MAIN_POSITIONS; i++) b[MainPositions + 2 * i] = 255;
        for (u32 i = 0; i < C_MILITARY_MAIN_POSITIONS * C_MILITARY_SUB_POSITIONS; i++) b[SubPositions + 2 * i] = 255;
        c->Character = {9, 7, 2, 2, 2, 15, 10, 10, 6, 7, 10, 0, 50, {9, 9, 6, 12}, {3, 3, 3, 4}, 250};
        ComputerCalls.Made++;
        return reinterpret_cast<C_CENTRAL*>(c);
    }
    // The player argument is ignored, since the owner's number comes with the block. A short read
    // frees the record and answers null before Made is raised, so the count stays balanced.
    C_CENTRAL* Load(int* file, u8) override {
        RECORDED_COMPUTER* c = new RECORDED_COMPUTER();
        if (ZephraFile::FileRead(file, c->Block, RECORDED_COMPUTER::BlockSize, 0) != (s32)RECORDED_COMPUTER::BlockSize) {
            delete c;
            return nullptr;
        }
        std::memcpy(&c->Character, c->Block + CharacterAt, sizeof c->Character);
        Convert(c->Character);
        ComputerCalls.Made++;
        return reinterpret_cast<C_CENTRAL*>(c);
    }
    u32 Save(C_CENTRAL* computer, int* file) override {
        RECORDED_COMPUTER* c = Recorded(computer);
        // A copy is converted, so the live character stays in host order and the game can go on
        // after saving.
        C_CENTRAL_CHARACTER_STRUCT stored = c->Character;
        Convert(stored);
        std::memcpy(c->Block + CharacterAt, &stored, sizeof stored);
        return ZephraFile::FileWrite(file, c->Block, RECORDED_COMPUTER::BlockSize) == (s32)RECORDED_COMPUTER::BlockSize;
    }
    void Delete(C_CENTRAL* c) override {
        delete Recorded(c);
        ComputerCalls.Made--;
    }
    // Points into the live record: it is valid until Delete, and changes made through it reach the
    // block at the next Save.
    C_CENTRAL_CHARACTER_STRUCT* GetCharacter(C_CENTRAL* c) override { return &Recorded(c)->Character; }
    void SetBuildingAllowed(C_CENTRAL* c, u32 allowed) override { Recorded(c)->BuildingAllowed = allowed; }
    void SetStartPosition(C_CENTRAL* computer, u8 x, u8 y) override {
        u8* b = Recorded(computer)->Block;
        b[1] = x;
        b[2] = y;
        // A start at (50, 50) stores the edges 49, 49, 52, 52 as four longs. They are signed, so a
        // start at 0 gives -1 instead of wrapping to 255.
        const s32 edges[4] = {x - 1, y - 1, x + 2, y + 2};
        for (u32 i = 0; i < 4; i++) ZephraEndian::PutLongLSB(b + Influence + 4 * i, (u32)edges[i]);
    }
    void AddTownDefensePosition(C_CENTRAL* computer, u8 x, u8 y, u8 direction, u8 soldierClass, u16 radius,
                                u32 joinsAttacks) override {
        u8* b = Recorded(computer)->Block;
        // The table holds 20 entries of 10 bytes, and the used count lies right behind it and its
        // flag. Further positions are dropped silently.
        if (b[DefenseUsed] >= 20) return;
        ZephraEndian::PutLongLSB(b + ExplicitDefense, 1);
        // The count is raised as the entry is taken: the first position goes to byte 778, the
        // second to 788.
        u8* d = b + Defense + b[DefenseUsed]++ * 10;
        d[0] = x;
        d[1] = y;
        d[2] = direction;
        d[3] = soldierClass;
        // A radius below 12 is raised to 12, so 5 is stored as 12 and 30 stays 30.
        ZephraEndian::PutWordLSB(d + 4, radius < 12 ? 12 : radius);
        ZephraEndian::PutLongLSB(d + 6, joinsAttacks);
    }
    void SetAttack(C_CENTRAL* computer, u8 slot, const C_MILITARY_ATTACK_STRUCT& attack) override {
        C_MILITARY_ATTACK_STRUCT stored = attack;
        ZephraEndian::ConvertLongLSB(&stored.Counter);
        ZephraEndian::ConvertLongLSB(&stored.TotalSoldiers);
        ZephraEndian::ConvertWordLSB(&stored.Range);
        // Slot 2 starts at 983 + 36 = 1019. The slot number is not checked here, so callers keep
        // it below C_MILITARY_ATTACK_SLOTS.
        std::memcpy(Recorded(computer)->Block + Attacks + slot * 18, &stored, sizeof stored);
    }
    void SetAttackMainPosition(C_CENTRAL* computer, u8 main, u8 x, u8 y) override {
        Recorded(computer)->Block[MainPositions + 2 * main] = x;
        Recorded(computer)->Block[MainPositions + 2 * main + 1] = y;
    }
    void SetAttackSubPosition(C_CENTRAL* computer, u8 main, u8 sub, u8 x, u8 y) override {
        // Sub positions lie row by row, all those of one main position together, two bytes each:
        // main 0, sub 3 is at 1193 + 6 = 1199.
        const u32 at = SubPositions + 2 * (main * C_MILITARY_SUB_POSITIONS + sub);
        Recorded(computer)->Block[at] = x;
        Recorded(computer)->Block[at + 1] = y;
    }
    void WorkOnMilitary(C_CENTRAL* c) override { Recorded(c)->MilitaryTurns++; }
    void WorkOnAI(C_CENTRAL*) override { ComputerCalls.Thinks++; }
    // Keeps the latest group alone; the last two arguments are not recorded.
    void AddIrration(C_CENTRAL*, u16 group, u8, u8) override {
        ComputerCalls.Irrations++;
        ComputerCalls.LastIrrationGroup = group;
    }
    void CheckForLostIrration(C_CENTRAL*, u16 group) override {
        ComputerCalls.LostIrrations++;
        ComputerCalls.LastLostGroup = group;
    }
    void SetMarkingResult(C_CENTRAL*, u8, u8, u8, u32, u16) override { ComputerCalls.MarkingResults++; }
    void HouseAdjusting(C_CENTRAL*, u16) override { ComputerCalls.HousesAdjusting++; }
    void HouseIsFinished(C_CENTRAL*, u8, u8) override { ComputerCalls.HousesFinished++; }
    void HouseIsRemoved(C_CENTRAL*) override { ComputerCalls.HousesRemoved++; }
    // Left uncounted; HousesRemoved rises through HouseIsRemoved.
    void InformAboutHouseRemoving(C_CENTRAL*, u16) override {}
    void InformAboutOrdering(C_CENTRAL*, u8, u16) override { ComputerCalls.Orderings++; }
};
