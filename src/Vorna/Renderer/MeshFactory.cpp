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

// One ring of a surface of revolution about +Y: its radius and height and the outward normal's
// radial and axial parts there.
struct ProfilePoint
{
	float Radius;
	float Height;
	float NormalRadial;
	float NormalAxial;
};

// Turns a +Y-long shape to the asked long axis, keeping handedness (a rotation, not a swap).
glm::vec3 ToAxis(const glm::vec3& v, MeshFactory::EAxis axis)
{
	switch (axis)
	{
		case MeshFactory::EAxis::X: return { v.y, -v.x, v.z };
		case MeshFactory::EAxis::Z: return { v.x, -v.z, v.y };
		case MeshFactory::EAxis::Y: break;
	}
	return v;
}

// Revolves `profile` (top to bottom) about the long axis in `segments` steps, wound
// counter-clockwise seen from outside. The seam repeats its vertices so texture coordinates wrap.
AssetHandle Revolve(const std::vector<ProfilePoint>& profile, uint32_t segments, MeshFactory::EAxis axis)
{
	segments = std::max(segments, 3u);
	std::vector<Vertex> vertices;
	vertices.reserve(profile.size() * (segments + 1));
	for (size_t ring = 0; ring < profile.size(); ++ring)
	{
		const ProfilePoint& point = profile[ring];
		for (uint32_t segment = 0; segment <= segments; ++segment)
		{
			const float phi = 2.0f * std::numbers::pi_v<float> * float(segment) / float(segments);
			const float s = std::sin(phi), c = std::cos(phi);
			Vertex& vertex = vertices.emplace_back();
			vertex.Position = ToAxis({ point.Radius * s, point.Height, point.Radius * c }, axis);
			vertex.Normal = ToAxis(glm::normalize(glm::vec3(point.NormalRadial * s, point.NormalAxial, point.NormalRadial * c)), axis);
			vertex.Texcoord = { float(segment) / float(segments), float(ring) / float(profile.size() - 1) };
		}
	}

	std::vector<Index> indices;
	const uint32_t stride = segments + 1;
	for (uint32_t ring = 0; ring + 1 < profile.size(); ++ring)
	{
		for (uint32_t segment = 0; segment < segments; ++segment)
		{
			const uint32_t upper = ring * stride + segment, lower = upper + stride;
			indices.push_back({ upper, lower, lower + 1 });
			indices.push_back({ upper, lower + 1, upper + 1 });
		}
	}
	return MeshFactory::RegisterMesh(std::move(vertices), std::move(indices));
}

// Quarter circle of `radius` about the height `centre`, from angle `from` to `to` (0 at the top
// pole, pi/2 at the equator), in `steps` steps.
void AppendArc(std::vector<ProfilePoint>& profile, float radius, float centre, float from, float to, uint32_t steps)
{
	for (uint32_t step = 0; step <= steps; ++step)
	{
		const float theta = from + (to - from) * float(step) / float(steps);
		profile.push_back({ radius * std::sin(theta), centre + radius * std::cos(theta), std::sin(theta), std::cos(theta) });
	}
}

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
	const glm::vec2 half = size * 0.5f;
	std::vector<Vertex> vertices(4);
	const glm::vec2 corners[4] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
	for (int i = 0; i < 4; ++i)
	{
		// Corner (x, z); the winding below faces +Y.
		vertices[i].Position = { corners[i].x * half.x, 0.0f, -corners[i].y * half.y };
		vertices[i].Normal = { 0.0f, 1.0f, 0.0f };
		vertices[i].Texcoord = (corners[i] + 1.0f) * 0.5f;
	}
	return RegisterMesh(std::move(vertices), { { 0, 1, 2 }, { 0, 2, 3 } });
}

AssetHandle MeshFactory::CreateBox(const glm::vec3& size)
{
	const glm::vec3 half = size * 0.5f;
	std::vector<Vertex> vertices;
	std::vector<Index> indices;
	// Per face: its normal and two edge directions whose cross product is the normal.
	for (int axis = 0; axis < 3; ++axis)
	{
		for (float sign : { 1.0f, -1.0f })
		{
			glm::vec3 normal(0.0f), u(0.0f), v(0.0f);
			normal[axis] = sign;
			u[(axis + 1) % 3] = 1.0f;
			v[(axis + 2) % 3] = sign;
			const uint32_t base = static_cast<uint32_t>(vertices.size());
			const glm::vec2 corners[4] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
			for (const glm::vec2& corner : corners)
			{
				Vertex& vertex = vertices.emplace_back();
				vertex.Position = (normal + u * corner.x + v * corner.y) * half;
				vertex.Normal = normal;
				vertex.Texcoord = (corner + 1.0f) * 0.5f;
			}
			indices.push_back({ base, base + 1, base + 2 });
			indices.push_back({ base, base + 2, base + 3 });
		}
	}
	return RegisterMesh(std::move(vertices), std::move(indices));
}

AssetHandle MeshFactory::CreateSphere(float radius, uint32_t segments)
{
	segments = std::max(segments, 3u);
	std::vector<ProfilePoint> profile;
	AppendArc(profile, radius, 0.0f, 0.0f, std::numbers::pi_v<float>, segments);
	return Revolve(profile, segments, EAxis::Y);
}

AssetHandle MeshFactory::CreateCapsule(float radius, float height, EAxis axis, uint32_t segments)
{
	segments = std::max(segments, 4u);
	const float half = height * 0.5f;
	const float quarter = std::numbers::pi_v<float> * 0.5f;
	std::vector<ProfilePoint> profile;
	AppendArc(profile, radius, half, 0.0f, quarter, segments / 2);
	AppendArc(profile, radius, -half, quarter, 2.0f * quarter, segments / 2);
	return Revolve(profile, segments, axis);
}

AssetHandle MeshFactory::CreateCylinder(float radius, float height, EAxis axis, uint32_t segments)
{
	const float half = height * 0.5f;
	// Caps and side meet at doubled rings so each keeps its own normal.
	const std::vector<ProfilePoint> profile = {
		{ 0.0f, half, 0.0f, 1.0f },    { radius, half, 0.0f, 1.0f },   { radius, half, 1.0f, 0.0f },
		{ radius, -half, 1.0f, 0.0f }, { radius, -half, 0.0f, -1.0f }, { 0.0f, -half, 0.0f, -1.0f },
	};
	return Revolve(profile, segments, axis);
}

} // namespace Vorna
