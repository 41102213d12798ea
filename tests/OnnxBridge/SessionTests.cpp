#include "Vorna/OnnxBridge/Session.h"

#include "Policy/PolicyTestProject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace Vorna {
namespace {

using OnnxBridge::Session;
using OnnxBridge::SessionConfig;
using TestSupport::PolicyModel;

constexpr SessionConfig CpuConfig{ .IntraOpThreads = 1, .Deterministic = false, .UseCuda = false, .CudaDeviceId = 0 };
constexpr std::array<int64_t, 2> IdentityShape = { 1, 4 };

class SessionTest : public TestSupport::PolicyTestProject
{
};

} // namespace

TEST_F(SessionTest, ReportsTheModelsTensorsAndNothingPastThem)
{
	Session session;
	ASSERT_TRUE(session.Load(PolicyModel("identity.onnx"), CpuConfig));
	ASSERT_TRUE(session.IsValid());
	EXPECT_EQ(session.GetInputCount(), 1u);
	EXPECT_EQ(session.GetOutputCount(), 1u);
	EXPECT_EQ(session.GetInputInfo(0).Name, "obs");
	EXPECT_EQ(session.GetInputInfo(0).Shape, (std::vector<int64_t>{ 1, 4 }));
	EXPECT_EQ(session.GetOutputInfo(0).Name, "actions");

	const OnnxBridge::TensorInfo pastTheEnd = session.GetInputInfo(1);
	EXPECT_TRUE(pastTheEnd.Name.empty());
	EXPECT_TRUE(pastTheEnd.Shape.empty());
	EXPECT_TRUE(session.GetOutputInfo(1).Name.empty());
}

TEST_F(SessionTest, ASymbolicBatchDimensionReadsMinusOne)
{
	Session session;
	ASSERT_TRUE(session.Load(PolicyModel("batched.onnx"), CpuConfig));
	EXPECT_EQ(session.GetInputInfo(0).Shape, (std::vector<int64_t>{ -1, 48 }));
	EXPECT_EQ(session.GetOutputInfo(0).Shape, (std::vector<int64_t>{ -1, 12 }));
}

TEST_F(SessionTest, RunCopiesTheOutputIntoAVectorOfExactlyItsSize)
{
	Session session;
	ASSERT_TRUE(session.Load(PolicyModel("identity.onnx"), CpuConfig));
	const std::array<float, 4> input = { 1.5f, -2.0f, 0.25f, 8.0f };
	std::vector<float> output(10, 99.0f); // longer than the output: must shrink
	ASSERT_TRUE(session.Run("obs", input.data(), IdentityShape.data(), IdentityShape.size(), "actions", output));
	EXPECT_THAT(output, ::testing::ElementsAreArray(input));
}

TEST_F(SessionTest, ARefusedRunLeavesTheOutputAsItWas)
{
	Session session;
	ASSERT_TRUE(session.Load(PolicyModel("identity.onnx"), CpuConfig));
	const std::array<float, 4> input = { 1, 2, 3, 4 };
	const std::array<int64_t, 2> wrongShape = { 1, 3 };
	std::vector<float> output = { 7.0f };

	EXPECT_FALSE(session.Run("no_such_input", input.data(), IdentityShape.data(), IdentityShape.size(), "actions", output));
	EXPECT_FALSE(session.Run("obs", input.data(), wrongShape.data(), wrongShape.size(), "actions", output));
	EXPECT_FALSE(session.Run("obs", input.data(), IdentityShape.data(), IdentityShape.size(), "no_such_output", output));
	EXPECT_EQ(output, std::vector<float>{ 7.0f });
}

TEST_F(SessionTest, RunPreallocatedWritesIntoTheCallersBuffer)
{
	Session session;
	ASSERT_TRUE(session.Load(PolicyModel("identity.onnx"), SessionConfig{ .IntraOpThreads = 1, .Deterministic = true }));
	const std::array<float, 4> input = { 4, 3, 2, 1 };
	std::array<float, 4> output{};
	ASSERT_TRUE(session.RunPreallocated({ "obs" }, input.data(), IdentityShape.data(), 2, { "actions" }, output.data(), IdentityShape.data(), 2));
	EXPECT_EQ(output, input);
}

TEST_F(SessionTest, RepeatedPreallocatedRunsFollowTheBuffersContentsAndShapes)
{
	// The same buffers run twice with new contents, then with a smaller batch: every result must
	// match a plain run of the same input.
	Session session;
	ASSERT_TRUE(session.Load(PolicyModel("batched.onnx"), CpuConfig));
	std::vector<float> input(2 * 48), output(2 * 12), expected;
	for (const int64_t batch : { 2, 2, 1 })
	{
		SCOPED_TRACE(batch);
		for (size_t i = 0; i < input.size(); ++i)
			input[i] = std::sin(float(i) * 0.37f + float(batch) + float(expected.size()));
		const std::array<int64_t, 2> inputShape = { batch, 48 }, outputShape = { batch, 12 };
		ASSERT_TRUE(session.Run("obs", input.data(), inputShape.data(), 2, "actions", expected));
		std::fill(output.begin(), output.end(), -99.0f);
		ASSERT_TRUE(session.RunPreallocated({ "obs" }, input.data(), inputShape.data(), 2, { "actions" }, output.data(), outputShape.data(), 2));
		EXPECT_EQ(std::vector<float>(output.begin(), output.begin() + batch * 12), expected);
		EXPECT_TRUE(std::all_of(output.begin() + batch * 12, output.end(), [](float value) { return value == -99.0f; })) << "written past the shape";
	}
}

TEST_F(SessionTest, AFailedLoadEmptiesASessionThatHeldAModel)
{
	const std::filesystem::path notAModel = WriteFile(m_Root / "notes.onnx", "this is no protobuf");
	const std::filesystem::path cases[] = { "", m_Root / "missing.onnx", m_Root /* a directory */, notAModel };
	for (const std::filesystem::path& path : cases)
	{
		SCOPED_TRACE(path.string());
		Session session;
		ASSERT_TRUE(session.Load(PolicyModel("identity.onnx"), CpuConfig));
		EXPECT_FALSE(session.Load(path, CpuConfig));
		EXPECT_FALSE(session.IsValid());
		EXPECT_EQ(session.GetInputCount(), 0u);
		EXPECT_TRUE(session.GetInputInfo(0).Name.empty());
		std::vector<float> output;
		const float input[4] = {};
		EXPECT_FALSE(session.Run("obs", input, IdentityShape.data(), 2, "actions", output));
	}
}

TEST_F(SessionTest, AMovedSessionTakesTheModelAlong)
{
	Session first;
	ASSERT_TRUE(first.Load(PolicyModel("identity.onnx"), CpuConfig));
	Session second = std::move(first);
	EXPECT_TRUE(second.IsValid());
	EXPECT_FALSE(first.IsValid()); // NOLINT(bugprone-use-after-move): the moved-from state is specified
	EXPECT_EQ(first.GetInputCount(), 0u);
	// A moved-from session can load again.
	EXPECT_TRUE(first.Load(PolicyModel("identity.onnx"), CpuConfig));
}

TEST_F(SessionTest, WithoutCudaTheModelRunsOnTheCpuAndThatIsSaidOnce)
{
	const SessionConfig cuda{ .IntraOpThreads = 1, .Deterministic = false, .UseCuda = true, .CudaDeviceId = 0 };
	for (int i = 0; i < 2; ++i)
	{
		Session session;
		ASSERT_TRUE(session.Load(PolicyModel("identity.onnx"), cuda));
		const std::array<float, 4> input = { 1, 2, 3, 4 };
		std::vector<float> output;
		ASSERT_TRUE(session.Run("obs", input.data(), IdentityShape.data(), 2, "actions", output));
		EXPECT_THAT(output, ::testing::ElementsAreArray(input));
	}
	// No other test asks for CUDA, so the process says it here, and only once.
	const std::string log = CoreLog();
	size_t mentions = 0;
	for (size_t at = log.find("CUDA execution provider"); at != std::string::npos; at = log.find("CUDA execution provider", at + 1))
		++mentions;
	EXPECT_EQ(mentions, 1u) << log;
}

} // namespace Vorna
