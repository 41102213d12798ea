#include "Vorna/Scene/SceneCamera.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Vorna {

namespace {

struct Element
{
	int Column, Row;
	float Value;
};

// A matrix with the listed elements and zeros everywhere else, as the projections are defined.
glm::mat4 Sparse(std::initializer_list<Element> elements)
{
	glm::mat4 m(0.0f);
	for (const Element& e : elements)
		m[e.Column][e.Row] = e.Value;
	return m;
}

void ExpectMatrixNear(const glm::mat4& actual, const glm::mat4& expected, const char* which)
{
	for (int column = 0; column < 4; ++column)
	{
		for (int row = 0; row < 4; ++row)
			EXPECT_NEAR(actual[column][row], expected[column][row], 1e-5f * std::max(1.0f, std::abs(expected[column][row]))) << which << " M[" << column << "][" << row << "]";
	}
}

struct CameraCase
{
	const char* Name;
	std::function<void(SceneCamera&)> Setup;
	glm::mat4 ExpectedProjection;
	glm::mat4 ExpectedUnReversed;
};

// Depth of a point on the view axis (view space looks down -Z).
float DepthAt(const glm::mat4& projection, float distance)
{
	const glm::vec4 clip = projection * glm::vec4(0.0f, 0.0f, -distance, 1.0f);
	return clip.z / clip.w;
}

} // namespace

// The expected elements follow from the definitions: k = 1 / tan(fov / 2) and the clip range for
// perspective; the view volume's width and height for orthographic.
TEST(SceneCameraTest, ViewportBoundsGiveTheProjectionMatrices)
{
	const float k = 2.4142134f; // 1 / tan(22.5°)
	const float n = 0.1f, f = 1000.0f;
	const glm::mat4 perspective = Sparse({ { 0, 0, k * 1080.0f / 1920.0f }, { 1, 1, k }, { 2, 3, -1.0f }, { 2, 2, n / (f - n) }, { 3, 2, f * n / (f - n) } });
	const glm::mat4 perspectiveUnReversed = Sparse({ { 0, 0, k * 1080.0f / 1920.0f }, { 1, 1, k }, { 2, 3, -1.0f }, { 2, 2, f / (n - f) }, { 3, 2, -f * n / (f - n) } });

	const CameraCase cases[] = {
		{ "perspective 45° at 1920 × 1080", [](SceneCamera& c) { c.SetPerspective(45.0f, 0.1f, 1000.0f); c.SetViewportBounds(0, 0, 1920, 1080); }, perspective, perspectiveUnReversed },
		{ "a viewport offset inside a panel changes nothing", [](SceneCamera& c) { c.SetPerspective(45.0f, 0.1f, 1000.0f); c.SetViewportBounds(300, 40, 2220, 1120); }, perspective, perspectiveUnReversed },
		// 200 × 100 pixels at size 10: a view volume 20 wide and 10 high, depth over [-1, 1].
		{ "orthographic size 10 at 200 × 100", [](SceneCamera& c) { c.SetOrthographic(10.0f, -1.0f, 1.0f); c.SetViewportBounds(0, 0, 200, 100); },
		  Sparse({ { 0, 0, 0.1f }, { 1, 1, 0.2f }, { 2, 2, 0.5f }, { 3, 2, 0.5f }, { 3, 3, 1.0f } }),
		  Sparse({ { 0, 0, 0.1f }, { 1, 1, 0.2f }, { 2, 2, -0.5f }, { 3, 2, 0.5f }, { 3, 3, 1.0f } }) },
		{ "an orthographic viewport offset changes nothing", [](SceneCamera& c) { c.SetOrthographic(10.0f, -1.0f, 1.0f); c.SetViewportBounds(-50, 7, 150, 107); },
		  Sparse({ { 0, 0, 0.1f }, { 1, 1, 0.2f }, { 2, 2, 0.5f }, { 3, 2, 0.5f }, { 3, 3, 1.0f } }),
		  Sparse({ { 0, 0, 0.1f }, { 1, 1, 0.2f }, { 2, 2, -0.5f }, { 3, 2, 0.5f }, { 3, 3, 1.0f } }) },
	};

	for (const CameraCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		SceneCamera camera;
		c.Setup(camera);
		ExpectMatrixNear(camera.GetProjectionMatrix(), c.ExpectedProjection, "reversed");
		ExpectMatrixNear(camera.GetUnReversedProjectionMatrix(), c.ExpectedUnReversed, "unreversed");
	}
}

TEST(SceneCameraTest, ReversedDepthPutsTheNearPlaneAtOne)
{
	SceneCamera camera;
	camera.SetPerspective(60.0f, 0.5f, 200.0f);
	camera.SetViewportBounds(0, 0, 640, 480);
	EXPECT_NEAR(DepthAt(camera.GetProjectionMatrix(), 0.5f), 1.0f, 1e-5f);
	EXPECT_NEAR(DepthAt(camera.GetProjectionMatrix(), 200.0f), 0.0f, 1e-5f);
	EXPECT_NEAR(DepthAt(camera.GetUnReversedProjectionMatrix(), 0.5f), 0.0f, 1e-5f);
	EXPECT_NEAR(DepthAt(camera.GetUnReversedProjectionMatrix(), 200.0f), 1.0f, 1e-5f);

	camera.SetOrthographic(10.0f, -1.0f, 1.0f);
	camera.SetViewportBounds(0, 0, 200, 100);
	EXPECT_NEAR(DepthAt(camera.GetProjectionMatrix(), -1.0f), 1.0f, 1e-6f);
	EXPECT_NEAR(DepthAt(camera.GetProjectionMatrix(), 1.0f), 0.0f, 1e-6f);
}

// The setters only store parameters; both sets survive switching, so returning to perspective
// gives the earlier matrices back at the next viewport update.
TEST(SceneCameraTest, MatricesChangeOnlyAtTheNextViewportUpdate)
{
	SceneCamera camera;
	EXPECT_EQ(camera.GetProjectionMatrix(), glm::mat4(1.0f));

	camera.SetPerspective(45.0f, 0.1f, 1000.0f);
	EXPECT_EQ(camera.GetProjectionMatrix(), glm::mat4(1.0f));
	camera.SetViewportBounds(0, 0, 1920, 1080);
	const glm::mat4 perspective = camera.GetProjectionMatrix();

	camera.SetOrthographic(10.0f, -1.0f, 1.0f);
	EXPECT_EQ(camera.GetProjectionMatrix(), perspective);
	camera.SetViewportBounds(0, 0, 1920, 1080);
	EXPECT_NE(camera.GetProjectionMatrix(), perspective);

	camera.SetProjectionType(SceneCamera::ProjectionType::Perspective);
	camera.SetViewportBounds(0, 0, 1920, 1080);
	EXPECT_EQ(camera.GetProjectionMatrix(), perspective);
	EXPECT_EQ(camera.GetViewportBounds(), (SceneCamera::ViewportBounds{ 0, 0, 1920, 1080 }));

	// A projection type a file may carry but the camera does not know only stores the rectangle.
	camera.SetProjectionType(static_cast<SceneCamera::ProjectionType>(7));
	camera.SetViewportBounds(0, 0, 640, 480);
	EXPECT_EQ(camera.GetProjectionMatrix(), perspective);
	EXPECT_EQ(camera.GetViewportBounds(), (SceneCamera::ViewportBounds{ 0, 0, 640, 480 }));
}

} // namespace Vorna
