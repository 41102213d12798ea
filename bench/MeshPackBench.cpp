// Mesh source pack blocks: the write and read rates of MeshRuntimeSerializer for a source of 1M
// vertices (333,333 triangles, 4 submeshes, a 3-node tree), through file streams, against writing
// and reading the same bytes with plain stdio calls in one go (the plain read allocates its
// destination each time, as loading a mesh must). A file stream replaces its file safely (a
// temporary sibling flushed to disk and renamed), so a third line writes the block's bytes through
// the same stream in one call: the difference to it is the serializer's own cost. Ratios matter,
// absolute times do not.

#include "Vorna/Renderer/MeshRuntimeSerializer.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Serialization/FileStreamReader.h"
#include "Vorna/Serialization/FileStreamWriter.h"

#include "BenchTiming.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using namespace Vorna;

constexpr uint32_t VertexCount = 1000000;
constexpr uint32_t SubmeshCount = 4;

Ref<MeshSource> MakeSource()
{
	Ref<MeshSource> source = Ref<MeshSource>::Create();
	std::vector<Vertex>& vertices = source->GetVertices();
	vertices.resize(VertexCount);
	for (uint32_t i = 0; i < VertexCount; ++i)
	{
		const float x = float(i % 1000), z = float(i / 1000);
		vertices[i].Position = { x, 0.01f * x * z, z };
		vertices[i].Normal = { 0, 1, 0 };
		vertices[i].Tangent = { 1, 0, 0 };
		vertices[i].Binormal = { 0, 0, 1 };
		vertices[i].Texcoord = { x / 1000.0f, z / 1000.0f };
	}
	for (uint32_t i = 0; i + 2 < VertexCount; i += 3)
		source->GetIndices().push_back({ i, i + 1, i + 2 });

	const uint32_t perSubmesh = VertexCount / SubmeshCount;
	MeshNode root;
	root.Name = "Root";
	root.Children = { 1, 2 };
	source->GetNodes() = { root, MeshNode{ 0, {}, { 0, 1 }, "Left", glm::mat4(1.0f) }, MeshNode{ 0, {}, { 2, 3 }, "Right", glm::mat4(1.0f) } };
	for (uint32_t i = 0; i < SubmeshCount; ++i)
	{
		Submesh& submesh = source->GetSubmeshes().emplace_back();
		submesh.BaseVertex = i * perSubmesh;
		submesh.VertexCount = perSubmesh;
		submesh.NodeName = i < 2 ? "Left" : "Right";
		submesh.MeshName = "Part" + std::to_string(i);
	}
	return source;
}

std::vector<char> ReadWholeFile(const std::filesystem::path& path)
{
	std::vector<char> bytes(std::filesystem::file_size(path));
	FILE* file = std::fopen(path.c_str(), "rb");
	if (!file || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
		std::abort();
	std::fclose(file);
	return bytes;
}

} // namespace

int main()
{
	const std::filesystem::path folder = std::filesystem::temp_directory_path() / "VornaMeshPackBench";
	std::filesystem::create_directories(folder);
	const std::filesystem::path ours = folder / "Ours.vpack";
	const std::filesystem::path plain = folder / "Plain.vpack";

	const Ref<MeshSource> source = MakeSource();
	bool ok = true;
	const double ourWrite = Bench::SecondsPerCall([&] {
		FileStreamWriter stream(ours);
		ok = MeshRuntimeSerializer::WriteBlock(*source, stream) && ok;
	});
	const std::vector<char> block = ReadWholeFile(ours);
	const double plainWrite = Bench::SecondsPerCall([&] {
		FILE* file = std::fopen(plain.c_str(), "wb");
		ok = file && std::fwrite(block.data(), 1, block.size(), file) == block.size() && ok;
		ok = file && std::fclose(file) == 0 && ok;
	});

	const double streamWrite = Bench::SecondsPerCall([&] {
		FileStreamWriter stream(plain);
		ok = stream.WriteData(block.data(), block.size()) && ok;
	});

	size_t readVertices = 0;
	const double ourRead = Bench::SecondsPerCall([&] {
		FileStreamReader stream(ours);
		const Ref<MeshSource> read = MeshRuntimeSerializer::ReadBlock(stream);
		readVertices = read ? read->GetVertices().size() : 0;
	});
	const double plainRead = Bench::SecondsPerCall([&] {
		std::vector<char> bytes(block.size());
		FILE* file = std::fopen(plain.c_str(), "rb");
		ok = file && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() && ok;
		if (file)
			std::fclose(file);
	});
	std::filesystem::remove_all(folder);
	if (!ok || readVertices != VertexCount)
	{
		std::fprintf(stderr, "MeshPackBench: a write or read failed\n");
		return 1;
	}

	const double megabytes = double(block.size()) / 1e6;
	std::printf("Mesh pack block of %u vertices: %.1f MB\n", VertexCount, megabytes);
	std::printf("Write: ours %.0f MB/s, plain stdio %.0f MB/s, ratio (time ours / plain) %.2f\n", megabytes / ourWrite, megabytes / plainWrite,
				ourWrite / plainWrite);
	std::printf("Write: ours against the same file stream given the bytes in one call (%.0f MB/s): ratio %.2f\n", megabytes / streamWrite,
				ourWrite / streamWrite);
	std::printf("Read:  ours %.0f MB/s, plain stdio %.0f MB/s, ratio (time ours / plain) %.2f\n", megabytes / ourRead, megabytes / plainRead,
				ourRead / plainRead);
	return 0;
}
