#include "Vorna/Physics/Decomposition/CoACDHullBuilder.h"

#include "Vorna/Physics/Decomposition/BakeProgress.h"
#include "Vorna/Physics/Decomposition/CoACDLibrary.h"
#include "Vorna/Physics/Decomposition/DecompositionSettings.h"
#include "Vorna/Physics/Decomposition/HullPostProcess.h"
#include "Vorna/Physics/Decomposition/VHACDHullBuilder.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace Vorna::Decomposition {

namespace {

std::atomic<uint32_t> s_FallbackCount = 0;

struct WeldKey
{
	int64_t X = 0;
	int64_t Y = 0;
	int64_t Z = 0;

	bool operator==(const WeldKey&) const = default;
};

struct Vec3Hash
{
	size_t operator()(const WeldKey& key) const
	{
		uint64_t h = uint64_t(key.X) + 0x9e3779b9u;
		h = (uint64_t(key.Y) + 0x9e3779b9u + (h << 6) + (h >> 2)) ^ h;
		h = (uint64_t(key.Z) + 0x9e3779b9u + (h << 6) + (h >> 2)) ^ h;
		return size_t(h);
	}
};

// Rounds halves away from zero and saturates beyond the 64-bit range (only a piece lying about
// 10^11 of its own sizes from the origin gets there).
int64_t Quantise(double value)
{
	const double rounded = std::round(value);
	if (rounded >= 9.2233720368547758e18)
		return std::numeric_limits<int64_t>::max();
	if (rounded <= -9.2233720368547758e18)
		return std::numeric_limits<int64_t>::min();
	return static_cast<int64_t>(rounded);
}

struct WeldedMesh
{
	std::vector<double> Vertices; // three per welded vertex
	std::vector<int> Triangles;   // three per kept triangle
};

WeldedMesh Weld(const FlatMeshData& piece, float largestExtent)
{
	const double scale = 1.0 / (double(std::max(largestExtent, 0.000001f)) * 0.0000001);
	WeldedMesh welded;
	welded.Vertices.reserve(piece.Vertices.size() * 3);
	welded.Triangles.reserve(piece.Triangles.size() * 3);
	std::unordered_map<WeldKey, uint32_t, Vec3Hash> keys;
	keys.reserve(piece.Vertices.size());
	std::vector<uint32_t> weldedIndex(piece.Vertices.size());
	for (size_t i = 0; i < piece.Vertices.size(); ++i)
	{
		const glm::vec3& vertex = piece.Vertices[i];
		const WeldKey key{ Quantise(double(vertex.x) * scale), Quantise(double(vertex.y) * scale), Quantise(double(vertex.z) * scale) };
		const auto [it, added] = keys.try_emplace(key, uint32_t(keys.size()));
		if (added)
		{
			welded.Vertices.push_back(vertex.x);
			welded.Vertices.push_back(vertex.y);
			welded.Vertices.push_back(vertex.z);
		}
		weldedIndex[i] = it->second;
	}
	for (const Triangle& triangle : piece.Triangles)
	{
		const uint32_t a = weldedIndex[triangle[0]];
		const uint32_t b = weldedIndex[triangle[1]];
		const uint32_t c = weldedIndex[triangle[2]];
		if (a == b || b == c || a == c)
			continue;
		welded.Triangles.push_back(int(a));
		welded.Triangles.push_back(int(b));
		welded.Triangles.push_back(int(c));
	}
	return welded;
}

bool AllFinite(const std::vector<glm::vec3>& vertices)
{
	return std::all_of(vertices.begin(), vertices.end(),
	                   [](const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); });
}

// CoACD throws deep inside on input it cannot use, and nothing may cross its C boundary: such a
// piece never reaches it.
bool CoACDCanTake(const WeldedMesh& welded, const glm::vec3& extents)
{
	return welded.Vertices.size() >= 4 * 3 && !welded.Triangles.empty() && extents.x > 0.0f && extents.y > 0.0f && extents.z > 0.0f;
}

void CopyText(char (&out)[64], const char* text)
{
	std::strncpy(out, text, sizeof(out) - 1);
	out[sizeof(out) - 1] = '\0';
}

double BoxVolume(const ConvexHull& hull)
{
	if (hull.Vertices.empty())
		return 0.0;
	glm::vec3 low = hull.Vertices.front();
	glm::vec3 high = low;
	for (const glm::vec3& vertex : hull.Vertices)
	{
		low = glm::min(low, vertex);
		high = glm::max(high, vertex);
	}
	const glm::vec3 extents = glm::max(high - low, glm::vec3(0.0f));
	return double(extents.x) * double(extents.y) * double(extents.z);
}

ConvexHull ToHull(const CoACDMesh& mesh)
{
	ConvexHull hull;
	hull.Vertices.reserve(mesh.VertexCount);
	for (uint64_t i = 0; i < mesh.VertexCount; ++i)
		hull.Vertices.emplace_back(float(mesh.Vertices[3 * i]), float(mesh.Vertices[3 * i + 1]), float(mesh.Vertices[3 * i + 2]));
	hull.Indices.reserve(mesh.TriangleCount * 3);
	for (uint64_t i = 0; i < mesh.TriangleCount * 3; ++i)
	{
		// CoACD's own output; an index past its vertices would only break the MuJoCo mesh later.
		const int index = mesh.Triangles[i];
		if (index < 0 || uint64_t(index) >= mesh.VertexCount)
			return {};
		hull.Indices.push_back(uint32_t(index));
	}
	return hull;
}

std::vector<ConvexHull> FallBackToVHACD(const FlatMeshData& piece, const Settings& settings, BakeProgress* progress, const std::atomic<bool>* cancel,
                                        uint32_t passIndex, uint32_t passCount)
{
	s_FallbackCount.fetch_add(1);
	return BuildVHACDHulls(piece, settings, progress, cancel, passIndex, passCount);
}

std::vector<ConvexHull> RunCoACD(const FlatMeshData& piece, const Settings& settings, BakeProgress* progress, const std::atomic<bool>* cancel,
                                 uint32_t passIndex, uint32_t passCount)
{
	glm::vec3 low = piece.Vertices.front();
	glm::vec3 high = low;
	for (const glm::vec3& vertex : piece.Vertices)
	{
		low = glm::min(low, vertex);
		high = glm::max(high, vertex);
	}
	const glm::vec3 extents = high - low;
	const double boxVolume = double(std::max(extents.x, 0.0f)) * double(std::max(extents.y, 0.0f)) * double(std::max(extents.z, 0.0f));
	const double minHullVolume = (boxVolume > 0.0 && settings.MinOccupancy > 0.0f) ? boxVolume * double(settings.MinOccupancy) / 262144.0 : 0.0;

	if (!AllFinite(piece.Vertices))
		return FallBackToVHACD(piece, settings, progress, cancel, passIndex, passCount);
	const float largest = std::max({ std::fabs(extents.x), std::fabs(extents.y), std::fabs(extents.z) });
	WeldedMesh welded = Weld(piece, largest);
	const CoACDEntry* entry = GetCoACDEntry();
	if (!entry || !CoACDCanTake(welded, extents))
		return FallBackToVHACD(piece, settings, progress, cancel, passIndex, passCount);

	if (progress)
	{
		progress->PassIndex = passIndex;
		progress->PassCount = passCount;
		progress->StageFraction = -1.0f;
		progress->Fraction = -1.0f;
		std::scoped_lock lock(progress->TextMutex);
		CopyText(progress->Stage, "CoACD Decomposing");
		progress->Operation[0] = '\0';
	}

	CoACDMesh input;
	input.Vertices = welded.Vertices.data();
	input.VertexCount = welded.Vertices.size() / 3;
	input.Triangles = welded.Triangles.data();
	input.TriangleCount = welded.Triangles.size() / 3;
	const double threshold = std::clamp(double(settings.Threshold), 0.01, 1.0);
	const int maxVertices = std::max(settings.MaxVerticesPerHull, 4);
	const CoACDMeshArray output = entry->Run(&input, threshold, settings.MaxHulls, k_CoACDPreprocessAuto, 50, 2000, 20, 150, 3, false, true, false,
	                                         maxVertices, false, 0.01, k_CoACDApproximateConvexHulls, 0u, false);
	if (output.MeshCount == 0 || !output.Meshes)
	{
		entry->Free(output);
		return FallBackToVHACD(piece, settings, progress, cancel, passIndex, passCount);
	}

	if (progress)
	{
		progress->HullCount = uint32_t(output.MeshCount);
		progress->MaxHullCount = uint32_t(output.MeshCount);
		progress->StageFraction = 1.0f;
		progress->Fraction = float(passIndex + 1) / float(std::max(passCount, 1u));
		std::scoped_lock lock(progress->TextMutex);
		CopyText(progress->Stage, "Building Hulls");
	}

	std::vector<ConvexHull> hulls;
	if (!IsCancelled(cancel))
	{
		hulls.reserve(output.MeshCount);
		for (uint64_t m = 0; m < output.MeshCount; ++m)
		{
			ConvexHull hull = ToHull(output.Meshes[m]);
			if (hull.Vertices.empty())
				continue;
			if (minHullVolume > 0.0 && BoxVolume(hull) < minHullVolume)
				continue;
			PadHull(hull, settings.Padding);
			hulls.push_back(std::move(hull));
		}
	}
	entry->Free(output);
	return hulls;
}

} // namespace

std::vector<ConvexHull> BuildCoACDHulls(const FlatMeshData& piece, const Settings& settings, BakeProgress* progress, const std::atomic<bool>* cancel,
                                        uint32_t passIndex, uint32_t passCount)
{
	if (piece.Vertices.empty() || piece.Triangles.empty() || IsCancelled(cancel))
		return {};
	if (AllTrianglesInRange(piece))
		return RunCoACD(piece, settings, progress, cancel, passIndex, passCount);
	const FlatMeshData kept = KeepTrianglesInRange(piece);
	if (kept.Triangles.empty())
		return {};
	return RunCoACD(kept, settings, progress, cancel, passIndex, passCount);
}

uint32_t GetCoACDFallbackCount()
{
	return s_FallbackCount.load();
}

void ResetCoACDFallbackCount()
{
	s_FallbackCount.store(0);
}

} // namespace Vorna::Decomposition
