#pragma once

#include "Vorna/Core/Ref.h"

#include <string>

namespace Vorna {

class Scene;
struct SearchEntitiesArgs;

// The agent tools that read entities: the filtered search and the property report. Both read
// only. Main thread.
class EntityQueryTools
{
public:
	// The entities that match the filters, as an indented tree with counts of hidden children.
	static std::string SearchEntities(Ref<Scene> scene, const SearchEntitiesArgs& args);
	// A readable dump of one entity: "Entity: name (UUID: id)", then one section per component it
	// has, each "- <Type>:" followed by two-space-indented "Label: value" lines and a blank line.
	static std::string GetEntityProperties(Ref<Scene> scene, const std::string& entityRef);
};

} // namespace Vorna
