#pragma once

// The one wrapper that brings Bullet's headers in; include it from .cpp files only.
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// Single precision: the engine links Debian's float build of Bullet, and a unit compiled for the
// double build would lay every Bullet structure out differently.
static_assert(sizeof(btScalar) == sizeof(float), "Bullet must be its single-precision build");

namespace Vorna::BulletUtils {

// What a collision object's user pointer points to, kept in its second user index (the first
// holds its layer).
enum ObjectKind : int
{
	UnknownObject = 0,
	BodyObject = 1,     // a BulletBody
	CharacterObject = 2 // a BulletCharacterController
};

inline btVector3 ToBulletVector(const glm::vec3& vector) { return { vector.x, vector.y, vector.z }; }
inline glm::vec3 FromBulletVector(const btVector3& vector) { return { vector.x(), vector.y(), vector.z() }; }
inline btQuaternion ToBulletQuat(const glm::quat& q) { return { q.x, q.y, q.z, q.w }; }
inline glm::quat FromBulletQuat(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

inline btTransform ToBulletTransform(const glm::vec3& position, const glm::quat& rotation)
{
	return btTransform(ToBulletQuat(rotation), ToBulletVector(position));
}

// The locked degrees of freedom (EActorAxis bits) as Bullet's linear and angular factors: 0 locks an axis.
inline btVector3 LinearFactor(uint32_t lockedAxes)
{
	return { (lockedAxes & 1u) ? 0.0f : 1.0f, (lockedAxes & 2u) ? 0.0f : 1.0f, (lockedAxes & 4u) ? 0.0f : 1.0f };
}
inline btVector3 AngularFactor(uint32_t lockedAxes)
{
	return { (lockedAxes & 8u) ? 0.0f : 1.0f, (lockedAxes & 16u) ? 0.0f : 1.0f, (lockedAxes & 32u) ? 0.0f : 1.0f };
}

// Scales the vector down to `maxLength` when longer.
inline btVector3 ClampLength(const btVector3& vector, float maxLength)
{
	const float length2 = vector.length2();
	if (length2 <= maxLength * maxLength || length2 == 0.0f)
		return vector;
	return vector * (maxLength / std::sqrt(length2));
}

} // namespace Vorna::BulletUtils
