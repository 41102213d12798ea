#pragma once

#include "Vorna/Serialization/StreamWriter.h"

#include <filesystem>
#include <fstream>

namespace Vorna {

// Writes a binary file. The bytes go to a temporary sibling of the path, which replaces the file
// only when the writer is closed with no failed write: a crash or a failure mid-way leaves the
// old file as it was. One thread at a time.
class FileStreamWriter : public StreamWriter
{
public:
	explicit FileStreamWriter(const std::filesystem::path& path);
	// Closes the writer (see Close).
	~FileStreamWriter() override;

	FileStreamWriter(const FileStreamWriter&) = delete;
	FileStreamWriter& operator=(const FileStreamWriter&) = delete;

	bool IsStreamGood() const override;
	// The write offset; all bits set once the stream has failed.
	uint64_t GetStreamPosition() override;
	// Moves to an absolute offset, for filling in headers written as placeholders.
	void SetStreamPosition(uint64_t position) override;
	bool WriteData(const char* data, uint64_t size) override;

	// Finishes the file: when every write succeeded, flushes it and renames it over the path;
	// otherwise drops it. True when the path now holds what was written. Later calls return
	// the first answer.
	bool Close();

private:
	std::filesystem::path m_Path;
	std::filesystem::path m_TemporaryPath;
	std::ofstream m_Stream;
	bool m_Closed = false;
	bool m_Committed = false;
};

} // namespace Vorna
