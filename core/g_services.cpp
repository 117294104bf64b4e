#include "core/g_services.h"

#include "core/standins_interface.h"

G_SERVICES* lpGSERVICES = STANDIN::InterfaceServices();
