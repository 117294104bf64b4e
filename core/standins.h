// Every stand-in for a part of the program that is not there yet, one file per part.
// A part that arrives replaces its file, and its callers call it instead.
#pragma once
#include "core/standins_computer.h"
#include "core/standins_display.h"
#include "core/standins_groups.h"
#include "core/standins_interface.h"
#include "core/standins_mapmodify.h"
#include "core/standins_markings.h"
#include "core/standins_orders.h"
#include "core/standins_special_houses.h"
#include "core/standins_statistics.h"
#include "core/standins_stores.h"
#include "core/standins_unit_behaviour.h"

namespace STANDIN {

// Empties every stand-in's tables and call records; every world starts from here.
void ResetAll();

}  // namespace STANDIN
