#pragma once

#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/PhysicsComponents.h"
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

// The ordinary, copyable component types: what a play copy copies and what prefab differences
// compare and apply, in this order (the order in which a copy fires the construction hooks). A
// component type joins at its place in the catalogue order: Tag, Domain, Transform, Metadata,
// Mesh, MeshTag, Submesh, StaticMesh, Animation, RobotController, Script, Camera, SpriteRenderer,
// TileRenderer, Text, RigidBody2D, BoxCollider2D, CircleCollider2D, CompoundCollider, BoxCollider,
// SphereCollider, CapsuleCollider, MeshCollider, the four lights and the sky light, the MuJoCo scene,
// geom, body, the four MuJoCo primitive colliders, MuJoCo mesh collider, physics decomposition,
// MuJoCo joint and equality, Audio, AudioListener, Prefab.
// Not listed: ID and Relationship (copies handle them), RigidBody and CharacterController (copied
// after the hierarchy), the scene entity's own components, and Task, which play copies drop.
using TypeRegistry = ComponentTypeList<
	TagComponent,
	DomainComponent,
	TransformComponent,
	MetadataComponent,
	ScriptComponent,
	RigidBody2DComponent,
	BoxCollider2DComponent,
	CircleCollider2DComponent,
	CompoundColliderComponent,
	BoxColliderComponent,
	SphereColliderComponent,
	CapsuleColliderComponent,
	MeshColliderComponent,
	PrefabComponent>;

} // namespace Vorna
