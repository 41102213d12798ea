#pragma once

#include <cstdint>
#include <string>

namespace Vorna {

class Skeleton;

// One animation clip over a block of compressed track data that it owns. The block starts with a
// 12-byte header: its whole size in bytes, the tag "VNAC" and the CRC-32 of the bytes after the
// header; the track encoding after the header belongs to the clip's sampler. Clip data is always
// allocated with AllocateData and freed with FreeData. Main thread.
class Animation
{
public:
	static constexpr uint32_t HeaderSize = 12;
	static constexpr uint32_t Tag = 0x43414E56; // "VNAC" read as a little-endian uint32

	// A clip of `trackCount` tracks lasting `duration` seconds that takes over `data` (null: an
	// empty clip). The skeleton may be given later.
	Animation(const Skeleton* skeleton, float duration, uint32_t trackCount, void* data);
	~Animation();
	Animation(const Animation&) = delete;
	Animation& operator=(const Animation&) = delete;
	// Takes over the other clip, freeing the data this one held.
	Animation(Animation&& other) noexcept;
	Animation& operator=(Animation&& other) noexcept;

	const Skeleton* GetSkeleton() const { return m_Skeleton; }
	void SetSkeleton(const Skeleton* skeleton) { m_Skeleton = skeleton; }
	float GetDuration() const { return m_Duration; } // seconds
	uint32_t GetTrackCount() const { return m_TrackCount; }
	// The clip data, null for an empty clip; its first uint32 is its size in bytes.
	const void* GetData() const { return m_Data; }
	uint32_t GetDataSize() const;

	// 16-byte aligned memory for clip data; FreeData gives it back.
	static void* AllocateData(uint64_t size);
	static void FreeData(void* data);
	// A block holding `payload` behind the header, from AllocateData.
	static void* MakeData(const void* payload, uint32_t payloadSize);
	// True when `data` holds a whole clip block of exactly `size` bytes; otherwise false with why
	// in `reason`.
	static bool IsValidData(const void* data, uint64_t size, std::string& reason);

private:
	const Skeleton* m_Skeleton = nullptr;
	float m_Duration = 0.0f;
	uint32_t m_TrackCount = 0;
	void* m_Data = nullptr;
};

} // namespace Vorna
