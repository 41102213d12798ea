// Mutation fuzzing of the readers of ".vchull" files and "MJVP" pack regions: valid seeds are
// mutated (bit flips, interesting integers over counts and lengths, cuts, insertions, deletions,
// splices) and fed to the readers through a memory stream. The sanitizers turn any read past the
// end, overflow or leak into a failure; the program itself checks that no reader allocates more
// than the input could hold and that an accepted region's files lie inside its data block.
//
// Usage: AssetReaderFuzz [--seconds=N] [--seed=N]

#include "Vorna/Asset/ConvexHullFormat.h"
#include "Vorna/Asset/MujocoScenePackRegion.h"
#include "Vorna/Physics/Decomposition/ConvexHullAsset.h"
#include "Vorna/Physics/Mujoco/MujocoVFS.h"
#include "Vorna/Serialization/MemoryStreamReader.h"
#include "Vorna/Serialization/MemoryStreamWriter.h"

#include "FuzzSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Vorna;
using namespace Vorna::FuzzSupport;

Bytes Written(uint64_t capacity, const auto& write)
{
	Buffer buffer;
	Bytes bytes;
	{
		MemoryStreamWriter stream(buffer, capacity);
		if (write(stream))
			bytes.assign(reinterpret_cast<char*>(buffer.Data), reinterpret_cast<char*>(buffer.Data) + stream.GetStreamPosition());
	}
	buffer.Release();
	return bytes;
}

std::vector<Bytes> HullSeeds()
{
	std::vector<Bytes> seeds;
	Ref<ConvexHullAsset> asset = Ref<ConvexHullAsset>::Create();
	seeds.push_back(Written(4096, [&](StreamWriter& stream) { return ConvexHullFormat::Write(stream, *asset); }));
	asset->SourceMesh = 1234;
	asset->Settings.DetailRegions = { {}, { { 1, 2, 3 }, { 1, 1, 1 }, { 0, 0, 0 }, 3 } };
	asset->Hulls = { { { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } }, { 0, 1, 2, 0, 1, 3, 0, 2, 3, 1, 2, 3 } }, { { { 2, 2, 2 } }, {} }, {} };
	seeds.push_back(Written(4096, [&](StreamWriter& stream) { return ConvexHullFormat::Write(stream, *asset); }));
	return seeds;
}

std::vector<Bytes> RegionSeeds()
{
	std::vector<Bytes> seeds;
	const std::string files = "<mujoco><include file=\"a.xml\"/></mujoco><mujoco/>v 0 0 0\n";
	Buffer blob;
	blob.Allocate(files.size());
	blob.Write(files.data(), files.size());
	const MujocoScenePack pack("scene.xml", { { "scene.xml", 0, 40 }, { "a.xml", 40, 9 }, { "meshes/m.obj", 49, files.size() - 49 } }, blob);
	seeds.push_back(Written(4096, [&](StreamWriter& stream) { return MujocoScenePackRegion::Write(stream, "Robots/scene.xml", pack); }));

	Buffer single;
	single.Allocate(1);
	single.Write("x", 1);
	const MujocoScenePack small("s.xml", { { "s.xml", 0, 1 } }, single);
	seeds.push_back(Written(4096, [&](StreamWriter& stream) { return MujocoScenePackRegion::Write(stream, "s.xml", small); }));
	return seeds;
}

// True when the reader accepted the input.
bool RunHullReader(const Bytes& input)
{
	Buffer buffer(const_cast<char*>(input.data()), input.size());
	MemoryStreamReader stream(buffer);
	ConvexHullAsset asset;
	const bool accepted = ConvexHullFormat::Read(stream, asset) == ConvexHullFormat::ReadResult::Ok;
	// Every array element stands for bytes of the input, and every hull for at least its two
	// counts, even when the read stopped part-way.
	uint64_t arrays = asset.Settings.DetailRegions.size() * 40;
	for (const Decomposition::ConvexHull& hull : asset.Hulls)
		arrays += hull.Vertices.size() * 12 + hull.Indices.size() * 4;
	if (arrays > input.size() || asset.Hulls.size() * 8 > input.size())
		Fail("the hull reader holds more than the input could", input);
	return accepted;
}

bool RunRegionReader(const Bytes& input, uint64_t regionSize)
{
	Buffer buffer(const_cast<char*>(input.data()), input.size());
	MemoryStreamReader stream(buffer);
	std::optional<MujocoScenePack> pack = MujocoScenePackRegion::Read(stream, regionSize);
	if (!pack)
		return false;
	if (pack->GetBlob().Size > std::min<uint64_t>(regionSize, input.size()))
		Fail("the region reader took a data block larger than the region", input);
	for (const MujocoVFS::PackedFileEntry& entry : pack->GetEntries())
	{
		if (entry.Offset > pack->GetBlob().Size || entry.Size > pack->GetBlob().Size - entry.Offset)
			Fail("an accepted file lies outside the data block", input);
	}
	MujocoVFS vfs(pack->GetEntries(), pack->GetBlob());
	return true;
}

} // namespace

int main(int argc, char** argv)
{
	const uint64_t seconds = Argument(argc, argv, "--seconds=", 3);
	const uint64_t seed = Argument(argc, argv, "--seed=", 20261217);

	const std::vector<Bytes> hullSeeds = HullSeeds();
	const std::vector<Bytes> regionSeeds = RegionSeeds();
	for (const Bytes& bytes : hullSeeds)
	{
		if (!RunHullReader(bytes))
			Fail("a hull seed was refused", bytes);
	}
	for (const Bytes& bytes : regionSeeds)
	{
		if (!RunRegionReader(bytes, bytes.size()))
			Fail("a region seed was refused", bytes);
	}

	Mutator mutator(seed);
	uint64_t hullRuns = 0;
	uint64_t hullAccepted = 0;
	uint64_t regionRuns = 0;
	uint64_t regionAccepted = 0;
	const auto start = std::chrono::steady_clock::now();
	const auto end = start + std::chrono::seconds(seconds);
	while (std::chrono::steady_clock::now() < end)
	{
		for (int batch = 0; batch < 256; ++batch)
		{
			const Bytes hull = mutator.Mutate(hullSeeds[mutator.Below(hullSeeds.size())], hullSeeds);
			hullAccepted += RunHullReader(hull);
			++hullRuns;

			const Bytes region = mutator.Mutate(regionSeeds[mutator.Below(regionSeeds.size())], regionSeeds);
			const uint64_t regionSize = mutator.Below(4) == 0 ? mutator.Below(region.size() + 8) : region.size();
			regionAccepted += RunRegionReader(region, regionSize);
			++regionRuns;
		}
	}
	const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	std::printf("AssetReaderFuzz: %llu .vchull inputs (%llu accepted), %llu MJVP inputs (%llu accepted) in %.0f s, seed %llu: no failures\n",
	            (unsigned long long)hullRuns, (unsigned long long)hullAccepted, (unsigned long long)regionRuns, (unsigned long long)regionAccepted, elapsed,
	            (unsigned long long)seed);
	return 0;
}
