#pragma once

#include <string>

namespace Vorna::UserMessage {

enum class Type
{
	Info = 0,
	Warning = 1,
	Error = 2,
	Success = 3
};

// A short message for the user, shown for `seconds`. Until the editor draws its notifications the
// message goes to the editor's console log (errors as errors, warnings as warnings), where a
// headless run shows it too. Any thread.
void Show(Type type, const std::string& text, float seconds);

} // namespace Vorna::UserMessage
