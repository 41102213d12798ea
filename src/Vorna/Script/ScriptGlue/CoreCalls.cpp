#include "Vorna/Script/ScriptGlue/CoreCalls.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Identifier.h"
#include "Vorna/Core/UUID.h"

#include <string>

namespace Vorna::InternalCalls {

uint32_t Identifier_Get(Tessel::String name)
{
	return Identifier::Hash(std::string(name));
}

bool AssetHandle_IsValid(uint64_t assetHandle)
{
	return AssetManager::IsAssetHandleValid(assetHandle);
}

uint64_t UUID_Generate()
{
	return UUID();
}

} // namespace Vorna::InternalCalls
