#include "Vorna/Policy/MotionData.h"

#include "Vorna/Core/Log.h"

#include "Support/LogFiles.h"
#include "Support/TemporaryFolder.h"

#include <arrow/api.h>
#include <arrow/io/file.h>
#include <parquet/arrow/writer.h>

#include <gtest/gtest.h>

#include <optional>

namespace Vorna {
namespace {

using Frames = std::vector<std::vector<double>>;                // per frame: one value per joint
using BodyFrames = std::vector<std::vector<std::vector<double>>>; // per frame, per body: components

std::shared_ptr<arrow::Array> Finish(arrow::ArrayBuilder& builder)
{
	std::shared_ptr<arrow::Array> array;
	EXPECT_TRUE(builder.Finish(&array).ok());
	return array;
}

std::shared_ptr<arrow::Array> ListColumn(const Frames& frames)
{
	auto values = std::make_shared<arrow::DoubleBuilder>();
	arrow::ListBuilder lists(arrow::default_memory_pool(), values);
	for (const auto& frame : frames)
	{
		EXPECT_TRUE(lists.Append().ok());
		EXPECT_TRUE(values->AppendValues(frame).ok());
	}
	return Finish(lists);
}

std::shared_ptr<arrow::Array> ListOfListsColumn(const BodyFrames& frames)
{
	auto values = std::make_shared<arrow::DoubleBuilder>();
	auto inner = std::make_shared<arrow::ListBuilder>(arrow::default_memory_pool(), values);
	arrow::ListBuilder outer(arrow::default_memory_pool(), inner);
	for (const auto& frame : frames)
	{
		EXPECT_TRUE(outer.Append().ok());
		for (const auto& body : frame)
		{
			EXPECT_TRUE(inner->Append().ok());
			EXPECT_TRUE(values->AppendValues(body).ok());
		}
	}
	return Finish(outer);
}

template<typename Builder, typename T>
std::shared_ptr<arrow::Array> Repeated(T value, int64_t rows)
{
	Builder builder;
	for (int64_t i = 0; i < rows; ++i)
		EXPECT_TRUE(builder.Append(value).ok());
	return Finish(builder);
}

class MotionDataTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		Log::Init();
		m_LogStart = TestSupport::ReadLogFile("VORNA.log").size();
	}
	void TearDown() override
	{
		Log::Shutdown();
		TemporaryFolderTest::TearDown();
	}

	// Writes the named columns as one Parquet table and returns its path.
	std::string Write(const std::vector<std::pair<std::string, std::shared_ptr<arrow::Array>>>& columns)
	{
		arrow::FieldVector fields;
		arrow::ArrayVector arrays;
		for (const auto& [name, array] : columns)
		{
			fields.push_back(arrow::field(name, array->type()));
			arrays.push_back(array);
		}
		const int64_t rows = arrays.empty() ? 0 : arrays.front()->length();
		const std::shared_ptr<arrow::Table> table = arrow::Table::Make(arrow::schema(fields), arrays, rows);
		const std::string path = (m_Root / "motion.parquet").string();
		auto file = arrow::io::FileOutputStream::Open(path);
		EXPECT_TRUE(file.ok());
		EXPECT_TRUE(parquet::arrow::WriteTable(*table, arrow::default_memory_pool(), *file, 64).ok());
		EXPECT_TRUE((*file)->Close().ok());
		return path;
	}

	std::string CoreLog() const { return TestSupport::ReadLogFile("VORNA.log").substr(m_LogStart); }

	size_t m_LogStart = 0;
};

void ExpectVec3(const glm::vec3& actual, const glm::vec3& expected)
{
	EXPECT_FLOAT_EQ(actual.x, expected.x);
	EXPECT_FLOAT_EQ(actual.y, expected.y);
	EXPECT_FLOAT_EQ(actual.z, expected.z);
}

} // namespace

TEST_F(MotionDataTest, ReadsCountsBodiesAndJointsFrameByFrame)
{
	const std::string path = Write({
		{ "num_joints", Repeated<arrow::Int32Builder>(3, 2) },
		{ "fps", Repeated<arrow::FloatBuilder>(50.0f, 2) },
		{ "num_bodies", Repeated<arrow::Int32Builder>(2, 2) },
		{ "body_pos_w", ListOfListsColumn({ { { 1, 2, 3 }, { 4, 5, 6 } }, { { 7, 8, 9 }, { 10, 11, 12, 99 } } }) },
		{ "body_quat_w", ListOfListsColumn({ { { 1, 0, 0, 0 }, { 0, 1, 0, 0 } }, { { 0.5, 0.5, 0.5, 0.5 }, { 0, 0, 0, 1 } } }) },
		{ "body_lin_vel_w", ListOfListsColumn({ { { 0.1, 0.2, 0.3 } }, { { -1, -2, -3 }, { 4, 4, 4 } } }) },
		{ "body_ang_vel_w", ListOfListsColumn({ { { 1, 1, 1 }, { 2, 2, 2 } }, { { 3, 3, 3 }, { 5, 5, 5 } } }) },
		// A short frame fills its first joints; a long one is cut to the joint count.
		{ "joint_pos", ListColumn({ { 0.5, -0.5 }, { 1, 2, 3, 4 } }) },
		{ "joint_vel", ListColumn({ { 7, 8, 9 }, {} }) },
	});

	MotionData motion;
	ASSERT_TRUE(motion.Load(path)) << CoreLog();
	EXPECT_EQ(motion.GetFps(), 50.0f);
	EXPECT_EQ(motion.GetNumFrames(), 2);
	EXPECT_EQ(motion.GetNumJoints(), 3);
	EXPECT_EQ(motion.GetNumBodies(), 2);

	ExpectVec3(motion.GetBodyPosW(1, 1), { 10, 11, 12 });
	ExpectVec3(motion.GetBodyLinVelW(0, 0), { 0.1f, 0.2f, 0.3f });
	ExpectVec3(motion.GetBodyLinVelW(0, 1), { 0, 0, 0 }); // the frame listed one body
	ExpectVec3(motion.GetBodyAngVelW(1, 1), { 5, 5, 5 });
	// The file's (w, x, y, z): [1, 0, 0, 0] is the identity.
	EXPECT_EQ(motion.GetBodyQuatW(0, 0), glm::quat(1, 0, 0, 0));
	EXPECT_EQ(motion.GetBodyQuatW(0, 1), glm::quat(0, 1, 0, 0));
	EXPECT_EQ(motion.GetBodyQuatW(1, 1), glm::quat(0, 0, 0, 1));

	float joints[4] = { -9, -9, -9, -9 };
	EXPECT_EQ(motion.CopyJointPos(0, joints, 4), 3);
	EXPECT_EQ(std::vector<float>(joints, joints + 4), (std::vector<float>{ 0.5f, -0.5f, 0.0f, -9.0f }));
	EXPECT_EQ(motion.CopyJointPos(1, joints, 2), 2);
	EXPECT_EQ(std::vector<float>(joints, joints + 2), (std::vector<float>{ 1.0f, 2.0f }));
	EXPECT_EQ(motion.CopyJointVel(1, joints, 3), 3);
	EXPECT_EQ(std::vector<float>(joints, joints + 3), (std::vector<float>{ 0.0f, 0.0f, 0.0f }));
	// Out of range reads nothing.
	EXPECT_EQ(motion.CopyJointPos(2, joints, 3), 0);
	ExpectVec3(motion.GetBodyPosW(0, 2), { 0, 0, 0 });

	const std::string log = CoreLog();
	EXPECT_NE(log.find("[MotionData] Loading 2 frames, 3 joints, 2 bodies at 50 FPS"), std::string::npos) << log;
	EXPECT_NE(log.find("[MotionData] Load successful"), std::string::npos);
}

TEST_F(MotionDataTest, ColumnTypesAreCheckedBeforeTheyAreRead)
{
	struct Case
	{
		const char* Name;
		std::vector<std::pair<std::string, std::shared_ptr<arrow::Array>>> Columns;
		std::optional<std::string> Refusal; // "Load failed" text, or none when it loads
	};
	const Case cases[] = {
		{ "float32 fps", { { "fps", Repeated<arrow::FloatBuilder>(30.0f, 1) } }, std::nullopt },
		{ "float64 fps", { { "fps", Repeated<arrow::DoubleBuilder>(30.0, 1) } }, "column 'fps' has type double, expected FLOAT" },
		{ "int64 joints", { { "num_joints", Repeated<arrow::Int64Builder>(int64_t(2), 1) } }, "column 'num_joints' has type int64, expected INT32" },
		{ "flat body column", { { "body_pos_w", ListColumn({ { 1, 2, 3 } }) } }, "column 'body_pos_w' has type list<element: double>, expected list<list<double>>" },
		{ "nested joint column", { { "joint_pos", ListOfListsColumn({ { { 1 } } }) } }, "column 'joint_pos' has type list<element: list<element: double>>, expected list<double>" },
		{ "negative count", { { "num_bodies", Repeated<arrow::Int32Builder>(-1, 1) } }, "negative counts (0 joints, -1 bodies)" },
	};
	for (const Case& test : cases)
	{
		MotionData motion;
		const bool loaded = motion.Load(Write(test.Columns));
		EXPECT_EQ(loaded, !test.Refusal.has_value()) << test.Name;
		if (test.Refusal)
			EXPECT_NE(CoreLog().find("[MotionData] Load failed: " + *test.Refusal), std::string::npos) << test.Name << "\n" << CoreLog();
	}
}

TEST_F(MotionDataTest, MissingColumnsAndShortInnerListsLeaveZeros)
{
	const std::string path = Write({
		{ "num_bodies", Repeated<arrow::Int32Builder>(1, 1) },
		{ "num_joints", Repeated<arrow::Int32Builder>(2, 1) },
		{ "body_pos_w", ListOfListsColumn({ { { 4 } } }) },
		{ "body_quat_w", ListOfListsColumn({ { { 0.5, 0.25 } } }) },
		{ "joint_pos", ListColumn({ { 1, 2 } }) },
	});
	MotionData motion;
	ASSERT_TRUE(motion.Load(path)) << CoreLog();
	EXPECT_EQ(motion.GetFps(), 0.0f);
	ExpectVec3(motion.GetBodyPosW(0, 0), { 4, 0, 0 });
	EXPECT_EQ(motion.GetBodyQuatW(0, 0), glm::quat(0.5f, 0.25f, 0, 0));
	ExpectVec3(motion.GetBodyAngVelW(0, 0), { 0, 0, 0 });
	float velocities[2] = { -1, -1 };
	EXPECT_EQ(motion.CopyJointVel(0, velocities, 2), 2);
	EXPECT_EQ(velocities[1], 0.0f);
	for (const char* column : { "fps", "body_lin_vel_w", "body_ang_vel_w", "joint_vel" })
	{
		const bool reported = CoreLog().find(std::string("[MotionData] Missing column: ") + column) != std::string::npos;
		EXPECT_EQ(reported, std::string(column) != "fps") << column; // the counts are silent
	}
}

TEST_F(MotionDataTest, EmptyTablesAndUnreadableFilesFail)
{
	MotionData motion;
	EXPECT_FALSE(motion.Load(Write({ { "fps", Repeated<arrow::FloatBuilder>(30.0f, 0) } })));
	EXPECT_NE(CoreLog().find("[MotionData] Empty table"), std::string::npos);

	EXPECT_FALSE(motion.Load((m_Root / "missing.parquet").string()));
	EXPECT_NE(CoreLog().find("[MotionData] Load failed: IOError: Failed to open local file"), std::string::npos) << CoreLog();

	std::ofstream(m_Root / "garbage.parquet") << "not a parquet file at all";
	EXPECT_FALSE(motion.Load((m_Root / "garbage.parquet").string()));
	EXPECT_EQ(motion.GetNumFrames(), 0);
}

} // namespace Vorna
