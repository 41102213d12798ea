#include "Vorna/Script/ScriptGlue/TransformCalls.h"

#include "Vorna/Math/Math.h"
#include "Vorna/Scene/Components.h"
#include "Vorna/Script/ScriptGlue/InternalCallsHelpers.h"

#include <glm/glm.hpp>

#include <string_view>

namespace Vorna::InternalCalls {

namespace {

glm::mat4 ToMatrix(const Transform& record)
{
	TransformComponent transform;
	transform.Translation = { record.Translation[0], record.Translation[1], record.Translation[2] };
	transform.SetRotationEuler({ record.Rotation[0], record.Rotation[1], record.Rotation[2] });
	transform.Scale = { record.Scale[0], record.Scale[1], record.Scale[2] };
	return transform.GetTransform();
}

// Decomposes `matrix` into `out`; a matrix with no such form is refused and `out` left as it was,
// so no zero axis or non-finite value reaches a script's record.
void WriteDecomposed(std::string_view call, const glm::mat4& matrix, Transform* out)
{
	if (!Math::HasTransformForm(matrix))
	{
		InternalCallsHelpers::ReportCallError(call, 0, "the result has a zero or non-finite axis (a zero scale in the input); the output is unchanged");
		return;
	}
	TransformComponent transform;
	transform.SetTransform(matrix);
	const glm::vec3& euler = transform.GetRotationEuler();
	for (int i = 0; i < 3; i++)
	{
		out->Translation[i] = transform.Translation[i];
		out->Rotation[i] = euler[i];
		out->Scale[i] = transform.Scale[i];
	}
}

} // namespace

void Transform_Multiply(const Transform* a, const Transform* b, Transform* outResult)
{
	if (!a || !b || !outResult)
		return;
	// Both matrices are built before anything is written: the output may be one of the inputs.
	const glm::mat4 product = ToMatrix(*a) * ToMatrix(*b);
	WriteDecomposed("Transform_Multiply", product, outResult);
}

void Transform_Inverse(const Transform* transform, Transform* outResult)
{
	if (!transform || !outResult)
		return;
	const glm::mat4 matrix = ToMatrix(*transform);
	if (!Math::HasTransformForm(matrix))
	{
		InternalCallsHelpers::ReportCallError("Transform_Inverse", 0, "a transform with a zero scale has no inverse; the output is unchanged");
		return;
	}
	WriteDecomposed("Transform_Inverse", glm::inverse(matrix), outResult);
}

} // namespace Vorna::InternalCalls
