// MuJoCo scene asset loading and content hashing, on the shared quadruped fixture (an MJCF file
// and a 19800-triangle binary STL torso). Loading (parse and compile) from the packed form, as an
// asset pack serves it, beside loading the same files from disk; hashing the scene's content
// beside a plain read of the same bytes. Logging is not started, so the asset's messages cost
// nothing.
//
// MuJoCo keeps the meshes it read from disk in its own asset cache (keyed by file name and
// time stamp); the load ratio is taken with that cache emptied before every load, so both forms
// parse and compile everything. Both forms with the cache kept are printed beside it.

#include "Vorna/Physics/Mujoco/MujocoSceneAsset.h"
#include "Vorna/Physics/Mujoco/MujocoScenePack.h"
#include "Vorna/Utilities/FileSystem.h"

#include "BenchTiming.h"
#include "Fixtures/Mujoco/MujocoFixtures.h"

#include <fmt/format.h>
#include <mujoco/mujoco.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using namespace Vorna;

constexpr uint64_t FnvOffsetBasis = 14695981039346656037ull;

// A fresh packed asset over a copy of the pack's entries and blob: the asset takes both over.
Ref<MujocoSceneAsset> LoadPacked(const MujocoScenePack& pack)
{
	Buffer blob;
	blob.Allocate(pack.GetBlob().Size);
	std::memcpy(blob.Data, pack.GetBlob().Data, blob.Size);
	return Ref<MujocoSceneAsset>::Create(pack.GetRootFile(), pack.GetEntries(), blob);
}

} // namespace

int main()
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "MujocoAssetBench";
	std::filesystem::remove_all(folder);
	const std::filesystem::path root = folder / "quadruped.xml";
	if (!TestSupport::WriteMujocoFixtures(folder))
		return EXIT_FAILURE;
	std::optional<MujocoScenePack> pack = MujocoScenePack::Gather(root);
	if (!pack || !Ref<MujocoSceneAsset>::Create(root)->GetModel() || !LoadPacked(*pack)->GetModel())
		return EXIT_FAILURE;

	const double cachedFileLoad = Bench::SecondsPerCall([&] { Ref<MujocoSceneAsset>::Create(root); });
	const double cachedPackedLoad = Bench::SecondsPerCall([&] { LoadPacked(*pack); });
	const double tableOnly = Bench::SecondsPerCall([&] { MujocoVFS vfs(pack->GetEntries(), pack->GetBlob()); });
	const double fileLoad = Bench::SecondsPerCall([&] {
		mj_clearCache(mj_getCache());
		Ref<MujocoSceneAsset>::Create(root);
	});
	const double packedLoad = Bench::SecondsPerCall([&] {
		mj_clearCache(mj_getCache());
		LoadPacked(*pack);
	});
	fmt::print("Asset load (parse + compile), file form:   {:8.3f} ms\n", fileLoad * 1e3);
	fmt::print("Asset load (parse + compile), packed form: {:8.3f} ms\n", packedLoad * 1e3);
	fmt::print("Packed / file load ratio: {:.3f}x (goal <= 1.10x)\n", packedLoad / fileLoad);
	fmt::print("With MuJoCo's mesh cache kept: file form {:.3f} ms, packed form {:.3f} ms, ratio {:.3f}x "
	           "(virtual file table alone {:.3f} ms)\n",
	           cachedFileLoad * 1e3, cachedPackedLoad * 1e3, cachedPackedLoad / cachedFileLoad, tableOnly * 1e3);

	const Ref<MujocoSceneAsset> fromFile = Ref<MujocoSceneAsset>::Create(root);
	const Ref<MujocoSceneAsset> fromPack = LoadPacked(*pack);
	const double megabytes = double(pack->GetBlob().Size) / 1e6;
	uint64_t sink = 0;
	const double fileHash = Bench::SecondsPerCall([&] {
		uint64_t hash = FnvOffsetBasis;
		fromFile->HashContent(hash);
		sink ^= hash;
	});
	const double packedHash = Bench::SecondsPerCall([&] {
		uint64_t hash = FnvOffsetBasis;
		fromPack->HashContent(hash);
		sink ^= hash;
	});
	const double plainRead = Bench::SecondsPerCall([&] {
		for (const MujocoVFS::PackedFileEntry& entry : pack->GetEntries())
		{
			Buffer bytes = FileSystem::ReadBytes(folder / entry.Name);
			sink ^= bytes.Size ? bytes.Data[bytes.Size - 1] : 0;
			bytes.Release();
		}
	});
	fmt::print("HashContent, file form:   {:8.1f} MB/s ({:.3f} MB)\n", megabytes / fileHash, megabytes);
	fmt::print("HashContent, packed form: {:8.1f} MB/s\n", megabytes / packedHash);
	fmt::print("Plain read of the files:  {:8.1f} MB/s\n", megabytes / plainRead);
	fmt::print("File-form hash / plain read time ratio: {:.2f}x\n", fileHash / plainRead);

	std::filesystem::remove_all(folder);
	return sink == 0x5A5A5A5A ? EXIT_FAILURE : EXIT_SUCCESS;
}
