#pragma once

#include "Vorna/Renderer/Framebuffer.h"
#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/Renderer2D.h"
#include "Vorna/Renderer/Texture.h"

#include "Gpu/GpuApplication.h"
#include "Support/LogFiles.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

// A 2D renderer drawing into a 64x64 target (colour cleared to dark grey, reversed depth cleared
// to far) with a camera that shows x and y from -1 to 1, +y at the first row, and z from -1 (far,
// depth 0) to 1 (near, depth 1). Render commands run at once.
class Renderer2DTest : public GpuApplicationTest
{
protected:
	static constexpr uint32_t Size = 64;
	static constexpr uint8_t Clear = 26; // 0.1 in 8 bits

	void SetUp() override
	{
		GpuApplicationTest::SetUp();
		Renderer::BeginImmediateSubmission();
		Log::SetTagDetails("Renderer", { true, Log::Level::Trace });
		m_LogStart = ReadLogFile("VORNA.log").size();
		m_Target = MakeTarget("Renderer2DTarget");
		m_Renderer = Ref<Renderer2D>::Create(Renderer2DSpecification{});
		m_Renderer->SetTargetFramebuffer(m_Target);
	}
	void TearDown() override
	{
		m_Renderer = nullptr;
		m_Target = nullptr;
		Renderer::EndImmediateSubmission();
		GpuApplicationTest::TearDown();
	}

	static Ref<Framebuffer> MakeTarget(const std::string& name)
	{
		FramebufferSpecification specification;
		specification.Width = Size;
		specification.Height = Size;
		specification.ClearColor[0] = specification.ClearColor[1] = specification.ClearColor[2] = 0.1f;
		specification.Attachments = { FramebufferTextureSpecification(ImageFormat::RGBA), FramebufferTextureSpecification(ImageFormat::DEPTH32F) };
		specification.Transfer = true;
		specification.DebugName = name;
		return Ref<Framebuffer>::Create(specification);
	}

	static glm::mat4 Camera() { return glm::orthoRH_ZO(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, -1.0f); }

	// The target's pixel at a column and row, RGBA8.
	std::array<uint8_t, 4> Pixel(uint32_t column, uint32_t row)
	{
		if (m_Pixels.empty())
		{
			Buffer out;
			m_Target->GetImage(0)->CopyToHostBuffer(out);
			m_Pixels.assign(out.Data, out.Data + out.Size);
			out.Release();
		}
		const uint8_t* texel = &m_Pixels.at((size_t(row) * Size + column) * 4);
		return { texel[0], texel[1], texel[2], texel[3] };
	}

	// Draws what `draw` appends as one 2D frame and waits for it; the next Pixel reads it.
	template<typename Draw>
	void DrawFrame(Draw draw)
	{
		m_Renderer->BeginScene(Camera(), glm::mat4(1.0f));
		draw(*m_Renderer);
		m_Renderer->EndScene();
		Finish();
		m_Pixels.clear();
	}

	// A texture of solid RGBA8 texels, row 0 first, sampled without filtering.
	static Ref<Texture2D> MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& texels, const std::string& name)
	{
		TextureSpecification specification;
		specification.Width = width;
		specification.Height = height;
		specification.GenerateMips = false;
		specification.SamplerFilter = TextureFilter::Nearest;
		specification.SamplerWrap = TextureWrap::Clamp;
		specification.DebugName = name;
		std::vector<uint32_t> copy = texels;
		return Texture2D::Create(specification, Buffer(copy.data(), copy.size() * sizeof(uint32_t)));
	}

	std::string LogSinceStart() const { return ReadLogFile("VORNA.log").substr(m_LogStart); }

	Ref<Framebuffer> m_Target;
	Ref<Renderer2D> m_Renderer;
	std::vector<uint8_t> m_Pixels;
	size_t m_LogStart = 0;
};

inline bool IsColour(const std::array<uint8_t, 4>& pixel, uint8_t r, uint8_t g, uint8_t b, int tolerance = 3)
{
	return std::abs(int(pixel[0]) - r) <= tolerance && std::abs(int(pixel[1]) - g) <= tolerance && std::abs(int(pixel[2]) - b) <= tolerance;
}

} // namespace Vorna::TestSupport
