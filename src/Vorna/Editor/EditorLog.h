#pragma once

#include "Vorna/Editor/ConsoleMessage.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <vector>

namespace Vorna {

// The editor's log: keeps recent console messages in memory, appends every message to the
// backing file "EditorConsole.bin" in the Logs folder (read back by the log panel for the whole
// session) and notifies listeners. Any thread may push.
class EditorLog
{
public:
	using Listener = std::function<void(const ConsoleMessage&)>;
	using ListenerID = uint64_t;

	// Most recent messages kept in memory; older ones stay only in the backing file.
	static constexpr size_t MaxMessagesInMemory = 10000;

	// The singleton, created on first use; opens (and empties) the backing file when the Logs
	// folder is known by then.
	static EditorLog& Get();

	// Stores a copy with the given type and the next sequence number, appends it to the backing
	// file and calls every listener.
	void PushMessage(EditorLogType type, const ConsoleMessage& message);
	// Writes buffered records of the backing file to disk.
	void FlushBackingFile();

	// Empty when there is no backing file.
	std::filesystem::path GetBackingFilePath() const;
	// Messages pushed so far.
	uint64_t GetMessageCounter() const;
	// A copy of the messages kept in memory, oldest first.
	std::vector<ConsoleMessage> GetMessages() const;

	ListenerID AddListener(Listener listener);
	void RemoveListener(ListenerID id);

private:
	EditorLog();
	void AppendRecord(const ConsoleMessage& message);

private:
	mutable std::mutex m_MessagesMutex; // guards messages, counter and the backing file
	std::deque<ConsoleMessage> m_Messages;
	uint64_t m_MessageCounter = 0;
	std::filesystem::path m_BackingFilePath;
	std::ofstream m_BackingFile;

	std::mutex m_ListenersMutex; // guards the listener list
	std::vector<std::pair<ListenerID, Listener>> m_Listeners;
	ListenerID m_NextListenerID = 1;
};

} // namespace Vorna
