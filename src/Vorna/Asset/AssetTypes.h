#pragma once

#include <cstdint>
#include <string_view>

namespace Vorna {

// The closed list of asset types. Values are stored in files and must never change.
enum class AssetType : uint16_t
{
	None = 0,
	Scene = 1,
	Prefab = 2,
	Mesh = 3,
	StaticMesh = 4,
	MeshSource = 5,
	ConvexHull = 6,
	Material = 7,
	Texture = 8,
	EnvMap = 9,
	Audio = 10,
	SoundConfig = 11,
	SpatializationConfig = 12,
	Font = 13,
	Script = 14,
	ScriptFile = 15,
	MeshCollider = 16,
	SoundGraphSound = 17,
	Animation = 18,
	AnimationGraph = 19,
	MujocoScene = 20,
	Motion = 21,
	MotionGraph = 22,
	OnnxModel = 23,
	OnnxPolicy = 24,
	ParquetFile = 25
};

inline constexpr uint16_t AssetTypeCount = 26;

// Bits of Asset::Flags. Bit 1 is reserved; like Invalid it makes an asset not valid.
enum class AssetFlag : uint16_t
{
	None = 0,
	Reserved = 1u << 0,
	Invalid = 1u << 1
};

namespace Utils {

// Exact, case-sensitive name of a type; "MeshAsset" is the older name of MeshSource.
// Any other text gives None.
AssetType AssetTypeFromString(std::string_view text);
// The enumerator's name; "None" for values outside the enumeration.
const char* AssetTypeToString(AssetType type);

} // namespace Utils

} // namespace Vorna
