#include "Vorna/Renderer/EnvironmentPlan.h"
#include "Vorna/Renderer/ImageFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vorna {

TEST(EnvironmentPlan, RoughnessAndGroupTable)
{
	const struct
	{
		uint32_t Resolution;
		std::vector<uint32_t> Groups;
	} cases[] = {
		{ 1024, { 16, 8, 4, 2, 1, 1, 1, 1, 1, 1 } },
		{ 128, { 2, 1, 1, 1, 1, 1, 1 } },
	};
	for (const auto& c : cases)
	{
		const uint32_t mips = Utils::CalculateMipCount(c.Resolution, c.Resolution);
		ASSERT_EQ(mips, c.Groups.size() + 1);
		const std::vector<EnvironmentMipStep> steps = Utils::CalculateEnvironmentMipSteps(c.Resolution, mips);
		ASSERT_EQ(steps.size(), c.Groups.size());
		for (size_t index = 0; index < steps.size(); ++index)
		{
			SCOPED_TRACE(testing::Message() << c.Resolution << " mip " << index + 1);
			EXPECT_EQ(steps[index].Mip, index + 1);
			EXPECT_FLOAT_EQ(steps[index].Roughness, float(index + 1) / float(mips - 1));
			EXPECT_EQ(steps[index].WorkGroups, glm::uvec3(c.Groups[index], c.Groups[index], 6));
		}
		EXPECT_FLOAT_EQ(steps.back().Roughness, 1.0f);
	}
	EXPECT_EQ(Utils::EnvironmentFaceGroups(1024), glm::uvec3(32, 32, 6));
	EXPECT_EQ(Utils::EnvironmentFaceGroups(128), glm::uvec3(4, 4, 6));
	EXPECT_TRUE(Utils::CalculateEnvironmentMipSteps(128, 1).empty());
}

} // namespace Vorna
