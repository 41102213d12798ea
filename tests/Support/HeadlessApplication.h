#pragma once

#include "Vorna/Core/Application.h"
#include "Vorna/Renderer/RendererAPI.h"

namespace Vorna::TestSupport {

// An application specification for tests that need an application but no window system: a null
// window, commands run on the calling thread, and no ImGui, physics, scripting, audio or fonts.
inline ApplicationSpecification HeadlessApplicationSpecification()
{
	RendererAPI::SetAPI(RendererAPIType::None);
	ApplicationSpecification specification;
	specification.CoreThreadingPolicy = ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = false;
	specification.InitPhysics = false;
	specification.InitScriptEngine = false;
	specification.InitAudioEngine = false;
	specification.InitFonts = false;
	return specification;
}

} // namespace Vorna::TestSupport
