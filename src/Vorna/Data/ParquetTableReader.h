#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace arrow {
class Array;
}

// Reading recorded Parquet tables back for display: a range of rows column by column, the text of
// one cell, and the order of two cells of a column. Arrow arrays are immutable, so a result read on
// one thread may be formatted and compared on another without locking.
namespace Vorna::Data {

// One column of a read table.
struct ParquetColumn
{
	std::string Name;                   // the field name from the table's schema
	std::shared_ptr<arrow::Array> Array; // the rows read as one array; null when the column had no chunks
};

// The result of ReadParquetFile, owned by the caller.
struct ParquetTableData
{
	std::vector<ParquetColumn> Columns; // in schema order
	int64_t TotalRows = 0;              // rows in the whole file
	int64_t StartRow = 0;               // the first row read: the requested start, at least 0
	int64_t NumRows = 0;                // rows read: the first column's length
	bool Success = false;
	std::string Error; // why the read failed; empty on success
};

// Reads `rowCount` rows from `startRow` (negative values count as 0), decoding only the row groups
// that overlap the range. Never throws: every library failure, also one the Parquet library throws
// for a damaged or foreign file, comes back as Success false with the reason in Error.
ParquetTableData ReadParquetFile(const std::filesystem::path& path, int64_t startRow, int64_t rowCount);

// Writes the cell's display text into `buffer` (not NUL-terminated, at most `capacity` bytes) and
// returns its length; 0 for a null, out-of-range or unsupported cell and for a column without data.
int FormatParquetCell(const ParquetColumn& column, int64_t row, char* buffer, size_t capacity);
// The same for element `index` of an array.
int FormatArrayValue(const arrow::Array& array, int64_t index, char* buffer, size_t capacity);
// Writes "[a, b, ...]" for `count` elements of `values` from `first`: at most eight, then ", ...".
int FormatList(const arrow::Array& values, int64_t first, int64_t count, char* buffer, size_t capacity);

// Negative, 0 or positive as row A sorts before, with or after row B: nulls first, numbers by
// value (a NaN equals everything), strings bytewise with the shorter first on a tie, other types
// by their display text. A column without data compares every pair as equal.
int CompareParquetCells(const ParquetColumn& column, int64_t rowA, int64_t rowB);

} // namespace Vorna::Data
