// Copying, exporting and importing whole projects: the checks before a job starts, one job at a
// time, the results taken by the frame update, and the project opened afterwards.

#include "EditorLayer/EditorLayer.h"

#include "Vorna/Editor/UserMessage.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/FileSystem.h"
#include "Vorna/Utilities/StringUtils.h"

#include <algorithm>
#include <system_error>

namespace Vorna {

namespace fs = std::filesystem;

namespace {

constexpr const char* NoProjectOpen = "No project is currently open.";
constexpr const char* OperationRunning = "Another project operation is already in progress.";

// Whether `path` is `folder` or lies below it, component by component (so "MyProj2" is not below
// "MyProj"). Both are made canonical as far as they exist.
bool IsSameOrBelow(const fs::path& path, const fs::path& folder)
{
	std::error_code error;
	const fs::path canonicalPath = fs::weakly_canonical(path, error);
	const fs::path canonicalFolder = fs::weakly_canonical(folder, error);
	if (error)
		return true; // what cannot be resolved is not trusted to lie elsewhere
	auto pathIt = canonicalPath.begin();
	for (auto folderIt = canonicalFolder.begin(); folderIt != canonicalFolder.end(); ++folderIt, ++pathIt)
	{
		if (folderIt->empty())
			continue; // the trailing separator of a folder path
		if (pathIt == canonicalPath.end() || *pathIt != *folderIt)
			return false;
	}
	return true;
}

} // namespace

bool EditorLayer::HasProjectJob() const
{
	return m_ExportProjectJob || m_SaveProjectAsJob || m_ImportProjectJob;
}

bool EditorLayer::BeginProjectOperation()
{
	UI_DismissWelcomeIfVisible();
	// The untitled project has no folder to copy or pack.
	const Ref<Project> project = Project::GetActive();
	if (!project || project->GetConfig().ProjectDirectory.empty())
	{
		UserMessage::Show(UserMessage::Type::Error, NoProjectOpen, 4.0f);
		return false;
	}
	if (HasProjectJob())
	{
		UserMessage::Show(UserMessage::Type::Warning, OperationRunning, 4.0f);
		return false;
	}
	SaveScene();
	SaveProject();
	return true;
}

void EditorLayer::SaveProjectAs()
{
	if (!BeginProjectOperation())
		return;
	const fs::path parent = Project::GetActive()->GetConfig().ProjectDirectory.parent_path();
	const std::string chosen = FileSystem::SaveFileDialog({ { "Pindo Project (*.vproj)", "vproj" } }, parent.c_str());
	if (!chosen.empty())
		StartSaveProjectAs(chosen);
}

bool EditorLayer::SaveProjectAs(const fs::path& projectFile)
{
	return BeginProjectOperation() && StartSaveProjectAs(projectFile);
}

bool EditorLayer::StartSaveProjectAs(fs::path projectFile)
{
	if (!projectFile.has_extension())
		projectFile += ".vproj";
	const std::string newName = projectFile.stem().string();
	if (!Utils::String::IsValidProjectName(newName))
	{
		UserMessage::Show(UserMessage::Type::Error, fmt::format("Invalid project name: '{}'", newName), 5.0f);
		return false;
	}

	const ProjectConfig& config = Project::GetActive()->GetConfig();
	const fs::path destination = projectFile.parent_path() / newName;
	if (IsSameOrBelow(destination, config.ProjectDirectory))
	{
		UserMessage::Show(UserMessage::Type::Error, "Save As destination cannot be inside the current project directory.", 5.0f);
		return false;
	}
	// A destination that cannot be tested counts as taken: copying into it could overwrite a folder.
	std::error_code error;
	if (fs::symlink_status(destination, error).type() != fs::file_type::not_found || (error && error != std::errc::no_such_file_or_directory))
	{
		UserMessage::Show(UserMessage::Type::Error, fmt::format("Save As destination '{}' already exists. Pick a different name.", destination.string()), 5.0f);
		return false;
	}

	EditorAppLog::Info("Saving project as '{}' at '{}'...", newName, destination.string());
	m_SaveProjectAsJob = StartSaveProjectAsJob(config.ProjectDirectory, config.ProjectFileName, destination, newName);
	m_BackgroundJobOverlay.Show(fmt::format("Saving '{}' as '{}'\u2026", config.Name, newName), m_SaveProjectAsJob->GetProgress());
	return true;
}

void EditorLayer::ExportProject()
{
	if (!BeginProjectOperation())
		return;
	const fs::path parent = Project::GetActive()->GetConfig().ProjectDirectory.parent_path();
	const std::string chosen = FileSystem::SaveFileDialog({ { "Zip archive (*.zip)", "zip" } }, parent.c_str());
	if (!chosen.empty())
		StartExportProject(chosen);
}

bool EditorLayer::ExportProject(const fs::path& archive)
{
	return BeginProjectOperation() && StartExportProject(archive);
}

bool EditorLayer::StartExportProject(fs::path archive)
{
	if (!archive.has_extension())
		archive += ".zip";
	const ProjectConfig& config = Project::GetActive()->GetConfig();
	// The archive would be packed into itself.
	if (IsSameOrBelow(archive, config.ProjectDirectory))
	{
		UserMessage::Show(UserMessage::Type::Error, "Export destination cannot be inside the project directory.", 5.0f);
		return false;
	}
	EditorAppLog::Info("Exporting project '{}' to '{}'...", config.Name, archive.string());
	m_ExportProjectJob = StartExportProjectJob(config.ProjectDirectory, config.Name, archive);
	m_BackgroundJobOverlay.Show(fmt::format("Exporting '{}' as '{}'\u2026", config.Name, archive.filename().string()), m_ExportProjectJob->GetProgress());
	return true;
}

bool EditorLayer::ImportProject(const fs::path& archive, const std::string& name, const fs::path& folder)
{
	UI_DismissWelcomeIfVisible();
	if (HasProjectJob())
	{
		UserMessage::Show(UserMessage::Type::Warning, OperationRunning, 4.0f);
		return false;
	}
	EditorAppLog::Info("Importing project from '{}' as '{}' to '{}'...", archive.string(), name, folder.string());
	m_ImportProjectJob = StartImportProjectJob(archive, name, folder);
	m_BackgroundJobOverlay.Show(fmt::format("Importing '{}' as '{}'\u2026", archive.filename().string(), name), m_ImportProjectJob->GetProgress());
	return true;
}

void EditorLayer::TakeFinishedProjectJobs()
{
	auto take = [this](std::unique_ptr<ProjectJob>& slot) -> std::optional<ProjectJobResult> {
		if (!slot || !slot->IsFinished())
			return std::nullopt;
		ProjectJobResult result = slot->TakeResult();
		slot.reset();
		m_BackgroundJobOverlay.Hide();
		return result;
	};

	if (const std::optional<ProjectJobResult> exported = take(m_ExportProjectJob))
	{
		if (exported->Success)
		{
			UserMessage::Show(UserMessage::Type::Success, fmt::format("Project exported to '{}'.", exported->Path.string()), 5.0f);
			if (!m_Specification.Headless)
				FileSystem::ShowFileInExplorer(exported->Path);
		}
		else
		{
			EditorAppLog::Error("Export project failed: {}", exported->Message);
			UserMessage::Show(UserMessage::Type::Error, exported->Message, 6.0f);
		}
	}
	if (const std::optional<ProjectJobResult> saved = take(m_SaveProjectAsJob))
	{
		if (saved->Success)
		{
			// The scene was saved before the copy started: nothing to ask about.
			m_PendingProjectOpen = PendingProjectOpen { saved->Path, false };
			UserMessage::Show(UserMessage::Type::Success, fmt::format("Project saved as '{}'.", saved->Name), 4.0f);
		}
		else
		{
			EditorAppLog::Error("Save As failed: {}", saved->Message);
			UserMessage::Show(UserMessage::Type::Error, saved->Message, 6.0f);
		}
	}
	if (const std::optional<ProjectJobResult> imported = take(m_ImportProjectJob))
	{
		if (imported->Success)
		{
			m_PendingProjectOpen = PendingProjectOpen { imported->Path, true };
			UserMessage::Show(UserMessage::Type::Success, fmt::format("Project '{}' imported.", imported->Name), 4.0f);
		}
		else
		{
			EditorAppLog::Error("Import project failed: {}", imported->Message);
			UserMessage::Show(UserMessage::Type::Error, imported->Message, 6.0f);
		}
	}
}

void EditorLayer::OpenRequestedProject()
{
	if (!m_PendingProjectOpen)
		return;
	const PendingProjectOpen request = *std::exchange(m_PendingProjectOpen, std::nullopt);
	if (!OpenProject(request.Path, request.CheckUnsavedChanges))
		UserMessage::Show(UserMessage::Type::Error, fmt::format("Failed to open the new project at '{}'.", request.Path.string()), 6.0f);
}

} // namespace Vorna
