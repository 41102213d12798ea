// The whole tool vocabulary as an MCP client of the headless editor sees it.

#include "PindoEditor/HeadlessEditorProgram.h"
#include "Support/TestFiles.h"
#include "Support/TestPaths.h"
#include "Vorna/SimdjsonBridge/DomParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace Vorna {
namespace {

class ToolCatalogueProgramTest : public TestSupport::HeadlessEditorProgramTest
{
};

TEST_F(ToolCatalogueProgramTest, TheFortyTwoAgentToolsAndTheFifteenHarnessToolsArePublished)
{
	Start({ "--headless", "--mcp=0" });
	const uint16_t port = WaitForTcpPort();
	ASSERT_NE(port, 0);
	TestSupport::McpTestClient client(port);
	client.Send(R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})" "\n");
	const std::string line = client.ReadLine().value_or("");

	std::map<std::string, std::string> descriptions;
	SimdjsonBridge::DomParser parser;
	parser.Parse(line)["result"]["tools"].GetArray().ForEach([&](const SimdjsonBridge::DomElement& tool) {
		const std::string name(tool["name"].GetString());
		descriptions[name] = std::string(tool["description"].GetString());
		return true;
	});

	const char* published[] = { "search_entities", "get_entity_properties", "get_selected_entities", "search_assets", "get_asset_dependencies",
		"get_asset_metadata", "capture_viewport_screenshot", "capture_scene", "get_current_scene", "refresh_assets", "create_entity", "select_entity",
		"focus_camera_on_entity", "parent_entity", "unparent_entity", "destroy_entity", "reorder_child_entity", "duplicate_entity", "add_component",
		"remove_component", "make_mujoco_dynamic_body", "set_entity_property", "create_prefab_from_entity", "create_material", "create_scene",
		"open_scene", "create_game_object", "import_and_spawn_mesh", "update_entity_mesh", "spawn_point_cloud", "create_script",
		"build_script_assembly", "batch_set_entity_property", "batch_destroy_entities", "read_file", "write_file", "edit_file", "search_docs",
		"read_doc", "inspect_script_api", "list_available_robots", "spawn_robot", "harness/submit_prompt", "harness/wait_for_agent_idle",
		"harness/get_transcript", "harness/get_scene_state", "harness/reset_agent_conversation", "harness/open_project", "harness/create_project",
		"harness/dismiss_welcome", "harness/frame_scene", "harness/enter_play_mode", "harness/exit_play_mode", "harness/get_scene_state_mode",
		"harness/set_auto_approve", "harness/new_scene", "harness/get_agent_status" };
	ASSERT_EQ(std::size(published), 57u);
	for (const char* name : published)
		EXPECT_TRUE(descriptions.contains(name)) << name;
	size_t agentTools = 0;
	for (const auto& [name, description] : descriptions)
		agentTools += name.starts_with("harness/") ? 0 : 1;
	EXPECT_EQ(agentTools, 42u) << line;

	// Each line of the file is one published descriptor as written out by hand from the tool
	// catalogue: name, description and input schema; for the eight tools whose schema comes from
	// an argument record only up to the schema. Tools the project added beyond these are not held
	// to it.
	const std::vector<std::string> expected = TestSupport::ReadLines(TestSupport::TestsSourceDirectory() / "PindoEditor" / "Data" / "PublishedToolDescriptors.txt");
	ASSERT_EQ(expected.size(), std::size(published));
	for (const std::string& descriptor : expected)
		EXPECT_THAT(line, testing::HasSubstr(descriptor));

	EXPECT_EQ(descriptions["build_script_assembly"], "Compile C# scripts and hot-reload the script assembly");
	EXPECT_EQ(descriptions["inspect_script_api"], "Dump public methods, properties, and fields of a C# type from the loaded script assemblies. Use before "
												  "guessing method names on a Component or user script.");
	EXPECT_EQ(descriptions["list_available_robots"], "List Content Vault robot packs available to spawn. Each row reports name, install state "
													 "(INSTALLED | REMOTE), and description. installedOnly=true hides REMOTE packs.");
	EXPECT_EQ(descriptions["spawn_robot"], "Spawn a robot from a Content Vault pack into the current scene. Pack names come from list_available_robots. "
										   "If the pack is not installed, downloads + installs it first (10s-2min). Placed at the pack's authored pose "
										   "plus an optional (x, y, z) offset, then selected in the hierarchy (camera not moved).");
	EXPECT_EQ(descriptions["import_and_spawn_mesh"], "Import a mesh file (GLB/GLTF) and spawn an entity with it");
	EXPECT_EQ(descriptions["spawn_point_cloud"], "Create a point cloud visualization from a mesh file's vertices");
	EXPECT_EQ(descriptions["update_entity_mesh"], "Replace an entity's mesh with a new one from a source file");
	EXPECT_EQ(descriptions["create_material"], "Create a PBR material");
	EXPECT_THAT(descriptions["create_game_object"], testing::EndsWith("(or add MujocoBoxCollider + MujocoJoint type=free via add_component)."));
	EXPECT_THAT(descriptions["create_script"], testing::StartsWith("Create a C# script file. Default is a blank Entity stub. templateName picks"));

	EXPECT_THAT(line, testing::HasSubstr(R"("inputSchema":{"type":"object","properties":{"name":{"type":"string","description":"Pack name"},)"
		R"("x":{"type":"number","description":"X position offset"},"y":{"type":"number","description":"Y position offset"},)"
		R"("z":{"type":"number","description":"Z position offset"}},"required":["name"]}})"));
	EXPECT_THAT(line, testing::HasSubstr(R"("maxPoints":{"type":"integer","description":"Maximum number of points"}},"required":["sourceMeshPath"]}})"));
	EXPECT_THAT(line, testing::HasSubstr(R"("shape":{"type":"string","description":"Primitive shape","enum":["Cube","Sphere","Capsule","Cylinder","Torus","Plane","Quad"]})"));
}

} // namespace
} // namespace Vorna
