#pragma once

#include <assimp/matrix4x4.h>
#include <glm/mat4x4.hpp>

namespace Vorna::Utils {

// Assimp stores a matrix by rows, GLM by columns: GLM column c, row r is Assimp row r, column c.
inline glm::mat4 Mat4FromAIMatrix4x4(const aiMatrix4x4& m)
{
	glm::mat4 result;
	for (int row = 0; row < 4; ++row)
		for (int column = 0; column < 4; ++column)
			result[column][row] = m[row][column];
	return result;
}

} // namespace Vorna::Utils
