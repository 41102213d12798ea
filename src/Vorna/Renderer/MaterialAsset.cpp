#include "Vorna/Renderer/MaterialAsset.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/Texture.h"

#include <mutex>
#include <set>
#include <stdexcept>

namespace Vorna {

namespace {

// The library's shader of that name; null (reported once per name) when there is no renderer or
// the library lacks it.
Ref<Shader> FindPBRShader(const std::string& name)
{
	if (const Ref<ShaderLibrary> library = Renderer::GetShaderLibrary(); library && library->GetShaders().contains(name))
		return library->Get(name);
	static std::mutex s_ReportedLock;
	static std::set<std::string> s_Reported;
	std::scoped_lock lock(s_ReportedLock);
	if (s_Reported.insert(name).second)
		VN_CORE_WARN_TAG("Renderer", "[MaterialAsset] Shader {} is not loaded: material parameters are not kept", name);
	return nullptr;
}

const std::string& BindingOf(int map)
{
	static const std::string* const bindings[] = { &s_AlbedoMapUniform, &s_NormalMapUniform, &s_MetalnessMapUniform, &s_RoughnessMapUniform };
	return *bindings[map];
}

} // namespace

MaterialAsset::Defaults MaterialAsset::GetDefaults(bool transparent)
{
	Defaults defaults;
	if (transparent)
		defaults.Roughness = 0.1f;
	return defaults;
}

MaterialAsset::MaterialAsset(bool transparent)
	: m_Transparent(transparent)
{
	Handle = AssetHandle();
	m_Material = Ref<Material>::Create(FindPBRShader(transparent ? "VornaPBR_Transparent" : "VornaPBR_Static"), "");
	SetDefaults();
}

MaterialAsset::MaterialAsset(Ref<Material> material, bool transparent)
	: m_Transparent(transparent)
{
	Handle = AssetHandle();
	m_Material = material ? Ref<Material>::Create(material, "") : Ref<Material>::Create(FindPBRShader("VornaPBR_Static"), "");
	SetDefaults();
}

void MaterialAsset::SetDefaults()
{
	const Defaults defaults = GetDefaults(m_Transparent);
	SetAlbedoColor(defaults.AlbedoColor);
	SetEmission(defaults.Emission);
	SetUseNormalMap(defaults.UseNormalMap);
	SetMetalness(defaults.Metalness);
	SetRoughness(defaults.Roughness);
	if (m_Transparent)
	{
		SetTransparency(defaults.Transparency);
		SetIOR(defaults.IOR);
		SetTransmission(defaults.Transmission);
		SetThickness(defaults.Thickness);
		SetAbsorptionColor(defaults.AbsorptionColor);
	}
	SetUVScale(defaults.UVScale);
	SetUVOffset(defaults.UVOffset);
	ClearAlbedoMap();
	ClearNormalMap();
	ClearMetalnessMap();
	ClearRoughnessMap();
}

template<typename T>
T MaterialAsset::Read(const std::string& name, T fallback) const
{
	try
	{
		if constexpr (std::is_same_v<T, float>)
			return m_Material->GetFloat(name);
		else if constexpr (std::is_same_v<T, bool>)
			return m_Material->GetBool(name);
		else if constexpr (std::is_same_v<T, glm::vec2>)
			return m_Material->GetVector2(name);
		else
			return m_Material->GetVector3(name);
	}
	catch (const std::out_of_range&)
	{
		// A script may ask an opaque material for its transparency; that must not end the program.
		VN_CORE_WARN_TAG("Renderer", "[MaterialAsset] {} has no {}; the default is returned", m_Material->GetShader() ? m_Material->GetShader()->GetName() : "A material without a shader", name);
		return fallback;
	}
}

glm::vec3 MaterialAsset::GetAlbedoColor() const { return Read(s_AlbedoColorUniform, GetDefaults(m_Transparent).AlbedoColor); }
void MaterialAsset::SetAlbedoColor(const glm::vec3& color) { m_Material->Set(s_AlbedoColorUniform, color); }
float MaterialAsset::GetEmission() const { return Read(s_EmissionUniform, GetDefaults(m_Transparent).Emission); }
void MaterialAsset::SetEmission(float emission) { m_Material->Set(s_EmissionUniform, emission); }
float MaterialAsset::GetMetalness() const { return Read(s_MetalnessUniform, GetDefaults(m_Transparent).Metalness); }
void MaterialAsset::SetMetalness(float metalness) { m_Material->Set(s_MetalnessUniform, metalness); }
float MaterialAsset::GetRoughness() const { return Read(s_RoughnessUniform, GetDefaults(m_Transparent).Roughness); }
void MaterialAsset::SetRoughness(float roughness) { m_Material->Set(s_RoughnessUniform, roughness); }
float MaterialAsset::GetTransparency() const { return Read(s_TransparencyUniform, GetDefaults(m_Transparent).Transparency); }
void MaterialAsset::SetTransparency(float transparency) { m_Material->Set(s_TransparencyUniform, transparency); }
float MaterialAsset::GetIOR() const { return Read(s_IORUniform, GetDefaults(m_Transparent).IOR); }
void MaterialAsset::SetIOR(float ior) { m_Material->Set(s_IORUniform, ior); }
float MaterialAsset::GetTransmission() const { return Read(s_TransmissionUniform, GetDefaults(m_Transparent).Transmission); }
void MaterialAsset::SetTransmission(float transmission) { m_Material->Set(s_TransmissionUniform, transmission); }
float MaterialAsset::GetThickness() const { return Read(s_ThicknessUniform, GetDefaults(m_Transparent).Thickness); }
void MaterialAsset::SetThickness(float thickness) { m_Material->Set(s_ThicknessUniform, thickness); }
glm::vec3 MaterialAsset::GetAbsorptionColor() const { return Read(s_AbsorptionColorUniform, GetDefaults(m_Transparent).AbsorptionColor); }
void MaterialAsset::SetAbsorptionColor(const glm::vec3& color) { m_Material->Set(s_AbsorptionColorUniform, color); }
glm::vec2 MaterialAsset::GetUVScale() const { return Read(s_UVScaleUniform, GetDefaults(m_Transparent).UVScale); }
void MaterialAsset::SetUVScale(const glm::vec2& scale) { m_Material->Set(s_UVScaleUniform, scale); }
glm::vec2 MaterialAsset::GetUVOffset() const { return Read(s_UVOffsetUniform, GetDefaults(m_Transparent).UVOffset); }
void MaterialAsset::SetUVOffset(const glm::vec2& offset) { m_Material->Set(s_UVOffsetUniform, offset); }
bool MaterialAsset::IsUsingNormalMap() const { return Read(s_UseNormalMapUniform, GetDefaults(m_Transparent).UseNormalMap); }
void MaterialAsset::SetUseNormalMap(bool value) { m_Material->Set(s_UseNormalMapUniform, value); }

Ref<Texture2D> MaterialAsset::GetAlbedoMap() const { return m_Material->TryGetTexture2D(s_AlbedoMapUniform); }
Ref<Texture2D> MaterialAsset::GetNormalMap() const { return m_Material->TryGetTexture2D(s_NormalMapUniform); }
Ref<Texture2D> MaterialAsset::GetMetalnessMap() const { return m_Material->TryGetTexture2D(s_MetalnessMapUniform); }
Ref<Texture2D> MaterialAsset::GetRoughnessMap() const { return m_Material->TryGetTexture2D(s_RoughnessMapUniform); }

void MaterialAsset::SetAlbedoMap(AssetHandle handle) { SetMap(Map::Albedo, handle); }
void MaterialAsset::SetNormalMap(AssetHandle handle) { SetMap(Map::Normal, handle); }
void MaterialAsset::SetMetalnessMap(AssetHandle handle) { SetMap(Map::Metalness, handle); }
void MaterialAsset::SetRoughnessMap(AssetHandle handle) { SetMap(Map::Roughness, handle); }
void MaterialAsset::ClearAlbedoMap() { ClearMap(Map::Albedo); }
void MaterialAsset::ClearNormalMap() { ClearMap(Map::Normal); }
void MaterialAsset::ClearMetalnessMap() { ClearMap(Map::Metalness); }
void MaterialAsset::ClearRoughnessMap() { ClearMap(Map::Roughness); }

AssetHandle& MaterialAsset::MapHandle(Map map)
{
	switch (map)
	{
		case Map::Albedo: return m_AlbedoMap;
		case Map::Normal: return m_NormalMap;
		case Map::Metalness: return m_MetalnessMap;
		case Map::Roughness: break;
	}
	return m_RoughnessMap;
}

void MaterialAsset::BindMapTexture(Map map, const Ref<Texture2D>& texture, bool sRGB)
{
	// A material without a shader has no inputs to bind, and four warnings per asset say nothing.
	if (!m_Material->GetShader())
		return;
	const std::string& binding = BindingOf(int(map));
	m_Material->Set(binding, texture);
	// Only the albedo map holds colours: it is read through an sRGB view of the same texture.
	if (map == Map::Albedo)
		m_Material->SetInputFormat(binding, sRGB ? RHI::Format::SRGBA8_UNORM : RHI::Format::UNKNOWN);
}

void MaterialAsset::SetMap(Map map, AssetHandle handle)
{
	if (handle == 0)
	{
		ClearMap(map);
		return;
	}
	// The texture it replaces is no longer one this asset waits for.
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (manager && MapHandle(map) != 0 && MapHandle(map) != handle)
		manager->DeregisterDependency(MapHandle(map), Handle);
	MapHandle(map) = handle;
	if (const Ref<Texture2D> texture = AssetManager::GetAsset<Texture2D>(handle))
		BindMapTexture(map, texture, true);
	// Recorded whether or not the texture is there now: once it loads or reloads it is bound.
	if (manager)
		manager->RegisterDependency(handle, Handle);
}

void MaterialAsset::ClearMap(Map map)
{
	const Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (manager && MapHandle(map) != 0)
		manager->DeregisterDependency(MapHandle(map), Handle);
	MapHandle(map) = 0;
	BindMapTexture(map, Renderer::GetWhiteTexture(), false);
}

void MaterialAsset::OnDependencyUpdated(AssetHandle handle)
{
	for (const Map map : { Map::Albedo, Map::Normal, Map::Metalness, Map::Roughness })
	{
		if (MapHandle(map) == handle)
		{
			SetMap(map, handle);
			return;
		}
	}
}

} // namespace Vorna
