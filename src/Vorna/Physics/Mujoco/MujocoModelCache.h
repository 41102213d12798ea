#pragma once

#include "Vorna/Core/UUID.h"
#include "Vorna/Physics/Mujoco/MujocoFwd.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>

// Compiled MuJoCo models kept on disk, so that starting Play or Simulate again loads a model
// instead of parsing and compiling the robot and the scene's proxies anew. One file per MuJoCo
// scene asset and key, "<asset handle>-<key in 16 hex digits>.mjb" in the project's
// "Cache/Mujoco/Models" folder, holding MuJoCo's own binary model as the compiler made it (proxies,
// equality constraints and the grown arena in, model overrides not yet applied).
//
// The key digests everything the compiled model depends on with 64-bit FNV-1a: the MuJoCo
// version, the asset handle, the asset's files, its axis conversion, every proxy of the model
// (sorted by UUID, with the transforms of all its ancestors and its joint and collider fields;
// never the ids a build writes back), the equality constraints, the root's translation and the
// source of every mesh collider (its detail regions and the content of its hull asset, else of its
// mesh). A changed input gives another file; old files stay until removed by hand.
//
// Any thread; two builds writing one file replace it whole, one after the other.
namespace Vorna {

class MujocoProxySelection;
class MujocoSceneAsset;

// The key of the model `selection`'s root builds from `asset` (handle `assetHandle`) with the root at
// `rootTranslation` (engine frame).
uint64_t ComputeMujocoModelCacheKey(const MujocoProxySelection& selection, UUID assetHandle, const MujocoSceneAsset& asset,
                                    const glm::vec3& rootTranslation);

// The cache file of (asset, key), after creating its folder. Empty, with one error logged, when
// the active project has no folder or the folder cannot be created: the build then goes without
// the cache.
std::optional<std::filesystem::path> GetMujocoModelCachePath(UUID assetHandle, uint64_t key);

// The model stored at `path`; null when there is no file or MuJoCo refuses it (unreadable,
// truncated, foreign or from another MuJoCo version), which counts as a miss. The caller owns
// the model.
mjModel* LoadCachedMujocoModel(const std::filesystem::path& path);

// Stores `model` at `path` through a temporary sibling renamed over it, so a reader never sees a
// half-written file. False, with an error logged, when the file cannot be written.
bool SaveCachedMujocoModel(const mjModel* model, const std::filesystem::path& path);

} // namespace Vorna
