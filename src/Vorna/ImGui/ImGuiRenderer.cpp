#include "Vorna/ImGui/ImGuiRenderer.h"

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Log.h"
#include "Vorna/ImGui/ImGuiDrawCommands.h"
#include "Vorna/ImGui/ImGuiPipelineSettings.h"
#include "Vorna/ImGui/ImGuiTextureRegistry.h"
#include "Vorna/ImGui/ImGuiTextureRequests.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Shader.h"
#include "Vorna/Renderer/ShaderLibrary.h"

#include <imgui.h>

#include <span>

namespace Vorna {

namespace {

constexpr uint32_t PushConstantBytes = sizeof(ImGuiPushConstants);
constexpr const char* LogTag = "ImGui";

uint64_t s_TexturesCreated = 0; // ImGui thread

RHI::IDevice* GraphicsDevice()
{
	DeviceManager* manager = Application::GetGraphicsDeviceManager();
	return manager ? manager->GetDevice() : nullptr;
}

// Makes ImGui's textures on the device and records their whole upload into the frame's list.
class CommandListTextureMaker final : public ImGuiTextureMaker
{
public:
	CommandListTextureMaker(RHI::IDevice& device, RHI::ICommandList& commandList) : m_Device(device), m_CommandList(commandList) {}

	RHI::TextureHandle CreateTexture(const ImGuiTextureUpload& upload) override
	{
		RHI::TextureDesc desc;
		desc.width = upload.Width;
		desc.height = upload.Height;
		desc.format = upload.Alpha8 ? RHI::Format::R8_UNORM : RHI::Format::RGBA8_UNORM;
		desc.debugName = "ImGui texture";
		desc.isShaderResource = true;
		desc.initialState = RHI::ResourceStates::Common;
		desc.keepInitialState = false;
		RHI::TextureHandle texture = m_Device.createTexture(desc);
		if (!texture)
			return nullptr;
		// A new image starts undefined, which the list already knows; the upload moves it from there.
		m_CommandList.writeTexture(texture, 0, 0, upload.Pixels, upload.RowPitch, 0);
		m_CommandList.setPermanentTextureState(texture, RHI::ResourceStates::ShaderResource);
		m_CommandList.commitBarriers();
		++s_TexturesCreated;
		return texture;
	}

private:
	RHI::IDevice& m_Device;
	RHI::ICommandList& m_CommandList;
};

// Records each draw with its whole state, so a command's binding set, scissor and flags never leak
// into the next.
class CommandListDrawSink final : public ImGuiDrawSink
{
public:
	CommandListDrawSink(RHI::ICommandList& commandList, RHI::GraphicsState state) : m_CommandList(commandList), m_State(std::move(state)) {}

	void Draw(const ImGuiDrawCall& call) override
	{
		m_State.bindings = { call.BindingSet };
		m_State.viewport.scissorRects = { RHI::Rect{ call.Scissor.MinX, call.Scissor.MaxX, call.Scissor.MinY, call.Scissor.MaxY } };
		m_CommandList.setGraphicsState(m_State);
		m_CommandList.setPushConstants(&call.PushConstants, PushConstantBytes);
		RHI::DrawArguments arguments;
		arguments.vertexCount = call.IndexCount;
		arguments.instanceCount = 1;
		arguments.startIndexLocation = call.StartIndex;
		arguments.startVertexLocation = call.StartVertex;
		m_CommandList.drawIndexed(arguments);
	}

private:
	RHI::ICommandList& m_CommandList;
	RHI::GraphicsState m_State;
};

} // namespace

ImGuiRenderer::ImGuiRenderer() = default;
ImGuiRenderer::~ImGuiRenderer() = default;

ImGuiTextureRegistry& ImGuiRenderer::GetTextureRegistry()
{
	static ImGuiTextureRegistry s_TextureRegistry;
	return s_TextureRegistry;
}

ImGuiTextureRequests& ImGuiRenderer::GetTextureRequests()
{
	static ImGuiTextureRequests s_TextureRequests;
	return s_TextureRequests;
}

bool ImGuiRenderer::Init()
{
	RHI::IDevice* device = GraphicsDevice();
	const Ref<ShaderLibrary> library = Renderer::GetShaderLibrary();
	if (!device || !library || !library->GetShaders().contains("ImGui"))
	{
		VN_CORE_ERROR_TAG(LogTag, "The ImGui renderer needs a graphics device and the \"ImGui\" shader");
		return false;
	}
	const Ref<Shader>& shader = library->Get("ImGui");
	const auto& stages = shader->GetHandles();
	if (!stages.contains(RHI::ShaderType::Vertex) || !stages.contains(RHI::ShaderType::Pixel))
	{
		VN_CORE_ERROR_TAG(LogTag, "The \"ImGui\" shader has no vertex and pixel stages");
		return false;
	}

	m_CommandBuffer = Ref<RenderCommandBuffer>::Create(0, false, "ImGuiRenderer");
	m_VertexShader = shader->GetHandle(RHI::ShaderType::Vertex);
	m_PixelShader = shader->GetHandle(RHI::ShaderType::Pixel);

	const auto attributes = MakeImGuiVertexAttributes();
	m_InputLayout = device->createInputLayout(attributes.data(), uint32_t(attributes.size()), m_VertexShader);

	RHI::BindingLayoutDesc layout;
	layout.visibility = RHI::ShaderType::All;
	layout.bindings = { { 0, RHI::ResourceType::PushConstants, uint16_t(PushConstantBytes) }, { 0, RHI::ResourceType::Texture_SRV, 1 }, { 1, RHI::ResourceType::Sampler, 1 } };
	m_BindingLayout = device->createBindingLayout(layout);

	const ImGuiPipelineSettings settings = MakeImGuiPipelineSettings();
	m_BasePipelineDesc.primType = settings.PrimitiveType;
	m_BasePipelineDesc.inputLayout = m_InputLayout;
	m_BasePipelineDesc.VS = m_VertexShader;
	m_BasePipelineDesc.PS = m_PixelShader;
	m_BasePipelineDesc.renderState.blendState = settings.Blend;
	m_BasePipelineDesc.renderState.depthStencilState = settings.DepthStencil;
	m_BasePipelineDesc.renderState.rasterState = settings.Raster;
	m_BasePipelineDesc.bindingLayouts = { m_BindingLayout };

	m_Sampler = device->createSampler(MakeImGuiSamplerDesc());
	if (!m_Sampler)
		return false;
	UpdateFontTexture();
	return true;
}

bool ImGuiRenderer::UpdateFontTexture()
{
	if (!ImGui::GetCurrentContext())
		return true;
	ImGuiIO& io = ImGui::GetIO();
	io.BackendRendererName = "VornaImGuiRenderer";
	io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset | ImGuiBackendFlags_RendererHasTextures | ImGuiBackendFlags_RendererHasViewports;
	return true;
}

void ImGuiRenderer::Shutdown()
{
	m_PipelineCache.Clear();
	m_BindingSetCache.Clear();
	m_Geometry.Clear();
	m_Sampler = nullptr;
	m_VertexBuffer = nullptr;
	m_IndexBuffer = nullptr;
	m_BindingLayout = nullptr;
	m_InputLayout = nullptr;
	m_VertexShader = nullptr;
	m_PixelShader = nullptr;
	// The description holds the shaders, layouts and input layout too; kept, they would outlive a
	// device that goes after Shutdown.
	m_BasePipelineDesc = {};
	m_CommandBuffer = nullptr;
}

bool ImGuiRenderer::RenderToSwapchain(ImGuiViewport* viewport, VulkanSwapChain* swapChain)
{
	RHI::IFramebuffer* framebuffer = swapChain ? swapChain->GetCurrentFramebuffer() : nullptr;
	if (!framebuffer)
		return false;
	return Render(viewport, GetOrCreatePipeline(swapChain), framebuffer, swapChain->GetCurrentAcquireSemaphore());
}

RHI::IGraphicsPipeline* ImGuiRenderer::GetOrCreatePipeline(VulkanSwapChain* swapChain)
{
	return m_PipelineCache.Get(swapChain, swapChain->GetCurrentBackBufferIndex(), swapChain->GetCurrentFramebuffer());
}

bool ImGuiRenderer::Render(ImGuiViewport* viewport, RHI::IGraphicsPipeline* pipeline, RHI::IFramebuffer* framebuffer, VkSemaphore waitSemaphore)
{
	// Without an acquired image there is nothing to draw into and no acquire to wait for.
	RHI::IDevice* device = GraphicsDevice();
	if (!framebuffer || !m_CommandBuffer || !device)
		return false;

	m_BindingSetCache.BeginFrame();
	m_CommandBuffer->RT_Begin();
	RHI::ICommandList& commandList = *m_CommandBuffer->GetActiveCommandList();

	if (ImGui::GetCurrentContext())
	{
		CommandListTextureMaker maker(*device, commandList);
		ImVector<ImTextureData*>& textures = ImGui::GetPlatformIO().Textures;
		GetTextureRequests().Process(std::span<ImTextureData* const>(textures.Data, size_t(textures.Size)), GetTextureRegistry(), maker);
	}

	RHI::utils::ClearColorAttachment(&commandList, framebuffer, 0, { 0.0f, 0.0f, 0.0f, 1.0f });

	// A frame that cannot be drawn is still submitted, cleared and waiting for the acquire: the
	// acquire's semaphore must be consumed and the image shows black rather than stale pixels.
	ImDrawData* drawData = viewport ? viewport->DrawData : nullptr;
	const bool draw = drawData && pipeline && m_Sampler && UpdateGeometry(drawData);
	if (draw)
	{
		const RHI::FramebufferInfo& info = framebuffer->getFramebufferInfo();
		RHI::GraphicsState state;
		state.pipeline = pipeline;
		state.framebuffer = framebuffer;
		state.viewport.viewports = { RHI::Viewport{ 0.0f, float(info.width), 0.0f, float(info.height), 0.0f, 1.0f } };
		state.vertexBuffers = { { m_VertexBuffer, 0, 0 } };
		state.indexBuffer = { m_IndexBuffer, RHI::Format::R16_UINT, 0 };
		CommandListDrawSink sink(commandList, std::move(state));
		RecordImGuiDrawCommands(*drawData, { float(info.width), float(info.height) }, GetTextureRegistry(), m_BindingSetCache, sink);
	}

	m_CommandBuffer->RT_End();
	if (waitSemaphore)
		m_CommandBuffer->RT_Wait(waitSemaphore);
	m_CommandBuffer->RT_Submit();
	return draw;
}

bool ImGuiRenderer::UpdateGeometry(ImDrawData* drawData)
{
	// Sized from the lists themselves, which are what gets copied.
	size_t vertexBytes = 0;
	size_t indexBytes = 0;
	for (const ImDrawList* list : drawData->CmdLists)
	{
		vertexBytes += size_t(list->VtxBuffer.Size) * ImGuiGeometry::VertexSize;
		indexBytes += size_t(list->IdxBuffer.Size) * ImGuiGeometry::IndexSize;
	}
	if (!ReallocateBuffer(m_VertexBuffer, vertexBytes, vertexBytes + ImGuiGeometry::VertexHeadroom, false) ||
		!ReallocateBuffer(m_IndexBuffer, indexBytes, indexBytes + ImGuiGeometry::IndexHeadroom, true))
		return false;
	const size_t vertexBufferBytes = size_t(m_VertexBuffer->getDesc().byteSize);
	const size_t indexBufferBytes = size_t(m_IndexBuffer->getDesc().byteSize);
	if (!m_Geometry.Fill(*drawData, vertexBufferBytes, indexBufferBytes))
		return false;
	RHI::ICommandList& commandList = *m_CommandBuffer->GetActiveCommandList();
	commandList.writeBuffer(m_VertexBuffer, m_Geometry.GetVertexBytes().data(), vertexBufferBytes, 0);
	commandList.writeBuffer(m_IndexBuffer, m_Geometry.GetIndices().data(), indexBufferBytes, 0);
	return true;
}

bool ImGuiRenderer::ReallocateBuffer(RHI::BufferHandle& buffer, size_t required, size_t reallocate, bool isIndexBuffer)
{
	if (buffer && buffer->getDesc().byteSize >= required)
		return true;
	RHI::IDevice* device = GraphicsDevice();
	if (!device)
		return false;
	RHI::BufferDesc desc;
	desc.byteSize = reallocate;
	desc.debugName = isIndexBuffer ? "ImGui index buffer" : "ImGui vertex buffer";
	desc.isVertexBuffer = !isIndexBuffer;
	desc.isIndexBuffer = isIndexBuffer;
	desc.initialState = isIndexBuffer ? RHI::ResourceStates::IndexBuffer : RHI::ResourceStates::VertexBuffer;
	desc.keepInitialState = true;
	desc.cpuAccess = RHI::CpuAccessMode::None;
	buffer = device->createBuffer(desc);
	return bool(buffer);
}

void ImGuiRenderer::BackbufferResizing()
{
	m_PipelineCache.Clear();
	m_BindingSetCache.Clear();
}

RHI::BindingSetHandle ImGuiRenderer::CreateBindingSet(const ImGuiBindingKey& key)
{
	RHI::IDevice* device = GraphicsDevice();
	if (!device || !m_BindingLayout || !m_Sampler)
		return nullptr;
	RHI::BindingSetDesc desc;
	desc.bindings = { RHI::BindingSetItem::PushConstants(0, PushConstantBytes), RHI::BindingSetItem::Texture_SRV(0, key.Texture, RHI::Format::UNKNOWN, key.Subresources),
					  RHI::BindingSetItem::Sampler(1, m_Sampler) };
	RHI::BindingSetHandle set = device->createBindingSet(desc, m_BindingLayout);
	if (set)
		++m_BindingSetsCreated;
	return set;
}

RHI::GraphicsPipelineHandle ImGuiRenderer::CreatePipeline(RHI::IFramebuffer* framebuffer)
{
	RHI::IDevice* device = GraphicsDevice();
	if (!device || !framebuffer)
		return nullptr;
	RHI::GraphicsPipelineHandle pipeline = device->createGraphicsPipeline(m_BasePipelineDesc, framebuffer);
	if (pipeline)
		++m_PipelinesCreated;
	return pipeline;
}

ImGuiRenderer::Counters ImGuiRenderer::GetCounters() const
{
	return { m_PipelinesCreated, m_BindingSetsCreated, s_TexturesCreated };
}

void ImGuiRenderer::BeginFrame()
{
	GetTextureRegistry().BeginFrame();
}

uint64_t ImGuiRenderer::RegisterPersistentTexture(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, uint64_t requestedId)
{
	return GetTextureRegistry().RegisterPersistent(texture, subresources, requestedId);
}

void ImGuiRenderer::ReleasePersistentTexture(uint64_t id)
{
	GetTextureRegistry().ReleasePersistent(id);
}

uint64_t ImGuiRenderer::CreateFrameTexture(RHI::ITexture* texture, RHI::TextureSubresourceSet subresources, bool displayFlag0, bool displayFlag1)
{
	return GetTextureRegistry().CreateFrameTexture(texture, subresources, displayFlag0, displayFlag1);
}

void ImGuiRenderer::StaticShutdown()
{
	GetTextureRequests().Clear();
	GetTextureRegistry().Clear();
}

} // namespace Vorna
