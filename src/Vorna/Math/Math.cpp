#include "Vorna/Math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <limits>

namespace Vorna::Math {

namespace {

constexpr float Epsilon = std::numeric_limits<float>::epsilon();
constexpr float Pi = 3.1415927f;
constexpr float TwoPi = 6.2831855f;

// Rotation of three orthonormal columns (c[i][j] is component j of column i).
glm::quat RotationFromColumns(const std::array<glm::vec3, 3>& c)
{
	const float trace = c[0].x + c[1].y + c[2].z;
	glm::quat q;
	if (trace > 0.0f)
	{
		const float r = std::sqrt(trace + 1.0f);
		const float s = 0.5f / r;
		q.w = 0.5f * r;
		q.x = s * (c[1].z - c[2].y);
		q.y = s * (c[2].x - c[0].z);
		q.z = s * (c[0].y - c[1].x);
		return q;
	}

	static constexpr int Next[3] = { 1, 2, 0 };
	int i = 0;
	if (c[1].y > c[0].x)
		i = 1;
	if (c[2].z > c[i][i])
		i = 2;
	const int j = Next[i];
	const int k = Next[j];
	const float r = std::sqrt(c[i][i] - c[j][j] - c[k][k] + 1.0f);
	const float s = 0.5f / r;
	float* xyz[3] = { &q.x, &q.y, &q.z };
	*xyz[i] = 0.5f * r;
	*xyz[j] = s * (c[i][j] + c[j][i]);
	*xyz[k] = s * (c[i][k] + c[k][i]);
	q.w = s * (c[j][k] - c[k][j]);
	return q;
}

glm::quat NormalizedOrIdentity(const glm::quat& q)
{
	const float length = glm::length(q);
	return length > 0.0f ? q / length : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

float SumOfSquares(const glm::mat3& a, const glm::mat3& b)
{
	float sum = 0.0f;
	for (int c = 0; c < 3; c++)
	{
		const glm::vec3 difference = a[c] - b[c];
		sum += glm::dot(difference, difference);
	}
	return sum;
}

// [−π, π).
float Wrap(float angle)
{
	float wrapped = std::fmod(angle + Pi, TwoPi);
	if (wrapped < 0.0f)
		wrapped += TwoPi;
	return wrapped - Pi;
}

float AtanOrFallback(float y, float x, float fallback)
{
	return (std::abs(y) < Epsilon && std::abs(x) < Epsilon) ? fallback : std::atan2(y, x);
}

} // namespace

glm::vec3 Scale(const glm::vec3& v, float length)
{
	const float current = glm::length(v);
	return current < Epsilon ? glm::vec3(0.0f) : v * (length / current);
}

bool DecomposeTransform(const glm::mat4& m, glm::vec3& translation, glm::quat& rotation, glm::vec3& scale)
{
	if (std::abs(m[3][3]) < Epsilon)
		return false;

	std::array<glm::vec3, 3> columns;
	glm::vec3 scales;
	for (int c = 0; c < 3; c++)
	{
		columns[c] = glm::vec3(m[c]);
		scales[c] = glm::length(columns[c]);
		columns[c] = scales[c] < Epsilon ? glm::vec3(0.0f) : columns[c] / scales[c];
	}
	// A product of a non-uniform scale with a rotation has shear, and its normalised columns are no
	// longer orthogonal; the rotation is taken from the first axis and the plane of the first two,
	// so it stays a unit quaternion and the shear is dropped.
	if (scales[0] >= Epsilon && scales[1] >= Epsilon && scales[2] >= Epsilon)
	{
		columns[1] = glm::normalize(columns[1] - glm::dot(columns[0], columns[1]) * columns[0]);
		columns[2] = glm::cross(columns[0], columns[1]);
	}
	translation = glm::vec3(m[3]);
	rotation = RotationFromColumns(columns);
	scale = scales;
	return true;
}

bool HasTransformForm(const glm::mat4& m)
{
	for (int c = 0; c < 4; c++)
		for (int r = 0; r < 4; r++)
			if (!std::isfinite(m[c][r]))
				return false;
	if (std::abs(m[3][3]) < Epsilon)
		return false;
	for (int c = 0; c < 3; c++)
		if (glm::length(glm::vec3(m[c])) < Epsilon)
			return false;
	return true;
}

glm::mat4 ComposeTransform(const glm::vec3& translation, const glm::quat& rotation, const glm::vec3& scale)
{
	return glm::translate(glm::mat4(1.0f), translation) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

glm::quat PolarRotation(const glm::mat3& m)
{
	const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
	if (std::abs(glm::determinant(m)) < 1e-8f)
		return identity;

	glm::mat3 q = m;
	glm::mat3 next = q;
	for (int iteration = 0; iteration < 24; iteration++)
	{
		next = 0.5f * (q + glm::transpose(glm::inverse(q)));
		if (SumOfSquares(next, q) < 1e-12f)
			break;
		q = next;
	}
	if (glm::determinant(next) < 0.0f)
		return identity;
	return NormalizedOrIdentity(glm::quat_cast(next));
}

glm::mat4 MedianTransform(std::span<const glm::mat4> transforms)
{
	if (transforms.empty())
		return glm::mat4(1.0f);

	glm::vec3 translationSum(0.0f);
	glm::vec3 scaleSum(0.0f);
	glm::quat rotationSum(0.0f, 0.0f, 0.0f, 0.0f);
	glm::quat first(1.0f, 0.0f, 0.0f, 0.0f);
	for (size_t i = 0; i < transforms.size(); i++)
	{
		glm::vec3 translation, scale;
		glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
		DecomposeTransform(transforms[i], translation, rotation, scale);
		if (i == 0)
			first = rotation;
		// q and −q are one rotation; summing them as they come could cancel them out.
		if (glm::dot(rotation, first) < 0.0f)
			rotation = -rotation;
		translationSum += glm::vec3(transforms[i][3]);
		scaleSum += scale;
		rotationSum = rotationSum + rotation;
	}
	const float count = float(transforms.size());
	return ComposeTransform(translationSum / count, NormalizedOrIdentity(rotationSum), scaleSum / count);
}

glm::vec3 CanonicalEuler(const glm::quat& q)
{
	const float pitch = AtanOrFallback(2.0f * (q.y * q.z + q.w * q.x), q.w * q.w - q.x * q.x - q.y * q.y + q.z * q.z, 2.0f * std::atan2(q.x, q.w));
	const float yaw = std::asin(glm::clamp(-2.0f * (q.x * q.z - q.w * q.y), -1.0f, 1.0f));
	const float roll = AtanOrFallback(2.0f * (q.x * q.y + q.w * q.z), q.w * q.w + q.x * q.x - q.y * q.y - q.z * q.z, 0.0f);
	return { pitch, yaw, roll };
}

glm::vec3 ContinuousEuler(const glm::quat& rotation, const glm::vec3& previousEuler, float threshold)
{
	const glm::vec3 canonical = CanonicalEuler(NormalizedOrIdentity(rotation));
	const float pitch = canonical.x, yaw = canonical.y, roll = canonical.z;

	const glm::vec3 p(Wrap(previousEuler.x), Wrap(previousEuler.y), Wrap(previousEuler.z));
	const float a = Wrap(pitch - p.x), b = Wrap(yaw - p.y), c = Wrap(roll - p.z);
	const float d = Wrap(pitch - Pi - p.x), e = Wrap(Pi - yaw - p.y), f = Wrap(roll - Pi - p.z);
	const float g = Wrap(pitch + Pi - p.x), h = Wrap(roll + Pi - p.z);

	// Every triple below is the same rotation; the smallest step from the previous angles wins,
	// an earlier candidate keeping ties.
	const glm::vec3 candidates[] = { { a, b, c }, { d, e, f }, { g, e, f }, { g, e, h }, { d, e, h } };
	glm::vec3 step = candidates[0];
	for (const glm::vec3& candidate : candidates)
	{
		if (glm::dot(candidate, candidate) < glm::dot(step, step))
			step = candidate;
	}

	glm::vec3 result;
	for (int i = 0; i < 3; i++)
	{
		result[i] = std::abs(step[i]) >= threshold ? previousEuler[i] + step[i] : previousEuler[i];
		if (result[i] == 0.0f)
			result[i] = 0.0f; // no negative zero
	}
	return result;
}

} // namespace Vorna::Math
