// Every stand-in for a part of the program that is not there yet, one file per part.
// A part that arrives replaces its file, and its callers call it instead.
#pragma once
#include "core/standins_computer.h"
#include "core/standins_display.h"
#include "core/standins_frontend.h"
#include "core/standins_interface.h"
#include "core/standins_mapmodify.h"
#include "core/standins_markings.h"
#include "core/standins_orders.h"
#include "core/standins_statistics.h"
#include "core/standins_stores.h"
#include "core/standins_unit_behaviour.h"

#include "framework/zephra-app.h"

namespace STANDIN {

// Entry n of a stand-in's table; a bad index is reported and gets a cleared scratch entry.
template <typename T, u32 N>
T& Checked(T (&table)[N], u16 n, const char* what) {
    static T scratch;
    if (n < N) return table[n];
    ZephraApp::Abort("%s: index %u", what, n);
    scratch = T();
    return scratch;
}

// Empties the stand-in tables that hold world state, and the call records beside them;
// every world starts from here.
void ResetWorld();
// ResetWorld, and every other stand-in's call records and installed sprites.
void ResetAll();

// The stand-in tables that hold world state, kept apart from the live ones while another
// world is in place (a saved game being read, which replaces the live world only once it
// is read whole).
struct WORLD_TABLES {
    MARKING Markings[MARKING_CAPACITY];
    ORDER Orders[ORDER_CAPACITY];
    STATISTIC_CALLS Statistics;
    STORE Stores[STORE_CAPACITY];
};
// Exchanges the live tables with the ones held.
void SwapWorld(WORLD_TABLES& held);

}  // namespace STANDIN
