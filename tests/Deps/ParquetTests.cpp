#include <arrow/api.h>
#include <arrow/io/file.h>
#include <parquet/arrow/reader.h>
#include <parquet/arrow/writer.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
class ParquetTests : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Dir = std::filesystem::temp_directory_path() /
                ("vorna-parquet-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    std::filesystem::path m_Dir;
};
} // namespace

TEST_F(ParquetTests, Int64ColumnRoundTrips)
{
    arrow::Int64Builder builder;
    ASSERT_TRUE(builder.AppendValues({0, 1, -7, INT64_MAX, INT64_MIN}).ok());
    ASSERT_TRUE(builder.AppendNull().ok());
    auto array = builder.Finish();
    ASSERT_TRUE(array.ok()) << array.status().ToString();

    // Field names cross the library boundary as std::string, which fails to link or corrupts
    // memory if our libstdc++ ABI differs from the wheel's.
    auto schema = arrow::schema({arrow::field("value", arrow::int64())});
    auto written = arrow::Table::Make(schema, {*array});

    const std::string path = (m_Dir / "values.parquet").string();
    {
        auto sink = arrow::io::FileOutputStream::Open(path);
        ASSERT_TRUE(sink.ok()) << sink.status().ToString();
        auto status = parquet::arrow::WriteTable(*written, arrow::default_memory_pool(), *sink, 2);
        ASSERT_TRUE(status.ok()) << status.ToString();
        ASSERT_TRUE((*sink)->Close().ok());
    }

    auto source = arrow::io::ReadableFile::Open(path);
    ASSERT_TRUE(source.ok()) << source.status().ToString();
    auto reader = parquet::arrow::OpenFile(*source, arrow::default_memory_pool());
    ASSERT_TRUE(reader.ok()) << reader.status().ToString();
    EXPECT_EQ((*reader)->num_row_groups(), 3); // chunk size 2 over 6 rows
    auto read = (*reader)->ReadTable();
    ASSERT_TRUE(read.ok()) << read.status().ToString();

    EXPECT_EQ((*read)->schema()->field(0)->name(), "value");
    EXPECT_TRUE((*read)->Equals(*written)) << (*read)->ToString();
}
