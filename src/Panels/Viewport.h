#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/Timestep.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>

namespace Vorna {

class EditorLayer;
class Event;
class Scene;
class SceneRenderer;

// The editor camera of a viewport, as far as the editor layer keeps it: the five values a scene
// file stores for it.
struct EditorCameraState
{
	glm::vec3 Position = { 0.0f, 0.0f, 0.0f };   // world space
	glm::vec3 FocalPoint = { 0.0f, 0.0f, 0.0f }; // world space
	float Distance = 0.0f;                       // from the focal point, scene units
	float Pitch = 0.0f;                          // radians
	float Yaw = 0.0f;                            // radians
};

// One of the editor's views of the scene, named by its window ("Viewport 1" is the main one).
// So far it has no renderer: it keeps its flags, its editor camera and the scene it shows, and
// its drawing does nothing, which is all a run without a window needs. Main thread.
class Viewport : public RefCounted
{
public:
	// A hidden, non-main viewport with a default camera and the welcome view shown; `layer` is
	// the editor layer that owns it.
	Viewport(std::string name, EditorLayer* layer);
	~Viewport();

	// Binds the viewport to the first scene the editor shows.
	void Init(const Ref<Scene>& scene);
	// Per-frame update and drawing in the editor's Edit state.
	void OnUpdate(Timestep timestep);
	// The editor made a new scene: the camera returns to its defaults and the viewport shows it.
	void OnNewScene(const Ref<Scene>& scene);
	// Play started: the viewport shows the running copy; its camera stays where it was.
	void OnScenePlay(const Ref<Scene>& scene);
	// The edited scene is shown again (Play stopped); the camera stays where it was.
	void OnOpenScene(const Ref<Scene>& scene);
	// The project is closing: the viewport lets go of its scene.
	void OnProjectClosed();
	// Puts the editor camera back to its defaults.
	void ResetCamera();
	// An event the editor layer handed to this viewport (its camera's input, once it has one).
	void OnEvent(Event& event);
	// How many events the layer handed over so far.
	uint64_t GetEventCount() const { return m_EventCount; }
	// Draws the viewport's window, for now empty, so that it can hold the keyboard focus. Nothing
	// without an ImGui frame.
	void OnImGuiRender();

	void ShowWelcome() { m_WelcomeVisible = true; }
	void DismissWelcome() { m_WelcomeVisible = false; }
	bool IsWelcomeVisible() const { return m_WelcomeVisible; }

	const std::string& GetName() const { return m_Name; }
	void SetIsVisible(bool visible) { m_Visible = visible; }
	bool IsViewportVisible() const { return m_Visible; }
	void SetIsMainViewport(bool isMain) { m_IsMain = isMain; }
	bool IsMainViewport() const { return m_IsMain; }

	EditorCameraState& GetCameraState() { return m_Camera; }
	const EditorCameraState& GetCameraState() const { return m_Camera; }
	// The scene shown; null before Init and after the project closed.
	const Ref<Scene>& GetScene() const { return m_Scene; }
	// The viewport's renderer, kept for the viewport's life across scenes and across editing and
	// play. Null until the viewport draws: a renderer made without a graphics device logs binding
	// errors for its default materials, so the viewport does not make one yet.
	const Ref<SceneRenderer>& GetRenderer() const { return m_Renderer; }

private:
	std::string m_Name;
	EditorLayer* m_Layer; // owns this viewport
	Ref<Scene> m_Scene;
	Ref<SceneRenderer> m_Renderer;
	EditorCameraState m_Camera;
	bool m_Visible = false;
	bool m_IsMain = false;
	bool m_WelcomeVisible = true;
	uint64_t m_EventCount = 0;
};

} // namespace Vorna
