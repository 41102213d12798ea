#pragma once

// The shared MuJoCo fixtures (quadruped.xml, arm2.xml, sphere.xml, broken.xml beside this file)
// and the generator of the quadruped's torso mesh, which is written at test time rather than
// kept as a 1 MB binary in the repository. Header-only, so tests and benchmarks share it (each
// program builds the generated TestPaths.cpp beside it).

#include "Support/TestPaths.h"

#include <glm/glm.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <vector>

namespace Vorna::TestSupport {

// Folder of the fixture files in the source tree.
inline std::filesystem::path MujocoFixturesDirectory()
{
	return TestsSourceDirectory() / "Fixtures" / "Mujoco";
}

// Writes a closed ellipsoid with semi-axes `radii` (metres) as a binary STL file: `rings` bands
// from pole to pole and `segments` around, 2 x segments x (rings - 1) triangles, wound
// counter-clockwise seen from outside. False when the file cannot be written.
inline bool WriteEllipsoidStl(const std::filesystem::path& path, const glm::vec3& radii, uint32_t rings, uint32_t segments)
{
	auto vertex = [&](uint32_t ring, uint32_t segment) {
		const float theta = std::numbers::pi_v<float> * float(ring) / float(rings);
		const float phi = 2.0f * std::numbers::pi_v<float> * float(segment % segments) / float(segments);
		return glm::vec3(radii.x * std::sin(theta) * std::cos(phi), radii.y * std::sin(theta) * std::sin(phi), radii.z * std::cos(theta));
	};

	std::vector<std::array<glm::vec3, 3>> triangles;
	for (uint32_t ring = 0; ring < rings; ++ring)
	{
		for (uint32_t segment = 0; segment < segments; ++segment)
		{
			const glm::vec3 upperLeft = vertex(ring, segment), upperRight = vertex(ring, segment + 1);
			const glm::vec3 lowerLeft = vertex(ring + 1, segment), lowerRight = vertex(ring + 1, segment + 1);
			// The top band's upper edge and the bottom band's lower edge are single points.
			if (ring + 1 != rings)
				triangles.push_back({ upperLeft, lowerLeft, lowerRight });
			if (ring != 0)
				triangles.push_back({ upperLeft, lowerRight, upperRight });
		}
	}

	std::ofstream file(path, std::ios::binary);
	const std::array<char, 80> header{};
	file.write(header.data(), header.size());
	const uint32_t count = static_cast<uint32_t>(triangles.size());
	file.write(reinterpret_cast<const char*>(&count), sizeof(count));
	for (const auto& triangle : triangles)
	{
		const glm::vec3 normal = glm::normalize(glm::cross(triangle[1] - triangle[0], triangle[2] - triangle[0]));
		file.write(reinterpret_cast<const char*>(&normal), sizeof(normal));
		for (const glm::vec3& corner : triangle)
			file.write(reinterpret_cast<const char*>(&corner), sizeof(corner));
		const uint16_t attributes = 0;
		file.write(reinterpret_cast<const char*>(&attributes), sizeof(attributes));
	}
	return bool(file);
}

// Copies the fixture files into `folder` and writes the quadruped's torso mesh (19800 triangles)
// to "meshes/torso.stl" there. False when anything cannot be written.
inline bool WriteMujocoFixtures(const std::filesystem::path& folder)
{
	std::error_code error;
	std::filesystem::create_directories(folder / "meshes", error);
	for (const char* name : { "quadruped.xml", "arm2.xml", "sphere.xml", "broken.xml" })
	{
		std::filesystem::copy_file(MujocoFixturesDirectory() / name, folder / name, std::filesystem::copy_options::overwrite_existing, error);
		if (error)
			return false;
	}
	return WriteEllipsoidStl(folder / "meshes" / "torso.stl", { 0.3f, 0.15f, 0.07f }, 100, 100);
}

} // namespace Vorna::TestSupport
