#pragma once

#include "Vorna/Asset/Asset.h"

#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <string>

namespace Vorna {

// A robot or environment described in MuJoCo's MJCF format, in its file form: the path of the
// MJCF file, whose includes and meshes MuJoCo resolves beside it. It also fixes the rotation
// between MuJoCo's Z-up frame and the engine's Y-up frame. The asset's own compiled model, its
// name lists, actuators, mesh cache and the packed form of asset packs come with the MuJoCo bridge.
class MujocoSceneAsset : public Asset
{
public:
	explicit MujocoSceneAsset(std::filesystem::path filePath);

	static constexpr AssetType GetStaticType() { return AssetType::MujocoScene; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// The MJCF file's name without folder and extension.
	std::string GetName() const { return m_FilePath.stem().string(); }
	const std::filesystem::path& GetFilePath() const { return m_FilePath; }

	// Whether the frame rotations turn MuJoCo's Z up into the engine's Y up (true at first);
	// false makes both the identity.
	void SetConvertZUpToYUp(bool convert);
	bool GetConvertZUpToYUp() const { return m_ConvertZUpToYUp; }
	// Turns MuJoCo-frame vectors into engine-frame vectors.
	const glm::quat& GetMujocoToEngineRotation() const { return m_MujocoToEngineRotation; }
	// The inverse.
	const glm::quat& GetEngineToMujocoRotation() const { return m_EngineToMujocoRotation; }

private:
	std::filesystem::path m_FilePath;
	glm::quat m_MujocoToEngineRotation;
	glm::quat m_EngineToMujocoRotation;
	bool m_ConvertZUpToYUp = true;
};

} // namespace Vorna
