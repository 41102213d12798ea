#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Renderer/Texture.h"

#include <mutex>
#include <utility>

namespace Vorna {

// The two cube maps image-based lighting samples: the radiance cube (mip 0 sharp, each level
// pre-filtered for a rougher surface) and the diffuse irradiance cube. An environment loaded off
// the main thread starts with black maps and gets its built maps later on the render thread: the
// two are read and replaced as one pair under a lock, so no reader ever sees a radiance map with
// the irradiance map of another pair. Any thread.
class Environment : public Asset
{
public:
	Environment() = default;
	Environment(const Ref<TextureCube>& radianceMap, const Ref<TextureCube>& irradianceMap)
		: m_RadianceMap(radianceMap), m_IrradianceMap(irradianceMap)
	{
	}

	static constexpr AssetType GetStaticType() { return AssetType::EnvMap; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	// Both maps as one pair: radiance first.
	std::pair<Ref<TextureCube>, Ref<TextureCube>> GetMaps() const
	{
		std::scoped_lock lock(m_MapsMutex);
		return { m_RadianceMap, m_IrradianceMap };
	}
	Ref<TextureCube> GetRadianceMap() const { return GetMaps().first; }
	Ref<TextureCube> GetIrradianceMap() const { return GetMaps().second; }
	void SetMaps(const Ref<TextureCube>& radianceMap, const Ref<TextureCube>& irradianceMap)
	{
		std::scoped_lock lock(m_MapsMutex);
		m_RadianceMap = radianceMap;
		m_IrradianceMap = irradianceMap;
	}

private:
	mutable std::mutex m_MapsMutex; // guards both maps
	Ref<TextureCube> m_RadianceMap;
	Ref<TextureCube> m_IrradianceMap;
};

} // namespace Vorna
