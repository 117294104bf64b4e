/*
 * Holds the session services pointer; callers must allow for null until one is installed.
 */
#include "core/z_services.h"

Z_SERVICES* lpZSERVICES = nullptr;
