#include "Vorna/Asset/MujocoScenePackRegion.h"

#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Serialization/StreamReader.h"
#include "Vorna/Serialization/StreamWriter.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Vorna::MujocoScenePackRegion {

namespace {

// Magic, version, reserved and file count.
constexpr uint64_t HeadSize = 12;
// A file record with an empty path: length, offset, size.
constexpr uint64_t MinRecordSize = 24;

uint32_t MagicValue(const char (&magic)[4])
{
	uint32_t value = 0;
	std::memcpy(&value, magic, sizeof(value));
	return value;
}

// Reads what the stream holds of the region: bounded by both.
class RegionReader
{
public:
	RegionReader(StreamReader& stream, uint64_t regionSize) : m_Stream(stream), m_Start(stream.GetStreamPosition()), m_Size(regionSize) {}

	uint64_t Remaining()
	{
		const uint64_t used = m_Stream.GetStreamPosition() - m_Start;
		return used > m_Size ? 0 : std::min(m_Size - used, m_Stream.GetRemainingBytes());
	}

	bool ReadString(std::string& text)
	{
		uint64_t length = 0;
		if (!m_Stream.ReadRaw(length) || length > Remaining())
			return false;
		text.resize(length);
		return m_Stream.ReadData(text.data(), length);
	}

	StreamReader& Stream() { return m_Stream; }

private:
	StreamReader& m_Stream;
	uint64_t m_Start;
	uint64_t m_Size;
};

bool Damaged(std::string_view what)
{
	EditorAppLog::Error("MuJoCo scene pack is damaged: {}", what);
	return false;
}

bool ReadTable(RegionReader& region, uint32_t count, uint64_t dataSize, std::vector<MujocoVFS::PackedFileEntry>& entries)
{
	if (count > region.Remaining() / MinRecordSize)
		return Damaged("the file count does not fit in the region");
	entries.resize(count);
	for (MujocoVFS::PackedFileEntry& entry : entries)
	{
		if (!region.ReadString(entry.Name) || !region.Stream().ReadRaw(entry.Offset) || !region.Stream().ReadRaw(entry.Size))
			return Damaged("the file table is cut short");
		// Written so that no sum can wrap.
		if (entry.Offset > dataSize || entry.Size > dataSize - entry.Offset)
			return Damaged(fmt::format("file '{}' lies outside the data block", entry.Name));
	}
	return true;
}

} // namespace

bool Write(StreamWriter& stream, const std::filesystem::path& rootPath, const MujocoScenePack& pack)
{
	const std::vector<MujocoVFS::PackedFileEntry>& entries = pack.GetEntries();
	bool written = stream.WriteData(Magic, sizeof(Magic)) && stream.WriteRaw(Version) && stream.WriteRaw(uint16_t(0)) &&
	               stream.WriteRaw(uint32_t(entries.size())) && stream.WriteString(rootPath.lexically_normal().generic_string()) &&
	               stream.WriteRaw(uint64_t(pack.GetBlob().Size));
	for (const MujocoVFS::PackedFileEntry& entry : entries)
		written = written && stream.WriteString(entry.Name) && stream.WriteRaw(entry.Offset) && stream.WriteRaw(entry.Size);
	return written && stream.WriteData(reinterpret_cast<const char*>(pack.GetBlob().Data), pack.GetBlob().Size);
}

std::optional<MujocoScenePack> Read(StreamReader& stream, uint64_t regionSize)
{
	RegionReader region(stream, regionSize);
	char magic[4] = {};
	uint16_t version = 0;
	uint16_t reserved = 0;
	uint32_t count = 0;
	if (region.Remaining() < HeadSize || !stream.ReadData(magic, sizeof(magic)) || !stream.ReadRaw(version) || !stream.ReadRaw(reserved) ||
	    !stream.ReadRaw(count))
	{
		Damaged("the header is cut short");
		return std::nullopt;
	}
	if (std::memcmp(magic, Magic, sizeof(Magic)) != 0)
	{
		EditorAppLog::Error("Invalid MuJoCo scene pack magic (expected {}, got {})", MagicValue(Magic), MagicValue(magic));
		return std::nullopt;
	}
	if (version != Version)
	{
		EditorAppLog::Error("Unsupported MuJoCo scene pack version: {}", version);
		return std::nullopt;
	}

	std::string rootPath;
	uint64_t dataSize = 0;
	if (!region.ReadString(rootPath) || !stream.ReadRaw(dataSize))
	{
		Damaged("the root path is cut short");
		return std::nullopt;
	}
	std::vector<MujocoVFS::PackedFileEntry> entries;
	if (!ReadTable(region, count, dataSize, entries))
		return std::nullopt;
	if (dataSize == 0)
	{
		EditorAppLog::Error("Failed to allocate memory for MuJoCo scene blob (size {})", dataSize);
		return std::nullopt;
	}
	if (dataSize > region.Remaining())
	{
		Damaged("the data block is larger than the region");
		return std::nullopt;
	}

	Buffer blob;
	if (!stream.ReadBuffer(blob, dataSize))
	{
		Damaged("the data block is cut short");
		return std::nullopt;
	}
	return MujocoScenePack(std::filesystem::path(rootPath).filename(), std::move(entries), blob);
}

} // namespace Vorna::MujocoScenePackRegion
