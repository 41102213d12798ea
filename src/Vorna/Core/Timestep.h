#pragma once

namespace Vorna {

// A frame's or step's length in seconds.
class Timestep
{
public:
	Timestep() = default;
	Timestep(float seconds) : m_Time(seconds) {}

	operator float() const { return m_Time; }
	float GetSeconds() const { return m_Time; }
	float GetMilliseconds() const { return m_Time * 1000.0f; }

private:
	float m_Time = 0.0f;
};

} // namespace Vorna
