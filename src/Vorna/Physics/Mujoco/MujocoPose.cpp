#include "Vorna/Physics/Mujoco/MujocoPose.h"

#include <cmath>

namespace Vorna::Utils {

glm::quat QuatFromMujocoMatrix(const double* mat)
{
	float m[3][3];
	for (int row = 0; row < 3; ++row)
		for (int column = 0; column < 3; ++column)
			m[row][column] = float(mat[3 * row + column]);

	// The largest of the four candidates keeps the division well conditioned; ties go to the first.
	const float candidates[4] = { m[0][0] + m[1][1] + m[2][2], m[0][0] - m[1][1] - m[2][2], m[1][1] - m[0][0] - m[2][2], m[2][2] - m[0][0] - m[1][1] };
	int largest = 0;
	for (int i = 1; i < 4; ++i)
	{
		if (candidates[i] > candidates[largest])
			largest = i;
	}
	const float big = std::sqrt(candidates[largest] + 1.0f) * 0.5f;
	const float scale = 0.25f / big;

	glm::quat q;
	switch (largest)
	{
		case 0: q = glm::quat(big, (m[2][1] - m[1][2]) * scale, (m[0][2] - m[2][0]) * scale, (m[1][0] - m[0][1]) * scale); break;
		case 1: q = glm::quat((m[2][1] - m[1][2]) * scale, big, (m[0][1] + m[1][0]) * scale, (m[0][2] + m[2][0]) * scale); break;
		case 2: q = glm::quat((m[0][2] - m[2][0]) * scale, (m[0][1] + m[1][0]) * scale, big, (m[1][2] + m[2][1]) * scale); break;
		default: q = glm::quat((m[1][0] - m[0][1]) * scale, (m[0][2] + m[2][0]) * scale, (m[1][2] + m[2][1]) * scale, big); break;
	}

	const float length = glm::length(q);
	if (!(length > 0.0f) || !std::isfinite(length))
		return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
	return q / length;
}

EnginePose PosRotFromMujoco(const double* pos, const double* mat, const glm::quat& frameRotation, const glm::vec3& offset, bool applyExtra, bool skipExtra,
                            const glm::quat& extra)
{
	EnginePose pose;
	pose.Rotation = frameRotation * QuatFromMujocoMatrix(mat);
	if (applyExtra && !skipExtra)
		pose.Rotation = pose.Rotation * glm::conjugate(extra);
	pose.Position = offset + frameRotation * glm::vec3(float(pos[0]), float(pos[1]), float(pos[2]));
	return pose;
}

} // namespace Vorna::Utils
