#include "Vorna/Platform/Vulkan/OffscreenSwapChain.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace Vorna {

OffscreenSwapChain::OffscreenSwapChain(DeviceManager& deviceManager)
	: m_DeviceManager(deviceManager)
{
	m_Width = deviceManager.GetDeviceParams().backBufferWidth;
	m_Height = deviceManager.GetDeviceParams().backBufferHeight;
	Create();
}

OffscreenSwapChain::~OffscreenSwapChain()
{
	Destroy();
}

void OffscreenSwapChain::Create()
{
	RHI::IDevice* device = m_DeviceManager.GetDevice();
	if (!device || m_Width == 0 || m_Height == 0)
		return;
	const DeviceCreationParameters& parameters = m_DeviceManager.GetDeviceParams();
	const uint32_t imageCount = std::max(1u, parameters.swapChainImageCount);
	for (uint32_t index = 0; index < imageCount; ++index)
	{
		RHI::TextureDesc desc;
		desc.width = m_Width;
		desc.height = m_Height;
		desc.format = RHI::Format::RGBA8_UNORM;
		desc.debugName = "Offscreen image";
		desc.isRenderTarget = true;
		desc.initialState = RHI::ResourceStates::RenderTarget;
		desc.keepInitialState = true;
		RHI::TextureHandle texture = device->createTexture(desc);
		if (!texture)
		{
			VN_CORE_ERROR("Failed to create the offscreen image {} of {}x{}", index, m_Width, m_Height);
			Destroy();
			return;
		}
		RHI::FramebufferDesc framebuffer;
		framebuffer.addColorAttachment(texture);
		m_Framebuffers.push_back(device->createFramebuffer(framebuffer));
		m_Images.push_back(std::move(texture));
	}
	const uint32_t slots = std::max(1u, std::min(parameters.maxFramesInFlight, imageCount));
	m_FrameQueries.assign(slots, nullptr);
	m_FrameQueryPending.assign(slots, false);
	m_NextImage = m_NextFrameSlot = m_CurrentImage = m_CurrentFrameSlot = 0;
}

void OffscreenSwapChain::Destroy()
{
	RHI::IDevice* device = m_DeviceManager.GetDevice();
	for (size_t slot = 0; device && slot < m_FrameQueries.size(); ++slot)
	{
		if (m_FrameQueryPending[slot])
			device->waitEventQuery(m_FrameQueries[slot]);
	}
	m_FrameQueries.clear();
	m_FrameQueryPending.clear();
	m_Framebuffers.clear();
	m_Images.clear();
	m_Acquired = false;
}

bool OffscreenSwapChain::BeginFrame()
{
	m_Acquired = false;
	if (m_Images.empty())
		return false;
	m_CurrentFrameSlot = m_NextFrameSlot;
	if (m_FrameQueryPending[m_CurrentFrameSlot])
	{
		m_DeviceManager.GetDevice()->waitEventQuery(m_FrameQueries[m_CurrentFrameSlot]);
		m_FrameQueryPending[m_CurrentFrameSlot] = false;
	}
	m_CurrentImage = m_NextImage;
	m_NextImage = (m_NextImage + 1) % uint32_t(m_Images.size());
	m_NextFrameSlot = (m_NextFrameSlot + 1) % uint32_t(m_FrameQueries.size());
	m_Acquired = true;
	return true;
}

void OffscreenSwapChain::Present()
{
	if (!m_Acquired)
		return;
	m_Acquired = false;
	RHI::IDevice* device = m_DeviceManager.GetDevice();
	RHI::EventQueryHandle& query = m_FrameQueries[m_CurrentFrameSlot];
	if (!query)
		query = device->createEventQuery();
	std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
	device->resetEventQuery(query);
	device->setEventQuery(query, RHI::CommandQueue::Graphics);
	m_FrameQueryPending[m_CurrentFrameSlot] = true;
}

void OffscreenSwapChain::OnResize(uint32_t width, uint32_t height)
{
	if (width == m_Width && height == m_Height)
		return;
	Destroy();
	m_Width = width;
	m_Height = height;
	Create();
}

RHI::ITexture* OffscreenSwapChain::GetCurrentBackBuffer() const
{
	return m_Acquired ? m_Images[m_CurrentImage].Get() : nullptr;
}

RHI::IFramebuffer* OffscreenSwapChain::GetCurrentFramebuffer() const
{
	return m_Acquired ? m_Framebuffers[m_CurrentImage].Get() : nullptr;
}

std::vector<uint8_t> OffscreenSwapChain::ReadBack(uint32_t imageIndex)
{
	RHI::IDevice* device = m_DeviceManager.GetDevice();
	if (!device || imageIndex >= m_Images.size())
		return {};
	RHI::TextureDesc desc = m_Images[imageIndex]->getDesc();
	desc.debugName = "Offscreen read-back";
	RHI::StagingTextureHandle staging = device->createStagingTexture(desc, RHI::CpuAccessMode::Read);
	RHI::CommandListHandle commandList = device->createCommandList();
	RHI::EventQueryHandle done = device->createEventQuery();
	if (!staging || !commandList || !done)
		return {};

	commandList->open();
	commandList->copyTexture(staging, {}, m_Images[imageIndex], {});
	commandList->close();
	{
		std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
		RHI::ICommandList* lists[] = { commandList.Get() };
		device->executeCommandLists(lists, 1);
		device->setEventQuery(done, RHI::CommandQueue::Graphics);
	}
	device->waitEventQuery(done);

	size_t rowPitch = 0;
	const auto* mapped = static_cast<const uint8_t*>(device->mapStagingTexture(staging, {}, RHI::CpuAccessMode::Read, &rowPitch));
	if (!mapped)
		return {};
	const size_t packed = size_t(desc.width) * 4;
	std::vector<uint8_t> pixels(packed * desc.height);
	for (uint32_t row = 0; row < desc.height; ++row)
		std::memcpy(pixels.data() + row * packed, mapped + row * rowPitch, packed);
	device->unmapStagingTexture(staging);
	return pixels;
}

bool OffscreenSwapChain::WritePNG(uint32_t imageIndex, const std::filesystem::path& path)
{
	const std::vector<uint8_t> pixels = ReadBack(imageIndex);
	if (pixels.empty())
	{
		VN_CORE_ERROR_TAG("Renderer", "Cannot read back offscreen image {} for '{}'", imageIndex, path.string());
		return false;
	}
	std::string png;
	const auto append = [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size)); };
	if (!stbi_write_png_to_func(append, &png, int(m_Width), int(m_Height), 4, pixels.data(), int(m_Width * 4)))
	{
		VN_CORE_ERROR_TAG("Renderer", "Cannot encode '{}' as PNG", path.string());
		return false;
	}
	if (const std::error_code error = WriteFileAtomically(path, png))
	{
		VN_CORE_ERROR_TAG("Renderer", "Cannot write '{}': {}", path.string(), error.message());
		return false;
	}
	return true;
}

} // namespace Vorna
