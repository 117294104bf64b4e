// The units' speech in the speech archive: every soldier folder's and every citizen's
// calls, "folder\word<variant>.wav", spoken by a small formant voice of the folder's own
// pitch: select, send, attack, halt, left, right, eat, halve, join, format, death, storm and
// battle, variants 0..4 of each.
#pragma once
#include <vector>

#include "tools/ostvale-data/byte-image.h"

std::vector<ArchiveEntry> UnitSpeech();
