#include "core/l_whattobuild.h"

// Placeholder until the build-flag computation lands: flags stay as they are.
void L_WHATTOBUILD_Update(SYS_RECT& r) { (void)r; }
