// Renders the "lit cubes" scene through the scene renderer with no display and writes the final
// image of each size as a PNG: lit-cubes-<size>.png in the output folder. Exits 1 when the Vulkan
// validation gate counted an error or a PNG could not be written.
//
//   SceneRendererHarness [--out=<folder>] [--sizes=128,256]

#include "LitCubesScene.h"

#include "Vorna/Asset/AssetManager/RuntimeAssetManager.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/CommandLineParser.h"
#include "Vorna/Core/Core.h"
#include "Vorna/Platform/Vulkan/VulkanValidationGate.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Utilities/AtomicFileWrite.h"
#include "Vorna/Utilities/FileSystem.h"

#include <stb_image_write.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Vorna;

std::vector<uint32_t> ReadSizes(std::string_view text)
{
	std::vector<uint32_t> sizes;
	while (!text.empty())
	{
		const size_t comma = text.find(',');
		const std::string_view item = text.substr(0, comma);
		uint32_t size = 0;
		const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), size);
		if (error == std::errc() && end == item.data() + item.size() && size > 0 && size <= 4096)
			sizes.push_back(size);
		text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
	}
	return sizes;
}

// The final image holds display-ready colour: each channel clamped to 0..1, then one byte.
bool WritePng(const std::vector<glm::vec4>& pixels, uint32_t size, const std::filesystem::path& path)
{
	std::vector<uint8_t> bytes(pixels.size() * 4);
	for (size_t i = 0; i < pixels.size(); ++i)
		for (int c = 0; c < 4; ++c)
			bytes[i * 4 + c] = uint8_t(std::lround(std::clamp(pixels[i][c], 0.0f, 1.0f) * 255.0f));
	std::string png;
	const auto append = [](void* context, void* data, int length) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(length)); };
	if (!stbi_write_png_to_func(append, &png, int(size), int(size), 4, bytes.data(), int(size * 4)))
		return false;
	return !WriteFileAtomically(path, png);
}

} // namespace

int main(int argc, char** argv)
{
	const CommandLineParser parser(argc, argv, {}, false);
	const std::filesystem::path out = parser.HaveOpt("out") ? std::filesystem::path(parser.GetOpt("out")) : std::filesystem::current_path();
	const std::vector<uint32_t> sizes = ReadSizes(parser.HaveOpt("sizes") ? parser.GetOpt("sizes") : std::string_view("128,256"));
	if (sizes.empty())
	{
		std::fprintf(stderr, "--sizes takes a comma-separated list of sizes from 1 to 4096\n");
		return 2;
	}

	ApplicationSpecification specification;
	specification.Name = "SceneRendererHarness";
	specification.CoreThreadingPolicy = ThreadingPolicy::SingleThreaded;
	specification.EnableImGui = false;
	specification.StartHidden = true;
	specification.WindowWidth = 64.0f;
	specification.WindowHeight = 64.0f;
	specification.InitPhysics = false;
	specification.InitScriptEngine = false;
	specification.InitAudioEngine = false;
	specification.InitFonts = true; // with it the renderer makes its full default resources
	if (const std::filesystem::path engineRoot = FileSystem::TryGetEngineRoot(); !engineRoot.empty())
		specification.RenderConfig.ShaderPackPath = (engineRoot / "Resources" / "ShaderPack.vsp").string();

	InitializeCore();
	int status = 0;
	{
		Application application(specification);
		Renderer::BeginImmediateSubmission();
		Project::SetActiveState(Ref<Project>::Create(), Ref<RuntimeAssetManager>::Create());
		{
			const LitCubesScene scene;
			for (const uint32_t size : sizes)
			{
				const Ref<SceneRenderer> renderer = LitCubesScene::MakeCheckRenderer(scene.GetScene(), size, true);
				if (!renderer->GetCommandBuffer())
				{
					std::fprintf(stderr, "No graphics device with the renderer's resources: nothing was drawn\n");
					status = 1;
					break;
				}
				scene.Render(*renderer, size, size);
				const std::filesystem::path path = out / ("lit-cubes-" + std::to_string(size) + ".png");
				if (!WritePng(ReadFinalImage(*renderer), size, path))
				{
					std::fprintf(stderr, "Cannot write %s\n", path.string().c_str());
					status = 1;
					continue;
				}
				std::printf("wrote %s\n", path.string().c_str());
			}
		}
		Project::SetActiveState(nullptr, nullptr);
		Renderer::EndImmediateSubmission();
	}
	ShutdownCore();

	if (VulkanValidationGate::GetErrorCount() > 0)
	{
		std::fprintf(stderr, "Vulkan validation reported %llu error(s)\n", static_cast<unsigned long long>(VulkanValidationGate::GetErrorCount()));
		return 1;
	}
	return status;
}
