#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string_view>
#include <type_traits>

namespace Vorna::InternalCalls {

// Logs, under "Scripting", a native exception that reached the managed boundary. Any thread.
void ReportBoundaryException(std::string_view callName, std::string_view what);

// A call's name as a template argument.
template<size_t Length>
struct CallName
{
	constexpr CallName(const char (&text)[Length]) { std::copy_n(text, Length, Value); }
	constexpr std::string_view View() const { return { Value, Length - 1 }; }
	char Value[Length];
};

// The function managed code reaches for an internal call: it runs the call and stops every C++
// exception there, because unwinding through managed frames would corrupt the runtime. A call
// that throws is logged with its name and answers its default.
template<CallName Name, auto Function>
struct BoundaryCall;

template<CallName Name, typename Result, typename... Args, Result (*Function)(Args...)>
struct BoundaryCall<Name, Function>
{
	static Result Call(Args... args) noexcept
	{
		try
		{
			return Function(args...);
		}
		catch (const std::exception& exception)
		{
			ReportBoundaryException(Name.View(), exception.what());
		}
		catch (...)
		{
			ReportBoundaryException(Name.View(), "an exception of unknown type");
		}
		if constexpr (!std::is_void_v<Result>)
			return Result {};
	}
};

} // namespace Vorna::InternalCalls
