#include "Vorna/Renderer/Renderer.h"


#include "Vorna/Core/Application.h"
#include "Vorna/Core/Assert.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Platform/SystemInfo.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/VulkanHpp.h"
#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/Renderer/GraphicsDevice.h"
#include "Vorna/Renderer/Environment.h"
#include "Vorna/Renderer/IndexBuffer.h"
#include "Vorna/Renderer/RendererDefaultResources.h"
#include "Vorna/Renderer/RendererTransferQueue.h"
#include "Vorna/Renderer/SamplerCache.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/ShaderPack.h"
#include "Vorna/Renderer/ShaderRegistry.h"
#include "Vorna/Renderer/ShadowImagePool.h"
#include "Vorna/Renderer/StorageBuffer.h"
#include "Vorna/Renderer/Texture.h"
#include "Vorna/Renderer/UniformBuffer.h"
#include "Vorna/Renderer/VertexBuffer.h"

#include <spdlog/logger.h>

#include <array>
#include <atomic>
#include <memory>

namespace Vorna {

namespace {

constexpr uint32_t ReleaseQueueCount = 3;

RendererConfig s_Config;
std::mutex s_GraphicsQueueMutex; // guards use of the graphics queue
std::array<std::unique_ptr<RenderCommandQueue>, 2> s_CommandQueues;
std::atomic<uint32_t> s_SubmissionQueueIndex = 0;
// The frame index the executing side works on, recorded with the frame's first command.
std::atomic<uint32_t> s_RTFrameIndex = 0;

// Outlive Init and Shutdown: releases may be queued before the renderer starts and after it stops.
std::array<RenderCommandQueue, ReleaseQueueCount>& ReleaseQueues()
{
	static std::array<RenderCommandQueue, ReleaseQueueCount> queues;
	return queues;
}

RendererTransferQueue& TransferQueue()
{
	static RendererTransferQueue queue;
	return queue;
}

constexpr const char* ImGuiShaderPath = "Resources/Shaders/ImGui.hlsl";
// Textures ask for mip chains whatever else the application starts, so the two shaders that make
// them come with every pack.
constexpr const char* MipShaderPaths[] = { "Resources/Shaders/LinearSample.glsl", "Resources/Shaders/LinearSampleUInt.glsl" };
// The material shaders every material asset is made on ("VornaPBR_Static", "VornaPBR_Transparent").
constexpr const char* MaterialShaderPaths[] = { "Resources/Shaders/VornaPBR_Static.glsl", "Resources/Shaders/VornaPBR_Transparent.glsl" };

struct RendererData
{
	RendererCapabilities Capabilities;
	std::atomic<uint32_t> DrawCallCount = 0;
	std::atomic<uint32_t> InstanceCount = 0;

	// Shared objects, filled by the renderer's default resources.
	Ref<ShaderLibrary> ShaderLib;
	RendererDefaultResources Defaults;
	ShadowImagePool ShadowImages;
	SamplerCache Samplers;
};
std::unique_ptr<RendererData> s_Data;

RHI::IDevice* GraphicsDevice()
{
	DeviceManager* manager = Application::GetGraphicsDeviceManager();
	return manager ? manager->GetDevice() : nullptr;
}

void ReadCapabilities(RendererCapabilities& capabilities)
{
	RHI::IDevice* device = GraphicsDevice();
	if (!device)
		return;
	const auto physicalDevice = reinterpret_cast<VkPhysicalDevice>(device->getNativeObject(RHI::ObjectType::VK_PhysicalDevice));
	if (!physicalDevice)
		return;
	VkPhysicalDeviceProperties properties{};
	VULKAN_HPP_DEFAULT_DISPATCHER.vkGetPhysicalDeviceProperties(physicalDevice, &properties);
	capabilities.Vendor = Utils::VendorIDToString(properties.vendorID);
	capabilities.Device = properties.deviceName;
	capabilities.Version = std::to_string(properties.driverVersion);
	if (properties.limits.timestampComputeAndGraphics != VK_TRUE)
		VN_CORE_WARN_TAG("Renderer", "The GPU has no timestamp queries on its graphics queue: GPU times read 0");
}

// A start that shows the editor's interface: it cannot draw a frame without the pack's shaders.
bool DrawsInterface(const Application* application)
{
	return application && application->GetSpecification().EnableImGui;
}

void LoadShaders(RendererData& data, const Application* application)
{
	data.ShaderLib = Ref<ShaderLibrary>::Create();
	if (s_Config.ShaderPackPath.empty())
		return;
	if (!data.ShaderLib->LoadShaderPack(s_Config.ShaderPackPath))
	{
		// Without its pack the library could only make shaders from sources, which have no stages
		// here: the first pipeline would fail far from the cause.
		VN_CORE_VERIFY(!DrawsInterface(application), "Could not load shader pack: {}", s_Config.ShaderPackPath);
		return;
	}
	data.ShaderLib->Load(ImGuiShaderPath);
	for (const char* path : MipShaderPaths)
		data.ShaderLib->Load(path);
	for (const char* path : MaterialShaderPaths)
	{
		if (data.ShaderLib->GetShaderPack()->Contains(path))
			data.ShaderLib->Load(path);
	}
}

} // namespace

void Renderer::SetConfig(const RendererConfig& config)
{
	s_Config = config;
}

RendererConfig& Renderer::GetConfig()
{
	return s_Config;
}

void Renderer::Init()
{
	s_Data = std::make_unique<RendererData>();
	for (auto& queue : s_CommandQueues)
		queue = std::make_unique<RenderCommandQueue>();
	s_SubmissionQueueIndex = 0;
	s_RTFrameIndex = 0;

	if (Application* application = Application::TryGet(); application && application->GetWindow())
	{
		if (VulkanSwapChain* swapChain = application->GetWindow()->GetSwapChain())
		{
			const uint32_t backBuffers = swapChain->GetBackBufferCount();
			if (backBuffers > 0 && backBuffers < s_Config.FramesInFlight)
				s_Config.FramesInFlight = backBuffers;
		}
	}
	LoadShaders(*s_Data, Application::TryGet());
	if (GraphicsDevice())
	{
		// The full set comes with the fonts' switch (the whole engine starting); every start with a
		// device gets what draws fall back on.
		if (const Application* application = Application::TryGet(); application && application->GetSpecification().InitFonts)
		{
			Utils::LoadRendererShaders(*s_Data->ShaderLib);
			s_Data->Defaults = Utils::CreateRendererDefaultResources();
		}
		else
		{
			s_Data->Defaults = Utils::CreateDrawDefaultResources();
		}
	}
	if (Application* application = Application::TryGet(); application && application->GetWindow())
		application->GetRenderThread().Pump();

	if (GraphicsDevice())
	{
		ReadCapabilities(s_Data->Capabilities);
		SystemInfo::SetGpuName(s_Data->Capabilities.Device);
		Utils::DumpGPUInfo();
	}
}

void Renderer::Shutdown()
{
	if (RHI::IDevice* device = GraphicsDevice())
	{
		const auto vkDevice = reinterpret_cast<VkDevice>(device->getNativeObject(RHI::ObjectType::VK_Device));
		std::scoped_lock lock(s_GraphicsQueueMutex);
		if (vkDevice)
			vk::Device(vkDevice).waitIdle();
	}

	ShaderRegistry::ClearDependencies();
	SceneRenderer::s_ErrorMaterial = nullptr;
	SceneRenderer::s_DefaultMaterial = nullptr;
	if (s_Data)
		s_Data->ShadowImages.Clear();
	s_Data.reset();
	ShaderRegistry::ClearGlobalMacros();
	for (auto& queue : s_CommandQueues)
	{
		if (queue)
			queue->Execute();
	}
	for (uint32_t index = 0; index < std::min(s_Config.FramesInFlight, ReleaseQueueCount); ++index)
		ReleaseQueues()[index].Execute();
	for (auto& queue : s_CommandQueues)
		queue.reset();
}

void Renderer::BeginFrame()
{
	const uint32_t frameIndex = GetCurrentFrameIndex();
	GetRenderResourceReleaseQueue(frameIndex).Execute();
	TransferQueue().Drain();
	if (s_Data)
	{
		s_Data->DrawCallCount = 0;
		s_Data->InstanceCount = 0;
	}
	Submit([frameIndex] { s_RTFrameIndex = frameIndex; });
}

uint32_t Renderer::GetCurrentFrameIndex()
{
	Application* application = Application::TryGet();
	return application ? application->GetCurrentFrameIndex() : 0;
}

uint32_t Renderer::RT_GetCurrentFrameIndex()
{
	return s_RTFrameIndex;
}

std::mutex& Renderer::GetGraphicsQueueLock()
{
	return s_GraphicsQueueMutex;
}

RenderCommandQueue& Renderer::GetRenderResourceReleaseQueue(uint32_t index)
{
	return ReleaseQueues()[index];
}

void Renderer::FlushPendingResourceFrees()
{
	for (auto& queue : s_CommandQueues)
	{
		if (queue)
			queue->Execute();
	}
	for (uint32_t index = 0; index < std::min(s_Config.FramesInFlight, ReleaseQueueCount); ++index)
		ReleaseQueues()[index].Execute();
}

void Renderer::SubmitTransfer(std::function<void()> work)
{
	TransferQueue().Submit(std::move(work));
}

void Renderer::FlushTransfers()
{
	TransferQueue().Drain();
}

const RendererCapabilities& Renderer::GetCapabilities()
{
	return s_Data->Capabilities;
}

GPUMemoryStats Renderer::GetGPUMemoryStats()
{
	GPUMemoryStats stats;
	RHI::IDevice* device = GraphicsDevice();
	if (!device)
		return stats;
	if (device->getGraphicsAPI() == RHI::GraphicsAPI::VULKAN)
	{
		const RHI::MemoryStatistics tracked = device->getMemoryStatistics();
		stats.TotalBytes = tracked.TotalBytes;
		stats.TotalCount = tracked.TotalCount;
		stats.BufferBytes = tracked.BufferBytes;
		stats.BufferCount = tracked.BufferCount;
		stats.TextureBytes = tracked.TextureBytes;
		stats.TextureCount = tracked.TextureCount;
		stats.OtherBytes = tracked.OtherBytes;
		stats.OtherCount = tracked.OtherCount;
		stats.DeviceLocalBytes = tracked.DeviceLocalBytes;
		stats.HostVisibleBytes = tracked.HostVisibleBytes;
	}
	if (DeviceManager* manager = Application::GetGraphicsDeviceManager())
		stats.BudgetValid = manager->QueryGPUMemoryBudget(stats.DeviceLocalUsage, stats.DeviceLocalBudget, stats.SharedUsage, stats.SharedBudget);
	return stats;
}

uint32_t Renderer::GetDrawcallCount()
{
	return s_Data ? s_Data->DrawCallCount.load() : 0;
}

uint32_t Renderer::GetInstanceCount()
{
	return s_Data ? s_Data->InstanceCount.load() : 0;
}

void Renderer::AddDrawCalls(uint32_t drawCalls, uint32_t instances)
{
	if (!s_Data)
		return;
	s_Data->DrawCallCount += drawCalls;
	s_Data->InstanceCount += instances;
}

RenderCommandQueue& Renderer::GetRenderCommandQueue()
{
	return *s_CommandQueues[s_SubmissionQueueIndex.load()];
}

uint32_t Renderer::GetRenderQueueSubmissionIndex()
{
	return s_SubmissionQueueIndex.load();
}

uint32_t Renderer::GetRenderQueueIndex()
{
	return (~s_SubmissionQueueIndex.load()) & 1u;
}

void Renderer::SwapQueues()
{
	const uint32_t current = s_SubmissionQueueIndex.load();
	auto lock = s_CommandQueues[current]->Lock();
	s_SubmissionQueueIndex.store((~current) & 1u);
}

void Renderer::RT_ExecuteHandedOverQueue()
{
	s_CommandQueues[GetRenderQueueIndex()]->Execute();
}

void* Renderer::AllocateCommand(RenderCommandQueue::CommandFn function, uint32_t size)
{
	VN_CORE_VERIFY(s_CommandQueues[0] != nullptr, "Render commands submitted before Renderer::Init or after Renderer::Shutdown");
	// A swap between reading the index and taking the lock would put the command into the queue
	// being executed; the index is read again under the lock.
	for (;;)
	{
		const uint32_t index = s_SubmissionQueueIndex.load();
		RenderCommandQueue& queue = *s_CommandQueues[index];
		auto lock = queue.Lock();
		if (s_SubmissionQueueIndex.load() != index)
			continue;
		void* slot = queue.AllocateLocked(function, size);
		VerifyQueued(slot != nullptr);
		return slot;
	}
}

void Renderer::VerifyQueued(bool queued)
{
	VN_CORE_VERIFY(queued);
}

Ref<ShaderLibrary> Renderer::GetShaderLibrary()
{
	return s_Data ? s_Data->ShaderLib : nullptr;
}

Ref<Texture2D> Renderer::GetWhiteTexture()
{
	return s_Data ? s_Data->Defaults.WhiteTexture : nullptr;
}

Ref<Texture2D> Renderer::GetBlackTexture()
{
	return s_Data ? s_Data->Defaults.BlackTexture : nullptr;
}

Ref<Texture2D> Renderer::GetBRDFLutTexture()
{
	return s_Data ? s_Data->Defaults.BRDFLutTexture : nullptr;
}

Ref<Texture2D> Renderer::GetLTCMatTexture()
{
	return s_Data ? s_Data->Defaults.LTCMatTexture : nullptr;
}

Ref<Texture2D> Renderer::GetLTCAmpTexture()
{
	return s_Data ? s_Data->Defaults.LTCAmpTexture : nullptr;
}

Ref<Texture2D> Renderer::GetHilbertLut()
{
	return s_Data ? s_Data->Defaults.HilbertLut : nullptr;
}

Ref<TextureCube> Renderer::GetBlackCubeTexture()
{
	return s_Data ? s_Data->Defaults.BlackCubeTexture : nullptr;
}

Ref<Environment> Renderer::GetEmptyEnvironment()
{
	return s_Data ? s_Data->Defaults.EmptyEnvironment : nullptr;
}

Ref<Image2D> Renderer::GetOrCreateShadowCascadeImage(uint32_t resolution, uint32_t cascadeCount)
{
	return s_Data->ShadowImages.GetOrCreate({ ShadowImageKind::Cascade, resolution, cascadeCount });
}

Ref<Image2D> Renderer::GetOrCreateSpotShadowAtlas(uint32_t resolution)
{
	return s_Data->ShadowImages.GetOrCreate({ ShadowImageKind::SpotAtlas, resolution, 1 });
}

Ref<Image2D> Renderer::GetOrCreatePointShadowCube(uint32_t resolution)
{
	return s_Data->ShadowImages.GetOrCreate({ ShadowImageKind::PointCube, resolution, 6 });
}

Ref<VertexBuffer> Renderer::GetQuadVertexBuffer()
{
	return s_Data ? s_Data->Defaults.QuadVertexBuffer : nullptr;
}

Ref<IndexBuffer> Renderer::GetQuadIndexBuffer()
{
	return s_Data ? s_Data->Defaults.QuadIndexBuffer : nullptr;
}

Ref<UniformBuffer> Renderer::GetZeroUniformBuffer()
{
	return s_Data ? s_Data->Defaults.ZeroUniformBuffer : nullptr;
}

Ref<StorageBuffer> Renderer::GetZeroStorageBuffer()
{
	return s_Data ? s_Data->Defaults.ZeroStorageBuffer : nullptr;
}

Ref<Sampler> Renderer::GetOrCreateSampler(const SamplerSpecification& specification)
{
	if (!s_Data)
		return Ref<Sampler>::Create(specification);
	return s_Data->Samplers.GetOrCreate(specification);
}

Ref<Sampler> Renderer::GetShadowSampler()
{
	SamplerSpecification specification;
	specification.MaxAnisotropy = 1.0f;
	specification.ReductionType = RHI::SamplerReductionType::Comparison;
	// Shadow maps are D32; where the device cannot filter that linearly, compare the nearest texel.
	specification.MinFilter = specification.MagFilter = specification.MipFilter = Utils::CanFilterLinearly(RHI::Format::D32);
	return GetOrCreateSampler(specification);
}

Ref<Sampler> Renderer::GetPointSampler()
{
	SamplerSpecification specification;
	specification.MaxAnisotropy = 8.0f;
	specification.MinFilter = specification.MagFilter = specification.MipFilter = false;
	return GetOrCreateSampler(specification);
}

Ref<Sampler> Renderer::GetClampSampler()
{
	SamplerSpecification specification;
	specification.MaxAnisotropy = 8.0f;
	return GetOrCreateSampler(specification);
}

namespace Utils {

const char* VendorIDToString(uint32_t vendorID)
{
	switch (vendorID)
	{
		case 0x1002: return "AMD";
		case 0x10DE: return "NVIDIA";
		case 0x13B5: return "ARM";
		case 0x8086: return "INTEL";
		default: return "Unknown";
	}
}

void DumpGPUInfo()
{
	// The device's identity belongs in every log whatever the tag table lets through, so these
	// lines go to the core logger without the table's filter.
	const std::shared_ptr<spdlog::logger>& logger = Log::GetCoreLogger();
	if (!logger)
		return;
	const RendererCapabilities& capabilities = Renderer::GetCapabilities();
	logger->trace("[Renderer] GPU Info:");
	logger->trace("[Renderer]   Vendor: {0}", capabilities.Vendor);
	logger->trace("[Renderer]   Device: {0}", capabilities.Device);
	logger->trace("[Renderer]   Version: {0}", capabilities.Version);
}

} // namespace Utils

} // namespace Vorna
