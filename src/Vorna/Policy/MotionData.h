#pragma once

#include "Vorna/Core/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Vorna {

// A reference motion for one robot agent, read from a Parquet table with one row per frame:
// per body its world pose and velocities, per joint its position and velocity. Values are in
// MuJoCo's world frame (Z-up), as the recording tools write them. Script thread.
class MotionData
{
public:
	// Reads the table (columns "fps" float32, "num_joints" and "num_bodies" int32, the body columns
	// list<list<double>>, "joint_pos" and "joint_vel" list<double>). Missing columns leave their
	// values zero, short lists fill only their first entries. False, logged as "[MotionData] Load
	// failed: ..." or "[MotionData] Empty table", when the file cannot be read, a column has another
	// type, a count is negative, or the table has no rows.
	bool Load(const std::string& path);

	float GetFps() const { return m_Fps; }
	int32_t GetNumFrames() const { return m_NumFrames; }
	int32_t GetNumJoints() const { return m_NumJoints; }
	int32_t GetNumBodies() const { return m_NumBodies; }

	// One body's value in one frame (world frame; the quaternion is glm's, w its real part); zero
	// when the frame or body is out of range.
	glm::vec3 GetBodyPosW(int32_t frame, int32_t body) const { return BodyEntry(m_BodyPosW, frame, body, glm::vec3(0.0f)); }
	glm::quat GetBodyQuatW(int32_t frame, int32_t body) const { return BodyEntry(m_BodyQuatW, frame, body, glm::quat(0.0f, 0.0f, 0.0f, 0.0f)); }
	glm::vec3 GetBodyLinVelW(int32_t frame, int32_t body) const { return BodyEntry(m_BodyLinVelW, frame, body, glm::vec3(0.0f)); }
	glm::vec3 GetBodyAngVelW(int32_t frame, int32_t body) const { return BodyEntry(m_BodyAngVelW, frame, body, glm::vec3(0.0f)); }
	// Copies up to `count` joint values of the frame into `out`; returns how many were copied (0 for
	// a frame out of range).
	int32_t CopyJointPos(int32_t frame, float* out, int32_t count) const { return CopyJoints(m_JointPos, frame, out, count); }
	int32_t CopyJointVel(int32_t frame, float* out, int32_t count) const { return CopyJoints(m_JointVel, frame, out, count); }

private:
	template<typename T>
	T BodyEntry(const std::vector<T>& values, int32_t frame, int32_t body, T zero) const
	{
		if (frame < 0 || frame >= m_NumFrames || body < 0 || body >= m_NumBodies)
			return zero;
		return values[size_t(frame) * size_t(m_NumBodies) + size_t(body)];
	}
	int32_t CopyJoints(const std::vector<float>& values, int32_t frame, float* out, int32_t count) const;

	float m_Fps = 0.0f;       // frames per second
	int32_t m_NumFrames = 0;
	int32_t m_NumJoints = 0;
	int32_t m_NumBodies = 0;
	// frames × bodies (or joints), frame-major
	std::vector<glm::vec3> m_BodyPosW;    // m, world frame
	std::vector<glm::quat> m_BodyQuatW;   // world orientation; all zero where the file has none
	std::vector<glm::vec3> m_BodyLinVelW; // m/s, world frame
	std::vector<glm::vec3> m_BodyAngVelW; // rad/s, world frame
	std::vector<float> m_JointPos;        // rad or m
	std::vector<float> m_JointVel;        // rad/s or m/s
};

} // namespace Vorna
