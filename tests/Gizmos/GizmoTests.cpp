#include "Gizmos/GizmoFrameDriver.h"
#include "Gizmos/GizmoTestWorld.h"

#include "ImGui/ImGuiContextFixture.h"
#include "Vorna/Gizmos/Gizmo.h"
#include "Vorna/Gizmos/ImGuiGizmo.h"

#include <imgui.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Vorna::Gizmos {
namespace {

using Testing::BallShape;
using Testing::DrawCall;
using Testing::FixedCamera;
using Testing::PlaneDragComponent;
using Testing::ScriptedShape;
using ::testing::ElementsAre;

struct ScriptedComponent : Component
{
	glm::mat4 ComputeDelta(const DragState&, const Ray&, const Constraints&) const override { return glm::mat4(1.0f); }
};

std::shared_ptr<ScriptedShape> AddScripted(Component& component, std::string name, int priority, std::optional<ShapeHit> answer)
{
	std::shared_ptr<ScriptedShape> shape = component.AddShape<ScriptedShape>();
	shape->Name = std::move(name);
	shape->Priority = priority;
	shape->Answer = answer;
	return shape;
}

TEST(GizmoPicking, PriorityThenScreenDistanceBeyondHalfAPixelThenRayDistance)
{
	struct PickCase
	{
		const char* Name;
		int PriorityA;
		ShapeHit HitA;
		int PriorityB;
		ShapeHit HitB;
		const char* Winner;
	};
	const PickCase cases[] = {
		{ "0.4 px apart: nearer along the ray", 0, { 5.0f, {}, 3.0f }, 0, { 4.0f, {}, 3.4f }, "B" },
		{ "0.4 px apart the other way", 0, { 4.0f, {}, 3.4f }, 0, { 5.0f, {}, 3.0f }, "A" },
		{ "0.6 px apart: nearer the mouse, however far", 0, { 1.0f, {}, 3.6f }, 0, { 90.0f, {}, 3.0f }, "B" },
		{ "0.6 px apart, earlier one nearer the mouse", 0, { 90.0f, {}, 3.0f }, 0, { 1.0f, {}, 3.6f }, "A" },
		{ "exact tie keeps the earlier", 0, { 2.0f, {}, 3.0f }, 0, { 2.0f, {}, 3.0f }, "A" },
		{ "unmeasurable screen distances tie", 0, { 5.0f, {}, FLT_MAX }, 0, { 4.0f, {}, FLT_MAX }, "B" },
		{ "higher priority wins over nearer", 1, { 90.0f, {}, 40.0f }, 0, { 1.0f, {}, 0.0f }, "A" },
		{ "later higher priority wins", 0, { 1.0f, {}, 0.0f }, 2, { 90.0f, {}, 40.0f }, "B" },
	};
	for (const PickCase& c : cases)
	{
		Gizmo gizmo;
		ScriptedComponent& first = gizmo.Add<ScriptedComponent>();
		ScriptedComponent& second = gizmo.Add<ScriptedComponent>();
		AddScripted(first, "A", c.PriorityA, c.HitA);
		AddScripted(second, "B", c.PriorityB, c.HitB);
		const std::optional<PickResult> pick = gizmo.Pick({ { 0, 0, 10 }, { 0, 0, -1 } }, { 400, 300 }, 0.1f);
		ASSERT_TRUE(pick) << c.Name;
		EXPECT_EQ(static_cast<ScriptedShape&>(*pick->Shape).Name, c.Winner) << c.Name;
	}
}

TEST(GizmoPicking, HiddenUnpickableAndMissingShapesAreSkipped)
{
	Gizmo gizmo;
	ScriptedComponent& component = gizmo.Add<ScriptedComponent>();
	AddScripted(component, "hidden", 5, ShapeHit { 1.0f, {}, 0.0f })->Visible = false;
	AddScripted(component, "unpickable", 5, ShapeHit { 1.0f, {}, 0.0f })->Pickable = false;
	component.Shapes.push_back(nullptr);
	AddScripted(component, "missed", 5, std::nullopt);
	AddScripted(component, "NaN distance", 5, ShapeHit { std::numeric_limits<float>::quiet_NaN(), {}, 0.0f });
	AddScripted(component, "plain", 0, ShapeHit { 7.0f, { 1, 2, 3 }, 4.0f });
	const std::optional<PickResult> pick = gizmo.Pick({ { 0, 0, 10 }, { 0, 0, -1 } }, { 400, 300 }, 0.1f);
	ASSERT_TRUE(pick);
	EXPECT_EQ(static_cast<ScriptedShape&>(*pick->Shape).Name, "plain");
	EXPECT_EQ(pick->Distance, 7.0f);
	EXPECT_EQ(pick->Point, glm::vec3(1, 2, 3));
	EXPECT_FALSE(gizmo.Pick(Ray {}, { 400, 300 }, 0.1f)) << "an invalid ray picks nothing";
}

// Drives a gizmo through ImGui frames with synthetic input, as the viewport does.
class GizmoFrameTest : public Vorna::Testing::ImGuiContextFixture
{
protected:
	GizmoFrameTest()
	{
		m_Component = &m_Gizmo.Add<PlaneDragComponent>();
		m_Ball = m_Component->AddShape<BallShape>();
		m_Ball->Radius = 1.0f;
	}

	// One ImGui frame with the mouse at `mouse`; returns the gizmo's draw-list vertex count.
	int RunFrame(glm::vec2 mouse, std::optional<bool> button = std::nullopt, bool escape = false)
	{
		return m_Driver.Run(m_Gizmo, mouse, button, escape);
	}

	static float DeltaX(const std::optional<glm::mat4>& delta) { return delta ? (*delta)[3].x : std::numeric_limits<float>::quiet_NaN(); }

	Gizmo m_Gizmo;
	Testing::GizmoFrameDriver m_Driver;
	ImGuiGizmo::Frame& m_Frame = m_Driver.Frame;
	PlaneDragComponent* m_Component = nullptr;
	std::shared_ptr<BallShape> m_Ball;
	// The foreground list's vertices of the last frame (the drag label).
	const std::vector<ImDrawVert>& m_Foreground = m_Driver.Foreground;
	const glm::vec2 m_Centre { 400, 300 };
	const glm::vec2 m_Away { 50, 50 };
};

TEST_F(GizmoFrameTest, ClickStartsReleaseCommitsAndDeltasFollowTheMouse)
{
	RunFrame(m_Away);
	EXPECT_EQ(m_Gizmo.State, InteractionState::Idle);
	EXPECT_FALSE(m_Gizmo.LastResult.Hovered);

	RunFrame(m_Centre);
	EXPECT_EQ(m_Gizmo.State, InteractionState::Hover);
	EXPECT_EQ(m_Gizmo.LastResult.Hovered, m_Ball);

	RunFrame(m_Centre, true);
	EXPECT_TRUE(m_Gizmo.DragBegan);
	EXPECT_TRUE(m_Gizmo.IsDragging);
	EXPECT_EQ(m_Gizmo.LastResult.Active, m_Ball);
	EXPECT_FALSE(m_Gizmo.LastResult.Delta) << "no delta in the click frame";
	EXPECT_FALSE(m_Gizmo.LastResult.Committed);
	EXPECT_EQ(m_Component->FirstSteps, 1);

	// The drag plane passes through the gizmo origin, 10 units ahead: a pixel there is 10 tan 30 / 300.
	const float worldPerPixelAtHit = 10.0f * std::tan(glm::radians(30.0f)) / 300.0f;
	RunFrame(m_Centre + glm::vec2(30, 0));
	EXPECT_FALSE(m_Gizmo.DragBegan);
	EXPECT_NEAR(DeltaX(m_Gizmo.LastResult.Delta), 30.0f * worldPerPixelAtHit, 1e-3f);
	EXPECT_FALSE(m_Gizmo.LastResult.Committed);
	RunFrame(m_Centre + glm::vec2(60, 0));
	EXPECT_NEAR(DeltaX(m_Gizmo.LastResult.Delta), 60.0f * worldPerPixelAtHit, 1e-3f);

	RunFrame(m_Centre + glm::vec2(90, 0), false);
	EXPECT_FALSE(m_Gizmo.LastResult.Delta) << "the release frame reports only Committed";
	EXPECT_NEAR(DeltaX(m_Gizmo.LastResult.Committed), 90.0f * worldPerPixelAtHit, 1e-3f);
	EXPECT_EQ(m_Gizmo.State, InteractionState::Idle);
	EXPECT_FALSE(m_Gizmo.ActiveDrag);
	EXPECT_EQ(m_Component->LaterSteps, 3);

	RunFrame(m_Centre + glm::vec2(90, 0));
	EXPECT_FALSE(m_Gizmo.LastResult.Delta);
	EXPECT_FALSE(m_Gizmo.LastResult.Committed);
}

TEST_F(GizmoFrameTest, EscapeCancelsOnlyADragAndClearEndsOneSilently)
{
	RunFrame(m_Centre, false, true);
	EXPECT_FALSE(m_Gizmo.LastResult.Cancelled) << "Escape while idle does nothing";
	EXPECT_EQ(m_Gizmo.State, InteractionState::Hover);

	RunFrame(m_Centre, true);
	RunFrame(m_Centre + glm::vec2(20, 0));
	RunFrame(m_Centre + glm::vec2(40, 0), std::nullopt, true);
	EXPECT_TRUE(m_Gizmo.LastResult.Cancelled);
	EXPECT_FALSE(m_Gizmo.LastResult.Delta);
	EXPECT_FALSE(m_Gizmo.LastResult.Committed);
	EXPECT_FALSE(m_Gizmo.IsDragging);
	RunFrame(m_Centre + glm::vec2(40, 0), false);
	EXPECT_FALSE(m_Gizmo.LastResult.Committed) << "the release after a cancel commits nothing";

	// A new drag cleared away: no result of any kind, and the shape outlives its component.
	RunFrame(m_Centre, true);
	ASSERT_TRUE(m_Gizmo.IsDragging);
	const std::weak_ptr<BallShape> ball = m_Ball;
	m_Ball.reset();
	m_Gizmo.Clear();
	EXPECT_FALSE(ball.expired()) << "the last result still holds the dragged shape";
	RunFrame(m_Centre + glm::vec2(20, 0), false);
	EXPECT_FALSE(m_Gizmo.LastResult.Cancelled);
	EXPECT_FALSE(m_Gizmo.LastResult.Committed);
	EXPECT_FALSE(m_Gizmo.LastResult.Delta);
	EXPECT_EQ(m_Gizmo.State, InteractionState::Idle);
}

TEST_F(GizmoFrameTest, SnapUsesTheIncrementAndShiftMakesItFine)
{
	m_Component->SnapIncrement = 1.0f;
	m_Frame.Snap = true;
	RunFrame(m_Centre, true);
	// 0.77 world units right at the drag plane.
	RunFrame(m_Centre + glm::vec2(40, 0));
	EXPECT_EQ(DeltaX(m_Gizmo.LastResult.Delta), 1.0f);
	ImGui::GetIO().AddKeyEvent(ImGuiMod_Shift, true);
	RunFrame(m_Centre + glm::vec2(40, 0));
	EXPECT_NEAR(DeltaX(m_Gizmo.LastResult.Delta), 0.8f, 1e-5f);
}

TEST_F(GizmoFrameTest, OriginBehindTheCameraDrawsAndHoversNothingButADragGoesOn)
{
	EXPECT_GT(RunFrame(m_Centre), 0);
	RunFrame(m_Centre, true);
	ASSERT_TRUE(m_Gizmo.IsDragging);

	m_Frame.Transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 20));
	EXPECT_EQ(RunFrame(m_Centre + glm::vec2(30, 0)), 0);
	EXPECT_TRUE(m_Gizmo.LastResult.Delta) << "a drag in progress keeps producing deltas";
	RunFrame(m_Centre + glm::vec2(30, 0), false);
	EXPECT_TRUE(m_Gizmo.LastResult.Committed);

	EXPECT_EQ(RunFrame(m_Centre), 0);
	EXPECT_EQ(m_Gizmo.State, InteractionState::Idle);
	EXPECT_FALSE(m_Gizmo.Hovered);
}

TEST_F(GizmoFrameTest, DegenerateFramesGiveNoNaN)
{
	// A zero-size viewport: nothing hovered, nothing drawn, pixel size 1.
	m_Frame.Viewport = { 0, 0, 0, 0 };
	EXPECT_EQ(RunFrame(m_Centre, true), 0);
	EXPECT_FALSE(m_Gizmo.IsDragging);
	EXPECT_EQ(m_Gizmo.WorldPerPixel, 1.0f);

	// A transform with a zero-length axis and a NaN one: the gizmo takes unit axes.
	glm::mat4 flattened = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, 0.0f, 1.0f));
	flattened[2] = glm::vec4(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0);
	flattened[3] = glm::vec4(1, 2, 3, 1);
	const glm::mat4 gizmoTransform = ImGuiGizmo::GizmoTransform(flattened);
	EXPECT_EQ(gizmoTransform[0], glm::vec4(1, 0, 0, 0));
	EXPECT_EQ(gizmoTransform[1], glm::vec4(0, 1, 0, 0));
	EXPECT_EQ(gizmoTransform[2], glm::vec4(0, 0, 1, 0));
	EXPECT_EQ(gizmoTransform[3], glm::vec4(1, 2, 3, 1));

	// A drag whose mouse ray runs parallel to the drag plane keeps its last hit.
	m_Frame.Viewport = { 0, 0, 800, 600 };
	m_Frame.Transform = glm::mat4(1.0f);
	RunFrame(m_Centre, false);
	RunFrame(m_Centre, true);
	ASSERT_TRUE(m_Gizmo.IsDragging);
	RunFrame(m_Centre + glm::vec2(30, 0));
	const float before = DeltaX(m_Gizmo.LastResult.Delta);
	m_Frame.Viewport = { 0, 0, 0, 0 };
	RunFrame(m_Centre + glm::vec2(60, 0));
	EXPECT_EQ(DeltaX(m_Gizmo.LastResult.Delta), before);
}

TEST_F(GizmoFrameTest, DragLabelIsDrawnUnderTheStartOrigin)
{
	RunFrame(m_Centre, true);
	RunFrame(m_Centre + glm::vec2(30, 0));
	ASSERT_FALSE(m_Foreground.empty());
	float minY = FLT_MAX;
	float maxY = -FLT_MAX;
	for (const ImDrawVert& vertex : m_Foreground)
	{
		minY = std::min(minY, vertex.pos.y);
		maxY = std::max(maxY, vertex.pos.y);
	}
	EXPECT_NEAR((minY + maxY) * 0.5f, 300.0f + 110.0f, 1.0f);

	RunFrame(m_Centre + glm::vec2(30, 0), false);
	EXPECT_TRUE(m_Foreground.empty()) << "no label once the drag ended";
}

// Recording draws of scripted shapes straight through Gizmo::Draw.
class GizmoDrawTest : public Vorna::Testing::ImGuiContextFixture
{
protected:
	std::shared_ptr<ScriptedShape> Add(Component& component, std::string name, int layer, float depth)
	{
		std::shared_ptr<ScriptedShape> shape = AddScripted(component, std::move(name), 0, std::nullopt);
		shape->Layer = layer;
		shape->SortPoint = { 0, 0, depth };
		shape->Draws = &m_Draws;
		return shape;
	}

	std::vector<std::string> DrawnNames()
	{
		std::vector<std::string> names;
		for (const DrawCall& call : m_Draws)
			names.push_back((call.Ghost ? "ghost " : "") + call.Name);
		m_Draws.clear();
		return names;
	}

	void Draw()
	{
		ImGui::NewFrame();
		m_Gizmo.UpdateFrame(FixedCamera(), glm::mat4(1.0f));
		m_Gizmo.Draw(ImGui::GetForegroundDrawList());
		ImGui::EndFrame();
	}

	Gizmo m_Gizmo;
	std::vector<DrawCall> m_Draws;
};

TEST_F(GizmoDrawTest, LayersThenFarthestFirstAndTiesKeepTheirOrder)
{
	ScriptedComponent& first = m_Gizmo.Add<ScriptedComponent>();
	ScriptedComponent& second = m_Gizmo.Add<ScriptedComponent>();
	// Enough equal shapes that an unstable sort reorders them (small ranges are insertion-sorted).
	std::vector<std::string> expected { "far" };
	for (int i = 0; i < 40; ++i)
	{
		const std::string name = "tie" + std::to_string(i);
		Add(i % 2 == 0 ? first : second, name, 0, 0.0f);
		expected.push_back(name);
		if (i == 20)
		{
			Add(second, "near", 0, 2.0f);
			Add(second, "far", 0, -2.0f);
			Add(first, "top", 1, -5.0f);
		}
	}
	// Components draw in order: the first's ties, then the second's.
	std::stable_partition(expected.begin() + 1, expected.end(), [](const std::string& name) { return std::stoi(name.substr(3)) % 2 == 0; });
	expected.push_back("near");
	expected.push_back("top");
	for (int frame = 0; frame < 3; ++frame)
	{
		Draw();
		EXPECT_EQ(DrawnNames(), expected) << "frame " << frame;
	}
}

TEST_F(GizmoDrawTest, DraggingShowsOwnShapesGhostsAndAlwaysShapesOnly)
{
	ScriptedComponent& dragged = m_Gizmo.Add<ScriptedComponent>();
	ScriptedComponent& other = m_Gizmo.Add<ScriptedComponent>();
	const std::shared_ptr<ScriptedShape> handle = Add(dragged, "handle", 0, 0.0f);
	handle->GhostWhileDragging = true;
	handle->ExclusiveWhileActive = true;
	handle->Color = { 1, 0, 0, 0.5f };
	Add(dragged, "ownOnly", 0, 0.0f)->Visibility = ShapeVisibility::OwnDragOnly;
	Add(other, "normal", 0, 0.0f);
	Add(other, "always", 0, 0.0f)->Visibility = ShapeVisibility::Always;
	Add(other, "exclusive", 0, 0.0f)->ExclusiveWhileActive = true;
	const std::shared_ptr<ScriptedShape> hoverOnly = Add(other, "hoverOnly", 0, 0.0f);
	hoverOnly->Visibility = ShapeVisibility::HoverOnly;
	Add(other, "hidden", 0, 0.0f)->Visible = false;

	Draw();
	EXPECT_THAT(DrawnNames(), ElementsAre("handle", "normal", "always", "exclusive"));

	// Hovering a shape that links hoverOnly shows it, and the hovered one is drawn opaque.
	handle->Linked = { hoverOnly };
	m_Gizmo.Hovered = handle;
	Draw();
	EXPECT_EQ(m_Draws.front().Color.a, 1.0f);
	EXPECT_THAT(DrawnNames(), ElementsAre("handle", "normal", "always", "exclusive", "hoverOnly"));

	DragState drag;
	drag.Component = &dragged;
	drag.Shape = handle;
	drag.StartTransform = glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0));
	m_Gizmo.ActiveDrag = drag;
	Draw();
	ASSERT_EQ(m_Draws.size(), 4u);
	EXPECT_EQ(m_Draws[0].Origin, glm::vec3(1, 0, 0)) << "the ghost is drawn at the drag-start transform";
	EXPECT_EQ(m_Draws[0].Color, glm::vec4(0.55f));
	EXPECT_TRUE(m_Draws[1].Active);
	EXPECT_EQ(m_Draws[1].Color.a, 1.0f);
	EXPECT_THAT(DrawnNames(), ElementsAre("ghost handle", "handle", "ownOnly", "always"));
}

} // namespace
} // namespace Vorna::Gizmos
