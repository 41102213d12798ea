#include "Vorna/Renderer/Camera.h"

#include <glm/vec4.hpp>
#include <gtest/gtest.h>

namespace Vorna {

namespace {

float DepthOf(const glm::mat4& projection, float viewZ)
{
	const glm::vec4 clip = projection * glm::vec4(0.0f, 0.0f, viewZ, 1.0f);
	return clip.z / clip.w;
}

} // namespace

TEST(Camera, PerspectiveValues)
{
	const Camera camera(45.0f, 1280.0f, 720.0f, 0.1f, 1000.0f);
	const glm::mat4& reversed = camera.GetProjectionMatrix();
	const glm::mat4& ordinary = camera.GetUnReversedProjectionMatrix();
	for (const glm::mat4* matrix : { &reversed, &ordinary })
	{
		EXPECT_NEAR((*matrix)[1][1], 2.4142134f, 1e-5f);
		EXPECT_NEAR((*matrix)[0][0], 1.357995f, 1e-5f);
		EXPECT_FLOAT_EQ((*matrix)[2][3], -1.0f);
		EXPECT_FLOAT_EQ((*matrix)[3][3], 0.0f);
		EXPECT_FLOAT_EQ((*matrix)[0][1], 0.0f);
		EXPECT_FLOAT_EQ((*matrix)[2][0], 0.0f);
	}
	EXPECT_NEAR(reversed[2][2], 0.00010001f, 1e-8f);
	EXPECT_NEAR(reversed[3][2], 0.10001f, 1e-6f);
	EXPECT_NEAR(ordinary[2][2], -1.0001f, 1e-6f);
	EXPECT_NEAR(ordinary[3][2], -0.10001f, 1e-6f);
	EXPECT_FLOAT_EQ(camera.GetExposure(), 0.8f);

	const Camera square(90.0f, 512.0f, 512.0f, 0.1f, 100.0f);
	EXPECT_NEAR(square.GetProjectionMatrix()[0][0], 1.0f, 1e-6f);
	EXPECT_NEAR(square.GetProjectionMatrix()[1][1], 1.0f, 1e-6f);
}

// Reversed depth puts the near plane at 1 and the far plane at 0; the ordinary matrix the other way.
TEST(Camera, NearAndFarPlaneDepths)
{
	const Camera camera(45.0f, 1280.0f, 720.0f, 0.1f, 1000.0f);
	EXPECT_NEAR(DepthOf(camera.GetProjectionMatrix(), -0.1f), 1.0f, 1e-5f);
	EXPECT_NEAR(DepthOf(camera.GetProjectionMatrix(), -1000.0f), 0.0f, 1e-5f);
	EXPECT_NEAR(DepthOf(camera.GetUnReversedProjectionMatrix(), -0.1f), 0.0f, 1e-5f);
	EXPECT_NEAR(DepthOf(camera.GetUnReversedProjectionMatrix(), -1000.0f), 1.0f, 1e-5f);

	const Camera identity;
	EXPECT_FLOAT_EQ(identity.GetExposure(), 0.8f);
	EXPECT_EQ(identity.GetProjectionMatrix(), glm::mat4(1.0f));
	EXPECT_EQ(identity.GetUnReversedProjectionMatrix(), glm::mat4(1.0f));
}

} // namespace Vorna
