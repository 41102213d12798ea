#include "AgentBridge/SceneTools/EntityAssetUse.h"

#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Entity.h"
#include "Vorna/Scene/EntityTemplates.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <algorithm>

namespace Vorna::EntityAssetUse {

namespace {

bool TableHolds(const Ref<MaterialTable>& table, UUID handle)
{
	return table && std::ranges::any_of(table->GetMaterials(), [&](const auto& slot) { return slot.second == handle; });
}

// The component's handle field (or fields) compared with `handle`; false when the entity lacks it.
template<typename T, typename Test>
bool Holds(const Entity& entity, Test test)
{
	const T* component = entity.TryGetComponent<T>();
	return component && test(*component);
}

} // namespace

bool References(const Entity& entity, UUID handle)
{
	return Holds<StaticMeshComponent>(entity, [&](const auto& c) { return c.StaticMesh == handle || TableHolds(c.MaterialTable, handle); })
		|| Holds<SubmeshComponent>(entity, [&](const auto& c) { return c.Mesh == handle || TableHolds(c.MaterialTable, handle); })
		|| Holds<MeshComponent>(entity, [&](const auto& c) { return c.Mesh == handle; })
		|| Holds<MeshColliderComponent>(entity, [&](const auto& c) { return c.ColliderHandle == handle; })
		|| Holds<ScriptComponent>(entity, [&](const auto& c) { return c.ScriptID == handle; })
		|| Holds<MujocoSceneComponent>(entity, [&](const auto& c) { return c.MujocoScene == handle; })
		|| Holds<MujocoMeshColliderComponent>(entity, [&](const auto& c) { return c.StaticMesh == handle || c.ConvexHullAsset == handle; })
		|| Holds<RobotControllerComponent>(entity, [&](const auto& c) { return c.MotionGraph == handle; })
		|| Holds<AnimationComponent>(entity, [&](const auto& c) { return c.AnimationGraph == handle; })
		|| Holds<PrefabComponent>(entity, [&](const auto& c) { return c.Prefab == handle; })
		|| Holds<SkyLightComponent>(entity, [&](const auto& c) { return c.EnvironmentMap == handle; })
		|| Holds<SpriteRendererComponent>(entity, [&](const auto& c) { return c.Texture == handle; })
		|| Holds<TextComponent>(entity, [&](const auto& c) { return c.FontHandle == handle; })
		|| Holds<TileRendererComponent>(entity, [&](const auto& c) {
			   return c.StaticMesh == handle || std::ranges::any_of(c.Materials, [&](const auto& table) { return TableHolds(table, handle); });
		   });
}

} // namespace Vorna::EntityAssetUse
