#include "Gizmos/GizmoTestWorld.h"

#include "ImGui/ImGuiContextFixture.h"
#include "Vorna/Gizmos/AxisShape.h"
#include "Vorna/Gizmos/DiscShape.h"
#include "Vorna/Gizmos/DotShape.h"
#include "Vorna/Gizmos/PlaneShape.h"
#include "Vorna/Gizmos/RingShape.h"
#include "Vorna/Gizmos/RotationRingShape.h"
#include "Vorna/Gizmos/SphereShape.h"

#include <imgui.h>

#include <gtest/gtest.h>

#include <cmath>

namespace Vorna::Gizmos {
namespace {

using Testing::FixedCamera;

constexpr float Pi = 3.14159265358979f;

// Screen extent of what one draw added.
struct Extent
{
	int Vertices = 0;
	glm::vec2 Min { FLT_MAX };
	glm::vec2 Max { -FLT_MAX };
};

// Picks and draws single shapes with the fixed camera (gizmo origin at screen (400, 300)).
class GizmoShapeTest : public Vorna::Testing::ImGuiContextFixture
{
protected:
	GizmoShapeTest() { ImGui::NewFrame(); }
	~GizmoShapeTest() override { ImGui::EndFrame(); }

	std::optional<ShapeHit> PickAt(const Shape& shape, glm::vec2 mouse, float scale = 1.0f, const glm::mat4& world = glm::mat4(1.0f)) const
	{
		const PickContext context { &m_Camera, m_Camera.ScreenPointToRay(mouse), mouse, 8.0f * m_Camera.WorldPerPixel(glm::vec3(world[3])), scale };
		return shape.Pick(world, context);
	}

	Extent DrawOf(const Shape& shape, bool active = false, const glm::mat4& world = glm::mat4(1.0f))
	{
		ImDrawList& list = *ImGui::GetForegroundDrawList();
		const int before = list.VtxBuffer.Size;
		const DrawContext context { &list, &m_Camera, &m_Live, glm::vec4(1.0f), active, &m_Scratch };
		shape.Draw(world, context);
		Extent extent;
		for (int i = before; i < list.VtxBuffer.Size; ++i)
		{
			const glm::vec2 p(list.VtxBuffer[i].pos.x, list.VtxBuffer[i].pos.y);
			extent.Min = glm::min(extent.Min, p);
			extent.Max = glm::max(extent.Max, p);
			++extent.Vertices;
		}
		return extent;
	}

	Camera m_Camera = FixedCamera();
	LiveDragInfo m_Live;
	DrawScratch m_Scratch;
	const glm::vec2 m_Centre { 400, 300 };
};

TEST(GizmoShapeFades, AxisAndPlaneFadeBands)
{
	struct FadeCase
	{
		float Input, Axis, Plane;
	};
	const FadeCase cases[] = {
		{ 0.0f, 0.0f, 0.0f },
		{ 0.02f, 0.0f, 0.0f },
		{ 0.06f, 0.5f, 0.0f },
		{ 0.10f, 1.0f, 0.0f },
		{ 0.2f, 1.0f, 0.0f },
		{ 0.325f, 1.0f, 0.5f },
		{ 0.45f, 1.0f, 1.0f },
		{ 0.9f, 1.0f, 1.0f },
	};
	for (const FadeCase& c : cases)
	{
		EXPECT_NEAR(AxisShape::ViewFade(c.Input), c.Axis, 1e-5f) << c.Input;
		EXPECT_NEAR(PlaneShape::ViewFade(c.Input), c.Plane, 1e-5f) << c.Input;
	}
}

TEST_F(GizmoShapeTest, AnAxisAtTheViewerIsNeitherPickedNorDrawnUnlessDragged)
{
	struct AxisCase
	{
		const char* Name;
		float OffView;
		bool Pickable, Drawn;
	};
	const AxisCase cases[] = {
		{ "straight at the viewer", 0.0f, false, false },
		{ "inside 0.02", 0.015f, false, false },
		{ "faded below 0.05", 0.03f, true, false },
		{ "half faded", 0.06f, true, true },
		{ "side-on", 1.0f, true, true },
	};
	for (const AxisCase& c : cases)
	{
		const float angle = std::acos(1.0f - c.OffView);
		AxisShape axis;
		axis.Direction = { std::sin(angle), 0.0f, std::cos(angle) };
		// Aim at the shaft a little beyond its start, where it shows on screen.
		const glm::vec3 along = axis.Direction * 20.0f * m_Camera.WorldPerPixel(glm::vec3(0.0f));
		const glm::vec2 mouse = c.OffView > 0.5f ? *m_Camera.ProjectToScreen(along) : m_Centre;
		EXPECT_EQ(PickAt(axis, mouse).has_value(), c.Pickable) << c.Name;
		EXPECT_EQ(DrawOf(axis).Vertices > 0, c.Drawn) << c.Name;
		EXPECT_GT(DrawOf(axis, true).Vertices, 0) << c.Name << ": dragged axes are always drawn";
	}

	// Without a shaft only the head is picked, but the shaft is drawn while dragged.
	AxisShape headOnly;
	headOnly.Shaft = false;
	const float k = m_Camera.WorldPerPixel(glm::vec3(0.0f));
	EXPECT_FALSE(PickAt(headOnly, *m_Camera.ProjectToScreen({ 30.0f * k, 0, 0 })));
	EXPECT_TRUE(PickAt(headOnly, *m_Camera.ProjectToScreen({ 75.0f * k, 0, 0 })));
	EXPECT_LT(DrawOf(headOnly, true).Min.x, 401.0f) << "the dragged shaft starts at the origin";
	EXPECT_GT(DrawOf(headOnly).Min.x, 450.0f) << "undragged, only the head near the tip";
}

TEST_F(GizmoShapeTest, APlaneSquareSeenEdgeOnIsNeitherPickedNorDrawn)
{
	PlaneShape facing;
	const float k = m_Camera.WorldPerPixel(glm::vec3(0.0f));
	EXPECT_TRUE(PickAt(facing, *m_Camera.ProjectToScreen({ 40.0f * k, 40.0f * k, 0 })));
	EXPECT_FALSE(PickAt(facing, *m_Camera.ProjectToScreen({ 40.0f * k, 60.0f * k, 0 }))) << "outside the square";
	EXPECT_GT(DrawOf(facing).Vertices, 0);

	PlaneShape edgeOn;
	edgeOn.AxisV = { 0, 0, 1 };
	EXPECT_FALSE(PickAt(edgeOn, *m_Camera.ProjectToScreen({ 40.0f * k, 0, 40.0f * k })));
	EXPECT_EQ(DrawOf(edgeOn).Vertices, 0);
}

TEST_F(GizmoShapeTest, ADiscFaceOnShowsItsWholeCircleAndEdgeOnItsNearHalf)
{
	const float k = m_Camera.WorldPerPixel(glm::vec3(0.0f));
	DiscShape faceOn;
	faceOn.Normal = { 0, 0, 1 };
	for (const glm::vec2 direction : { glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1) })
		EXPECT_TRUE(PickAt(faceOn, m_Centre + 77.5f * direction)) << direction.x << ", " << direction.y;
	EXPECT_FALSE(PickAt(faceOn, m_Centre + glm::vec2(40.0f, 0.0f))) << "inside the pick band";
	const Extent whole = DrawOf(faceOn);
	EXPECT_NEAR(whole.Min.y, 300.0f - 80.0f, 3.0f);
	EXPECT_NEAR(whole.Max.y, 300.0f + 80.0f, 3.0f);

	// Seen from above at a grazing angle: the half towards the camera lies below the centre.
	m_Camera.Position = { 0, 2, 10 };
	m_Camera.View = glm::lookAt(m_Camera.Position, glm::vec3(0.0f), glm::vec3(0, 1, 0));
	const float kAbove = m_Camera.WorldPerPixel(glm::vec3(0.0f));
	DiscShape edgeOn;
	const glm::vec2 nearPoint = *m_Camera.ProjectToScreen({ 0, 0, 77.5f * kAbove });
	const glm::vec2 farPoint = *m_Camera.ProjectToScreen({ 0, 0, -77.5f * kAbove });
	EXPECT_TRUE(PickAt(edgeOn, nearPoint));
	EXPECT_FALSE(PickAt(edgeOn, farPoint)) << "clicks on the far half miss";
	const Extent half = DrawOf(edgeOn);
	EXPECT_GT(half.Min.y, 300.0f - 3.0f) << "only the near half is drawn";
	EXPECT_LT(DrawOf(edgeOn, true).Min.y, farPoint.y + 3.0f) << "an active disc draws its whole circle";

	// A click just beside the visible rim hits the rim.
	DiscShape thin;
	thin.Normal = { 0, 0, 1 };
	thin.InnerRadius = 80.0f;
	m_Camera = FixedCamera();
	const std::optional<ShapeHit> rim = PickAt(thin, m_Centre + glm::vec2(88.0f, 0.0f));
	ASSERT_TRUE(rim);
	EXPECT_NEAR(rim->ScreenDistance, 8.0f, 0.5f);
	EXPECT_NEAR(rim->Point.x, 80.0f * k, 1e-3f);
	EXPECT_FALSE(PickAt(thin, m_Centre + glm::vec2(91.0f, 0.0f)));
}

TEST_F(GizmoShapeTest, RingPickBandScalesWithTheGizmo)
{
	struct BandCase
	{
		float Scale, Pixels;
		bool Hit;
	};
	const BandCase cases[] = {
		{ 1, 5.5f, false }, { 1, 6.5f, true }, { 1, 21.5f, true }, { 1, 22.5f, false },
		{ 2, 11.5f, false }, { 2, 12.5f, true }, { 2, 43.5f, true }, { 2, 44.5f, false },
	};
	RingShape ring;
	for (const BandCase& c : cases)
	{
		const std::optional<ShapeHit> hit = PickAt(ring, m_Centre + glm::vec2(0.0f, c.Pixels), c.Scale);
		ASSERT_EQ(hit.has_value(), c.Hit) << "scale " << c.Scale << " at " << c.Pixels << " px";
		if (hit)
		{
			EXPECT_NEAR(hit->ScreenDistance, std::abs(c.Pixels - 14.0f * c.Scale), 1e-3f);
		}
	}
}

TEST_F(GizmoShapeTest, DotPicksWithinItsRadiusPlusFourPixels)
{
	DotShape dot;
	dot.Radius = 7.5f;
	dot.PickRadius = 0.0f;
	EXPECT_TRUE(PickAt(dot, m_Centre + glm::vec2(11.3f, 0.0f)));
	EXPECT_FALSE(PickAt(dot, m_Centre + glm::vec2(11.7f, 0.0f)));
	dot.PickRadius = 20.0f;
	EXPECT_TRUE(PickAt(dot, m_Centre + glm::vec2(0.0f, 19.5f)));

	// Ghost draws keep the undragged size.
	dot.DragScale = 2.0f;
	EXPECT_NEAR(DrawOf(dot).Max.x, 400.0f + 15.0f, 1.0f);
	m_Live.Ghost = true;
	EXPECT_NEAR(DrawOf(dot).Max.x, 400.0f + 7.5f, 1.0f);
}

TEST_F(GizmoShapeTest, ARotationDragSweepsItsAngleWithinOneTurn)
{
	EXPECT_NEAR(RotationRingShape::SweptAngle(7.0f), 7.0f - 2.0f * Pi, 1e-5f);
	EXPECT_NEAR(RotationRingShape::SweptAngle(-7.0f), -(7.0f - 2.0f * Pi), 1e-5f);

	auto ring = std::make_shared<RotationRingShape>();
	ring->Normal = { 0, 0, 1 };
	DragState drag;
	drag.Shape = ring;
	drag.StartHit = { 80.0f * m_Camera.WorldPerPixel(glm::vec3(0.0f)), 0, 0 };
	m_Live.Drag = &drag;
	m_Live.ActiveShape = ring;

	const auto swept = [&](float angle) {
		ring->CurrentAngle = angle;
		return DrawOf(*ring, true).Vertices;
	};
	const DiscShape plainDisc = *ring;
	const int disc = DrawOf(plainDisc, true).Vertices;
	EXPECT_EQ(swept(7.0f), swept(7.0f - 2.0f * Pi));
	EXPECT_GT(swept(7.0f), swept(0.2f));
	EXPECT_GT(swept(0.2f), disc);

	drag.StartHit = glm::vec3(0.0f);
	EXPECT_EQ(swept(7.0f), disc) << "a start hit on the centre draws no sweep";
}

} // namespace
} // namespace Vorna::Gizmos
