#include "Vorna/Editor/UserMessage.h"

#include "Vorna/Editor/EditorAppLog.h"

#include <algorithm>
#include <mutex>

namespace Vorna::UserMessage {

namespace {

struct Entry
{
	ShownMessage Message;
	Callback OnClick;
	Callback OnDismiss;
};

std::mutex s_Mutex; // guards s_Shown
std::vector<Entry> s_Shown;

} // namespace

void Show(Type type, const std::string& text, float seconds, Callback onClick, Callback onDismiss)
{
	switch (type)
	{
		case Type::Error: EditorAppLog::Write(Log::Level::Error, text); break;
		case Type::Warning: EditorAppLog::Write(Log::Level::Warn, text); break;
		case Type::Info:
		case Type::Success: EditorAppLog::Write(Log::Level::Info, text); break;
	}

	std::scoped_lock lock(s_Mutex);
	const bool clickable = static_cast<bool>(onClick);
	s_Shown.push_back({ { type, text, seconds, clickable }, std::move(onClick), std::move(onDismiss) });
}

void Dismiss(Type type)
{
	std::vector<Entry> removed;
	{
		std::scoped_lock lock(s_Mutex);
		auto kept = std::stable_partition(s_Shown.begin(), s_Shown.end(), [type](const Entry& entry) { return entry.Message.Kind != type; });
		std::move(kept, s_Shown.end(), std::back_inserter(removed));
		s_Shown.erase(kept, s_Shown.end());
	}
	// Callbacks run unlocked: they may show messages of their own.
	for (Entry& entry : removed)
	{
		if (entry.OnDismiss)
			entry.OnDismiss();
	}
}

std::vector<ShownMessage> GetShownMessages()
{
	std::scoped_lock lock(s_Mutex);
	std::vector<ShownMessage> messages;
	messages.reserve(s_Shown.size());
	for (const Entry& entry : s_Shown)
		messages.push_back(entry.Message);
	return messages;
}

bool Click(const std::string& text)
{
	Callback onClick;
	{
		std::scoped_lock lock(s_Mutex);
		auto found = std::find_if(s_Shown.begin(), s_Shown.end(), [&text](const Entry& entry) { return entry.Message.Text == text; });
		if (found == s_Shown.end())
			return false;
		onClick = std::move(found->OnClick);
		s_Shown.erase(found);
	}
	if (onClick)
		onClick();
	return true;
}

} // namespace Vorna::UserMessage
