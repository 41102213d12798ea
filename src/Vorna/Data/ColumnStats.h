#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Vorna::Data {

// Running statistics of one fixed-width vector feature, per column: minimum and maximum in single
// precision, sum and sum of squares in double precision, and the number of rows folded in. Empty
// lists mean "not sized yet". A plain value; the owner serialises access.
struct ColumnStats
{
	std::vector<float> Min;
	std::vector<float> Max;
	std::vector<double> Sum;
	std::vector<double> SumOfSquares;
	uint64_t SampleCount = 0;

	// Sizes the statistics to `columnCount` columns and clears them; keeps everything when they
	// already have that many.
	void Init(uint64_t columnCount);
	// Folds one row in. An empty row is ignored; the first row sizes empty statistics; a row of
	// another width than the column count is ignored. NaN never becomes a minimum or maximum.
	void Update(std::span<const float> sample);
	void Update(std::span<const double> sample);
	// Folds in `rows` rows of `Min.size()` values each, back to back from `values`; the caller has
	// checked that there are that many.
	void UpdateRows(const double* values, uint64_t rows);

	uint64_t ColumnCount() const { return Min.size(); }
};

} // namespace Vorna::Data
