#include "core/main_movies.h"

// Movies play once the framework can decode them.
u32 MAIN_DISK_PLAY_INTRO() { return 1; }
u32 OstvalePlayMovie(const char*) { return 1; }
