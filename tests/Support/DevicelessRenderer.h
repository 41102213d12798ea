#pragma once

// The renderer as a run without a graphics device has it (the editor with --no-gpu): command queues
// and the shader library over the built shader pack, so that materials are laid out by the real
// shaders' reflection. No GPU object exists; textures read as null.

#include "Vorna/Renderer/Renderer.h"

#include "Support/TestPaths.h"

namespace Vorna::TestSupport {

class DevicelessRenderer
{
public:
	static std::filesystem::path BuiltShaderPackPath() { return EditorProgramPath().parent_path() / "Data" / "Resources" / "ShaderPack.vsp"; }

	void Start()
	{
		m_Config = Renderer::GetConfig();
		RendererConfig config = m_Config;
		config.ShaderPackPath = BuiltShaderPackPath().string();
		Renderer::SetConfig(config);
		Renderer::Init();
	}

	void Stop()
	{
		Renderer::Shutdown();
		Renderer::SetConfig(m_Config);
	}

private:
	RendererConfig m_Config;
};

} // namespace Vorna::TestSupport
