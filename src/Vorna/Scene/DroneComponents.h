#pragma once

#include <cstdint>

namespace Vorna {

// Flight telemetry of a multirotor drone, filled by whatever flies or simulates it and read by the
// drone dataset recorder. Not saved in scene files. Positions and velocities are in the local
// north-east-down frame; angles in radians.
struct MultirotorDroneControllerComponent
{
	float PositionNorth = 0.0f, PositionEast = 0.0f, PositionDown = 0.0f; // metres
	float VelocityNorth = 0.0f, VelocityEast = 0.0f, VelocityDown = 0.0f; // m/s
	float AccelerationX = 0.0f, AccelerationY = 0.0f, AccelerationZ = 0.0f; // m/s², body frame
	float AngularRateX = 0.0f, AngularRateY = 0.0f, AngularRateZ = 0.0f;    // rad/s, body frame
	float Roll = 0.0f, Pitch = 0.0f, Yaw = 0.0f;
	float DesiredRoll = 0.0f, DesiredPitch = 0.0f, DesiredYaw = 0.0f;
	float GroundSpeed = 0.0f;  // m/s
	float GroundCourse = 0.0f; // radians from north
	float DesiredVelocityX = 0.0f, DesiredVelocityY = 0.0f;         // m/s
	float DesiredAccelerationX = 0.0f, DesiredAccelerationY = 0.0f; // m/s²
	uint64_t TimeMicroseconds = 0; // the flight controller's clock
	float WaypointDistance = 0.0f; // metres
	float WaypointBearing = 0.0f;  // radians from north
	float MagneticFieldX = 0.0f, MagneticFieldY = 0.0f, MagneticFieldZ = 0.0f; // gauss, body frame
};

} // namespace Vorna
