#pragma once

#include "Vorna/Core/Application.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Platform/Vulkan/DeviceManager.h"
#include "Vorna/Renderer/RendererAPI.h"

#include "Support/HeadlessApplication.h"
#include "Support/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vorna::TestSupport {

// A headless application on the Vulkan API: the null window's device and offscreen images, render
// commands run on the calling thread.
class GpuApplicationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Log::Init();
		ApplicationSpecification specification = HeadlessApplicationSpecification();
		RendererAPI::SetAPI(RendererAPIType::Vulkan);
		specification.WindowWidth = 64;
		specification.WindowHeight = 32;
		specification.RenderConfig.ShaderPackPath = BuiltShaderPackPath().string();
		if (m_FullRendererDefaults)
		{
			// As the editor starts: the fonts' switch makes the renderer's full default resources,
			// whose files are found relative to the working folder, the editor's engine root.
			specification.InitFonts = true;
			m_WorkingDirectory = std::filesystem::current_path();
			std::filesystem::current_path(BuiltShaderPackPath().parent_path().parent_path());
		}
		m_Application = std::make_unique<Application>(specification);
		ASSERT_NE(Application::GetGraphicsDeviceManager(), nullptr);
		m_Device = Application::GetGraphicsDeviceManager()->GetDevice();
	}
	void TearDown() override
	{
		m_Application.reset();
		g_ApplicationRunning = true;
		Log::Shutdown();
		if (!m_WorkingDirectory.empty())
			std::filesystem::current_path(m_WorkingDirectory);
	}

	// The pack the build writes beside the editor.
	static std::filesystem::path BuiltShaderPackPath() { return EditorProgramPath().parent_path() / "Data" / "Resources" / "ShaderPack.vsp"; }

	// Submits and waits for everything recorded so far.
	void Finish()
	{
		RHI::EventQueryHandle done = m_Device->createEventQuery();
		{
			std::scoped_lock lock(Renderer::GetGraphicsQueueLock());
			m_Device->executeCommandLists(nullptr, 0);
			m_Device->setEventQuery(done, RHI::CommandQueue::Graphics);
		}
		m_Device->waitEventQuery(done);
	}

	// Set before SetUp: start as the editor does, with the renderer's full default resources.
	bool m_FullRendererDefaults = false;
	std::filesystem::path m_WorkingDirectory;
	std::unique_ptr<Application> m_Application;
	RHI::IDevice* m_Device = nullptr;
};

} // namespace Vorna::TestSupport
