// The editor layer's scene opening: the unsaved-changes gate, the newer autosave file, the
// synchronous read and the worker-thread load with its Loading state, and the installation of the
// loaded scene with the recent-scene list.

#include "EditorLayer/EditorLayer.h"

#include "Panels/Viewport.h"
#include "Vorna/Asset/AssetManager/EditorAssetManager.h"
#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Editor/UserPreferences.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Scene/Serialization/SceneLoadProgress.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Utilities/FileSystem.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <fstream>
#include <iterator>

namespace Vorna {

namespace {

constexpr const char* LogTag = "EditorLayer";

bool SameContents(const std::filesystem::path& a, const std::filesystem::path& b)
{
	std::error_code error;
	if (std::filesystem::file_size(a, error) != std::filesystem::file_size(b, error) || error)
		return false;
	std::ifstream first(a, std::ios::binary);
	std::ifstream second(b, std::ios::binary);
	return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(), std::istreambuf_iterator<char>(second),
		std::istreambuf_iterator<char>());
}

// Reads the file into the scene; every failure, thrown or returned, ends as false with its reason in
// `progress`, so the caller never sees an exception from the reader.
bool ReadScene(const Ref<Scene>& scene, const std::filesystem::path& path, const std::shared_ptr<SceneLoadProgress>& progress)
{
	try
	{
		return SceneSerializer(scene).Deserialize(path, progress.get());
	}
	catch (const std::exception& exception)
	{
		progress->SetFailed(exception.what());
	}
	catch (...)
	{
		progress->SetFailed("unknown failure in the scene reader");
	}
	return false;
}

} // namespace

void EditorLayer::LoadEditorCameraStateFromSceneSettings(EditorCameraState& camera, const SceneSettings& settings)
{
	const SceneSettings::EditorCameraSettings& stored = settings.EditorCamera;
	camera = { stored.Position, stored.FocalPoint, stored.Distance, stored.Pitch, stored.Yaw };
}

// --- Unsaved changes ---

bool EditorLayer::HasUnsavedChanges() const
{
	return m_EditorScene && (m_SceneDirty || m_EditorScene->HasUnsavedChanges());
}

EditorLayer::UnsavedChangesDecision EditorLayer::PassUnsavedChangesGate(const std::function<void()>& carryOut)
{
	if (!HasUnsavedChanges())
		return UnsavedChangesDecision::NoChanges;

	const Ref<Project> project = Project::GetActive();
	const bool hasFile = !GetCurrentScenePath().empty();
	if (hasFile && (m_Specification.Headless || (project && project->GetConfig().AutoSave)))
	{
		SaveSceneAuto();
		return UnsavedChangesDecision::Kept;
	}
	if (m_Specification.Headless)
	{
		// Nobody could answer a question: the scene never had a file, so there is nowhere to keep it.
		VN_CORE_WARN_TAG(LogTag, "Discarding unsaved changes of '{}' (headless)", m_EditorScene->GetName());
		return UnsavedChangesDecision::Kept;
	}

	m_EditorPopups.SetUnsavedChangesActions(
		[this, carryOut] {
			SaveScene();
			// A save that did not happen (no file yet, a cancelled dialog) keeps the changes.
			if (!HasUnsavedChanges())
				carryOut();
		},
		carryOut);
	m_EditorPopups.ShowUnsavedChangesPopup();
	return UnsavedChangesDecision::Asked;
}

// --- Opening ---

bool EditorLayer::OpenScene()
{
	const std::string path = FileSystem::OpenFileDialog({ { "Vorna Scene", "vscene" } });
	if (path.empty())
		return false;
	UI_DismissWelcomeIfVisible();
	return OpenScene(path, true, true, true);
}

bool EditorLayer::OpenScene(const std::filesystem::path& path, bool preferAutoSave, bool loadAsync, bool askUnsaved)
{
	if (!FileSystem::Exists(path))
	{
		VN_CORE_ERROR("Tried loading a non-existing scene: {0}", path.string());
		return false;
	}

	if (askUnsaved)
	{
		const UnsavedChangesDecision decision = PassUnsavedChangesGate([this, path, loadAsync] { OpenScene(path, true, loadAsync, false); });
		if (decision == UnsavedChangesDecision::Asked)
			return false;
		if (decision == UnsavedChangesDecision::Kept)
			return OpenScene(path, true, loadAsync, false);
	}

	if (preferAutoSave)
	{
		const std::filesystem::path autosavePath = SceneSerializer::GetAutosavePath(path);
		std::error_code error;
		if (FileSystem::Exists(autosavePath) && std::filesystem::last_write_time(autosavePath, error) > std::filesystem::last_write_time(path, error) && !error)
		{
			if (!SameContents(autosavePath, path))
			{
				m_LoadedFromAutosave = true;
				return OpenScene(autosavePath, false, loadAsync, false);
			}
			FileSystem::DeleteFile(autosavePath);
		}
	}

	if (m_SceneState == SceneState::Simulate)
		OnSceneStopSimulation();
	else if (m_SceneState != SceneState::Edit && m_SceneState != SceneState::Loading)
		OnSceneStop();
	if (m_SceneState == SceneState::Loading)
		CancelSceneLoad();

	if (!m_CurrentScene)
	{
		// Every panel has a scene while the first file is read.
		m_EditorScene = Ref<Scene>::Create("Loading", true, true);
		m_CurrentScene = m_EditorScene;
		if (m_PanelManager)
			m_PanelManager->SetSceneContext(m_EditorScene);
	}

	m_LoadingScene = Ref<Scene>::Create("New Scene", true, true);
	m_LoadingScenePath = path;
	m_SceneLoadProgress = std::make_shared<SceneLoadProgress>();

	if (loadAsync)
	{
		m_SceneLoadInFlight.store(true, std::memory_order_release);
		m_SceneState = SceneState::Loading;
		m_SceneLoadFuture = std::async(std::launch::async, [scene = m_LoadingScene, path, progress = m_SceneLoadProgress] {
			return ReadScene(scene, path, progress);
		});
		return true;
	}

	if (!ReadScene(m_LoadingScene, path, m_SceneLoadProgress))
	{
		// A half-read scene is never installed: saving it would overwrite the file with what little
		// was read.
		ReportSceneLoadFailure();
		return false;
	}
	FinalizeSceneLoad();
	return true;
}

void EditorLayer::CancelSceneLoad()
{
	if (m_SceneLoadFuture.valid())
		m_SceneLoadFuture.get();
	m_LoadingScene = nullptr;
	m_SceneLoadProgress.reset();
	m_SceneLoadInFlight.store(false, std::memory_order_release);
	m_LoadedFromAutosave = false;
	m_SceneState = SceneState::Edit;
}

void EditorLayer::UpdateLoadingState()
{
	if (!m_SceneLoadInFlight.load(std::memory_order_acquire) || !m_SceneLoadFuture.valid())
		return;
	if (m_SceneLoadFuture.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
		return;
	if (m_SceneLoadFuture.get())
		FinalizeSceneLoad();
	else
		ReportSceneLoadFailure();
}

void EditorLayer::ReportSceneLoadFailure()
{
	std::string reason = m_SceneLoadProgress ? m_SceneLoadProgress->GetErrorMessage() : std::string();
	if (reason.empty())
		reason = "Unknown error";
	EditorAppLog::Error("Failed to load scene: {}", reason);
	m_LoadingScene = nullptr;
	m_SceneLoadProgress.reset();
	m_SceneLoadInFlight.store(false, std::memory_order_release);
	m_LoadedFromAutosave = false;
	m_SceneState = SceneState::Edit;
}

void EditorLayer::FinalizeSceneLoad()
{
	const Ref<Scene> scene = std::exchange(m_LoadingScene, nullptr);
	std::filesystem::path scenePath = m_LoadingScenePath;
	m_SceneLoadProgress.reset();
	m_SceneLoadInFlight.store(false, std::memory_order_release);

	// A scene read from its autosave file keeps the identity of its own file.
	const std::string autosaveExtension = SceneSerializer::AutosaveExtension;
	if (scenePath.string().ends_with(autosaveExtension))
	{
		scenePath = scenePath.string().substr(0, scenePath.string().size() - autosaveExtension.size());
		const Ref<EditorAssetManager> assetManager = Project::GetEditorAssetManager();
		if (scene->Handle == 0 && Project::GetActive() && assetManager)
			scene->Handle = assetManager->GetAssetHandleFromFilePath(scenePath);
	}

	ShowEditorScene(scene, scenePath);
	for (const Ref<Viewport>& viewport : m_EditorViewports)
		LoadEditorCameraStateFromSceneSettings(viewport->GetCameraState(), scene->GetSettings());

	RecordRecentScene(scenePath);
	m_SceneState = SceneState::Edit;
	if (std::exchange(m_LoadedFromAutosave, false))
	{
		m_SceneDirty = true;
		VN_CORE_WARN_TAG(LogTag, "Loaded newer auto-saved scene. Use File > Revert to Saved to discard changes.");
	}
	if (std::function<void()> action = std::exchange(m_AfterSceneLoadAction, {}))
		action();
}

void EditorLayer::RecordRecentScene(const std::filesystem::path& path)
{
	m_UserPreferences->AddRecentScene({ path.stem().string(), path.string(), int64_t(std::time(nullptr)) });
	WriteUserPreferences();
}

// --- Small editing services ---

void EditorLayer::DeleteEntity(Entity entity)
{
	if (entity && m_EditorScene)
		m_EditorScene->DestroyEntity(entity, false, true);
}

void EditorLayer::OnEntityDeleted(Entity entity)
{
	if (m_EditorScene)
		SelectionManager::Deselect(m_EditorScene->GetUUID(), entity.GetUUID());
}

void EditorLayer::FocusLogPanel()
{
	ShowPanel("Log", PanelCategory::View);
}

void EditorLayer::UI_DismissWelcomeIfVisible()
{
	if (const Ref<Viewport> viewport = FindMainViewport(); viewport && viewport->IsWelcomeVisible())
		viewport->DismissWelcome();
}

} // namespace Vorna
