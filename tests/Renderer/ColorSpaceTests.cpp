#include "Vorna/Renderer/ColorSpace.h"

#include <gtest/gtest.h>

namespace Vorna {

// The linear toe below 0.0031308, the 1/2.2 power curve above it.
TEST(ColorSpace, LinearToSRGB)
{
	const struct
	{
		float Linear;
		float Encoded;
	} rows[] = { { 0.0f, 0.0f }, { 0.003f, 0.03876f }, { 0.5f, 0.71489f }, { 1.0f, 1.0f } };
	for (const auto& row : rows)
		EXPECT_NEAR(Utils::LinearToSRGB(row.Linear), row.Encoded, 1e-4f) << row.Linear;
	const glm::vec3 colour = Utils::LinearToSRGB(glm::vec3(0.003f, 0.5f, 1.0f));
	EXPECT_NEAR(colour.g, 0.71489f, 1e-4f);
	EXPECT_NEAR(colour.r, 0.03876f, 1e-4f);
}

} // namespace Vorna
