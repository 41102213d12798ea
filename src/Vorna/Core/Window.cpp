#include "Vorna/Core/Window.h"

#include "Vorna/Core/Assert.h"
#include "Vorna/Core/NullWindow.h"
#include "Vorna/Renderer/RendererAPI.h"

namespace Vorna {

namespace {

Window::Factory s_WindowSystemFactory;

} // namespace

Ref<Window> Window::Create(const WindowSpecification& specification)
{
	switch (RendererAPI::Current())
	{
		case RendererAPIType::None:
			return Ref<NullWindow>::Create(specification);
		case RendererAPIType::Vulkan:
			if (s_WindowSystemFactory)
				return s_WindowSystemFactory(specification);
			VN_CORE_WARN_TAG("Core", "No window system is in this build; '{}' runs in a null window", specification.Title);
			return Ref<NullWindow>::Create(specification);
	}
	VN_CORE_VERIFY(false, "Unknown renderer API");
	return {};
}

void Window::SetWindowSystemFactory(Factory factory)
{
	s_WindowSystemFactory = std::move(factory);
}

} // namespace Vorna
