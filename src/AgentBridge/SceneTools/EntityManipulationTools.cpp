#include "AgentBridge/SceneTools/EntityManipulationTools.h"

#include "AgentBridge/SceneTools/SceneToolText.h"
#include "Panels/Viewport.h"
#include "Vorna/Editor/ComponentState.h"
#include "Vorna/Editor/EditorCamera.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Editor/EntityCreation.h"
#include "Vorna/Editor/EntitySetParent.h"
#include "Vorna/Editor/SelectionManager.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace Vorna {

using SceneToolText::FormatFloat;
using SceneToolText::NoActiveScene;
using SceneToolText::ResolveEntity;

namespace {

// The scene's selection becomes exactly `entities`, in order.
void ReplaceSelection(const Ref<Scene>& scene, const std::vector<UUID>& entities)
{
	SelectionManager::DeselectAll(scene->GetUUID());
	for (UUID entity : entities)
		SelectionManager::Select(scene->GetUUID(), entity);
}

std::string QuotedPosition(const glm::vec3& position)
{
	return "(" + FormatFloat(position.x) + ", " + FormatFloat(position.y) + ", " + FormatFloat(position.z) + ")";
}

// The viewport keeps its camera as a saved pose; the editor camera does the focusing on a copy.
void FocusViewportCamera(Viewport& viewport, const glm::vec3& point)
{
	EditorCameraState& state = viewport.GetCameraState();
	EditorCamera camera(45.0f, 1280.0f, 720.0f, 0.1f, 1000.0f);
	camera.SetTransform(state.Position, state.FocalPoint, state.Distance, state.Pitch, state.Yaw);
	camera.Focus(point);
	state = { camera.GetPosition(), camera.GetFocalPoint(), camera.GetDistance(), camera.GetPitch(), camera.GetYaw() };
}

// Records a parent change already made: applying the record moves the entity back under
// `parentBefore` (0: a root), and the next apply moves it again.
void PushParentChange(const Ref<Scene>& scene, Entity entity, UUID parentBefore)
{
	EditorStack::Get().Emplace<EntitySetParent>(scene->GetUUID(), std::vector<EntitySetParent::Pair>{ { entity.GetUUID(), parentBefore, std::nullopt } });
}

} // namespace

std::string EntityManipulationTools::CreateEntity(Ref<Scene> scene, const std::string& name, float x, float y, float z)
{
	if (!scene)
		return NoActiveScene;
	// A JSON number beyond the float range arrives as an infinity; an entity there would poison
	// bounds, physics and the saved scene, as the transform setter's refusal of such values avoids.
	if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
		return "ERROR: Position must be three finite numbers within the float range";

	Entity entity = scene->CreateEntity(name);
	entity.GetComponent<TransformComponent>().Translation = { x, y, z };
	ReplaceSelection(scene, { entity.GetUUID() });
	EditorStack::Get().Emplace<EntityCreation>(EntityCreation::Mode::Created, scene, entity);
	return "SUCCESS: Created entity '" + name + "' at " + QuotedPosition({ x, y, z }) + " with UUID: " + std::to_string(uint64_t(entity.GetUUID()));
}

std::string EntityManipulationTools::SelectEntity(Ref<Scene> scene, const std::string& entityID)
{
	if (!scene)
		return NoActiveScene;
	auto [entity, error] = ResolveEntity(scene, entityID);
	if (!error.empty())
		return error;

	ReplaceSelection(scene, { entity.GetUUID() });
	return fmt::format("SUCCESS: Selected entity '{}' (UUID: {})", entity.Name(), entity.GetUUID());
}

std::string EntityManipulationTools::FocusCamera(Ref<Scene> scene, Viewport* viewport, const std::string& entityID)
{
	if (!scene)
		return NoActiveScene;
	if (!viewport)
		return "ERROR: Viewport not available";
	auto [entity, error] = ResolveEntity(scene, entityID);
	if (!error.empty())
		return error;

	const glm::vec3 position = scene->GetWorldSpaceTransform(entity).Translation;
	FocusViewportCamera(*viewport, position);
	return "SUCCESS: Focused camera on entity '" + entity.Name() + "' at position " + QuotedPosition(position);
}

std::string EntityManipulationTools::ParentEntity(Ref<Scene> scene, const std::string& childID, const std::string& parentID)
{
	if (!scene)
		return NoActiveScene;
	auto [child, childError] = ResolveEntity(scene, childID);
	if (!childError.empty())
		return childError;
	auto [parent, parentError] = ResolveEntity(scene, parentID);
	if (!parentError.empty())
		return parentError;

	if (child == parent)
		return "ERROR: Cannot parent '" + child.Name() + "' under itself";
	if (child.IsAncestorOf(parent))
		return "ERROR: Cannot parent '" + child.Name() + "' under '" + parent.Name() + "' - would create circular hierarchy";

	const UUID parentBefore = child.GetParentUUID();
	scene->ParentEntity(child, parent);
	PushParentChange(scene, child, parentBefore);
	return "SUCCESS: Parented entity '" + child.Name() + "' under '" + parent.Name() + "'";
}

std::string EntityManipulationTools::UnparentEntity(Ref<Scene> scene, const std::string& entityID)
{
	if (!scene)
		return NoActiveScene;
	auto [entity, error] = ResolveEntity(scene, entityID);
	if (!error.empty())
		return error;

	const UUID parentID = entity.GetParentUUID();
	if (parentID == 0)
		return "ERROR: Entity '" + entity.Name() + "' has no parent to unparent from";

	const Entity parent = scene->TryGetEntityWithUUID(parentID);
	if (parent)
	{
		scene->UnparentEntity(entity, true);
		PushParentChange(scene, entity, parentID);
		return "SUCCESS: Unparented entity '" + entity.Name() + "' from '" + parent.Name() + "'";
	}

	// The link names no entity (a deleted parent, a hand-edited file): the scene's own unparenting
	// would leave it in place, so it is cleared here. There is no parent frame to convert from, so
	// the transform stays; undo restores the link as it was.
	RelationshipComponent& relationship = entity.GetComponent<RelationshipComponent>();
	RelationshipComponent before = relationship;
	relationship.ParentHandle = 0;
	EditorStack::Get().PushComponent<RelationshipComponent>(entity, before);
	return "SUCCESS: Unparented entity '" + entity.Name() + "' from 'unknown'";
}

std::string EntityManipulationTools::DuplicateEntity(Ref<Scene> scene, const std::string& sourceEntityID, int count, const std::string& namePrefix)
{
	if (!scene)
		return NoActiveScene;
	if (count < 1)
		return "ERROR: count must be >= 1";
	if (count > MaxDuplicateCount)
		return fmt::format("ERROR: count must be <= {} (for higher counts, build a prefab and Instantiate it at runtime).", MaxDuplicateCount);
	auto [source, error] = ResolveEntity(scene, sourceEntityID);
	if (!error.empty())
		return error;
	const uint64_t entitiesPerCopy = 1 + scene->GetAllChildren(source).size();
	const uint64_t created = uint64_t(count) * entitiesPerCopy;
	if (created > MaxDuplicatedEntities)
		return fmt::format("ERROR: count {} would create {} entities (limit {})", count, created, MaxDuplicatedEntities);

	const std::string sourceName = source.Name();
	const std::string baseName = namePrefix.empty() ? sourceName : namePrefix;
	std::vector<UUID> copies;
	copies.reserve(size_t(count));
	for (int i = 1; i <= count; ++i)
	{
		// Every copy is made from the source, so none inherits an earlier copy's new tag.
		Entity copy = scene->DuplicateEntity(source, false);
		if (TagComponent* tag = copy.TryGetComponent<TagComponent>())
			tag->Tag = fmt::format("{}_{:02d}", baseName, i);
		copies.push_back(copy.GetUUID());
	}

	ReplaceSelection(scene, copies);
	EditorStack::Get().Emplace<EntityCreation>(EntityCreation::Mode::Created, scene, copies);
	return fmt::format("SUCCESS: Duplicated entity '{}' {} time(s).\nNew UUIDs: {}\n"
					   "All copies inherit the source's components, children, materials, AND position - they overlap the source.\n"
					   "Follow up with ONE batch_set_entity_property call setting Transform.Translation per UUID to position them.",
		sourceName, count, fmt::join(copies, ", "));
}

std::string EntityManipulationTools::ReorderChildEntity(Ref<Scene> scene, const std::string& parentID, const std::string& childID, int newIndex)
{
	if (!scene)
		return NoActiveScene;
	auto [parent, parentError] = ResolveEntity(scene, parentID);
	if (!parentError.empty())
		return parentError;
	auto [child, childError] = ResolveEntity(scene, childID);
	if (!childError.empty())
		return childError;

	std::vector<UUID>& children = parent.Children();
	const auto found = std::find(children.begin(), children.end(), child.GetUUID());
	if (found == children.end())
		return "ERROR: Entity '" + child.Name() + "' is not a child of '" + parent.Name() + "'";

	const int current = int(found - children.begin());
	const int target = std::clamp(newIndex, 0, int(children.size()) - 1);
	if (target == current)
		return "SUCCESS: Entity '" + child.Name() + "' is already at index " + std::to_string(current);

	RelationshipComponent before = parent.GetComponent<RelationshipComponent>();
	const UUID moved = *found;
	children.erase(found);
	children.insert(children.begin() + target, moved);
	EditorStack::Get().PushComponent<RelationshipComponent>(parent, before);
	return fmt::format("SUCCESS: Moved entity '{}' from index {} to index {} in parent '{}'", child.Name(), current, target, parent.Name());
}

} // namespace Vorna
