#pragma once

#include "Vorna/Core/Ref.h"

namespace YAML {
class Emitter;
class Node;
} // namespace YAML

namespace Vorna {

class Event;
class Project;
class Scene;

// The base of the editor's dockable panels. The panel manager owns them, draws the ones shown in
// the current editor mode and hands every panel the events and the scene and project changes.
// Main thread.
class EditorPanel : public RefCounted
{
public:
	~EditorPanel() override = default;

	// Called every frame while the panel is shown in the current mode, open or not: a closed
	// panel returns at once; an open one draws its window and hands it `isOpen`, so that the
	// window's close button clears it.
	virtual void OnImGuiRender(bool& isOpen) = 0;
	virtual void OnEvent(Event& event) { (void)event; }
	// A project became the active one.
	virtual void OnProjectChanged(const Ref<Project>& project) { (void)project; }
	// The active project is about to close.
	virtual void OnProjectClosing(const Ref<Project>& project) { (void)project; }
	// The scene the panel shows from now on; null when none.
	virtual void SetSceneContext(const Ref<Scene>& scene) { (void)scene; }
	// The user closed the panel's window in this frame.
	virtual void OnClose() {}
	// Draws the panel's content without its window (for hosts that embed it, such as the sidebar).
	virtual void OnImGuiRenderContent() {}
	// Writes what the panel keeps between runs into the layout file's "State" map.
	virtual void SerializeState(YAML::Emitter& out) const { (void)out; }
	// Reads back what SerializeState wrote.
	virtual void DeserializeState(const YAML::Node& state) { (void)state; }
};

} // namespace Vorna
