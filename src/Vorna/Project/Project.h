#pragma once

#include "Vorna/Asset/AssetManager/AssetManagerBase.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Project/ProjectConfig.h"

#include <filesystem>
#include <shared_mutex>

namespace Vorna {

class AssetPack;
class AudioCommandRegistry;
class EditorAssetManager;

// One open project: its configuration and its audio command registry. At most one project is
// active; it and the asset manager serving it are replaced together on activation.
class Project : public RefCounted
{
public:
	Project();
	~Project() override;

	ProjectConfig& GetConfig() { return m_Config; }
	const ProjectConfig& GetConfig() const { return m_Config; }
	const Ref<AudioCommandRegistry>& GetAudioCommandRegistry() const { return m_AudioCommandRegistry; }

	// Restarts scripting for this project (shut down, initialise, load the project assembly).
	// Main thread; the editor calls it when C# is reloaded.
	void ReloadScriptEngine();

	// Called by the project-file writer after writing: writes the audio command registry beside it.
	void OnSerialized();
	// Called by the project-file reader after a successful read.
	void OnDeserialized() {}

	// The active project and its asset manager; empty when none is active. Any thread: each call
	// hands out a reference of its own, so a replacement on the main thread never frees an object
	// another thread is using.
	static Ref<Project> GetActive();
	static Ref<AssetManagerBase> GetAssetManager();
	// The active asset manager when it is the editor's; empty otherwise. Any thread.
	static Ref<EditorAssetManager> GetEditorAssetManager();

	// Makes the project active: stops the previous project's asset manager, scripting, physics and
	// audio commands, then starts a new editor asset manager, physics, the audio engine's project
	// load, the audio commands and scripting, in that order. Activating the active project again
	// restarts everything; an empty reference only stops. Main thread.
	static void SetActive(const Ref<Project>& project);
	// Makes the project active for a built game: the steps of SetActive in the same order, but
	// with a runtime asset manager serving `pack`, and the physics back end left as it is. Main thread.
	static void SetActiveRuntime(const Ref<Project>& project, const Ref<AssetPack>& pack);
	// Keeps the active project from being replaced while the lock is held: SetActive and
	// SetActiveRuntime wait for it. Held by work that runs on its own thread over the project
	// (the asset pack builder). Any thread but the main one.
	static std::shared_lock<std::shared_mutex> LockActivation();

	// Replaces the active project and its manager together. Main thread, during activation only.
	static void SetActiveState(Ref<Project> project, Ref<AssetManagerBase> assetManager);

	// Paths of the active project, which must exist; returned by value.
	static std::filesystem::path GetProjectDirectory();
	static std::filesystem::path GetActiveAssetDirectory();
	static std::filesystem::path GetCacheDirectory();
	static std::filesystem::path GetScriptModuleFilePath();
	static std::filesystem::path GetServerScriptModuleFilePath();

private:
	// Shuts the active project's services down and empties the active state. Activation only.
	static void DeactivateCurrent();
	static const ProjectConfig& GetActiveConfig(Ref<Project>& keepAlive);

	ProjectConfig m_Config;
	Ref<AudioCommandRegistry> m_AudioCommandRegistry;
};

} // namespace Vorna
