#include "core/c_services.h"

// Holds the program's one pointer to the computer-player services.
C_SERVICES* lpCSERVICES = nullptr;
