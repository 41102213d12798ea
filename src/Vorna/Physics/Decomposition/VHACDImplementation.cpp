// The one unit that compiles V-HACD's single-header implementation; its own warnings are not ours
// to fix, so the build relaxes them for this file only.
#define ENABLE_VHACD_IMPLEMENTATION 1
#include <VHACD.h>
