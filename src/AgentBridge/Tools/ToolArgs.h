#pragma once

#include "AgentBridge/Tools/ComponentNameRegistry.h"
#include "AgentBridge/Tools/DocsCategoryRegistry.h"
#include "AgentBridge/Tools/Field.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

// The typed argument records that agent operations take as parameters. Each lists its fields in
// `schema`, from which both its JSON Schema and its parser are derived.

namespace Vorna {

// Arguments of the entity search.
struct SearchEntitiesArgs
{
	std::optional<std::string> namePattern;
	std::optional<std::vector<std::string>> hasAllComponents;
	std::optional<std::vector<std::string>> hasAnyComponents;
	std::optional<std::string> scriptClass;
	std::optional<std::string> parentID; // engaged and empty: anchor at the scene's top level
	std::optional<std::string> usesAsset;
	int depth = -1;
	int maxResults = 500;

	static inline const auto schema = std::tuple{
		Field<&SearchEntitiesArgs::namePattern>{ "namePattern", "Case-insensitive substring match against the entity tag." },
		Field<&SearchEntitiesArgs::hasAllComponents, 31>{ "hasAllComponents", "Entity must have every listed component (AND).",
			ComponentNameRegistry::k_ComponentNames },
		Field<&SearchEntitiesArgs::hasAnyComponents, 31>{ "hasAnyComponents",
			"Entity must have at least one of the listed components (OR). Combine with hasAllComponents to require both.",
			ComponentNameRegistry::k_ComponentNames },
		Field<&SearchEntitiesArgs::scriptClass>{ "scriptClass",
			"Case-insensitive substring against the entity's C# script class FullName. Auto-implies \"Script\" in hasAllComponents." },
		Field<&SearchEntitiesArgs::parentID>{ "parentID",
			"Walk anchor (not a match filter). UUID of an entity to search within its subtree, or empty string to anchor at the scene's "
			"top-level entities. The anchor's descendants are searched and shown subject to depth." },
		Field<&SearchEntitiesArgs::usesAsset>{ "usesAsset", "Asset handle (decimal). Restricts to entities whose components reference this handle." },
		Field<&SearchEntitiesArgs::depth>{ "depth",
			"How far below the anchor to descend. 0 = anchor level only (each entity's deeper children summarised as an omitted-child "
			"count), 1 = direct children, -1 = entire subtree. Use 0 for a compact scene overview; leave at -1 to find matches at any depth.",
			{}, -1 },
		Field<&SearchEntitiesArgs::maxResults>{ "maxResults", "Cap on emitted entities.", {}, 500 },
	};
};

// Arguments of the documentation search.
struct SearchDocsArgs
{
	std::optional<std::string> namePattern;
	std::optional<std::vector<std::string>> categories;
	std::optional<std::string> pathPrefix;
	int maxResults = 200;

	static inline const auto schema = std::tuple{
		Field<&SearchDocsArgs::namePattern>{ "namePattern", "Case-insensitive substring match against the doc topic (file stem)." },
		Field<&SearchDocsArgs::categories, 3>{ "categories", "Restrict to these top-level docs categories.", DocsCategoryRegistry::k_Categories },
		Field<&SearchDocsArgs::pathPrefix>{ "pathPrefix", "Project-relative path prefix under AgentDocs/ (e.g. \"components/\")." },
		Field<&SearchDocsArgs::maxResults>{ "maxResults", "Cap on emitted topic paths.", {}, 200 },
	};
};

// Arguments of reading one documentation topic.
struct ReadDocArgs
{
	std::string topic; // empty: the index

	static inline const auto schema = std::tuple{
		Field<&ReadDocArgs::topic>{ "topic", "Topic name or relative path under AgentDocs/ (without .md extension). Empty string returns the docs index." },
	};
};

// One property edit of a batch.
struct BatchPropertyOp
{
	std::string entityID;
	std::string componentName;
	std::string propertyName;
	std::string value;

	static inline const auto schema = std::tuple{
		Field<&BatchPropertyOp::entityID>{ "entityID", "Entity UUID" },
		Field<&BatchPropertyOp::componentName>{ "componentName", "Component name" },
		Field<&BatchPropertyOp::propertyName>{ "propertyName", "Property name (case-sensitive)" },
		Field<&BatchPropertyOp::value>{ "value", "Value as string. vec3: \"x y z\". bool: \"true\"/\"false\". float/int: \"1.5\"." },
	};
};

} // namespace Vorna
