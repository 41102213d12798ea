#pragma once

#include <glm/vec2.hpp>

#include <functional>
#include <string>
#include <vector>

struct ImVec2;

namespace Vorna {

// Short notifications (toasts) over the viewport: a rounded box with a type icon and one line of
// text that fades in, stays for its duration, fades out and goes. Any thread may post, refresh or
// remove messages; the viewport draws, ages and clicks them once per frame from its ImGui pass.
class UserMessage
{
public:
	enum class Type : int
	{
		Info = 0,
		Warning = 1,
		Error = 2,
		Success = 3,
	};

	// A shown message as it is right now.
	struct ShownMessage
	{
		Type Kind = Type::Info;
		std::string Text;
		float Seconds = 0.0f;  // the duration last asked for
		bool Clickable = false;
		float TimeLeft = 0.0f; // seconds until it expires; counts down after the fade-in
		float Alpha = 0.0f;    // opacity 0..1
		bool FadingIn = false;
	};

	// Where a message's box goes, in screen pixels.
	struct Box
	{
		glm::vec2 Min;
		glm::vec2 Max;
	};

	static constexpr float k_FadeInSeconds = 0.18f;
	static constexpr float k_FadeOutSeconds = 0.35f;
	static constexpr float k_FirstBoxOffsetY = 50.0f; // pixels below the origin
	static constexpr float k_BoxGap = 6.0f;           // pixels between boxes

	// Posts a message; it also goes to the editor's console log, so a headless run shows it. An Error removes every shown Success and a Success every Error (no callbacks
	// called). The same type and text already shown is refreshed instead: its timer restarts and its
	// callbacks are replaced. `duration` in seconds; either callback may be empty, and a message
	// without `onClick` ignores the mouse. Any thread.
	static void Show(Type type, const std::string& text, float duration, std::function<void()> onExpired = {},
		std::function<void()> onClick = {});
	// Removes every message of the type without calling callbacks. Any thread.
	static void Dismiss(Type type);
	// Removes all messages without calling callbacks. Any thread.
	static void Clear();

	// Ages the messages by `deltaTime` seconds and draws them into the current ImGui window's draw
	// list, stacked from `origin` (screen pixels); `extent` is not used. Expiry and click callbacks
	// run after the messages' lock is released, so they may post, dismiss or clear messages. Main
	// thread, inside an ImGui frame with the font "Bold" registered.
	static void Render(float deltaTime, ImVec2 origin, ImVec2 extent);

	// The box of a message whose pen is at `pen` and whose text measures `textSize` (pixels).
	static Box LayoutBox(glm::vec2 pen, glm::vec2 textSize, float alpha, bool fadingIn);

	// The messages, oldest (topmost) first. Any thread.
	static std::vector<ShownMessage> GetShownMessages();

	// As a click on the oldest message with this text: it is removed and its click callback runs
	// once the lock is released. False when no such message is shown. Any thread.
	static bool Click(const std::string& text);
};

} // namespace Vorna
