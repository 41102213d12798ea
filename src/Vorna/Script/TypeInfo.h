#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Vorna {

// Turns a native type's run-time name into readable text. With StripNamespace, everything up to
// and including the first "::" is dropped, so Vorna::TransformComponent reads TransformComponent
// while a type in a nested namespace keeps its inner one.
template<typename T, bool StripNamespace>
class TypeInfoBase
{
public:
	// The readable name of `mangledName`; the mangled text itself when it does not demangle.
	std::string DemangleTypeName(std::string_view mangledName) const
	{
		const std::string mangled(mangledName);
		int status = 0;
		std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
		std::string name = status == 0 && demangled ? std::string(demangled.get()) : mangled;
		if constexpr (StripNamespace)
		{
			const size_t separator = name.find("::");
			if (separator != std::string::npos)
				name.erase(0, separator + 2);
		}
		return name;
	}
};

// The name of T, computed once when constructed.
template<typename T, bool StripNamespace = true>
class TypeInfo : public TypeInfoBase<T, StripNamespace>
{
public:
	TypeInfo() : m_Name(this->DemangleTypeName(typeid(T).name())) {}

	const std::string& Name() const { return m_Name; }

private:
	std::string m_Name;
};

} // namespace Vorna
