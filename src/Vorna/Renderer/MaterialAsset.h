#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Renderer/Material.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace Vorna {

class Texture2D;

// Uniform and binding names of the physically based material shaders.
inline const std::string s_AlbedoColorUniform = "u_MaterialUniforms.AlbedoColor";
inline const std::string s_EmissionUniform = "u_MaterialUniforms.Emission";
inline const std::string s_UseNormalMapUniform = "u_MaterialUniforms.UseNormalMap";
inline const std::string s_MetalnessUniform = "u_MaterialUniforms.Metalness";
inline const std::string s_RoughnessUniform = "u_MaterialUniforms.Roughness";
inline const std::string s_TransparencyUniform = "u_MaterialUniforms.Transparency";
inline const std::string s_IORUniform = "u_MaterialUniforms.IOR";
inline const std::string s_TransmissionUniform = "u_MaterialUniforms.Transmission";
inline const std::string s_ThicknessUniform = "u_MaterialUniforms.Thickness";
inline const std::string s_AbsorptionColorUniform = "u_MaterialUniforms.AbsorptionColor";
inline const std::string s_UVScaleUniform = "u_MaterialUniforms.UVScale";
inline const std::string s_UVOffsetUniform = "u_MaterialUniforms.UVOffset";
inline const std::string s_AlbedoMapUniform = "u_AlbedoTexture";
inline const std::string s_NormalMapUniform = "u_NormalTexture";
inline const std::string s_MetalnessMapUniform = "u_MetalnessTexture";
inline const std::string s_RoughnessMapUniform = "u_RoughnessTexture";

// A physically based material as an asset: a material on "VornaPBR_Static" (opaque) or
// "VornaPBR_Transparent" from the renderer's shader library, typed accessors over its uniforms, and
// four texture maps held by asset handle, each registered with the asset manager as a dependency so
// that a reloaded texture is bound again. Without the shader (no renderer, or a library without
// it) the material has no storage: setters change nothing and getters give the defaults. Main
// thread.
class MaterialAsset : public Asset
{
public:
	explicit MaterialAsset(bool transparent = false);
	// An asset over a copy of `material` (its name, storage and bindings), then the defaults of the
	// given kind: callers that import values set them afterwards.
	explicit MaterialAsset(Ref<Material> material, bool transparent = false);

	const Ref<Material>& GetMaterial() const { return m_Material; }
	// Replaces the material; switching kinds also takes SetTransparent and SetDefaults.
	void SetMaterial(Ref<Material> material) { m_Material = std::move(material); }

	static constexpr AssetType GetStaticType() { return AssetType::Material; }
	AssetType GetAssetType() const override { return GetStaticType(); }
	// Binds a reloaded texture again in the first map that holds its handle.
	void OnDependencyUpdated(AssetHandle handle) override;

	bool IsTransparent() const { return m_Transparent; }
	void SetTransparent(bool transparent) { m_Transparent = transparent; }

	// Parameters. A getter of a uniform the shader lacks (an opaque material's transparency) logs a
	// warning and gives the default; a setter of one changes nothing.
	glm::vec3 GetAlbedoColor() const;
	void SetAlbedoColor(const glm::vec3& color);
	float GetEmission() const;
	void SetEmission(float emission);
	float GetMetalness() const;
	void SetMetalness(float metalness);
	float GetRoughness() const;
	void SetRoughness(float roughness);
	float GetTransparency() const;
	void SetTransparency(float transparency);
	float GetIOR() const;
	void SetIOR(float ior);
	float GetTransmission() const;
	void SetTransmission(float transmission);
	float GetThickness() const;
	void SetThickness(float thickness);
	glm::vec3 GetAbsorptionColor() const;
	void SetAbsorptionColor(const glm::vec3& color);
	glm::vec2 GetUVScale() const;
	void SetUVScale(const glm::vec2& scale);
	glm::vec2 GetUVOffset() const;
	void SetUVOffset(const glm::vec2& offset);
	bool IsUsingNormalMap() const;
	// Setting a normal map does not switch this on.
	void SetUseNormalMap(bool value);

	// The texture bound to the map now: the white texture for a cleared map.
	Ref<Texture2D> GetAlbedoMap() const;
	Ref<Texture2D> GetNormalMap() const;
	Ref<Texture2D> GetMetalnessMap() const;
	Ref<Texture2D> GetRoughnessMap() const;
	// The handle the map was last set to; 0 for none.
	AssetHandle GetAlbedoMapHandle() const { return m_AlbedoMap; }
	AssetHandle GetNormalMapHandle() const { return m_NormalMap; }
	AssetHandle GetMetalnessMapHandle() const { return m_MetalnessMap; }
	AssetHandle GetRoughnessMapHandle() const { return m_RoughnessMap; }
	// Binds the texture asset of `handle` (the albedo map viewed as sRGB) and records the dependency
	// even when the texture is not available, which leaves the binding as it was; 0 clears.
	void SetAlbedoMap(AssetHandle handle);
	void SetNormalMap(AssetHandle handle);
	void SetMetalnessMap(AssetHandle handle);
	void SetRoughnessMap(AssetHandle handle);
	// Forgets the map's dependency and binds the white texture (the albedo map in its own format).
	void ClearAlbedoMap();
	void ClearNormalMap();
	void ClearMetalnessMap();
	void ClearRoughnessMap();

	// Writes the defaults of the asset's kind (an opaque material keeps its transparent-only
	// uniforms as they are) and clears the four maps.
	void SetDefaults();

	// The defaults, by kind.
	struct Defaults
	{
		glm::vec3 AlbedoColor{ 0.8f };
		float Emission = 0.0f;
		bool UseNormalMap = false;
		float Metalness = 0.0f;
		float Roughness = 0.4f;
		float Transparency = 0.5f;
		float IOR = 1.5f;
		float Transmission = 1.0f;
		float Thickness = 0.5f;
		glm::vec3 AbsorptionColor{ 1.0f };
		glm::vec2 UVScale{ 1.0f };
		glm::vec2 UVOffset{ 0.0f };
	};
	static Defaults GetDefaults(bool transparent);

private:
	enum class Map
	{
		Albedo,
		Normal,
		Metalness,
		Roughness
	};
	void SetMap(Map map, AssetHandle handle);
	void ClearMap(Map map);
	AssetHandle& MapHandle(Map map);
	void BindMapTexture(Map map, const Ref<Texture2D>& texture, bool sRGB);

	template<typename T>
	T Read(const std::string& name, T fallback) const;

	Ref<Material> m_Material;
	AssetHandle m_AlbedoMap = 0;
	AssetHandle m_NormalMap = 0;
	AssetHandle m_MetalnessMap = 0;
	AssetHandle m_RoughnessMap = 0;
	bool m_Transparent = false;
};

} // namespace Vorna
