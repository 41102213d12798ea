#include "Vorna/Serialization/FileStreamReader.h"

#include <stdexcept>

namespace Vorna {

FileStreamReader::FileStreamReader(const std::filesystem::path& path)
	: m_Path(path), m_Stream(path, std::ios::in | std::ios::binary)
{
}

bool FileStreamReader::IsStreamGood() const
{
	return m_Stream.good();
}

uint64_t FileStreamReader::GetStreamPosition()
{
	return uint64_t(int64_t(m_Stream.tellg()));
}

void FileStreamReader::SetStreamPosition(uint64_t position)
{
	m_Stream.seekg(std::streamoff(position));
}

bool FileStreamReader::ReadData(char* destination, uint64_t size)
{
	if (m_ReadLimit != UINT64_MAX)
	{
		const uint64_t position = GetStreamPosition();
		if (!m_Stream.good() || position > m_ReadLimit || size > m_ReadLimit - position)
		{
			MarkFailed();
			return false;
		}
	}
	m_Stream.read(destination, std::streamsize(size));
	return m_Stream.good() && uint64_t(m_Stream.gcount()) == size;
}

uint64_t FileStreamReader::GetStreamLength()
{
	if (!m_Stream.good())
		return 0;
	const std::streampos position = m_Stream.tellg();
	m_Stream.seekg(0, std::ios::end);
	std::streampos end = m_Stream.tellg();
	m_Stream.seekg(position);
	if (m_ReadLimit != UINT64_MAX && end > std::streampos(std::streamoff(m_ReadLimit)))
		end = std::streampos(std::streamoff(m_ReadLimit));
	if (position < 0 || end < position)
		return 0;
	return uint64_t(end - position);
}

uint64_t FileStreamReader::ReadAsString(std::string& text)
{
	const uint64_t length = GetStreamLength();
	if (length == 0)
		return 0;

	const std::string fileName = m_Path.filename().string();
	std::string read(length, '\0');
	try
	{
		if (!ReadData(read.data(), length))
			throw std::runtime_error("Failed to read from file: " + fileName);
	}
	catch (const std::ios_base::failure& exception)
	{
		throw std::runtime_error("Failed to read from file: " + fileName + ": " + exception.what());
	}
	text = std::move(read);
	return length;
}

} // namespace Vorna
