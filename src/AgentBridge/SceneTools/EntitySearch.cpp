// The entity search behind `search_entities`: filters checked up front, an iterative walk from the
// roots that keeps the matches, and the matches printed as a tree in which each hangs under its
// nearest matching ancestor.

#include "AgentBridge/SceneTools/EntityQueryTools.h"

#include "AgentBridge/SceneTools/EntityAssetUse.h"
#include "AgentBridge/SceneTools/SceneToolText.h"
#include "AgentBridge/Tools/ComponentNameRegistry.h"
#include "AgentBridge/Tools/ToolArgs.h"
#include "Vorna/Core/ECS/EntityHandle.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/ScriptComponent.h"
#include "Vorna/Script/ScriptEngine.h"
#include "Vorna/Utilities/StringUtils.h"

#include <algorithm>
#include <charconv>
#include <locale>
#include <sstream>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace Vorna {

namespace {

constexpr int DefaultMaxResults = 500;
const std::string UnnamedEntity = "Unnamed Entity";

const std::string NoFilterMessage =
	"ERROR: search_entities requires at least one filter (namePattern / hasAllComponents / hasAnyComponents / scriptClass / "
	"parentID / usesAsset). Examples: parentID=\"\" for a top-level scene overview; "
	"hasAnyComponents=[\"PointLight\",\"SpotLight\",\"DirectionalLight\",\"SkyLight\"] for any light; namePattern=\"leg\" to "
	"locate parts.";

struct FilterContext
{
	bool HasNamePattern = false;
	std::string NamePattern;
	std::vector<std::string_view> RequiredComponents; // views into the static name table
	std::vector<std::string_view> AnyOfComponents;
	bool HasClassPattern = false;
	std::string ClassPattern;
	bool HasWantedAsset = false;
	UUID WantedAsset = 0;
};

// One kept entity. Matches refer to each other by index into one list; -1 is none.
struct Match
{
	UUID MatchedEntity = 0;
	int FirstChild = -1;     // the most recently added match directly under this one
	int NextSibling = -1;    // the next match under the same parent, or at the top level
	int HiddenChildren = 0;  // direct children left unwalked at the depth limit
};

struct MatchTree
{
	std::vector<Match> Matches;
	int RootHead = -1; // the chain of top-level matches
};

// Unsigned decimal digits and nothing else: a sign, a space or a hexadecimal prefix would name a
// different handle than the one the agent meant.
bool TryParseHandle(const std::string& text, UUID& out)
{
	uint64_t value = 0;
	const char* end = text.data() + text.size();
	const auto [stop, error] = std::from_chars(text.data(), end, value);
	if (text.empty() || error != std::errc() || stop != end)
		return false;
	out = UUID(value);
	return true;
}

const std::string& EntityName(const Entity& entity)
{
	const auto* tag = entity.TryGetComponent<TagComponent>();
	return tag && !tag->Tag.empty() ? tag->Tag : UnnamedEntity;
}

std::string ScriptClassName(const Entity& entity)
{
	const auto* script = entity.TryGetComponent<ScriptComponent>();
	if (!script || script->ScriptID == 0)
		return {};
	return ScriptEngine::GetScriptClassName(script->ScriptID);
}

std::string UnknownComponentMessage(const std::string& name, std::string_view argument)
{
	std::string message = "ERROR: Unknown component type '" + name + "' in " + std::string(argument) + ". Valid: ";
	for (size_t i = 0; i < ComponentNameRegistry::k_ComponentNames.size(); ++i)
		message += (i == 0 ? "" : ", ") + std::string(ComponentNameRegistry::k_ComponentNames[i]);
	return message + ".";
}

// Canonical names of `names` appended to `out` in the given order; the reply for the first name
// that has no canonical form, else empty.
std::string CanonicalizeAll(const std::vector<std::string>& names, std::string_view argument, std::vector<std::string_view>& out)
{
	for (const std::string& name : names)
	{
		const std::optional<std::string_view> canonical = ComponentNameRegistry::Canonicalize(name);
		if (!canonical)
			return UnknownComponentMessage(name, argument);
		out.push_back(*canonical);
	}
	return {};
}

bool InForce(const std::optional<std::string>& text) { return text && !text->empty(); }
bool InForce(const std::optional<std::vector<std::string>>& list) { return list && !list->empty(); }

// Fills the filter context from the arguments; the reply of the first bad filter, else empty.
std::string BuildFilters(const SearchEntitiesArgs& args, FilterContext& filters)
{
	if (InForce(args.hasAllComponents))
	{
		if (std::string error = CanonicalizeAll(*args.hasAllComponents, "hasAllComponents", filters.RequiredComponents); !error.empty())
			return error;
	}
	if (InForce(args.hasAnyComponents))
	{
		if (std::string error = CanonicalizeAll(*args.hasAnyComponents, "hasAnyComponents", filters.AnyOfComponents); !error.empty())
			return error;
	}
	if (InForce(args.scriptClass))
	{
		filters.HasClassPattern = true;
		filters.ClassPattern = *args.scriptClass;
		if (std::ranges::find(filters.RequiredComponents, "Script") == filters.RequiredComponents.end())
			filters.RequiredComponents.emplace_back("Script");
	}
	if (InForce(args.usesAsset))
	{
		if (!TryParseHandle(*args.usesAsset, filters.WantedAsset))
			return "ERROR: usesAsset '" + *args.usesAsset + "' is not a valid decimal asset handle.";
		filters.HasWantedAsset = true;
	}
	if (InForce(args.namePattern))
	{
		filters.HasNamePattern = true;
		filters.NamePattern = *args.namePattern;
	}
	return {};
}

// The walk's roots: the anchor named by `parentID`, or the scene's top-level entities when it is
// absent, empty or "root". The reply of a bad anchor, else empty.
std::string CollectRoots(Scene& scene, const std::optional<std::string>& parentID, std::vector<Entity>& roots)
{
	if (parentID && !parentID->empty() && *parentID != "root")
	{
		UUID anchorID = 0;
		if (!TryParseHandle(*parentID, anchorID))
			return "ERROR: parentID '" + *parentID + "' is not a valid UUID. Pass empty string to restrict to top-level entities.";
		const Entity anchor = scene.TryGetEntityWithUUID(anchorID);
		if (!anchor)
			return "ERROR: parentID '" + *parentID + "' does not resolve to an entity in the active scene.";
		roots.push_back(anchor);
		return {};
	}
	for (const ECS::EntityHandle handle : scene.GetAllEntitiesWith<IDComponent, RelationshipComponent>())
	{
		const Entity entity(handle, &scene);
		if (entity.GetComponent<RelationshipComponent>().ParentHandle == 0)
			roots.push_back(entity);
	}
	return {};
}

bool Matches(const Entity& entity, const FilterContext& filters)
{
	if (filters.HasNamePattern && !Utils::String::ContainsIgnoreCase(EntityName(entity), filters.NamePattern))
		return false;
	for (const std::string_view name : filters.RequiredComponents)
	{
		if (!ComponentNameRegistry::HasByName(entity, name))
			return false;
	}
	if (!filters.AnyOfComponents.empty()
		&& std::ranges::none_of(filters.AnyOfComponents, [&](std::string_view name) { return ComponentNameRegistry::HasByName(entity, name); }))
		return false;
	if (filters.HasClassPattern && !Utils::String::ContainsIgnoreCase(ScriptClassName(entity), filters.ClassPattern))
		return false;
	if (filters.HasWantedAsset && (filters.WantedAsset == 0 || !EntityAssetUse::References(entity, filters.WantedAsset)))
		return false;
	return true;
}

// Appends the match and links it at the front of its parent's chain; returns its index.
int AddMatch(MatchTree& tree, UUID id, int parentIndex)
{
	const int index = int(tree.Matches.size());
	const int previousHead = parentIndex < 0 ? tree.RootHead : tree.Matches[size_t(parentIndex)].FirstChild;
	tree.Matches.push_back({ id, -1, previousHead, 0 });
	// Only now: the push may have moved the parent's match.
	(parentIndex < 0 ? tree.RootHead : tree.Matches[size_t(parentIndex)].FirstChild) = index;
	return index;
}

// Walks every root's subtree down to `depth` (negative: all of it) and keeps the matches. The walk
// keeps its own stack, so a chain of any depth cannot overflow the thread's, and visits each entity
// once, so a damaged child list that loops back or names an entity twice still ends.
MatchTree WalkSubtrees(Scene& scene, const std::vector<Entity>& roots, int depth, const FilterContext& filters)
{
	struct Pending
	{
		Entity Visit;
		int Depth;
		int ParentIndex;
	};

	MatchTree tree;
	std::vector<bool> visited(size_t(ECS::EntityTraits::IndexMask) + 1);
	std::vector<Pending> stack;
	for (const Entity& root : roots)
	{
		stack.push_back({ root, depth, -1 });
		while (!stack.empty())
		{
			const Pending current = stack.back();
			stack.pop_back();
			const size_t slot = ECS::EntityTraits::ToIndex(current.Visit.GetHandle());
			if (visited[slot])
				continue;
			visited[slot] = true;

			const bool matched = Matches(current.Visit, filters);
			const int index = matched ? AddMatch(tree, current.Visit.GetUUID(), current.ParentIndex) : current.ParentIndex;
			const auto* relationship = current.Visit.TryGetComponent<RelationshipComponent>();
			if (!relationship)
				continue;
			if (current.Depth == 0)
			{
				if (matched)
					tree.Matches[size_t(index)].HiddenChildren = int(relationship->Children.size());
				continue;
			}
			const int childDepth = current.Depth < 0 ? -1 : current.Depth - 1;
			// Pushed last to first, so children are visited in their list order.
			for (auto child = relationship->Children.rbegin(); child != relationship->Children.rend(); ++child)
			{
				if (const Entity found = scene.TryGetEntityWithUUID(*child))
					stack.push_back({ found, childDepth, index });
			}
		}
	}
	return tree;
}

// The chain from `head` in display order: by lower-cased name, then by UUID, so that equal names
// keep one order from call to call and truncation always cuts the same entities.
std::vector<int> SortedChain(const MatchTree& tree, int head, Scene& scene)
{
	std::vector<std::tuple<std::string, UUID, int>> keyed;
	for (int index = head; index >= 0; index = tree.Matches[size_t(index)].NextSibling)
	{
		const UUID id = tree.Matches[size_t(index)].MatchedEntity;
		keyed.emplace_back(Utils::String::ToLowerCopy(EntityName(scene.TryGetEntityWithUUID(id))), id, index);
	}
	std::ranges::sort(keyed);
	std::vector<int> chain;
	chain.reserve(keyed.size());
	for (const auto& entry : keyed)
		chain.push_back(std::get<2>(entry));
	return chain;
}

// The matches in pre-order (every match before those under it) with their indentation levels.
// Iterative for the same reason as the walk.
std::vector<std::pair<int, int>> FlattenForEmission(const MatchTree& tree, Scene& scene)
{
	std::vector<std::pair<int, int>> order;
	order.reserve(tree.Matches.size());
	std::vector<std::pair<int, int>> stack;
	const auto pushChain = [&](int head, int level) {
		const std::vector<int> chain = SortedChain(tree, head, scene);
		for (auto index = chain.rbegin(); index != chain.rend(); ++index)
			stack.emplace_back(*index, level);
	};
	pushChain(tree.RootHead, 0);
	while (!stack.empty())
	{
		const auto [index, level] = stack.back();
		stack.pop_back();
		order.emplace_back(index, level);
		if (const int firstChild = tree.Matches[size_t(index)].FirstChild; firstChild >= 0)
			pushChain(firstChild, level + 1);
	}
	return order;
}

void WriteComponentList(std::ostream& out, const Entity& entity)
{
	std::string list;
	for (const std::string_view name : ComponentNameRegistry::k_ComponentNames)
	{
		if (!ComponentNameRegistry::HasByName(entity, name))
			continue;
		if (!list.empty())
			list += ' ';
		list += name;
		if (name == "Script")
		{
			if (const std::string className = ScriptClassName(entity); !className.empty())
				list += ":" + SceneToolText::OneLine(className);
		}
	}
	if (!list.empty())
		out << " [" << list << "]";
}

void WriteIndent(std::ostream& out, int level)
{
	for (int i = 0; i < level; ++i)
		out << "  ";
}

std::string FormatTree(const MatchTree& tree, const std::vector<std::pair<int, int>>& order, int maxResults, Scene& scene)
{
	const size_t cap = maxResults >= 1 ? size_t(maxResults) : size_t(DefaultMaxResults);
	const size_t shown = std::min(cap, order.size());

	std::ostringstream out;
	out.imbue(std::locale::classic());
	out << "Active scene: " << tree.Matches.size() << " entities matched, " << shown << " shown.\n";
	for (size_t line = 0; line < shown; ++line)
	{
		const auto [index, level] = order[line];
		const Match& match = tree.Matches[size_t(index)];
		const Entity entity = scene.TryGetEntityWithUUID(match.MatchedEntity);
		WriteIndent(out, level);
		out << "- " << SceneToolText::OneLine(EntityName(entity)) << " (UUID: " << uint64_t(match.MatchedEntity) << ")";
		WriteComponentList(out, entity);
		out << "\n";
		if (match.HiddenChildren > 0)
		{
			WriteIndent(out, level + 1);
			out << "- " << match.HiddenChildren << (match.HiddenChildren == 1 ? " child hidden\n" : " children hidden\n");
		}
	}
	if (const size_t truncated = tree.Matches.size() - shown; truncated > 0)
	{
		out << "... " << truncated << " entit" << (truncated == 1 ? "y" : "ies")
			<< " truncated; refine filters (namePattern / hasAllComponents / hasAnyComponents / parentID / usesAsset) or raise "
			   "maxResults (default 500).\n";
	}
	return out.str();
}

} // namespace

std::string EntityQueryTools::SearchEntities(Ref<Scene> scene, const SearchEntitiesArgs& args)
{
	if (!scene)
		return SceneToolText::NoActiveScene;
	const bool anyFilter = InForce(args.namePattern) || InForce(args.hasAllComponents) || InForce(args.hasAnyComponents)
		|| InForce(args.scriptClass) || InForce(args.usesAsset) || args.parentID.has_value();
	if (!anyFilter)
		return NoFilterMessage;

	FilterContext filters;
	if (std::string error = BuildFilters(args, filters); !error.empty())
		return error;
	std::vector<Entity> roots;
	if (std::string error = CollectRoots(*scene, args.parentID, roots); !error.empty())
		return error;

	const MatchTree tree = WalkSubtrees(*scene, roots, args.depth, filters);
	if (tree.Matches.empty())
		return "No entities matched the given filters.";
	return FormatTree(tree, FlattenForEmission(tree, *scene), args.maxResults, *scene);
}

} // namespace Vorna
