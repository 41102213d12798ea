#pragma once

#include "Vorna/Physics/Decomposition/ConvexHull.h"
#include "Vorna/Physics/Decomposition/FlatMeshData.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>

#include <map>
#include <tuple>

namespace Vorna::TestSupport {

// A closed L-shaped block: a 2 x 2 x 1 box (mesh units) without its +x/+y quarter, its surface cut
// into a grid of `n` quads per unit length (n = 8 gives 1792 triangles, 19 about 10k, 60 about
// 100k), wound outward. Volume 3 whatever `n` is.
inline Decomposition::FlatMeshData MakeLBlock(int n)
{
	const auto solid = [n](int x, int y, int z) {
		return x >= 0 && y >= 0 && z >= 0 && x < 2 * n && y < 2 * n && z < n && !(x >= n && y >= n);
	};
	Decomposition::FlatMeshData mesh;
	std::map<std::tuple<int, int, int>, uint32_t> corners;
	const auto corner = [&](int x, int y, int z) {
		const auto [it, added] = corners.try_emplace({ x, y, z }, uint32_t(mesh.Vertices.size()));
		if (added)
			mesh.Vertices.emplace_back(float(x) / float(n), float(y) / float(n), float(z) / float(n));
		return it->second;
	};
	// Per face direction: the neighbour offset and the four corners in outward (counter-clockwise)
	// order, as offsets from the cell's low corner.
	struct Face
	{
		int Normal[3];
		int Corners[4][3];
	};
	static constexpr Face k_Faces[6] = {
		{ { 1, 0, 0 }, { { 1, 0, 0 }, { 1, 1, 0 }, { 1, 1, 1 }, { 1, 0, 1 } } },
		{ { -1, 0, 0 }, { { 0, 0, 0 }, { 0, 0, 1 }, { 0, 1, 1 }, { 0, 1, 0 } } },
		{ { 0, 1, 0 }, { { 0, 1, 0 }, { 0, 1, 1 }, { 1, 1, 1 }, { 1, 1, 0 } } },
		{ { 0, -1, 0 }, { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 1 }, { 0, 0, 1 } } },
		{ { 0, 0, 1 }, { { 0, 0, 1 }, { 1, 0, 1 }, { 1, 1, 1 }, { 0, 1, 1 } } },
		{ { 0, 0, -1 }, { { 0, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 0, 0 } } },
	};
	for (int z = 0; z < n; ++z)
	{
		for (int y = 0; y < 2 * n; ++y)
		{
			for (int x = 0; x < 2 * n; ++x)
			{
				if (!solid(x, y, z))
					continue;
				for (const Face& face : k_Faces)
				{
					if (solid(x + face.Normal[0], y + face.Normal[1], z + face.Normal[2]))
						continue;
					uint32_t q[4];
					for (int c = 0; c < 4; ++c)
						q[c] = corner(x + face.Corners[c][0], y + face.Corners[c][1], z + face.Corners[c][2]);
					mesh.Triangles.push_back({ { q[0], q[1], q[2] } });
					mesh.Triangles.push_back({ { q[0], q[2], q[3] } });
				}
			}
		}
	}
	return mesh;
}

// The volume a closed, outward-wound hull encloses (divergence theorem over its triangles).
inline double HullVolume(const Decomposition::ConvexHull& hull)
{
	double volume = 0.0;
	for (size_t i = 0; i + 2 < hull.Indices.size(); i += 3)
	{
		const glm::dvec3 a = hull.Vertices[hull.Indices[i]];
		const glm::dvec3 b = hull.Vertices[hull.Indices[i + 1]];
		const glm::dvec3 c = hull.Vertices[hull.Indices[i + 2]];
		volume += glm::dot(a, glm::cross(b, c)) / 6.0;
	}
	return std::abs(volume);
}

} // namespace Vorna::TestSupport
