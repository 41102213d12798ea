// The data tables of a Parquet recording session: file layout, schema, writing one batch as one
// row group without copying it, and the feature statistics of written batches. Writer thread.

#include "Vorna/Data/Parquet/ParquetWriter.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/TimeSliceBuffer.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <arrow/api.h>
#include <arrow/io/file.h>
#include <arrow/util/compression.h>
#include <fmt/format.h>
#include <parquet/arrow/writer.h>
#include <parquet/properties.h>

#include <numeric>
#include <span>
#include <system_error>

namespace Vorna::Data {

namespace {

std::filesystem::path GetDataPath(const std::filesystem::path& session)
{
	return session / "data";
}

std::filesystem::path GetChunkPath(const std::filesystem::path& session, int32_t chunk)
{
	return GetDataPath(session) / fmt::format("chunk-{:03d}", chunk);
}

std::filesystem::path GetFilePath(const std::filesystem::path& session, int32_t chunk, int32_t file)
{
	return GetChunkPath(session, chunk) / fmt::format("file-{:03d}.parquet", file);
}

// The widths every row of a batch shares, or nothing when its columns disagree with each other.
struct BatchShape
{
	int64_t Rows = 0;
	int64_t ActionWidth = -1;
	int64_t StateWidth = -1;
	bool Valid = false;
};

int64_t UniformWidth(const std::vector<int32_t>& offsets, size_t rows, size_t valueCount)
{
	if (rows == 0 || offsets.size() != rows + 1 || offsets.front() != 0 || size_t(offsets.back()) != valueCount)
		return -1;
	const int64_t width = offsets[1] - offsets[0];
	for (size_t row = 1; row < rows; ++row)
	{
		if (offsets[row + 1] - offsets[row] != width)
			return -1;
	}
	return width;
}

// Every array the table wraps must lie inside the batch's vectors, so a batch whose columns
// disagree in any way is refused rather than read past its end.
BatchShape ShapeOf(const TimeSliceBuffer& batch)
{
	BatchShape shape;
	const size_t rows = batch.EntityIds.size();
	shape.Rows = int64_t(rows);
	const bool perRowColumns = batch.EpisodeIndices.size() == rows && batch.FrameIndices.size() == rows && batch.Timestamps.size() == rows &&
		batch.TaskIndices.size() == rows;
	shape.ActionWidth = UniformWidth(batch.ActionOffsets, rows, batch.Actions.size());
	shape.StateWidth = UniformWidth(batch.ObservationOffsets, rows, batch.Observations.size());
	shape.Valid = perRowColumns && shape.ActionWidth >= 0 && shape.StateWidth >= 1;
	return shape;
}

// A non-owning buffer over `count` elements at `data`.
template<typename T>
std::shared_ptr<arrow::Buffer> WrapValues(const T* data, size_t count)
{
	return std::make_shared<arrow::Buffer>(reinterpret_cast<const uint8_t*>(data), int64_t(count * sizeof(T)));
}

template<typename T>
std::shared_ptr<arrow::Array> WrapColumn(const std::shared_ptr<arrow::DataType>& type, const T* data, size_t count)
{
	return arrow::MakeArray(arrow::ArrayData::Make(type, int64_t(count), { nullptr, WrapValues(data, count) }, 0));
}

// "action" or "observation.state": fixed-size lists of the width. Rows without values (drone
// actions) are lists of no values: a fixed-size list of size 0 does not survive a Parquet round trip.
std::shared_ptr<arrow::DataType> FeatureType(int32_t width)
{
	return width == 0 ? arrow::list(arrow::float64()) : arrow::fixed_size_list(arrow::float64(), width);
}

std::shared_ptr<arrow::Array> WrapFeature(const std::vector<double>& values, const std::vector<int32_t>& offsets, int32_t width, int64_t rows)
{
	std::shared_ptr<arrow::Array> child = WrapColumn(arrow::float64(), values.data(), values.size());
	if (width == 0)
		return arrow::MakeArray(arrow::ArrayData::Make(FeatureType(0), rows, { nullptr, WrapValues(offsets.data(), offsets.size()) }, { child->data() }, 0));
	return arrow::MakeArray(arrow::ArrayData::Make(FeatureType(width), rows, { nullptr }, { child->data() }, 0));
}

// The best codec this Arrow build offers: ZSTD at level 1, else SNAPPY, else GZIP, else none.
std::shared_ptr<parquet::WriterProperties> ChooseWriterProperties()
{
	using arrow::util::Codec;
	parquet::WriterProperties::Builder builder;
	if (Codec::IsAvailable(arrow::Compression::ZSTD))
	{
		EditorAppLog::Info("ParquetWriter: Using ZSTD compression.");
		builder.compression(arrow::Compression::ZSTD)->compression_level(1);
	}
	else if (Codec::IsAvailable(arrow::Compression::SNAPPY))
	{
		EditorAppLog::Info("ParquetWriter: ZSTD not available! Falling back SNAPPY.");
		builder.compression(arrow::Compression::SNAPPY);
	}
	else if (Codec::IsAvailable(arrow::Compression::GZIP))
	{
		VN_CORE_WARN("ParquetWriter: ZSTD & SNAPPY compression not available! Falling back to GZIP.");
		builder.compression(arrow::Compression::GZIP);
	}
	else
	{
		VN_CORE_WARN("ParquetWriter: ZSTD, SNAPPY & GZIP compression not available! Falling back to UNCOMPRESSED.");
		builder.compression(arrow::Compression::UNCOMPRESSED);
	}
	return builder.build();
}

} // namespace

uint64_t ParquetWriter::WriteBatchToDisk(const TimeSliceBuffer& batch)
{
	VN_CORE_INFO_TAG("ParquetWriter", "Writing Batch To Disk.");
	const BatchShape shape = ShapeOf(batch);
	if (shape.Rows == 0)
		return 0;
	const int64_t episode = batch.EpisodeIndices.empty() ? -1 : batch.EpisodeIndices.front();
	if (!shape.Valid)
	{
		VN_CORE_ERROR("ParquetWriter: Invalid action/state offsets (rows={}, actionDim={}, obsDim={}); {} rows of episode {} not written", shape.Rows,
			shape.ActionWidth, shape.StateWidth, shape.Rows, episode);
		return 0;
	}

	if (m_ActionDim < 0)
		m_ActionDim = int32_t(shape.ActionWidth);
	if (m_StateDim < 0)
		m_StateDim = int32_t(shape.StateWidth);
	if (shape.ActionWidth != m_ActionDim || shape.StateWidth != m_StateDim)
	{
		VN_CORE_ERROR("ParquetWriter: Variable action/state lengths detected ({} and {} values per row where the session writes {} and {}); {} rows of episode {} not written",
			shape.ActionWidth, shape.StateWidth, m_ActionDim, m_StateDim, shape.Rows, episode);
		return 0;
	}

	if (!m_FileWriter && !OpenCurrentFile())
	{
		VN_CORE_ERROR("ParquetWriter: {} rows of episode {} not written", shape.Rows, episode);
		return 0;
	}

	const size_t rows = size_t(shape.Rows);
	if (m_IndexScratch.capacity() < rows)
	{
		VN_CORE_WARN("ParquetWriter: Resizing Scratch Buffer in Hot Path! ({} -> {})", m_IndexScratch.capacity(), rows);
		m_IndexScratch.reserve(2 * rows);
	}
	m_IndexScratch.resize(rows);
	std::iota(m_IndexScratch.begin(), m_IndexScratch.end(), m_NextRowIndex);
	m_NextRowIndex += shape.Rows;

	const uint8_t* flags = batch.FrameFlags.data();
	if (batch.FrameFlags.size() != rows)
	{
		m_FlagScratch.assign(rows, 0);
		flags = m_FlagScratch.data();
	}

	const std::vector<std::shared_ptr<arrow::Array>> columns = {
		WrapColumn(arrow::int64(), m_IndexScratch.data(), rows),
		WrapColumn(arrow::int64(), batch.EntityIds.data(), rows), // the UUID's 64 bits
		WrapColumn(arrow::float64(), batch.Timestamps.data(), rows),
		WrapColumn(arrow::int64(), batch.EpisodeIndices.data(), rows),
		WrapColumn(arrow::int64(), batch.FrameIndices.data(), rows),
		WrapColumn(arrow::int64(), batch.TaskIndices.data(), rows),
		WrapColumn(arrow::uint8(), flags, rows),
		WrapFeature(batch.Actions, batch.ActionOffsets, m_ActionDim, shape.Rows),
		WrapFeature(batch.Observations, batch.ObservationOffsets, m_StateDim, shape.Rows),
	};
	const std::shared_ptr<arrow::Table> table = arrow::Table::Make(m_FileWriter->schema(), columns, shape.Rows);
	if (const arrow::Status status = m_FileWriter->WriteTable(*table, shape.Rows); !status.ok())
	{
		VN_CORE_ERROR("Parquet WriteTable Failed: {0}; {1} rows of episode {2} not written", status.ToString(), shape.Rows, episode);
		return 0;
	}
	return rows;
}

bool ParquetWriter::OpenCurrentFile()
{
	const uint32_t counter = uint32_t(m_FileCounter);
	const uint32_t perChunk = m_Config.FilesPerChunk;
	const int32_t chunk = perChunk == 0 ? 0 : int32_t(counter / perChunk);
	const int32_t file = int32_t(counter - uint32_t(chunk) * perChunk);
	const std::filesystem::path& session = m_Info.Meta.SessionPath;

	if (chunk != m_CurrentChunk)
	{
		m_CurrentChunk = chunk;
		std::error_code error;
		std::filesystem::create_directories(GetChunkPath(session, chunk), error);
		if (error)
			VN_CORE_ERROR("Failed to create chunk directory! Error: {0}", error.message());
	}

	const std::filesystem::path path = GetFilePath(session, chunk, file);
	const std::shared_ptr<arrow::Schema> schema = arrow::schema({
		arrow::field(m_Columns.IndexColumn, arrow::int64()),
		arrow::field(m_Columns.IdColumn, arrow::int64()),
		arrow::field(m_Columns.TimestampColumn, arrow::float64()),
		arrow::field(m_Columns.EpisodeIndexColumn, arrow::int64()),
		arrow::field(m_Columns.FrameIndexColumn, arrow::int64()),
		arrow::field(m_Columns.TaskIndexColumn, arrow::int64()),
		arrow::field(m_Columns.FrameFlagsColumn, arrow::uint8()),
		arrow::field(m_Columns.ActionColumn, FeatureType(m_ActionDim)),
		arrow::field(m_Columns.StateColumn, FeatureType(m_StateDim)),
	});

	// Written under a hidden temporary name and renamed into place when closed, so a file under its
	// dataset name always has its footer, even after a crash.
	const ReplacementFile temporary = CreateReplacementFile(path);
	if (temporary.Path.empty())
	{
		VN_CORE_ERROR("Failed to open file: {0} ({1})", path.string(), temporary.Error.message());
		return false;
	}
	arrow::Result<std::shared_ptr<arrow::io::FileOutputStream>> output = arrow::io::FileOutputStream::Open(temporary.Path.string());
	if (!output.ok())
	{
		VN_CORE_ERROR("Failed to open file: {0}", path.string());
		std::error_code ignored;
		std::filesystem::remove(temporary.Path, ignored);
		return false;
	}

	// The Arrow schema goes into the file so that readers get the fixed-size lists back as such.
	std::shared_ptr<parquet::ArrowWriterProperties> arrowProperties = parquet::ArrowWriterProperties::Builder().store_schema()->build();
	arrow::Result<std::unique_ptr<parquet::arrow::FileWriter>> writer =
		parquet::arrow::FileWriter::Open(*schema, arrow::default_memory_pool(), *output, ChooseWriterProperties(), arrowProperties);
	if (!writer.ok())
	{
		VN_CORE_ERROR("Failed to create Parquet Writer: {0}", writer.status().ToString());
		(void)(*output)->Close();
		std::error_code ignored;
		std::filesystem::remove(temporary.Path, ignored);
		return false;
	}
	m_FileWriter = std::move(*writer);
	m_OpenFilePath = path;
	m_OpenTemporaryPath = temporary.Path;
	return true;
}

void ParquetWriter::CloseCurrentFile()
{
	if (!m_FileWriter)
		return;
	// A file that cannot be finished is reported and let go; the session goes on with the next one.
	// Only a finished file is renamed into the dataset.
	if (const arrow::Status status = m_FileWriter->Close(); !status.ok())
	{
		VN_CORE_ERROR("ParquetWriter: Failed to close data file {} of chunk {}: {}", m_FileCounter, m_CurrentChunk, status.ToString());
		std::error_code ignored;
		std::filesystem::remove(m_OpenTemporaryPath, ignored);
	}
	else if (const std::error_code error = CommitReplacementFile(m_OpenTemporaryPath, m_OpenFilePath))
		VN_CORE_ERROR("ParquetWriter: Failed to move data file {} into place: {}", m_OpenFilePath.string(), error.message());
	m_FileWriter.reset();
	m_OpenFilePath.clear();
	m_OpenTemporaryPath.clear();
}

void ParquetWriter::UpdateStatistics(const TimeSliceBuffer& batch)
{
	const uint64_t rows = batch.RowCount();
	std::scoped_lock lock(m_MetaMutex);
	auto fold = [rows](ColumnStats& stats, const std::vector<double>& values, int32_t width) {
		if (width <= 0)
			return;
		if (stats.ColumnCount() == 0)
			stats.Init(uint64_t(width));
		if (stats.ColumnCount() == uint64_t(width))
			stats.UpdateRows(values.data(), rows);
	};
	fold(m_ActionStats, batch.Actions, m_ActionDim);
	fold(m_StateStats, batch.Observations, m_StateDim);
}

} // namespace Vorna::Data
