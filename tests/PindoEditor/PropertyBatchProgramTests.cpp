// A large property batch against the editor program over MCP on TCP, as an outside agent sends one:
// positions of 500 entities and intensities of 500 point lights in one call.

#include "PindoEditor/HeadlessEditorProgram.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace Vorna {

namespace {

constexpr int s_PairCount = 500;
constexpr uint64_t s_FirstBoxId = 3000;
constexpr uint64_t s_FirstLampId = 4000;

class PropertyBatchProgramTest : public TestSupport::HeadlessEditorProgramTest
{
protected:
	// The setter fixture project with 500 plain entities and 500 point lights added to its scene.
	std::filesystem::path WriteProject()
	{
		const std::filesystem::path project = m_Root / "Project";
		std::filesystem::copy(TestSupport::TestsSourceDirectory() / "AgentBridge" / "Scenarios" / "SetterProject", project,
			std::filesystem::copy_options::recursive);
		const std::filesystem::path scene = project / "Assets" / "Scenes" / "Studio.vscene";
		std::string text = TestSupport::ReadTextFile(scene);
		constexpr const char* entity = "  - Entity: {}\n    Domain: Client\n    TagComponent:\n      Tag: {} {}\n    Parent: 0\n    Children: []\n"
									   "    TransformComponent:\n      Position: [0, 0, 0]\n      Rotation: [0, 0, 0]\n      Scale: [1, 1, 1]\n";
		for (int i = 0; i < s_PairCount; ++i)
		{
			text += fmt::format(fmt::runtime(entity), s_FirstBoxId + i, "Box", i);
			text += fmt::format(fmt::runtime(entity), s_FirstLampId + i, "Light", i);
			text += "    PointLightComponent:\n      Radiance: [1, 1, 1]\n      Intensity: 1\n      SoftShadows: false\n      MinRadius: 1\n"
					"      Radius: 10\n      LightSize: 0.05\n      Falloff: 1\n";
		}
		TestSupport::WriteTextFile(scene, text);
		return project / "SetterFixture.vproj";
	}
};

TEST_F(PropertyBatchProgramTest, AThousandSetsInOneBatchAllSucceed)
{
	Start({ "--headless", WriteProject().string(), "--mcp=0" });
	const uint16_t port = WaitForTcpPort();
	ASSERT_NE(port, 0);
	TestSupport::McpTestClient client(port);
	ASSERT_TRUE(client.IsConnected());

	std::string operations;
	for (int i = 0; i < s_PairCount; ++i)
	{
		operations += fmt::format(R"({}{{"entityID":"{}","componentName":"Transform","propertyName":"Position","value":"{} 0 1"}})",
			i == 0 ? "" : ",", s_FirstBoxId + i, i);
		operations += fmt::format(R"(,{{"entityID":"{}","componentName":"PointLight","propertyName":"Intensity","value":"{}.5"}})", s_FirstLampId + i, i);
	}
	client.Send(R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"batch_set_entity_property","arguments":{"operations":[)"
		+ operations + "]}}}\n");
	EXPECT_EQ(TestSupport::ToolReplyText("batch_set_entity_property", client.ReadLine().value_or("")), "Batch complete: 1000 succeeded, 0 failed");

	// The last pair landed where asked.
	client.Send(R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"harness/get_scene_state","arguments":{"format":"yaml"}}})"
				"\n");
	const std::string yaml = TestSupport::ToolReplyText("harness/get_scene_state", client.ReadLine().value_or(""));
	EXPECT_THAT(yaml, testing::HasSubstr(R"(Tag: Box 499\n    Parent: 0\n    Children:\n      []\n    TransformComponent:\n      Position: [499, 0, 1]\n)"));
	EXPECT_THAT(yaml, testing::HasSubstr(R"(Radiance: [1, 1, 1]\n      Intensity: 499.5\n)"));
}

} // namespace

} // namespace Vorna
