// Every stand-in for a part of the program that is not there yet, one file per part.
// A part that arrives replaces its file, and its callers call it instead.
#pragma once
#include "core/standins_frontend.h"

namespace STANDIN {

// Every world starts from here; no stand-in holds world state any more, so it is empty.
void ResetWorld();
// ResetWorld, and every other stand-in's call records.
void ResetAll();

}  // namespace STANDIN
