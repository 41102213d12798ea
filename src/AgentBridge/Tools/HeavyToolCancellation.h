#pragma once

#include <atomic>
#include <memory>

namespace Vorna {

// The cancel flags of the heavy tool calls in flight (pack installs), so that stopping the MCP
// server never waits for a download: it sets every flag and the installs end early.
class HeavyToolCancellation
{
public:
	using Flag = std::shared_ptr<std::atomic<bool>>;

	// A fresh, unset flag that CancelAll reaches while the scope lives. Any thread.
	class Scope
	{
	public:
		Scope();
		~Scope();
		Scope(const Scope&) = delete;
		Scope& operator=(const Scope&) = delete;
		const Flag& GetFlag() const { return m_Flag; }

	private:
		Flag m_Flag;
	};

	// Sets the flag of every call in flight. Any thread.
	static void CancelAll();
};

} // namespace Vorna
