// Per-frame cost of a gizmo the size of the transform gizmo (20 handles): the hover pick of a frame
// (UpdateFrame and Update, every pickable shape tested) and its drawing into an ImGui draw list,
// against drawing 20 plain 48-segment circles into the same list (the least any 20-handle overlay
// costs ImGui). Then the real transform gizmo composed for Universal, a whole frame (UpdateFrame,
// Update, Draw, the drag label's text and DesiredWorld) while idle and while dragging a handle.

#include "BenchTiming.h"

#include "Vorna/Gizmos/AxisShape.h"
#include "Vorna/Gizmos/DiscShape.h"
#include "Vorna/Gizmos/DotShape.h"
#include "Vorna/Gizmos/Gizmo.h"
#include "Vorna/Gizmos/PlaneShape.h"
#include "Vorna/Gizmos/RingShape.h"
#include "Vorna/Gizmos/RotationRingShape.h"
#include "Vorna/Gizmos/SphereShape.h"
#include "Vorna/Gizmos/TransformGizmo.h"

#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using namespace Vorna::Gizmos;

struct StillHandle : Component
{
	glm::mat4 ComputeDelta(const DragState&, const Ray&, const Constraints&) const override { return glm::mat4(1.0f); }
};

// Three translate axes, three planes, three rotation rings, a screen ring, a trackball, three scale
// axes, a uniform scale ring, a centre dot, a view-plane ring and three scale planes: 20 handles.
void Compose(Gizmo& gizmo)
{
	const glm::vec3 axes[3] = { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
	for (int i = 0; i < 3; ++i)
		gizmo.Add<StillHandle>().AddShape<AxisShape>()->Direction = axes[i];
	for (int i = 0; i < 3; ++i)
	{
		auto plane = gizmo.Add<StillHandle>().AddShape<PlaneShape>();
		plane->AxisU = axes[i];
		plane->AxisV = axes[(i + 1) % 3];
	}
	for (int i = 0; i < 3; ++i)
		gizmo.Add<StillHandle>().AddShape<RotationRingShape>()->Normal = axes[i];
	auto screenRing = gizmo.Add<StillHandle>().AddShape<DiscShape>();
	screenRing->FaceCamera = true;
	screenRing->OuterRadius = 95.0f;
	gizmo.Add<StillHandle>().AddShape<SphereShape>()->Radius = 75.0f;
	for (int i = 0; i < 3; ++i)
	{
		auto scaleAxis = gizmo.Add<StillHandle>().AddShape<AxisShape>();
		scaleAxis->Direction = axes[i];
		scaleAxis->HeadKind = AxisHeadKind::Cube;
	}
	gizmo.Add<StillHandle>().AddShape<RingShape>();
	gizmo.Add<StillHandle>().AddShape<DotShape>();
	gizmo.Add<StillHandle>().AddShape<RingShape>()->Radius = 24.0f;
	for (int i = 0; i < 3; ++i)
	{
		auto scalePlane = gizmo.Add<StillHandle>().AddShape<PlaneShape>();
		scalePlane->AxisU = axes[i];
		scalePlane->AxisV = axes[(i + 2) % 3];
		scalePlane->Offset = 24.0f;
	}
}

} // namespace

int main()
{
	ImGuiContext* context = ImGui::CreateContext();
	ImGuiIO& io = ImGui::GetIO();
	io.IniFilename = nullptr;
	io.DisplaySize = ImVec2(1280.0f, 720.0f);
	io.DeltaTime = 1.0f / 60.0f;
	io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures | ImGuiBackendFlags_RendererHasVtxOffset;
	ImGui::NewFrame();
	ImDrawList& drawList = *ImGui::GetForegroundDrawList();

	Camera camera;
	camera.Position = { 4.0f, 3.0f, 6.0f };
	camera.View = glm::lookAt(camera.Position, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
	camera.Projection = glm::perspective(glm::radians(45.0f), 1280.0f / 720.0f, 0.1f, 100.0f);
	camera.ViewportSize = { 1280.0f, 720.0f };

	Gizmo gizmo;
	Compose(gizmo);
	std::printf("GizmoBench: %zu handles, best of 5\n", gizmo.Components.size());

	InputFrame hover;
	hover.MousePos = { 700.0f, 330.0f };
	const double pick = Vorna::Bench::SecondsPerCall([&] {
		gizmo.UpdateFrame(camera, glm::mat4(1.0f));
		gizmo.Update(hover, 8.0f);
	});
	const double draw = Vorna::Bench::SecondsPerCall([&] {
		drawList._ResetForNewFrame();
		drawList.PushClipRectFullScreen();
		drawList.PushTexture(io.Fonts->TexRef);
		gizmo.Draw(&drawList);
	});
	const double circles = Vorna::Bench::SecondsPerCall([&] {
		drawList._ResetForNewFrame();
		drawList.PushClipRectFullScreen();
		drawList.PushTexture(io.Fonts->TexRef);
		for (int i = 0; i < 20; ++i)
			drawList.AddCircle(ImVec2(640.0f + 3.0f * i, 360.0f), 80.0f, IM_COL32_WHITE, 48, 3.0f);
	});
	std::printf("  pick (UpdateFrame + Update):  %8.2f us/frame\n", pick * 1e6);
	std::printf("  draw:                          %8.2f us/frame\n", draw * 1e6);
	std::printf("  20 plain circles (reference):  %8.2f us/frame\n", circles * 1e6);
	std::printf("  draw / reference:              %8.2fx\n", draw / circles);

	TransformGizmo universal;
	universal.ComposeFor(TransformGizmo::Op::Universal);
	size_t labelLength = 0;
	const auto frame = [&](const InputFrame& in) {
		drawList._ResetForNewFrame();
		drawList.PushClipRectFullScreen();
		drawList.PushTexture(io.Fonts->TexRef);
		universal.SetSnapIncrements({ 0.5f, 0.2617994f, 0.1f });
		universal.UpdateFrame(camera, universal.World);
		universal.Update(in, 8.0f);
		universal.Draw(&drawList);
		if (universal.ActiveDrag)
			labelLength += universal.ActiveDrag->Component->PreviewText(*universal.ActiveDrag).size();
		if (const std::optional<Vorna::ResolvedTransform> world = universal.DesiredWorld())
			labelLength += world->Scale.x > 0.0f;
	};
	InputFrame idle;
	idle.MousePos = { 40.0f, 40.0f };
	const double idleFrame = Vorna::Bench::SecondsPerCall([&] { frame(idle); });

	// Grab the screen ring on its right and circle the mouse around the centre while dragging.
	const glm::vec2 centre = *camera.ProjectToScreen(glm::vec3(0.0f));
	InputFrame press;
	press.MousePos = centre + glm::vec2(102.0f, 0.0f);
	press.MouseDown = press.MouseClicked = true;
	frame(press);
	if (!universal.IsDragging)
	{
		std::printf("GizmoBench: the universal gizmo did not start a drag\n");
		return 1;
	}
	InputFrame drag;
	drag.MouseDown = true;
	float angle = 0.0f;
	const double dragFrame = Vorna::Bench::SecondsPerCall([&] {
		angle += 0.01f;
		drag.MousePos = centre + 102.0f * glm::vec2(std::cos(angle), std::sin(angle));
		frame(drag);
	});
	std::printf("TransformGizmo Universal (%zu handles), whole frame:\n", universal.Components.size());
	std::printf("  idle:                          %8.2f us/frame  (%.2fx reference)\n", idleFrame * 1e6, idleFrame / circles);
	std::printf("  dragging:                      %8.2f us/frame  (%.2fx reference)\n", dragFrame * 1e6, dragFrame / circles);
	std::printf("  (label characters: %zu)\n", labelLength);
	ImGui::EndFrame();
	ImGui::DestroyContext(context);
	return 0;
}
