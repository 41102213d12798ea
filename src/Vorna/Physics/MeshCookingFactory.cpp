#include "Vorna/Physics/MeshCookingFactory.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <fmt/format.h>

#include <cstring>
#include <string>

namespace Vorna {

namespace {

constexpr char Magic[8] = { 'V', 'o', 'r', 'n', 'a', 'M', 'C', '\0' };

template<typename T>
void Append(std::string& out, const T& value)
{
	out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template<typename T>
T ReadAt(const byte* data, uint64_t offset)
{
	T value;
	std::memcpy(&value, data + offset, sizeof(T));
	return value;
}

// Parses a whole file; false for any announced content past the end.
bool ParseFile(const Buffer& file, MeshColliderData& data)
{
	if (file.Size < MeshCookingFactory::FileHeaderSize || std::memcmp(file.Data, Magic, sizeof(Magic)) != 0)
		return false;
	if (file.Data[9] != MeshCookingFactory::FormatTag || file.Data[8] > uint8_t(MeshColliderType::Convex))
		return false;
	data.Type = MeshColliderType(file.Data[8]);
	const uint32_t count = ReadAt<uint32_t>(file.Data, 12);
	uint64_t offset = MeshCookingFactory::FileHeaderSize;
	// Each record takes at least its header: a count the file cannot hold is refused before any allocation.
	if (count > (file.Size - offset) / MeshCookingFactory::RecordHeaderSize)
		return false;
	data.Submeshes.reserve(count);
	for (uint32_t i = 0; i < count; ++i)
	{
		if (file.Size - offset < MeshCookingFactory::RecordHeaderSize)
			return false;
		SubmeshColliderData& entry = data.Submeshes.emplace_back();
		std::memcpy(&entry.Transform, file.Data + offset, sizeof(glm::mat4));
		const uint64_t size = ReadAt<uint64_t>(file.Data, offset + 64);
		offset += MeshCookingFactory::RecordHeaderSize;
		if (size > file.Size - offset)
			return false;
		entry.CopyBytes(Buffer(file.Data + offset, size));
		offset += size;
	}
	return true;
}

} // namespace

const char* CookingResultMessage(ECookingResult result)
{
	switch (result)
	{
		case ECookingResult::Success: return "";
		case ECookingResult::ZeroAreaTestFailed: return "Failed to find 4 initial vertices without a small triangle.";
		case ECookingResult::PolygonLimitReached:
			return "Successfully cooked mesh collider, but mesh polygon count exceeds 255. Either reduce the number of polygons(or use a simplified mesh for the collider), or enable the \"Quantize Input\" option.";
		case ECookingResult::LargeTriangle: return "Failed to cook triangle mesh because one or more triangles are too large. Tessellate the mesh to reduce triangle size.";
		case ECookingResult::InvalidMesh: return "Failed to cook mesh because an invalid mesh was provided. Please make sure you provide a valid mesh.";
		case ECookingResult::Failure: return "An unknown error occurred. Please check the output logs.";
	}
	return "An unknown error occurred. Please check the output logs.";
}

CookingResults MeshCookingFactory::CookMesh(UUID colliderHandle, bool invalidateOld)
{
	Ref<MeshColliderAsset> asset = AssetManager::GetAsset<MeshColliderAsset>(colliderHandle);
	if (!asset)
	{
		VN_CORE_ERROR_TAG("Physics", "Tried to cook mesh collider using an invalid mesh!");
		return { ECookingResult::InvalidMesh, ECookingResult::InvalidMesh };
	}
	return CookMesh(asset, invalidateOld);
}

bool MeshCookingFactory::SerializeMeshCollider(const std::filesystem::path& path, MeshColliderData& data)
{
	std::string bytes;
	bytes.append(Magic, sizeof(Magic));
	Append(bytes, uint8_t(data.Type));
	Append(bytes, FormatTag);
	bytes.append(2, '\0');
	Append(bytes, uint32_t(data.Submeshes.size()));
	for (const SubmeshColliderData& entry : data.Submeshes)
	{
		Append(bytes, entry.Transform);
		Append(bytes, uint64_t(entry.ColliderData.Size));
		if (entry.ColliderData.Size != 0)
			bytes.append(reinterpret_cast<const char*>(entry.ColliderData.Data), entry.ColliderData.Size);
	}

	// The writer checks the file after closing it, so a full disk fails here instead of leaving
	// a short file that a later session would refuse.
	if (const std::error_code error = WriteFileAtomically(path, bytes, MissingFolders::Create))
	{
		VN_CORE_ERROR("Failed to write collider to {0}", path.string());
		VN_CORE_ERROR_TAG("Physics", "Writing {} failed: {}", path.string(), error.message());
		data.Submeshes.clear();
		return false;
	}
	return true;
}

bool MeshCookingFactory::DeserializeMeshCollider(const std::filesystem::path& path, MeshColliderData& data)
{
	data = MeshColliderData();
	Buffer file = FileSystem::ReadBytes(path);
	const bool accepted = ParseFile(file, data);
	file.Release();
	if (!accepted)
		data = MeshColliderData();
	return accepted;
}

std::filesystem::path MeshCookingFactory::GetCacheDirectory()
{
	return Project::GetCacheDirectory() / "Colliders" / "Jolt";
}

std::filesystem::path MeshCookingFactory::GetSimpleColliderPath(UUID colliderHandle)
{
	return GetCacheDirectory() / fmt::format("Mesh-{}-Simple.vmc", uint64_t(colliderHandle));
}

std::filesystem::path MeshCookingFactory::GetComplexColliderPath(UUID colliderHandle)
{
	return GetCacheDirectory() / fmt::format("Mesh-{}-Complex.vmc", uint64_t(colliderHandle));
}

} // namespace Vorna
