#include "Gizmos/GizmoFrameDriver.h"
#include "Scene/SceneTestSupport.h"

#include "Vorna/Gizmos/TransformGizmo.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/TransformHierarchy.h"

#include <glm/gtc/quaternion.hpp>
#include <imgui.h>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace Vorna {
namespace {

using Gizmos::TransformGizmo;
using TestSupport::ExpectNear;

constexpr float DegreesToRadians = 0.017453292f;

// The viewport's use of the transform gizmo on one selected entity, frame by frame: it composes the
// gizmo when the operation changes, gives it the editor's snap settings (rotation in degrees),
// writes the entity's world matrix into it, runs it, and writes the world transform it asks for
// through the scene's world-transform setter. A cancelled drag restores the entity's transform as
// it was when the drag began.
class GizmoViewportHarness
{
public:
	GizmoViewportHarness(Scene& scene, Entity entity) : m_Scene(scene), m_Entity(entity) {}

	void Frame(glm::vec2 mouse, std::optional<bool> button = std::nullopt, bool escape = false)
	{
		if (Gizmo.CurrentOp != Operation)
			Gizmo.ComposeFor(Operation);
		Gizmo.SetSnapIncrements({ TranslateSnap, RotateSnapDegrees * DegreesToRadians, ScaleSnap });
		Gizmo.World = TransformHierarchy::BuildGizmoMatrix(m_Scene, m_Entity);
		Driver.Frame.Transform = Gizmo.World;
		Driver.Run(Gizmo, mouse, button, escape);
		if (Gizmo.DragBegan)
			m_AtDragStart = m_Entity.GetComponent<TransformComponent>();
		LastDesired = Gizmo.DesiredWorld();
		if (LastDesired)
		{
			TransformComponent world = m_Entity.GetComponent<TransformComponent>();
			world.Translation = LastDesired->Translation;
			world.SetRotation(LastDesired->Rotation);
			world.Scale = LastDesired->Scale;
			m_Scene.SetWorldSpaceTransform(m_Entity, world);
		}
		if (Gizmo.LastResult.Cancelled)
			m_Entity.GetComponent<TransformComponent>() = m_AtDragStart;
	}

	TransformGizmo::Op Operation = TransformGizmo::Op::Translate;
	float TranslateSnap = 0.0f;
	float RotateSnapDegrees = 0.0f;
	float ScaleSnap = 0.0f;
	TransformGizmo Gizmo;
	Gizmos::Testing::GizmoFrameDriver Driver;
	std::optional<ResolvedTransform> LastDesired;

private:
	Scene& m_Scene;
	Entity m_Entity;
	TransformComponent m_AtDragStart;
};

// A child under a parent that is moved, turned a quarter turn about Z and doubled: the child sits
// at world (1, 1, 0), its local X pointing along world Y. The fixed camera looks down -z at the
// origin from (0, 0, 10), so world X is screen right and Y screen up.
class TransformGizmoViewportTest : public TestSupport::SceneFixture
{
protected:
	void SetUp() override
	{
		SceneFixture::SetUp();
		m_ImGui = ImGui::CreateContext();
		ImGuiIO& io = ImGui::GetIO();
		io.IniFilename = nullptr;
		io.DisplaySize = ImVec2(800.0f, 600.0f);
		io.DeltaTime = 1.0f / 60.0f;
		io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures | ImGuiBackendFlags_RendererHasVtxOffset;
		io.ConfigInputTrickleEventQueue = false;

		Scene& scene = GetScene();
		m_Parent = scene.CreateEntity("Parent");
		m_Child = scene.CreateChildEntity(m_Parent, "Child");
		TransformComponent& parent = m_Parent.GetComponent<TransformComponent>();
		parent.Translation = { 1.0f, 0.0f, 0.0f };
		parent.SetRotationEuler({ 0.0f, 0.0f, 90.0f * DegreesToRadians });
		parent.Scale = glm::vec3(2.0f);
		m_Child.GetComponent<TransformComponent>().Translation = { 0.5f, 0.0f, 0.0f };
		m_Harness.emplace(scene, m_Child);
	}

	void TearDown() override
	{
		m_Harness.reset();
		ImGui::DestroyContext(m_ImGui);
		SceneFixture::TearDown();
	}

	// Where the child's origin shows on screen.
	glm::vec2 ChildOnScreen()
	{
		return *Gizmos::Testing::FixedCamera().ProjectToScreen(GetWorld().Translation);
	}

	ResolvedTransform GetWorld() { return GetScene().GetWorldTransform(m_Child); }

	void ExpectWorldIs(const ResolvedTransform& expected)
	{
		const ResolvedTransform world = GetWorld();
		ExpectNear(world.Translation, expected.Translation, 1e-4f);
		ExpectNear(world.Scale, expected.Scale, 1e-4f);
		EXPECT_NEAR(std::abs(glm::dot(world.Rotation, expected.Rotation)), 1.0f, 1e-5f);
	}

	static float WorldPerPixel() { return Gizmos::Testing::FixedCamera().WorldPerPixel(glm::vec3(0.0f)); }

	ImGuiContext* m_ImGui = nullptr;
	Entity m_Parent;
	Entity m_Child;
	std::optional<GizmoViewportHarness> m_Harness;
};

TEST_F(TransformGizmoViewportTest, ReleaseFrameLeavesTheEntityAtTheDesiredWorldTransform)
{
	GizmoViewportHarness& viewport = *m_Harness;
	const glm::quat quarterTurn = glm::angleAxis(90.0f * DegreesToRadians, glm::vec3(0, 0, 1));
	ExpectWorldIs({ { 1, 1, 0 }, quarterTurn, glm::vec3(2.0f) });

	// The X arrow points up the screen: 100 pixels up moves the child along world Y.
	const glm::vec2 onArrow = glm::round(ChildOnScreen()) + glm::vec2(0, -60);
	viewport.Frame(onArrow);
	viewport.Frame(onArrow, true);
	ASSERT_TRUE(viewport.Gizmo.IsDragging);
	viewport.Frame(onArrow + glm::vec2(0, -50));
	viewport.Frame(onArrow + glm::vec2(0, -100), false);
	ASSERT_TRUE(viewport.LastDesired) << "the release frame asks for the final transform";
	ExpectWorldIs(*viewport.LastDesired);
	ExpectWorldIs({ { 1, 1 + 100 * WorldPerPixel(), 0 }, quarterTurn, glm::vec3(2.0f) });
	ExpectNear(m_Child.GetComponent<TransformComponent>().Translation, { 0.5f * WorldPerPixel() * 100 + 0.5f, 0, 0 }, 1e-4f);

	// Rotate with the editor's 15 degree snap: the Z ring turned by 20 degrees. The camera sees the
	// child up and right of the screen centre, so the ring is grabbed on its half towards the camera.
	viewport.Operation = TransformGizmo::Op::Rotate;
	viewport.RotateSnapDegrees = 15.0f;
	viewport.Driver.Frame.Snap = true;
	const glm::vec2 centre = ChildOnScreen();
	const auto onRing = [&](float degrees) {
		const float a = degrees * DegreesToRadians;
		return glm::round(centre + 90.0f * glm::vec2(std::cos(a), -std::sin(a)));
	};
	viewport.Frame(onRing(-110));
	viewport.Frame(onRing(-110), true);
	ASSERT_EQ(viewport.Gizmo.ActiveDrag ? viewport.Gizmo.ActiveDrag->Component : nullptr, viewport.Gizmo.RotateComponents[2]) << "the Z ring";
	viewport.Frame(onRing(-90));
	viewport.Frame(onRing(-90), false);
	ASSERT_TRUE(viewport.LastDesired);
	ExpectWorldIs(*viewport.LastDesired);
	ExpectWorldIs({ { 1, 1 + 100 * WorldPerPixel(), 0 }, glm::angleAxis(105.0f * DegreesToRadians, glm::vec3(0, 0, 1)), glm::vec3(2.0f) });

	viewport.Frame(onRing(-90));
	EXPECT_FALSE(viewport.LastDesired) << "nothing on the frame after the release";
}

TEST_F(TransformGizmoViewportTest, EscapeRestoresTheEntityAsItWasAtDragStart)
{
	GizmoViewportHarness& viewport = *m_Harness;
	const TransformComponent before = m_Child.GetComponent<TransformComponent>();
	const glm::vec2 onDot = glm::round(ChildOnScreen());
	viewport.Frame(onDot);
	viewport.Frame(onDot, true);
	viewport.Frame(onDot + glm::vec2(40, 30));
	ASSERT_TRUE(viewport.LastDesired);
	EXPECT_GT(glm::length(GetWorld().Translation - glm::vec3(1, 1, 0)), 0.5f) << "moved while dragging";

	viewport.Frame(onDot + glm::vec2(40, 30), std::nullopt, true);
	EXPECT_FALSE(viewport.LastDesired);
	const TransformComponent& after = m_Child.GetComponent<TransformComponent>();
	EXPECT_EQ(after.Translation, before.Translation);
	EXPECT_EQ(after.Scale, before.Scale);
	EXPECT_EQ(after.GetRotation(), before.GetRotation());
	viewport.Frame(onDot + glm::vec2(40, 30), false);
	EXPECT_FALSE(viewport.LastDesired);
	ExpectWorldIs({ { 1, 1, 0 }, glm::angleAxis(90.0f * DegreesToRadians, glm::vec3(0, 0, 1)), glm::vec3(2.0f) });
}

} // namespace
} // namespace Vorna
