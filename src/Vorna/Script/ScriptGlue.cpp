#include "Vorna/Script/ScriptGlue.h"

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
#include "Vorna/Script/ScriptGlueHelpers.h"

namespace Vorna {

std::unordered_map<int32_t, CreateComponentFunction> s_CreateComponentFuncs;
std::unordered_map<int32_t, HasComponentFunction> s_HasComponentFuncs;
std::unordered_map<int32_t, RemoveComponentFunction> s_RemoveComponentFuncs;

void ScriptGlue::RegisterGlue(Tessel::ManagedAssembly& coreAssembly)
{
	ClearComponentTypes();
	RegisterComponentTypes(coreAssembly);
	InternalCalls::RegisterInternalCalls(coreAssembly);
	coreAssembly.UploadInternalCalls();
}

void ScriptGlue::ClearComponentTypes()
{
	s_CreateComponentFuncs.clear();
	s_HasComponentFuncs.clear();
	s_RemoveComponentFuncs.clear();
}

void ScriptGlue::RegisterComponentTypes(Tessel::ManagedAssembly& coreAssembly)
{
	RegisterManagedComponent<TransformComponent>(coreAssembly);
	RegisterManagedComponent<TagComponent>(coreAssembly);
	RegisterManagedComponent<SubmeshComponent>(coreAssembly);
	RegisterManagedComponent<StaticMeshComponent>(coreAssembly);
	RegisterManagedComponent<AnimationComponent>(coreAssembly);
	RegisterManagedComponent<RobotControllerComponent>(coreAssembly);
	RegisterManagedComponent<ScriptComponent>(coreAssembly);
	RegisterManagedComponent<CameraComponent>(coreAssembly);
	RegisterManagedComponent<DirectionalLightComponent>(coreAssembly);
	RegisterManagedComponent<PointLightComponent>(coreAssembly);
	RegisterManagedComponent<SpotLightComponent>(coreAssembly);
	RegisterManagedComponent<SkyLightComponent>(coreAssembly);
	RegisterManagedComponent<TileRendererComponent>(coreAssembly);
	RegisterManagedComponent<SpriteRendererComponent>(coreAssembly);
	RegisterManagedComponent<RigidBody2DComponent>(coreAssembly);
	RegisterManagedComponent<BoxCollider2DComponent>(coreAssembly);
	// Bodies that scripts create may change type while the scene runs.
	RegisterManagedComponent<RigidBodyComponent>(
		[](Entity& entity) {
			RigidBodyComponent component;
			component.EnableDynamicTypeChange = true;
			entity.AddComponent<RigidBodyComponent>(component);
		},
		coreAssembly);
	RegisterManagedComponent<BoxColliderComponent>(coreAssembly);
	RegisterManagedComponent<SphereColliderComponent>(coreAssembly);
	RegisterManagedComponent<CapsuleColliderComponent>(coreAssembly);
	RegisterManagedComponent<MeshColliderComponent>(coreAssembly);
	RegisterManagedComponent<CharacterControllerComponent>(coreAssembly);
	RegisterManagedComponent<TextComponent>(coreAssembly);
	RegisterManagedComponent<TaskComponent>(coreAssembly);
	RegisterManagedComponent<MujocoSceneComponent>(coreAssembly);
	RegisterManagedComponent<AudioListenerComponent>(coreAssembly);
	RegisterManagedComponent<AudioComponent>(coreAssembly);
}

} // namespace Vorna
