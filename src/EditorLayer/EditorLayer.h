#pragma once

#include "AgentBridge/IEditorAgentHost.h"
#include "EditorLayer/BackgroundJobOverlay.h"
#include "EditorLayer/EditorMenuBar.h"
#include "EditorLayer/EditorPopups.h"
#include "EditorLayer/MujocoCompileTask.h"
#include "EditorLayer/ProjectJobs.h"
#include "EditorLayer/SceneState.h"
#include "EditorLayer/TitleBar.h"
#include "Vorna/Core/KeyCodes.h"
#include "Vorna/Core/UUID.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Editor/AssetEditorPanelManager.h"
#include "Vorna/Editor/EditorVersionService.h"
#include "Vorna/Editor/PanelManager.h"
#include "Vorna/Scene/EntityDomain.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Vorna {

class AssetPack;
class AssetReloadedEvent;
class WindowCloseEvent;
class WindowTitleBarHitTestEvent;
class EntityCreation;
class KeyPressedEvent;
class MouseButtonPressedEvent;
class ContentVaultSystem;
class DirectoryWatcher;
class Entity;
class Event;
class Scene;
struct SceneSettings;
class UserPreferences;
class Viewport;
struct EditorCameraState;
struct SceneLoadProgress;
struct MujocoCompileProgress;
struct PackData;

// How the editor layer is set up.
struct EditorLayerSpecification
{
	// The editor runs without a window: the viewport stays the layer's own and agents get none,
	// and nobody is asked about unsaved changes (they go to the scene's autosave file).
	bool Headless = false;
	// The MuJoCo compile that prepares a run copy, on its own thread; null runs the scene's own
	// (Scene::CompileMujocoInstances).
	MujocoCompileFunction CompileMujoco;
	// The engine resources new projects are made from ("NewProjectTemplate", "Meshes/Default");
	// empty: the "Resources" folder of the engine root.
	std::filesystem::path ResourcesFolder;
	// Writes one domain's asset pack of the active project on the build's thread; null writes it
	// with AssetPack::CreateFromActiveProject.
	std::function<Ref<AssetPack>(std::atomic<float>& progress, EntityDomain domain)> BuildAssetPack;
};

// The packs one asset-pack build made; a domain that was not built stays empty.
struct AssetPacks
{
	Ref<AssetPack> ClientPack;
	Ref<AssetPack> ServerPack;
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
	// Releases the members in reverse order; waits for a script build, an asset-pack build and
	// the project jobs that still run.
	~EditorLayer() override;

	// Creates the main viewport "Viewport 1" and the panel manager with the editor's panels,
	// then opens the startup project of the preferences, falling back to an untitled project with
	// an empty "UntitledScene", and registers the asset editors.
	void OnAttach() override;
	// Saves the panel layout, closes the project without unloading it and closes every asset editor.
	void OnDetach() override;
	// Draws the panels, then the asset editor windows. Inside the ImGui frame.
	void OnImGuiRender() override;
	// Hands the event to the asset editors, every panel, the viewports that take input in this
	// state and the active scene, whatever they make of it; then, while nobody marked it handled,
	// answers it with the layer's own handler for its type (keys, title-bar hit test, window close,
	// asset reloads).
	void OnEvent(Event& event) override;
	// The editor's keyboard shortcuts (see EditorLayerShortcuts.cpp). Always false: a shortcut never
	// hides the key from the layers below.
	bool OnKeyPressedEvent(KeyPressedEvent& event);
	// Nothing yet; false.
	bool OnMouseButtonPressed(MouseButtonPressedEvent& event);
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
	std::string NewEmptyScene(const std::string& name) override;
	std::string CreateAndOpenScene(const std::string& name, bool overwrite, bool populateDefaults) override;
	bool OpenSceneAtPath(const std::filesystem::path& path) override;
	bool OpenProjectAtPath(const std::filesystem::path& path) override;
	bool CreateNewProject(const std::string& name, const std::filesystem::path& directory) override;
	bool SaveCurrentScene() override;
	bool SaveProjectAsAtPath(const std::filesystem::path& projectFile) override { return SaveProjectAs(projectFile); }
	bool ExportProjectToPath(const std::filesystem::path& archive) override { return ExportProject(archive); }
	bool ImportProjectArchive(const std::filesystem::path& archive, const std::string& name, const std::filesystem::path& folder) override
	{
		return ImportProject(archive, name, folder);
	}
	void BuildAllRuntimeData() override { BuildAll(); }
	void ReloadCSharp() override;
	void SetAutoDismissWelcome(bool dismiss) override;
	void HarnessEnterPlayMode() override;
	void HarnessExitPlayMode() override;
	void HarnessEnterSimulateMode() override;
	void HarnessExitSimulateMode() override;

	// --- Play and Simulate ---
	// Start operations act only in Edit, stop operations only in the states they stop; any other
	// call logs "<operation> ignored in state <state>" and changes nothing.

	// Copies the edited scene into a run copy and enters Preparing with the target Play; the frame
	// update compiles the copy's MuJoCo models in the background and then starts it.
	void OnScenePlay();
	// The same with the target Simulate: the copy starts as a simulation.
	void OnSceneStartSimulation();
	// Play or Pause: stops the run copy, drops it and gives every consumer the edited scene back,
	// then stops the managed gRPC server and reloads C#. Preparing: cancels the preparation at once
	// (a compile still running is never used).
	void OnSceneStop();
	// Simulate: stops and drops the simulation copy. Preparing: cancels the preparation.
	void OnSceneStopSimulation();
	// Stops whatever runs or is being prepared; nothing in Edit and Loading. What the external
	// action gate's watchdog does when its client goes silent.
	void StopSceneAndSimulation();
	// Runs the scene transition to the scene asset `sceneHandle` at the end of the next Play frame;
	// what a run copy's transition call-back does.
	void QueueSceneTransition(UUID sceneHandle);
	// Replaces the running Play scene by the scene asset `sceneHandle` read from its file, and starts
	// it. A handle the project does not know, a file outside the asset folder or a file that does not
	// read logs "Could not deserialize scene <handle>" and Play goes on with the running scene.
	void OnSceneTransition(UUID sceneHandle);
	// The viewport's pause button: freezes Play into Pause, or lets Pause run on as Play; other
	// states ignore it.
	void SetScenePaused(bool paused);
	// Registers the main viewport's tools that act inside the running scene's physics step.
	void BindOnRuntimeStartCallbacks();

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
	// The title bar's stand-in: what the window's title-bar hit test asks.
	TitleBar& GetTitleBar() { return m_TitleBar; }

	// --- Full-screen viewport (the View panels that count in the current editor mode) ---

	// Forgets the saved open flags, then saves the open flag of every View panel of the current mode.
	void UI_SavePanelOpenStatus();
	// Writes every saved open flag back into its View panel; the saved flags stay.
	void UI_LoadPanelOpenStatus();
	// Closes every View panel, of whatever mode.
	void UI_HideAllPanels();
	// True unless some View panel of the current mode is open.
	bool UI_IsFullscreenViewport() const;
	// Hides the View panels after saving their flags, or, when none is open, brings the saved back.
	void UI_ToggleFullscreenViewport();

	// --- Selection edits of the edited scene, each one undo step ---

	// Deletes the selected entities with their children, skipping ids that name no entity and
	// mesh-tagged entities; one undo record holds them all. Nothing when none is left.
	void DeleteSelection();
	// Keeps a snapshot of the selected entities as the entity clipboard; an empty selection keeps
	// the clipboard as it was. Ids that name no entity are skipped.
	void CopySelection();
	// Pastes the clipboard into the edited scene with fresh ids and clears the selection; one undo
	// record. Nothing without a clipboard.
	void PasteClipboard();
	bool HasEntityClipboard() const { return m_EntityClipboard != nullptr; }
	// Duplicates the selected entities; the duplicates replace their sources in the selection. An
	// entity whose prefab reference is invalid stops it with a warning (a message box when
	// windowed); the duplicates made before it keep their one undo record.
	void DuplicateSelection();

	// --- Keyboard actions that are not selection edits ---

	// Starts "<project folder>/<assembly name>.sln"'s C# build on a task of its own; the frame update
	// reloads C# once it succeeded. False, and nothing started, while a build runs or without the
	// solution file.
	bool StartCSharpBuild();
	// Inverts the camera-ejected flag: in Play and Pause the main viewport shows the editor camera
	// and takes the events.
	void ToggleCameraEjected() { m_EditorCameraInRuntime = !m_EditorCameraInRuntime; }
	// Shows sidebar page 0 ("File Tree") to 3 ("Observer"); pressing the page shown toggles the
	// left dock group instead.
	void ShowSidebarPage(int page);
	// Opens the first selected entity's script in the code editor, else switches between the code
	// editor and the main viewport.
	void ToggleCodeEditorOrOpenScript();
	// Saves the focused code editor's file, or else the scene and the project ("Project Saved.").
	void SaveFromKeyboard();
	// Inverts a registered panel's open flag; nothing for an unknown id.
	void TogglePanelOpen(std::string_view panelID);
	// Inverts the simplified interface setting and writes the settings file at once.
	void ToggleSimpleMode();

	// --- Code editor (not part of the editor yet: these log and do nothing) ---

	void OpenFileInEditor(const std::filesystem::path& path);
	void ReloadCurrentFile();
	bool HasOpenCodeEditorFiles() const { return false; }

	// --- Projects and scenes ---

	// Opens the project file and its start scene (an empty "UntitledScene" when it has none or it
	// does not load), records it first among the recent projects and watches its script module
	// folder. With `checkUnsavedChanges` the edited scene's changes are dealt with first; when
	// that means asking the user, false now and the open follows the answer. False (logged) when
	// the file is missing (also dropped from the recent list) or not a project file (the current
	// project stays), or when it failed to load after the current one was closed (the untitled
	// project is then active).
	bool OpenProject(const std::filesystem::path& path, bool checkUnsavedChanges);
	// Asks for a project file with the open-file dialog; the chosen one opens at the next frame,
	// after the unsaved-changes question. A cancelled dialog changes nothing.
	void OpenProject();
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
	// Opens a scene file. With `askUnsaved` the edited scene's changes are dealt with first (false
	// when that means asking: the open follows the answer); with `preferAutoSave` a newer, differing
	// "<file>.auto" is opened in its place (the scene then counts as unsaved). With `loadAsync` the
	// file is read on a worker thread while the editor shows Loading, and the frame update installs
	// it; otherwise it is read here. False (logged) for a missing file, and for a synchronous read
	// that failed, which leaves the edited scene in place. A running scene is stopped and a running
	// load is awaited and dropped first.
	bool OpenScene(const std::filesystem::path& path, bool preferAutoSave, bool loadAsync, bool askUnsaved);
	// Asks for a scene file with the open-file dialog and opens it on a worker thread.
	bool OpenScene();
	// Installs the scene the last load read as the edited scene everywhere, records it first among
	// the recent scenes and returns to Edit.
	void FinalizeSceneLoad();
	// Writes the edited scene to its file; only when that worked the autosave timer restarts, the
	// scene counts as saved and its autosave file goes. A scene without a file goes through
	// SaveSceneAs() (headless: it stays unsaved, no dialog). False when nothing was written
	// ("Failed to save scene to '<file>'" for a failed write).
	bool SaveScene();
	// Asks for a scene file with the save dialog (starting in the project's "Scenes" folder) and
	// saves there; false when the dialog was cancelled or the save failed.
	bool SaveSceneAs();
	// Saves the edited scene as `path` (".vscene" appended when it has no extension): the scene
	// takes the file's name and its registry entry (RegisterEditorSceneAsset). A failed write
	// ("Failed to save scene to '<file>'") puts back the scene's name and handle and drops an
	// entry made for it, and returns false.
	bool SaveSceneAs(std::filesystem::path path);
	// Writes the edited scene to "<file>.auto" when it changed since it was saved or loaded, and
	// restarts the autosave timer. Nothing for a scene without a file. A failed write is logged;
	// the scene counts as unsaved either way.
	void SaveSceneAuto();
	// Drops the scene's autosave file and reads the scene file again on a worker thread; a scene
	// without a file only gets the warning "No saved scene to revert to.".
	void RevertToLastSaved();
	// Makes the edited scene's file the project's "StartScene" and writes the project file; a scene
	// that is not registered in the project only gets a warning.
	void SetCurrentSceneAsStartup();
	// Saves the edited scene as "<name>.vscene" in the project's "Scenes" folder (created when
	// missing), replacing a file of that name. Nothing without a project or edited scene; an unsafe
	// name (IsValidSceneName) is refused with an error. Returns the file, empty when nothing was written.
	std::filesystem::path SaveNewScene(const std::string& name);
	// Registers the file as the edited scene's asset and gives the scene its handle; a file the
	// registry already lists as a scene keeps its handle. The registry file is written. Returns the
	// handle; 0 without a project or edited scene.
	UUID RegisterEditorSceneAsset(const std::filesystem::path& path);
	// Copies an editor camera into the scene settings that the scene file stores it in.
	static void SaveEditorCameraStateToSceneSettings(const EditorCameraState& camera, SceneSettings& settings);

	// --- Project creation ---

	// Creates the project `name` in `parentDirectory`/`name` from the engine's template and opens
	// it with its first scene, after the unsaved-changes gate. True when the project was created and
	// opened now; false when it was refused or failed (logged), and when the gate asks the user
	// (the answer then decides). Nothing for an empty folder.
	bool CreateProject(const std::string& name, const std::filesystem::path& parentDirectory);
	// The creation itself, past the gate: checks the name and the engine's template first and
	// refuses an existing project folder ("Project '<name>' already exists at '<folder>'."); then
	// copies the template with its tokens filled in, names the project file "<name>.vproj", makes
	// the asset folders and default meshes, records the project, opens it and saves its start
	// scene. File-system failures end it with "Failed to create project: <reason>"; what was made
	// before stays.
	bool CreateProjectInternal(const std::string& name, const std::filesystem::path& parentDirectory);
	// Refreshes the active project's "premake5.lua" and "Win-CreateScriptProjects.bat" from the
	// engine template with the project's current names, and regenerates its C# solution. A copy
	// that fails or cannot be read back is reported, not fatal.
	void UpdateCurrentProject();
	// Starts creating a project from a content-vault template pack (and an optional robot pack).
	// Without the content vault: "Content Vault Unavailable"; an unknown pack: "Template Not
	// Found" or "Robot Not Found".
	void StartCreateProjectFromTemplate(std::string templateName, std::string robotName, std::string projectName, std::filesystem::path folder);
	// A template flow made the project at `path`: opens it and saves its scene (the start scene's
	// name when the scene has no file yet).
	void OnTemplateProjectCreated(const std::filesystem::path& path, const PackData* robotPack);
	// Destroys the entity and its children in the edited scene; nothing for an invalid entity.
	void DeleteEntity(Entity entity);
	// Takes the entity out of the edited scene's selection.
	void OnEntityDeleted(Entity entity);
	// Opens the "Log" panel.
	void FocusLogPanel();
	// Dismisses the main viewport's welcome view when it is shown.
	void UI_DismissWelcomeIfVisible();
	// One action run at the end of the next finished scene load, then forgotten.
	void SetAfterSceneLoadAction(std::function<void()> action) { m_AfterSceneLoadAction = std::move(action); }
	EditorPopups& GetEditorPopups() { return m_EditorPopups; }
	// Gives the layer the content-pack service (null: none); a pack removal it finalises then
	// starts the silent stale-collider clean-up.
	void SetContentVaultSystem(const Ref<ContentVaultSystem>& vault);
	// The editor's menus; the same in the full and the simple editor.
	const EditorMenuBar& GetMenuBar() const { return m_MenuBar; }
	// The open project's C# solution, "<project folder>/<assembly name>.sln"; empty for the untitled project.
	const std::filesystem::path& GetSolutionPath() const { return m_SolutionPath; }
	// Whether the edited scene has unsaved changes the scene itself does not report (it came from
	// an autosave file).
	bool IsSceneDirty() const { return m_SceneDirty; }
	// Points an editor camera as the scene's settings stored it.
	static void LoadEditorCameraStateFromSceneSettings(EditorCameraState& camera, const SceneSettings& settings);
	// The progress of the running scene load; null when none runs.
	const std::shared_ptr<SceneLoadProgress>& GetSceneLoadProgress() const { return m_SceneLoadProgress; }
	// Shows "<scene> (<project>) - Pindo Engine 2026.1" as the window title; the project part is
	// empty without an active project. From another thread the title is handed to the next frame
	// update. Any thread.
	void UpdateWindowTitle(const std::string& sceneName);

	// --- Project jobs: one at a time, on threads of their own; the frame update reports them ---

	// Copies the active project to a new folder under a new name, asking for its project file with
	// the save dialog. The scene and the project are saved first; the copy opens once it is made.
	void SaveProjectAs();
	// The same with the project file chosen (".vproj" appended when it has no extension): the copy
	// goes to "<its folder>/<its stem>". Refused (a user message) without a project, while a project
	// job runs, for an unsafe name, for a destination at or below the project folder and for one
	// that exists. True when the job started.
	bool SaveProjectAs(const std::filesystem::path& projectFile);
	// Packs the active project into a zip archive chosen with the save dialog.
	void ExportProject();
	// The same with the archive chosen (".zip" appended when it has no extension); refused as
	// SaveProjectAs, and for an archive inside the project folder. True when the job started.
	bool ExportProject(const std::filesystem::path& archive);
	// Unpacks a project archive into `folder`/`name` and opens it once done. Refused while a
	// project job runs. True when the job started (it may still fail).
	bool ImportProject(const std::filesystem::path& archive, const std::string& name, const std::filesystem::path& folder);
	bool HasProjectJob() const;
	const BackgroundJobOverlay& GetBackgroundJobOverlay() const { return m_BackgroundJobOverlay; }
	// A project that a finished save-as or import left to open at the next interface pass, and
	// whether it passes the unsaved-changes gate.
	struct PendingProjectOpen
	{
		std::filesystem::path Path;
		bool CheckUnsavedChanges = false;
	};
	const std::optional<PendingProjectOpen>& GetPendingProjectOpen() const { return m_PendingProjectOpen; }

	// --- Runtime builds of the active project (all need one with a folder) ---

	// Writes "Project.vdat" into the project folder.
	void BuildProjectData();
	// Writes the renderer's shaders into "Resources/ShaderPack.vsp" of the engine root.
	void BuildShaderPack();
	// Has the audio engine write "SoundBank.vsb" into the asset folder.
	void BuildSoundBank();
	// Starts the asset-pack build of the domain on a thread of its own; while one runs, only
	// refreshes its progress line.
	void BuildAssetPack(EntityDomain domain);
	// Takes a finished asset-pack build: logs its result and joins its thread. True when it just did.
	bool TryFinalizeAssetPackBuild();
	// Saves the scene and runs the four builds; the end is reported once the asset packs are built.
	void BuildAll();
	// The per-frame report of the asset-pack build: its progress line, and the end of a Build All.
	void BuildAssetPackDialog();
	bool IsAssetPackBuildRunning() const { return m_AssetPackBuildFuture.valid(); }
	// The build progress line ("Building Asset Pack" and a fraction); empty text when none shows.
	const std::string& GetBuildProgressText() const { return m_BuildProgressText; }
	float GetBuildProgressFraction() const { return m_BuildProgressFraction; }
	const std::string& GetAssetPackBuildStatus() const { return m_AssetPackBuildStatus; }

	// --- Background work ---

	// Runs a C# build on a thread of its own; the frame update reloads C# once it has succeeded.
	// False, and nothing started, while an earlier build runs.
	bool StartScriptBuild(std::function<bool()> build);
	// Asks for a C# reload at the next frame that allows one (any thread). While a build of ours
	// runs, its end serves the request: the rewritten assembly is reloaded once.
	void RequestCSharpReload() { m_ReloadCSharpPending.store(true, std::memory_order_release); }

	SceneState GetSceneState() const { return m_SceneState; }
	// The state a preparation leads to (Play or Simulate); meaningful in Preparing.
	SceneState GetPreparingTarget() const { return m_PreparingTarget; }
	// The scenes the layer holds, for the state's invariants.
	const Ref<Scene>& GetEditorScene() const { return m_EditorScene; }
	const Ref<Scene>& GetRuntimeScene() const { return m_RuntimeScene; }
	const Ref<Scene>& GetSimulationScene() const { return m_SimulationScene; }
	const Ref<Scene>& GetPreparingScene() const { return m_PreparingScene; }
	// The progress record of the running preparation; null outside one.
	const std::shared_ptr<MujocoCompileProgress>& GetCompileProgress() const { return m_CompileProgress; }
	// Whether Play and Pause are seen through the editor camera (Play entered by the test harness).
	bool IsEditorCameraInRuntime() const { return m_EditorCameraInRuntime; }
	// True when attaching could not open the startup project.
	bool IsStartupProjectMissing() const { return m_StartupProjectMissing; }

protected:
	// An asset was reloaded: the scene refreshes what it built from it. Called for the edited, the
	// Play and the Simulate scene, each that exists.
	virtual void OnSceneAssetReloaded(Scene& scene, UUID assetHandle);

private:
	// The key handler's stages; `facts` are what it learnt at its start.
	struct ShortcutFacts;
	void RunFocusedShortcuts(const KeyPressedEvent& event, const ShortcutFacts& facts);
	void RunControlShortcuts(const KeyPressedEvent& event, const ShortcutFacts& facts);
	void RunAlwaysShortcuts(const KeyPressedEvent& event, const ShortcutFacts& facts);
	// Alt+P: starts Play in Edit, stops Play, Pause and a preparation; nothing elsewhere.
	void TogglePlayFromKeyboard();
	// Ctrl+0: starts Play in Edit, stops whatever runs elsewhere; nothing while Loading.
	void TogglePlayOrStop();
	// Stops what runs when the window closes: Simulate, Play, Pause or a preparation.
	void StopRunningScene();
	bool AnswerTitleBarHitTest(WindowTitleBarHitTestEvent& event);
	bool OnWindowClose(WindowCloseEvent& event);
	bool OnAssetReloaded(AssetReloadedEvent& event);
	// Whether the viewport takes events in this state (the main one in Play and Pause only when ejected).
	bool ViewportTakesEvents(const Viewport& viewport) const;
	// The dock manager is not part of the editor yet: its group keys change nothing until it is.
	void ToggleDockGroup(std::string_view group);
	void ToggleAllDockGroups();
	// The same for the layout manager's keys.
	void RunLayoutKey(KeyCode key, bool shiftHeld);
	void ShowInvalidPrefabMessage(const std::string& entityName);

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
	// Makes the scene the one scripts address, with the main viewport's renderer as the one their
	// renderer calls change (null before the viewports are initialised, or for a null scene).
	void HandSceneToScripts(const Ref<Scene>& scene);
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
	// Creation past the gate, checks done; throws std::filesystem::filesystem_error.
	bool CreateProjectFiles(const std::string& name, const std::filesystem::path& parentDirectory);
	// The first scene of a just created and opened project: written and opened.
	void CreateFirstScene();
	std::filesystem::path GetResourcesFolder() const;
	// The main viewport's camera into the edited scene's settings, before every write of the scene.
	void StoreEditorCameraInScene();
	// The project's "Scenes" folder, created when missing; empty (logged) without a project folder.
	std::filesystem::path EnsureScenesFolder() const;

	// What the unsaved-changes check decided about a request that replaces the edited scene.
	enum class UnsavedChangesDecision
	{
		NoChanges, // go on
		Kept,      // the changes went to the autosave file or were dropped: go on
		Asked      // the user is asked; `carryOut` runs when the answer allows it
	};
	// The gate before the edited scene is replaced: no scene or no change goes on; a scene with a
	// file goes to its autosave file when the project autosaves (always, headless); a headless
	// scene without a file is dropped with a warning; otherwise the user is asked.
	UnsavedChangesDecision PassUnsavedChangesGate(const std::function<void()>& carryOut);
	// Whether the edited scene counts as changed since it was saved or loaded.
	bool HasUnsavedChanges() const;
	// Opening a project, from step 4 on (the file exists and passed the gate).
	bool OpenProjectFile(const std::filesystem::path& path);
	// Opens the start scene of the just activated project; false when it has none or it did not open.
	bool OpenStartScene();
	void RecordRecentProject(const std::filesystem::path& path);
	void ForgetRecentProject(const std::filesystem::path& path);
	void WatchScriptModuleFolder();
	void WriteUserPreferences();
	// Frame work while Loading: installs the finished load, or reports its failure and returns to Edit.
	void UpdateLoadingState();
	void ReportSceneLoadFailure();
	// Waits for a running load and drops what it read.
	void CancelSceneLoad();
	// Opens the project the open-file dialog chose, at the frame after the dialog.
	void OpenPendingProject();
	// Runs what agent threads asked of the main thread: a pending script build, then the
	// dispatcher's queue. Once per frame.
	void ServeAgentRequests();
	// The interface pass's per-frame work that does not draw (run by the frame update when headless).
	void RunInterfaceFrameWork();
	// Opens the project a finished save-as or import left, reporting a failure.
	void OpenRequestedProject();
	// Takes and reports the finished project jobs: export, save-as, import.
	void TakeFinishedProjectJobs();
	// The checks and saves every project operation starts with; false (the user told) when refused.
	bool BeginProjectOperation();
	bool StartSaveProjectAs(std::filesystem::path projectFile);
	bool StartExportProject(std::filesystem::path archive);
	// True when a project with a folder is active; otherwise says that nothing was built.
	bool RequireBuildableProject() const;
	void SetBuildProgress(std::string text, float fraction);
	// "Build All complete." or, when any of its builds failed, "Build All failed.".
	void ReportBuildAllEnd();
	void RecordRecentScene(const std::filesystem::path& path);
	// The per-state work of the frame update.
	void UpdatePlayState(Timestep timestep);
	void UpdatePauseState(Timestep timestep);
	void UpdateSimulateState(Timestep timestep);
	void UpdatePreparingState(Timestep timestep);
	void UpdateOtherViewports(Timestep timestep);
	// Draws the running scene in the main viewport unless the scene's time mode says not to.
	void DrawRunningScene(const Scene& scene, Timestep timestep);
	void RunDeferredSceneActions();

	// True when the state is one of `states`; otherwise logs that `operation` was ignored.
	bool AcceptsInState(std::string_view operation, std::initializer_list<SceneState> states) const;
	// A copy of the edited scene to run, with the Play transition call-back when `forPlay`.
	Ref<Scene> MakeRunCopy(bool forPlay);
	void InstallTransitionCallback(const Ref<Scene>& scene);
	void BeginPreparation(SceneState target, const Ref<Scene>& copy);
	// Drops the preparation's copy and progress; a compile still running is marked cancelled.
	void CancelPreparation();
	// Hands the edited scene back to scripts, asset editors, audio, panels and viewports.
	void RestoreEditorSceneAfterPlay();
	void StopManagedGrpcServer();
	// Reads the target of a scene transition; null (logged) when it cannot be used.
	Ref<Scene> LoadTransitionTarget(UUID sceneHandle);

	// --- Preparation (the frame update's Preparing step) ---
	void LaunchCompileWhenReady();
	// Gathers on the main thread the assets the compile reads, into the progress record.
	void PrefetchCompileAssets(Scene& scene, MujocoCompileProgress& progress);
	void TakeFinishedCompile();
	void EnterPlay(const Ref<Scene>& scene);
	void EnterSimulate(const Ref<Scene>& scene);
	// A recording started in the running scene: the simplified front end shows its Observer page.
	void OnRecordingStarted();

public:
	// The new-release check started at attach; null before.
	const Ref<EditorVersionService>& GetVersionService() const { return m_VersionService; }

private:
	// Actions queued while playing (scene transitions); run in order at the end of the next Play frame.
	std::vector<std::function<void()>> m_DeferredSceneActions;
	EditorLayerSpecification m_Specification;
	Ref<UserPreferences> m_UserPreferences;
	std::unique_ptr<PanelManager> m_PanelManager;
	AssetEditorPanelManager m_AssetEditorPanelManager;
	Ref<EditorVersionService> m_VersionService; // released (stopped and joined) with the layer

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

	// The camera-ejected flag: Play and Pause are seen through the editor camera and the main
	// viewport takes the events.
	bool m_EditorCameraInRuntime = false;
	// What Ctrl+C copied; pasting keeps it.
	std::unique_ptr<EntityCreation> m_EntityClipboard;
	// The View panels' open flags before the viewport went full screen, by panel id hash.
	std::unordered_map<uint32_t, bool> m_SavedPanelOpenStatus;
	TitleBar m_TitleBar;
	std::atomic<bool> m_ReloadCSharpPending = false; // a reload asked for waits for Edit or Simulate and for our build
	bool m_AutoDismissWelcome = false;

	// A future of std::async: releasing it waits for a build that still runs, so the layer never
	// goes while the build's thread may still call back into the editor.
	std::future<bool> m_ScriptBuildFuture;
	std::atomic<bool> m_ScriptBuildInFlight = false;

	EditorPopups m_EditorPopups;
	EditorMenuBar m_MenuBar;
	std::filesystem::path m_SolutionPath; // the open project's C# solution
	std::string m_PendingProjectPath; // chosen in the open-file dialog; opened by the next frame

	SceneState m_SceneState = SceneState::Edit;
	bool m_SavedRendererOption = true; // the main renderer's Show Grid option while Play runs
	float m_AutoSaveTimer = 0.0f;     // seconds since the scene was last saved
	bool m_LoadedFromAutosave = false; // the scene being opened comes from a newer ".auto" file
	bool m_SceneDirty = false;        // unsaved changes beyond what the scene itself reports
	bool m_StartupProjectMissing = false;

	// The scene load. The worker fills only m_LoadingScene and the progress record until the main
	// thread takes its result; a future of std::async, so releasing it waits for the worker.
	std::future<bool> m_SceneLoadFuture;
	std::atomic<bool> m_SceneLoadInFlight = false;
	std::shared_ptr<SceneLoadProgress> m_SceneLoadProgress;
	Ref<Scene> m_LoadingScene;
	std::filesystem::path m_LoadingScenePath;
	std::function<void()> m_AfterSceneLoadAction;

	// The content-pack service; null until the content vault exists.
	Ref<ContentVaultSystem> m_ContentVaultSystem;

	// Watches the project's script module folder; its thread only sets m_ReloadCSharpPending.
	std::unique_ptr<DirectoryWatcher> m_ScriptModuleWatcher;


	// The background MuJoCo compile of a preparation. A future of std::async: releasing it waits
	// for a compile that still runs.
	std::future<MujocoCompileResult> m_CompileFuture;
	std::atomic<bool> m_CompileInFlight = false;  // the compile runs and its end was not taken
	std::atomic<bool> m_CompileCancelled = false; // its result is to be thrown away
	SceneState m_PreparingTarget = SceneState::Play;
	Ref<Scene> m_PreparingScene; // the copy being prepared; only the compile touches it meanwhile
	std::shared_ptr<MujocoCompileProgress> m_CompileProgress; // from a preparation's start to its end
	bool m_CompileLaunched = false; // the compile of the current preparation was dispatched

	// Project jobs; at most one of the three exists.
	std::unique_ptr<ProjectJob> m_ExportProjectJob;
	std::unique_ptr<ProjectJob> m_SaveProjectAsJob;
	std::unique_ptr<ProjectJob> m_ImportProjectJob;
	BackgroundJobOverlay m_BackgroundJobOverlay;
	std::optional<PendingProjectOpen> m_PendingProjectOpen;

	// The asset-pack build: the future is valid exactly until the build is finalised; the thread
	// is joined then (or by the destructor, after waiting for the future).
	std::thread m_AssetPackBuildThread;
	std::future<AssetPacks> m_AssetPackBuildFuture;
	std::atomic<float> m_AssetPackBuildProgress = 0.0f;
	std::string m_AssetPackBuildStatus;
	bool m_BuildAllPending = false;
	bool m_BuildAllFailed = false; // a build of the running Build All failed
	bool m_AssetPackBuildSucceeded = false;
	std::string m_BuildProgressText;
	float m_BuildProgressFraction = 0.0f;
};

} // namespace Vorna
