#include "core/x_services.h"

#include "core/standins_display.h"

X_SERVICES* lpXSERVICES = STANDIN::DisplayServices();
