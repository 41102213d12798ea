#pragma once

#include <string>

namespace Vorna {

// The agent tool that writes a PBR material asset into the active project. Main thread.
class MaterialCreationTools
{
public:
	static std::string CreateMaterial(const std::string& materialName, float albedoR, float albedoG, float albedoB, float metalness, float roughness,
		float emission);
};

} // namespace Vorna
