// Model file import: a generated OBJ of a 1000 x 1000 vertex grid (1M vertices after Assimp joins
// identical corners, 1,996,002 triangles, normals and texture coordinates given) read by Assimp's
// ReadFile alone, with the importer's properties and flags, against the mesh importer's whole
// import into a mesh source (the same ReadFile, then submeshes, vertices, triangles, triangle
// cache, nodes, bounds and the material). A third line times packing the vertices into their
// 28-byte GPU form, which happens when the source is first drawn. Target: ours / ReadFile <= 1.5.

#include "Vorna/Asset/MeshImport/AssimpMeshImporter.h"
#include "Vorna/Core/Log.h"
#include "Vorna/Project/Project.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/PackedVertex.h"

#include "Support/FakeAssetManager.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

using namespace Vorna;

constexpr uint32_t Side = 1000;

void WriteGrid(const std::filesystem::path& path)
{
	FILE* file = std::fopen(path.c_str(), "w");
	if (!file)
		std::abort();
	std::fprintf(file, "vn 0 1 0\n");
	for (uint32_t z = 0; z < Side; ++z)
		for (uint32_t x = 0; x < Side; ++x)
			std::fprintf(file, "v %u %.3f %u\nvt %.4f %.4f\n", x, 0.001f * float((x * 7 + z * 13) % 100), z, float(x) / Side, float(z) / Side);
	for (uint32_t z = 0; z + 1 < Side; ++z)
	{
		for (uint32_t x = 0; x + 1 < Side; ++x)
		{
			// OBJ numbers vertices from 1.
			const uint32_t a = z * Side + x + 1, b = a + 1, c = a + Side, d = c + 1;
			std::fprintf(file, "f %u/%u/1 %u/%u/1 %u/%u/1\nf %u/%u/1 %u/%u/1 %u/%u/1\n", a, a, c, c, b, b, b, b, c, c, d, d);
		}
	}
	std::fclose(file);
}

// Seconds of the best of three calls: each call takes seconds, so fewer runs than the usual bench.
double BestSeconds(const std::function<void()>& call)
{
	double best = 1e30;
	for (int run = 0; run < 3; ++run)
	{
		const auto start = std::chrono::steady_clock::now();
		call();
		best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
	}
	return best;
}

} // namespace

int main()
{
	Log::Init();
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "VornaMeshImportBench";
	std::filesystem::create_directories(folder);
	const std::filesystem::path model = folder / "Grid.obj";
	WriteGrid(model);

	// The materials the import makes are kept by an in-memory asset manager.
	Ref<Project> project = Ref<Project>::Create();
	project->GetConfig().ProjectDirectory = folder;
	Project::SetActiveState(project, Ref<TestSupport::FakeAssetManager>::Create());

	// Both paths run with the engine's Assimp logger in place, which the first importer installs.
	AssimpMeshImporter installsTheLogger(model);

	size_t assimpVertices = 0;
	const double readFile = BestSeconds([&] {
		Assimp::Importer importer;
		importer.SetPropertyInteger(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, 0);
		importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
		const aiScene* scene = importer.ReadFile(model.string(), AssimpMeshImporter::ImportFlags);
		assimpVertices = scene && scene->mNumMeshes ? scene->mMeshes[0]->mNumVertices : 0;
	});

	Ref<MeshSource> source;
	const double ours = BestSeconds([&] {
		source = nullptr;
		source = AssimpMeshImporter(model).ImportToMeshSource();
	});

	std::vector<PackedVertex> packed;
	const double packing = BestSeconds([&] {
		packed.clear();
		packed.reserve(source->GetVertices().size());
		for (const Vertex& vertex : source->GetVertices())
			packed.emplace_back(vertex);
	});

	const size_t vertices = source ? source->GetVertices().size() : 0;
	const size_t triangles = source ? source->GetIndices().size() : 0;
	source = nullptr;
	Project::SetActiveState(nullptr, nullptr);
	std::filesystem::remove_all(folder);
	if (vertices != assimpVertices || vertices == 0)
	{
		std::fprintf(stderr, "MeshImportBench: the import gave %zu vertices, Assimp %zu\n", vertices, assimpVertices);
		return 1;
	}

	std::printf("Model file import: %zu vertices, %zu triangles (generated OBJ)\n", vertices, triangles);
	std::printf("Assimp ReadFile alone: %.3f s\n", readFile);
	std::printf("Our full import:       %.3f s\n", ours);
	std::printf("Ratio (ours / ReadFile): %.2f (target <= 1.50)\n", ours / readFile);
	std::printf("Packing the vertices on first draw: %.3f s\n", packing);
	Log::Shutdown();
	return 0;
}
