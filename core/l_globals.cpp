#include "core/l_globals.h"

#include <vector>

#include "core/l_command_pool.h"
#include "core/l_cursor.h"
#include "core/l_house_description.h"
#include "core/l_house_pool.h"
#include "core/l_map.h"
#include "core/l_mapcursor.h"
#include "core/l_unit.h"
#include "core/l_unit_description.h"
#include "core/l_unit_pool.h"
#include "core/l_waylist_pool.h"
#include "core/standins.h"
#include "framework/zep-md5.h"
#include "framework/zephra-app.h"
#include "framework/zephra-file.h"

namespace {

constexpr u32 NEW_MAP_SIZE = 96;
constexpr u16 SPARE_WORD = 10;
constexpr u32 SPARE_WORDS = 3;

// A definition file that is missing leaves the tables as they were.
void LoadDefinitions(const char* path, u32 (*load)(int*)) {
    int* file = ZephraFile::FileOpen(path, ZEPFILE_READ);
    if (!file) return;
    load(file);
    ZephraFile::FileClose(file);
}

template <class T>
void Delete(T*& p) {
    if (!p) return;
    p->Destruct();
    delete p;
    p = nullptr;
}

}  // namespace

u32 L_GLOBALS_InitAll(char* name) {
    L_GLOBALS_ClearAll();
    lpMAP = name ? new L_MAP(name) : new L_MAP();
    if (!name) lpMAP->Construct(NEW_MAP_SIZE, NEW_MAP_SIZE, 0);
    // A missing or bad map is left without tiles (a map holds 3..256 tiles a side).
    if (!lpMAP->Tiles) {
        delete lpMAP;
        L_GLOBALS_ClearAll();
        return 0;
    }
    L_GLOBALS_InitGameData();
    LoadDefinitions("data/defines/unit.dat", L_UNIT_DESCRIPTION_LOAD);
    LoadDefinitions("data/defines/houses.dat", L_HOUSE_DESCRIPTION_LOAD);
    L_UNIT_GENERAL_CREATE_SINUS_TABLE();
    return 1;
}

void L_GLOBALS_InitGameData() {
    lpMAPCURSOR = new L_MAPCURSOR();
    lpMAPCURSOR->Construct(1, 1);
    lpMAPCURSOR->SetPosition(10, 10);
    lpUNITPOOL = new L_UNIT_POOL();
    lpUNITPOOL->Construct(L_UNIT_POOL::GameCapacity);
    lpHOUSEPOOL = new L_HOUSE_POOL();
    lpHOUSEPOOL->Construct(L_HOUSE_POOL::GameCapacity);
    lpWAYLISTPOOL = new L_WAYLIST_POOL();
    lpWAYLISTPOOL->Construct(L_WAYLIST_POOL::GameCapacity);
    lpORDERPOOL = new L_ORDER_POOL();
    lpORDERPOOL->Construct(L_ORDER_POOL::GameCapacity);
    lpSTOCKPOOL = new L_STOCK_POOL();
    lpSTOCKPOOL->Construct(L_STOCK_POOL::GameCapacity);
    lpMARKINGPOOL = new L_MARKING_POOL();
    lpMARKINGPOOL->Construct(L_MARKING_POOL::GameCapacity);
    lpCURSOR = new L_CURSOR();
    lpCURSOR->Construct(lpMAP->Width, lpMAP->Height, 0, 0);
    lpMAPMODIFY = new L_MAPMODIFY();
    // Every world starts from the same random sequence.
    ZephraApp::Randomize(666);
    lpSTATISTIC = new L_STATISTIC();
    lpSTATISTIC->Construct(L_STATISTIC::Players);
    lpCOMMANDPOOL = new L_COMMAND_POOL();
    lpCOMMANDPOOL->Construct();
    lpUNITGROUPPOOL = new L_UNIT_GROUP_POOL();
    lpUNITGROUPPOOL->Construct(L_UNIT_GROUP_POOL::GameCapacity);
    lpMISSILEPOOL = new L_MISSILE_POOL();
    lpMISSILEPOOL->Construct(L_MISSILE_POOL::GameCapacity);
}

void L_GLOBALS_DeleteGameData() {
    Delete(lpUNITPOOL);
    Delete(lpWAYLISTPOOL);
    Delete(lpHOUSEPOOL);
    Delete(lpSTOCKPOOL);
    Delete(lpORDERPOOL);
    Delete(lpCOMMANDPOOL);
    Delete(lpMARKINGPOOL);
    delete lpCURSOR;
    delete lpMAPMODIFY;
    Delete(lpSTATISTIC);
    Delete(lpUNITGROUPPOOL);
    Delete(lpMISSILEPOOL);
    Delete(lpMAPCURSOR);
    Delete(lpMAP);
    L_GLOBALS_ClearGameData();
}

void L_GLOBALS_DestructAll() {
    L_GLOBALS_DeleteGameData();
    L_GLOBALS_ClearAll();
}

void L_GLOBALS_ClearAll() {
    lpMAPCURSOR = nullptr;
    L_GLOBALS_ClearGameData();
}

void L_GLOBALS_ClearGameData() {
    lpMAP = nullptr;
    lpMAPCURSOR = nullptr;
    lpUNITPOOL = nullptr;
    lpHOUSEPOOL = nullptr;
    lpWAYLISTPOOL = nullptr;
    lpORDERPOOL = nullptr;
    lpSTOCKPOOL = nullptr;
    lpMARKINGPOOL = nullptr;
    lpCURSOR = nullptr;
    lpMAPMODIFY = nullptr;
    lpSTATISTIC = nullptr;
    lpCOMMANDPOOL = nullptr;
    lpUNITGROUPPOOL = nullptr;
    lpMISSILEPOOL = nullptr;
}

u32 L_GLOBALS_SaveAll(int* file) {
    u32 ok = lpMAP->WriteToFile(file);
    for (u32 i = 0; i < SPARE_WORDS; i++) ok &= ZephraFile::FileWriteWord(file, SPARE_WORD) == 2;
    // Every block is written even after a failed one, so that the file keeps its layout.
    ok &= lpUNITPOOL->Save(file);
    ok &= lpWAYLISTPOOL->Save(file);
    ok &= lpORDERPOOL->Save(file);
    ok &= lpSTOCKPOOL->Save(file);
    ok &= lpCOMMANDPOOL->Save(file);
    ok &= lpMARKINGPOOL->Save(file);
    ok &= lpUNITGROUPPOOL->Save(file);
    ok &= lpMISSILEPOOL->Save(file);
    ok &= lpHOUSEPOOL->WriteToFile(file);
    ok &= lpSTATISTIC->Save(file);
    return ok ? 1 : 0;
}

u32 L_GLOBALS_LoadAll(int* file) {
    if (!lpMAP->Load(file)) return 0;
    ZephraApp::Randomize(666);
    for (u32 i = 0; i < SPARE_WORDS; i++) ZephraFile::FileReadWord(file);
    const u32 ok = lpUNITPOOL->Load(file) && lpWAYLISTPOOL->Load(file) && lpORDERPOOL->Load(file) &&
                   lpSTOCKPOOL->Load(file) && lpCOMMANDPOOL->Load(file) && lpMARKINGPOOL->Load(file) &&
                   lpUNITGROUPPOOL->Load(file) && lpMISSILEPOOL->Load(file) && lpHOUSEPOOL->Load(file) &&
                   lpSTATISTIC->Load(file);
    lpMAPCURSOR->SetNewMap();
    lpMAPCURSOR->SetPosition(10, 10);
    delete lpCURSOR;
    lpCURSOR = new L_CURSOR();
    lpCURSOR->Construct(lpMAP->Width, lpMAP->Height, 0, 0);
    return ok;
}

u32 L_GLOBALS_Checksum(const char* scratch, u8 digest[16]) {
    // The display keeps the sprite last drawn for a unit in the unit's record.
    std::vector<u16> lastFrames(lpUNITPOOL->Capacity);
    for (u32 i = 0; i < lpUNITPOOL->Capacity; i++) {
        L_UNIT* unit = (L_UNIT*)lpUNITPOOL->GetElementPtr(i);
        lastFrames[i] = unit->LastFrame;
        unit->LastFrame = 0;
    }
    int* file = ZephraFile::FileOpen(scratch, ZEPFILE_WRITE);
    u32 ok = file && L_GLOBALS_SaveAll(file);
    if (file) ok &= ZephraFile::FileClose(file);
    for (u32 i = 0; i < lpUNITPOOL->Capacity; i++) ((L_UNIT*)lpUNITPOOL->GetElementPtr(i))->LastFrame = lastFrames[i];
    ZepMD5 md5;
    ok = ok && ZephraFile::FileValidate(scratch, md5);
    ZephraFile::FileDelete(scratch);
    if (!ok) return 0;
    md5.Finalize();
    const u8* d = md5.GetDigest();
    for (u32 i = 0; i < 16; i++) digest[i] = d[i];
    return 1;
}
