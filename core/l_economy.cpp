/*
 * Fills a ware distribution table with its starting values.
 */
#include "core/l_economy.h"

namespace {

struct PREDEFINE {
    u8 HouseType;
    u8 Ware;
    u8 Value;
};

constexpr PREDEFINE L_ECONOMY_PREDEFINES[] = {{10, 2, 5}, {19, 2, 3}, {12, 9, 2}, {16, 9, 3},
                                              {15, 5, 3}, {2, 5, 4},  {10, 6, 4}, {19, 6, 2}};

}  // namespace

void L_ECONOMY::ResetAll(u8 table[29][27]) {
    for (u32 h = 0; h < 29; h++) {
        for (u32 w = 0; w < 27; w++) table[h][w] = 5;
    }
    // Must follow the general fill, which would otherwise overwrite these cells; {12, 9, 2} leaves
    // 2 in table[12][9].
    for (const PREDEFINE& p : L_ECONOMY_PREDEFINES) table[p.HouseType][p.Ware] = p.Value;
}
