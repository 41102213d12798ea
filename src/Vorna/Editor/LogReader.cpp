#include "Vorna/Editor/LogReader.h"

#include "Vorna/Core/Log/EditorConsoleSink.h"
#include "Vorna/Editor/EditorLog.h"

namespace Vorna {

namespace {

// The fixed head of one backing-file record: time, type, flags, text length (15 bytes).
struct RecordHead
{
	int64_t Time = 0;
	uint8_t Type = 0;
	int16_t Flags = 0;
	uint32_t Length = 0;

	static constexpr uint64_t Size = 15;
};

template<typename T>
bool ReadLittleEndian(std::istream& stream, T& value)
{
	return bool(stream.read(reinterpret_cast<char*>(&value), sizeof(T)));
}

bool ReadHead(std::istream& stream, RecordHead& head)
{
	return ReadLittleEndian(stream, head.Time) && ReadLittleEndian(stream, head.Type) && ReadLittleEndian(stream, head.Flags)
		&& ReadLittleEndian(stream, head.Length);
}

} // namespace

void LogReader::SetFilters(bool showCore, bool showApp, uint16_t levelMask)
{
	if (showCore == m_ShowCore && showApp == m_ShowApp && levelMask == m_LevelMask)
		return;
	m_ShowCore = showCore;
	m_ShowApp = showApp;
	m_LevelMask = levelMask;
	RebuildFiltered();
}

void LogReader::RebuildFiltered()
{
	m_Filtered.clear();
	for (const IndexEntry& entry : m_Index)
	{
		if (PassesFilter(entry))
			m_Filtered.push_back(entry.Offset);
	}
}

bool LogReader::PassesFilter(const IndexEntry& entry) const
{
	const bool typeShown = (entry.Type == uint8_t(EditorLogType::Core) && m_ShowCore) || (entry.Type == uint8_t(EditorLogType::App) && m_ShowApp);
	return typeShown && (m_LevelMask & uint16_t(entry.Flags)) != 0;
}

void LogReader::Refresh()
{
	const std::filesystem::path& path = EditorLog::GetBackingFilePath();
	if (path.empty())
		return;
	EditorLog::FlushBackingFile();
	RefreshFrom(path);
}

void LogReader::RefreshFrom(const std::filesystem::path& path)
{
	if (path != m_Path)
	{
		Reset();
		m_Path = path;
	}
	m_File.close();
	m_File.clear();
	m_File.open(m_Path, std::ios::in | std::ios::binary);
	if (m_File.is_open())
		ScanTail();
}

void LogReader::Reset()
{
	m_File.close();
	m_Path.clear();
	m_Index.clear();
	m_Filtered.clear();
	m_ScanPosition = 0;
}

void LogReader::ScanTail()
{
	m_File.clear();
	m_File.seekg(0, std::ios::end);
	const std::streamoff fileEnd = m_File.tellg();
	if (fileEnd < 0)
		return;
	m_File.seekg(std::streamoff(m_ScanPosition));
	const size_t firstNew = m_Index.size();

	// A record counts only once all of it is in the file: the editor log may be in the middle of
	// appending one, and a seek past the end would not tell.
	while (m_ScanPosition + RecordHead::Size <= uint64_t(fileEnd))
	{
		RecordHead head;
		if (!ReadHead(m_File, head))
			break;
		const uint64_t recordEnd = m_ScanPosition + RecordHead::Size + head.Length;
		if (recordEnd > uint64_t(fileEnd))
			break;
		m_Index.push_back({ m_ScanPosition, head.Type, head.Flags });
		m_ScanPosition = recordEnd;
		m_File.seekg(std::streamoff(m_ScanPosition));
	}
	m_File.clear();

	for (size_t i = firstNew; i < m_Index.size(); i++)
	{
		if (PassesFilter(m_Index[i]))
			m_Filtered.push_back(m_Index[i].Offset);
	}
}

ConsoleMessage LogReader::Get(size_t row)
{
	if (row >= m_Filtered.size() || !m_File.is_open())
		return {};

	m_File.clear();
	m_File.seekg(std::streamoff(m_Filtered[row]));
	RecordHead head;
	if (!ReadHead(m_File, head))
		return {};
	std::string text(head.Length, '\0');
	if (!m_File.read(text.data(), std::streamsize(text.size())))
		return {};

	ConsoleMessage message;
	message.ShortMessage = MakeShortMessage(text);
	message.LongMessage = std::move(text);
	message.Flags = head.Flags;
	message.Time = head.Time;
	message.Type = EditorLogType(head.Type);
	return message;
}

} // namespace Vorna
