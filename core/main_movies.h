// The movies: the intro sequence and movies chosen by name.
#pragma once
#include "framework/zephra-types.h"

u32 MAIN_DISK_PLAY_INTRO();
u32 OstvalePlayMovie(const char* name);
