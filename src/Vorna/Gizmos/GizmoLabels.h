#pragma once

#include <string>

// The texts of the transform gizmo's drag labels. Locale-independent (always a '.' decimal point).
namespace Vorna::Gizmos::Labels {

// A distance with three decimals ("1.250", "-0.000" for -0.0004); below 1e-6 in magnitude it is
// "0.000" whatever its sign.
std::string Distance(float value);
// An angle given in radians, shown in degrees with one decimal and a degree sign ("540.0°",
// "-0.0°" for -0.04°); below 1e-4 degrees in magnitude it is "0.0°" whatever its sign.
std::string Degrees(float radians);
// A scale factor with three decimals and an "x" ("0.500x", "-0.500x").
std::string ScaleFactor(float factor);

} // namespace Vorna::Gizmos::Labels
