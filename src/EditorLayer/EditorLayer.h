#pragma once

#include "AgentBridge/IEditorAgentHost.h"
#include "EditorLayer/SceneState.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Editor/AssetEditorPanelManager.h"
#include "Vorna/Editor/PanelManager.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Vorna {

class Event;
class Scene;
class UserPreferences;
class Viewport;

// How the editor layer is set up.
struct EditorLayerSpecification
{
	// The editor runs without a window: the viewport stays the layer's own and agents get none.
	bool Headless = false;
};

// The editor's one application layer: it owns the panels (through the panel manager), the
// viewports and the scenes, moves the scene through its states, and is the agent bridge's host.
// The application creates it with the shared user preferences, attaches the agent bridge to it and
// then pushes it. Main thread, except UpdateWindowTitle (any thread) and SetAutoDismissWelcome
// (the thread that initialises the application, before the layer is pushed).
class EditorLayer : public Layer, public PindoEditorAgent::IEditorAgentHost
{
public:
	// Keeps the preferences and forgets their recent projects whose file no longer exists (the
	// file is not written here). The layer starts in Edit with no scene until it is attached.
	explicit EditorLayer(const Ref<UserPreferences>& userPreferences, const EditorLayerSpecification& specification = {});
	// Releases the members in reverse order; waits for a script build that still runs.
	~EditorLayer() override;

	// Creates the main viewport "Viewport 1" and the panel manager with the editor's panels,
	// then opens the startup project of the preferences, falling back to an untitled project with
	// an empty "UntitledScene", and registers the asset editors.
	void OnAttach() override;
	// Saves the panel layout, closes the project without unloading it and closes every asset editor.
	void OnDetach() override;
	// Draws the panels, then the asset editor windows. Inside the ImGui frame.
	void OnImGuiRender() override;
	// Hands the event to the asset editors, then to every panel.
	void OnEvent(Event& event) override;
	// The frame's editor work: crash heartbeat, pending window title, queued main-thread work,
	// the first binding of the viewports, finished background work and the scene's state.
	void OnUpdate(Timestep timestep) override;

	// --- Agent host ---
	Ref<Scene> GetCurrentScene() const override;
	Ref<Viewport> GetMainViewport() override;
	int32_t HarnessSceneStateMode() const override;
	std::filesystem::path GetCurrentScenePath() const override;
	bool IsInEditMode() const override;
	AgentChatPanel* GetAgentChatPanel() const override;
	void NewEmptyScene(const std::string& name) override;
	std::string CreateAndOpenScene(const std::string& name, bool overwrite, bool populateDefaults) override;
	bool OpenSceneAtPath(const std::filesystem::path& path) override;
	bool OpenProjectAtPath(const std::filesystem::path& path) override;
	void CreateNewProject(const std::string& name, const std::filesystem::path& directory) override;
	void ReloadCSharp() override;
	void SetAutoDismissWelcome(bool dismiss) override;
	void HarnessEnterPlayMode() override;
	void HarnessExitPlayMode() override;

	// --- Panels and viewports ---

	// The layer's panel manager, not owned; null before the layer is attached.
	PanelManager* GetPanelManager() { return m_PanelManager.get(); }
	const PanelManager* GetPanelManager() const { return m_PanelManager.get(); }
	// The windows open on individual assets.
	AssetEditorPanelManager& GetAssetEditorPanelManager() { return m_AssetEditorPanelManager; }
	// Opens the first panel of the category whose display name is exactly `name`; nothing when none is.
	void ShowPanel(std::string_view name, PanelCategory category);
	// Makes the named viewport the main one. Nothing outside Edit; an unknown name is a broken
	// invariant (fatal).
	void SetMainViewport(const std::string& name);
	const std::vector<Ref<Viewport>>& GetViewports() const { return m_EditorViewports; }

	// --- Projects and scenes ---

	// Opens the project file; false when it did not become the active project.
	bool OpenProject(const std::filesystem::path& path, bool checkUnsavedChanges);
	// Ends the work on the active project: stops a running scene, saves the project, clears every
	// scene context and releases the scenes; with `unloadProject` no project is active afterwards.
	void CloseProject(bool unloadProject);
	// Replaces the active project with an untitled one that has the default configuration and no
	// file, holding a new empty "UntitledScene".
	void EmptyProject();
	// Writes the active project's file. Nothing without an active project or for a project that
	// has no file (the untitled one).
	void SaveProject();
	// Makes a new empty editor scene named `name` the edited and current scene; it has no file
	// until it is saved. `robotName` names the robot the simplified front end places in it.
	void NewScene(const std::string& name, const std::string& robotName);
	// Shows "<scene> (<project>) - Pindo Engine 2026.1" as the window title; the project part is
	// empty without an active project. From another thread the title is handed to the next frame
	// update. Any thread.
	void UpdateWindowTitle(const std::string& sceneName);

	// --- Background work ---

	// Runs a C# build on a thread of its own; the frame update reloads C# once it has succeeded.
	// False, and nothing started, while an earlier build runs.
	bool StartScriptBuild(std::function<bool()> build);

	SceneState GetSceneState() const { return m_SceneState; }
	// Whether Play and Pause are seen through the editor camera (Play entered by the test harness).
	bool IsEditorCameraInRuntime() const { return m_EditorCameraInRuntime; }
	// True when attaching could not open the startup project.
	bool IsStartupProjectMissing() const { return m_StartupProjectMissing; }

private:
	// Registers the agent chat panel as "AgentPanel" with this layer as its agent host.
	// The agent chat panel under "AgentPanel", its agent interface acting for this layer.
	void RegisterAgentChatPanel(PanelCategory category, const char* id, const char* name, PanelUXMode uxMode, bool isOpenByDefault);
	void CreateViewports();
	// Registers the editor's 26 panels in menu order and wires the call-backs whose targets exist.
	void RegisterPanels();
	void InstallAssetEditorCallbacks();
	// The asset editors' share of the frame update; without a window it also serves their queued
	// opens and removes the closed ones, the work the drawing pass does otherwise.
	void UpdateAssetEditors(Timestep timestep);
	// Makes `scene` the edited and current scene everywhere (panels, scripts, audio, viewports,
	// title); `scenePath` is its file, empty for none.
	void ShowEditorScene(const Ref<Scene>& scene, const std::filesystem::path& scenePath);
	void OpenStartupProject();
	// The first viewport marked main; null when none is.
	Ref<Viewport> FindMainViewport() const;
	// The main viewport, which exists from the attach on; none is a broken invariant (fatal).
	Viewport& RequireMainViewport() const;
	void BindViewportsToScene();
	void ApplyPendingWindowTitle();
	void RetryDeferredCSharpReload();
	void TakeFinishedScriptBuild();
	void UpdateEditState(Timestep timestep);
	void SaveSceneAuto();
	// A headless host never asks: a scene with unsaved changes goes to its autosave file before
	// another scene or project replaces it.
	void SaveUnsavedChanges();
	// Starts Play as the Play button does: Preparing now, Play with a running copy at the next frame.
	void OnScenePlay();
	// Makes and starts the runtime copy of the edited scene.
	void FinishPlayPreparation();
	void OnSceneStop();
	void OnSceneStopSimulation();

private:
	EditorLayerSpecification m_Specification;
	Ref<UserPreferences> m_UserPreferences;
	std::unique_ptr<PanelManager> m_PanelManager;
	AssetEditorPanelManager m_AssetEditorPanelManager;

	std::vector<Ref<Viewport>> m_EditorViewports; // exactly one is the main one once attached
	bool m_ViewportsInitialized = false;          // the viewports were bound to the first current scene

	Ref<Scene> m_RuntimeScene;    // the Play copy
	Ref<Scene> m_EditorScene;     // the edited scene
	Ref<Scene> m_SimulationScene; // the Simulate copy
	Ref<Scene> m_CurrentScene;    // the one of the three that panels, viewports and agents see
	// The file the edited scene was created as, until the asset registry names scene files; empty
	// for a scene that has none.
	std::filesystem::path m_EditorScenePath;

	std::mutex m_PendingWindowTitleMutex; // guards m_PendingWindowTitle
	std::string m_PendingWindowTitle;     // composed on another thread, applied by the next update

	bool m_EditorCameraInRuntime = false;
	std::atomic<bool> m_ReloadCSharpPending = false; // a refused C# reload waits for Edit or Simulate
	bool m_AutoDismissWelcome = false;

	// A future of std::async: releasing it waits for a build that still runs, so the layer never
	// goes while the build's thread may still call back into the editor.
	std::future<bool> m_ScriptBuildFuture;
	std::atomic<bool> m_ScriptBuildInFlight = false;

	SceneState m_SceneState = SceneState::Edit;
	float m_AutoSaveTimer = 0.0f; // seconds since the scene was last saved
	bool m_SceneDirty = false;    // unsaved changes beyond what the scene itself reports
	bool m_StartupProjectMissing = false;
};

} // namespace Vorna
