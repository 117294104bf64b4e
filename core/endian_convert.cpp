/*
 * Converts stored records between file order and host order in place, field by field, through the
 * set of swaps the caller passes. Each converter lists the 16- and 32-bit fields of one record and
 * hands nested records to their own converter, so one call on the outer record covers the nested
 * ones too. Nothing notes which order a record is in: the caller must convert once after reading,
 * and once before writing. Single-byte fields are left out because byte order does not touch them.
 */
#include "core/endian_convert.h"

#include "core/global_game_data.h"
#include "core/l_command_pool.h"
#include "core/l_house_description.h"
#include "core/l_mappos.h"
#include "core/l_order_pool.h"
#include "core/l_statistic.h"
#include "core/l_stock_pool.h"
#include "core/l_unit_description.h"
#include "core/l_waylist.h"
#include "core/sys_rect.h"
#include "core/sys_sound_object.h"
#include "core/x_animation.h"
#include "core/x_mapelement.h"
#include "core/x_sound_set.h"
#include "framework/zephra-endian.h"

// The entries follow the member order Word, Long, WordMSB. All three share one signature, so
// exchanging two of them would still compile and convert the wrong way.
const ENDIAN_SWAPS ENDIAN_FILE_ORDER = {ZephraEndian::ConvertWordLSB, ZephraEndian::ConvertLongLSB,
                                       ZephraEndian::ConvertWordMSB};

void EndianConvert_SYS_RECT(SYS_RECT* r, const ENDIAN_SWAPS& swaps) {
    swaps.Long(&r->left);
    swaps.Long(&r->top);
    swaps.Long(&r->right);
    swaps.Long(&r->bottom);
}

void EndianConvert_GLOBAL_PLAYER_MISSION_STRUCT(GLOBAL_PLAYER_MISSION_STRUCT* g, const ENDIAN_SWAPS& swaps) {
    swaps.Long(&g->Required);
    swaps.Long(&g->Loses);
    swaps.Word(&g->TextId);
    // Other goal types keep two single bytes there; the type byte reads the same in both orders.
    if (g->Type == 2) swaps.Long(&g->Tick);
}

// The goals are converted here as well, so a caller must not also pass them to the goal converter:
// the second swap would undo the first.
void EndianConvert_GLOBAL_PLAYER_DATA_STRUCT(GLOBAL_PLAYER_DATA_STRUCT* p, const ENDIAN_SWAPS& swaps) {
    swaps.Long(&p->TakesPart);
    swaps.Long(&p->Computer);
    swaps.Long(&p->ExchangeWord);
    for (u32 q = 0; q < GLOBAL_PLAYER_COUNT; q++) swaps.Long(&p->Alliance[q]);
    for (GLOBAL_PLAYER_MISSION_STRUCT& goal : p->Goal) EndianConvert_GLOBAL_PLAYER_MISSION_STRUCT(&goal, swaps);
}

void EndianConvert_GLOBAL_GAME_DATA_STRUCT(GLOBAL_GAME_DATA_STRUCT* d, const ENDIAN_SWAPS& swaps) {
    swaps.Long(&d->FrameClock);
    swaps.Long(&d->AnimationStep);
    swaps.Long(&d->Tick);
    swaps.Long(&d->LoadClock);
    swaps.Long(&d->AnimationTimer);
    swaps.Long(&d->LogicTimer);
    swaps.Long(&d->MinimapTimer);
    swaps.Long(&d->TacticMission);
    swaps.Long(&d->NextExchangeTick);
    swaps.Long(&d->PackageNumber);
    swaps.Long(&d->NetUnusedWord);
    swaps.Long(&d->NetWordA);
    swaps.Long(&d->TotalReady);
    swaps.Long(&d->SendNext);
    swaps.Long(&d->NetWordB);
    swaps.Long(&d->TimeOut);
    swaps.Long(&d->NetWordC);
    swaps.Long(&d->NetTickWord);
    for (u32 i = 0; i < 8; i++) swaps.Word(&d->ResultCounter[i]);
    swaps.Word(&d->ExchangeRole);
    for (GLOBAL_PLAYER_DATA_STRUCT& player : d->Player) EndianConvert_GLOBAL_PLAYER_DATA_STRUCT(&player, swaps);
}

void EndianConvert_X_ANIMATION(X_ANIMATION* a, const ENDIAN_SWAPS& swaps) {
    // All X_ANIMATION_MAX_FRAMES entries are swapped, not just FrameCount of them, so the result
    // does not depend on which order FrameCount is in at this moment.
    for (u32 f = 0; f < X_ANIMATION_MAX_FRAMES; f++) swaps.Word(&a->Sprite[f]);
    swaps.Word(&a->FrameCount);
    swaps.Long(&a->OffsetX);
    swaps.Long(&a->OffsetY);
}

void EndianConvert_X_SOUND_SET(X_SOUND_SET* s, const ENDIAN_SWAPS& swaps) {
    for (u32 i = 0; i < X_SOUND_SET_ENTRIES; i++) swaps.Word(&s->Frame[i]);
}

void EndianConvert_L_UNIT_GENERAL_DESCRIPTION_STRUCT(L_UNIT_GENERAL_DESCRIPTION_STRUCT* d, const ENDIAN_SWAPS& swaps) {
    for (u32 w = 0; w < L_UNIT_CARRIED_WARES; w++) {
        for (u32 dir = 0; dir < L_UNIT_DIRECTIONS; dir++) EndianConvert_X_ANIMATION(&d->CarriedWare[w][dir], swaps);
    }
}

void EndianConvert_L_UNIT_DESCRIPTION_STRUCT(L_UNIT_DESCRIPTION_STRUCT* d, const ENDIAN_SWAPS& swaps) {
    swaps.Word(&d->MaxHitPoints);
    swaps.Word(&d->Attack);
    swaps.Word(&d->AttackBonusMounted);
    swaps.Word(&d->Reserved);
    swaps.Word(&d->Defence);
    swaps.Word(&d->StepPerTick);
    swaps.Word(&d->ExtraStep);
    swaps.Word(&d->SightRadius);
    swaps.Long(&d->CarryOverlay);
    for (u32 r = 0; r < L_UNIT_ANIMATION_ROWS; r++) {
        for (u32 dir = 0; dir < L_UNIT_DIRECTIONS; dir++) EndianConvert_X_ANIMATION(&d->Animation[r][dir], swaps);
    }
    EndianConvert_X_SOUND_SET(&d->FrameSounds, swaps);
}

void EndianConvert_L_COMMAND_POOL_COMMANDO(L_COMMAND_POOL_COMMANDO* c, const ENDIAN_SWAPS& swaps) {
    swaps.Long(&c->P1);
    swaps.Long(&c->P2);
    swaps.Long(&c->P3);
    swaps.Long(&c->P4);
}

void EndianConvert_L_MAPPOS(L_MAPPOS* t, const ENDIAN_SWAPS& swaps) {
    swaps.Word(&t->Unit);
    swaps.Word(&t->House);
    swaps.Word(&t->TempCalc);
    swaps.Long(&t->Markings);
}

void EndianConvert_SYS_SOUND_OBJECT(SYS_SOUND_OBJECT* o, const ENDIAN_SWAPS& swaps) {
    swaps.Long(&o->Reserved0);
    swaps.Long(&o->Volume);
    swaps.Long(&o->Reserved8);
    swaps.Long(&o->RandomVolume);
    swaps.Word(&o->Reserved16);
    swaps.Word(&o->RandomSpread);
    swaps.Long(&o->Reserved20);
    swaps.Word(&o->Wave);
}

void EndianConvert_X_MAPELEMENT_STRUCT(X_MAPELEMENT_STRUCT* e, const ENDIAN_SWAPS& swaps) {
    EndianConvert_X_ANIMATION(&e->Animation, swaps);
    swaps.Long(&e->Fellable);
    swaps.Long(&e->Blocking);
    swaps.Long(&e->NotWalkable);
    swaps.Long(&e->Surfaced);
    swaps.Long(&e->Growing);
    swaps.Long(&e->IsTree);
    swaps.Long(&e->Plantable);
}

namespace {

// n consecutive fields of a packed record, which may sit at odd addresses.
void SwapWords(const ENDIAN_SWAPS& swaps, void* first, u32 n) {
    // Offsets are counted in bytes from first, so n = 3 touches offsets 0, 2 and 4. No u16 pointer
    // is formed, since an odd address would not suit one on every host.
    for (u32 i = 0; i < n; i++) swaps.Word((u8*)first + 2 * i);
}

void SwapLongs(const ENDIAN_SWAPS& swaps, void* first, u32 n) {
    for (u32 i = 0; i < n; i++) swaps.Long((u8*)first + 4 * i);
}

}  // namespace

// The runs below rely on the packed layout: a count spans neighbouring fields by address, not by
// name. A field inserted, moved or resized inside a run would shift the swaps onto the wrong bytes
// without a compile error, so the counts and the structure must change together.
void EndianConvert_L_HOUSE_DESCRIPTION_STRUCT(L_HOUSE_DESCRIPTION_STRUCT* d, const ENDIAN_SWAPS& swaps) {
    // Sprite, stage base, the two masks and the 40 pile sprites lie in one run.
    SwapWords(swaps, &d->Sprite, 4 + 40);
    for (u32 a = 0; a < 19; a++) EndianConvert_X_ANIMATION(&d->Animation[a], swaps);
    SwapWords(swaps, d->ConstructionSteps, 3);  // the steps of both stages and the delay
    SwapLongs(swaps, d->WarePileOffset, 2 * 6 * 2);
    // Starting at BuilderCount, the count of 2 takes in the 16-bit field stored right after it as
    // well; the next line does the same from ProductionTime.
    SwapWords(swaps, &d->BuilderCount, 2);
    SwapWords(swaps, &d->ProductionTime, 2);
    SwapWords(swaps, &d->MaxHitPoints, 2);  // and the sight radius
    EndianConvert_X_SOUND_SET(&d->Sounds, swaps);
}

void EndianConvert_L_HOUSE_GENERAL_DESCRIPTION_STRUCT(L_HOUSE_GENERAL_DESCRIPTION_STRUCT* d,
                                                      const ENDIAN_SWAPS& swaps) {
    for (u32 a = 0; a < 30; a++) EndianConvert_X_ANIMATION(&d->Animation[a], swaps);
}

void EndianConvert_L_WAYLIST(L_WAYLIST* w, const ENDIAN_SWAPS& swaps) {
    swaps.Word(&w->Count);
    swaps.Word(&w->Current);
}

void EndianConvert_L_STATISTIC_STRUCT(L_STATISTIC_STRUCT* s, const ENDIAN_SWAPS& swaps) {
    SwapWords(swaps, s->Houses, L_STATISTIC_HOUSE_TYPES);
    SwapWords(swaps, s->Constructions, L_STATISTIC_HOUSE_TYPES);
    swaps.Word(&s->TotalHouses);
    swaps.Word(&s->TotalConstructions);
    // Types 0 to 28 go through Word and the rest through WordMSB, so the 29 must agree in both
    // lines. A count of 258 (0x0102) lies in the file as 02 01 for type 28 but as 01 02 for type
    // 29.
    SwapWords(swaps, s->Units, 29);
    for (u32 u = 29; u < L_STATISTIC_UNIT_TYPES; u++) swaps.WordMSB(&s->Units[u]);
    swaps.Word(&s->TotalUnits);
}

void EndianConvert_L_ORDER(L_ORDER* o, const ENDIAN_SWAPS& swaps) {
    swaps.Word(&o->Source);
    // Kind decides whether Target is one number or two separate bytes; swapping the pair would
    // exchange the two coordinates on a host of the other order. Kind itself is not converted, so
    // the test works in both directions.
    if (o->Kind != L_ORDER_KIND_POSITION) swaps.Word(&o->Target);
    swaps.Word(&o->Age);
}

void EndianConvert_L_STOCK(L_STOCK* s, const ENDIAN_SWAPS& swaps) {
    swaps.Word(&s->House);
    for (u32 w = 0; w < L_STOCK_WARES; w++) {
        // Both orders meet in this record: with ENDIAN_FILE_ORDER on a little-endian host, Word
        // leaves House as it is while WordMSB turns each amount and order round.
        swaps.WordMSB(&s->Amount[w]);
        swaps.WordMSB(&s->Order[w]);
    }
}
