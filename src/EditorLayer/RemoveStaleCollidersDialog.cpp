#include "EditorLayer/RemoveStaleCollidersDialog.h"

#include "EditorLayer/CollidersManager.h"
#include "EditorLayer/DialogWidgets.h"
#include "EditorLayer/EditorLayer.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/StringUtils.h"

#include <fmt/format.h>

#include <chrono>
#include <memory>

namespace Vorna {

namespace {

constexpr const char* Title = "Remove Stale Colliders (Cache)";
constexpr float Width = 520.0f;
constexpr size_t ListedFailures = 6;

template<typename T>
bool IsReady(const std::future<T>& future)
{
	return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace

RemoveStaleCollidersDialog::RemoveStaleCollidersDialog(Environment environment) : m_Environment(std::move(environment))
{
}

RemoveStaleCollidersDialog::~RemoveStaleCollidersDialog()
{
	if (m_ScanTask.valid())
		m_ScanTask.wait();
	if (m_DeleteTask.valid())
		m_DeleteTask.wait();
}

void RemoveStaleCollidersDialog::Draw(DialogWidgets& widgets)
{
	widgets.PushFont("Medium");
	if (!m_ScanStarted)
	{
		m_ScanStarted = true;
		m_Stage = Stage::Scanning;
		m_ScanTask = std::async(std::launch::async, &ScanStaleColliderCache, m_Environment.AssetDirectory, m_Environment.CacheDirectory,
		                        std::move(m_Environment.MeshColliders), m_CancelRequested);
	}
	if (m_Stage == Stage::Scanning && IsReady(m_ScanTask))
	{
		m_ScanResult = m_ScanTask.get();
		m_Stage = Stage::Review;
	}
	if (m_Stage == Stage::Deleting && IsReady(m_DeleteTask))
	{
		m_DeleteResult = m_DeleteTask.get();
		m_Stage = Stage::Done;
	}

	switch (m_Stage)
	{
		case Stage::Scanning: DrawScanning(widgets); break;
		case Stage::Deleting: DrawDeleting(widgets); break;
		case Stage::Review: DrawReview(widgets); break;
		case Stage::Done: DrawDone(widgets); break;
	}
	widgets.PopFont();
}

void RemoveStaleCollidersDialog::CancelAndClose(DialogWidgets& widgets)
{
	m_CancelRequested->store(true);
	widgets.CloseCurrentPopup();
}

void RemoveStaleCollidersDialog::DrawScanning(DialogWidgets& widgets)
{
	widgets.Text("Scanning project for stale collider cache files...");
	widgets.Text("This runs in the background. You can close this window to cancel.");
	widgets.Separator();
	widgets.BeginHorizontal("##remove_stale_colliders_scanning_buttons");
	if (widgets.Button("Close"))
		CancelAndClose(widgets);
	widgets.EndHorizontal();
}

void RemoveStaleCollidersDialog::DrawDeleting(DialogWidgets& widgets)
{
	widgets.Text("Removing stale collider cache files...");
	widgets.Text("This runs in the background.");
	widgets.Separator();
	widgets.BeginHorizontal("##remove_stale_colliders_deleting_buttons");
	if (widgets.Button("Close"))
		CancelAndClose(widgets);
	widgets.EndHorizontal();
}

void RemoveStaleCollidersDialog::DrawReview(DialogWidgets& widgets)
{
	const size_t jolt = m_ScanResult.StaleJoltFiles.size();
	const size_t mujoco = m_ScanResult.StaleMujocoFiles.size();
	const bool anything = jolt + mujoco != 0;
	if (anything)
		widgets.TextWrapped("This will delete collider cache files under your project `Cache/` directory that are not referenced by any scene, prefab, "
		                    "or collider asset.");
	else
		widgets.Text("No stale collider cache files were found.");
	widgets.Separator();
	widgets.Text(fmt::format("Stale Jolt cooked colliders: {} (Cache/Colliders/Jolt)", uint32_t(jolt)));
	widgets.Text(fmt::format("Stale MuJoCo convex caches: {} (Cache/Mujoco/Convex)", uint32_t(mujoco)));
	widgets.Text(fmt::format("Estimated space to free: {}", Utils::BytesToString(m_ScanResult.StaleBytes)));
	if (m_ScanResult.ParseFailures != 0)
	{
		widgets.Separator();
		widgets.TextWrapped(fmt::format(
			"Warning: {} scene/prefab files could not be parsed. Those files were treated as if they contained no collider references.",
			m_ScanResult.ParseFailures));
	}
	widgets.Spacing();

	widgets.BeginHorizontal("##remove_stale_colliders_buttons");
	if (anything)
	{
		if (widgets.Button("Remove"))
		{
			// Deletion errors are logged by the file system: the log comes into view first.
			if (m_Environment.FocusLogPanel)
				m_Environment.FocusLogPanel();
			m_Stage = Stage::Deleting;
			m_DeleteTask = std::async(std::launch::async, &DeleteStaleColliderFiles, m_ScanResult, m_CancelRequested);
		}
		if (widgets.Button("Cancel"))
			CancelAndClose(widgets);
	}
	else if (widgets.Button("OK"))
	{
		CancelAndClose(widgets);
	}
	widgets.EndHorizontal();
}

void RemoveStaleCollidersDialog::DrawDone(DialogWidgets& widgets)
{
	widgets.TextWrapped("Finished removing stale collider cache files.");
	widgets.Separator();
	widgets.Text(fmt::format("Deleted: {} files", m_DeleteResult.DeletedCount));
	widgets.Text(fmt::format("Failed: {} files", m_DeleteResult.FailedCount));
	widgets.Text(fmt::format("Space freed: {}", Utils::BytesToString(m_DeleteResult.FreedBytes)));
	const std::vector<std::filesystem::path>& failed = m_DeleteResult.FailedPaths;
	if (!failed.empty())
	{
		widgets.Separator();
		widgets.TextWrapped("Some files could not be deleted (likely locked).");
		for (size_t i = 0; i < failed.size() && i < ListedFailures; ++i)
			widgets.TextWrapped(fmt::format("- {}", failed[i].string()));
		if (failed.size() > ListedFailures)
			widgets.TextWrapped(fmt::format("...and {} more", failed.size() - ListedFailures));
	}
	widgets.Spacing();
	if (widgets.Button("OK"))
		widgets.CloseCurrentPopup();
}

void CollidersManager::ShowRemoveStaleCollidersPopup(EditorLayer& editorLayer)
{
	RemoveStaleCollidersDialog::Environment environment;
	environment.FocusLogPanel = [&editorLayer] { editorLayer.FocusLogPanel(); };
	environment.AssetDirectory = Project::GetActiveAssetDirectory();
	environment.CacheDirectory = Project::GetCacheDirectory();
	environment.MeshColliders = CollectMeshColliderHandles();
	auto dialog = std::make_shared<RemoveStaleCollidersDialog>(std::move(environment));
	// Opening the dialog again replaces the box of the same title, and with it this dialog.
	editorLayer.GetEditorPopups().ShowCustomMessageBox(Title, Width, [dialog](DialogWidgets& widgets) { dialog->Draw(widgets); });
}

} // namespace Vorna
