#include "AgentBridge/SceneTools/EntityQueryTools.h"

#include "AgentBridge/SceneTools/EntityReportMujocoSections.h"
#include "AgentBridge/SceneTools/SceneToolText.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/Scene.h"

#include <glm/vec3.hpp>

#include <ostream>
#include <sstream>

namespace Vorna {

namespace {

// Radians to degrees, multiplied in single precision as the inspector shows them.
constexpr float DegreesPerRadian = 57.29578f;

// Vectors in the report keep the stream's default number form (0.5, 100, 1e+06).
std::ostream& operator<<(std::ostream& out, const glm::vec3& value)
{
	return out << "(" << value.x << ", " << value.y << ", " << value.z << ")";
}

void WriteTag(std::ostream& out, const TagComponent& tag)
{
	out << "- TagComponent:\n"
		<< "  Tag: " << tag.Tag << "\n\n";
}

void WriteTransform(std::ostream& out, const TransformComponent& transform)
{
	const glm::vec3 degrees = transform.GetRotationEuler() * DegreesPerRadian;
	out << "- TransformComponent:\n"
		<< "  Translation: " << transform.Translation << "\n"
		<< "  Rotation: " << degrees << " degrees\n"
		<< "  Scale: " << transform.Scale << "\n\n";
}

void WriteRelationship(std::ostream& out, const RelationshipComponent& relationship)
{
	out << "- RelationshipComponent:\n"
		<< "  Parent UUID: " << uint64_t(relationship.ParentHandle) << "\n"
		<< "  Children Count: " << relationship.Children.size() << "\n\n";
}

} // namespace

std::string EntityQueryTools::GetEntityProperties(Ref<Scene> scene, const std::string& entityRef)
{
	if (!scene)
		return SceneToolText::NoActiveScene;
	auto [entity, error] = SceneToolText::ResolveEntity(scene, entityRef);
	if (!error.empty())
		return error;

	std::ostringstream out;
	out << "Entity: " << entity.Name() << " (UUID: " << uint64_t(entity.GetUUID()) << ")\n"
		<< "Components:\n\n";

	// Sections in the report's fixed order; the sections of the other component types come with
	// their property setters.
	if (const auto* tag = entity.TryGetComponent<TagComponent>())
		WriteTag(out, *tag);
	if (const auto* transform = entity.TryGetComponent<TransformComponent>())
		WriteTransform(out, *transform);
	if (const auto* relationship = entity.TryGetComponent<RelationshipComponent>())
		WriteRelationship(out, *relationship);
	if (const auto* controller = entity.TryGetComponent<RobotControllerComponent>())
		WriteRobotControllerSection(out, *controller);
	if (const auto* mujocoScene = entity.TryGetComponent<MujocoSceneComponent>())
		WriteMujocoSceneSection(out, *mujocoScene);
	if (const auto* body = entity.TryGetComponent<MujocoBodyComponent>())
		WriteMujocoBodySection(out, entity, *body);
	if (const auto* geom = entity.TryGetComponent<MujocoGeomComponent>())
		WriteMujocoGeomSection(out, entity, *geom);
	return out.str();
}

} // namespace Vorna
