#include "Vorna/Project/Project.h"

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Asset/AssetManager/RuntimeAssetManager.h"
#include "Vorna/Audio/AudioCommandRegistry.h"
#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Serialization/AssetPack.h"

#include <fmt/format.h>

#include <mutex>

namespace Vorna {

namespace {
// Written by activation on the main thread, read by the asset thread and any other thread.
std::mutex s_ActiveMutex; // guards s_ActiveProject and s_AssetManager
Ref<Project> s_ActiveProject;
Ref<AssetManagerBase> s_AssetManager;
// Shared by work that must see one project from start to end; activation takes it exclusively.
std::shared_mutex s_ActivationMutex;
} // namespace

Project::Project() : m_AudioCommandRegistry(Ref<AudioCommandRegistry>::Create())
{
}

Project::~Project() = default;

void Project::ReloadScriptEngine()
{
	ScriptEngine& scriptEngine = ScriptEngine::GetMutable();
	scriptEngine.Shutdown();
	scriptEngine.Initialize(Ref<Project>(this));
	scriptEngine.LoadProjectAssembly();
}

void Project::OnSerialized()
{
	m_AudioCommandRegistry->WriteRegistryToFile(m_Config.ProjectDirectory / m_Config.AudioCommandsRegistryPath);
}

Ref<Project> Project::GetActive()
{
	std::scoped_lock lock(s_ActiveMutex);
	return s_ActiveProject;
}

Ref<AssetManagerBase> Project::GetAssetManager()
{
	std::scoped_lock lock(s_ActiveMutex);
	return s_AssetManager;
}

Ref<EditorAssetManager> Project::GetEditorAssetManager()
{
	const Ref<AssetManagerBase> manager = GetAssetManager();
	return Ref<EditorAssetManager>(dynamic_cast<EditorAssetManager*>(manager.Raw()));
}

void Project::DeactivateCurrent()
{
	// The old manager's asset thread resolves paths through the active project, so it stops
	// before the project changes.
	if (Ref<Project> previous = GetActive())
	{
		if (Ref<AssetManagerBase> manager = GetAssetManager())
			manager->Shutdown();
		SetActiveState(previous, nullptr);
		ScriptEngine::GetMutable().Shutdown();
		PhysicsSystem::Shutdown();
		AudioCommandRegistry::Shutdown();
	}
}

void Project::SetActive(const Ref<Project>& project)
{
	std::unique_lock activation(s_ActivationMutex);
	DeactivateCurrent();
	SetActiveState(project, nullptr);
	if (!project)
		return;

	// The new manager starts only once its project is stored.
	PhysicsAPI::SetCurrent(project->m_Config.CurrentPhysicsAPI);
	SetActiveState(project, Ref<EditorAssetManager>::Create());
	PhysicsSystem::Init();
	if (MiniAudioEngine* audioEngine = MiniAudioEngine::Get())
		audioEngine->OnProjectLoaded();
	AudioCommandRegistry::Init(project->m_AudioCommandRegistry);
	ScriptEngine::GetMutable().Initialize(project);
}

void Project::SetActiveRuntime(const Ref<Project>& project, const Ref<AssetPack>& pack)
{
	std::unique_lock activation(s_ActivationMutex);
	DeactivateCurrent();
	SetActiveState(project, nullptr);
	if (!project)
		return;

	Ref<RuntimeAssetManager> manager = Ref<RuntimeAssetManager>::Create();
	SetActiveState(project, manager);
	manager->SetAssetPack(pack);
	PhysicsSystem::Init();
	if (MiniAudioEngine* audioEngine = MiniAudioEngine::Get())
		audioEngine->OnProjectLoaded();
	AudioCommandRegistry::Init(project->m_AudioCommandRegistry);
	ScriptEngine::GetMutable().Initialize(project);
}

std::shared_lock<std::shared_mutex> Project::LockActivation()
{
	return std::shared_lock(s_ActivationMutex);
}

void Project::SetActiveState(Ref<Project> project, Ref<AssetManagerBase> assetManager)
{
	Ref<Project> oldProject;
	Ref<AssetManagerBase> oldManager;
	{
		std::scoped_lock lock(s_ActiveMutex);
		oldProject = std::exchange(s_ActiveProject, std::move(project));
		oldManager = std::exchange(s_AssetManager, std::move(assetManager));
	}
	// The old objects are released here, outside the lock: their destructors may reach back.
}

const ProjectConfig& Project::GetActiveConfig(Ref<Project>& keepAlive)
{
	keepAlive = GetActive();
	VN_CORE_VERIFY(keepAlive, "No active project");
	return keepAlive->m_Config;
}

std::filesystem::path Project::GetProjectDirectory()
{
	Ref<Project> project;
	return GetActiveConfig(project).ProjectDirectory;
}

std::filesystem::path Project::GetActiveAssetDirectory()
{
	Ref<Project> project;
	const ProjectConfig& config = GetActiveConfig(project);
	return config.ProjectDirectory / config.AssetDirectory;
}

std::filesystem::path Project::GetCacheDirectory()
{
	Ref<Project> project;
	return GetActiveConfig(project).ProjectDirectory / "Cache";
}

std::filesystem::path Project::GetScriptModuleFilePath()
{
	Ref<Project> project;
	const ProjectConfig& config = GetActiveConfig(project);
	return config.ProjectDirectory / config.ScriptModulePath / fmt::format("{0}.dll", config.ScriptAssemblyName);
}

std::filesystem::path Project::GetServerScriptModuleFilePath()
{
	Ref<Project> project;
	const ProjectConfig& config = GetActiveConfig(project);
	return config.ProjectDirectory / config.ScriptModulePath / fmt::format("{0}.Server.dll", config.ScriptAssemblyName);
}

} // namespace Vorna
