#pragma once

#include "Vorna/Asset/AssetSerializer.h"
#include "Vorna/Core/Ref.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace Vorna {

class MeshSource;
class StreamReader;
class StreamWriter;

// One material of a packed mesh source, field by field as stored.
struct MeshMaterial
{
	std::string MaterialName;
	std::string ShaderName; // "VornaPBR_Static" or "VornaPBR_Transparent"
	glm::vec3 AlbedoColor{ 0.8f };
	float Emission = 0.0f;
	float Metalness = 0.0f;
	float Roughness = 0.4f;
	bool UseNormalMap = false;
	uint64_t AlbedoMap = 0; // texture asset handles as the material stores them; 0 for none
	uint64_t NormalMap = 0;
	uint64_t MetalnessMap = 0;
	uint64_t RoughnessMap = 0;

	static void Serialize(StreamWriter* stream, const MeshMaterial& material);
	static void Deserialize(StreamReader* stream, MeshMaterial& material);
};

// The rest of a material's parameters, in the block's extension section (one per material, in
// material order); blocks written before it existed have none and read with the defaults.
struct MeshMaterialExtension
{
	float Transparency = 0.5f;
	float IOR = 1.5f;
	float Transmission = 1.0f;
	float Thickness = 0.5f;
	glm::vec3 AbsorptionColor{ 1.0f };
	glm::vec2 UVScale{ 1.0f };
	glm::vec2 UVOffset{ 0.0f };
	uint32_t MaterialFlags = 0; // the material's flags word
};
static_assert(sizeof(MeshMaterialExtension) == 48);

// The "VNMS" block of a mesh source inside an asset pack: a 136-byte header (magic, version 1,
// flags, the extension section's offset and size in the reserved bytes, then offset and size of
// each section relative to the block's start) followed by the node, submesh, material, vertex,
// index, animation and extension sections. Flags: 1 materials, 2 cached clips, 4 skeleton,
// 8 material extension. Main thread (materials are created on read).
class MeshRuntimeSerializer
{
public:
	static constexpr uint32_t Version = 1;
	static constexpr uint64_t HeaderSize = 136;

	enum Flags : uint32_t
	{
		HasMaterials = 1,
		HasAnimations = 2,
		HasSkeleton = 4,
		HasMaterialExtension = 8
	};

	// Writes the block of the mesh source `handle` at the stream's position and fills `info`;
	// false, with an error line, when the source is not available or the stream failed.
	static bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info);
	// Reads the block at the entry's offset, within its packed size. A new source marked
	// runtime with handle 0 (the pack loader sets it), or null with one error line when the
	// block is damaged.
	static Ref<MeshSource> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info);

	// The block of `source` at the stream's position; false when the stream failed. Material
	// handles are resolved through the asset manager.
	static bool WriteBlock(const MeshSource& source, StreamWriter& stream);
	// The block at the stream's position, no longer than `limit` bytes (0: up to the stream's end).
	static Ref<MeshSource> ReadBlock(StreamReader& stream, uint64_t limit = 0);
};

} // namespace Vorna
