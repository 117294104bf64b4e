#include "core/c_services.h"

#include "core/standins_computer.h"

C_SERVICES* lpCSERVICES = STANDIN::ComputerServices();
