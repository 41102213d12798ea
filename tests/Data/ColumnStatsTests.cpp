#include "Vorna/Data/ColumnStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace Vorna::Data {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr float Largest = std::numeric_limits<float>::max();

struct StatsCase
{
	std::string Name;
	std::vector<std::vector<double>> Samples;
	std::vector<float> Min, Max;
	std::vector<double> Sum, SumOfSquares;
	uint64_t Count;
};

class ColumnStatsCaseTest : public ::testing::TestWithParam<StatsCase>
{
};

} // namespace

TEST_P(ColumnStatsCaseTest, FoldsRowsIntoColumnBoundsAndSums)
{
	const StatsCase& c = GetParam();
	ColumnStats stats;
	for (const std::vector<double>& sample : c.Samples)
		stats.Update(std::span<const double>(sample));

	EXPECT_EQ(stats.Min, c.Min);
	EXPECT_EQ(stats.Max, c.Max);
	ASSERT_EQ(stats.Sum.size(), c.Sum.size());
	auto expectSame = [](double actual, double expected, size_t column) {
		if (std::isnan(expected))
			EXPECT_TRUE(std::isnan(actual)) << "column " << column;
		else
			EXPECT_DOUBLE_EQ(actual, expected) << "column " << column;
	};
	for (size_t i = 0; i < c.Sum.size(); ++i)
	{
		expectSame(stats.Sum[i], c.Sum[i], i);
		expectSame(stats.SumOfSquares[i], c.SumOfSquares[i], i);
	}
	EXPECT_EQ(stats.SampleCount, c.Count);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColumnStatsCaseTest,
	::testing::Values(StatsCase{ "FirstRowSizesAndSets", { { 1.0, -2.0, 0.5 } }, { 1.0f, -2.0f, 0.5f }, { 1.0f, -2.0f, 0.5f }, { 1.0, -2.0, 0.5 }, { 1.0, 4.0, 0.25 }, 1 },
		StatsCase{ "TwoRows", { { 1.0, 4.0 }, { 3.0, -4.0 } }, { 1.0f, -4.0f }, { 3.0f, 4.0f }, { 4.0, 0.0 }, { 10.0, 32.0 }, 2 },
		// NaN enters the sums but never a bound: the column keeps the bounds of its other values.
		StatsCase{ "NaNNeverSetsABound", { { NaN, 2.0 }, { 5.0, NaN } }, { 5.0f, 2.0f }, { 5.0f, 2.0f }, { NaN, NaN }, { NaN, NaN }, 2 },
		StatsCase{ "NaNAloneLeavesTheInitialBounds", { { NaN } }, { Largest }, { -Largest }, { NaN }, { NaN }, 1 },
		// A row of another width than the columns changes nothing, not even the count.
		StatsCase{ "ShorterRowIgnored", { { 1.0, 2.0, 3.0 }, { 9.0, 9.0 } }, { 1.0f, 2.0f, 3.0f }, { 1.0f, 2.0f, 3.0f }, { 1.0, 2.0, 3.0 }, { 1.0, 4.0, 9.0 }, 1 },
		StatsCase{ "EmptyRowIgnored", { {} }, {}, {}, {}, {}, 0 },
		// Bounds are single precision, sums double: 0.1 is compared as the float nearest to it.
		StatsCase{ "BoundsInSinglePrecision", { { 0.1 } }, { 0.1f }, { 0.1f }, { 0.1 }, { 0.1 * 0.1 }, 1 }),
	[](const ::testing::TestParamInfo<StatsCase>& param) { return param.param.Name; });

TEST(ColumnStatsTest, InitKeepsTheSameWidthAndClearsAnother)
{
	ColumnStats stats;
	const std::vector<float> row = { 2.0f, 3.0f };
	stats.Update(std::span<const float>(row));

	stats.Init(2);
	EXPECT_EQ(stats.SampleCount, 1u);
	EXPECT_EQ(stats.Sum, (std::vector<double>{ 2.0, 3.0 }));

	stats.Init(3);
	EXPECT_EQ(stats.SampleCount, 0u);
	EXPECT_EQ(stats.Sum, (std::vector<double>{ 0.0, 0.0, 0.0 }));
	EXPECT_EQ(stats.Min, (std::vector<float>{ Largest, Largest, Largest }));
	EXPECT_EQ(stats.Max, (std::vector<float>{ -Largest, -Largest, -Largest }));
}

} // namespace Vorna::Data
