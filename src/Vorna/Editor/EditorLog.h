#pragma once

#include "Vorna/Core/Ref.h"
#include "Vorna/Core/RingBuffer.h"
#include "Vorna/Editor/ConsoleMessage.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace Vorna {

// The store behind the editor's log console. It keeps the most recent messages of each severity
// in a ring buffer (bounded memory however long the editor runs), numbers every message, appends
// every message to the backing file "EditorConsole.bin" in the Logs folder (the whole session,
// read back by the log panel's "All" view) and hands it to listeners.
//
// Backing file records, little-endian, no file header: time (int64 seconds since the epoch),
// log type (1 byte), flags (int16), text length n (uint32), then n bytes of the long message.
//
// Every function is static and safe on any thread. Two mutexes: the log mutex (ring buffers,
// numbering, backing file) and the listener mutex (listener list and calls); no thread holds both.
class EditorLog : public RefCounted
{
public:
	using Listener = std::function<void(const ConsoleMessage&)>;
	using ListenerID = uint64_t;
	// Ring buffers by flags value, in ascending order.
	using RingBufferMap = std::map<int16_t, RingBuffer<ConsoleMessage>>;

	// Messages kept in memory per severity (information, warning, error).
	static constexpr uint64_t k_RetentionPerLevel = 1000;
	// Size of a backing-file record's head.
	static constexpr uint64_t k_RecordHeadSize = 15;

	~EditorLog() override;

	// The one instance, created on first use (once, whichever threads ask first). When the Logs
	// folder is known by then, it opens and empties the backing file.
	static EditorLog& Get();

	// Stores a copy with log type `type` and the next sequence number, appends it to the backing
	// file and then, with the log mutex released, calls the listeners on this thread. A message
	// whose flags are not exactly 1, 2 or 4 is written and announced but not kept in memory. A
	// message pushed while this thread runs the listeners (a listener that logs) is stored and
	// written but not announced again.
	static void PushMessage(EditorLogType type, const ConsoleMessage& message);
	// Removes the messages of one log type from the ring buffers, keeping the others' order. The
	// backing file keeps them.
	static void Clear(EditorLogType type);
	// Empties every ring buffer; the backing file is kept.
	static void ClearAll();

	// Registers a listener and returns its identifier (the first is 0). A listener runs on the
	// thread that logged and must not add or remove listeners.
	static ListenerID AddListener(const Listener& listener);
	// Removes the listener; once this returns it is never called again. An unknown id does nothing.
	static void RemoveListener(ListenerID id);

	// Take and release the log mutex; hold it while walking the ring buffers.
	static void Lock();
	static void Unlock();
	// Writes the backing file's buffered records out, so a reader sees every pushed message.
	static void FlushBackingFile();

	// The ring buffers; read them only between Lock and Unlock.
	static const RingBufferMap& GetRingBuffers();
	// Grows after every push and every clear; poll it without the lock to know when to re-read.
	static uint64_t GetChangeCounter();
	// Empty when the log has no backing file.
	static const std::filesystem::path& GetBackingFilePath();

private:
	EditorLog();
	void Store(ConsoleMessage& message);
	void WriteRecord(const ConsoleMessage& message);
	void Announce(const ConsoleMessage& message);
	void ReportUnopenableBackingFile() const;

private:
	std::mutex m_LogMutex; // guards the ring buffers, the numbering and the backing file
	RingBufferMap m_RingBuffers;
	std::atomic<uint64_t> m_ChangeCounter = 0;
	std::atomic<uint64_t> m_NextSequence = 0;
	std::ofstream m_BackingFile;
	std::filesystem::path m_BackingFilePath; // fixed at construction

	std::mutex m_ListenerMutex; // guards the listener list and is held while listeners run
	std::vector<std::pair<ListenerID, Listener>> m_Listeners;
	ListenerID m_NextListenerID = 0;
};

} // namespace Vorna
