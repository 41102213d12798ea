#pragma once

#include "Vorna/Core/Events/Event.h"
#include "Vorna/Core/Ref.h"
#include "Vorna/Scene/Scene.h"

#include <string>

namespace Vorna {

// Sent by a scene around starting and stopping play or simulation, straight to the application
// (never queued). Holds a reference, so the scene lives while any event names it.
class SceneEvent : public Event
{
public:
	const Ref<Scene>& GetScene() const { return m_Scene; }

	VN_EVENT_CLASS_CATEGORY(EventCategoryApplication | EventCategoryScene)

protected:
	explicit SceneEvent(const Ref<Scene>& scene) : m_Scene(scene) {}

	// "<ClassName>: <scene name>".
	std::string Describe(const char* className) const { return std::string(className) + ": " + m_Scene->GetName(); }

	Ref<Scene> m_Scene;
};

class ScenePreStartEvent : public SceneEvent
{
public:
	explicit ScenePreStartEvent(const Ref<Scene>& scene) : SceneEvent(scene) {}
	std::string ToString() const override { return Describe("ScenePreStartEvent"); }
	VN_EVENT_CLASS_TYPE(ScenePreStart)
};

class ScenePostStartEvent : public SceneEvent
{
public:
	explicit ScenePostStartEvent(const Ref<Scene>& scene) : SceneEvent(scene) {}
	std::string ToString() const override { return Describe("ScenePostStartEvent"); }
	VN_EVENT_CLASS_TYPE(ScenePostStart)
};

class ScenePreStopEvent : public SceneEvent
{
public:
	explicit ScenePreStopEvent(const Ref<Scene>& scene) : SceneEvent(scene) {}
	std::string ToString() const override { return Describe("ScenePreStopEvent"); }
	VN_EVENT_CLASS_TYPE(ScenePreStop)
};

class ScenePostStopEvent : public SceneEvent
{
public:
	explicit ScenePostStopEvent(const Ref<Scene>& scene) : SceneEvent(scene) {}
	std::string ToString() const override { return Describe("ScenePostStopEvent"); }
	VN_EVENT_CLASS_TYPE(ScenePostStop)
};

} // namespace Vorna
