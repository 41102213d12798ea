// Mutation fuzzing of the asset pack reader: packs with a mesh collider, a convex hull set and an
// application binary are mutated and opened from a file with AssetPack::Load, then every listed
// asset is read with LoadAsset (under its scene and under scene 0) and the binary with
// ReadAppBinary. The sanitizers turn any read past the end, overflow or leak into a failure; the
// program itself checks that nothing read is larger than the file it came from.
//
// Usage: AssetPackFuzz [--seconds=N] [--seed=N]

#include "Vorna/Asset/AssetImporter.h"
#include "Vorna/Asset/ConvexHullFormat.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Serialization/AssetPack.h"
#include "Vorna/Serialization/MemoryStreamWriter.h"

#include "FuzzSupport.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using namespace Vorna;
using namespace Vorna::FuzzSupport;

void Put(Bytes& out, const auto& value)
{
	const char* bytes = reinterpret_cast<const char*>(&value);
	out.insert(out.end(), bytes, bytes + sizeof(value));
}

void PutString(Bytes& out, const Bytes& text)
{
	Put(out, uint64_t(text.size()));
	out.insert(out.end(), text.begin(), text.end());
}

Bytes HullBytes()
{
	Ref<ConvexHullAsset> asset = Ref<ConvexHullAsset>::Create();
	asset->Hulls = { { { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, { 0, 1, 2 } } };
	Buffer buffer;
	Bytes bytes;
	{
		MemoryStreamWriter stream(buffer, 4096);
		if (ConvexHullFormat::Write(stream, *asset))
			bytes.assign(reinterpret_cast<char*>(buffer.Data), reinterpret_cast<char*>(buffer.Data) + stream.GetStreamPosition());
	}
	buffer.Release();
	return bytes;
}

// A pack laid out as the format says: header, index, binary record, then each entry's data.
struct SeedEntry
{
	AssetType Type;
	Bytes Data; // the region as stored
};

Bytes MakePack(const std::map<uint64_t, std::map<uint64_t, SeedEntry>>& scenes, const std::string& binary)
{
	uint64_t indexSize = 20;
	for (const auto& [scene, assets] : scenes)
		indexSize += 30 + 32 * assets.size();
	const uint64_t binaryOffset = 16 + indexSize;
	uint64_t dataAt = binaryOffset + 8 + binary.size();

	Bytes index;
	Bytes data;
	Put(index, binaryOffset);
	Put(index, uint64_t(8 + binary.size()));
	Put(index, uint32_t(scenes.size()));
	for (const auto& [scene, assets] : scenes)
	{
		Put(index, scene);
		Put(index, uint64_t(0));
		Put(index, uint64_t(0));
		Put(index, uint16_t(0));
		Put(index, uint32_t(assets.size()));
		for (const auto& [handle, entry] : assets)
		{
			Put(index, handle);
			Put(index, dataAt);
			Put(index, uint64_t(entry.Data.size()));
			Put(index, uint16_t(entry.Type));
			Put(index, uint16_t(0));
			Put(index, uint32_t(0));
			data.insert(data.end(), entry.Data.begin(), entry.Data.end());
			dataAt += entry.Data.size();
		}
	}
	Bytes pack = { 'V', 'N', 'A', 'P' };
	Put(pack, uint32_t(3));
	Put(pack, uint64_t(202612170900));
	pack.insert(pack.end(), index.begin(), index.end());
	PutString(pack, Bytes(binary.begin(), binary.end()));
	pack.insert(pack.end(), data.begin(), data.end());
	return pack;
}

std::vector<Bytes> Seeds()
{
	const std::string colliderText = "ColliderMesh: 0\nEnableVertexWelding: true\nVertexWeldTolerance: 0.1\nColliderScale: [1, 1, 1]\n"
									 "ColliderMaterial:\n  Friction: 0.5\n  Restitution: 0.15\n";
	Bytes collider;
	PutString(collider, Bytes(colliderText.begin(), colliderText.end()));
	const Bytes hull = HullBytes();
	return {
		MakePack({ { 10, { { 1, { AssetType::MeshCollider, collider } }, { 2, { AssetType::ConvexHull, hull } } } }, { 20, { { 1, { AssetType::MeshCollider, collider } } } } },
			"client assembly"),
		MakePack({ { 5, { { 9, { AssetType::ConvexHull, hull } }, { 3, { AssetType::ScriptFile, {} } } } } }, ""),
		MakePack({}, "x"),
	};
}

// True when the pack loaded.
bool RunPack(const std::filesystem::path& path, const Bytes& input)
{
	{
		std::ofstream file(path, std::ios::binary | std::ios::trunc);
		file.write(input.data(), std::streamsize(input.size()));
	}
	Ref<AssetPack> pack = AssetPack::Load(path);
	if (!pack)
		return false;
	for (const auto& [sceneHandle, scene] : pack->GetFile().Index.Scenes)
	{
		for (const auto& [assetHandle, asset] : scene.Assets)
		{
			if (Ref<Asset> loaded = pack->LoadAsset(sceneHandle, assetHandle); loaded && loaded->Handle != assetHandle)
				Fail("a loaded asset does not carry its handle", input);
			pack->LoadAsset(0, assetHandle);
			pack->GetAssetType(0, assetHandle);
		}
	}
	Buffer binary = pack->ReadAppBinary();
	if (binary.Size > input.size())
		Fail("the application binary is larger than the file", input);
	binary.Release();
	return true;
}

} // namespace

int main(int argc, char** argv)
{
	const uint64_t seconds = Argument(argc, argv, "--seconds=", 3);
	const uint64_t seed = Argument(argc, argv, "--seed=", 20261217);
	AssetImporter::Init();
	const std::filesystem::path path = std::filesystem::temp_directory_path() / ("AssetPackFuzz." + std::to_string(getpid()) + ".vap");

	const std::vector<Bytes> seeds = Seeds();
	for (const Bytes& bytes : seeds)
	{
		if (!RunPack(path, bytes))
			Fail("a seed pack was refused", bytes);
	}

	Mutator mutator(seed);
	uint64_t runs = 0;
	uint64_t loaded = 0;
	const auto start = std::chrono::steady_clock::now();
	const auto end = start + std::chrono::seconds(seconds);
	while (std::chrono::steady_clock::now() < end)
	{
		for (int batch = 0; batch < 64; ++batch)
		{
			loaded += RunPack(path, mutator.Mutate(seeds[mutator.Below(seeds.size())], seeds));
			++runs;
		}
	}
	std::filesystem::remove(path);
	AssetImporter::Shutdown();
	const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	std::printf("AssetPackFuzz: %llu packs (%llu loaded) in %.0f s, seed %llu: no failures\n", (unsigned long long)runs, (unsigned long long)loaded, elapsed,
		(unsigned long long)seed);
	return 0;
}
