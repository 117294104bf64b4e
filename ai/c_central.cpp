/*
 * Paces one computer player's planners with three countdowns and picks the next house type from a
 * fixed order of rules. WorkOnAI starts a job through ChooseHouse when none is running, then lets
 * the building, personnel and military planners work when their countdowns reach 0. Save packs the
 * planners and the own fields into one little-endian block at fixed offsets; Load decodes that
 * block into local copies and makes planners only after the checks pass.
 */
#include "ai/c_central.h"

#include <cstring>

#include "ai/c_building.h"
#include "ai/c_economy.h"
#include "ai/c_military.h"
#include "ai/c_personnel.h"
#include "core/l_statistic.h"
#include "core/l_unit_description.h"
#include "framework/zephra-endian.h"
#include "framework/zephra-file.h"

const C_CENTRAL_CHARACTER_STRUCT C_CENTRAL_DEFAULT_CHARACTER = {9, 7, 2, 2, 2, 15, 10, 10, 6, 7, 10, 0, 50,
                                                                {9, 9, 6, 12}, {3, 3, 3, 4}, 250};
const u8 C_CENTRAL_FIRST_HOUSE_SEQUENCE[C_CENTRAL_FIRST_HOUSES] = {27, 13, 14, 14, 9, 9, 0, 8,
                                                                   22, 7, 28, 8, 16, 8, 22, 7};
const u8 C_CENTRAL_HOUSE_WARE_SUPPLEMENT[C_CENTRAL_WARES] = {9,   14,  0,   4,   5,   3,   1,   15,  28,
                                                            8,   7,   22,  25,  24,  16,  16,  255, 255,
                                                            255, 255, 255, 255, 255, 255, 255, 255, 0};
const u8 C_CENTRAL_NECESSARY_HOUSE_SEQUENCE[C_CENTRAL_NECESSARY_HOUSES] = {12, 21, 19, 20, 2, 10, 0};

namespace {

// Offsets in the saved block, without gaps: the building part takes 0 to 105, economy one byte,
// personnel two, military 1386 up to 1494. The three countdown words at 1538 end at 1544, the
// block size. Moving one offset breaks existing saves.
constexpr u32 BUILDING_AT = 0;
constexpr u32 ECONOMY_AT = 106;
constexpr u32 PERSONNEL_AT = 107;
constexpr u32 MILITARY_AT = 109;
constexpr u32 PLAYER_AT = 1495;
constexpr u32 CHARACTER_AT = 1496;
constexpr u32 FIRST_HOUSE_AT = 1533;
constexpr u32 JOB_TURNS_AT = 1534;
constexpr u32 COUNTDOWNS_AT = 1538;
constexpr u32 JOB_TURN_LIMIT = 149;

// Serves loading and saving alike, because swapping the bytes a second time restores them.
void ConvertCharacter(C_CENTRAL_CHARACTER_STRUCT& c) {
    ZephraEndian::ConvertWordLSB(&c.BuildTurns);
    ZephraEndian::ConvertWordLSB(&c.PersonnelTurns);
    ZephraEndian::ConvertWordLSB(&c.MilitaryTurns);
    ZephraEndian::ConvertWordLSB(&c.MaxConstructions);
    ZephraEndian::ConvertWordLSB(&c.Unused);
    ZephraEndian::ConvertWordLSB(&c.InnDivisor);
    ZephraEndian::ConvertWordLSB(&c.TowerDivisor);
    ZephraEndian::ConvertWordLSB(&c.StorehouseDivisor);
    ZephraEndian::ConvertWordLSB(&c.Constructors);
    ZephraEndian::ConvertWordLSB(&c.WorkerFactor);
    ZephraEndian::ConvertWordLSB(&c.Recruits);
    ZephraEndian::ConvertLongLSB(&c.RecruitTick);
    ZephraEndian::ConvertWordLSB(&c.AttackFactor);
}

}  // namespace

// Overwrites the four pointers without deleting, so planners made earlier must be destructed
// first.
void C_CENTRAL::MakePlanners() {
    Building = new C_BUILDING();
    Economy = new C_ECONOMY();
    Personnel = new C_PERSONNEL();
    Military = new C_MILITARY();
}

void C_CENTRAL::Construct(u8 player) {
    // Sets the pointers to null without freeing them; this expects an object that owns no planners
    // yet.
    Clear();
    Player = player;
    Character = C_CENTRAL_DEFAULT_CHARACTER;
    // New planners are zero-filled: the start before the mission sets one is (0, 0).
    MakePlanners();
    Building->Construct(player);
    Economy->Construct(player);
    Personnel->Construct(player);
    Military->Construct(player);
    Military->Central = this;
    Personnel->Central = this;
}

C_CENTRAL::C_CENTRAL(int* file, u8 player) {
    u8 block[C_CENTRAL_BLOCK_SIZE];
    // After a short read Loaded stays 0 and the planners stay null, which Destruct copes with.
    if (ZephraFile::FileRead(file, block, sizeof block, 0) != (s32)sizeof block) return;
    Loaded = Load(block, player);
}

// Works on local copies until the checks are done, so a refused block leaves this object as it
// was.
u32 C_CENTRAL::Load(const u8* block, u8 player) {
    C_BUILDING building;
    std::memcpy((void*)&building, block + BUILDING_AT, sizeof building);
    // The conversion has to come before IsValid, which compares the values in the machine's own
    // byte order.
    building.EndianConvert();
    C_MILITARY_RECORD military;
    std::memcpy((void*)&military, block + MILITARY_AT, sizeof military);
    // The block holds just the record part; a whole C_MILITARY is needed to call its conversion
    // and its check.
    C_MILITARY check;
    *(C_MILITARY_RECORD*)&check = military;
    check.EndianConvert();
    C_CENTRAL_CHARACTER_STRUCT character;
    std::memcpy(&character, block + CHARACTER_AT, sizeof character);
    ConvertCharacter(character);
    const u8 training = block[PERSONNEL_AT + 1];
    // The player number is stored five times, and each copy must match the slot being loaded.
    const bool players = building.Player == player && block[ECONOMY_AT] == player && block[PERSONNEL_AT] == player &&
                         check.Player == player && block[PLAYER_AT] == player;
    // For Training, 255 is accepted beside the unit types. FirstHouseIndex may equal 16, which
    // means the opening sequence is used up.
    if (!players || !building.IsValid() || !check.IsValid() || (training != 255 && training >= L_UNIT_TYPE_COUNT) ||
        block[FIRST_HOUSE_AT] > C_CENTRAL_FIRST_HOUSES)
        return 0;
    Clear();
    MakePlanners();
    *Building = building;
    Economy->Construct(player);
    Personnel->Construct(player);
    Personnel->Training = training;
    *(C_MILITARY_RECORD*)Military = *(C_MILITARY_RECORD*)&check;
    // Zeroed whatever the block held, as Save does too; the link back to this object is set
    // through Central below.
    Military->CentralSlot = 0;
    Player = player;
    Character = character;
    FirstHouseIndex = block[FIRST_HOUSE_AT];
    JobTurns = ZephraEndian::GetLongLSB(block + JOB_TURNS_AT);
    BuildCountdown = ZephraEndian::GetWordLSB(block + COUNTDOWNS_AT);
    PersonnelCountdown = ZephraEndian::GetWordLSB(block + COUNTDOWNS_AT + 2);
    MilitaryCountdown = ZephraEndian::GetWordLSB(block + COUNTDOWNS_AT + 4);
    Military->Central = this;
    Personnel->Central = this;
    return 1;
}

u32 C_CENTRAL::Save(int* file) {
    u8 block[C_CENTRAL_BLOCK_SIZE] = {};
    // Converting a copy keeps the running planner's values in machine order; the military record
    // and the character are copied for the same reason.
    C_BUILDING building = *Building;
    building.EndianConvert();
    std::memcpy(block + BUILDING_AT, (const void*)&building, sizeof building);
    block[ECONOMY_AT] = Economy->Player;
    block[PERSONNEL_AT] = Personnel->Player;
    block[PERSONNEL_AT + 1] = Personnel->Training;
    C_MILITARY military;
    *(C_MILITARY_RECORD*)&military = *(const C_MILITARY_RECORD*)Military;
    military.CentralSlot = 0;
    military.EndianConvert();
    std::memcpy(block + MILITARY_AT, (const void*)(C_MILITARY_RECORD*)&military, sizeof(C_MILITARY_RECORD));
    block[PLAYER_AT] = Player;
    C_CENTRAL_CHARACTER_STRUCT character = Character;
    ConvertCharacter(character);
    std::memcpy(block + CHARACTER_AT, &character, sizeof character);
    block[FIRST_HOUSE_AT] = FirstHouseIndex;
    ZephraEndian::PutLongLSB(block + JOB_TURNS_AT, JobTurns);
    ZephraEndian::PutWordLSB(block + COUNTDOWNS_AT, BuildCountdown);
    ZephraEndian::PutWordLSB(block + COUNTDOWNS_AT + 2, PersonnelCountdown);
    ZephraEndian::PutWordLSB(block + COUNTDOWNS_AT + 4, MilitaryCountdown);
    return ZephraFile::FileWrite(file, block, sizeof block) == (s32)sizeof block;
}

void C_CENTRAL::Destruct() {
    delete Building;
    delete Economy;
    // Personnel and Military have their own Destruct, which must run before the delete. The tests
    // cover an object whose load failed.
    if (Personnel) Personnel->Destruct();
    delete Personnel;
    if (Military) Military->Destruct();
    delete Military;
    Clear();
}

// Forgets the planners without deleting them. Player, Character and Loaded keep their values.
void C_CENTRAL::Clear() {
    FirstHouseIndex = 0;
    JobTurns = 0;
    BuildCountdown = PersonnelCountdown = MilitaryCountdown = 0;
    BuildingAllowed = 1;
    Building = nullptr;
    Economy = nullptr;
    Personnel = nullptr;
    Military = nullptr;
}

// The first rule that yields an unblocked type wins: the opening sequence, opening types with no
// house left, the proportions, the most wanted wares, then the necessary types. 255 means that no
// rule gave one.
u8 C_CENTRAL::ChooseHouse() {
    auto blocked = [&](u8 t) { return t >= L_HOUSE_TYPE_COUNT || Building->HouseTypeBlock[t] != 0; };
    const L_STATISTIC_STRUCT& s = lpSTATISTIC->Records[Player];
    if (FirstHouseIndex < C_CENTRAL_FIRST_HOUSES) {
        const u8 t = C_CENTRAL_FIRST_HOUSE_SEQUENCE[FirstHouseIndex];
        if (!blocked(t)) {
            // Moves on when the type is chosen, not when the house stands. A blocked type leaves
            // the index alone and the rules below decide.
            FirstHouseIndex++;
            return t;
        }
    }
    // Goes through the sequence again from its start, so a type the player has lost entirely is
    // replaced before the town grows further.
    for (u8 t : C_CENTRAL_FIRST_HOUSE_SEQUENCE)
        if (s.Houses[t] == 0 && !blocked(t)) return t;
    const struct {
        u8 Type;
        u16 Divisor;
    } proportions[3] = {{27, Character.InnDivisor}, {17, Character.TowerDivisor}, {11, Character.StorehouseDivisor}};
    // Asks for another house when the others, divided by the divisor, outnumber those of the type.
    // With divisor 15 and one such house, 31 houses give 30 / 15 = 2 and ask for a second; 30
    // houses give 29 / 15 = 1 and do not.
    for (const auto& p : proportions) {
        // A divisor of 0 asks for nothing.
        if (p.Divisor && (u16)(s.TotalHouses - s.Houses[p.Type]) / p.Divisor > s.Houses[p.Type] && !blocked(p.Type))
            return p.Type;
    }
    u8 wanted[5];
    Economy->SearchMostWantedResources(wanted, 5);
    for (u8 w : wanted) {
        // Values from 27 up would index past the supplement table.
        if (w >= C_CENTRAL_WARES) continue;
        const u8 t = C_CENTRAL_HOUSE_WARE_SUPPLEMENT[w];
        if (t != 255 && !blocked(t)) return t;
    }
    for (u8 t : C_CENTRAL_NECESSARY_HOUSE_SEQUENCE)
        if (s.Houses[t] == 0 && !blocked(t)) return t;
    return 255;
}

void C_CENTRAL::WorkOnAI() {
    if (BuildCountdown == 0 && BuildingAllowed) {
        // A countdown of 9 needs nine more calls to reach 0, so the planner works on every tenth
        // call while building stays allowed.
        BuildCountdown = Character.BuildTurns;
        if (Building->IsJobActive()) {
            if (++JobTurns > JOB_TURN_LIMIT) JobTurns = 0;
        } else {
            JobTurns = 0;
            if (lpSTATISTIC->Records[Player].TotalConstructions < Character.MaxConstructions) {
                const u8 t = ChooseHouse();
                if (t != 255) Building->AddHouseToBuild(t);
            }
        }
        // Comes after the choice, so a new job takes its first step on the same turn.
        Building->WorkOnHouseConstructions();
    } else {
        BuildCountdown--;
    }
    if (PersonnelCountdown == 0) {
        PersonnelCountdown = Character.PersonnelTurns;
        Personnel->WorkOnPersonnel(Character.Constructors, Character.WorkerFactor);
    } else {
        PersonnelCountdown--;
    }
    if (MilitaryCountdown == 0) {
        MilitaryCountdown = Character.MilitaryTurns;
        Military->WorkOnMilitary();
    } else {
        MilitaryCountdown--;
    }
}

void C_CENTRAL::AddIrration(u16 enemyGroup, u8 x, u8 y) { Military->AddNewIrration(enemyGroup, x, y); }

void C_CENTRAL::CheckForLostIrration(u16 enemyGroup) { Military->CheckForLostIrration(enemyGroup); }
