// The agent operations that create, open and name the editor's scene, through the editor host, and
// the thin queries of the project's assets.

#include "AgentBridge/Agent/VornaAgentInterface.h"

#include "AgentBridge/IEditorAgentHost.h"
#include "AgentBridge/MainThreadDispatcher.h"
#include "AgentBridge/SceneTools/AssetQueryTools.h"
#include "AgentBridge/Tools/AgentHelpers.h"
#include "AgentBridge/Tools/ScenePathConfinement.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Utilities/FileSystem.h"

#include <filesystem>
#include <optional>

namespace Vorna {

namespace {

constexpr const char* NoHost = "ERROR: EditorLayer not initialized";

} // namespace

std::string VornaAgentInterface::CreateScene(const std::string& name)
{
	const std::string sanitized = AgentHelpers::SanitizeName(name);
	if (sanitized.empty())
		return "ERROR: Invalid name - must not contain path separators (/ \\ ..)";

	return MainThreadDispatcher::Execute([this, sanitized]() -> std::string {
		if (!m_Host)
			return NoHost;
		if (!m_Host->IsInEditMode())
			return "ERROR: Cannot create new scene while scene is running. Stop the scene first.";
		const std::string path = m_Host->CreateAndOpenScene(sanitized, false, true);
		if (path.empty())
			return "ERROR: Failed to create scene (no active project?)";
		SetActiveScene(m_Host->GetCurrentScene());
		return "SUCCESS: Created scene at '" + path + "'.";
	});
}

std::string VornaAgentInterface::OpenScene(const std::string& scenePath)
{
	return MainThreadDispatcher::Execute([this, scenePath]() -> std::string {
		if (!m_Host)
			return NoHost;
		if (!m_Host->IsInEditMode())
			return "ERROR: Cannot open scene while scene is running. Stop the scene first.";
		if (!Project::GetActive())
			return "ERROR: No active project";

		// The path checked is the path opened: joined onto the asset folder, links and ".." resolved.
		const std::optional<std::filesystem::path> fullPath = ConfineScenePath(Project::GetProjectDirectory(), Project::GetActiveAssetDirectory(), scenePath);
		if (!fullPath)
			return "ERROR: Path outside project directory";
		if (!FileSystem::Exists(*fullPath))
			return "ERROR: Scene file not found: " + fullPath->string();
		if (!m_Host->OpenSceneAtPath(*fullPath))
			return "ERROR: Failed to open scene: " + fullPath->string();
		SetActiveScene(m_Host->GetCurrentScene());
		return "SUCCESS: Opened scene '" + scenePath + "'";
	});
}

std::string VornaAgentInterface::GetCurrentScene()
{
	return MainThreadDispatcher::Execute([this]() -> std::string {
		if (!m_Host)
			return NoHost;
		if (!Project::GetActive())
			return "ERROR: No active project";
		const std::filesystem::path scenePath = m_Host->GetCurrentScenePath();
		if (scenePath.empty())
			return "Current scene: Untitled (no scene file loaded)";
		const std::filesystem::path relative = std::filesystem::relative(scenePath, Project::GetActiveAssetDirectory());
		const Ref<Scene> scene = m_Host->GetCurrentScene();
		return "Current scene: " + (scene ? scene->GetName() : std::string("Unknown")) + " (path: " + relative.generic_string() + ")";
	});
}

std::string VornaAgentInterface::SearchAssets(const std::string& assetType, const std::string& pathPrefix, const std::string& namePattern, int maxResults)
{
	return MainThreadDispatcher::Execute([assetType, pathPrefix, namePattern, maxResults]() {
		return AssetQueryTools::SearchAssets(assetType, pathPrefix, namePattern, maxResults);
	});
}

std::string VornaAgentInterface::RefreshAssets(const std::string& assetType)
{
	return MainThreadDispatcher::Execute([assetType]() { return AssetQueryTools::RefreshAssets(assetType); });
}

std::string VornaAgentInterface::GetAssetDependencies(const std::string& assetHandle)
{
	return MainThreadDispatcher::Execute([assetHandle]() { return AssetQueryTools::GetAssetDependencies(assetHandle); });
}

std::string VornaAgentInterface::GetAssetMetadata(const std::string& assetHandle)
{
	return MainThreadDispatcher::Execute([assetHandle]() { return AssetQueryTools::GetAssetMetadata(assetHandle); });
}

} // namespace Vorna
