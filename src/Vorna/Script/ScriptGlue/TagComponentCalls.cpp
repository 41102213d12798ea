#include "Vorna/Script/ScriptGlue/TagComponentCalls.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <string>

namespace Vorna::InternalCalls {

using InternalCallsHelpers::ResolveComponent;

Tessel::String TagComponent_GetTag(uint64_t entityID)
{
	const TagComponent* tag = ResolveComponent<TagComponent>("TagComponent_GetTag", entityID);
	return Tessel::String::New(tag ? std::string_view(tag->Tag) : std::string_view());
}

void TagComponent_SetTag(uint64_t entityID, Tessel::String tag)
{
	if (TagComponent* component = ResolveComponent<TagComponent>("TagComponent_SetTag", entityID))
		component->Tag = std::string(tag);
}

} // namespace Vorna::InternalCalls
