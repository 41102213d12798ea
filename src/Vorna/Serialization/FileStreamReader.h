#pragma once

#include "Vorna/Serialization/StreamReader.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace Vorna {

// Reads a binary file. One thread at a time.
class FileStreamReader : public StreamReader
{
public:
	explicit FileStreamReader(const std::filesystem::path& path);

	bool IsStreamGood() const override;
	uint64_t GetStreamPosition() override;
	void SetStreamPosition(uint64_t position) override;
	bool ReadData(char* destination, uint64_t size) override;
	// Bytes from the read position to the end of the file (the file's size right after opening).
	uint64_t GetStreamLength() override;
	uint64_t GetRemainingBytes() override { return GetStreamLength(); }

	// Reads everything from the position to the end into `text` and returns the count; 0, the
	// text untouched, when nothing remains. Throws std::runtime_error ("Failed to read from
	// file: <name>") when the read fails.
	uint64_t ReadAsString(std::string& text);

	// Confines reads to bytes before the offset `end`: a read that would cross it fails, and the
	// length and remaining bytes count only up to it. For readers of one region of a larger file.
	void SetReadLimit(uint64_t end) { m_ReadLimit = end; }

protected:
	void MarkFailed() override { m_Stream.setstate(std::ios::failbit); }

private:
	std::filesystem::path m_Path;
	std::ifstream m_Stream;
	uint64_t m_ReadLimit = UINT64_MAX;
};

} // namespace Vorna
