// Per-frame cost of a gizmo the size of the transform gizmo (20 handles): the hover pick of a frame
// (UpdateFrame and Update, every pickable shape tested) and its drawing into an ImGui draw list,
// against drawing 20 plain 48-segment circles into the same list (the least any 20-handle overlay
// costs ImGui).

#include "BenchTiming.h"

#include "Vorna/Gizmos/AxisShape.h"
#include "Vorna/Gizmos/DiscShape.h"
#include "Vorna/Gizmos/DotShape.h"
#include "Vorna/Gizmos/Gizmo.h"
#include "Vorna/Gizmos/PlaneShape.h"
#include "Vorna/Gizmos/RingShape.h"
#include "Vorna/Gizmos/RotationRingShape.h"
#include "Vorna/Gizmos/SphereShape.h"

#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>

#include <cstdio>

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
	ImGui::EndFrame();
	ImGui::DestroyContext(context);
	return 0;
}
