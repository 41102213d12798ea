#pragma once

#include <cstddef>
#include <cstdint>

namespace Vorna {

// Owns one file descriptor (-1 when empty) and closes it when destroyed. Move-only.
class OsHandle
{
public:
	OsHandle() = default;
	explicit OsHandle(int32_t fd) : m_Fd(fd) {}
	~OsHandle() { Close(); }

	OsHandle(OsHandle&& other) noexcept : m_Fd(other.Release()) {}
	OsHandle& operator=(OsHandle&& other) noexcept;
	OsHandle(const OsHandle&) = delete;
	OsHandle& operator=(const OsHandle&) = delete;

	bool IsValid() const { return m_Fd >= 0; }
	int32_t Get() const { return m_Fd; }
	// Gives up ownership: returns the descriptor and leaves the handle empty.
	int32_t Release();

	// Closes the descriptor and empties the handle. Returns close's result, -1 when already empty.
	int32_t Close();
	// Nothing to do here: every pipe end is created close-on-exec already.
	void MakeNonInheritable() {}
	// One blocking read. Returns the byte count; 0 when empty, at the end of the pipe or on an error.
	size_t ReadBlocking(void* buffer, size_t size) const;

private:
	int32_t m_Fd = -1;
};

} // namespace Vorna
