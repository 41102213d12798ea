#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_set>
#include <vector>

namespace YAML {
class Node;
}

namespace Vorna {

// Cancels a scan or a deletion before its next directory entry or file; shared between whoever
// starts the task and the task, which only reads it.
using StaleColliderCancelFlag = std::shared_ptr<std::atomic<bool>>;

// The cache files nothing in the project refers to any more.
struct StaleColliderScanResult
{
	std::vector<std::filesystem::path> StaleJoltFiles;   // "Cache/Colliders/Jolt/Mesh-<collider>-*.vmc", in listing order
	std::vector<std::filesystem::path> StaleMujocoFiles; // "Cache/Mujoco/Convex/<mesh>-<key>.mjcch", in listing order
	uint64_t StaleBytes = 0;     // sizes of all listed files; an unreadable size counts 0
	uint32_t ParseFailures = 0;  // scene and prefab files that failed to load or to walk
};

struct StaleColliderDeleteResult
{
	uint32_t DeletedCount = 0;
	uint32_t FailedCount = 0;
	uint64_t FreedBytes = 0; // each deleted file's size, read just before it went
	std::vector<std::filesystem::path> FailedPaths; // in the order they were tried
};

// The handles of the mesh collider assets the active project's asset manager knows; empty without
// one. Main thread.
std::unordered_set<uint64_t> CollectMeshColliderHandles();

// Adds the collider handles ("ColliderHandle") and the decomposed mesh handles ("StaticMesh" of a
// map whose "ConvexHullAsset" is set or whose "UseConvexDecomposition" is true) held anywhere in
// `node`; 0 is never added. Any thread.
void VisitYamlForColliderReferences(const YAML::Node& node, std::unordered_set<uint64_t>& referencedColliders,
                                    std::unordered_set<uint64_t>& referencedMeshes);

// Walks every ".vscene" and ".vprefab" file under `assetDirectory` for references, then lists the
// cooked Jolt and convex cache files directly inside the two cache folders whose handle nothing
// refers to. A file that fails to parse counts in ParseFailures and protects nothing. A raised
// cancel returns what was gathered so far. Touches only the file system: any thread.
StaleColliderScanResult ScanStaleColliderCache(const std::filesystem::path& assetDirectory, const std::filesystem::path& cacheDirectory,
                                               std::unordered_set<uint64_t> referencedColliders, const StaleColliderCancelFlag& cancel);

// Deletes the scan's Jolt files, then its MuJoCo files, until the cancel flag is raised; a file
// that is already gone counts as failed. Any thread.
StaleColliderDeleteResult DeleteStaleColliderFiles(const StaleColliderScanResult& scan, const StaleColliderCancelFlag& cancel);

} // namespace Vorna
