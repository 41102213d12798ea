// PindoEditor-bin: the editor program.

#include "PindoEditor/EntryPoint.h"

#if defined(__SANITIZE_ADDRESS__)
// The embedded Mono runtime keeps process-lifetime allocations it never frees; a sanitized editor
// would otherwise end every run that played C# scripts with a leak report and a failing status.
extern "C" const char* __lsan_default_suppressions()
{
	return "leak:libmonosgen\nleak:libmono\nleak:__vasprintf_internal\n";
}
#endif

int main(int argc, char** argv)
{
	return Vorna::Main(argc, argv);
}
