#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace Tessel {

enum class MessageLevel : int32_t
{
	Trace = 1 << 0,
	Info = 1 << 1,
	Warning = 1 << 2,
	Error = 1 << 3,
	All = Trace | Info | Warning | Error,
};

constexpr MessageLevel operator|(MessageLevel left, MessageLevel right)
{
	return static_cast<MessageLevel>(static_cast<int32_t>(left) | static_cast<int32_t>(right));
}

using MessageCallbackFn = std::function<void(std::string_view, MessageLevel)>;
using ExceptionCallbackFn = std::function<void(std::string_view)>;

} // namespace Tessel
