#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Core/Buffer.h"
#include "Vorna/Physics/Mujoco/MujocoActuator.h"
#include "Vorna/Physics/Mujoco/MujocoFwd.h"
#include "Vorna/Physics/Mujoco/MujocoVFS.h"

#include <glm/gtc/quaternion.hpp>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vorna {

// A robot or environment described in MuJoCo's MJCF format, with every file it refers to
// (included model files, meshes, textures). Two forms:
// - file form (editor projects): the MJCF file's path; MuJoCo reads it and its files from disk;
// - packed form (asset packs): the root file's name, the packed entries and one blob holding every
//   packed file; MuJoCo reads them through a virtual file system.
//
// Construction parses and compiles the scene once for the asset's own use: the compiled model,
// the body and site names (picked by name in the motion-graph editor) and the actuators (driven
// from the inspector and scripts). A scene that does not parse or compile still gives a complete
// asset, without model, names or actuators; the errors go to the editor's log. Each scene
// instance builds its own model from the same files, with the frame rotations and the content
// hash this asset supplies.
//
// The asset does not change after construction, apart from the Z-up conversion and the mesh
// cache, so any thread may read it. The mesh cache is shared by concurrent instantiations.
class MujocoSceneAsset : public Asset
{
public:
	// File form: parses and compiles the MJCF file at `filePath`.
	explicit MujocoSceneAsset(std::filesystem::path filePath);
	// Packed form: takes over `entries` and the bytes of `blob` (the caller keeps no use of them)
	// and parses and compiles `rootFile`, a name among the entries.
	MujocoSceneAsset(std::filesystem::path rootFile, std::vector<MujocoVFS::PackedFileEntry> entries, Buffer blob);
	~MujocoSceneAsset() override;

	MujocoSceneAsset(const MujocoSceneAsset&) = delete;
	MujocoSceneAsset& operator=(const MujocoSceneAsset&) = delete;

	static constexpr AssetType GetStaticType() { return AssetType::MujocoScene; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// The MJCF file's name without folder and extension.
	std::string GetName() const { return m_FilePath.stem().string(); }
	// File form: the MJCF file. Packed form: the root file's name within the packed files.
	const std::filesystem::path& GetFilePath() const { return m_FilePath; }
	// The packed entries and blob; both empty in the file form.
	const std::vector<MujocoVFS::PackedFileEntry>& GetPackedFiles() const { return m_PackedFiles; }
	const Buffer& GetPackedBuffer() const { return m_PackedBuffer; }

	// Folds the scene's content into the caller's running 64-bit FNV-1a `hash`: every file the
	// scene depends on, named by its path relative to the root file's folder, so the value does not
	// change when the project moves, nor when line ends change between CR-LF and LF. The packed
	// form hashes its entries, and gives the same value as the file form of the same files. A root
	// file that does not parse contributes its name and its own bytes only. Never fails.
	void HashContent(uint64_t& hash) const;

	// The asset's own compiled model; null when the scene failed to parse or compile.
	const mjModel* GetModel() const { return m_Model; }

	// Names of the bodies (world excluded, model order), then of the sites; unnamed ones are left
	// out. Empty without a model.
	const std::vector<std::string>& GetBodyAndSiteNames() const { return m_BodyAndSiteNames; }
	// Position of the first entry of GetBodyAndSiteNames equal to `name`; -1 when none is (and for
	// the empty name).
	int32_t GetBodyOrSiteIndex(std::string_view name) const;

	// One entry per actuator of the model, in model order; empty without a model.
	const std::vector<MujocoActuator>& GetActuators() const { return m_Actuators; }
	uint32_t GetActuatorCount() const { return static_cast<uint32_t>(m_Actuators.size()); }
	// The actuator at `index`; null at or beyond GetActuatorCount().
	MujocoActuator* GetActuator(uint32_t index);
	const MujocoActuator* GetActuator(uint32_t index) const;
	// The first actuator named exactly `name`; null when none is.
	MujocoActuator* GetActuatorByName(std::string_view name);

	// Bit g set: the model's geoms of group g get entities when the scene is instantiated.
	uint32_t GetVisibleGeomGroupMask() const { return m_VisibleGeomGroupMask; }

	// Whether the frame rotations turn MuJoCo's Z up into the engine's Y up (true at first);
	// false makes both the identity.
	void SetConvertZUpToYUp(bool convert);
	bool GetConvertZUpToYUp() const { return m_ConvertZUpToYUp; }
	// Turns MuJoCo-frame vectors into engine-frame vectors.
	const glm::quat& GetMujocoToEngineRotation() const { return m_MujocoToEngineRotation; }
	// The inverse.
	const glm::quat& GetEngineToMujocoRotation() const { return m_EngineToMujocoRotation; }

	// The handle of the mesh asset made for the scene's geometry under `key` (the geom's full
	// name), made by `create` the first time the key is asked for. Concurrent instantiations share
	// one mesh per key: a caller that finds the key being made waits for it instead of making a
	// second one. A `create` that returns 0 caches nothing, so a later call tries again. The
	// asset unloads every cached mesh when it is destroyed. Any thread.
	UUID GetOrCreateMesh(const std::string& key, const std::function<UUID()>& create);

private:
	// Parses and compiles the scene, reading through `vfs` when it is not null; `packed` only
	// chooses the wording of the error messages.
	void LoadModel(const mjVFS* vfs, bool packed);
	void BuildBodyAndSiteNames();
	void BuildActuators();

	void HashPackedFiles(uint64_t& hash) const;
	void HashDependencyFiles(uint64_t& hash) const;

private:
	std::mutex m_MeshCacheMutex; // guards m_MeshesInFlight and m_MeshCache
	std::condition_variable m_MeshCacheCondition; // notified each time a made mesh is stored
	std::unordered_set<std::string> m_MeshesInFlight; // keys whose mesh a caller is making now
	std::unordered_map<std::string, UUID> m_MeshCache; // key -> memory-only mesh asset

	std::vector<MujocoVFS::PackedFileEntry> m_PackedFiles;
	Buffer m_PackedBuffer; // owned
	std::filesystem::path m_FilePath;
	std::vector<std::string> m_BodyAndSiteNames;
	std::vector<MujocoActuator> m_Actuators;
	mjModel* m_Model = nullptr; // owned
	glm::quat m_MujocoToEngineRotation;
	glm::quat m_EngineToMujocoRotation;
	uint32_t m_VisibleGeomGroupMask = 7; // groups 0, 1 and 2
	bool m_ConvertZUpToYUp = true;
};

} // namespace Vorna
