#include "AgentBridge/SceneTools/TransformPropertySetter.h"

#include "AgentBridge/SceneTools/PushUndoIfChanged.h"
#include "AgentBridge/SceneTools/SceneToolText.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/Scene.h"

namespace Vorna {

using SceneToolText::FormatVec3;
using SceneToolText::ParseVec3;

std::string TransformPropertySetter::SetProperty(Ref<Scene> scene, const std::string& entity, const std::string& property, const std::string& value)
{
	if (!scene)
		return SceneToolText::NoActiveScene;
	auto [target, error] = SceneToolText::ResolveEntity(scene, entity);
	if (!error.empty())
		return error;
	TransformComponent* transform = target.TryGetComponent<TransformComponent>();
	if (!transform)
		return "ERROR: Entity does not have TransformComponent";

	// Every success is one undo step, unchanged values included, as for every property setter.
	return PushUndoIfChanged<TransformComponent>(target, [&]() -> std::string {
		glm::vec3 parsed;
		if (property == "Translation" || property == "Position")
		{
			if (!ParseVec3(value, parsed))
				return "ERROR: Invalid vec3 format for Translation. Expected: 'x y z' (e.g., '1.0 2.0 3.0')";
			transform->Translation = parsed;
			return "SUCCESS: Set Translation to " + FormatVec3(parsed);
		}
		if (property == "Rotation")
		{
			if (!ParseVec3(value, parsed))
				return "ERROR: Invalid vec3 format for Rotation. Expected: 'x y z' in RADIANS (e.g., '0.0 0.7853982 0.0' for 45 deg around Y)";
			transform->SetRotationEuler(parsed);
			return "SUCCESS: Set Rotation to " + FormatVec3(parsed) + " radians";
		}
		if (property == "Scale")
		{
			if (!ParseVec3(value, parsed))
				return "ERROR: Invalid vec3 format for Scale. Expected: 'x y z' (e.g., '1.0 1.0 1.0')";
			transform->Scale = parsed;
			return "SUCCESS: Set Scale to " + FormatVec3(parsed);
		}
		return "ERROR: Unknown property '" + property + "' for TransformComponent. Available: Translation, Rotation, Scale";
	});
}

} // namespace Vorna
