#include "AgentBridge/Tools/ComponentNameRegistry.h"

#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/ScriptComponent.h"

namespace Vorna {

namespace {

constexpr std::string_view s_ComponentSuffix = "Component";

using ComponentTest = bool (*)(const Entity&);

template<typename T>
bool Has(const Entity& entity)
{
	return entity.HasComponent<T>();
}

// In the order of the names; checked against them below.
constexpr std::array<ComponentTest, ComponentNameRegistry::k_ComponentNames.size()> s_ComponentTests = {
	&Has<StaticMeshComponent>, &Has<SubmeshComponent>, &Has<MeshComponent>, &Has<CameraComponent>, &Has<ScriptComponent>,
	&Has<PrefabComponent>, &Has<RigidBodyComponent>, &Has<CharacterControllerComponent>, &Has<BoxColliderComponent>,
	&Has<SphereColliderComponent>, &Has<CapsuleColliderComponent>, &Has<MeshColliderComponent>,
	&Has<DirectionalLightComponent>, &Has<PointLightComponent>, &Has<SpotLightComponent>, &Has<SkyLightComponent>,
	&Has<AreaLightComponent>, &Has<TextComponent>, &Has<SpriteRendererComponent>, &Has<TileRendererComponent>,
	&Has<AnimationComponent>, &Has<RobotControllerComponent>, &Has<MujocoSceneComponent>, &Has<MujocoBodyComponent>,
	&Has<MujocoGeomComponent>, &Has<MujocoJointComponent>, &Has<MujocoBoxColliderComponent>,
	&Has<MujocoSphereColliderComponent>, &Has<MujocoCapsuleColliderComponent>, &Has<MujocoCylinderColliderComponent>,
	&Has<MujocoMeshColliderComponent>
};

} // namespace

std::optional<std::string_view> ComponentNameRegistry::Canonicalize(std::string_view name)
{
	if (name.ends_with(s_ComponentSuffix))
		name.remove_suffix(s_ComponentSuffix.size());
	for (const std::string_view canonical : k_ComponentNames)
	{
		if (canonical == name)
			return canonical;
	}
	return std::nullopt;
}

bool ComponentNameRegistry::HasByName(const Entity& entity, std::string_view name)
{
	for (size_t index = 0; index < k_ComponentNames.size(); ++index)
	{
		if (k_ComponentNames[index] == name)
			return s_ComponentTests[index](entity);
	}
	return false;
}

} // namespace Vorna
