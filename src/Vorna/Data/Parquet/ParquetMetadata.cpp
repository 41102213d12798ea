// The metadata files of a Parquet recording session: the episode tables (meta/episodes), the
// feature statistics (meta/stats.json), the task table (meta/tasks.parquet) and the dataset
// description (meta/info.json). They are rewritten after every closed data file and at the end of
// the session, each through a temporary sibling renamed over the file, and info.json last: a
// reader that finds an info.json finds everything it lists.

#include "Vorna/Data/Parquet/ParquetWriter.h"

#include "Vorna/Core/Log.h"
#include "Vorna/Data/Parquet/DatasetJson.h"
#include "Vorna/Editor/EditorAppLog.h"
#include "Vorna/Utilities/AtomicFileWrite.h"

#include <arrow/api.h>
#include <arrow/io/file.h>
#include <fmt/format.h>
#include <parquet/arrow/writer.h>

#include <cmath>
#include <exception>
#include <map>
#include <set>

namespace Vorna::Data {

namespace {

constexpr const char* Tag = "ParquetWriter";
constexpr int64_t MetadataChunkRows = 1024;

constexpr const char* PandasMetadata =
	R"({"index_columns":["__index_level_0__"],"column_indexes":[{"name":null,"field_name":null,"pandas_type":"unicode","numpy_type":"object","metadata":{"encoding":"UTF-8"}}],"columns":[{"name":"task_index","field_name":"task_index","pandas_type":"int64","numpy_type":"int64","metadata":null},{"name":"__index_level_0__","field_name":"__index_level_0__","pandas_type":"unicode","numpy_type":"object","metadata":{"encoding":"UTF-8"}}],"pandas_version":"1.5.0"})";

// Writes the table to a temporary sibling of `path` and renames it over `path`. Empty on success,
// else the reason.
std::string WriteTableInPlace(const arrow::Table& table, const std::filesystem::path& path)
{
	const ReplacementFile temporary = CreateReplacementFile(path);
	if (temporary.Path.empty())
		return temporary.Error.message();
	std::string failure;
	try
	{
		arrow::Result<std::shared_ptr<arrow::io::FileOutputStream>> output = arrow::io::FileOutputStream::Open(temporary.Path.string());
		if (!output.ok())
			failure = output.status().ToString();
		// The Arrow schema is stored so that its key-value metadata (the tasks' "pandas" entry) reaches the file.
		else if (arrow::Status status = parquet::arrow::WriteTable(table, arrow::default_memory_pool(), *output, MetadataChunkRows,
					 parquet::default_writer_properties(), parquet::ArrowWriterProperties::Builder().store_schema()->build());
				 !status.ok())
			failure = status.ToString();
		else if (status = (*output)->Close(); !status.ok())
			failure = status.ToString();
	}
	catch (const std::exception& error)
	{
		failure = error.what();
	}
	if (!failure.empty())
	{
		std::error_code ignored;
		std::filesystem::remove(temporary.Path, ignored);
		return failure;
	}
	if (const std::error_code error = CommitReplacementFile(temporary.Path, path))
		return error.message();
	return {};
}

template<typename T>
arrow::Result<std::shared_ptr<arrow::Array>> Finish(T& builder)
{
	std::shared_ptr<arrow::Array> array;
	ARROW_RETURN_NOT_OK(builder.Finish(&array));
	return array;
}

// The four columns of one camera in an episode table.
struct CameraColumns
{
	arrow::Int64Builder Chunk;
	arrow::Int64Builder File;
	arrow::DoubleBuilder From;
	arrow::DoubleBuilder To;
};

arrow::Result<std::shared_ptr<arrow::Table>> MakeEpisodeTable(const std::vector<const ParquetWriter::EpisodeRecord*>& records, const std::vector<CameraConfig>& cameras,
	int64_t& runningRows)
{
	arrow::Int64Builder episode, chunk, file, length, from, to;
	arrow::BooleanBuilder success;
	std::vector<CameraColumns> cameraColumns(cameras.size());
	for (const ParquetWriter::EpisodeRecord* record : records)
	{
		ARROW_RETURN_NOT_OK(episode.Append(int64_t(record->EpisodeIndex)));
		ARROW_RETURN_NOT_OK(chunk.Append(record->ChunkIndex));
		ARROW_RETURN_NOT_OK(file.Append(record->FileIndex));
		ARROW_RETURN_NOT_OK(length.Append(record->Length));
		ARROW_RETURN_NOT_OK(success.Append(record->Success));
		ARROW_RETURN_NOT_OK(from.Append(runningRows));
		ARROW_RETURN_NOT_OK(to.Append(runningRows + record->Length));
		runningRows += record->Length;
		for (size_t c = 0; c < cameras.size(); ++c)
		{
			CameraColumns& columns = cameraColumns[c];
			const VideoStreamInfo* stream = nullptr;
			for (const VideoStreamInfo& candidate : record->VideoStreams)
			{
				if (candidate.Name == cameras[c].CameraName)
				{
					stream = &candidate;
					break;
				}
			}
			// A video whose encoder failed is not listed: the dataset never points at a broken file.
			if (!stream || stream->Failed)
			{
				ARROW_RETURN_NOT_OK(columns.Chunk.AppendNull());
				ARROW_RETURN_NOT_OK(columns.File.AppendNull());
				ARROW_RETURN_NOT_OK(columns.From.AppendNull());
				ARROW_RETURN_NOT_OK(columns.To.AppendNull());
				continue;
			}
			ARROW_RETURN_NOT_OK(columns.Chunk.Append(int64_t(stream->Chunk)));
			ARROW_RETURN_NOT_OK(columns.File.Append(int64_t(stream->File)));
			ARROW_RETURN_NOT_OK(columns.From.Append(stream->FromTimestamp));
			ARROW_RETURN_NOT_OK(columns.To.Append(stream->ToTimestamp));
		}
	}

	ARROW_ASSIGN_OR_RAISE(std::shared_ptr<arrow::Array> chunkArray, Finish(chunk));
	ARROW_ASSIGN_OR_RAISE(std::shared_ptr<arrow::Array> fileArray, Finish(file));
	std::vector<std::shared_ptr<arrow::Field>> fields = {
		arrow::field("episode_index", arrow::int64()),
		arrow::field("chunk_index", arrow::int64()),
		arrow::field("file_index", arrow::int64()),
		arrow::field("data/chunk_index", arrow::int64()),
		arrow::field("data/file_index", arrow::int64()),
		arrow::field("length", arrow::int64()),
		arrow::field("success", arrow::boolean()),
		arrow::field("dataset_from_index", arrow::int64()),
		arrow::field("dataset_to_index", arrow::int64()),
	};
	std::vector<std::shared_ptr<arrow::Array>> arrays;
	ARROW_ASSIGN_OR_RAISE(arrays.emplace_back(), Finish(episode));
	arrays.push_back(chunkArray);
	arrays.push_back(fileArray);
	arrays.push_back(chunkArray);
	arrays.push_back(fileArray);
	ARROW_ASSIGN_OR_RAISE(arrays.emplace_back(), Finish(length));
	ARROW_ASSIGN_OR_RAISE(arrays.emplace_back(), Finish(success));
	ARROW_ASSIGN_OR_RAISE(arrays.emplace_back(), Finish(from));
	ARROW_ASSIGN_OR_RAISE(arrays.emplace_back(), Finish(to));
	for (size_t c = 0; c < cameras.size(); ++c)
	{
		const std::string prefix = "videos/observation.images." + cameras[c].CameraName;
		fields.push_back(arrow::field(prefix + "/chunk_index", arrow::int64()));
		fields.push_back(arrow::field(prefix + "/file_index", arrow::int64()));
		fields.push_back(arrow::field(prefix + "/from_timestamp", arrow::float64()));
		fields.push_back(arrow::field(prefix + "/to_timestamp", arrow::float64()));
		ARROW_ASSIGN_OR_RAISE(arrays.emplace_back(), Finish(cameraColumns[c].Chunk));
		ARROW_ASSIGN_OR_RAISE(arrays.emplace_back(), Finish(cameraColumns[c].File));
		ARROW_ASSIGN_OR_RAISE(arrays.emplace_back(), Finish(cameraColumns[c].From));
		ARROW_ASSIGN_OR_RAISE(arrays.emplace_back(), Finish(cameraColumns[c].To));
	}
	return arrow::Table::Make(arrow::schema(fields), arrays);
}

// "[a, b]" of the items, or `empty` when there are none.
template<typename T, typename Format>
std::string JsonList(const std::vector<T>& items, Format format, const char* empty)
{
	if (items.empty())
		return empty;
	std::string text = "[";
	for (size_t i = 0; i < items.size(); ++i)
	{
		if (i != 0)
			text += ", ";
		text += format(items[i]);
	}
	return text + "]";
}

std::string NameList(const std::vector<std::string>& names)
{
	return JsonList(names, [](const std::string& name) { return "\"" + EscapeJson(name) + "\""; }, "null");
}

std::string NumberList(const std::vector<double>& values)
{
	return JsonList(values, [](double value) { return FormatJsonNumber(value); }, "[]");
}

std::string StatsBlock(const char* key, const ColumnStats& stats, bool last)
{
	const uint64_t count = stats.SampleCount;
	std::vector<double> min(stats.Min.begin(), stats.Min.end());
	std::vector<double> max(stats.Max.begin(), stats.Max.end());
	std::vector<double> mean(stats.Sum.size(), 0.0);
	std::vector<double> deviation(stats.Sum.size(), 0.0);
	for (size_t c = 0; c < stats.Sum.size() && count >= 1; ++c)
	{
		mean[c] = stats.Sum[c] / double(count);
		// The population deviation; rounding can make the variance a little negative.
		deviation[c] = std::sqrt(std::max(0.0, std::fma(-mean[c], mean[c], stats.SumOfSquares[c] / double(count))));
	}
	return fmt::format("  \"{}\": {{\n    \"min\": {},\n    \"max\": {},\n    \"mean\": {},\n    \"std\": {},\n    \"count\": [ {} ]\n  }}{}\n", key, NumberList(min),
		NumberList(max), NumberList(mean), NumberList(deviation), count, last ? "" : ",");
}

const char* RobotType(DataRecordMode mode, const std::string& recordedRobot)
{
	switch (mode)
	{
		case DataRecordMode::RobotArm: return recordedRobot.empty() ? "unknown" : recordedRobot.c_str();
		case DataRecordMode::MujocoFull: return "mujoco_scene";
		case DataRecordMode::Drone: return "multirotor";
		default: return "unknown";
	}
}

const char* CodecName(VideoCodecMethod codec)
{
	switch (codec)
	{
		case VideoCodecMethod::HEVC: return "hevc";
		case VideoCodecMethod::AV1: return "av1";
		default: return "h264";
	}
}

int64_t FeatureWidth(int32_t dimension, const ColumnStats& stats)
{
	return dimension > 0 ? dimension : int64_t(stats.ColumnCount());
}

void WriteText(const std::filesystem::path& path, const std::string& text)
{
	if (const std::error_code error = WriteFileAtomically(path, text))
		VN_CORE_ERROR_TAG(Tag, "Failed to write {}: {}", path.string(), error.message());
}

} // namespace

void ParquetWriter::WriteMetadataFiles(bool final)
{
	WriteEpisodesMetadata();
	WriteStatsJson();
	WriteTasksMetadata(final);
	WriteInfoJson();
}

void ParquetWriter::WriteEpisodesMetadata()
{
	VN_CORE_INFO_TAG(Tag, "Writing Episodes Metadata.");
	const std::vector<EpisodeRecord> records = GetEpisodeRecords();
	if (records.size() <= m_EpisodesInMetadata)
		return;

	std::set<int32_t> changed;
	for (size_t i = m_EpisodesInMetadata; i < records.size(); ++i)
		changed.insert(records[i].ChunkIndex);
	std::map<int32_t, std::vector<const EpisodeRecord*>> chunks;
	for (const EpisodeRecord& record : records)
		chunks[record.ChunkIndex].push_back(&record);

	// The row numbering runs on across chunks, so every chunk before a changed one is counted.
	int64_t runningRows = 0;
	for (const auto& [chunk, group] : chunks)
	{
		const int64_t before = runningRows;
		arrow::Result<std::shared_ptr<arrow::Table>> table = MakeEpisodeTable(group, m_Config.Cameras, runningRows);
		if (!changed.contains(chunk))
			continue;
		const std::filesystem::path folder = m_Info.Meta.SessionPath / "meta" / "episodes" / fmt::format("chunk-{:03d}", chunk);
		std::error_code error;
		std::filesystem::create_directories(folder, error);
		std::string failure = error ? error.message() : std::string();
		if (failure.empty())
			failure = table.ok() ? WriteTableInPlace(**table, folder / "file-000.parquet") : table.status().ToString();
		if (!failure.empty())
			VN_CORE_ERROR_TAG(Tag, "Failed to write the episode table of chunk {} (rows from {}): {}", chunk, before, failure);
	}
	m_EpisodesInMetadata = records.size();
}

void ParquetWriter::WriteInfoJson()
{
	VN_CORE_INFO_TAG(Tag, "Writing Info Json.");
	const std::vector<EpisodeRecord> records = GetEpisodeRecords();
	const ColumnStats actionStats = GetActionStats();
	const ColumnStats stateStats = GetStateStats();
	int64_t totalFrames = 0;
	for (const EpisodeRecord& record : records)
		totalFrames += record.Length;
	const SessionMeta& meta = m_Info.Meta;
	const bool video = m_Config.EnableRecordVideo && !m_Config.Cameras.empty();

	std::string text = "{\n";
	text += "  \"codebase_version\": \"2026.1\",\n";
	text += fmt::format("  \"{}\": \"{}\",\n", m_Columns.TypeColumn, EscapeJson(RobotType(m_Config.DataRecordMode, meta.RobotType)));
	text += fmt::format("  \"total_tasks\": {},\n", meta.Tasks.empty() ? size_t(1) : meta.Tasks.size());
	text += fmt::format("  \"total_episodes\": {},\n", records.size());
	text += fmt::format("  \"total_frames\": {},\n", totalFrames);
	text += fmt::format("  \"fps\": {},\n", FormatJsonNumber(m_Config.VideoFramerate));
	text += fmt::format("  \"hz\": {},\n", FormatJsonNumber(m_Config.DataHz));
	text += fmt::format("  \"chunks_size\": {},\n", m_Config.FilesPerChunk);
	text += fmt::format("  \"data_files_size_in_mb\": {},\n", m_Config.MaxDataFileSizeMB);
	if (video)
	{
		text += fmt::format("  \"video_files_size_in_mb\": {},\n", m_Config.MaxVideoFileSizeMB);
		text += "  \"video_path\": \"videos/{video_key}/chunk-{chunk_index:03d}/file-{file_index:03d}.mp4\",\n";
	}
	text += "  \"data_path\": \"data/chunk-{chunk_index:03d}/file-{file_index:03d}.parquet\",\n";
	text += fmt::format("  \"splits\": {{ \"train\": \"0:{}\" }},\n", records.size());
	text += "  \"features\": {\n";
	for (const std::string* column : { &m_Columns.IndexColumn, &m_Columns.IdColumn, &m_Columns.EpisodeIndexColumn, &m_Columns.FrameIndexColumn })
		text += fmt::format("    \"{}\": {{ \"dtype\": \"int64\", \"shape\": [1], \"names\": null }},\n", *column);
	text += fmt::format("    \"{}\": {{ \"dtype\": \"float64\", \"shape\": [1], \"names\": null }},\n", m_Columns.TimestampColumn);
	text += fmt::format("    \"{}\": {{ \"dtype\": \"int64\", \"shape\": [1], \"names\": null }},\n", m_Columns.TaskIndexColumn);
	text += fmt::format("    \"{}\": {{ \"dtype\": \"uint8\", \"shape\": [1], \"names\": [\"new_policy_step\", \"post_reset\"] }},\n", m_Columns.FrameFlagsColumn);
	text += fmt::format("    \"{}\": {{\n      \"dtype\": \"float64\",\n      \"shape\": [{}],\n      \"names\": {}\n    }},\n", m_Columns.ActionColumn,
		FeatureWidth(m_ActionDim, actionStats), NameList(meta.ActionNames));
	text += fmt::format("    \"{}\": {{\n      \"dtype\": \"float64\",\n      \"shape\": [{}],\n", m_Columns.StateColumn, FeatureWidth(m_StateDim, stateStats));
	if (!meta.ObservationIdNames.empty())
		text += fmt::format("      \"pindo_names\": {},\n", NameList(meta.ObservationIdNames));
	text += fmt::format("      \"names\": {}\n    }}", NameList(meta.ObservationNames));
	if (m_Config.EnableRecordVideo)
	{
		for (const CameraConfig& camera : m_Config.Cameras)
		{
			text += fmt::format(",\n    \"observation.images.{}\": {{\n      \"dtype\": \"video\",\n      \"shape\": [{}, {}, 3],\n"
								"      \"names\": [\"height\", \"width\", \"channels\"],\n      \"info\": {{\n        \"video.fps\": {},\n"
								"        \"video.codec\": \"{}\",\n        \"video.pix_fmt\": \"yuv420p\",\n        \"video.is_depth_map\": false,\n"
								"        \"has_audio\": false\n      }}\n    }}",
				EscapeJson(camera.CameraName), camera.VideoHeight, camera.VideoWidth, FormatJsonNumber(m_Config.VideoFramerate), CodecName(m_Config.VideoCodec));
		}
	}
	text += "\n  }\n}\n";
	WriteText(meta.SessionPath / "meta" / "info.json", text);
}

void ParquetWriter::WriteStatsJson()
{
	VN_CORE_INFO_TAG(Tag, "Writing Stats Json.");
	const std::string text = "{\n" + StatsBlock("action", GetActionStats(), false) + StatsBlock("observation.state", GetStateStats(), true) + "}\n";
	WriteText(m_Info.Meta.SessionPath / "meta" / "stats.json", text);
}

void ParquetWriter::WriteTasksMetadata(bool final)
{
	VN_CORE_INFO_TAG(Tag, "Writing Tasks Metadata.");
	std::vector<TaskDefinition>& tasks = m_Info.Meta.Tasks;
	if (tasks.empty())
		tasks.push_back({ 0, "Default Task" });

	const std::filesystem::path path = m_Info.Meta.SessionPath / "meta" / "tasks.parquet";
	auto make = [&]() -> arrow::Result<std::shared_ptr<arrow::Table>> {
		arrow::Int64Builder indices;
		arrow::StringBuilder descriptions;
		for (const TaskDefinition& task : tasks)
		{
			ARROW_RETURN_NOT_OK(indices.Append(int64_t(task.Index)));
			ARROW_RETURN_NOT_OK(descriptions.Append(task.Description));
		}
		ARROW_ASSIGN_OR_RAISE(std::shared_ptr<arrow::Array> indexArray, Finish(indices));
		ARROW_ASSIGN_OR_RAISE(std::shared_ptr<arrow::Array> descriptionArray, Finish(descriptions));
		const std::shared_ptr<arrow::Schema> schema =
			arrow::schema({ arrow::field("task_index", arrow::int64()), arrow::field("__index_level_0__", arrow::utf8()) })
				->WithMetadata(arrow::key_value_metadata({ "pandas" }, { PandasMetadata }));
		return arrow::Table::Make(schema, { indexArray, descriptionArray });
	};
	arrow::Result<std::shared_ptr<arrow::Table>> table = make();
	const std::string failure = table.ok() ? WriteTableInPlace(**table, path) : table.status().ToString();
	if (!failure.empty())
	{
		VN_CORE_ERROR("Failed to write tasks parquet: {0}", failure);
		return;
	}
	// Rewrites after each closed file stay off the console; the session's last write is reported.
	if (final)
		EditorAppLog::Info("Wrote tasks metadata to {0}", path.string());
}

} // namespace Vorna::Data
