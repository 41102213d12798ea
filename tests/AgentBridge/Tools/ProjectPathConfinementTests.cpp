#include "AgentBridge/Tools/ProjectPathConfinement.h"
#include "AgentBridge/Tools/ToolRegistry.h"

#include "AgentBridge/Agent/VornaAgentInterface.h"
#include "Vorna/Project/Project.h"
#include "Vorna/SimdjsonBridge/Parser.h"

#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Vorna {
namespace {

// A project folder "proj" with a file, beside a sibling "proj2" whose name starts the same, and a
// symbolic link inside the project that leads out of it.
class ProjectPathConfinementTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		m_Project = m_Root / "proj";
		std::filesystem::create_directories(m_Project / "Assets");
		std::filesystem::create_directories(m_Root / "proj2");
		std::ofstream(m_Project / "Assets" / "a.txt") << "a";
		std::filesystem::create_directory_symlink(m_Root / "proj2", m_Project / "escape");
		Activate(m_Project.string());

		ToolDefinition reader;
		reader.Name = "read_file";
		reader.PathArgName = "path";
		reader.Handler = [](VornaAgentInterface&, SimdjsonBridge::Object& arguments) {
			return "SUCCESS: read " + SimdjsonBridge::GetString(arguments, "path", "");
		};
		m_Registry.Register(std::move(reader));
	}

	void TearDown() override
	{
		Project::SetActiveState(nullptr, nullptr);
		TemporaryFolderTest::TearDown();
	}

	static void Activate(const std::string& directory)
	{
		Ref<Project> project = Ref<Project>::Create();
		project->GetConfig().ProjectDirectory = directory;
		Project::SetActiveState(project, nullptr);
	}

	std::filesystem::path m_Project;
	ToolRegistry m_Registry;
	VornaAgentInterface m_Agent;
};

TEST_F(ProjectPathConfinementTest, OnlyPathsThatResolveInsideTheProjectPass)
{
	struct Case
	{
		std::string Path;
		bool Inside;
	};
	const Case cases[] = {
		{ "Assets/a.txt", true },
		{ "Assets/new/file.txt", true }, // not there yet: still inside
		{ "Assets/../Assets/a.txt", true },
		{ ".", true },
		{ (m_Project / "Assets" / "a.txt").string(), true },
		{ "../proj2/x.txt", false },
		{ "Assets/../../proj2", false },
		{ (m_Root / "proj2" / "x.txt").string(), false }, // a sibling whose name extends the project's
		{ "/etc/passwd", false },
		{ "escape/x.txt", false }, // a symbolic link out
		{ "", false },
	};
	for (const Case& c : cases)
		EXPECT_EQ(IsPathInsideActiveProject(c.Path), c.Inside) << c.Path;
}

TEST_F(ProjectPathConfinementTest, ATrailingSeparatorOnTheProjectDirectoryChangesNothing)
{
	Activate(m_Project.string() + "/");
	EXPECT_TRUE(IsPathInsideActiveProject("Assets/a.txt"));
	EXPECT_TRUE(IsPathInsideActiveProject((m_Project / "Assets").string()));
	EXPECT_FALSE(IsPathInsideActiveProject("../proj2"));
	EXPECT_FALSE(IsPathInsideActiveProject((m_Root / "proj2").string()));
}

TEST_F(ProjectPathConfinementTest, ExecuteRefusesAPathArgumentOutsideTheProject)
{
	EXPECT_EQ(m_Registry.Execute(m_Agent, "read_file", R"({"path":"Assets/a.txt"})"), "SUCCESS: read Assets/a.txt");
	for (const char* arguments : { R"({"path":"../proj2/x.txt"})", R"({"path":""})", R"({"other":"Assets/a.txt"})", R"({"path":7})" })
		EXPECT_EQ(m_Registry.Execute(m_Agent, "read_file", arguments), "ERROR: Path outside project directory") << arguments;

	Project::SetActiveState(nullptr, nullptr);
	EXPECT_EQ(m_Registry.Execute(m_Agent, "read_file", R"({"path":"Assets/a.txt"})"), "ERROR: Path outside project directory");
}

} // namespace
} // namespace Vorna
