#include "Panels/Viewport.h"

#include "Vorna/ImGui/ImGuiCalls.h"
#include "Vorna/Renderer/SceneRenderer.h"
#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/SceneSettings.h"

#include <utility>

namespace Vorna {

Viewport::Viewport(std::string name, EditorLayer* layer) : m_Name(std::move(name)), m_Layer(layer)
{
	ResetCamera();
}

Viewport::~Viewport() = default;

void Viewport::Init(const Ref<Scene>& scene)
{
	m_Scene = scene;
}

void Viewport::OnUpdate(Timestep)
{
	// Nothing to draw into without a renderer.
}

void Viewport::OnNewScene(const Ref<Scene>& scene)
{
	ResetCamera();
	m_Scene = scene;
}

void Viewport::OnScenePlay(const Ref<Scene>& scene)
{
	m_Scene = scene;
}

void Viewport::OnOpenScene(const Ref<Scene>& scene)
{
	m_Scene = scene;
}

void Viewport::OnProjectClosed()
{
	m_Scene = nullptr;
}

void Viewport::OnEvent(Event&)
{
	++m_EventCount;
}

void Viewport::OnImGuiRender()
{
	ImGuiCalls* ui = ImGuiCalls::Get();
	if (!ui)
		return;
	ui->Begin(m_Name, nullptr, 0);
	ui->End();
}

void Viewport::ResetCamera()
{
	// The camera a new scene starts with is the one a scene file without a stored camera gets.
	const SceneSettings::EditorCameraSettings defaults;
	m_Camera = { defaults.Position, defaults.FocalPoint, defaults.Distance, defaults.Pitch, defaults.Yaw };
}

} // namespace Vorna
