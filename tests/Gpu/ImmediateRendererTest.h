#pragma once

#include "Vorna/Renderer/Image.h"
#include "Vorna/Renderer/Renderer.h"

#include "Gpu/GpuApplication.h"
#include "Support/LogFiles.h"

#include <string>
#include <vector>

namespace Vorna::TestSupport {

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
	static size_t Count(const std::string& text, const std::string& line)
	{
		size_t count = 0;
		for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
			++count;
		return count;
	}

	std::vector<uint8_t> ReadLevel(const Image2D& image, uint32_t mip, uint32_t layer = 0)
	{
		Finish();
		Buffer out;
		image.CopyToHostBuffer(out, mip, layer);
		std::vector<uint8_t> bytes(out.Data, out.Data + out.Size);
		out.Release();
		return bytes;
	}

	size_t m_LogStart = 0;
};

} // namespace Vorna::TestSupport
