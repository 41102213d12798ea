// The add-component popup's visibility pass, per frame, against a bare loop of the same component
// tests. Every frame the popup decides for each of its 34 entries whether any selected entity can
// take it, twice (once to count, once to draw), and caches nothing. The worst case is a selection
// whose entities already hold every component: each entry then tests every selected entity. Here
// 1,000 such entities are selected, every back end is on and the search is empty. The bare loop
// runs the same HasComponent tests on entities already looked up, with no entry table, no
// std::function and no id look-up. No ImGui context is needed for this pass.

#include "BenchTiming.h"

#include "Vorna/Editor/AddComponentPopup.h"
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

#include <fmt/format.h>

#include <cstdint>
#include <vector>

namespace {

using namespace Vorna;

constexpr size_t SelectedCount = 1'000;

// An entry's test: blocked when the entity holds all of Excluded (if any) or already holds T.
template<typename T, typename... Excluded>
struct Test
{
	static bool CanAdd(Entity entity)
	{
		if constexpr (sizeof...(Excluded) > 0)
		{
			if (entity.HasComponent<Excluded...>())
				return false;
		}
		return !entity.HasComponent<T>();
	}
	static void Give(Entity entity)
	{
		if (!entity.HasComponent<T>())
			entity.AddComponent<T>();
	}
};

template<typename... Tests>
struct TestList
{
	// Entries that at least one entity can take.
	static uint32_t CountOffered(const std::vector<Entity>& entities)
	{
		uint32_t offered = 0;
		((offered += AnyCanAdd<Tests>(entities) ? 1 : 0), ...);
		return offered;
	}
	static void GiveAll(Entity entity) { (Tests::Give(entity), ...); }

private:
	template<typename T>
	static bool AnyCanAdd(const std::vector<Entity>& entities)
	{
		for (Entity entity : entities)
		{
			if (T::CanAdd(entity))
				return true;
		}
		return false;
	}
};

// The popup's 34 tests in its order.
using PopupTests = TestList<Test<CameraComponent>, Test<MeshComponent, MeshTagComponent, StaticMeshComponent>,
	Test<StaticMeshComponent, MeshComponent, MeshTagComponent>, Test<DirectionalLightComponent>, Test<PointLightComponent>,
	Test<SpotLightComponent>, Test<SkyLightComponent>, Test<ScriptComponent>, Test<TextComponent>, Test<SpriteRendererComponent>,
	Test<AnimationComponent>, Test<RigidBody2DComponent>, Test<BoxCollider2DComponent>, Test<CircleCollider2DComponent>,
	Test<RigidBodyComponent>, Test<CharacterControllerComponent>, Test<CompoundColliderComponent>, Test<BoxColliderComponent>,
	Test<SphereColliderComponent>, Test<CapsuleColliderComponent>, Test<MeshColliderComponent>, Test<AudioComponent>,
	Test<AudioListenerComponent>, Test<TileRendererComponent>, Test<TaskComponent>, Test<MetadataComponent>,
	Test<MujocoBoxColliderComponent>, Test<MujocoSphereColliderComponent>, Test<MujocoCapsuleColliderComponent>,
	Test<MujocoCylinderColliderComponent>, Test<MujocoMeshColliderComponent>, Test<MujocoJointComponent>,
	Test<MujocoEqualityComponent>, Test<RobotControllerComponent>>;

} // namespace

int main()
{
	Ref<Scene> scene = Ref<Scene>::Create("AddComponentPopupBench", true);
	SceneSettings& settings = scene->GetSettings();
	settings.Box2DSettings.Enabled = true;
	settings.JoltSettings.Enabled = true;
	settings.MujocoSettings.Enabled = true;

	std::vector<Entity> entities;
	std::vector<UUID> selection;
	for (size_t i = 0; i < SelectedCount; ++i)
	{
		Entity entity = scene->CreateEntity(fmt::format("Full {}", i));
		entity.AddComponent<MeshTagComponent>();
		PopupTests::GiveAll(entity);
		entities.push_back(entity);
		selection.push_back(entity.GetUUID());
	}

	const AddComponentPopup popup;
	uint32_t offered = 0;
	// One frame: the popup's pass runs twice.
	const double ours = Bench::SecondsPerCall([&] {
		for (int pass = 0; pass < 2; ++pass)
		{
			for (const AddComponentPopup::Entry& entry : popup.GetEntries())
				offered += AddComponentPopup::IsVisible(entry, *scene, selection, false, "") ? 1 : 0;
		}
	});
	const double bare = Bench::SecondsPerCall([&] {
		for (int pass = 0; pass < 2; ++pass)
			offered += PopupTests::CountOffered(entities);
	});

	fmt::print("AddComponentPopupBench: {} entries x {} selected entities holding every component, two passes per frame\n",
		popup.GetEntries().size(), SelectedCount);
	fmt::print("  popup visibility pass : {:10.1f} us per frame\n", ours * 1e6);
	fmt::print("  bare HasComponent loop: {:10.1f} us per frame\n", bare * 1e6);
	fmt::print("  ratio popup / bare    : {:10.2f}\n", ours / bare);
	fmt::print("  (entries offered: {})\n", offered);
	return offered == 0 ? 0 : 1;
}
