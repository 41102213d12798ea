#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/Agent/ToolCatalogue.h"
#include "AgentBridge/IEditorAgentHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/Tools/ToolRegistry.h"
#include "Vorna/ContentVault/ContentVaultSystem.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

namespace {

// The tool catalogue, registered before main in this order: a tool before its aliases. The
// registrars live in this unit because every user of the tools links it, so none can be left out
// of the program. Nothing else registers into the registry.

constexpr const char* SearchAliasNote = "Renamed to search_entities. Scene overview: {\"parentID\":\"\"}. Filtered: "
										"{\"hasAllComponents\":[\"PointLight\"]} or {\"namePattern\":\"leg\"}. Prefer the smallest filter "
										"that answers the question.";
constexpr const char* PlayModeSteer = "The agent cannot toggle play mode - the user controls that via the editor toolbar.";

const ToolAutoRegister s_SearchEntities(ToolCatalogue::SearchEntities());
const ToolAliasAutoRegister s_GetEntityList("search_entities", "get_entity_list", R"({"parentID":""})", SearchAliasNote);
const ToolAliasAutoRegister s_GetSceneState("search_entities", "get_scene_state", R"({"parentID":""})", SearchAliasNote);

// Harness tool names (and one without its prefix) that models reach for; each gets guidance.
const ToolPhantomSteerAutoRegister s_HarnessFrameScene("harness_frame_scene",
	"To take a picture of the scene, call `capture_viewport_screenshot` (current view, ~500ms) or `capture_scene` with explicit camera "
	"coords. Neither auto-frames the scene; if the camera needs to be aimed first, use `focus_camera_on_entity` to centre on a specific "
	"entity.");
const ToolPhantomSteerAutoRegister s_FrameScene("frame_scene",
	"For a screenshot of the current view: `capture_viewport_screenshot`. For a shot from an arbitrary camera position: `capture_scene` with "
	"x/y/z and lookAtX/Y/Z. To centre the editor camera on a specific entity: `focus_camera_on_entity`.");
const ToolPhantomSteerAutoRegister s_HarnessNewScene("harness_new_scene",
	"Use `create_scene` (creates an initialized scene with default camera/sky/ground) or `open_scene` (opens an existing .vscene file).");
const ToolPhantomSteerAutoRegister s_HarnessGetSceneStateMode("harness_get_scene_state_mode",
	"Edit-vs-play mode is not directly queryable from this surface; assume edit mode unless the user has explicitly pressed Play. Scene "
	"contents: `search_entities`. Active scene path/name: `get_current_scene`.");
const ToolPhantomSteerAutoRegister s_HarnessDismissWelcome("harness_dismiss_welcome", "The welcome dialog is dismissed by the user, not the agent.");
const ToolPhantomSteerAutoRegister s_HarnessSubmitPrompt("harness_submit_prompt",
	"You ARE the in-editor chat agent - you don't submit prompts to yourself. Just respond directly.");
const ToolPhantomSteerAutoRegister s_HarnessWaitForAgentIdle("harness_wait_for_agent_idle",
	"This is not meaningful in this context - you ARE the agent. Proceed with the user's request.");
const ToolPhantomSteerAutoRegister s_HarnessEnterPlayMode("harness_enter_play_mode", PlayModeSteer);
const ToolPhantomSteerAutoRegister s_HarnessExitPlayMode("harness_exit_play_mode", PlayModeSteer);

const ToolAutoRegister s_GetEntityProperties(ToolCatalogue::GetEntityProperties());
const ToolAutoRegister s_GetSelectedEntities(ToolCatalogue::GetSelectedEntities());
const ToolAutoRegister s_SearchAssets(ToolCatalogue::SearchAssets());
const ToolAutoRegister s_GetAssetDependencies(ToolCatalogue::GetAssetDependencies());
const ToolAutoRegister s_GetAssetMetadata(ToolCatalogue::GetAssetMetadata());
const ToolAutoRegister s_CaptureViewportScreenshot(ToolCatalogue::CaptureViewportScreenshot());
const ToolAutoRegister s_CaptureScene(ToolCatalogue::CaptureScene());
const ToolAutoRegister s_GetCurrentScene(ToolCatalogue::GetCurrentScene());
const ToolAutoRegister s_RefreshAssets(ToolCatalogue::RefreshAssets());
const ToolAutoRegister s_CreateEntity(ToolCatalogue::CreateEntity());
const ToolAutoRegister s_SelectEntity(ToolCatalogue::SelectEntity());
const ToolAutoRegister s_FocusCameraOnEntity(ToolCatalogue::FocusCameraOnEntity());
const ToolAutoRegister s_ParentEntity(ToolCatalogue::ParentEntity());
const ToolAutoRegister s_UnparentEntity(ToolCatalogue::UnparentEntity());
const ToolAutoRegister s_DestroyEntity(ToolCatalogue::DestroyEntity());
const ToolAutoRegister s_ReorderChildEntity(ToolCatalogue::ReorderChildEntity());
const ToolAutoRegister s_DuplicateEntity(ToolCatalogue::DuplicateEntity());
const ToolAutoRegister s_AddComponent(ToolCatalogue::AddComponent());
const ToolAutoRegister s_RemoveComponent(ToolCatalogue::RemoveComponent());
const ToolAutoRegister s_MakeMujocoDynamicBody(ToolCatalogue::MakeMujocoDynamicBody());
const ToolAutoRegister s_SetEntityProperty(ToolCatalogue::SetEntityProperty());
const ToolAutoRegister s_CreatePrefabFromEntity(ToolCatalogue::CreatePrefabFromEntity());
const ToolAutoRegister s_CreateMaterial(ToolCatalogue::CreateMaterial());
const ToolAutoRegister s_CreateScene(ToolCatalogue::CreateScene());
const ToolAutoRegister s_OpenScene(ToolCatalogue::OpenScene());
const ToolAutoRegister s_CreateGameObject(ToolCatalogue::CreateGameObject());
const ToolAutoRegister s_ImportAndSpawnMesh(ToolCatalogue::ImportAndSpawnMesh());
const ToolAutoRegister s_UpdateEntityMesh(ToolCatalogue::UpdateEntityMesh());
const ToolAutoRegister s_SpawnPointCloud(ToolCatalogue::SpawnPointCloud());
const ToolAutoRegister s_CreateScript(ToolCatalogue::CreateScript());
const ToolAutoRegister s_BuildScriptAssembly(ToolCatalogue::BuildScriptAssembly());
const ToolAutoRegister s_BatchSetEntityProperty(ToolCatalogue::BatchSetEntityProperty());
const ToolAutoRegister s_BatchDestroyEntities(ToolCatalogue::BatchDestroyEntities());
const ToolAutoRegister s_ReadFile(ToolCatalogue::ReadFile());
const ToolAutoRegister s_WriteFile(ToolCatalogue::WriteFile());
const ToolAutoRegister s_EditFile(ToolCatalogue::EditFile());
const ToolAutoRegister s_SearchDocs(ToolCatalogue::SearchDocs());
const ToolAutoRegister s_ReadDoc(ToolCatalogue::ReadDoc());
const ToolAutoRegister s_InspectScriptAPI(ToolCatalogue::InspectScriptAPI());
const ToolAutoRegister s_ListAvailableRobots(ToolCatalogue::ListAvailableRobots());
const ToolAutoRegister s_SpawnRobot(ToolCatalogue::SpawnRobot());

} // namespace

VornaAgentInterface::VornaAgentInterface() = default;

VornaAgentInterface::~VornaAgentInterface()
{
	m_ContentVault = nullptr;
	m_ActiveScene = nullptr;
}

void VornaAgentInterface::SetHost(PindoEditorAgent::IEditorAgentHost* host)
{
	m_Host = host;
	VN_CORE_INFO("VornaAgentInterface::SetHost - host set to {}", static_cast<const void*>(host));
	ScriptBuildTools::SetBuildCallback(MakeBuildCallback(host));
}

void VornaAgentInterface::SetActiveScene(const Ref<Scene>& scene)
{
	m_ActiveScene = scene;
}

void VornaAgentInterface::SetContentVault(const Ref<ContentVaultSystem>& vault)
{
	m_ContentVault = vault;
}

std::string VornaAgentInterface::RunOperation(SceneWork work)
{
	// The scene is read when the item runs, so a scene change between the call and the run is seen.
	return MainThreadDispatcher::Execute([this, work = std::move(work)]() -> std::string {
		const Ref<Scene> scene = m_ActiveScene;
		return work(scene);
	});
}

} // namespace Vorna
