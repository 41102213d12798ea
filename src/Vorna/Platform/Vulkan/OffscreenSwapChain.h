#pragma once

#include "Vorna/Platform/Vulkan/VulkanSwapChain.h"
#include "Vorna/RHI/Device.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Vorna {

class DeviceManager;

// The swap chain of a headless run: N RGBA8 render-target textures with no surface. Frames rotate
// through them; each frame slot is fenced by an event query, so the CPU stays at most the slot
// count ahead of the GPU, as with a window. Nothing is presented; an image can be read back into a
// PNG. Render thread (the main thread when single-threaded).
class OffscreenSwapChain final : public VulkanSwapChain
{
public:
	// Images and frame slots from the manager's parameters (back-buffer size, image count, frames
	// in flight).
	explicit OffscreenSwapChain(DeviceManager& deviceManager);
	~OffscreenSwapChain() override;

	bool BeginFrame() override;
	void Present() override;
	void OnResize(uint32_t width, uint32_t height) override;
	uint32_t GetBackBufferCount() const override { return uint32_t(m_Images.size()); }
	RHI::ITexture* GetCurrentBackBuffer() const override;
	RHI::IFramebuffer* GetCurrentFramebuffer() const override;
	uint32_t GetCurrentBackBufferIndex() const override { return m_CurrentImage; }
	uint32_t GetFrameSlotCount() const { return uint32_t(m_FrameQueries.size()); }
	uint32_t GetWidth() const { return m_Width; }
	uint32_t GetHeight() const { return m_Height; }

	// Waits for the GPU, copies an image to the CPU as tightly packed RGBA8 rows. Empty on failure.
	std::vector<uint8_t> ReadBack(uint32_t imageIndex);
	// ReadBack written as a PNG (replacing the file atomically). False, with the reason logged, on
	// failure.
	bool WritePNG(uint32_t imageIndex, const std::filesystem::path& path);

private:
	void Create();
	void Destroy();

	DeviceManager& m_DeviceManager;
	uint32_t m_Width = 0;
	uint32_t m_Height = 0;
	std::vector<RHI::TextureHandle> m_Images;
	std::vector<RHI::FramebufferHandle> m_Framebuffers;
	std::vector<RHI::EventQueryHandle> m_FrameQueries;
	std::vector<bool> m_FrameQueryPending;
	uint32_t m_CurrentImage = 0;
	uint32_t m_NextImage = 0;
	uint32_t m_CurrentFrameSlot = 0;
	uint32_t m_NextFrameSlot = 0;
	bool m_Acquired = false;
};

} // namespace Vorna
