// Scene loading at scale: a 10k-entity scene file (tag, transform, static mesh with a material,
// point light) read back into a new scene, beside saving the same scene, against yaml-cpp parsing
// the same text and visiting every scalar (no entities, components or checks). No project is
// active, so each asset reference takes the reader's missing-asset path; logging is not started.

#include "Vorna/Scene/Scene.h"
#include "Vorna/Scene/Serialization/SceneLoadProgress.h"
#include "Vorna/Scene/Serialization/SceneSerializer.h"

#include "BenchTiming.h"
#include "SceneBenchScene.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace Vorna;

constexpr size_t EntityCount = 10'000;

// Counts the scalars below `node`, so the parse cannot be skipped.
size_t VisitScalars(const YAML::Node& node)
{
	if (node.IsScalar())
		return node.Scalar().size();
	size_t total = 0;
	for (const auto& element : node)
	{
		if (node.IsMap())
			total += VisitScalars(element.first) + VisitScalars(element.second);
		else
			total += VisitScalars(element);
	}
	return total;
}

} // namespace

int main()
{
	Ref<Scene> scene = Bench::BuildMeshAndLightScene(EntityCount);
	const std::filesystem::path path = std::filesystem::temp_directory_path() / "SceneLoadBench.vscene";
	if (!SceneSerializer(scene).Serialize(path))
		return EXIT_FAILURE;
	std::ifstream file(path, std::ios::binary);
	const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

	size_t loadedEntities = 0;
	size_t scalarBytes = 0;
	const double load = Bench::SecondsPerCall([&] {
		Ref<Scene> loaded = Ref<Scene>::Create();
		SceneLoadProgress progress;
		if (!SceneSerializer(loaded).Deserialize(path, &progress))
			std::abort();
		loadedEntities = progress.EntitiesLoaded;
	});
	const double save = Bench::SecondsPerCall([&] { SceneSerializer(scene).Serialize(path); });
	const double reference = Bench::SecondsPerCall([&] { scalarBytes = VisitScalars(YAML::Load(text)); });
	std::filesystem::remove(path);

	const double entities = double(EntityCount);
	fmt::print("SceneLoadBench: {} entities, {} bytes ({} loaded; {} scalar bytes)\n", EntityCount, text.size(), loadedEntities, scalarBytes);
	fmt::print("  scene load (file + parse + entities + text hash): {:8.0f} entities/s  {:8.2f} ms\n", entities / load, load * 1e3);
	fmt::print("  scene save (text + hash + file):                  {:8.0f} entities/s  {:8.2f} ms\n", entities / save, save * 1e3);
	fmt::print("  reference (bare yaml-cpp parse and walk):         {:8.0f} entities/s  {:8.2f} ms\n", entities / reference, reference * 1e3);
	fmt::print("  ratio load / reference: {:.2f}x the time (goal <= 1.30x); load / save: {:.2f}x the time\n", load / reference, load / save);
	return 0;
}
