#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Vorna::UserMessage {

enum class Type
{
	Info = 0,
	Warning = 1,
	Error = 2,
	Success = 3
};

using Callback = std::function<void()>;

// A short message for the user, shown for `seconds`. Until the editor draws its notifications the
// message goes to the editor's console log (errors as errors, warnings as warnings), where a
// headless run shows it too, and stays in the list of shown messages until it is clicked or
// dismissed. `onClick` runs when the user clicks it, `onDismiss` when it is dismissed; either may be
// empty. Any thread.
void Show(Type type, const std::string& text, float seconds, Callback onClick = {}, Callback onDismiss = {});

// Removes every shown message of the kind, running their dismiss callbacks. Any thread.
void Dismiss(Type type);

struct ShownMessage
{
	Type Kind = Type::Info;
	std::string Text;
	float Seconds = 0.0f;
	bool Clickable = false;
};

// The messages shown and not yet clicked or dismissed, oldest first. Any thread.
std::vector<ShownMessage> GetShownMessages();

// The user clicks the oldest shown message with this text: it is removed and its click callback
// runs once the message list is unlocked, so the callback may show or dismiss messages itself.
// False when no such message is shown. Any thread.
bool Click(const std::string& text);

} // namespace Vorna::UserMessage
