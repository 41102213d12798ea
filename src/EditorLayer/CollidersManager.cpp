#include "EditorLayer/CollidersManager.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Editor/StaleColliderCache.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/StringUtils.h"

#include <atomic>
#include <thread>
#include <utility>

namespace Vorna {

namespace {

std::atomic<bool> s_AutoCleanupInFlight = false;

void RunSilentCleanup(const std::filesystem::path& assetDirectory, const std::filesystem::path& cacheDirectory, std::unordered_set<uint64_t> colliders,
                      const StaleColliderCancelFlag& cancel)
{
	const StaleColliderScanResult scan = ScanStaleColliderCache(assetDirectory, cacheDirectory, std::move(colliders), cancel);
	if (scan.StaleJoltFiles.empty() && scan.StaleMujocoFiles.empty())
	{
		EditorAppLog::Info("Colliders: stale-collider cleanup found nothing to remove.");
		return;
	}
	// Nobody reviews a silent clean-up: what only an unreadable scene refers to must not go.
	if (scan.ParseFailures != 0)
	{
		EditorAppLog::Warn("Colliders: stale-collider cleanup deleted nothing: {} scene/prefab file(s) could not be parsed, so their collider cache "
		                   "files would look stale.",
		                   scan.ParseFailures);
		return;
	}
	const StaleColliderDeleteResult deleted = DeleteStaleColliderFiles(scan, cancel);
	EditorAppLog::Info("Colliders: removed stale collider cache files. Deleted={} Failed={} Freed={}", deleted.DeletedCount, deleted.FailedCount,
	                   Utils::BytesToString(deleted.FreedBytes));
	if (deleted.FailedCount != 0)
		EditorAppLog::Warn("Colliders: {} file(s) could not be deleted (likely locked).", deleted.FailedCount);
}

} // namespace

void CollidersManager::StartRemoveStaleCollidersCleanupAsync()
{
	bool idle = false;
	if (!s_AutoCleanupInFlight.compare_exchange_strong(idle, true))
		return;
	std::unordered_set<uint64_t> colliders = CollectMeshColliderHandles();
	std::filesystem::path assetDirectory = Project::GetActiveAssetDirectory();
	std::filesystem::path cacheDirectory = Project::GetCacheDirectory();
	auto cancel = std::make_shared<std::atomic<bool>>(false);
	std::thread([assetDirectory = std::move(assetDirectory), cacheDirectory = std::move(cacheDirectory), colliders = std::move(colliders),
	             cancel = std::move(cancel)]() mutable {
		RunSilentCleanup(assetDirectory, cacheDirectory, std::move(colliders), cancel);
		s_AutoCleanupInFlight.store(false);
	}).detach();
}

bool CollidersManager::IsCleanupInFlight()
{
	return s_AutoCleanupInFlight.load();
}

} // namespace Vorna
