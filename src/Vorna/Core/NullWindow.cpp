#include "Vorna/Core/NullWindow.h"

#include "Vorna/Core/Log.h"

namespace Vorna {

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
