#include "core/z_services.h"

#include "core/standins_frontend.h"

Z_SERVICES* lpZSERVICES = STANDIN::SessionServices();
