#include "Vorna/Script/ScriptGlue/SceneManagerCalls.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetPaths.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"
#include "Vorna/Utilities/FileSystem.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>

namespace Vorna::InternalCalls {

namespace {

bool IsSceneAsset(uint64_t sceneID)
{
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	return sceneID != 0 && manager && manager->GetAssetType(sceneID) == AssetType::Scene;
}

// Hands a scene asset to the current scene's owner; anything else is reported and dropped.
void RequestTransition(std::string_view call, uint64_t sceneID)
{
	const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	if (!scene)
	{
		InternalCallsHelpers::ReportCallError(call, 0, "no scene is running");
		return;
	}
	if (!IsSceneAsset(sceneID))
	{
		InternalCallsHelpers::ReportCallError(call, 0, fmt::format("asset {} is not a scene", sceneID));
		return;
	}
	scene->OnSceneTransition(sceneID);
}

} // namespace

bool SceneManager_IsSceneValid(Tessel::String scenePath)
{
	if (!Project::GetActive())
		return false;
	const std::filesystem::path assetDirectory = Project::GetActiveAssetDirectory();
	const std::filesystem::path path = assetDirectory / std::filesystem::path(std::string(scenePath));
	// A script names scenes inside the project's asset folder only; anything else is not a scene
	// of this project, and probing it would tell scripts about the rest of the disk.
	if (!AssetPaths::IsInside(path, assetDirectory))
	{
		InternalCallsHelpers::ReportCallError("SceneManager_IsSceneValid", 0, fmt::format("\"{}\" leaves the project's asset folder", std::string(scenePath)));
		return false;
	}
	return FileSystem::Exists(path);
}

bool SceneManager_IsSceneIDValid(uint64_t sceneID)
{
	return IsSceneAsset(sceneID);
}

void SceneManager_LoadScene(uint64_t sceneID)
{
	RequestTransition("SceneManager_LoadScene", sceneID);
}

void SceneManager_LoadSceneByID(uint64_t sceneID)
{
	RequestTransition("SceneManager_LoadSceneByID", sceneID);
}

uint64_t SceneManager_GetCurrentSceneID()
{
	const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	return scene ? uint64_t(scene->GetUUID()) : 0;
}

Tessel::String SceneManager_GetCurrentSceneName()
{
	const Ref<Scene> scene = ScriptEngine::GetInstance().GetSceneContext();
	return Tessel::String::New(scene ? std::string_view(scene->GetName()) : std::string_view());
}

} // namespace Vorna::InternalCalls
