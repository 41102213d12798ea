#include "Script/Managed/ScriptGlueFixture.h"

#include "Vorna/Script/ScriptAssemblies.h"

#include "Support/LogFiles.h"

#include "Tessel/String.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <span>
#include <iterator>
#include <vector>

namespace Vorna {
namespace {

using namespace ScriptGlueTest;

UUID ScriptID(const char* fullName)
{
	return ScriptNameHash(fullName);
}

// A started project state with the core assembly bound.
struct StartedAssemblies
{
	StartedAssemblies() : Assemblies(Host())
	{
		EXPECT_TRUE(Assemblies.Initialize(CoreAssemblyPath(), TesselManagedDirectory()));
	}
	ScriptAssemblies Assemblies;
};

TEST(ScriptAssemblies, ValidityAcrossDomains)
{
	StartedAssemblies started;
	ScriptAssemblies& assemblies = started.Assemblies;
	ASSERT_TRUE(assemblies.LoadProjectAssembly(EntityDomain::Client, ProjectAssemblyPath("TestProject.dll")));
	ASSERT_TRUE(assemblies.LoadProjectAssembly(EntityDomain::Server, ProjectAssemblyPath("TestProject.Server.dll")));

	struct Case
	{
		const char* Name;
		bool Client, Server, Both;
	};
	const Case cases[] = {
		{ "Game.ClientScript", true, false, true },
		{ "Game.ServerScript", false, true, true },
		{ "Game.Helper", false, false, false }, // a type of the assembly, but no script
		{ "Game.Nowhere", false, false, false },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.Name);
		EXPECT_EQ(assemblies.IsValidScript(EntityDomain::Client, ScriptID(c.Name)), c.Client);
		EXPECT_EQ(assemblies.IsValidScript(EntityDomain::Server, ScriptID(c.Name)), c.Server);
		EXPECT_EQ(assemblies.IsValidScript(EntityDomain::Both, ScriptID(c.Name)), c.Both);
	}

	const AssemblyData* server = assemblies.GetAssemblyData(EntityDomain::Both, ScriptID("Game.ServerScript"));
	ASSERT_NE(server, nullptr);
	EXPECT_EQ(server->FilePath.filename(), "TestProject.Server.dll");
	EXPECT_EQ(assemblies.GetScriptMetadata(ScriptID("Game.ServerScript")).FullName, "Game.ServerScript");

	// Stale ids from files: an error and an empty answer, never a stop.
	EXPECT_EQ(assemblies.GetAssemblyData(EntityDomain::Both, ScriptID("Game.Nowhere")), nullptr);
	EXPECT_TRUE(assemblies.GetScriptMetadata(ScriptID("Game.Nowhere")).Fields.empty());

	// Core and client types are listed, server types are not.
	std::vector<std::string> names;
	for (Tessel::Type* type : assemblies.GetAllLoadedTypes())
	{
		Tessel::String name = type->GetFullName();
		names.emplace_back(name);
		Tessel::String::Free(name);
	}
	EXPECT_NE(std::find(names.begin(), names.end(), "Vorna.Entity"), names.end());
	EXPECT_NE(std::find(names.begin(), names.end(), "Game.Helper"), names.end());
	EXPECT_EQ(std::find(names.begin(), names.end(), "Game.ServerScript"), names.end());
}

TEST(ScriptAssemblies, ProjectWithoutAssembliesHasNoValidScripts)
{
	Log::Init();
	StartedAssemblies started;
	ScriptAssemblies& assemblies = started.Assemblies;
	EXPECT_FALSE(assemblies.LoadProjectAssembly(EntityDomain::Client, ProjectAssemblyPath("Missing.dll")));
	EXPECT_FALSE(assemblies.LoadProjectAssembly(EntityDomain::Server, ProjectAssemblyPath("Missing.Server.dll")));
	const std::string log = TestSupport::ReadLogFile("VORNA.log");
	EXPECT_NE(log.find("Could not load " + ProjectAssemblyPath("Missing.dll") + " assembly."), std::string::npos) << log;
	EXPECT_NE(log.find("Could not load " + ProjectAssemblyPath("Missing.Server.dll") + " assembly."), std::string::npos) << log;
	for (const EntityDomain domain : { EntityDomain::Client, EntityDomain::Server, EntityDomain::Both })
		EXPECT_FALSE(assemblies.IsValidScript(domain, ScriptID("Game.ClientScript")));
}

TEST(ScriptAssemblies, CollidingClassNamesKeepTheFirstClass)
{
	StartedAssemblies started;
	ASSERT_EQ(ScriptID("Game.Clash265678"), ScriptID("Game.Clash1044500"));
	ASSERT_TRUE(started.Assemblies.LoadProjectAssembly(EntityDomain::Server, ProjectAssemblyPath("TestProject.Server.dll")));
	const ScriptMetadata& metadata = started.Assemblies.GetScriptMetadata(ScriptID("Game.Clash265678"));
	EXPECT_EQ(metadata.FullName, "Game.Clash265678");
	EXPECT_TRUE(metadata.Fields.contains(ScriptFieldID("Game.Clash265678", "First")));
	EXPECT_EQ(metadata.Fields.size(), 1u);
}

TEST(ScriptAssemblies, LoadsFromMemory)
{
	StartedAssemblies started;
	std::ifstream file(ProjectAssemblyPath("TestProject.Server.dll"), std::ios::binary);
	const std::vector<char> bytes{ std::istreambuf_iterator<char>(file), {} };
	ASSERT_FALSE(bytes.empty());
	ASSERT_TRUE(started.Assemblies.LoadProjectAssemblyFromMemory(EntityDomain::Server, std::as_bytes(std::span(bytes))));
	EXPECT_TRUE(started.Assemblies.IsValidScript(EntityDomain::Server, ScriptID("Game.ServerScript")));
	EXPECT_TRUE(started.Assemblies.GetAssemblyData(EntityDomain::Server, ScriptID("Game.ServerScript"))->FilePath.empty());
}

TEST(ScriptAssemblies, RebuildCyclesKeepOneContextAndTheSameCache)
{
	ScriptAssemblies assemblies(Host());
	size_t firstSize = 0;
	for (int cycle = 0; cycle < 20; ++cycle)
	{
		SCOPED_TRACE(cycle);
		assemblies.Shutdown();
		ASSERT_TRUE(assemblies.Initialize(CoreAssemblyPath(), TesselManagedDirectory()));
		// Initialize again without Shutdown: the old context goes, the tables do not grow.
		if (cycle % 5 == 0)
			ASSERT_TRUE(assemblies.Initialize(CoreAssemblyPath(), TesselManagedDirectory()));
		ASSERT_TRUE(assemblies.LoadProjectAssembly(EntityDomain::Client, ProjectAssemblyPath("TestProject.dll")));
		const size_t size = Tessel::TypeCache::Get().Size();
		if (cycle == 0)
			firstSize = size;
		EXPECT_EQ(size, firstSize);
		EXPECT_TRUE(assemblies.IsValidScript(EntityDomain::Client, ScriptID("Game.ClientScript")));
	}
	assemblies.Shutdown();
	EXPECT_FALSE(assemblies.IsValidScript(EntityDomain::Client, ScriptID("Game.ClientScript")));
}

} // namespace
} // namespace Vorna
