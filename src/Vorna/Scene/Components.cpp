#include "Vorna/Scene/Components.h"

#include "Vorna/Math/Math.h"

#include <cmath>
#include <limits>

namespace Vorna {

namespace {

// [−π, π).
float WrapAngle(float angle)
{
	constexpr float Pi = 3.1415927f;
	constexpr float TwoPi = 6.2831855f;
	return angle - std::floor((angle + Pi) / TwoPi) * TwoPi;
}

// Pitch, yaw and roll of a quaternion, with roll 0 where it is undefined.
glm::vec3 EulerAngles(const glm::quat& q)
{
	glm::vec3 angles = glm::eulerAngles(q);
	// GLM guards pitch against atan2(0, 0) but not roll; at that singularity roll is taken as 0.
	constexpr float Epsilon = std::numeric_limits<float>::epsilon();
	const float rollX = q.w * q.w + q.x * q.x - q.y * q.y - q.z * q.z;
	const float rollY = 2.0f * (q.x * q.y + q.w * q.z);
	if (std::abs(rollX) <= Epsilon && std::abs(rollY) <= Epsilon)
		angles.z = 0.0f;
	return angles;
}

} // namespace

glm::mat4 TransformComponent::GetTransform() const
{
	return Math::ComposeTransform(Translation, Rotation, Scale);
}

void TransformComponent::SetTransform(const glm::mat4& transform)
{
	if (!Math::DecomposeTransform(transform, Translation, Rotation, Scale))
		return;
	RotationEuler = EulerAngles(Rotation);
}

void TransformComponent::SetRotationEuler(const glm::vec3& euler)
{
	RotationEuler = euler;
	Rotation = glm::quat(euler);
}

void TransformComponent::SetRotation(const glm::quat& rotation)
{
	const float lengthSquared = glm::dot(rotation, rotation);
	Rotation = lengthSquared == 0.0f ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : rotation * (1.0f / std::sqrt(lengthSquared));

	// The continuation picks among the equivalent triples the one nearest to the current angles;
	// stored angles are kept in [−π, π) so the inspector and the file never show runaway values.
	const glm::vec3 continued = Math::ContinuousEuler(Rotation, RotationEuler, 0.0f);
	RotationEuler = { WrapAngle(continued.x), WrapAngle(continued.y), WrapAngle(continued.z) };
}

void TransformComponent::CanonicalizeRotationEuler()
{
	RotationEuler = Math::CanonicalEuler(Rotation);
}

} // namespace Vorna
