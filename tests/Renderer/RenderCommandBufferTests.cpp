#include "Vorna/Renderer/RenderCommandBuffer.h"

#include <gtest/gtest.h>

namespace Vorna {

TEST(RenderCommandBufferSmoothingTest, FirstSampleIsStoredThenEachMovesTenPercentTowardTheNew)
{
	struct Case
	{
		std::optional<float> Previous;
		float Sample;
		float Expected;
	};
	const Case cases[] = { { std::nullopt, 4.0f, 4.0f }, { 4.0f, 14.0f, 5.0f }, { 5.0f, 5.0f, 5.0f }, { 10.0f, 0.0f, 9.0f } };
	for (const Case& c : cases)
		EXPECT_FLOAT_EQ(SmoothTimerSample(c.Previous, c.Sample), c.Expected) << c.Sample;
}

} // namespace Vorna
