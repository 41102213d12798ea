#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/Mesh.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/StaticMesh.h"

#include <glm/geometric.hpp>

#include <bit>
#include <cmath>
#include <limits>

namespace Vorna {

namespace {

constexpr uint32_t CastsNoShadowFlag = 16;

// The world sphere around a submesh box under `world`: conservative under non-uniform scale. An
// empty box gives an infinite sphere, which no view culls.
BoundingSphere WorldSphere(const AABB& box, const glm::mat4& world)
{
	if (!box.IsValid())
		return { glm::vec3(world[3]), std::numeric_limits<float>::infinity() };
	const glm::vec3 center = glm::vec3(world * glm::vec4(box.Center(), 1.0f));
	const float scale = std::max({ glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2])) });
	return { center, 0.5f * glm::length(box.Max - box.Min) * scale };
}

template<typename Command>
Command& FindOrInsert(MeshKeyMap<Command>& list, const MeshKey& key)
{
	return list.try_emplace(key).first->second;
}

} // namespace

SceneRenderer::ResolvedMaterial SceneRenderer::ResolveMaterial(uint32_t slot, const Ref<MaterialTable>& submitted, const MaterialTable* meshTable,
	const std::vector<UUID>* sourceMaterials) const
{
	ResolvedMaterial resolved;
	if (submitted && submitted->HasMaterial(slot))
		resolved.Handle = submitted->GetMaterial(slot);
	else if (meshTable && meshTable->HasMaterial(slot))
		resolved.Handle = meshTable->GetMaterial(slot);
	else if (sourceMaterials && slot < sourceMaterials->size())
		resolved.Handle = (*sourceMaterials)[slot];
	else
	{
		// Neither table fills the slot: the mesh draws with the default material.
		resolved.Asset = s_DefaultMaterial;
		resolved.Handle = s_DefaultMaterial ? s_DefaultMaterial->Handle : UUID(0);
		return resolved;
	}
	if (resolved.Handle != 0 && AssetManager::IsAssetHandleValid(resolved.Handle))
		resolved.Asset = AssetManager::GetAsset<MaterialAsset>(resolved.Handle);
	if (!resolved.Asset)
		resolved.Asset = s_ErrorMaterial;
	return resolved;
}

bool SceneRenderer::CastsShadows(const ResolvedMaterial& material) const
{
	if (!material.Asset)
		return true;
	if (material.Asset->IsTransparent())
		return false;
	const Ref<Material>& instance = material.Asset->GetMaterial();
	return !instance || (instance->GetFlags() & CastsNoShadowFlag) == 0;
}

uint32_t SceneRenderer::ShadowViewsReached(const BoundingSphere& sphere) const
{
	if (!m_Options.EnableCascadeShadowCulling)
		return (1u << ShadowTransformMapData::ViewCount) - 1u;
	uint32_t views = 0;
	for (uint32_t c = 0; c < ShadowTransformMapData::CascadeViews; ++c)
	{
		const CascadeCullVolume& volume = m_FrameInfo.CascadeVolumes[c];
		bool inside = true;
		for (uint32_t p = 0; p < volume.PlaneCount && p < volume.Planes.size() && inside; ++p)
			inside = glm::dot(glm::vec3(volume.Planes[p]), sphere.Center) + volume.Planes[p].w >= -sphere.Radius;
		if (inside)
			views |= 1u << c;
	}
	const size_t spots = std::min<size_t>(m_FrameInfo.SpotShadows.size(), ShadowTransformMapData::SpotViews);
	for (size_t i = 0; i < spots; ++i)
		if (m_FrameInfo.SpotShadows[i].ShadowFrustum.IsSphereVisible(sphere))
			views |= 1u << (ShadowTransformMapData::FirstSpotView + i);
	const size_t points = std::min<size_t>(m_FrameInfo.PointShadows.size(), ShadowTransformMapData::PointViews);
	for (size_t p = 0; p < points; ++p)
	{
		const PointShadowSlot& slot = m_FrameInfo.PointShadows[p];
		const glm::vec3 offset = sphere.Center - slot.Position;
		const float reach = sphere.Radius + slot.Radius;
		if (glm::dot(offset, offset) <= reach * reach)
			views |= 1u << (ShadowTransformMapData::FirstPointView + p);
	}
	return views;
}

uint32_t SceneRenderer::UploadedIndexCount(uint32_t views, bool visible) const
{
	// The flush uploads the cascade lists and the lists of the slots in use this frame.
	const uint32_t spotMask = ((1u << std::min<size_t>(m_FrameInfo.SpotShadows.size(), 16)) - 1u) << ShadowTransformMapData::FirstSpotView;
	const uint32_t pointMask = ((1u << std::min<size_t>(m_FrameInfo.PointShadows.size(), 8)) - 1u) << ShadowTransformMapData::FirstPointView;
	const uint32_t uploaded = views & (0xFu | spotMask | pointMask);
	return uint32_t(std::popcount(uploaded)) + (visible ? 1u : 0u);
}

bool SceneRenderer::ReserveInstance(uint32_t objectIndices, uint32_t boneMatrices)
{
	if (m_Transforms.size() + 1 > SceneRendererLimits::MaxTransforms || m_ObjectIndexCount + objectIndices > SceneRendererLimits::MaxObjectIndices ||
		m_BoneMatrixCount + boneMatrices > SceneRendererLimits::MaxBoneMatrices)
	{
		++m_RefusedInstances;
		LogRefusal(m_LoggedInstanceRefusal, "instances");
		return false;
	}
	m_ObjectIndexCount += objectIndices;
	m_BoneMatrixCount += boneMatrices;
	return true;
}

std::vector<uint32_t> SceneRenderer::TakeIndexVector()
{
	if (m_FreeIndexVectors.empty())
		return {};
	std::vector<uint32_t> vector = std::move(m_FreeIndexVectors.back());
	m_FreeIndexVectors.pop_back();
	return vector;
}

std::vector<glm::mat4> SceneRenderer::TakeBoneVector()
{
	if (m_FreeBoneVectors.empty())
		return {};
	std::vector<glm::mat4> vector = std::move(m_FreeBoneVectors.back());
	m_FreeBoneVectors.pop_back();
	return vector;
}

void SceneRenderer::RecordShadowViews(const MeshKey& key, uint32_t views, uint32_t transformIndex)
{
	auto [entry, inserted] = m_ShadowTransformMap.try_emplace(key);
	if (inserted)
		for (TransformMapData& view : entry->second.Views)
			view.Transforms = TakeIndexVector();
	for (uint32_t view = 0; view < ShadowTransformMapData::ViewCount; ++view)
		if (views & (1u << view))
			entry->second.Views[view].Transforms.push_back(transformIndex);
}

void SceneRenderer::ReleaseFrameContainers()
{
	const auto giveBack = [this](std::vector<uint32_t>& vector) {
		vector.clear();
		m_FreeIndexVectors.push_back(std::move(vector));
	};
	for (auto& [key, data] : m_TransformMap)
		giveBack(data.Transforms);
	for (auto& [key, data] : m_ShadowTransformMap)
		for (TransformMapData& view : data.Views)
			giveBack(view.Transforms);
	for (auto& [key, data] : m_BoneTransformMap)
	{
		data.BoneTransforms.clear();
		m_FreeBoneVectors.push_back(std::move(data.BoneTransforms));
	}
	m_TransformMap.clear();
	m_ShadowTransformMap.clear();
	m_BoneTransformMap.clear();
	m_DrawList.clear();
	m_TransparentDrawList.clear();
	m_SelectedMeshDrawList.clear();
	m_ShadowPassDrawList.clear();
	m_StaticMeshDrawList.clear();
	m_TransparentStaticMeshDrawList.clear();
	m_SelectedStaticMeshDrawList.clear();
	m_StaticMeshShadowPassDrawList.clear();
	m_StaticColliderDrawList.clear();
	m_ColliderDrawList.clear();
	m_BoneDebugDrawList.clear();
}

void SceneRenderer::SubmitMesh(Ref<Mesh> mesh, Ref<MeshSource> meshSource, uint32_t submeshIndex, Ref<MaterialTable> materialTable, const glm::mat4& transform,
	const std::vector<glm::mat4>& boneTransforms, Ref<Material> overrideMaterial, bool isSelected)
{
	if (!mesh || !meshSource)
	{
		VN_CORE_ERROR_TAG("Renderer", "SubmitMesh: no mesh or mesh source; the instance is not drawn");
		return;
	}
	const std::vector<Submesh>& submeshes = meshSource->GetSubmeshes();
	if (submeshIndex >= submeshes.size())
	{
		VN_CORE_ERROR_TAG("Renderer", "SubmitMesh: submesh {} of a mesh source with {} submeshes; the instance is not drawn", submeshIndex, submeshes.size());
		return;
	}
	const Submesh& submesh = submeshes[submeshIndex];
	const ResolvedMaterial material = ResolveMaterial(submesh.MaterialIndex, materialTable, nullptr, &meshSource->GetMaterials());
	const MeshKey key{ mesh->Handle, material.Handle, submeshIndex, isSelected };

	const BoundingSphere sphere = WorldSphere(submesh.BoundingBox, transform);
	const uint32_t views = CastsShadows(material) ? ShadowViewsReached(sphere) : 0u;
	const auto bones = submesh.IsRigged ? uint32_t(meshSource->GetBoneInfo().size()) : 0u;
	if (!ReserveInstance(UploadedIndexCount(views, true), bones))
		return;

	const auto t = uint32_t(m_Transforms.size());
	auto [mapEntry, inserted] = m_TransformMap.try_emplace(key);
	if (inserted)
		mapEntry->second.Transforms = TakeIndexVector();
	mapEntry->second.Transforms.push_back(t);
	m_Transforms.push_back(TransformVertexData::FromMatrix(transform));

	if (submesh.IsRigged)
		CopyToBoneTransformStorage(key, meshSource, boneTransforms);

	const auto fill = [&](DrawCommand& command) {
		command.Mesh = mesh;
		command.MeshSource = meshSource;
		command.SubmeshIndex = submeshIndex;
		command.MaterialTable = materialTable;
		command.OverrideMaterial = overrideMaterial;
		command.IsRigged = submesh.IsRigged;
		++command.InstanceCount;
	};
	const bool transparent = material.Asset && material.Asset->IsTransparent();
	fill(FindOrInsert(transparent ? m_TransparentDrawList : m_DrawList, key));
	if (isSelected)
		fill(FindOrInsert(m_SelectedMeshDrawList, key));

	if (views != 0)
	{
		RecordShadowViews(key, views, t);
		fill(FindOrInsert(m_ShadowPassDrawList, key));
	}
}

void SceneRenderer::SubmitStaticMesh(Ref<StaticMesh> staticMesh, Ref<MeshSource> meshSource, Ref<MaterialTable> materialTable, const glm::mat4& transform,
	Ref<Material> overrideMaterial, bool isSelected)
{
	if (!staticMesh || !meshSource)
	{
		VN_CORE_ERROR_TAG("Renderer", "SubmitStaticMesh: no static mesh or mesh source; the instance is not drawn");
		return;
	}
	const std::vector<Submesh>& submeshes = meshSource->GetSubmeshes();
	const MaterialTable* meshTable = staticMesh->GetMaterials().Raw();
	for (const uint32_t index : staticMesh->GetSubmeshes())
	{
		if (index >= submeshes.size())
			continue;
		const Submesh& submesh = submeshes[index];
		const glm::mat4 world = transform * submesh.Transform;
		const ResolvedMaterial material = ResolveMaterial(submesh.MaterialIndex, materialTable, meshTable, nullptr);
		const BoundingSphere sphere = WorldSphere(submesh.BoundingBox, world);
		const bool visible = !m_Options.EnableMainViewCulling || m_FrameInfo.CameraFrustum.IsSphereVisible(sphere);
		const MeshKey key{ staticMesh->Handle, material.Handle, index, isSelected };
		const uint32_t views = CastsShadows(material) ? ShadowViewsReached(sphere) : 0u;
		if (!ReserveInstance(UploadedIndexCount(views, visible), 0))
			continue;

		// Culled instances keep their transform: they may still cast shadows.
		const auto t = uint32_t(m_Transforms.size());
		m_Transforms.push_back(TransformVertexData::FromMatrix(world));

		const auto fill = [&](StaticDrawCommand& command) {
			command.StaticMesh = staticMesh;
			command.MeshSource = meshSource;
			command.SubmeshIndex = index;
			command.MaterialTable = materialTable;
			command.OverrideMaterial = overrideMaterial;
			++command.InstanceCount;
		};
		if (visible)
		{
			auto [mapEntry, inserted] = m_TransformMap.try_emplace(key);
			if (inserted)
				mapEntry->second.Transforms = TakeIndexVector();
			mapEntry->second.Transforms.push_back(t);
			const bool transparent = material.Asset && material.Asset->IsTransparent();
			fill(FindOrInsert(transparent ? m_TransparentStaticMeshDrawList : m_StaticMeshDrawList, key));
			if (isSelected)
				fill(FindOrInsert(m_SelectedStaticMeshDrawList, key));
		}
		if (views != 0)
		{
			RecordShadowViews(key, views, t);
			fill(FindOrInsert(m_StaticMeshShadowPassDrawList, key));
		}
	}
}

void SceneRenderer::CopyToBoneTransformStorage(const MeshKey& key, const Ref<MeshSource>& meshSource, const std::vector<glm::mat4>& boneTransforms)
{
	auto [entry, inserted] = m_BoneTransformMap.try_emplace(key);
	BoneTransformsMapData& data = entry->second;
	if (inserted)
		data.BoneTransforms = TakeBoneVector();
	const std::vector<BoneInfo>& bones = meshSource->GetBoneInfo();
	data.BoneCount = uint32_t(bones.size());
	if (boneTransforms.empty())
	{
		data.BoneTransforms.insert(data.BoneTransforms.end(), bones.size(), glm::mat4(1.0f));
		return;
	}
	for (const BoneInfo& bone : bones)
	{
		// A pose shorter than the skeleton leaves the missing bones in bind pose.
		const glm::mat4 pose = bone.BoneIndex < boneTransforms.size() ? boneTransforms[bone.BoneIndex] : glm::mat4(1.0f);
		data.BoneTransforms.push_back(pose * bone.InverseBindPose);
	}
}

} // namespace Vorna
