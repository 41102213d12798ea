#include "Vorna/Script/ScriptGlue/TextComponentCalls.h"

#include "Vorna/Scene/ComponentStableHash.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <string>
#include <string_view>

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ReadField;
using InternalCallsHelpers::ResolveComponent;
using InternalCallsHelpers::WriteField;

uint64_t TextComponent_GetHash(uint64_t entityID)
{
	return ReadField("TextComponent_GetHash", entityID, &TextComponent::TextHash);
}

Tessel::String TextComponent_GetText(uint64_t entityID)
{
	const TextComponent* text = ResolveComponent<TextComponent>("TextComponent_GetText", entityID);
	return Tessel::String::New(text ? std::string_view(text->TextString) : std::string_view());
}

void TextComponent_SetText(uint64_t entityID, Tessel::String text)
{
	if (TextComponent* component = ResolveComponent<TextComponent>("TextComponent_SetText", entityID))
	{
		component->TextString = std::string(text);
		// The hash the scene reader stores for the same text, so text caches see one value either way.
		component->TextHash = GetComponentStableHash(component->TextString);
	}
}

void TextComponent_GetColor(uint64_t entityID, glm::vec4* outResult)
{
	*outResult = ReadField("TextComponent_GetColor", entityID, &TextComponent::Color);
}

void TextComponent_SetColor(uint64_t entityID, const glm::vec4* value)
{
	WriteField("TextComponent_SetColor", entityID, &TextComponent::Color, *value);
}

} // namespace Vorna::InternalCalls
