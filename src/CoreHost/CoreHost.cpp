// Runs the engine's application and frame loop for a number of frames and exits. It stands in for
// the editor program until the editor exists; with --headless it runs on the null window, which
// renders on a headless device (none with --no-gpu). It is built beside the editor and shares its
// engine root ("Data"), shader pack included.

#include "Vorna/Core/Application.h"
#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Core/Layer.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/Renderer/RendererAPI.h"
#include "Vorna/Utilities/FileSystem.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {

constexpr uint64_t DefaultFrameCount = 3;

// Closes the application once it has drawn the asked number of frames.
class FrameLimitLayer : public Vorna::Layer
{
public:
	FrameLimitLayer(uint64_t frameLimit, uint64_t& framesRun)
		: Layer("FrameLimit"), m_FrameLimit(frameLimit), m_FramesRun(framesRun) {}

	void OnUpdate(Vorna::Timestep) override
	{
		if (++m_FramesRun >= m_FrameLimit)
			Vorna::Application::Get().Close();
	}

private:
	uint64_t m_FrameLimit;
	uint64_t& m_FramesRun;
};

class CoreHostApplication : public Vorna::Application
{
public:
	CoreHostApplication(const Vorna::ApplicationSpecification& specification, uint64_t frameLimit)
		: Application(specification), m_FrameLimit(frameLimit) {}

	void OnInit() override { PushLayer(new FrameLimitLayer(m_FrameLimit, m_FramesRun)); }

	uint64_t GetFramesRun() const { return m_FramesRun; }

private:
	uint64_t m_FrameLimit;
	uint64_t m_FramesRun = 0;
};

std::optional<uint64_t> ParseFrameCount(std::string_view text)
{
	uint64_t frames = 0;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), frames);
	if (error != std::errc() || end != text.data() + text.size() || frames == 0)
		return std::nullopt;
	return frames;
}

} // namespace

int main(int argc, char** argv)
{
	// "--headless" is a switch: the project path after it must stay positional.
	const Vorna::CommandLineParser parser(argc, argv, { "headless", "no-gpu" }, false);
	const bool headless = parser.HaveOpt("headless");
	const bool noGpu = parser.HaveOpt("no-gpu");
	uint64_t frameLimit = DefaultFrameCount;
	if (parser.HaveOpt("frames"))
	{
		const std::optional<uint64_t> frames = ParseFrameCount(parser.GetOpt("frames"));
		if (!frames)
		{
			std::fprintf(stderr, "--frames needs a whole number of frames above 0\n");
			return 2;
		}
		frameLimit = *frames;
	}
	if (noGpu)
		Vorna::RendererAPI::SetAPI(Vorna::RendererAPIType::None);

	Vorna::ApplicationSpecification specification;
	specification.Name = "Pindo Core Host";
	specification.CoreThreadingPolicy = Vorna::ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = !headless;
	specification.StartHidden = headless;
	// The renderer's shaders come from the engine root's pack, as in the editor; a host started
	// away from any engine root runs without it.
	if (const std::filesystem::path engineRoot = Vorna::FileSystem::TryGetEngineRoot(); !engineRoot.empty())
		specification.RenderConfig.ShaderPackPath = (engineRoot / "Resources" / "ShaderPack.vsp").string();

	uint64_t framesRun = 0;
	while (g_ApplicationRunning)
	{
		Vorna::InitializeCore();
		VN_CORE_INFO_TAG("Core", "Core host started (headless: {}, frames: {})", headless, frameLimit);
		auto* application = new CoreHostApplication(specification, frameLimit);
		application->Run();
		framesRun = application->GetFramesRun();
		delete application;
		Vorna::ShutdownCore();
	}

	std::printf("Pindo Engine %s ran %llu of %llu frames; logs in %s\n", VN_VERSION, static_cast<unsigned long long>(framesRun),
		static_cast<unsigned long long>(frameLimit), Vorna::Log::GetLogsDirectory().c_str());
	if (Vorna::VulkanValidationGate::GetErrorCount() > 0)
	{
		std::fprintf(stderr, "Vulkan validation reported %llu error(s)\n", static_cast<unsigned long long>(Vorna::VulkanValidationGate::GetErrorCount()));
		return 1;
	}
	return framesRun == frameLimit ? 0 : 1;
}
