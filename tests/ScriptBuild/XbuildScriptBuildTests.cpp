#include "Vorna/Core/Log.h"
#include "Vorna/Editor/UserMessage.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Script/ScriptBuilder.h"

#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"

#include "Tessel/Assembly.h"
#include "Tessel/HostInstance.h"
#include "Tessel/String.h"
#include "Tessel/Type.h"
#include "Tessel/TypeCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Vorna {
namespace {

namespace fs = std::filesystem;

using namespace TestSupport;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

// A sample project with two scripts built by the real xbuild against the engine's core assembly;
// then loaded as the script engine's reload does.
class XbuildScriptBuildTest : public TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		const fs::path scripts = m_Root / "Engine" / "PindoEditor" / "Resources" / "Scripts";
		fs::create_directories(scripts);
		setenv("OVERRIDE_SOLUTION_DIR", (m_Root / "Engine").c_str(), 1);
		unsetenv("VORNA_DOTNET_EXECUTABLE");

		// The engine's own core assembly, laid out where the engine root keeps it.
		fs::copy_file(TestSupport::ScriptCoreDirectory() / "Vorna-ScriptCore.dll", scripts / "Vorna-ScriptCore.dll");
		m_CoreAssembly = scripts / "Vorna-ScriptCore.dll";

		m_ProjectDir = m_Root / "Sample Project";
		m_Project = Ref<Project>::Create();
		m_Project->GetConfig().Name = "Sample";
		m_Project->GetConfig().ScriptAssemblyName = "Sample";
		m_Project->GetConfig().ProjectDirectory = m_ProjectDir;
		m_Source = m_ProjectDir / "Assets" / "Scripts" / "Source";
		WriteTextFile(m_Source / "Player.cs", "namespace Sample { public class Player : Vorna.Entity { public float Speed = 2.0f; void OnCreate() { Speed *= 2; } } }\n");
		WriteTextFile(m_Source / "Enemy.cs", "namespace Sample { public class Enemy : Vorna.Entity { public int Health = 10; } }\n");
		Project::SetActiveState(m_Project, nullptr);
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		ScriptBuilder::OpenErrorFileHandler = {};
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	fs::path m_CoreAssembly;
	fs::path m_ProjectDir;
	fs::path m_Source;
	Ref<Project> m_Project;
};

TEST_F(XbuildScriptBuildTest, BuildsTheSampleProjectAndReportsACompilerError)
{
	ScriptBuildResult result = ScriptBuilder::BuildScriptAssembly(m_Project, BuildNotify::Yes, BuildRestore::Restore);
	ASSERT_TRUE(result.Succeeded) << result.Output;
	EXPECT_TRUE(fs::exists(m_ProjectDir / "Sample.sln"));
	EXPECT_TRUE(fs::exists(m_ProjectDir / "Assets" / "Scripts" / "Client" / "Sample.csproj"));
	const fs::path assembly = m_ProjectDir / "Assets" / "Scripts" / "Binaries" / "Sample.dll";
	ASSERT_TRUE(fs::exists(assembly));
	EXPECT_THAT(ReadLogFile("APP.log"), HasSubstr("Build succeeded:\n"));

	// The reload: the core, then the project's assembly, into one load context.
	static Tessel::HostInstance s_Host;
	Tessel::HostSettings settings;
	settings.ManagedDirectory = TestSupport::TesselManagedDirectory().string();
	ASSERT_EQ(s_Host.Initialize(settings), Tessel::HostInitStatus::Success);
	Tessel::AssemblyLoadContext context = s_Host.CreateAssemblyLoadContext("VornaLoadContext");
	ASSERT_EQ(context.LoadAssembly(m_CoreAssembly.string()).m_LoadStatus, 0);
	Tessel::ManagedAssembly& loaded = context.LoadAssembly(assembly.string());
	ASSERT_EQ(loaded.m_LoadStatus, 0);
	std::vector<std::string> names;
	for (Tessel::Type* type : loaded.GetTypes())
	{
		Tessel::String name = type->GetFullName();
		names.push_back(std::string(name));
		Tessel::String::Free(name);
	}
	EXPECT_THAT(names, IsSupersetOf({ "Sample.Player", "Sample.Enemy" }));
	s_Host.UnloadAssemblyLoadContext(context);
	Tessel::TypeCache::Get().Clear();

	// xbuild's compiler error lines name the failing file.
	std::string opened;
	ScriptBuilder::OpenErrorFileHandler = [&opened](const std::string& path) { opened = path; };
	WriteTextFile(m_Source / "Player.cs", "namespace Sample { public class Player : Vorna.Entity { public int Speed = \"fast\"; } }\n");
	result = ScriptBuilder::BuildScriptAssembly(m_Project, BuildNotify::Yes, BuildRestore::Restore);
	EXPECT_FALSE(result.Succeeded);
	EXPECT_THAT(ReadLogFile("APP.log"), HasSubstr("Build failed (exit code 1):\n"));
	const std::vector<UserMessage::ShownMessage> shown = UserMessage::GetShownMessages();
	ASSERT_EQ(shown.size(), 1u);
	EXPECT_EQ(shown[0].Text, "Build Failed: Player.cs (click to open)");
	EXPECT_EQ(shown[0].Seconds, 8.0f);
	ASSERT_TRUE(UserMessage::Click(shown[0].Text));
	EXPECT_EQ(fs::path(opened).filename(), "Player.cs");
}

} // namespace
} // namespace Vorna
