#pragma once

#include "Vorna/Scene/ComponentStableHash.h"
#include "Vorna/Scene/ComponentTypeList.h"

#include <cstdint>
#include <string_view>

namespace Vorna {

// The name under which scene files, override sets and prefab change maps know a component type:
// the type's own name, except the domain, which files keep beside the components and which is
// recorded as "UNKNOWN_COMPONENT". Empty for a type outside the catalogue.
template<typename T>
inline constexpr std::string_view ComponentStableName = {};

template<> inline constexpr std::string_view ComponentStableName<TagComponent> = "TagComponent";
template<> inline constexpr std::string_view ComponentStableName<DomainComponent> = "UNKNOWN_COMPONENT";
template<> inline constexpr std::string_view ComponentStableName<TransformComponent> = "TransformComponent";
template<> inline constexpr std::string_view ComponentStableName<MetadataComponent> = "MetadataComponent";
template<> inline constexpr std::string_view ComponentStableName<TaskComponent> = "TaskComponent";
template<> inline constexpr std::string_view ComponentStableName<MeshComponent> = "MeshComponent";
template<> inline constexpr std::string_view ComponentStableName<MeshTagComponent> = "MeshTagComponent";
template<> inline constexpr std::string_view ComponentStableName<SubmeshComponent> = "SubmeshComponent";
template<> inline constexpr std::string_view ComponentStableName<StaticMeshComponent> = "StaticMeshComponent";
template<> inline constexpr std::string_view ComponentStableName<AnimationComponent> = "AnimationComponent";
template<> inline constexpr std::string_view ComponentStableName<RobotControllerComponent> = "RobotControllerComponent";
template<> inline constexpr std::string_view ComponentStableName<ScriptComponent> = "ScriptComponent";
template<> inline constexpr std::string_view ComponentStableName<CameraComponent> = "CameraComponent";
template<> inline constexpr std::string_view ComponentStableName<SpriteRendererComponent> = "SpriteRendererComponent";
template<> inline constexpr std::string_view ComponentStableName<TileRendererComponent> = "TileRendererComponent";
template<> inline constexpr std::string_view ComponentStableName<TextComponent> = "TextComponent";
template<> inline constexpr std::string_view ComponentStableName<RigidBody2DComponent> = "RigidBody2DComponent";
template<> inline constexpr std::string_view ComponentStableName<BoxCollider2DComponent> = "BoxCollider2DComponent";
template<> inline constexpr std::string_view ComponentStableName<CircleCollider2DComponent> = "CircleCollider2DComponent";
template<> inline constexpr std::string_view ComponentStableName<CompoundColliderComponent> = "CompoundColliderComponent";
template<> inline constexpr std::string_view ComponentStableName<BoxColliderComponent> = "BoxColliderComponent";
template<> inline constexpr std::string_view ComponentStableName<SphereColliderComponent> = "SphereColliderComponent";
template<> inline constexpr std::string_view ComponentStableName<CapsuleColliderComponent> = "CapsuleColliderComponent";
template<> inline constexpr std::string_view ComponentStableName<MeshColliderComponent> = "MeshColliderComponent";
template<> inline constexpr std::string_view ComponentStableName<DirectionalLightComponent> = "DirectionalLightComponent";
template<> inline constexpr std::string_view ComponentStableName<PointLightComponent> = "PointLightComponent";
template<> inline constexpr std::string_view ComponentStableName<SpotLightComponent> = "SpotLightComponent";
template<> inline constexpr std::string_view ComponentStableName<AreaLightComponent> = "AreaLightComponent";
template<> inline constexpr std::string_view ComponentStableName<SkyLightComponent> = "SkyLightComponent";
template<> inline constexpr std::string_view ComponentStableName<MujocoSceneComponent> = "MujocoSceneComponent";
template<> inline constexpr std::string_view ComponentStableName<MujocoGeomComponent> = "MujocoGeomComponent";
template<> inline constexpr std::string_view ComponentStableName<MujocoBodyComponent> = "MujocoBodyComponent";
template<> inline constexpr std::string_view ComponentStableName<MujocoBoxColliderComponent> = "MujocoBoxColliderComponent";
template<> inline constexpr std::string_view ComponentStableName<MujocoSphereColliderComponent> = "MujocoSphereColliderComponent";
template<> inline constexpr std::string_view ComponentStableName<MujocoCapsuleColliderComponent> = "MujocoCapsuleColliderComponent";
template<> inline constexpr std::string_view ComponentStableName<MujocoCylinderColliderComponent> = "MujocoCylinderColliderComponent";
template<> inline constexpr std::string_view ComponentStableName<MujocoMeshColliderComponent> = "MujocoMeshColliderComponent";
template<> inline constexpr std::string_view ComponentStableName<PhysicsDecompositionComponent> = "PhysicsDecompositionComponent";
template<> inline constexpr std::string_view ComponentStableName<MujocoJointComponent> = "MujocoJointComponent";
template<> inline constexpr std::string_view ComponentStableName<MujocoEqualityComponent> = "MujocoEqualityComponent";
template<> inline constexpr std::string_view ComponentStableName<AudioComponent> = "AudioComponent";
template<> inline constexpr std::string_view ComponentStableName<AudioListenerComponent> = "AudioListenerComponent";
template<> inline constexpr std::string_view ComponentStableName<PrefabComponent> = "PrefabComponent";
template<> inline constexpr std::string_view ComponentStableName<RigidBodyComponent> = "RigidBodyComponent";
template<> inline constexpr std::string_view ComponentStableName<CharacterControllerComponent> = "CharacterControllerComponent";

// GetComponentStableHash of the type's stable name, computed once. Any thread.
template<typename T>
uint64_t ComponentStableHashOf()
{
	static_assert(!ComponentStableName<T>.empty(), "the component type has no stable name");
	static const uint64_t hash = GetComponentStableHash(ComponentStableName<T>);
	return hash;
}

} // namespace Vorna
