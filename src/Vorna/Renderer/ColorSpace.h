#pragma once

#include <glm/vec3.hpp>

namespace Vorna::Utils {

// Gamma-encodes a linear colour component the way imported model colours are brought into the
// material's albedo: the linear toe below 0.0031308, above it a power curve of exponent 1/2.2
// (not the 1/2.4 of the sRGB standard). Model files store linear colours; the albedo uniform holds
// encoded ones.
float LinearToSRGB(float linear);
glm::vec3 LinearToSRGB(const glm::vec3& linear);

} // namespace Vorna::Utils
