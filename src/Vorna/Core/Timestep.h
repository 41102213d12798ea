#pragma once

#include "Vorna/Core/StepContext.h"

namespace Vorna {

// A frame's or step's length in seconds.
class Timestep
{
public:
	Timestep() = default;
	Timestep(float seconds) : m_Time(seconds) {}
	// The step's length in nanoseconds as seconds (computed in double precision).
	Timestep(const StepContext& context) : m_Time(float(double(context.StepLength) * 1e-9)) {}

	operator float() const { return m_Time; }
	float GetSeconds() const { return m_Time; }
	float GetMilliseconds() const { return m_Time * 1000.0f; }

private:
	float m_Time = 0.0f;
};

} // namespace Vorna
