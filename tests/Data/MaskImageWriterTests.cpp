#include "Vorna/Data/MaskImageWriter.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Scene/CameraComponent.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Vorna::Data {

namespace {

using Rect = MaskImageWriter::IntRect;

// A camera at the origin looking down -Z with a 90 degree view of a 100 x 100 picture: a point at
// depth d and height h lands at (h / d * 0.5 + 0.5) * 100.
glm::mat4 StraightAhead()
{
	return glm::perspective(glm::radians(90.0f), 1.0f, 0.1f, 100.0f);
}

struct ProjectionCase
{
	const char* Name;
	glm::vec3 Centre;
	glm::vec3 HalfExtents;
	Rect Expected;
};

class MaskProjectionTest : public ::testing::TestWithParam<ProjectionCase>
{
};

TEST_P(MaskProjectionTest, BoxesBecomeTheRectangleOfTheirCornersInFront)
{
	EXPECT_EQ(MaskImageWriter::ProjectBoxToRect(StraightAhead(), GetParam().Centre, GetParam().HalfExtents, 100, 100), GetParam().Expected);
}

// Corners at depths 1.5 and 2.5 and heights of +-0.5: the near face spans 0.5 / 1.5 = 1/3 of the
// half picture on each side, so 33.3 to 66.7 pixels.
INSTANTIATE_TEST_SUITE_P(Table, MaskProjectionTest,
	::testing::Values(ProjectionCase{ "Ahead", { 0.0f, 0.0f, -2.0f }, glm::vec3(0.5f), Rect{ 33, 33, 67, 67 } },
		ProjectionCase{ "BehindTheCamera", { 0.0f, 0.0f, 2.0f }, glm::vec3(0.5f), Rect{} },
		// x from 1 / 2.5 = 0.4 (70 px) to 2 / 1.5 (116.7 px): clamped at the right border.
		ProjectionCase{ "AcrossTheRightBorder", { 1.5f, 0.0f, -2.0f }, glm::vec3(0.5f), Rect{ 70, 33, 100, 67 } },
		// The corners behind are dropped; those in front at depth 0.5 span the whole picture.
		ProjectionCase{ "AroundTheCamera", { 0.0f, 0.0f, 0.0f }, glm::vec3(0.5f), Rect{ 0, 0, 100, 100 } }),
	[](const ::testing::TestParamInfo<ProjectionCase>& param) { return param.param.Name; });

TEST(MaskDrawTest, MasksAreBlackWithWhiteTargetsAndJitterStaysWithinTenPercent)
{
	const std::vector<MaskImageWriter::TargetObject> targets = { { { 0.0f, 0.0f, -2.0f }, glm::vec3(0.5f) }, { { 0.2f, 0.0f, -2.0f }, glm::vec3(0.5f) } };
	std::vector<uint8_t> image(100 * 100 * 3, 77);
	MaskImageWriter::DrawMask(image, 100, 100, StraightAhead(), targets, false);
	EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](uint8_t v) { return v == 0 || v == 255; }));
	// Row 50 is white from x 33 to the second box's right edge and black outside.
	const auto at = [&](int x, int y) { return image[(size_t(y) * 100 + size_t(x)) * 3]; };
	EXPECT_EQ(at(32, 50), 0);
	EXPECT_EQ(at(33, 50), 255);
	EXPECT_EQ(at(70, 50), 255);
	EXPECT_EQ(at(50, 20), 0);

	// Jitter scales the 33.3-pixel-wide box by 0.9 to 1.1: its width stays within 30 and 38 pixels.
	for (int frame = 0; frame < 20; ++frame)
	{
		MaskImageWriter::DrawMask(image, 100, 100, StraightAhead(), std::span(targets).first(1), true);
		int rowWhite = 0;
		for (int x = 0; x < 100; ++x)
			rowWhite += at(x, 50) == 255;
		EXPECT_GE(rowWhite, 30);
		EXPECT_LE(rowWhite, 38);
	}
}

// Targets and the camera are placed by their world transforms: a camera under a moved parent sees a
// target in front of its world position.
TEST(MaskCameraTest, AParentedCameraProjectsFromItsWorldPlace)
{
	Log::Init();
	{
		Ref<Scene> scene = Ref<Scene>::Create("Masks");
		Entity rig = scene->CreateEntity("Rig");
		rig.GetComponent<TransformComponent>().Translation = { 3.0f, 0.0f, 5.0f };
		Entity camera = scene->CreateEntity("Camera");
		camera.AddComponent<CameraComponent>().Camera.SetPerspective(90.0f);
		scene->ParentEntity(camera, rig);
		camera.GetComponent<TransformComponent>().Translation = { 0.0f, 0.0f, 0.0f }; // at the rig

		const glm::mat4 viewProjection = MaskImageWriter::CameraViewProjection(*scene, camera, 100, 100);
		// 2 m in front of the camera's world place; seen from its local place (the origin) it would
		// be behind the camera.
		EXPECT_EQ(MaskImageWriter::ProjectBoxToRect(viewProjection, { 3.0f, 0.0f, 3.0f }, glm::vec3(0.5f), 100, 100), (Rect{ 33, 33, 67, 67 }));
	}
	Log::Shutdown();
}

} // namespace

} // namespace Vorna::Data
