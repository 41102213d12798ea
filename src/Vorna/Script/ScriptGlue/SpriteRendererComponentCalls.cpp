#include "Vorna/Script/ScriptGlue/SpriteRendererComponentCalls.h"

#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ReadField;
using InternalCallsHelpers::WriteField;

void SpriteRendererComponent_GetColor(uint64_t entityID, glm::vec4* outResult)
{
	*outResult = ReadField("SpriteRendererComponent_GetColor", entityID, &SpriteRendererComponent::Color);
}

void SpriteRendererComponent_SetColor(uint64_t entityID, const glm::vec4* value)
{
	WriteField("SpriteRendererComponent_SetColor", entityID, &SpriteRendererComponent::Color, *value);
}

float SpriteRendererComponent_GetTilingFactor(uint64_t entityID)
{
	return ReadField("SpriteRendererComponent_GetTilingFactor", entityID, &SpriteRendererComponent::TilingFactor);
}

void SpriteRendererComponent_SetTilingFactor(uint64_t entityID, float value)
{
	WriteField("SpriteRendererComponent_SetTilingFactor", entityID, &SpriteRendererComponent::TilingFactor, value);
}

void SpriteRendererComponent_GetUVStart(uint64_t entityID, glm::vec2* outResult)
{
	*outResult = ReadField("SpriteRendererComponent_GetUVStart", entityID, &SpriteRendererComponent::UVStart);
}

void SpriteRendererComponent_SetUVStart(uint64_t entityID, const glm::vec2* value)
{
	WriteField("SpriteRendererComponent_SetUVStart", entityID, &SpriteRendererComponent::UVStart, *value);
}

void SpriteRendererComponent_GetUVEnd(uint64_t entityID, glm::vec2* outResult)
{
	*outResult = ReadField("SpriteRendererComponent_GetUVEnd", entityID, &SpriteRendererComponent::UVEnd);
}

void SpriteRendererComponent_SetUVEnd(uint64_t entityID, const glm::vec2* value)
{
	WriteField("SpriteRendererComponent_SetUVEnd", entityID, &SpriteRendererComponent::UVEnd, *value);
}

} // namespace Vorna::InternalCalls
