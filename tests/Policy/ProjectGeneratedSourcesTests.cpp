#include "Vorna/Policy/ProjectGeneratedSources.h"

#include "Policy/PolicyTestProject.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

namespace Vorna {
namespace {

namespace fs = std::filesystem;

// A scene file with one robot whose controller holds the given slots (YAML list items).
std::string SceneWithSlots(std::string_view slots)
{
	return "Scene: Test\nEntities:\n  - Entity: 11\n    TagComponent:\n      Tag: Robot\n    RobotControllerComponent:\n      MotionGraph: 0\n      Policies:\n" + std::string(slots);
}

std::string Descriptor(std::string_view id, std::string_view command)
{
	return "{\"id\": \"" + std::string(id) + "\", \"observation\": {\"primary\": [{\"type\": \"command\", \"names\": [\"" + std::string(command) + "\"]}]}}";
}

class ProjectGeneratedSourcesTest : public TestSupport::PolicyTestProject
{
protected:
	void SetUp() override
	{
		PolicyTestProject::SetUp();
		WriteFile(m_Assets / "Policies" / "policy_descriptor.walk.json", Descriptor("walk", "SetVx"));
		WriteFile(m_Assets / "Policies" / "policy_descriptor.run.json", Descriptor("run", "SetSpeed"));
	}

	fs::path Generated(const char* file) const { return m_Assets / "Scripts" / "Source" / "Generated" / file; }
	std::vector<std::string> GeneratedFiles() const
	{
		std::vector<std::string> names;
		std::error_code error;
		for (const fs::directory_entry& entry : fs::directory_iterator(m_Assets / "Scripts" / "Source" / "Generated", error))
			names.push_back(entry.path().filename().string());
		std::sort(names.begin(), names.end());
		return names;
	}

	std::string m_Error;
};

} // namespace

TEST_F(ProjectGeneratedSourcesTest, WritesOneIdsFilePerSceneAndOneCommandsFilePerDescriptor)
{
	WriteFile(m_Assets / "Scenes" / "Arena.vscene", SceneWithSlots(
		"        - Id: 1\n          Name: Walk\n          DescriptorPath: Policies/policy_descriptor.walk.json\n"
		"        - Id: 2\n          Name: Run\n          DescriptorPath: Policies/policy_descriptor.run.json\n"));
	// The same descriptor spelt with backslashes and a detour, and a slot with no name or id: its
	// commands still count, but it has no member.
	WriteFile(m_Assets / "Scenes" / "Deep" / "Field.vscene", SceneWithSlots(
		"        - Id: 4\n          Name: Walk\n          DescriptorPath: Policies\\..\\Policies\\policy_descriptor.walk.json\n"
		"        - Id: 0\n          Name: Unnamed\n          DescriptorPath: Policies/policy_descriptor.run.json\n"));
	WriteFile(m_Assets / "Scenes" / "Empty.vscene", "Scene: Empty\nEntities:\n  - Entity: 3\n");
	WriteFile(m_Assets / "Scenes" / "Other.vscene.auto", SceneWithSlots("        - Id: 9\n          Name: Auto\n"));

	ASSERT_TRUE(RegenerateProjectGeneratedSources(Project::GetActive(), m_Error)) << m_Error << CoreLog();
	EXPECT_EQ(GeneratedFiles(), (std::vector<std::string>{ "ArenaPolicyIds.cs", "FieldPolicyIds.cs", "RunCommands.cs", "WalkCommands.cs" }));
	EXPECT_NE(TestSupport::ReadTextFile(Generated("ArenaPolicyIds.cs")).find("\t\tWalk = 1,\n\t\tRun  = 2\n"), std::string::npos);
	EXPECT_NE(TestSupport::ReadTextFile(Generated("FieldPolicyIds.cs")).find("\t\tWalk = 4\n\t}"), std::string::npos);
	EXPECT_NE(TestSupport::ReadTextFile(Generated("RunCommands.cs")).find("\t\tSetSpeed = 1\n"), std::string::npos);

	const std::string log = CoreLog();
	const std::string walkWritten = "wrote '" + Generated("WalkCommands.cs").string() + "'";
	EXPECT_EQ(log.find(walkWritten), log.rfind(walkWritten)) << "the shared descriptor was emitted twice";

	// Nothing changed: nothing is written again.
	const fs::file_time_type written = fs::last_write_time(Generated("ArenaPolicyIds.cs"));
	ASSERT_TRUE(RegenerateProjectGeneratedSources(Project::GetActive(), m_Error)) << m_Error;
	EXPECT_EQ(fs::last_write_time(Generated("ArenaPolicyIds.cs")), written);
	EXPECT_EQ(CoreLog().find(walkWritten), log.find(walkWritten));
}

TEST_F(ProjectGeneratedSourcesTest, FailuresAreCountedAndTheRestIsStillWritten)
{
	WriteFile(m_Assets / "A.vscene", "Entities: [unclosed\n  - {");
	WriteFile(m_Assets / "B.vscene", SceneWithSlots(
		"        - Id: 1\n          Name: Walk\n          DescriptorPath: Policies/policy_descriptor.walk.json\n"
		"        - Id: 2\n          Name: Gone\n          DescriptorPath: Policies/deleted.json\n"));

	EXPECT_FALSE(RegenerateProjectGeneratedSources(Project::GetActive(), m_Error));
	EXPECT_EQ(m_Error, "2 generated source(s) failed to refresh (see log).");
	EXPECT_TRUE(fs::exists(Generated("BPolicyIds.cs")));
	EXPECT_TRUE(fs::exists(Generated("WalkCommands.cs")));
	const std::string log = CoreLog();
	EXPECT_NE(log.find("RegenerateProjectGeneratedSources: failed to parse '" + (m_Assets / "A.vscene").string() + "': "), std::string::npos) << log;
	EXPECT_NE(log.find("RegenerateProjectGeneratedSources: descriptor not found at '" + (m_Assets / "Policies" / "deleted.json").string() +
	                   "' (referenced by scene PolicySlot.DescriptorPath)"),
	          std::string::npos)
		<< log;
}

TEST_F(ProjectGeneratedSourcesTest, NoProjectFailsAndNoAssetsFolderIsNothingToDo)
{
	EXPECT_FALSE(RegenerateProjectGeneratedSources(nullptr, m_Error));
	EXPECT_EQ(m_Error, "No active project.");

	fs::remove_all(m_Assets);
	EXPECT_TRUE(RegenerateProjectGeneratedSources(Project::GetActive(), m_Error)) << m_Error;
	EXPECT_TRUE(m_Error.empty());
}

} // namespace Vorna
