#pragma once

#include "Vorna/Core/Ref.h"

namespace Vorna {

class Event;
class Project;
class Scene;

// The base of the editor's dockable panels. The panel manager owns them, draws the open ones and
// hands every panel the events and the scene and project changes. Main thread.
class EditorPanel : public RefCounted
{
public:
	~EditorPanel() override = default;

	// Draws the panel; clearing `isOpen` closes it.
	virtual void OnImGuiRender(bool& isOpen) { (void)isOpen; }
	virtual void OnEvent(Event& event) { (void)event; }
	// The scene the panel shows from now on; null when none.
	virtual void SetSceneContext(const Ref<Scene>& scene) { (void)scene; }
	// A project became the active one.
	virtual void OnProjectChanged(const Ref<Project>& project) { (void)project; }
	// The active project is about to close.
	virtual void OnProjectClosing(const Ref<Project>& project) { (void)project; }
};

} // namespace Vorna
