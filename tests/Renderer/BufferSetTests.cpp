#include "Vorna/Renderer/RenderCommandBuffer.h"
#include "Vorna/Renderer/Renderer.h"
#include "Vorna/Renderer/StorageBufferSet.h"
#include "Vorna/Renderer/UniformBufferSet.h"

#include <gtest/gtest.h>

// Without an application there is no device: the sets hold buffers without GPU handles, which is
// all the frame selection needs.
namespace Vorna {

TEST(BufferSet, AFrameBeyondTheSetTakesItsFirstBuffer)
{
	UniformBufferSet uniforms(64, 3);
	EXPECT_EQ(uniforms.Get(2), uniforms.Get(2));
	EXPECT_NE(uniforms.Get(2), uniforms.Get(0));
	EXPECT_EQ(uniforms.Get(5), uniforms.Get(0));

	StorageBufferSet storage(StorageBufferSpecification{}, 64, 2);
	EXPECT_EQ(storage.Get(2), storage.Get(0));
	EXPECT_NE(storage.Get(1), storage.Get(0));
}

TEST(BufferSet, ZeroFramesInFlightTakesTheConfiguredCount)
{
	const uint32_t configured = Renderer::GetConfig().FramesInFlight;
	Renderer::GetConfig().FramesInFlight = 2;
	UniformBufferSet uniforms(16, 0);
	StorageBufferSet storage(StorageBufferSpecification{}, 16, 0);
	Renderer::GetConfig().FramesInFlight = configured;
	EXPECT_EQ(uniforms.GetFramesInFlight(), 2u);
	EXPECT_EQ(storage.GetFramesInFlight(), 2u);
	EXPECT_NE(uniforms.Get(1), uniforms.Get(0));
}

TEST(BufferSetDeathTest, FourFramesInFlightAreFatal)
{
	EXPECT_DEATH(UniformBufferSet(16, 4), "at most 3 frames in flight");
	EXPECT_DEATH(StorageBufferSet(StorageBufferSpecification{}, 16, 4), "at most 3 frames in flight");
}

TEST(BufferDeathTest, DeferredWritesPastTheCopyAreFatal)
{
	EXPECT_DEATH(Ref<UniformBuffer>::Create(8, "Small")->SetData(nullptr, std::vector<uint8_t>(4).data(), 4, 6), "Buffer overflow!");
	// A GPU-only storage buffer has no CPU-side copy at all.
	EXPECT_DEATH(Ref<StorageBuffer>::Create(8, StorageBufferSpecification{})->SetData(nullptr, std::vector<uint8_t>(1).data(), 1, 0), "Buffer overflow!");
}

} // namespace Vorna
