#pragma once

#include "Vorna/Core/Timestep.h"

#include <string>

namespace Vorna {

class Event;

// A unit of per-frame work on the application's layer stack. Main thread.
class Layer
{
public:
	explicit Layer(const std::string& name = "Layer") : m_DebugName(name) {}
	virtual ~Layer() = default;

	virtual void OnAttach() {}
	virtual void OnDetach() {}
	// Once per frame with the frame's clamped time step.
	virtual void OnUpdate(Timestep) {}
	// Once per frame inside the ImGui frame.
	virtual void OnImGuiRender() {}
	virtual void OnEvent(Event&) {}

	const std::string& GetName() const { return m_DebugName; }

protected:
	std::string m_DebugName;
};

} // namespace Vorna
