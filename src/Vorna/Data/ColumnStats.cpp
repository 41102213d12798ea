#include "Vorna/Data/ColumnStats.h"

#include <cmath>
#include <limits>

namespace Vorna::Data {

namespace {

template<typename T>
void UpdateWith(ColumnStats& stats, std::span<const T> sample)
{
	if (sample.empty())
		return;
	if (stats.ColumnCount() == 0)
		stats.Init(sample.size());
	if (sample.size() != stats.ColumnCount())
		return;
	for (size_t column = 0; column < sample.size(); ++column)
	{
		const double value = double(sample[column]);
		const float narrowed = float(value);
		// Comparisons with NaN are false, so NaN never replaces a bound.
		if (narrowed < stats.Min[column])
			stats.Min[column] = narrowed;
		if (narrowed > stats.Max[column])
			stats.Max[column] = narrowed;
		stats.Sum[column] += value;
		stats.SumOfSquares[column] = std::fma(value, value, stats.SumOfSquares[column]);
	}
	++stats.SampleCount;
}

} // namespace

void ColumnStats::Init(uint64_t columnCount)
{
	if (Min.size() == columnCount)
		return;
	constexpr float largest = std::numeric_limits<float>::max();
	Min.assign(columnCount, largest);
	Max.assign(columnCount, -largest);
	Sum.assign(columnCount, 0.0);
	SumOfSquares.assign(columnCount, 0.0);
	SampleCount = 0;
}

void ColumnStats::Update(std::span<const float> sample)
{
	UpdateWith(*this, sample);
}

void ColumnStats::Update(std::span<const double> sample)
{
	UpdateWith(*this, sample);
}

void ColumnStats::UpdateRows(const double* values, uint64_t rows)
{
	const uint64_t width = ColumnCount();
	if (width == 0)
		return;
	for (uint64_t row = 0; row < rows; ++row)
		UpdateWith(*this, std::span<const double>(values + row * width, width));
}

} // namespace Vorna::Data
