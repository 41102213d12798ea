#include "Vorna/Renderer/DebugRenderer.h"
#include "Vorna/Renderer/Renderer2D.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vorna {

namespace {

struct DebugRendererTest : ::testing::Test
{
	Ref<DebugRenderer> Debug = Ref<DebugRenderer>::Create();
};

// The replay into a 2D renderer is checked on a device (tests/Gpu/DebugRendererGpuTests.cpp).
TEST_F(DebugRendererTest, QueuedRequestsAreDestroyedWithoutRunning)
{
	auto tracker = std::make_shared<int>(0);
	for (int index = 0; index < 2; ++index)
		Debug->GetQueue().emplace_back([tracker](Ref<Renderer2D>) { ++*tracker; });
	EXPECT_EQ(tracker.use_count(), 3);
	Debug->ClearQueue();
	EXPECT_EQ(tracker.use_count(), 1);

	Debug->GetQueue().emplace_back([tracker](Ref<Renderer2D>) { ++*tracker; });
	Debug = nullptr;
	EXPECT_EQ(tracker.use_count(), 1);
	EXPECT_EQ(*tracker, 0);
}

} // namespace

} // namespace Vorna
