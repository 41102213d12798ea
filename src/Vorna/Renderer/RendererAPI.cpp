#include "Vorna/Renderer/RendererAPI.h"

#include "Vorna/Core/Assert.h"

namespace Vorna {

void RendererAPI::SetAPI(RendererAPIType type)
{
	VN_CORE_VERIFY(type == RendererAPIType::Vulkan || type == RendererAPIType::None, "Vulkan is currently the only supported Renderer API");
	s_CurrentRendererAPI = type;
}

} // namespace Vorna
