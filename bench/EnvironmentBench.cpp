// Milliseconds to build an environment (Renderer::CreateEnvironmentMap: equirectangular to cube,
// mip chain, roughness pre-filter, irradiance) from a 512x256 HDR file at face resolutions 128 and
// 256, waited for. Runs headless on whatever device the loader finds (lavapipe without a GPU).
// Exits 1 when the validation gate counted errors.

#include "HeadlessGpu.h"

#include "Vorna/RHI/Device.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/ShaderLibrary.h"
#include "Vorna/Renderer/Texture.h"

#include "BenchTiming.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::filesystem::path WriteSky()
{
	constexpr int Width = 512, Height = 256;
	std::vector<float> pixels(size_t(Width) * Height * 3);
	for (int y = 0; y < Height; ++y)
		for (int x = 0; x < Width; ++x)
		{
			const float up = 1.0f - float(y) / float(Height - 1);
			float* pixel = &pixels[(size_t(y) * Width + x) * 3];
			pixel[0] = 0.2f + 0.3f * up + 0.5f * std::sin(float(x) * 0.05f);
			pixel[1] = 0.2f + 0.5f * up;
			pixel[2] = 0.1f + 1.5f * up;
		}
	const std::filesystem::path path = std::filesystem::temp_directory_path() / "vorna-environment-bench.hdr";
	stbi_write_hdr(path.c_str(), Width, Height, 3, pixels.data());
	return path;
}

void RunEnvironment(Vorna::RHI::IDevice* device)
{
	for (const char* name : { "EquirectangularToCubeMap", "EnvironmentMipFilter", "EnvironmentIrradiance", "PreethamSky" })
		Vorna::Renderer::GetShaderLibrary()->Load(std::string("Resources/Shaders/") + name + ".glsl");
	const std::filesystem::path sky = WriteSky();
	for (uint32_t resolution : { 128u, 256u })
	{
		Vorna::Renderer::GetConfig().EnvironmentMapResolution = resolution;
		const double seconds = Vorna::Bench::SecondsPerCall([&] {
			auto maps = Vorna::Renderer::CreateEnvironmentMap(sky.string());
			Vorna::Bench::FinishDeviceWork(device);
		});
		std::printf("CreateEnvironmentMap at %u texels a face (%u irradiance samples): %.1f ms\n", resolution, Vorna::Renderer::GetConfig().IrradianceMapComputeSamples,
			seconds * 1000.0);
	}
	std::filesystem::remove(sky);
}

} // namespace

int main()
{
	return Vorna::Bench::RunOnHeadlessDevice(RunEnvironment, VORNA_BENCH_SHADER_PACK);
}
