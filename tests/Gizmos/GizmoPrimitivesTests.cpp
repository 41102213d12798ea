#include "Gizmos/GizmoTestWorld.h"

#include "Vorna/Gizmos/GizmoCamera.h"
#include "Vorna/Gizmos/GizmoComponent.h"
#include "Vorna/Gizmos/GizmoPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Vorna::Gizmos {
namespace {

using Testing::FixedCamera;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A ray from `origin` along `direction` (normalised here).
Ray RayAlong(glm::vec3 origin, glm::vec3 direction)
{
	return { origin, glm::normalize(direction) };
}

struct RayCase
{
	const char* Name;
	Gizmos::Ray Ray;
	std::optional<float> Distance;
};

void ExpectDistances(const char* primitive, const std::vector<RayCase>& cases, const auto& distanceTo)
{
	for (const RayCase& c : cases)
	{
		const std::optional<float> got = distanceTo(c.Ray);
		ASSERT_EQ(got.has_value(), c.Distance.has_value()) << primitive << ": " << c.Name;
		if (got)
		{
			EXPECT_NEAR(*got, *c.Distance, 1e-4f) << primitive << ": " << c.Name;
		}
	}
}

const Ray InvalidRay {};

TEST(GizmoPrimitives, RayTestsHitMissParallelBehindAndInside)
{
	// The plane z = 2 facing +z.
	const Plane plane { { 0, 0, 2 }, { 0, 0, 1 } };
	ExpectDistances("plane", {
		{ "hit", RayAlong({ 1, 1, 10 }, { 0, 0, -1 }), 8.0f },
		{ "parallel", RayAlong({ 0, 0, 10 }, { 1, 0, 0 }), std::nullopt },
		{ "behind", RayAlong({ 0, 0, 10 }, { 0, 0, 1 }), std::nullopt },
		{ "from the other side", RayAlong({ 0, 0, -1 }, { 0, 0, 1 }), 3.0f },
		{ "invalid ray", InvalidRay, std::nullopt },
	}, [&](const Ray& ray) { return plane.DistTo(ray); });

	// Radius 2 at (0, 0, 0).
	const Sphere sphere { { 0, 0, 0 }, 2.0f };
	ExpectDistances("sphere", {
		{ "hit", RayAlong({ 0, 0, 10 }, { 0, 0, -1 }), 8.0f },
		{ "miss", RayAlong({ 3, 0, 10 }, { 0, 0, -1 }), std::nullopt },
		{ "behind", RayAlong({ 0, 0, 10 }, { 0, 0, 1 }), std::nullopt },
		{ "inside takes the far root", RayAlong({ 0, 0, 0 }, { 1, 0, 0 }), 2.0f },
		{ "invalid ray", InvalidRay, std::nullopt },
	}, [&](const Ray& ray) { return sphere.DistTo(ray); });

	// Radius 1 around the x axis from x = 0 to x = 4.
	const Cylinder cylinder { { 0, 0, 0 }, { 4, 0, 0 }, 1.0f };
	ExpectDistances("cylinder", {
		{ "hit", RayAlong({ 2, 0, 10 }, { 0, 0, -1 }), 9.0f },
		{ "miss beside", RayAlong({ 2, 3, 10 }, { 0, 0, -1 }), std::nullopt },
		{ "past the end", RayAlong({ 5, 0, 10 }, { 0, 0, -1 }), std::nullopt },
		{ "parallel to the axis", RayAlong({ -5, 0, 0 }, { 1, 0, 0 }), std::nullopt },
		{ "behind", RayAlong({ 2, 0, 10 }, { 0, 0, 1 }), std::nullopt },
		{ "inside takes the far root", RayAlong({ 2, 0, 0 }, { 0, 1, 0 }), 1.0f },
		// The infinite cylinder is entered at x = 4.1 (past the end) and left at x = 3.9: no hit.
		{ "near crossing past an end", RayAlong({ 5, 0, 10 }, { -1, 0, -10 }), std::nullopt },
		{ "invalid ray", InvalidRay, std::nullopt },
	}, [&](const Ray& ray) { return cylinder.DistTo(ray); });
	EXPECT_FALSE((Cylinder { { 1, 1, 1 }, { 1, 1, 1 }, 1.0f }.DistTo(RayAlong({ 1, 1, 10 }, { 0, 0, -1 })))) << "degenerate axis";

	// A box turned 90 degrees about z, half sizes (1, 2, 3) along its own axes.
	const Box box { { 0, 0, 0 }, { 0, 1, 0 }, { -1, 0, 0 }, { 0, 0, 1 }, { 1, 2, 3 } };
	ExpectDistances("box", {
		{ "hit the top", RayAlong({ 0, 0, 10 }, { 0, 0, -1 }), 7.0f },
		{ "hit along x meets the turned y half size", RayAlong({ 10, 0, 0 }, { -1, 0, 0 }), 8.0f },
		{ "miss", RayAlong({ 0, 0, 10 }, { 1, 0, -0.5f }), std::nullopt },
		{ "parallel outside a slab", RayAlong({ 3, 0, 10 }, { 0, 0, -1 }), std::nullopt },
		{ "behind", RayAlong({ 0, 0, 10 }, { 0, 0, 1 }), std::nullopt },
		{ "inside takes the exit", RayAlong({ 0, 0, 0 }, { 0, 0, 1 }), 3.0f },
		{ "invalid ray", InvalidRay, std::nullopt },
	}, [&](const Ray& ray) { return box.DistTo(ray); });
}

TEST(GizmoPrimitives, PerpendicularPlaneContainsTheAxisAndFacesTheRay)
{
	const Plane axisPlane { { 1, 2, 3 }, { 1, 0, 0 } };
	const Plane turned = axisPlane.Perpendicular(RayAlong({ 0, 0, 10 }, { 0, 1, -1 }));
	EXPECT_EQ(turned.Point, axisPlane.Point);
	EXPECT_NEAR(glm::dot(turned.Normal, axisPlane.Normal), 0.0f, 1e-6f);
	EXPECT_NEAR(std::abs(glm::dot(turned.Normal, glm::normalize(glm::vec3(0, 1, -1)))), 1.0f, 1e-5f);

	const Plane alongNormal = axisPlane.Perpendicular(RayAlong({ 0, 0, 0 }, { 1, 0, 0 }));
	EXPECT_EQ(alongNormal.Normal, axisPlane.Normal);
}

TEST(GizmoCamera, ScreenRaysProjectionAndPixelSize)
{
	const Camera camera = FixedCamera();
	const Ray centre = camera.ScreenPointToRay({ 400, 300 });
	EXPECT_EQ(centre.Origin, camera.Position);
	EXPECT_NEAR(centre.Direction.z, -1.0f, 1e-5f);

	const std::optional<glm::vec2> origin = camera.ProjectToScreen({ 0, 0, 0 });
	ASSERT_TRUE(origin);
	EXPECT_NEAR(origin->x, 400.0f, 1e-3f);
	EXPECT_NEAR(origin->y, 300.0f, 1e-3f);
	// Up in the world is up on the screen, that is a smaller y.
	EXPECT_LT(camera.ProjectToScreen({ 0, 1, 0 })->y, 300.0f);

	// Half the view height (10 tan 30 degrees) spans 300 pixels at the origin.
	EXPECT_NEAR(camera.WorldPerPixel({ 0, 0, 0 }), 10.0f * std::tan(glm::radians(30.0f)) / 300.0f, 1e-5f);

	// The ray through a projected point comes back to it.
	const glm::vec3 point { 1.5f, -0.5f, 2.0f };
	const Ray through = camera.ScreenPointToRay(*camera.ProjectToScreen(point));
	EXPECT_NEAR(glm::length(glm::cross(through.Direction, glm::normalize(point - camera.Position))), 0.0f, 1e-4f);

	Camera orthographic = camera;
	orthographic.Orthographic = true;
	orthographic.Projection = glm::ortho(-4.0f, 4.0f, -3.0f, 3.0f, 0.1f, 100.0f);
	const Ray parallel = orthographic.ScreenPointToRay({ 500, 300 });
	EXPECT_NEAR(parallel.Origin.x, 1.0f, 1e-4f);
	EXPECT_NEAR(parallel.Direction.z, -1.0f, 1e-5f);
}

// Degenerate input never turns into NaN: no ray, no screen position, a pixel size of 1.
TEST(GizmoCamera, DegenerateInputGivesNoRayNoPositionAndUnitPixels)
{
	const Camera camera = FixedCamera();
	EXPECT_FALSE(camera.ProjectToScreen({ 0, 0, 20 })) << "behind the camera";
	EXPECT_EQ(camera.WorldPerPixel({ 0, 0, 20 }), 1.0f);
	EXPECT_FALSE(camera.ProjectToScreen({ NaN, 0, 0 }));

	for (const glm::vec2 size : { glm::vec2(0, 0), glm::vec2(800, 0), glm::vec2(NaN, 600) })
	{
		Camera empty = camera;
		empty.ViewportSize = size;
		EXPECT_FALSE(empty.ScreenPointToRay({ 400, 300 }).IsValid()) << size.x << " x " << size.y;
		EXPECT_FALSE(empty.ProjectToScreen({ 0, 0, 0 })) << size.x << " x " << size.y;
		EXPECT_EQ(empty.WorldPerPixel({ 0, 0, 0 }), 1.0f);
		const Sphere around { { 0, 0, 0 }, 100.0f };
		EXPECT_FALSE(around.DistTo(empty.ScreenPointToRay({ 400, 300 })));
	}

	Camera singular = camera;
	singular.Projection = glm::mat4(0.0f);
	EXPECT_FALSE(singular.ScreenPointToRay({ 400, 300 }).IsValid());
	EXPECT_FALSE(singular.ProjectToScreen({ 0, 0, 0 }));
}

struct SnapComponent : Component
{
	glm::mat4 ComputeDelta(const DragState&, const Ray&, const Constraints&) const override { return glm::mat4(1.0f); }
};

TEST(GizmoSnapping, IncrementFineSnapPrecisionAndHalvesAwayFromZero)
{
	struct SnapCase
	{
		const char* Name;
		float Increment;
		Gizmos::Constraints Constraints;
		float Value, Base, Expected;
	};
	Constraints snap;
	snap.Snap = 1;
	Constraints fine = snap;
	fine.FineSnap = true;
	Constraints precision;
	precision.Precision = true;
	Constraints notOne;
	notOne.Snap = 2;
	const SnapCase cases[] = {
		{ "increment 0 does not snap", 0.0f, snap, 12.6f, 0.0f, 12.6f },
		{ "negative increment does not snap", -10.0f, snap, 12.6f, 0.0f, 12.6f },
		{ "snap off", 10.0f, Constraints {}, 12.6f, 0.0f, 12.6f },
		{ "snap other than 1", 10.0f, notOne, 12.6f, 0.0f, 12.6f },
		{ "increment 10", 10.0f, snap, 12.6f, 0.0f, 10.0f },
		{ "fine snap uses a tenth", 10.0f, fine, 12.6f, 0.0f, 13.0f },
		{ "counted from the base", 10.0f, snap, 12.6f, 5.0f, 15.0f },
		{ "precision alone", 10.0f, precision, 12.6f, 2.0f, 3.06f },
		{ "half away from zero, negative", 10.0f, snap, -5.0f, 0.0f, -10.0f },
		{ "half away from zero, positive", 10.0f, snap, 5.0f, 0.0f, 10.0f },
	};
	for (const SnapCase& c : cases)
	{
		SnapComponent component;
		component.SnapIncrement = c.Increment;
		EXPECT_NEAR(component.ApplySnap(c.Value, c.Base, c.Constraints), c.Expected, 1e-5f) << c.Name;
	}

	SnapComponent component;
	component.SnapIncrement = 10.0f;
	const glm::vec3 snapped = component.ApplySnap(glm::vec3(12.6f, -5.0f, 4.0f), glm::vec3(0.0f, 0.0f, 3.0f), snap);
	EXPECT_EQ(snapped, glm::vec3(10.0f, -10.0f, 3.0f));
	EXPECT_EQ(fine.SnapIncrementOr(10.0f), 1.0f);
}

} // namespace
} // namespace Vorna::Gizmos
