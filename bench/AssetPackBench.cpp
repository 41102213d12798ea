// Asset packs: the build rate of AssetPackSerializer::Serialize (4 scenes sharing 128 assets of
// 64 KiB each, every asset stored once) against writing the same bytes to a file in one go; and
// the latency of AssetPack::LoadAsset, cold (pages dropped from the cache first) and warm, against
// a bare open, pread and close of the same region. Ratios matter, absolute times do not.

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/AssetSerializer.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Serialization/AssetPack.h"
#include "Vorna/Serialization/AssetPackSerializer.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "BenchTiming.h"
#include "Support/FakeAssetManager.h"

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace Vorna;

constexpr uint64_t AssetBytes = 64 * 1024;
constexpr uint64_t AssetCount = 128;
constexpr uint64_t SceneCount = 4;

struct BlobAsset : Asset
{
	AssetType GetAssetType() const override { return AssetType::Material; }
	Buffer Bytes;
	~BlobAsset() override { Bytes.Release(); }
};

// Packs a fixed block per asset; reads it back into a new buffer.
class BlobSerializer : public AssetSerializer
{
public:
	BlobSerializer() { m_Block.assign(AssetBytes, 'v'); }
	void Serialize(const AssetMetadata&, const Ref<Asset>&) const override {}
	bool TryLoadData(const AssetMetadata&, Ref<Asset>&) const override { return false; }
	bool SerializeToAssetPack(UUID, FileStreamWriter& stream, AssetSerializationInfo& info) const override
	{
		info.Offset = stream.GetStreamPosition();
		stream.WriteBuffer(Buffer(const_cast<char*>(m_Block.data()), m_Block.size()));
		info.Size = stream.GetStreamPosition() - info.Offset;
		return stream.IsStreamGood();
	}
	Ref<Asset> DeserializeFromAssetPack(FileStreamReader& stream, const AssetPackFile::AssetInfo& info) const override
	{
		stream.SetStreamPosition(info.PackedOffset);
		Ref<BlobAsset> asset = Ref<BlobAsset>::Create();
		return stream.ReadBuffer(asset->Bytes) ? asset : nullptr;
	}

private:
	std::string m_Block;
};

void DropFromPageCache(const std::filesystem::path& path)
{
	const int file = open(path.c_str(), O_RDONLY);
	if (file < 0)
		return;
	fdatasync(file);
	posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
	close(file);
}

// The reference read: what LoadAsset must do at the least, one open and one read per region.
void BareRead(const std::filesystem::path& path, const AssetPackFile::AssetInfo& info, std::vector<char>& into)
{
	const int file = open(path.c_str(), O_RDONLY);
	into.resize(info.PackedSize);
	if (pread(file, into.data(), info.PackedSize, off_t(info.PackedOffset)) != ssize_t(info.PackedSize))
		std::abort();
	close(file);
}

} // namespace

int main()
{
	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = std::filesystem::temp_directory_path();
	auto manager = Ref<TestSupport::FakeAssetManager>::Create();
	Project::SetActiveState(project, manager);
	AssetImporter::Init();
	AssetImporter::RegisterSerializer(AssetType::Material, std::make_unique<BlobSerializer>());

	AssetPackFile index;
	for (uint64_t scene = 1; scene <= SceneCount; ++scene)
	{
		manager->Known[scene] = Ref<BlobAsset>::Create();
		for (uint64_t asset = 1000; asset < 1000 + AssetCount; ++asset)
		{
			manager->Known[asset] = Ref<BlobAsset>::Create();
			index.Index.Scenes[scene].Assets[asset].Type = AssetType::Material;
		}
	}
	AssetImporter::RegisterSerializer(AssetType::Scene, std::make_unique<BlobSerializer>());

	const std::filesystem::path path = std::filesystem::temp_directory_path() / "AssetPackBench.vap";
	const std::filesystem::path reference = std::filesystem::temp_directory_path() / "AssetPackBench.raw";
	AssetPackFile written;
	const double build = Bench::SecondsPerCall([&] {
		written = index;
		std::atomic<float> progress = 0.0f;
		if (!AssetPackSerializer::Serialize(path, written, {}, progress))
			std::abort();
	});
	const uint64_t packBytes = std::filesystem::file_size(path);
	const std::string flat(packBytes, 'v');
	const double bareWrite = Bench::SecondsPerCall([&] {
		FileStreamWriter stream(reference); // the same temporary sibling and rename as the pack
		stream.WriteData(flat.data(), flat.size());
		if (!stream.Close())
			std::abort();
	});
	const double megabytes = double(packBytes) / (1024.0 * 1024.0);
	fmt::print("build: {:.1f} MiB pack at {:.0f} MB/s; one write of the same bytes at {:.0f} MB/s; ratio {:.2f}\n", megabytes, megabytes / build, megabytes / bareWrite,
		bareWrite / build);

	Ref<AssetPack> pack = AssetPack::Load(path);
	if (!pack)
		return EXIT_FAILURE;
	const AssetPackFile::AssetInfo& info = pack->GetFile().Index.Scenes.at(1).Assets.at(1000);
	std::vector<char> bytes;

	const auto cold = [&](const std::function<void()>& read) {
		return Bench::SecondsPerCall([&] {
			DropFromPageCache(path);
			read();
		});
	};
	const auto load = [&] {
		if (!pack->LoadAsset(1, 1000))
			std::abort();
	};
	const auto bare = [&] { BareRead(path, info, bytes); };
	const double coldLoad = cold(load);
	const double coldBare = cold(bare);
	const double warmLoad = Bench::SecondsPerCall(load);
	const double warmBare = Bench::SecondsPerCall(bare);
	fmt::print("LoadAsset of 64 KiB: cold {:.1f} us, warm {:.1f} us\n", coldLoad * 1e6, warmLoad * 1e6);
	fmt::print("bare pread of the same region: cold {:.1f} us, warm {:.1f} us\n", coldBare * 1e6, warmBare * 1e6);
	fmt::print("ratio (LoadAsset / pread): cold {:.2f}, warm {:.2f}\n", coldLoad / coldBare, warmLoad / warmBare);

	pack = nullptr;
	std::filesystem::remove(path);
	std::filesystem::remove(reference);
	AssetImporter::Shutdown();
	Project::SetActiveState(nullptr, nullptr);
	return EXIT_SUCCESS;
}
