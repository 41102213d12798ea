#include "Vorna/Scene/Scene.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"
#include "Vorna/Scene/AnimationComponents.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/LightComponents.h"
#include "Vorna/Scene/MeshComponents.h"
#include "Vorna/Scene/MujocoComponents.h"
#include "Vorna/Scene/PhysicsComponents.h"
#include "Vorna/Scene/Renderer2DComponents.h"
#include "Vorna/Scene/ScriptComponent.h"

#include <cstring>

namespace Vorna {

namespace {

// Sorts the handles one scene's entities refer to into used and missing.
class AssetListBuilder
{
public:
	explicit AssetListBuilder(Ref<AssetManagerBase> manager) : m_Manager(std::move(manager)) {}

	bool IsMemoryAsset(AssetHandle handle) const { return m_Manager->GetMemoryAsset(handle) != nullptr; }
	bool IsValid(AssetHandle handle) const { return m_Manager->IsAssetHandleValid(handle); }

	// A plain reference: none, a memory asset (left out), known or missing.
	void Classify(AssetHandle handle)
	{
		if (handle == 0 || IsMemoryAsset(handle))
			return;
		(IsValid(handle) ? m_List.first : m_List.second).insert(handle);
	}

	// A static mesh, its source and the source's materials.
	void AddStaticMesh(AssetHandle handle)
	{
		if (!IsValid(handle))
		{
			m_List.second.insert(handle);
			return;
		}
		m_List.first.insert(handle);
		const Ref<StaticMesh> staticMesh = AssetManager::GetAsset<StaticMesh>(handle);
		if (!staticMesh)
			return;
		const AssetHandle source = staticMesh->GetMeshSource();
		if (const Ref<MeshSource> meshSource = AssetManager::GetAsset<MeshSource>(source))
		{
			m_List.first.insert(source);
			for (AssetHandle material : meshSource->GetMaterials())
				m_List.first.insert(material);
		}
		else
		{
			m_List.second.insert(source);
		}
	}

	void AddMaterialTable(const Ref<MaterialTable>& table)
	{
		if (!table)
			return;
		for (const auto& [slot, material] : table->GetMaterials())
			(IsValid(material) ? m_List.first : m_List.second).insert(material);
	}

	// The asset-reference fields of an entity's stored script values: an array holds one 8-byte
	// handle per element.
	void AddScriptFields(const EntityScriptStorage& storage)
	{
		for (const auto& [fieldID, field] : storage.Fields)
		{
			if (!IsAssetReference(field.Type))
				continue;
			const size_t count = field.IsArray ? field.Value.size() / sizeof(uint64_t) : 1;
			for (size_t i = 0; i < count; i++)
			{
				uint64_t handle = 0;
				if (field.Value.size() >= (i + 1) * sizeof(uint64_t))
					std::memcpy(&handle, field.Value.data() + i * sizeof(uint64_t), sizeof(uint64_t));
				Classify(handle);
			}
		}
	}

	Scene::AssetList Take() { return std::move(m_List); }

private:
	static bool IsAssetReference(DataType type)
	{
		switch (type)
		{
			case DataType::Prefab:
			case DataType::Mesh:
			case DataType::StaticMesh:
			case DataType::Material:
			case DataType::Texture2D:
			case DataType::Scene:
				return true;
			default:
				return false;
		}
	}

	Ref<AssetManagerBase> m_Manager;
	Scene::AssetList m_List;
};

} // namespace

Scene::AssetList Scene::GetAssetList(EntityDomain domain)
{
	Ref<AssetManagerBase> manager = Project::GetAssetManager();
	if (!manager)
		return {};
	AssetListBuilder list(manager);

	const auto inDomain = [&](ECS::EntityHandle entity) {
		if (domain == EntityDomain::Both)
			return true;
		const DomainComponent* component = m_Registry.try_get<DomainComponent>(entity);
		return component && component->Domain == domain;
	};
	// Visits every entity of the domain that has a T.
	const auto forEach = [&]<typename T>(auto&& function) {
		m_Registry.view<T>().each([&](ECS::EntityHandle entity, T& component) {
			if (inDomain(entity))
				function(entity, component);
		});
	};

	forEach.template operator()<SubmeshComponent>([&](ECS::EntityHandle, SubmeshComponent& submesh) {
		if (submesh.Mesh != 0 && list.IsMemoryAsset(submesh.Mesh))
			return; // a generated mesh: nothing of it is packed, its material table included
		list.Classify(submesh.Mesh);
		list.AddMaterialTable(submesh.MaterialTable.Table);
	});
	forEach.template operator()<StaticMeshComponent>([&](ECS::EntityHandle, StaticMeshComponent& staticMesh) {
		if (staticMesh.StaticMesh == 0 || list.IsMemoryAsset(staticMesh.StaticMesh))
			return;
		list.AddStaticMesh(staticMesh.StaticMesh);
		list.AddMaterialTable(staticMesh.MaterialTable.Table);
	});
	forEach.template operator()<TileRendererComponent>([&](ECS::EntityHandle, TileRendererComponent& tiles) {
		if (tiles.StaticMesh != 0 && !list.IsMemoryAsset(tiles.StaticMesh))
			list.AddStaticMesh(tiles.StaticMesh);
		for (const Ref<MaterialTable>& table : tiles.Materials)
			list.AddMaterialTable(table);
	});
	forEach.template operator()<ScriptComponent>([&](ECS::EntityHandle entity, ScriptComponent&) {
		const IDComponent* id = m_Registry.try_get<IDComponent>(entity);
		if (!id)
			return;
		if (const EntityScriptStorage* storage = m_ScriptStorage.TryGetEntityStorage(id->ID))
			list.AddScriptFields(*storage);
	});
	forEach.template operator()<SpriteRendererComponent>([&](ECS::EntityHandle, SpriteRendererComponent& sprite) { list.Classify(sprite.Texture); });
	forEach.template operator()<TextComponent>([&](ECS::EntityHandle, TextComponent& text) { list.Classify(text.FontHandle); });
	forEach.template operator()<MeshColliderComponent>([&](ECS::EntityHandle, MeshColliderComponent& collider) { list.Classify(collider.ColliderHandle); });
	forEach.template operator()<SkyLightComponent>([&](ECS::EntityHandle, SkyLightComponent& light) { list.Classify(light.EnvironmentMap); });
	forEach.template operator()<RobotControllerComponent>([&](ECS::EntityHandle, RobotControllerComponent& controller) { list.Classify(controller.MotionGraph); });
	forEach.template operator()<MujocoSceneComponent>([&](ECS::EntityHandle, MujocoSceneComponent& mujoco) { list.Classify(mujoco.MujocoScene); });
	// A built game steps the decomposed collider from its hull set; without the hulls in the pack
	// it would have to decompose the mesh again, which needs the editor's tools.
	forEach.template operator()<MujocoMeshColliderComponent>([&](ECS::EntityHandle, MujocoMeshColliderComponent& collider) {
		if (collider.StaticMesh != 0 && !list.IsMemoryAsset(collider.StaticMesh))
			list.AddStaticMesh(collider.StaticMesh);
		list.Classify(collider.ConvexHullAsset);
	});
	return list.Take();
}

} // namespace Vorna
