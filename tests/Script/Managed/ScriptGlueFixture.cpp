#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue.h"

#include "Tessel/TypeCache.h"

#include <gtest/gtest.h>

namespace Vorna::ScriptGlueTest {

std::string CoreAssemblyPath()
{
	return SCRIPT_GLUE_CORE_DIR "/Vorna-ScriptCore.dll";
}

std::string TestScriptsPath()
{
	return SCRIPT_GLUE_TEST_DIR "/ScriptGlueTestScripts.dll";
}

std::string IncompleteCorePath(const char* variant)
{
	return std::string(SCRIPT_GLUE_TEST_DIR "/IncompleteCore") + variant + ".dll";
}

std::string TesselManagedDirectory()
{
	return SCRIPT_GLUE_TESSEL_DIR;
}

std::string ProjectAssemblyPath(const char* name)
{
	return std::string(SCRIPT_GLUE_TEST_DIR "/Project/") + name;
}

std::string CallNamesPath()
{
	return SCRIPT_GLUE_SOURCE_DIR "/InternalCallNames.txt";
}

Tessel::HostInstance& Host()
{
	static Tessel::HostInstance s_Host;
	static const Tessel::HostInitStatus s_Status = [] {
		Tessel::HostSettings settings;
		settings.ManagedDirectory = TesselManagedDirectory();
		return s_Host.Initialize(settings);
	}();
	EXPECT_EQ(s_Status, Tessel::HostInitStatus::Success);
	return s_Host;
}

BoundCoreAssembly::BoundCoreAssembly()
{
	// The context resolves the core assembly's reference to Tessel.Managed from Tessel's folder.
	Context = Host().CreateAssemblyLoadContext("VornaLoadContext", TesselManagedDirectory());
	Core = &Context.LoadAssembly(CoreAssemblyPath());
	EXPECT_EQ(Core->m_LoadStatus, 0);
	Scripts = &Context.LoadAssembly(TestScriptsPath());
	EXPECT_EQ(Scripts->m_LoadStatus, 0);
	ScriptGlue::RegisterGlue(*Core);
}

BoundCoreAssembly::~BoundCoreAssembly()
{
	ScriptEngine::GetMutable().Shutdown();
	Host().UnloadAssemblyLoadContext(Context);
	Tessel::TypeCache::Get().Clear();
}

} // namespace Vorna::ScriptGlueTest
