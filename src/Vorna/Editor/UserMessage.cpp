#include "Vorna/Editor/UserMessage.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/ImGui/ImGuiFonts.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <mutex>

namespace Vorna {

namespace {

struct Message
{
	UserMessage::Type MessageType = UserMessage::Type::Info;
	std::string Text;
	float TimeLeft = 0.0f;
	float Duration = 0.0f; // as last asked by Show
	float Alpha = 0.0f;
	bool FadingIn = true;
	std::function<void()> OnExpired;
	std::function<void()> OnClick;
};

std::mutex s_Mutex; // guards s_Messages and every field of its entries
std::vector<Message> s_Messages; // oldest first: drawn top to bottom

struct Palette
{
	ImVec4 Background;
	ImVec4 Border;
	ImVec4 Text;
	ImVec4 Icon;
};

constexpr ImVec4 Rgb(int r, int g, int b)
{
	return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

const Palette& PaletteOf(UserMessage::Type type)
{
	static const Palette k_Info{ Rgb(30, 30, 35), Rgb(80, 80, 90), Rgb(240, 240, 240), Rgb(120, 120, 130) };
	static const Palette k_Warning{ Rgb(50, 38, 12), Rgb(180, 130, 30), Rgb(255, 230, 100), Rgb(200, 150, 30) };
	static const Palette k_Error{ Rgb(65, 25, 25), Rgb(180, 60, 60), Rgb(230, 90, 90), Rgb(200, 60, 60) };
	static const Palette k_Success{ Rgb(25, 55, 35), Rgb(60, 160, 80), Rgb(100, 220, 120), Rgb(60, 180, 90) };
	switch (type)
	{
	case UserMessage::Type::Warning: return k_Warning;
	case UserMessage::Type::Error: return k_Error;
	case UserMessage::Type::Success: return k_Success;
	default: return k_Info;
	}
}

ImU32 WithAlpha(ImVec4 colour, float alpha)
{
	colour.w = alpha;
	return ImGui::ColorConvertFloat4ToU32(colour);
}

ImVec4 Brightened(ImVec4 colour)
{
	float h = 0.0f, s = 0.0f, v = 0.0f;
	ImGui::ColorConvertRGBtoHSV(colour.x, colour.y, colour.z, h, s, v);
	ImVec4 result(0.0f, 0.0f, 0.0f, 1.0f);
	ImGui::ColorConvertHSVtoRGB(h, s, std::min(v * 1.4f, 1.0f), result.x, result.y, result.z);
	return result;
}

void DrawGlyph(ImDrawList& drawList, UserMessage::Type type, ImVec2 c)
{
	const ImU32 white = IM_COL32_WHITE;
	const float thickness = 2.0f;
	const float dot = 1.2f;
	switch (type)
	{
	case UserMessage::Type::Warning:
		drawList.AddLine(ImVec2(c.x, c.y - 4), ImVec2(c.x, c.y + 1), white, thickness);
		drawList.AddCircleFilled(ImVec2(c.x, c.y + 4), dot, white);
		break;
	case UserMessage::Type::Error:
		drawList.AddLine(ImVec2(c.x - 3, c.y - 3), ImVec2(c.x + 3, c.y + 3), white, thickness);
		drawList.AddLine(ImVec2(c.x + 3, c.y - 3), ImVec2(c.x - 3, c.y + 3), white, thickness);
		break;
	case UserMessage::Type::Success:
		drawList.AddLine(ImVec2(c.x - 4, c.y), ImVec2(c.x - 1, c.y + 3), white, thickness);
		drawList.AddLine(ImVec2(c.x - 1, c.y + 3), ImVec2(c.x + 5, c.y - 3), white, thickness);
		break;
	default:
		drawList.AddCircleFilled(ImVec2(c.x, c.y - 4), dot, white);
		drawList.AddLine(ImVec2(c.x, c.y - 1), ImVec2(c.x, c.y + 4), white, thickness);
		break;
	}
}

// Ages every message; the expired ones leave the list and their callbacks go to `calls`.
void AgeMessages(float deltaTime, std::vector<std::function<void()>>& calls)
{
	for (size_t i = s_Messages.size(); i-- > 0;)
	{
		Message& message = s_Messages[i];
		if (message.FadingIn)
		{
			message.Alpha += deltaTime / UserMessage::k_FadeInSeconds;
			if (message.Alpha >= 1.0f)
			{
				message.Alpha = 1.0f;
				message.FadingIn = false;
			}
		}
		else
		{
			message.TimeLeft -= deltaTime;
			if (message.TimeLeft <= UserMessage::k_FadeOutSeconds)
				message.Alpha = std::max(message.TimeLeft / UserMessage::k_FadeOutSeconds, 0.0f);
		}
		if (message.TimeLeft <= 0.0f)
		{
			if (message.OnExpired)
				calls.push_back(std::move(message.OnExpired));
			s_Messages.erase(s_Messages.begin() + static_cast<std::ptrdiff_t>(i));
		}
	}
}

// Draws one message; true when it was clicked this frame.
bool DrawMessage(ImDrawList& drawList, ImFont& font, const Message& message, ImVec2 pen, float& nextY)
{
	const float fontSize = font.LegacySize;
	const char* text = message.Text.c_str();
	const char* textEnd = text + message.Text.size();
	ImVec2 textSize = font.CalcTextSizeA(fontSize, FLT_MAX, 0.0f, text, textEnd);
	UserMessage::Box layout = UserMessage::LayoutBox({ pen.x, pen.y }, { textSize.x, textSize.y }, message.Alpha, message.FadingIn);
	struct
	{
		ImVec2 Min;
		ImVec2 Max;
	} box{ ImVec2(layout.Min.x, layout.Min.y), ImVec2(layout.Max.x, layout.Max.y) };
	float height = box.Max.y - box.Min.y;

	const Palette& palette = PaletteOf(message.MessageType);
	bool hovered = message.OnClick && ImGui::IsMouseHoveringRect(box.Min, box.Max, true);
	ImU32 background = WithAlpha(palette.Background, message.Alpha);
	if (hovered)
	{
		background = ImGui::ColorConvertFloat4ToU32(Brightened(palette.Background));
		ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
	}

	drawList.AddRectFilled(box.Min, box.Max, background, 6.0f);
	drawList.AddRect(box.Min, box.Max, WithAlpha(palette.Border, 0.47f * message.Alpha), 6.0f, 0, 1.0f);
	ImVec2 iconCentre(box.Min.x + 19.0f, box.Min.y + height * 0.5f);
	drawList.AddCircleFilled(iconCentre, 9.0f, WithAlpha(palette.Icon, message.Alpha));
	DrawGlyph(drawList, message.MessageType, iconCentre);
	drawList.AddText(&font, fontSize, ImVec2(box.Min.x + 38.0f, box.Min.y + (height - textSize.y) * 0.5f),
		WithAlpha(palette.Text, message.Alpha), text, textEnd);

	nextY = box.Max.y + UserMessage::k_BoxGap;
	return hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left, false);
}

} // namespace

void UserMessage::Show(Type type, const std::string& text, float duration, std::function<void()> onExpired,
	std::function<void()> onClick)
{
	switch (type)
	{
	case Type::Error: EditorAppLog::Write(Log::Level::Error, text); break;
	case Type::Warning: EditorAppLog::Write(Log::Level::Warn, text); break;
	default: EditorAppLog::Write(Log::Level::Info, text); break;
	}

	std::scoped_lock lock(s_Mutex);
	if (type == Type::Error || type == Type::Success)
	{
		Type excluded = type == Type::Error ? Type::Success : Type::Error;
		std::erase_if(s_Messages, [excluded](const Message& message) { return message.MessageType == excluded; });
	}

	auto same = std::find_if(s_Messages.begin(), s_Messages.end(),
		[&](const Message& message) { return message.MessageType == type && message.Text == text; });
	if (same != s_Messages.end())
	{
		same->TimeLeft = duration;
		same->Duration = duration;
		same->OnExpired = std::move(onExpired);
		same->OnClick = std::move(onClick);
		return;
	}
	s_Messages.push_back({ type, text, duration, duration, 0.0f, true, std::move(onExpired), std::move(onClick) });
}

void UserMessage::Dismiss(Type type)
{
	std::scoped_lock lock(s_Mutex);
	std::erase_if(s_Messages, [type](const Message& message) { return message.MessageType == type; });
}

void UserMessage::Clear()
{
	std::scoped_lock lock(s_Mutex);
	s_Messages.clear();
}

UserMessage::Box UserMessage::LayoutBox(glm::vec2 pen, glm::vec2 textSize, float alpha, bool fadingIn)
{
	float slide = fadingIn ? -30.0f * (1.0f - alpha) : 0.0f;
	float height = std::max(textSize.y, 18.0f) + 12.0f;
	glm::vec2 min(pen.x + slide, pen.y);
	return { min, glm::vec2(min.x + textSize.x + 48.0f, pen.y + height) };
}

void UserMessage::Render(float deltaTime, ImVec2 origin, ImVec2 /*extent*/)
{
	// Callbacks run once the lock is released: one may post, dismiss or clear messages.
	std::vector<std::function<void()>> calls;
	{
		std::scoped_lock lock(s_Mutex);
		if (s_Messages.empty())
			return;
		AgeMessages(deltaTime, calls);

		ImFont* font = ImGuiEx::Fonts::Get("Bold");
		ImDrawList* drawList = ImGui::GetWindowDrawList();
		const float x = origin.x + 12.0f;
		float y = origin.y + k_FirstBoxOffsetY;
		size_t clicked = s_Messages.size();
		for (size_t i = 0; i < s_Messages.size(); ++i)
		{
			if (s_Messages[i].Alpha > 0.0f && DrawMessage(*drawList, *font, s_Messages[i], ImVec2(x, y), y))
				clicked = i;
		}
		if (clicked < s_Messages.size())
		{
			if (s_Messages[clicked].OnClick)
				calls.push_back(std::move(s_Messages[clicked].OnClick));
			s_Messages.erase(s_Messages.begin() + static_cast<std::ptrdiff_t>(clicked));
		}
	}
	for (auto& call : calls)
		call();
}

std::vector<UserMessage::ShownMessage> UserMessage::GetShownMessages()
{
	std::scoped_lock lock(s_Mutex);
	std::vector<ShownMessage> shown;
	shown.reserve(s_Messages.size());
	for (const Message& message : s_Messages)
	{
		shown.push_back({ message.MessageType, message.Text, message.Duration, static_cast<bool>(message.OnClick),
			message.TimeLeft, message.Alpha, message.FadingIn });
	}
	return shown;
}

bool UserMessage::Click(const std::string& text)
{
	std::function<void()> onClick;
	{
		std::scoped_lock lock(s_Mutex);
		auto found = std::find_if(s_Messages.begin(), s_Messages.end(), [&text](const Message& message) { return message.Text == text; });
		if (found == s_Messages.end())
			return false;
		onClick = std::move(found->OnClick);
		s_Messages.erase(found);
	}
	if (onClick)
		onClick();
	return true;
}

} // namespace Vorna
