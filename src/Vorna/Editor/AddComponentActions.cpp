// The popup's entries and what adding each component does: the can-add test, the add action with
// its undo record, and the extra steps of the five components that need more than a default value.

#include "Vorna/Editor/AddComponentPopup.h"

#include "Vorna/Audio/MiniAudioEngine.h"
#include "Vorna/Editor/ComponentState.h"
#include "Vorna/Editor/EditorStack.h"
#include "Vorna/Physics/MeshColliderAsset.h"
#include "Vorna/Physics/PhysicsSystem.h"
#include "Vorna/Renderer/Font.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/AudioComponents.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <utility>

namespace Vorna {

namespace {

bool Box2DEnabled(const SceneSettings& settings) { return settings.Box2DSettings.Enabled; }
bool JoltEnabled(const SceneSettings& settings) { return settings.JoltSettings.Enabled; }
bool MujocoEnabled(const SceneSettings& settings) { return settings.MujocoSettings.Enabled; }

template<typename T, typename... Excluded>
bool CanAddComponent(Entity entity)
{
	if constexpr (sizeof...(Excluded) > 0)
	{
		if (entity.HasComponent<Excluded...>())
			return false;
	}
	return !entity.HasComponent<T>();
}

// The record goes on before the component exists: it only needs the ids, and undo copies the
// component's value as it stands then. An entity the entry would not be offered for (one that
// already has T, say) is left alone rather than ending in the scene model's fatal check.
template<typename T, typename... Excluded>
T* AddComponentWithUndo(Entity entity)
{
	if (!CanAddComponent<T, Excluded...>(entity))
		return nullptr;
	EditorStack::Get().PushComponent<T>(entity);
	return &entity.AddComponent<T>();
}

// The text renders with the engine's default font until the user picks another; with no font
// loaded yet the handle stays 0, which the renderer also reads as the default.
void InitText(Entity, TextComponent& text)
{
	if (Ref<Font> font = Font::GetDefaultFont())
		text.FontHandle = font->Handle;
}

// The compound takes in every descendant's colliders and its own, the entity itself last. Redo
// restores this list as it was at undo, without scanning the children again.
void InitCompoundCollider(Entity entity, CompoundColliderComponent& compound)
{
	compound.CompoundedColliderEntities = entity.GetScene()->GetAllChildren(entity);
	compound.CompoundedColliderEntities.push_back(entity.GetUUID());
}

// A collider over the entity's own submesh or static mesh; an entity with neither keeps an empty
// handle.
void InitMeshCollider(Entity entity, MeshColliderComponent& collider)
{
	PhysicsSystem::GetOrCreateColliderAsset(entity, collider);
}

// The first listener of a scene is the one that hears; later ones start inactive.
void InitAudioListener(Entity entity, AudioListenerComponent& listener)
{
	uint32_t listeners = 0;
	for ([[maybe_unused]] auto handle : entity.GetScene()->GetAllEntitiesWith<AudioListenerComponent>())
		++listeners;
	listener.Active = listeners == 1;
	MiniAudioEngine::RegisterNewListener(listener);
}

// The collider needs a decomposition to be simulated. The decomposition component is left out of
// the undo record: undo removes the collider only.
void InitMujocoMeshCollider(Entity entity, MujocoMeshColliderComponent&)
{
	if (!entity.HasComponent<PhysicsDecompositionComponent>())
		entity.AddComponent<PhysicsDecompositionComponent>();
}

} // namespace

template<typename T, typename... Excluded>
void AddComponentPopup::Add(std::string label, bool (*isAvailable)(const SceneSettings&), bool hideInSimpleUX)
{
	m_Entries.push_back(Entry{
		.Label = std::move(label),
		.Icon = nullptr,
		.HideInSimpleUX = hideInSimpleUX,
		.IsAvailable = isAvailable,
		.CanAdd = &CanAddComponent<T, Excluded...>,
		.AddTo = [](Entity entity) { AddComponentWithUndo<T, Excluded...>(entity); },
	});
}

template<typename T, typename Init>
void AddComponentPopup::Add(std::string label, Init init, bool (*isAvailable)(const SceneSettings&), bool hideInSimpleUX)
{
	m_Entries.push_back(Entry{
		.Label = std::move(label),
		.Icon = nullptr,
		.HideInSimpleUX = hideInSimpleUX,
		.IsAvailable = isAvailable,
		.CanAdd = &CanAddComponent<T>,
		.AddTo =
			[init](Entity entity) {
				if (T* component = AddComponentWithUndo<T>(entity))
					init(entity, *component);
			},
	});
}

// The icons stay null until the editor's icon set is loaded; a row without one draws its label only.
void AddComponentPopup::Populate()
{
	Add<CameraComponent>("Camera", nullptr, false);
	Add<MeshComponent, MeshTagComponent, StaticMeshComponent>("Mesh", nullptr, false);
	Add<StaticMeshComponent, MeshComponent, MeshTagComponent>("Static Mesh", nullptr, false);
	Add<DirectionalLightComponent>("Directional Light", nullptr, false);
	Add<PointLightComponent>("Point Light", nullptr, false);
	Add<SpotLightComponent>("Spot Light", nullptr, false);
	Add<SkyLightComponent>("Sky Light", nullptr, false);
	Add<ScriptComponent>("Script", nullptr, false);
	Add<TextComponent>("Text", &InitText, nullptr, false);
	Add<SpriteRendererComponent>("Sprite Renderer", nullptr, true);
	Add<AnimationComponent>("Animation", nullptr, true);
	Add<RigidBody2DComponent>("Box2D RigidBody", &Box2DEnabled, false);
	Add<BoxCollider2DComponent>("Box2D Box Collider", &Box2DEnabled, false);
	Add<CircleCollider2DComponent>("Box2D Circle Collider", &Box2DEnabled, false);
	Add<RigidBodyComponent>("Jolt RigidBody", &JoltEnabled, false);
	Add<CharacterControllerComponent>("Jolt Character Controller", &JoltEnabled, false);
	Add<CompoundColliderComponent>("Jolt Compound Collider", &InitCompoundCollider, &JoltEnabled, false);
	Add<BoxColliderComponent>("Jolt Box Collider", &JoltEnabled, false);
	Add<SphereColliderComponent>("Jolt Sphere Collider", &JoltEnabled, false);
	Add<CapsuleColliderComponent>("Jolt Capsule Collider", &JoltEnabled, false);
	Add<MeshColliderComponent>("Jolt Mesh Collider", &InitMeshCollider, &JoltEnabled, false);
	Add<AudioComponent>("Audio", nullptr, true);
	Add<AudioListenerComponent>("Audio Listener", &InitAudioListener, nullptr, true);
	Add<TileRendererComponent>("Tile Renderer", nullptr, true);
	Add<TaskComponent>("Task", nullptr, false);
	Add<MetadataComponent>("Metadata", nullptr, false);
	Add<MujocoBoxColliderComponent>("MuJoCo Box Collider", &MujocoEnabled, false);
	Add<MujocoSphereColliderComponent>("MuJoCo Sphere Collider", &MujocoEnabled, false);
	Add<MujocoCapsuleColliderComponent>("MuJoCo Capsule Collider", &MujocoEnabled, false);
	Add<MujocoCylinderColliderComponent>("MuJoCo Cylinder Collider", &MujocoEnabled, false);
	Add<MujocoMeshColliderComponent>("MuJoCo Mesh Collider", &InitMujocoMeshCollider, &MujocoEnabled, false);
	Add<MujocoJointComponent>("MuJoCo Joint Component", &MujocoEnabled, false);
	Add<MujocoEqualityComponent>("MuJoCo Equality Constraint", &MujocoEnabled, false);
	Add<RobotControllerComponent>("RobotController", &MujocoEnabled, false);
}

} // namespace Vorna
