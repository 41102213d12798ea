#include "Gizmos/GizmoFrameDriver.h"
#include "Gizmos/GizmoTestWorld.h"

#include "ImGui/ImGuiContextFixture.h"
#include "Support/CommaLocale.h"
#include "Vorna/Gizmos/DiscShape.h"
#include "Vorna/Gizmos/GizmoLabels.h"
#include "Vorna/Gizmos/RingShape.h"
#include "Vorna/Gizmos/RotationRingShape.h"
#include "Vorna/Gizmos/TransformGizmo.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <imgui.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Vorna::Gizmos {
namespace {

using Op = TransformGizmo::Op;

constexpr float DegreesToRadians = 0.017453292f;
// Where the fixed camera shows the world origin.
const glm::vec2 Centre { 400, 300 };

// The transform gizmo run through ImGui frames over the fixed camera, which looks down -z at the
// origin from (0, 0, 10): world X is screen right, Y screen up, and the origin projects to (400, 300).
class TransformGizmoTest : public Vorna::Testing::ImGuiContextFixture
{
protected:
	// Every event of a frame takes effect in that frame (a key and a mouse move together included).
	TransformGizmoTest() { ImGui::GetIO().ConfigInputTrickleEventQueue = false; }

	void Compose(Op op, TransformGizmo::Config config = {})
	{
		m_Gizmo.ComposeFor(op);
		m_Config = config;
	}

	// One frame as the viewport runs it; returns what DesiredWorld asked for.
	std::optional<ResolvedTransform> Frame(glm::vec2 mouse, std::optional<bool> button = std::nullopt, bool escape = false)
	{
		m_Gizmo.SetSnapIncrements(m_Config);
		m_Driver.Frame.Transform = m_Gizmo.World;
		m_Driver.Run(m_Gizmo, mouse, button, escape);
		return m_Gizmo.DesiredWorld();
	}

	// Presses at `from`, moves through `path` and releases at its last point; returns the release
	// frame's transform.
	std::optional<ResolvedTransform> Drag(glm::vec2 from, std::initializer_list<glm::vec2> path)
	{
		Frame(from);
		Frame(from, true);
		for (glm::vec2 point : path)
			Frame(point);
		return Frame(*(path.end() - 1), false);
	}

	std::string Label() const
	{
		return m_Gizmo.ActiveDrag ? m_Gizmo.ActiveDrag->Component->PreviewText(*m_Gizmo.ActiveDrag) : std::string("(no drag)");
	}

	static void HoldShift(bool held) { ImGui::GetIO().AddKeyEvent(ImGuiMod_Shift, held); }

	// The whole pixel nearest the point `pixels` from the origin at `degrees` counter-clockwise from
	// screen right (ImGui floors mouse positions).
	static glm::vec2 OnCircle(float pixels, float degrees)
	{
		const float a = degrees * DegreesToRadians;
		return glm::round(Centre + pixels * glm::vec2(std::cos(a), -std::sin(a)));
	}

	// The screen angle of a point around the origin, radians counter-clockwise.
	static float AngleOf(glm::vec2 point) { return std::atan2(Centre.y - point.y, point.x - Centre.x); }

	// World units one pixel spans at the origin.
	static float WorldPerPixel() { return Testing::FixedCamera().WorldPerPixel(glm::vec3(0.0f)); }

	// How many of the gizmo's vertices of the last frame lie between the two pixel radii.
	int VerticesBetween(float inner, float outer) const
	{
		int count = 0;
		for (const ImDrawVert& vertex : m_Driver.Drawn)
		{
			const float r = glm::length(glm::vec2(vertex.pos.x, vertex.pos.y) - Centre);
			count += r >= inner && r <= outer;
		}
		return count;
	}

	static void ExpectRotation(const glm::quat& actual, const glm::quat& expected)
	{
		EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f) << "rotation (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ")";
	}

	TransformGizmo m_Gizmo;
	TransformGizmo::Config m_Config;
	Testing::GizmoFrameDriver m_Driver;
};

TEST_F(TransformGizmoTest, EachOperationComposesItsHandlesAndNoneDrawsAndPicksNothing)
{
	struct Row
	{
		Op Operation;
		size_t Rotate, Translate, Scale;
	};
	// Rings x3, screen ring, trackball; arrows and squares x3, dot; boxes and squares x3, uniform ring.
	for (const Row& row : { Row { Op::Translate, 0, 7, 0 }, Row { Op::Rotate, 5, 0, 0 }, Row { Op::Scale, 0, 0, 7 }, Row { Op::Universal, 5, 7, 7 } })
	{
		Compose(row.Operation);
		EXPECT_EQ(m_Gizmo.CurrentOp, row.Operation);
		EXPECT_EQ(m_Gizmo.RotateComponents.size(), row.Rotate);
		EXPECT_EQ(m_Gizmo.TranslateComponents.size(), row.Translate);
		EXPECT_EQ(m_Gizmo.ScaleComponents.size(), row.Scale);
		EXPECT_EQ(m_Gizmo.Components.size(), row.Rotate + row.Translate + row.Scale);
	}
	// In the universal pick order the rotate handles come first, the centre dot last.
	EXPECT_EQ(m_Gizmo.Components.front().get(), m_Gizmo.RotateComponents.front());
	EXPECT_EQ(m_Gizmo.Components.back().get(), m_Gizmo.TranslateComponents.back());

	Compose(Op::None);
	EXPECT_TRUE(m_Gizmo.Components.empty());
	for (glm::vec2 mouse : { Centre, Centre + glm::vec2(60, 0), OnCircle(90, 45) })
	{
		EXPECT_FALSE(Frame(mouse, true));
		EXPECT_TRUE(m_Driver.Drawn.empty());
		EXPECT_FALSE(m_Gizmo.Hovered);
		EXPECT_FALSE(m_Gizmo.IsDragging);
		Frame(mouse, false);
	}
}

TEST_F(TransformGizmoTest, TranslateArrowMovesAlongItsAxisByTheWorldDistanceOfTheMouse)
{
	struct Row
	{
		const char* Name;
		bool Snap, Fine;
		float Expected;
	};
	// 100 pixels at the origin are 10 tan 30 / 3 = 1.9245 world units.
	const float free = 100.0f * WorldPerPixel();
	for (const Row& row : { Row { "free", false, false, free }, Row { "snap 0.5", true, false, 2.0f }, Row { "fine snap 0.05", true, true, 1.9f } })
	{
		SCOPED_TRACE(row.Name);
		Compose(Op::Translate, { 0.5f, 0.0f, 0.0f });
		m_Driver.Frame.Snap = row.Snap;
		HoldShift(row.Fine);
		const glm::vec2 onArrow = Centre + glm::vec2(60, 0);
		Frame(onArrow);
		Frame(onArrow, true);
		ASSERT_EQ(m_Gizmo.ActiveDrag ? m_Gizmo.ActiveDrag->Component : nullptr, m_Gizmo.TranslateComponents[0]) << "the X arrow";
		std::optional<ResolvedTransform> world = Frame(onArrow + glm::vec2(100, 3));
		ASSERT_TRUE(world);
		EXPECT_NEAR(world->Translation.x, row.Expected, 1e-4f);
		EXPECT_NEAR(world->Translation.y, 0.0f, 1e-6f) << "the arrow keeps to its axis";
		EXPECT_NEAR(std::stof(Label()), row.Expected, 1e-3f);
		if (row.Snap)
		{
			EXPECT_NEAR(std::remainder(world->Translation.x, row.Fine ? 0.05f : 0.5f), 0.0f, 1e-5f);
		}

		world = Frame(onArrow + glm::vec2(100, 3), false);
		ASSERT_TRUE(world) << "the release frame still yields the final transform";
		EXPECT_NEAR(world->Translation.x, row.Expected, 1e-4f);
		EXPECT_FALSE(Frame(onArrow + glm::vec2(100, 3))) << "the frame after the release yields nothing";
		EXPECT_FALSE(m_Gizmo.Tracking);
	}
	HoldShift(false);
}

TEST_F(TransformGizmoTest, CentreDotMovesInTheViewPlane)
{
	Compose(Op::Translate);
	Frame(Centre);
	Frame(Centre, true);
	Frame(Centre + glm::vec2(30, -20));
	EXPECT_EQ(Label(), Labels::Distance(30 * WorldPerPixel()) + ", " + Labels::Distance(20 * WorldPerPixel()) + ", 0.000");
	const std::optional<ResolvedTransform> world = Frame(Centre + glm::vec2(30, -20), false);
	ASSERT_TRUE(world);
	EXPECT_NEAR(world->Translation.x, 30 * WorldPerPixel(), 1e-4f);
	EXPECT_NEAR(world->Translation.y, 20 * WorldPerPixel(), 1e-4f);
	EXPECT_NEAR(world->Translation.z, 0.0f, 1e-6f);
	ExpectRotation(world->Rotation, glm::quat(1, 0, 0, 0));
}

TEST_F(TransformGizmoTest, RingSnapsItsAngleAndDrawsTicksAtTheIncrement)
{
	Compose(Op::Rotate, { 0.0f, 15.0f * DegreesToRadians, 0.0f });
	m_Driver.Frame.Snap = true;
	// The Z ring faces the camera; 45 degrees keeps clear of the X and Y rings, seen edge-on.
	Frame(OnCircle(90, 45));
	Frame(OnCircle(90, 45), true);
	ASSERT_EQ(m_Gizmo.ActiveDrag ? m_Gizmo.ActiveDrag->Component : nullptr, m_Gizmo.RotateComponents[2]) << "the Z ring";
	const auto ring = std::dynamic_pointer_cast<RotationRingShape>(m_Gizmo.ActiveDrag->Shape);
	ASSERT_TRUE(ring);

	// The ring shows the drag's constraints from the frame after they arrive: hold each point a frame.
	Frame(OnCircle(90, 61));
	std::optional<ResolvedTransform> world = Frame(OnCircle(90, 61));
	EXPECT_EQ(Label(), "15.0\u00b0");
	ASSERT_TRUE(world);
	ExpectRotation(world->Rotation, glm::angleAxis(15.0f * DegreesToRadians, glm::vec3(0, 0, 1)));
	EXPECT_NEAR(ring->TickStep, 15.0f * DegreesToRadians, 1e-6f);
	const int coarseTicks = VerticesBetween(95.0f, 97.5f);
	EXPECT_GT(coarseTicks, 0) << "ticks run from the ring outwards";

	Frame(OnCircle(90, 74));
	world = Frame(OnCircle(90, 74));
	EXPECT_EQ(Label(), "30.0\u00b0");
	ExpectRotation(world->Rotation, glm::angleAxis(30.0f * DegreesToRadians, glm::vec3(0, 0, 1)));
	EXPECT_NEAR(ring->CurrentAngle, 30.0f * DegreesToRadians, 1e-6f);

	HoldShift(true);
	Frame(OnCircle(90, 61));
	Frame(OnCircle(90, 61));
	EXPECT_EQ(Label(), "16.5\u00b0") << "fine snap steps 1.5 degrees";
	EXPECT_NEAR(ring->TickStep, 1.5f * DegreesToRadians, 1e-6f);
	EXPECT_GT(VerticesBetween(95.0f, 97.5f), 5 * coarseTicks) << "ten times the ticks";
	HoldShift(false);

	m_Driver.Frame.Snap = false;
	Frame(OnCircle(90, 61));
	Frame(OnCircle(90, 61));
	EXPECT_EQ(Label(), Labels::Degrees(AngleOf(OnCircle(90, 61)) - AngleOf(OnCircle(90, 45))));
	EXPECT_EQ(ring->TickStep, 0.0f);
}

TEST_F(TransformGizmoTest, RingDraggedThroughManyTurnsKeepsCountingAndTurnsTheSameAsItsRemainder)
{
	struct Row
	{
		int Steps; // of 15 degrees
		const char* Label;
	};
	for (const Row& row : { Row { 36, "540.0\u00b0" }, Row { 252, "3780.0\u00b0" } })
	{
		Compose(Op::Rotate);
		Frame(OnCircle(90, 45));
		Frame(OnCircle(90, 45), true);
		std::optional<ResolvedTransform> world;
		for (int step = 1; step <= row.Steps; ++step)
			world = Frame(OnCircle(90, 45.0f + 15.0f * step));
		EXPECT_EQ(Label(), row.Label);
		ASSERT_TRUE(world);
		EXPECT_TRUE(std::isfinite(world->Rotation.w));
		// An odd number of half turns is half a turn.
		ExpectRotation(world->Rotation, glm::angleAxis(3.1415927f, glm::vec3(0, 0, 1)));
		Frame(OnCircle(90, 45.0f + 15.0f * row.Steps), false);
	}
}

TEST_F(TransformGizmoTest, TrackballDraggedBackToTheStartIsTheIdentity)
{
	Compose(Op::Rotate);
	m_Gizmo.World = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.0f, 0.0f));
	const glm::vec2 start = Centre + glm::vec2(0.5f / WorldPerPixel(), 0) + glm::vec2(35, 35);
	Frame(start);
	Frame(start, true);
	ASSERT_EQ(m_Gizmo.ActiveDrag ? m_Gizmo.ActiveDrag->Component : nullptr, m_Gizmo.RotateComponents[4]) << "the trackball";
	std::optional<ResolvedTransform> world = Frame(start + glm::vec2(40, -25));
	ASSERT_TRUE(world);
	EXPECT_LT(std::abs(world->Rotation.w), 0.999f) << "turned on the way";
	Frame(start + glm::vec2(-10, 30));
	Frame(start);
	world = Frame(start, false);
	ASSERT_TRUE(world);
	ExpectRotation(world->Rotation, glm::quat(1, 0, 0, 0));
	EXPECT_NEAR(glm::length(world->Translation - glm::vec3(0.5f, 0, 0)), 0.0f, 1e-5f);
	EXPECT_NEAR(glm::length(world->Scale - glm::vec3(1.0f)), 0.0f, 1e-5f);
}

TEST_F(TransformGizmoTest, ScaleBoxDraggedPastTheOriginMirrorsItsAxis)
{
	Compose(Op::Scale);
	// The X box sits at the tip, 77.9 pixels right.
	const glm::vec2 onBox = Centre + glm::vec2(78, 0);
	Frame(onBox);
	Frame(onBox, true);
	ASSERT_EQ(m_Gizmo.ActiveDrag ? m_Gizmo.ActiveDrag->Component : nullptr, m_Gizmo.ScaleComponents[0]) << "the X box";
	Frame(Centre + glm::vec2(-39, 0));
	EXPECT_EQ(Label(), "-0.500x");
	const std::optional<ResolvedTransform> world = Frame(Centre + glm::vec2(-39, 0), false);
	ASSERT_TRUE(world);
	EXPECT_NEAR(world->Scale.x, -0.5f, 1e-4f);
	EXPECT_NEAR(world->Scale.y, 1.0f, 1e-5f);
	EXPECT_NEAR(world->Scale.z, 1.0f, 1e-5f);
	ExpectRotation(world->Rotation, glm::quat(1, 0, 0, 0));
}

TEST_F(TransformGizmoTest, UniformRingScalesEveryAxisAboutTheStartOriginAndItsDiscIsNeverPicked)
{
	Compose(Op::Scale);
	m_Gizmo.World = glm::mat4_cast(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
	auto* uniform = m_Gizmo.ScaleComponents.back();
	const auto ring = std::dynamic_pointer_cast<RingShape>(uniform->Shapes.at(0));
	const auto disc = std::dynamic_pointer_cast<DiscShape>(uniform->Shapes.at(1));
	ASSERT_TRUE(ring && disc);

	// The disc is drawn at 100 pixels, but a click on it takes the ring, whose pick band covers it.
	Frame(Centre + glm::vec2(0, 99));
	EXPECT_GT(VerticesBetween(97.0f, 103.0f), 0) << "the disc is drawn";
	EXPECT_EQ(m_Gizmo.Hovered, ring);

	const glm::vec2 start = Centre + glm::vec2(-50, 50);
	Frame(start);
	Frame(start, true);
	ASSERT_EQ(m_Gizmo.ActiveDrag ? m_Gizmo.ActiveDrag->Component : nullptr, uniform);
	Frame(Centre + glm::vec2(-25, 25));
	EXPECT_EQ(Label(), "0.500x");
	EXPECT_FALSE(disc->Visible) << "hidden while dragging";
	EXPECT_EQ(VerticesBetween(97.0f, 103.0f), 0);
	const std::optional<ResolvedTransform> world = Frame(Centre + glm::vec2(-25, 25), false);
	ASSERT_TRUE(world);
	EXPECT_NEAR(glm::length(world->Scale - glm::vec3(0.5f)), 0.0f, 1e-4f);
	ExpectRotation(world->Rotation, glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
	EXPECT_NEAR(glm::length(world->Translation), 0.0f, 1e-6f);
	Frame(Centre + glm::vec2(-25, 25));
	EXPECT_TRUE(disc->Visible);
}

TEST_F(TransformGizmoTest, UniversalGrabsTheTranslateSquareBeforeTheScaleSquareAtTheSamePlace)
{
	Compose(Op::Universal);
	// The XY squares are centred 50 pixels along X and Y.
	const glm::vec2 onSquares = Centre + glm::vec2(50, -50);
	Frame(onSquares);
	Frame(onSquares, true);
	ASSERT_EQ(m_Gizmo.ActiveDrag ? m_Gizmo.ActiveDrag->Component : nullptr, m_Gizmo.TranslateComponents[5]) << "the translate XY square";
	Frame(onSquares + glm::vec2(20, 10));
	const std::optional<ResolvedTransform> world = Frame(onSquares + glm::vec2(20, 10), false);
	ASSERT_TRUE(world);
	EXPECT_NEAR(world->Translation.x, 20 * WorldPerPixel(), 1e-4f);
	EXPECT_NEAR(world->Translation.y, -10 * WorldPerPixel(), 1e-4f);
	EXPECT_EQ(world->Scale, glm::vec3(1.0f));
}

TEST_F(TransformGizmoTest, EscapeCancelsAndDesiredWorldYieldsNothing)
{
	Compose(Op::Translate);
	const glm::vec2 onArrow = Centre + glm::vec2(60, 0);
	Frame(onArrow);
	Frame(onArrow, true);
	EXPECT_TRUE(Frame(onArrow + glm::vec2(40, 0)));
	EXPECT_FALSE(Frame(onArrow + glm::vec2(60, 0), std::nullopt, true));
	EXPECT_TRUE(m_Gizmo.LastResult.Cancelled);
	EXPECT_FALSE(Frame(onArrow + glm::vec2(60, 0), false)) << "the release after a cancel yields nothing";
	EXPECT_FALSE(m_Gizmo.Tracking);
}

TEST_F(TransformGizmoTest, WorldThatDoesNotDecomposeShowsNothingAndStartsNoDrag)
{
	// A drag on a turned object first, so that a stale start rotation would show.
	Compose(Op::Translate);
	m_Gizmo.World = glm::mat4_cast(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
	const glm::vec2 onDot = Centre;
	ASSERT_TRUE(Drag(onDot, { onDot + glm::vec2(10, 0) }));

	glm::mat4 degenerate(1.0f);
	degenerate[3][3] = 0.0f;
	m_Gizmo.World = degenerate;
	EXPECT_FALSE(Frame(onDot));
	EXPECT_TRUE(m_Driver.Drawn.empty());
	EXPECT_FALSE(Frame(onDot, true));
	EXPECT_FALSE(m_Gizmo.IsDragging);
	EXPECT_FALSE(m_Gizmo.DragBegan);
	EXPECT_FALSE(Frame(onDot + glm::vec2(10, 0), false));

	// A drag in progress when the object stops decomposing ends as cancelled.
	m_Gizmo.World = glm::mat4(1.0f);
	Frame(onDot);
	Frame(onDot, true);
	ASSERT_TRUE(Frame(onDot + glm::vec2(10, 0)));
	m_Gizmo.World = degenerate;
	EXPECT_FALSE(Frame(onDot + glm::vec2(20, 0)));
	EXPECT_TRUE(m_Gizmo.LastResult.Cancelled);
	EXPECT_FALSE(m_Gizmo.IsDragging);
}

TEST(TransformGizmoLabels, TinyValuesLoseTheirSignAndLargerNegativesKeepIt)
{
	struct Row
	{
		std::string Actual;
		const char* Expected;
	};
	const Vorna::TestSupport::ScopedCommaLocale comma; // labels never follow the locale
	const Row rows[] = {
		{ Labels::Distance(1.25f), "1.250" },
		{ Labels::Distance(-0.0000004f), "0.000" },
		{ Labels::Distance(0.0000004f), "0.000" },
		{ Labels::Distance(-0.0004f), "-0.000" },
		{ Labels::Degrees(3.0f * 3.1415927f), "540.0\u00b0" },
		{ Labels::Degrees(-1e-5f * DegreesToRadians), "0.0\u00b0" },
		{ Labels::Degrees(-0.04f * DegreesToRadians), "-0.0\u00b0" },
		{ Labels::Degrees(15.0f * DegreesToRadians), "15.0\u00b0" },
		{ Labels::ScaleFactor(0.5f), "0.500x" },
		{ Labels::ScaleFactor(-0.5f), "-0.500x" },
		{ Labels::ScaleFactor(12.0f), "12.000x" },
	};
	for (const Row& row : rows)
		EXPECT_EQ(row.Actual, row.Expected);
}

} // namespace
} // namespace Vorna::Gizmos
