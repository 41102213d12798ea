#pragma once

#include <string_view>

namespace Vorna {

class Identifier;

// A live object of the .NET runtime, held by its GC handle. An empty handle means no object.
// Copies name the same object. Main thread.
class ManagedObject
{
public:
	ManagedObject() = default;
	// Wraps a handle the script host gave out.
	explicit ManagedObject(void* handle) : m_Handle(handle) {}

	bool IsValid() const { return m_Handle != nullptr; }
	explicit operator bool() const { return IsValid(); }
	void* GetHandle() const { return m_Handle; }

	// Calls the named method through the script host, without argument or with one float or
	// identifier. Nothing is returned; an object that is not live is fatal.
	void InvokeMethod(std::string_view methodName) const;
	void InvokeMethod(std::string_view methodName, float argument) const;
	void InvokeMethod(std::string_view methodName, const Identifier& argument) const;

	bool operator==(const ManagedObject&) const = default;

private:
	void* m_Handle = nullptr; // GC handle of the object
};

} // namespace Vorna
