#include "Vorna/Renderer/PackedVertex.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Vorna {

namespace {

// Every step below runs in single precision with the sums in a fixed order, so that a packed
// vertex is the same on every compiler and machine.
glm::vec3 Normalise(const glm::vec3& v)
{
	return v * (1.0f / std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z));
}

float SquaredLength(const glm::vec3& v)
{
	return (v.x * v.x + v.y * v.y) + v.z * v.z;
}

int16_t Quantise(float c)
{
	if (c < -1.0f)
		return -32767;
	return static_cast<int16_t>(std::fmin(c, 1.0f) * 32767.0f);
}

} // namespace

glm::quat PackedVertex::MatrixToQuat(const glm::mat3& m)
{
	float x, y, z, w;
	const float trace = (m[0][0] + m[1][1]) + m[2][2];
	if (trace > 0.0f)
	{
		const float s = 0.5f / std::sqrt(trace + 1.0f);
		w = 0.25f / s;
		x = (m[1][2] - m[2][1]) * s;
		y = (m[2][0] - m[0][2]) * s;
		z = (m[0][1] - m[1][0]) * s;
	}
	else if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
	{
		const float s = 2.0f * std::sqrt(((m[0][0] + 1.0f) - m[1][1]) - m[2][2]);
		x = s / 4.0f;
		y = (m[1][0] + m[0][1]) / s;
		z = (m[2][0] + m[0][2]) / s;
		w = (m[1][2] - m[2][1]) / s;
	}
	else if (m[1][1] > m[2][2])
	{
		const float s = 2.0f * std::sqrt(((m[1][1] + 1.0f) - m[0][0]) - m[2][2]);
		x = (m[1][0] + m[0][1]) / s;
		y = s / 4.0f;
		z = (m[2][1] + m[1][2]) / s;
		w = (m[2][0] - m[0][2]) / s;
	}
	else
	{
		const float s = 2.0f * std::sqrt(((m[2][2] + 1.0f) - m[0][0]) - m[1][1]);
		x = (m[2][0] + m[0][2]) / s;
		y = (m[2][1] + m[1][2]) / s;
		z = s / 4.0f;
		w = (m[0][1] - m[1][0]) / s;
	}

	const float lengthSquared = x * x + y * y + z * z + w * w;
	if (lengthSquared == 0.0f)
		return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
	const float inverse = 1.0f / std::sqrt(lengthSquared);
	return glm::quat(w * inverse, x * inverse, y * inverse, z * inverse);
}

PackedVertex::PackedVertex(const Vertex& vertex)
	: Position(vertex.Position), TexCoord(vertex.Texcoord)
{
	constexpr float Epsilon = 1e-8f;
	constexpr float SmallestW = 1.0f / 32767.0f;

	// A normal without a direction (zero, NaN or infinite) has no tangent frame: the identity
	// frame stands in rather than NaN turned into shorts.
	const float normalLength = SquaredLength(vertex.Normal);
	if (!(normalLength > 0.0f) || !std::isfinite(normalLength))
		return;

	const glm::vec3 n = Normalise(vertex.Normal);
	const float tangentLength = SquaredLength(vertex.Tangent);
	const float bitangentLength = SquaredLength(vertex.Binormal);

	glm::vec3 t;
	float handedness = 1.0f;
	if (tangentLength > Epsilon)
	{
		const glm::vec3 t0 = Normalise(vertex.Tangent);
		if (bitangentLength > Epsilon && glm::dot(glm::cross(n, t0), Normalise(vertex.Binormal)) < 0.0f)
			handedness = -1.0f;
		t = Normalise(t0 - n * glm::dot(n, t0));
	}
	else
	{
		// No tangent (or a NaN one, which fails the comparison too): any perpendicular will do.
		const glm::vec3 up = std::fabs(n.y) < 0.999f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
		t = Normalise(glm::cross(up, n));
	}
	const glm::vec3 b = glm::cross(n, t);

	glm::quat q = MatrixToQuat(glm::mat3(t, b, n));
	if (q.w < 0.0f)
		q = -q;
	if (handedness < 0.0f)
		q = -q;
	// A w that rounds to zero would lose the handedness in its sign.
	if (std::fabs(q.w) < SmallestW)
	{
		q.w = handedness * SmallestW;
		const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
		q = glm::quat(q.w / length, q.x / length, q.y / length, q.z / length);
	}

	TangentFrame[0] = Quantise(q.x);
	TangentFrame[1] = Quantise(q.y);
	TangentFrame[2] = Quantise(q.z);
	TangentFrame[3] = Quantise(q.w);
}

} // namespace Vorna
