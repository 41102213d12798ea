#pragma once

#include "Vorna/Core/Buffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct mjVFS_;
typedef struct mjVFS_ mjVFS;

namespace Vorna {

// A MuJoCo virtual file system over the packed files of a MuJoCo scene: MuJoCo's parser and
// compiler find the root file and everything it refers to in memory instead of on disk. All or
// nothing: an entry that does not fit the buffer, that MuJoCo cannot take, or that MuJoCo refuses
// leaves no table at all, logged under "MujocoVFS". An empty list or an empty buffer leaves no
// table and logs nothing (the scene then lives on disk).
//
// One table serves one parse-and-compile on one thread; MuJoCo copies the bytes, so the buffer
// need not outlive the constructor.
class MujocoVFS
{
public:
	// One packed file: its bytes are Size bytes from Offset in the shared buffer.
	struct PackedFileEntry
	{
		std::string Name;    // path relative to the root file's folder, lexically normalised
		uint64_t Offset = 0; // bytes from the start of the buffer
		uint64_t Size = 0;   // bytes

		bool operator==(const PackedFileEntry&) const = default;
	};

	// MuJoCo counts a file's length in a signed 32-bit integer: larger entries are refused.
	static constexpr uint64_t MaxEntrySize = 0x7FFFFFFFull;

	MujocoVFS(const std::vector<PackedFileEntry>& entries, const Buffer& buffer);
	~MujocoVFS();

	MujocoVFS(const MujocoVFS&) = delete;
	MujocoVFS& operator=(const MujocoVFS&) = delete;

	// The table to hand to mj_parseXML and mj_compile, or null when none was built.
	const mjVFS* GetPtr() const { return m_VFS.get(); }

private:
	struct Deleter
	{
		void operator()(mjVFS* vfs) const;
	};

	std::unique_ptr<mjVFS, Deleter> m_VFS;
};

} // namespace Vorna
