// The editor layer's event routing: who sees an event in which order, the layer's own answers, and
// the full-screen viewport's panel bookkeeping.
#include "EditorLayer/EditorLayer.h"

#include "Panels/Viewport.h"
#include "Vorna/Core/Application.h"
#include "Vorna/Core/Events/ApplicationEvent.h"
#include "Vorna/Core/Events/EditorEvents.h"
#include "Vorna/Core/Events/KeyEvent.h"
#include "Vorna/Core/Events/MouseEvent.h"
#include "Vorna/Core/Window.h"
#include "Vorna/Editor/EditorApplicationSettings.h"
#include "Vorna/Platform/GLFW/GLFWWindow.h"
#include "Vorna/Scene/Scene.h"

#include <algorithm>

namespace Vorna {

void EditorLayer::OnEvent(Event& event)
{
	// Everyone below sees the event whether or not someone before marked it handled: a panel that
	// takes a key does not blind the viewports, it only keeps the layer's shortcuts out.
	m_AssetEditorPanelManager.OnEvent(event);
	if (m_PanelManager)
		m_PanelManager->OnEvent(event);
	for (const Ref<Viewport>& viewport : m_EditorViewports)
	{
		if (ViewportTakesEvents(*viewport))
			viewport->OnEvent(event);
	}
	if (m_CurrentScene)
		m_CurrentScene->OnEvent(event);

	EventDispatcher dispatcher(event);
	dispatcher.Dispatch<KeyPressedEvent>([this](KeyPressedEvent& e) { return OnKeyPressedEvent(e); });
	dispatcher.Dispatch<MouseButtonPressedEvent>([this](MouseButtonPressedEvent& e) { return OnMouseButtonPressed(e); });
	dispatcher.Dispatch<WindowTitleBarHitTestEvent>([this](WindowTitleBarHitTestEvent& e) { return AnswerTitleBarHitTest(e); });
	dispatcher.Dispatch<WindowCloseEvent>([this](WindowCloseEvent& e) { return OnWindowClose(e); });
	dispatcher.Dispatch<AssetReloadedEvent>([this](AssetReloadedEvent& e) { return OnAssetReloaded(e); });
}

bool EditorLayer::ViewportTakesEvents(const Viewport& viewport) const
{
	if (!viewport.IsViewportVisible())
		return false;
	// While the game runs, its own input owns the main viewport unless the camera was ejected.
	const bool running = m_SceneState == SceneState::Play || m_SceneState == SceneState::Pause;
	return !running || !viewport.IsMainViewport() || m_EditorCameraInRuntime;
}

bool EditorLayer::OnMouseButtonPressed(MouseButtonPressedEvent&)
{
	return false;
}

bool EditorLayer::AnswerTitleBarHitTest(WindowTitleBarHitTestEvent& event)
{
	// The event's point is relative to the window; the title bar records screen positions.
	glm::vec2 windowPosition = { 0.0f, 0.0f };
	if (const Ref<Window> window = Application::Get().GetWindow())
	{
		if (const auto* glfwWindow = dynamic_cast<const GLFWWindow*>(window.Raw()))
			windowPosition = glfwWindow->GetLiveLogicalWindowPos();
	}
	event.SetHit(m_TitleBar.HitTest(windowPosition.x + event.GetX(), windowPosition.y + event.GetY()));
	return true;
}

bool EditorLayer::OnWindowClose(WindowCloseEvent&)
{
	StopRunningScene();
	return false;
}

void EditorLayer::StopRunningScene()
{
	switch (m_SceneState)
	{
		case SceneState::Edit:
		case SceneState::Loading: break;
		case SceneState::Simulate: OnSceneStopSimulation(); break;
		case SceneState::Play:
		case SceneState::Pause:
		case SceneState::Preparing: OnSceneStop(); break;
	}
}

bool EditorLayer::OnAssetReloaded(AssetReloadedEvent& event)
{
	for (const Ref<Scene>& scene : { m_EditorScene, m_RuntimeScene, m_SimulationScene })
	{
		if (scene)
			OnSceneAssetReloaded(*scene, event.AssetHandle);
	}
	return false;
}

void EditorLayer::OnSceneAssetReloaded(Scene&, UUID)
{
	// Scenes build nothing from assets that a reload must refresh yet; the hook is where that goes.
}

// --- Full-screen viewport ---

namespace {

bool IsSimpleMode()
{
	return EditorApplicationSettings::Get().SimpleUX;
}

} // namespace

void EditorLayer::UI_SavePanelOpenStatus()
{
	m_SavedPanelOpenStatus.clear();
	if (!m_PanelManager)
		return;
	const bool simple = IsSimpleMode();
	for (const auto& [id, data] : m_PanelManager->GetPanels(PanelCategory::View))
	{
		if (data.IsVisible(simple))
			m_SavedPanelOpenStatus[id] = data.IsOpen;
	}
}

void EditorLayer::UI_LoadPanelOpenStatus()
{
	if (!m_PanelManager)
		return;
	for (const auto& [id, open] : m_SavedPanelOpenStatus)
	{
		if (PanelData* data = m_PanelManager->GetPanelData(id))
			data->IsOpen = open;
	}
}

void EditorLayer::UI_HideAllPanels()
{
	if (!m_PanelManager)
		return;
	for (auto& [id, data] : m_PanelManager->GetPanels(PanelCategory::View))
		data.IsOpen = false;
}

bool EditorLayer::UI_IsFullscreenViewport() const
{
	if (!m_PanelManager)
		return true;
	const bool simple = IsSimpleMode();
	return std::ranges::none_of(m_PanelManager->GetPanels(PanelCategory::View), [&](const auto& entry) {
		return entry.second.IsVisible(simple) && entry.second.IsOpen;
	});
}

void EditorLayer::UI_ToggleFullscreenViewport()
{
	if (!UI_IsFullscreenViewport())
	{
		UI_SavePanelOpenStatus();
		UI_HideAllPanels();
	}
	else
	{
		UI_LoadPanelOpenStatus();
	}
}

} // namespace Vorna
