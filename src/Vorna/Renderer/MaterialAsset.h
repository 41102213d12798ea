#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Renderer/Material.h"

#include <glm/vec3.hpp>

namespace Vorna {

// A physically based material: albedo, emission, roughness, metalness and, for transparent
// materials, transparency, and the renderer material it draws with (null until one is given).
class MaterialAsset : public Asset
{
public:
	explicit MaterialAsset(bool transparent = false) : m_Transparent(transparent) {}
	explicit MaterialAsset(Ref<Material> material, bool transparent = false) : m_Material(std::move(material)), m_Transparent(transparent) {}

	const Ref<Material>& GetMaterial() const { return m_Material; }
	void SetMaterial(Ref<Material> material) { m_Material = std::move(material); }

	static constexpr AssetType GetStaticType() { return AssetType::Material; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	bool IsTransparent() const { return m_Transparent; }

	const glm::vec3& GetAlbedoColor() const { return m_AlbedoColor; }
	void SetAlbedoColor(const glm::vec3& color) { m_AlbedoColor = color; }
	float GetEmission() const { return m_Emission; }
	void SetEmission(float emission) { m_Emission = emission; }
	float GetRoughness() const { return m_Roughness; }
	void SetRoughness(float roughness) { m_Roughness = roughness; }
	float GetMetalness() const { return m_Metalness; }
	void SetMetalness(float metalness) { m_Metalness = metalness; }
	float GetTransparency() const { return m_Transparency; }
	void SetTransparency(float transparency) { m_Transparency = transparency; }

private:
	glm::vec3 m_AlbedoColor = { 0.8f, 0.8f, 0.8f }; // linear RGB
	float m_Emission = 0.0f;     // multiplier of the albedo
	float m_Roughness = 0.5f;    // 0 mirror .. 1 fully rough
	float m_Metalness = 0.0f;    // 0 dielectric .. 1 metal
	float m_Transparency = 0.0f; // 0 opaque .. 1 invisible; transparent materials only
	Ref<Material> m_Material;
	bool m_Transparent = false;
};

} // namespace Vorna
