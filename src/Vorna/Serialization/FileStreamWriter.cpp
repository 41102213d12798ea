#include "Vorna/Serialization/FileStreamWriter.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Utilities/FileSystem.h"

namespace Vorna {

FileStreamWriter::FileStreamWriter(const std::filesystem::path& path)
	: m_Path(path), m_TemporaryPath(FileSystem::CreateTemporarySibling(path))
{
	if (!m_TemporaryPath.empty())
		m_Stream.open(m_TemporaryPath, std::ios::out | std::ios::binary | std::ios::trunc);
	else
		m_Stream.setstate(std::ios::failbit);
}

FileStreamWriter::~FileStreamWriter()
{
	Close();
}

bool FileStreamWriter::IsStreamGood() const
{
	return m_Stream.good();
}

uint64_t FileStreamWriter::GetStreamPosition()
{
	return uint64_t(int64_t(m_Stream.tellp()));
}

void FileStreamWriter::SetStreamPosition(uint64_t position)
{
	m_Stream.seekp(std::streamoff(position));
}

bool FileStreamWriter::WriteData(const char* data, uint64_t size)
{
	m_Stream.write(data, std::streamsize(size));
	return m_Stream.good();
}

bool FileStreamWriter::Close()
{
	if (m_Closed)
		return m_Committed;
	m_Closed = true;

	if (m_TemporaryPath.empty())
		return false;
	m_Stream.flush();
	const bool complete = m_Stream.good();
	m_Stream.close();
	if (complete && !m_Stream.fail())
	{
		m_Committed = FileSystem::ReplaceWithTemporary(m_TemporaryPath, m_Path);
		return m_Committed;
	}

	std::error_code error;
	std::filesystem::remove(m_TemporaryPath, error);
	VN_CORE_WARN_TAG("FileSystem", "Failed to write {}; the file was left as it was", m_Path.string());
	return false;
}

} // namespace Vorna
