#include "Vorna/Core/NullWindow.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Platform/Vulkan/OffscreenSwapChain.h"
#include "Vorna/Renderer/RendererAPI.h"

namespace Vorna {

namespace {

// A validation message the engine knowingly triggers; the validation gate still counts it.
constexpr uint64_t IgnoredValidationLocation = 0xc81ad50e;

} // namespace

NullWindow::NullWindow(const WindowSpecification& specification)
	: m_Specification(specification)
{
}

NullWindow::~NullWindow()
{
	m_SwapChain.reset();
	m_DeviceManager.reset();
}

void NullWindow::Present()
{
	if (m_SwapChain)
		m_SwapChain->Present();
}

VulkanSwapChain* NullWindow::GetSwapChain() const
{
	return m_SwapChain.get();
}

void NullWindow::Init()
{
	if (RendererAPI::Current() != RendererAPIType::Vulkan || m_DeviceManager)
		return;

	DeviceCreationParameters parameters;
	const auto [width, height] = GetFramebufferPixelSize();
	parameters.backBufferWidth = width;
	parameters.backBufferHeight = height;
	parameters.swapChainImageCount = 3;
	parameters.maxFramesInFlight = 3;
	parameters.vsyncEnabled = m_Specification.VSync;
	parameters.ignoredVulkanValidationMessageLocations = { IgnoredValidationLocation };

	std::unique_ptr<DeviceManager> manager(DeviceManager::Create(RHI::GraphicsAPI::VULKAN, nullptr));
	if (!manager || !manager->CreateHeadlessDevice(parameters))
	{
		VN_CORE_ERROR("Cannot initialize a {} graphics device.", "VULKAN");
		VN_CORE_WARN_TAG("Window", "Running headless without a graphics device");
		return;
	}
	VN_CORE_INFO("Successfully created {} device!", "VULKAN");
	manager->SetOwnerWindow(this);
	m_DeviceManager = std::move(manager);
	m_SwapChain = std::make_unique<OffscreenSwapChain>(*m_DeviceManager);
}

glm::vec2 NullWindow::GetLogicalSize() const
{
	return { m_Specification.Width / m_Specification.ScalingFactor, m_Specification.Height / m_Specification.ScalingFactor };
}

std::pair<uint32_t, uint32_t> NullWindow::GetFramebufferPixelSize() const
{
	return { uint32_t(m_Specification.Width), uint32_t(m_Specification.Height) };
}

void NullWindow::SetTitle(const std::string& title)
{
	m_Specification.Title = title;
	VN_CORE_INFO_TAG("Window", "Window title: {}", title);
}

} // namespace Vorna
