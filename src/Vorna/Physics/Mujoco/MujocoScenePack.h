#pragma once

#include "Vorna/Core/Buffer.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Physics/Mujoco/MujocoVFS.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace Vorna {

class MujocoSceneAsset;

// The packed form of a MuJoCo scene, as an asset pack carries it: the root MJCF file's name and
// every file the scene depends on, back to back in one blob, each named by its path relative to
// the root file's folder (lexically normalised, '/' separated). The pack owns its blob until it is
// turned into an asset. Any thread; one thread per pack.
class MujocoScenePack
{
public:
	MujocoScenePack() = default;
	~MujocoScenePack() { m_Blob.Release(); }

	MujocoScenePack(MujocoScenePack&& other) noexcept;
	MujocoScenePack& operator=(MujocoScenePack&& other) noexcept;
	MujocoScenePack(const MujocoScenePack&) = delete;
	MujocoScenePack& operator=(const MujocoScenePack&) = delete;

	// Takes over `blob` (the caller keeps no use of it) with the entries that name its files.
	MujocoScenePack(std::filesystem::path rootFile, std::vector<MujocoVFS::PackedFileEntry> entries, Buffer blob);

	// Reads the root MJCF file at `rootFile` and every file it depends on into a pack. Empty, with
	// the reason logged, when the root file is missing or does not parse, or a dependency is
	// missing or empty. With `containingFolder` set, a dependency that does not lie inside it
	// (compared lexically, whole components) is refused too, before any file is read: a model
	// must not carry files from elsewhere on the machine into a pack that leaves it.
	static std::optional<MujocoScenePack> Gather(const std::filesystem::path& rootFile, const std::filesystem::path& containingFolder = {});

	// Builds the packed form of the asset, handing it the entries and the blob; the pack is left
	// empty.
	Ref<MujocoSceneAsset> CreateAsset() &&;

	const std::filesystem::path& GetRootFile() const { return m_RootFile; }
	const std::vector<MujocoVFS::PackedFileEntry>& GetEntries() const { return m_Entries; }
	const Buffer& GetBlob() const { return m_Blob; }

private:
	std::filesystem::path m_RootFile; // name among the entries
	std::vector<MujocoVFS::PackedFileEntry> m_Entries;
	Buffer m_Blob; // owned
};

} // namespace Vorna
