#include "Vorna/Asset/MaterialAssetSerializer.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Asset/AssetManager/EditorAssetSystem.h"
#include "Vorna/Asset/AssetYAML.h"
#include "Vorna/Asset/AssetYAMLReads.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Scene/Serialization/SceneYaml.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <yaml-cpp/yaml.h>

namespace Vorna {

namespace {

constexpr const char* LogTag = "AssetManager";

using AssetYAML::GuardedRead;

// The reader's own values for missing keys; they differ in places from a new material's.
struct ReadDefaults
{
	static constexpr float Emission = 0.0f;
	static constexpr float Metalness = 0.0f;
	static constexpr float OpaqueRoughness = 0.5f;
	static constexpr float Transparency = 1.0f;
	static constexpr float IOR = 1.5f;
	static constexpr float Transmission = 0.0f;
	static constexpr float Thickness = 0.5f;
	static constexpr float TransparentRoughness = 0.1f;
	static inline const glm::vec3 AlbedoColor{ 0.8f };
	static inline const glm::vec3 AbsorptionColor{ 1.0f };
	static inline const glm::vec2 UVScale{ 1.0f };
	static inline const glm::vec2 UVOffset{ 0.0f };
};

// Transparency is a matter of the shader: the very shader object the library holds for the
// transparent PBR material. Without a shader (no renderer) the asset's own kind decides.
bool UsesTransparentShader(const MaterialAsset& material)
{
	const Ref<Shader>& shader = material.GetMaterial()->GetShader();
	if (!shader)
		return material.IsTransparent();
	const Ref<ShaderLibrary> library = Renderer::GetShaderLibrary();
	return library && library->GetShaders().contains("VornaPBR_Transparent") && library->Get("VornaPBR_Transparent") == shader;
}

// The handle a map is written with: 0 for none and for the renderer's white texture.
AssetHandle WrittenMapHandle(AssetHandle handle)
{
	if (handle == 0)
		return 0;
	const Ref<Texture2D> white = Renderer::GetWhiteTexture();
	return white && white->Handle == handle ? AssetHandle(0) : handle;
}

// A map is bound only to a handle the asset manager knows as a texture.
bool IsKnownTexture(AssetHandle handle)
{
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	return handle != 0 && manager && manager->IsAssetHandleValid(handle) && manager->GetAssetType(handle) == AssetType::Texture;
}

// The "Material" map of a parsed file; an undefined node when there is none.
YAML::Node MaterialNode(const YAML::Node& root)
{
	return root.IsMap() ? root["Material"] : YAML::Node(YAML::NodeType::Undefined);
}

void RegisterMapDependencies(const YAML::Node& material, UUID handle)
{
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!manager)
		return;
	manager->DeregisterDependencies(handle);
	// All four whatever the kind; a 0 only enters the material in the dependency table, so a
	// material without maps is known to have none.
	for (const char* key : { "AlbedoMap", "NormalMap", "MetalnessMap", "RoughnessMap" })
		manager->RegisterDependency(AssetHandle(GuardedRead<uint64_t>(material, key, 0)), handle);
}

} // namespace

std::string MaterialAssetSerializer::SerializeToYAML(const Ref<MaterialAsset>& material) const
{
	const bool transparent = UsesTransparentShader(*material);
	YAML::Emitter out;
	out << YAML::BeginMap << YAML::Key << "Material" << YAML::Value << YAML::BeginMap;
	SceneYaml::EmitKeyValue(out, "Transparent", transparent);
	SceneYaml::EmitKeyValue(out, "AlbedoColor", material->GetAlbedoColor());
	SceneYaml::EmitKeyValue(out, "Emission", material->GetEmission());
	SceneYaml::EmitKeyValue(out, "UVScale", material->GetUVScale());
	SceneYaml::EmitKeyValue(out, "UVOffset", material->GetUVOffset());
	if (transparent)
	{
		SceneYaml::EmitKeyValue(out, "Transparency", material->GetTransparency());
		SceneYaml::EmitKeyValue(out, "IOR", material->GetIOR());
		SceneYaml::EmitKeyValue(out, "Transmission", material->GetTransmission());
		SceneYaml::EmitKeyValue(out, "Thickness", material->GetThickness());
		SceneYaml::EmitKeyValue(out, "AbsorptionColor", material->GetAbsorptionColor());
		SceneYaml::EmitKeyValue(out, "Roughness", material->GetRoughness());
		SceneYaml::EmitKeyValue(out, "UseNormalMap", material->IsUsingNormalMap());
	}
	else
	{
		SceneYaml::EmitKeyValue(out, "UseNormalMap", material->IsUsingNormalMap());
		SceneYaml::EmitKeyValue(out, "Metalness", material->GetMetalness());
		SceneYaml::EmitKeyValue(out, "Roughness", material->GetRoughness());
	}
	// The handle each map was set to, so that a texture still loading keeps its place in the file;
	// a memory-only texture is written as 0 by the handle's conversion.
	SceneYaml::EmitKeyValue(out, "AlbedoMap", UUID(WrittenMapHandle(material->GetAlbedoMapHandle())));
	if (!transparent)
		SceneYaml::EmitKeyValue(out, "MetalnessMap", UUID(WrittenMapHandle(material->GetMetalnessMapHandle())));
	SceneYaml::EmitKeyValue(out, "NormalMap", UUID(WrittenMapHandle(material->GetNormalMapHandle())));
	SceneYaml::EmitKeyValue(out, "RoughnessMap", UUID(WrittenMapHandle(material->GetRoughnessMapHandle())));
	SceneYaml::EmitKeyValue(out, "MaterialFlags", material->GetMaterial()->GetFlags());
	out << YAML::EndMap << YAML::EndMap;
	return std::string(out.c_str()) + "\n";
}

void MaterialAssetSerializer::DeserializeFromYAML(const std::string& text, Ref<MaterialAsset>& out, UUID handle) const
{
	const YAML::Node material = MaterialNode(YAML::Load(text));
	RegisterMapDependencies(material, handle);

	const bool transparent = GuardedRead(material, "Transparent", false);
	out = Ref<MaterialAsset>::Create(transparent);
	// Before any map: setting one registers the texture as a dependency of this handle.
	out->Handle = handle;

	out->SetAlbedoColor(GuardedRead(material, "AlbedoColor", ReadDefaults::AlbedoColor));
	out->SetEmission(GuardedRead(material, "Emission", ReadDefaults::Emission));
	out->SetUVScale(GuardedRead(material, "UVScale", ReadDefaults::UVScale));
	out->SetUVOffset(GuardedRead(material, "UVOffset", ReadDefaults::UVOffset));
	out->SetUseNormalMap(GuardedRead(material, "UseNormalMap", false));
	if (transparent)
	{
		out->SetTransparency(GuardedRead(material, "Transparency", ReadDefaults::Transparency));
		out->SetIOR(GuardedRead(material, "IOR", ReadDefaults::IOR));
		out->SetTransmission(GuardedRead(material, "Transmission", ReadDefaults::Transmission));
		out->SetThickness(GuardedRead(material, "Thickness", ReadDefaults::Thickness));
		out->SetAbsorptionColor(GuardedRead(material, "AbsorptionColor", ReadDefaults::AbsorptionColor));
		out->SetRoughness(GuardedRead(material, "Roughness", ReadDefaults::TransparentRoughness));
	}
	else
	{
		out->SetMetalness(GuardedRead(material, "Metalness", ReadDefaults::Metalness));
		out->SetRoughness(GuardedRead(material, "Roughness", ReadDefaults::OpaqueRoughness));
	}

	const AssetHandle albedo = GuardedRead<uint64_t>(material, "AlbedoMap", 0);
	const AssetHandle metalness = transparent ? AssetHandle(0) : AssetHandle(GuardedRead<uint64_t>(material, "MetalnessMap", 0));
	const AssetHandle normal = GuardedRead<uint64_t>(material, "NormalMap", 0);
	const AssetHandle roughness = GuardedRead<uint64_t>(material, "RoughnessMap", 0);
	if (IsKnownTexture(albedo))
		out->SetAlbedoMap(albedo);
	if (IsKnownTexture(normal))
		out->SetNormalMap(normal);
	if (IsKnownTexture(metalness))
		out->SetMetalnessMap(metalness);
	if (IsKnownTexture(roughness))
		out->SetRoughnessMap(roughness);

	const Ref<Material>& shaded = out->GetMaterial();
	shaded->SetFlags(GuardedRead(material, "MaterialFlags", shaded->GetFlags()));
}

void MaterialAssetSerializer::RegisterDependenciesFromYAML(const std::string& text, UUID handle) const
{
	YAML::Node material;
	try
	{
		material = MaterialNode(YAML::Load(text));
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG(LogTag, "Material file of asset {} is not YAML: {}", uint64_t(handle), exception.what());
	}
	RegisterMapDependencies(material, handle);
}

void MaterialAssetSerializer::Serialize(const AssetMetadata& metadata, const Ref<Asset>& asset) const
{
	const Ref<MaterialAsset> material = asset.As<MaterialAsset>();
	if (!material)
	{
		VN_CORE_ERROR_TAG(LogTag, "Asset {} is not a material; {} left as it is", uint64_t(metadata.Handle), metadata.FilePath.generic_string());
		return;
	}
	const std::filesystem::path path = EditorAssetSystem::GetFileSystemPath(metadata);
	if (const std::error_code error = WriteFileAtomically(path, SerializeToYAML(material)))
		VN_CORE_ERROR_TAG(LogTag, "Could not write material {}: {}", path.string(), error.message());
}

bool MaterialAssetSerializer::TryLoadData(const AssetMetadata& metadata, Ref<Asset>& asset) const
{
	try
	{
		Ref<MaterialAsset> material;
		DeserializeFromYAML(GetYAML(metadata), material, metadata.Handle);
		asset = material;
		return true;
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG(LogTag, "Material file {} is not YAML: {}", metadata.FilePath.generic_string(), exception.what());
		return false;
	}
}

void MaterialAssetSerializer::RegisterDependencies(const AssetMetadata& metadata) const
{
	RegisterDependenciesFromYAML(GetYAML(metadata), metadata.Handle);
}

bool MaterialAssetSerializer::SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const
{
	const Ref<MaterialAsset> material = AssetManager::GetAsset<MaterialAsset>(handle);
	if (!material)
	{
		VN_CORE_ERROR_TAG(LogTag, "Material {} could not be loaded for the asset pack", uint64_t(handle));
		return false;
	}
	info.Offset = stream.GetStreamPosition();
	stream.WriteString(SerializeToYAML(material));
	info.Size = stream.GetStreamPosition() - info.Offset;
	return stream.IsStreamGood();
}

Ref<Asset> MaterialAssetSerializer::DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const
{
	stream.SetStreamPosition(info.PackedOffset);
	std::string text;
	if (!stream.ReadString(text))
	{
		VN_CORE_ERROR_TAG("AssetPack", "Could not read a material from the asset pack");
		return nullptr;
	}
	try
	{
		Ref<MaterialAsset> material;
		DeserializeFromYAML(text, material, 0);
		return material;
	}
	catch (const YAML::Exception& exception)
	{
		VN_CORE_ERROR_TAG("AssetPack", "A material in the asset pack is not YAML: {}", exception.what());
		return nullptr;
	}
}

} // namespace Vorna
