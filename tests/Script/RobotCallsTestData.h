#pragma once

#include "Vorna/Physics/Mujoco/MujocoSceneInstance.h"

#include <arrow/api.h>
#include <arrow/io/file.h>
#include <parquet/arrow/writer.h>

#include <gtest/gtest.h>
#include <mujoco/mujoco.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the robot call tests share: the motion dataset they write, the tiny network's answer worked
// out by hand, and the simulation state they compare. The robots are
// tests/Fixtures/Mujoco/two_joint_robots.xml; the network is tests/Policy/Models/tiny_batched.onnx.
namespace Vorna::TestSupport::RobotCalls {

constexpr int s_Robots = 3;
constexpr int s_Frames = 4;
constexpr int s_Bodies = 2;
constexpr int s_Joints = 2;

// The dataset's values, each a formula of frame f and body b or joint j. Rotations as the file
// stores them: w, x, y, z.
inline std::vector<double> BodyPos(int f, int b) { return { f + 0.5 * b, 2.0 * f, 3.0 + b }; }
inline std::vector<double> BodyQuat(int f, int b) { return { 1.0 + 0.1 * f, 0.2, 0.3 * b, 0.4 }; }
inline std::vector<double> BodyLinVel(int f, int b) { return { double(f), -double(b), 0.5 }; }
inline std::vector<double> BodyAngVel(int f, int b) { return { 0.25 * f, double(b), -1.0 }; }
inline double JointPos(int f, int j) { return 0.1 * f + j; }
inline double JointVel(int f, int j) { return -f + 0.5 * j; }

inline std::shared_ptr<arrow::Array> Finish(arrow::ArrayBuilder& builder)
{
	std::shared_ptr<arrow::Array> array;
	EXPECT_TRUE(builder.Finish(&array).ok());
	return array;
}

inline std::shared_ptr<arrow::Array> BodyColumn(std::vector<double> (*value)(int, int))
{
	auto values = std::make_shared<arrow::DoubleBuilder>();
	auto inner = std::make_shared<arrow::ListBuilder>(arrow::default_memory_pool(), values);
	arrow::ListBuilder outer(arrow::default_memory_pool(), inner);
	for (int f = 0; f < s_Frames; ++f)
	{
		EXPECT_TRUE(outer.Append().ok());
		for (int b = 0; b < s_Bodies; ++b)
		{
			EXPECT_TRUE(inner->Append().ok());
			EXPECT_TRUE(values->AppendValues(value(f, b)).ok());
		}
	}
	return Finish(outer);
}

inline std::shared_ptr<arrow::Array> JointColumn(double (*value)(int, int))
{
	auto values = std::make_shared<arrow::DoubleBuilder>();
	arrow::ListBuilder lists(arrow::default_memory_pool(), values);
	for (int f = 0; f < s_Frames; ++f)
	{
		EXPECT_TRUE(lists.Append().ok());
		for (int j = 0; j < s_Joints; ++j)
			EXPECT_TRUE(values->Append(value(f, j)).ok());
	}
	return Finish(lists);
}

template<typename Builder, typename T>
std::shared_ptr<arrow::Array> Repeated(T value)
{
	Builder builder;
	for (int f = 0; f < s_Frames; ++f)
		EXPECT_TRUE(builder.Append(value).ok());
	return Finish(builder);
}

// Writes the motion dataset of s_Frames frames as the recording tools do.
inline void WriteDataset(const std::filesystem::path& path)
{
	const std::vector<std::pair<std::string, std::shared_ptr<arrow::Array>>> columns = {
		{ "fps", Repeated<arrow::FloatBuilder>(50.0f) },
		{ "num_joints", Repeated<arrow::Int32Builder>(s_Joints) },
		{ "num_bodies", Repeated<arrow::Int32Builder>(s_Bodies) },
		{ "body_pos_w", BodyColumn(BodyPos) },
		{ "body_quat_w", BodyColumn(BodyQuat) },
		{ "body_lin_vel_w", BodyColumn(BodyLinVel) },
		{ "body_ang_vel_w", BodyColumn(BodyAngVel) },
		{ "joint_pos", JointColumn(JointPos) },
		{ "joint_vel", JointColumn(JointVel) },
	};
	arrow::FieldVector fields;
	arrow::ArrayVector arrays;
	for (const auto& [name, array] : columns)
	{
		fields.push_back(arrow::field(name, array->type()));
		arrays.push_back(array);
	}
	auto file = arrow::io::FileOutputStream::Open(path.string());
	ASSERT_TRUE(file.ok());
	ASSERT_TRUE(parquet::arrow::WriteTable(*arrow::Table::Make(arrow::schema(fields), arrays, s_Frames), arrow::default_memory_pool(), *file, 64).ok());
	ASSERT_TRUE((*file)->Close().ok());
}

// What the tiny network computes by hand: actions[b][j] = sum over i of obs[b][i] * (i - 2j) / 8.
inline std::vector<float> TinyNetwork(const std::vector<float>& observations, int batch)
{
	std::vector<float> actions(size_t(batch) * 4, 0.0f);
	for (int b = 0; b < batch; ++b)
		for (int j = 0; j < 4; ++j)
			for (int i = 0; i < 8; ++i)
				actions[size_t(b * 4 + j)] += observations[size_t(b * 8 + i)] * float(i - 2 * j) / 8.0f;
	return actions;
}

// The whole integration state of the simulation: positions, velocities, activations, controls,
// warm start, time and applied forces.
inline std::vector<double> StateOf(const MujocoSceneInstance& instance)
{
	constexpr unsigned int parts = mjSTATE_INTEGRATION;
	std::vector<double> state(size_t(mj_stateSize(instance.GetModel(), parts)));
	mj_getState(instance.GetModel(), instance.GetData(), state.data(), parts);
	return state;
}

} // namespace Vorna::TestSupport::RobotCalls
