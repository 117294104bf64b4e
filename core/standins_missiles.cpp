/*
 * Defines the world's missile pool pointer, null until a pool is assigned.
 */
#include "core/standins_missiles.h"

L_MISSILE_POOL* lpMISSILEPOOL = nullptr;
