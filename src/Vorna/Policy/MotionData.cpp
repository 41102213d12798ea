#include "Vorna/Policy/MotionData.h"

#include "Vorna/Core/Log.h"

#include <arrow/api.h>
#include <arrow/io/file.h>
#include <parquet/arrow/reader.h>
#include <parquet/exception.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <exception>
#include <new>

namespace Vorna {

namespace {

// Why a file is refused; carried up to the one "Load failed" message.
struct LoadError
{
	std::string Text;
};

std::shared_ptr<arrow::Table> ReadTable(const std::string& path, LoadError& error)
{
	const auto failed = [&](const arrow::Status& status) {
		error.Text = status.ToString();
		return nullptr;
	};
	// The Parquet layer reports some broken files by throwing; nothing may escape the loader.
	try
	{
		auto file = arrow::io::ReadableFile::Open(path, arrow::default_memory_pool());
		if (!file.ok())
			return failed(file.status());
		auto reader = parquet::arrow::FileReader::Make(arrow::default_memory_pool(), parquet::ParquetFileReader::Open(*file, parquet::default_reader_properties()));
		if (!reader.ok())
			return failed(reader.status());
		std::shared_ptr<arrow::Table> table;
		if (const arrow::Status status = (*reader)->ReadTable(&table); !status.ok())
			return failed(status);
		auto combined = table->CombineChunks(arrow::default_memory_pool());
		if (!combined.ok())
			return failed(combined.status());
		return *combined;
	}
	catch (const std::exception& exception)
	{
		error.Text = exception.what();
		return nullptr;
	}
}

// The single-chunk column, or null when the table has none of that name.
std::shared_ptr<arrow::Array> FindColumn(const arrow::Table& table, const std::string& name)
{
	const int index = table.schema()->GetFieldIndex(name);
	if (index < 0 || !table.column(index) || table.column(index)->num_chunks() != 1)
		return nullptr;
	return table.column(index)->chunk(0);
}

bool IsListOf(const arrow::DataType& type, arrow::Type::type element)
{
	return type.id() == arrow::Type::LIST && static_cast<const arrow::ListType&>(type).value_type()->id() == element;
}

bool IsListOfListsOfDouble(const arrow::DataType& type)
{
	return type.id() == arrow::Type::LIST && IsListOf(*static_cast<const arrow::ListType&>(type).value_type(), arrow::Type::DOUBLE);
}

// The first value of a scalar column of the given type; 0 when the column is missing. A column of
// another type is refused: reading it as this one would read past or misinterpret its data.
template<typename ArrayType, typename T>
bool ReadFirstValue(const arrow::Table& table, const std::string& name, arrow::Type::type expected, T& out, LoadError& error)
{
	const std::shared_ptr<arrow::Array> column = FindColumn(table, name);
	if (!column)
		return true;
	if (column->type_id() != expected)
	{
		error.Text = fmt::format("column '{}' has type {}, expected {}", name, column->type()->ToString(), arrow::internal::ToString(expected));
		return false;
	}
	out = column->length() > 0 && column->IsValid(0) ? T(static_cast<const ArrayType&>(*column).Value(0)) : T(0);
	return true;
}

// Whether every list column present has the type the loader reads.
bool CheckListColumns(const arrow::Table& table, LoadError& error)
{
	for (const char* name : { "body_pos_w", "body_quat_w", "body_lin_vel_w", "body_ang_vel_w" })
	{
		if (const std::shared_ptr<arrow::Array> column = FindColumn(table, name); column && !IsListOfListsOfDouble(*column->type()))
		{
			error.Text = fmt::format("column '{}' has type {}, expected list<list<double>>", name, column->type()->ToString());
			return false;
		}
	}
	for (const char* name : { "joint_pos", "joint_vel" })
	{
		if (const std::shared_ptr<arrow::Array> column = FindColumn(table, name); column && !IsListOf(*column->type(), arrow::Type::DOUBLE))
		{
			error.Text = fmt::format("column '{}' has type {}, expected list<double>", name, column->type()->ToString());
			return false;
		}
	}
	return true;
}

// Calls `convert(frame, entry, element)` for the first min(list length, entries) elements of each
// frame's list; `element` indexes the list column's values.
template<typename Convert>
void ForEachListEntry(const std::string& name, const arrow::Table& table, int32_t frames, int32_t entries, Convert&& convert)
{
	const std::shared_ptr<arrow::Array> column = FindColumn(table, name);
	if (!column)
	{
		VN_CORE_ERROR("[MotionData] Missing column: {0}", name);
		return;
	}
	const auto& lists = static_cast<const arrow::ListArray&>(*column);
	for (int32_t frame = 0; frame < frames && frame < lists.length(); ++frame)
	{
		if (lists.IsNull(frame))
			continue;
		const int64_t n = std::min<int64_t>(lists.value_length(frame), entries);
		for (int64_t entry = 0; entry < n; ++entry)
			convert(frame, int32_t(entry), lists.value_offset(frame) + entry);
	}
}

// The first `count` doubles of inner list `index`; a shorter (or null) list leaves the rest 0.
std::array<double, 4> ReadInner(const arrow::ListArray& inner, int64_t index, int64_t count)
{
	std::array<double, 4> out = {};
	if (inner.IsNull(index))
		return out;
	const auto& values = static_cast<const arrow::DoubleArray&>(*inner.values());
	const int64_t n = std::min<int64_t>(inner.value_length(index), count);
	for (int64_t i = 0; i < n; ++i)
		out[size_t(i)] = values.Value(inner.value_offset(index) + i);
	return out;
}

const arrow::ListArray& InnerLists(const arrow::Table& table, const std::string& name)
{
	return static_cast<const arrow::ListArray&>(*static_cast<const arrow::ListArray&>(*FindColumn(table, name)).values());
}

void LoadVec3List(const std::string& name, const arrow::Table& table, std::vector<glm::vec3>& out, int32_t frames, int32_t entries)
{
	ForEachListEntry(name, table, frames, entries, [&](int32_t frame, int32_t entry, int64_t element) {
		const std::array<double, 4> v = ReadInner(InnerLists(table, name), element, 3);
		out[size_t(frame) * size_t(entries) + size_t(entry)] = glm::vec3(float(v[0]), float(v[1]), float(v[2]));
	});
}

// The file stores w, x, y, z.
void LoadQuatList(const std::string& name, const arrow::Table& table, std::vector<glm::quat>& out, int32_t frames, int32_t entries)
{
	ForEachListEntry(name, table, frames, entries, [&](int32_t frame, int32_t entry, int64_t element) {
		const std::array<double, 4> v = ReadInner(InnerLists(table, name), element, 4);
		out[size_t(frame) * size_t(entries) + size_t(entry)] = glm::quat(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
	});
}

void LoadFloatList(const std::string& name, const arrow::Table& table, std::vector<float>& out, int32_t frames, int32_t entries)
{
	ForEachListEntry(name, table, frames, entries, [&](int32_t frame, int32_t entry, int64_t element) {
		const auto& values = static_cast<const arrow::DoubleArray&>(*static_cast<const arrow::ListArray&>(*FindColumn(table, name)).values());
		out[size_t(frame) * size_t(entries) + size_t(entry)] = float(values.Value(element));
	});
}

} // namespace

bool MotionData::Load(const std::string& path)
{
	LoadError error;
	const std::shared_ptr<arrow::Table> table = ReadTable(path, error);
	const auto fail = [&] {
		VN_CORE_ERROR("[MotionData] Load failed: {0}", error.Text);
		return false;
	};
	if (!table)
		return fail();
	if (table->num_rows() == 0)
	{
		VN_CORE_ERROR("[MotionData] Empty table");
		return false;
	}
	if (table->num_rows() > std::numeric_limits<int32_t>::max())
	{
		error.Text = fmt::format("{} rows are more frames than a motion may hold", table->num_rows());
		return fail();
	}

	m_NumFrames = int32_t(table->num_rows());
	if (!ReadFirstValue<arrow::FloatArray>(*table, "fps", arrow::Type::FLOAT, m_Fps, error) ||
	    !ReadFirstValue<arrow::Int32Array>(*table, "num_joints", arrow::Type::INT32, m_NumJoints, error) ||
	    !ReadFirstValue<arrow::Int32Array>(*table, "num_bodies", arrow::Type::INT32, m_NumBodies, error) || !CheckListColumns(*table, error))
		return fail();
	if (m_NumJoints < 0 || m_NumBodies < 0)
	{
		error.Text = fmt::format("negative counts ({} joints, {} bodies)", m_NumJoints, m_NumBodies);
		return fail();
	}
	VN_CORE_INFO("[MotionData] Loading {0} frames, {1} joints, {2} bodies at {3} FPS", m_NumFrames, m_NumJoints, m_NumBodies, m_Fps);

	const size_t frames = size_t(m_NumFrames);
	try
	{
		m_BodyPosW.assign(frames * size_t(m_NumBodies), glm::vec3(0.0f));
		m_BodyQuatW.assign(frames * size_t(m_NumBodies), glm::quat(0.0f, 0.0f, 0.0f, 0.0f));
		m_BodyLinVelW.assign(frames * size_t(m_NumBodies), glm::vec3(0.0f));
		m_BodyAngVelW.assign(frames * size_t(m_NumBodies), glm::vec3(0.0f));
		m_JointPos.assign(frames * size_t(m_NumJoints), 0.0f);
		m_JointVel.assign(frames * size_t(m_NumJoints), 0.0f);
	}
	catch (const std::exception& exception)
	{
		error.Text = exception.what();
		return fail();
	}

	LoadVec3List("body_pos_w", *table, m_BodyPosW, m_NumFrames, m_NumBodies);
	LoadQuatList("body_quat_w", *table, m_BodyQuatW, m_NumFrames, m_NumBodies);
	LoadVec3List("body_lin_vel_w", *table, m_BodyLinVelW, m_NumFrames, m_NumBodies);
	LoadVec3List("body_ang_vel_w", *table, m_BodyAngVelW, m_NumFrames, m_NumBodies);
	LoadFloatList("joint_pos", *table, m_JointPos, m_NumFrames, m_NumJoints);
	LoadFloatList("joint_vel", *table, m_JointVel, m_NumFrames, m_NumJoints);
	VN_CORE_INFO("[MotionData] Load successful");
	return true;
}

int32_t MotionData::CopyJoints(const std::vector<float>& values, int32_t frame, float* out, int32_t count) const
{
	if (!out || frame < 0 || frame >= m_NumFrames || count <= 0)
		return 0;
	const int32_t n = std::min(count, m_NumJoints);
	std::copy_n(values.begin() + ptrdiff_t(frame) * m_NumJoints, n, out);
	return n;
}

} // namespace Vorna
