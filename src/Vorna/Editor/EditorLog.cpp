#include "Vorna/Editor/EditorLog.h"

#include "Vorna/Core/Log.h"

#include <bit>

namespace Vorna {

namespace {

// Set while this thread runs the listeners, so that a listener that logs is not called again
// from inside itself (which would also take the listener mutex twice).
thread_local bool s_AnnouncingOnThisThread = false;

template<typename T>
void WriteLittleEndian(std::ofstream& stream, T value)
{
	static_assert(std::endian::native == std::endian::little, "records are written in native little-endian order");
	stream.write(reinterpret_cast<const char*>(&value), sizeof(T));
}

} // namespace

EditorLog& EditorLog::Get()
{
	static EditorLog s_Instance;
	// Reported once the instance exists: the warning must not re-enter the log's creation.
	[[maybe_unused]] static const bool s_Reported = (s_Instance.ReportUnopenableBackingFile(), true);
	return s_Instance;
}

EditorLog::EditorLog()
{
	for (const int16_t flags : { ConsoleMessageFlags::Info, ConsoleMessageFlags::Warning, ConsoleMessageFlags::Error })
		m_RingBuffers.emplace(flags, RingBuffer<ConsoleMessage>(k_RetentionPerLevel));

	const std::filesystem::path& logsDirectory = Log::GetLogsDirectory();
	if (logsDirectory.empty())
		return;
	m_BackingFilePath = logsDirectory / "EditorConsole.bin";
	m_BackingFile.open(m_BackingFilePath, std::ios::binary | std::ios::out | std::ios::trunc);
}

EditorLog::~EditorLog() = default;

void EditorLog::ReportUnopenableBackingFile() const
{
	if (m_BackingFilePath.empty() || m_BackingFile.is_open())
		return;
	// Never through the console sink: it may be the one creating the log right now, under its lock.
	Log::PrintMessageTagToFiles(Log::Type::Core, Log::Level::Warn, "EditorLog", fmt::format("Could not open console backing file {}", m_BackingFilePath.string()));
}

void EditorLog::PushMessage(EditorLogType type, const ConsoleMessage& message)
{
	EditorLog& log = Get();
	ConsoleMessage stored = message;
	stored.Type = type;
	log.Store(stored);
	if (!s_AnnouncingOnThisThread)
		log.Announce(stored);
}

void EditorLog::Store(ConsoleMessage& message)
{
	std::scoped_lock lock(m_LogMutex);
	message.Sequence = m_NextSequence.fetch_add(1);
	// Flags other than a single known severity get a buffer of capacity 0: written, not kept.
	m_RingBuffers.try_emplace(message.Flags, 0).first->second.PushBack(message);
	WriteRecord(message);
	m_ChangeCounter.fetch_add(1);
}

void EditorLog::WriteRecord(const ConsoleMessage& message)
{
	if (!m_BackingFile.is_open())
		return;
	WriteLittleEndian<int64_t>(m_BackingFile, message.Time);
	WriteLittleEndian<uint8_t>(m_BackingFile, uint8_t(message.Type));
	WriteLittleEndian<int16_t>(m_BackingFile, message.Flags);
	WriteLittleEndian<uint32_t>(m_BackingFile, uint32_t(message.LongMessage.size()));
	m_BackingFile.write(message.LongMessage.data(), std::streamsize(message.LongMessage.size()));
}

void EditorLog::Announce(const ConsoleMessage& message)
{
	std::scoped_lock lock(m_ListenerMutex);
	s_AnnouncingOnThisThread = true;
	for (const auto& [id, listener] : m_Listeners)
	{
		if (listener)
			listener(message);
	}
	s_AnnouncingOnThisThread = false;
}

void EditorLog::Clear(EditorLogType type)
{
	EditorLog& log = Get();
	{
		std::scoped_lock lock(log.m_LogMutex);
		std::vector<ConsoleMessage> kept;
		for (auto& [flags, buffer] : log.m_RingBuffers)
		{
			kept.clear();
			for (uint64_t i = 0; i < buffer.GetCount(); ++i)
			{
				if (buffer[i].Type != type)
					kept.push_back(buffer[i]);
			}
			buffer.Clear();
			for (const ConsoleMessage& message : kept)
				buffer.PushBack(message);
		}
	}
	log.m_ChangeCounter.fetch_add(1);
}

void EditorLog::ClearAll()
{
	EditorLog& log = Get();
	{
		std::scoped_lock lock(log.m_LogMutex);
		for (auto& [flags, buffer] : log.m_RingBuffers)
			buffer.Clear();
	}
	log.m_ChangeCounter.fetch_add(1);
}

EditorLog::ListenerID EditorLog::AddListener(const Listener& listener)
{
	EditorLog& log = Get();
	std::scoped_lock lock(log.m_ListenerMutex);
	const ListenerID id = log.m_NextListenerID++;
	log.m_Listeners.emplace_back(id, listener);
	return id;
}

void EditorLog::RemoveListener(ListenerID id)
{
	EditorLog& log = Get();
	std::scoped_lock lock(log.m_ListenerMutex);
	std::erase_if(log.m_Listeners, [id](const auto& entry) { return entry.first == id; });
}

void EditorLog::Lock()
{
	Get().m_LogMutex.lock();
}

void EditorLog::Unlock()
{
	Get().m_LogMutex.unlock();
}

void EditorLog::FlushBackingFile()
{
	EditorLog& log = Get();
	std::scoped_lock lock(log.m_LogMutex);
	if (log.m_BackingFile.is_open())
		log.m_BackingFile.flush();
}

const EditorLog::RingBufferMap& EditorLog::GetRingBuffers()
{
	return Get().m_RingBuffers;
}

uint64_t EditorLog::GetChangeCounter()
{
	return Get().m_ChangeCounter.load();
}

const std::filesystem::path& EditorLog::GetBackingFilePath()
{
	return Get().m_BackingFilePath;
}

} // namespace Vorna
