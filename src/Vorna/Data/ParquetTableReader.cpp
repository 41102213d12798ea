#include "Vorna/Data/ParquetTableReader.h"

#include <arrow/api.h>
#include <arrow/array/concatenate.h>
#include <arrow/io/file.h>
#include <fmt/format.h>
#include <parquet/arrow/reader.h>
#include <parquet/exception.h>
#include <parquet/file_reader.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <string_view>

namespace Vorna::Data {

namespace {

// The row groups that overlap [start, end) and where the start lies in the first of them.
struct RowGroupSelection
{
	std::vector<int> Groups;
	int64_t Offset = 0; // rows of the first selected group before the start
};

RowGroupSelection SelectRowGroups(const parquet::FileMetaData& metadata, int64_t start, int64_t end)
{
	RowGroupSelection selection;
	int64_t first = 0;
	for (int group = 0; group < metadata.num_row_groups(); ++group)
	{
		const int64_t rows = metadata.RowGroup(group)->num_rows();
		if (first < end && first + rows > start)
		{
			if (selection.Groups.empty())
				selection.Offset = start - first;
			selection.Groups.push_back(group);
		}
		first += rows;
		if (first >= end)
			break;
	}
	return selection;
}

// Reads the range; may throw what the Parquet library throws.
void ReadRange(const std::filesystem::path& path, int64_t startRow, int64_t rowCount, ParquetTableData& result)
{
	arrow::MemoryPool* pool = arrow::default_memory_pool();
	arrow::Result<std::shared_ptr<arrow::io::ReadableFile>> file = arrow::io::ReadableFile::Open(path.string(), pool);
	if (!file.ok())
	{
		result.Error = "Failed to open file: " + file.status().ToString();
		return;
	}
	arrow::Result<std::unique_ptr<parquet::arrow::FileReader>> opened = parquet::arrow::OpenFile(*file, pool);
	if (!opened.ok())
	{
		result.Error = "Failed to create reader: " + opened.status().ToString();
		return;
	}
	parquet::arrow::FileReader& reader = **opened;
	const std::shared_ptr<parquet::FileMetaData> metadata = reader.parquet_reader()->metadata();

	result.TotalRows = metadata->num_rows();
	result.StartRow = std::max<int64_t>(startRow, 0);
	const int64_t count = std::max<int64_t>(rowCount, 0);
	const int64_t end = result.StartRow + count <= result.TotalRows ? result.StartRow + count : std::max(result.TotalRows, result.StartRow);
	const int64_t wanted = end - result.StartRow;

	const RowGroupSelection selection = SelectRowGroups(*metadata, result.StartRow, end);
	std::shared_ptr<arrow::Table> table;
	if (!selection.Groups.empty())
	{
		arrow::Result<std::shared_ptr<arrow::Table>> read = reader.ReadRowGroups(selection.Groups);
		if (!read.ok())
		{
			result.Error = "Failed to read row groups: " + read.status().ToString();
			return;
		}
		table = *read;
	}
	else
	{
		// Nothing overlaps the range: every column, with no rows, and nothing decoded.
		std::shared_ptr<arrow::Schema> schema;
		if (const arrow::Status status = reader.GetSchema(&schema); !status.ok())
		{
			result.Error = "Failed to read table: " + status.ToString();
			return;
		}
		arrow::Result<std::shared_ptr<arrow::Table>> empty = arrow::Table::MakeEmpty(schema, pool);
		if (!empty.ok())
		{
			result.Error = "Failed to read table: " + empty.status().ToString();
			return;
		}
		table = *empty;
	}

	for (int i = 0; i < table->num_columns(); ++i)
	{
		const std::shared_ptr<arrow::ChunkedArray>& chunks = table->column(i);
		std::shared_ptr<arrow::Array> array;
		if (chunks->num_chunks() == 1)
			array = chunks->chunk(0);
		else if (chunks->num_chunks() > 1)
		{
			arrow::Result<std::shared_ptr<arrow::Array>> joined = arrow::Concatenate(chunks->chunks(), pool);
			if (!joined.ok())
			{
				result.Error = "Failed to concatenate chunks: " + joined.status().ToString();
				return;
			}
			array = *joined;
		}
		if (array)
			array = array->Slice(selection.Offset, std::min(std::max<int64_t>(array->length() - selection.Offset, 0), wanted));
		result.Columns.push_back({ table->schema()->field(i)->name(), std::move(array) });
	}
	result.NumRows = result.Columns.empty() || !result.Columns.front().Array ? 0 : result.Columns.front().Array->length();
	result.Success = true;
}

// Copies as much of `text` as fits; returns the bytes written.
size_t CopyCut(std::string_view text, char* buffer, size_t capacity)
{
	const size_t size = std::min(text.size(), capacity);
	std::memcpy(buffer, text.data(), size);
	return size;
}

// Copies `text` only when all of it fits; returns the bytes written.
size_t CopyWhole(std::string_view text, char* buffer, size_t capacity)
{
	return text.size() <= capacity ? CopyCut(text, buffer, capacity) : 0;
}

template<typename ArrayType>
size_t FormatInteger(const arrow::Array& array, int64_t index, char* buffer, size_t capacity)
{
	char text[24];
	const auto written = fmt::format_to_n(text, sizeof(text), "{}", static_cast<const ArrayType&>(array).Value(index));
	return CopyWhole(std::string_view(text, written.size), buffer, capacity);
}

template<typename ArrayType>
size_t FormatFloat(const arrow::Array& array, int64_t index, char* buffer, size_t capacity)
{
	// fmt's general form is printf's %g with precision 6, without regard to the process locale.
	char text[32];
	const auto written = fmt::format_to_n(text, sizeof(text), "{:g}", static_cast<const ArrayType&>(array).Value(index));
	return CopyWhole(std::string_view(text, written.size), buffer, capacity);
}

template<typename T>
int CompareValues(T a, T b)
{
	return a < b ? -1 : (b < a ? 1 : 0);
}

int CompareBytes(std::string_view a, std::string_view b)
{
	const size_t common = std::min(a.size(), b.size());
	if (const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common); order != 0)
		return order;
	return CompareValues(a.size(), b.size());
}

template<typename ArrayType>
int CompareNumbers(const arrow::Array& array, int64_t a, int64_t b)
{
	const auto& typed = static_cast<const ArrayType&>(array);
	return CompareValues(typed.Value(a), typed.Value(b));
}

} // namespace

ParquetTableData ReadParquetFile(const std::filesystem::path& path, int64_t startRow, int64_t rowCount)
{
	ParquetTableData result;
	try
	{
		ReadRange(path, startRow, rowCount, result);
	}
	catch (const std::exception& failure)
	{
		// The Parquet library throws for some damaged or foreign files instead of returning a status.
		result = ParquetTableData();
		result.Error = std::string("Failed to read file: ") + failure.what();
	}
	return result;
}

int FormatParquetCell(const ParquetColumn& column, int64_t row, char* buffer, size_t capacity)
{
	return column.Array ? FormatArrayValue(*column.Array, row, buffer, capacity) : 0;
}

int FormatArrayValue(const arrow::Array& array, int64_t index, char* buffer, size_t capacity)
{
	if (index < 0 || index >= array.length() || capacity == 0 || array.IsNull(index))
		return 0;
	switch (array.type_id())
	{
		case arrow::Type::BOOL:
			return int(CopyCut(static_cast<const arrow::BooleanArray&>(array).Value(index) ? "true" : "false", buffer, capacity));
		case arrow::Type::UINT8: return int(FormatInteger<arrow::UInt8Array>(array, index, buffer, capacity));
		case arrow::Type::INT8: return int(FormatInteger<arrow::Int8Array>(array, index, buffer, capacity));
		case arrow::Type::UINT16: return int(FormatInteger<arrow::UInt16Array>(array, index, buffer, capacity));
		case arrow::Type::INT16: return int(FormatInteger<arrow::Int16Array>(array, index, buffer, capacity));
		case arrow::Type::UINT32: return int(FormatInteger<arrow::UInt32Array>(array, index, buffer, capacity));
		case arrow::Type::INT32: return int(FormatInteger<arrow::Int32Array>(array, index, buffer, capacity));
		case arrow::Type::UINT64: return int(FormatInteger<arrow::UInt64Array>(array, index, buffer, capacity));
		case arrow::Type::INT64: return int(FormatInteger<arrow::Int64Array>(array, index, buffer, capacity));
		case arrow::Type::FLOAT: return int(FormatFloat<arrow::FloatArray>(array, index, buffer, capacity));
		case arrow::Type::DOUBLE: return int(FormatFloat<arrow::DoubleArray>(array, index, buffer, capacity));
		case arrow::Type::STRING: return int(CopyCut(static_cast<const arrow::StringArray&>(array).GetView(index), buffer, capacity));
		case arrow::Type::LARGE_STRING: return int(CopyCut(static_cast<const arrow::LargeStringArray&>(array).GetView(index), buffer, capacity));
		case arrow::Type::LIST:
		{
			const auto& list = static_cast<const arrow::ListArray&>(array);
			return FormatList(*list.values(), list.value_offset(index), list.value_length(index), buffer, capacity);
		}
		case arrow::Type::FIXED_SIZE_LIST:
		{
			const auto& list = static_cast<const arrow::FixedSizeListArray&>(array);
			return FormatList(*list.values(), list.value_offset(index), list.value_length(index), buffer, capacity);
		}
		default: return 0;
	}
}

int FormatList(const arrow::Array& values, int64_t first, int64_t count, char* buffer, size_t capacity)
{
	if (capacity == 0)
		return 0;
	size_t used = 0;
	auto put = [&](std::string_view text) { used += CopyCut(text, buffer + used, capacity - used); };
	auto element = [&](int64_t i) {
		if (used < capacity)
			used += size_t(FormatArrayValue(values, first + i, buffer + used, capacity - used));
	};
	constexpr int64_t Shown = 8;
	put("[");
	if (count >= 1)
		element(0);
	for (int64_t i = 1; i < std::min(count, Shown); ++i)
	{
		put(", ");
		element(i);
	}
	if (count > Shown)
		put(", ...");
	put("]");
	return int(used);
}

int CompareParquetCells(const ParquetColumn& column, int64_t rowA, int64_t rowB)
{
	if (!column.Array)
		return 0;
	const arrow::Array& array = *column.Array;
	// Rows outside the array have no value and sort as nulls.
	const bool nullA = rowA < 0 || rowA >= array.length() || array.IsNull(rowA);
	const bool nullB = rowB < 0 || rowB >= array.length() || array.IsNull(rowB);
	if (nullA || nullB)
		return CompareValues(!nullA, !nullB);

	switch (array.type_id())
	{
		case arrow::Type::BOOL: return CompareNumbers<arrow::BooleanArray>(array, rowA, rowB);
		case arrow::Type::UINT8: return CompareNumbers<arrow::UInt8Array>(array, rowA, rowB);
		case arrow::Type::UINT16: return CompareNumbers<arrow::UInt16Array>(array, rowA, rowB);
		case arrow::Type::UINT32: return CompareNumbers<arrow::UInt32Array>(array, rowA, rowB);
		case arrow::Type::UINT64: return CompareNumbers<arrow::UInt64Array>(array, rowA, rowB);
		case arrow::Type::INT8: return CompareNumbers<arrow::Int8Array>(array, rowA, rowB);
		case arrow::Type::INT16: return CompareNumbers<arrow::Int16Array>(array, rowA, rowB);
		case arrow::Type::INT32: return CompareNumbers<arrow::Int32Array>(array, rowA, rowB);
		case arrow::Type::INT64: return CompareNumbers<arrow::Int64Array>(array, rowA, rowB);
		case arrow::Type::FLOAT: return CompareNumbers<arrow::FloatArray>(array, rowA, rowB);
		case arrow::Type::DOUBLE: return CompareNumbers<arrow::DoubleArray>(array, rowA, rowB);
		case arrow::Type::STRING:
		{
			const auto& strings = static_cast<const arrow::StringArray&>(array);
			return CompareBytes(strings.GetView(rowA), strings.GetView(rowB));
		}
		case arrow::Type::LARGE_STRING:
		{
			const auto& strings = static_cast<const arrow::LargeStringArray&>(array);
			return CompareBytes(strings.GetView(rowA), strings.GetView(rowB));
		}
		default:
		{
			char textA[128];
			char textB[128];
			const int sizeA = FormatArrayValue(array, rowA, textA, sizeof(textA));
			const int sizeB = FormatArrayValue(array, rowB, textB, sizeof(textB));
			return CompareBytes(std::string_view(textA, size_t(sizeA)), std::string_view(textB, size_t(sizeB)));
		}
	}
}

} // namespace Vorna::Data
