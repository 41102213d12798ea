#include "Vorna/Renderer/MeshFactory.h"

#include "Vorna/Asset/AssetManager.h"
#include "Vorna/Renderer/MeshSource.h"
#include "Vorna/Renderer/StaticMesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Vorna {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Capsules and cylinders are built along +Y as (p, a, q), a the axial coordinate, then turned to
// the asked axis by a rotation (never a mirror, so the winding survives).
glm::vec3 ToAxis(float p, float a, float q, MeshFactory::EAxis axis)
{
	switch (axis)
	{
		case MeshFactory::EAxis::X: return { -a, p, q };
		case MeshFactory::EAxis::Z: return { p, q, -a };
		case MeshFactory::EAxis::Y: break;
	}
	return { p, a, q };
}

glm::vec3 ToAxis(const glm::vec3& v, MeshFactory::EAxis axis)
{
	return ToAxis(v.x, v.y, v.z, axis);
}

// Vertices around the long axis: the last repeats the first so texture coordinates wrap.
struct Ring
{
	uint32_t Count;
	MeshFactory::EAxis Axis;

	float Angle(uint32_t i) const { return (1.0f / float(Count - 1)) * (float(i) * 2.0f * Pi); }
	float U(uint32_t i) const { return float(i) * (1.0f / float(Count - 1)); }

	// A ring at axial coordinate `a` of radius `rho`; `normalOf` gives the outward normal along +Y
	// at angle t.
	template<typename NormalOf>
	void Append(std::vector<Vertex>& vertices, float a, float rho, float v, NormalOf normalOf) const
	{
		for (uint32_t i = 0; i < Count; ++i)
		{
			const float t = Angle(i);
			Vertex& vertex = vertices.emplace_back();
			vertex.Position = ToAxis(rho * std::cos(t), a, rho * std::sin(t), Axis);
			vertex.Normal = glm::normalize(ToAxis(normalOf(t), Axis));
			vertex.Texcoord = { U(i), v };
		}
	}
};

} // namespace

AssetHandle MeshFactory::RegisterMesh(std::vector<Vertex> vertices, std::vector<Index> indices)
{
	if (indices.empty())
		return AssetHandle(0);
	const AssetHandle source = AssetManager::AddMemoryOnlyAsset(Ref<MeshSource>::Create(std::move(vertices), std::move(indices), glm::mat4(1.0f)));
	return AssetManager::AddMemoryOnlyAsset(Ref<StaticMesh>::Create(source, false));
}

AssetHandle MeshFactory::CreatePlane(const glm::vec2& size)
{
	const float w = size.x / 2.0f, d = size.y / 2.0f;
	std::vector<Vertex> vertices(4);
	const glm::vec3 positions[4] = { { -w, 0.0f, -d }, { w, 0.0f, -d }, { w, 0.0f, d }, { -w, 0.0f, d } };
	const glm::vec2 texcoords[4] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f } };
	for (int i = 0; i < 4; ++i)
	{
		vertices[i].Position = positions[i];
		vertices[i].Normal = { 0.0f, 1.0f, 0.0f };
		vertices[i].Texcoord = texcoords[i];
	}
	// Counter-clockwise seen from above, where the normals point.
	return RegisterMesh(std::move(vertices), { { 0, 2, 1 }, { 2, 0, 3 } });
}

AssetHandle MeshFactory::CreateBox(const glm::vec3& size)
{
	const float x = size.x / 2.0f, y = size.y / 2.0f, z = size.z / 2.0f;
	struct Face
	{
		glm::vec3 Normal;
		glm::vec3 Corners[4];
	};
	const Face faces[6] = {
		{ { 0, 0, 1 }, { { -x, -y, z }, { x, -y, z }, { x, y, z }, { -x, y, z } } },
		{ { 0, 0, -1 }, { { x, -y, -z }, { -x, -y, -z }, { -x, y, -z }, { x, y, -z } } },
		{ { 1, 0, 0 }, { { x, -y, z }, { x, -y, -z }, { x, y, -z }, { x, y, z } } },
		{ { -1, 0, 0 }, { { -x, -y, -z }, { -x, -y, z }, { -x, y, z }, { -x, y, -z } } },
		{ { 0, 1, 0 }, { { -x, y, z }, { x, y, z }, { x, y, -z }, { -x, y, -z } } },
		{ { 0, -1, 0 }, { { -x, -y, -z }, { x, -y, -z }, { x, -y, z }, { -x, -y, z } } },
	};
	const glm::vec2 texcoords[4] = { { 0.0f, 0.0f }, { 1.0f, 0.0f }, { 1.0f, 1.0f }, { 0.0f, 1.0f } };

	std::vector<Vertex> vertices;
	std::vector<Index> indices;
	for (const Face& face : faces)
	{
		const uint32_t base = static_cast<uint32_t>(vertices.size());
		for (int corner = 0; corner < 4; ++corner)
		{
			Vertex& vertex = vertices.emplace_back();
			vertex.Position = face.Corners[corner];
			vertex.Normal = face.Normal;
			vertex.Texcoord = texcoords[corner];
		}
		indices.push_back({ base, base + 1, base + 2 });
		indices.push_back({ base + 2, base + 3, base });
	}
	return RegisterMesh(std::move(vertices), std::move(indices));
}

AssetHandle MeshFactory::CreateWireframeBox(const glm::vec3& size)
{
	const float x = size.x / 2.0f, y = size.y / 2.0f, z = size.z / 2.0f;
	const glm::vec3 corners[8] = { { -x, -y, -z }, { x, -y, -z }, { x, y, -z }, { -x, y, -z },
								   { -x, -y, z },  { x, -y, z },  { x, y, z },  { -x, y, z } };
	std::vector<Vertex> vertices(8);
	for (int i = 0; i < 8; ++i)
		vertices[i].Position = corners[i];

	// Each edge is a degenerate triangle {a, b, b}, drawn as lines.
	const uint32_t edges[12][2] = { { 0, 1 }, { 1, 2 }, { 2, 3 }, { 3, 0 }, { 4, 5 }, { 5, 6 },
									{ 6, 7 }, { 7, 4 }, { 0, 4 }, { 1, 5 }, { 2, 6 }, { 3, 7 } };
	std::vector<Index> indices;
	for (const auto& edge : edges)
		indices.push_back({ edge[0], edge[1], edge[1] });
	return RegisterMesh(std::move(vertices), std::move(indices));
}

AssetHandle MeshFactory::CreateSphere(float radius, uint32_t segments)
{
	if (segments == 0)
		return AssetHandle(0);
	const uint32_t s = segments;
	std::vector<Vertex> vertices;
	vertices.reserve((s + 1) * (s + 1));
	for (uint32_t i = 0; i <= s; ++i)
	{
		const float theta = (float(i) * Pi) / float(s);
		for (uint32_t j = 0; j <= s; ++j)
		{
			const float phi = (float(2 * j) * Pi) / float(s);
			Vertex& vertex = vertices.emplace_back();
			vertex.Normal = { std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi) };
			vertex.Position = radius * vertex.Normal;
			vertex.Texcoord = { float(j) / float(s), 1.0f - float(i) / float(s) };
		}
	}

	// Rows run from the top pole down: counter-clockwise seen from outside.
	std::vector<Index> indices;
	indices.reserve(2 * s * s);
	for (uint32_t i = 0; i < s; ++i)
	{
		for (uint32_t j = 0; j < s; ++j)
		{
			const uint32_t b = i * (s + 1) + j;
			indices.push_back({ b, b + 1, b + s + 1 });
			indices.push_back({ b + s + 1, b + 1, b + s + 2 });
		}
	}
	return RegisterMesh(std::move(vertices), std::move(indices));
}

AssetHandle MeshFactory::CreateCapsule(float radius, float height, EAxis axis, uint32_t segments)
{
	const uint32_t s = std::max(segments, 2u);
	const float h = std::max(height / 2.0f, 0.0f);
	const float r = radius;
	const Ring ring{ s, axis };
	const float vSteps = float(2 * s + 1);

	std::vector<Vertex> vertices;
	vertices.reserve(s * (2 * s + 2));
	for (uint32_t k = 0; k < s; ++k)
	{
		const float phi = (float(k) / float(s)) * (Pi / 2.0f) - Pi / 2.0f;
		const float rho = r * std::cos(phi), a = std::fma(r, std::sin(phi), -h);
		ring.Append(vertices, a, rho, float(k) / vSteps, [&](float t) { return glm::normalize(glm::vec3(rho * std::cos(t), a + h, rho * std::sin(t))); });
	}
	const auto side = [](float t) { return glm::vec3(std::cos(t), 0.0f, std::sin(t)); };
	ring.Append(vertices, -h, r, float(s) / vSteps, side);
	ring.Append(vertices, h, r, float(s + 1) / vSteps, side);
	for (uint32_t k = 1; k <= s; ++k)
	{
		const float phi = (float(k) / float(s)) * (Pi / 2.0f);
		const float rho = r * std::cos(phi), a = std::fma(r, std::sin(phi), h);
		ring.Append(vertices, a, rho, float(s + 1 + k) / vSteps, [&](float t) { return glm::normalize(glm::vec3(rho * std::cos(t), a - h, rho * std::sin(t))); });
	}

	std::vector<Index> indices;
	for (uint32_t k = 0; k < 2 * s + 1; ++k)
	{
		for (uint32_t i = 0; i + 1 < s; ++i)
		{
			const uint32_t m = k * s + i, o = (k + 1) * s + i;
			indices.push_back({ m + 1, m, o + 1 });
			indices.push_back({ m, o, o + 1 });
		}
	}
	return RegisterMesh(std::move(vertices), std::move(indices));
}

AssetHandle MeshFactory::CreateCylinder(float radius, float height, EAxis axis, uint32_t segments)
{
	const uint32_t s = std::max(segments, 2u);
	// Not clamped: a negative height turns the cylinder inside out, which callers may rely on.
	const float h = height / 2.0f;
	const float r = radius;
	const Ring ring{ s, axis };

	std::vector<Vertex> vertices;
	vertices.reserve(4 * s + 2);
	const auto side = [](float t) { return glm::vec3(std::cos(t), 0.0f, std::sin(t)); };
	ring.Append(vertices, -h, r, 0.0f, side);
	ring.Append(vertices, h, r, 1.0f, side);

	std::vector<Index> indices;
	for (uint32_t i = 0; i + 1 < s; ++i)
	{
		indices.push_back({ i + 1, i, s + i + 1 });
		indices.push_back({ i, s + i, s + i + 1 });
	}

	// A cap: its centre, then a ring with texture coordinates spread over the unit square.
	const auto appendCap = [&](float a, float normalSign) {
		const glm::vec3 normal = ToAxis(0.0f, normalSign, 0.0f, axis);
		Vertex& centre = vertices.emplace_back();
		centre.Position = ToAxis(0.0f, a, 0.0f, axis);
		centre.Normal = normal;
		centre.Texcoord = { 0.5f, 0.5f };
		for (uint32_t i = 0; i < s; ++i)
		{
			const float t = ring.Angle(i);
			Vertex& vertex = vertices.emplace_back();
			vertex.Position = ToAxis(r * std::cos(t), a, r * std::sin(t), axis);
			vertex.Normal = normal;
			vertex.Texcoord = { 0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t) };
		}
	};
	const uint32_t bottom = 2 * s;
	appendCap(-h, -1.0f);
	for (uint32_t j = 0; j + 1 < s; ++j)
		indices.push_back({ bottom, bottom + 1 + j, bottom + 2 + j });
	const uint32_t top = 3 * s + 1;
	appendCap(h, 1.0f);
	for (uint32_t i = 0; i + 1 < s; ++i)
		indices.push_back({ top, top + 2 + i, top + 1 + i });
	return RegisterMesh(std::move(vertices), std::move(indices));
}

AssetHandle MeshFactory::CreateOctahedron()
{
	// A double pyramid one unit tall on the origin, its square waist at a quarter of the height;
	// flat-shaded, so every face has its own three vertices.
	const glm::vec3 A(0.125f, 0.25f, -0.125f), B(0.125f, 0.25f, 0.125f), C(-0.125f, 0.25f, -0.125f), D(-0.125f, 0.25f, 0.125f);
	const glm::vec3 O(0.0f), T(0.0f, 1.0f, 0.0f);
	const float up = 0.1644f, out = 0.9864f, down = 0.4472f, side = 0.8944f;
	struct Row
	{
		glm::vec3 Position, Normal;
		glm::vec2 Texcoord;
	};
	const Row rows[24] = {
		{ A, { 0, up, -out }, { 0.625f, 0.5f } },     { A, { 0, -down, -side }, { 0.625f, 0.25f } }, { A, { side, -down, 0 }, { 0.375f, 0.75f } },
		{ A, { out, up, 0 }, { 0.625f, 0.75f } },     { O, { 0, -down, side }, { 0.625f, 1.0f } },   { O, { 0, -down, -side }, { 0.375f, 0.0f } },
		{ O, { side, -down, 0 }, { 0.625f, 0.0f } },  { O, { -side, -down, 0 }, { 0.375f, 0.5f } },  { B, { 0, up, out }, { 0.375f, 0.25f } },
		{ B, { 0, -down, side }, { 0.625f, 0.5f } },  { B, { side, -down, 0 }, { 0.375f, 0.75f } },  { B, { out, up, 0 }, { 0.625f, 0.75f } },
		{ C, { 0, up, -out }, { 0.625f, 0.5f } },     { C, { 0, -down, -side }, { 0.625f, 0.25f } }, { C, { -side, -down, 0 }, { 0.375f, 0.75f } },
		{ C, { -out, up, 0 }, { 0.625f, 0.75f } },    { D, { 0, up, out }, { 0.625f, 1.0f } },       { D, { 0, -down, side }, { 0.375f, 0.0f } },
		{ D, { -side, -down, 0 }, { 0.625f, 0.0f } }, { D, { -out, up, 0 }, { 0.375f, 0.5f } },      { T, { 0, up, out }, { 0.375f, 0.25f } },
		{ T, { 0, up, -out }, { 0.625f, 0.5f } },     { T, { out, up, 0 }, { 0.375f, 0.75f } },      { T, { -out, up, 0 }, { 0.625f, 0.75f } },
	};
	std::vector<Vertex> vertices(24);
	for (int i = 0; i < 24; ++i)
	{
		vertices[i].Position = rows[i].Position;
		vertices[i].Normal = rows[i].Normal;
		vertices[i].Texcoord = rows[i].Texcoord;
	}
	return RegisterMesh(std::move(vertices), { { 0, 12, 21 }, { 4, 9, 17 }, { 7, 18, 14 }, { 6, 2, 10 }, { 5, 13, 1 }, { 11, 3, 22 }, { 15, 19, 23 }, { 16, 8, 20 } });
}

} // namespace Vorna
