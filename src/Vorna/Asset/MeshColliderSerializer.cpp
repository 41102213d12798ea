#include "Vorna/Asset/MeshColliderSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <algorithm>

namespace Vorna {

namespace {

using SceneYaml::Emit;
using SceneYaml::EmitKeyValue;

// The reader's fallbacks; three differ from a new collider's values on purpose (older files
// without these keys were cooked with them).
constexpr float FallbackFriction = 0.1f;
constexpr float FallbackRestitution = 0.05f;
constexpr float FallbackWeldTolerance = 0.1f;
constexpr float MinWeldTolerance = 0.05f;
constexpr float MaxWeldTolerance = 1.0f;
constexpr float MinAreaTestEpsilon = 0.06f;

// A scale of exactly three numbers; anything else counts as missing.
glm::vec3 ReadScale(const YAML::Node& node)
{
	const glm::vec3 unit(1.0f);
	if (!node.IsDefined() || !node.IsSequence() || node.size() != 3)
		return unit;
	glm::vec3 scale;
	for (int axis = 0; axis < 3; ++axis)
	{
		const std::optional<float> value = SceneYaml::TryAs<float>(node[axis]);
		if (!value)
			return unit;
		scale[axis] = *value;
	}
	return scale;
}

// The complexity is stored as one character whose code is the value. A code that names no
// complexity (a hand-written digit reads as its character code) falls back to the default.
ECollisionComplexity ReadComplexity(const YAML::Node& node)
{
	if (!node.IsDefined() || !node.IsScalar() || node.Scalar().starts_with('-'))
		return ECollisionComplexity::Default;
	const std::optional<uint8_t> code = SceneYaml::TryAsByteCharacter(node);
	if (!code)
		return ECollisionComplexity::Default;
	if (*code > uint8_t(ECollisionComplexity::UseSimpleAsComplex))
	{
		VN_CORE_WARN("Mesh collider: collision complexity code {} names no complexity; read as Default", *code);
		return ECollisionComplexity::Default;
	}
	return static_cast<ECollisionComplexity>(*code);
}

} // namespace

std::string MeshColliderSerializer::SerializeToYAML(const Ref<MeshColliderAsset>& asset) const
{
	YAML::Emitter out;
	out << YAML::BeginMap;
	EmitKeyValue(out, "ColliderMesh", asset->ColliderMesh);
	EmitKeyValue(out, "EnableVertexWelding", asset->EnableVertexWelding);
	EmitKeyValue(out, "VertexWeldTolerance", asset->VertexWeldTolerance);
	EmitKeyValue(out, "FlipNormals", asset->FlipNormals);
	EmitKeyValue(out, "CheckZeroAreaTriangles", asset->CheckZeroAreaTriangles);
	EmitKeyValue(out, "AreaTestEpsilon", asset->AreaTestEpsilon);
	EmitKeyValue(out, "ShiftVerticesToOrigin", asset->ShiftVerticesToOrigin);
	EmitKeyValue(out, "AlwaysShareShape", asset->AlwaysShareShape);
	out << YAML::Key << "CollisionComplexity" << YAML::Value;
	SceneYaml::EmitByteCharacter(out, uint8_t(asset->CollisionComplexity));
	EmitKeyValue(out, "ColliderScale", asset->ColliderScale);
	EmitKeyValue(out, "PreviewScale", asset->PreviewScale);
	out << YAML::Key << "ColliderMaterial" << YAML::Value << YAML::BeginMap;
	EmitKeyValue(out, "Friction", asset->Material.Friction);
	EmitKeyValue(out, "Restitution", asset->Material.Restitution);
	out << YAML::EndMap << YAML::EndMap;
	return out.c_str();
}

bool MeshColliderSerializer::DeserializeFromYAML(const std::string& text, const Ref<MeshColliderAsset>& asset) const
{
	using SceneYaml::As;
	const YAML::Node loaded = YAML::Load(text);
	const YAML::Node root = loaded.IsMap() ? loaded : YAML::Node(YAML::NodeType::Map);

	asset->ColliderMesh = As<uint64_t>(root["ColliderMesh"], 0);
	asset->EnableVertexWelding = As<bool>(root["EnableVertexWelding"], true);
	asset->VertexWeldTolerance = std::clamp(As<float>(root["VertexWeldTolerance"], FallbackWeldTolerance), MinWeldTolerance, MaxWeldTolerance);
	asset->FlipNormals = As<bool>(root["FlipNormals"], false);
	asset->CheckZeroAreaTriangles = As<bool>(root["CheckZeroAreaTriangles"], false);
	asset->AreaTestEpsilon = std::max(As<float>(root["AreaTestEpsilon"], MinAreaTestEpsilon), MinAreaTestEpsilon);
	asset->ShiftVerticesToOrigin = As<bool>(root["ShiftVerticesToOrigin"], false);
	asset->AlwaysShareShape = As<bool>(root["AlwaysShareShape"], false);
	asset->CollisionComplexity = ReadComplexity(root["CollisionComplexity"]);
	asset->ColliderScale = ReadScale(root["ColliderScale"]);
	asset->PreviewScale = ReadScale(root["PreviewScale"]);

	const YAML::Node material = root["ColliderMaterial"];
	const bool hasMaterial = material.IsDefined() && material.IsMap();
	asset->Material.Friction = hasMaterial ? As<float>(material["Friction"], FallbackFriction) : FallbackFriction;
	asset->Material.Restitution = hasMaterial ? As<float>(material["Restitution"], FallbackRestitution) : FallbackRestitution;
	return true;
}

Ref<MeshColliderAsset> MeshColliderSerializer::ReadCollider(const std::string& text, const std::string& source) const
{
	Ref<MeshColliderAsset> collider = Ref<MeshColliderAsset>::Create();
	try
	{
		DeserializeFromYAML(text, collider);
		return collider;
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetManager", "Mesh collider {} cannot be read: {}", source, exception.what());
	}
	return nullptr;
}

void MeshColliderSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const
{
	const Ref<MeshColliderAsset> collider = asset.As<MeshColliderAsset>();
	if (!collider || asset->GetAssetType() != AssetType::MeshCollider)
	{
		VN_CORE_ERROR("MeshColliderSerializer: {} is not a mesh collider; nothing written", metadata.FilePath.generic_string());
		return;
	}
	const std::filesystem::path path = Project::GetActiveAssetDirectory() / metadata.FilePath;
	if (const std::error_code error = WriteFileAtomically(path, SerializeToYAML(collider)))
		VN_CORE_ERROR("MeshColliderSerializer: Failed to write {} ({})", path.string(), error.message());
}

bool MeshColliderSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	const std::filesystem::path path = Project::GetActiveAssetDirectory() / metadata.FilePath;
	const std::optional<std::string> text = FileSystem::ReadTextFile(path);
	if (!text || text->empty())
		return false;
	Ref<MeshColliderAsset> collider = ReadCollider(*text, path.string());
	if (!collider)
		return false;
	collider->Handle = metadata.Handle;
	asset = collider;
	return true;
}

bool MeshColliderSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	const Ref<MeshColliderAsset> collider = AssetManager::GetAsset<MeshColliderAsset>(handle);
	if (!collider)
	{
		VN_CORE_ERROR_TAG("AssetPack", "Mesh collider {} is not available for packing", handle);
		return false;
	}
	info.Offset = stream.GetStreamPosition();
	if (!stream.WriteString(SerializeToYAML(collider)))
		return false;
	info.Size = stream.GetStreamPosition() - info.Offset;
	return true;
}

Ref<Asset> MeshColliderSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	stream.SetStreamPosition(info.PackedOffset);
	std::string text;
	if (!stream.ReadString(text))
	{
		VN_CORE_ERROR_TAG("AssetPack", "Mesh collider at offset {} is cut short", info.PackedOffset);
		return nullptr;
	}
	return ReadCollider(text, fmt::format("at pack offset {}", info.PackedOffset));
}

} // namespace Vorna
