#include "Vorna/Scene/TransformHierarchy.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Math/Math.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Scene/EntityTemplates.h"

#include <cmath>

namespace Vorna {

namespace {

bool s_WarnedZeroScaleAxis = false;

glm::quat NormalizeOrIdentity(const glm::quat& q)
{
	const float lengthSquared = glm::dot(q, q);
	return lengthSquared == 0.0f ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : q * (1.0f / std::sqrt(lengthSquared));
}

// numerator / denominator per axis; an axis whose denominator has collapsed keeps `fallback`.
glm::vec3 SafeDivideOrPreserve(const glm::vec3& numerator, const glm::vec3& denominator, const glm::vec3& fallback, const char* name)
{
	glm::vec3 result;
	for (int axis = 0; axis < 3; ++axis)
	{
		if (std::abs(denominator[axis]) > 1e-6f)
		{
			result[axis] = numerator[axis] / denominator[axis];
			continue;
		}
		result[axis] = fallback[axis];
		if (!s_WarnedZeroScaleAxis)
		{
			VN_CORE_WARN("TransformHierarchy encountered a near-zero parent scale axis while deriving a local transform. Preserving the existing local {0} component on collapsed axes.", name);
			s_WarnedZeroScaleAxis = true;
		}
	}
	return result;
}

} // namespace

glm::mat4 ResolvedTransform::ToMatrix() const
{
	return Math::ComposeTransform(Translation, Rotation, Scale);
}

ResolvedTransform TransformHierarchy::ResolveLocal(const TransformComponent& transform)
{
	return { transform.Translation, transform.GetRotation(), transform.Scale };
}

ResolvedTransform TransformHierarchy::ComposeChildWorld(const ResolvedTransform& parentWorld, const TransformComponent& childLocal)
{
	return {
		parentWorld.Translation + parentWorld.Rotation * (parentWorld.Scale * childLocal.Translation),
		NormalizeOrIdentity(parentWorld.Rotation * childLocal.GetRotation()),
		parentWorld.Scale * childLocal.Scale,
	};
}

ResolvedTransform TransformHierarchy::ResolveWorld(const Scene& scene, Entity entity)
{
	return scene.GetWorldTransform(entity);
}

ResolvedTransform TransformHierarchy::ResolveWorldUncached(Entity entity)
{
	const TransformComponent& local = entity.GetComponent<TransformComponent>();
	const Entity parent = entity.GetParent();
	if (!parent || parent == entity)
		return ResolveLocal(local);
	return ComposeChildWorld(ResolveWorldUncached(parent), local);
}

TransformComponent TransformHierarchy::DeriveLocal(const ResolvedTransform& parentWorld, const ResolvedTransform& world, const TransformComponent& current)
{
	TransformComponent result = current;
	const glm::quat inverseParentRotation = glm::conjugate(parentWorld.Rotation) / glm::dot(parentWorld.Rotation, parentWorld.Rotation);

	const glm::vec3 offset = inverseParentRotation * (world.Translation - parentWorld.Translation);
	result.Translation = SafeDivideOrPreserve(offset, parentWorld.Scale, current.Translation, "translation");
	result.SetRotation(NormalizeOrIdentity(inverseParentRotation * world.Rotation));
	result.Scale = SafeDivideOrPreserve(world.Scale, parentWorld.Scale, current.Scale, "scale");
	return result;
}

glm::mat4 TransformHierarchy::ResolveWorldMatrix(Entity entity)
{
	glm::mat4 matrix = entity.GetComponent<TransformComponent>().GetTransform();
	for (Entity parent = entity.GetParent(); parent && parent != entity; parent = parent.GetParent())
		matrix = parent.GetComponent<TransformComponent>().GetTransform() * matrix;
	return matrix;
}

glm::mat4 TransformHierarchy::BuildGizmoMatrix(const Scene& scene, Entity entity)
{
	return ResolveWorld(scene, entity).ToMatrix();
}

bool TransformHierarchy::ContainsShear(const glm::mat4& matrix, float epsilon)
{
	const glm::vec3 axes[3] = { glm::vec3(matrix[0]), glm::vec3(matrix[1]), glm::vec3(matrix[2]) };
	const float lengths[3] = { glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]) };
	constexpr int Pairs[3][2] = { { 0, 1 }, { 0, 2 }, { 1, 2 } };
	for (const auto& [i, j] : Pairs)
	{
		if (lengths[i] > epsilon && lengths[j] > epsilon && std::abs(glm::dot(axes[i] / lengths[i], axes[j] / lengths[j])) > epsilon)
			return true;
	}
	return false;
}

} // namespace Vorna
