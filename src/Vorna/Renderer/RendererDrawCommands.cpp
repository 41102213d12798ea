#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/PerformanceProfiler.h"
#include "Vorna/Renderer/Material.h"
#include "Vorna/Renderer/MaterialAsset.h"
#include "Vorna/Renderer/MaterialTable.h"
#include "Vorna/Renderer/MeshDrawCommand.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/Pipeline.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/SceneRenderer.h"

#include <algorithm>
#include <cstring>

namespace Vorna {

std::vector<uint8_t> BuildMeshPushConstants(Buffer materialStorage, const MeshDrawCommand& command, std::optional<int32_t> viewIndex)
{
	constexpr size_t MinimumBytes = 16;
	std::vector<uint8_t> block(std::max<size_t>(MinimumBytes, materialStorage.Size), 0);
	if (materialStorage.Data && materialStorage.Size > 0)
		std::memcpy(block.data(), materialStorage.Data, materialStorage.Size);
	auto writeWord = [&](size_t word, uint32_t value) { std::memcpy(block.data() + word * 4, &value, 4); };
	writeWord(0, command.TransformOffset);
	if (viewIndex)
		writeWord(1, uint32_t(*viewIndex));
	if (command.IsRigged)
	{
		writeWord(2, command.BoneTransformsBaseIndex);
		writeWord(3, command.BonesPerInstance);
	}
	return block;
}

std::vector<uint8_t> ConcatenatePushConstants(Buffer first, Buffer second)
{
	std::vector<uint8_t> block;
	for (const Buffer& part : { first, second })
	{
		if (part.Data && part.Size > 0)
			block.insert(block.end(), part.Data, part.Data + part.Size);
	}
	return block;
}

namespace {

// A material as a command recorded it: its inputs and its uniform bytes of that moment, so that
// setters called before the render thread runs the command reach only later commands.
struct RecordedMaterial
{
	Ref<Material> Instance;
	DescriptorSetManager::InputSnapshot Inputs;
	std::vector<uint8_t> Storage;

	static RecordedMaterial Of(const Ref<Material>& material)
	{
		RecordedMaterial recorded = AsItStands(material);
		if (material)
			recorded.Inputs = material->CaptureInputs();
		return recorded;
	}
	// A material looked up on the render thread: its inputs as they stand (no capture, which
	// belongs to the recording thread).
	static RecordedMaterial AsItStands(const Ref<Material>& material)
	{
		RecordedMaterial recorded;
		if (!material)
			return recorded;
		recorded.Instance = material;
		const Buffer storage = material->GetUniformStorageBuffer();
		if (storage.Data)
			recorded.Storage.assign(storage.Data, storage.Data + storage.Size);
		return recorded;
	}
	Buffer GetStorage() const { return Buffer(const_cast<uint8_t*>(Storage.data()), Storage.size()); }
};

PerformanceProfiler* Profiler()
{
	const Application* application = Application::TryGet();
	return application ? application->GetProfiler() : nullptr;
}

// The material's set 0 goes to entry 0 of the binding-set list. `nullClears`: a material without a
// set empties entry 0; `grow`: an empty list grows to hold the set.
void BindMaterial(RHI::GraphicsState& state, Material& material, const DescriptorSetManager::InputSnapshot& inputs, bool nullClears, bool grow)
{
	material.Prepare(inputs);
	const RHI::BindingSetHandle set = material.GetBindingSet(Renderer::RT_GetCurrentFrameIndex());
	if (!set && !nullClears)
		return;
	if (state.bindings.empty())
	{
		if (!grow && !set)
			return;
		state.bindings.resize(1);
	}
	state.bindings[0] = set.Get();
}

// Whether the pass could begin: without a framebuffer nothing is drawn.
bool CanDraw(RenderCommandBuffer& commandBuffer)
{
	const RHI::GraphicsState& state = commandBuffer.GetGraphicsState();
	return state.framebuffer && state.pipeline;
}

void BindQuad(RHI::GraphicsState& state)
{
	const Ref<VertexBuffer> vertices = Renderer::GetQuadVertexBuffer();
	const Ref<IndexBuffer> indices = Renderer::GetQuadIndexBuffer();
	state.vertexBuffers = { { vertices->GetHandle(), 0, 0 } };
	state.indexBuffer = { indices->GetHandle(), RHI::Format::R32_UINT, 0 };
}

uint32_t QuadIndexCount()
{
	return uint32_t(Renderer::GetQuadIndexBuffer()->GetSize() / 4);
}

// `recorded`: the material the command was recorded with; without one the submesh's material is
// looked up now.
void DrawMesh(const Ref<RenderCommandBuffer>& commandBuffer, const MeshDrawCommand& command, const RecordedMaterial& recorded, std::optional<int32_t> viewIndex)
{
	if (!CanDraw(*commandBuffer))
		return;
	const Ref<MeshSource>& meshSource = command.MeshSource;
	RHI::GraphicsState& state = commandBuffer->GetGraphicsState();
	Renderer::RT_BindMeshBuffers(state, meshSource, command.IsRigged);
	const std::vector<Submesh>& submeshes = meshSource->GetSubmeshes();
	if (command.SubmeshIndex >= submeshes.size())
	{
		VN_CORE_ERROR_TAG("Renderer", "RenderMesh: submesh {} of a mesh with {} submeshes; the draw is skipped", command.SubmeshIndex, submeshes.size());
		return;
	}
	const Submesh& submesh = submeshes[command.SubmeshIndex];
	RecordedMaterial material = recorded;
	if (!material.Instance)
	{
		// The table's material for the slot, else the mesh's; an index outside both draws the
		// error material.
		Ref<MaterialAsset> asset;
		const std::vector<AssetHandle>& materials = meshSource->GetMaterials();
		if (command.MaterialTable && command.MaterialTable->HasMaterial(submesh.MaterialIndex))
			asset = AssetManager::GetAsset<MaterialAsset>(command.MaterialTable->GetMaterial(submesh.MaterialIndex));
		else if (submesh.MaterialIndex < materials.size())
			asset = AssetManager::GetAsset<MaterialAsset>(materials[submesh.MaterialIndex]);
		if (!asset || !asset->GetMaterial())
			asset = SceneRenderer::s_ErrorMaterial;
		if (!asset || !asset->GetMaterial())
			return;
		material = RecordedMaterial::AsItStands(asset->GetMaterial());
	}
	BindMaterial(state, *material.Instance, material.Inputs, false, false);
	commandBuffer->RT_CommitGraphicsState();
	const std::vector<uint8_t> pushConstants = BuildMeshPushConstants(material.GetStorage(), command, viewIndex);
	RHI::ICommandList* commandList = commandBuffer->GetActiveCommandList();
	commandList->setPushConstants(pushConstants.data(), pushConstants.size());
	commandList->drawIndexed({ submesh.IndexCount, command.InstanceCount, submesh.BaseIndex, submesh.BaseVertex, 0 });
	Renderer::AddDrawCalls(1, command.InstanceCount);
}

// The quad with the material's inputs and its uniform storage as push constants.
void DrawQuad(RenderCommandBuffer& commandBuffer, const RecordedMaterial& material, bool growBindings)
{
	RHI::GraphicsState& state = commandBuffer.GetGraphicsState();
	BindQuad(state);
	BindMaterial(state, *material.Instance, material.Inputs, false, growBindings);
	commandBuffer.RT_CommitGraphicsState();
	const Buffer storage = material.GetStorage();
	RHI::ICommandList* commandList = commandBuffer.GetActiveCommandList();
	if (storage.Data && storage.Size > 0)
		commandList->setPushConstants(storage.Data, storage.Size);
	commandList->drawIndexed({ QuadIndexCount(), 1, 0, 0, 0 });
}

} // namespace

void Renderer::RT_BindMeshBuffers(RHI::GraphicsState& state, Ref<MeshSource> meshSource, bool bindBoneInfluences)
{
	state.vertexBuffers = { { meshSource->GetVertexBuffer()->GetHandle(), 0, 0 } };
	if (bindBoneInfluences && meshSource->GetBoneInfluenceBuffer())
		state.vertexBuffers.push_back({ meshSource->GetBoneInfluenceBuffer()->GetHandle(), 1, 0 });
	state.indexBuffer = { meshSource->GetIndexBuffer()->GetHandle(), RHI::Format::R32_UINT, 0 };
}

void Renderer::RenderMesh(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, const MeshDrawCommand& command)
{
	Submit([commandBuffer, pipeline, command]() {
		ScopePerfTimer timer("Renderer::RenderMesh", Profiler());
		DrawMesh(commandBuffer, command, RecordedMaterial{}, std::nullopt);
	});
}

void Renderer::RenderMesh(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, const MeshDrawCommand& command, Ref<Material> material, int viewIndex)
{
	Submit([commandBuffer, pipeline, command, material = RecordedMaterial::Of(material), viewIndex]() {
		ScopePerfTimer timer("Renderer::RenderMesh(WithMaterial)", Profiler());
		DrawMesh(commandBuffer, command, material, viewIndex);
	});
}

void Renderer::RenderQuad(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, Ref<Material> material, const glm::mat4& transform)
{
	VN_CORE_VERIFY(commandBuffer && pipeline);
	Submit([commandBuffer, pipeline, material = RecordedMaterial::Of(material), transform]() {
		if (!CanDraw(*commandBuffer))
			return;
		DrawQuad(*commandBuffer, material, false);
	});
}

void Renderer::RenderGeometry(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, Ref<Material> material, Ref<VertexBuffer> vertexBuffer, Ref<IndexBuffer> indexBuffer,
							  const glm::mat4& transform, uint32_t indexCount)
{
	Submit([commandBuffer, pipeline, material, inputs = material->CaptureInputs(), vertexBuffer, indexBuffer, transform, indexCount]() {
		if (!CanDraw(*commandBuffer))
			return;
		RHI::GraphicsState& state = commandBuffer->GetGraphicsState();
		state.vertexBuffers = { { vertexBuffer->GetHandle(), 0, 0 } };
		state.indexBuffer = { indexBuffer->GetHandle(), RHI::Format::R32_UINT, 0 };
		BindMaterial(state, *material, inputs, true, false);
		commandBuffer->RT_CommitGraphicsState();
		RHI::ICommandList* commandList = commandBuffer->GetActiveCommandList();
		commandList->setPushConstants(&transform, sizeof(transform));
		commandList->drawIndexed({ indexCount, 1, 0, 0, 0 });
	});
}

void Renderer::SubmitFullscreenQuad(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, Ref<Material> material)
{
	VN_CORE_VERIFY(commandBuffer && pipeline);
	Submit([commandBuffer, pipeline, material = RecordedMaterial::Of(material)]() {
		if (!material.Instance || !CanDraw(*commandBuffer))
			return;
		DrawQuad(*commandBuffer, material, true);
	});
}

void Renderer::SubmitFullscreenQuadWithOverrides(Ref<RenderCommandBuffer> commandBuffer, Ref<Pipeline> pipeline, Ref<Material> material, Buffer firstOverrides, Buffer secondOverrides)
{
	VN_CORE_VERIFY(commandBuffer && pipeline);
	std::vector<uint8_t> pushConstants = ConcatenatePushConstants(firstOverrides, secondOverrides);
	Submit([commandBuffer, pipeline, material, inputs = material ? material->CaptureInputs() : nullptr, pushConstants = std::move(pushConstants)]() {
		if (!material || !CanDraw(*commandBuffer))
			return;
		RHI::GraphicsState& state = commandBuffer->GetGraphicsState();
		BindQuad(state);
		BindMaterial(state, *material, inputs, false, true);
		commandBuffer->RT_CommitGraphicsState();
		RHI::ICommandList* commandList = commandBuffer->GetActiveCommandList();
		if (!pushConstants.empty())
			commandList->setPushConstants(pushConstants.data(), pushConstants.size());
		commandList->drawIndexed({ QuadIndexCount(), 1, 0, 0, 0 });
	});
}

} // namespace Vorna
