#include "Vorna/Physics/Decomposition/CoACDLibrary.h"

#include "Vorna/Core/Log.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace Vorna::Decomposition {

namespace {

using SetLogLevelFunction = void (*)(const char* level);

std::atomic<const CoACDEntry*> s_Installed = nullptr;

// Where the library is: VORNA_COACD_LIBRARY when set, else the copy the build was configured with.
std::string LibraryPath()
{
	if (const char* path = std::getenv("VORNA_COACD_LIBRARY"); path && *path)
		return path;
#ifdef VORNA_COACD_LIBRARY
	return VORNA_COACD_LIBRARY;
#else
	return "lib_coacd.so";
#endif
}

CoACDEntry LoadLibrary()
{
	const std::string path = LibraryPath();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
	// The library's own copies of spdlog and the C++ runtime must bind to themselves (see below),
	// and the sanitizer runtimes refuse RTLD_DEEPBIND: sanitizer builds run without CoACD.
	VN_CORE_WARN_TAG("Decomposition", "CoACD is not loaded in sanitizer builds; its pieces are decomposed with V-HACD");
	return {};
#endif
	// RTLD_LOCAL keeps its symbols out of the process; RTLD_DEEPBIND makes the library bind its own
	// symbols first. Without it, its inlined spdlog and C++ runtime code calls into the process's
	// spdlog (another version, another layout) and corrupts the heap on its first log line.
	void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
	if (!library)
	{
		VN_CORE_ERROR_TAG("Decomposition", "CoACD is not available ({}); its pieces are decomposed with V-HACD", dlerror());
		return {};
	}
	CoACDEntry entry;
	entry.Run = reinterpret_cast<CoACDRunFunction>(dlsym(library, "CoACD_run"));
	entry.Free = reinterpret_cast<CoACDFreeFunction>(dlsym(library, "CoACD_freeMeshArray"));
	const auto setLogLevel = reinterpret_cast<SetLogLevelFunction>(dlsym(library, "CoACD_setLogLevel"));
	if (!entry.Run || !entry.Free)
	{
		VN_CORE_ERROR_TAG("Decomposition", "{} lacks CoACD's entry points; its pieces are decomposed with V-HACD", path);
		return {};
	}
	if (setLogLevel)
		setLogLevel("error");
	// The library stays loaded for the life of the process: OpenMP threads may outlive a run.
	return entry;
}

} // namespace

const CoACDEntry* GetCoACDEntry()
{
	if (const CoACDEntry* installed = s_Installed.load())
		return installed;
	static const CoACDEntry s_Library = LoadLibrary();
	return s_Library.Run ? &s_Library : nullptr;
}

const CoACDEntry* SetCoACDEntry(const CoACDEntry* entry)
{
	return s_Installed.exchange(entry);
}

} // namespace Vorna::Decomposition
