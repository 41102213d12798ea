#include "Vorna/Policy/PolicyNetwork.h"

#include "Policy/PolicyTestProject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace Vorna {
namespace {

using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::Not;
using TestSupport::PolicyModel;

constexpr int32_t ObservationWidth = 48; // batched.onnx: [batch, 48] -> [batch, 12]
constexpr int32_t ActionWidth = 12;

class PolicyNetworkTest : public TestSupport::PolicyTestProject
{
protected:
	void TearDown() override
	{
		PolicyNetwork::ClearCache();
		PolicyTestProject::TearDown();
	}
};

std::vector<float> RandomRows(int32_t rows, int32_t width)
{
	std::mt19937 generator(7);
	std::uniform_real_distribution<float> value(-1.0f, 1.0f);
	std::vector<float> data(size_t(rows) * size_t(width));
	for (float& x : data)
		x = value(generator);
	return data;
}

} // namespace

TEST_F(PolicyNetworkTest, ABatchEqualsItsRowsRunOneByOne)
{
	ASSERT_TRUE(PolicyNetwork::Load("walker", PolicyModel("batched.onnx"), ObservationWidth, ActionWidth));
	PolicyNetwork* network = PolicyNetwork::Get("walker");
	ASSERT_NE(network, nullptr);
	EXPECT_THAT(AppLog(), HasSubstr("Loaded Policy: " + PolicyModel("batched.onnx").string()));

	constexpr int32_t Rows = 64;
	const std::vector<float> observations = RandomRows(Rows, ObservationWidth);
	std::vector<float> actions(size_t(Rows) * ActionWidth, -99.0f);
	ASSERT_TRUE(network->ForwardBatch(observations.data(), actions.data(), Rows));

	// The reference: each row alone through a session of its own.
	OnnxBridge::Session single;
	ASSERT_TRUE(single.Load(PolicyModel("batched.onnx"), { .IntraOpThreads = 1, .Deterministic = true }));
	const int64_t rowShape[2] = { 1, ObservationWidth };
	for (int32_t row = 0; row < Rows; ++row)
	{
		std::vector<float> expected;
		ASSERT_TRUE(single.Run("obs", observations.data() + row * ObservationWidth, rowShape, 2, "actions", expected));
		const std::vector<float> got(actions.begin() + row * ActionWidth, actions.begin() + (row + 1) * ActionWidth);
		EXPECT_THAT(got, ::testing::Pointwise(::testing::FloatNear(1e-5f), expected)) << "row " << row;
	}
	EXPECT_THAT(actions, Not(Each(0.0f)));
}

TEST_F(PolicyNetworkTest, ANameIsKeptOrReplacedByWhatItIsLoadedWith)
{
	ASSERT_TRUE(PolicyNetwork::Load("walker", PolicyModel("batched.onnx"), ObservationWidth, ActionWidth));
	PolicyNetwork* first = PolicyNetwork::Get("walker");

	EXPECT_TRUE(PolicyNetwork::Load("walker", PolicyModel("batched.onnx"), ObservationWidth, ActionWidth));
	EXPECT_THAT(AppLog(), HasSubstr("Policy 'walker' is already loaded."));
	EXPECT_EQ(PolicyNetwork::Get("walker"), first);

	// A failed reload keeps what was there.
	EXPECT_FALSE(PolicyNetwork::Load("walker", m_Root / "missing.onnx", 4, 4));
	EXPECT_EQ(PolicyNetwork::Get("walker"), first);

	ASSERT_TRUE(PolicyNetwork::Load("walker", PolicyModel("identity.onnx"), 4, 4));
	EXPECT_THAT(AppLog(), HasSubstr("Policy 'walker' replaced"));
	const PolicyNetwork* second = PolicyNetwork::Get("walker");
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(second->GetObservationWidth(), 4);
	EXPECT_EQ(second->GetActionWidth(), 4);
	EXPECT_EQ(second->GetModelPath(), PolicyModel("identity.onnx"));
}

TEST_F(PolicyNetworkTest, AFileThatDoesNotLoadLeavesNoEntry)
{
	const std::filesystem::path notAModel = WriteFile(m_Root / "notes.onnx", "not a network");
	EXPECT_FALSE(PolicyNetwork::Load("a", m_Root / "missing.onnx", 4, 4));
	EXPECT_THAT(AppLog(), HasSubstr("PolicyNetwork Error: File not found at '" + (m_Root / "missing.onnx").string() + "'"));
	EXPECT_FALSE(PolicyNetwork::Load("b", notAModel, 4, 4));
	EXPECT_THAT(AppLog(), HasSubstr("PolicyNetwork Error: Failed to load model at '" + notAModel.string() + "'"));
	EXPECT_EQ(PolicyNetwork::Get("a"), nullptr);
	EXPECT_EQ(PolicyNetwork::Get("b"), nullptr);
}

TEST_F(PolicyNetworkTest, AFailedBatchSaysSoAndLeavesZeroActions)
{
	// One value short of the network's fixed input width: ONNX Runtime refuses the shape.
	ASSERT_TRUE(PolicyNetwork::Load("narrow", PolicyModel("batched.onnx"), ObservationWidth - 1, ActionWidth));
	PolicyNetwork* network = PolicyNetwork::Get("narrow");
	const std::vector<float> observations = RandomRows(2, ObservationWidth - 1);
	std::vector<float> actions(2 * ActionWidth, 5.0f);
	EXPECT_FALSE(network->ForwardBatch(observations.data(), actions.data(), 2));
	EXPECT_THAT(actions, Each(0.0f));
	EXPECT_THAT(AppLog(), HasSubstr("Inference Failed"));
}

TEST_F(PolicyNetworkTest, AnEmptyBatchDoesNothing)
{
	ASSERT_TRUE(PolicyNetwork::Load("walker", PolicyModel("batched.onnx"), ObservationWidth, ActionWidth));
	const size_t logged = AppLog().size();
	for (int32_t batch : { 0, -3 })
		EXPECT_FALSE(PolicyNetwork::Get("walker")->ForwardBatch(nullptr, nullptr, batch));
	EXPECT_EQ(AppLog().size(), logged);
}

} // namespace Vorna
