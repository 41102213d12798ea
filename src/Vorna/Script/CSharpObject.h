#pragma once

#include <cstdint>
#include <string_view>

namespace Vorna {

// Handle of a managed object that the script host created (a script instance). 0 means none.
// Copies name the same object. Main thread.
class CSharpObject
{
public:
	CSharpObject() = default;
	explicit CSharpObject(uint64_t handle) : m_Handle(handle) {}

	bool IsValid() const { return m_Handle != 0; }
	explicit operator bool() const { return IsValid(); }
	uint64_t GetHandle() const { return m_Handle; }

	// Invokes a method of the live object by name, without arguments or with one float. Nothing
	// is returned; an object that is not live is fatal.
	void InvokeMethod(std::string_view method) const;
	void InvokeMethod(std::string_view method, float argument) const;

	bool operator==(const CSharpObject&) const = default;

private:
	uint64_t m_Handle = 0;
};

} // namespace Vorna
