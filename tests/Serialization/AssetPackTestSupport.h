#pragma once

// Small asset packs for the pack reader and the runtime asset manager: a byte-for-byte writer of
// the pack layout that does not use the engine's writer, and a serializer of text "blobs" that
// records what it was asked to write and read.

#include "Vorna/Asset/AssetSerializer.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace Vorna::TestSupport {

// An asset that is only its text; it reports whichever type it was made as.
struct BlobAsset : Asset
{
	BlobAsset(AssetType type, std::string text) : Type(type), Text(std::move(text)) {}
	AssetType GetAssetType() const override { return Type; }
	AssetType Type;
	std::string Text;
};

// What the blob serializer did; shared between the test and the importer's copy.
struct BlobLog
{
	std::mutex Mutex; // guards Written and Failing
	std::map<uint64_t, int> Written; // write attempts per handle
	std::set<uint64_t> Failing;      // handles whose next write fails (once)
	std::atomic<int> Reads = 0;
};

// Writes "blob <handle>" as a length-prefixed string; reads it back. Text starting with "broken"
// reads as a failure.
class BlobSerializer : public AssetSerializer
{
public:
	BlobSerializer(AssetType type, std::shared_ptr<BlobLog> log) : m_Type(type), m_Log(std::move(log)) {}

	void Serialize(const AssetMetadata&, const Ref<Asset>&) const override {}
	bool TryLoadData(const AssetMetadata&, Ref<Asset>&) const override { return false; }
	bool SerializeToAssetPack(UUID handle, FileStreamWriter& stream, AssetSerializationInfo& info) const override
	{
		{
			std::scoped_lock lock(m_Log->Mutex);
			m_Log->Written[handle]++;
			if (m_Log->Failing.erase(handle))
				return false;
		}
		info.Offset = stream.GetStreamPosition();
		stream.WriteString("blob " + std::to_string(uint64_t(handle)));
		info.Size = stream.GetStreamPosition() - info.Offset;
		return true;
	}
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override
	{
		m_Log->Reads++;
		stream.SetStreamPosition(info.PackedOffset);
		std::string text;
		if (!stream.ReadString(text) || text.starts_with("broken"))
			return nullptr;
		return Ref<BlobAsset>::Create(m_Type, text);
	}

private:
	AssetType m_Type;
	std::shared_ptr<BlobLog> m_Log;
};

// One entry of a hand-made pack: its type and the text stored for it (a length-prefixed string).
// `Size` overrides the stored size when set, and `Offset` the stored offset.
struct HandEntry
{
	AssetType Type = AssetType::Material;
	std::string Text;
	std::optional<uint64_t> Offset;
	std::optional<uint64_t> Size;
};

// Lays a pack out as the format describes: header, index, the application binary record, then
// every entry's data in index order (each entry its own copy, so two scenes may hold different
// data for one handle).
inline void WriteHandPack(const std::filesystem::path& path, const std::map<uint64_t, std::map<uint64_t, HandEntry>>& scenes, const std::string& binary = "",
	uint32_t version = 3)
{
	std::string data;
	const auto put = [](std::string& out, const auto& value) { out.append(reinterpret_cast<const char*>(&value), sizeof(value)); };
	const auto putString = [&](std::string& out, const std::string& text) {
		put(out, uint64_t(text.size()));
		out += text;
	};

	uint64_t indexSize = 20;
	for (const auto& [scene, assets] : scenes)
		indexSize += 30 + 32 * assets.size();
	const uint64_t binaryOffset = 16 + indexSize;
	uint64_t dataAt = binaryOffset + 8 + binary.size();

	std::string index;
	put(index, binaryOffset);
	put(index, uint64_t(8 + binary.size()));
	put(index, uint32_t(scenes.size()));
	for (const auto& [scene, assets] : scenes)
	{
		put(index, scene);
		put(index, uint64_t(0)); // scenes have no data in these packs
		put(index, uint64_t(0));
		put(index, uint16_t(0));
		put(index, uint32_t(assets.size()));
		for (const auto& [handle, entry] : assets)
		{
			std::string bytes;
			putString(bytes, entry.Text);
			put(index, handle);
			put(index, entry.Offset.value_or(dataAt));
			put(index, entry.Size.value_or(bytes.size()));
			put(index, uint16_t(entry.Type));
			put(index, uint16_t(0));
			put(index, uint32_t(0));
			data += bytes;
			dataAt += bytes.size();
		}
	}

	std::string file = "VNAP";
	put(file, version);
	put(file, uint64_t(202612170900));
	file += index;
	putString(file, binary);
	file += data;
	std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
}

} // namespace Vorna::TestSupport
