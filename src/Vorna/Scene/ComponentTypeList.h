#pragma once

#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <type_traits>

namespace Vorna {

// A compile-time list of component types that calls a generic callable once per type, in list
// order: `callable(std::type_identity<T>{})`.
template<typename... Components>
struct ComponentTypeList
{

	struct InvocationDefault
	{
		template<typename Callable>
		static void InvokeLambda(Callable&& callable)
		{
			(callable(std::type_identity<Components>{}), ...);
		}
	};

	// As InvocationDefault, skipping the types named here.
	template<typename... Excluded>
	struct InvocationExclude
	{
		template<typename Callable>
		static void InvokeLambda(Callable&& callable)
		{
			(InvokeUnlessExcluded<Components>(callable), ...);
		}

	private:
		template<typename T, typename Callable>
		static void InvokeUnlessExcluded(Callable& callable)
		{
			if constexpr (!(std::is_same_v<T, Excluded> || ...))
				callable(std::type_identity<T>{});
		}
	};
};

// The ordinary, copyable component types of the catalogue: what a play copy copies and what
// prefab differences compare and apply, in this order (the order in which a copy fires the
// construction hooks). A new copyable component type is added here at its place in the catalogue.
// Not listed: ID and Relationship (copies handle them), RigidBody and CharacterController (copied
// after the hierarchy), the scene entity's own components, and Task, which play copies drop.
using TypeRegistry = ComponentTypeList<
	TagComponent,
	DomainComponent,
	TransformComponent,
	MetadataComponent,
	MeshComponent,
	MeshTagComponent,
	SubmeshComponent,
	StaticMeshComponent,
	AnimationComponent,
	RobotControllerComponent,
	ScriptComponent,
	CameraComponent,
	SpriteRendererComponent,
	TileRendererComponent,
	TextComponent,
	RigidBody2DComponent,
	BoxCollider2DComponent,
	CircleCollider2DComponent,
	CompoundColliderComponent,
	BoxColliderComponent,
	SphereColliderComponent,
	CapsuleColliderComponent,
	MeshColliderComponent,
	DirectionalLightComponent,
	PointLightComponent,
	SpotLightComponent,
	AreaLightComponent,
	SkyLightComponent,
	MujocoSceneComponent,
	MujocoGeomComponent,
	MujocoBodyComponent,
	MujocoBoxColliderComponent,
	MujocoSphereColliderComponent,
	MujocoCapsuleColliderComponent,
	MujocoCylinderColliderComponent,
	MujocoMeshColliderComponent,
	PhysicsDecompositionComponent,
	MujocoJointComponent,
	MujocoEqualityComponent,
	AudioComponent,
	AudioListenerComponent,
	PrefabComponent>;

} // namespace Vorna
