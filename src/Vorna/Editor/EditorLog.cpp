#include "Vorna/Editor/EditorLog.h"

#include "Vorna/Core/Log.h"

#include <bit>

namespace Vorna {

namespace {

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
	return s_Instance;
}

EditorLog::EditorLog()
{
	const std::filesystem::path& logsDirectory = Log::GetLogsDirectory();
	if (logsDirectory.empty())
		return;

	m_BackingFilePath = logsDirectory / "EditorConsole.bin";
	m_BackingFile.open(m_BackingFilePath, std::ios::binary | std::ios::out | std::ios::trunc);
	if (!m_BackingFile.is_open())
		Log::PrintMessageTag(Log::Type::Core, Log::Level::Warn, "EditorLog", "Could not open console backing file {}", m_BackingFilePath.string());
}

void EditorLog::PushMessage(EditorLogType type, const ConsoleMessage& message)
{
	ConsoleMessage stored = message;
	stored.Type = type;
	{
		std::scoped_lock lock(m_MessagesMutex);
		stored.Sequence = m_MessageCounter++;
		AppendRecord(stored);
		m_Messages.push_back(stored);
		if (m_Messages.size() > MaxMessagesInMemory)
			m_Messages.pop_front();
	}

	std::scoped_lock lock(m_ListenersMutex);
	for (const auto& [id, listener] : m_Listeners)
		listener(stored);
}

void EditorLog::AppendRecord(const ConsoleMessage& message)
{
	if (!m_BackingFile.is_open())
		return;
	WriteLittleEndian<uint64_t>(m_BackingFile, message.Time);
	WriteLittleEndian<uint8_t>(m_BackingFile, uint8_t(message.Type));
	WriteLittleEndian<int16_t>(m_BackingFile, message.Flags);
	WriteLittleEndian<uint32_t>(m_BackingFile, uint32_t(message.LongMessage.size()));
	m_BackingFile.write(message.LongMessage.data(), std::streamsize(message.LongMessage.size()));
}

void EditorLog::FlushBackingFile()
{
	std::scoped_lock lock(m_MessagesMutex);
	if (m_BackingFile.is_open())
		m_BackingFile.flush();
}

std::filesystem::path EditorLog::GetBackingFilePath() const
{
	std::scoped_lock lock(m_MessagesMutex);
	return m_BackingFilePath;
}

uint64_t EditorLog::GetMessageCounter() const
{
	std::scoped_lock lock(m_MessagesMutex);
	return m_MessageCounter;
}

std::vector<ConsoleMessage> EditorLog::GetMessages() const
{
	std::scoped_lock lock(m_MessagesMutex);
	return { m_Messages.begin(), m_Messages.end() };
}

EditorLog::ListenerID EditorLog::AddListener(Listener listener)
{
	std::scoped_lock lock(m_ListenersMutex);
	const ListenerID id = m_NextListenerID++;
	m_Listeners.emplace_back(id, std::move(listener));
	return id;
}

void EditorLog::RemoveListener(ListenerID id)
{
	std::scoped_lock lock(m_ListenersMutex);
	std::erase_if(m_Listeners, [id](const auto& entry) { return entry.first == id; });
}

} // namespace Vorna
