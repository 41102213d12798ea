#include "Vorna/Script/ScriptGlue/MaterialCalls.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/ShaderUniform.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <fmt/format.h>

#include <string>

namespace Vorna::InternalCalls {

namespace {

using InternalCallsHelpers::GetMaterialAsset;
using InternalCallsHelpers::ReportCallError;

// The material's uniform `name` when it is declared with `type`; null otherwise. An unknown name is
// reported once; a value of another type than the declared one is refused with an error each time,
// since the uniform's storage holds only the declared size.
const ShaderUniform* FindTypedUniform(const char* call, uint64_t entityID, const Material& material, const std::string& name, ShaderUniformType type)
{
	const ShaderUniform* uniform = material.FindUniformDeclaration(name);
	if (!uniform)
	{
		ReportCallError(call, entityID, fmt::format("the material's shader has no uniform '{}'; nothing changed", name));
		return nullptr;
	}
	if (uniform->GetType() != type)
	{
		// Unlike a missing name this is a script bug worth seeing every time.
		VN_CORE_ERROR_TAG("Scripting", "{}: uniform '{}' is declared as another type than the value given; nothing changed", call, name);
		return nullptr;
	}
	return uniform;
}

template<typename T>
void SetNamedUniform(const char* call, uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, Tessel::String uniform, ShaderUniformType type, const T& value)
{
	const Ref<MaterialAsset> asset = GetMaterialAsset(call, entityID, meshHandle, materialHandle);
	if (!asset || !asset->GetMaterial())
		return;
	const std::string name(uniform);
	if (name.empty())
		return;
	if (FindTypedUniform(call, entityID, *asset->GetMaterial(), name, type))
		asset->GetMaterial()->Set(name, value);
}

} // namespace

void Material_GetAlbedoColor(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, glm::vec3* outResult)
{
	const Ref<MaterialAsset> asset = GetMaterialAsset("Material_GetAlbedoColor", entityID, meshHandle, materialHandle);
	*outResult = asset ? asset->GetAlbedoColor() : glm::vec3(1.0f, 0.0f, 1.0f);
}

void Material_SetAlbedoColor(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, const glm::vec3* value)
{
	if (const Ref<MaterialAsset> asset = GetMaterialAsset("Material_SetAlbedoColor", entityID, meshHandle, materialHandle))
		asset->SetAlbedoColor(*value);
}

float Material_GetMetalness(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle)
{
	const Ref<MaterialAsset> asset = GetMaterialAsset("Material_GetMetalness", entityID, meshHandle, materialHandle);
	return asset ? asset->GetMetalness() : 0.0f;
}

void Material_SetMetalness(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, float value)
{
	if (const Ref<MaterialAsset> asset = GetMaterialAsset("Material_SetMetalness", entityID, meshHandle, materialHandle))
		asset->SetMetalness(value);
}

float Material_GetRoughness(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle)
{
	const Ref<MaterialAsset> asset = GetMaterialAsset("Material_GetRoughness", entityID, meshHandle, materialHandle);
	return asset ? asset->GetRoughness() : 0.0f;
}

void Material_SetRoughness(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, float value)
{
	if (const Ref<MaterialAsset> asset = GetMaterialAsset("Material_SetRoughness", entityID, meshHandle, materialHandle))
		asset->SetRoughness(value);
}

float Material_GetEmission(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle)
{
	const Ref<MaterialAsset> asset = GetMaterialAsset("Material_GetEmission", entityID, meshHandle, materialHandle);
	return asset ? asset->GetEmission() : 0.0f;
}

void Material_SetEmission(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, float value)
{
	if (const Ref<MaterialAsset> asset = GetMaterialAsset("Material_SetEmission", entityID, meshHandle, materialHandle))
		asset->SetEmission(value);
}

void Material_SetFloat(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, Tessel::String uniform, float value)
{
	SetNamedUniform("Material_SetFloat", entityID, meshHandle, materialHandle, uniform, ShaderUniformType::Float, value);
}

void Material_SetVector3(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, Tessel::String uniform, const glm::vec3* value)
{
	SetNamedUniform("Material_SetVector3", entityID, meshHandle, materialHandle, uniform, ShaderUniformType::Vec3, *value);
}

void Material_SetVector4(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, Tessel::String uniform, const glm::vec4* value)
{
	SetNamedUniform("Material_SetVector4", entityID, meshHandle, materialHandle, uniform, ShaderUniformType::Vec4, *value);
}

void Material_SetTexture(uint64_t entityID, uint64_t meshHandle, uint64_t materialHandle, Tessel::String uniform, uint64_t textureHandle)
{
	const Ref<MaterialAsset> asset = GetMaterialAsset("Material_SetTexture", entityID, meshHandle, materialHandle);
	if (!asset || !asset->GetMaterial())
		return;
	const std::string name(uniform);
	if (name.empty())
		return;
	if (const Ref<Texture2D> texture = AssetManager::GetAsset<Texture2D>(textureHandle))
		asset->GetMaterial()->Set(name, texture);
}

} // namespace Vorna::InternalCalls
