#include "Vorna/Data/ParquetTableReader.h"

#include "Support/TemporaryFolder.h"

#include <arrow/api.h>
#include <arrow/io/file.h>
#include <gtest/gtest.h>
#include <parquet/arrow/writer.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Vorna::Data {

namespace {

template<typename T>
T Finished(arrow::Result<T> result)
{
	EXPECT_TRUE(result.ok()) << result.status().ToString();
	return result.MoveValueUnsafe();
}

// "row" holds 0..999, "pair" the fixed-size list [row, -row]; row groups of 300 rows.
class ParquetTableReaderTest : public TestSupport::TemporaryFolderTest
{
protected:
	void SetUp() override
	{
		TemporaryFolderTest::SetUp();
		arrow::Int64Builder rows;
		arrow::FixedSizeListBuilder pairs(arrow::default_memory_pool(), std::make_shared<arrow::DoubleBuilder>(), 2);
		auto& pairValues = static_cast<arrow::DoubleBuilder&>(*pairs.value_builder());
		for (int64_t row = 0; row < 1000; ++row)
		{
			ASSERT_TRUE(rows.Append(row).ok());
			ASSERT_TRUE(pairs.Append().ok());
			ASSERT_TRUE(pairValues.AppendValues({ double(row), -double(row) }).ok());
		}
		const auto schema = arrow::schema({ arrow::field("row", arrow::int64()), arrow::field("pair", arrow::fixed_size_list(arrow::float64(), 2)) });
		const auto table = arrow::Table::Make(schema, { Finished(rows.Finish()), Finished(pairs.Finish()) });
		m_File = m_Root / "thousand.parquet";
		auto output = Finished(arrow::io::FileOutputStream::Open(m_File.string()));
		ASSERT_TRUE(parquet::arrow::WriteTable(*table, arrow::default_memory_pool(), output, 300).ok());
		ASSERT_TRUE(output->Close().ok());
	}

	static std::string Cell(const ParquetColumn& column, int64_t row, size_t capacity = 128)
	{
		std::vector<char> buffer(std::max<size_t>(capacity, 1), '#');
		const int size = FormatParquetCell(column, row, buffer.data(), capacity);
		return std::string(buffer.data(), size_t(size));
	}

	std::filesystem::path m_File;
};

} // namespace

TEST_F(ParquetTableReaderTest, OnlyTheRowGroupsOverlappingTheRangeAreRead)
{
	struct Case
	{
		int64_t Start, Count;
		int64_t StartRow, Rows, FirstValue;
	};
	const Case cases[] = {
		{ 250, 100, 250, 100, 250 }, // groups 0 and 1, from offset 250
		{ 900, 200, 900, 100, 900 }, // group 3 only, cut at the end of the file
		{ 1000, 10, 1000, 0, -1 },   // at the end: every column, no rows
		{ 5000, 10, 5000, 0, -1 },
		{ -20, 3, 0, 3, 0 },         // a negative start reads from row 0
		{ 10, -5, 10, 0, -1 },       // a negative count reads nothing
		{ 0, std::numeric_limits<int64_t>::max(), 0, 1000, 0 },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "start " << c.Start << " count " << c.Count);
		const ParquetTableData data = ReadParquetFile(m_File, c.Start, c.Count);
		ASSERT_TRUE(data.Success) << data.Error;
		EXPECT_EQ(data.TotalRows, 1000);
		EXPECT_EQ(data.StartRow, c.StartRow);
		EXPECT_EQ(data.NumRows, c.Rows);
		ASSERT_EQ(data.Columns.size(), 2u);
		EXPECT_EQ(data.Columns[0].Name, "row");
		EXPECT_EQ(data.Columns[1].Name, "pair");
		ASSERT_TRUE(data.Columns[0].Array && data.Columns[1].Array);
		EXPECT_EQ(data.Columns[1].Array->length(), c.Rows);
		if (c.Rows > 0)
		{
			EXPECT_EQ(Cell(data.Columns[0], 0), std::to_string(c.FirstValue));
			EXPECT_EQ(Cell(data.Columns[0], c.Rows - 1), std::to_string(c.FirstValue + c.Rows - 1));
		}
	}
}

TEST_F(ParquetTableReaderTest, AFixedSizeListPageInsideARowGroupShowsEachRowsOwnValues)
{
	const ParquetTableData data = ReadParquetFile(m_File, 310, 5);
	ASSERT_TRUE(data.Success) << data.Error;
	EXPECT_EQ(Cell(data.Columns[1], 0), "[310, -310]");
	EXPECT_EQ(Cell(data.Columns[1], 4), "[314, -314]");
	EXPECT_EQ(Cell(data.Columns[1], 5), "") << "past the page";
}

TEST_F(ParquetTableReaderTest, DamagedAndMissingFilesGiveAnErrorAndNeverThrow)
{
	const std::string bytes = [&] {
		std::ifstream in(m_File, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), {});
	}();
	std::ofstream(m_Root / "truncated.parquet", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 2));
	std::string footerOnly = "PAR1" + std::string(4, '\xff') + "PAR1";
	std::ofstream(m_Root / "bad-footer.parquet", std::ios::binary) << footerOnly;
	std::ofstream(m_Root / "text.parquet") << "index,value\n1,2\n";

	for (const char* name : { "truncated.parquet", "bad-footer.parquet", "text.parquet", "absent.parquet" })
	{
		ParquetTableData data;
		EXPECT_NO_THROW(data = ReadParquetFile(m_Root / name, 0, 10)) << name;
		EXPECT_FALSE(data.Success) << name;
		EXPECT_FALSE(data.Error.empty()) << name;
		EXPECT_TRUE(data.Columns.empty()) << name;
	}
	EXPECT_EQ(ReadParquetFile(m_Root / "absent.parquet", 0, 1).Error.rfind("Failed to open file: ", 0), 0u);
}

namespace {

template<typename Builder, typename T>
ParquetColumn Column(const std::shared_ptr<arrow::DataType>& type, const std::vector<std::optional<T>>& values)
{
	Builder builder(type, arrow::default_memory_pool());
	for (const std::optional<T>& value : values)
		EXPECT_TRUE((value ? builder.Append(*value) : builder.AppendNull()).ok());
	return { "c", Finished(builder.Finish()) };
}

ParquetColumn IntegerList(const std::vector<int32_t>& counts)
{
	arrow::ListBuilder lists(arrow::default_memory_pool(), std::make_shared<arrow::Int64Builder>());
	auto& values = static_cast<arrow::Int64Builder&>(*lists.value_builder());
	for (int32_t count : counts)
	{
		EXPECT_TRUE(lists.Append().ok());
		for (int32_t i = 0; i < count; ++i)
			EXPECT_TRUE(values.Append(i).ok());
	}
	return { "list", Finished(lists.Finish()) };
}

} // namespace

TEST(ParquetCellTextTest, CellsReadAsTheViewerShowsThem)
{
	const ParquetColumn booleans = Column<arrow::BooleanBuilder, bool>(arrow::boolean(), { true, std::nullopt });
	const ParquetColumn integers = Column<arrow::Int64Builder, int64_t>(arrow::int64(), { -123456, 42 });
	const ParquetColumn bytes = Column<arrow::UInt8Builder, uint8_t>(arrow::uint8(), { 255 });
	const ParquetColumn floats = Column<arrow::DoubleBuilder, double>(arrow::float64(), { 0.1, 1e-7, 123456789.0, 30.0 });
	const ParquetColumn singles = Column<arrow::FloatBuilder, float>(arrow::float32(), { 0.5f });
	const ParquetColumn texts = Column<arrow::StringBuilder, std::string>(arrow::utf8(), { std::string("Pick the cube"), std::string("") });
	const ParquetColumn lists = IntegerList({ 10, 3, 0, 8, 9 });
	const ParquetColumn dates = Column<arrow::Date32Builder, int32_t>(arrow::date32(), { 19000 });
	const ParquetColumn noData{ "none", nullptr };

	struct Case
	{
		const ParquetColumn* Column;
		int64_t Row;
		size_t Capacity;
		const char* Text;
	};
	const Case cases[] = {
		{ &booleans, 0, 128, "true" },
		{ &booleans, 0, 3, "tru" },
		{ &booleans, 1, 128, "" }, // null
		{ &integers, 0, 128, "-123456" },
		{ &integers, 0, 4, "" },   // does not fit: nothing rather than a wrong number
		{ &integers, 2, 128, "" }, // past the end
		{ &integers, -1, 128, "" },
		{ &integers, 1, 0, "" },
		{ &bytes, 0, 128, "255" },
		{ &floats, 0, 128, "0.1" },
		{ &floats, 1, 128, "1e-07" },
		{ &floats, 2, 128, "1.23457e+08" },
		{ &floats, 3, 128, "30" },
		{ &singles, 0, 128, "0.5" },
		{ &texts, 0, 128, "Pick the cube" },
		{ &texts, 0, 4, "Pick" },
		{ &texts, 1, 128, "" },
		{ &lists, 0, 128, "[0, 1, 2, 3, 4, 5, 6, 7, ...]" },
		{ &lists, 1, 128, "[0, 1, 2]" },
		{ &lists, 2, 128, "[]" },
		{ &lists, 3, 128, "[0, 1, 2, 3, 4, 5, 6, 7]" },
		{ &lists, 4, 128, "[0, 1, 2, 3, 4, 5, 6, 7, ...]" },
		{ &lists, 1, 5, "[0, 1" },
		{ &dates, 0, 128, "" }, // unsupported type
		{ &noData, 0, 128, "" },
	};
	for (const Case& c : cases)
	{
		std::vector<char> buffer(std::max<size_t>(c.Capacity, 1) + 8, '#');
		const int size = FormatParquetCell(*c.Column, c.Row, buffer.data(), c.Capacity);
		EXPECT_EQ(std::string(buffer.data(), size_t(size)), c.Text) << c.Column->Array->type()->ToString() << " row " << c.Row << " capacity " << c.Capacity;
		EXPECT_EQ(buffer[c.Capacity], '#') << "nothing written past the capacity";
	}
}

TEST(ParquetCellOrderTest, CellsSortNullsFirstThenByTheirTypesOrder)
{
	const double nan = std::nan("");
	const ParquetColumn integers = Column<arrow::Int32Builder, int32_t>(arrow::int32(), { -1, 1, std::nullopt, std::nullopt });
	const ParquetColumn bytes = Column<arrow::UInt8Builder, uint8_t>(arrow::uint8(), { 1, 255 });
	const ParquetColumn unsigned64 = Column<arrow::UInt64Builder, uint64_t>(arrow::uint64(), { 1, UINT64_MAX });
	const ParquetColumn texts = Column<arrow::StringBuilder, std::string>(arrow::utf8(), { std::string("ab"), std::string("abc"), std::string("b") });
	const ParquetColumn floats = Column<arrow::DoubleBuilder, double>(arrow::float64(), { nan, 2.0, -3.5 });
	const ParquetColumn booleans = Column<arrow::BooleanBuilder, bool>(arrow::boolean(), { false, true });
	const ParquetColumn lists = IntegerList({ 2, 3 });
	const ParquetColumn noData{ "none", nullptr };

	struct Case
	{
		const ParquetColumn* Column;
		int64_t A, B;
		int Sign;
	};
	const Case cases[] = {
		{ &integers, 0, 1, -1 }, { &integers, 2, 0, -1 }, { &integers, 0, 2, 1 }, { &integers, 2, 3, 0 },
		{ &bytes, 0, 1, -1 },    { &unsigned64, 1, 0, 1 },
		{ &texts, 0, 1, -1 },    { &texts, 1, 2, -1 },    { &texts, 2, 0, 1 },     { &texts, 1, 1, 0 },
		{ &floats, 0, 1, 0 },    { &floats, 2, 1, -1 },
		{ &booleans, 0, 1, -1 },
		{ &lists, 0, 1, 1 }, // by text: "[0, 1]" after "[0, 1, 2]", since "]" follows ","
		{ &noData, 0, 1, 0 },
	};
	for (const Case& c : cases)
	{
		const int order = CompareParquetCells(*c.Column, c.A, c.B);
		EXPECT_EQ((order > 0) - (order < 0), c.Sign) << (c.Column->Array ? c.Column->Array->type()->ToString() : "none") << " rows " << c.A << ", " << c.B;
	}
}

} // namespace Vorna::Data
