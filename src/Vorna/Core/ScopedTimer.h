#pragma once

#include <chrono>
#include <string>
#include <utility>

namespace Vorna {

// Times its own scope: started when made, it logs "<name> - <milliseconds>ms" at trace level under
// the tag "Timer" when destroyed, on every path out of the scope. The tag is off by default, so a
// timer costs two clock reads unless someone asks for the figures. Any thread.
class ScopedTimer
{
public:
	explicit ScopedTimer(std::string name) : m_Name(std::move(name)), m_Start(std::chrono::steady_clock::now()) {}
	~ScopedTimer();

	ScopedTimer(const ScopedTimer&) = delete;
	ScopedTimer& operator=(const ScopedTimer&) = delete;

	// Milliseconds since construction, at microsecond resolution.
	float ElapsedMilliseconds() const;

private:
	std::string m_Name;
	std::chrono::steady_clock::time_point m_Start;
};

} // namespace Vorna
