#pragma once

// Reads a recorded data table back with Arrow's own Parquet reader, for checks of what the
// recording wrote.

#include <arrow/api.h>
#include <arrow/io/file.h>
#include <parquet/arrow/reader.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vorna::TestSupport {

struct DataTable
{
	std::vector<std::string> ColumnNames;
	std::vector<std::string> ColumnTypes; // Arrow's type text, e.g. "fixed_size_list<element: double>[3]"
	std::vector<int64_t> RowGroupRows;
	std::vector<int64_t> Index, Ids, Episodes, Frames, Tasks;
	std::vector<double> Timestamps;
	std::vector<uint8_t> Flags;
	std::vector<std::vector<double>> Actions, States;
	std::string Error; // empty when the file was read
};

namespace Detail {

template<typename ArrayType, typename T>
void ReadColumn(const std::shared_ptr<arrow::Array>& array, std::vector<T>& out)
{
	const auto& typed = static_cast<const ArrayType&>(*array);
	for (int64_t i = 0; i < typed.length(); ++i)
		out.push_back(T(typed.Value(i)));
}

inline void ReadLists(const std::shared_ptr<arrow::Array>& array, std::vector<std::vector<double>>& out)
{
	for (int64_t row = 0; row < array->length(); ++row)
	{
		std::shared_ptr<arrow::Array> values;
		if (array->type_id() == arrow::Type::FIXED_SIZE_LIST)
			values = static_cast<const arrow::FixedSizeListArray&>(*array).value_slice(row);
		else
			values = static_cast<const arrow::ListArray&>(*array).value_slice(row);
		std::vector<double> rowValues;
		ReadColumn<arrow::DoubleArray>(values, rowValues);
		out.push_back(std::move(rowValues));
	}
}

} // namespace Detail

inline DataTable ReadDataTable(const std::filesystem::path& path)
{
	DataTable table;
	auto file = arrow::io::ReadableFile::Open(path.string());
	if (!file.ok())
		return table.Error = file.status().ToString(), table;
	auto reader = parquet::arrow::OpenFile(*file, arrow::default_memory_pool());
	if (!reader.ok())
		return table.Error = reader.status().ToString(), table;
	for (int group = 0; group < (*reader)->num_row_groups(); ++group)
		table.RowGroupRows.push_back((*reader)->parquet_reader()->metadata()->RowGroup(group)->num_rows());
	auto read = (*reader)->ReadTable();
	if (!read.ok())
		return table.Error = read.status().ToString(), table;
	auto combined = (*read)->CombineChunks();
	if (!combined.ok())
		return table.Error = combined.status().ToString(), table;
	const std::shared_ptr<arrow::Table>& t = *combined;
	for (const std::shared_ptr<arrow::Field>& field : t->schema()->fields())
	{
		table.ColumnNames.push_back(field->name());
		table.ColumnTypes.push_back(field->type()->ToString());
	}
	if (t->num_columns() != 9)
		return table.Error = "expected 9 columns", table;
	auto column = [&](int i) { return t->column(i)->chunk(0); };
	Detail::ReadColumn<arrow::Int64Array>(column(0), table.Index);
	Detail::ReadColumn<arrow::Int64Array>(column(1), table.Ids);
	Detail::ReadColumn<arrow::DoubleArray>(column(2), table.Timestamps);
	Detail::ReadColumn<arrow::Int64Array>(column(3), table.Episodes);
	Detail::ReadColumn<arrow::Int64Array>(column(4), table.Frames);
	Detail::ReadColumn<arrow::Int64Array>(column(5), table.Tasks);
	Detail::ReadColumn<arrow::UInt8Array>(column(6), table.Flags);
	Detail::ReadLists(column(7), table.Actions);
	Detail::ReadLists(column(8), table.States);
	return table;
}

// The data files of a session folder, relative to it ("data/chunk-000/file-000.parquet"), sorted.
inline std::vector<std::string> ListDataFiles(const std::filesystem::path& session)
{
	std::vector<std::string> files;
	if (!std::filesystem::exists(session / "data"))
		return files;
	for (const auto& entry : std::filesystem::recursive_directory_iterator(session / "data"))
	{
		if (entry.is_regular_file())
			files.push_back(std::filesystem::relative(entry.path(), session).generic_string());
	}
	std::sort(files.begin(), files.end());
	return files;
}

} // namespace Vorna::TestSupport
