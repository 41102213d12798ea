#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Vorna {

// Joint positions and velocities of a MuJoCo model: what a motion graph outputs ("JointStates")
// and what the MuJoCo instance applies. Positions are in MuJoCo qpos order, velocities in dof
// order, in MuJoCo's units (radians, metres, and their rates).
struct JointStates
{
	uint32_t NQ = 0; // number of positions
	uint32_t NV = 0; // number of velocities
	std::vector<double> Values; // NQ positions, then NV velocities

	JointStates() = default;
	JointStates(uint32_t nq, uint32_t nv) : NQ(nq), NV(nv), Values(size_t(nq) + nv, 0.0) {}

	std::span<double> Positions() { return { Values.data(), NQ }; }
	std::span<const double> Positions() const { return { Values.data(), NQ }; }
	std::span<double> Velocities() { return { Values.data() + NQ, NV }; }
	std::span<const double> Velocities() const { return { Values.data() + NQ, NV }; }
};

} // namespace Vorna
