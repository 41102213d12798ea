#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/Editor/SelectionManager.h"

#include "Scene/SceneTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorna {

using testing::EndsWith;
using testing::IsSupersetOf;
using testing::StartsWith;

// The process-wide registry as the program fills it before main, run against a scene on this
// thread as the editor's main thread.
class ToolCatalogueTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		MainThreadDispatcher::ProcessPendingOperations();
		m_Agent.SetActiveScene(m_Scene);
	}

	void TearDown() override
	{
		SelectionManager::DeselectAll();
		SceneFixture::TearDown();
	}

	std::string Call(const std::string& tool, const std::string& arguments) { return ToolRegistry::Get().Execute(m_Agent, tool, arguments); }

	VornaAgentInterface m_Agent;
};

TEST_F(ToolCatalogueTest, EveryBuiltToolIsRegistered)
{
	std::vector<std::string> names;
	for (const auto& [name, definition] : ToolRegistry::Get().GetTools())
		names.push_back(name);
	EXPECT_THAT(names, IsSupersetOf({ "search_entities", "get_entity_properties", "get_selected_entities", "get_current_scene", "create_entity",
		"select_entity", "focus_camera_on_entity", "parent_entity", "unparent_entity", "destroy_entity", "reorder_child_entity",
		"duplicate_entity", "add_component", "remove_component", "make_mujoco_dynamic_body", "set_entity_property",
		"create_prefab_from_entity", "create_scene", "open_scene", "batch_set_entity_property", "batch_destroy_entities", "search_assets",
		"get_asset_dependencies", "get_asset_metadata", "refresh_assets", "capture_viewport_screenshot", "capture_scene", "read_file",
		"write_file", "edit_file", "search_docs", "read_doc" }));
	// Aliases and steers are names that answer, not tools of the list.
	for (const char* other : { "get_entity_list", "get_scene_state", "frame_scene", "harness_enter_play_mode" })
		EXPECT_FALSE(ToolRegistry::Get().GetTools().contains(other)) << other;
}

// Untyped tools read leniently: an absent or ill-typed argument takes the handler's default.
TEST_F(ToolCatalogueTest, UntypedArgumentsFallBackToTheHandlersDefaults)
{
	struct Case
	{
		const char* Arguments;
		const char* Reply;
	};
	const Case cases[] = {
		{ R"({"name":"Crate","x":1,"y":2.5,"z":-3})", "SUCCESS: Created entity 'Crate' at (1.000000, 2.500000, -3.000000) with UUID: " },
		{ R"({"x":"1"})", "SUCCESS: Created entity 'Entity' at (0.000000, 0.000000, 0.000000) with UUID: " },
		{ R"({"name":5,"y":true})", "SUCCESS: Created entity '' at (0.000000, 0.000000, 0.000000) with UUID: " },
		{ R"({"name":"Far","z":1e39})", "ERROR: Position must be three finite numbers within the float range" },
	};
	for (const Case& test : cases)
		EXPECT_THAT(Call("create_entity", test.Arguments), StartsWith(test.Reply)) << test.Arguments;
	EXPECT_FALSE(GetScene().TryGetEntityWithTag("Far"));

	EXPECT_THAT(Call("select_entity", "{}"), StartsWith("ERROR: Required entity-ID argument was empty."));
	EXPECT_EQ(Call("reorder_child_entity", R"({"parentID":"Crate","childID":"Crate","newIndex":1.5})"), "ERROR: Entity 'Crate' is not a child of 'Crate'");
}

TEST_F(ToolCatalogueTest, AliasesRunTheSearchAndSteersOnlyGuide)
{
	GetScene().CreateEntity("Crate");
	EXPECT_THAT(Call("get_scene_state", "{}"), StartsWith("Active scene: 1 entities matched, 1 shown.\n- Crate (UUID: "));
	EXPECT_THAT(Call("get_entity_list", R"({"parentID":""})"), StartsWith("Active scene: 1 entities matched, 1 shown.\n- Crate (UUID: "));
	EXPECT_THAT(Call("harness_enter_play_mode", "{}"),
		AllOf(StartsWith("ERROR: Unknown tool 'harness_enter_play_mode'."),
			EndsWith("The agent cannot toggle play mode - the user controls that via the editor toolbar.")));
	EXPECT_THAT(Call("mcp_frame_scene", "{}"), EndsWith("To centre the editor camera on a specific entity: `focus_camera_on_entity`."));
}

// Typed tools answer an argument that does not fit their record without running the operation.
TEST_F(ToolCatalogueTest, TypedToolsRefuseArgumentsOutsideTheirRecord)
{
	const std::string duplicate = R"({"sourceEntityID":"Nobody","namePrefix":"","count":)";
	EXPECT_EQ(Call("duplicate_entity", duplicate + "3.5}"), "ERROR: count: expected integer");
	EXPECT_EQ(Call("duplicate_entity", duplicate + "0}"), "ERROR: count must be >= 1");
	EXPECT_THAT(Call("batch_destroy_entities", R"({"entityIDs":"1"})"), StartsWith("ERROR: entityIDs: expected array"));
	EXPECT_THAT(Call("batch_set_entity_property", R"({"operations":[{"entityID":"A"}]})"), StartsWith("ERROR: operations[0].componentName: "));
}

} // namespace Vorna
