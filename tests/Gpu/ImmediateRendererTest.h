#pragma once

#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"

#include "Gpu/GpuApplication.h"
#include "Support/LogFiles.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

// How many times `line` occurs in `text`.
inline size_t CountOccurrences(const std::string& text, const std::string& line)
{
	size_t count = 0;
	for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
		++count;
	return count;
}

// The headless GPU application with render commands run at once on the test thread, the
// renderer's lines in the log, and read-backs of single image levels.
class ImmediateRendererTest : public GpuApplicationTest
{
protected:
	void SetUp() override
	{
		GpuApplicationTest::SetUp();
		Renderer::BeginImmediateSubmission();
		Log::SetTagDetails("Renderer", { true, Log::Level::Trace });
		m_LogStart = ReadLogFile("VORNA.log").size();
	}
	void TearDown() override
	{
		Renderer::EndImmediateSubmission();
		GpuApplicationTest::TearDown();
	}

	std::string LogSinceStart() const { return ReadLogFile("VORNA.log").substr(m_LogStart); }
	static size_t Count(const std::string& text, const std::string& line) { return CountOccurrences(text, line); }

	std::vector<uint8_t> ReadLevel(const Image2D& image, uint32_t mip, uint32_t layer = 0)
	{
		Finish();
		Buffer out;
		image.CopyToHostBuffer(out, mip, layer);
		std::vector<uint8_t> bytes(out.Data, out.Data + out.Size);
		out.Release();
		return bytes;
	}

	// One recorded, submitted and finished command buffer.
	void Record(const std::function<void(const Ref<RenderCommandBuffer>&)>& record)
	{
		const Ref<RenderCommandBuffer> commandBuffer = Ref<RenderCommandBuffer>::Create(1u, false, "Test");
		commandBuffer->RT_Begin();
		record(commandBuffer);
		commandBuffer->RT_End();
		commandBuffer->RT_Submit();
		Finish();
	}

	size_t m_LogStart = 0;
};

} // namespace Vorna::TestSupport
