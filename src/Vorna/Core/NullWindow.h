#pragma once

#include "Vorna/Core/Window.h"

#include <memory>

namespace Vorna {

class OffscreenSwapChain;

// A window with no system window behind it, for headless runs: it never shows, never sends an
// event, and answers every query from its specification. A title it is given is kept and logged,
// so a headless run's log shows what a window would have. Under the Vulkan API it owns a headless
// graphics device (no surface), so headless runs can render; when that device cannot be created
// the reason is logged and the run goes on without one. Main thread.
class NullWindow : public Window
{
public:
	explicit NullWindow(const WindowSpecification& specification);
	~NullWindow() override;

	// Creates the headless device under the Vulkan API; nothing under None.
	void Init() override;
	DeviceManager* GetDeviceManager() const override { return m_DeviceManager.get(); }
	// The offscreen images the headless device renders into; null without a device.
	VulkanSwapChain* GetSwapChain() const override;
	void ProcessEvents() override {}
	// Fences the offscreen frame; nothing is shown.
	void Present() override;
	void Show() override {}
	void Hide() override {}
	bool IsVisible() const override { return false; }
	glm::vec2 GetLogicalSize() const override;
	glm::vec2 GetOsSize() const override { return { m_Specification.Width, m_Specification.Height }; }
	// Width and height truncated to whole pixels.
	std::pair<uint32_t, uint32_t> GetFramebufferPixelSize() const override;
	glm::vec2 GetOsPos() const override { return { 0.0f, 0.0f }; }
	float GetPixelScale() const override { return 1.0f; }
	// Dropped: a null window has no events to send.
	void SetEventCallback(const EventCallbackFn&) override {}
	void SetVSync(bool) override {}
	bool IsVSync() const override { return false; }
	void SetResizable(bool) override {}
	void SetAdditionalScalingFactor(float factor) override { m_Specification.ScalingFactor = factor; }
	void SetCursorShape(CursorShape) override {}
	// Kept, so that code capturing the cursor sees its own choice.
	void SetCursorMode(CursorMode mode) override { m_CursorMode = mode; }
	CursorMode GetCursorMode() const override { return m_CursorMode; }
	glm::vec2 GetLogicalCursorPos() const override { return { 0.0f, 0.0f }; }
	void Maximize() override {}
	void Restore() override {}
	void Minimize() override {}
	bool IsMaximized() const override { return false; }
	bool IsMinimized() const override { return false; }
	bool IsFocused() const override { return false; }
	void Focus() override {}
	void RequestAttention() override {}
	void CenterWindow() override {}
	const std::string& GetTitle() const override { return m_Specification.Title; }
	// Keeps the title and logs it ("Window title: ...").
	void SetTitle(const std::string& title) override;

private:
	WindowSpecification m_Specification;
	CursorMode m_CursorMode = CursorMode::Normal;
	std::unique_ptr<DeviceManager> m_DeviceManager;
	std::unique_ptr<OffscreenSwapChain> m_SwapChain; // destroyed before the device
};

} // namespace Vorna
