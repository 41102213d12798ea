#include "AgentBridge/SceneTools/SceneToolText.h"

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace Vorna::SceneToolText {

namespace {

constexpr size_t MaxListedEntities = 20;

bool IsAllDigits(const std::string& text)
{
	return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

ResolvedEntity Failure(std::string error) { return { Entity(), std::move(error) }; }

} // namespace

ResolvedEntity ResolveEntity(const Ref<Scene>& scene, const std::string& reference)
{
	if (!scene)
		return Failure(NoActiveScene);
	if (reference.empty())
	{
		return Failure("ERROR: Required entity-ID argument was empty. This is NOT a 'tool does not exist' error - the tool "
					   "exists, you just forgot to pass an entity UUID. Pass the UUID returned by a previous create_entity / "
					   "create_game_object / duplicate_entity call, or run get_entity_list to discover one.\n"
			+ FormatEntityList(scene));
	}

	if (IsAllDigits(reference))
	{
		uint64_t id = 0;
		const auto [end, error] = std::from_chars(reference.data(), reference.data() + reference.size(), id);
		// A number too large for a UUID can only be a tag.
		if (error == std::errc())
		{
			if (Entity entity = scene->TryGetEntityWithUUID(UUID(id)))
				return { entity, {} };
			return Failure("ERROR: Entity not found with UUID: " + reference + ".\n" + FormatEntityList(scene)
				+ "\nPick one of these UUIDs, or pass an entity name as the id.");
		}
	}

	if (Entity entity = scene->TryGetEntityWithTag(reference))
		return { entity, {} };
	return Failure("ERROR: Entity '" + reference + "' not found.\n" + FormatEntityList(scene)
		+ "\nPass a UUID (preferred) or an exact name from the list above.");
}

std::string FormatEntityList(const Ref<Scene>& scene)
{
	if (!scene)
		return {};
	std::ostringstream out;
	out << "Available entities:";
	size_t listed = 0;
	for (ECS::EntityHandle handle : scene->GetAllEntitiesWith<TagComponent, IDComponent>())
	{
		if (listed == MaxListedEntities)
		{
			out << ", ...";
			return out.str();
		}
		const Entity entity(handle, scene.Raw());
		out << (listed == 0 ? " " : ", ") << entity.GetComponent<TagComponent>().Tag << " (" << entity.GetUUID() << ")";
		++listed;
	}
	if (listed == 0)
		out << " (none)";
	return out.str();
}

bool ParseVec3(const std::string& text, glm::vec3& out)
{
	std::istringstream stream(text);
	stream.imbue(std::locale::classic());
	glm::vec3 value;
	if (!(stream >> value.x >> value.y >> value.z))
		return false;
	// A NaN or infinity would spread through every world transform below the entity.
	if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z))
		return false;
	out = value;
	return true;
}

std::string FormatFloat(float value) { return std::to_string(value); }

std::string FormatVec3(const glm::vec3& value)
{
	return "(" + FormatFloat(value.x) + ", " + FormatFloat(value.y) + ", " + FormatFloat(value.z) + ")";
}

bool ParseAssetHandle(const std::string& text, uint64_t& out, bool* consumedAll)
{
	const size_t start = text.find_first_not_of(" \t\n\v\f\r");
	if (start == std::string::npos)
		return false;
	std::string_view rest = std::string_view(text).substr(start);
	const bool negative = rest.front() == '-';
	if (negative || rest.front() == '+')
		rest.remove_prefix(1);
	// from_chars would take a second sign here; the standard conversion does not.
	if (rest.empty() || rest.front() < '0' || rest.front() > '9')
		return false;
	uint64_t value = 0;
	const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
	if (error != std::errc())
		return false;
	out = negative ? uint64_t(0) - value : value;
	if (consumedAll)
		*consumedAll = end == rest.data() + rest.size();
	return true;
}

} // namespace Vorna::SceneToolText
