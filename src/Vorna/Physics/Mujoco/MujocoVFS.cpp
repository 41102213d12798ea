#include "Vorna/Physics/Mujoco/MujocoVFS.h"

#include "Vorna/Core/Log.h"

#include <mujoco/mujoco.h>

namespace Vorna {

namespace {

constexpr const char* LogTag = "MujocoVFS";

// Written so that no sum can wrap: an offset near 2^64 must not bring a range back into bounds.
bool LiesInside(const MujocoVFS::PackedFileEntry& entry, uint64_t bufferSize)
{
	return entry.Offset <= bufferSize && entry.Size <= bufferSize - entry.Offset;
}

// Adds one entry; false after logging why it was refused.
bool AddEntry(mjVFS& vfs, const MujocoVFS::PackedFileEntry& entry, const Buffer& buffer)
{
	if (!LiesInside(entry, buffer.Size))
	{
		VN_CORE_ERROR_TAG(LogTag, "Packed file entry '{}' is out of bounds (offset: {}, size: {}, buffer size: {})", entry.Name, entry.Offset,
		                  entry.Size, buffer.Size);
		return false;
	}
	if (entry.Size > MujocoVFS::MaxEntrySize)
	{
		VN_CORE_ERROR_TAG(LogTag, "Packed file entry '{}' is too large for MuJoCo (size: {}, limit: {})", entry.Name, entry.Size,
		                  MujocoVFS::MaxEntrySize);
		return false;
	}
	const int result = mj_addBufferVFS(&vfs, entry.Name.c_str(), buffer.Data + entry.Offset, static_cast<int>(entry.Size));
	if (result != 0)
	{
		VN_CORE_ERROR_TAG(LogTag, "mj_addBufferVFS failed for '{}' (result={})", entry.Name, result);
		return false;
	}
	return true;
}

} // namespace

void MujocoVFS::Deleter::operator()(mjVFS* vfs) const
{
	mj_deleteVFS(vfs);
	delete vfs;
}

MujocoVFS::MujocoVFS(const std::vector<PackedFileEntry>& entries, const Buffer& buffer)
{
	if (entries.empty() || buffer.Size == 0 || !buffer.Data)
		return;

	std::unique_ptr<mjVFS, Deleter> vfs(new mjVFS{});
	mj_defaultVFS(vfs.get());
	for (const PackedFileEntry& entry : entries)
	{
		if (!AddEntry(*vfs, entry, buffer))
			return;
	}
	m_VFS = std::move(vfs);
}

MujocoVFS::~MujocoVFS() = default;

} // namespace Vorna
