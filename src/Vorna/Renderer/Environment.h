#pragma once

#include "Vorna/Asset/Asset.h"
#include "Vorna/Renderer/Texture.h"

namespace Vorna {

// The two cube maps image-based lighting samples: the radiance cube (mip 0 sharp, each level
// pre-filtered for a rougher surface) and the diffuse irradiance cube.
class Environment : public Asset
{
public:
	Environment() = default;
	Environment(const Ref<TextureCube>& radianceMap, const Ref<TextureCube>& irradianceMap)
		: RadianceMap(radianceMap), IrradianceMap(irradianceMap)
	{
	}

	static constexpr AssetType GetStaticType() { return AssetType::EnvMap; }
	AssetType GetAssetType() const override { return GetStaticType(); }

	Ref<TextureCube> RadianceMap;
	Ref<TextureCube> IrradianceMap;
};

} // namespace Vorna
