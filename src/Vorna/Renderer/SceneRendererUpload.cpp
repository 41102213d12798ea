#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/StorageBufferSet.h"
#include "Vorna/Renderer/UniformBufferSet.h"

#include <cstring>

namespace Vorna {

namespace {

std::vector<uint8_t> CopyBytes(const void* data, size_t size)
{
	const auto* bytes = static_cast<const uint8_t*>(data);
	return std::vector<uint8_t>(bytes, bytes + size);
}

// One write of a command: where the bytes go.
struct StorageWrite
{
	Ref<StorageBufferSet> Buffer;
	std::vector<uint8_t> Bytes;
};

} // namespace

void SceneRenderer::TakeReturnedLists(std::vector<uint32_t>* objectIndices)
{
	std::scoped_lock lock(m_ReturnedListsMutex);
	if (m_Transforms.capacity() == 0 && !m_ReturnedTransformLists.empty())
	{
		m_Transforms = std::move(m_ReturnedTransformLists.back());
		m_ReturnedTransformLists.pop_back();
	}
	if (objectIndices && objectIndices->capacity() == 0 && !m_ReturnedIndexLists.empty())
	{
		*objectIndices = std::move(m_ReturnedIndexLists.back());
		m_ReturnedIndexLists.pop_back();
	}
}

void SceneRenderer::PreRender()
{
	UploadSizes sizes;

	// Uploads 1 to 8: the frame's records, each command with its own copy of the bytes, through
	// the upload command buffer.
	m_UploadCommandBuffer->Begin();
	const auto uniform = [this](const Ref<UniformBufferSet>& set, const void* data, size_t size, uint32_t& written) {
		written = uint32_t(size);
		Renderer::Submit([set, commandBuffer = m_UploadCommandBuffer, bytes = CopyBytes(data, size)]() {
			set->RT_Get()->RT_SetData(commandBuffer, bytes.data(), bytes.size(), 0);
		});
	};
	const auto storage = [this](std::vector<StorageWrite> writes) {
		Renderer::Submit([commandBuffer = m_UploadCommandBuffer, writes = std::move(writes)]() {
			for (const StorageWrite& write : writes)
				write.Buffer->RT_Get()->RT_SetData(commandBuffer, write.Bytes.data(), write.Bytes.size(), 0);
		});
	};
	uniform(m_CameraUniforms, &m_CameraRecord, sizeof(m_CameraRecord), sizes.Camera);
	uniform(m_SceneUniforms, &m_SceneRecord, sizeof(m_SceneRecord), sizes.SceneData);
	uniform(m_ScreenDataUniforms, &m_ScreenRecord, sizeof(m_ScreenRecord), sizes.ScreenData);
	uniform(m_ShadowUniforms, &m_ShadowRecord, sizeof(m_ShadowRecord), sizes.ShadowData);
	uniform(m_RendererDataUniforms, &m_RendererDataRecord, sizeof(m_RendererDataRecord), sizes.RendererData);

	sizes.PointLightData = uint32_t(sizeof(PointLightBuffer));
	storage({ { m_PointLightBuffer, CopyBytes(m_PointLights.get(), sizes.PointLightData) } });

	std::vector<StorageWrite> lights;
	const uint32_t spotCount = std::min(m_SpotLights->Count, SceneRendererLimits::MaxSpotLights);
	sizes.SpotLightData = 16 + uint32_t(sizeof(SpotLight)) * spotCount;
	lights.push_back({ m_SpotLightBuffer, CopyBytes(m_SpotLights.get(), sizes.SpotLightData) });
	const uint32_t pointShadows = uint32_t(std::min<size_t>(m_FrameInfo.PointShadows.size(), SceneRendererLimits::MaxPointShadows));
	sizes.SpotShadowData = uint32_t(sizeof(glm::mat4)) * SpotShadowMatrixCount(spotCount, pointShadows);
	if (sizes.SpotShadowData != 0)
		lights.push_back({ m_SpotShadowBuffer, CopyBytes(m_SpotShadowMatrices->data(), sizes.SpotShadowData) });
	const uint32_t areaCount = std::min(m_AreaLights->Count, SceneRendererLimits::MaxAreaLights);
	sizes.AreaLightData = 16 + uint32_t(sizeof(AreaLight)) * areaCount;
	lights.push_back({ m_AreaLightBuffer, CopyBytes(m_AreaLights.get(), sizes.AreaLightData) });
	storage(std::move(lights));

	sizes.PointShadowData = uint32_t(sizeof(m_PointShadowEntries));
	storage({ { m_PointShadowBuffer, CopyBytes(m_PointShadowEntries.data(), sizes.PointShadowData) } });
	m_UploadCommandBuffer->End();
	m_UploadCommandBuffer->Submit();

	// The object-index table: per key, then per shadow view in use, 3 x each transform index
	// (the first of the instance's three rows).
	std::vector<uint32_t> objectIndices;
	TakeReturnedLists(&objectIndices);
	objectIndices.clear();
	objectIndices.reserve(m_ObjectIndexCount);
	const auto append = [&objectIndices](TransformMapData& data) {
		data.TransformOffset = uint32_t(objectIndices.size());
		for (const uint32_t t : data.Transforms)
			if (objectIndices.size() < SceneRendererLimits::MaxObjectIndices)
				objectIndices.push_back(3 * t);
	};
	for (auto& [key, data] : m_TransformMap)
		append(data);
	const size_t spotShadows = std::min<size_t>(m_FrameInfo.SpotShadows.size(), ShadowTransformMapData::SpotViews);
	for (auto& [key, data] : m_ShadowTransformMap)
	{
		for (uint32_t c = 0; c < ShadowTransformMapData::CascadeViews; ++c)
			append(data.Views[c]);
		for (size_t i = 0; i < spotShadows; ++i)
			append(data.Views[ShadowTransformMapData::FirstSpotView + i]);
		for (uint32_t p = 0; p < pointShadows; ++p)
			append(data.Views[ShadowTransformMapData::FirstPointView + p]);
	}

	// Upload 9: instances and their indices through the main command buffer, lists handed over.
	if (!m_Transforms.empty())
	{
		const size_t instances = std::min<size_t>(m_Transforms.size(), SceneRendererLimits::MaxTransforms);
		sizes.InstanceTransforms = uint32_t(instances * sizeof(TransformVertexData));
		sizes.ObjectIndexes = uint32_t(objectIndices.size() * sizeof(uint32_t));
		Renderer::Submit([self = Ref<SceneRenderer>(this), transforms = std::move(m_Transforms), indices = std::move(objectIndices), instances]() mutable {
			self->m_InstanceTransformBuffer->RT_Get()->RT_SetData(self->m_CommandBuffer, transforms.data(), instances * sizeof(TransformVertexData), 0);
			if (!indices.empty())
				self->m_ObjectIndexBuffer->RT_Get()->RT_SetData(self->m_CommandBuffer, indices.data(), indices.size() * sizeof(uint32_t), 0);
			transforms.clear();
			indices.clear();
			std::scoped_lock lock(self->m_ReturnedListsMutex);
			self->m_ReturnedTransformLists.push_back(std::move(transforms));
			self->m_ReturnedIndexLists.push_back(std::move(indices));
		});
		m_Transforms = {};
	}

	// Bone palettes one after another in the staging array; upload 10 when there are any.
	uint32_t bones = 0;
	for (auto& [key, data] : m_BoneTransformMap)
	{
		data.BoneTransformsBaseIndex = bones;
		const auto count = uint32_t(std::min<size_t>(data.BoneTransforms.size(), SceneRendererLimits::MaxBoneMatrices - bones));
		std::copy_n(data.BoneTransforms.begin(), count, m_BoneTransformStaging.get() + bones);
		bones += count;
	}
	if (bones != 0)
	{
		sizes.BoneTransforms = bones * uint32_t(sizeof(glm::mat4));
		Renderer::Submit([self = Ref<SceneRenderer>(this), bytes = CopyBytes(m_BoneTransformStaging.get(), sizes.BoneTransforms)]() {
			self->m_BoneTransformBuffer->RT_Get()->RT_SetData(self->m_CommandBuffer, bytes.data(), bytes.size(), 0);
		});
	}
	m_LastUploadSizes = sizes;
}

} // namespace Vorna
