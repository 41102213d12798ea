#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Vorna {

class Entity;
class Scene;
struct TransformComponent;

// A transform in decomposed form.
struct ResolvedTransform
{
	glm::vec3 Translation = { 0.0f, 0.0f, 0.0f };
	glm::quat Rotation = { 1.0f, 0.0f, 0.0f, 0.0f }; // unit length in normal use
	glm::vec3 Scale = { 1.0f, 1.0f, 1.0f };           // per axis

	// translate × rotate × scale.
	glm::mat4 ToMatrix() const;
};

// World transforms from the chain of local transforms. Transforms stay decomposed all the way up:
// a parent's scale multiplies the child's translation and scale per axis and rotations multiply
// as quaternions, so a non-uniform parent scale over a rotated child gives a world transform
// without shear (unlike the product of the local matrices, which ResolveWorldMatrix gives for
// display). ResolveWorld goes through the scene's WorldTransformCache, which checks the whole
// chain on every query, so nothing goes stale when a parent moves. Main thread.
class TransformHierarchy
{
public:
	static ResolvedTransform ResolveLocal(const TransformComponent& transform);
	// The child's world transform from its parent's world transform and its own local transform.
	static ResolvedTransform ComposeChildWorld(const ResolvedTransform& parentWorld, const TransformComponent& childLocal);
	// The entity's world transform through all its ancestors; an entity whose parent is itself
	// counts as a root. Fatal when the entity is invalid. Served by the entity's scene's cache.
	static ResolvedTransform ResolveWorld(const Scene& scene, Entity entity);
	// The same composed afresh up the chain, one composition per ancestor: the definition the
	// cache must agree with bit for bit.
	static ResolvedTransform ResolveWorldUncached(Entity entity);
	// The local transform (starting from `current`) that puts an entity at `world` under a parent
	// at `parentWorld`. A parent scale axis within 1e-6 of zero keeps the current value on that
	// axis, with a warning logged once per process.
	static TransformComponent DeriveLocal(const ResolvedTransform& parentWorld, const ResolvedTransform& world, const TransformComponent& current);
	// The exact product of the local matrices of the entity and its ancestors, shear included.
	static glm::mat4 ResolveWorldMatrix(Entity entity);
	// The world matrix that the transform gizmo edits.
	static glm::mat4 BuildGizmoMatrix(const Scene& scene, Entity entity);
	// True when two basis axes of the matrix are not perpendicular within `epsilon` (normalised
	// dot product); an axis no longer than `epsilon` never counts.
	static bool ContainsShear(const glm::mat4& matrix, float epsilon);
};

} // namespace Vorna
