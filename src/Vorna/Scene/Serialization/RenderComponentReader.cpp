// The entity reader's rendering sections: meshes, animation, camera, lights, sky, sprites, tiles
// and text.
#include "Vorna/Scene/Serialization/SceneEntityReader.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/ComponentStableHash.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/TileGridLimits.h"

#include <algorithm>

namespace Vorna {

namespace {

constexpr const char* LogTag = "SceneSerializer";

// A tile's variant is one byte, so 256 variants reach them all; more from a damaged file are dropped.
constexpr uint32_t MaxTileMaterialCount = 256;
// The writer lists every slot below the table's count, so a slot number from a damaged file sets
// how many lines the next save writes; no mesh has anywhere near this many materials.
constexpr uint32_t MaxMaterialSlots = 1u << 16;

// A slot-to-material map. The writer leaves the key out for a table of no slots and otherwise lists
// every slot, empty ones as 0, so an absent key is a table of no slots and every listed slot counts,
// filled or not. `strictHandles`: a handle that is not a number fails the read instead of counting
// as 0. Handles the asset manager does not know are kept, so content installed later is still found.
Ref<MaterialTable> ReadMaterialTable(const YAML::Node& node, bool strictHandles)
{
	if (!node.IsDefined())
		return Ref<MaterialTable>::Create(0u);

	auto table = Ref<MaterialTable>::Create(1u);
	if (node.IsNull())
		return table;
	for (const auto& entry : node)
	{
		const uint32_t slot = SceneYaml::As<uint32_t>(entry.first);
		const UUID material = strictHandles ? SceneYaml::As<uint64_t>(entry.second) : SceneYaml::As<uint64_t>(entry.second, 0);
		if (slot >= MaxMaterialSlots)
		{
			VN_CORE_ERROR_TAG(LogTag, "Material slot {} is past the last slot {}; its material {} is dropped", slot, MaxMaterialSlots - 1, material);
			continue;
		}
		table->SetMaterialCount(std::max(table->GetMaterialCount(), slot + 1));
		if (material != 0)
			table->SetMaterial(slot, material);
	}
	return table;
}

UUID ReadAssetID(const YAML::Node& node)
{
	return node.as<UUID>(UUID(0));
}

} // namespace

// --- Meshes -------------------------------------------------------------------------------------

void SceneEntityReader::ReadMeshComponent(const YAML::Node& node, Entity entity)
{
	if (MeshComponent* mesh = AddComponentOrSkip<MeshComponent>(entity, "MeshComponent"))
		mesh->Mesh = CheckAssetReference(ReadAssetID(node["AssetID"]), AssetType::Mesh);
	// Older files kept the submesh keys in the mesh map itself.
	if (node["SubmeshIndex"])
		ReadSubmeshComponent(node, entity);
}

void SceneEntityReader::ReadMeshTagComponent(const YAML::Node& node, Entity entity)
{
	if (MeshTagComponent* tag = AddComponentOrSkip<MeshTagComponent>(entity, "MeshTagComponent"))
		tag->MeshEntity = SceneYaml::As<uint64_t>(node["MeshEntity"], 0);
}

void SceneEntityReader::ReadSubmeshComponent(const YAML::Node& node, Entity entity)
{
	SubmeshComponent* submesh = AddComponentOrSkip<SubmeshComponent>(entity, "SubmeshComponent");
	if (!submesh)
		return;
	submesh->Mesh = CheckAssetReference(ReadAssetID(node["AssetID"]), AssetType::Mesh);
	if (const YAML::Node index = node["SubmeshIndex"])
		submesh->SubmeshIndex = SceneYaml::As<uint32_t>(index);
	submesh->MaterialTable = ReadMaterialTable(node["MaterialTable"], true);
	if (const YAML::Node visible = node["Visible"])
		submesh->Visible = SceneYaml::As<bool>(visible);
}

void SceneEntityReader::ReadStaticMeshComponent(const YAML::Node& node, Entity entity)
{
	StaticMeshComponent* staticMesh = AddComponentOrSkip<StaticMeshComponent>(entity, "StaticMeshComponent");
	if (!staticMesh)
		return;
	staticMesh->StaticMesh = CheckAssetReference(ReadAssetID(node["AssetID"]), AssetType::StaticMesh);
	staticMesh->MaterialTable = ReadMaterialTable(node["MaterialTable"], false);
	if (const YAML::Node visible = node["Visible"])
		staticMesh->Visible = SceneYaml::As<bool>(visible);
}

void SceneEntityReader::ReadAnimationComponent(const YAML::Node& node, Entity entity)
{
	// The graph's runtime instance and its stored inputs need the animation graph asset, which the
	// graph runtime brings; until then the component keeps its handle and has no instance.
	if (AnimationComponent* animation = AddComponentOrSkip<AnimationComponent>(entity, "AnimationComponent"))
		animation->AnimationGraph = CheckAssetReference(ReadAssetID(node["AnimationGraph"]), AssetType::AnimationGraph);
}

// --- Camera, lights and sky ------------------------------------------------------------------------

void SceneEntityReader::ReadCameraComponent(const YAML::Node& node, Entity entity)
{
	CameraComponent* component = AddComponentOrSkip<CameraComponent>(entity, "CameraComponent");
	if (!component)
		return;

	SceneCamera& camera = component->Camera;
	camera = SceneCamera();
	if (const YAML::Node settings = node["Camera"]; settings.IsDefined() && settings.IsMap())
	{
		if (const YAML::Node type = settings["ProjectionType"])
		{
			// Only the two projections have a matrix; any other code would leave the camera without one.
			const int32_t code = SceneYaml::As<int32_t>(type);
			if (code == int32_t(SceneCamera::ProjectionType::Perspective) || code == int32_t(SceneCamera::ProjectionType::Orthographic))
				camera.SetProjectionType(static_cast<SceneCamera::ProjectionType>(code));
			else
				VN_CORE_ERROR_TAG(LogTag, "Entity {} has the camera projection code {}, which names no projection; it is read as perspective", entity.GetUUID(), code);
		}
		if (const YAML::Node fov = settings["PerspectiveFOV"])
		{
			// Not-a-number compares false, so it becomes the smallest field of view as well.
			const float degrees = SceneYaml::As<float>(fov);
			camera.SetPerspectiveVerticalFOV(degrees > 0.001f ? degrees : 0.001f);
		}
		if (const YAML::Node value = settings["PerspectiveNear"])
			camera.SetPerspectiveNearClip(SceneYaml::As<float>(value));
		if (const YAML::Node value = settings["PerspectiveFar"])
			camera.SetPerspectiveFarClip(SceneYaml::As<float>(value));
		if (const YAML::Node value = settings["OrthographicSize"])
			camera.SetOrthographicSize(SceneYaml::As<float>(value));
		if (const YAML::Node value = settings["OrthographicNear"])
			camera.SetOrthographicNearClip(SceneYaml::As<float>(value));
		if (const YAML::Node value = settings["OrthographicFar"])
			camera.SetOrthographicFarClip(SceneYaml::As<float>(value));
	}
	component->ProjectionType = camera.GetProjectionType();
	component->Primary = SceneYaml::As<bool>(node["Primary"]);
}

void SceneEntityReader::ReadDirectionalLightComponent(const YAML::Node& node, Entity entity)
{
	DirectionalLightComponent* light = AddComponentOrSkip<DirectionalLightComponent>(entity, "DirectionalLightComponent");
	if (!light)
		return;
	light->Intensity = SceneYaml::As<float>(node["Intensity"], 1.0f);
	light->Radiance = node["Radiance"].as<glm::vec3>(glm::vec3(1.0f));
	light->CastShadows = SceneYaml::As<bool>(node["CastShadows"], true);
	light->SoftShadows = SceneYaml::As<bool>(node["SoftShadows"], true);
	light->LightSize = SceneYaml::As<float>(node["LightSize"], 0.5f);
	light->ShadowAmount = SceneYaml::As<float>(node["ShadowAmount"], 1.0f);
}

void SceneEntityReader::ReadPointLightComponent(const YAML::Node& node, Entity entity)
{
	PointLightComponent* light = AddComponentOrSkip<PointLightComponent>(entity, "PointLightComponent");
	if (!light)
		return;
	light->Radiance = node["Radiance"].as<glm::vec3>();
	light->Intensity = SceneYaml::As<float>(node["Intensity"]);
	light->CastShadows = SceneYaml::As<bool>(node["CastShadows"], false);
	light->SoftShadows = SceneYaml::As<bool>(node["SoftShadows"]);
	light->LightSize = SceneYaml::As<float>(node["LightSize"]);
	light->Radius = SceneYaml::As<float>(node["Radius"]);
	light->MinRadius = SceneYaml::As<float>(node["MinRadius"]);
	light->Falloff = SceneYaml::As<float>(node["Falloff"]);
}

void SceneEntityReader::ReadSpotLightComponent(const YAML::Node& node, Entity entity)
{
	SpotLightComponent* light = AddComponentOrSkip<SpotLightComponent>(entity, "SpotLightComponent");
	if (!light)
		return;
	light->Radiance = node["Radiance"].as<glm::vec3>();
	light->Intensity = SceneYaml::As<float>(node["Intensity"]);
	light->CastsShadows = SceneYaml::As<bool>(node["CastsShadows"]);
	light->SoftShadows = SceneYaml::As<bool>(node["SoftShadows"]);
	light->Angle = SceneYaml::As<float>(node["Angle"]);
	light->Range = SceneYaml::As<float>(node["Range"]);
	light->Falloff = SceneYaml::As<float>(node["Falloff"]);
	light->AngleAttenuation = SceneYaml::As<float>(node["AngleAttenuation"]);
}

void SceneEntityReader::ReadAreaLightComponent(const YAML::Node& node, Entity entity)
{
	AreaLightComponent* light = AddComponentOrSkip<AreaLightComponent>(entity, "AreaLightComponent");
	if (!light)
		return;
	light->Radiance = node["Radiance"].as<glm::vec3>();
	light->Intensity = SceneYaml::As<float>(node["Intensity"]);
	light->Width = SceneYaml::As<float>(node["Width"]);
	light->Height = SceneYaml::As<float>(node["Height"]);
	light->TwoSided = SceneYaml::As<bool>(node["TwoSided"]);
	if (const YAML::Node shape = node["Shape"])
	{
		// The shape is kept in one byte; a byte that names no shape is refused.
		const uint8_t code = static_cast<uint8_t>(SceneYaml::As<uint32_t>(shape));
		if (code <= uint8_t(AreaLightShape::Tube))
			light->Shape = static_cast<AreaLightShape>(code);
		else
			VN_CORE_ERROR_TAG(LogTag, "Entity {} has the area light shape code {}, which names no shape; the light keeps shape {}", entity.GetUUID(), code, uint8_t(light->Shape));
	}
	if (const YAML::Node radius = node["Radius"])
		light->Radius = SceneYaml::As<float>(radius);
	if (const YAML::Node length = node["Length"])
		light->Length = SceneYaml::As<float>(length);
}

void SceneEntityReader::ReadSkyLightComponent(const YAML::Node& node, Entity entity)
{
	SkyLightComponent* sky = AddComponentOrSkip<SkyLightComponent>(entity, "SkyLightComponent");
	if (!sky)
		return;
	if (const YAML::Node environment = node["EnvironmentMap"])
		sky->EnvironmentMap = SceneYaml::As<uint64_t>(environment);
	sky->Intensity = SceneYaml::As<float>(node["Intensity"]);
	sky->Lod = SceneYaml::As<float>(node["Lod"], 1.0f);
	sky->Rotation = SceneYaml::As<float>(node["Rotation"], 0.0f);
	if (const YAML::Node dynamicSky = node["DynamicSky"])
	{
		sky->DynamicSky = SceneYaml::As<bool>(dynamicSky);
		if (sky->DynamicSky)
			sky->TurbidityAzimuthInclination = node["TurbidityAzimuthInclination"].as<glm::vec3>();
	}
}

// --- Sprites, tiles and text --------------------------------------------------------------------

void SceneEntityReader::ReadSpriteRendererComponent(const YAML::Node& node, Entity entity)
{
	SpriteRendererComponent* sprite = AddComponentOrSkip<SpriteRendererComponent>(entity, "SpriteRendererComponent");
	if (!sprite)
		return;
	sprite->Color = node["Color"].as<glm::vec4>();
	sprite->Texture = CheckAssetReference(ReadAssetID(node["Texture"]), AssetType::Texture);
	sprite->TilingFactor = SceneYaml::As<float>(node["TilingFactor"]);
	if (const YAML::Node uvStart = node["UVStart"])
		sprite->UVStart = uvStart.as<glm::vec2>();
	if (const YAML::Node uvEnd = node["UVEnd"])
		sprite->UVEnd = uvEnd.as<glm::vec2>();
	if (const YAML::Node screenSpace = node["ScreenSpace"])
		sprite->ScreenSpace = SceneYaml::As<bool>(screenSpace);
}

void SceneEntityReader::ReadTileRendererComponent(const YAML::Node& node, Entity entity)
{
	TileRendererComponent* tiles = AddComponentOrSkip<TileRendererComponent>(entity, "TileRendererComponent");
	if (!tiles)
		return;
	tiles->StaticMesh = CheckAssetReference(ReadAssetID(node["StaticMesh"]), AssetType::StaticMesh);
	tiles->Width = SceneYaml::As<uint32_t>(node["Width"]);
	tiles->Height = SceneYaml::As<uint32_t>(node["Height"]);
	if (uint64_t(tiles->Width) * tiles->Height > MaxTileCount)
	{
		VN_CORE_ERROR_TAG(LogTag, "Entity {}: a tile grid of {} x {} is more than {} tiles; the grid is left empty", entity.GetUUID(), tiles->Width, tiles->Height, MaxTileCount);
		tiles->Width = 0;
		tiles->Height = 0;
	}
	tiles->MaterialIDs.assign(size_t(tiles->Width) * tiles->Height, 0);

	uint32_t materialCount = SceneYaml::As<uint32_t>(node["MaterialCount"]);
	if (materialCount > MaxTileMaterialCount)
	{
		VN_CORE_ERROR_TAG(LogTag, "Entity {}: {} tile materials are more than {}; the rest are dropped", entity.GetUUID(), materialCount, MaxTileMaterialCount);
		materialCount = MaxTileMaterialCount;
	}
	tiles->Materials.assign(materialCount, nullptr);

	const YAML::Node materials = node["Materials"];
	if (!materials)
		return;
	for (const YAML::Node& element : materials)
	{
		const uint32_t index = SceneYaml::As<uint32_t>(element["MaterialIndex"]);
		Ref<MaterialTable> table = ReadMaterialTable(element["MaterialTable"], false);
		if (index < materialCount)
			tiles->Materials[index] = std::move(table);
		else
			VN_CORE_ERROR_TAG(LogTag, "Entity {}: tile material {} is past the material count {}; it is dropped", entity.GetUUID(), index, materialCount);
	}
}

void SceneEntityReader::ReadTextComponent(const YAML::Node& node, Entity entity)
{
	TextComponent* text = AddComponentOrSkip<TextComponent>(entity, "TextComponent");
	if (!text)
		return;
	text->TextString = SceneYaml::As<std::string>(node["TextString"]);
	text->TextHash = GetComponentStableHash(text->TextString);
	// 0 selects the default font when the text is drawn.
	text->FontHandle = CheckAssetReference(ReadAssetID(node["FontHandle"]), AssetType::Font);
	text->Color = node["Color"].as<glm::vec4>();
	text->LineSpacing = SceneYaml::As<float>(node["LineSpacing"]);
	text->Kerning = SceneYaml::As<float>(node["Kerning"]);
	text->MaxWidth = SceneYaml::As<float>(node["MaxWidth"]);
	if (const YAML::Node value = node["ScreenSpace"])
		text->ScreenSpace = SceneYaml::As<bool>(value);
	if (const YAML::Node value = node["DropShadow"])
		text->DropShadow = SceneYaml::As<bool>(value);
	if (const YAML::Node value = node["ShadowDistance"])
		text->ShadowDistance = SceneYaml::As<float>(value);
	if (const YAML::Node value = node["ShadowColor"])
		text->ShadowColor = value.as<glm::vec4>();
}

} // namespace Vorna
